// What the list windows add to the shared grid's model: hidden values that
// move with their rows, merged ranges and the text shown for them, bands and
// section headers, row heights fitted to multi-line cells, sort styles per
// column, and the wildcard filter on one column.
#include "support/TestEnv.h"

#include "data/base/KsmGrid.h"
#include "platform/KsmGridRoles.h"

#include <QFont>
#include <QSignalSpy>

namespace {

// The grid model is driven here without a view: each test fills rows, sorts, filters, merges or
// styles them, and reads the outcome through the model's methods and through the roles a view
// would ask for. Row numbers mean the rows as they stand at that moment, so the same number can
// name another row after a sort, an insert or a filter. What belongs to a row, such as hidden
// values, merged ranges, heights and check marks, has to travel with it.
class GridListModelTest : public KsmTestBase {
protected:
    // Walks RowCount, so under a filter it lists just the rows that are shown, in their present
    // order.
    static QStringList Column(const TKsmGridModel& g, int c) {
        QStringList r;
        for (int i = 0; i < g.RowCount(); ++i) r << g.Text(i, c);
        return r;
    }
    // Reads the display role, which for a covered cell gives the text of the range's first cell.
    static QString Shown(const TKsmGridModel& g, int r, int c) {
        return g.data(g.index(r, c), Qt::DisplayRole).toString();
    }
};

TEST_F(GridListModelTest, HiddenValuesMoveWithTheirRowsThroughSortsAndFilters) {
    TKsmGridModel g;
    g.Reset(2);
    g.AppendRow({"Cee", 3});
    g.AppendRow({"Abe", 1});
    g.AppendRow({"Bo", 2});
    g.SetHiddenValue(0, 0, 103);
    g.SetHiddenValue(1, 0, 101);
    g.SetHiddenValue(2, 0, QStringLiteral("kind 4"));
    g.Sort(0, true);
    // Ascending order is Abe, Bo, Cee, so 101 comes to row 0, "kind 4" to row 1 and 103 to row 2.
    EXPECT_EQ(g.HiddenValue(0, 0).toInt(), 101);
    EXPECT_EQ(g.HiddenValue(2, 0).toInt(), 103);
    EXPECT_EQ(g.data(g.index(1, 0), ksm::GridHiddenValueRole).toString(), QStringLiteral("kind 4"));
    EXPECT_FALSE(g.data(g.index(1, 0), Qt::DisplayRole).toString().contains(QStringLiteral("kind")));
    EXPECT_TRUE(g.setData(g.index(1, 1), 55, ksm::GridHiddenValueRole));
    EXPECT_EQ(g.HiddenValue(1, 1).toInt(), 55);
    EXPECT_FALSE(g.HiddenValue(9, 0).isValid());

    g.SetFilter(0, QStringLiteral("C*"));
    ASSERT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.HiddenValue(0, 0).toInt(), 103);
}

TEST_F(GridListModelTest, AMergedRangeShowsItsFirstCellEverywhereAndKeepsEachCellsOwnValue) {
    TKsmGridModel g;
    g.Reset(5);
    for (int r = 0; r < 4; ++r) g.AppendRow({QStringLiteral("n%1").arg(r), "a", "b", "c", "d"});
    g.SetCell(1, 1, QStringLiteral("12,15,*,18"));
    // Merges from column 1 to the last column, 4, hence the span of four columns and one row
    // below.
    g.MergeRowFrom(1, 1);

    EXPECT_TRUE(g.IsMerged(1, 3));
    EXPECT_TRUE(g.IsCovered(1, 3));
    EXPECT_FALSE(g.IsCovered(1, 1)) << "the first cell is not covered";
    EXPECT_FALSE(g.IsMerged(1, 0));
    EXPECT_EQ(g.MergeBase(1, 4), QPoint(1, 1));
    // Any cell of the range may be asked for its span; the size is columns by rows.
    EXPECT_EQ(g.MergeSpan(1, 2), QSize(4, 1));
    EXPECT_EQ(g.ShownText(1, 4), QStringLiteral("12,15,*,18"));
    EXPECT_EQ(Shown(g, 1, 3), QStringLiteral("12,15,*,18")) << "reports read the shown text";
    EXPECT_EQ(g.data(g.index(1, 3), Qt::EditRole).toString(), QStringLiteral("c")) << "the stored text stays";
    EXPECT_EQ(g.data(g.index(1, 1), ksm::GridSpanRole).toSize(), QSize(4, 1));
    // The span role has three answers: the full size on the first cell, 0 by 0 on a covered cell,
    // and an invalid value on a cell outside any range.
    EXPECT_EQ(g.data(g.index(1, 2), ksm::GridSpanRole).toSize(), QSize(0, 0));
    EXPECT_FALSE(g.data(g.index(1, 0), ksm::GridSpanRole).isValid());

    // A range over part of the first splits it.
    g.MergeCells(0, 2, 2, 2);
    // The new range takes rows 0 and 1 of columns 2 and 3. The old one is dissolved whole, so even
    // its cells outside the new range, columns 1 and 4, stand alone again.
    EXPECT_FALSE(g.IsMerged(1, 1));
    EXPECT_FALSE(g.IsMerged(1, 4));
    EXPECT_EQ(g.MergeSpan(1, 3), QSize(2, 2));
    EXPECT_EQ(g.ShownText(1, 3), QStringLiteral("b"));
    // Cut at the grid's edge.
    g.MergeCells(3, 3, 9, 9);
    // Nine by nine was asked from row 3, column 3; a grid of 4 rows and 5 columns leaves two
    // columns and one row.
    EXPECT_EQ(g.MergeSpan(3, 4), QSize(2, 1));

    // Removing a row inside a range of two rows splits it; single-row ranges survive.
    g.RemoveRow(1);
    EXPECT_FALSE(g.IsMerged(0, 2));
    EXPECT_FALSE(g.IsCovered(0, 3));
    // The range made in row 3 is now found in row 2, as the row above it was removed.
    EXPECT_EQ(g.MergeSpan(2, 3), QSize(2, 1));
    // Splitting works from a covered cell too: column 4 is not where the range starts, yet the
    // whole range goes.
    g.SplitCells(2, 4);
    EXPECT_FALSE(g.IsMerged(2, 3));
    EXPECT_EQ(Shown(g, 2, 4), QStringLiteral("d"));
}

TEST_F(GridListModelTest, MergedRowsFollowTheirRowsWhenSortedOrInserted) {
    TKsmGridModel g;
    g.Reset(3);
    g.AppendRow({"b", "x", "y"});
    g.AppendRow({"a", "Deror", "z"});
    g.MergeRowFrom(1, 1);
    // A spy records only signals sent after it is made, so it has to stand before the steps that
    // change spans.
    QSignalSpy shape(&g, &QAbstractItemModel::headerDataChanged);
    g.Sort(0, true);
    EXPECT_EQ(g.MergeSpan(0, 2), QSize(2, 1));
    EXPECT_EQ(g.ShownText(0, 2), QStringLiteral("Deror"));
    g.InsertRow(0);
    EXPECT_EQ(g.ShownText(1, 2), QStringLiteral("Deror"));
    // The unmerged "b" row is pushed to row 2 by the insert and must not pick up the range on the
    // way.
    EXPECT_FALSE(g.IsMerged(2, 2));

    g.MergeCells(1, 0, 1, 2);
    EXPECT_FALSE(shape.isEmpty()) << "the view hears of changed spans";
    // The range holds rows 1 and 2, so the new row lands between them; the former second row, now
    // 3, must be uncovered as well.
    g.InsertRow(2);  // into the range of two rows
    EXPECT_FALSE(g.IsMerged(1, 0));
    EXPECT_FALSE(g.IsCovered(3, 0));
}

TEST_F(GridListModelTest, SectionRowsBandsAndCellColoursTakeTurnsInTheLook) {
    TKsmGridModel g;
    g.Reset(3);
    for (int r = 0; r < 5; ++r) g.AppendRow({r, "x", "y"});
    g.SetBanding(KsmBandColor(), Qt::white);
    const auto bg = [&](int r, int c) { return g.data(g.index(r, c), Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(bg(0, 1), QColor(0xFF, 0xE8, 0xA3)) << "the first row below the header is banded";
    // Bands alternate by row: even rows get the first colour and odd rows the second.
    EXPECT_EQ(bg(1, 1), QColor(Qt::white));
    EXPECT_EQ(bg(2, 1), KsmBandColor());

    // The last argument is the first column to colour, so column 0 keeps its band.
    g.SetRowColor(1, Qt::green, 1);
    EXPECT_EQ(bg(1, 0), QColor(Qt::white)) << "before the first coloured column";
    EXPECT_EQ(bg(1, 2), QColor(Qt::green));
    EXPECT_EQ(g.CellColor(1, 1), QColor(Qt::green));
    g.SetCellColor(1, 2, QColor());
    EXPECT_EQ(bg(1, 2), QColor(Qt::white)) << "an invalid colour removes it";

    // One call marks the row as a header, merges it over all three columns and gives it bold text
    // on grey, which goes before the band colour.
    g.SetSectionRow(3, QStringLiteral("Outshots"));
    EXPECT_TRUE(g.IsSectionHeader(3, 0));
    EXPECT_TRUE(g.data(g.index(3, 0), ksm::GridSectionHeaderRole).toBool());
    EXPECT_EQ(g.MergeSpan(3, 0), QSize(3, 1));
    EXPECT_EQ(g.ShownText(3, 2), QStringLiteral("Outshots"));
    EXPECT_TRUE(g.data(g.index(3, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(bg(3, 0), QColor(0xC0, 0xC0, 0xC0));

    // A style whose background is left unset changes nothing, so the hook affects row 3 alone.
    g.OnCellStyle = [](int row, int) {
        TKsmCellStyle s;
        if (row == 3) s.Background = Qt::red;
        return s;
    };
    EXPECT_EQ(bg(3, 0), QColor(Qt::red)) << "the window's own hook wins";
    g.SetBanding(QColor());
    // Row 4 had the band colour until now; with an invalid colour banding is off and the role has
    // no value.
    EXPECT_FALSE(g.data(g.index(4, 1), Qt::BackgroundRole).isValid());
}

TEST_F(GridListModelTest, RowsAreEighteenHighAndFitTheLinesOfTheirTallestCell) {
    TKsmGridModel g;
    g.Reset(3);
    g.AppendRow({"Ann", "12,15", ""});
    g.AppendRow({"Bea", "12,15,\n18,21,\n9", ""});
    // Sixty times "ww " makes 180 characters with spaces to break at, far wider than the 100
    // pixels set below.
    g.AppendRow({"Cid", QString(60, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("ww ")), ""});
    g.SetColumnWidth(1, 100);
    EXPECT_EQ(g.DefaultRowHeight(), 18);
    EXPECT_EQ(g.RowHeight(0), 18);
    EXPECT_EQ(g.headerData(0, Qt::Vertical, ksm::GridRowHeightRole).toInt(), 18);

    const QFont font(QStringLiteral("Arial"), 9);
    EXPECT_EQ(g.FitRowHeight(0, font), 18);
    // Fitting also stores the height: 3 lines * 18 = 54, which the line count below reads back.
    EXPECT_EQ(g.FitRowHeight(1, font), 54) << "three lines";
    EXPECT_EQ(g.RowLines(1), 3);
    EXPECT_GT(g.FitRowHeight(2, font), 36) << "words wrap at the column's width";
    g.MergeRowFrom(2, 1);
    g.SetColumnWidth(2, 2000);
    // Columns 1 and 2 together offer 100 + 2000 pixels, enough for the long text on one line.
    EXPECT_EQ(g.FitRowHeight(2, font), 18) << "a merged cell wraps over the range's width";

    g.SetRowHeight(0, 40);
    // Only whole lines count: 40 holds two lines of 18, with 4 left over.
    EXPECT_EQ(g.RowLines(0), 2);
    g.SetRowHeight(0, 0);
    // A height of 0 is no height of its own, so the row goes back to the default.
    EXPECT_EQ(g.RowHeight(0), 18);
    g.Sort(0, false);
    EXPECT_EQ(g.RowHeight(2), 18);
    EXPECT_EQ(g.RowHeight(1), 54) << "a height moves with its row";
}

TEST_F(GridListModelTest, EachColumnSortsInItsOwnStyle) {
    TKsmGridModel g;
    g.Reset(3);
    const QList<QVariantList> rows = {{"15.12.2023", "3-1", "9"},
                                      {"2024-01-02 10:00:00", "10-2", "10"},
                                      {"01.03.2024 09:15", "2-0", "x"},
                                      {"", "1-1", ""},
                                      {"02.01.2024", "0-3", "8.5"},
                                      {"not a date", "11-0", "-1"}};
    for (const QVariantList& r : rows) g.AppendRow(r);
    g.SetSortStyle(0, ssDate);
    g.SetSortStyle(1, ssAlphabetic);
    g.SetSortStyle(2, ssNumeric);
    EXPECT_EQ(g.SortStyle(0), ssDate);
    // Column 5 lies outside the three columns and answers with the default style.
    EXPECT_EQ(g.SortStyle(5), ssAutomatic);

    g.Sort(0, true);
    // Dates written in different forms are compared by their time, 15 December 2023 first; a text
    // that is no date follows them, and a blank comes after that.
    EXPECT_EQ(Column(g, 0), (QStringList{"15.12.2023", "02.01.2024", "2024-01-02 10:00:00", "01.03.2024 09:15",
                                         "not a date", ""}));
    g.Sort(0, false);
    EXPECT_EQ(Column(g, 0).first(), QStringLiteral("01.03.2024 09:15"));
    EXPECT_EQ(Column(g, 0).last(), QString()) << "blanks last both ways";

    g.Sort(1, true);
    // As texts "10-2" stands before "2-0", because the first characters decide.
    EXPECT_EQ(Column(g, 1), (QStringList{"0-3", "1-1", "10-2", "11-0", "2-0", "3-1"})) << "as texts";
    g.Sort(2, true);
    // By value 8.5 comes before 10; the text "x" goes after the numbers and the blank after both.
    EXPECT_EQ(Column(g, 2), (QStringList{"-1", "8.5", "9", "10", "x", ""}));

    // The day comes before the month, so 5/3/2024 is 5 March, and a date without a time means the
    // start of that day.
    EXPECT_EQ(*TKsmGridModel::ReadDate(QStringLiteral("5/3/2024")), QDate(2024, 3, 5).startOfDay());
    // A day the month does not have gives no value instead of rolling over into March.
    EXPECT_FALSE(TKsmGridModel::ReadDate(QStringLiteral("31.02.2024")).has_value());
    EXPECT_EQ(*TKsmGridModel::ReadDate(QDate(2024, 1, 1)), QDate(2024, 1, 1).startOfDay());
}

TEST_F(GridListModelTest, TheWildcardFilterKeepsMatchingRowsAndPutsTheOthersBack) {
    TKsmGridModel g;
    g.Reset(3);
    g.SetCheckColumn(0);
    const QStringList teams{"Kent", "Essex", "Kerry", "kent north", "Yorkshire", "Devon"};
    for (const QString& t : teams) g.AppendRow({QVariant(), t, teams.indexOf(t)});

    // The return value is the number of rows left showing.
    EXPECT_EQ(g.SetFilter(1, QStringLiteral("Ke*")), 3);
    EXPECT_TRUE(g.FilterActive());
    EXPECT_EQ(Column(g, 1), (QStringList{"Kent", "Kerry", "kent north"})) << "case is ignored";
    // RealRow turns a shown row into its place in the full list: Kerry is shown second but stands
    // at 2.
    EXPECT_EQ(g.RealRow(1), 2);
    EXPECT_EQ(g.AllRowCount(), 6);
    g.SetChecked(1, true);  // Kerry, on the shown row

    // The pattern must fit the whole text, so "kent north" is out, and ? stands for one character.
    EXPECT_EQ(g.SetFilter(1, QStringLiteral("Ke?t")), 1) << "a new filter starts from every row";
    EXPECT_EQ(Column(g, 1), (QStringList{"Kent"}));
    EXPECT_EQ(g.SetFilter(1, QStringLiteral("*o*")), 3);
    EXPECT_EQ(g.SetFilter(1, QStringLiteral("K.nt")), 0) << "only * and ? are special";
    EXPECT_EQ(g.RowCount(), 0);

    g.ClearFilter();
    EXPECT_FALSE(g.FilterActive());
    EXPECT_EQ(Column(g, 1), teams) << "every row back at its place";
    EXPECT_TRUE(g.IsChecked(2)) << "a change made while filtered stays";
    EXPECT_EQ(g.RealRow(3), 3);

    // A pattern that lets every row through counts as no filter at all.
    EXPECT_EQ(g.SetFilter(1, QStringLiteral("*")), 6);
    EXPECT_FALSE(g.FilterActive());
    g.SetFilter(2, QStringLiteral("4"));
    EXPECT_EQ(Column(g, 1), (QStringList{"Yorkshire"}));
    g.ClearRows();
    EXPECT_FALSE(g.FilterActive());
    // Clearing under a filter removes the hidden rows too, not just the one shown, so no later
    // call can bring them back.
    EXPECT_EQ(g.AllRowCount(), 0);
}

} // namespace
