#pragma once
// The statistics of one player in one match (table SingleStats) and the small
// routines that keep the stored legs of a match consistent when a scoring
// window changes the format of a running match, steps back into an earlier
// leg or records the players of a deciding leg. All work on the shared
// connection; each change is stored whole or not at all (joining a
// transaction that is already open).

#include "match/KsmStatsCredit.h"

#include <QSqlDatabase>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <memory>

class KsmNativeStatement;

class TScoreGridRules;

// A SingleStats row: as an argument of AccumulateSingleStats every count is a
// difference to add (an undone visit gives negative values); as an argument
// of ReplaceSingleStats it is the complete row.
struct TSingleStatsDelta {
    qint32 MatchId = 0;
    qint32 PlayerId = 0;
    qint32 LegsPlayed = 0;
    qint32 LegsWon = 0;
    qint32 Deror = 0;
    qint32 Points = 0;
    qint32 Tons = 0;
    qint32 TonPlus = 0;
    qint32 Maxs = 0;
    qint32 BestShot = 0;

    friend bool operator==(const TSingleStatsDelta&, const TSingleStatsDelta&) = default;
};

// Legs of the set in progress and sets won, per side, after a recount.
struct TLegSetCounts {
    qint32 LegsLeft = 0;
    qint32 LegsRight = 0;
    qint32 SetsLeft = 0;
    qint32 SetsRight = 0;

    friend bool operator==(const TLegSetCounts&, const TLegSetCounts&) = default;
};

// A player's figures of a match for the county statistics board.
struct TSetBoardStats {
    bool Found = false;  // the player has a statistics row in the match
    qint32 BestLeg = 0;  // fewest darts of the player's checkouts in the match
    qint32 LegsWon = 0;
    qint32 BestShot = 0;
    qint32 Tons = 0;
    qint32 TonPlus = 0;
    qint32 Maxs = 0;
    qint32 Points = 0;
    qint32 Deror = 0;
};
// The row of (MatchId, PlayerId) with the player's best leg. Throws DbError.
TSetBoardStats LoadSetBoardStats(int MatchId, int PlayerId);

// Adds the differences to the row of (MatchId, PlayerId), making the row when
// missing (an empty column counts as 0). BestShot replaces the stored value
// with ReplaceBestShot, else only when it is greater. Nothing happens for a
// match or player id of 0 or less. Throws DbError.
void AccumulateSingleStats(const TSingleStatsDelta& Delta, bool ReplaceBestShot);

// Adds one visit (or a leg result) to the player's SingleStats row of the
// grid's match: Score as points with its class (a ton 100..139, a ton-plus
// 140..179, a maximum 180), the darts, legs played and won, and BestShot,
// which only ever raises the stored best checkout. A negative Score takes an
// undone visit back: its class counts -1 and the grid's own counter of that
// class goes down by one once the row is stored (after the outermost
// commit, so a rolled-back leg end leaves the grid as it was). Without
// AdjustGridCounter the grid's counters are left alone: a correction, whose
// grid has already taken the replaced score off its counter. Nothing is
// stored for a grid without a match or a missing player. Database errors reach the caller (the grid is then unchanged).
void RecordVisitStats(TScoreGridRules& Grid, int PlayerId, int Score, int Deror, int LegsPlayed, int LegsWon,
                      int BestShot, bool AdjustGridCounter = true);

// The best shot stored for the player in the match; 0 without a row. Throws
// DbError.
int StoredBestShot(int MatchId, int PlayerId);

// Takes credits of the match back, the last first: each player's row loses
// what the credit added (points with their class, darts, legs played and
// won), and a credit that offered a best shot puts back the best shot the
// row had before it. The grids' counters are not touched: an undone grid
// restores its own. One unit, joining an open transaction. Throws DbError.
void TakeBackStatsCredits(int MatchId, const QVector<TStatsCredit>& Credits);

// Deletes the row of (MatchId, PlayerId) and inserts the record as the new
// row. Throws DbError.
void ReplaceSingleStats(const TSingleStatsDelta& Row);

// The rows of one match after another as the statistics rebuild replaces
// them: its statements are prepared once for the run.
class TMatchStatsRows {
public:
    explicit TMatchStatsRows(const QSqlDatabase& db);
    ~TMatchStatsRows();
    TMatchStatsRows(const TMatchStatsRows&) = delete;
    TMatchStatsRows& operator=(const TMatchStatsRows&) = delete;

    // What ReplaceSingleStats of each row in turn leaves (all of one match):
    // a player whose only row of the match already holds those figures, and
    // nothing else, keeps it untouched. Throws DbError.
    void Replace(int MatchId, const QList<TSingleStatsDelta>& Rows);

private:
    std::unique_ptr<KsmNativeStatement> m_read, m_delete, m_insert;
};

// Deletes every row with negative darts or points (left behind by undone
// visits), as one unit, a range of rows at a time with `between` called
// after each (the caller's window painted: see ValueRanges). Throws DbError.
void DeleteNegativeSingleStats(const std::function<void()>& between = {});

// For every singles match that has no SingleStats row, one row for each side
// of its last stored leg: the side's match totals of that leg, the number of
// that leg as legs played and the legs the player finished, in one
// transaction. Returns the number of matches given rows; shows nothing (the
// command tells it). Throws DbError, having stored nothing.
int RebuildSingleStats();

// Deletes every SingleStats row of the match. Throws DbError.
void DeleteMatchStats(const QSqlDatabase& db, int MatchId);
// Deletes every SingleStats row of the player (a player deleted from the
// register). Throws DbError.
void DeleteStatsOfPlayer(const QSqlDatabase& db, int PlayerId);

// Deletes the match's SavedLegs and DartsOut rows of leg LegNum and every
// later leg, all of them or none. Throws DbError (nothing deleted then).
void DeleteLegsFrom(int MatchId, int LegNum);

// Renumbers FLegsWon and FSetsWon of every stored leg of the match for sets
// of "best of" BestOfLegs legs, ending a set where the score grid ends it,
// and returns the legs of the set in progress and the sets won. Throws
// DbError (nothing changed then).
void RecountLegsAndSets(int MatchId, int BestOfLegs, TLegSetCounts& Counts);

// Turns the stored legs of a set match into those of a legs match of "best
// of" BestOfLegs and renumbers FLegsWon; returns the legs won (sets 0).
// Throws DbError (nothing changed then).
void ConvertMatchToLegs(int MatchId, int BestOfLegs, TLegSetCounts& Counts);

// Writes FBestOfLegs of every stored leg of the match. Throws DbError.
void SetMatchBestOfLegs(int MatchId, int BestOfLegs);

// Stores the deciding-leg players of a team match (the left and the right
// team's player, and the two teams) in the match's TeamMatchLog row, game
// number 17; the other columns of an existing row stay. Throws DbError.
void SaveTieBreakPlayers(int Player1, int Player2, int MatchId, int TeamId1, int TeamId2);
