// The list grid's own print on a recording A4 printer at 600 dpi (150 dots
// unprintable on every side): 6.25 dots a screen pixel, rows of 18 + 2
// pixels 125 dots high, the body from 300 (header area 48) to 6447 (footer
// area 43).

#include "data/base/KsmGrid.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports_GridPrint.h"
#include "support/TestEnv.h"

#include <QRegularExpression>

namespace {

// Prints small grids through PrintGridOnReport onto a recording device and checks the recorded
// drawing operations instead of paper. Fill loads the grid, the settings carry the title and the
// print time, and the tests then search the printer by text, page or kind of operation. The report
// is built from the address of the printer, so the printer has to stay declared before it.
// Expected positions are screen pixels times 6.25, rounded to whole dots.
class GridPrint : public KsmTestBase {
protected:
    KsmRecordingDevice printer;
    TDartsReport report{&printer};
    TKsmGridModel grid;
    TKsmGridPrintSettings settings;

    // The time is fixed and has one-digit parts, so the footer text is known in advance and shows
    // its zero padding: 5 March prints as 05/03.
    void SetUp() override {
        KsmTestBase::SetUp();
        settings.Title = QStringLiteral("Import matches - Matchlog");
        settings.Printed = QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9));
    }
    // Columns count from 0 but rows from 1, so model row 0 holds r1c0, r1c1 and so on. No two
    // cells share a text, which lets a test find a cell on the page by its text alone.
    void Fill(int columns, int rows, int width = 100) {
        grid.Reset(columns);
        QStringList heads;
        for (int c = 0; c < columns; ++c) {
            heads << QStringLiteral("h%1").arg(c);
            grid.SetColumnWidth(c, width);
        }
        grid.SetHeaders(heads);
        for (int r = 1; r <= rows; ++r) {
            QVariantList cells;
            for (int c = 0; c < columns; ++c) cells << QStringLiteral("r%1c%2").arg(r).arg(c);
            grid.AppendRow(cells);
        }
    }
    // The colour has to match exactly, and the operations stay in the order the device returns
    // them.
    QList<const KsmDrawOp*> fills(int page, const QColor& color) const {
        QList<const KsmDrawOp*> out;
        for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Fill))
            if (op->fill == color) out << op;
        return out;
    }
};

TEST_F(GridPrint, TitleHeadingRowAndFooterOnEveryPage) {
    Fill(3, 60);
    grid.SetColumnWidth(1, 200);
    // 60 rows split into 48 and 12. The return value is the page count, the same number the footer
    // prints after "of".
    ASSERT_EQ(PrintGridOnReport(report, grid, settings), 2);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    ASSERT_EQ(printer.pages(), 2);
    for (int page = 0; page < 2; ++page) {
        const KsmDrawOp* title = printer.find(settings.Title, page);
        ASSERT_TRUE(title) << page;
        EXPECT_EQ(title->align, kAlignCenter);
        EXPECT_TRUE(title->font.Bold);
        // 16 x 6.25 = 100 dots, and 100 / 600 inch x 72 = 12 points.
        EXPECT_DOUBLE_EQ(title->font.PointSize, 12);  // 16 pixels
        const KsmDrawOp* head = printer.find(QStringLiteral("h1"), page);
        ASSERT_TRUE(head) << "the heading row on page " << page;
        EXPECT_EQ(head->rect.Top, 300);
        EXPECT_TRUE(head->font.Bold);
        const KsmDrawOp* footer =
            printer.find(QStringLiteral("05/03/2024 14:03:09 - page %1 of 2").arg(page + 1), page);
        ASSERT_TRUE(footer) << page;
        EXPECT_EQ(footer->align, kAlignCenter);
        EXPECT_GE(footer->rect.Top, 6447);
    }
    // 48 rows of 125 dots fit below the heading (425 + 48 x 125 = 6425).
    EXPECT_EQ(printer.pageOf(QStringLiteral("r48c0")), 0);
    // Row 49 would end at 6425 + 125 = 6550, past the body's end at 6447, so it moves to the next
    // page whole.
    EXPECT_EQ(printer.pageOf(QStringLiteral("r49c0")), 1);
    const KsmDrawOp* first = printer.find(QStringLiteral("r1c0"), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect.Top, 425);
    EXPECT_EQ(first->font.PointSize, 9);  // 12 pixels
    EXPECT_EQ(printer.find(QStringLiteral("r49c0"), 1)->rect.Top, 425);
    // Columns at their widths plus the spacing of 5 pixels, from the left
    // margin of 24 pixels (150 dots); texts 2 pixels inside their cells.
    EXPECT_EQ(printer.find(QStringLiteral("r1c0"), 0)->rect.Left, 150 + 13);
    EXPECT_EQ(printer.find(QStringLiteral("r1c1"), 0)->rect.Left, 806 + 13);   // 150 + 105 x 6.25
    // The edge is 806.25 + 1281.25 = 2087.5, rounded to 2088. Adding to the already rounded 806
    // would give 2087, so the fraction has to be carried from column to column.
    EXPECT_EQ(printer.find(QStringLiteral("r1c2"), 0)->rect.Left, 2088 + 13);  // + 205 x 6.25
}

TEST_F(GridPrint, AWideGridShrinksToThePageWidthAndLandscapeTurnsThePrinter) {
    // 20 x 105 x 6.25 = 13125 dots, nearly twice the long side of A4 at 600 dpi (about 7016), so
    // the grid has to shrink even in landscape.
    Fill(20, 3);
    settings.Orientation = kLandscape;
    PrintGridOnReport(report, grid, settings);
    EXPECT_EQ(printer.orientation(), kLandscape);
    ASSERT_GT(report.FPageWidth, report.FPageHeight);
    const KsmDrawOp* last = printer.find(QStringLiteral("r1c19"), 0);
    ASSERT_TRUE(last);
    EXPECT_LE(last->rect.Right, report.FPageWidth - 175 + 2) << "inside the right margin of 28 pixels";
    EXPECT_GT(last->rect.Right, report.FPageWidth - 175 - 10) << "and filling the width";
    EXPECT_LT(last->font.PointSize, 9) << "the fonts shrink with the grid";

    // With shrinking off the font keeps its 9 points although the grid is too wide for the page.
    // The second print gets its own device, so its operations don't mix with those of the first.
    settings.ShrinkToWidth = false;
    settings.Orientation = kPortrait;
    KsmRecordingDevice other;
    TDartsReport second(&other);
    PrintGridOnReport(second, grid, settings);
    EXPECT_DOUBLE_EQ(other.find(QStringLiteral("r1c0"), 0)->font.PointSize, 9);
}

TEST_F(GridPrint, HiddenColumnsMergedRangesBandsSectionsAndTallRowsPrintAsShown) {
    Fill(4, 4);
    grid.SetColumnHidden(3, true);
    grid.SetBanding(KsmBandColor());
    grid.SetSectionRow(1, QStringLiteral("Outshots"));
    grid.SetCell(2, 1, QStringLiteral("40,*,96\n120"));
    // Joins the row from column 1 on, so it prints as two cells: column 0 and the shown rest.
    grid.MergeRowFrom(2, 1);
    grid.SetRowHeight(2, 36);
    grid.SetColumnAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    ASSERT_EQ(PrintGridOnReport(report, grid, settings), 1);

    EXPECT_FALSE(printer.find(QStringLiteral("h3"), 0)) << "a hidden column stays out";
    EXPECT_FALSE(printer.find(QStringLiteral("r1c3"), 0));
    const KsmDrawOp* section = printer.find(QStringLiteral("Outshots"), 0);
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->font.Bold);
    EXPECT_EQ(printer.texts(0).count(QStringLiteral("Outshots")), 1) << "a merged range prints once";
    EXPECT_EQ(fills(0, QColor(0xC0, 0xC0, 0xC0)).size(), 1);
    // 3 x 105 x 6.25 = 1968.75 from the margin at 150 ends at 2118.75, rounded to 2119. The hidden
    // fourth column adds nothing.
    EXPECT_EQ(fills(0, QColor(0xC0, 0xC0, 0xC0)).first()->rect.Right, 2119)
        << "over the three shown columns";

    const KsmDrawOp* list = nullptr;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::WrappedText))
        if (op->text.startsWith(QStringLiteral("40,*"))) list = op;
    ASSERT_TRUE(list) << "a multi-line cell wraps";
    EXPECT_EQ(list->rect.Top, 425 + 2 * 125);
    EXPECT_EQ(printer.find(QStringLiteral("r4c0"), 0)->rect.Top, 425 + 2 * 125 + 238) << "(36 + 2) x 6.25";
    EXPECT_EQ(printer.find(QStringLiteral("r4c0"), 0)->align, kAlignRight);
    // Rows 1 and 3 below the header (model rows 0 and 2) carry the band; the
    // merged row carries it over its range.
    EXPECT_EQ(fills(0, KsmBandColor()).size(), 3 + 2);
    // The footer text can be built without printing.
    EXPECT_EQ(GridPrintFooterText(settings.Printed, 1, 1), QStringLiteral("05/03/2024 14:03:09 - page 1 of 1"));
}

TEST_F(GridPrint, TitleLinesStackInAHeaderAreaThatGrowsForThem) {
    Fill(2, 2);
    // Each line takes 20 pixels, so 3 x 20 + 5 = 65, and 65 x 6.25 = 406.25 puts the heading row
    // at 406.
    settings.Title = QStringLiteral("Spring Open\nMain draw\nOriginal draw");
    PrintGridOnReport(report, grid, settings);
    const KsmDrawOp* one = printer.find(QStringLiteral("Spring Open"), 0);
    const KsmDrawOp* two = printer.find(QStringLiteral("Main draw"), 0);
    const KsmDrawOp* three = printer.find(QStringLiteral("Original draw"), 0);
    ASSERT_TRUE(one && two && three);
    EXPECT_LT(one->rect.Top, two->rect.Top);
    EXPECT_LT(two->rect.Top, three->rect.Top);
    EXPECT_EQ(two->align, kAlignCenter);
    // Three lines of 20 pixels and the title spacing: 65 pixels, not 48.
    EXPECT_EQ(printer.find(QStringLiteral("h0"), 0)->rect.Top, 406);
    // The spacing of 5 pixels is 31 dots, so the third line has to end by 375, which is 60 x 6.25.
    EXPECT_LE(three->rect.Bottom, 406 - 31) << "above the title spacing";
}

TEST_F(GridPrint, AnEmptyGridPrintsOnePageWithItsHeadingAndNoPrinterIsAnError) {
    Fill(2, 0);
    EXPECT_EQ(PrintGridOnReport(report, grid, settings), 1);
    EXPECT_TRUE(printer.find(QStringLiteral("h0"), 0));
    // A report built without a device has nowhere to draw, and the call throws instead of
    // returning 0 pages.
    TDartsReport none;
    EXPECT_THROW(PrintGridOnReport(none, grid, settings), KsmPrintError);
}

} // namespace
