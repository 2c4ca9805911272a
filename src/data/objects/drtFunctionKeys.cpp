#include "data/objects/drtFunctionKeys.h"

#include "data/db/KsmSql.h"

void LoadFunctionKeys(const QSqlDatabase& db, std::array<QString, 12>& plain, std::array<QString, 12>& shifted) {
    for (const bool shift : {false, true}) {
        std::array<QString, 12>& keys = shift ? shifted : plain;
        keys.fill(QString());
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT Keyvalue FROM Fkeys WHERE Shift=? ORDER BY ID LIMIT 12"), {shift ? 1 : 0});
        for (size_t i = 0; i < keys.size() && q.next(); ++i)
            keys[i] = q.value(0).isNull() ? QString() : q.value(0).toString();
    }
}
