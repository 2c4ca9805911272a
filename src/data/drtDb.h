#pragma once
// The database files as files: where they are, how their names are chosen
// and remembered, how a missing or broken file is replaced by a new empty
// one, the in-use test, the "Create database" dialog and the computer-opponent
// template database with its accessors.

#include "data/KsmConnection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// ---- connection texts -------------------------------------------------------
// "Data Source=<path>;" (no password: the files carry none).
QString BuildConnectionString(const QString& path);
// The text after "Source=" up to the next ";".
QString DataSourceFromConnectionString(const QString& connectionString);

// ---- tables -----------------------------------------------------------------
// True when the connection is open and has a table of that name (no case).
bool TableExists(const QSqlDatabase& db, const QString& name);
// The same on a short-lived connection of its own to the file of the
// connection text; throws DbError when it cannot be opened.
bool TableExistsInFile(const QString& connectionString, const QString& name);
// True when the table has that column (no case).
bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column);

// ---- competition database files --------------------------------------------
QString DatabaseFolder();  // ProgramDir + "database", created when missing; throws DbError "Cannot create ..."
QString CurrentDatabaseFile();
void SetCurrentDatabase(const QString& path);
bool EnsureDatabaseFile();
bool RenameMdbDatabase(QString& path);
bool RebuildEmptyDatabase(const QString& path);
bool MakeEmptyTemplateDatabase(const QString& path);
bool CreateDatabaseDialog(QString& path);
bool ExportFolder(QString& path);
// Makes a valid empty (one page, no tables) database file at `path`.
bool CreateEmptyDatabaseFile(const QString& path);

// ---- template database (computer opponents) --------------------------------
QString AutoplayFolder();
QString AutoplayDatabasePath();
int CreateAutoplayDatabase();
