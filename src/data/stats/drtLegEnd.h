#pragma once
// Storage of a finished X01 leg: the checkout row (DartsOut), one SavedLegs
// row per side, the leg or set score of the match in Matchlog, Draw and the
// round-robin fixture, and a notice to every open tournament window. The
// scoring windows store a leg end through StoreLegEnd, which runs all of it
// with the players' leg figures in SingleStats as one unit; the single
// writers join a transaction that is already open. The record a leg end
// stores is built by the match controller (src/match/KsmLegEndRecord.h).

#include "match/KsmLegEndRecord.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QVector>
#include <functional>
#include <memory>

class KsmNativeStatement;

class TScoreGridRules;

// Appends one SavedLegs row from a grid's snapshot on the shared connection
// (InsertSavedLeg of drtSavedLegs). Throws DbError.
void SaveLegRecord(const TBackupRec& Rec);

// Appends one DartsOut row for a checkout; nothing unless PlayerId and
// MatchId are above 0. The date is stored as the database keeps dates.
// Throws DbError.
void InsertDartsOut(int PlayerId, int MatchId, int Deror, int Outshot, int LegFormat, int MatchType,
                    int PlayerType, int LegNum, const QDateTime& TheDate);

// One checkout row as the statistics rebuild writes it; TheDate is the
// text stored.
struct TCheckoutRow {
    int PlayerId = 0;
    int Deror = 0;
    int Outshot = 0;
    int LegFormat = 0;
    int MatchType = 0;
    int PlayerType = 0;
    int LegNum = 0;
    QString TheDate;
    bool operator==(const TCheckoutRow&) const = default;
};

// The singles, pairs and team checkouts (match types 0, 1 and 2) of one
// match after another, as the statistics rebuild replaces them: its
// statements are prepared once for the run.
class TMatchCheckouts {
public:
    explicit TMatchCheckouts(const QSqlDatabase& db);
    ~TMatchCheckouts();
    TMatchCheckouts(const TMatchCheckouts&) = delete;
    TMatchCheckouts& operator=(const TMatchCheckouts&) = delete;

    // Reads the match's rows of those types, by id: (leg number, TheDate as
    // stored) of each is handed back.
    QList<std::pair<int, QVariant>> Read(int MatchId);
    // Makes the rows of those types of the match last read `Rows`, in this
    // order, as deleting them and InsertDartsOut of each would (a row without
    // player or match is not stored); rows that already are so are left
    // untouched. Throws DbError.
    void Store(int MatchId, const QList<TCheckoutRow>& Rows);

private:
    std::unique_ptr<KsmNativeStatement> m_read, m_delete, m_insert;
    int m_readMatch = 0;
    bool m_storedClean = false;  // every row read was of the form Store writes
    QList<TCheckoutRow> m_stored;
};

// Deletes every DartsOut row of match type MatchType (0 singles, 1 pairs, 2
// team); with MatchId above 0 only that match's. Throws DbError.
void DeleteDartsOutOfType(int MatchType, int MatchId = 0);
// Deletes the singles, pairs and team DartsOut rows (match types 0, 1 and
// 2) whose match is no longer in the match log, in one pass over the
// table, as one unit, a range of rows at a time with `between` called after
// each (the caller's window painted: see ValueRanges). Throws DbError.
void DeleteUnloggedCheckouts(const std::function<void()>& between = {});
// Deletes the match's DartsOut rows of leg FromLeg and every later leg; with
// FromLeg 0 or less every row of the match. Throws DbError.
void DeleteDartsOutOfMatch(const QSqlDatabase& db, int MatchId, int FromLeg = 0);
// Deletes every DartsOut row of the player (not those of pairs matches,
// which carry a pair's id). Throws DbError.
void DeleteDartsOutOfPlayer(const QSqlDatabase& db, int PlayerId);
// The leg and outshot lists' removal: the row's darts (legDarts) or its
// outshot becomes 0, and a row left with neither goes. One unit; throws DbError.
void ClearDartsOutFigure(const QSqlDatabase& db, qint64 Id, bool legDarts);

// Writes the current score of the match of LeftGrid (the left side of the
// scoring window) and RightGrid: legs won, or sets won in set and county
// play, into every knock-out box of the match as its draw plans a result
// (leg and set play: TakeDrawResults, the winner moved on), the
// round-robin fixture (leg and set play, premier league) and Matchlog
// (LegSetL, LegSetR; every game type). A practice match (match id 0 or less)
// changes no row. Then whoever shows a draw or a round robin is told the
// match id with the left and the right value (TDrawChangeNotice, the last
// subscribed first), once the outermost transaction has committed; never
// after a rollback. Throws DbError.
void RecordLegScore(const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid);

// ---- the leg end as one unit ------------------------------------------------------

// Stores a leg end whole or not at all, in this order: the leg figures, the
// checkout row, the winner's and the loser's SavedLegs rows, the match score
// (RecordLegScore). The tournament windows are told after the commit. The
// grids' ton, ton-plus and maximum counters are left as their rows show
// them: a pairs checkout taken off the first player and given to the
// thrower is still one visit of its class. With Stored, the leg figures come
// back as they were credited, each with the best shot its player had before
// (so that an undo of the leg can put it back). On a database error nothing
// is stored and a DbError is thrown for the caller's command guard to show
// (the scoring window then takes the checkout back): a full disk, a
// read-only or a locked file in words that end in entering the checkout
// again, any other error after "The leg could not be stored".
void StoreLegEnd(const TLegEndRecord& Leg, TScoreGridRules& LeftGrid, TScoreGridRules& RightGrid,
                 QVector<TLegStatsEntry>* Stored = nullptr);
