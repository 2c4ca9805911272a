#pragma once
// Helpers of the schema tests: a dump of a whole database to compare before
// and after, and small readers.

#include "data/db/KsmSql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Every object's statement, every row of every table (in ID order) and the
// user_version, as text.
QString DumpDatabase(const QSqlDatabase& db);
// Column names of a table in order.
QStringList ColumnNames(const QSqlDatabase& db, const QString& table);
// The first column of every row of a query, as text.
QStringList ColumnTexts(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {});
int CountRows(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {});
