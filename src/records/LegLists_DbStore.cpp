/*
 * Reads the stored leg formats, turns a format text into its number and passes the removal of a
 * record to ClearDartsOutFigure once id and kind have been checked.
 */
#include "records/LegLists_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSavedLegs.h"

QStringList LegListFormats(const QSqlDatabase& db) {
    QStringList formats;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT DISTINCT FGameFormat FROM %1 ORDER BY FGameFormat").arg(kSavedLegsTable));
    while (q.next()) formats << q.asString(QStringLiteral("FGameFormat"));
    if (formats.isEmpty()) formats << QStringLiteral("501");
    return formats;
}

int LegListFormatOf(const QString& text) {
    bool ok = false;
    // Spaces around the number do not matter: " 701 " gives 701, an empty text gives 501.
    const int format = text.trimmed().toInt(&ok);
    return ok ? format : 501;
}

void RemoveLegListRecord(const QSqlDatabase& db, int id, int kind) {
    if (id <= 0 || (kind != llkLegs && kind != llkOutshots)) return;
    ClearDartsOutFigure(db, id, kind == llkLegs);
}
