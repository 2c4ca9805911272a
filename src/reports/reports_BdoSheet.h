#pragma once
// The figures of the BDO-style leg score sheet of a recorded county-type
// fixture: the legs won in each match, the legs of one match, and what a
// player card shows of one leg (the first 12 visits, O/S, DU, GS, SL, the
// ton count and the ton sum) and of the player's average. Drawing them is
// the report's; these are kept apart so both ways of showing the sheet
// count the same.

#include "match/ScGridTypes.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Legs won by each side in one match of a fixture.
struct TSetsWonEntry {
    int Left = 0;
    int Right = 0;
};
// One entry per match, in match order.
using TSetsWon = QVector<TSetsWonEntry>;

// The legs won in each match of MatchId: the stored rows two at a time
// (left, right) by leg number and side; a new match starts whenever the
// left row's player differs from the previous left row's. A side wins a
// leg when its row has no points left. Empty when the match has no rows.
TSetsWon LoadSetsWon(const QSqlDatabase& db, int MatchId);

// One leg on the sheet: each side's visits (SplitVisits) and darts used.
struct TBdoLeg {
    TFakeGrid Left;
    TFakeGrid Right;
    int LeftDarts = 0;
    int RightDarts = 0;
};

// The number of matches in Legs (two records per leg, the left side
// first): a match is a run of consecutive legs whose left record has the
// same player id.
int BdoMatchCount(const QVector<TStreamRec>& Legs);
// The legs of match Match (counted from 1); empty past the last match.
QVector<TBdoLeg> CollectMatchLegs(const QVector<TStreamRec>& Legs, int Match);

// The card shows this many visits of a leg, and this many legs of a match.
constexpr int kBdoShownVisits = 12;
constexpr int kBdoShownLegs = 7;

// What one row of a player card shows of a leg.
struct TBdoLegFigures {
    QStringList Shown;   // the first kBdoShownVisits visit scores
    bool Won = false;    // the last points left is "0"
    QString OutShot;     // won: darts in the checkout visit ("3" for 0 mod 3)
    QString DartsUsed;   // always
    QString Checkout;    // won: the last visit score
    QString ScoreLeft;   // lost: the last points left
    QString Tons;        // "%d", "%d+%d" with 180s, "" without tons
    int TonSum = 0;      // the shown visits of 100 and more, added up
    int LastScore = 0;   // the leg's last visit (the closing cells' style)
};

// The figures of a leg: tons are the shown visits of 100-139, ton-plus
// 140-177 (140-169 with Max177); with Max177 visits of 170-179 count as
// maxima, after the "+" with the 180s.
TBdoLegFigures BdoLegFigures(const TFakeGrid& Grid, int DartsUsed, bool Max177);

// Visit scores the card prints bold (170 to 180) and red (100 and more).
constexpr bool BdoBoldScore(int Score) { return Score >= 170 && Score <= 180; }
constexpr bool BdoRedScore(int Score) { return Score >= 100; }

// The average as the card prints it: the value with two decimals cut at
// its decimal separator (a comma counts as a point): the whole part and
// the decimals, or the one text when it has no separator.
QStringList BdoAverageParts(const QString& AverageText);
QStringList BdoAverageParts(double Average);

// The running score below a card: the matches of its cells, an "X" for
// each one this card's side won, and the matches that side won.
struct TBdoRunningScore {
    QList<int> Matches;  // match numbers of the cells (from 1)
    QStringList Marks;   // "X" or "" per cell
    int Won = 0;         // the "Sets" cell
    bool ShowOp = false; // the OP line below it
};

// Whether match Match of a fixture whose first team has Players players
// has a running score: every sixth match and the last.
constexpr bool BdoHasRunningScore(int Match, int Players) { return Match % 6 == 0 || Match == Players; }

// The running score below match Match for the left (LeftSide) or right
// side. Before the last match the cells are matches 1 to B - 1 (B =
// Players / 2 + 1 above six players, else Players + 1) and the wins are
// counted over them; below the last match they are the second half
// (Players / 2 + 1 to Players) above six players, else all, and the wins
// are counted over the whole fixture. The OP line shows past the first half.
TBdoRunningScore BdoRunningScoreOf(const TSetsWon& Won, int Players, int Match, bool LeftSide);
