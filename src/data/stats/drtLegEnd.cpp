#include "data/stats/drtLegEnd.h"

#include "data/db/KsmSql.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"



void SaveLegRecord(const TBackupRec& Rec) { InsertSavedLeg(SharedDb(), Rec); }

void InsertDartsOut(int PlayerId, int MatchId, int Deror, int Outshot, int LegFormat, int MatchType,
                    int PlayerType, int LegNum, const QDateTime& TheDate) {
    if (PlayerId <= 0 || MatchId <= 0) return;
    ExecSql(SharedDb(),
            QStringLiteral(
                "INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchId, "
                "MatchType, LegNum) VALUES (?,?,?,?,?,?,?,?,?)"),
            {Outshot, Deror, DbDateTimeText(TheDate), PlayerId, LegFormat, PlayerType, MatchId, MatchType,
             LegNum});
}

void DeleteDartsOutOfType(int MatchType, int MatchId) {
    if (MatchId > 0)
        ExecSql(SharedDb(), QStringLiteral("DELETE FROM DartsOut WHERE MatchId=? AND MatchType=?"),
                {MatchId, MatchType});
    else
        ExecSql(SharedDb(), QStringLiteral("DELETE FROM DartsOut WHERE MatchType=?"), {MatchType});
}

void DeleteUnloggedDartsOutOfType(int MatchType) {
    ExecSql(SharedDb(),
            QStringLiteral("DELETE FROM DartsOut WHERE MatchType=? AND MatchId NOT IN (SELECT ID FROM Matchlog)"),
            {MatchType});
}

void DeleteDartsOutOfMatch(const QSqlDatabase& db, int MatchId, int FromLeg) {
    if (FromLeg <= 0)
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=?"), {MatchId});
    else
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=? AND LegNum>=?"), {MatchId, FromLeg});
}

void DeleteDartsOutOfPlayer(const QSqlDatabase& db, int PlayerId) {
    // A pairs checkout carries its pair's id, which may be the same number:
    // that pair's checkouts stay.
    ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE PlayerId=? AND MatchType IS NOT ?"),
            {PlayerId, int(mtDoubles)});
}

void ClearDartsOutFigure(const QSqlDatabase& db, qint64 Id, bool legDarts) {
    const QString sql = legDarts ? QStringLiteral("UPDATE DartsOut SET Deror = 0 WHERE ID = ?")
                                 : QStringLiteral("UPDATE DartsOut SET Outshot = 0 WHERE ID = ?");
    InTransaction(db, [&] {
        ExecSql(db, sql, {Id});
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE Deror = 0 AND Outshot = 0"));
    });
}

namespace {

// The match score after a leg, written in the transaction the caller holds;
// the tournament windows are told after its commit.
void WriteLegScore(const QSqlDatabase& db, const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid) {
    int left = LeftGrid.LegsWon;
    int right = RightGrid.LegsWon;
    const int matchId = LeftGrid.MatchId;
    const TGameType type = LeftGrid.GameType;
    if (IsSetPlayType(type)) {
        left = LeftGrid.SetsWon;
        right = RightGrid.SetsWon;
    }
    // A practice match has no rows; unplayed draw places and fixtures not yet
    // linked to a match hold match id 0 and must stay as they are.
    if (matchId > 0) {
        if (type == gtLegMatch || IsSetPlayType(type))
            // Planned on the stored draw as a typed result is: the winner
            // moves on, a changed winner clears what the old one reached.
            TakeDrawResults(db, matchId, LeftGrid.PlayerId, left, RightGrid.PlayerId, right);
        // Entrants and their values in the same order: left, then right.
        if (type == gtLegMatch || type == gtPremier || IsSetPlayType(type))
            UpdateRoundRobinLegs(matchId, LeftGrid.PlayerId, RightGrid.PlayerId, left, right);
        SetLoggedMatchScore(db, matchId, left, right);
    }
    NoticeDrawResult(db, matchId, left, right);
}

} // namespace

void RecordLegScore(const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid) {
    const QSqlDatabase db = SharedDb();
    if (LeftGrid.MatchId <= 0) {
        WriteLegScore(db, LeftGrid, RightGrid);  // nothing to write: the notice alone
        return;
    }
    KsmTransaction tx(db);
    WriteLegScore(db, LeftGrid, RightGrid);
    tx.commit();
}

// ---- the leg end as one unit ------------------------------------------------------

void StoreLegEnd(const TLegEndRecord& Leg, TScoreGridRules& LeftGrid, TScoreGridRules& RightGrid,
                 QVector<TLegStatsEntry>* Stored) {
    QVector<TLegStatsEntry> credited = Leg.Stats;
    try {
        InTransaction(SharedDb(), [&] {
            for (TLegStatsEntry& e : credited) {
                TScoreGridRules& grid = e.Side == ssLeft ? LeftGrid : RightGrid;
                if (e.BestShot > 0) e.BestBefore = StoredBestShot(grid.MatchId, e.PlayerId);
                RecordVisitStats(grid, e.PlayerId, e.Score, e.Deror, e.LegsPlayed, e.LegsWon, e.BestShot, false);
            }
            InsertDartsOut(Leg.OutPlayerId, Leg.MatchId, Leg.Deror, Leg.Outshot, Leg.LegFormat, Leg.MatchType,
                           Leg.PlayerType, Leg.LegNum, Leg.TheDate);
            SaveLegRecord(Leg.Winner);
            SaveLegRecord(Leg.Loser);
            // Inside this unit already: no savepoint of its own.
            WriteLegScore(SharedDb(), LeftGrid, RightGrid);
        });
    } catch (const DbError& e) {
        // The scorer takes the checkout back: the words end in entering it again.
        if (e.cause() != DbError::Cause::Other) throw e.withNextStep(QStringLiteral("enter the checkout again"));
        throw DbError(QStringLiteral("Error: The leg could not be stored ! The checkout is taken back: enter it "
                                     "again.\r\n%1")
                          .arg(e.text()));
    }
    if (Stored) *Stored = credited;
}
