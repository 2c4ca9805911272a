#pragma once
// Creators of every table of the competition and template databases.
//
// Each table is defined once (its columns in order, in SQLite's dialect);
// the creators run its CREATE TABLE statement and insert its default rows on
// the connection they are given, all of one creator in one transaction (a
// savepoint when a transaction is open). Creators documented "throws" let
// the DbError reach the caller; the others return false and leave the
// database as it was.
//
// Keyed tables have "ID INTEGER PRIMARY KEY AUTOINCREMENT" (ids of deleted
// rows never come back). The creators with a `keyed` flag make a plain
// "ID INTEGER" column when it is false (draw export files keep the ids of
// their source) and then insert no default rows.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Column type texts in SQLite's dialect. Yes/no columns are never empty;
// dates are local-time text "YYYY-MM-DD HH:MM:SS".
namespace KsmSqlType {
inline constexpr const char* Integer = "INTEGER";
inline constexpr const char* Text = "TEXT";  // lengths are not enforced
inline constexpr const char* Date = "TEXT";
inline constexpr const char* DateNow = "TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))";
inline constexpr const char* No = "INTEGER NOT NULL DEFAULT 0";
inline constexpr const char* Yes = "INTEGER NOT NULL DEFAULT 1";
inline constexpr const char* Real = "REAL";
inline constexpr const char* Blob = "BLOB";
inline constexpr const char* AutoKey = "ID INTEGER PRIMARY KEY AUTOINCREMENT";
} // namespace KsmSqlType

// True for a plain SQL identifier (letters, digits, "_"; not starting with a
// digit): the only table and column names statements are built from.
bool IsPlainIdentifier(const QString& name);

// Creates every table of the competition database, each with its default
// rows, in the order of a rebuild. One transaction. Throws DbError.
void CreateAllCompetitionTables(const QSqlDatabase& db);

// The tables of the competition database in the order of a rebuild.
QStringList CompetitionTableNames();
// The declared type (with default) of a column as a new table has it, for
// adding it to an older table ("INTEGER DEFAULT 0"); empty when the column
// is not part of the program's schema. Names without case.
QString SchemaColumnType(const QString& table, const QString& column);
// Every column of a table as a new table has it ("ID" first); empty for a
// table that is not part of the program's schema. Names without case.
QStringList SchemaColumnNames(const QString& table);

// ---- register and match tables ------------------------------------------------
bool CreateTeamsTable(const QSqlDatabase& db, bool keyed = true);  // throws; rows when keyed
bool InsertCounties(const QSqlDatabase& db);                       // throws; the 71 county rows
bool CreatePlayersTable(const QSqlDatabase& db, bool keyed = true);  // throws
// Players and Teams keep beside each name the key it is found by (NameKey,
// see KsmNameKey). Their guard: a change of a name by a statement that
// leaves its key as it was (another program's, which knows no key) takes
// the key away, so that the name is found as it now reads and not by the
// key of the old one; the next open makes its key again. A change of the
// case of ASCII letters alone keeps the key, which stays true.
QString NameKeyGuardName(const QString& table);
QString NameKeyGuardSql(const QString& table);
bool CreatePairsTable(const QSqlDatabase& db, bool keyed = true);    // false on failure
bool CreateTriplesTable(const QSqlDatabase& db, bool keyed = true);  // false on failure
bool CreateFourPersTeamTable(const QSqlDatabase& db);                // throws
bool CreateCountyTeamTable(const QSqlDatabase& db);                  // throws
bool CreateMatchlogTable(const QSqlDatabase& db);                    // throws
bool CreateSavedLegsTable(const QSqlDatabase& db);                   // throws
bool CreateSingleStatsTable(const QSqlDatabase& db);                 // throws
bool CreateDartsOutTable(const QSqlDatabase& db);                    // throws
bool CreateHitsTable(const QSqlDatabase& db);                        // throws
bool CreateTeamMatchLogTable(const QSqlDatabase& db);                // throws
bool CreateTeamPlayorderTable(const QSqlDatabase& db);               // throws; 16 rows
// With rowsOnly false: the table with its 25 five-a-side and 9 three-a-side
// rows; with rowsOnly true only the 9 three-a-side rows into the existing table.
bool CreateNationPlayorderTable(const QSqlDatabase& db, bool rowsOnly = false);  // throws
bool CreateRestoreTable(const QSqlDatabase& db);                     // throws
bool CreateFkeysTable(const QSqlDatabase& db);                       // throws; 24 rows
bool CreateTemplatesTable(const QSqlDatabase& db);                   // throws
bool CreatePicsTable(const QSqlDatabase& db);                        // throws

// ---- tournament, round-robin and other tables ---------------------------------
bool CreateTournamentTable(const QSqlDatabase& db, bool keyed = true);  // false on failure
bool CreateTourformatTable(const QSqlDatabase& db, bool keyed = true);  // false on failure
bool CreateDrawTable(const QSqlDatabase& db, bool keyed = true);        // false on failure
bool CreateRoundRobinTable(const QSqlDatabase& db);                     // false on failure
bool CreateRoundRobinLinesTable(const QSqlDatabase& db);                // false on failure
bool CreateRoundRobinPointsTable(const QSqlDatabase& db);               // false on failure
bool CreatePentTable(const QSqlDatabase& db);                           // false on failure
bool CreatePentlinesTable(const QSqlDatabase& db);                      // false on failure
bool CreatePentpointsTable(const QSqlDatabase& db);                     // false on failure
bool CreateWdfTable(const QSqlDatabase& db);                            // throws
bool CreateWdfLinesTable(const QSqlDatabase& db);                       // false on failure
bool CreateRRposTable(const QSqlDatabase& db);                          // false on failure
bool CreateTossTable(const QSqlDatabase& db);                           // false on failure
bool CreateWDFPointsTable(const QSqlDatabase& db);                      // false on failure
bool CreateAttendanceTable(const QSqlDatabase& db);                     // false on failure
bool CreateLeaguesTable(const QSqlDatabase& db);                        // false on failure

// Creates the named competition table (no case) with its default rows, keyed,
// through its creator. Unknown name -> DbError. The creator's result.
bool CreateCompetitionTable(const QSqlDatabase& db, const QString& name);

// ---- template database (computer-opponent templates) --------------------------
// On a connection to the template database.
bool CreateAutoplayTable(const QSqlDatabase& db);    // throws; "Default autoplay"
bool CreateAutoplayScTable(const QSqlDatabase& db);  // throws; its seven scores
