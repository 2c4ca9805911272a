// The choice of the Round Robin page's print and preview menu.
#include "tournament/roundrobin/RRPrintRules.h"

#include <gtest/gtest.h>

namespace {

// Each row of the table runs through one call, so a new case needs only a new row. The limit lies
// between 16 and 17 lines: 16 gives GroupTable, 17 gives GroupTableWide. With multi set the size
// plays no part, as 30 players still give Schedules.
TEST(RRPrintRules, EntryTitleAndModeFollowTheItemTheLayoutAndTheFirstGroupsSize) {
    struct Case {
        const char* name;
        // An itemTag of 100 asks for all groups; a smaller one is a zero-based group, so tag 1
        // expects Group 2. Preview is expected where previewTag is 100, even if itemTag is 0.
        int itemTag, previewTag;
        bool multi;
        int groups, players;
        TRRPrintEntry entry;
        bool preview, all;
        int group;
        QString title;
    };
    const QString t = QStringLiteral("League"), g = QStringLiteral("League - Group 2 standings");
    const Case cases[] = {
        {"16 lines normal", 0, 0, false, 1, 16, TRRPrintEntry::GroupTable, false, false, 1, t},
        {"17 lines wide", 0, 0, false, 1, 17, TRRPrintEntry::GroupTableWide, false, false, 1, t},
        {"group 2 of 3 titled", 1, 0, false, 3, 8, TRRPrintEntry::GroupTable, false, false, 2, t + " - Group 2"},
        {"all groups", 100, 0, false, 3, 8, TRRPrintEntry::GroupTables, false, true, 0, t},
        {"all groups wide", 100, 0, false, 3, 20, TRRPrintEntry::GroupTablesWide, false, true, 0, t},
        {"preview after mouse entered it", 0, 100, false, 1, 8, TRRPrintEntry::GroupTable, true, false, 1, t},
        {"multi one group", 1, 0, true, 2, 8, TRRPrintEntry::Schedule, false, false, 2, g},
        {"multi single group", 0, 0, true, 1, 8, TRRPrintEntry::Schedule, false, false, 1, t},
        {"multi all", 100, 100, true, 2, 30, TRRPrintEntry::Schedules, true, true, 0, t},
    };
    for (const Case& c : cases) {
        const TRRPrintChoice r = ChooseRRPrint(c.itemTag, c.previewTag, c.multi, c.groups, c.players, t, g);
        EXPECT_EQ(r.Entry, c.entry) << c.name;
        EXPECT_EQ(r.Preview, c.preview) << c.name;
        EXPECT_EQ(r.AllGroups, c.all) << c.name;
        // For all groups the 0 in the table is only a filler, so Group is not compared.
        if (!c.all) {
            EXPECT_EQ(r.Group, c.group) << c.name;
        }
        EXPECT_EQ(r.ReportTitle, c.title) << c.name;
    }
}

} // namespace
