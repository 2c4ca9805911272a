/*
 * Fills one finished leg with fixed figures, and writes the match and draw rows that go with it.
 */
#include "BenchLeg.h"

#include "BenchEnv.h"

#include <QDateTime>

TBenchLeg::TBenchLeg() {
    left.MatchId = right.MatchId = kMatch;
    left.PlayerId = kLeft;
    right.PlayerId = kRight;
    left.LegsWon = 1;
    left.LegNum = right.LegNum = 1;
    left.GameType = right.GameType = gtLegMatch;
    leg.Stats = SinglesLegStats(ssLeft, kLeft, kRight, 17, 121);
    leg.OutPlayerId = kLeft;
    leg.MatchId = kMatch;
    // The same 17 darts and 121 checkout as passed to SinglesLegStats above; they must change
    // together.
    leg.Deror = 17;
    leg.Outshot = 121;
    leg.LegFormat = 501;
    leg.LegNum = 1;
    leg.TheDate = QDateTime::currentDateTime();
    // The left side goes to the winner, in step with its LegsWon of 1 and with ssLeft above.
    TScoreGridRules::SaveToBackup(left, leg.Winner);
    TScoreGridRules::SaveToBackup(right, leg.Loser);
}

void PrepareBenchLegMatch(const QSqlDatabase& db) {
    const int match = TBenchLeg::kMatch;
    RawExec(db, QStringLiteral("INSERT INTO Matchlog (ID, MatchType, GameType) VALUES (%1, 0, 0)").arg(match));
    for (int player : {TBenchLeg::kLeft, TBenchLeg::kRight})
        RawExec(db, QStringLiteral("INSERT INTO Draw (MatchId, PlayerId) VALUES (%1, %2)").arg(match).arg(player));
}
