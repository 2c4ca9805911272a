#pragma once
// The database files as files: where they are, how their names are chosen
// and remembered, how a missing or broken file is replaced by a new empty
// one, the in-use test, the "Create database" dialog and the computer-opponent
// template database with its accessors.

#include "data/db/KsmConnection.h"

#include <QSqlDatabase>
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

// ---- connection texts -------------------------------------------------------
// "Data Source=<path>;" (no password: the files carry none).
QString BuildConnectionString(const QString& path);
// The text after "Source=" up to the next ";".
QString DataSourceFromConnectionString(const QString& connectionString);

// ---- tables -----------------------------------------------------------------
// True when the connection is open and has a table of that name (no case).
bool TableExists(const QSqlDatabase& db, const QString& name);
// The same for the file of the connection text, read only: the file is
// never written (no lock, no change of its signature). Throws DbError when
// it cannot be read.
bool TableExistsInFile(const QString& connectionString, const QString& name);
// True when the file has every one of these tables: one reading of the file
// (a masked file is copied once), however many tables are asked about.
bool TablesExistInFile(const QString& connectionString, const QStringList& names);
// The tables every competition database holds, whatever its age (the
// register and the match log): a file without them is no Kestrum database,
// though an empty file or another program's opens all the same.
const QStringList& CoreTableNames();
// Empty when the file holds every one of CoreTableNames; else why it is no
// Kestrum database, in words ("it is not a database", "it holds no
// tables", the tables it lacks). Reads the file as TablesExistInFile does.
QString MissingCoreTablesReason(const QString& path);
// What the database file at `path` holds, in words ("10 players and 25
// matches": its register players and match-log rows), read in place (also
// of the open database); empty when it cannot be read.
QString DatabaseHoldingsText(const QString& path);
// True when the table has that column (no case).
bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column);

// ---- competition database files --------------------------------------------
// ProgramDir + "database", created when missing; throws DbError "Cannot
// create <folder>: <what stands in the way>" when it cannot be made.
QString DatabaseFolder();
// The remembered database ("Database\Filename" when it names a ".mdb" or
// ".ksm" file, else the default file), written back.
QString CurrentDatabaseFile();
void SetCurrentDatabase(const QString& path);
// Makes sure the current database file exists: falls back to the default
// file, or creates it. The user is told only when a database was
// `remembered` (or named) and is missing: a first start, with nothing
// remembered, makes the default file without a word. False only when the
// default file could not be created.
bool EnsureDatabaseFile(bool remembered);
// A ".mdb" file (any case) is renamed to ".ksm"; `path` follows only when the
// rename succeeded. A file in use or an existing ".ksm" of that name is left.
bool RenameMdbDatabase(QString& path);
// Removes what a rebuild of `path` killed half way left beside it
// ("<file>.new-XXXXXXXX" with its journal and lock files) when no running
// rebuild holds it and it is a few seconds old. Rebuilds call it first.
void RemoveStaleRebuildFiles(const QString& path);
// A database file under 1024 bytes that is not in use is replaced by a new
// database with every table. The new file is built beside it and renamed
// into place only when complete; on failure the file stays as it was.
// True when the file was rebuilt (or is in use and left to its owner).
bool RebuildEmptyDatabase(const QString& path);
bool RebuildEmptyDatabase(const QString& path, const std::function<void(const QSqlDatabase&)>& createTables);
// Makes sure `path` is a database file: creates an empty (masked) one when it
// is missing, 0 bytes long or an empty database this program made. A file in
// use gives true; a file of 1024 bytes or more gives false and is left alone;
// any other small file is refused (false, with the reason in `error`) and left
// untouched.
bool MakeEmptyTemplateDatabase(const QString& path, QString* error = nullptr);
// Empty when `path` may be opened as a competition database; else the
// reason: a plain SQLite file with tables, none of them ours, belongs to
// another program and is never upgraded or masked. A masked file, an empty
// one or one with a table of ours is ours; a file in use is left to the
// connection attempt, which tells so.
QString ForeignDatabaseReason(const QString& path);
// "<path> is not a Kestrum database. The file was left unchanged."
QString NotOurDatabaseText(const QString& path);
// The "Create database" dialog. True with `path` set to the new file, or to
// the existing file the user chose; false when cancelled or not created.
bool CreateDatabaseDialog(QString& path);
// ProgramDir + "export", created when missing; true when it exists.
bool ExportFolder(QString& path);
// Makes a valid empty (one page, no tables) database file at `path`.
bool CreateEmptyDatabaseFile(const QString& path);
// True when the file is a one-page database without tables (masked or not).
bool IsEmptyDatabaseFile(const QString& path);

// ---- template database (computer opponents) --------------------------------
QString AutoplayFolder();
QString AutoplayDatabasePath();
// 1 when it created the file, 0 when it existed, -1 when it could not be made.
int CreateAutoplayDatabase();

struct AutoplayTemplateItem {
    int id = 0;
    QString title;
    QString theDate;  // time of the last save as stored
};
// The accessors open the template database on a connection of their own;
// database errors throw DbError.
// Every template, ordered by title.
QList<AutoplayTemplateItem> OpenAutoplayTemplates();
// Title "NOT FOUND !" and 0 when there is no such template.
void LoadAutoplayTemplate(int id, int& highestOut, QString& title);
// The template's scores in ascending order into `scores` (cleared first);
// returns the template id of the first score, 0 when there is none.
int LoadAutoplayScores(int id, QStringList& scores);
// The template's scores in the order they were stored: the list the
// computer opponent picks from.
QStringList ReadStoredAutoplayScores(int id);
// Removes the template and its scores, both or neither.
void DeleteAutoplayTemplate(int id);
// Stores a template and all its scores in list order, both or neither: with
// an id below 1 a new row (its id from the insert), else that row rewritten
// and its scores replaced. Saved now; returns the template id.
int SaveAutoplayTemplate(int id, const QString& title, const QList<int>& scores, int highestOut);
