#pragma once
// Storage of a finished X01 leg: the checkout row (DartsOut), one SavedLegs
// row per side, the leg or set score of the match in Matchlog, Draw and the
// round-robin fixture, and a notice to every open tournament window. The
// scoring windows store a leg end through StoreLegEnd, which runs all of it
// with the players' leg figures in SingleStats as one unit; the single
// writers join a transaction that is already open.

#include "match/KsmStatsCredit.h"
#include "match/ScGridTypes.h"

#include <QDateTime>
#include <QVector>

class TScoreGridRules;

// Appends one SavedLegs row from a grid's snapshot on the shared connection
// (InsertSavedLeg of drtSavedLegs). Throws DbError.
void SaveLegRecord(const TBackupRec& Rec);

// Appends one DartsOut row for a checkout; nothing unless PlayerId and
// MatchId are above 0. The date is stored as the database keeps dates.
// Throws DbError.
void InsertDartsOut(int PlayerId, int MatchId, int Deror, int Outshot, int LegFormat, int MatchType,
                    int PlayerType, int LegNum, const QDateTime& TheDate);

// Writes the current score of the match of LeftGrid (the left side of the
// scoring window) and RightGrid: legs won, or sets won in set and county
// play, into both Draw rows of the match (leg and set play), the
// round-robin fixture (leg and set play, premier league) and Matchlog
// (LegSetL, LegSetR; every game type). A practice match (match id 0 or less)
// changes no row. Then every open tournament window ("TfrmDraw", the last
// opened first) gets KM_DRAWRESULT (WParam the match id, LParam the left
// value in the high and the right value in the low 16 bits) and
// KM_ROUNDROBINRESULT (WParam the match id), once the outermost transaction
// has committed; none after a rollback. Throws DbError.
void RecordLegScore(const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid);

// ---- the leg end as one unit ------------------------------------------------------

// One player's figures for a finished leg, credited through RecordVisitStats
// on the grid of that side.
using TLegStatsEntry = TStatsCredit;

// Everything a leg end stores.
struct TLegEndRecord {
    // The leg figures in SingleStats, in this order.
    QVector<TLegStatsEntry> Stats;
    // The checkout row: the player (pair, or the team's player of the leg),
    // the match, the darts of the leg, the checkout, the start score, the
    // winner's match type and player type, the leg number and the time.
    int OutPlayerId = 0;
    int MatchId = 0;
    int Deror = 0;
    int Outshot = 0;
    int LegFormat = 0;
    int MatchType = 0;
    int PlayerType = 0;
    int LegNum = 0;
    QDateTime TheDate;
    // Both sides' snapshots, the winner's stored first.
    TBackupRec Winner;
    TBackupRec Loser;
};

// The darts the winner did not throw at the checkout, as a correction of the
// three darts the checkout visit was credited with: 0, -1 or -2.
int CheckoutDartsCorrection(int ADart);

// The leg figures of a leg between two single players (singles, or the two
// players of a team leg): the winner gets the darts correction, one leg
// played and won and the checkout as best shot; the loser one leg played.
QVector<TLegStatsEntry> SinglesLegStats(TScoreside WinnerSide, int WinnerId, int LoserId, int ADart,
                                        int AOutshot);

// The leg figures of a pairs leg. The checkout visit was credited to the
// winning pair's Player1 with its score and three darts; the thrower gets
// the checkout once with the darts of that visit, the partner a leg played
// and won, both players of the losing pair a leg played.
QVector<TLegStatsEntry> PairsLegStats(TScoreside WinnerSide, int Thrower, int Partner, int WinnerPairPlayer1,
                                      int LoserPlayer1, int LoserPlayer2, int ADart, int AOutshot);

// Stores a leg end whole or not at all, in this order: the leg figures, the
// checkout row, the winner's and the loser's SavedLegs rows, the match score
// (RecordLegScore). The tournament windows are told after the commit. The
// grids' ton, ton-plus and maximum counters are left as their rows show
// them: a pairs checkout taken off the first player and given to the
// thrower is still one visit of its class. With Stored, the leg figures come
// back as they were credited, each with the best shot its player had before
// (so that an undo of the leg can put it back). On a database error nothing
// is stored, the error is shown (the scoring window then takes the checkout
// back) and the result is false.
bool StoreLegEnd(const TLegEndRecord& Leg, TScoreGridRules& LeftGrid, TScoreGridRules& RightGrid,
                 QVector<TLegStatsEntry>* Stored = nullptr);
