// The circle method: the worked tables and the properties of every size.
#include "tournament/roundrobin/RoundRobinFixtures.h"
#include "tournament/roundrobin/RRschedRules.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

using Pair = std::pair<int, int>;

std::vector<std::vector<Pair>> rounds(int n) {
    std::vector<std::vector<Pair>> out;
    for (const auto& round : RoundRobinPairings(n)) {
        std::vector<Pair> pairs;
        for (const Pair& p : round)
            if (p != Pair{0, 0}) pairs.push_back(p);
        if (!pairs.empty()) out.push_back(pairs);
    }
    return out;
}

}  // namespace

TEST(RRFixtures, FourPlayers) {
    const std::vector<std::vector<Pair>> expected{{{1, 2}, {4, 3}}, {{3, 1}, {2, 4}}, {{2, 3}, {4, 1}}};
    EXPECT_EQ(rounds(4), expected);
}

TEST(RRFixtures, FivePlayersWithTheRestingPlayer) {
    const int bye = RRRestingPlayer;
    const std::vector<std::vector<Pair>> expected{{{1, 4}, {2, 3}, {5, bye}},
                                                  {{5, 3}, {1, 2}, {4, bye}},
                                                  {{4, 2}, {5, 1}, {3, bye}},
                                                  {{3, 1}, {4, 5}, {2, bye}},
                                                  {{2, 5}, {3, 4}, {1, bye}}};
    EXPECT_EQ(rounds(5), expected);
}

TEST(RRFixtures, EveryPairingOnceAndNobodyTwiceInARound) {
    for (int n : {2, 3, 6, 7, 71, 72}) {
        const auto rs = rounds(n);
        EXPECT_EQ(static_cast<int>(rs.size()), n % 2 == 0 ? n - 1 : n) << n;
        std::set<Pair> met;
        std::vector<int> rests(static_cast<size_t>(n) + 1, 0);
        for (const auto& round : rs) {
            std::set<int> seen;
            for (auto [a, b] : round) {
                EXPECT_TRUE(seen.insert(a).second) << n << ": " << a << " twice in a round";
                if (b == RRRestingPlayer) {
                    ++rests[static_cast<size_t>(a)];
                    continue;
                }
                EXPECT_TRUE(seen.insert(b).second) << n << ": " << b << " twice in a round";
                EXPECT_NE(a, b);
                EXPECT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second) << n << ": " << a << "-" << b;
            }
            EXPECT_LE(round.size(), size_t(RRMaxFixturePairs));
        }
        EXPECT_EQ(static_cast<int>(met.size()), n * (n - 1) / 2) << n;
        for (int p = 1; p <= n; ++p)
            EXPECT_EQ(rests[static_cast<size_t>(p)], n % 2) << n << ": rests of " << p;
    }
}

TEST(RRFixtures, OutsideTwoToSeventyTwoTheTableStaysEmpty) {
    for (int n : {-1, 0, 1, 73, 200})
        EXPECT_TRUE(rounds(n).empty()) << n;
}

// The order of play of a single-round group deals the same rounds as the
// multi-round order of play, up to the most lines it deals.
TEST(RRFixtures, TheOrderOfPlayDealsTheSameRoundsUpToItsLimit) {
    struct Case {
        int n;
        bool dealt;
    };
    for (const Case c : {Case{2, true}, {3, true}, {4, true}, {35, true}, {36, true}, {37, false}, {72, false}}) {
        SCOPED_TRACE(c.n);
        const auto rounds = OrderOfPlayPairings(c.n);
        if (c.dealt) EXPECT_EQ(rounds, RoundRobinPairings(c.n));
        else EXPECT_TRUE(rounds.empty());
    }
}
