// The order of play: fixtures dealt round by round, results, moves, the
// search and what the standings read from it.
#include "RRFixture.h"

#include <set>

// Deals matches from the linked standings, then edits, moves, searches and removes them by row. A
// match is one index in two parallel lists, LeftList and RightList, whose entries name each other
// as opponent and hold the same legs mirrored; its grid row is that index plus one. A round here
// is a full pass in which everybody meets everybody once, so it spans n(n-1)/2 rows. Players must
// be in the standings before the order is filled, and handlers are attached before the call whose
// event they record.
TEST_F(RRMultiTest, TwoPlayersOverTwoRoundsMeetWithTheSidesSwapped) {
    QStringList shown;
    oop.OnShowPlayers = [&](TRoundRobinOOPRules&, const QList<TMatchEntry>& l, const QList<TMatchEntry>& r, int group,
                            int id) { shown << QStringLiteral("%1 %2 %3 %4").arg(l.size()).arg(r.size()).arg(group).arg(id); };
    oop.Group = 2;
    oop.RoundRobinId = 9;
    fillOrder(2, 2);
    EXPECT_EQ(pairings(), QStringList({"1-2", "2-1"}));
    EXPECT_EQ(oop.RowCount(), 3);
    // One event for the whole deal, with the sizes of both lists, the group and the round robin
    // id; setting the rounds beforehand did not fire it.
    EXPECT_EQ(shown, QStringList({"2 2 2 9"}));
    // Each grid row shows one match, the left side above the right in the same cell: names in
    // column 0, legs in column 1, and the round once in column 2.
    EXPECT_EQ(oop.Cells(0, 1), "P1\r\nP2");
    EXPECT_EQ(oop.Cells(1, 1), "0\r\n0");
    EXPECT_EQ(oop.Cells(2, 2), "2");
}

TEST_F(RRMultiTest, FourPlayersOverTwoRoundsInTheirOrder) {
    fillOrder(4, 2);
    // Round 1 is the first six, 4 x 3 / 2, and round 2 repeats them in the same sequence with the
    // sides swapped: 2-1 in row 1 returns as 1-2 in row 7.
    EXPECT_EQ(pairings(), QStringList({"2-1", "3-4", "1-3", "4-2", "3-2", "1-4", "1-2", "4-3", "3-1", "2-4", "2-3",
                                       "4-1"}));
    for (int r = 1; r <= 12; ++r) {
        const TMatches& l = oop.LeftList()[r - 1].Match;
        const TMatches& rt = oop.RightList()[r - 1].Match;
        EXPECT_EQ(l.FRound, r <= 6 ? 1 : 2);
        // The match number runs on through the rounds instead of starting again at 1, and both
        // sides carry it.
        EXPECT_EQ(l.FResult.FMatchNo, r);
        EXPECT_EQ(rt.FResult.FMatchNo, r);
        EXPECT_EQ(l.FResult.FOpponentId, rt.FPlayerId);
        EXPECT_EQ(rt.FResult.FOpponentId, l.FPlayerId);
    }
}

TEST_F(RRMultiTest, SeventyOneAndSeventyTwoPlayersMeetOncePerRound) {
    for (int n : {71, 72}) {
        // Without this the 72 players of the second pass would be added to the 71 of the first.
        standings.ClearAll();
        fillOrder(n, 2);
        const int perRound = n * (n - 1) / 2;
        // 71 players give 2485 matches a round and 72 give 2556. With the odd number somebody
        // rests in each set of pairings, and a rest makes no row.
        ASSERT_EQ(oop.MatchCount(), 2 * perRound) << n;
        for (int round = 1; round <= 2; ++round) {
            std::set<std::pair<int, int>> met;
            for (int i = (round - 1) * perRound; i < round * perRound; ++i) {
                const int a = oop.LeftList()[i].Match.FPlayerId, b = oop.RightList()[i].Match.FPlayerId;
                EXPECT_EQ(oop.LeftList()[i].Match.FRound, round);
                EXPECT_NE(a, b);
                // Ordering the two ids makes 1-2 and 2-1 the same pair, so a repeated meeting in
                // either orientation would leave the set smaller than perRound.
                met.insert({std::min(a, b), std::max(a, b)});
            }
            EXPECT_EQ(static_cast<int>(met.size()), perRound) << n;
        }
        // The second round swaps the sides of the first.
        for (int i = 0; i < perRound; ++i) {
            EXPECT_EQ(oop.LeftList()[i].Match.FPlayerId, oop.RightList()[i + perRound].Match.FPlayerId);
            EXPECT_EQ(oop.RightList()[i].Match.FPlayerId, oop.LeftList()[i + perRound].Match.FPlayerId);
        }
    }
}

TEST_F(RRMultiTest, OneOrSeventyThreePlayersGiveNoMatches) {
    fillOrder(1, 2);
    EXPECT_EQ(oop.MatchCount(), 0);
    EXPECT_EQ(oop.RowCount(), 2);
    for (int i = 2; i <= 72; ++i)
        standings.AddPlayer(QStringLiteral("P%1").arg(i), i, false);
    standings.AddPlayer(QStringLiteral("P73"), 73, false);  // refused: the group holds 72 at most
    EXPECT_EQ(prompts().lastText(), "Operation cancelled, group is full !");
    EXPECT_EQ(standings.PlayerCount(), 72);
    // Forcing goes past the limit of 72, but pairings are dealt for 72 players at most, so the
    // fill below leaves the order empty.
    standings.AddPlayer(QStringLiteral("P73"), 73, true);
    EXPECT_EQ(standings.PlayerCount(), 73);
    oop.FillOrderOfPlay();
    EXPECT_EQ(oop.MatchCount(), 0);
    // Without standings nothing happens at all.
    TRoundRobinOOPRules alone;
    alone.FillOrderOfPlay();
    EXPECT_EQ(alone.MatchCount(), 0);
}

TEST_F(RRMultiTest, PlayerStatsCountDrawsSkipUnplayedAndByes) {
    fillOrder(3, 1);
    ASSERT_EQ(pairings(), QStringList({"2-1", "1-3", "3-2"}));  // each rests once
    play(1, 2, 2, 2);  // drawn
    play(1, 3, 3, 1);
    TMatches bye;
    bye.FPlayerId = kByeId;
    TMatches one;
    one.FPlayerId = 1;
    // Together with the mirrored record below this is a 3-0 win for player 1.
    one.FResult = {kByeId, 3, 0, 0, 1};
    bye.FResult = {1, 0, 3, 0, 1};
    oop.AddMatch(one, bye);  // a bye row counts for nobody
    const TMatchstats s = oop.GetPlayerStats(1);
    EXPECT_EQ(s.FPlayerId, 1);
    EXPECT_EQ(s.FPlayed, 2);
    EXPECT_EQ(s.FDrawn, 1);
    EXPECT_EQ(s.FWon, 1);
    EXPECT_EQ(s.FLost, 0);
    // 2 from the draw and 3 from the win. Had the bye row counted, there would be 8 legs and three
    // matches played.
    EXPECT_EQ(s.FLegsFor, 5);
    EXPECT_EQ(s.FLegsAgainst, 3);
    EXPECT_EQ(s.FLegDiff, 2);
    EXPECT_EQ(s.FPoints, 2 + 1);  // won x 2 + drawn x 1 of the standings
    const TMatchstats unplayed = oop.GetPlayerStats(2);
    EXPECT_EQ(unplayed.FPlayed, 1);  // 2-3 is still 0-0
    EXPECT_EQ(unplayed.FDrawn, 1);
}

TEST_F(RRMultiTest, SetMatchResultFindsEitherOrientationAndAnswersItsRow) {
    fillOrder(4, 2);
    std::vector<int> edit;
    oop.OnEditResult = [&](TRoundRobinOOPRules&, int row, int p, int o, int f, int a, int round) {
        edit = {row, p, o, f, a, round};
    };
    // These are variables because SetMatchResult takes both ids by reference and swaps them when
    // the row holds the pair the other way round.
    int player = 1, opponent = 2;  // row 1 is 2 v 1
    EXPECT_EQ(oop.SetMatchResult(player, opponent, 1, 3, 1), 1);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(opponent, 1);
    // The event reports the match as the row holds it: 3-1 for player 1 becomes 1-3 for player 2,
    // who stands on the left.
    EXPECT_EQ(edit, std::vector<int>({1, 2, 1, 1, 3, 1}));
    EXPECT_EQ(oop.Cells(1, 1), "1\r\n3");
    EXPECT_EQ(oop.RightList()[0].Match.FResult.FLegsFor, 3);
    EXPECT_EQ(oop.RightList()[0].Match.FResult.FLegsAgainst, 1);
    // The first call left the ids swapped, so they are set again before the next search.
    player = 1;
    opponent = 2;  // round 2 has 1 v 2 in row 7
    EXPECT_EQ(oop.SetMatchResult(player, opponent, 2, 2, 3), 7);
    EXPECT_EQ(oop.LeftList()[6].Match.FResult.FLegsFor, 2);
    player = 1;
    opponent = 2;
    edit.clear();
    // Without a matching row in the asked round the answer is 0, no result is stored and no event
    // fires.
    EXPECT_EQ(oop.SetMatchResult(player, opponent, 3, 2, 3), 0);  // no third round
    EXPECT_TRUE(edit.empty());
}

TEST_F(RRMultiTest, TheResultEnteredIsMirroredAndRefreshesTheStandings) {
    fillOrder(3, 1);
    int edits = 0;
    oop.OnEditResult = [&](TRoundRobinOOPRules&, int, int, int, int, int, int) { ++edits; };
    const int row = 2;
    const int left = oop.LeftList()[row - 1].Match.FPlayerId;
    // Legs are given for the left side, then the right. This one call stores both sides, fires the
    // event and recomputes the standings, so no RefreshStandings follows.
    oop.EnterResult(row, 3, 2);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(oop.RightList()[row - 1].Match.FResult.FLegsFor, 2);
    EXPECT_EQ(oop.RightList()[row - 1].Match.FResult.FLegsAgainst, 3);
    // The winner now heads the standings with one match played.
    EXPECT_EQ(standings.PlayerIdAt(1), left);
    EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colP, 1), 1);
    EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colPts, 1), 2);
    EXPECT_EQ(standings.GetCellInt(TRoundRobinMultiRules::colDiff, 1), 1);
}

TEST_F(RRMultiTest, NoResultForAMatchWithTheBye) {
    TMatches a, bye;
    a.FPlayerId = 5;
    bye.FPlayerId = kByeId;
    oop.AddMatch(a, bye);
    EXPECT_FALSE(oop.CanEditResult(1));
    // Entering a result respects the same bar as CanEditResult: the call returns with the legs
    // still at 0.
    oop.EnterResult(1, 3, 0);
    EXPECT_EQ(oop.LeftList()[0].Match.FResult.FLegsFor, 0);
}

TEST_F(RRMultiTest, MatchesMoveOnlyWithinTheirRound) {
    fillOrder(4, 2);
    std::vector<int> moved;
    oop.RoundRobinId = 5;
    oop.Group = 1;
    oop.OnRowMoved = [&](TRoundRobinOOPRules&, int id, int from, int to, int group, int p, int o) {
        moved = {id, from, to, group, p, o};
        return true;
    };
    EXPECT_TRUE(oop.MoveMatch(4, 2));
    EXPECT_EQ(moved, std::vector<int>({5, 4, 2, 1, 4, 2}));
    // The match is taken out of row 4 and put in at row 2, which pushes 3-4 and 1-3 down by one;
    // the two rows are not exchanged.
    EXPECT_EQ(pairings().mid(0, 4), QStringList({"2-1", "4-2", "3-4", "1-3"}));
    EXPECT_EQ(oop.Cells(0, 2), "P4\r\nP2");
    moved.clear();
    const QStringList before = pairings();
    // Row 3 lies in round 1 and row 9 in round 2. The refusal comes without asking the handler,
    // and the order stays as it was.
    EXPECT_FALSE(oop.MoveMatch(3, 9));
    EXPECT_EQ(prompts().lastText(), "Aborted: Source and destination round is not equal !");
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(pairings(), before);
}

TEST_F(RRMultiTest, MoveToFirstFreeSlotWithinTheRound) {
    fillOrder(4, 2);
    std::vector<int> moved;
    oop.OnRowMoved = [&](TRoundRobinOOPRules&, int, int from, int to, int, int, int) { moved = {from, to};
        return true;
    };
    // Rows 1 and 2 get results, which makes row 3 the first free one of the round.
    play(2, 1, 2, 0);
    play(3, 4, 2, 1);
    // Row 3 is the first unplayed match of round 1: it stays and answers itself.
    EXPECT_EQ(oop.MoveToFirstFreeSlot(3), 3);
    EXPECT_TRUE(moved.empty());
    // Row 5 moves up to row 3.
    EXPECT_EQ(oop.MoveToFirstFreeSlot(5), 3);
    EXPECT_EQ(moved, std::vector<int>({5, 3}));
    EXPECT_EQ(pairings()[2], "3-2");
    // Row 8 of round 2: the first free match is row 7, above it.
    oop.MoveSelectedMatchUp(8);
    // MoveSelectedMatchUp reports the move in a message, with the names of the match moved, 4-3
    // from row 8.
    EXPECT_EQ(prompts().lastText(), "P4 v P3 moved to row 7");
    // A round without a free match gives 0.
    for (int r = 1; r <= 6; ++r)
        oop.EnterResult(r, 2, 1);
    // Rows 1 to 6 are the whole of round 1. The free matches of round 2 do not count, since the
    // search stays within the round of the given row.
    EXPECT_EQ(oop.MoveToFirstFreeSlot(4), 0);
}

TEST_F(RRMultiTest, SearchFindsOneNameOrTwoInEitherOrderAndCase) {
    standings.AddPlayer(QStringLiteral("Ann Smith"), 1, false);
    standings.AddPlayer(QStringLiteral("Bob Jones"), 2, false);
    standings.AddPlayer(QStringLiteral("Cid Smithers"), 3, false);
    oop.SetRounds(2);
    oop.FillOrderOfPlay();  // Bob v Ann, Ann v Cid, Cid v Bob; Ann v Bob, Cid v Ann, Bob v Cid
    // The text is trimmed, lowered in case and split at " v ". Each part must be found in a
    // different side, whichever way round: row 1 is Bob v Ann, row 4 Ann v Bob.
    const TMatchSearch two = oop.FindMatches(QStringLiteral("  jones v ann "));
    EXPECT_EQ(two.Rows, QList<int>({1, 4}));
    EXPECT_EQ(two.Lines, QStringList({"jones v ann found in line 1", "jones v ann found in line 4"}));
    const TMatchSearch one = oop.FindMatches(QStringLiteral("SMITH"));
    // A part of a name is enough, so Cid Smithers matches as well as Ann Smith, and one of the two
    // plays in each of the six rows.
    EXPECT_EQ(one.Rows, QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(one.Lines.first(), "smith found in line 1");
    EXPECT_TRUE(oop.FindMatches(QStringLiteral("Zed")).Rows.isEmpty());
    EXPECT_TRUE(oop.FindMatches(QStringLiteral("   ")).Rows.isEmpty());

    // Prepares the answer for the input box: whether it is confirmed, and the text typed.
    prompts().answerInput(true, QStringLiteral("bob v cid"));
    oop.RunSearch();
    ASSERT_EQ(prompts().records().size(), 2);
    EXPECT_EQ(prompts().records()[0].caption, "Search...");
    EXPECT_EQ(prompts().records()[0].text, "Search name(s) - Separate by \" v \"");
    EXPECT_EQ(prompts().lastText(), "bob v cid found in line 3\nbob v cid found in line 6");
    prompts().answerInput(true, QStringLiteral("nobody"));
    oop.RunSearch();
    EXPECT_EQ(prompts().lastText(), "Not found!");
    // Empties the record of the earlier searches, so that the count below covers only the
    // cancelled one.
    prompts().clear();
    prompts().answerInput(false, QStringLiteral("bob"));
    oop.RunSearch();  // cancelled: only the input box
    EXPECT_EQ(prompts().records().size(), 1);
}

TEST_F(RRMultiTest, RemovingAPlayersMatchesKeepsTheFirstTwoRows) {
    fillOrder(3, 1);
    oop.RemovePlayerMatches(2);
    // Of 2-1, 1-3 and 3-2 only the match without player 2 is left.
    EXPECT_EQ(pairings(), QStringList({"1-3"}));
    EXPECT_EQ(oop.RowCount(), 2);
    oop.RemovePlayerMatches(1);
    EXPECT_EQ(oop.MatchCount(), 0);
    EXPECT_EQ(oop.RowCount(), 2);
    EXPECT_EQ(oop.Cells(0, 1), QString());
    // The blank row that remains has no names, yet its result cell reads as an unplayed match.
    EXPECT_EQ(oop.Cells(1, 1), "0\r\n0");
}

TEST_F(RRMultiTest, MatchIdsGetMatchAndTheMatchLogDrop) {
    fillOrder(4, 2);
    oop.SetMatchId(77, 8);
    EXPECT_TRUE(oop.HasMatchId(77));
    EXPECT_FALSE(oop.HasMatchId(0));  // 0 is "not started", not a match
    EXPECT_FALSE(oop.HasMatchId(78));
    // The id is written to both sides of row 8, not only to the left list.
    EXPECT_EQ(oop.RightList()[7].Match.FMatchId, 77);
    QString l, r;
    const TMatches* m = oop.GetMatch(8, l, r);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(l, "P4");
    EXPECT_EQ(r, "P3");
    EXPECT_EQ(m->FRound, 2);
    EXPECT_EQ(oop.GetMatch(13, l, r), nullptr);
    // Row 13 is past the 12 matches. Besides answering null, GetMatch empties both names, which
    // still held P4 and P3 from the call before.
    EXPECT_TRUE(l.isEmpty() && r.isEmpty());

    std::vector<int> drop;
    oop.OnDropFromMatchLog = [&](TRoundRobinOOPRules&, int id, int round) { drop = {id, round}; };
    oop.DropFromMatchLog(500, 9);
    // The handler gets the dropped id and the round of the row it fell on: row 9 lies in round 2.
    EXPECT_EQ(drop, std::vector<int>({500, 2}));
    drop.clear();
    oop.DropFromMatchLog(500, 13);  // no match there
    EXPECT_TRUE(drop.empty());

    QString started;
    oop.OnStartAMatch = [&](TRoundRobinOOPRules&, int row, int p, int o, int round, const QString& text) {
        started = QStringLiteral("%1 %2 %3 %4 %5").arg(row).arg(p).arg(o).arg(round).arg(text);
    };
    oop.StartSelectedMatch(2);
    EXPECT_EQ(started, "2 3 4 1 P3 v P4");
}

TEST_F(RRMultiTest, StoredMatchesTakeTheirNamesFromTheStandings) {
    addPlayers(2);
    TMatches a, b;
    a.FPlayerId = 2;
    b.FPlayerId = 1;
    a.FRound = b.FRound = 2;
    // AddMatch answers the row it filled. Names are looked up by player id in the linked
    // standings, so the left side, id 2, shows P2.
    EXPECT_EQ(oop.AddMatch(a, b), 1);
    EXPECT_EQ(oop.Cells(0, 1), "P2\r\nP1");
    EXPECT_EQ(oop.Cells(2, 1), "2");
    TRoundRobinOOPRules alone;
    alone.AddMatch(a, b);
    // With no standings linked there is nowhere to look an id up, so each side gets a fixed name.
    EXPECT_EQ(alone.LeftList()[0].Name, "Left");
    EXPECT_EQ(alone.RightList()[0].Name, "Right");
}
