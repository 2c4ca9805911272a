/*
 * Plays darts matches on a linked pair of score grids, L and R, and checks when legs, sets and
 * matches end, which events come out and in what order, and what the user is asked. Fixture
 * helpers set the format, play legs from a string of winners' letters and filter the event log. In
 * these quick legs the winner finishes 101 in one visit while the loser scores 20. Grids, log and
 * prompts keep their state between plays, so tests that loop over matches reset the grids first.
 */
#include "GridFixture.h"

using MatchTest = GridPairTest;

TEST(ScGridThresholds, TableOfBestOfValues) {
    struct Case {
        int n, majority, legsToWin, legMatch, premierHalf;
    };
    // MajorityOf fits (n + 1) / 2 with halves rounded to the even number: 4 gives 2.5 and so 2, 6
    // gives 3.5 and so 4. LegsToWinOf is n / 2 rounded up, LegMatchNeed is n / 2 rounded down plus
    // 1, PremierHalf is n / 2 rounded down. The first three agree at odd n and part at even n, so
    // they can't stand in for one another.
    const Case cases[] = {{0, 0, 0, 1, 0},  {1, 1, 1, 1, 0},  {2, 2, 1, 2, 1},   {3, 2, 2, 2, 1},  {4, 2, 2, 3, 2},
                          {5, 3, 3, 3, 2},  {6, 4, 3, 4, 3},  {7, 4, 4, 4, 3},   {8, 4, 4, 5, 4},  {9, 5, 5, 5, 4},
                          {10, 6, 5, 6, 5}, {11, 6, 6, 6, 5}, {12, 6, 6, 7, 6},  {13, 7, 7, 7, 6}, {17, 9, 9, 9, 8},
                          {25, 13, 13, 13, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(TScoreGridRules::MajorityOf(c.n), c.majority) << c.n;
        EXPECT_EQ(TScoreGridRules::LegsToWinOf(c.n), c.legsToWin) << c.n;
        EXPECT_EQ(TScoreGridRules::LegMatchNeed(c.n), c.legMatch) << c.n;
        EXPECT_EQ(TScoreGridRules::PremierHalf(c.n), c.premierHalf) << c.n;
    }
    EXPECT_EQ(TScoreGridRules::SixNationsFixedLegs(ptMen), 25);
    EXPECT_EQ(TScoreGridRules::SixNationsFixedLegs(ptBoys), 25);
    EXPECT_EQ(TScoreGridRules::SixNationsFixedLegs(ptMixedYouth), 25);
    EXPECT_EQ(TScoreGridRules::SixNationsFixedLegs(ptWomen), 9);
    EXPECT_EQ(TScoreGridRules::SixNationsFixedLegs(ptGirls), 9);
    EXPECT_EQ(TScoreGridRules::SixNationsFixedLegs(ptMixedPairs), 9);
}

// Leg-play types: the match ends on the leg given (0-based), never before.
TEST_F(MatchTest, LegPlayTypesEndOnTheRightLeg) {
    struct Case {
        TGameType type;
        int bestOf;
        bool tieBreak;
        TPlayerType playerType;
        const char* legs;
        int notices;  // "legs all" notices
    };
    // Best of 4 needs LegMatchNeed(4) = 3 legs, so 2-2 goes on, while Premier 12 may end level
    // because its 12 legs are used up. Six Nations with a best-of of 0 goes on past a decided 5-0,
    // but with a best-of of 5 it stops at three legs won.
    const Case cases[] = {
        {gtLegMatch, 5, false, ptMen, "LLL", 0},
        {gtLegMatch, 4, false, ptMen, "LRLRL", 0},  // 2-2 goes on
        {gtLegMatch, 5, true, ptMen, "LRLRLL", 1},  // 3-2 goes on, 4-2 ends
        {gtLegMatch, 5, true, ptMen, "LRLRLRLL", 1},  // 3-3, 4-3 go on, 5-3 ends
        {gtTeam, 17, false, ptMen, "LLLLLLLLL", 0},
        {gtPremier, 12, false, ptMen, "LRLRLRLRLRLR", 0},  // drawn 6-6
        {gtPremier, 12, false, ptMen, "LLLLLLL", 0},
        {gtPremier, 7, false, ptMen, "LRLRLRL", 0},  // odd best-of: 3-3 goes on, 4-3 ends
        {gtSixNations, 0, false, ptWomen, "LRLRLRLRL", 0},  // 9 legs whatever the score
        {gtSixNations, 0, false, ptWomen, "LLLLLLLLL", 0},
        {gtSixNations, 5, false, ptWomen, "RRR", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " best of " << c.bestOf << " " << c.legs);
        // One pair of grids serves the whole table, so the score, log and prompts of the last case
        // must go first, or the MatchEnd and notice counts below would add up.
        L.ResetAll();
        R.ResetAll();
        log.clear();
        prompts().clear();
        QuickLegs(c.type, c.bestOf);
        L.TieBreak = R.TieBreak = c.tieBreak;
        L.PlayerType = R.PlayerType = c.playerType;
        const int n = static_cast<int>(strlen(c.legs));
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(L.MatchOver || R.MatchOver) << "before leg " << i;
            WinLeg(c.legs[i]);
        }
        // The flag is read on the side that won the last leg, even in the 6-6 draw, where that is
        // R.
        TScoreGridRules& winner = c.legs[n - 1] == 'L' ? L : R;
        EXPECT_TRUE(winner.MatchOver);
        EXPECT_EQ(Events(QStringLiteral("MatchEnd")).size(), 1);
        EXPECT_EQ(L.LegNum, n);
        EXPECT_EQ(R.LegNum, n);
        EXPECT_EQ(prompts().texts().size(), c.notices);
        // Both tie-break rows get their one notice at 2-2; the later 3-3 in the longer row adds
        // none.
        if (c.notices) {
            EXPECT_EQ(prompts().texts()[0],
                      QStringLiteral("The score is now 2 legs all.\nThe match must be won by 2 clear legs !"));
        }
    }
}

// Best of 3 with the tie-break: at one leg each the notice counts one leg.
TEST_F(MatchTest, TheTieBreakNoticeCountsOneLegAsOne) {
    QuickLegs(gtLegMatch, 3);
    L.TieBreak = R.TieBreak = true;
    WinLeg('L');
    WinLeg('R');
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("The score is now 1 leg all.\nThe match must be won by 2 clear legs !")});
}

TEST_F(MatchTest, FinishingVisitRaisesItsEventsInOrder) {
    QuickLegs(gtLegMatch, 3);
    // The ids are chosen to tell the logged numbers apart: 9 after MatchEnd is the match, and the
    // 3 after LegEnd can't be the player, who is 4.
    L.MatchId = 9;
    L.PlayerId = 4;
    Play("L");
    log.clear();
    Play("L");
    EXPECT_EQ(Milestones(), (QStringList{"L:BeforeLegEnd", "L:LegEnd 3 101", "L:MatchEnd 9", "L:ScoreEntered 101",
                                         "L:ScoreDone 101"}));
    // The snapshots show the finished leg on the winner and the loser's visit.
    EXPECT_EQ(legEndOwn.last().GridText, QStringLiteral("101;0;;;;;;;;;"));
    EXPECT_EQ(legEndOwn.last().FLegsWon, 2);
    EXPECT_TRUE(legEndOwn.last().FGameShot);
    // Cells are written row by row, score then points left, with a semicolon after each: 20 leaves
    // 81, then come four empty rows.
    EXPECT_EQ(legEndOpp.last().GridText, QStringLiteral("20;81;;;;;;;;;"));
    EXPECT_EQ(legEndOpp.last().FLegNum, 2);
}

TEST_F(MatchTest, SetEndComesBeforeTheLegEnd) {
    QuickLegs(gtSetMatch, 5, 5);
    L.PlayerId = 3;
    L.MatchId = 8;
    Play("LL");
    log.clear();
    Play("L");
    // The set is settled before LegEnd goes out, so the leg-end snapshots already show 0 legs and
    // 1 set.
    EXPECT_EQ(Milestones(), (QStringList{"L:BeforeLegEnd", "L:SetEnd 3 8", "L:LegEnd 3 101", "L:ScoreEntered 101",
                                         "L:ScoreDone 101"}));
    EXPECT_EQ(legEndOwn.last().FLegsWon, 0);
    EXPECT_EQ(legEndOwn.last().FSetsWon, 1);
    EXPECT_EQ(legEndOpp.last().FLegsWon, 0);
    EXPECT_TRUE(L.SetOver);  // left for the window
    // 2-2 in sets: the tie-break question; refused, the match ends at 3 sets.
    prompts().answerButton(1);
    // The answer is queued beforehand because the question comes up inside this call. From 1-0 the
    // sets go 1-1, 2-1 and 2-2, and R, who levels, raises the refusal.
    Play("RRRLLLRRR");
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].caption, QStringLiteral("Tie-break"));
    EXPECT_EQ(prompts().records()[0].text, QStringLiteral("Enable tie-break ?"));
    EXPECT_EQ(Events(QStringLiteral("RejectTieBreak")), QStringList{"R:RejectTieBreak"});
    EXPECT_FALSE(L.MatchOver || R.MatchOver);
    Play("LLL");
    EXPECT_TRUE(L.MatchOver);
    EXPECT_EQ(L.SetsWon, 3);
    EXPECT_EQ(Events(QStringLiteral("MatchEnd")).size(), 1);
}

TEST_F(MatchTest, LegsNeededForASet) {
    struct Case {
        int bestOfLegs, legs;
    };
    // The counts fit MajorityOf, so best of 4 takes two legs and best of 6 takes four; 0 and -1
    // play like best of 5.
    const Case cases[] = {{4, 2}, {6, 4}, {0, 3}, {-1, 3}, {5, 3}, {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestOfLegs);
        L.ResetAll();
        R.ResetAll();
        QuickLegs(gtSetMatch, c.bestOfLegs, 5);
        int legs = 0;
        // The limit of 10 makes the count check fail, instead of the test hanging, if no set is
        // won.
        while (L.SetsWon == 0 && legs < 10) {
            WinLeg('L');
            ++legs;
        }
        EXPECT_EQ(legs, c.legs);
    }
}

TEST_F(MatchTest, AcceptedTieBreakSet) {
    struct Case {
        const char* finalSet;
        bool finalLegNotice;
    };
    // Three legs are needed with a lead of two: LLRL ends at 3-1, and LRLRLL goes on at 3-2 and
    // ends at 4-2. At 5-5 one last leg decides, so 6-5 is enough.
    const Case cases[] = {{"LLRL", false}, {"LRLRLRLRLRL", true}, {"LRLRLRLRLRR", true}, {"LRLRLL", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalSet);
        L.ResetAll();
        R.ResetAll();
        QuickLegs(gtSetMatch, 5, 5);
        L.MatchId = R.MatchId = 6;
        prompts().clear();
        prompts().answerButton(0);  // Yes at 2-2
        // R wins the fourth set and so raises the tie-break event, but the setting must reach both
        // grids.
        Play("LLLRRRLLLRRR");
        EXPECT_TRUE(L.TieBreak && R.TieBreak);
        EXPECT_EQ(Events(QStringLiteral("SetTiebreak")), QStringList{"R:SetTiebreak"});
        log.clear();
        prompts().clear();

        const int n = static_cast<int>(strlen(c.finalSet));
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(L.MatchOver || R.MatchOver) << "before leg " << i;
            WinLeg(c.finalSet[i]);
        }
        const char last = c.finalSet[n - 1];
        TScoreGridRules& winner = last == 'L' ? L : R;
        EXPECT_TRUE(winner.MatchOver);
        EXPECT_EQ(winner.SetsWon, 3);
        // The deciding set counts in SetsWon and empties the leg counts, yet raises no SetEnd; the
        // match end is reported instead.
        EXPECT_EQ(L.LegsWon + R.LegsWon, 0);
        EXPECT_TRUE(Events(QStringLiteral("SetEnd")).isEmpty());
        const QString side = QString(QLatin1Char(last));
        const QStringList tail = Milestones().mid(Milestones().size() - 5);
        EXPECT_EQ(tail, (QStringList{side + ":BeforeLegEnd", side + ":LegEnd 3 101", side + ":MatchEnd 6",
                                     side + ":ScoreEntered 101", side + ":ScoreDone 101"}));
        EXPECT_EQ(Events(QStringLiteral("MatchEnd")).size(), 1);
        EXPECT_EQ(prompts().texts(), c.finalLegNotice ? QStringList{"Final leg !"} : QStringList());
    }
}

TEST_F(MatchTest, CountySetsChangeThePlayerAndPlayEverySet) {
    QuickLegs(gtCounty, 0, 3);
    L.PerSetStats = R.PerSetStats = true;
    Play("LLL");
    EXPECT_EQ(Events(QStringLiteral("ChangeCountyplayer")), QStringList{"L:ChangeCountyplayer 1"});
    EXPECT_EQ(L.TotalPoints + R.TotalPoints, 0);  // statistics of the set cleared
    EXPECT_FALSE(L.SetOver);
    log.clear();
    Play("LLL");
    // The number is that of the sets played so far. The event follows ScoreDone, so the visit is
    // fully reported before the player changes.
    EXPECT_EQ(Milestones().mid(Milestones().size() - 3),
              (QStringList{"L:ScoreEntered 101", "L:ScoreDone 101", "L:ChangeCountyplayer 2"}));
    EXPECT_FALSE(L.MatchOver);  // 2-0 in sets, but every set is played
    Play("RRR");
    // MatchOver goes to the side that took the last leg, although L has won 2-1 in sets.
    EXPECT_TRUE(R.MatchOver);
    EXPECT_EQ(Events(QStringLiteral("ChangeCountyplayer")).last(), QStringLiteral("R:ChangeCountyplayer 3"));
    EXPECT_EQ(Events(QStringLiteral("MatchEnd")).size(), 1);
    EXPECT_EQ(R.TotalPoints, 303);  // the last set's statistics stay
    EXPECT_EQ(L.TotalPoints, 60);
}

TEST_F(MatchTest, TeamMatchLevelBeforeTheLastLeg) {
    QuickLegs(gtTeam, 17);
    // Fifteen legs make it 8-7, with no event yet; the next one makes it 8-8, one short of the
    // nine that best of 17 needs.
    Play("LRLRLRLRLRLRLRL");
    EXPECT_TRUE(Events(QStringLiteral("TeamTieBreak")).isEmpty());
    log.clear();
    Play("R");
    EXPECT_EQ(Milestones().last(), QStringLiteral("R:TeamTieBreak"));
    EXPECT_FALSE(L.MatchOver || R.MatchOver);
    Play("L");
    EXPECT_TRUE(L.MatchOver);
    EXPECT_EQ(Events(QStringLiteral("TeamTieBreak")).size(), 1);
}

TEST_F(MatchTest, WithoutAMatchEndHandlerTheLegStillCounts) {
    QuickLegs(gtLegMatch, 3);
    L.OnMatchEnd = nullptr;
    Play("LL");
    EXPECT_TRUE(L.MatchOver);  // set by the leg's own test
    EXPECT_TRUE(Events(QStringLiteral("MatchEnd")).isEmpty());
    EXPECT_EQ(L.LegsWon, 2);
}

TEST_F(MatchTest, LegEndWithoutAnOpponentDoesNotCrash) {
    TScoreGridRules lone;
    lone.AutoplayOn = true;
    lone.PointsLeft = 40;
    // With AutoplayOn the checkout takes the 3 darts passed in without a question. False and -1
    // mark a new visit; a correction passes true and its row.
    EXPECT_TRUE(lone.EnterScore(40, 3, false, -1));
    EXPECT_EQ(lone.LegsWon, 1);
    {
        TScoreGridRules gone;
        // The link runs both ways, so closing the inner grid must also clear the pointer lone
        // holds, which would otherwise dangle.
        lone.SetOpponentGrid(&gone);
        gone.SetOpponentGrid(&lone);
    }
    EXPECT_EQ(lone.OpponentGrid(), nullptr);  // the closed grid was dropped
}

TEST(ScGridFormatText, FormatLineFollowsTheGridsSettings) {
    struct Case {
        TGameType type;
        int legs, sets;
        TPlayerType player;
        const char* text;
    } cases[] = {
        {gtLegMatch, 0, 0, ptMen, "Unlimited number of legs"},
        {gtSetMatch, 5, 0, ptMen, "Best of unlimited. sets, 5 legs."},
        {gtPremier, 12, 0, ptMen, "12 legs, or first to 7 legs"},
        {gtSixNations, 0, 0, ptWomen, "Playing all 9 legs"},
    };
    for (const Case& c : cases) {
        TScoreGridRules g;
        g.GameType = c.type;
        g.BestOfLegs = c.legs;
        g.BestOfSets = c.sets;
        g.PlayerType = c.player;
        // The numbers agree with the thresholds tested above: best of 12 gives 12 / 2 + 1 = 7, and
        // women play 9 legs.
        EXPECT_EQ(MatchFormatText(g), QString::fromLatin1(c.text));
    }
}
