/*
 * Writes a tournament's round formats as one row per round and reads them back in round order.
 * Saving deletes the old rows and inserts the new ones in one transaction, so a failing insert
 * leaves the old set in place. No round number is stored: loading numbers the rows by their order
 * of FormatTo.
 */
#include "tournament/knockout/store/TourFormat_DbStore.h"

#include "data/db/KsmSql.h"

void SaveTourFormatRows(const QSqlDatabase& db, const TRoundFormats& formats) {
    InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("DELETE FROM Tourformat WHERE TournamentId = ?"), {formats.TournamentId});
        // A RowCount above MaxDrawRounds is cut there, the same limit the load sets on its query.
        for (int r = 1; r <= formats.RowCount && r <= MaxDrawRounds; ++r) {
            const TRoundFormatRow row = formats.Row(r);
            ExecSql(db,
                    QStringLiteral("INSERT INTO Tourformat (TournamentId, Startfrom, FormatFrom, FormatTo, BestOfLegs, "
                                   "BestOfSets) VALUES (?, ?, ?, ?, ?, ?)"),
                    {formats.TournamentId, formats.Startfrom, row.FormatFrom, row.FormatTo, row.BestOfLegs,
                     row.BestOfSets});
        }
    });
}

TRoundFormats LoadTourFormatRows(const QSqlDatabase& db, int tournamentId) {
    TRoundFormats f;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT FormatFrom, FormatTo, BestOfLegs, BestOfSets, Startfrom FROM Tourformat "
                         "WHERE TournamentId = ? ORDER BY FormatTo, ID LIMIT ?"),
          {tournamentId, MaxDrawRounds});
    while (q.next()) {
        // Startfrom is stored alike in every row, so the first row supplies it.
        if (f.RowCount == 0) {
            f.TournamentId = tournamentId;
            f.Startfrom = q.asInt(QStringLiteral("Startfrom"));
        }
        ++f.RowCount;
        f.SetRow(f.RowCount, {q.asInt(QStringLiteral("FormatFrom")), q.asInt(QStringLiteral("FormatTo")),
                              q.asInt(QStringLiteral("BestOfLegs")), q.asInt(QStringLiteral("BestOfSets"))});
    }
    return f;
}
