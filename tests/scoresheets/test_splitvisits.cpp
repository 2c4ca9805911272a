// The visits of a stored leg as the score sheets split them, beside the
// printing grid of the score-grid unit that drops empty cells.
#include "match/ScGridText.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    int rows;
    QStringList scores;
    QStringList lefts;
};

class SplitVisitsCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitVisitsCases, RowsKeepTheirPlaces) {
    const SplitCase& c = GetParam();
    TFakeGrid g;
    g.RowCount = 99;  // a used grid starts again
    g.Scores << QStringLiteral("old");
    SplitVisits(g, QString::fromLatin1(c.text));
    EXPECT_EQ(g.ColCount, 2);
    EXPECT_EQ(g.RowCount, c.rows);
    EXPECT_EQ(g.Scores, c.scores);
    EXPECT_EQ(g.Lefts, c.lefts);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitVisitsCases,
    ::testing::Values(
        SplitCase{"FourItemsAndATrailingSeparator", "100;401;60;341;", 2, {"100", "60"}, {"401", "341"}},
        SplitCase{"EmptyRowsOfTheGridAddNothing", "100;401;60;341;;;;;;;", 2, {"100", "60"}, {"401", "341"}},
        SplitCase{"AnEmptyRowInsideKeepsItsPlace", "100;401;;;60;341;", 3, {"100", "", "60"}, {"401", "", "341"}},
        SplitCase{"AMissingRestLeavesItsCellEmpty", "100;;60;341;", 2, {"100", "60"}, {"", "341"}},
        SplitCase{"AScoreWithoutRestAddsNoRow", "100;401;60;", 1, {"100", "60"}, {"401"}},
        SplitCase{"NoVisits", "", 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitVisits, DiffersFromThePrintingGridOnlyWhereACellIsEmptyBeforeTheLastVisit) {
    const QString full = QStringLiteral("100;401;60;341;;;");
    TFakeGrid split;
    SplitVisits(split, full);
    const TFakeGrid fake = MakeFakeGrid(full);
    EXPECT_EQ(split.RowCount, fake.RowCount);
    EXPECT_EQ(split.Scores, fake.Scores);
    EXPECT_EQ(split.Lefts, fake.Lefts);

    // A missing rest: the printing grid pairs the next score with the first
    // score, the sheets keep every piece in its row.
    const QString gap = QStringLiteral("100;;60;341;");
    SplitVisits(split, gap);
    const TFakeGrid moved = MakeFakeGrid(gap);
    EXPECT_EQ(moved.Scores, (QStringList{"100", "341"}));
    EXPECT_EQ(moved.Lefts, (QStringList{"60"}));
    EXPECT_EQ(split.Scores, (QStringList{"100", "60"}));
    EXPECT_EQ(split.Lefts, (QStringList{"", "341"}));
}

} // namespace
