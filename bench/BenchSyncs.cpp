/*
 * Wraps SQLite's default VFS in a second one that forwards the work and adds to a shared counter
 * on the way. Installing it fills a copied VFS table and registers it as the default. From then
 * on, an open puts a wrapper file in front of the base layer's file and gives it a method table
 * that leads back here. Calls on the wrapper go to the base file behind it; file syncs and deletes
 * that ask for a folder sync also raise the counter. Benchmarks read the running total before and
 * after the work they measure.
 */
#include "BenchSyncs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Atomic because connections on different threads may sync at the same time.
std::atomic<long> g_syncs{0};
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

// Our part of an open file; the base layer's file follows it in the same block.
struct CountedFile {
    // Must stay the first member: SQLite hands back a pointer to this field, and the casts below
    // turn it into the whole CountedFile.
    sqlite3_file file;
    sqlite3_file* base;
    bool dirSyncPending;  // a new journal: its first sync also syncs the folder
};

sqlite3_file* Base(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->base; }
const sqlite3_io_methods& BaseIo(sqlite3_file* f) { return *Base(f)->pMethods; }

int Close(sqlite3_file* f) { return BaseIo(f).xClose(Base(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return BaseIo(f).xRead(Base(f), buf, n, at); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return BaseIo(f).xWrite(Base(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return BaseIo(f).xTruncate(Base(f), size); }
// Counts before the base layer runs, so a sync that fails is counted too. A journal just created
// and synced twice adds 2, then 1: three in all.
int Sync(sqlite3_file* f, int flags) {
    auto* c = reinterpret_cast<CountedFile*>(f);
    g_syncs += c->dirSyncPending ? 2 : 1;
    c->dirSyncPending = false;
    return BaseIo(f).xSync(Base(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return BaseIo(f).xFileSize(Base(f), size); }
int Lock(sqlite3_file* f, int level) { return BaseIo(f).xLock(Base(f), level); }
int Unlock(sqlite3_file* f, int level) { return BaseIo(f).xUnlock(Base(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return BaseIo(f).xCheckReservedLock(Base(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return BaseIo(f).xFileControl(Base(f), op, arg); }
int SectorSize(sqlite3_file* f) { return BaseIo(f).xSectorSize(Base(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return BaseIo(f).xDeviceCharacteristics(Base(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return BaseIo(f).xShmMap(Base(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return BaseIo(f).xShmLock(Base(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { BaseIo(f).xShmBarrier(Base(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return BaseIo(f).xShmUnmap(Base(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return BaseIo(f).xFetch(Base(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return BaseIo(f).xUnfetch(Base(f), at, p); }

// One table per version of the base layer's methods, so SQLite never calls
// what the base file lacks.
sqlite3_io_methods MethodsOfVersion(int version) {
    // Zeroed first, so the methods above the given version stay null.
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = ShmMap;
        m.xShmLock = ShmLock;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = Fetch;
        m.xUnfetch = Unfetch;
    }
    return m;
}

// The tables are static because each open file keeps a pointer to one. Versions outside 1 to 3 are
// clamped: 0 gets the first table, 2 the second, 5 the third.
const sqlite3_io_methods* Methods(int version) {
    static const sqlite3_io_methods tables[] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};
    return &tables[version < 1 ? 0 : version > 3 ? 2 : version - 1];
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* c = reinterpret_cast<CountedFile*>(f);
    // The base file starts right behind the wrapper, in the room that szOsFile reserved for it, so
    // it needs no allocation or release of its own.
    c->base = reinterpret_cast<sqlite3_file*>(c + 1);
    const int kind = flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL);
    c->dirSyncPending = kind != 0 && (flags & SQLITE_OPEN_CREATE) != 0;
    const int rc = g_base->xOpen(g_base, name, c->base, flags, outFlags);
    // Null methods tell SQLite that there is nothing to close. The base layer may set methods even
    // when its open fails; the wrapper then has them too, so SQLite's close still reaches the base
    // file.
    f->pMethods = c->base->pMethods ? Methods(c->base->pMethods->iVersion) : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    // Without syncDir the delete asks for no folder sync and counts nothing.
    if (syncDir) ++g_syncs;
    return g_base->xDelete(g_base, name, syncDir);
}

} // namespace

void InstallSyncCounter() {
    // A second pass would find this layer as the default and make it its own base, so that each
    // forwarded call would recurse without end.
    if (g_base) return;
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base) std::abort();
    g_vfs = *g_base;
    g_vfs.zName = "ksm_sync_counter";
    // SQLite allocates this many bytes for each open file: the wrapper and the base file behind
    // it.
    g_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + g_base->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    // The rest acts on names and the system, not on open files: the base
    // layer's own routines, given the base layer.
    g_vfs.xAccess = [](sqlite3_vfs*, const char* n, int fl, int* out) { return g_base->xAccess(g_base, n, fl, out); };
    g_vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int sz, char* out) {
        return g_base->xFullPathname(g_base, n, sz, out);
    };
    g_vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return g_base->xDlOpen(g_base, n); };
    g_vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); };
    g_vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return g_base->xDlSym(g_base, h, s); };
    g_vfs.xDlClose = [](sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); };
    g_vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); };
    g_vfs.xSleep = [](sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); };
    g_vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); };
    g_vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); };
    // Version 1 tables end before this field, so the version is tested before the pointer is read.
    if (g_base->iVersion >= 2 && g_base->xCurrentTimeInt64)
        g_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); };
    if (g_base->iVersion >= 3) {
        g_vfs.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
            return g_base->xSetSystemCall(g_base, n, p);
        };
        g_vfs.xGetSystemCall = [](sqlite3_vfs*, const char* n) { return g_base->xGetSystemCall(g_base, n); };
        g_vfs.xNextSystemCall = [](sqlite3_vfs*, const char* n) { return g_base->xNextSystemCall(g_base, n); };
    }
    // The 1 makes it the default, used by connections that name no VFS. Those already open keep
    // the layer they were opened with.
    if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK) std::abort();
}

long SyncCount() { return g_syncs.load(); }
