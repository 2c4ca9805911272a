// The print choice of a draw by size and groups, its page ranges, the group
// flag of previews, the team sheet's board text, the job title and the list
// view's round names.

#include "platform/KsmPrintServices.h"
#include "tournament/lists/DrawPrint_Rules.h"
#include "tournament/ui/drtDraw_Print.h"

#include <gtest/gtest.h>

namespace {

// Gives the print rules plain numbers and texts and compares what they return, without opening a
// window or printing. Each SheetCase row is one draw size and group count, and its kind decides
// which page functions are asked: BracketPrintPages for a bracket, GroupSheetPages and
// GroupMatchesPerPage for group sheets, neither for Nothing. The last test also changes
// program-wide state, since it takes the installed print service away.
struct SheetCase {
    int size, groups;
    TSheetPrintKind kind;
    bool multi;
    int pages;          // the last page offered (0: no page range)
    int perPage;        // first-round matches a group-sheet page
};

} // namespace

TEST(DrawPrintRules, PrintChoicePagesAndMatchesPerPageFollowTheTable) {
    using K = TSheetPrintKind;
    // Group sheets have one page more than there are groups, and a page holds the group's
    // first-round matches: 128 in 4 groups gives 5 pages and 64 / 4 = 16 matches. A 64-draw in one
    // group is the exception, printed like one in two groups with 3 pages of 16.
    const SheetCase cases[] = {
        {8, 1, K::Bracket, true, 0, 0},         {16, 1, K::Bracket, true, 0, 0},
        {32, 1, K::Bracket, false, 0, 0},       {32, 2, K::GroupSheet, true, 3, 8},
        {32, 4, K::Nothing, true, 0, 0},        {64, 2, K::GroupSheet, false, 3, 16},
        {64, 4, K::GroupSheet, true, 5, 8},     {64, 1, K::GroupSheet, true, 3, 16},
        {128, 4, K::GroupSheet, false, 5, 16},  {128, 8, K::GroupSheet, true, 9, 8},
        {256, 8, K::GroupSheet, false, 9, 16},  {256, 16, K::GroupSheet, true, 17, 8},
        {512, 16, K::GroupSheet, false, 17, 16}, {512, 32, K::GroupSheet, true, 33, 8},
        {1024, 32, K::Bracket, false, 33, 0},   {2048, 64, K::Bracket, false, 67, 0},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " in " << c.groups);
        EXPECT_EQ(MainSheetPrintKind(c.size, c.groups), c.kind);
        EXPECT_EQ(IsMultiGroup(c.size, c.groups), c.multi);
        if (c.kind == K::Bracket) {
            EXPECT_EQ(BracketPrintPages(c.size), c.pages);
        }
        if (c.kind == K::GroupSheet) {
            EXPECT_EQ(GroupSheetPages(c.size, c.groups), c.pages);
            EXPECT_EQ(GroupMatchesPerPage(c.size, c.groups), c.perPage);
        }
    }
}

// The limit is on places in a group: 256 / 8 = 32 leaves the flag off, 256 / 4 = 64 sets it.
TEST(DrawPrintRules, PreviewGroupFlagOnlyForGroupsLargerThan32) {
    EXPECT_FALSE(PreviewGroupFlag(32, 1));
    EXPECT_FALSE(PreviewGroupFlag(32, 2));
    EXPECT_FALSE(PreviewGroupFlag(256, 8));
    EXPECT_TRUE(PreviewGroupFlag(256, 4));
    EXPECT_TRUE(PreviewGroupFlag(64, 1));
    EXPECT_FALSE(PreviewGroupFlag(64, 4));
}

TEST(DrawPrintRules, TeamSheetBoardTextAndJobTitle) {
    EXPECT_EQ(TeamSheetBoardText(QStringLiteral("3"), QStringLiteral("14:30")), "3  Time: 14:30");
    // Board "0" and time "00:00" count as not set, and each is left out on its own. A time without
    // a board keeps its two leading blanks.
    EXPECT_EQ(TeamSheetBoardText(QStringLiteral("0"), QStringLiteral("00:00")), "");
    EXPECT_EQ(TeamSheetBoardText(QStringLiteral("7"), QStringLiteral("00:00")), "7");
    EXPECT_EQ(TeamSheetBoardText(QStringLiteral("0"), QStringLiteral("09:15")), "  Time: 09:15");
    EXPECT_EQ(DrawJobTitle(QStringLiteral("Open & Cup 2009/10")), "OpenCup200910");
    EXPECT_EQ(DrawJobTitle(QStringLiteral("A\\B / C")), "ABC");
}

TEST(DrawPrintRules, ListRoundNamesCountBackFromTheFinal) {
    // Matches are numbered from 1 through the whole draw, so an 8-draw has 1 to 4, then 5 and 6,
    // then 7.
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(ListRoundName(m, 8), "Quarter-finals");
    EXPECT_EQ(ListRoundName(5, 8), "Semi-finals");
    EXPECT_EQ(ListRoundName(7, 8), "Final");
    EXPECT_EQ(ListRoundName(1, 64), "Last 64");
    // In a 64-draw the first round takes 1 to 32, the next 33 to 48, then 49 to 56 and 57 to 60.
    // The numbers 33, 56 and 60 sit on the edges of their rounds.
    EXPECT_EQ(ListRoundName(33, 64), "Last 32");
    EXPECT_EQ(ListRoundName(56, 64), "Last 16");
    EXPECT_EQ(ListRoundName(60, 64), "Quarter-finals");
    for (int m = 113; m <= 120; ++m) EXPECT_EQ(ListRoundName(m, 128), "Last 16") << m;
    for (int m = 121; m <= 124; ++m) EXPECT_EQ(ListRoundName(m, 128), "Quarter-finals") << m;
    EXPECT_EQ(ListRoundName(1, 2048), "Last 2048");
    // A 64-draw has 63 matches, so 0 and 64 lie just outside and fall back to the final.
    EXPECT_EQ(ListRoundName(0, 64), "Final");
    EXPECT_EQ(ListRoundName(64, 64), "Final");
}

TEST(DrawPrintRules, PagesDialogAnswersStayWithinTheirBounds) {
    ksm::PageRangeRequest r;
    r.pages = 33;
    // The start of 40 is cut to the last page, 33, and the end of 2 is then raised to that start,
    // so the range is never reversed.
    r.fromPage = 40;
    r.toPage = 2;
    ksm::ClampPageRange(r);
    EXPECT_EQ(r.fromPage, 33);
    EXPECT_EQ(r.toPage, 33);
    r.fromPage = 0;
    r.toPage = 12;
    ksm::ClampPageRange(r);
    EXPECT_EQ(r.fromPage, 1);
    EXPECT_EQ(r.toPage, 12);

    // Before a service is installed the dialog offers every page.
    ksm::setPrintServices(nullptr);
    // With no service set, printServices() must still return one that can be called, and it fills
    // in the full range from 1 to the page count.
    ksm::PageRangeRequest all;
    all.pages = 9;
    ksm::printServices().choosePageRange(all);
    EXPECT_EQ(all.fromPage, 1);
    EXPECT_EQ(all.toPage, 9);
}
