// The standings of a group that meets two or more times: its players list,
// the totals it reads from the order of play and its ranking.
#include "RRFixture.h"

// Drives a standings grid and the order of play linked to it, and checks what each takes from the
// other. Players go into the standings first, because FillOrderOfPlay deals its matches from that
// list. Results are then written into the order of play, and RefreshStandings reads the totals
// back from there and sorts the players. List indexes count from 0 and grid rows from 1 below the
// header, so a player's row is his index plus one. A refresh can reorder the players, so a row
// found before it may hold someone else afterwards.
TEST_F(RRMultiTest, AddingPlayersToAFullGroup) {
    std::vector<std::pair<int, int>> added;
    standings.OnAddPlayer = [&](TRoundRobinMultiRules&, int id, int row) { added.push_back({id, row}); };
    standings.SetMaxplayers(3);
    addPlayers(3);
    EXPECT_TRUE(standings.IsFull());
    EXPECT_EQ(standings.RowCount(), 4);
    standings.AddPlayer(QStringLiteral("P4"), 4, false);
    EXPECT_EQ(prompts().lastText(), "Operation cancelled, group is full !");
    EXPECT_EQ(standings.PlayerCount(), 3);
    standings.AddPlayer(QStringLiteral("P4"), 4, true);  // loading a stored group forces
    EXPECT_EQ(standings.PlayerCount(), 4);
    EXPECT_EQ(standings.Cells(0, 4), "P4");
    // The refused attempt fired no event: the single entry for id 4 comes from the forced call,
    // which passes the limit of 3 and takes row 4.
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    standings.SetMaxplayers(100);
    EXPECT_EQ(standings.Maxplayers(), 72);
}

// A row that holds a player is overwritten, and a row outside the list appends while there is
// room. The id is looked up first in both cases, so a player cannot stand in the group twice.
TEST_F(RRMultiTest, InsertPlayerAtReplacesOrAppendsButNeverTwice) {
    std::vector<std::pair<int, int>> added;
    addPlayers(3);
    // Attached after addPlayers, so that only the insertions below are recorded.
    standings.OnAddPlayer = [&](TRoundRobinMultiRules&, int id, int row) { added.push_back({id, row}); };
    standings.InsertPlayerAt(QStringLiteral("New"), 9, 2);
    EXPECT_EQ(standings.PlayerIdAt(2), 9);
    EXPECT_EQ(standings.Cells(0, 2), "New");
    EXPECT_EQ(standings.IndexOfPlayerId(2), -1);
    standings.InsertPlayerAt(QStringLiteral("P1 again"), 1, 3);
    EXPECT_EQ(prompts().lastText(), "Player exist !");
    EXPECT_EQ(standings.PlayerIdAt(3), 3);
    // Beyond the rows: appended, but a player already there is refused too.
    standings.InsertPlayerAt(QStringLiteral("Ten"), 10, -1);
    standings.InsertPlayerAt(QStringLiteral("Ten"), 10, 0);
    EXPECT_EQ(standings.PlayerCount(), 4);
    standings.SetMaxplayers(4);
    prompts().clear();
    standings.InsertPlayerAt(QStringLiteral("Eleven"), 11, 0);  // full: silently nothing
    EXPECT_EQ(standings.PlayerCount(), 4);
    EXPECT_TRUE(prompts().records().isEmpty());
    // The event carries the row that was asked for, not the one reached: Ten reports -1 though he
    // was appended as the fourth player. The refused calls left no entry.
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{9, 2}, {10, -1}}));
    standings.ClearAll();
    EXPECT_EQ(standings.PlayerCount(), 0);
    EXPECT_EQ(standings.Cells(0, 1), QString());
}

TEST_F(RRMultiTest, DropsOfPlayersFromAList) {
    addPlayers(3);
    oop.FillOrderOfPlay();
    play(2, 1, 3, 0);  // 1 and 2 have played, 3 has not
    standings.RefreshStandings();
    // The refresh has sorted the players by result, so the row of player 3 is looked up again
    // instead of being taken as 3.
    const int row3 = standings.IndexOfPlayerId(3) + 1;
    EXPECT_TRUE(standings.AcceptsDropAt(row3));
    EXPECT_FALSE(standings.AcceptsDropAt(standings.IndexOfPlayerId(1) + 1));
    EXPECT_TRUE(standings.AcceptsDropAt(9));  // below the players: appended
    std::vector<std::pair<int, int>> dropped;
    standings.PlayerType = 4;
    standings.OnPlayerDropped = [&](TRoundRobinMultiRules&, int id, int type) { dropped.push_back({id, type}); };
    for (int bad : {0, -3, kByeId}) {
        // A value other than 0 is set first, so that the check below shows the rejected id
        // resetting DropRow and not just leaving it alone.
        standings.DropRow = 7;
        standings.PlayerDropped(bad, row3);
        EXPECT_EQ(standings.DropRow, 0) << bad;
    }
    EXPECT_TRUE(dropped.empty());
    standings.PlayerDropped(12, row3);
    EXPECT_EQ(standings.DropRow, row3);
    // The event passes the dropped id with the PlayerType of the grid, here 4. The target row is
    // not an argument; the handler finds it in DropRow.
    EXPECT_EQ(dropped, (std::vector<std::pair<int, int>>{{12, 4}}));
}

TEST_F(RRMultiTest, StandingsAreComputedFromTheOrderOfPlay) {
    addPlayers(3);
    oop.SetRounds(2);
    oop.FillOrderOfPlay();  // 2-1, 1-3, 3-2; 1-2, 3-1, 2-3
    play(1, 2, 3, 1);
    play(1, 3, 3, 0);
    play(3, 2, 2, 2);
    standings.RefreshStandings();
    // 2 and 3 have a point each: the better difference (-2 against -3) first.
    EXPECT_EQ(standingIds(), QStringList({"1", "2", "3"}));
    // Player 1 won 3-1 and 3-0: +2 and +3 make 5, and two wins at 2 points make 4. Player 2 lost
    // by 2 and drew, player 3 lost by 3 and drew. Only one pass of the two has results, and the
    // matches still at 0-0 are not counted, so P is 2 and not 4.
    const struct {
        int p, w, d, l, diff, pts;
    } want[] = {{2, 2, 0, 0, 5, 4}, {2, 0, 1, 1, -2, 1}, {2, 0, 1, 1, -3, 1}};
    for (int r = 1; r <= 3; ++r) {
        const auto& w = want[r - 1];
        EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colP, r), w.p) << r;
        EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colW, r), w.w) << r;
        EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colD, r), w.d) << r;
        EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colL, r), w.l) << r;
        EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colDiff, r), w.diff) << r;
        EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colPts, r), w.pts) << r;
    }
    EXPECT_EQ(standings.PlayerNames(), QStringList({"P1", "P2", "P3"}));
    // The leader has matches played, which bars him from being replaced.
    EXPECT_FALSE(standings.CanReplace(1));
}

// Both insertion orders are run, so that the ranking cannot come out right merely because P1 was
// in the list first.
TEST_F(RRMultiTest, MeetingsWonDecideEqualPlayers) {
    // P1 and P2 both win twice with +2; P1 won both their meetings.
    for (bool p2First : {false, true}) {
        standings.ClearAll();
        if (p2First) standings.AddPlayer(QStringLiteral("P2"), 2, false);
        standings.AddPlayer(QStringLiteral("P1"), 1, false);
        if (!p2First) standings.AddPlayer(QStringLiteral("P2"), 2, false);
        standings.AddPlayer(QStringLiteral("P3"), 3, false);
        oop.SetRounds(2);
        oop.FillOrderOfPlay();
        play(1, 2, 3, 1, 1);
        play(1, 2, 3, 1, 2);
        // P1 gains 4 legs on P2 and loses 2 here, P2 loses those 4 and gains 6 on P3: both end at
        // +2. P3 also has two wins but stands at -4, so the meetings have to separate only P1 and
        // P2.
        play(3, 1, 3, 2, 1);
        play(3, 1, 3, 2, 2);
        play(2, 3, 3, 0, 1);
        play(2, 3, 3, 0, 2);
        standings.RefreshStandings();
        EXPECT_EQ(oop.GetPlayerStats(1).FLegDiff, oop.GetPlayerStats(2).FLegDiff);
        EXPECT_EQ(standingIds(), QStringList({"1", "2", "3"})) << p2First;
        // The leg fields of a head-to-head count meetings won, not legs: player 2 won none and
        // player 1 won two, whereas the legs were 2 against 6.
        const TMatchstats h = oop.GetHeadToHead(2, 1);
        EXPECT_EQ(h.FLegsFor, 0);
        EXPECT_EQ(h.FLegsAgainst, 2);
    }
}

TEST_F(RRMultiTest, LevelMeetingsPutTheSecondOfTheFirstStageFirst) {
    addPlayers(3);
    oop.SetRounds(2);
    oop.FillOrderOfPlay();
    play(1, 2, 3, 1, 1);
    play(2, 1, 3, 1, 2);
    for (int round : {1, 2}) {
        play(1, 3, 3, 0, round);
        play(2, 3, 3, 0, round);
    }
    const TRankKeys first = standings.BuildRankKeys();
    // Rank keys run from worst to best, so in a group of three index 2 is the leader and index 1
    // the runner-up. Object holds the player's id.
    const int firstOfStage = first[2].Object, secondOfStage = first[1].Object;
    const TRankKeys final = standings.RankGroupMulti();
    EXPECT_EQ(final[2].Object, secondOfStage);
    EXPECT_EQ(final[1].Object, firstOfStage);
    EXPECT_EQ(final[0].Object, 3);
    // Three wins at 2 points give 0006. The difference is stored with 1000 added: the two meetings
    // cancel out and two 3-0 wins over player 3 leave +6, hence 1006. The last field belongs to
    // the head-to-head pass.
    EXPECT_EQ(final[2].Text(), "0006@1006@0001");
}

TEST_F(RRMultiTest, PointsPerLegShowsLegsAndDrawPointsButRanksByMatchPoints) {
    addPlayers(3);
    oop.FillOrderOfPlay();  // 2-1, 1-3, 3-2
    standings.PointsPerLeg = true;
    play(1, 3, 3, 2);
    play(2, 3, 3, 2);
    play(1, 2, 2, 2);
    standings.RefreshStandings();
    EXPECT_EQ(standingIds().last(), "3");
    EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colPts, 3), 4);  // legs won, no draw
    // Players 1 and 2 are level, so either may stand in row 1: each has 3 legs against player 3
    // and 2 from the draw, plus 1 for the draw itself.
    EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colPts, 1), 6);  // 5 legs + 1 draw point
}

TEST_F(RRMultiTest, NobodyPlayedLeavesEveryoneLevel) {
    addPlayers(5);
    oop.FillOrderOfPlay();
    standings.RefreshStandings();
    // Equal keys: the order is whatever the head-to-head pass makes of it.
    QStringList ids = standingIds();
    ids.sort();
    EXPECT_EQ(ids, QStringList({"1", "2", "3", "4", "5"}));
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(standings.Cells(TRoundRobinMultiRules::colP, r), "0");
        EXPECT_EQ(standings.Cells(TRoundRobinMultiRules::colPts, r), "0");
        EXPECT_EQ(standings.Cells(TRoundRobinMultiRules::colPlayer, r), standings.PlayerNames()[r - 1]);
    }
}

TEST_F(RRMultiTest, TheDeleteKeyRemovesAPlayerOnlyWhenTheOwnerAllows) {
    addPlayers(3);
    std::vector<int> asked;
    bool allow = false;
    standings.Group = 2;
    standings.RoundRobinId = 8;
    // The removal hangs on the last argument, a reference that the handler sets; leaving it false
    // keeps the player.
    standings.OnDeletePlayer = [&](TRoundRobinMultiRules&, int id, int row, int group, int rrid, bool& del) {
        asked = {id, row, group, rrid};
        del = allow;
    };
    standings.DeleteKey(0, 2);
    EXPECT_EQ(asked, std::vector<int>({2, 2, 2, 8}));
    EXPECT_EQ(standings.PlayerCount(), 3);
    allow = true;
    standings.DeleteKey(1, 2);  // not the name column
    EXPECT_EQ(standings.PlayerCount(), 3);
    standings.DeleteKey(0, 2);
    EXPECT_EQ(standings.PlayerCount(), 2);
    EXPECT_EQ(standings.IndexOfPlayerId(2), -1);
    EXPECT_EQ(standings.RowCount(), 3);
    standings.DeleteKey(0, 1);
    // Row 1 again: the rows closed up after the previous deletion, so the last player has moved
    // there.
    standings.DeleteKey(0, 1);
    EXPECT_EQ(standings.PlayerCount(), 0);
    // The grid does not shrink below the header and one blank row, even with no players.
    EXPECT_EQ(standings.RowCount(), 2);
    EXPECT_EQ(standings.Cells(0, 1), QString());
}

TEST_F(RRMultiTest, DestroyingOneSideUnlinksTheOther) {
    {
        TRoundRobinOOPRules other;
        // Linking to a new partner also releases the old one, so the fixture's own order of play
        // no longer points at these standings.
        LinkRoundRobin(standings, other);
        EXPECT_EQ(standings.OrderOfPlayRules(), &other);
        EXPECT_EQ(oop.StandingsRules(), nullptr);
    }
    // The inner order of play was destroyed at the end of the block and cleared the pointer held
    // here, so the refresh below does not reach a dead object.
    EXPECT_EQ(standings.OrderOfPlayRules(), nullptr);
    addPlayers(2);
    standings.RefreshStandings();  // without an order of play: nothing to compute
    EXPECT_EQ(standings.Cells(TRoundRobinMultiRules::colP, 1), QString());
}

TEST_F(RRMultiTest, RoundsAndTitleBelongToTheGroup) {
    int changes = 0;
    oop.OnRoundsChange = [&](TCustomRoundRobinRules&) { ++changes; };
    oop.SetRounds(3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(oop.Rounds(), 3);
    EXPECT_EQ(standings.Title(), "Title");
    standings.SetTitle(QStringLiteral("Group 2"));
    EXPECT_EQ(standings.Title(), "Group 2");  // what the printed standings read
}

TEST_F(RRMultiTest, LegDifferencesAboveNineThousandRankByTheirValue) {
    // X and Y both win twice against Z and draw twice with each other; X by
    // 9000 legs, Y by 100. X's field is "10000", Y's "1100": in text order
    // X would come out below Y.
    addPlayers(3);  // 1 = X, 2 = Y, 3 = Z
    oop.SetRounds(2);
    oop.FillOrderOfPlay();
    for (int round : {1, 2}) {
        play(1, 3, 4500, 0, round);
        play(2, 3, 50, 0, round);
        play(1, 2, 1, 1, round);
    }
    standings.RefreshStandings();
    EXPECT_EQ(standingIds(), QStringList({"1", "2", "3"}));
    const TRankKeys final = standings.RankGroupMulti();
    // Two wins at 2 points and two draws at 1 give 0006. Fields are padded to four digits but not
    // cut to four, so 1000 + 9000 takes five and the comparison has to go by number.
    EXPECT_EQ(final[2].Text(), "0006@10000@0000");
    EXPECT_EQ(final[1].Text(), "0006@1100@0000");
}
