/*
 * Builds SQL text from column kinds and runs it as one CREATE TABLE statement. Names become part
 * of that text, since SQL cannot bind them as parameters, so they are checked first.
 */
#include "data/db/drtObjects_Schema.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/db/drtDbTables.h"

namespace TKsmUtil {

namespace {

void requireIdentifier(const QString& name) {
    if (!IsPlainIdentifier(name)) throw DbError(QStringLiteral("\"%1\" is not a valid table or column name").arg(name));
}

} // namespace

bool TableExists(const QString& table, const QSqlDatabase& db) { return ::TableExists(db, table); }

QString ColumnTypeText(int kind, int parameter) {
    switch (kind) {
    // The one kind that uses `parameter`: 5 gives "INTEGER DEFAULT 5".
    case ckInteger: return QStringLiteral("INTEGER DEFAULT %1").arg(parameter);
    case ckText: return QLatin1String(KsmSqlType::Text);
    case ckDate: return QLatin1String(KsmSqlType::Date);
    case ckDateNow: return QLatin1String(KsmSqlType::DateNow);
    case ckNo: return QLatin1String(KsmSqlType::No);
    case ckYes: return QLatin1String(KsmSqlType::Yes);
    // The shared Real text carries no default, so it is added here.
    case ckReal: return QLatin1String(KsmSqlType::Real) + QStringLiteral(" DEFAULT 0");
    case ckBlob: return QLatin1String(KsmSqlType::Blob);
    default: throw DbError(QStringLiteral("Unknown column kind %1").arg(kind));
    }
}

bool CreateTable(const QSqlDatabase& db, const QString& table, const QList<ColumnSpec>& columns) {
    requireIdentifier(table);
    // The key column is always written first, so `columns` must not name an ID of its own; an
    // empty list still gives a valid table.
    QString sql = QStringLiteral("CREATE TABLE %1 (%2").arg(table, QLatin1String(KsmSqlType::AutoKey));
    for (const ColumnSpec& c : columns) {
        // A bad name or unknown kind throws before any SQL runs, leaving no partial table.
        requireIdentifier(c.name);
        sql += QLatin1Char(',') + c.name + QLatin1Char(' ') + ColumnTypeText(c.kind, c.parameter);
    }
    ExecSql(db, sql + QLatin1Char(')'));
    return true;
}

bool AlterColumn(const QSqlDatabase& db, const QString& table, const QString& column, const QString& typeText) {
    Q_UNUSED(typeText);
    // Absence is reported by the exception, never by a false result.
    if (!ColumnExists(db, table, column)) throw DbError(QStringLiteral("%1 has no column %2").arg(table, column));
    return true;
}

} // namespace TKsmUtil
