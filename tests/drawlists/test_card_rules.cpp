// What the assignment cards of a list print: pages, rows, toss and session.
#include <gtest/gtest.h>

#include "tournament/lists/DrawList_Rules.h"
#include "tournament/lists/store/DrawListCards.h"

TEST(CardRules, PagesAndTheRowsTheyPrint) {
    struct Case {
        int rows;
        bool onePerPlayer;
        int pages, from, to, first, last;
    };
    for (const Case& c : {
             // With two cards to a page, 5 rows need 3 pages. Pages 2 to 3 then start at row 3,
             // because page 1 took rows 1 and 2, and they end at row 5, not 6, since the range
             // stops at the last row.
             Case{5, false, 3, 1, 3, 1, 5},
             Case{5, false, 3, 2, 3, 3, 5},  // the last page holds one card
             Case{5, true, 5, 2, 2, 2, 2},
             Case{5, true, 5, 1, 5, 1, 5},
             Case{1, false, 1, 1, 1, 1, 1},
             Case{0, false, 1, 1, 1, 1, 0},  // an empty list still offers page 1, printing nothing
         }) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, one per player " << c.onePerPlayer);
        EXPECT_EQ(CardPageCount(c.rows, c.onePerPlayer), c.pages);
        const TCardRowRange r = CardRowsOfPages(c.from, c.to, c.rows, c.onePerPlayer);
        EXPECT_EQ(r.First, c.first);
        EXPECT_EQ(r.Last, c.last);
    }
}

TEST(CardRules, TossCodes) {
    EXPECT_EQ(CardTossCode("L"), 1);
    EXPECT_EQ(CardTossCode("R"), 2);
    EXPECT_EQ(CardTossCode("N"), 0);
    EXPECT_EQ(CardTossCode(""), 0);
}

TEST(CardRules, SessionsOfGroups) {
    EXPECT_EQ(CardSession(1, 8, 5), 0);
    EXPECT_EQ(CardSession(0, 8, 5), 0);
    // Eight groups over four sessions put two groups in each session, so group 5 belongs to
    // session 3. The two checks above expect 0 when there is one session or none.
    const int expected[] = {1, 1, 2, 2, 3, 3, 4, 4};
    for (int group = 1; group <= 8; ++group) EXPECT_EQ(CardSession(4, 8, group), expected[group - 1]) << group;
}
