#include "data/stats/drtSingleStats.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUtils.h"
#include "match/ScGridRules.h"
#include "match/drtRules.h"

#include <QList>
#include <algorithm>

namespace {

const QString kInsertRow = QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, "
                                          "LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot) "
                                          "VALUES (?,?,?,?,?,?,?,?,?,?)");

void insertRow(const QSqlDatabase& db, const TSingleStatsDelta& r) {
    ExecSql(db, kInsertRow,
            {r.MatchId, r.PlayerId, r.Points, r.Deror, r.LegsPlayed, r.LegsWon, r.Tons, r.TonPlus, r.Maxs,
             r.BestShot});
}

// One stored side of one leg, as the recounts walk them.
struct LegRow {
    qint64 id = 0;
    int legNum = 0;
    int side = 0; // FScoreside: 0 left, 1 right
    bool won = false;
    int legsWon = 0;
    int setsWon = 0;
};

QList<LegRow> readLegRows(const QSqlDatabase& db, int matchId) {
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, FLegNum, FScoreside, FPointsLeft FROM SavedLegs WHERE FMatchId=? "
                         "ORDER BY FLegNum, FScoreside, ID"),
          {matchId});
    QList<LegRow> rows;
    while (q.next()) {
        LegRow r;
        r.id = q.asInt64(QStringLiteral("ID"));
        r.legNum = q.asInt(QStringLiteral("FLegNum"));
        r.side = q.asInt(QStringLiteral("FScoreside"));
        r.won = !q.isNull(QStringLiteral("FPointsLeft")) && q.asInt(QStringLiteral("FPointsLeft")) == 0;
        rows.append(r);
    }
    return rows;
}

// A singles match that has no SingleStats row yet.
const QString kWithoutStats =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM SingleStats WHERE SingleStats.MatchId=M.ID)");

// InsertSingleStats for every singles match without statistics, in match
// id order, as one statement: both sides of the last stored leg (the first
// two rows by side and id), the leg number as legs played and the legs
// each player finished in the match. An empty column counts as 0, a row
// without a player counts the legs of player 0. The matches and the counts
// are materialised so that each reads the legs of a match through the
// (FMatchId, FLegNum) index once.
const QString kRebuildSingleStats = QStringLiteral(
    "WITH Todo AS MATERIALIZED (SELECT M.ID, (SELECT max(FLegNum) FROM SavedLegs WHERE FMatchId=M.ID) AS LastNum "
    "  FROM Matchlog AS M WHERE M.MatchType=0 AND ") + kWithoutStats + QStringLiteral("), "
    "LastLegs AS (SELECT L.FMatchId, L.FLegNum, COALESCE(L.FPlayerId,0) AS PlayerKey, L.FTotalPoints, "
    "  L.FTotalDarts, L.FTons, L.FTonPlus, L.FMaximums, L.FHighestOutshot, "
    "  row_number() OVER (PARTITION BY L.FMatchId ORDER BY L.FScoreside, L.ID) AS Pos "
    "  FROM Todo JOIN SavedLegs AS L ON L.FMatchId=Todo.ID AND L.FLegNum=Todo.LastNum), "
    "Won AS MATERIALIZED (SELECT S.FMatchId, S.FPlayerId, COUNT(*) AS N FROM Todo "
    "  JOIN SavedLegs AS S ON S.FMatchId=Todo.ID WHERE S.FPointsLeft=0 GROUP BY S.FMatchId, S.FPlayerId) "
    "INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, "
    "BestShot) "
    "SELECT T.FMatchId, T.PlayerKey, COALESCE(T.FTotalPoints,0), COALESCE(T.FTotalDarts,0), "
    "  COALESCE(T.FLegNum,0), COALESCE(W.N,0), COALESCE(T.FTons,0), COALESCE(T.FTonPlus,0), "
    "  COALESCE(T.FMaximums,0), COALESCE(T.FHighestOutshot,0) "
    "FROM LastLegs AS T LEFT JOIN Won AS W ON W.FMatchId=T.FMatchId AND W.FPlayerId=T.PlayerKey "
    "WHERE T.Pos <= 2 ORDER BY T.FMatchId, T.Pos");

void writeLegCounts(const QSqlDatabase& db, const LegRow& r) {
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FLegsWon=?, FSetsWon=? WHERE ID=?"),
            {r.legsWon, r.setsWon, r.id});
}

} // namespace

void AccumulateSingleStats(const TSingleStatsDelta& Delta, bool ReplaceBestShot) {
    if (Delta.MatchId <= 0 || Delta.PlayerId <= 0) return;
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    const QVariant id = ScalarSql(db,
                                  QStringLiteral("SELECT ID FROM SingleStats WHERE PlayerId=? AND MatchId=? "
                                                 "ORDER BY ID LIMIT 1"),
                                  {Delta.PlayerId, Delta.MatchId});
    if (id.isNull()) {
        TSingleStatsDelta row = Delta;
        if (!ReplaceBestShot) row.BestShot = std::max(0, Delta.BestShot);
        insertRow(db, row);
    } else {
        // The columns have no defaults: an empty one counts as 0.
        const QString sql =
            QStringLiteral("UPDATE SingleStats SET Points=COALESCE(Points,0)+?, Deror=COALESCE(Deror,0)+?, "
                           "LegsPlayed=COALESCE(LegsPlayed,0)+?, LegsWon=COALESCE(LegsWon,0)+?, "
                           "Tons=COALESCE(Tons,0)+?, TonPlus=COALESCE(TonPlus,0)+?, Maxs=COALESCE(Maxs,0)+?, "
                           "BestShot=%1 WHERE ID=?")
                .arg(ReplaceBestShot ? QStringLiteral("?") : QStringLiteral("max(COALESCE(BestShot,0),?)"));
        ExecSql(db, sql,
                {Delta.Points, Delta.Deror, Delta.LegsPlayed, Delta.LegsWon, Delta.Tons, Delta.TonPlus,
                 Delta.Maxs, Delta.BestShot, id});
    }
    tx.commit();
}

void RecordVisitStats(TScoreGridRules& Grid, int PlayerId, int Score, int Deror, int LegsPlayed, int LegsWon,
                      int BestShot) {
    const int sign = Score < 0 ? -1 : 1;
    const TVisitClass cls = Score == 0 ? vcNone : VisitClassOf(std::abs(Score));

    TSingleStatsDelta d;
    d.MatchId = Grid.MatchId;
    d.PlayerId = PlayerId;
    d.LegsPlayed = LegsPlayed;
    d.LegsWon = LegsWon;
    d.Deror = Deror;
    d.Points = Score;
    d.Tons = cls == vcTon ? sign : 0;
    d.TonPlus = cls == vcTonPlus ? sign : 0;
    d.Maxs = cls == vcMaximum ? sign : 0;
    d.BestShot = BestShot;
    InTransaction(SharedDb(), [&] {
        AccumulateSingleStats(d, false);
        // An undone visit also leaves the grid's own counter of its class,
        // once the row that takes it back is stored.
        if (sign < 0 && cls != vcNone) {
            TScoreGridRules* grid = &Grid;
            const int score = -Score;
            KsmTransaction::afterCommit(SharedDb(), [grid, score] { grid->TakeBackVisitClass(score); });
        }
    });
}

void ReplaceSingleStats(const TSingleStatsDelta& Row) {
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    ExecSql(db, QStringLiteral("DELETE FROM SingleStats WHERE MatchId=? AND PlayerId=?"),
            {Row.MatchId, Row.PlayerId});
    insertRow(db, Row);
    tx.commit();
}

void InsertSingleStats(int MatchId) {
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    // Both sides of the last stored leg, left side first.
    QList<TSingleStatsDelta> rows;
    {
        KsmQuery q(db);
        q.run(QStringLiteral(
                  "SELECT FLegNum, FTons, FTonPlus, FMaximums, FHighestOutshot, FTotalDarts, FTotalPoints, "
                  "FPlayerId FROM SavedLegs WHERE FMatchId=? AND FLegNum=(SELECT MAX(FLegNum) FROM "
                  "SavedLegs WHERE FMatchId=?) ORDER BY FScoreside, ID LIMIT 2"),
              {MatchId, MatchId});
        while (q.next()) {
            TSingleStatsDelta r;
            r.MatchId = MatchId;
            r.PlayerId = q.asInt(QStringLiteral("FPlayerId"));
            r.Points = q.asInt(QStringLiteral("FTotalPoints"));
            r.Deror = q.asInt(QStringLiteral("FTotalDarts"));
            r.LegsPlayed = q.asInt(QStringLiteral("FLegNum"));
            r.Tons = q.asInt(QStringLiteral("FTons"));
            r.TonPlus = q.asInt(QStringLiteral("FTonPlus"));
            r.Maxs = q.asInt(QStringLiteral("FMaximums"));
            r.BestShot = q.asInt(QStringLiteral("FHighestOutshot"));
            rows.append(r);
        }
    }
    for (TSingleStatsDelta& r : rows) {
        try {
            r.LegsWon =
                ScalarSql(db,
                          QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=? AND FPlayerId=? "
                                         "AND FPointsLeft=0"),
                          {MatchId, r.PlayerId}, 0)
                    .toInt();
        } catch (const DbError&) {
            ShowError(QStringLiteral("Error getting legs won from match %1 !").arg(MatchId));
            r.LegsWon = 0;
        }
        try {
            KsmTransaction one(db);
            insertRow(db, r);
            one.commit();
        } catch (const DbError&) {
            ShowError(QStringLiteral("Error in match id %1 !").arg(MatchId));
        }
    }
    tx.commit();
}

void RebuildSingleStats() {
    int count = 0;
    {
        TKsmUtil::WaitCursor wait;
        const QSqlDatabase db = SharedDb();
        KsmTransaction tx(db);
        count = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Matchlog AS M WHERE M.MatchType=0 AND ") +
                                  kWithoutStats,
                          {}, 0)
                    .toInt();
        ExecSql(db, kRebuildSingleStats);
        tx.commit();
    }
    ShowMessage(QStringLiteral("%1 matches added to the single match stats").arg(count));
}

bool DeleteMatchStats(int MatchId) {
    try {
        ExecSql(SharedDb(), QStringLiteral("DELETE FROM SingleStats WHERE MatchId=?"), {MatchId});
        return true;
    } catch (const DbError&) {
        ShowError(QStringLiteral("Error: Could not delete stats from table !"));
        return false;
    }
}

bool DeleteLegsFrom(int MatchId, int LegNum) {
    try {
        const QSqlDatabase db = SharedDb();
        InTransaction(db, [&] {
            ExecSql(db, QStringLiteral("DELETE FROM SavedLegs WHERE FMatchId=? AND FLegNum>=?"),
                    {MatchId, LegNum});
            ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=? AND LegNum>=?"),
                    {MatchId, LegNum});
        });
        return true;
    } catch (const DbError&) {
        ShowError(QStringLiteral("Error: Not able to delete legs from database !"));
        return false;
    }
}

void RecountLegsAndSets(int MatchId, int BestOfLegs, TLegSetCounts& Counts) {
    Counts = TLegSetCounts();
    // A set ends where the score grid ends it during play.
    const int need = TScoreGridRules::LegsForSet(BestOfLegs);
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    QList<LegRow> rows = readLegRows(db, MatchId);

    int& legsL = Counts.LegsLeft;
    int& legsR = Counts.LegsRight;
    int& setsL = Counts.SetsLeft;
    int& setsR = Counts.SetsRight;
    for (qsizetype i = 0; i < rows.size();) {
        // The rows of one leg: its left row and its right row (either may be missing).
        LegRow* left = nullptr;
        LegRow* right = nullptr;
        const int leg = rows[i].legNum;
        for (; i < rows.size() && rows[i].legNum == leg; ++i) {
            LegRow& r = rows[i];
            if (r.side == 0 && !left)
                left = &r;
            else if (r.side != 0 && !right)
                right = &r;
        }
        if (left) {
            if (left->won) ++legsL;
            left->legsWon = legsL;
            left->setsWon = setsL;
        }
        if (legsL == need) {
            ++setsL;
            legsL = legsR = 0;
            if (left) {
                left->setsWon = setsL;
                left->legsWon = 0;
            }
            if (right) {
                right->legsWon = 0;
                right->setsWon = setsR;
            }
        } else {
            if (right) {
                if (right->won) ++legsR;
                right->legsWon = legsR;
                right->setsWon = setsR;
            }
            if (legsR == need) {
                ++setsR;
                legsL = legsR = 0;
                if (right) {
                    right->setsWon = setsR;
                    right->legsWon = 0;
                }
                if (left) left->legsWon = 0;
            }
        }
        if (left) writeLegCounts(db, *left);
        if (right) writeLegCounts(db, *right);
    }
    tx.commit();
}

void ConvertMatchToLegs(int MatchId, int BestOfLegs, TLegSetCounts& Counts) {
    Counts = TLegSetCounts();
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    ExecSql(db,
            QStringLiteral(
                "UPDATE SavedLegs SET FIsSetActive=0, FBestOfLegs=?, FBestOfSets=0, FGameType=?, FSetsWon=0, "
                "FLegsWon=0 WHERE FMatchId=?"),
            {BestOfLegs, static_cast<int>(gtLegMatch), MatchId});
    for (const LegRow& r : readLegRows(db, MatchId)) {
        int& legs = r.side == 0 ? Counts.LegsLeft : Counts.LegsRight;
        if (r.won) ++legs;
        ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FLegsWon=? WHERE ID=?"), {legs, r.id});
    }
    tx.commit();
}

bool SetMatchBestOfLegs(int MatchId, int BestOfLegs) {
    try {
        ExecSql(SharedDb(), QStringLiteral("UPDATE SavedLegs SET FBestOfLegs=? WHERE FMatchId=?"),
                {BestOfLegs, MatchId});
        return true;
    } catch (const DbError&) {
        ShowError(QStringLiteral("Error: Game format update failed !"));
        return false;
    }
}

void SaveTieBreakPlayers(int Player1, int Player2, int MatchId, int TeamId1, int TeamId2) {
    // The deciding leg follows the 16 games of a team match's play order.
    constexpr int kDecidingGame = 17;
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    const QVariant id = ScalarSql(
        db, QStringLiteral("SELECT ID FROM TeamMatchLog WHERE MatchId=? ORDER BY ID LIMIT 1"), {MatchId});
    if (id.isNull()) {
        ExecSql(
            db,
            QStringLiteral("INSERT INTO TeamMatchLog (MatchId, MatchNo, Player1, Player2, TeamId1, TeamId2) "
                           "VALUES (?,?,?,?,?,?)"),
            {MatchId, kDecidingGame, Player1, Player2, TeamId1, TeamId2});
    } else {
        ExecSql(
            db,
            QStringLiteral("UPDATE TeamMatchLog SET MatchId=?, MatchNo=?, Player1=?, Player2=?, TeamId1=?, "
                           "TeamId2=? WHERE ID=?"),
            {MatchId, kDecidingGame, Player1, Player2, TeamId1, TeamId2, id});
    }
    tx.commit();
}
