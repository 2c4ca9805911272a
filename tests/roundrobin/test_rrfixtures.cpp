// The circle method: the worked tables and the properties of every size, for
// the rounds of a group (2 to 72 players) and for the order of play of a
// single-round group, which deals the same rounds up to 36 lines.
#include "tournament/roundrobin/RoundRobinFixtures.h"
#include "tournament/roundrobin/RRschedRules.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using Pair = std::pair<int, int>;
using Rounds = std::vector<TFixtureRound>;

struct Pairings {
    const char* name;
    Rounds (*rounds)(int);
    int most;  // the largest group it deals
};

const Pairings kPairings[] = {
    {"group rounds", RoundRobinPairings, RRMaxGroupPlayers},
    {"order of play", OrderOfPlayPairings, RRPairingMaxLines},
};

}  // namespace

TEST(RRFixtures, WorkedTables) {
    const int bye = RRRestingPlayer;
    const Rounds three{{{1, 2}, {3, bye}}, {{3, 1}, {2, bye}}, {{2, 3}, {1, bye}}};
    const Rounds four{{{1, 2}, {4, 3}}, {{3, 1}, {2, 4}}, {{2, 3}, {4, 1}}};
    const Rounds five{{{1, 4}, {2, 3}, {5, bye}},
                      {{5, 3}, {1, 2}, {4, bye}},
                      {{4, 2}, {5, 1}, {3, bye}},
                      {{3, 1}, {4, 5}, {2, bye}},
                      {{2, 5}, {3, 4}, {1, bye}}};
    for (const Pairings& p : kPairings) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.rounds(3), three);
        EXPECT_EQ(p.rounds(4), four);
        EXPECT_EQ(p.rounds(5), five);
    }
}

TEST(RRFixtures, EveryPairingOnceAndNobodyTwiceInARound) {
    for (const Pairings& p : kPairings) {
        for (int n = 2; n <= p.most; ++n) {
            SCOPED_TRACE(testing::Message() << p.name << ", " << n << " players");
            const Rounds rs = p.rounds(n);
            ASSERT_EQ(static_cast<int>(rs.size()), n % 2 == 0 ? n - 1 : n);
            std::set<Pair> met;
            std::vector<int> rests(static_cast<size_t>(n) + 1, 0);
            for (const auto& round : rs) {
                std::set<int> seen;
                for (auto [a, b] : round) {
                    EXPECT_TRUE(seen.insert(a).second) << a << " twice in a round";
                    if (b == RRRestingPlayer) {
                        ++rests[static_cast<size_t>(a)];
                        continue;
                    }
                    EXPECT_TRUE(seen.insert(b).second) << b << " twice in a round";
                    EXPECT_NE(a, b);
                    EXPECT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second) << a << "-" << b;
                }
                EXPECT_EQ(static_cast<int>(seen.size()), n) << "everybody plays or rests each round";
                EXPECT_LE(round.size(), size_t(RRMaxFixturePairs));
            }
            EXPECT_EQ(static_cast<int>(met.size()), n * (n - 1) / 2);
            for (int player = 1; player <= n; ++player)
                EXPECT_EQ(rests[static_cast<size_t>(player)], n % 2) << "rests of " << player;
        }
    }
}

TEST(RRFixtures, OutsideItsSizesTheTableStaysEmpty) {
    for (const Pairings& p : kPairings)
        for (int n : {-1, 0, 1, p.most + 1, 200}) EXPECT_TRUE(p.rounds(n).empty()) << p.name << ": " << n;
}

// The order of play of a single-round group deals the same rounds as the
// multi-round order of play, up to the most lines it deals.
TEST(RRFixtures, TheOrderOfPlayDealsTheSameRoundsUpToItsLimit) {
    for (int n : {2, 3, 4, 35, RRPairingMaxLines}) EXPECT_EQ(OrderOfPlayPairings(n), RoundRobinPairings(n)) << n;
}
