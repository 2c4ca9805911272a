/*
 * Runs SQL on Qt connections through cached prepared statements and turns refusals into errors a
 * user can act on. KsmQuery takes a statement from the cache in prepare(), binds and executes it,
 * and hands it back in release(). KsmTransaction sends its BEGIN, SAVEPOINT and COMMIT through the
 * same cache and shares one TxState per connection name, which holds the nesting depth and the
 * queued actions. Nested transactions must end in the reverse order of their opening, because
 * savepoint names and depth follow it.
 */
#include "data/db/KsmSql.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmQueryCache.h"
#include "data/db/drtUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <vector>

#include <sys/statvfs.h>

namespace {

// Whether the disk holding `file` has no free file entry left: the engine
// then cannot make its journal and says only that it cannot open a file.
bool noFreeFileEntry(const QString& file) {
    if (file.isEmpty()) return false;
    struct statvfs st;
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    // Some file systems have no fixed number of entries and report 0 for f_files; a free count of
    // 0 means nothing there, so it must not pass for a full disk.
    return ::statvfs(folder.constData(), &st) == 0 && st.f_files > 0 && st.f_favail == 0;
}

DbError::Cause causeOf(const QSqlError& error, const QString& file) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code such as 778 (0x30A, a failed write) becomes 10 here. A code that is not a
    // number becomes -1 and ends as Other.
    switch (ok ? code & 0xFF : -1) {  // the low byte is the primary code of an extended one
    case 10:                                   // SQLITE_IOERR
    case 14:                                   // SQLITE_CANTOPEN
        return noFreeFileEntry(file) ? DbError::Cause::DiskFull : DbError::Cause::Other;
    case 13: return DbError::Cause::DiskFull;  // SQLITE_FULL
    case 8: return DbError::Cause::ReadOnly;   // SQLITE_READONLY
    case 5:                                    // SQLITE_BUSY
    case 6: return DbError::Cause::Locked;     // SQLITE_LOCKED
    default: return DbError::Cause::Other;
    }
}

QString causeWords(DbError::Cause cause, const QString& file, const QString& nextStep) {
    switch (cause) {
    case DbError::Cause::DiskFull:
        // The two-argument arg() fills both places in one pass, so a "%2" inside the file name is
        // left as it is.
        return QStringLiteral("The disk holding %1 is full: free some space, then %2.").arg(file, nextStep);
    case DbError::Cause::ReadOnly:
        return QStringLiteral("The database file %1 is read-only: allow writing to it, then %2.").arg(file, nextStep);
    case DbError::Cause::Locked:
        return QStringLiteral("The database file %1 is locked by another program: wait until it lets go, then %2.")
            .arg(file, nextStep);
    case DbError::Cause::Other: return QStringLiteral("The database refused the command.");
    }
    return {};
}

// The engine's own reason ("UNIQUE constraint failed: ...", a trigger's
// message), else the driver's words.
QString reasonOf(const QSqlError& error) {
    const QString engine = error.databaseText().trimmed();
    return engine.isEmpty() ? error.driverText().trimmed() : engine;
}

const QString kTryAgain = QStringLiteral("try again");

} // namespace

// Builds the whole text first, as the base class takes it at construction, then keeps the parts so
// that withNextStep() can build it again.
DbError::DbError(Cause cause, const QString& file, const QString& details, const QString& nextStep)
    : DbError(causeWords(cause, file, nextStep) + QStringLiteral("\n\nDetails: ") + details) {
    m_cause = cause;
    m_file = file;
    m_details = details;
}

DbError::DbError(const QSqlError& error, const QString& statement, const QString& file)
    : DbError(causeOf(error, file) == Cause::Other
                  ? DbError(Cause::Other, file, reasonOf(error), QString())
                  : DbError(causeOf(error, file), file, error.text().trimmed(), kTryAgain)) {
    // The statement is the program's own, not the user's business: it stays
    // out of the box and is kept for whoever debugs the refusal.
    m_statement = statement;
}

// The words for Other name no next step, so there is nothing to replace in them.
DbError DbError::withNextStep(const QString& nextStep) const {
    if (m_cause == Cause::Other) return *this;
    return DbError(m_cause, m_file, m_details, nextStep);
}

// Without a shared connection the result is an invalid database, which ensureOpen() refuses at the
// first prepare().
QSqlDatabase SharedDb() {
    KsmConnection* c = SharedConnection();
    return c ? c->database() : QSqlDatabase();
}

KsmQuery::KsmQuery(const QSqlDatabase& db) : m_db(db) {}

// The delegated constructor has finished when run() is called, so if run() throws, the destructor
// still hands the statement back.
KsmQuery::KsmQuery(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values)
    : KsmQuery(db) {
    run(sql, values);
}

static void ensureOpen(const QSqlDatabase& db) {
    if (!db.isValid()) throw DbError(QStringLiteral("Connection not assigned !"));
    if (!db.isOpen()) throw DbError(QStringLiteral("Connection not connected !"));
}

KsmQuery::~KsmQuery() { release(); }

// Only a statement lent by the cache goes back to it; one of the query's own dies with the
// pointer. m_sql is the key for the return and must still hold the old text here.
void KsmQuery::release() {
    if (m_q && m_cached) ReleasePreparedQuery(m_db.connectionName(), m_sql, m_q);
    m_q.reset();
    m_cached = false;
    m_columnsRead = false;
}

// Makes an unprepared query when there is none yet. Values bound to it before prepare() are lost,
// since prepare() replaces the query.
QSqlQuery& KsmQuery::raw() {
    if (!m_q) m_q = std::make_shared<QSqlQuery>(m_db);
    return *m_q;
}

KsmQuery& KsmQuery::prepare(const QString& sql) {
    ensureOpen(m_db);
    // Must come before m_sql changes, or the old statement would be returned under the new text.
    release();
    m_sql = sql;
    bool prepared = false;
    m_q = AcquirePreparedQuery(m_db, sql, &m_cached, &prepared);
    if (!prepared) throw DbError(m_q->lastError(), sql, m_db.databaseName());
    return *this;
}

KsmQuery& KsmQuery::bind(const QVariant& value) {
    raw().addBindValue(value);
    return *this;
}

KsmQuery& KsmQuery::bind(const QString& name, const QVariant& value) {
    // Qt wants the colon in the placeholder's name, so "id" and ":id" both work here.
    raw().bindValue(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
    return *this;
}

KsmQuery& KsmQuery::exec() {
    QSqlQuery& q = raw();
    // The column map belongs to the previous result and is built anew at the next lookup by name.
    m_columnsRead = false;
    if (!q.exec()) throw DbError(q.lastError(), m_sql, m_db.databaseName());
    // Dropped only after the statement succeeded; m_q keeps this query's own statement alive
    // meanwhile.
    if (ChangesSchema(m_sql)) ForgetPreparedQueries(m_db.connectionName());
    return *this;
}

KsmQuery& KsmQuery::run(const QString& sql, std::initializer_list<QVariant> values) {
    prepare(sql);
    for (const QVariant& v : values) bind(v);
    return exec();
}

KsmQuery& KsmQuery::run(const QString& sql, const QVariantList& values) {
    prepare(sql);
    for (const QVariant& v : values) bind(v);
    return exec();
}

// Gives -1 when there is no query or no such column. The map is filled at the first lookup, so
// reads by index never pay for it.
int KsmQuery::columnIndex(const QString& column) const {
    if (!m_q) return -1;
    if (!m_columnsRead) {
        m_record = m_q->record();
        m_columns.clear();
        // Going backwards lets the leftmost column overwrite later ones: for "id, name, id" the
        // key "id" gets 2 first and ends as 0.
        for (int i = m_record.count() - 1; i >= 0; --i) m_columns.insert(m_record.fieldName(i), i);  // first wins
        m_columnsRead = true;
    }
    const auto it = m_columns.constFind(column);
    if (it != m_columns.constEnd()) return *it;
    // Another spelling of a name: QSqlRecord compares without case.
    const int i = m_record.indexOf(column);
    // The answer is kept under the spelling asked for, a miss (-1) included, so the next row finds
    // it in the map.
    m_columns.insert(column, i);
    return i;
}

bool KsmQuery::hasColumn(const QString& column) const { return columnIndex(column) >= 0; }

// An unknown name throws, while the overload by index gives an empty value for an index outside
// the row.
QVariant KsmQuery::value(const QString& column) const {
    const int i = columnIndex(column);
    if (i < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    return m_q->value(i);
}

// The text "12" gives 12; NULL, an empty text or "abc" gives `def`.
int IntOf(const QVariant& v, int def) {
    if (v.isNull()) return def;
    bool ok = false;
    const int r = v.toInt(&ok);
    return ok ? r : def;
}

qint64 Int64Of(const QVariant& v, qint64 def) {
    if (v.isNull()) return def;
    bool ok = false;
    const qint64 r = v.toLongLong(&ok);
    return ok ? r : def;
}

int KsmQuery::asInt(const QString& column, int def) const { return IntOf(value(column), def); }

int KsmQuery::asInt(int index, int def) const { return IntOf(value(index), def); }

qint64 KsmQuery::asInt64(const QString& column, qint64 def) const { return Int64Of(value(column), def); }

qint64 KsmQuery::asInt64(int index, qint64 def) const { return Int64Of(value(index), def); }

double KsmQuery::asDouble(const QString& column, double def) const {
    const QVariant v = value(column);
    if (v.isNull()) return def;
    bool ok = false;
    const double r = v.toDouble(&ok);
    return ok ? r : def;
}

QString KsmQuery::asString(const QString& column) const { return value(column).toString(); }

// NULL and text that is not a number read as false; any number but 0, also -1, reads as true.
bool KsmQuery::asBool(const QString& column) const { return asInt(column, 0) != 0; }

bool KsmQuery::isNull(const QString& column) const { return value(column).isNull(); }

// Gives 0 when no statement was prepared.
qint64 KsmQuery::lastInsertId() const { return m_q ? m_q->lastInsertId().toLongLong() : 0; }

void ExecSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values) {
    KsmQuery q(db);
    q.run(sql, values);
}

void ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    KsmQuery q(db);
    q.run(sql, values);
}

QVariant ScalarSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values,
                   const QVariant& def) {
    KsmQuery q(db);
    q.run(sql, values);
    // `def` stands in for a missing row only; a NULL in the first row comes back as a null value.
    return q.next() ? q.value(0) : def;
}

// ---- transactions ---------------------------------------------------------

namespace {
struct TxState {
    // Open levels on the connection: 0 is none, 1 the real transaction, more are savepoints.
    int depth = 0;
    std::vector<std::function<void()>> after;
};
QHash<QString, TxState>& txStates() {
    static QHash<QString, TxState> s;
    return s;
}

// Runs one statement of the transaction helper; the statements are kept
// prepared like every other (a leg end opens several savepoints).
bool runTxSql(const QSqlDatabase& db, const QString& sql, QSqlError* error = nullptr) {
    bool cached = false;
    bool prepared = false;
    const std::shared_ptr<QSqlQuery> q = AcquirePreparedQuery(db, sql, &cached, &prepared);
    // A statement that did not prepare is not executed, and lastError() then tells why. Failure is
    // returned, not thrown, so rollback() can go on after it.
    const bool ok = prepared && q->exec();
    if (!ok && error) *error = q->lastError();
    if (cached) ReleasePreparedQuery(db.connectionName(), sql, q);
    return ok;
}

QString savepointName(int depth) { return QStringLiteral("ksm_sp%1").arg(depth); }

// Runs one action of a stored change. The change is stored by then: an
// action's failure is shown and must not make it look failed, nor keep the
// actions after it from running.
void runAfterCommit(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        ShowError(e.text());
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    }
}
} // namespace

// BEGIN IMMEDIATE takes the write lock at once, so a locked database is refused here and not
// halfway through the work. At depth 0 it runs BEGIN and m_depth becomes 1; a transaction inside
// it opens ksm_sp1 and gets m_depth 2, which is why closing uses m_depth - 1.
KsmTransaction::KsmTransaction(const QSqlDatabase& db) : m_db(db), m_name(db.connectionName()) {
    ensureOpen(m_db);
    TxState& st = txStates()[m_name];
    const QString sql = st.depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                      : QStringLiteral("SAVEPOINT ") + savepointName(st.depth);
    QSqlError error;
    if (!runTxSql(m_db, sql, &error)) throw DbError(error, sql, m_db.databaseName());
    // Counted only after the statement succeeded, so a refused start leaves the connection's state
    // unchanged. The mark remembers how many actions the outer levels had queued.
    m_afterMark = st.after.size();
    m_depth = ++st.depth;
}

KsmTransaction::~KsmTransaction() {
    if (!m_done) {
        // An exception leaving a destructor while another one unwinds would end the program.
        try {
            rollback();
        } catch (...) {
        }
    }
}

void KsmTransaction::commit() {
    commitWhile({});
}

// A refused commit throws before m_done is set, so the destructor still rolls back. A savepoint's
// release ignores `waiting`, and its actions stay queued for the outermost commit.
void KsmTransaction::commitWhile(const std::function<void()>& waiting, int everyMs) {
    if (m_done) return;
    TxState& st = txStates()[m_name];
    const QString sql =
        m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_depth - 1);
    if (m_depth == 1 && waiting) {
        RunWhileWaiting(m_db, sql, waiting, everyMs);
    } else {
        QSqlError error;
        if (!runTxSql(m_db, sql, &error)) throw DbError(error, sql, m_db.databaseName());
    }
    m_done = true;
    // Lowered before the actions run, so an action that opens a transaction starts a new one with
    // BEGIN.
    st.depth = m_depth - 1;
    if (m_depth == 1) {
        // Moved to a local list, so that actions queueing or opening transactions cannot change
        // the list being walked.
        auto actions = std::move(st.after);
        st.after.clear();
        for (auto& a : actions) runAfterCommit(a);
    }
}

// Results are ignored: after some errors, such as a full disk, the engine may have rolled back by
// itself and then refuses the command.
void KsmTransaction::rollback() {
    if (m_done) return;
    m_done = true;
    TxState& st = txStates()[m_name];
    if (m_depth == 1) {
        runTxSql(m_db, QStringLiteral("ROLLBACK"));
        st.after.clear();
    } else {
        runTxSql(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_depth - 1));
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the release removes it.
        runTxSql(m_db, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_depth - 1));
        // With a mark of 2 and 5 queued actions, the first 2 stay, as they belong to outer levels
        // that may still commit.
        if (st.after.size() > m_afterMark) st.after.resize(m_afterMark);  // notices of undone work
    }
    st.depth = m_depth - 1;
}

void KsmTransaction::afterCommit(const QSqlDatabase& db, std::function<void()> action) {
    TxState& st = txStates()[db.connectionName()];
    if (st.depth == 0) {
        runAfterCommit(action);
        return;
    }
    st.after.push_back(std::move(action));
}

bool KsmTransaction::inTransaction(const QSqlDatabase& db) {
    // Looks up without adding an entry. Only transactions opened through KsmTransaction are
    // counted, not a BEGIN run as plain SQL.
    auto it = txStates().constFind(db.connectionName());
    return it != txStates().constEnd() && it->depth > 0;
}

void InTransaction(const QSqlDatabase& db, const std::function<void()>& work) {
    KsmTransaction tx(db);
    // If this throws, commit() is skipped and the destructor of `tx` rolls back.
    work();
    tx.commit();
}

QString DbDateTimeText(const QDateTime& dt) {
    // A UTC time of 12:00 is written as 14:00 where local time is two hours ahead; milliseconds
    // are dropped.
    return dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
