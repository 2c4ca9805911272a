// Grid reports on a recording A4 printer at 600 dpi with 150 dots
// unprintable on every side: row height 94, 122 below a heading, content
// from 511 to 6212.

#include "data/base/KsmGrid.h"
#include "platform/KsmRound.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "support/TestEnv.h"

#include <QRegularExpression>

#include <functional>

namespace {

// Runs the grid printing members of TDartsReport on a recording device and checks which cells they
// draw, where, in which font and with which alignment. Each test fills a grid with numbered texts,
// calls one member and looks the texts up on the recorded pages, so a position can be traced to
// its row and column. Layouts are given in millimetres and turned into dots by MmToDotsX and
// MmToDotsY, each width rounded on its own before any sum. Silver marks the headings of the
// centred tables, while the fixed layouts print without it.
const QColor kSilver(192, 192, 192);

// A grid of `columns` columns headed "h0", "h1", ... with `rows` rows of
// cells "r<row>c<column>" (rows counted from 1, as printed).
void Fill(TKsmGridModel& grid, int columns, int rows) {
    // The column count is set first, as the headers and the rows below are built to fit it.
    grid.Reset(columns);
    QStringList heads;
    for (int c = 0; c < columns; ++c) heads << QStringLiteral("h%1").arg(c);
    grid.SetHeaders(heads);
    for (int r = 1; r <= rows; ++r) {
        QVariantList cells;
        for (int c = 0; c < columns; ++c) cells << QStringLiteral("r%1c%2").arg(r).arg(c);
        grid.AppendRow(cells);
    }
}

class GridReports : public KsmTestBase {
protected:
    KsmRecordingDevice printer;
    // Built from the address of the printer, so it has to stay declared after it.
    TDartsReport report{&printer};
    TKsmGridModel grid;

    // Keeps the order the device returns, which lets a test pair the fill at index c with heading
    // column c.
    QList<const KsmDrawOp*> silverFills(int page) const {
        QList<const KsmDrawOp*> out;
        for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Fill))
            if (op->fill == kSilver) out << op;
        return out;
    }
    // The cell texts of the grid ("h.." and "r..c..") printed on a page.
    QStringList cells(int page) const {
        // The pattern is anchored at both ends, so page titles, footers and other report texts
        // don't count as cells.
        QStringList out;
        for (const QString& t : printer.texts(page))
            if (QRegularExpression(QStringLiteral("^(h\\d+|r\\d+c\\d+)$")).match(t).hasMatch()) out << t;
        return out;
    }
};

// The heading takes 511 to 633 and 59 rows of 94 dots end at 633 + 5546 = 6179. A 60th would end
// at 6273, below the content's end at 6212, so it opens page two.
TEST_F(GridReports, ListViewPagesAfter59DataRowsWithoutRepeatingTheHeading) {
    Fill(grid, 7, 70);
    report.PrintListViewGrid(grid);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_EQ(report.FContentTop, 511);
    EXPECT_EQ(report.FContentBottom, 6212);

    const KsmDrawOp* head = printer.find(QStringLiteral("h0"), 0);
    ASSERT_TRUE(head);
    // At 600 dpi 10 mm are 236 dots and 4 mm are 94, each rounded to whole dots.
    EXPECT_EQ(head->rect, KsmRect(110, 511, 110 + 236, 511 + 94));
    EXPECT_TRUE(head->font.Bold);
    EXPECT_EQ(head->font.PointSize, 10);
    EXPECT_EQ(printer.find(QStringLiteral("h1"), 0)->font.PointSize, 9);
    // The first data row starts 122 dots down, not 94: the row height times 1.3 is 122.2, which
    // leaves some air under the heading.
    EXPECT_EQ(printer.find(QStringLiteral("r1c0"), 0)->rect.Top, 511 + 122);
    EXPECT_FALSE(printer.find(QStringLiteral("r1c0"), 0)->font.Bold);
    EXPECT_EQ(printer.find(QStringLiteral("r2c0"), 0)->rect.Top, 511 + 122 + 94);
    EXPECT_EQ(printer.find(QStringLiteral("r59c6"), 0)->rect.Top, 511 + 122 + 58 * 94);
    EXPECT_EQ(printer.pageOf(QStringLiteral("r59c6")), 0);

    EXPECT_EQ(printer.pageOf(QStringLiteral("r60c0")), 1);
    // Without a heading on this page the first row takes the very top of the content, so no 122
    // dots are added here or for r70 below.
    EXPECT_EQ(printer.find(QStringLiteral("r60c0"), 1)->rect.Top, 511);
    EXPECT_EQ(printer.find(QStringLiteral("r60c0"), 1)->rect.Left, 110);
    EXPECT_EQ(printer.find(QStringLiteral("r70c0"), 1)->rect.Top, 511 + 10 * 94);
    EXPECT_FALSE(printer.find(QStringLiteral("h0"), 1));
    EXPECT_TRUE(silverFills(1).isEmpty());
    // Heading and 59 data rows on the first page, rows 60 to 70 on the second: 60 + 11 lines of
    // seven cells.
    EXPECT_EQ(cells(0).size(), 7 * 60);
    EXPECT_EQ(cells(1).size(), 7 * 11);
}

TEST_F(GridReports, CentredHeadingsAreSilverIncludingTheGapAndDataIsNotFilled) {
    Fill(grid, 7, 3);
    report.PrintListViewGrid(grid);
    // Seven fills for three data rows and a heading means that the data rows have none.
    const auto fills = silverFills(0);
    ASSERT_EQ(fills.size(), 7);
    const int g = report.MmToDotsX(2);
    EXPECT_EQ(g, 47);
    for (int c = 0; c < 7; ++c) {
        const KsmDrawOp* h = printer.find(QStringLiteral("h%1").arg(c), 0);
        ASSERT_TRUE(h);
        // The text cell ends before the gap but its fill runs on through it, so each fill ends
        // where the next begins and the heading reads as one unbroken bar. The last column carries
        // its gap too.
        EXPECT_EQ(fills[c]->rect, KsmRect(h->rect.Left, 511, h->rect.Right + g, 511 + 94)) << c;
        if (c > 0) {
            EXPECT_EQ(h->rect.Left, printer.find(QStringLiteral("h%1").arg(c - 1), 0)->rect.Right + g);
        }
    }
    // Alignments R, L, L, L, C, C, C.
    const int want[] = {kAlignRight, kAlignLeft, kAlignLeft, kAlignLeft, kAlignCenter, kAlignCenter, kAlignCenter};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(printer.find(QStringLiteral("r1c%1").arg(c), 0)->align, want[c]) << c;
}

TEST_F(GridReports, AnEmptyGridPrintsOnePageWithItsHeading) {
    Fill(grid, 7, 0);
    report.PrintListViewGrid(grid);
    EXPECT_EQ(printer.pages(), 1);
    // Seven texts are the heading alone.
    EXPECT_EQ(cells(0).size(), 7);
}

TEST_F(GridReports, AFullLastPageStartsNoEmptyPage) {
    // 59 rows are just what the first page takes. The break has to come when another row needs
    // room, not after the last one that fits, or a blank page would follow.
    Fill(grid, 7, 59);
    report.PrintListViewGrid(grid);
    EXPECT_EQ(printer.pages(), 1);
}

// Which cells each centred member prints of a grid.
struct ColumnCase {
    const char* name;
    // Holds a member function or a lambda. The lambdas are for members that also take the bold
    // heading flag, which this signature has no place for.
    std::function<void(TDartsReport&, const QAbstractItemModel&)> print;
    // The size of the grid handed in, which may have more columns than the member prints.
    int columns, rows;
    // In printing order, as the whole list is compared and not only its length.
    QStringList printedHeads;
    int printedRows;  // data rows
};

TEST_F(GridReports, EachCentredMemberPrintsTheColumnsAndRowsOfItsTable) {
    // Grids are mostly wider than the table they go to, to show that surplus columns are left out.
    // Order of play also drops a column from the middle: h5 is missing with 10 columns and with 6,
    // which leaves nine and five.
    const QList<ColumnCase> cases = {
        {"list view, wider grid", &TDartsReport::PrintListViewGrid, 9, 2,
         {"h0", "h1", "h2", "h3", "h4", "h5", "h6"}, 2},
        {"order of play, 10 columns", &TDartsReport::PrintOrderOfPlayGrid, 10, 2,
         {"h0", "h1", "h2", "h3", "h4", "h6", "h7", "h8", "h9"}, 2},
        {"order of play, 6 columns", &TDartsReport::PrintOrderOfPlayGrid, 6, 2,
         {"h0", "h1", "h2", "h3", "h4"}, 2},
        {"single averages, 4 rows: every one", &TDartsReport::PrintSingleAveragesGrid, 5, 4,
         {"h0", "h1", "h2", "h3", "h4"}, 4},
        {"single averages, wider grid", &TDartsReport::PrintSingleAveragesGrid, 8, 2,
         {"h0", "h1", "h2", "h3", "h4"}, 2},
        {"WDF table, wider grid", &TDartsReport::PrintWdfTableGrid, 14, 1,
         {"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9", "h10", "h11"}, 1},
        {"leg statistics, 10 columns",
         [](TDartsReport& r, const QAbstractItemModel& g) { r.PrintLegStatsGrid(g, true); }, 10, 2,
         {"h0", "h1", "h2", "h3", "h4", "h5", "h6"}, 2},
        {"averages, 13 columns",
         [](TDartsReport& r, const QAbstractItemModel& g) { r.PrintAveragesGrid(g, true); }, 13, 2,
         {"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9", "h10", "h11"}, 2},
        {"standings, any width", &TDartsReport::PrintRRStandingsGrid, 12, 1,
         {"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9", "h10", "h11"}, 1},
    };
    for (const ColumnCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A new device, report and grid for each case keep the texts of one member out of the
        // counts of the next.
        KsmRecordingDevice device;
        TDartsReport r(&device);
        TKsmGridModel g;
        Fill(g, k.columns, k.rows);
        k.print(r, g);
        ASSERT_EQ(device.pages(), 1);
        QStringList heads, data;
        for (const QString& t : device.texts(0)) {
            if (QRegularExpression(QStringLiteral("^h\\d+$")).match(t).hasMatch()) heads << t;
            // Counts rows by their first cell. A text such as r1c10 ends in "10" and not in "c0",
            // so it isn't taken for a first cell.
            if (t.startsWith(QLatin1String("r")) && t.endsWith(QLatin1String("c0"))) data << t;
        }
        EXPECT_EQ(heads, k.printedHeads);
        EXPECT_EQ(data.size(), k.printedRows);
        // Every printed data row has the printed columns, nothing else.
        int dataCells = 0;
        for (const QString& t : device.texts(0))
            if (QRegularExpression(QStringLiteral("^r\\d+c\\d+$")).match(t).hasMatch()) ++dataCells;
        // Order of play with 10 columns, for example, has to give 2 x 9 = 18 data cells.
        EXPECT_EQ(dataCells, k.printedRows * int(k.printedHeads.size()));
    }
}

// A single-line cell never runs past its cell: a long team name in the
// 28 mm team column of the printed legs list, and a long heading, are drawn
// smaller until they fit (measured with the fonts they were drawn in); a
// short text keeps the member's size.
TEST_F(GridReports, SingleLineCellsAreDrawnSmallerUntilTheyFitTheirCell) {
    const std::shared_ptr<KsmTextMetrics> metrics = KsmRealTextMetrics();
    const QString longName = QStringLiteral("Darts & Dragons Société Sportive de Montréal");
    const QList<std::pair<const char*, std::function<void(TDartsReport&, const QAbstractItemModel&)>>> members = {
        {"leg statistics", [](TDartsReport& r, const QAbstractItemModel& g) { r.PrintLegStatsGrid(g, true); }},
        {"averages", [](TDartsReport& r, const QAbstractItemModel& g) { r.PrintAveragesGrid(g, true); }},
        {"list view", &TDartsReport::PrintListViewGrid},
        {"order of play", &TDartsReport::PrintOrderOfPlayGrid},
        {"standings", &TDartsReport::PrintRRStandingsGrid},
        {"match log", [](TDartsReport& r, const QAbstractItemModel& g) { r.PrintMatchLogGrid(g, true); }},
    };
    for (const auto& [name, print] : members) {
        SCOPED_TRACE(name);
        KsmRecordingDevice device;
        TDartsReport r(&device);
        TKsmGridModel g;
        Fill(g, 7, 2);
        // Matters for the match log, which takes its column widths from the grid: 60 pixels become
        // 25 mm on landscape paper (60 / 2.4) and 18.75 mm on portrait (60 / 3.2).
        for (int c = 0; c < 7; ++c) g.SetColumnWidth(c, 60);
        // Model row 0, column 3, so the name takes the place of r1c3.
        g.SetCell(0, 3, longName);
        print(r, g);
        ASSERT_EQ(device.pages(), 1);
        const int dpi = device.page(0).metrics.DpiY;
        const KsmDrawOp* team = device.find(longName, 0);
        ASSERT_TRUE(team);
        for (const KsmDrawOp& op : device.page(0).ops) {
            // Widths are measured in dots, so the point size is first turned into pixels at the
            // device's vertical resolution: 10 points at 600 dpi are about 83.
            const int px = op.font.pixelSize(dpi);
            // Only cells drawn as a single line have to fit by width. Wrapped ones may break
            // instead, and the long name is checked on its own below.
            if (op.kind == KsmDrawOp::Text &&
                QRegularExpression(QStringLiteral("^(h\\d+|r\\d+c\\d+)$")).match(op.text).hasMatch()) {
                EXPECT_LE(metrics->textWidth(op.font, px, op.text), op.rect.Width()) << op.text.toStdString();
            }
        }
        // The long name: on one line when it fits smaller, else on two lines inside its row.
        const int px = team->font.pixelSize(dpi);
        if (team->kind == KsmDrawOp::Text) {
            EXPECT_LE(metrics->textWidth(team->font, px, longName), team->rect.Width());
        } else {
            // When it isn't drawn as a single line it has to be wrapped text, with its height
            // measured at the cell's width. Two dots of rounding are allowed.
            EXPECT_EQ(team->kind, KsmDrawOp::WrappedText);
            EXPECT_LE(metrics->wrappedHeight(team->font, px, team->rect.Width(), longName, team->align),
                      team->rect.Height() + 2);
        }
        EXPECT_LT(team->font.PointSize, 10);
        EXPECT_EQ(device.find(QStringLiteral("r1c1"), 0)->font.PointSize, 10) << "a short text keeps its size";
    }
}

TEST_F(GridReports, OrderOfPlayCentresNineRectanglesForTenColumns) {
    Fill(grid, 10, 1);
    report.PrintOrderOfPlayGrid(grid);
    // Widths 10, 50, 6, 50, 7, 8, 5, 5, 14 mm, gaps 2 mm.
    const double mm[] = {10, 50, 6, 50, 7, 8, 5, 5, 14};
    int sum = 0;
    // Rounded one by one, as the columns are placed: 10 mm add 236 dots and 50 mm add 1181.
    // Rounding the total once could differ by a few dots.
    for (double w : mm) sum += report.MmToDotsX(w);
    // Nine columns have eight gaps of 47 dots, and 300 is the unprintable 150 on both sides. The +
    // 1 makes the integer division round an odd remainder up.
    const int left = (report.FPhysWidth + 1 - sum - 47 * 8 - 300) / 2;
    EXPECT_EQ(printer.find(QStringLiteral("h0"), 0)->rect.Left, left);
    const KsmDrawOp* h6 = printer.find(QStringLiteral("h6"), 0);
    EXPECT_EQ(h6->rect.Width(), report.MmToDotsX(8));  // the sixth rectangle
    EXPECT_EQ(h6->align, kAlignCenter);
    EXPECT_EQ(printer.find(QStringLiteral("r1c4"), 0)->align, kAlignRight);
    // The last column adds no gap after itself, so the table spans the widths and eight gaps.
    EXPECT_EQ(printer.find(QStringLiteral("h9"), 0)->rect.Right, printer.find(QStringLiteral("h0"), 0)->rect.Left +
                                                                        sum + 47 * 8);
}

TEST_F(GridReports, WdfTableWrapsUnderASixMillimetreHeading) {
    Fill(grid, 12, 2);
    report.PrintWdfTableGrid(grid);
    const KsmDrawOp* head = printer.find(QStringLiteral("h0"), 0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->kind, KsmDrawOp::WrappedText);
    // 6 mm are 142 dots, room for a wrapped heading, against 94 for a data row.
    EXPECT_EQ(head->rect.Height(), report.MmToDotsY(6));
    EXPECT_EQ(head->font.PointSize, 9);
    EXPECT_EQ(printer.find(QStringLiteral("h1"), 0)->font.PointSize, 7);
    EXPECT_EQ(printer.find(QStringLiteral("h11"), 0)->align, kAlignCenter);
    const KsmDrawOp* first = printer.find(QStringLiteral("r1c0"), 0);
    EXPECT_EQ(first->kind, KsmDrawOp::WrappedText);
    // 142 + 1.3 = 143.3 gives 143, while 142 x 1.3 would give 185 and move every row down by 42
    // dots.
    EXPECT_EQ(first->rect.Top, 511 + 143);  // MmToDotsY(6) + 1.3, not times 1.3
    EXPECT_EQ(first->rect.Height(), 94);
    EXPECT_EQ(printer.find(QStringLiteral("r2c0"), 0)->rect.Top, 511 + 143 + 94);
    EXPECT_EQ(first->align, kAlignLeft);
    EXPECT_EQ(printer.find(QStringLiteral("r1c9"), 0)->align, kAlignCenter);
    EXPECT_EQ(printer.find(QStringLiteral("r1c10"), 0)->align, kAlignRight);
    EXPECT_EQ(printer.find(QStringLiteral("r1c11"), 0)->align, kAlignRight);
    // One fill for each heading and none for the two data rows.
    EXPECT_EQ(silverFills(0).size(), 12);
}

TEST_F(GridReports, StandingsHaveNoGapsAndSkipEmptyDataCells) {
    Fill(grid, 4, 1);
    // Empties r1c2, so the row has texts in columns 0, 1 and 3.
    grid.SetCell(0, 2, QString());
    report.PrintRRStandingsGrid(grid);
    const KsmDrawOp* h0 = printer.find(QStringLiteral("h0"), 0);
    const KsmDrawOp* h1 = printer.find(QStringLiteral("h1"), 0);
    ASSERT_TRUE(h0 && h1);
    // The four columns are 5, 55, 9 and 9 mm wide.
    const int sum = report.MmToDotsX(5) + report.MmToDotsX(55) + 2 * report.MmToDotsX(9);
    // No gaps to take off here, and no + 1 either, so an odd remainder is rounded down, unlike in
    // the order of play.
    EXPECT_EQ(h0->rect.Left, (report.FPhysWidth - sum - 300) / 2);
    EXPECT_EQ(h1->rect.Left, h0->rect.Right);
    EXPECT_EQ(h0->align, kAlignCenter);
    EXPECT_EQ(printer.find(QStringLiteral("r1c3"), 0)->align, kAlignRight);
    // Three data cells and no empty text drawn in the data row.
    int drawnInRow = 0;
    // Looks for any text at the first data row's top, 511 + 122 = 633, within the table's width.
    // An empty text would be counted too, so 3 shows that the empty cell was skipped and not drawn
    // blank.
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->rect.Top == 511 + 122 && op->rect.Left >= h0->rect.Left && op->rect.Right <= h0->rect.Left + sum)
            ++drawnInRow;
    EXPECT_EQ(drawnInRow, 3);
}

TEST_F(GridReports, FixedLayoutsStartAtTheirMarginWithTheirGapsAndNoFill) {
    Fill(grid, 10, 2);
    report.PrintLegStatsGrid(grid, true);
    const KsmDrawOp* h0 = printer.find(QStringLiteral("h0"), 0);
    ASSERT_TRUE(h0);
    // The 10 mm are measured from the edge of the paper, while drawing starts at the printable
    // area, so the unprintable 150 dots come off: 236 - 150 = 86.
    EXPECT_EQ(h0->rect, KsmRect(report.MmToDotsX(10) - 150, 511, report.MmToDotsX(10) - 150 + report.MmToDotsX(9),
                                511 + 94));
    EXPECT_TRUE(h0->font.Bold);
    EXPECT_EQ(h0->font.PointSize, 12);
    // Gaps 2, 3, 2 mm after the first three columns.
    const int gaps[] = {2, 3, 2};
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(printer.find(QStringLiteral("h%1").arg(c), 0)->rect.Left,
                  printer.find(QStringLiteral("h%1").arg(c - 1), 0)->rect.Right + report.MmToDotsX(gaps[c - 1]));
    EXPECT_EQ(printer.find(QStringLiteral("r1c0"), 0)->rect.Top, 511 + 122);
    EXPECT_EQ(printer.find(QStringLiteral("r1c2"), 0)->align, kAlignLeft);
    EXPECT_EQ(printer.find(QStringLiteral("r1c6"), 0)->align, kAlignRight);
    EXPECT_TRUE(silverFills(0).isEmpty());
}

TEST_F(GridReports, WithoutBoldHeadingTheHeadingIsARegularRow) {
    Fill(grid, 13, 2);
    report.PrintAveragesGrid(grid, false);
    const KsmDrawOp* h0 = printer.find(QStringLiteral("h0"), 0);
    ASSERT_TRUE(h0);
    // 7 mm are 165 dots, which leaves 15 after the unprintable edge.
    EXPECT_EQ(h0->rect.Left, report.MmToDotsX(7) - 150);
    EXPECT_FALSE(h0->font.Bold);
    // A regular heading is followed at the plain row height, 511 + 94 = 605, without the wider
    // step to 633 that a bold one gets.
    EXPECT_EQ(printer.find(QStringLiteral("r1c0"), 0)->rect.Top, 511 + 94);
    EXPECT_EQ(printer.find(QStringLiteral("r1c2"), 0)->align, kAlignCenter);
    EXPECT_EQ(printer.find(QStringLiteral("r1c11"), 0)->align, kAlignRight);
    EXPECT_EQ(printer.find(QStringLiteral("h3"), 0)->rect.Left,
              printer.find(QStringLiteral("h2"), 0)->rect.Right + report.MmToDotsX(2));
}

// The match log sizes its columns from the grid's pixel widths: / 2.4 mm on
// landscape paper, / 3.2 on a printer that keeps portrait; column 2 (by the
// vertical resolution) starts at column 1's left edge.
TEST_F(GridReports, MatchLogWidthsFollowTheGridAndTheOrientationThePrinterTook) {
    struct Case {
        // Whether the printer accepts landscape. One that doesn't stays in portrait, and the
        // divisor has to follow what it did and not what was asked.
        bool canTurn;
        int dpiY;
        double divisor;
    };
    // The third case halves the vertical resolution only. Column 2 is 50 / 3.2 = 15.625 mm, which
    // is 369 dots at 600 dpi but 185 at 300, so a width taken from the wrong axis shows up.
    for (const Case& k : {Case{true, 600, 2.4}, Case{false, 600, 3.2}, Case{false, 300, 3.2}}) {
        SCOPED_TRACE(k.divisor);
        KsmRecordingSetup setup = KsmRecordingSetup::testPrinterA4();
        // The setup has to be changed before the device is built from it.
        setup.canTurn = k.canTurn;
        setup.dpiY = k.dpiY;
        KsmRecordingDevice dev(setup);
        TDartsReport rep(&dev);
        TKsmGridModel log;
        Fill(log, 11, 3);
        // Each column is one pixel wider than the last, so a width taken from a neighbour doesn't
        // pass. Column 0 is 20 mm with 2.4 and 15 mm with 3.2.
        for (int c = 0; c < 11; ++c) log.SetColumnWidth(c, 48 + c);
        rep.PrintMatchLogGrid(log, true);
        ASSERT_EQ(dev.state(), KsmRecordingDevice::Ended);
        EXPECT_EQ(rep.PrinterIsLandscape(), k.canTurn);

        const auto head = [&](int c) { return dev.find(QStringLiteral("h%1").arg(c), 0); };
        const auto mmX = [&](double mm) { return rep.MmToDotsX(mm); };
        // Checked first because the lookups below dereference the result, and a heading that
        // wasn't printed is found as null.
        ASSERT_TRUE(head(9));
        EXPECT_FALSE(head(10));  // ten columns at most
        // The left margin is 10 mm from the paper's edge, less the part the printer can't reach.
        const int left = mmX(10) - rep.FOffsetX;
        EXPECT_EQ(head(0)->rect, KsmRect(left, rep.FContentTop, left + mmX(48 / k.divisor),
                                         rep.FContentTop + mmX(4)));
        EXPECT_TRUE(head(0)->font.Bold);
        EXPECT_EQ(head(0)->font.PointSize, 11);
        EXPECT_EQ(head(1)->rect.Left, head(0)->rect.Right + mmX(5));
        EXPECT_EQ(head(1)->rect.Width(), mmX(49 / k.divisor));
        // Columns 1 and 2 share a left edge, so column 3 is placed from the right edge of column 2
        // and the width of column 1 adds nothing to the table.
        EXPECT_EQ(head(2)->rect.Left, head(1)->rect.Left);
        EXPECT_EQ(head(2)->rect.Width(), rep.MmToDotsY(50 / k.divisor));
        EXPECT_EQ(head(3)->rect.Left, head(2)->rect.Right + mmX(7));
        EXPECT_EQ(head(4)->rect.Left, head(3)->rect.Right + mmX(2));
        EXPECT_EQ(head(9)->rect.Left, head(8)->rect.Right + mmX(2));

        const KsmDrawOp* first = dev.find(QStringLiteral("r1c0"), 0);
        ASSERT_TRUE(first);
        // The row height comes from the horizontal resolution, even at 300 dpi vertically: 94 x
        // 1.3 = 122.2, rounded to 122.
        EXPECT_EQ(first->rect.Top, rep.FContentTop + int(ksm::RoundHalfEven(mmX(4) * 1.3)));
        EXPECT_FALSE(first->font.Bold);
        EXPECT_EQ(first->font.PointSize, 10);
        const int aligns[] = {kAlignRight, kAlignCenter, kAlignLeft, kAlignCenter, kAlignCenter};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(dev.find(QStringLiteral("r1c%1").arg(c), 0)->align, aligns[c]);
    }
}

// A log whose window columns are wider than the paper takes is narrowed,
// every column in proportion, so its last columns stay on the paper; a
// narrow one keeps the grid's widths (the test above).
TEST_F(GridReports, AMatchLogWiderThanThePaperIsNarrowedToItsMargin) {
    for (const bool canTurn : {true, false}) {
        SCOPED_TRACE(canTurn);
        KsmRecordingSetup setup = KsmRecordingSetup::testPrinterA4();
        setup.canTurn = canTurn;
        KsmRecordingDevice dev(setup);
        TDartsReport rep(&dev);
        TKsmGridModel log;
        Fill(log, 10, 2);
        // Column 1 lies under column 2, so the widths that count are 400 + 8 x 120 = 1360 pixels:
        // about 567 mm on landscape paper and 425 mm on portrait. Both are wider than A4 before
        // any gap is added.
        for (int c = 0; c < 10; ++c) log.SetColumnWidth(c, c == 2 ? 400 : 120);
        rep.PrintMatchLogGrid(log, true);
        ASSERT_EQ(dev.state(), KsmRecordingDevice::Ended);
        const int margin = rep.MmToDotsX(10);
        // The right margin mirrors the left one of 10 mm. Taking off FOffsetX turns the distance
        // from the paper's edge into the coordinates the cells are drawn in.
        const int limit = rep.FPhysWidth - margin - rep.FOffsetX;
        const KsmDrawOp* first = dev.find(QStringLiteral("h0"), 0);
        const KsmDrawOp* last = dev.find(QStringLiteral("h9"), 0);
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->rect.Left, margin - rep.FOffsetX);
        EXPECT_LE(last->rect.Right, limit);
        // Guards the other side: a table narrowed too far would also stay inside the limit, so it
        // has to end within 2 mm of it.
        EXPECT_GT(last->rect.Right, limit - rep.MmToDotsX(2)) << "the table reaches the margin";
        // Narrowed in proportion: the names keep their share of the width.
        const KsmDrawOp* names = dev.find(QStringLiteral("h2"), 0);
        const KsmDrawOp* result = dev.find(QStringLiteral("h3"), 0);
        ASSERT_TRUE(names && result);
        // 400 / 120 is 3.33. The tolerance of 0.1 takes up the rounding of both widths to whole
        // dots.
        EXPECT_NEAR(double(names->rect.Width()) / result->rect.Width(), 400.0 / 120.0, 0.1);
        // Narrowing must not drop columns, so all ten cells of the last row have to be there.
        for (int c = 0; c < 10; ++c) EXPECT_TRUE(dev.find(QStringLiteral("r2c%1").arg(c), 0)) << c;
    }
}

} // namespace
