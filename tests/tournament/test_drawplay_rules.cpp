// The rules of playing a draw and of planning its boards and times: group
// numbers, the finals offset, the start refusals, the round list, the plan
// of a board group, time steps, session ranges and what saving writes.
#include "tournament/knockout/BoardTime_Rules.h"
#include "tournament/knockout/DrawPlay_Rules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Both ends are included. The vector's operator[] does not check its index, so `to` must be below
// got.size(); the size is asserted before the first call for that reason.
void ExpectGroups(const std::vector<int>& got, int from, int to, int group) {
    for (int i = from; i <= to; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], group) << "box " << i;
}

} // namespace

TEST(DrawPlayRules, GroupNumbersOfA64DrawFollowTheRoundsUntilTheGroupFinals) {
    // A draw of 64 has 32+16+8+4+2+1 = 63 boxes, numbered 0 to 62 round by round. Each round is
    // split evenly among the groups: with 2 groups the first round gives 16 boxes each, the second
    // 8, then 4, then 2. Boxes 60 and 61 would leave one match per group, so from there on the
    // number is 0.
    const std::vector<int> two = DrawGroupNumbers(64, 2);
    ASSERT_EQ(two.size(), 63u);
    ExpectGroups(two, 0, 15, 1);
    ExpectGroups(two, 16, 31, 2);
    ExpectGroups(two, 32, 39, 1);
    ExpectGroups(two, 40, 47, 2);
    ExpectGroups(two, 48, 51, 1);
    ExpectGroups(two, 52, 55, 2);
    ExpectGroups(two, 56, 57, 1);
    ExpectGroups(two, 58, 59, 2);
    ExpectGroups(two, 60, 62, 0);

    // With 4 groups the numbering ends a round earlier: 32, 16 and 8 matches give 8, 4 and 2 per
    // group, and the next round's 4 matches would give just one.
    const std::vector<int> four = DrawGroupNumbers(64, 4);
    for (int g = 0; g < 4; ++g) ExpectGroups(four, g * 8, g * 8 + 7, g + 1);
    for (int g = 0; g < 4; ++g) ExpectGroups(four, 32 + g * 4, 32 + g * 4 + 3, g + 1);
    ExpectGroups(four, 56, 62, 0);  // the group finals (48-55 are 2 per group) keep 0 from 56 on
    ExpectGroups(four, 48, 49, 1);

    // More groups than first-round matches, or none: nothing numbered, no division by zero.
    EXPECT_EQ(DrawGroupNumbers(64, 64), std::vector<int>(63, 0));
    EXPECT_EQ(DrawGroupNumbers(64, 0), std::vector<int>(63, 0));
}

TEST(DrawPlayRules, FinalsOffsetAndStartRefusals) {
    // The offset is places minus 32, the index where the last 31 boxes begin (16+8+4+2+1). Adding
    // 30 therefore gives the final: 32+30 = 62 in a draw of 64.
    EXPECT_EQ(FinalsOffset(64), 32);
    EXPECT_EQ(FinalsOffset(128) + 3, 99);
    EXPECT_EQ(FinalsOffset(2048), 2016);
    EXPECT_EQ(FinalsOffset(64) + 30, 62);

    struct Case {
        int matchtype, id1, id2;
        const char* text;
    };
    // The rows also fix the order of the checks. Triples are refused before a missing player is
    // noticed (5, 0, 2), and a missing player before a bye (kByeId against 0). An empty text means
    // the match may start.
    const Case cases[] = {
        {5, 1, 2, "Sorry, no support for triples matches yet !"},
        {5, 0, 2, "Sorry, no support for triples matches yet !"},
        {0, 0, 2, "Sorry, match not playable. One player is missing"},
        {0, 2, 0, "Sorry, match not playable. One player is missing"},
        {0, kByeId, 0, "Sorry, match not playable. One player is missing"},
        {1, kByeId, 3, "Sorry, a \"bye\" match is not playable :)"},
        {0, 3, kByeId, "Sorry, a \"bye\" match is not playable :)"},
        {4, 3, 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartRefusal(c.matchtype, c.id1, c.id2), QString::fromUtf8(c.text)) << c.matchtype << c.id1 << c.id2;
    EXPECT_EQ(GameFormatText(3, 5), QStringLiteral("Best of sets: 3\r\nBest of legs: 5"));
}

TEST(BoardTimeRules, RoundListDefaultGroupsAndArrows) {
    // Rounds are numbered from the largest draw, 2048, down, so the final is R11 whatever the
    // size. Halving 2048 six times gives 32, hence a draw of 32 starts at R7 and has five rounds.
    const std::vector<TPlanRound> r32 = PlanRounds(dr32);
    ASSERT_EQ(r32.size(), 5u);
    EXPECT_EQ(r32[0].Text, QStringLiteral("R7 - 16 matches - Last 32"));
    EXPECT_EQ(r32[0].Matches, 16);
    EXPECT_EQ(r32[4].Text, QStringLiteral("R11 - 1 match - Final"));
    EXPECT_EQ(PlanRounds(dr8)[0].Text, QStringLiteral("R9 - 4 matches - Quarter-finals"));
    EXPECT_EQ(PlanRounds(dr2048)[0].Text, QStringLiteral("R1 - 1024 matches - Last 2048"));

    // These sizes fit one group per 16 places, but no fewer than 2: 128 gives 8, while 8 and 16
    // still give 2.
    const std::pair<int, int> groups[] = {{8, 2}, {16, 2}, {32, 2}, {64, 4}, {128, 8}, {2048, 128}};
    for (const auto& [places, g] : groups) EXPECT_EQ(DefaultBoardGroups(places), g) << places;

    int g = 2;
    QList<int> seen;
    // Each result is fed into the next step, so this checks repeated clicks: the count doubles up
    // and halves down, and stays put at the limits 512 and 2.
    for (int i = 0; i < 3; ++i) seen << (g = StepGroups(g, true));
    EXPECT_EQ(seen, (QList<int>{4, 8, 16}));
    EXPECT_EQ(StepGroups(512, true), 512);
    EXPECT_EQ(StepGroups(2, false), 2);
    EXPECT_EQ(StepGroups(16, false), 8);

    EXPECT_EQ(SessionsAfterStep(3, true), 4);
    EXPECT_EQ(SessionsAfterStep(3, false), 2);
    EXPECT_EQ(SessionsAfterStep(2, true), 2);
    EXPECT_EQ(SessionStartHour(1), 11);
    EXPECT_EQ(SessionStartHour(2), 15);
    EXPECT_EQ(SessionStartHour(3), 11);
    EXPECT_EQ(SessionStartHour(4), 15);

    // Stepping wraps around midnight in both directions: 23:50 plus 20 minutes is 00:10, and the
    // step back gives 23:50 again.
    EXPECT_EQ(TimeText(StepTime(QTime(23, 50), true, 20)), QStringLiteral("00:10"));
    EXPECT_EQ(TimeText(StepTime(QTime(0, 10), false, 20)), QStringLiteral("23:50"));
}

TEST(BoardTimeRules, PlanOfOneBoardGroup) {
    // The plan covers one group's share, 16 / 2 = 8 matches. Matches on different boards share a
    // start time, and the clock moves on 20 minutes once both boards are taken: 1 and 2 at 11:00,
    // 3 and 4 at 11:20.
    const std::vector<TPlanRow> plan = BuildPlan(16, 2, 2, QTime(11, 0), 20);
    const std::vector<std::tuple<int, int, const char*>> expected = {
        {1, 1, "11:00"}, {2, 2, "11:00"}, {3, 1, "11:20"}, {4, 2, "11:20"},
        {5, 1, "11:40"}, {6, 2, "11:40"}, {7, 1, "12:00"}, {8, 2, "12:00"}};
    // The loop below indexes `expected` by the plan's size, so a longer plan must stop the test
    // here.
    ASSERT_EQ(plan.size(), expected.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].Match, std::get<0>(expected[i]));
        EXPECT_EQ(plan[i].Board, std::get<1>(expected[i]));
        EXPECT_EQ(plan[i].Time, QString::fromLatin1(std::get<2>(expected[i])));
    }
    EXPECT_TRUE(BuildPlan(1, 2, 2, QTime(11, 0), 20).empty());  // the final with 2 groups
}

TEST(BoardTimeRules, SessionRanges) {
    struct Case {
        int places, round, sessions, session, first, last;
    };
    // First and last are match numbers counted from 1 through the whole draw, both included. Round
    // 2 of 32 starts at 17, behind the 16 first-round matches. Four sessions of 64 get 32 / 4 = 8
    // matches each, so the third has 17 to 24. With 3 sessions the first takes the whole round, 1
    // to 16.
    const Case cases[] = {
        {32, 1, 1, 1, 1, 16}, {32, 1, 2, 1, 1, 8},  {32, 1, 2, 2, 9, 16},  {32, 2, 1, 1, 17, 24},
        {64, 1, 4, 1, 1, 8},  {64, 1, 4, 2, 9, 16}, {64, 1, 4, 3, 17, 24}, {64, 1, 4, 4, 25, 32},
        {32, 1, 3, 1, 1, 16},
    };
    for (const Case& c : cases) {
        const TMatchRange r = SessionRange(c.places, c.round, c.sessions, c.session);
        EXPECT_EQ(r.First, c.first) << c.places << " " << c.round << " " << c.sessions << " " << c.session;
        EXPECT_EQ(r.Last, c.last) << c.places << " " << c.round << " " << c.sessions << " " << c.session;
    }
}

TEST(BoardTimeRules, SavingSkipsByesAndNumbersBoardsByGroup) {
    TSaveRequest r;
    r.Places = 32;
    r.Round = 1;
    r.Boards = 2;
    r.FirstBoard = 1;
    // The grid holds the 8 rows of one board group, yet 16 matches are saved: the second group
    // reads the same times from the top again.
    for (const TPlanRow& p : BuildPlan(16, 2, 2, QTime(11, 0), 20)) r.GridTimes << p.Time;
    // The callbacks are given box indexes counted from 0, while match numbers count from 1, so box
    // 2 is match 3.
    const std::set<int> byes{2};  // match 3 is a bye match
    const std::vector<TMatchPlan> plan =
        PlanSave(r, [&](int box) { return byes.count(box) > 0; }, [](int) { return QStringLiteral("00:00"); });
    ASSERT_EQ(plan.size(), 16u);
    EXPECT_TRUE(plan[2].Bye);
    EXPECT_EQ(plan[2].Board, QStringLiteral("-"));
    EXPECT_EQ(plan[2].Time, QStringLiteral("-"));
    // The match after the bye takes the board and row the bye did not use.
    EXPECT_EQ(plan[3].Board, QStringLiteral("1"));
    // Matches 1 and 2 use the two 11:00 rows and the bye uses none, so match 4 gets the third row,
    // 11:20 on board 1.
    EXPECT_EQ(plan[3].Time, QStringLiteral("11:20"));
    EXPECT_EQ(plan[0].Board, QStringLiteral("1"));
    EXPECT_EQ(plan[1].Board, QStringLiteral("2"));
    // Match 9 opens the second board group: boards 3 and 4 from the first row.
    EXPECT_EQ(plan[8].Board, QStringLiteral("3"));
    EXPECT_EQ(plan[8].Time, QStringLiteral("11:00"));
    EXPECT_EQ(plan[9].Board, QStringLiteral("4"));
}

TEST(BoardTimeRules, SecondRoundOfOneGroupReadsNoBoxPastTheDraw) {
    for (const int places : {16, 32}) {
        TSaveRequest r;
        r.Places = places;
        r.Round = 2;
        r.Boards = 2;
        r.SheetGroups = 1;
        // The second round has a quarter as many matches as the draw has places: 4 for 16 and 8
        // for 32. One sheet group means the grid covers all of them.
        const int m = places / 4;
        for (const TPlanRow& p : BuildPlan(m, 2, 2, QTime(11, 0), 20)) r.GridTimes << p.Time;
        std::set<int> read;
        const std::vector<TMatchPlan> plan = PlanSave(
            r, [](int) { return false; },
            [&](int box) {
                // The time callback records each box it is asked for, so that the test can check
                // the indexes PlanSave reads and not just its result.
                read.insert(box);
                return QStringLiteral("11:00");
            });
        ASSERT_EQ(static_cast<int>(plan.size()), m) << places;
        // A draw has places - 1 boxes counted from 0, so the last is places - 2: box 14 in a draw
        // of 16.
        for (const int box : read) EXPECT_LE(box, places - 2) << places;
        // Match numbers run on from the first round: a draw of 16 has 8 matches there, so the
        // second round opens with match 9.
        EXPECT_EQ(plan.front().Match, places / 2 + 1);
        EXPECT_EQ(plan.front().Time, QStringLiteral("11:00"));
    }
}
