/*
 * Access to the score presets in table Fkeys. LoadFunctionKeys assigns presets by position within
 * a Shift state and does not look at FKey, while ReadFunctionKeyRows and StoreFunctionKey go by
 * the FKey number.
 */
#include "data/objects/drtFunctionKeys.h"

#include "data/db/KsmSql.h"

void LoadFunctionKeys(const QSqlDatabase& db, std::array<QString, 12>& plain, std::array<QString, 12>& shifted) {
    for (const bool shift : {false, true}) {
        std::array<QString, 12>& keys = shift ? shifted : plain;
        // Emptied before the query runs, so a table with only ten rows for this Shift state leaves
        // the last two presets empty instead of keeping old texts.
        keys.fill(QString());
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT Keyvalue FROM Fkeys WHERE Shift=? ORDER BY ID LIMIT 12"), {shift ? 1 : 0});
        for (size_t i = 0; i < keys.size() && q.next(); ++i)
            keys[i] = q.value(0).isNull() ? QString() : q.value(0).toString();
    }
}

QList<TFunctionKeyRow> ReadFunctionKeyRows(const QSqlDatabase& db) {
    QList<TFunctionKeyRow> rows;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT FKey, Shift, Keyvalue FROM Fkeys ORDER BY ID"));
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt() != 0,
                     q.value(2).isNull() ? QString() : q.value(2).toString()});
    return rows;
}

bool StoreFunctionKey(const QSqlDatabase& db, int fkey, bool shift, int value) {
    KsmQuery q(db);
    q.run(QStringLiteral("UPDATE Fkeys SET Keyvalue=? WHERE ID=(SELECT ID FROM Fkeys WHERE FKey=? AND Shift=? "
                         "ORDER BY ID LIMIT 1)"),
          {value, fkey, shift ? 1 : 0});
    // Without a matching row the subselect gives NULL, ID=NULL matches nothing and the count stays
    // 0.
    return q.rowsAffected() > 0;
}
