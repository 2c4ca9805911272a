/*
 * Lists the tables of an SQLite file whose signature may be masked, without changing the file. A
 * file layer registered with the engine passes most calls to the default one, refuses writes, and
 * puts the usual signature into the buffer when the start of the main database is read.
 * ReadTableNamesInPlace() gets the layer from LayerName(), opens a read-only connection through it
 * and steps through the schema query, while THandle frees the engine's objects on every way out.
 */
#include "data/db/KsmUnmaskedRead.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>

namespace {

constexpr const char* kLayerName = "ksm-unmasked-read";

// A file opened through the layer: the engine's own file object follows it
// in the same block (the layer's size is the two together).
struct TLayerFile {
    // Must stay the first member: the engine holds a sqlite3_file pointer to this block, and the
    // layer casts it back to TLayerFile.
    sqlite3_file Base;
    // Set at opening, so that LayerRead leaves journals and other files as they are.
    bool MainDatabase;
    // `this + 1` is the first byte after the layer's part. With 8-byte pointers that part is 16
    // bytes (8, the flag, padding), so the real file starts at byte 16.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<TLayerFile*>(f)->Real(); }
sqlite3_vfs* RealVfs(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

// Closes only the inner file; the memory of the block belongs to the engine.
int LayerClose(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }

// Reads through the real file first and changes the buffer only, never the file. A failed or short
// read, or a file with the usual signature, is passed on as it came.
int LayerRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    const int rc = RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
    // The engine reads the signature with the first page, from the start.
    if (rc == SQLITE_OK && reinterpret_cast<TLayerFile*>(f)->MainDatabase && offset == 0 &&
        amount >= int(sizeof kMaskedSignature) && std::memcmp(buffer, kMaskedSignature, sizeof kMaskedSignature) == 0)
        std::memcpy(buffer, kSqliteSignature, sizeof kSqliteSignature);
    return rc;
}

// Nothing is written through the layer: its connections are read only.
int LayerWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int LayerTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
// Reports success because there is never written data to flush.
int LayerSync(sqlite3_file*, int) { return SQLITE_OK; }

int LayerFileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
// Locks are taken on the real file, so other connections to the database see them as usual.
int LayerLock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int LayerUnlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int LayerCheckReservedLock(sqlite3_file* f, int* out) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int LayerFileControl(sqlite3_file* f, int op, void* arg) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int LayerSectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int LayerDeviceCharacteristics(sqlite3_file* f) {
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
// Shared memory serves write-ahead logging. The real file has these methods only from version 2
// on, so both the version and the pointer are checked before the call.
int LayerShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    sqlite3_file* r = RealOf(f);
    return r->pMethods->iVersion >= 2 && r->pMethods->xShmMap ? r->pMethods->xShmMap(r, region, size, extend, p)
                                                              : SQLITE_IOERR_SHMMAP;
}
int LayerShmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* r = RealOf(f);
    return r->pMethods->iVersion >= 2 && r->pMethods->xShmLock ? r->pMethods->xShmLock(r, offset, n, flags)
                                                               : SQLITE_IOERR_SHMLOCK;
}
void LayerShmBarrier(sqlite3_file* f) {
    sqlite3_file* r = RealOf(f);
    if (r->pMethods->iVersion >= 2 && r->pMethods->xShmBarrier) r->pMethods->xShmBarrier(r);
}
int LayerShmUnmap(sqlite3_file* f, int deleteFlag) {
    sqlite3_file* r = RealOf(f);
    // Without the method nothing was ever mapped, so there is nothing to undo and this counts as
    // success.
    return r->pMethods->iVersion >= 2 && r->pMethods->xShmUnmap ? r->pMethods->xShmUnmap(r, deleteFlag) : SQLITE_OK;
}

// Version 2: no memory-mapped pages, so that every page comes through LayerRead.
const sqlite3_io_methods kLayerMethods = {
    2,
    LayerClose,
    LayerRead,
    LayerWrite,
    LayerTruncate,
    LayerSync,
    LayerFileSize,
    LayerLock,
    LayerUnlock,
    LayerCheckReservedLock,
    LayerFileControl,
    LayerSectorSize,
    LayerDeviceCharacteristics,
    LayerShmMap,
    LayerShmLock,
    LayerShmBarrier,
    LayerShmUnmap,
    nullptr,
    nullptr,
};

int LayerOpen(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<TLayerFile*>(file);
    // Cleared before the open: if the real open fails without setting its methods, the engine sees
    // null and does not call LayerClose on a file that was never opened.
    f->Base.pMethods = nullptr;
    f->MainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    sqlite3_vfs* real = RealVfs(layer);
    const int rc = real->xOpen(real, name, f->Real(), flags, outFlags);
    // The engine closes a file whose methods are set, also after a failed open.
    if (f->Real()->pMethods) f->Base.pMethods = &kLayerMethods;
    return rc;
}

// A journal lying beside the database therefore cannot be removed through this layer.
int LayerDelete(sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; }
// The real layer must get itself as first argument, not this one, since it may read its own data
// from it; the same holds for the calls below.
int LayerAccess(sqlite3_vfs* l, const char* name, int flags, int* out) {
    return RealVfs(l)->xAccess(RealVfs(l), name, flags, out);
}
int LayerFullPathname(sqlite3_vfs* l, const char* name, int n, char* out) {
    return RealVfs(l)->xFullPathname(RealVfs(l), name, n, out);
}
void* LayerDlOpen(sqlite3_vfs* l, const char* name) { return RealVfs(l)->xDlOpen(RealVfs(l), name); }
void LayerDlError(sqlite3_vfs* l, int n, char* out) { RealVfs(l)->xDlError(RealVfs(l), n, out); }
void (*LayerDlSym(sqlite3_vfs* l, void* h, const char* symbol))(void) {
    return RealVfs(l)->xDlSym(RealVfs(l), h, symbol);
}
void LayerDlClose(sqlite3_vfs* l, void* h) { RealVfs(l)->xDlClose(RealVfs(l), h); }
int LayerRandomness(sqlite3_vfs* l, int n, char* out) { return RealVfs(l)->xRandomness(RealVfs(l), n, out); }
int LayerSleep(sqlite3_vfs* l, int micros) { return RealVfs(l)->xSleep(RealVfs(l), micros); }
int LayerCurrentTime(sqlite3_vfs* l, double* out) { return RealVfs(l)->xCurrentTime(RealVfs(l), out); }
int LayerGetLastError(sqlite3_vfs* l, int n, char* out) {
    return RealVfs(l)->xGetLastError ? RealVfs(l)->xGetLastError(RealVfs(l), n, out) : 0;
}
int LayerCurrentTimeInt64(sqlite3_vfs* l, sqlite3_int64* out) {
    sqlite3_vfs* r = RealVfs(l);
    // The whole-number clock exists only from version 2 on; otherwise the time is computed from
    // the day count. Day 2440587.5, the start of 1970, times 86400000 milliseconds gives
    // 210866760000000.
    if (r->iVersion >= 2 && r->xCurrentTimeInt64) return r->xCurrentTimeInt64(r, out);
    double day = 0;
    const int rc = r->xCurrentTime(r, &day);
    *out = sqlite3_int64(day * 86400000.0);
    return rc;
}

// The layer, registered once over the engine's default (not made the default).
const char* LayerName() {
    // The static runs the registration once, at the first call; a failure is remembered too and
    // gives null each time.
    static const bool registered = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        if (!real) return false;
        // Static because the engine keeps the pointer, not a copy, after registering.
        static sqlite3_vfs layer{};
        layer.iVersion = 2;
        // The engine allocates this many bytes per file, which makes room for the real file object
        // that Real() expects behind the layer's part.
        layer.szOsFile = int(sizeof(TLayerFile)) + real->szOsFile;
        layer.mxPathname = real->mxPathname;
        layer.zName = kLayerName;
        layer.pAppData = real;
        layer.xOpen = LayerOpen;
        layer.xDelete = LayerDelete;
        layer.xAccess = LayerAccess;
        layer.xFullPathname = LayerFullPathname;
        layer.xDlOpen = LayerDlOpen;
        layer.xDlError = LayerDlError;
        layer.xDlSym = LayerDlSym;
        layer.xDlClose = LayerDlClose;
        layer.xRandomness = LayerRandomness;
        layer.xSleep = LayerSleep;
        layer.xCurrentTime = LayerCurrentTime;
        layer.xGetLastError = LayerGetLastError;
        layer.xCurrentTimeInt64 = LayerCurrentTimeInt64;
        // The 0 keeps the default layer in place, so only connections that ask for this name use
        // it.
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    }();
    return registered ? kLayerName : nullptr;
}

// The engine's connection, closed however the read ends.
struct THandle {
    sqlite3* Db = nullptr;
    sqlite3_stmt* Statement = nullptr;
    ~THandle() {
        // The statement goes before its connection. Both calls accept null, so a read that stopped
        // early ends here as well.
        sqlite3_finalize(Statement);
        sqlite3_close_v2(Db);
    }
    QString Error(int rc) const {
        // A failed open usually still leaves a connection carrying the message; without one only
        // the general text of the code is left.
        return QString::fromUtf8(Db ? sqlite3_errmsg(Db) : sqlite3_errstr(rc));
    }
};

} // namespace

QStringList ReadTableNamesInPlace(const QString& path, bool* notDatabase) {
    if (notDatabase) *notDatabase = false;
    const char* layer = LayerName();
    if (!layer) throw DbError(QStringLiteral("The database engine cannot read %1 in place.").arg(path));
    THandle h;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.Db, SQLITE_OPEN_READONLY, layer);
    // The engine opens any file lazily: a file that is no database fails at
    // the first read of its schema, with the reason.
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(h.Db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &h.Statement, nullptr);
    QStringList tables;
    // Enters with SQLITE_OK from the prepare and goes on while rows come: two tables give OK, ROW,
    // ROW, DONE. A failed open or prepare skips the loop with its code intact.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(h.Statement);
        if (rc == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(h.Statement, 0)),
                                        sqlite3_column_bytes(h.Statement, 0));
    }
    if (rc != SQLITE_DONE) {
        // The low byte strips an extended code to its primary one; the connection's own last error
        // is asked as well.
        if (notDatabase) *notDatabase = (rc & 0xff) == SQLITE_NOTADB || (h.Db && sqlite3_errcode(h.Db) == SQLITE_NOTADB);
        // The message is copied into the error before unwinding closes the connection it comes
        // from.
        throw DbError(h.Error(rc));
    }
    // A database without tables gives an empty list, not an error.
    return tables;
}
