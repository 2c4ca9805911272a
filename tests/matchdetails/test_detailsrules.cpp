// The details sheet built from hand-made statistics records: the rows of
// each layout, merged cells, bands, the figures shown and the list wrap.

#include "DetailsFixture.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace detailstest;

namespace {

// "15,15,...": n items of two digits, commas at 2, 5, 8, ... (from 0).
QString DartsList(int n) {
    // The joined text is 3n - 1 characters long, and the wrap cases count on that: 23 items give
    // 68 characters, 40 give 119, and the comma after item 26 sits at index 77.
    QStringList items;
    for (int i = 0; i < n; ++i)
        items << QStringLiteral("15");
    return items.join(QLatin1Char(','));
}

// The figures are formatted through the default locale, which is shared by the whole process. Each
// test starts from the C locale so that "27.83" can be compared as plain text on any machine.
class DetailsRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    // Runs even when an ASSERT has left the test early, so the German locale set by one test
    // cannot reach the next.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

// Row 0 is the heading row. A match of legs then has two player rows, a darts heading with two
// lists and an outshots heading with two lists: 1 + 2 + 3 + 3 = 9. Sets add three rows of averages
// and two of scores, which makes 14.
TEST_F(DetailsRulesTest, SinglesRowsFollowLegsOrSets) {
    const TMatchDetailsSheet legs = BuildSinglesDetails(Singles(false), {}, SixPixels);
    EXPECT_EQ(legs.RowCount(), 9);
    EXPECT_EQ(legs.ExtraHeight, 0);
    EXPECT_EQ(legs.Text(3, 0), QStringLiteral("Darts"));
    EXPECT_EQ(legs.Text(3, 5), QStringLiteral("Darts")); // merged over the row
    EXPECT_TRUE(legs.IsSection(3, 4));
    EXPECT_EQ(legs.Text(4, 1), QStringLiteral("14,*,21"));
    EXPECT_EQ(legs.Text(5, 3), QStringLiteral("*,18,*")); // the list spans from column 1
    EXPECT_EQ(legs.Text(6, 0), QStringLiteral("Outshots"));
    EXPECT_EQ(legs.Text(8, 1), QStringLiteral("*,60,*"));
    EXPECT_EQ(legs.Text(1, 2), QStringLiteral("2")); // legs won
    // The second list of each pair is banded. The band is reported for the name and for the cell
    // where the merge starts, but not for column 2 beneath the merge, although Text does answer
    // there.
    for (int row : {5, 8}) {
        EXPECT_TRUE(legs.IsBand(row, 0) && legs.IsBand(row, 1)) << row;
        EXPECT_FALSE(legs.IsBand(row, 2)) << row;
    }

    TDetailsSinglesExtra extra;
    extra.SetAverages = {QStringLiteral("27.83-30.10"), QStringLiteral("25.00-22.50")};
    extra.SetScores = QStringLiteral("3-1,3-2");
    const TMatchDetailsSheet sets = BuildSinglesDetails(Singles(true), extra, SixPixels);
    // The checks below read up to row 13, so a wrong row count ends the test here.
    ASSERT_EQ(sets.RowCount(), 14);
    EXPECT_EQ(sets.ExtraHeight, 100);
    EXPECT_EQ(sets.Text(1, 2), QStringLiteral("2")); // sets won
    EXPECT_EQ(sets.Text(2, 2), QStringLiteral("0"));
    EXPECT_EQ(sets.Text(9, 0), QStringLiteral("Set averages"));
    EXPECT_EQ(sets.Text(10, 0), QStringLiteral("Ann Archer"));
    EXPECT_EQ(sets.Text(11, 1), QStringLiteral("25.00-22.50"));
    EXPECT_TRUE(sets.IsBand(11, 1));
    EXPECT_EQ(sets.Text(12, 0), QStringLiteral("Set scores"));
    EXPECT_EQ(sets.Text(13, 7), QStringLiteral("3-1,3-2")); // merged over the whole row
}

TEST_F(DetailsRulesTest, FiguresShowOnlyWhatTheirPartsAllow) {
    const TMatchDetailsSheet s = BuildSinglesDetails(Singles(false), {}, SixPixels);
    // Ann: 1002 points in 36 darts, first nine 300 in 9; "No Team" shows empty.
    EXPECT_EQ(s.Text(1, 1), QString());
    EXPECT_EQ(s.Text(1, 3), QStringLiteral("27.83"));
    // The average for three darts comes from the unrounded figure: 1002 / 36 * 3 = 83.50, whereas
    // three times the shown 27.83 would give 83.49.
    EXPECT_EQ(s.Text(1, 4), QStringLiteral("83.50"));
    EXPECT_EQ(s.Text(1, 5), QStringLiteral("33.33"));
    EXPECT_EQ(s.Text(1, 9), QStringLiteral("1.00")); // (2 + 1 + 0) / 3 legs
    // Bob: no darts and no tons.
    EXPECT_EQ(s.Text(2, 1), QStringLiteral("Bakers"));
    // With nothing to divide by, the averages stay empty, so a missing figure cannot be taken for
    // a real zero.
    for (int c : {3, 4, 5})
        EXPECT_EQ(s.Text(2, c), QString()) << c;
    // Legs without a ton do have an average, and it is zero; this column therefore shows "0.00"
    // where the dart averages show nothing.
    EXPECT_EQ(s.Text(2, 9), QStringLiteral("0.00"));

    EXPECT_EQ(DetailsTonAverage(3, 0, 0, 0), QStringLiteral("0.00"));
    // A zero on either side, points or darts, gives an empty text.
    EXPECT_EQ(DetailsAverage(0, 10), QString());
    EXPECT_EQ(DetailsAverage(10, 0), QString());
    // The placeholder for a missing team is recognised whatever its case.
    EXPECT_EQ(DetailsTeamName(QStringLiteral("NO TEAM")), QString());
    // The decimal sign follows the locale in force when the figure is formatted, so the same 1002
    // points in 36 darts now read "27,83".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DetailsAverage(1002, 36), QStringLiteral("27,83"));
}

TEST_F(DetailsRulesTest, WideListsBreakOnceBeforeTheFirstSeparatorFromCharacter78) {
    // The expected text has the line break in place of the separator, not next to it, so both
    // texts have the same length.
    struct Case {
        QString text;
        QChar separator;
        QString expected;
        int lines;
    };
    const QString forty = DartsList(40); // 119 characters; the comma at index 77 is character 78
    QString avg;
    for (int i = 0; i < 20; ++i)
        avg += (i ? QStringLiteral("-") : QString()) + QStringLiteral("12.5");
    // Each item and its dash take five characters, so dashes sit at 4, 9, 14 and so on. The first
    // one from index 77 is at 79, and the first line is 79 characters long: it may run past the
    // point where the search begins.
    const int dash = avg.indexOf(QLatin1Char('-'), 77);
    const Case cases[] = {
        {forty, QLatin1Char(','), forty.left(77) + QLatin1Char('\n') + forty.mid(78), 2},
        {DartsList(23), QLatin1Char(','), DartsList(23), 1}, // 68 characters: fits
        {QString(75, QLatin1Char('1')), QLatin1Char(','), QString(75, QLatin1Char('1')), 1}, // no comma
        {avg, QLatin1Char('-'), avg.left(dash) + QLatin1Char('\n') + avg.mid(dash + 1), 2},
    };
    for (const Case& c : cases) {
        // Starts at 0 so that the expected 1 or 2 can only come from the function, which has to
        // report a count for an unbroken list too.
        int lines = 0;
        EXPECT_EQ(WrapDetailsList(c.text, c.separator, SixPixels, &lines), c.expected)
            << c.text.toStdString();
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
    }
    // In the sheet the row is fitted to its two lines, and only that comma is gone.
    TSinglesStats st = Singles(false);
    // Index 1 is the second player, whose darts list is in sheet row 5; row 4 keeps the short list
    // and its single line.
    st.DartsText[1] = forty;
    const TMatchDetailsSheet s = BuildSinglesDetails(st, {}, SixPixels);
    EXPECT_EQ(s.Lines(5), 2);
    EXPECT_EQ(s.Lines(4), 1);
    EXPECT_EQ(s.Text(5, 1).count(QLatin1Char(',')), forty.count(QLatin1Char(',')) - 1);
}

// The team name needs more room than its own column, so in the players' rows it also takes the
// result column, which has no figure there.
TEST_F(DetailsRulesTest, PairsPlayerRowsSpanTheirTeamOverTheResult) {
    const TPairStats p = Pairs(QStringLiteral("No team"));
    const TMatchDetailsSheet s = BuildPairsDetails(p, QStringLiteral("2-1"), SixPixels);
    ASSERT_EQ(s.RowCount(), 17);
    EXPECT_EQ(s.ExtraHeight, 36);
    for (int row : {4, 5, 7, 8}) {
        // Asked for at column 2, the lookup must find the merge that starts at column 1: any
        // covered cell leads to its merge.
        const TDetailsMerge* m = s.MergeAt(row, 2);
        // Has to be an ASSERT, because the pointer is followed in the next lines.
        ASSERT_NE(m, nullptr) << row;
        EXPECT_EQ(m->First, 1);
        EXPECT_EQ(m->Count, 2);
        // OwnText is what the cell itself holds, while Text answers with the text of the merge: at
        // row 4, column 2 the first is empty and the second "Coventry".
        EXPECT_EQ(s.OwnText(row, 2), QString()) << row;
    }
    EXPECT_EQ(s.Text(4, 2), QStringLiteral("Coventry"));
    EXPECT_EQ(s.Text(7, 1), QString()); // "No team"
    EXPECT_EQ(s.Text(3, 0), QStringLiteral("Cole/Dunn"));
    EXPECT_EQ(s.Text(10, 0), QStringLiteral("Darts"));
    EXPECT_EQ(s.Text(14, 0), QStringLiteral("Outshots"));
    EXPECT_TRUE(s.IsBand(4, 9) && s.IsBand(7, 0) && s.IsBand(10, 0) && s.IsBand(13, 0));
    EXPECT_FALSE(s.IsBand(5, 0));
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("2"));
    EXPECT_EQ(s.Text(2, 2), QStringLiteral("1"));
    EXPECT_EQ(s.Text(16, 0), QStringLiteral("2-1"));
}

TEST_F(DetailsRulesTest, TeamOfFourHas39RowsWithItsBands) {
    TRevertData d;
    // Numbered names show which slot feeds which row: slot 9 turns up in row 8 and slot 8 in row
    // 22, so a shifted index is noticed.
    for (int i = 0; i < 10; ++i)
        d.Names[size_t(i)] = QStringLiteral("N%1").arg(i);
    const TMatchDetailsSheet s = BuildTeamDetails(d, SixPixels);
    ASSERT_EQ(s.RowCount(), 39);
    // Singles have their result in column 2, this layout in column 1; the window colours the
    // result cell at the matching place.
    EXPECT_EQ(s.ResultColumn, 1);
    // The bands fall one and three rows after rows 3, 8, 13, 18, 23 and 28, then on 34 and 37. The
    // loop compares every row below the heading, so a band too many fails as well as one missing.
    const std::vector<int> bands = {4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 29, 31, 34, 37};
    for (int row = 1; row < 39; ++row) {
        const bool band = std::find(bands.begin(), bands.end(), row) != bands.end();
        EXPECT_EQ(s.IsBand(row, 0), band) << row;
    }
    EXPECT_EQ(s.Text(3, 1), QStringLiteral("LegsW"));
    EXPECT_EQ(s.Text(8, 0), QStringLiteral("N9"));
    EXPECT_EQ(s.Text(13, 1), QStringLiteral("Darts"));
    EXPECT_EQ(s.Text(28, 1), QStringLiteral("Outshots"));
    EXPECT_EQ(s.Text(34, 0), QStringLiteral("Darts"));
    EXPECT_EQ(s.Text(38, 0), QStringLiteral("Outshots"));
    EXPECT_EQ(s.Text(22, 0), QStringLiteral("N8"));
    // From row 13 on the rows hold lists merged from column 1 and not centred; the rows above hold
    // single centred figures.
    for (int row = 13; row < 39; ++row)
        EXPECT_NE(s.MergeAt(row, 1), nullptr) << row;
    EXPECT_EQ(s.MergeAt(12, 1), nullptr);
    EXPECT_TRUE(s.IsCentred(12, 1));
    EXPECT_FALSE(s.IsCentred(13, 1));
}

TEST_F(DetailsRulesTest, CountyRowsFollowTheFirstSidesPlayers) {
    TDetailsCounty c = County(5);
    c.Result = {3, 2}; // legs won in a match of legs
    const TMatchDetailsSheet s = BuildCountyDetails(c);
    // One heading row, two rows for the sides, and for each side a heading with five players: 1 +
    // 2 + 2 * 6 = 15. The second players' heading therefore falls on row 3 + 5 + 1 = 9.
    ASSERT_EQ(s.RowCount(), 15);
    EXPECT_EQ(s.PrintLayout, dplCounty);
    EXPECT_EQ(s.ExtraHeight, 60);
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("Kent")); // columns 0 and 1 merged
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("3"));
    EXPECT_EQ(s.Text(2, 2), QStringLiteral("2"));
    EXPECT_EQ(s.Text(1, 3), QStringLiteral("10.00")); // 2000 points in 200 darts
    EXPECT_EQ(s.Text(1, 5), QStringLiteral("5"));
    EXPECT_EQ(s.Text(1, 8), QStringLiteral("0.50")); // 5 tons in 10 legs
    EXPECT_EQ(s.Text(4, 8), QStringLiteral("0.50"));
    for (int row : {3, 9}) {
        EXPECT_EQ(s.Text(row, 0), QStringLiteral("Players"));
        EXPECT_EQ(s.Text(row, 2), QStringLiteral("LWon"));
        EXPECT_TRUE(s.IsSection(row, 9));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.Text(10 + i, 0), QStringLiteral("Ed %1").arg(i + 1));
        EXPECT_EQ(s.Text(10 + i, 1), QStringLiteral("Essex"));
        // Banding restarts in each side's block, so the second and fourth players, rows 11 and 13,
        // are banded.
        EXPECT_EQ(s.IsBand(10 + i, 5), i % 2 == 1);
    }
    // A side that was not found keeps its rows empty.
    c.Sides[1].EntryId = 0;
    EXPECT_EQ(BuildCountyDetails(c).Text(10, 0), QString());
}

TEST_F(DetailsRulesTest, NationsOfThreeFillEverySection) {
    TRevertDataNat d = Nations(1); // odd: women, three a side
    const TMatchDetailsSheet s = BuildNationsDetails(d, SixPixels);
    // Nine rows are fixed, and six sections each have a heading and one row per player: 9 + 6 * (1
    // + 3) = 33.
    ASSERT_EQ(s.RowCount(), 33);
    EXPECT_EQ(s.PrintLayout, dplNations);
    for (int row = 1; row < s.RowCount(); ++row)
        EXPECT_FALSE(s.Text(row, 0).isEmpty()) << row;
    EXPECT_EQ(s.Text(7, 0), QStringLiteral("Wales"));
    EXPECT_EQ(s.Text(7, 1), QStringLiteral("LegsW"));
    EXPECT_EQ(s.Text(11, 1), QStringLiteral("Darts"));
    // Row 14 ends the first side's darts lists with "Nat 3", and the next player row has "Nat 6":
    // the second side's names start at slot 6 even with three a side, which leaves 4 and 5 unused.
    EXPECT_EQ(s.Text(16, 0), QStringLiteral("Nat 6"));
    EXPECT_EQ(s.Text(14, 0), QStringLiteral("Nat 3"));
    EXPECT_EQ(s.Text(23, 1), QStringLiteral("Outshots"));
    EXPECT_EQ(s.Text(31, 0), QStringLiteral("Darts"));
    EXPECT_EQ(s.Text(32, 0), QStringLiteral("Outshots"));

    d.PlayerType = 0;
    // Five a side by the same sum: 9 + 6 * (1 + 5) = 45.
    EXPECT_EQ(BuildNationsDetails(d, SixPixels).RowCount(), 45);
}
