// The schedules of a round robin: standings and order of play, one group
// and all groups, printed and previewed.
#include "RRPagesFixture.h"

namespace {

// Prints round-robin schedules to a recording printer and checks the recorded drawing operations:
// which texts appear, on which page, and in cells of what size. A test builds linked standings and
// order of play, lets the report print them, then looks texts up in the recording and gathers
// those with the same top edge as one row. Expected sizes go through the report's own millimetre
// conversion, so they hold at the printer's resolution. The last test draws the same groups on a
// preview canvas and compares the texts page by page.
class RRSchedules : public RRPagesTest {};

} // namespace

TEST_F(RRSchedules, MatchListWithResultsAndRounds) {
    auto s = schedule("Group A", 4);
    // Match 1 played 3-1; the others not.
    s->oop.EnterResult(1, 3, 1);
    // The names are asked from the order of play, so the test does not depend on which pairing is
    // match 1.
    QString a, b;
    s->oop.GetMatch(1, a, b);
    TDartsReport report(&printer);
    report.FTitle = "Group A";
    // Only the standings are passed; the matches are reached through their link to the order of
    // play.
    report.PrintRRSchedule(s->standings);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    EXPECT_EQ(printer.orientation(), kPortrait);
    const KsmDrawOp* first = printer.find(a + " v " + b);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect.Height(), report.MmToDotsY(3));
    EXPECT_EQ(first->rect.Width(), report.MmToDotsX(76));
    // Texts sharing a top edge form one printed row, gathered in the order they were drawn.
    QStringList line;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->rect.Top == first->rect.Top) line << op->text;
    EXPECT_EQ(line, (QStringList{"1", a + " v " + b, "3-1", "Round", "1"}));
    // Match 2 has no legs: no result, still "Round" and its number.
    s->oop.GetMatch(2, a, b);
    const KsmDrawOp* second = printer.find(a + " v " + b);
    line.clear();
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->rect.Top == second->rect.Top) line << op->text;
    // An unplayed match prints no result text at all, not an empty one, so its row has four texts
    // instead of five.
    EXPECT_EQ(line, (QStringList{"2", a + " v " + b, "Round", "1"}));
    // The distance between rows equals the row height, so the match rows follow each other without
    // a gap.
    EXPECT_EQ(second->rect.Top - first->rect.Top, report.MmToDotsY(3));
}

TEST_F(RRSchedules, RowNumbersRightAlignedInANarrowedCell) {
    auto s = schedule("Group A", 3, "Name ");
    TDartsReport report(&printer);
    report.PrintRRSchedule(s->standings);
    const KsmDrawOp* header = printer.find(s->standings.Cells(0, 0));
    ASSERT_NE(header, nullptr);
    const KsmDrawOp* name = printer.find("Name 1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->rect.Left, header->rect.Left);
    EXPECT_EQ(name->rect.Width(), report.MmToDotsX(64));
    // "1" of row 1: the 8 mm cell left of the names, narrowed by 2 mm.
    const KsmDrawOp* number = nullptr;
    // A "1" also occurs as a match number and as a round number, so the search is limited to the
    // row of the name and to cells ending left of it.
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->text == "1" && op->rect.Top == name->rect.Top && op->rect.Right <= name->rect.Left) number = op;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->align, kAlignRight);
    // The two lengths are converted separately, as converting 6 mm in one go could differ by a dot
    // through rounding.
    EXPECT_EQ(number->rect.Width(), report.MmToDotsX(8) - report.MmToDotsX(2));
    EXPECT_EQ(number->font.PointSize, 8);
}

// The standings' headings keep apart and a long name is printed whole while
// the page has room for it.
TEST_F(RRSchedules, HeadingsApartAndLongNamesWhole) {
    auto s = schedule("Group A", 4, "Maximiliano-Alexandre Vandenberghe-Oppenheimer ");
    TDartsReport report(&printer);
    report.PrintRRSchedule(s->standings);
    const KsmDrawOp* name = printer.find(s->standings.PlayerNames().value(0));
    ASSERT_TRUE(name) << printer.texts(0).join("|").toStdString();
    // The text's measured width must fit its cell, so the long name is neither cut nor running
    // into the next column.
    EXPECT_LE(KsmTextOpWidth(*name), name->rect.Width());
    const KsmDrawOp* header = printer.find(s->standings.Cells(0, 0));
    ASSERT_TRUE(header);
    expectRowApart(printer, 0, header->rect.Top, report.MmToDotsX(0.5));
    expectRowApart(printer, 0, name->rect.Top, report.MmToDotsX(0.5));
    // Widening the name column must not push a filled cell past the right edge of the paper.
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Fill)) EXPECT_LE(op->rect.Right, report.FPhysWidth);
}

TEST_F(RRSchedules, EveryGroupOnANewPageUnderItsTitle) {
    auto g1 = schedule("Open - Group 1", 4, "A");
    // 16 players give 16 * 15 / 2 = 120 matches in the single round of this fixture.
    auto g2 = schedule("Open - Group 2", 16, "B");  // 120 matches: more than a page
    auto g3 = schedule("Open - Group 3", 3, "C");
    TDartsReport report(&printer);
    // Set to show that the pages are headed by the groups' own titles instead.
    report.FTitle = "ignored";
    report.PrintRRSchedules({&g1->standings, &g2->standings, &g3->standings});
    // Page numbers start at 0: one page for group 1, at least two for group 2 and one for group 3.
    ASSERT_GE(printer.pages(), 4);
    EXPECT_EQ(printer.pageOf("Open - Group 1"), 0);
    EXPECT_EQ(printer.pageOf("Open - Group 2"), 1);
    EXPECT_EQ(printer.pageOf("B1"), 1);
    // Group 2 continues on page 2 under its own title with 3 mm rows.
    EXPECT_NE(printer.find("Open - Group 2", 2), nullptr);
    int matchRows = 0;
    for (const KsmDrawOp* op : printer.ops(2, KsmDrawOp::Text)) {
        if (!op->text.contains(" v ")) continue;
        ++matchRows;
        EXPECT_EQ(op->rect.Height(), report.MmToDotsY(3));
    }
    // Keeps the height check in the loop from passing merely because no match row was found.
    EXPECT_GT(matchRows, 0);
    // Counted from the end, because the number of pages group 2 takes is not fixed here.
    const int last = printer.pages() - 1;
    EXPECT_NE(printer.find("Open - Group 3", last), nullptr);
    EXPECT_NE(printer.find("C1", last), nullptr);
    // Group 3 starts at the top again with 4 mm rows and the full 8 mm number cell.
    const KsmDrawOp* header = nullptr;
    // Keeps the first fill drawn at the top of the content, which is the number cell of the header
    // row.
    for (const KsmDrawOp* op : printer.ops(last, KsmDrawOp::Fill))
        if (!header && op->rect.Top == report.FContentTop) header = op;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rect.Width(), report.MmToDotsX(8));
    EXPECT_EQ(header->rect.Height(), report.MmToDotsY(4));
}

TEST_F(RRSchedules, PreviewHasTheSameTextsInTheSameOrder) {
    auto g1 = schedule("Open - Group 1", 5, "A");
    auto g2 = schedule("Open - Group 2", 4, "B");
    g1->oop.EnterResult(2, 2, 3);
    TDartsReport report(&printer);
    report.PrintRRSchedules({&g1->standings, &g2->standings});
    TKsmCanvas canvas;
    // The canvas needs its preview store before it draws; the pages end up there.
    canvas.AttachPreview(&pages);
    canvas.DrawRRSchedules({&g1->standings, &g2->standings});
    // Has to stop the test on a mismatch, since the loop below uses the same page index for both
    // recordings.
    ASSERT_EQ(pages.pages(), printer.pages());
    // Texts and their order are compared, not positions: printer and canvas have their own content
    // limits, so the body is cut out with the limits of its own side.
    for (int p = 0; p < pages.pages(); ++p)
        EXPECT_EQ(body(pages, p, canvas.FContentTop, canvas.FContentBottom),
                  body(printer, p, report.FContentTop, report.FContentBottom));
    EXPECT_NE(pages.find("Open - Group 2", 1), nullptr);
}
