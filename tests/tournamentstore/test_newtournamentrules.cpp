// The set-up dialog's layout by draw size: round captions, group choices,
// bye limit and the sessions arrows.
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/NewTournament_Rules.h"
#include "tournament/knockout/TournamentRecords_Rules.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the set-up rules for the draw sizes from dr8 to dr2048, mostly against fixed tables.
// captions asks for one round after another until the first empty caption, so the length of its
// list is also the number of rounds, and it cuts off the 11 characters of " - Best of " after
// checking that they are there. The last test feeds the dialog's group choices and bye limits into
// ByeOrder, so the rules must agree with each other as well.
QStringList captions(int drawType) {
    QStringList out;
    for (int r = 1; r <= MaxDrawRounds; ++r) {
        const QString c = SetupRoundCaption(drawType, r);
        if (c.isEmpty()) break;
        EXPECT_TRUE(c.endsWith(QStringLiteral(" - Best of "))) << c.toStdString();
        out << c.chopped(11);
    }
    return out;
}

TEST(NewTournamentRules, RoundCaptionsBySize) {
    EXPECT_EQ(captions(dr8), (QStringList{"Round 1", "Semi-finals", "Final"}));
    EXPECT_EQ(captions(dr16), (QStringList{"Round 1", "Quarter-finals", "Semi-finals", "Final"}));
    EXPECT_EQ(captions(dr32), (QStringList{"Round 1", "Round 2", "Quarter-finals", "Semi-finals", "Final"}));
    EXPECT_EQ(captions(dr64),
              (QStringList{"Round 1", "Round 2", "Last 16", "Quarter-finals", "Semi-finals", "Final"}));
    // From the third round on the names tell how many entries are left: 2048 shrinks to 1024 and
    // then to 512, hence "Last 512".
    EXPECT_EQ(captions(dr2048), (QStringList{"Round 1", "Round 2", "Last 512", "Last 256", "Last 128", "Last 64",
                                             "Last 32", "Last 16", "Quarter-finals", "Semi-finals", "Final"}));
    // Rounds start at 1, and 9 is one past dr2048. Both give an empty caption, the value that ends
    // the loop in captions.
    EXPECT_TRUE(SetupRoundCaption(dr8, 0).isEmpty());
    EXPECT_TRUE(SetupRoundCaption(9, 1).isEmpty());
}

TEST(NewTournamentRules, GroupChoicesBySize) {
    struct Case {
        int drawType;
        std::vector<int> counts;
        int preselected;
    };
    // From 32 places up the preselected count makes groups of 32, such as 256 / 8. The two
    // smallest sizes offer no choice but still preselect 1 group.
    const Case cases[] = {
        {dr8, {}, 1},          {dr16, {}, 1},          {dr32, {1, 2}, 1},          {dr64, {2, 4}, 2},
        {dr128, {2, 4, 8}, 4}, {dr256, {4, 8, 16}, 8}, {dr512, {8, 16, 32}, 16},   {dr1024, {16, 32, 64}, 32},
        {dr2048, {32, 64, 128}, 64},
    };
    for (const Case& c : cases) {
        std::vector<int> counts;
        for (const TGroupChoice& g : SetupGroupChoices(c.drawType)) counts.push_back(g.Count);
        EXPECT_EQ(counts, c.counts) << c.drawType;
        EXPECT_EQ(SetupDefaultGroups(c.drawType), c.preselected) << c.drawType;
    }
    EXPECT_EQ(SetupGroupChoices(dr32).front().Text, QStringLiteral("1 group"));
    EXPECT_EQ(SetupGroupChoices(dr2048).back().Text, QStringLiteral("128 groups"));
}

TEST(NewTournamentRules, ByeLimitAndSessions) {
    // The limit is half the places, which is one bye for each first-round match.
    EXPECT_EQ(SetupByeLimit(dr32), 16);
    EXPECT_EQ(SetupByeLimit(dr2048), 1024);
    // The arrows move through 1, 2 and 4 and stay put at either end.
    EXPECT_EQ(SetupNextSessions(1, true), 2);
    EXPECT_EQ(SetupNextSessions(2, true), 4);
    EXPECT_EQ(SetupNextSessions(4, true), 4);
    EXPECT_EQ(SetupNextSessions(4, false), 2);
    EXPECT_EQ(SetupNextSessions(2, false), 1);
    EXPECT_EQ(SetupNextSessions(1, false), 1);
}

TEST(NewTournamentRules, EveryByeTheDialogAllowsIsPlaced) {
    // Up to the dialog's limit, whatever size, groups and placement switches
    // the dialog offers, every bye asked for gets a first-round match of its own.
    for (int drawType = dr8; drawType <= dr2048; ++drawType) {
        const int places = DrawSize(drawType);
        // A size without group choices is tested as one group, otherwise the loop below would skip
        // it.
        std::vector<int> groups{1};
        if (const auto choices = SetupGroupChoices(drawType); !choices.empty()) {
            groups.clear();
            for (const TGroupChoice& g : choices) groups.push_back(g.Count);
        }
        for (const int g : groups) {
            for (const auto& [onTop, evenly] : {std::pair{false, false}, {false, true}, {true, false}}) {
                const int mode = NewDrawByeMode(drawType, onTop, evenly);
                // Tries the smallest number and the two at the limit, which are 1, 3 and 4 for an
                // 8-draw.
                for (const int byes : {1, SetupByeLimit(drawType) - 1, SetupByeLimit(drawType)}) {
                    SCOPED_TRACE(testing::Message() << places << " places, " << g << " groups, mode " << mode << ", "
                                                    << byes << " byes");
                    const std::vector<int> order = ByeOrder(places, g, byes, mode);
                    // This must stop the test on a wrong count, because the first and last
                    // elements of the set are read below and an empty set has none.
                    ASSERT_EQ(static_cast<int>(order.size()), byes);
                    const std::set<int> distinct(order.begin(), order.end());
                    // A set drops repeated values, so an equal size proves that no match got two
                    // byes.
                    EXPECT_EQ(static_cast<int>(distinct.size()), byes);
                    EXPECT_GE(*distinct.begin(), 0);
                    // Matches count from 0, so an 8-draw allows 0 to 3. At the limit this leaves
                    // exactly one bye in each match.
                    EXPECT_LT(*distinct.rbegin(), places / 2);
                }
            }
        }
    }
}

} // namespace
