// A libxlsxwriter.so.4 without worksheet_write_number: a workbook seems to
// be made, and its first figure would call a function the library does not
// have. The other functions answer as little as a workbook needs.
namespace {
char g_handle[4096];
}

#define KSM_NOTHING(f) \
    extern "C" long f() { return 0; }

extern "C" void* workbook_new() { return g_handle; }
extern "C" void* workbook_add_worksheet() { return g_handle; }
extern "C" void* workbook_add_format() { return g_handle; }
extern "C" const char* lxw_strerror() { return "no error"; }
KSM_NOTHING(workbook_set_properties)
KSM_NOTHING(workbook_close)
KSM_NOTHING(format_set_num_format)
KSM_NOTHING(format_set_font_size)
KSM_NOTHING(format_set_bold)
KSM_NOTHING(format_set_font_color)
KSM_NOTHING(format_set_align)
KSM_NOTHING(format_set_text_wrap)
KSM_NOTHING(format_set_left)
KSM_NOTHING(format_set_top)
KSM_NOTHING(format_set_right)
KSM_NOTHING(format_set_bottom)
KSM_NOTHING(worksheet_write_string)
KSM_NOTHING(worksheet_write_datetime)
KSM_NOTHING(worksheet_write_blank)
KSM_NOTHING(worksheet_set_column)
KSM_NOTHING(worksheet_set_column_opt)
KSM_NOTHING(worksheet_set_row)
