#pragma once
// What every database class of the register shares: the connection it is
// given (never owned) with its guard, the error box that goes to an owner
// window when one is given, and name lookups that ignore case also for
// letters outside ASCII.

#include "platform/KsmMessages.h"

#include <QSqlDatabase>
#include <QString>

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
