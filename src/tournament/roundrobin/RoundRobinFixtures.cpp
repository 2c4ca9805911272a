/*
 * Builds the fixture rounds by pairing opposite ends of a ring of player numbers and turning the
 * ring one place after each round.
 */
#include "tournament/roundrobin/RoundRobinFixtures.h"

#include <algorithm>

std::vector<TFixtureRound> RoundRobinPairings(int N) {
    std::vector<TFixtureRound> rounds;
    if (N < 2 || N > RRMaxGroupPlayers) return rounds;
    std::vector<int> a(static_cast<size_t>(N) + 1);  // 1-based ring
    for (int i = 1; i <= N; ++i)
        a[static_cast<size_t>(i)] = i;
    // For N = 5, h is 2 and last is 4: round one pairs 1-4 and 2-3, and 5 rests.
    const int h = (N - 1) / 2;
    const bool even = N % 2 == 0;
    const int count = even ? N - 1 : N;
    const int last = even ? N - 2 : N - 1;
    const int ring = even ? N - 1 : N;
    rounds.reserve(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k) {
        TFixtureRound& pairs = rounds.emplace_back();
        pairs.reserve(static_cast<size_t>(h) + 1);
        for (int i = 1; i <= h; ++i)
            pairs.emplace_back(a[static_cast<size_t>(i)], a[static_cast<size_t>(last + 1 - i)]);
        if (even) {
            const int end = a[static_cast<size_t>(N - 1)];
            pairs.push_back(k % 2 == 0 ? std::make_pair(end, N) : std::make_pair(N, end));
        } else {
            pairs.emplace_back(a[static_cast<size_t>(N)], RRRestingPlayer);
        }
        // Moves the last ring entry to the front, 1 2 3 to 3 1 2 for N = 4; with N even, player N
        // stays outside the turn.
        std::rotate(a.begin() + 1, a.begin() + ring, a.begin() + ring + 1);
    }
    return rounds;
}
