// The player list of a singles draw read from a fresh competition database:
// first-round rows, byes shown with the next match, groups, the toss and the
// paid flags kept in the Draw rows.
#include "DrawListDbTest.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"
#include "support/KsmSeeds.h"

namespace {

constexpr int kTid = 3;

class PlayerListStoreTest : public DrawListDbTest {
protected:
    int team = 0;

    void SetUp() override {
        DrawListDbTest::SetUp();
        // player() puts this team into each player it seeds, so the team has to exist before a
        // test calls it.
        team = SeedTeam(db, {.Name = "England", .Shortname = "ENG", .County = 0});
        // Round 1 of a 16-draw: matches 1-8 best of 3 legs; round 2: 9-12 best of 5.
        insert("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, BestOfLegs, BestOfSets) "
               "VALUES (?, 1, 8, 3, 0), (?, 9, 12, 5, 0), (?, 13, 14, 7, 0)",
               {kTid, kTid, kTid});
    }
    // The paid argument sets the flag in the players' register only. The player's Draw rows keep
    // their own flag until StoreDrawPaid or CopyPaidFromPlayers writes it.
    int player(const QString& first, const QString& last, int entry = 0, bool paid = false) {
        return SeedPlayer(db, first, last, {.Team = team, .PlayerType = 0, .Entry = entry, .Paid = paid ? 1 : 0});
    }
    // Paid and Start are left to the column defaults, so a test that needs either must set it
    // after inserting the row.
    void drawRow(int matchNum, bool upper, int playerId, const QString& board = "0", const QString& time = "00:00") {
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, Board, BTime) VALUES (?, ?, ?, ?, ?, ?)",
               {kTid, matchNum, upper ? 1 : 0, playerId, board, time});
    }
    std::vector<TDrawListRow> load(int drawSize = 16, int perGroup = 0) {
        return LoadDrawPlayerList(db, kTid, drawSize, perGroup);
    }
    // The statement must have exactly one placeholder, which is bound to kTid. The first column of
    // each row is returned in query order, so callers need an ORDER BY to compare whole lists.
    QList<int> column(const char* sql) {
        QList<int> out;
        KsmQuery q(db);
        q.run(QString::fromUtf8(sql), {kTid});
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
};

} // namespace

TEST_F(PlayerListStoreTest, EmptyFirstRoundGivesEmptyList) {
    drawRow(9, true, player("A", "Late"));  // a later round only
    EXPECT_TRUE(load().empty());
}

TEST_F(PlayerListStoreTest, RealMatchRowCarriesBothSidesBoardTimeAndFormat) {
    const int a = player("Ann", "Smith", 4, true), b = player("Bob", "Jones", 7);
    drawRow(2, true, a, "5", "19:30");
    drawRow(2, false, b, "5", "19:30");
    // Seeding the player as paid does not mark his Draw row, and the list reads the flag from
    // there.
    StoreDrawPaid(db, kTid, a, true);
    const auto rows = load();
    ASSERT_EQ(rows.size(), 1u);
    const TDrawListRow& r = rows[0];
    EXPECT_EQ(r.Player, "Smith, Ann");
    EXPECT_EQ(r.PlayerId, a);
    EXPECT_EQ(r.Entry, 4);
    EXPECT_TRUE(r.Paid);
    EXPECT_EQ(r.Opponent, "Jones, Bob");
    EXPECT_EQ(r.OpponentId, b);
    EXPECT_EQ(r.OpponentEntry, 7);
    EXPECT_FALSE(r.OpponentPaid);
    EXPECT_EQ(r.Board, "5");
    EXPECT_EQ(r.BTime, "19:30");
    EXPECT_EQ(r.ShownMatch, 2);
    EXPECT_EQ(r.DrawMatch, 2);
    EXPECT_EQ(r.Format, "Best of 3 legs.");
    EXPECT_EQ(r.Group, 0);
}

TEST_F(PlayerListStoreTest, ByeRowsShowTheNextMatchOnceItsOpponentIsKnown) {
    const int a = player("Ann", "Upper"), b = player("Bob", "Lower"), c = player("Cy", "Next"),
              d = player("Di", "Later");
    drawRow(0, true, kByeId);
    drawRow(0, false, a);
    // The winner of first-round match 0 goes on to match 16 / 2 + 0 / 2 = 8, which is why the next
    // match is stored under that number.
    drawRow(8, true, a, "3", "20:00");
    drawRow(8, false, c, "3", "20:00");
    drawRow(1, true, b);
    drawRow(1, false, kByeId);

    auto rows = load();
    ASSERT_EQ(rows.size(), 2u);
    // Upper-side bye: the lower player is the row's player, with his next match.
    EXPECT_EQ(rows[0].Player, "Upper, Ann");
    EXPECT_EQ(rows[0].PlayerId, a);
    EXPECT_EQ(rows[0].DrawMatch, 0);
    EXPECT_EQ(rows[0].Opponent, "Next, Cy");
    EXPECT_EQ(rows[0].OpponentId, c);
    // DrawMatch stays at the first-round match 0, while ShownMatch names the match whose opponent,
    // board, time and format the row displays. MatchNum 8 is the ninth match, so its format comes
    // from the 9 to 12 range.
    EXPECT_EQ(rows[0].ShownMatch, 8);
    EXPECT_EQ(rows[0].Board, "3");
    EXPECT_EQ(rows[0].BTime, "20:00");
    EXPECT_EQ(rows[0].Format, "Best of 5 legs.");
    // Lower-side bye without a next opponent yet.
    EXPECT_EQ(rows[1].Player, "Lower, Bob");
    EXPECT_EQ(rows[1].Opponent, "bye");
    // The list reports 0 here and not kByeId, the same value the card data takes for a missing
    // opponent.
    EXPECT_EQ(rows[1].OpponentId, 0);

    // His later rows stored out of match order: the next match is the lowest
    // number, and its format is that of its own round (the third of round 2).
    drawRow(12, true, b, "9", "22:00");
    // Match 12 would show board 9 and, as the thirteenth match, best of 7. Board 4 and best of 5
    // below therefore prove that match 10 was chosen although its rows were inserted later.
    drawRow(10, true, b, "4", "21:00");
    drawRow(10, false, d, "4", "21:00");
    rows = load();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Opponent, "Later, Di");
    EXPECT_EQ(rows[1].OpponentId, d);
    EXPECT_EQ(rows[1].ShownMatch, 10);
    EXPECT_EQ(rows[1].Board, "4");
    EXPECT_EQ(rows[1].Format, "Best of 5 legs.");
}

// Matches 4 and 5 both lead to match 10, so a row for each bye would show the same meeting twice.
// The row from the lower first-round match stays, with the other player as its opponent.
TEST_F(PlayerListStoreTest, TwoByePlayersMeetingNextGiveOneRow) {
    const int e = player("Ed", "East"), f = player("Flo", "West");
    drawRow(4, true, e);
    drawRow(4, false, kByeId);
    drawRow(5, true, kByeId);
    drawRow(5, false, f);
    drawRow(10, true, e);
    drawRow(10, false, f);
    const auto rows = load();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PlayerId, e);
    EXPECT_EQ(rows[0].OpponentId, f);
}

TEST_F(PlayerListStoreTest, GroupNumbersFollowTheMatchesPerGroup) {
    const int a = player("A", "One"), b = player("B", "Two"), c = player("C", "Three"), d = player("D", "Four");
    drawRow(1, true, a);
    drawRow(1, false, b);
    drawRow(9, true, c);
    drawRow(9, false, d);
    // A 32-draw in two groups: 8 first-round matches per group.
    auto rows = load(32, 8);
    // With 8 matches per group, matches 0 to 7 form group 1 and 8 to 15 form group 2, so match 1
    // and match 9 land in different groups.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Group, 1);
    EXPECT_EQ(rows[1].Group, 2);
    // A 16-draw lists only matches below 8 and shows no groups.
    rows = load(16, 0);
    // The same rows are read as a smaller draw: match 9 now belongs to the second round, so C
    // against D drops out of the list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Group, 0);
}

TEST_F(PlayerListStoreTest, TossIsStoredOnTheMatchRowsAndReadBack) {
    const int a = player("A", "One"), b = player("B", "Two");
    drawRow(3, true, a);
    drawRow(3, false, b);
    // Playerpos is 1 for the upper side, so descending order gives the upper player's Start first
    // and the lower player's second.
    const char* starts = "SELECT Start FROM Draw WHERE TournamentId=? ORDER BY Playerpos DESC";
    struct Case {
        const char* choice;
        QList<int> stored;
        const char* read;
    };
    // The cases run in turn on the same two rows, so each also checks that the previous toss is
    // cleared: "R" must reset the 1 that "L" left on the upper row, and "N" must reset both.
    for (const Case& c : {Case{"L", {1, 0}, "L"}, Case{"R", {0, 1}, "R"}, Case{"N", {0, 0}, "N"}}) {
        WriteToss(db, kTid, 3, c.choice);
        EXPECT_EQ(column(starts), c.stored) << c.choice;
        EXPECT_EQ(ReadToss(db, kTid, 3), c.read) << c.choice;
    }
}

TEST_F(PlayerListStoreTest, PaidFlagsReachEveryRowOfThePlayer) {
    const int a = player("A", "One", 0, true), b = player("B", "Two", 0, false);
    drawRow(0, true, a);
    drawRow(0, false, b);
    drawRow(8, true, a);
    drawRow(1, true, kByeId);
    StoreDrawPaid(db, kTid, b, true);
    // Only the row of b changes. Both rows of a still hold 0 although the register has him as
    // paid.
    EXPECT_EQ(column("SELECT Paid FROM Draw WHERE TournamentId=? ORDER BY ID"), (QList<int>{0, 1, 0, 0}));
    CopyPaidFromPlayers(db, kTid);
    // The copy overwrites what the Draw rows held: a gets 1 in matches 0 and 8, b falls back from
    // 1 to his register value 0, and the bye stays 0.
    EXPECT_EQ(column("SELECT Paid FROM Draw WHERE TournamentId=? ORDER BY ID"), (QList<int>{1, 0, 1, 0}));
}

TEST_F(PlayerListStoreTest, MatchOfPlayerReadsHisOwnRow) {
    const int a = player("A", "One"), b = player("B", "Two");
    drawRow(6, true, a, "7", "18:15");
    drawRow(6, false, b, "7", "18:15");
    StoreDrawPaid(db, kTid, b, true);
    // Both rows of match 6 share board and time, so the paid flag, set for b alone, is what shows
    // that his row was read and not that of a.
    const TPdat y = ReadMatchOfPlayer(db, b, 6, kTid);
    EXPECT_EQ(y.Board, "7");
    EXPECT_EQ(y.Btime, "18:15");
    EXPECT_EQ(y.Matchnum, 6);
    EXPECT_TRUE(y.Paid);
    // Player a has no row in match 5, so the result comes back with an empty board rather than the
    // one from his match 6.
    EXPECT_EQ(ReadMatchOfPlayer(db, a, 5, kTid).Board, "");
}
