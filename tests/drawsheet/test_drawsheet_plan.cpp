// The page plans of the draw sheet pages and the bracket they show.
#include "reports/reports_DrawSheetPlan.h"

#include <QList>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Checks the page plans by themselves, without drawing: how many pages a draw needs, which rounds
// each page shows, and which match number each box carries. A plan is built from an entry point,
// the number of places and half the places of a group page. Fixed tables pin down known sizes, and
// a sweep over many combinations proves that the pages fit together as one bracket. Columns are
// counted from the right, so column 1 is the last round of a page, while page numbers start at 1
// and vector indices at 0.
struct PlanCase {
    TDrawSheetEntry entry;
    int places;
    int halfGroup;
};

// Builds 37 cases from the nine sizes 8 to 2048: 9 for print, 18 for preview and 10 for group
// print. Print is paired with a half group of 16, and group print is limited to 32 to 512 places.
std::vector<PlanCase> EveryPlan() {
    std::vector<PlanCase> out;
    for (int n = 8; n <= 2048; n *= 2) {
        out.push_back({TDrawSheetEntry::Print, n, 16});
        for (int hg : {16, 8}) {
            out.push_back({TDrawSheetEntry::Preview, n, hg});
            if (n >= 32 && n <= 512) out.push_back({TDrawSheetEntry::GroupPrint, n, hg});
        }
    }
    return out;
}

// Labels a case for the failure trace, for example "group 128 hg16".
QString Name(const PlanCase& c) {
    const char* e = c.entry == TDrawSheetEntry::Print ? "print" : c.entry == TDrawSheetEntry::GroupPrint ? "group" : "preview";
    return QStringLiteral("%1 %2 hg%3").arg(QLatin1String(e)).arg(c.places).arg(c.halfGroup);
}

} // namespace

TEST(DrawSheetPlan, PagesRoundsAndCaptionsOfEachTable) {
    // entry, N, HalfGroup -> pages, group pages, rounds and caption of a
    // group page, rounds of the closing page.
    struct Row {
        TDrawSheetEntry entry;
        int n, hg, pages, groupPages, groupRounds, groupCaption, closingRounds;
    };
    const TDrawSheetEntry P = TDrawSheetEntry::Print, G = TDrawSheetEntry::GroupPrint, V = TDrawSheetEntry::Preview;
    // A group page holds twice the half group, so print with 64 places has 64 / 32 = 2 group pages
    // and one closing page. The caption number grows by one with each doubling of the group pages:
    // 2 pages give 1, 64 pages give 6.
    const Row rows[] = {
        {P, 8, 16, 1, 0, 0, 0, 3},      {P, 16, 16, 1, 0, 0, 0, 4},     {P, 32, 16, 1, 0, 0, 0, 5},
        {P, 64, 16, 3, 2, 5, 1, 4},     {P, 128, 16, 5, 4, 5, 2, 4},    {P, 256, 16, 9, 8, 5, 3, 4},
        {P, 512, 16, 17, 16, 5, 4, 5},  {P, 1024, 16, 33, 32, 5, 5, 5}, {P, 2048, 16, 67, 64, 5, 6, 5},
        {G, 32, 16, 1, 0, 0, 0, 5},     {G, 32, 8, 3, 2, 4, 1, 4},      {G, 64, 16, 3, 2, 5, 1, 4},
        {G, 64, 8, 5, 4, 4, 2, 4},      {G, 128, 8, 9, 8, 4, 3, 4},     {G, 256, 16, 9, 8, 5, 3, 5},
        {G, 256, 8, 17, 16, 4, 4, 5},   {G, 512, 16, 17, 16, 5, 4, 5},  {G, 512, 8, 33, 32, 4, 5, 5},
        {V, 8, 16, 1, 0, 0, 0, 3},      {V, 16, 8, 1, 0, 0, 0, 4},      {V, 1024, 16, 33, 32, 5, 5, 5},
        {V, 1024, 8, 67, 64, 4, 6, 5},  {V, 2048, 16, 67, 64, 5, 6, 5}, {V, 2048, 8, 131, 128, 4, 7, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Name({r.entry, r.n, r.hg}).toStdString());
        const TSheetPlan plan = DrawSheetPlan(r.entry, r.n, r.hg);
        // Stops the test on a wrong count, because back() and front() below need a page to exist.
        ASSERT_EQ(int(plan.Pages.size()), r.pages);
        EXPECT_EQ(plan.GroupPages, r.groupPages);
        const TSheetPage& last = plan.Pages.back();
        EXPECT_EQ(last.Rounds, r.closingRounds);
        EXPECT_EQ(last.FirstCaption, 0);
        if (r.groupPages > 0) {
            EXPECT_EQ(plan.Pages.front().Rounds, r.groupRounds);
            EXPECT_EQ(plan.Pages.front().FirstCaption, r.groupCaption);
            EXPECT_EQ(last.Number, r.pages);
        } else {
            // Print numbers the single page 0, the preview 1; both are page 1 of the footer.
            EXPECT_EQ(last.Number, r.entry == V ? 1 : 0);
            // The footer hides the difference between the two numberings, so the reader sees page
            // 1 either way.
            EXPECT_EQ(last.FooterNumber(), 1);
        }
    }
}

TEST(DrawSheetPlan, GroupFinalsPagesOfTheLargestDraws) {
    const TSheetPlan plan = DrawSheetPlan(TDrawSheetEntry::Print, 2048, 16);
    // Index 64 is page 65, the first one after the 64 group pages.
    const TSheetPage& upper = plan.Pages[64];
    const TSheetPage& lower = plan.Pages[65];
    ASSERT_EQ(upper.Kind, TSheetPageKind::GroupFinals);
    EXPECT_EQ(upper.Number, 65);
    EXPECT_EQ(lower.Number, 66);
    QList<int> up, down;
    for (int c = 1; c <= 5; ++c) {
        up << BracketMatchNumber(plan, upper, c);
        // The lower page starts halfway into each round. The quarter-finals are 2041 to 2044, so
        // the upper page begins at 2041 and the lower one at 2043.
        down << BracketMatchNumber(plan, lower, c);
    }
    EXPECT_EQ(up, QList<int>({2045, 2041, 2033, 2017, 1985}));
    EXPECT_EQ(down, QList<int>({2046, 2043, 2037, 2025, 2001}));

    // The preview of 128 groups of 16: two six-round pages of the last 128 at half rows.
    const TSheetPlan small = DrawSheetPlan(TDrawSheetEntry::Preview, 2048, 8);
    EXPECT_EQ(small.Pages[128].Rounds, 6);
    EXPECT_TRUE(small.Pages[128].HalfRows);
    // Six rounds put 32 matches in the leftmost column: 1921 to 1952 here, and from 1953 on the
    // lower page.
    EXPECT_EQ(BracketMatchNumber(small, small.Pages[128], 6), 1921);
    EXPECT_EQ(BracketMatchNumber(small, small.Pages[129], 6), 1953);
    EXPECT_EQ(BracketMatchNumber(small, small.Pages[127], 1), 1920);  // "Last 256" of group 128
}

TEST(DrawSheetPlan, EveryPlanShowsOneSoundBracket) {
    for (const PlanCase& c : EveryPlan()) {
        SCOPED_TRACE(Name(c).toStdString());
        const int n = c.places;
        const TSheetPlan plan = DrawSheetPlan(c.entry, n, c.halfGroup);
        // A multiset keeps duplicates, so a match planned on two pages is noticed in the count and
        // in the sequence below.
        std::multiset<int> firstRound;
        for (const TSheetPage& page : plan.Pages) {
            for (int col = 1; col <= page.Rounds; ++col) {
                const int first = BracketMatchNumber(plan, page, col);
                // Each column to the left doubles the boxes: 1, 2, 4 and so on.
                const int boxes = 1 << (col - 1);
                // No number outside the sheet is ever asked for.
                ASSERT_GE(first, 1);
                ASSERT_LE(first + boxes - 1, n - 1);
                // Pairs of a column feed the box between them in the next column.
                if (col > 1) {
                    const int next = BracketMatchNumber(plan, page, col - 1);
                    // k runs over the upper box of each pair. With 8 places, the leftmost column
                    // starts at 1 and the next at 5: for k = 3, match 3 must feed 5 + 2 - 1 = 6.
                    for (int k = 1; k < boxes; k += 2)
                        ASSERT_EQ(NextMatchNumber(n, first + k - 1), next + (k + 1) / 2 - 1) << "column " << col;
                }
            }
            // Group finals and finals pages begin in later rounds, so their leftmost columns would
            // add matches that are not in the first round.
            const bool holdsFirstRound = page.Kind == TSheetPageKind::Group || page.Kind == TSheetPageKind::Single;
            if (holdsFirstRound)
                for (int k = 0; k < (1 << (page.Rounds - 1)); ++k)
                    firstRound.insert(BracketMatchNumber(plan, page, page.Rounds) + k);
        }
        // The leftmost columns of the group pages hold matches 1 .. N/2 once each.
        ASSERT_EQ(int(firstRound.size()), n / 2);
        int expect = 1;
        // The set is read in rising order, so a gap or a duplicate breaks the count at once.
        for (int m : firstRound) ASSERT_EQ(m, expect++);
        // The closing page ends the plan with the final.
        EXPECT_EQ(BracketMatchNumber(plan, plan.Pages.back(), 1), n - 1);
        EXPECT_EQ(plan.Pages.back().FooterNumber(), int(plan.Pages.size()));
    }
}

TEST(DrawSheetPlan, RangeKeepsThePagesOwnNumbers) {
    const TSheetPlan plan = DrawSheetPlan(TDrawSheetEntry::GroupPrint, 128, 16);
    // A range of 0 to 0 stands for the whole plan.
    EXPECT_EQ(PagesInRange(plan, 0, 0).size(), 5u);
    const auto two = PagesInRange(plan, 3, 4);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Number, 3);
    EXPECT_EQ(two[1].GroupPage, 4);
    // A range beyond the last page gives an empty result.
    EXPECT_TRUE(PagesInRange(plan, 6, 9).empty());
    // The single page answers to a range of page 1.
    EXPECT_EQ(PagesInRange(DrawSheetPlan(TDrawSheetEntry::Print, 8, 16), 1, 1).size(), 1u);
}

TEST(DrawSheetPlan, TitlesSessionsAndWinnerCaptions) {
    const TSheetPlan plan = DrawSheetPlan(TDrawSheetEntry::Print, 2048, 16);
    // 64 groups, 4 sessions: 16 groups a session.
    const TGroupLayout plain = GroupLayoutOf(2048, 64, false, 32);
    // Takes the page number as printed and joins the title with the session of the page's first
    // group.
    const auto title = [&](int p) {
        const TSheetPage& page = plan.Pages[p - 1];
        return SheetPageTitle(page, plain, SessionTextOf(2048, 64, 4, FirstGroupOfPage(plain, p), false));
    };
    EXPECT_EQ(title(1), "GROUP 1 SESSION 1");
    EXPECT_EQ(title(16), "GROUP 16 SESSION 1");
    // Group 17 is the first one past the 16 of session 1.
    EXPECT_EQ(title(17), "GROUP 17 SESSION 2");
    EXPECT_EQ(title(48), "GROUP 48 SESSION 3");
    EXPECT_EQ(title(49), "GROUP 49 SESSION 4");
    EXPECT_EQ(title(65), "GROUP FINALS 1");
    // Closing pages show no session, although a session text is passed in for them too.
    EXPECT_EQ(title(67), "FINALS");
    EXPECT_EQ(WinnerCaptionOf(plan.Pages[65], plain), "FINALIST 2");
    EXPECT_EQ(WinnerCaptionOf(plan.Pages[66], plain), "CHAMPION");
    EXPECT_EQ(WinnerCaptionOf(plan.Pages[2], plain), "GROUP 3 WINNER");

    // Four sessions name a session only on the largest draw (and the preview's 1024 in 64 groups).
    EXPECT_EQ(SessionTextOf(512, 16, 4, 1, false), "");
    // The same draw has no session text in print, but the preview names session 4 for its last
    // group.
    EXPECT_EQ(SessionTextOf(1024, 64, 4, 64, false), "");
    EXPECT_EQ(SessionTextOf(1024, 64, 4, 64, true), "SESSION 4");
    EXPECT_EQ(SessionTextOf(64, 2, 2, 2, false), "SESSION 2");
    // With a single session there is nothing to tell apart, so the text stays empty.
    EXPECT_EQ(SessionTextOf(64, 2, 1, 2, false), "");

    // Halves of a group of 64 and two groups of 16 on a page.
    const TSheetPlan halves = DrawSheetPlan(TDrawSheetEntry::GroupPrint, 128, 16);
    const TGroupLayout h = GroupLayoutOf(128, 2, true, 32);
    // 128 / 2 = 64 places are more than the 32 of a page, so a group is cut in two.
    ASSERT_EQ(h, TGroupLayout::Halves);
    EXPECT_EQ(SheetPageTitle(halves.Pages[2], h, QString()), "GROUP 2-A ");
    EXPECT_EQ(WinnerCaptionOf(halves.Pages[3], h), "GROUP 2-B WINNER");
    const TGroupLayout two = GroupLayoutOf(1024, 64, true, 32);
    // 1024 / 64 = 16 places are half a page, so two groups share one.
    ASSERT_EQ(two, TGroupLayout::TwoGroups);
    const TSheetPlan pairs = DrawSheetPlan(TDrawSheetEntry::Print, 1024, 16);
    // Index 31 is page 32, which holds groups 2 * 32 - 1 = 63 and 64.
    EXPECT_EQ(SheetPageTitle(pairs.Pages[31], two, QString()), "GROUP 63-64 ");
    EXPECT_EQ(WinnerCaptionOf(pairs.Pages[0], two), "GROUP 1-2 WINNER");
    EXPECT_EQ(GroupLayoutOf(64, 2, false, 32), TGroupLayout::Plain);
}
