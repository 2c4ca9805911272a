#include "data/stats/drtLegEnd.h"

#include "data/db/KsmSql.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"


namespace {

const QString kTournamentWindowClass = QStringLiteral("TfrmDraw");

// KM_DRAWRESULT and KM_ROUNDROBINRESULT to every open tournament window, the
// last opened first.
void NotifyTournamentWindows(int matchId, int left, int right) {
    const QList<ksm::WindowHandle> windows = ksm::WindowRegistry::byClass(kTournamentWindowClass);
    const ksm::MsgParam score = ksm::MakeLParam(static_cast<quint16>(left), static_cast<quint16>(right));
    // The leg is stored by now: a window that fails on a notice says so, and
    // the other notices still go out.
    const auto send = [matchId](ksm::WindowHandle to, int msg, ksm::MsgParam wParam, ksm::MsgParam lParam) {
        try {
            ksm::SendMessage(to, msg, wParam, lParam);
        } catch (const DbError& e) {
            ShowError(e.text());
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowError(QStringLiteral("A tournament window could not take the result of match %1.").arg(matchId));
        }
    };
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        send(*it, KM_DRAWRESULT, matchId, score);
        send(*it, KM_ROUNDROBINRESULT, matchId, 0);
    }
}

} // namespace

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

void DeleteDartsOutOfType(int MatchType) {
    ExecSql(SharedDb(), QStringLiteral("DELETE FROM DartsOut WHERE MatchType=?"), {MatchType});
}

void DeleteDartsOutOfMatch(const QSqlDatabase& db, int MatchId, int FromLeg) {
    if (FromLeg <= 0)
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=?"), {MatchId});
    else
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=? AND LegNum>=?"), {MatchId, FromLeg});
}

void DeleteDartsOutOfPlayer(const QSqlDatabase& db, int PlayerId) {
    ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE PlayerId=?"), {PlayerId});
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
    const auto notify = [matchId, left, right] { NotifyTournamentWindows(matchId, left, right); };
    // A practice match has no rows; unplayed draw places and fixtures not yet
    // linked to a match hold match id 0 and must stay as they are.
    if (matchId > 0) {
        if (type == gtLegMatch || IsSetPlayType(type))
            TDrawSheetDbStore(db).StoreLegScore(matchId, LeftGrid.PlayerId, left, RightGrid.PlayerId, right);
        // Entrants and their values in the same order: left, then right.
        if (type == gtLegMatch || type == gtPremier || IsSetPlayType(type))
            UpdateRoundRobinLegs(matchId, LeftGrid.PlayerId, RightGrid.PlayerId, left, right);
        SetLoggedMatchScore(db, matchId, left, right);
    }
    KsmTransaction::afterCommit(db, notify);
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
