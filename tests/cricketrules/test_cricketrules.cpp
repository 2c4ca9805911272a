// The cricket board: marks, points, closing, the game shot, visits and legs.

#include "match/drtCricketRules.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using ksm::csLeft;
using ksm::csRight;
using ksm::TCricketBoard;

namespace {

class CricketRulesTest : public KsmTestBase {
protected:
    // `n` marks for a side on a target; the last change's result.
    ksm::TCricketChange add(int side, int target, int n = 1) {
        ksm::TCricketChange r;
        for (int i = 0; i < n; ++i) r = b.Add(side, TCricketBoard::IndexOf(target));
        return r;
    }
    // Closes every target of a side except `except` (0 for none).
    void closeAllBut(int side, int except) {
        for (int i = 0; i < ksm::kCricketTargetCount; ++i)
            if (TCricketBoard::Target(i) != except) add(side, TCricketBoard::Target(i), 3);
    }
    int at(int side, int target) const { return b.Count(side, TCricketBoard::IndexOf(target)); }
    TCricketBoard b;
};

TEST_F(CricketRulesTest, MarksBeyondThreeScoreTheTargetUntilBothSidesClosedIt) {
    struct Case {
        int target, marks, points, shown, left;
    } cases[] = {
        {20, 1, 0, 1, 41}, {20, 3, 0, 3, 39}, {20, 5, 40, 3, 39}, {15, 4, 15, 3, 39}, {25, 3, 0, 3, 39},
        {25, 4, 25, 3, 39}, {25, 6, 75, 3, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " x" << c.marks);
        b.Clear();
        add(csLeft, c.target, c.marks);
        const int i = TCricketBoard::IndexOf(c.target);
        EXPECT_EQ(b.Marks(csLeft, i), c.shown);
        EXPECT_EQ(b.Points(csLeft, i), c.points);
        EXPECT_EQ(b.TotalPoints(csLeft), c.points);
        EXPECT_EQ(b.Hits(csLeft), c.marks);
        EXPECT_EQ(b.Left(), c.left);
    }
}

TEST_F(CricketRulesTest, ADeadTargetRefusesFurtherMarksAndKeepsItsPoints) {
    add(csLeft, 20, 5);
    add(csRight, 20, 3);
    const int i = TCricketBoard::IndexOf(20);
    EXPECT_TRUE(b.Dead(i));
    EXPECT_TRUE(add(csLeft, 20).refused);
    EXPECT_TRUE(add(csRight, 20).refused);
    EXPECT_EQ(at(csLeft, 20), 5);
    EXPECT_EQ(at(csRight, 20), 3);
    EXPECT_EQ(b.TotalPoints(csLeft), 40);
    EXPECT_EQ(b.TotalPoints(csRight), 0);
    EXPECT_EQ(b.Left(), 36);

    // Taking a mark back is still recorded.
    EXPECT_FALSE(b.Remove(csLeft, i).refused);
    EXPECT_EQ(at(csLeft, 20), 4);
    EXPECT_EQ(b.TotalPoints(csLeft), 20);
    EXPECT_TRUE(b.Dead(i));
}

TEST_F(CricketRulesTest, RemovingFromNothingKeepsZero) {
    b.Remove(csRight, TCricketBoard::IndexOf(25));
    EXPECT_EQ(at(csRight, 25), 0);
    EXPECT_EQ(b.Hits(csRight), 0);
    EXPECT_EQ(b.Left(), ksm::kCricketOpenMarks);
}

TEST_F(CricketRulesTest, GameShotNeedsEveryTargetClosedAndAtLeastLevelPoints) {
    // A tie on points when the last target closes is a game shot.
    closeAllBut(csLeft, 25);
    EXPECT_FALSE(add(csLeft, 25, 2).gameShot);
    EXPECT_TRUE(add(csLeft, 25).gameShot);

    // A side that trails gets it only once a scoring mark brings it level.
    b.Clear();
    add(csLeft, 20, 4);  // left leads by 20
    closeAllBut(csRight, 16);
    add(csRight, 16, 2);
    EXPECT_FALSE(add(csRight, 16).gameShot);  // closed everything, trails 0 to 20
    EXPECT_FALSE(add(csRight, 16).gameShot);  // 16 to 20
    EXPECT_TRUE(add(csRight, 16).gameShot);   // 32 to 20
    // Taking a mark back drops it below level again.
    EXPECT_FALSE(b.Remove(csRight, TCricketBoard::IndexOf(16)).gameShot);  // 16 to 20
}

TEST_F(CricketRulesTest, VisitsCountDartsAndLegsChooseTheStarter) {
    b.EndVisit();
    b.EndVisit();
    EXPECT_EQ(b.Darts(csLeft), 3);
    EXPECT_EQ(b.Darts(csRight), 3);
    EXPECT_EQ(b.Throwing(), csLeft);

    b.HandTo(csRight);
    EXPECT_EQ(b.Darts(csLeft), 3);
    EXPECT_EQ(b.Throwing(), csRight);

    add(csRight, 20, 4);
    b.WinLeg(csRight);
    b.NewLeg();
    EXPECT_EQ(b.Throwing(), csRight);  // one leg played
    EXPECT_EQ(b.Darts(csLeft), 0);
    EXPECT_EQ(b.Hits(csRight), 0);
    EXPECT_EQ(b.Left(), ksm::kCricketOpenMarks);
    b.WinLeg(csLeft);
    b.NewLeg();
    EXPECT_EQ(b.Throwing(), csLeft);  // two legs played
    EXPECT_EQ(b.Legs(csLeft), 1);
    EXPECT_EQ(b.Legs(csRight), 1);

    b.HandTo(csRight);
    b.Clear();
    EXPECT_EQ(b.Legs(csLeft), 0);
    EXPECT_EQ(b.Legs(csRight), 0);
    EXPECT_EQ(b.Throwing(), csLeft);
}

} // namespace
