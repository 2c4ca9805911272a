/*
 * Checks a typed score against the format of its match and words the refusal. Both checks let 0-0
 * through first, then compare the higher and lower score, so it does not matter which side won;
 * the message is built only once the score has failed.
 */
#include "tournament/MatchResult_Rules.h"

#include "tournament/knockout/DrawSheet_Rules.h"

#include <algorithm>

namespace {

QString Score(int a, int b) { return QStringLiteral("%1-%2").arg(a).arg(b); }

QString Count(int n, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

QString KnockoutResultRefusal(int bestOfLegs, int bestOfSets, int legs1, int legs2) {
    if (legs1 == 0 && legs2 == 0) return {};
    const bool sets = bestOfSets > 0;
    const int bestOf = sets ? bestOfSets : bestOfLegs;
    // The threshold counts sets when bestOfSets is above 0 and legs otherwise, the same choice
    // that picks the words below.
    const int need = WinningThreshold(bestOfLegs, bestOfSets);
    const int winner = std::max(legs1, legs2), loser = std::min(legs1, legs2);
    // The winner must hit the threshold exactly, since play stops there: with 3 needed, 3-2 passes
    // while 4-2, 3-3 and 3--1 are refused.
    if (loser >= 0 && winner == need && loser < need) return {};
    const QString one = sets ? QStringLiteral("set") : QStringLiteral("leg");
    const QString many = sets ? QStringLiteral("sets") : QStringLiteral("legs");
    const QString format = bestOf > 0 ? QStringLiteral("a match played best of %1").arg(Count(bestOf, one, many))
                                      : QStringLiteral("this match");
    return QStringLiteral("%1 is not a possible result of %2: the winner needs %3, the loser fewer.")
        .arg(Score(legs1, legs2), format, Count(need, one, many));
}

QString RoundRobinResultRefusal(int bestOf, bool playBestOf, int legs1, int legs2) {
    if (legs1 == 0 && legs2 == 0) return {};
    // A format of 0 or less is treated as a single leg.
    bestOf = std::max(1, bestOf);
    const int winner = std::max(legs1, legs2), loser = std::min(legs1, legs2);
    const QString legs = Count(bestOf, QStringLiteral("leg"), QStringLiteral("legs"));
    if (!playBestOf) {
        if (loser >= 0 && legs1 + legs2 == bestOf) return {};
        return QStringLiteral("%1 is not a possible result of a match of %2, all played: the two sides' legs add up "
                              "to %3.")
            .arg(Score(legs1, legs2), legs)
            .arg(bestOf);
    }
    const int need = bestOf / 2 + 1;
    const bool even = bestOf % 2 == 0;
    // The sum only matters for an even best of: with 6 legs 4 are needed, so 4-2 passes but 4-3
    // would take a seventh leg. With 5 legs the closest win, 3-2, already fits.
    const bool won = loser >= 0 && winner == need && loser < need && legs1 + legs2 <= bestOf;
    // Best of 6 may end 3-3; an odd number has no level score, hence the test on even.
    const bool drawn = even && legs1 == bestOf / 2 && legs2 == bestOf / 2;
    if (won || drawn) return {};
    QString text = QStringLiteral("%1 is not a possible result of a match played best of %2: the winner needs %3, "
                                  "the loser fewer")
                       .arg(Score(legs1, legs2), legs, Count(need, QStringLiteral("leg"), QStringLiteral("legs")));
    if (even) text += QStringLiteral(", and no more than %1 are played; a draw is %2").arg(legs, Score(bestOf / 2, bestOf / 2));
    return text + QLatin1Char('.');
}
