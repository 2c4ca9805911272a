#pragma once
// What every database class of the register shares: the connection it is
// given (never owned) with its guard, the error box that goes to an owner
// window when one is given, and name lookups that ignore case also for
// letters outside ASCII.

#include "platform/KsmMessages.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class KsmNativeStatement;
class KsmQuery;

// The guard of every database operation: "Connection not assigned !" for a
// connection never given, "Connection not connected !" for a closed one.
// Quiet: the same test without a message.
bool KsmConnectionReady(const QSqlDatabase& db, bool quiet = false);

// An error box: on an owner window it carries the caption "Kestrum",
// without one it is the plain error dialog.
void KsmErrorBox(const QString& text, ksm::WindowHandle owner = 0);

// True when the two names are equal but for case; folds every letter
// (MÜLLER equals Müller), unlike SQLite's upper() and NOCASE.
bool SameNameNoCase(const QString& a, const QString& b);
// The lowest Id of a row of `table` whose `column` equals `name` but for
// case, or 0. Table and column come from constants of the caller. The names
// of Players and Teams are found by their key (NameKey) through an index,
// and those stored without one are compared as they read: the register is
// not read. Throws DbError.
int FindIdByNameNoCase(const QSqlDatabase& db, const QString& table, const QString& column,
                       const QString& name);
// Tells a running import (TKsmImportLookups) of a row just inserted, so the
// names it holds take it; nothing when no import runs.
void NoteNameAdded(const QSqlDatabase& db, const QString& table, const QString& column, int id,
                   const QString& name);

// The read of one row by its id for a class that owns its table's column
// list (`sql`, a SELECT with one "?" for the id) and the conversion of its
// values, so that every read of such a row goes through the same two: on a
// statement prepared once and kept while the reader lives, for a run that
// reads many rows (Read), or through the connection's cache of statements,
// for a read now and then (ReadOnce). Both statement kinds read a column by
// its place alike (asInt, asString, value), so one conversion, a template,
// serves both.
class TKsmRowReader {
public:
    // Prepares `sql` on the open connection `db`; throws DbError.
    TKsmRowReader(const QSqlDatabase& db, const QString& sql);
    ~TKsmRowReader();
    TKsmRowReader(const TKsmRowReader&) = delete;
    TKsmRowReader& operator=(const TKsmRowReader&) = delete;

    // Row `id` handed to `convert` while the statement stands on it (a read
    // `convert` makes on the same connection shares the one read of the
    // file); false, `convert` not called, when there is none. The statement
    // is then run to its end: a reader kept for long holds no read of the
    // file open. Throws DbError.
    bool Read(int id, const std::function<void(const KsmNativeStatement&)>& convert);
    static bool ReadOnce(const QSqlDatabase& db, const QString& sql, int id,
                         const std::function<void(const KsmQuery&)>& convert);

private:
    std::unique_ptr<KsmNativeStatement> m_row;
};

// Base of the register's database classes: holds the connection it is given.
class TKsmDbObject {
public:
    virtual ~TKsmDbObject() = default;

    virtual void SetConnection(const QSqlDatabase& db) { FConnection = db; }
    const QSqlDatabase& Connection() const { return FConnection; }

protected:
    // The guard with its message.
    bool CheckConnection() const { return KsmConnectionReady(FConnection, false); }
    // The guard without a message.
    bool IsConnected() const { return KsmConnectionReady(FConnection, true); }

    QSqlDatabase FConnection;
};
