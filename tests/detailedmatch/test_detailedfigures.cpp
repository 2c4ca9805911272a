// The detailed match report's figures: visit columns and orientation, the
// first-page leg limit, and what a side's leg adds to its totals.
#include "reports/reports_DetailedMatch.h"

#include "match/ScGridText.h"

#include <gtest/gtest.h>

namespace {

// Builds a grid from "score;left;" pairs, so each test can write its leg as one line of text.
TFakeGrid grid(const QString& text) {
    TFakeGrid g;
    SplitVisits(g, text);
    return g;
}

} // namespace

// Three darts make a column, and counts below zero give none. A leg match stays portrait up to 13
// columns; at 21 a county match is landscape while a six nations match is still portrait.
TEST(DetailedFigures, ColumnsAndOrientation) {
    EXPECT_EQ(DetailedVisitColumns(39), 13);
    EXPECT_EQ(DetailedVisitColumns(42), 14);
    EXPECT_EQ(DetailedVisitColumns(0), 0);
    EXPECT_EQ(DetailedVisitColumns(-3), 0);
    EXPECT_TRUE(DetailedIsPortrait(gtLegMatch, 13));
    EXPECT_FALSE(DetailedIsPortrait(gtLegMatch, 14));
    EXPECT_FALSE(DetailedIsPortrait(gtCounty, 21));
    EXPECT_TRUE(DetailedIsPortrait(gtSixNations, 21));
}

TEST(DetailedFigures, FirstPageLimitRoundsHalfToEven) {
    // 25 x 1.38 = 34.5 goes to 34 (a half-up rounding would give 60).
    EXPECT_EQ(DetailedFirstPageLegLimit(25), 59);
    // The second half case is needed beside 34.5: this one goes up to the even 104, which rules
    // out rounding halves down.
    EXPECT_EQ(DetailedFirstPageLegLimit(75), 75 + 104);  // 103.5 -> 104
    EXPECT_EQ(DetailedFirstPageLegLimit(10), 24);         // 13.8 -> 14
    EXPECT_EQ(DetailedFirstPageLegLimit(0), 0);
}

// The bands exclude each other: 61 to 99, 100 to 139, 140 to 179, and 180 alone. A 60 counts in
// none of them. TonSum takes every score from 100 up, the 180 included.
TEST(DetailedFigures, VisitCountsByScore) {
    struct Case {
        int score, sixty, tons, tonPlus, max180, tonSum;
    };
    const Case cases[] = {
        {60, 0, 0, 0, 0, 0},   {61, 1, 0, 0, 0, 0},     {99, 1, 0, 0, 0, 0},   {100, 0, 1, 0, 0, 100},
        {139, 0, 1, 0, 0, 139}, {140, 0, 0, 1, 0, 140}, {179, 0, 0, 1, 0, 179}, {180, 0, 0, 0, 1, 180},
    };
    for (const Case& c : cases) {
        TScoredata t;
        // The points left are never 0 here (180 leaves 321), so no row counts as a won leg.
        const TDetailedLegSide side = AddDetailedLeg(t, grid(QStringLiteral("%1;%2;").arg(c.score).arg(501 - c.score)), 3, 13);
        SCOPED_TRACE(c.score);
        EXPECT_EQ(t.Score, c.score);
        EXPECT_EQ(t.Sixty, c.sixty);
        EXPECT_EQ(t.Tons, c.tons);
        EXPECT_EQ(t.TonPlus, c.tonPlus);
        EXPECT_EQ(t.Max180, c.max180);
        EXPECT_EQ(t.TonSum, c.tonSum);
        EXPECT_FALSE(side.Won);
    }
}

TEST(DetailedFigures, WonAndLostLegs) {
    // One total collects all three legs, so the order matters: the darts add up as 6 + 14 + 12 =
    // 32.
    TScoredata t;
    // Lost: SHOT and DARTS empty, REST the points left.
    TDetailedLegSide lost = AddDetailedLeg(t, grid(QStringLiteral("100;401;26;375;")), 6, 13);
    EXPECT_FALSE(lost.Won);
    EXPECT_TRUE(lost.Shot.isEmpty());
    EXPECT_TRUE(lost.Darts.isEmpty());
    EXPECT_EQ(lost.Rest, QStringLiteral("375"));
    // 0 stands for no leg won yet, so the first win has to replace it although it is the larger
    // number.
    EXPECT_EQ(t.BestLeg, 0);
    EXPECT_EQ(t.HighOut, 0);
    EXPECT_TRUE(t.OutShots.isEmpty());
    EXPECT_EQ(t.Darts, 6);

    // Won with a 121 checkout in 14 darts, then a 40 in 12: best leg 12, high out 121.
    const TDetailedLegSide won =
        AddDetailedLeg(t, grid(QStringLiteral("180;321;100;221;100;121;121;0;")), 14, 13);
    EXPECT_TRUE(won.Won);
    EXPECT_EQ(won.Shot, QStringLiteral("121"));
    EXPECT_EQ(won.Darts, QStringLiteral("14"));
    EXPECT_EQ(won.Rest, QStringLiteral("0"));
    AddDetailedLeg(t, grid(QStringLiteral("140;361;140;221;141;80;40;0;")), 12, 13);
    EXPECT_EQ(t.BestLeg, 12);
    EXPECT_EQ(t.HighOut, 121);
    // The later 40 checkout leaves both the high out and this list alone. Each entry carries its
    // own comma, the last one too.
    EXPECT_EQ(t.OutShots, QStringLiteral("121,"));
    EXPECT_EQ(t.Darts, 32);
}

TEST(DetailedFigures, OnlyVisitsWithACellCount) {
    TScoredata t;
    const TDetailedLegSide side = AddDetailedLeg(t, grid(QStringLiteral("100;401;100;301;100;201;")), 9, 2);
    EXPECT_EQ(side.Scores.size(), 2);
    EXPECT_EQ(t.Tons, 2);
    EXPECT_EQ(t.Score, 200);
    // The third visit is beyond the two columns and adds nothing to the scores or totals, yet the
    // points left still come from it: 201, not the 301 of the second visit.
    EXPECT_EQ(side.Rest, QStringLiteral("201"));
}

TEST(DetailedFigures, Averages) {
    TScoredata none;
    // With no darts thrown the average is a plain zero, not a division by zero.
    EXPECT_EQ(DetailedAverage(none), QStringLiteral("0.00"));
    TScoredata t;
    t.Score = 501;
    t.Darts = 45;
    t.TonSum = 1234;
    // The average is per dart: 501 / 45 = 11.133. The ton average below divides the ton sum by
    // 100, so 1234 gives 12.34.
    EXPECT_EQ(DetailedAverage(t), QStringLiteral("11.13"));
    EXPECT_EQ(DetailedTonAverage(t), QStringLiteral("12.34"));
}
