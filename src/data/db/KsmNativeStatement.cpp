#include "data/db/KsmNativeStatement.h"

#include "data/base/KsmNameOrder.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <utility>

namespace {

// The engine's handle of an open connection: QtSql's SQLite driver hands it
// out for work of this kind.
sqlite3* handleOf(const QSqlDatabase& db) {
    if (!db.isValid()) throw DbError(QStringLiteral("Connection not assigned !"));
    if (!db.isOpen()) throw DbError(QStringLiteral("Connection not connected !"));
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0 ||
        !*static_cast<sqlite3* const*>(h.constData()))
        throw DbError(QStringLiteral("The database connection has no SQLite handle."));
    return *static_cast<sqlite3* const*>(h.constData());
}

// A value that stores as no value, as QtSql binds it: an empty variant and
// a null text or byte array.
bool storesNull(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

KsmNativeStatement::KsmNativeStatement(const QSqlDatabase& db, const QString& sql)
    : m_db(db), m_sql(sql), m_handle(handleOf(db)) {
    const int code =
        sqlite3_prepare16_v2(m_handle, sql.constData(), int(sql.size() * sizeof(char16_t)), &m_stmt, nullptr);
    if (code != SQLITE_OK) fail(code);
}

KsmNativeStatement::~KsmNativeStatement() {
    sqlite3_finalize(m_stmt);
}

void KsmNativeStatement::fail(int code) const {
    // The extended code where the engine keeps one, as QtSql reports it.
    const int extended = sqlite3_extended_errcode(m_handle);
    const QSqlError error(QStringLiteral("Unable to execute statement"),
                          QString::fromUtf8(sqlite3_errmsg(m_handle)), QSqlError::StatementError,
                          QString::number(extended != SQLITE_OK ? extended : code));
    // A statement that failed holds nothing of the transaction.
    if (m_stmt) sqlite3_reset(m_stmt);
    throw DbError(error, m_sql, m_db.databaseName());
}

void KsmNativeStatement::bind(const QVariantList& values) {
    sqlite3_reset(m_stmt);
    m_hasRow = false;
    m_firstRowUnread = false;
    // Texts are bound where they lie: m_bound holds them until the next bind.
    m_bound = values;
    const int places = sqlite3_bind_parameter_count(m_stmt);
    if (m_bound.size() != places)
        throw DbError(
            QStringLiteral("The statement takes %1 values, %2 were given.").arg(places).arg(m_bound.size()));
    for (int i = 0; i < places; ++i) {
        const QVariant& v = m_bound.at(i);
        int code = SQLITE_OK;
        if (storesNull(v)) {
            code = sqlite3_bind_null(m_stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
                code = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                code = sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const auto* bytes = static_cast<const QByteArray*>(v.constData());
                code = sqlite3_bind_blob64(m_stmt, i + 1, bytes->constData(), sqlite3_uint64(bytes->size()),
                                           SQLITE_STATIC);
                break;
            }
            case QMetaType::QString: {
                const auto* text = static_cast<const QString*>(v.constData());
                code = sqlite3_bind_text16(m_stmt, i + 1, text->constData(),
                                           int(text->size() * sizeof(char16_t)), SQLITE_STATIC);
                break;
            }
            default: {
                const QString text = v.toString();
                code = sqlite3_bind_text16(m_stmt, i + 1, text.constData(),
                                           int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (code != SQLITE_OK) fail(code);
    }
}

bool KsmNativeStatement::step() {
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW) return m_hasRow = true;
    m_hasRow = false;
    if (code != SQLITE_DONE) fail(code);
    sqlite3_reset(m_stmt);
    return false;
}

void KsmNativeStatement::run(const QVariantList& values) {
    bind(values);
    while (step()) {
    }
}

KsmNativeStatement& KsmNativeStatement::query(const QVariantList& values) {
    bind(values);
    m_firstRowUnread = step();
    return *this;
}

bool KsmNativeStatement::next() {
    if (m_firstRowUnread) {
        m_firstRowUnread = false;
        return true;
    }
    return m_hasRow && step();
}

bool KsmNativeStatement::isNull(int column) const {
    return !m_hasRow || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QStringView KsmNativeStatement::textView(int column) const {
    if (isNull(column)) return {};
    const auto* chars = static_cast<const char16_t*>(sqlite3_column_text16(m_stmt, column));
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return chars ? QStringView(chars, bytes / qsizetype(sizeof(char16_t))) : QStringView();
}

QString KsmNativeStatement::text(int column) const {
    if (isNull(column)) return QString();
    // The engine's own bytes where they are UTF-8, as a file of ours stores
    // its texts: read as UTF-16 the engine makes each text anew in memory of
    // its own, at a national log's size megabytes of it. Bytes that are no
    // UTF-8 are read as QtSql reads them.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const QByteArrayView utf8(bytes, bytes ? sqlite3_column_bytes(m_stmt, column) : 0);
    QString text;
    if (utf8.isValidUtf8()) {
        text = QString::fromUtf8(utf8);
    } else {
        const QStringView chars = textView(column);
        text = chars.toString();
    }
    // An empty text is a value: it stays apart from none.
    return text.isEmpty() ? QStringLiteral("") : text;
}

qint64 KsmNativeStatement::integer(int column) const {
    return m_hasRow ? sqlite3_column_int64(m_stmt, column) : 0;
}

int KsmNativeStatement::asInt(int column, int def) const {
    if (m_hasRow && sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_column_int64(m_stmt, column);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return int(v);
    }
    return IntOf(value(column), def);
}

qint64 KsmNativeStatement::asInt64(int column, qint64 def) const {
    if (m_hasRow && sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER) return sqlite3_column_int64(m_stmt, column);
    return Int64Of(value(column), def);
}

QString KsmNativeStatement::asString(int column) const {
    if (m_hasRow && sqlite3_column_type(m_stmt, column) == SQLITE_TEXT) return text(column);
    return value(column).toString();
}

QVariant KsmNativeStatement::value(int column) const {
    if (!m_hasRow) return QVariant();
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant(text(column));
    }
}

qint64 KsmNativeStatement::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_handle);
}

void KsmNativeStatement::bindCell(int place, const KsmNativeStatement& from, int column) {
    // The engine binds a copy of the cell: it holds after `from` steps on.
    const int code = from.m_hasRow ? sqlite3_bind_value(m_stmt, place + 1, sqlite3_column_value(from.m_stmt, column))
                                   : sqlite3_bind_null(m_stmt, place + 1);
    if (code != SQLITE_OK) fail(code);
}

void KsmNativeStatement::bindCell(int place, const KsmNativeRows& rows, int row, int column) {
    Q_ASSERT(row >= 0 && row < rows.size() && column >= 0 && column < rows.m_columns);
    const KsmNativeRows::TCell& cell = rows.cell(row, column);
    int code = SQLITE_OK;
    // The bytes are read where the rows keep them, at the next execute().
    switch (cell.Type) {
    case SQLITE_INTEGER:
        code = sqlite3_bind_int64(m_stmt, place + 1, cell.Integer);
        break;
    case SQLITE_FLOAT:
        code = sqlite3_bind_double(m_stmt, place + 1, cell.Real);
        break;
    case SQLITE_TEXT:
        code = sqlite3_bind_text64(m_stmt, place + 1, cell.Bytes.data(), sqlite3_uint64(cell.Bytes.size()),
                                   SQLITE_STATIC, SQLITE_UTF8);
        break;
    case SQLITE_BLOB:
        code = sqlite3_bind_blob64(m_stmt, place + 1, cell.Bytes.data(), sqlite3_uint64(cell.Bytes.size()),
                                   SQLITE_STATIC);
        break;
    default:
        code = sqlite3_bind_null(m_stmt, place + 1);
        break;
    }
    if (code != SQLITE_OK) fail(code);
}

void KsmNativeStatement::bindInteger(int place, qint64 value) {
    const int code = sqlite3_bind_int64(m_stmt, place + 1, value);
    if (code != SQLITE_OK) fail(code);
}

void KsmNativeStatement::bindText(int place, const QString& text) {
    // A null text stores as no value, as QtSql binds it.
    const int code = text.isNull() ? sqlite3_bind_null(m_stmt, place + 1)
                                   : sqlite3_bind_text16(m_stmt, place + 1, text.constData(),
                                                         int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) fail(code);
}

void KsmNativeStatement::bindUtf8(int place, const QByteArray& text) {
    // An empty text is a value: it is bound as one, never as none.
    const int code = sqlite3_bind_text64(m_stmt, place + 1, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK) fail(code);
}

void KsmNativeStatement::execute() {
    m_hasRow = false;
    m_firstRowUnread = false;
    while (step()) {
    }
}

void KsmNativeRows::append(const KsmNativeStatement& from, int columns) {
    Q_ASSERT(from.m_hasRow && columns > 0 && (m_used == 0 || columns == m_columns));
    m_columns = columns;
    for (int c = 0; c < columns; ++c) {
        TCell& cell = m_used < m_cells.size() ? m_cells[m_used] : m_cells.emplace_back();
        ++m_used;
        cell.Type = from.m_hasRow ? sqlite3_column_type(from.m_stmt, c) : SQLITE_NULL;
        switch (cell.Type) {
        case SQLITE_INTEGER:
            cell.Integer = sqlite3_column_int64(from.m_stmt, c);
            break;
        case SQLITE_FLOAT:
            cell.Real = sqlite3_column_double(from.m_stmt, c);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The text as UTF-8, the bytes as they are; then their length.
            const void* bytes = cell.Type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(from.m_stmt, c))
                                                         : sqlite3_column_blob(from.m_stmt, c);
            const int length = sqlite3_column_bytes(from.m_stmt, c);
            if (bytes) cell.Bytes.assign(static_cast<const char*>(bytes), size_t(length));
            // A text always has its bytes; none means the engine ran out of memory.
            else if (cell.Type == SQLITE_TEXT) from.fail(SQLITE_NOMEM);
            // An empty blob: none of the bytes a row before left in the cell.
            else cell.Bytes.clear();
            break;
        }
        default:
            break;
        }
    }
}

const KsmNativeRows::TCell& KsmNativeRows::cell(int row, int column) const {
    Q_ASSERT(row >= 0 && row < size() && column >= 0 && column < m_columns);
    return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
}

bool KsmNativeRows::wholeNumber(int row, int column, qint64& value) const {
    const TCell& c = cell(row, column);
    if (c.Type != SQLITE_INTEGER) return false;
    value = c.Integer;
    return true;
}

QVariant KsmNativeRows::value(int row, int column) const {
    const TCell& c = cell(row, column);
    switch (c.Type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.Integer));
    case SQLITE_FLOAT:
        return QVariant(c.Real);
    case SQLITE_TEXT:
        // An empty text is a value: it stays apart from none.
        return c.Bytes.empty() ? QVariant(QStringLiteral("")) : QVariant(QString::fromUtf8(c.Bytes.data(), qsizetype(c.Bytes.size())));
    case SQLITE_BLOB:
        // No bytes read as the engine gives them: a null array.
        return QVariant(c.Bytes.empty() ? QByteArray() : QByteArray(c.Bytes.data(), qsizetype(c.Bytes.size())));
    default:
        return QVariant();
    }
}

namespace {

// SQLite hands the two texts in UTF-16 of the machine's byte order, as Qt
// keeps its strings: nothing is converted between the comparisons of a sort.
int ComparePersonNamesUtf16(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return ComparePersonNames(QStringView(static_cast<const char16_t*>(a), lengthA / 2),
                              QStringView(static_cast<const char16_t*>(b), lengthB / 2));
}

} // namespace

bool RegisterNameCollation(const QSqlDatabase& db) {
    if (!db.isValid() || !db.isOpen()) return false;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return false;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    return handle && sqlite3_create_collation(handle, "PERSONNAME", SQLITE_UTF16_ALIGNED, nullptr,
                                              &ComparePersonNamesUtf16) == SQLITE_OK;
}

KsmEngineTicks::KsmEngineTicks(const QSqlDatabase& db, std::function<void()> tick) : m_tick(std::move(tick)) {
    if (!m_tick || !db.isValid() || !db.isOpen()) return;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return;
    m_handle = *static_cast<sqlite3* const*>(h.constData());
    // Some tenths of a millisecond of the engine's work between two ticks.
    if (m_handle) sqlite3_progress_handler(m_handle, 20000, &KsmEngineTicks::onTick, this);
}

KsmEngineTicks::~KsmEngineTicks() {
    if (m_handle) sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int KsmEngineTicks::onTick(void* self) {
    static_cast<KsmEngineTicks*>(self)->m_tick();
    return 0;  // the statement goes on
}

void RunWhileWaiting(const QSqlDatabase& db, const QString& sql, const std::function<void()>& waiting,
                     int everyMs) {
    sqlite3* handle = handleOf(db);
    struct Outcome {
        int code = SQLITE_OK;
        int extended = SQLITE_OK;
        QString message;
    };
    const QByteArray utf8 = sql.toUtf8();
    // The thread is the connection's only user until it ends: this thread
    // only waits and calls `waiting`.
    std::future<Outcome> done = std::async(std::launch::async, [handle, &utf8] {
        Outcome o;
        o.code = sqlite3_exec(handle, utf8.constData(), nullptr, nullptr, nullptr);
        if (o.code != SQLITE_OK) {
            o.extended = sqlite3_extended_errcode(handle);
            o.message = QString::fromUtf8(sqlite3_errmsg(handle));
        }
        return o;
    });
    while (done.wait_for(std::chrono::milliseconds(everyMs)) != std::future_status::ready)
        if (waiting) waiting();
    const Outcome o = done.get();
    if (o.code == SQLITE_OK) return;
    throw DbError(QSqlError(QStringLiteral("Unable to execute statement"), o.message, QSqlError::StatementError,
                            QString::number(o.extended != SQLITE_OK ? o.extended : o.code)),
                  sql, db.databaseName());
}

std::vector<std::pair<qint64, qint64>> ValueRanges(const QSqlDatabase& db, const QString& table,
                                                   const QString& column, qint64 width) {
    // Each end on its own: asked together, the engine walked the whole
    // index for them (half a second of a national register's legs).
    KsmNativeStatement q(db, QStringLiteral("SELECT (SELECT MIN(%1) FROM %2), (SELECT MAX(%1) FROM %2)").arg(column, table));
    q.query();
    std::vector<std::pair<qint64, qint64>> ranges;
    if (!q.next() || q.isNull(0) || q.isNull(1)) return ranges;
    const qint64 first = q.integer(0), last = q.integer(1);
    width = std::max<qint64>(width, 1);
    for (qint64 from = first; from <= last; from += width) {
        ranges.emplace_back(from, std::min(last, from + width - 1));
        if (last - from < width) break;  // no step past the largest whole number
    }
    return ranges;
}

namespace {

// The engine's error `code` at `step` of the connection's work, as a statement's.
[[noreturn]] void throwEngineError(int code, const QString& step, const QSqlDatabase& db) {
    throw DbError(QSqlError(QStringLiteral("Unable to write the database"), QString::fromUtf8(sqlite3_errstr(code)),
                            QSqlError::StatementError, QString::number(code)),
                  step, db.databaseName());
}

void syncMainFile(sqlite3* handle, const QSqlDatabase& db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return;
    // As the commit syncs the file (the connection syncs fully).
    const int rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    if (rc != SQLITE_OK) throwEngineError(rc, QStringLiteral("sync"), db);
}

} // namespace

void SyncWrittenPages(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    int written = 0, highest = 0;
    // Read and set back to 0: the next call counts from here.
    if (sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1) != SQLITE_OK || written == 0)
        return;
    syncMainFile(handle, db);
}

void WriteOutUnit(const QSqlDatabase& db) {
    const int rc = sqlite3_db_cacheflush(handleOf(db));
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) throwEngineError(rc, QStringLiteral("write out"), db);
}

// ---- a long journal cut after its commit ------------------------------------------------

namespace {

// The value the pragma `sql` gives on `handle` (-1 when it gives none).
qint64 pragmaValue(sqlite3* handle, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// Whether the journal at `path` is spent: its header zeroed by the commit
// that ended with it. A journal that begins otherwise belongs to a unit
// under way (or one to roll back) and is left whole.
bool spentJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(8);
    return head.size() == 8 && head.count('\0') == 8;
}

} // namespace

qint64 KsmJournalCut::s_stepBytes = KsmJournalCut::kStepBytes;

void KsmJournalCut::SetStepBytes(qint64 bytes) { s_stepBytes = std::max<qint64>(bytes, 1); }

KsmJournalCut::KsmJournalCut(const QSqlDatabase& db) : m_db(db) {
    sqlite3* handle = handleOf(db);
    m_limit = pragmaValue(handle, "PRAGMA journal_size_limit");
    if (m_limit < 0) return;
    if (pragmaValue(handle, "PRAGMA journal_size_limit = -1") >= 0) {
        // The pragma refused: the commit cuts the journal itself.
        m_limit = -1;
        return;
    }
    m_restored = false;
}

KsmJournalCut::~KsmJournalCut() { restoreLimit(); }

void KsmJournalCut::restoreLimit() {
    if (std::exchange(m_restored, true) || !m_db.isOpen()) return;
    try {
        pragmaValue(handleOf(m_db), QByteArray("PRAGMA journal_size_limit = " + QByteArray::number(m_limit)).constData());
    } catch (const DbError&) {
        // The connection went meanwhile: its limit went with it.
    }
}

void KsmJournalCut::Cut(const std::function<void()>& between) {
    if (m_restored) return;
    if (!m_db.isOpen()) return;
    // Where the engine keeps it: beside the file under the file's own path.
    const QString journal = QString::fromUtf8(sqlite3_db_filename(handleOf(m_db), "main")) + QStringLiteral("-journal");
    for (;;) {
        // What `between` let through may have closed the connection or
        // opened a unit on it: the journal is then left to the next commit.
        if (!m_db.isOpen() || sqlite3_txn_state(handleOf(m_db), "main") == SQLITE_TXN_WRITE) break;
        const qint64 size = QFileInfo(journal).size();
        if (size <= m_limit || !spentJournal(journal)) break;
        if (!QFile::resize(journal, std::max(m_limit, size - s_stepBytes))) break;
        if (between) between();
    }
    restoreLimit();
}

// ---- a file read in place ---------------------------------------------------------------

namespace {

constexpr const char* kLayerName = "ksm-unmasked-read";

// A file opened through the layer: the engine's own file object follows it
// in the same block (the layer's size is the two together).
struct TLayerFile {
    sqlite3_file Base;
    bool MainDatabase;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<TLayerFile*>(f)->Real(); }
sqlite3_vfs* RealVfs(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

int LayerClose(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }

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
int LayerSync(sqlite3_file*, int) { return SQLITE_OK; }

int LayerFileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int LayerLock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int LayerUnlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int LayerCheckReservedLock(sqlite3_file* f, int* out) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int LayerFileControl(sqlite3_file* f, int op, void* arg) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int LayerSectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
// The file is taken as one that never changes: the engine then opens no
// write-ahead log or its shared memory beside it (a file another program
// left in that mode got both made, and left, beside it by a mere look, in a
// folder others may share) and reads the file alone.
int LayerDeviceCharacteristics(sqlite3_file* f) {
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)) | SQLITE_IOCAP_IMMUTABLE;
}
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
    f->Base.pMethods = nullptr;
    f->MainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    sqlite3_vfs* real = RealVfs(layer);
    const int rc = real->xOpen(real, name, f->Real(), flags, outFlags);
    // The engine closes a file whose methods are set, also after a failed open.
    if (f->Real()->pMethods) f->Base.pMethods = &kLayerMethods;
    return rc;
}

int LayerDelete(sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; }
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
    if (r->iVersion >= 2 && r->xCurrentTimeInt64) return r->xCurrentTimeInt64(r, out);
    double day = 0;
    const int rc = r->xCurrentTime(r, &day);
    *out = sqlite3_int64(day * 86400000.0);
    return rc;
}

// The layer, registered once over the engine's default (not made the default).
const char* LayerName() {
    static const bool registered = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        if (!real) return false;
        static sqlite3_vfs layer{};
        layer.iVersion = 2;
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
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    }();
    return registered ? kLayerName : nullptr;
}

// The engine's connection, closed however the read ends.
struct THandle {
    sqlite3* Db = nullptr;
    sqlite3_stmt* Statement = nullptr;
    ~THandle() {
        sqlite3_finalize(Statement);
        sqlite3_close_v2(Db);
    }
    QString Error(int rc) const {
        return QString::fromUtf8(Db ? sqlite3_errmsg(Db) : sqlite3_errstr(rc));
    }
};

} // namespace

namespace {

// Steps `sql` on the file at `path`, read in place through the layer,
// handing each row to `onRow`. Throws DbError as ReadTableNamesInPlace.
void StepInPlace(const QString& path, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow,
                 bool* notDatabase) {
    if (notDatabase) *notDatabase = false;
    const char* layer = LayerName();
    if (!layer) throw DbError(QStringLiteral("The database engine cannot read %1 in place.").arg(path));
    THandle h;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.Db, SQLITE_OPEN_READONLY, layer);
    // The engine opens any file lazily: a file that is no database fails at
    // the first read of its schema, with the reason.
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(h.Db, sql, -1, &h.Statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(h.Statement);
        if (rc == SQLITE_ROW) onRow(h.Statement);
    }
    if (rc != SQLITE_DONE) {
        if (notDatabase) *notDatabase = (rc & 0xff) == SQLITE_NOTADB || (h.Db && sqlite3_errcode(h.Db) == SQLITE_NOTADB);
        throw DbError(h.Error(rc));
    }
}

} // namespace

QStringList ReadTableNamesInPlace(const QString& path, bool* notDatabase) {
    QStringList tables;
    StepInPlace(
        path, "SELECT name FROM sqlite_master WHERE type='table'",
        [&](sqlite3_stmt* row) {
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                                        sqlite3_column_bytes(row, 0));
        },
        notDatabase);
    return tables;
}

qint64 CountRowsInPlace(const QString& path, const QString& table) {
    qint64 count = 0;
    const QByteArray sql = "SELECT COUNT(*) FROM \"" + table.toUtf8() + '"';
    StepInPlace(path, sql.constData(), [&](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); }, nullptr);
    return count;
}
