/*
 * Works out from a draw type ordinal what the set-up dialog shows, each function on its own and
 * without shared state. Ordinals outside 0 to 8 give empty text, no choices, one group or a bye
 * limit of 0.
 */
#include "tournament/knockout/NewTournament_Rules.h"

#include "tournament/knockout/DrawSheet_Rules.h"

#include <algorithm>

QString SetupRoundCaption(int drawType, int round) {
    if (!IsDrawType(drawType)) return {};
    const int rounds = DrawRounds(static_cast<TDrawType>(drawType));
    if (round < 1 || round > rounds) return {};
    const int fromFinal = rounds - round;
    // With 32 places round 2 is three rounds before the final and stays "Round 2"; with 16 it
    // takes its name.
    const QString name = round == 1 || (round == 2 && fromFinal >= 3) ? QStringLiteral("Round %1").arg(round) : RoundName(fromFinal);
    return name + QStringLiteral(" - Best of ");
}

int SetupDefaultGroups(int drawType) {
    return IsDrawType(drawType) ? std::max(1, DrawSize(drawType) / 32) : 1;
}

std::vector<TGroupChoice> SetupGroupChoices(int drawType) {
    if (!IsDrawType(drawType) || drawType < dr32) return {};
    const int pre = SetupDefaultGroups(drawType);
    std::vector<int> counts;
    // Halving starts at 128 places: 32 places offer 1 and 2 groups, 64 offer 2 and 4, 128 offer 2,
    // 4 and 8.
    if (drawType >= dr128) counts.push_back(pre / 2);
    counts.push_back(pre);
    counts.push_back(pre * 2);
    std::vector<TGroupChoice> choices;
    for (const int n : counts)
        choices.push_back({n, n == 1 ? QStringLiteral("1 group") : QStringLiteral("%1 groups").arg(n)});
    return choices;
}

int SetupByeLimit(int drawType) { return DrawSize(drawType) / 2; }

int SetupNextSessions(int current, bool up) {
    int next = std::clamp(current + (up ? 1 : -1), 1, 4);
    if (next == 3) next = up ? 4 : 2;
    return next;
}
