// The toss of all matches of a list: random by entry, or spread over teams.
#include <gtest/gtest.h>

#include "data/base/randomgen.h"
#include "tournament/lists/DrawList_Rules.h"

namespace {

TListTossRow row(int player, int opponent) { return TListTossRow{true, player, true, opponent}; }

} // namespace

TEST(TossRules, FewerThanTwoRowsTossNothing) {
    EXPECT_EQ(TossAllRows({row(1, 2)}, TTossMode::Random), std::vector<QString>{QString()});
    EXPECT_TRUE(TossAllRows({}, TTossMode::Team).empty());
}

TEST(TossRules, RandomTossFollowsTheSeededDrawsAndSkipsRowsMissingASide) {
    const std::vector<TListTossRow> rows{row(1, 2), row(3, 0), TListTossRow{true, 5, false, 0}, row(7, 8)};
    ksm::setRandomSeed(42);
    std::vector<QString> expected;
    for (int i = 0; i < 3; ++i) expected.push_back(ksm::randomInt(0, 99) % 2 == 1 ? "R" : "L");
    expected.insert(expected.begin() + 2, QString());  // the row without an opponent keeps its toss
    ksm::setRandomSeed(42);
    EXPECT_EQ(TossAllRows(rows, TTossMode::Random), expected);
}

TEST(TossRules, TeamTossGivesTheFirstThrowToTheTeamThatHadItLess) {
    // Teams 10 and 20: whoever wins the first draw, the next matches between
    // them go to the other team until the counts are equal again.
    ksm::setRandomSeed(7);
    const auto out = TossAllRows({row(10, 20), row(10, 20), row(20, 10), row(30, 10)}, TTossMode::Team);
    ASSERT_EQ(out.size(), 4u);
    const bool team10First = out[0] == "L";
    EXPECT_EQ(out[1], team10First ? "R" : "L");
    // Counts are equal again (1 each): row 3 is random, then team 30 (0) is
    // below team 10 whatever happened, so 30 throws first.
    EXPECT_EQ(out[3], "L");
}

TEST(TossRules, PlayersOfOneTeamLeaveItToTheRandomRule) {
    ksm::setRandomSeed(3);
    const bool first = ksm::randomInt(0, 99) % 2 == 1;
    ksm::setRandomSeed(3);
    const auto out = TossAllRows({row(4, 4), row(9, 9)}, TTossMode::Team);
    EXPECT_EQ(out[0], first ? "R" : "L");
}
