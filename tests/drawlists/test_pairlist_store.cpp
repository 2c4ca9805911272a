// The pair list's store: a pair with a bye and no next opponent yet, the
// pairs' register paid flags copied onto their Draw rows, and a pairs card
// without an opponent.
#include "DrawListDbTest.h"
#include "tournament/lists/store/DrawPairList_DbStore.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"
#include "support/KsmSeeds.h"

namespace {

constexpr int kPairListTid = 5;

class PairListStoreTest : public DrawListDbTest {
protected:
    void SetUp() override {
        DrawListDbTest::SetUp();
        // FormatFrom and FormatTo count matches from 1, while Draw.MatchNum counts from 0.
        // MatchNum 8 is therefore the ninth match and takes the 9 to 15 row, best of 5.
        insert("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, BestOfLegs, BestOfSets) "
               "VALUES (?, 1, 8, 3, 0), (?, 9, 15, 5, 0)",
               {kPairListTid, kPairListTid});
    }
    // The two players are seeded first because the Pairs row stores their ids. The arguments are
    // first names and the last names are fixed to X and Y, so the list shows pair("Al", "Bo") as
    // "X, Al" and "Y, Bo".
    int pair(const QString& a, const QString& b, bool paid, int entry = 0) {
        const int p1 = SeedPlayer(db, a, "X", {.PlayerType = 0});
        const int p2 = SeedPlayer(db, b, "Y", {.PlayerType = 0});
        return insert("INSERT INTO Pairs (Player1, Player2, PlayerType, DisplayName, Paid, Entry) "
                      "VALUES (?, ?, 1, ?, ?, ?)",
                      {p1, p2, a + "/" + b, paid ? 1 : 0, entry});
    }
    // In this draw PlayerId holds the id of a pair, or kByeId for a bye. Playerpos is 1 for the
    // upper side and 0 for the lower.
    void drawRow(int matchNum, bool upper, int id, const QString& board = "0") {
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, Board) VALUES (?, ?, ?, ?, ?)",
               {kPairListTid, matchNum, upper ? 1 : 0, id, board});
    }
};

} // namespace

TEST_F(PairListStoreTest, ByePairsAreListedWithTheirNextMatchAndNeverDropped) {
    const int ab = pair("Al", "Bo", true, 2), cd = pair("Cy", "Di", false, 3);
    // Both pairs had a bye and meet in match 8: each keeps its own row.
    drawRow(0, true, ab);
    drawRow(0, false, kByeId);
    drawRow(1, true, kByeId);
    drawRow(1, false, cd);
    drawRow(8, true, ab, "4");
    drawRow(8, false, cd, "4");
    // A draw of 16 has first-round matches 0 to 7, so only matches 0 and 1 yield rows here. Match
    // 8 merely supplies the opponent, board and format shown in them.
    const auto rows = LoadDrawPairList(db, kPairListTid, 16, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Player1, "X, Al");
    EXPECT_EQ(rows[0].Player2, "Y, Bo");
    EXPECT_EQ(rows[0].Entry, 2);
    EXPECT_EQ(rows[0].OpponentId, cd);
    EXPECT_EQ(rows[0].Opponent1, "X, Cy");
    EXPECT_FALSE(rows[0].OpponentPaid);  // the opponent pair's register flag
    EXPECT_EQ(rows[0].Board, "4");
    EXPECT_EQ(rows[0].Format, "Best of 5 legs.");
    EXPECT_EQ(rows[1].PairId, cd);
    EXPECT_EQ(rows[1].OpponentId, ab);
    EXPECT_TRUE(rows[1].OpponentPaid);
}

TEST_F(PairListStoreTest, PaidCopiedFromPairsAndByesGetFalse) {
    const int ab = pair("Al", "Bo", true), cd = pair("Cy", "Di", false);
    drawRow(0, true, ab);
    drawRow(0, false, kByeId);
    drawRow(1, true, cd);
    // Every flag starts at 1, so a 0 read back below must have been written by the copy and cannot
    // be a leftover default.
    ExecSql(db, "UPDATE Draw SET Paid=1");
    CopyPaidFromPairs(db, kPairListTid);
    KsmQuery q(db);
    q.run("SELECT PlayerId, Paid FROM Draw ORDER BY Id");
    QStringList got;
    while (q.next()) got << QString("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    // The rows come back in the order they were inserted: the paid pair keeps 1, while the bye and
    // the unpaid pair are both reset to 0.
    EXPECT_EQ(got, (QStringList{QString("%1:1").arg(ab), QString("%1:0").arg(kByeId), QString("%1:0").arg(cd)}));
}

TEST_F(PairListStoreTest, PairsCardWithoutOpponentNamesNA) {
    const int ab = pair("Al", "Bo", true, 7);
    // An OpponentId of 0 means there is no opponent yet; the second pair's names then read "N/A"
    // and its team and entry stay empty.
    TCardRowInput row{ab, 0, "3", "19:00", "Best of 3 legs.", 2, "L"};
    const TPairsCardData card = LoadPairsCardData(db, row);
    EXPECT_EQ(card.Pair1Player1, "Al X, Al/Bo");
    EXPECT_EQ(card.Pair1Player2, "Bo Y, Al/Bo");
    EXPECT_EQ(card.Pair2Player1, "N/A");
    EXPECT_EQ(card.Pair2Player2, "N/A");
    EXPECT_EQ(card.Pair2Team, "");
    EXPECT_EQ(card.Pair2Entry, "");
    EXPECT_EQ(card.Pair1Entry, "7");
    EXPECT_EQ(card.Group, 2);
    EXPECT_EQ(card.Toss, 1);
}
