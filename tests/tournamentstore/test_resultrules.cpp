// Which typed results a match's format makes possible: knock-out boxes in
// legs or sets, round-robin matches played best of (with draws in an even
// best of) or with every leg played.
#include "tournament/MatchResult_Rules.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of typed results through the two refusal functions, which return an empty text for a
// possible result and a reason for any other. The knock-out rule takes best-of numbers for legs
// and for sets, while the round-robin rule takes one number and a switch between best of and
// playing all legs.
TEST(ResultRules, KnockoutResults) {
    struct Case {
        int bestOfLegs, bestOfSets, legs1, legs2;
        bool possible;
    };
    // The winner needs more than half: 3 of best of 5, and also 3 of best of 4, so 2-2 is refused.
    // With a number of sets given the result counts sets, so 2-1 fits best of 3. An unplayed 0-0
    // is accepted.
    const Case cases[] = {
        {5, 0, 3, 1, true},  {5, 0, 0, 3, true},  {5, 0, 3, 2, true},  {5, 0, 0, 0, true},
        {5, 0, 3, 3, false}, {5, 0, 4, 1, false}, {5, 0, 2, 1, false}, {5, 0, -1, 3, false},
        {4, 0, 3, 1, true},  {4, 0, 2, 2, false}, {4, 0, 3, 2, true},  {1, 0, 1, 0, true},
        {5, 3, 2, 1, true},  {5, 3, 3, 1, false}, {5, 3, 2, 2, false}, {0, 0, 1, 0, true},
        {0, 0, 2, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KnockoutResultRefusal(c.bestOfLegs, c.bestOfSets, c.legs1, c.legs2).isEmpty(), c.possible)
            << c.legs1 << "-" << c.legs2 << " of " << c.bestOfLegs << "/" << c.bestOfSets;
    EXPECT_EQ(KnockoutResultRefusal(1, 0, 2, 0),
              QStringLiteral("2-0 is not a possible result of a match played best of 1 leg: the winner needs 1 leg, "
                             "the loser fewer."));
    // Without a format one leg wins, and the message leaves out the "best of" part.
    EXPECT_EQ(KnockoutResultRefusal(0, 0, 2, 0),
              QStringLiteral("2-0 is not a possible result of this match: the winner needs 1 leg, the loser fewer."));
}

TEST(ResultRules, RoundRobinResults) {
    struct Case {
        int bestOf;
        bool playBestOf;
        int legs1, legs2;
        bool possible;
    };
    // An even best of can end level, so 2-2 of 4 passes, but 3-2 is refused because it needs a
    // fifth leg. With all legs played the two numbers must add up to the full count: 4-1 of 5
    // passes, 3-1 does not.
    const Case cases[] = {
        {5, true, 3, 2, true},   {5, true, 1, 3, true},  {5, true, 0, 0, true},   {5, true, 3, 3, false},
        {5, true, 2, 2, false},  {5, true, 4, 1, false}, {5, true, 2, 1, false},  {4, true, 2, 2, true},
        {4, true, 3, 1, true},   {4, true, 3, 2, false}, {4, true, 1, 1, false},  {5, false, 3, 2, true},
        {5, false, 4, 1, true},  {5, false, 3, 1, false}, {4, false, 2, 2, true}, {4, false, 2, 1, false},
        {5, true, 3, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundRobinResultRefusal(c.bestOf, c.playBestOf, c.legs1, c.legs2).isEmpty(), c.possible)
            << c.legs1 << "-" << c.legs2 << " of " << c.bestOf << (c.playBestOf ? " best of" : " all legs");
}

} // namespace
