#pragma once
// A statement stepped on the connection's own engine handle, for the work of
// an import that runs one statement per line or reads a whole table. QtSql
// gives each bound value a named slot of its own and turns each row read
// into a cache of variants: at a national register's size that took longer
// than the engine's own work. The statement takes part in the connection's
// transactions like every other; an error throws DbError as KsmQuery does.
// Values are bound, never put into the text.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class KsmNativeRows;

class KsmNativeStatement {
  public:
    // Prepares `sql` on the open connection `db`; throws DbError.
    KsmNativeStatement(const QSqlDatabase& db, const QString& sql);
    ~KsmNativeStatement();
    KsmNativeStatement(const KsmNativeStatement&) = delete;
    KsmNativeStatement& operator=(const KsmNativeStatement&) = delete;

    // Binds `values` to the statement's "?" in order and runs it to its
    // end (a statement that returns no rows).
    void run(const QVariantList& values);
    // Binds `values` and steps to the first row; next() reads the rest.
    KsmNativeStatement& query(const QVariantList& values = {});
    // The next row of a query; false at its end.
    bool next();

    // The current row's values by their place in the statement's list: no
    // value is a null QVariant; numbers come as QtSql gives them (whole
    // numbers qlonglong, others double), text as QString.
    QVariant value(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    // The cell's text where the engine holds it (a number as the engine
    // writes it), valid until the next step: no copy for a reader that
    // keeps the characters elsewhere.
    QStringView textView(int column) const;
    qint64 integer(int column) const;
    // The cell as KsmQuery's asInt, asInt64 and asString read it (`def` for
    // no value or one that reads as no whole number), without a variant for
    // a cell that holds a whole number or a text.
    int asInt(int column, int def = 0) const;
    qint64 asInt64(int column, qint64 def = 0) const;
    QString asString(int column) const;

    // The id of the row the last insert on the connection made.
    qint64 lastInsertId() const;

    // A row copied from one file to another: each value bound on its own,
    // a cell of another statement's current row bound as the engine holds
    // it (no detour through a variant, a text keeps its bytes), then run.
    // Places count the statement's "?" from 0. Every place is bound anew
    // before each execute().
    void bindCell(int place, const KsmNativeStatement& from, int column);
    // A cell kept from an earlier read, bound as the engine held it; the
    // rows are read again by the next execute().
    void bindCell(int place, const KsmNativeRows& rows, int row, int column);
    void bindInteger(int place, qint64 value);
    void bindText(int place, const QString& text);
    // A text already in UTF-8, read where it lies at the next execute():
    // it must live until then.
    void bindUtf8(int place, const QByteArray& text);
    // Runs the statement as bound to its end (a statement that returns no
    // rows); throws DbError.
    void execute();

  private:
    friend class KsmNativeRows;
    void bind(const QVariantList& values);
    bool step();
    [[noreturn]] void fail(int code) const;

    QSqlDatabase m_db;
    QString m_sql;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QVariantList m_bound; // the values bound, held while the statement may read them
    bool m_hasRow = false;
    bool m_firstRowUnread = false;
};

// Rows read and kept past their statement's next step, each cell copied
// with its kind and bytes, to be bound later: the rows a read chose, stored
// together by one insert of several rows. An insert run for each row spent
// as long opening and closing its table, its indexes and the table's
// counter as storing the row.
class KsmNativeRows {
  public:
    // Keeps the first `columns` cells of `from`'s current row; every row
    // kept has the same number of cells.
    void append(const KsmNativeStatement& from, int columns);
    int size() const { return m_columns > 0 ? int(m_used) / m_columns : 0; }
    // Forgets the rows but keeps their cells: the rows read next take their
    // place, a text where one of its length was, without a new allocation.
    void clear() { m_used = 0; }
    // A kept cell as KsmNativeStatement::value gives it.
    QVariant value(int row, int column) const;
    // True, with its number in `value`, when the kept cell holds a whole
    // number as the engine stored it (no text, real or empty cell).
    bool wholeNumber(int row, int column, qint64& value) const;

  private:
    friend class KsmNativeStatement;
    // A cell as the engine held it: its kind, its number, or its bytes (a
    // text in UTF-8).
    struct TCell {
        int Type = 0;
        qint64 Integer = 0;
        double Real = 0;
        std::string Bytes;
    };
    const TCell& cell(int row, int column) const;
    std::vector<TCell> m_cells;  // the first m_used hold the rows
    size_t m_used = 0;
    int m_columns = 0;
};

// The collation PERSONNAME: people's names in the user's order
// (data/base/KsmNameOrder.h), so that SQLite sorts a list of 100,000 players
// in the order the window shows and the same comparison serves the lists
// sorted in C++. A statement names it ("ORDER BY P.LastName COLLATE
// PERSONNAME"); on a connection without it such a statement fails to
// prepare, so every opening of a database file registers it (KsmConnection).
// False when the connection has no engine handle or the engine refuses.
bool RegisterNameCollation(const QSqlDatabase& db);

// Runs `sql`, a statement that returns no rows (COMMIT), on the
// connection's engine handle in a thread of its own, and calls `waiting` on
// this thread about every `everyMs` milliseconds until it ends: the writing
// and syncing of a large transaction's pages at its commit is one step of
// the engine that no tick interrupts. `waiting` must not use the connection
// nor run the event loop (whatever the loop delivers may read the database
// meanwhile); it may repaint a bar. Throws DbError as a statement does.
void RunWhileWaiting(const QSqlDatabase& db, const QString& sql, const std::function<void()>& waiting,
                     int everyMs);

// Ranges [first, last] of `width` values each covering MIN to MAX of the
// whole-number `column` of `table` (none when it holds no value). A statement
// over a large table is run range by range where its caller lets the
// program be painted between them: at a national register's size one pass
// over a table held the program for most of a second. The names are the
// program's own, never the user's.
std::vector<std::pair<qint64, qint64>> ValueRanges(const QSqlDatabase& db, const QString& table,
                                                   const QString& column, qint64 width);

// A unit of work larger than the connection's cache writes its pages into
// the database file as it goes (its journal synced before each write), and
// its commit synced them all at once: at a national register's size most
// of a second in which the program stood still. These make the unit's
// writes durable along the run, each a short step between two of the run's
// own, so that its commit is left little to do. Nothing is committed: a
// crash before the commit still takes the whole unit back through its
// journal. Both throw DbError (a full disk too; the unit stays open and
// whole for its caller to take back).
//
// The pages written into the file since the last call synced (nothing
// happens when none was written).
void SyncWrittenPages(const QSqlDatabase& db);
// Every page the open unit changed written into the file (its journal
// synced first), to be synced by SyncWrittenPages. While another
// connection reads the file nothing is written: the commit writes it.
void WriteOutUnit(const QSqlDatabase& db);

// A unit that journalled hundreds of megabytes (a damaged national file's
// full rebuild) had its journal cut back to the connection's limit inside
// its commit: the file system freeing those megabytes held the program a
// quarter of a second on a quiet machine and past half a second on a busy
// one, with nothing but a bar repainted. While one of these lives, the
// connection's commits leave the journal at its length: the commit still
// zeroes the journal's header and syncs it, so that it is as durable as
// before and the journal is never taken for one to roll back. Cut then
// brings the journal down to the limit a step at a time, `between` called
// after each (the caller may let the program's events through there), and
// puts the limit back; a step is cut only while the connection holds no
// unit, so that a journal in use is never touched. A kill between two steps
// leaves a longer spent journal, which the next commit cuts. The limit is
// put back also when Cut does not run (a failed commit).
class KsmJournalCut {
  public:
    explicit KsmJournalCut(const QSqlDatabase& db);
    ~KsmJournalCut();
    KsmJournalCut(const KsmJournalCut&) = delete;
    KsmJournalCut& operator=(const KsmJournalCut&) = delete;
    void Cut(const std::function<void()>& between);
    // The bytes of one step: each takes a few hundredths of a second on a
    // busy disk. A test makes them smaller.
    static constexpr qint64 kStepBytes = qint64(32) << 20;
    static void SetStepBytes(qint64 bytes);

  private:
    void restoreLimit();
    QSqlDatabase m_db;
    qint64 m_limit = -1;  // the connection's own; -1: none, nothing is cut
    bool m_restored = true;
    static qint64 s_stepBytes;
};

// While it lives, `tick` is called every few thousand steps of the
// connection's engine, also inside one long statement (an index made over
// millions of rows), so that a wait can show it goes on. `tick` must not use
// the connection. Nothing happens for an empty `tick` or a connection
// without an engine handle.
class KsmEngineTicks {
  public:
    KsmEngineTicks(const QSqlDatabase& db, std::function<void()> tick);
    ~KsmEngineTicks();
    KsmEngineTicks(const KsmEngineTicks&) = delete;
    KsmEngineTicks& operator=(const KsmEngineTicks&) = delete;

  private:
    static int onTick(void* self);
    sqlite3* m_handle = nullptr;
    std::function<void()> m_tick;
};

// The names of the tables of the database file at `path` (those of the
// engine's own included), read in place and never written, whether the file
// is open (SQLite's signature) or closed (the masked signature): the engine
// reads it, read only, through a layer that shows SQLite's signature where
// the file holds the masked one. No copy, lock file or journal is made, so
// the file, the folder beside it and their times stay as they were, also
// where the folder is shared, full or read only. Throws DbError with the
// engine's words when the file cannot be read; `notDatabase` tells that it
// is no database at all.
QStringList ReadTableNamesInPlace(const QString& path, bool* notDatabase = nullptr);
// The rows of `table` (a name from the program's own constants) of the
// file at `path`, read in place the same way; also of a file a connection
// of the program holds open. Throws DbError.
qint64 CountRowsInPlace(const QString& path, const QString& table);
