#pragma once
// The figures of the test scorer's large-type scoreboard worked out from the
// window's client size and the grids' counters, without any widget.

#include <QString>

namespace scoreboard {

// A size from the client: `extent` divided by `factor`, truncated and raised
// to the next even number, so that a pair of labels side by side splits it
// evenly.
int EvenPart(int extent, double factor);

// Side of a throw-order arrow: client width div 30 raised to the next even
// number when that is above 32, else 34.
int ArrowSide(int clientWidth);

// A side's average: points per dart, times 3 with the three-dart average,
// rounded to single precision; 0 when points or darts are 0 or less.
double SideAverage(int totalPoints, int totalDarts, bool threeDart);

// The notice before the deciding leg of a team match: the legs each side
// has won.
QString DecidingLegText(int legsEach);

} // namespace scoreboard
