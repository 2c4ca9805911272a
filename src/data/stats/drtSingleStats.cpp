/*
 * Keeps the per-player match figures in SingleStats and recounts the legs and sets stored in
 * SavedLegs. During play RecordVisitStats turns a visit into a delta and AccumulateSingleStats
 * adds it to the player's row; TakeBackStatsCredits sends negated deltas down the same path.
 * ReplaceSingleStats and TMatchStatsRows write finished figures instead, and RebuildSingleStats
 * fills in singles matches without a row from their last stored leg. The recounts walk the legs in
 * order and write the running counts back. Changes that need several statements mostly share one
 * transaction on the shared connection.
 */
#include "data/stats/drtSingleStats.h"

#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUtils.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSavedLegs.h"
#include "match/ScGridRules.h"
#include "match/drtRules.h"

#include <QList>
#include <algorithm>
#include <optional>
#include <QHash>

namespace {

// insertRow and TMatchStatsRows both bind their ten values in this column order, so a change here
// has to be made in both. PlayerType and MatchType are left out and stay empty, which
// TMatchStatsRows::Replace checks for when it decides whether a stored row is already as wanted.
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
    // Legs in the current set and sets won by this side once this leg is over, filled in by
    // RecountLegsAndSets.
    int legsWon = 0;
    int setsWon = 0;
};

// Keeps the order of SavedLegOutcomes (leg, side, id), which the recounts rely on. The stored
// SetsWon and SetActive are not carried over, because the counts are worked out afresh from the
// won flags.
QList<LegRow> readLegRows(const QSqlDatabase& db, int matchId) {
    QList<LegRow> rows;
    for (const TSavedLegOutcome& o : SavedLegOutcomes(db, matchId)) {
        LegRow r;
        r.id = o.Id;
        r.legNum = o.LegNum;
        r.side = o.Side;
        r.won = o.Won;
        rows.append(r);
    }
    return rows;
}

// The singles matches that have no SingleStats row yet, in id order; its
// one value is mtSingles.
const QString kMatchesWithoutStats =
    QStringLiteral("SELECT M.ID FROM Matchlog AS M WHERE M.MatchType=? AND NOT EXISTS "
                   "(SELECT 1 FROM SingleStats WHERE SingleStats.MatchId=M.ID)");

void writeLegCounts(const QSqlDatabase& db, const LegRow& r) { SetSavedLegCounts(db, r.id, r.legsWon, r.setsWon); }

} // namespace

// Adds Delta to the player's row of the match, or inserts it as the first row. Figures are summed,
// but BestShot is a maximum: with 80 stored, a Delta of 60 leaves 80, while ReplaceBestShot makes
// it 60. The second form is needed to undo a best checkout, since a maximum can never go down.
// Without a positive match id and player id nothing is written.
void AccumulateSingleStats(const TSingleStatsDelta& Delta, bool ReplaceBestShot) {
    if (Delta.MatchId <= 0 || Delta.PlayerId <= 0) return;
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    // The lowest ID is taken should a player have several rows in a match; LoadSetBoardStats and
    // StoredBestShot pick the same one, so they see what is summed here.
    const QVariant id = ScalarSql(db,
                                  QStringLiteral("SELECT ID FROM SingleStats WHERE PlayerId=? AND MatchId=? "
                                                 "ORDER BY ID LIMIT 1"),
                                  {Delta.PlayerId, Delta.MatchId});
    if (id.isNull()) {
        TSingleStatsDelta row = Delta;
        // Gives a new row the same result as the max() of the update, where a missing best counts
        // as 0.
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
        // Both forms of the BestShot term hold exactly one placeholder, so the one list of values
        // fits either statement.
        ExecSql(db, sql,
                {Delta.Points, Delta.Deror, Delta.LegsPlayed, Delta.LegsWon, Delta.Tons, Delta.TonPlus,
                 Delta.Maxs, Delta.BestShot, id});
    }
    tx.commit();
}

// A negative Score takes a visit back: its size gives the class and its sign the direction. For
// example, -180 in class vcMaximum gives Points -180 and Maxs -1. The other figures are passed on
// with the sign the caller gave them, and BestShot can only raise the stored best here.
void RecordVisitStats(TScoreGridRules& Grid, int PlayerId, int Score, int Deror, int LegsPlayed, int LegsWon,
                      int BestShot, bool AdjustGridCounter) {
    const int sign = Score < 0 ? -1 : 1;
    // A score of 0 belongs to no class and is kept away from VisitClassOf.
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
        if (AdjustGridCounter && sign < 0 && cls != vcNone) {
            // The callback holds the grid by address, so the grid must still exist when the commit
            // runs it. The score is turned positive because TakeBackVisitClass gets the size of
            // the visit.
            TScoreGridRules* grid = &Grid;
            const int score = -Score;
            KsmTransaction::afterCommit(SharedDb(), [grid, score] { grid->TakeBackVisitClass(score); });
        }
    });
}

// Found stays false and the other fields keep their defaults when the player has no row. The best
// leg comes from DartsOut through a subquery, so a player without a checkout there still gets his
// remaining figures.
TSetBoardStats LoadSetBoardStats(int MatchId, int PlayerId) {
    TSetBoardStats r;
    KsmQuery q(SharedDb());
    q.run(QStringLiteral("SELECT S.*, (SELECT MIN(D.Deror) FROM DartsOut AS D WHERE D.PlayerId=S.PlayerId AND "
                         "D.MatchId=S.MatchId) AS Bleg FROM SingleStats AS S WHERE S.PlayerId=? AND S.MatchId=? "
                         "ORDER BY S.ID LIMIT 1"),
          {PlayerId, MatchId});
    if (!q.next()) return r;
    r.Found = true;
    r.BestLeg = q.asInt(QStringLiteral("Bleg"));
    r.LegsWon = q.asInt(QStringLiteral("LegsWon"));
    r.BestShot = q.asInt(QStringLiteral("BestShot"));
    r.Tons = q.asInt(QStringLiteral("Tons"));
    r.TonPlus = q.asInt(QStringLiteral("TonPlus"));
    r.Maxs = q.asInt(QStringLiteral("Maxs"));
    r.Points = q.asInt(QStringLiteral("Points"));
    r.Deror = q.asInt(QStringLiteral("Deror"));
    return r;
}

// Gives 0 both when there is no row and when the column is empty.
int StoredBestShot(int MatchId, int PlayerId) {
    return ScalarSql(SharedDb(),
                     QStringLiteral("SELECT COALESCE(BestShot,0) FROM SingleStats WHERE PlayerId=? AND MatchId=? "
                                    "ORDER BY ID LIMIT 1"),
                     {PlayerId, MatchId}, 0)
        .toInt();
}

// Undoes the credits newest first, which matters for the best checkout. If one credit raised it
// from 0 to 40 and the next from 40 to 80, going backwards restores 40 and then 0; going forwards
// would end at 40.
void TakeBackStatsCredits(int MatchId, const QVector<TStatsCredit>& Credits) {
    InTransaction(SharedDb(), [&] {
        for (auto it = Credits.crbegin(); it != Credits.crend(); ++it) {
            const TStatsCredit& c = *it;
            // A credit of -s took a visit of class s back: its reversal counts one again.
            const int sign = c.Score < 0 ? 1 : -1;
            const TVisitClass cls = c.Score == 0 ? vcNone : VisitClassOf(std::abs(c.Score));
            TSingleStatsDelta d;
            d.MatchId = MatchId;
            d.PlayerId = c.PlayerId;
            d.LegsPlayed = -c.LegsPlayed;
            d.LegsWon = -c.LegsWon;
            d.Deror = -c.Deror;
            d.Points = -c.Score;
            d.Tons = cls == vcTon ? sign : 0;
            d.TonPlus = cls == vcTonPlus ? sign : 0;
            d.Maxs = cls == vcMaximum ? sign : 0;
            // Only a credit that carried a checkout puts the earlier best back. For the others a
            // BestShot of 0 goes through the maximum and leaves the stored best alone.
            const bool putBackBest = c.BestShot > 0;
            d.BestShot = putBackBest ? c.BestBefore : 0;
            AccumulateSingleStats(d, putBackBest);
        }
    });
}

// Overwrites instead of adding: every row of this player in the match goes, duplicates included,
// and Row is stored as given. The transaction keeps the old figures if the insert fails.
void ReplaceSingleStats(const TSingleStatsDelta& Row) {
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    ExecSql(db, QStringLiteral("DELETE FROM SingleStats WHERE MatchId=? AND PlayerId=?"),
            {Row.MatchId, Row.PlayerId});
    insertRow(db, Row);
    tx.commit();
}

// Replace reads the columns of the first statement by position, 0 to 10, so their order must stay
// in step with the indexes there.
TMatchStatsRows::TMatchStatsRows(const QSqlDatabase& db)
    : m_read(std::make_unique<KsmNativeStatement>(
          db, QStringLiteral("SELECT PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot, "
                             "PlayerType, MatchType FROM SingleStats WHERE MatchId = ?"))),
      m_delete(std::make_unique<KsmNativeStatement>(
          db, QStringLiteral("DELETE FROM SingleStats WHERE MatchId=? AND PlayerId=?"))),
      m_insert(std::make_unique<KsmNativeStatement>(db, kInsertRow)) {}

TMatchStatsRows::~TMatchStatsRows() = default;

// Writes only rows that differ from what is stored, so an unchanged match costs one read. Stored
// rows of players who are not in Rows stay, and an empty Rows changes nothing. No transaction is
// opened here; a caller that needs each delete and its insert to stand or fall together opens one
// first.
void TMatchStatsRows::Replace(int MatchId, const QList<TSingleStatsDelta>& Rows) {
    // A later row of the same player replaces an earlier one.
    QList<TSingleStatsDelta> wanted;
    for (const TSingleStatsDelta& r : Rows) {
        auto it = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.PlayerId == r.PlayerId; });
        if (it != wanted.end()) wanted.erase(it);
        wanted.append(r);
    }
    if (wanted.isEmpty()) return;
    // The stored rows of the match by player: the figures of a row written
    // as the insert writes it (every figure a whole number, the columns it
    // leaves out empty), or nothing for one of another form.
    QHash<int, QList<std::optional<TSingleStatsDelta>>> stored;
    KsmNativeStatement& q = m_read->query({MatchId});
    while (q.next()) {
        // SQLite columns can hold values of any type; a row whose player id is no whole number
        // cannot be matched to a player and is passed over.
        if (q.value(0).typeId() != QMetaType::LongLong) continue;
        std::optional<TSingleStatsDelta> row;
        bool whole = q.isNull(9) && q.isNull(10);
        for (int c = 1; c <= 8; ++c) whole = whole && q.value(c).typeId() == QMetaType::LongLong;
        if (whole) {
            // The fields follow the order of TSingleStatsDelta, not that of the SELECT, hence the
            // indexes 3, 4, 2, 1 for legs played, legs won, Deror and points.
            row = TSingleStatsDelta{MatchId,           int(q.integer(0)), int(q.integer(3)), int(q.integer(4)),
                                    int(q.integer(2)), int(q.integer(1)), int(q.integer(5)), int(q.integer(6)),
                                    int(q.integer(7)), int(q.integer(8))};
            // An id too large for int would be cut short and could look like another player's, so
            // such a row never counts as equal.
            if (qint64(row->PlayerId) != q.integer(0)) row.reset();
        }
        stored[int(q.integer(0))].append(row);
    }
    for (TSingleStatsDelta r : wanted) {
        r.MatchId = MatchId;
        const auto& had = stored.value(r.PlayerId);
        // Skipped only when exactly one stored row exists and equals the wanted one. Two rows,
        // even identical ones, are deleted and replaced by one.
        if (had.size() == 1 && had.first() && *had.first() == r) continue;
        m_delete->run({r.MatchId, r.PlayerId});
        m_insert->run({r.MatchId, r.PlayerId, r.Points, r.Deror, r.LegsPlayed, r.LegsWon, r.Tons, r.TonPlus, r.Maxs,
                       r.BestShot});
    }
}

// Works through the ids in ranges so that between can run along the way, yet in one transaction,
// so a failure part way undoes all ranges. An empty Deror or Points does not count as negative.
void DeleteNegativeSingleStats(const std::function<void()>& between) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        for (const auto& [first, last] : ValueRanges(db, QStringLiteral("SingleStats"), QStringLiteral("ID"), 50000)) {
            ExecSql(db, QStringLiteral("DELETE FROM SingleStats WHERE ID BETWEEN ? AND ? AND (Deror<0 OR Points<0)"),
                    {first, last});
            if (between) between();
        }
    });
}

// Returns the number of matches found without statistics, not the number of rows added. Matches
// that already have a row are not touched.
int RebuildSingleStats() {
    TKsmUtil::WaitCursor wait;
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    // Counted before the insert, because the new rows take their matches out of this very
    // selection.
    const int count =
        ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(kMatchesWithoutStats), {mtSingles}, 0).toInt();
    // The last leg's figures of every one of them, as one statement.
    static const QString insert = QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, "
                                                 "LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot) ") +
                                  LastLegFiguresSql(kMatchesWithoutStats);
    ExecSql(db, insert, {mtSingles});
    tx.commit();
    return count;
}

void DeleteMatchStats(const QSqlDatabase& db, int MatchId) {
    ExecSql(db, QStringLiteral("DELETE FROM SingleStats WHERE MatchId=?"), {MatchId});
}

void DeleteStatsOfPlayer(const QSqlDatabase& db, int PlayerId) {
    ExecSql(db, QStringLiteral("DELETE FROM SingleStats WHERE PlayerId=?"), {PlayerId});
}

// Removes legs and their DartsOut entries together, so neither remains without the other.
// SingleStats is not adjusted here.
void DeleteLegsFrom(int MatchId, int LegNum) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        DeleteSavedLegsFrom(db, MatchId, LegNum);
        DeleteDartsOutOfMatch(db, MatchId, qMax(LegNum, 1));
    });
}

// Replays the match from the won flags and stores each side's running counts. With 3 legs needed
// for a set and winners left, left, right, left, the left rows get 1, 2, 2, 0 legs and the right
// rows 0, 0, 1, 0; the last left row also gets 1 set. Counts ends with the sets won and the legs
// of the unfinished set.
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
        // Depends on the rows being sorted by leg. A further row of the same side in a leg is
        // stepped over, neither counted nor written.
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
        // The left side is settled first: once it completes the set, a win on the right row of
        // this leg is not counted.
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
                // The left row was given its count before the right side completed the set, so it
                // has to be cleared again.
                if (left) left->legsWon = 0;
            }
        }
        if (left) writeLegCounts(db, *left);
        if (right) writeLegCounts(db, *right);
    }
    tx.commit();
}

// Each row gets its own side's legs won so far, now counted through the whole match without a
// reset at set ends. The sets in Counts stay 0.
void ConvertMatchToLegs(int MatchId, int BestOfLegs, TLegSetCounts& Counts) {
    Counts = TLegSetCounts();
    const QSqlDatabase db = SharedDb();
    KsmTransaction tx(db);
    // Has to come before the loop, since it sets the legs won of every row to 0 and would wipe the
    // new counts.
    MakeSavedLegsLegPlay(db, MatchId, BestOfLegs);
    for (const LegRow& r : readLegRows(db, MatchId)) {
        int& legs = r.side == 0 ? Counts.LegsLeft : Counts.LegsRight;
        if (r.won) ++legs;
        SetSavedLegCounts(db, r.id, legs, 0); // a legs match has no sets
    }
    tx.commit();
}

void SetMatchBestOfLegs(int MatchId, int BestOfLegs) { SetSavedLegsBestOfLegs(SharedDb(), MatchId, BestOfLegs); }

// Keeps one row per MatchId: a second call with other players updates the first row instead of
// adding another.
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
