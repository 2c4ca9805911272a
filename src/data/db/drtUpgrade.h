#pragma once
// Brings an opened database file to the current schema.
//
// The competition database is upgraded in one transaction: every missing
// table is created with its default rows, every missing column added (with
// the type a new table has) and filled, the fix-ups run, and the read
// indexes are made. A failure leaves the file exactly as it was. One-time
// fix-ups are remembered in the file's PRAGMA user_version, so a second run
// changes nothing. The last few schemas a run found complete are remembered
// in the settings (Database/CheckedSchemas): a file opened on one of them
// runs only its fix-ups of rows, without being asked about its tables.
#include "data/base/KsmProgress.h"
#include "data/db/KsmDatabaseCopy.h"

#include <QSqlDatabase>
#include <QString>

// The schema version a file carries once it was upgraded by this program.
// 2: county-type leg rows hold running match figures (drtCountyLegRows.h).
constexpr int kSchemaVersion = 2;

// Adds every missing table and column and runs the one-time fix-ups, in one
// transaction; then the template database's tables. False (after the error
// was shown) when the upgrade failed and the file was left as it was.
// `progress` hears how far it has come, now and then also inside one long
// statement (the first open of a large file made elsewhere makes its
// indexes); it must not use the connection.
bool UpgradeDatabase(const QSqlDatabase& db, const TKsmProgress& progress = {});

// The competition database's part of UpgradeDatabase, without a message box:
// false with the reason in `error` (the file then is as it was).
bool UpgradeCompetitionDatabase(const QSqlDatabase& db, QString* error = nullptr);

// The column step alone (every listed column with its fill, the entry-number
// and one-time county fix-ups), in one transaction. False with the reason
// in `error` when an added column failed; nothing is then changed.
bool AddMissingColumns(const QSqlDatabase& db, QString* error = nullptr);

// Makes sure the template database at `path` has its two tables with the
// default template, on a connection of its own. A missing file is skipped
// (true). False with the reason in `error` when it cannot be opened or written.
bool UpgradeTemplateDatabase(const QString& path, QString* error = nullptr);

// For files that must only be read (an import source, the databases behind
// the wizard's lists, draw export files): copies `path` into a working
// folder of its own (TDatabaseCopy) and upgrades the copy; the original is
// never written. The caller opens the copy; it goes with the object. Empty
// with the reason in `error` on failure (no copy is left behind): a working
// folder that is full or cannot be made is named as such.
TDatabaseCopy UpgradedCopyOf(const QString& path, QString* error = nullptr);

// Whether the program can open and use the file `path` (one that came from
// outside: a download, an archive): it holds the register and the match log
// (CoreTableNames), it can be brought up to date as opening it would bring
// it, and then it has every table of the program with all their columns.
// Judged on an upgraded copy (UpgradedCopyOf): the file is never written.
// Returns the copy (the caller opens it; it goes with the object), or empty
// with why the file cannot be used in `why`, in words ("it is not a
// database", "it lacks the tables ...", "the table Players lacks the
// columns ...", or that the working folder for the copy is full).
TDatabaseCopy UsableCopyOf(const QString& path, QString* why = nullptr);
// The same judgement with the copy removed again: empty when the file can
// be used, else why not.
QString UnusableDatabaseReason(const QString& path);

// ---- single steps (all throw DbError) ----------------------------------------------
// When the table exists and lacks the column: adds it with the type and
// default a new table has, and returns true; otherwise false.
bool AddColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// Rows of player types 0..4 without an entry number (Entry 0) get the numbers
// after the highest of their type, in the order of their ids. `table` is
// "Players" or "Pairs"; nothing when the table lacks Entry.
void RenumberEntries(const QString& table, const QSqlDatabase& db);
// The divisions of the Scottish counties (6 north, 7 south) and Lancashire
// (0); nothing when Teams lacks the columns.
void SetCountyDivisions(const QSqlDatabase& db);
// Every county team entry's squad size: the number of its highest filled place.
void FillCountyTeamPlayers(const QSqlDatabase& db);
// The indexes the reads of match, statistics and tournament windows use.
void CreateReadIndexes(const QSqlDatabase& db);
