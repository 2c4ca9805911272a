// A row's card data: names, teams and entries from the register, the rest as
// the list shows it (an edited board reaches the card, an edited name not).
#include "DrawListDbTest.h"
#include "tournament/lists/store/DrawListCards.h"
#include "support/KsmSeeds.h"

namespace {

class CardDataTest : public DrawListDbTest {};

} // namespace

TEST_F(CardDataTest, RegisterNamesAndListCells) {
    const int team = SeedTeam(db, {.Name = "Wales", .Shortname = "WAL", .County = 0});
    const int a = SeedPlayer(db, "Ann", "Smith", {.Team = team, .PlayerType = 0, .Entry = 12});
    const int b = SeedPlayer(db, "Bob", "Jones", {.Team = team, .PlayerType = 0, .Entry = 3});
    TCardRowInput row{a, b, "17", "20:15", "Best of 5 legs.", 6, "R"};
    TSinglesCardData card = LoadSinglesCardData(db, row, 4, 8);
    EXPECT_EQ(card.PlayerName, "Ann Smith, Wales");
    EXPECT_EQ(card.PlayerEntry, "12");
    EXPECT_EQ(card.OpponentName, "Bob Jones, Wales");
    EXPECT_EQ(card.OpponentTeam, "Wales");
    EXPECT_EQ(card.OpponentEntry, "3");
    EXPECT_EQ(card.Board, "17");
    EXPECT_EQ(card.Time, "20:15");
    EXPECT_EQ(card.Format, "Best of 5 legs.");
    EXPECT_EQ(card.Group, 6);
    EXPECT_EQ(card.Session, 3);
    EXPECT_EQ(card.Toss, 2);

    // No opponent yet (a bye): "N/A" without team or entry.
    row.OpponentId = 0;
    card = LoadSinglesCardData(db, row, 1, 8);
    EXPECT_EQ(card.OpponentName, "N/A");
    EXPECT_EQ(card.OpponentTeam, "");
    EXPECT_EQ(card.OpponentEntry, "");
    EXPECT_EQ(card.Session, 0);
}
