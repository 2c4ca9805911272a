#pragma once
// The query class, the transaction helper and the database error of the
// program. Values are always bound parameters; table and column names come
// only from constants in the code.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <QHash>
#include <QSqlRecord>
#include <initializer_list>
#include <memory>
#include <stdexcept>

class QSqlError;

// A database error. One the database reports for a statement knows its
// cause where the user can act on it (a full disk, a read-only or locked
// file): its text then says so in words first, naming the file, and gives
// the database's own message below as details, without the statement.
class DbError : public std::runtime_error {
public:
    enum class Cause { Other, DiskFull, ReadOnly, Locked };

    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    // The driver's `error` for `statement` on the database file `file`.
    DbError(const QSqlError& error, const QString& statement, const QString& file);

    // What the user reads: "The disk holding <file> is full: free some
    // space, then try again." and "Details: <message>" for a known cause;
    // else "The database refused the command." and the database's reason
    // as details, never the statement.
    QString text() const { return m_text; }
    // The statement the database refused (empty for an error of the program's own).
    QString statement() const { return m_statement; }
    Cause cause() const { return m_cause; }
    QString file() const { return m_file; }
    // The same error whose words end in another next step ("enter the
    // checkout again" in place of "try again").
    DbError withNextStep(const QString& nextStep) const;

private:
    DbError(Cause cause, const QString& file, const QString& details, const QString& nextStep);
    QString m_text;
    Cause m_cause = Cause::Other;
    QString m_file;
    QString m_details;
    QString m_statement;
};

// The database of the shared connection (invalid until the main window connects).
QSqlDatabase SharedDb();

// A stored whole number as every read of the program takes it: `def` for
// no value or one that does not read as one.
int IntOf(const QVariant& v, int def);
qint64 Int64Of(const QVariant& v, qint64 def);

// One statement on a connection. Errors throw DbError. The prepared
// statement comes from the connection's cache and goes back to it (reset)
// when the query is destroyed or prepares another statement. Rows are read
// forward only: first() only before the first next().
class KsmQuery {
public:
    explicit KsmQuery(const QSqlDatabase& db = SharedDb());
    KsmQuery(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {});
    ~KsmQuery();
    KsmQuery(const KsmQuery&) = delete;
    KsmQuery& operator=(const KsmQuery&) = delete;

    KsmQuery& prepare(const QString& sql);
    KsmQuery& bind(const QVariant& value);                      // next positional "?"
    KsmQuery& bind(const QString& name, const QVariant& value);  // ":name"
    KsmQuery& exec();
    // prepare + bind all + exec
    KsmQuery& run(const QString& sql, std::initializer_list<QVariant> values = {});
    KsmQuery& run(const QString& sql, const QVariantList& values);

    bool next() { return m_q && m_q->next(); }
    bool first() { return m_q && m_q->first(); }
    QVariant value(const QString& column) const;
    QVariant value(int index) const { return m_q ? m_q->value(index) : QVariant(); }
    int asInt(const QString& column, int def = 0) const;
    qint64 asInt64(const QString& column, qint64 def = 0) const;
    double asDouble(const QString& column, double def = 0.0) const;
    QString asString(const QString& column) const;
    // The same by the column's place in the statement's list, for reads of
    // many rows that name their columns.
    int asInt(int index, int def = 0) const;
    qint64 asInt64(int index, qint64 def = 0) const;
    QString asString(int index) const { return value(index).toString(); }
    bool asBool(const QString& column) const;
    bool isNull(const QString& column) const;
    bool hasColumn(const QString& column) const;

    qint64 lastInsertId() const;
    int rowsAffected() const { return m_q ? m_q->numRowsAffected() : -1; }
    QSqlQuery& raw();

private:
    int columnIndex(const QString& column) const;
    void release();
    QSqlDatabase m_db;
    std::shared_ptr<QSqlQuery> m_q;
    bool m_cached = false;
    QString m_sql;
    // Column name -> index of the executed statement, built at the first
    // lookup after each exec (QSqlRecord compares names without case).
    mutable QHash<QString, int> m_columns;
    mutable QSqlRecord m_record;
    mutable bool m_columnsRead = false;
};

// Runs one statement with bound values; throws DbError.
void ExecSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {});
void ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values);
// The first column of the first row, or `def` when there is no row.
QVariant ScalarSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {},
                   const QVariant& def = {});

// A unit of work that is stored whole or not at all. Opening one while
// another is open on the same connection joins it through a savepoint, so a
// writer works alone and inside a larger unit. Actions queued with
// afterCommit() run once the outermost transaction commits, never after a
// rollback. Not committed at destruction -> rolled back.
class KsmTransaction {
public:
    explicit KsmTransaction(const QSqlDatabase& db = SharedDb());
    ~KsmTransaction();
    KsmTransaction(const KsmTransaction&) = delete;
    KsmTransaction& operator=(const KsmTransaction&) = delete;

    void commit();
    // The same; the outermost commit runs in a thread of its own while
    // `waiting` is called on this thread about every `everyMs` milliseconds
    // (RunWhileWaiting: it must not use the database nor run the event
    // loop). A large unit of work writes and syncs its pages there.
    void commitWhile(const std::function<void()>& waiting, int everyMs = 100);
    void rollback();
    bool isOutermost() const { return m_depth == 1; }

    // Runs `action` after the outermost commit on this connection (at once
    // when no transaction is open). An action that fails has its error shown;
    // the commit stands and the other actions still run.
    static void afterCommit(const QSqlDatabase& db, std::function<void()> action);
    static bool inTransaction(const QSqlDatabase& db);

private:
    QSqlDatabase m_db;
    QString m_name;
    int m_depth = 0;
    size_t m_afterMark = 0;
    bool m_done = false;
};

// Runs `work` inside a transaction: commits when it returns, rolls back and
// rethrows when it throws.
void InTransaction(const QSqlDatabase& db, const std::function<void()>& work);

// Formats a date-time as the database stores it: "YYYY-MM-DD HH:MM:SS", local time.
QString DbDateTimeText(const QDateTime& dt);
