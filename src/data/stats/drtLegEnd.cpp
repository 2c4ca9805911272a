#include "data/stats/drtLegEnd.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtRoundRobinService.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "data/stats/drtSingleStats.h"

#include <utility>
#include <vector>

namespace {

const QString kTournamentWindowClass = QStringLiteral("TfrmDraw");

// One SavedLegs column and the value it gets from a snapshot.
using ColumnValue = std::pair<const char*, QVariant>;

std::vector<ColumnValue> savedLegsValues(const TBackupRec& r) {
    return {
        {"FRowCount", r.FRowCount},
        {"FTonColor", r.FTonColor},
        {"FShowTonColor", r.FShowTonColor ? 1 : 0},
        // The class limits of a stored leg are always the standard ones.
        {"FTonValue", 100},
        {"FTonPlusValue", 140},
        {"FMaxValue", 180},
        {"FAllowEdit", r.FAllowEdit ? 1 : 0},
        {"FPlayerName", r.FPlayerName},
        {"FPlayerNameLen", r.FPlayerNameLen},
        {"FCountry", r.FCountry},
        {"FCountryLen", r.FCountryLen},
        {"GridText", r.GridText},
        {"GridTextLen", r.GridTextLen},
        {"FPlayerId", r.FPlayerId},
        {"FIsSetActive", r.FIsSetActive ? 1 : 0},
        {"FBestOfLegs", r.FBestOfLegs},
        {"FTieBreak", r.FTieBreak ? 1 : 0},
        {"FBestOfSets", r.FBestOfSets},
        {"FTotalPoints", r.FTotalPoints},
        {"FTotalDarts", r.FTotalDarts},
        {"FLegsWon", r.FLegsWon},
        {"FSetsWon", r.FSetsWon},
        {"FDartsUsed", r.FDartsUsed},
        {"FTotalInLeg", r.FTotalInLeg},
        {"FGameFormat", r.FGameFormat},
        {"FGameType", static_cast<int>(r.FGameType)},
        {"FMatchType", static_cast<int>(r.FMatchType)},
        {"FLegStartPoints", r.FLegStartPoints},
        {"FCurrentPos", r.FCurrentPos},
        {"FPointsLeft", r.FPointsLeft},
        {"FHighestOutshot", r.FHighestOutshot},
        {"FBestLeg", r.FBestLeg},
        {"FTonPlus", r.FTonPlus},
        {"FMaximums", r.FMaximums},
        {"FTons", r.FTons},
        {"FGameShot", r.FGameShot ? 1 : 0},
        {"FSaveStats", r.FSaveStats ? 1 : 0},
        {"FSide", r.FSide ? 1 : 0},
        {"FScoreside", static_cast<int>(r.FScoreside)},
        {"FMatchId", r.FMatchId},
        {"FLegNum", r.FLegNum},
        {"FStartedMatch", r.FStartedMatch ? 1 : 0},
        {"FTeamId", r.FTeamId},
    };
}

// KM_DRAWRESULT and KM_ROUNDROBINRESULT to every open tournament window, the
// last opened first.
void NotifyTournamentWindows(int matchId, int left, int right) {
    const QList<ksm::WindowHandle> windows = ksm::WindowRegistry::byClass(kTournamentWindowClass);
    const ksm::MsgParam score = ksm::MakeLParam(static_cast<quint16>(left), static_cast<quint16>(right));
    // The leg is stored by now: a window that fails on a notice says so, and
    // the other notices still go out.
    const auto send = [](ksm::WindowHandle to, int msg, ksm::MsgParam wParam, ksm::MsgParam lParam) {
        try {
            ksm::SendMessage(to, msg, wParam, lParam);
        } catch (const DbError& e) {
            ShowError(e.text());
        }
    };
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        send(*it, KM_DRAWRESULT, matchId, score);
        send(*it, KM_ROUNDROBINRESULT, matchId, 0);
    }
}

} // namespace

void SaveLegRecord(const TBackupRec& Rec) {
    const std::vector<ColumnValue> values = savedLegsValues(Rec);
    // The columns are always the same: the statement is written once.
    static const QString sql = [&values] {
        QStringList columns, marks;
        for (const ColumnValue& cv : values) {
            columns << QLatin1String(cv.first);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO SavedLegs (%1) VALUES (%2)")
            .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }();
    QVariantList binds;
    binds.reserve(static_cast<qsizetype>(values.size()));
    for (const ColumnValue& cv : values) binds << cv.second;
    ExecSql(SharedDb(), sql, binds);
}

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

void RecordLegScore(const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid) {
    int left = LeftGrid.LegsWon;
    int right = RightGrid.LegsWon;
    const int matchId = LeftGrid.MatchId;
    const TGameType type = LeftGrid.GameType;
    if (IsSetPlayType(type)) {
        left = LeftGrid.SetsWon;
        right = RightGrid.SetsWon;
    }

    const QSqlDatabase db = SharedDb();
    const auto notify = [matchId, left, right] { NotifyTournamentWindows(matchId, left, right); };
    // A practice match has no rows; unplayed draw places and fixtures not yet
    // linked to a match hold match id 0 and must stay as they are.
    if (matchId <= 0) {
        KsmTransaction::afterCommit(db, notify);
        return;
    }
    KsmTransaction tx(db);
    if (type == gtLegMatch || IsSetPlayType(type)) {
        const QString drawSql = QStringLiteral("UPDATE Draw SET LegsWon=? WHERE MatchId=? AND PlayerId=?");
        ExecSql(db, drawSql, {left, matchId, LeftGrid.PlayerId});
        ExecSql(db, drawSql, {right, matchId, RightGrid.PlayerId});
    }
    // Entrants and their values in the same order: left, then right.
    if (type == gtLegMatch || type == gtPremier || IsSetPlayType(type))
        UpdateRoundRobinLegs(matchId, LeftGrid.PlayerId, RightGrid.PlayerId, left, right);
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET LegSetL=?, LegSetR=? WHERE ID=?"),
            {left, right, matchId});
    KsmTransaction::afterCommit(db, notify);
    tx.commit();
}

// ---- the leg end as one unit ------------------------------------------------------

int CheckoutDartsCorrection(int ADart) {
    const int unused = ADart % 3;
    return unused == 0 ? 0 : unused - 3;
}

QVector<TLegStatsEntry> SinglesLegStats(TScoreside WinnerSide, int WinnerId, int LoserId, int ADart,
                                        int AOutshot) {
    const TScoreside loserSide = WinnerSide == ssLeft ? ssRight : ssLeft;
    return {
        {WinnerSide, WinnerId, 0, CheckoutDartsCorrection(ADart), 1, 1, AOutshot},
        {loserSide, LoserId, 0, 0, 1, 0, 0},
    };
}

QVector<TLegStatsEntry> PairsLegStats(TScoreside WinnerSide, int Thrower, int Partner, int WinnerPairPlayer1,
                                      int LoserPlayer1, int LoserPlayer2, int ADart, int AOutshot) {
    const TScoreside loserSide = WinnerSide == ssLeft ? ssRight : ssLeft;
    return {
        {WinnerSide, Thrower, AOutshot, 3 + CheckoutDartsCorrection(ADart), 1, 1, AOutshot},
        {WinnerSide, WinnerPairPlayer1, -AOutshot, -3, 0, 0, 0},
        {WinnerSide, Partner, 0, 0, 1, 1, 0},
        {loserSide, LoserPlayer1, 0, 0, 1, 0, 0},
        {loserSide, LoserPlayer2, 0, 0, 1, 0, 0},
    };
}

bool StoreLegEnd(const TLegEndRecord& Leg, TScoreGridRules& LeftGrid, TScoreGridRules& RightGrid) {
    // The statistics lower the grids' class counters only once the whole leg
    // end is stored.
    try {
        InTransaction(SharedDb(), [&] {
            for (const TLegStatsEntry& e : Leg.Stats) {
                TScoreGridRules& grid = e.Side == ssLeft ? LeftGrid : RightGrid;
                RecordVisitStats(grid, e.PlayerId, e.Score, e.Deror, e.LegsPlayed, e.LegsWon, e.BestShot);
            }
            InsertDartsOut(Leg.OutPlayerId, Leg.MatchId, Leg.Deror, Leg.Outshot, Leg.LegFormat, Leg.MatchType,
                           Leg.PlayerType, Leg.LegNum, Leg.TheDate);
            SaveLegRecord(Leg.Winner);
            SaveLegRecord(Leg.Loser);
            RecordLegScore(LeftGrid, RightGrid);
        });
        return true;
    } catch (const DbError& e) {
        ShowError(e.text());
        return false;
    }
}
