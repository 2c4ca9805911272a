/*
 * Checks how SingleStats rows are added to, replaced, rebuilt and deleted, and how leg and set
 * counts are worked out again from SavedLegs. SavedLegs is the source for both: the rows of a
 * match's last leg carry the running totals that a rebuild copies, and a row with no points left
 * marks the side that won its leg. The rebuild is compared with a plain insert per match, and the
 * recount with legs played on real score grids. Forced database errors show that a failed delete
 * leaves the rows as they were.
 */
#include "LegStoreFixture.h"
#include "support/KsmRecordsRules.h"

#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSingleStats.h"

class SingleStatsTest : public LegStoreTest {
  protected:
    // The last leg of a match with its running totals.
    void addLastLeg(int match, int legNum, int side, int player, int pointsLeft, int totalPoints,
                    int totalDarts, int tons, int tonPlus, int maxs, int best) {
        // The leg number matters beyond ordering: a rebuild takes the last leg's number as the
        // legs played.
        ExecSql(
            db,
            QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPointsLeft, "
                           "FTotalPoints, FTotalDarts, FTons, FTonPlus, FMaximums, FHighestOutshot) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            {match, legNum, side, player, pointsLeft, totalPoints, totalDarts, tons, tonPlus, maxs, best});
    }
    // A singles or pairs match of `legs` legs, alternately won, the last by the left side.
    int addPlayedMatch(int matchType, int legs, int leftId, int rightId) {
        const int m = addMatch(matchType);
        // Counts back from the last leg, which the left side wins. With 3 legs, leg 1 goes to L (3
        // - 1 is even) and leg 2 to R, so the left side wins 2 to 1. With a single leg the loop
        // does not run.
        for (int leg = 1; leg < legs; ++leg)
            addLegPair(m, leg, (legs - leg) % 2 == 0 ? 'L' : 'R', leftId, rightId);
        // Points left decide the winner: 0 for the left player, 32 for the right.
        addLastLeg(m, legs, 0, leftId, 0, 1500, 45, 2, 1, 0, 81);
        addLastLeg(m, legs, 1, rightId, 32, 1469, 45, 3, 0, 1, 60);
        return m;
    }
};

TEST_F(SingleStatsTest, AccumulateAddsToEmptyColumnsAndKeepsTheBestShotUnlessTold) {
    // A row made elsewhere with nothing but its keys.
    ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (4, 7)"));
    // The values after the two ids are legs played, legs won, darts, points, the three classes and
    // the best shot. In SQL NULL + 501 is still NULL, so the empty columns have to be taken as 0
    // for the sums to appear.
    AccumulateSingleStats({4, 7, 1, 1, 15, 501, 2, 1, 0, 121}, false);
    EXPECT_EQ(statsRow(4, 7), QStringLiteral("points 501 darts 15 played 1 won 1 tons 2/1/0 best 121"));

    struct Case {
        int best;
        bool replace;
        int stored;
    };
    // Without replace the larger shot stays: 60 leaves 121, 130 raises it. With replace the given
    // value is stored even when it is lower or 0.
    const Case cases[] = {{60, false, 121}, {130, false, 130}, {60, true, 60}, {0, true, 0}};
    for (const Case& c : cases) {
        ExecSql(db, QStringLiteral("UPDATE SingleStats SET BestShot=121"));
        AccumulateSingleStats({4, 7, 0, 0, 0, 0, 0, 0, 0, c.best}, c.replace);
        EXPECT_EQ(scalar(QStringLiteral("SELECT BestShot FROM SingleStats")).toInt(), c.stored) << c.best;
    }
    // An undo with negative differences brings the counts back but keeps the row.
    AccumulateSingleStats({4, 7, -1, -1, -15, -501, -2, -1, 0, 0}, false);
    // The best shot is 0 because the last case above replaced it; the undo itself passes 0 without
    // replace, which cannot lower a stored shot.
    EXPECT_EQ(statsRow(4, 7), QStringLiteral("points 0 darts 0 played 0 won 0 tons 0/0/0 best 0"));

    // A match id of 0 or below, or a player id of 0, names no row and must not create one.
    for (const TSingleStatsDelta& nobody :
         {TSingleStatsDelta{0, 7, 1, 1, 3, 60, 0, 0, 0, 0}, TSingleStatsDelta{4, 0, 1, 1, 3, 60, 0, 0, 0, 0},
          TSingleStatsDelta{-1, 7, 1, 1, 3, 60, 0, 0, 0, 0}})
        AccumulateSingleStats(nobody, false);
    EXPECT_EQ(rows("SingleStats"), 1);
}

TEST_F(SingleStatsTest, ReplaceLeavesExactlyTheGivenRow) {
    // Two rows share match 4 and player 7, so replacing has to remove both before one is left, and
    // must spare player 8 of the same match.
    ExecSql(db,
            QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points) VALUES (4, 7, 1), (4, 7, 2), "
                           "(4, 8, 3)"));
    ReplaceSingleStats({4, 7, 3, 2, 40, 1000, 1, 2, 3, 99});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId=4 AND PlayerId=7")), 1);
    EXPECT_EQ(statsRow(4, 7), QStringLiteral("points 1000 darts 40 played 3 won 2 tons 1/2/3 best 99"));
    // The dashes are columns that are still NULL, which shows that this row was not rewritten.
    EXPECT_EQ(statsRow(4, 8), QStringLiteral("points 3 darts - played - won - tons -/-/- best -"));
}

TEST_F(SingleStatsTest, RebuildFillsSinglesMatchesWithoutRowsOnly) {
    ksmtest::SkipRecordsRulesCheck("legs without visits and statistics rows unlike them, to show which matches the fill touches");
    const int a = addPlayedMatch(0, 3, 1, 2);
    const int b = addPlayedMatch(0, 5, 3, 4);
    const int c = addPlayedMatch(0, 1, 1, 3);
    const int pairs = addPlayedMatch(1, 3, 5, 6);
    const int done = addPlayedMatch(0, 3, 1, 4);
    // One row for one player is enough for the match to count as filled; the other player's row is
    // not added, hence the count of 1 below.
    ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points) VALUES (?, 1, 5)"),
            {done});
    // A row without a match must not hide every match from the rebuild.
    ExecSql(db, QStringLiteral("INSERT INTO SingleStats (PlayerId, Points) VALUES (9, 9)"));

    prompts().clear();
    // The result counts matches and not rows: a, b and c. The row with a NULL match id is a trap
    // for a NOT IN test, which would then be true for no match and give 0.
    EXPECT_EQ(RebuildSingleStats(), 3);
    EXPECT_TRUE(prompts().records().isEmpty());  // its command tells the count
    for (int m : {a, b, c})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId=?"), {m}), 2) << m;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId=?"), {pairs}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId=?"), {done}), 1);

    // A second run finds nothing to fill. The 8 rows are two each for a, b and c, the one of the
    // filled match and the one without a match.
    EXPECT_EQ(RebuildSingleStats(), 0);
    EXPECT_EQ(rows("SingleStats"), 8);
}

// Every SingleStats row exactly as stored (quote() tells NULL, 0 and '0' apart).
static QStringList storedStatsRows(const QSqlDatabase& db) {
    KsmQuery q(db);
    // The ID is part of the comparison, so rows must also be created in the same order to count as
    // equal.
    q.run(QStringLiteral("SELECT quote(ID), quote(MatchId), quote(PlayerId), quote(Points), quote(Deror), "
                         "quote(LegsPlayed), quote(LegsWon), quote(Tons), quote(TonPlus), quote(Maxs), "
                         "quote(BestShot) FROM SingleStats ORDER BY ID"));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        // The bound is the number of columns in the select above and has to change with it.
        for (int i = 0; i < 11; ++i) cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

TEST_F(SingleStatsTest, RebuildGivesExactlyTheRowsOfOneInsertPerMatch) {
    ksmtest::SkipRecordsRulesCheck("legs without visits, their statistics filled from the points alone");
    addPlayedMatch(0, 3, 1, 2);
    addPlayedMatch(1, 3, 5, 6);  // pairs: no rows
    // Has no legs, so it gives no rows, yet it still counts among the matches handled.
    const int noLegs = addMatch(0);
    // A tie in the last leg: three rows, two on the left; the first two by
    // side and id are taken. Both sides finished a leg (legs won ties).
    const int tie = addMatch(0);
    addLegPair(tie, 1, 'L', 7, 8);
    // The right side is stored first on purpose. By side and then id the order is 7, 9, 8, so
    // player 8 is dropped although that player finished the leg.
    addLastLeg(tie, 2, 1, 8, 0, 501, 18, 1, 0, 0, 40);
    addLastLeg(tie, 2, 0, 7, 0, 501, 15, 0, 1, 0, 100);
    addLastLeg(tie, 2, 0, 9, 12, 489, 15, 0, 0, 0, 0);
    // Empty columns: no player, no totals, no points left, no side.
    const int empty = addMatch(0);
    // SQLite sorts NULL first, so the two rows without a side are taken and player 3 on the right
    // is not. Both are stored with player 0 and one leg won, since only the row whose player is
    // really 0 matches in the count.
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum) VALUES (?, 1)"), {empty});
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPointsLeft) "
                               "VALUES (?, 1, 1, 3, 0)"), {empty});
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FPlayerId, FPointsLeft) VALUES (?, 1, 0, 0)"),
            {empty});
    // Legs without a number, and a player on both sides of a practice match.
    const int unnumbered = addMatch(0);
    // The highest leg number is NULL here, and no comparison with NULL is true, so this match
    // gives no rows either.
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FPlayerId, FPointsLeft) VALUES (?, 4, 0)"),
            {unnumbered});
    const int self = addMatch(0);
    // Legs won are counted by player and not by side, so both rows of player 4 get 2.
    addLegPair(self, 1, 'L', 4, 4);
    addLegPair(self, 2, 'R', 4, 4);
    const int done = addPlayedMatch(0, 2, 1, 3);
    ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (?, 1)"), {done});
    addPlayedMatch(0, 4, 2, 3);
    ASSERT_GT(noLegs, 0);

    // The reference, one match at a time in id order: both sides of the last
    // stored leg (left side first) and the legs each player finished.
    QStringList expected;
    int matches = 0;
    {
        // The reference rows are written for real and then rolled back, so the rebuild starts from
        // the same table and hands out the same ids.
        KsmTransaction tx(db);
        // All ids are read before the first insert, because the query tests the very table that
        // the inserts fill.
        QList<int> ids;
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT ID FROM Matchlog WHERE MatchType=0 AND NOT EXISTS "
                             "(SELECT 1 FROM SingleStats WHERE SingleStats.MatchId=Matchlog.ID) ORDER BY ID"));
        while (q.next()) ids << q.asInt(QStringLiteral("ID"));
        for (int id : ids)
            ExecSql(db,
                    QStringLiteral(
                        "INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, "
                        "TonPlus, Maxs, BestShot) SELECT S.FMatchId, COALESCE(S.FPlayerId,0), "
                        "COALESCE(S.FTotalPoints,0), COALESCE(S.FTotalDarts,0), COALESCE(S.FLegNum,0), "
                        "(SELECT COUNT(*) FROM SavedLegs AS W WHERE W.FMatchId=S.FMatchId AND "
                        "W.FPlayerId=COALESCE(S.FPlayerId,0) AND W.FPointsLeft=0), COALESCE(S.FTons,0), "
                        "COALESCE(S.FTonPlus,0), COALESCE(S.FMaximums,0), COALESCE(S.FHighestOutshot,0) "
                        "FROM SavedLegs AS S WHERE S.FMatchId=? AND "
                        "S.FLegNum=(SELECT MAX(FLegNum) FROM SavedLegs WHERE FMatchId=?) "
                        "ORDER BY S.FScoreside, S.ID LIMIT 2"),
                    {id, id});
        matches = static_cast<int>(ids.size());
        // Has to be read before the rollback, which removes these rows again.
        expected = storedStatsRows(db);
        tx.rollback();
    }
    // Nine matches were added; the pairs match and the one that already has a row drop out.
    ASSERT_EQ(matches, 7);
    // Five matches give two rows each, and the row stored beforehand makes 11.
    ASSERT_GT(expected.size(), 10);
    prompts().clear();

    EXPECT_EQ(RebuildSingleStats(), 7);

    EXPECT_EQ(storedStatsRows(db), expected);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(SingleStatsTest, DeletesTouchOnlyTheirMatchAndFailWhole) {
    ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (4, 1), (4, 2), (5, 1)"));
    // Both matches get the same 7 legs, which makes 14 leg rows and 7 checkout rows each, so a
    // delete that reaches into the other match shows in its counts.
    for (int m : {4, 5}) {
        for (int leg = 1; leg <= 7; ++leg) {
            addLegPair(m, leg, 'L');
            ExecSql(db, QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId, LegNum) VALUES (1, ?, ?)"),
                    {m, leg});
        }
    }

    DeleteMatchStats(db, 4);
    EXPECT_EQ(rows("SingleStats"), 1);

    // The given leg goes too: legs 5 to 7 are deleted, and legs 1 to 4 leave 8 leg rows and 4
    // checkout rows.
    DeleteLegsFrom(4, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(FLegNum) FROM SavedLegs WHERE FMatchId=4")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=4")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=4")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=5")), 14);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=5")), 7);
    EXPECT_TRUE(prompts().texts().isEmpty());

    // The second statement fails: the legs stay as well. Each failure
    // reaches the caller's guard, with no box of its own.
    failOn("DELETE", "DartsOut");
    // The error strikes after the legs were deleted, so 14 rows are left only if both deletes
    // share one transaction that is rolled back.
    EXPECT_THROW(DeleteLegsFrom(5, 2), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=5")), 14);
    failOn("DELETE", "SingleStats");
    EXPECT_THROW(DeleteMatchStats(db, 5), DbError);
    EXPECT_EQ(rows("SingleStats"), 1);
    failOn("UPDATE", "SavedLegs");
    EXPECT_THROW(SetMatchBestOfLegs(5, 9), DbError);
    EXPECT_TRUE(prompts().texts().isEmpty());
    // A transaction left open by one of the failures would take in whatever is written next.
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
}

TEST_F(SingleStatsTest, RecountNumbersLegsAndSetsOfEachLeg) {
    ksmtest::SkipRecordsRulesCheck("legs without visits or statistics, for their leg and set counts alone");
    const int m = addMatch();
    const char* winners = "LLRLL";
    for (int i = 0; winners[i]; ++i)
        addLegPair(m, i + 1, winners[i]);
    // Starts from wrong numbers to show that the recount sets the totals and does not add to them.
    TLegSetCounts counts{9, 9, 9, 9};
    // Two legs win a set here. Leg 2 gives the left side its first set and puts both leg counts
    // back to 0; leg 3 goes to the right, and legs 4 and 5 bring the left side's second set.
    RecountLegsAndSets(m, 3, counts);
    // Left row, right row of each leg: legs won in the set / sets won.
    EXPECT_EQ(legCounts(m),
              (QStringList{"1/0", "0/0", "0/1", "0/0", "0/1", "1/0", "1/1", "1/0", "0/2", "0/0"}));
    // The order is left legs, right legs, left sets, right sets.
    EXPECT_EQ(counts, (TLegSetCounts{0, 0, 2, 0}));

    // Best of 4: two legs win a set.
    const int four = addMatch();
    for (int i = 0; i < 3; ++i)
        addLegPair(four, i + 1, "LRR"[i]);
    // The right side takes the set with leg 3, which also clears the one leg the left side had
    // won.
    RecountLegsAndSets(four, 4, counts);
    EXPECT_EQ(legCounts(four), (QStringList{"1/0", "0/0", "1/0", "1/0", "0/0", "0/1"}));
    EXPECT_EQ(counts, (TLegSetCounts{0, 0, 0, 1}));

    TLegSetCounts none{1, 1, 1, 1};
    // A match without legs gives all zeros, and not the totals passed in.
    RecountLegsAndSets(addMatch(), 3, none);
    EXPECT_EQ(none, TLegSetCounts());
}

// Sets played on the score grids are stored leg by leg; a recount of those
// rows must crown the same set winners the board did.
TEST_F(SingleStatsTest, RecountAgreesWithTheGridForEveryBestOf) {
    // Covers 0 and even numbers too, where the number of legs that win a set is not plainly more
    // than half.
    for (int bestOf : {0, 1, 2, 3, 4, 5, 6, 10}) {
        const int m = addMatch();
        TScoreGridRules left, right;
        linkGrids(left, right, m, gtSetMatch);
        for (TScoreGridRules* g : {&left, &right}) {
            g->BestOfLegs = bestOf;
            g->BestOfSets = 0; // open-ended: no tie-break question, no match end
            g->AutoplayOn = true;
            g->SetGameFormat(101);
            // Stores both sides' records from the one call at each leg end. The 25 legs must
            // therefore give 50 rows; a handler called for both grids would give more.
            g->OnLegEnd = [](TScoreGridRules&, int, int, int, int, int, const QDateTime&,
                             const TBackupRec& own, const TBackupRec& opp) {
                SaveLegRecord(own);
                SaveLegRecord(opp);
            };
        }
        for (const char* c = "LRLLRRRLRLLLRRLRLLRRRRLLL"; *c; ++c) {
            TScoreGridRules& w = *c == 'L' ? left : right;
            TScoreGridRules& l = *c == 'L' ? right : left;
            // The loser scores first and leaves the leg open; the winner then enters all the
            // points it has left, which ends the leg in one visit.
            ASSERT_TRUE(l.EnterScore(20, 3, false, -1));
            ASSERT_TRUE(w.EnterScore(w.PointsLeft, 3, false, -1));
        }
        // Taken before the next statement overwrites the counts, as this is what the recount has
        // to reproduce.
        const QStringList played = legCounts(m);
        ASSERT_EQ(played.size(), 50);
        // With 99 in each row, a row the recount skips cannot pass by still holding the grid's own
        // numbers.
        ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FLegsWon=99, FSetsWon=99 WHERE FMatchId=?"), {m});

        TLegSetCounts counts;
        RecountLegsAndSets(m, bestOf, counts);
        EXPECT_EQ(legCounts(m), played) << "best of " << bestOf;
        EXPECT_EQ(counts, (TLegSetCounts{left.LegsWon, right.LegsWon, left.SetsWon, right.SetsWon}))
            << "best of " << bestOf;
        // Makes sure that sets were really won; otherwise the comparison could hold with nothing
        // but zeros.
        EXPECT_GT(left.SetsWon, 0) << "best of " << bestOf;
    }
    EXPECT_TRUE(prompts().texts().isEmpty());
}

TEST_F(SingleStatsTest, ConvertingToLegsClearsTheSetsAndCountsLegsWon) {
    ksmtest::SkipRecordsRulesCheck("legs without visits or statistics, for their leg and set counts alone");
    const int m = addMatch();
    for (int i = 0; i < 5; ++i)
        addLegPair(m, i + 1, "LLRLR"[i]);
    // Has no WHERE, so it must run before the other match is added below; that match gets its own
    // values.
    ExecSql(db,
            QStringLiteral("UPDATE SavedLegs SET FIsSetActive=1, FBestOfSets=5, FGameType=1, FBestOfLegs=3"));
    const int other = addMatch();
    addLegPair(other, 1, 'L');
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FGameType=1, FSetsWon=1 WHERE FMatchId=?"), {other});

    TLegSetCounts counts{9, 9, 9, 9};
    // Leg wins now run through the whole match and are not cleared at a set: the left side goes 1,
    // 2, 2, 3, 3 and the right side 0, 0, 1, 1, 2. The 9 passed in becomes the new best of.
    ConvertMatchToLegs(m, 9, counts);
    EXPECT_EQ(legCounts(m),
              (QStringList{"1/0", "0/0", "2/0", "0/0", "2/0", "1/0", "3/0", "1/0", "3/0", "2/0"}));
    EXPECT_EQ(counts, (TLegSetCounts{3, 2, 0, 0}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=? AND FIsSetActive=0 AND "
                                   "FBestOfSets=0 AND FGameType=0 AND FBestOfLegs=9"),
                    {m}),
              10);
    // The other match keeps its set count of 1, so neither the recount nor the clearing reached
    // it.
    EXPECT_EQ(legCounts(other), (QStringList{"-1/1", "-1/1"}));

    // Ten rows are this match's five legs; the two rows of the other match must not be among them.
    SetMatchBestOfLegs(m, 11);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FBestOfLegs=11")), 10);
}

TEST_F(SingleStatsTest, TieBreakPlayersGoToGameSeventeenOfTheMatch) {
    SaveTieBreakPlayers(31, 41, 6, 3, 4);
    // Only one row exists at this point. Its result is filled in so that the next save can be seen
    // to keep it.
    ExecSql(db, QStringLiteral("UPDATE TeamMatchLog SET Leg1=2, Darts1=45"));
    // Saving again for match 6 changes the players of the existing row and adds none, while match
    // 7 gets a row of its own.
    SaveTieBreakPlayers(32, 42, 6, 3, 4);
    SaveTieBreakPlayers(51, 61, 7, 5, 6);

    KsmQuery q(db, QStringLiteral("SELECT * FROM TeamMatchLog WHERE MatchId=6"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(QStringLiteral("MatchNo")), 17);
    EXPECT_EQ(q.asInt(QStringLiteral("Player1")), 32);
    EXPECT_EQ(q.asInt(QStringLiteral("Player2")), 42);
    EXPECT_EQ(q.asInt(QStringLiteral("TeamId1")), 3);
    EXPECT_EQ(q.asInt(QStringLiteral("TeamId2")), 4);
    EXPECT_EQ(q.asInt(QStringLiteral("Leg1")), 2);
    EXPECT_EQ(q.asInt(QStringLiteral("Darts1")), 45);
    // A second row here would mean that the repeated save had inserted and not updated.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(rows("TeamMatchLog"), 2);
}
