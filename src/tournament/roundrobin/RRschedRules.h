#pragma once
// The order of play of a single-round group: the pairing table by the circle
// rule, the rows dealt from it, moving rows, the stored order and the random
// toss that balances who throws first. No database, no widgets: the window
// (tournament/ui/drtRRsched) shows the rows and stores what changes.

#include "tournament/roundrobin/RoundRobinFixtures.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

constexpr int RRPairingMaxLines = 36;

// The rounds of the circle method (RoundRobinPairings) for a group of N
// lines; none unless 2 <= N <= 36, the most lines an order of play deals.
// The second line of a pair is RRRestingPlayer when the first rests.
std::vector<TFixtureRound> OrderOfPlayPairings(int N);

// Stored start values: who throws first.
enum TRRToss { rtNone = 0, rtLeft = 1, rtRight = 2 };
// "N", "L" or "R"; any other value shows "N".
QString TossText(int ATossval);
// The value of "N", "L" or "R"; -1 for any other text.
int TossFromText(const QString& AText);

// One row of the order of play. A bye row has SecondLine == RRRestingPlayer,
// no opponent and takes no toss, board, time or result.
struct TRRschedRow {
    int FirstLine = 0;
    int SecondLine = 0;
    int FirstId = 0;  // entrant id; 0 for an empty line
    int SecondId = 0;
    QString FirstName;
    QString SecondName;  // "bye" on a bye row
    int LegsFirst = 0;
    int LegsSecond = 0;
    int Tossval = rtNone;
    QString Board;
    QString Time;

    bool IsBye() const { return SecondLine == RRRestingPlayer; }
    // A result may be entered: a match row between two entrants.
    bool TakesResult() const { return !IsBye() && FirstId > 0 && SecondId > 0; }
};

// What the group table tells about its lines.
struct TRRschedGroup {
    std::function<int(int ALine)> IdOfLine;        // 0 for an empty line
    std::function<QString(int ALine)> NameOfLine;  // empty for an empty line
    // Legs won by line A against line B (the cross table's cell).
    std::function<int(int A, int B)> LegsOf;
};

// The rows of the rounds, round after round and pair after pair.
QList<TRRschedRow> DealScheduleRows(const std::vector<TFixtureRound>& Rounds, const TRRschedGroup& Group);

// Moves row AFrom to ATo (0-based); the rows between shift by one. False
// when either index is out of range or they are equal.
bool MoveScheduleRow(QList<TRRschedRow>& Rows, int AFrom, int ATo);

// One stored row position: line ALine (1-based) shows APlayer v AOpponent.
struct TRRposEntry {
    int Line = 0;
    int Player = 0;
    int Opponent = 0;
};
// Puts each stored match, in line order, on its line; a match is found only
// in the stored orientation, and entries that match no row or point past the
// last row are skipped.
void ApplyStoredOrder(QList<TRRschedRow>& Rows, QList<TRRposEntry> AStored);
// The positions of the rows as they stand, line 1 first.
QList<TRRposEntry> RowOrder(const QList<TRRschedRow>& Rows);

// True when a row's start is already decided.
bool TossDone(const QList<TRRschedRow>& Rows);
// The random toss: rows 1 to (AEntrantCount + 1) / 2 are drawn (a number
// below 100 from ADraw; odd gives the second entrant the start); every later
// row gives the start to the entrant with fewer starts so far, drawing on a
// tie. ALineOf gives an entrant's line (0 when he is not in the group); a row
// whose entrant has no line keeps its value in the balanced part. Bye rows
// are skipped. Nothing happens for AEntrantCount 0.
void RandomToss(QList<TRRschedRow>& Rows, int AEntrantCount, const std::function<int(int AId)>& ALineOf,
                const std::function<int()>& ADraw);
