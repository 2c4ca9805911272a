#pragma once
// Tables made from column kinds, for the routines that add tables and
// columns to a database at run time.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TKsmUtil {

bool TableExists(const QString& table, const QSqlDatabase& db);

// Column kinds of CreateTable, with their parameter.
enum ColumnKind {
    ckInteger = 0,   // integer, default = parameter
    ckText = 1,      // text of at most parameter characters
    ckDate = 2,      // date and time
    ckDateNow = 3,   // date and time, default the moment of insertion
    ckNo = 4,        // yes/no, default no
    ckYes = 5,       // yes/no, default yes
    ckReal = 6,      // floating point, default 0
    ckBlob = 7,      // bytes
};
struct ColumnSpec {
    QString name;
    int kind = ckInteger;
    int parameter = 0;
};
// The SQL type text of a column kind.
QString ColumnTypeText(int kind, int parameter);
// CREATE TABLE with a keyed ID and the columns; names must be plain
// identifiers. Throws DbError. True.
bool CreateTable(const QSqlDatabase& db, const QString& table, const QList<ColumnSpec>& columns);
// Text lengths are not enforced by the database, so there is nothing to
// alter: true when the column exists; DbError when it does not.
bool AlterColumn(const QSqlDatabase& db, const QString& table, const QString& column, const QString& typeText);

} // namespace TKsmUtil
