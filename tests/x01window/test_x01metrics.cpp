#include "match/drtMainMetrics.h"

#include <gtest/gtest.h>

using namespace x01metrics;

TEST(X01Metrics, ArrowsAreOddAndNeverBelow33) {
    const std::pair<int, int> cases[] = {{0, 33},   {300, 33},  {790, 33},  {792, 33}, {816, 35},
                                         {840, 35}, {864, 37},  {1200, 51}, {1224, 51}, {1920, 81}};
    for (const auto& [width, side] : cases) {
        EXPECT_EQ(ArrowSide(width), side) << width;
        EXPECT_EQ(ArrowSide(width) % 2, 1) << width;
    }
}

TEST(X01Metrics, StripAndCounterSizesTruncate) {
    EXPECT_EQ(TopPanelHeight(522), 143);   // 143.55
    EXPECT_EQ(TopPanelHeight(700), 192);   // 192.5
    EXPECT_EQ(StatsPanelWidth(784, 9), 54);  // 54.14
    EXPECT_EQ(StatsPanelWidth(0, 9), 9);
    EXPECT_EQ(GridPanelWidth(785), 294);   // 294.375
    EXPECT_EQ(CounterWidth(784), 92);      // 92.2
    // 143 - 52 (52.96) - 22
    EXPECT_EQ(LegsLabelHeight(143), 69);
    // Nothing left: the strip's own height.
    EXPECT_EQ(LegsLabelHeight(30), 30);
}

TEST(X01Metrics, PlayerLabelsSinglesAndPairs) {
    const PlayerLabelMetrics s = PlayerLabels(143, false);
    EXPECT_EQ(s.Height, 47);         // 47.66
    EXPECT_EQ(s.HeaderHeight, 20);   // 18.8, at least 20
    EXPECT_EQ(s.Top, 143 - 3 - 47);
    EXPECT_EQ(s.FontSize, 33);       // 33.57
    EXPECT_EQ(s.HeaderFontSize, 14); // 14.85
    const PlayerLabelMetrics p = PlayerLabels(300, true);
    EXPECT_EQ(p.Height, 69);         // 69.0
    EXPECT_EQ(p.HeaderHeight, 32);   // 32.86
    EXPECT_EQ(p.FontSize, 49);       // 49.29
    EXPECT_EQ(p.HeaderFontSize, 22); // 22.05
    EXPECT_EQ(PlayerLabels(40, false).HeaderFontSize, 10);
}

TEST(X01Metrics, AverageLabelsLargeAndNormal) {
    // 784 / 5.21 = 150.48; 522 x 0.2554 = 133.3 -> 133 - 47 - 20 - 1 - 19 - 4
    EXPECT_EQ(AverageLabelSize(true, 784, 522, 47, 20, 1, 19, {1, 1}), QSize(150, 42));
    // 784 / 8.886 = 88.23; 88 / 2.75 = 32
    EXPECT_EQ(AverageLabelSize(false, 784, 522, 47, 20, 1, 19, {1, 1}), QSize(88, 32));
    EXPECT_EQ(AverageLabelSize(false, 0, 522, 47, 20, 1, 19, {0, 7}), QSize(0, 7));
}

TEST(X01Metrics, StatisticsLabelsStackDownThePanel) {
    // 400 div 7 = 57; height 57 - 17 - 2 = 38; tops 20, 20 + 38 + 17 + 2, ...
    const QVector<QRect> r = StatsLabelRects(54, 400, 17, 5);
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[0], QRect(2, 20, 50, 38));
    EXPECT_EQ(r[1].top(), 77);
    EXPECT_EQ(r[6].top(), 20 + 6 * 57);
    EXPECT_EQ(StatsLabelRects(4, 400, 17, 5)[0].height(), 5);
    // 357 div 7 = 51: the last label would end on line 357, below the panel.
    const QVector<QRect> exact = StatsLabelRects(54, 357, 17, 5);
    EXPECT_EQ(exact[5].height(), 32);
    EXPECT_EQ(exact[6].bottom(), 356);
}

TEST(X01Metrics, NameFitting) {
    // Text 10 pixels per point: 30 points is 300 wide.
    auto width = [](int pt) { return pt * 10; };
    EXPECT_EQ(FittedNameSize(QStringLiteral("SMITH"), 30, 310, width), 30);  // at least text + 10
    EXPECT_EQ(FittedNameSize(QStringLiteral("SMITH"), 30, 306, width), 30);  // text + 5 below width
    // 30 -> 28 -> 26 -> 24: 240 + 5 < 250
    EXPECT_EQ(FittedNameSize(QStringLiteral("SMITH"), 30, 250, width), 24);
    // Six steps at most: 30 28 26 24 22 20 19
    EXPECT_EQ(FittedNameSize(QStringLiteral("SMITH"), 30, 10, width), 19);
    EXPECT_EQ(FittedNameSize(QStringLiteral("PLAYER"), 30, 10, width), 30);

    // Past the six steps a long team name goes on shrinking a point at a
    // time until it fits its banner, never below the least size.
    struct Case {
        int fontSize, labelWidth, minSize, fitted;
    } cases[] = {
        {19, 250, 6, 19},  // fits already: 190 + 5 < 250
        {19, 150, 6, 14},  // 140 + 5 < 150
        {19, 196, 6, 19},  // 190 + 5 < 196
        {19, 195, 6, 18},  // 190 + 5 is not below 195
        {19, 10, 6, 6},    // never below the least size
        {19, 10, 8, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShrunkToFitSize(c.fontSize, c.labelWidth, width, c.minSize), c.fitted)
            << c.fontSize << " in " << c.labelWidth;
}
