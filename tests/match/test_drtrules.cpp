/*
 * Checks the rules for legal visits and outshots, the order of throwing and the darts a checkout
 * needs, with tables of values chosen around the borders. The two validity checks answer in two
 * ways, by result and by prompt, so their loops clear the prompts for each value and compare both.
 * The value streamed into an expectation names the failing row.
 */
#include "match/ScGridRules.h"
#include "match/drtRules.h"
#include "support/TestEnv.h"

class DrtRulesTest : public KsmTestBase {};

TEST_F(DrtRulesTest, VisitScoresAndTheirMessages) {
    struct Case {
        int value;
        bool allowZero;
        bool valid;
    };
    // Three darts cannot make 163, 166, 169, 172 or 179, though they make the neighbours: 162 is
    // 60 + 60 + 42. allowZero matters for 0 alone and does not let 181 or -3 through.
    const Case cases[] = {{0, true, true},    {0, false, false},  {1, false, true},   {162, false, true},
                          {163, false, false}, {164, false, true}, {166, false, false}, {167, false, true},
                          {169, false, false}, {170, false, true}, {171, false, true},  {172, false, false},
                          {177, false, true},  {179, false, false}, {180, false, true}, {181, true, false},
                          {-3, true, false}};
    for (const Case& c : cases) {
        prompts().clear();
        EXPECT_EQ(IsValidScore(c.value, c.allowZero), c.valid) << c.value;
        const QStringList expected =
            c.valid ? QStringList() : QStringList{QStringLiteral("%1 is not a legal score !").arg(c.value)};
        EXPECT_EQ(prompts().texts(), expected) << c.value;
    }
}

TEST_F(DrtRulesTest, OutshotsSpeakOnlyForValuesAVisitCouldLeave) {
    struct Case {
        int value;
        bool valid;
        bool speaks;  // with ShowMessage
    };
    // 162 is a legal visit but no outshot, since no double ends it in three darts. Among the
    // refused values 1 to 180 speak, while 0, -40 and 181 are refused silently.
    const Case cases[] = {{2, true, false},    {158, true, false},  {159, false, true}, {160, true, false},
                          {161, true, false},  {162, false, true},  {164, true, false}, {165, false, true},
                          {167, true, false},  {169, false, true},  {170, true, false}, {171, false, true},
                          {180, false, true},  {1, false, true},    {0, false, false},  {-40, false, false},
                          {181, false, false}};
    for (const Case& c : cases) {
        prompts().clear();
        // The silent call comes first, so the check for no texts covers it alone before the second
        // call may add one.
        EXPECT_EQ(IsValidOutshot(c.value, false), c.valid) << c.value;
        EXPECT_TRUE(prompts().texts().isEmpty()) << c.value;
        EXPECT_EQ(IsValidOutshot(c.value, true), c.valid) << c.value;
        const QStringList expected =
            c.speaks ? QStringList{QStringLiteral("%1 is not a legal outshot !").arg(c.value)} : QStringList();
        EXPECT_EQ(prompts().texts(), expected) << c.value;
    }
}

TEST_F(DrtRulesTest, VisitClassesAndLegOpeners) {
    EXPECT_EQ(VisitClassOf(99), vcNone);
    EXPECT_EQ(VisitClassOf(100), vcTon);
    EXPECT_EQ(VisitClassOf(139), vcTon);
    EXPECT_EQ(VisitClassOf(140), vcTonPlus);
    EXPECT_EQ(VisitClassOf(179), vcTonPlus);
    EXPECT_EQ(VisitClassOf(180), vcMaximum);
    // The limits can be passed in: 171 is vcTonPlus by default, but here the third limit is 171
    // and is met.
    EXPECT_EQ(VisitClassOf(171, 100, 140, 171), vcMaximum);

    struct Case {
        int leg, set;
        bool left;
    };
    // Openers alternate by leg and also by set: leg 1 of set 2 goes to the other side, leg 2 of it
    // comes back. Set 0 gives the same as set 1.
    const Case cases[] = {{1, 0, true}, {2, 0, false}, {3, 0, true}, {1, 1, true},
                          {2, 1, false}, {1, 2, false}, {2, 2, true}, {1, 3, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(LeftStartsLeg(c.leg, c.set, true), c.left) << c.leg << "/" << c.set;
        EXPECT_EQ(LeftStartsLeg(c.leg, c.set, false), !c.left) << c.leg << "/" << c.set;
    }
    // The opener counts only when the visits are level. Right opens leg 2, yet left throws at 3
    // against 4 because it is a visit behind.
    EXPECT_TRUE(LeftThrowsNext(2, 0, 3, 4, true));    // right is a visit ahead
    EXPECT_FALSE(LeftThrowsNext(1, 0, 4, 3, true));   // left is a visit ahead
    EXPECT_FALSE(LeftThrowsNext(2, 0, 3, 3, true));   // level: the leg opener
}

TEST_F(DrtRulesTest, FewestDartsAndDartsAtDouble) {
    struct Case {
        int value, fewest, atDouble;
    };
    // In rows up to 3 darts the two columns add up to 4: 100 goes in two darts, 60 + 40, so two of
    // the three can be at a double, while 99 needs three and leaves one. A value three darts
    // cannot finish, such as 159, has 4 in both.
    const Case cases[] = {{0, 1, 3},   {1, 2, 2},   {2, 1, 3},   {39, 2, 2},  {40, 1, 3},  {41, 2, 2},
                          {49, 2, 2},  {50, 1, 3},  {51, 2, 2},  {98, 2, 2},  {99, 3, 1},  {100, 2, 2},
                          {101, 2, 2}, {102, 3, 1}, {104, 2, 2}, {107, 2, 2}, {110, 2, 2}, {111, 3, 1},
                          {158, 3, 1}, {159, 4, 4}, {160, 3, 1}, {161, 3, 1}, {162, 4, 4}, {164, 3, 1},
                          {167, 3, 1}, {170, 3, 1}, {171, 4, 4}, {180, 4, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(TScoreGridRules::MinCheckoutDarts(c.value), c.fewest) << c.value;
        EXPECT_EQ(TScoreGridRules::MaxDartsAtDouble(c.value), c.atDouble) << c.value;
    }
}
