/*
 * Stateless sizing, average and wording helpers for a scoreboard.
 */
#include "match/drtScoreObjects.h"

#include "match/KsmVisitAverage.h"
#include "data/base/drtUtils_Text.h"

namespace scoreboard {

int EvenPart(int extent, double factor) {
    // Guards the division below; a zero or negative factor gives size 0.
    if (factor <= 0) return 0;
    const int v = static_cast<int>(extent / factor);
    return v % 2 == 0 ? v : v + 1;
}

int ArrowSide(int clientWidth) {
    const int n = clientWidth / 30;
    // Widths below 990 end here; 990 gives 33, raised to the same 34.
    if (n <= 32) return 34;
    return n % 2 == 0 ? n : n + 1;
}

double SideAverage(int totalPoints, int totalDarts, bool threeDart) {
    // The detour through float drops the extra double digits.
    return static_cast<double>(static_cast<float>(VisitAverage(totalPoints, totalDarts, threeDart)));
}

QString DecidingLegText(int legsEach) {
    return QStringLiteral("The score is now %1 all. There will be a deciding leg !")
        .arg(CountText(legsEach, QStringLiteral("leg"), QStringLiteral("legs")));
}

} // namespace scoreboard
