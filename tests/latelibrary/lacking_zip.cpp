// A libzip.so.4 without zip_fread: an archive seems to open, and its first
// entry read would call a function the library does not have. The other
// functions answer as little as an archive of one entry needs.
namespace {
char g_handle[256];
}

#define KSM_NOTHING(f) \
    extern "C" long f() { return 0; }

extern "C" void* zip_open() { return g_handle; }
extern "C" void* zip_fopen_index() { return g_handle; }
extern "C" long zip_get_num_entries() { return 1; }
extern "C" const char* zip_get_name() { return "club.ksm"; }
extern "C" const char* zip_error_strerror() { return "no error"; }
extern "C" long zip_stat_index() { return -1; }
KSM_NOTHING(zip_close)
KSM_NOTHING(zip_discard)
KSM_NOTHING(zip_error_fini)
KSM_NOTHING(zip_error_init)
KSM_NOTHING(zip_error_init_with_code)
KSM_NOTHING(zip_fclose)
KSM_NOTHING(zip_file_add)
KSM_NOTHING(zip_file_get_error)
KSM_NOTHING(zip_get_error)
KSM_NOTHING(zip_open_from_source)
KSM_NOTHING(zip_source_file)
KSM_NOTHING(zip_source_file_create)
KSM_NOTHING(zip_source_free)
KSM_NOTHING(zip_stat_init)
