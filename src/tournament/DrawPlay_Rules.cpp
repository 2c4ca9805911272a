/*
 * Small rules for playing a draw: how boxes fall into groups, why a match may not start, and the
 * positions and texts the play window shows.
 */
#include "tournament/DrawPlay_Rules.h"

#include "tournament/DrawSheet_Rules.h"

#include <algorithm>

// Numbers the boxes round by round, halving the matches per group each time. With 16 places and 2
// groups, boxes 1-8 get 1,1,1,1,2,2,2,2 and boxes 9-12 get 1,1,2,2; then one match per group is
// left, so boxes 13-15 keep 0.
std::vector<int> DrawGroupNumbers(int places, int groups) {
    std::vector<int> numbers(static_cast<size_t>(std::max(0, places - 1)), 0);
    const int r1 = places / 2;
    if (groups < 1 || r1 < 1) return numbers;
    int boundary = r1, step = r1 / 2, per = r1 / groups, base = 0;
    if (per < 1) return numbers;
    for (int i = 1; i <= places - 1; ++i) {
        numbers[static_cast<size_t>(i - 1)] = (i - base - 1) / per + 1;
        if (i == boundary) {
            per /= 2;
            base = i;
            boundary += step;
            step /= 2;
            if (per <= 1) break;  // one match per group: the group finals
        }
    }
    return numbers;
}

int FinalsOffset(int places) { return places - 2 - (FinalsBoxes - 1); }

// The match type is tested first, so a triples match is refused as such even when a player is
// missing too.
QString StartRefusal(int matchtype, int playerId1, int playerId2) {
    if (matchtype == 5) return QStringLiteral("Sorry, no support for triples matches yet !");
    if (playerId1 == 0 || playerId2 == 0) return QStringLiteral("Sorry, match not playable. One player is missing");
    if (playerId1 == ByePlayerId || playerId2 == ByePlayerId)
        return QStringLiteral("Sorry, a \"bye\" match is not playable :)");
    return {};
}

int GroupScrollTop(int group, int topA, int topB, int top0, int height0) {
    if (group <= 1) return 40;
    return (topB - top0) * (group - 1) + topB - topA - height0;
}

QString GameFormatText(int bestOfSets, int bestOfLegs) {
    return QStringLiteral("Best of sets: %1\r\nBest of legs: %2").arg(bestOfSets).arg(bestOfLegs);
}
