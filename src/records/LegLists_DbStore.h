#pragma once
// What the leg and outshot lists read and change besides the ranking itself
// (FillDartsOutRanking): the leg formats the format box offers and the
// removal of one record from a list. The DartsOut row goes only when both of
// its values are gone, so a leg taken out of the legs list keeps its
// checkout in the outshot list and the reverse.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The list kinds, the list-kind box's item indexes.
enum TLegListKind { llkLegs = 0, llkOutshots = 1 };

// Every stored leg format (Savedlegs.FGameFormat) as text, ascending; "501"
// alone when no leg is stored.
QStringList LegListFormats(const QSqlDatabase& db);
// The leg format a format box text stands for: its whole number, 501 when
// it is none.
int LegListFormatOf(const QString& text);
// Clears the value of list `kind` (Deror for the legs, Outshot for the
// outshots) of DartsOut row `id` and removes the rows left with neither,
// both in one transaction. An id of 0 or less or another kind changes
// nothing. Database errors (DbError) reach the caller with nothing changed.
void RemoveLegListRecord(const QSqlDatabase& db, int id, int kind);
