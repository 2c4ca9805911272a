/*
 * Checks the random engine in its two modes: plain draws, which may repeat, and draws without
 * repeat, which use up the range and then return 0. The tests set the bounds, draw through draw()
 * and compare the values as a multiset, since the order is random. The engines take their values
 * from one shared generator, so tests that need a repeatable run seed it with setRandomSeed before
 * drawing.
 */
#include "data/base/randomgen.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

// Draws `count` values and returns them in order.
template <class Engine> std::vector<int> draw(Engine& e, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(e.Next());
    return values;
}

// A multiset drops the order but keeps duplicates, so a value drawn twice still fails a comparison
// that a set would let through.
std::multiset<int> asSet(const std::vector<int>& v) {
    return {v.begin(), v.end()};
}

// The usual set-up for a random order of low..high.
void noRepeatRange(TRandomEngine& e, int low, int high) {
    // From the fresh range 0..0, SetMin(1) first lifts both bounds to 1, then SetMax(8) widens the
    // range to 1..8.
    e.NoRepeat = true;
    e.SetMin(low);
    e.SetMax(high);
}

} // namespace

TEST(RandomEngine, NoRepeatGivesEveryValueOnceThenZero) {
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        ksm::setRandomSeed(seed);
        TRandomEngine e;
        noRepeatRange(e, 1, 8);
        const std::vector<int> values = draw(e, 8);
        EXPECT_EQ(asSet(values), (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "seed " << seed;
        // 0 lies outside 1..8, so here it can only mean that the range is used up; the second call
        // shows that this state lasts.
        EXPECT_EQ(e.Next(), 0);
        EXPECT_EQ(e.Next(), 0);
    }
}

TEST(RandomEngine, FreshEngineDrawsZero) {
    TKsmRandomEngine e;
    EXPECT_EQ(e.Min(), 0);
    EXPECT_EQ(e.Max(), 0);
    EXPECT_EQ(e.Remaining(), 0);
    EXPECT_EQ(e.Next(), 0); // no range yet: plain draw of 0..0
    e.NoRepeat = true;
    EXPECT_EQ(e.Next(), 0); // and with no repeat it is used up at once
    EXPECT_EQ(e.Remaining(), 0);
}

TEST(RandomEngine, BoundsFollowEachOther) {
    struct Step {
        bool isMin;
        int value;
    };
    // A bound that passes the other one drags it along: from 0..0, SetMin(10) gives 10..10, and
    // SetMax(5) then gives 5..5. A bound that stays within the range leaves the other alone, so
    // 2..6 with SetMin(4) becomes 4..6.
    struct Case {
        std::vector<Step> steps;
        int wantMin, wantMax;
    } cases[] = {
        {{{true, 10}, {false, 5}}, 5, 5},           {{{false, 5}, {true, 10}}, 10, 10},
        {{{true, -3}, {false, 3}}, -3, 3},          {{{false, -4}}, -4, -4},
        {{{true, 2}, {false, 6}, {true, 4}}, 4, 6},
    };
    for (const Case& c : cases) {
        TRandomEngine e;
        for (const Step& s : c.steps)
            s.isMin ? e.SetMin(s.value) : e.SetMax(s.value);
        EXPECT_EQ(e.Min(), c.wantMin);
        EXPECT_EQ(e.Max(), c.wantMax);
        // the range holds exactly Min..Max
        e.NoRepeat = true;
        std::multiset<int> want;
        for (int v = c.wantMin; v <= c.wantMax; ++v)
            want.insert(v);
        // For -3..3 this takes seven draws, and 0 must be among them exactly once as an ordinary
        // value.
        EXPECT_EQ(asSet(draw(e, c.wantMax - c.wantMin + 1)), want);
        EXPECT_EQ(e.Next(), 0);
    }
}

TEST(RandomEngine, PlainDrawsReachEveryValueAndStayInRange) {
    ksm::setRandomSeed(99);
    TRandomEngine e;
    e.SetMin(-2);
    e.SetMax(2);
    std::set<int> seen;
    // With five equally likely values, 500 draws miss a given one with a chance of 0.8 to the
    // power of 500, which is practically nil.
    for (int i = 0; i < 500; ++i) {
        const int v = e.Next();
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomEngine, WholeIntegerRangeStaysDefined) {
    TKsmRandomEngine e;
    e.SetMin(INT_MIN);
    e.SetMax(INT_MAX);
    // The range holds 4294967296 values, more than an int can express, so the count is reported as
    // INT_MAX.
    EXPECT_EQ(e.Remaining(), INT_MAX);
    e.NoRepeat = true;
    e.MarkUsed(INT_MAX);
    e.MarkUsed(INT_MIN);
    const std::vector<int> values = draw(e, 1000);
    const std::set<int> distinct(values.begin(), values.end());
    EXPECT_EQ(distinct.size(), values.size());
    EXPECT_EQ(distinct.count(INT_MAX) + distinct.count(INT_MIN), 0u);
}

TEST(RandomEngine, SameBoundKeepsMarksNewBoundClearsThem) {
    TKsmRandomEngine e;
    noRepeatRange(e, 1, 4);
    const int first = e.Next();
    // Marks a value other than the one just drawn, so exactly two of four are used. Marking the
    // drawn value again would leave three free.
    e.MarkUsed(first == 2 ? 3 : 2);
    ASSERT_EQ(e.Remaining(), 2);

    e.SetMin(1);
    e.SetMax(4);
    EXPECT_EQ(e.Remaining(), 2);

    // A changed bound starts over: 2..4 has all three values free, whatever was drawn or marked in
    // 1..4.
    e.SetMin(2);
    EXPECT_EQ(e.Remaining(), 3);
    EXPECT_EQ(asSet(draw(e, 3)), (std::multiset<int>{2, 3, 4}));

    // The draws above used up the range; Reset frees its three values again and keeps the bounds.
    e.Reset();
    EXPECT_EQ(e.Remaining(), 3);
}

// Marked values are not drawn, and marking by hand cannot upset the free
// count: a repeated mark, freeing a value never drawn and values outside the
// range are all left alone.
TEST(RandomEngine, MarksByHand) {
    struct Case {
        const char* what;
        std::vector<int> used, unused;
        int wantRemaining;
        std::multiset<int> wantDrawn;
    } cases[] = {
        {"one mark", {3}, {}, 3, {1, 2, 4}},
        {"repeated mark", {3, 3}, {}, 3, {1, 2, 4}},
        {"free a free value", {}, {2}, 4, {1, 2, 3, 4}},
        {"free twice after one mark", {2}, {2, 2}, 4, {1, 2, 3, 4}},
        {"outside the range", {0, 5, -1}, {9}, 4, {1, 2, 3, 4}},
        {"mark then free", {1, 4}, {4}, 3, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        TKsmRandomEngine e;
        noRepeatRange(e, 1, 4);
        // Marks go in before any value is freed. In "free twice after one mark" the count goes
        // from 4 to 3 and back to 4, and the second freeing must not raise it to 5.
        for (int v : c.used)
            e.MarkUsed(v);
        for (int v : c.unused)
            e.MarkUnused(v);
        EXPECT_EQ(e.Remaining(), c.wantRemaining) << c.what;
        EXPECT_EQ(asSet(draw(e, c.wantRemaining)), c.wantDrawn) << c.what;
        EXPECT_EQ(e.Remaining(), 0) << c.what;
        EXPECT_EQ(e.Next(), 0) << c.what;
    }
}

TEST(RandomEngine, FreedValueIsDrawnAgain) {
    TKsmRandomEngine e;
    noRepeatRange(e, 1, 4);
    const std::vector<int> all = draw(e, 4);
    // After four draws no value is free, so the freed one is the only possible result of the next
    // draw.
    e.MarkUnused(all[1]);
    EXPECT_EQ(e.Remaining(), 1);
    EXPECT_EQ(e.Next(), all[1]);
    EXPECT_EQ(e.Next(), 0);
}

TEST(RandomEngine, SameSeedGivesSameSequence) {
    // Builds fresh engines on each call and draws in both modes, 32 values without repeat and 16
    // plain ones from 0..1000, so the comparison covers both.
    auto run = [] {
        TKsmRandomEngine order;
        noRepeatRange(order, 1, 32);
        TRandomEngine plain;
        plain.SetMax(1000);
        std::vector<int> values = draw(order, 32);
        const std::vector<int> more = draw(plain, 16);
        values.insert(values.end(), more.begin(), more.end());
        return values;
    };
    ksm::setRandomSeed(2024);
    const std::vector<int> first = run();
    ksm::setRandomSeed(2024);
    EXPECT_EQ(run(), first);
    ksm::setRandomSeed(2025);
    EXPECT_NE(run(), first);
}

// Engines made one right after the other share the one generator and do not
// replay each other's values.
TEST(RandomEngine, EnginesMadeInQuickSuccessionDiffer) {
    std::vector<std::vector<int>> runs;
    for (int i = 0; i < 3; ++i) {
        TRandomEngine e;
        // The range is wide so that two runs of eight values practically never agree by chance.
        noRepeatRange(e, 1, 1000000);
        runs.push_back(draw(e, 8));
    }
    EXPECT_NE(runs[0], runs[1]);
    EXPECT_NE(runs[1], runs[2]);
    EXPECT_NE(runs[0], runs[2]);
}
