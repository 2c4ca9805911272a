/*
 * Turns the state of an SQLite database into text and short lists, so that a test can compare it
 * with one check. Each call queries afresh and keeps nothing between calls.
 */
#include "SchemaTestUtil.h"

#include <QSqlRecord>

QString DumpDatabase(const QSqlDatabase& db) {
    QString out = QStringLiteral("version %1\n").arg(ScalarSql(db, QStringLiteral("PRAGMA user_version")).toInt());
    QStringList tables;
    // Sorted by type and name, so the order in which objects were created does not show in the
    // dump.
    KsmQuery objects(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (objects.next()) {
        out += objects.value(0).toString() + QLatin1Char(' ') + objects.value(1).toString() + QLatin1Char(' ') +
               objects.value(2).toString() + QLatin1Char('\n');
        if (objects.value(0).toString() == QLatin1String("table")) tables << objects.value(1).toString();
    }
    for (const QString& t : tables) {
        // A table name cannot be bound as a parameter, hence arg(). SQLite's own sqlite_sequence
        // is listed as a table too, so a moved AUTOINCREMENT counter changes the dump.
        KsmQuery rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t));
        while (rows.next()) {
            QStringList cells;
            const int n = rows.raw().record().count();
            for (int i = 0; i < n; ++i) {
                const QVariant v = rows.value(i);
                // Keeps NULL apart from an empty text; toString() alone gives nothing for either.
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out += t + QStringLiteral(": ") + cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

QStringList ColumnNames(const QSqlDatabase& db, const QString& table) {
    return ColumnTexts(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
}

QStringList ColumnTexts(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values) {
    QStringList r;
    KsmQuery q(db, sql, values);
    while (q.next()) r << q.value(0).toString();
    return r;
}

int CountRows(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values) {
    return ScalarSql(db, sql, values, 0).toInt();
}
