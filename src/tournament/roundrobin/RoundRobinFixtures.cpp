#include "tournament/roundrobin/RoundRobinFixtures.h"

#include <algorithm>
#include <vector>

void GenerateFixtures(int N, TFixtureTable& Table) {
    for (auto& round : Table)
        round.fill({0, 0});
    if (N < 2 || N > RRMaxGroupPlayers) return;
    std::vector<int> a(static_cast<size_t>(N) + 1);  // 1-based ring
    for (int i = 1; i <= N; ++i)
        a[static_cast<size_t>(i)] = i;
    const int h = (N - 1) / 2;
    const bool even = N % 2 == 0;
    const int rounds = even ? N - 1 : N;
    const int last = even ? N - 2 : N - 1;
    const int ring = even ? N - 1 : N;
    for (int k = 1; k <= rounds; ++k) {
        auto& pairs = Table[static_cast<size_t>(k - 1)];
        size_t p = 0;
        for (int i = 1; i <= h; ++i)
            pairs[p++] = {a[static_cast<size_t>(i)], a[static_cast<size_t>(last + 1 - i)]};
        if (even) {
            const int end = a[static_cast<size_t>(N - 1)];
            pairs[p++] = k % 2 == 0 ? std::make_pair(end, N) : std::make_pair(N, end);
        } else {
            pairs[p++] = {a[static_cast<size_t>(N)], RRRestingPlayer};
        }
        std::rotate(a.begin() + 1, a.begin() + ring, a.begin() + ring + 1);
    }
}
