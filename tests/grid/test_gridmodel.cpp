// The shared grid's model: rows inserted, removed and moved with their
// check boxes and buttons, the numbered column, and sorting by one column or
// a list of columns (numbers as numbers, texts without case, blanks last).
#include "support/TestEnv.h"

#include "support/KsmGridReferenceSort.h"
#include "support/KsmLocaleScope.h"

#include "data/base/KsmGrid.h"
#include "data/files/KsmGrid_Files.h"

#include <QDate>
#include <QModelRoleData>

#include <cmath>
#include <functional>
#include <numeric>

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

// A button's caption and size stay with its cell, whether many cells share
// them (a "+" on every row) or each has its own (more looks than the cells
// can share), through a sort, a filter, a change of the column count and a
// copy into another grid that knows other looks.
TEST_F(GridModelTest, ButtonsKeepTheirLooksSharedOrOwnThroughSortFilterAndCopy) {
    TKsmGridModel g;
    g.Reset(3);
    constexpr int kRows = 300;
    const auto caption = [](int i) { return QStringLiteral("Card %1").arg(i); };
    const auto size = [](int i) { return QSize(20 + i % 7, 16); };
    for (int i = 0; i < kRows; ++i) {
        g.AppendRow({i, QVariant(), QString()});
        g.AddButton(i, 1, QStringLiteral("+"), QSize(16, 16));
        g.AddButton(i, 2, caption(i), size(i));
    }
    g.RemoveButton(5, 1);
    const auto expectLooks = [&](const TKsmGridModel& grid, const char* when) {
        SCOPED_TRACE(when);
        for (int r = 0; r < grid.RowCount(); ++r) {
            const int i = grid.Cell(r, 0).toInt();
            EXPECT_EQ(grid.HasButton(r, 1), i != 5) << i;
            EXPECT_EQ(grid.ButtonCaption(r, 1), i != 5 ? QStringLiteral("+") : QString()) << i;
            EXPECT_EQ(grid.data(grid.index(r, 1), ksm::GridButtonSizeRole),
                      i != 5 ? QVariant(QSize(16, 16)) : QVariant())
                << i;
            EXPECT_EQ(grid.ButtonCaption(r, 2), caption(i)) << i;
            EXPECT_EQ(grid.data(grid.index(r, 2), ksm::GridButtonRole).toString(), caption(i)) << i;
            EXPECT_EQ(grid.data(grid.index(r, 2), ksm::GridButtonSizeRole).toSize(), size(i)) << i;
        }
    };
    expectLooks(g, "as made");
    g.Sort(0, false);
    EXPECT_EQ(g.Cell(0, 0).toInt(), kRows - 1);
    expectLooks(g, "sorted");
    EXPECT_EQ(g.SetFilter(0, QStringLiteral("1*")), 1 + 10 + 100);
    expectLooks(g, "filtered");
    g.ClearFilter();
    EXPECT_EQ(g.RowCount(), kRows);
    expectLooks(g, "filter cleared");
    g.SetColumnCount(4);
    expectLooks(g, "a column added");

    TKsmGridModel other;
    other.Reset(3);
    other.SetRowCount(kRows);
    other.AddButton(0, 1, QStringLiteral("Start"), QSize(30, 16));
    other.AddButton(0, 2, QStringLiteral("Print"), QSize(88, 16));
    for (int r = 0; r < kRows; ++r) other.CopyRow(g, r, r);
    expectLooks(other, "copied into another grid");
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

// Every sort style in both directions, alone and before a second key, on
// cells that meet each rule: blanks of every kind, numbers as values and as
// texts (equal ones written apart), dates in each form read and texts that
// are none, names in two cases and with accents (in the orders of a German
// and a Swedish reader and in the plain order of characters), texts that
// only look like numbers. The rows come
// in the order of comparing their cells pair by pair in a stable sort.
TEST_F(GridModelTest, SortsInTheOrderOfComparingTheCellsPairByPair) {
    const QVariantList values = {QVariant(),
                                 QString(),
                                 QStringLiteral("  "),
                                 QStringLiteral("9"),
                                 QStringLiteral("10"),
                                 QStringLiteral(" 10 "),
                                 QStringLiteral("10.0"),
                                 2,
                                 2.0,
                                 -3.5,
                                 qint64(7),
                                 QStringLiteral("1e3"),
                                 QStringLiteral("NaN"),
                                 QStringLiteral("Inf"),
                                 QStringLiteral("-inf"),
                                 std::nan(""),
                                 QStringLiteral("1,5"),
                                 QStringLiteral("Çelik"),
                                 QStringLiteral("Celik"),
                                 QStringLiteral("celik"),
                                 QStringLiteral("Öberg"),
                                 QStringLiteral("Oberg"),
                                 QStringLiteral("Zorn"),
                                 QStringLiteral("zorn"),
                                 QStringLiteral("Ångström"),
                                 QStringLiteral("05.03.2024"),
                                 QStringLiteral("2024-03-05"),
                                 QStringLiteral("5/3/2024 10:00"),
                                 QStringLiteral("2024-03-05 09:59:59"),
                                 QDate(2024, 3, 4),
                                 QDateTime(QDate(2023, 1, 1), QTime(8, 0)),
                                 QStringLiteral("31.02.2024"),
                                 QStringLiteral("abc")};
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden), QLocale::c()}) {
        const KsmLocaleScope scope(locale);
        for (const TKsmSortStyle style : {ssAutomatic, ssAlphabetic, ssDate, ssNumeric}) {
            for (const bool ascending : {true, false}) {
                for (const bool second : {false, true}) {
                    SCOPED_TRACE(testing::Message() << locale.name().toStdString() << " style " << style << " ascending "
                                                    << ascending << " second key " << second);
                    TKsmGridModel g;
                    g.Reset(3);
                    g.SetSortStyle(0, style);
                    // Each value twice, apart, with another second key.
                    for (int copy = 0; copy < 2; ++copy)
                        for (int i = 0; i < values.size(); ++i) {
                            const int at = copy == 0 ? i : int(values.size()) - 1 - i;
                            g.AppendRow({values[at], (at * 7 + copy) % 3, g.RowCount()});
                        }
                    QList<TKsmSortKey> keys{{0, ascending}};
                    if (second) keys << TKsmSortKey{1, false};
                    const std::vector<int> expected = ksmtest::ReferenceOrder(ksmtest::GridKeys(g, keys));
                    EXPECT_EQ(TKsmGridModel::SortOrder(ksmtest::GridKeys(g, keys)), expected);
                    if (second)
                        g.Sort(keys);
                    else
                        g.Sort(0, ascending);
                    std::vector<int> sorted;
                    for (int r = 0; r < g.RowCount(); ++r) sorted.push_back(g.Cell(r, 2).toInt());
                    EXPECT_EQ(sorted, expected);
                }
            }
        }
    }
}

// A text no number is read from ("NaN", "Inf": short names of teams) is a
// name, and so is a value that is no number: one read as a number equal to
// every other left the sort without an order.
TEST_F(GridModelTest, TextsThatReadAsNoFiniteNumberSortAsNames) {
    TKsmGridModel g;
    g.Reset(1);
    for (const QVariant& v : QVariantList{QStringLiteral("7"), QStringLiteral("nan"), QStringLiteral("3"),
                                          QStringLiteral("Abe"), QStringLiteral("Inf"), QStringLiteral("5"),
                                          std::nan(""), QStringLiteral("12")})
        g.AppendRow({v});
    g.Sort(0, true);
    EXPECT_EQ(Column(g, 0), (QStringList{"3", "5", "7", "12", "Abe", "Inf", "nan", "nan"}));
    // Descending, the texts come first, as every text after every number
    // reversed.
    g.Sort(0, false);
    EXPECT_EQ(Column(g, 0), (QStringList{"nan", "nan", "Inf", "Abe", "12", "7", "5", "3"}));
}

// A long list is put in order in small steps, each told as it ends: the
// work done only grows, of the same whole, and no step is a large part of it.
TEST_F(GridModelTest, SortOrderTellsItsWorkInSmallSteps) {
    TKsmSortValues names{{}, ssAutomatic, true}, averages{{}, ssAutomatic, false};
    for (int i = 0; i < 20000; ++i) {
        names.Values.push_back(i % 7 == 0 ? QVariant(QString()) : QVariant(QStringLiteral("Team %1").arg(i % 503)));
        averages.Values.push_back(double((i * 7919) % 1000) / 10);
    }
    std::vector<std::pair<qint64, qint64>> calls;
    const std::vector<int> order =
        TKsmGridModel::SortOrder({names, averages}, [&](qint64 done, qint64 of) { calls.emplace_back(done, of); });
    EXPECT_EQ(order, ksmtest::ReferenceOrder({names, averages}));
    ASSERT_GT(calls.size(), 100u);
    qint64 largest = calls.front().first;
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i].first, calls[i - 1].first);
        EXPECT_EQ(calls[i].second, calls.front().second);
        largest = std::max(largest, calls[i].first - calls[i - 1].first);
    }
    EXPECT_LE(calls.back().first, calls.back().second);
    // The largest step: the last merge of the whole list, a small part of all.
    EXPECT_LE(largest, calls.back().second / 5);
}

// Values ranked on a quick order (keys made once per value) keep the exact
// order's ranks whatever the quick order says: values it holds equal share
// a rank, and a quick order that puts two values otherwise is overruled.
TEST_F(GridModelTest, RanksOnAQuickOrderAreTheExactOrdersRanks) {
    // Exact: case-blind; each text's rank is the number of case-blind
    // distinct texts before it.
    const QStringList values{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("a"),
                             QStringLiteral("B"), QStringLiteral("d")};
    const std::vector<qint64> expected{1, 0, 2, 0, 1, 3};
    const auto exact = [&](int a, int b) { return values[a].compare(values[b], Qt::CaseInsensitive); };
    struct Case {
        const char* name;
        std::function<bool(int, int)> quick;
    };
    const Case cases[] = {
        {"the same order", [&](int a, int b) { return exact(a, b) < 0; }},
        {"the case first", [&](int a, int b) { return values[a] < values[b]; }},  // "B" before "a"
        {"the reverse", [&](int a, int b) { return exact(b, a) < 0; }},
        {"no order at all", [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        std::vector<int> sorted(values.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        const TSortSteps steps;
        TSortWork work(steps, 100);
        EXPECT_EQ(RankInSteps(sorted, c.quick, exact, work), expected) << c.name;
        for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(exact(sorted[i - 1], sorted[i]), 0) << c.name;
    }
}

// A column whose values are made when first read: each road that reads
// the grid (the cells, the view's roles, a sort by that column, a filter
// on it, a merged range it starts, a row copied to another grid, a file)
// meets the values of a grid filled with them made, and only the cells
// read are made, each once.
TEST_F(GridModelTest, ValuesMadeWhenReadAreTheValuesEveryRoadSees) {
    // Days of January: 0 is a blank date.
    const QList<int> days{5, 31, 12, 0, 12, 1};
    const auto dateText = [](int day) {
        return day ? QDate(2026, 1, day).toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    int made = 0;
    const auto fill = [&](TKsmGridModel& g, bool later) {
        g.Reset(3);
        g.SetSortStyle(1, ssDate);
        if (later) g.SetColumnMaker(1, [&](const QVariant& day) { ++made; return QVariant(dateText(day.toInt())); });
        for (int r = 0; r < days.size(); ++r) {
            g.AppendRow({QStringLiteral("r%1").arg(r), later ? QVariant() : QVariant(dateText(days[r])), r});
            if (later) g.SetCellSource(r, 1, days[r]);
        }
    };
    struct Road {
        const char* name;
        std::function<QString(TKsmGridModel&)> take;  // what the road read, beside the cells
    };
    const Road roads[] = {
        {"cells", [](TKsmGridModel&) { return QString(); }},
        {"sort up", [](TKsmGridModel& g) { g.Sort(1, true); return QString(); }},
        {"sort down", [](TKsmGridModel& g) { g.Sort(1, false); return QString(); }},
        {"sort by two columns", [](TKsmGridModel& g) { g.Sort({{1, false}, {2, false}}); return QString(); }},
        {"filter", [](TKsmGridModel& g) { return QString::number(g.SetFilter(1, QStringLiteral("12.*"))); }},
        {"filter cleared",
         [](TKsmGridModel& g) {
             g.SetFilter(1, QStringLiteral("*.01.*"));
             g.ClearFilter();
             return QString();
         }},
        {"merged", [](TKsmGridModel& g) { g.MergeCells(2, 1, 2); return g.ShownText(2, 2); }},
        {"row copied",
         [](TKsmGridModel& g) {
             TKsmGridModel other;
             other.Reset(3);
             other.AppendRow({});
             other.CopyRow(g, 1, 0);
             return other.Text(0, 1);
         }},
        {"csv", [](TKsmGridModel& g) { return GridToCsv(g); }},
        {"html", [](TKsmGridModel& g) { return GridToHtml(g); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TKsmGridModel ready, later;
        fill(ready, false);
        made = 0;
        fill(later, true);
        EXPECT_EQ(made, 0) << "nothing made before it is read";
        const QString readyRead = road.take(ready);
        EXPECT_EQ(road.take(later), readyRead);
        ASSERT_EQ(later.RowCount(), ready.RowCount());
        for (int r = 0; r < ready.RowCount(); ++r)
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(later.Text(r, c), ready.Text(r, c)) << r << "," << c;
                EXPECT_EQ(later.index(r, c).data(), ready.index(r, c).data()) << r << "," << c;
                EXPECT_EQ(later.index(r, c).data(Qt::EditRole), ready.index(r, c).data(Qt::EditRole));
            }
        EXPECT_LE(made, int(days.size())) << "each cell made once";
    }

    // Only what is read is made, once; a value set is no source to make.
    TKsmGridModel g;
    made = 0;
    fill(g, true);
    EXPECT_EQ(g.Text(1, 1), QStringLiteral("31.01.2026"));
    EXPECT_EQ(g.index(1, 1).data().toString(), QStringLiteral("31.01.2026"));
    EXPECT_EQ(made, 1);
    g.SetCell(2, 1, QStringLiteral("set"));
    EXPECT_EQ(g.Text(2, 1), QStringLiteral("set"));
    EXPECT_EQ(made, 1);
    // Without its maker a column shows its sources as they are.
    g.SetColumnMaker(1, {});
    EXPECT_EQ(g.Cell(0, 1), QVariant(5));
    EXPECT_EQ(made, 1);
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
