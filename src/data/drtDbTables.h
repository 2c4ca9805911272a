#pragma once
// Creators of every table of the competition and template databases.
#include <QSqlDatabase>

// Creates every table of the competition database, each with its default
// rows, in the order of a rebuild. Throws DbError.
void CreateAllCompetitionTables(const QSqlDatabase& db);
