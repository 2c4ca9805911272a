// The shared grid's model: rows inserted, removed and moved with their
// check boxes and buttons, the numbered column, and sorting by one column or
// a list of columns (numbers as numbers, texts without case, blanks last).
#include "support/TestEnv.h"

#include "data/base/KsmGrid.h"

#include <QModelRoleData>

namespace {

class GridModelTest : public KsmTestBase {
protected:
    QStringList Column(const TKsmGridModel& g, int c) {
        QStringList r;
        for (int i = 0; i < g.RowCount(); ++i) r << g.Text(i, c);
        return r;
    }
};

TEST_F(GridModelTest, RowsCarryTheirCellsCheckBoxesAndButtonsWhenInsertedMovedAndRemoved) {
    TKsmGridModel g;
    g.Reset(4);
    g.SetCheckColumn(1);
    for (const char* name : {"a", "b", "c"}) g.AppendRow({QVariant(), QVariant(), QString::fromLatin1(name)});
    g.SetInts(1, 2, 77);
    g.SetChecked(1, true);
    g.AddButton(2, 3, QStringLiteral("Go"), QSize(20, 10));

    g.InsertRow(0, {QVariant(), QVariant(), QStringLiteral("new")});
    EXPECT_TRUE(g.HasCheckBox(0, 1)) << "a new row gets the check column's box";
    EXPECT_FALSE(g.IsChecked(0));
    EXPECT_EQ(Column(g, 2), (QStringList{"new", "a", "b", "c"}));

    g.MoveRow(2, 0);  // "b" to the top
    EXPECT_EQ(Column(g, 2), (QStringList{"b", "new", "a", "c"}));
    EXPECT_TRUE(g.IsChecked(0));
    EXPECT_EQ(g.Ints(0, 2), 77);
    g.MoveRow(0, 3);
    EXPECT_EQ(Column(g, 2), (QStringList{"new", "a", "c", "b"}));
    EXPECT_TRUE(g.IsChecked(3));
    EXPECT_EQ(g.ButtonCaption(2, 3), QStringLiteral("Go"));

    g.RemoveRow(2);
    EXPECT_EQ(Column(g, 2), (QStringList{"new", "a", "b"}));
    EXPECT_FALSE(g.HasButton(2, 3));
    g.RemoveRow(9);  // outside: nothing
    EXPECT_EQ(g.RowCount(), 3);

    g.NumberColumn(0);
    EXPECT_EQ(Column(g, 0), (QStringList{"1", "2", "3"}));

    // The model's roles as the view reads them.
    EXPECT_EQ(g.data(g.index(2, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(g.data(g.index(2, 2), Qt::CheckStateRole).isValid());
    EXPECT_TRUE(g.setData(g.index(2, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(g.IsChecked(2));
    EXPECT_FALSE(g.setData(g.index(2, 2), Qt::Checked, Qt::CheckStateRole)) << "no check box there";
}

TEST_F(GridModelTest, CellsOutsideTheGridAreEmptyAndIgnored) {
    TKsmGridModel g;
    g.Reset(2);
    g.AppendRow({1, 2, 3});  // the third cell is dropped
    EXPECT_FALSE(g.Cell(0, 2).isValid());
    g.SetCell(5, 0, QStringLiteral("x"));
    g.SetChecked(0, 0, true);  // no check box there
    EXPECT_FALSE(g.IsChecked(0, 0));
    EXPECT_EQ(g.Text(0, 1), QStringLiteral("2"));
}

TEST_F(GridModelTest, SortsNumbersAsNumbersTextsWithoutCaseAndBlanksLastBothWays) {
    TKsmGridModel g;
    g.Reset(2);
    const QList<QVariantList> rows = {{"9", "b"}, {"", "x"}, {"10", "A"}, {2, "c"}, {"100", ""}, {"1.5", "B"}};
    for (const QVariantList& r : rows) g.AppendRow(r);

    g.Sort(0, true);
    EXPECT_EQ(Column(g, 0), (QStringList{"1.5", "2", "9", "10", "100", ""}));
    EXPECT_EQ(g.SortColumn(), 0);
    EXPECT_TRUE(g.SortAscending());
    g.Sort(0, false);
    EXPECT_EQ(Column(g, 0), (QStringList{"100", "10", "9", "2", "1.5", ""})) << "the blank stays last";
    EXPECT_FALSE(g.SortAscending());

    g.Sort(1, true);
    EXPECT_EQ(Column(g, 1), (QStringList{"A", "b", "B", "c", "x", ""}));
}

TEST_F(GridModelTest, SortsByAListOfColumnsKeepingTheOrderOfEqualRows) {
    TKsmGridModel g;
    g.Reset(3);
    const QList<QVariantList> rows = {{"Men", 3, "r1"}, {"Women", 5, "r2"}, {"men", 5, "r3"},
                                      {"Women", 5, "r4"}, {"Men", 1, "r5"}};
    for (const QVariantList& r : rows) g.AppendRow(r);
    g.Sort(QList<TKsmSortKey>{{0, true}, {1, false}});
    EXPECT_EQ(Column(g, 2), (QStringList{"r3", "r1", "r5", "r2", "r4"}));
    EXPECT_EQ(g.SortColumn(), -1) << "a sort by several columns shows no single arrow";
}

TEST_F(GridModelTest, ClearCellsKeepsRowsAndBoxes) {
    TKsmGridModel g;
    g.Reset(3);
    g.SetCheckColumn(1);
    g.AppendRow({1, QVariant(), "x"});
    g.SetChecked(0, true);
    g.SetInts(0, 2, 9);
    g.ClearCells();
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_TRUE(g.HasCheckBox(0, 1));
    EXPECT_FALSE(g.IsChecked(0));
    EXPECT_EQ(g.Ints(0, 2), 0);
    EXPECT_TRUE(g.Text(0, 2).isEmpty());
}

// A view asks several roles of a cell at once: the answers are those of
// asking each role alone, for plain, styled, banded, merged and heading
// cells and for a cell outside the grid.
TEST_F(GridModelTest, RolesAskedTogetherAnswerAsEachAskedAlone) {
    TKsmGridModel g;
    g.Reset(3);
    g.SetCheckColumn(2);
    for (int r = 0; r < 4; ++r) g.AppendRow({r, QStringLiteral("Row %1").arg(r)});
    g.SetBanding(QColor(Qt::yellow), QColor(Qt::cyan));
    g.SetCellColor(1, 0, QColor(Qt::red));
    g.SetSectionHeader(2, 1);
    g.MergeCells(3, 0, 2);
    g.SetHint(0, 1, QStringLiteral("a hint"));
    g.OnCellStyle = [](int row, int column) {
        TKsmCellStyle s;
        if (row == 0 && column == 1) {
            QFont f;
            f.setItalic(true);
            s.Font = f;
            s.Foreground = QColor(Qt::blue);
            s.Alignment = Qt::AlignRight;
        }
        return s;
    };
    const QList<int> roles = {Qt::DisplayRole,    Qt::EditRole,         Qt::FontRole,     Qt::TextAlignmentRole,
                              Qt::ForegroundRole, Qt::BackgroundRole,   Qt::CheckStateRole, Qt::DecorationRole,
                              Qt::ToolTipRole,    Qt::SizeHintRole};
    const QList<QModelIndex> cells = {g.index(0, 0), g.index(0, 1), g.index(1, 0), g.index(2, 1),
                                      g.index(3, 0), g.index(3, 1), g.index(3, 2), QModelIndex()};
    for (const QModelIndex& cell : cells) {
        std::vector<QModelRoleData> asked;
        for (int role : roles) asked.emplace_back(role);
        g.multiData(cell, QModelRoleDataSpan(asked));
        for (size_t i = 0; i < asked.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2 role %3").arg(cell.row()).arg(cell.column()).arg(roles[qsizetype(i)]).toStdString());
            EXPECT_EQ(asked[i].data(), g.data(cell, roles[qsizetype(i)]));
        }
    }
}

} // namespace
