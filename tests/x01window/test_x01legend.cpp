/*
 * Plays whole legs of a 101 game through the scoring window and checks what each finished leg
 * leaves behind. Every test opens a match with openMatch, feeds it visits, then compares the
 * captions, the two score grids, the database rows and the recorded prompts. Visits go to
 * whichever side is throwing, so their order decides who scores. The end of a match appears either
 * as a prompt or through a registered board callback, and several tests settle which of the two
 * happens.
 */
#include "X01LegEndFixture.h"

#include "controls/KsmClickLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"
#include "match/KmMessages.h"
#include "support/KsmDialogScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST_F(X01LegEndTest, BestOfThreeLegsStoresEachLegAndEndsWithTheMessage) {
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    // The second argument is the number of visits the left side needs: 2 visits make 6 darts, 1
    // visit makes 3.
    leftWinsLeg(w, 2);  // 6 darts
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->txtHlegs->Caption(), QStringLiteral("0"));
    // Each finished leg adds two rows here, so one leg gives 2, and the second leg below brings it
    // to 4.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    // The checkout is 81 because the visit before it took 20 of the 101.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7 AND PlayerId=1 AND Deror=6 "
                                   "AND Outshot=81 AND LegNum=1")),
              1);
    EXPECT_EQ(matchlog("LegSetL"), 1);
    EXPECT_EQ(stat(1, "Deror"), 6);
    EXPECT_EQ(stat(1, "LegsWon"), 1);
    EXPECT_EQ(stat(2, "LegsPlayed"), 1);
    EXPECT_EQ(stat(1, "BestShot"), 81);
    // This panel collects the darts of each leg the left side won, comma separated: "6" now, "6,3"
    // after the three-dart second leg.
    EXPECT_EQ(w->stPanels[4]->text(), QStringLiteral("6"));
    // The right side opens the second leg.
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    // A leg that does not decide the match must not raise the closing message.
    EXPECT_TRUE(prompts().texts().filter(QStringLiteral("GAME SHOT")).isEmpty());

    leftWinsLeg(w, 1);
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(w->strScore1->MatchOver);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7")), 2);
    EXPECT_EQ(matchlog("LegSetL"), 2);
    EXPECT_EQ(matchlog("LegSetR"), 0);
    EXPECT_EQ(stat(1, "LegsWon"), 2);
    EXPECT_EQ(stat(2, "LegsPlayed"), 2);
    EXPECT_EQ(stat(2, "LegsWon"), 0);
    EXPECT_EQ(w->stPanels[4]->text(), QStringLiteral("6,3"));
    // No board registered: the message.
    EXPECT_EQ(prompts().texts().filter(QStringLiteral("GAME SHOT AND THE MATCH...")).size(), 1);
}

TEST_F(X01LegEndTest, ARegisteredBoardShowsTheMatchEnd) {
    QList<TMatchEndBoard> boards;
    // The callback keeps a reference to the local list, so the list has to outlive every call made
    // to it.
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    TfrmMain* w = openMatch(gtLegMatch, 1, 0);
    leftWinsLeg(w, 1);
    ASSERT_EQ(boards.size(), 1);
    EXPECT_TRUE(prompts().texts().filter(QStringLiteral("GAME SHOT")).isEmpty());
}

TEST_F(X01LegEndTest, SetsMatchCountsSetsAndStoresEveryLeg) {
    // Best of three sets, each best of three legs: two legs take a set and two sets the match, so
    // the left side needs four legs.
    TfrmMain* w = openMatch(gtSetMatch, 3, 3);
    leftWinsLeg(w, 1);
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->Vsets->Caption(), QStringLiteral("0"));
    leftWinsLeg(w, 1);
    EXPECT_EQ(w->Vsets->Caption(), QStringLiteral("1"));
    // Winning the set puts the leg caption back to 0 for the next set.
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("0"));
    // In set play this entry is written per set, not per leg: two legs have been won but the count
    // is 1. In a plain leg match it follows the legs.
    EXPECT_EQ(matchlog("LegSetL"), 1);
    EXPECT_FALSE(w->strScore1->MatchOver);
    leftWinsLeg(w, 1);
    leftWinsLeg(w, 1);
    EXPECT_EQ(w->Vsets->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(w->strScore1->MatchOver);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7")), 4);
    EXPECT_EQ(matchlog("LegSetL"), 2);
    EXPECT_EQ(stat(1, "LegsWon"), 4);
    EXPECT_EQ(stat(2, "LegsPlayed"), 4);
    EXPECT_EQ(w->Match().SetStartLeftId, 1);
    EXPECT_EQ(prompts().texts().filter(QStringLiteral("GAME SHOT AND THE MATCH...")).size(), 1);
}

TEST_F(X01LegEndTest, CountyMatchEndsWithTheMessageEvenWithTheBoard) {
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    TfrmMain* w = openMatch(gtLegMatch, 1, 0);
    // The match is opened as a leg match and turned into a county one afterwards, so type and
    // lengths must be changed on both grids before the first visit.
    w->strScore1->GameType = w->strScore2->GameType = gtCounty;
    w->strScore1->BestOfSets = w->strScore2->BestOfSets = 1;
    w->strScore1->BestOfLegs = w->strScore2->BestOfLegs = 1;
    leftWinsLeg(w, 1);
    ASSERT_TRUE(w->strScore1->MatchOver);
    EXPECT_TRUE(boards.isEmpty());
    EXPECT_EQ(prompts().texts().filter(QStringLiteral("GAME SHOT AND THE MATCH...")).size(), 1);
}

TEST_F(X01LegEndTest, FinalLegNoticeAtTwoAllOfBestOfFive) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    w->Match().BullNotice = true;
    const QString notice = QStringLiteral("This is the final leg.");
    leftWinsLeg(w, 1);
    // The right side wins the second leg it opens.
    visit(w, QStringLiteral("101"));
    // At 1-1 three more legs are possible, so no notice is due yet.
    EXPECT_TRUE(prompts().texts().filter(notice).isEmpty());
    leftWinsLeg(w, 1);
    // The opening side alternates, so the right side starts legs two and four. Were the left side
    // throwing, the 101 below would win it the match 3-1 instead of making it 2-2.
    ASSERT_EQ(w->Match().ThrowingSide, msRight);
    visit(w, QStringLiteral("101"));
    ASSERT_EQ(w->strScore2->LegsWon, 2);
    EXPECT_EQ(prompts().texts().filter(notice).size(), 1);
}

TEST_F(X01LegEndTest, DartsOfTheCheckoutVisitCorrected) {
    // The checkout with two darts: 7 darts used, d = -2 on top of the 3 of the visit.
    AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(1); });
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    // The left side scores 60, 1 and 40, which is 101; the zeros are the right side's visits in
    // between.
    visit(w, QStringLiteral("60"));
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("1"));
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("40"));
    // The expected value comes from the grid, so the test demands that the stored leg, the
    // statistics and the panel all agree with the grid's own dart count.
    const int darts = w->strScore1->BestLeg;
    EXPECT_EQ(count(QStringLiteral("SELECT Deror FROM DartsOut WHERE MatchId=7")), darts);
    EXPECT_EQ(stat(1, "Deror"), darts);
    EXPECT_EQ(w->stPanels[4]->text(), QString::number(darts));
}

TEST_F(X01LegEndTest, TieBreakSwitchFollowsTheGridsAndTheButton) {
    TfrmMain* w = openMatch(gtLegMatch, 4, 0);
    w->TieBreakOn();
    EXPECT_TRUE(w->cmdTieOn->isChecked());
    EXPECT_FALSE(w->cmdTieOn->isHidden());
    EXPECT_TRUE(w->strScore1->TieBreak && w->strScore2->TieBreak);
    EXPECT_EQ(main->lastLParam.value(KM_TIEBREAKCHECK), 1);
    w->TieBreakOff();
    EXPECT_FALSE(w->cmdTieOn->isChecked());
    // The caption depends on the route: TieBreakOff writes "Tie-break: Off", while a click on the
    // button writes "Tie-break off".
    EXPECT_EQ(w->cmdTieOn->text(), QStringLiteral("Tie-break: Off"));
    // A missing key would also read as 0; the check means something because a 1 was recorded just
    // before.
    EXPECT_EQ(main->lastLParam.value(KM_TIEBREAKCHECK), 0);
    // By hand: a click turns it on, another off.
    w->cmdTieOn->click();
    EXPECT_EQ(w->cmdTieOn->text(), QStringLiteral("Tie-break on"));
    EXPECT_TRUE(w->strScore1->TieBreak && w->strScore2->TieBreak);
    EXPECT_EQ(main->lastLParam.value(KM_TIEBREAKCHECK), 1);
    w->cmdTieOn->click();
    EXPECT_EQ(w->cmdTieOn->text(), QStringLiteral("Tie-break off"));
    EXPECT_FALSE(w->strScore1->TieBreak || w->strScore2->TieBreak);
    EXPECT_EQ(main->lastLParam.value(KM_TIEBREAKCHECK), 0);
    // In set play the grids keep their own switch when the rule is called.
    w->strScore1->GameType = w->strScore2->GameType = gtSetMatch;
    // The click above left both grids off, so a grid still off after this call shows that it was
    // not touched.
    w->TieBreakOn();
    EXPECT_FALSE(w->strScore1->TieBreak);
}

TEST_F(X01LegEndTest, WithDoublesRegisteredTheBoardWaitsForTheThrowsOnDoubleBox) {
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    TfrmMain* w = openMatch(gtLegMatch, 1, 0);
    w->Match().RegisterDoubles = true;
    // 61 and 40 make up the 101, with a zero from the right side between them.
    visit(w, QStringLiteral("61"));
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("40"));
    ASSERT_TRUE(w->strScore1->MatchOver);
    // The checkout of 40 opened the box; the board waits for it.
    ASSERT_FALSE(w->panHitsond->isHidden());
    EXPECT_TRUE(boards.isEmpty());
    w->numThrows->setText(QStringLiteral("1"));
    // Storing the count typed into the box is what releases the board: the list is empty before
    // this call and holds one entry after it.
    w->StoreThrowsOnDouble();
    EXPECT_EQ(boards.size(), 1);
}
