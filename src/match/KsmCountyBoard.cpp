#include "match/KsmCountyBoard.h"

QString NextCountyMatchText(int setsPlayed, int bestOfSets, const QString& leftName, const QString& rightName) {
    if (setsPlayed >= bestOfSets) return {};
    // Positions 1..12: the players of set n + 1 (set 1's come with the start).
    if (setsPlayed >= 1 && setsPlayed < kCountyPlayersMax)
        return leftName + QStringLiteral(" v ") + rightName;
    return QStringLiteral("MATCH END");
}

QString CountyBoardScrollText(const QString& next) {
    if (next.size() < 6) return {};
    const QString item = QStringLiteral("NEXT MATCH: ") + next;
    return item + QStringLiteral("     ") + item;
}
