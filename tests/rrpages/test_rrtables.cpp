// The group tables of a round robin: one group and all groups, normal and
// wide, printed and previewed.
#include "RRPagesFixture.h"

#include <QSet>

namespace {

class RRTables : public RRPagesTest {};

// The left edges of the header row's cells, left to right.
QList<const KsmDrawOp*> headerCells(const KsmRecordedPages& rec, int page, int top) {
    QList<const KsmDrawOp*> out;
    for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Fill))
        if (op->rect.Top == top) out << op;
    return out;
}

} // namespace

// The totals headings ("WON", "DRW", "LOST") each keep to their own cell with
// a gap between them, on the normal and on the narrower all-groups wide page.
TEST_F(RRTables, HeadingsAndTotalsKeepApart) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        printer.clearPages();
        auto a = group(wide ? 20 : 8, wide ? 20 : 8);
        auto b = group(wide ? 20 : 8, 4);
        a->SetResult(2, 1, 3, 12);  // two-digit legs in the totals
        TDartsReport report(&printer);
        if (wide) report.PrintRRGroupTablesWide({a.get(), b.get()});
        else report.PrintRRGroupTables({a.get(), b.get()});
        const KsmDrawOp* drw = printer.find("DRW");
        ASSERT_TRUE(drw);
        expectRowApart(printer, 0, drw->rect.Top, report.MmToDotsX(0.5));
        expectRowApart(printer, 0, printer.find("Player 1")->rect.Top, report.MmToDotsX(0.5));
        // The headings after the first share one size: "LOST" is no smaller than "PTS".
        QSet<double> sizes;
        for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
            if (op->rect.Top == drw->rect.Top && op->rect.Left > printer.find("Player 1")->rect.Left) sizes << op->font.PointSize;
        EXPECT_EQ(sizes.size(), 1) << QList<double>(sizes.begin(), sizes.end()).size();
        EXPECT_EQ(printer.find("LOST")->font.PointSize, printer.find("PTS")->font.PointSize);
    }
}

// A long name widens the name column while the page has room, and is printed
// whole; where it has none the name is fitted to its cell.
TEST_F(RRTables, LongNamesTakeTheRoomThePageHas) {
    const QString longName = QStringLiteral("Maximiliano-Alexandre Vandenberghe-Oppenheimer");
    {
        auto g = group(8, 3);
        g->AddPlayer(longName, 200, 4);
        TDartsReport report(&printer);
        report.PrintRRGroupTable(*g);
        const KsmDrawOp* name = printer.find(longName);
        ASSERT_TRUE(name) << printer.texts(0).join("|").toStdString();
        EXPECT_GT(name->rect.Width(), report.MmToDotsX(55));
        EXPECT_LE(KsmTextOpWidth(*name), name->rect.Width());
        const QList<const KsmDrawOp*> cells = headerCells(printer, 0, report.FContentTop);
        EXPECT_EQ(cells.first()->rect.Width(), name->rect.Width());
        EXPECT_GE(cells.first()->rect.Left, 0);
        EXPECT_LE(cells.last()->rect.Right, report.FPhysWidth - 2 * report.FOffsetX);
    }
    {
        printer.clearPages();
        auto g = group(20, 19);
        const QString longer = longName + QStringLiteral(" ") + longName;
        g->AddPlayer(longer, 200, 20);
        TDartsReport report(&printer);
        report.PrintRRGroupTableWide(*g);
        const QList<const KsmDrawOp*> cells = headerCells(printer, 0, report.FContentTop);
        EXPECT_LE(cells.last()->rect.Right, report.FPageWidth);
        bool seen = false;
        for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
            if (op->text.startsWith(QLatin1String("Maximiliano"))) {
                seen = true;
                EXPECT_LE(KsmTextOpWidth(*op), op->rect.Width());
                EXPECT_EQ(op->rect.Width(), cells.first()->rect.Width());
            }
        EXPECT_TRUE(seen);
    }
}

TEST_F(RRTables, GroupOfEightPortrait) {
    auto g = group(8, 6);
    TDartsReport report(&printer);
    report.PrintRRGroupTable(*g);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    EXPECT_EQ(printer.orientation(), kPortrait);
    const int top = report.FContentTop;
    const QList<const KsmDrawOp*> cells = headerCells(printer, 0, top);
    ASSERT_EQ(cells.size(), 1 + 8 + 8);
    EXPECT_EQ(cells[0]->rect.Width(), report.MmToDotsX(55));
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(cells[c]->rect.Width(), report.MmToDotsX(5));
    for (int c = 9; c <= 16; ++c) EXPECT_EQ(cells[c]->rect.Width(), report.MmToDotsX(9));
    const int total = report.MmToDotsX(55) + 8 * report.MmToDotsX(5) + 8 * report.MmToDotsX(9);
    EXPECT_EQ(cells[0]->rect.Left, (report.FPhysWidth - total - 2 * report.FOffsetX) / 2);
    // The eight diagonal cells are silver, below the header row.
    const QList<const KsmDrawOp*> fills = silver(printer, 0);
    EXPECT_EQ(fills.size(), 17 + 8);
    const int row = report.MmToDotsY(4);
    const int first = top + qRound(1.3 * row);
    for (int r = 1; r <= 8; ++r) {
        const KsmDrawOp* d = fills.at(17 + r - 1);
        EXPECT_EQ(d->rect.Left, cells[r]->rect.Left);
        EXPECT_EQ(d->rect.Top, first + (r - 1) * row);
    }
    // The header row is bold; the name column left, cross cells centred, totals right.
    EXPECT_TRUE(printer.find("Player")->font.Bold);
    EXPECT_EQ(printer.find("Player 1")->rect.Top, first);
    EXPECT_EQ(printer.find("Player 1")->align, kAlignLeft);
    EXPECT_EQ(printer.find("FOR")->align, kAlignRight);
    EXPECT_EQ(printer.find("8")->align, kAlignCenter);
    // Rows of empty places stay blank.
    const int row7 = first + 6 * row;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text)) EXPECT_NE(op->rect.Top, row7) << op->text.toStdString();
}

TEST_F(RRTables, GroupOfTwentyLandscapeInsideThePrintableWidth) {
    auto g = group(20, 20);
    TDartsReport report(&printer);
    report.PrintRRGroupTableWide(*g);
    EXPECT_EQ(printer.orientation(), kLandscape);
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_EQ(printer.page(0).metrics.Orientation, kLandscape);
    const QList<const KsmDrawOp*> cells = headerCells(printer, 0, report.FContentTop);
    ASSERT_EQ(cells.size(), 29);
    EXPECT_EQ(cells.first()->rect.Width(), report.MmToDotsX(55));
    EXPECT_EQ(cells.last()->rect.Width(), report.MmToDotsX(9));
    EXPECT_GE(cells.first()->rect.Left, 0);
    EXPECT_LE(cells.last()->rect.Right, report.FPageWidth);
    const int left = cells.first()->rect.Left;
    const int right = report.FPageWidth - cells.last()->rect.Right;
    EXPECT_LE(std::abs(left - right), 1);
}

TEST_F(RRTables, AllGroupsWideNarrowsTheColumns) {
    auto a = group(20, 20);
    auto b = group(20, 20);
    TDartsReport report(&printer);
    report.PrintRRGroupTablesWide({a.get(), b.get()});
    EXPECT_EQ(printer.orientation(), kLandscape);
    const QList<const KsmDrawOp*> cells = headerCells(printer, 0, report.FContentTop);
    ASSERT_EQ(cells.size(), 29);
    EXPECT_EQ(cells.first()->rect.Width(), report.MmToDotsX(46));
    EXPECT_EQ(cells.at(1)->rect.Width(), report.MmToDotsX(5));
    EXPECT_EQ(cells.last()->rect.Width(), report.MmToDotsX(8));
    EXPECT_NE(printer.find("GROUP 1"), nullptr);
    EXPECT_NE(printer.find("GROUP 2"), nullptr);
    // The grids keep their own corner text.
    EXPECT_EQ(a->Cells(0, 0), "Player");
}

TEST_F(RRTables, AllGroupsFitOrStartANewPage) {
    std::vector<std::unique_ptr<TRoundRobinRules>> groups;
    QList<const TRoundRobinRules*> list;
    for (int i = 0; i < 4; ++i) {
        groups.push_back(group(16, 16));
        list << groups.back().get();
    }
    TDartsReport report(&printer);
    report.PrintRRGroupTables(list);
    const int row = report.MmToDotsY(4);
    const int step13 = qRound(1.3 * row);
    // Group 1 fills 17 rows; group 2 (17 rows) fits below it after a blank row.
    EXPECT_EQ(printer.pageOf("GROUP 1"), 0);
    EXPECT_EQ(printer.pageOf("GROUP 2"), 0);
    EXPECT_EQ(printer.find("GROUP 2")->rect.Top, report.FContentTop + step13 + 16 * row + row);
    EXPECT_EQ(printer.pageOf("GROUP 3"), 0);
    // The fourth would pass the content bottom: it starts a new page at the top.
    const int below = printer.find("GROUP 3")->rect.Top + step13 + 16 * row + row + row;
    ASSERT_LE(report.FContentBottom, below + 17 * (row + 1.3));
    EXPECT_EQ(printer.pageOf("GROUP 4"), 1);
    EXPECT_EQ(printer.find("GROUP 4")->rect.Top, report.FContentTop);
    for (int p = 0; p < printer.pages(); ++p)
        for (const KsmDrawOp* op : printer.ops(p, KsmDrawOp::Fill)) EXPECT_LT(op->rect.Top, report.FContentBottom);
}

TEST_F(RRTables, PreviewHasTheSameTextsInTheSameOrder) {
    auto a = group(8, 7);
    auto b = group(8, 8);
    TDartsReport report(&printer);
    report.PrintRRGroupTables({a.get(), b.get()});
    TKsmCanvas canvas;
    canvas.AttachPreview(&pages);
    canvas.DrawRRGroupTables({a.get(), b.get()});
    ASSERT_EQ(pages.pages(), printer.pages());
    EXPECT_EQ(pages.page(0).metrics.Orientation, kPortrait);
    for (int p = 0; p < pages.pages(); ++p)
        EXPECT_EQ(body(pages, p, canvas.FContentTop, canvas.FContentBottom),
                  body(printer, p, report.FContentTop, report.FContentBottom));
    EXPECT_EQ(pages.find("GROUP 1")->rect.Top, canvas.mm(20));

    // The wide preview turns the store to landscape.
    KsmPreviewPages wide;
    TKsmCanvas canvas2;
    canvas2.AttachPreview(&wide);
    auto big = group(20, 20);
    canvas2.DrawRRGroupTableWide(*big);
    ASSERT_EQ(wide.pages(), 1);
    EXPECT_EQ(wide.page(0).metrics.Orientation, kLandscape);
}

TEST_F(RRTables, NoPreviewStoreDrawsNothing) {
    auto g = group(8, 8);
    TKsmCanvas canvas;
    canvas.DrawRRGroupTable(*g);
    canvas.DrawRRSchedule(TRoundRobinMultiRules());
    EXPECT_EQ(canvas.FCanvas, nullptr);
}
