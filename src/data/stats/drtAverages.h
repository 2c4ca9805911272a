#pragma once
// Averages and the small match counts shown beside them, computed from the
// stored legs: match averages of both sides, averages per set, the match
// list with its averages, checkout percentages from table Hits, legs won by
// each side and legs won against the throw.
//
// An average is points per dart, or per three darts when the setting
// Average\Average3 is on (read at every call). A zero divisor gives 0.
// Database errors (DbError) reach the caller.

#include "data/base/KsmGrid.h"
#include "data/db/KsmSql.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

// 3 when averages are shown per three darts (Average\Average3), else 1.
int AverageFactor();
// The value with two decimals and the locale's decimal separator, no
// group separators ("33.40", "33,40" under a comma locale).
QString AverageText(double value, const QLocale& locale = QLocale());
// points / darts x factor; 0 when darts or points are 0 or less.
double AverageOf(qint64 points, qint64 darts, int factor);

// Both sides of a match as its last stored leg leaves them.
struct TMatchStats {
    int LeftPlayerId = 0;
    int RightPlayerId = 0;
    QString LeftAverage;
    QString RightAverage;
};

// One set of a player: points and darts of its legs, and whether the
// player won the last leg counted in it.
struct TSetAverage {
    int Points = 0;
    int Won = 0;  // 1 when the player won the element's last leg
    int Darts = 0;
};
struct TSetAverages {
    std::vector<TSetAverage> Sets;
};

// Points and darts of both sides of a match.
struct TMatchSidesSums {
    int PointsLeft = 0;
    int PointsRight = 0;
    int DartsLeft = 0;
    int DartsRight = 0;
};

// Both sides' player ids and match averages (empty when the match has fewer
// than two stored leg rows).
void LoadMatchAverages(int matchId, TMatchStats& stats, const QSqlDatabase& db = SharedDb());

// The player's average of each completed set, joined by "-" ("45.67-51.02");
// a set still in progress gives no entry.
void PerSetAveragesText(int matchId, int playerId, QString& text, const QSqlDatabase& db = SharedDb());

// The player's points, darts and last-leg result per set; the last element
// holds the set in progress (or the last set). Invalid db: the shared one.
void LoadSetAverages(int matchId, int playerId, TSetAverages& averages, const QSqlDatabase& db = QSqlDatabase());

// Each player's checkout percentage in the match: doubles hit per dart
// thrown at a double, x 100 (1 in 3 gives 33.33). 0 without darts at a double.
void LoadDoubleHitPercent(int matchId, int player1Id, int player2Id, float& percent1, float& percent2,
                          const QSqlDatabase& db = SharedDb());

// Legs won by the left and by the right side.
void CountLegsWonBySide(int matchId, int& legsLeft, int& legsRight, const QSqlDatabase& db = SharedDb());

// The legs the player won against the throw, up to leg `lastLeg` (0: all):
// won legs in which he used no more darts than the other side.
int CountLegsWonAgainstThrow(int matchId, int playerId, int lastLeg, const QSqlDatabase& db = SharedDb());

// ---- grids -------------------------------------------------------------------

// The grids are TKsmGridModel (data/base/KsmGrid.h).

// Columns of the match list with averages.
enum TMatchLogAverageColumn {
    malNumber = 0,      // running number from 1
    malCheck = 1,       // check box, unticked
    malTitle = 2,
    malResult = 3,      // "LegSetL-LegSetR"
    malAverages = 4,    // "left-right"
    malDate = 5,
    malMatchType = 6,   // "Singles", "Pairs", "Team"
    malGameType = 7,    // "Legs" ... "Cricket"
    malLegFormat = 8,
    malPlayerType = 9,  // "Mens" ... "Triples"
    malMatchId = 10,    // hidden
    malColumnCount = 11,
};

// The grid filled with the match log of the database, newest first, with
// both sides' averages; category 0 to 9 picks the statistics filter (0 all
// matches). A category out of range leaves the grid empty.
void FillMatchLogAverageGrid(const QSqlDatabase& db, int category, TKsmGridModel& grid);
