// The test scorer's window: its figures from the grids, whose turn it is,
// the arrows, the messages it handles, the menus and the layout.

#include "ScorerFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/KmMessages.h"
#include "match/drtScoreObjects.h"

#include <QAction>
#include <QPushButton>

using ScorerDisplayTest = ScorerTest;

// Three steps act in order: integer division, an odd result goes up by one, then the floor of 34
// applies. So 1110 gives 37 and then 38, 990 gives 33 and then 34, while 600 gives 20 and only the
// floor lifts it to 34. At 1020 the division yields 34 by itself, so neither later step changes
// it.
TEST(ScoreboardRules, ArrowSideIsClientWidthDiv30RaisedToEvenAndAtLeast34) {
    const struct {
        int width, side;
    } cases[] = {{952, 34}, {990, 34}, {1080, 36}, {1110, 38}, {600, 34}, {1020, 34}};
    for (const auto& c : cases) EXPECT_EQ(scoreboard::ArrowSide(c.width), c.side) << c.width;
}

// The size is divided by a fractional divisor, cut to a whole number, and raised by one if that is
// odd. Cutting comes first: 194.04 stays 194 and is not pushed to 196. Only the last row reaches
// an odd number after the cut.
TEST(ScoreboardRules, SizesAreTruncatedAndRaisedToEven) {
    EXPECT_EQ(scoreboard::EvenPart(684, 11.4), 60);   // 60.0
    EXPECT_EQ(scoreboard::EvenPart(684, 3.525), 194);  // 194.04
    EXPECT_EQ(scoreboard::EvenPart(952, 2.689), 354);  // 354.03
    EXPECT_EQ(scoreboard::EvenPart(684, 4.621), 148);  // 148.02
    EXPECT_EQ(scoreboard::EvenPart(700, 11.032), 64);  // 63.45 -> 63 -> 64
}

// A side that has not thrown yet must show 0.0 instead of dividing by zero, and a negative total
// counts as no points. The last argument picks the unit: with true the result is per three darts,
// so 100 points from 3 darts give 100; with false it is per dart, so 100 from 6 give about 16.67.
TEST(ScoreboardRules, AverageIsZeroWithoutPointsOrDarts) {
    EXPECT_EQ(scoreboard::SideAverage(0, 9, true), 0.0);
    EXPECT_EQ(scoreboard::SideAverage(100, 0, true), 0.0);
    EXPECT_EQ(scoreboard::SideAverage(-3, 3, true), 0.0);
    // Both sides are narrowed to float because EXPECT_FLOAT_EQ compares with float tolerance,
    // which absorbs the rounding of the division.
    EXPECT_FLOAT_EQ(static_cast<float>(scoreboard::SideAverage(100, 3, true)), 100.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(scoreboard::SideAverage(100, 6, false)), 100.0f / 6);
}

// Checks the state right after openMatch, before any visit. The left side both throws first and
// opens the leg there, so the name arrow and the points arrow sit on the same side;
// ArrowClickWhileTypingKeepsTextAndLegOpener pulls the two apart.
TEST_F(ScorerDisplayTest, CreationGivesTheWindowItsTagCaptionAndMarkers) {
    TfrmScore* w = openMatch();
    EXPECT_EQ(w->windowTag(), KM_TAG_SCORER);
    EXPECT_EQ(w->windowClassName(), QStringLiteral("TfrmScore"));
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
    // The grids hold the figures but stay hidden themselves; the labels are what the window
    // displays.
    EXPECT_TRUE(w->sc1->isHidden());
    EXPECT_TRUE(w->sc2->isHidden());
    EXPECT_EQ(w->ArrowTag(msLeft), 1);
    EXPECT_EQ(w->ArrowTag(msRight), 0);
    EXPECT_TRUE(w->txtPlayer1->Arrow());
    EXPECT_FALSE(w->txtPlayer2->Arrow());
    EXPECT_TRUE(w->txtRest1->Arrow());
    EXPECT_FALSE(w->txtRest2->Arrow());
    EXPECT_EQ(w->txtRest1->BulletDivisor(), 8);
    EXPECT_EQ(w->txtRest1->Caption(), QStringLiteral("501"));
    EXPECT_TRUE(main->got.contains(KM_UNDOAVAILABLE));
}

// Repeats the rule of ArrowSide on a real window: a resize must rebuild both pixmaps and also
// resize the arrow control. The height stays at 700 because only the width decides the side.
TEST_F(ScorerDisplayTest, ArrowBitmapsFollowTheClientWidth) {
    TfrmScore* w = openMatch();
    const struct {
        int width, side;
    } cases[] = {{952, 34}, {990, 34}, {1080, 36}, {1110, 38}};
    for (const auto& c : cases) {
        setClientSize(*w, QSize(c.width, 700));
        // Stops the test if the window did not take the requested width, since the expected sides
        // below hold only for exactly that width.
        ASSERT_EQ(w->ClientSize().width(), c.width);
        EXPECT_EQ(w->ArrowPixmap(msLeft).size(), QSize(c.side, c.side)) << c.width;
        EXPECT_EQ(w->ArrowPixmap(msRight).size(), QSize(c.side, c.side)) << c.width;
        EXPECT_EQ(w->Arrow1->width(), c.side);
    }
    // The lit arrow is red inside, the other one window-coloured.
    const QImage lit = w->ArrowPixmap(msLeft).toImage();
    const QImage dark = w->ArrowPixmap(msRight).toImage();
    // The window still has the last width of the table, 1110, so n is 38. The left arrow is
    // sampled at column 38 - 1 - 19 = 18 and the right one at column 19, which are mirrored
    // positions.
    const int n = lit.width();
    EXPECT_EQ(lit.pixelColor(n - 1 - n / 2, n / 2), QColor(255, 0, 0));
    EXPECT_EQ(dark.pixelColor(n / 2, n / 2), QColor(0x28, 0x28, 0x28));
}

// The middle pair txtSets1 and txtSets2 has two uses: it carries the legs in a leg match and the
// sets in set play, where the legs move to a pair of their own. Code that writes to these labels
// has to know which kind of match is running.
TEST_F(ScorerDisplayTest, LegMatchShowsLegsInTheMiddleAndSetPlayShowsSets) {
    TfrmScore* leg = openMatch(501, 5);
    leg->sc1->LegsWon = 2;
    leg->sc2->LegsWon = 1;
    // Assigning to a grid's fields changes no label by itself; UpdateLabels carries them over, one
    // side per call.
    leg->sc1->UpdateLabels();
    leg->sc2->UpdateLabels();
    EXPECT_EQ(leg->labSets->Caption(), QStringLiteral("LEGS"));
    EXPECT_EQ(leg->txtSets1->Caption(), QStringLiteral("2"));
    EXPECT_EQ(leg->txtSets2->Caption(), QStringLiteral("1"));
    for (TKsmLabel* l : {leg->labLegs1, leg->labLegs2, leg->txtLegs1, leg->txtLegs2}) EXPECT_TRUE(l->isHidden());

    TfrmScore* sets = openMatch(501, 3, 5);
    // Legs stand at 2-1 and sets at 1-3, so mixing up legs with sets on either side would give a
    // wrong caption.
    sets->sc1->LegsWon = 2;
    sets->sc1->SetsWon = 1;
    sets->sc2->LegsWon = 1;
    sets->sc2->SetsWon = 3;
    sets->sc1->UpdateLabels();
    sets->sc2->UpdateLabels();
    EXPECT_EQ(sets->labSets->Caption(), QStringLiteral("SETS"));
    EXPECT_EQ(sets->txtSets1->Caption(), QStringLiteral("1"));
    EXPECT_EQ(sets->txtSets2->Caption(), QStringLiteral("3"));
    EXPECT_EQ(sets->txtLegs1->Caption(), QStringLiteral("2"));
    EXPECT_EQ(sets->txtLegs2->Caption(), QStringLiteral("1"));
    for (TKsmLabel* l : {sets->labLegs1, sets->labLegs2, sets->txtLegs1, sets->txtLegs2}) EXPECT_FALSE(l->isHidden());
}

// Fills only the right grid and refreshes only that one, so a figure wired to the wrong side shows
// up either as a missing value on the right or as a changed one on the left.
TEST_F(ScorerDisplayTest, SideFiguresComeFromTheirOwnGrid) {
    TfrmScore* w = openMatch();
    EXPECT_EQ(w->txtAve1->Caption(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtAve2->Caption(), QStringLiteral("0.00"));
    TScoreGrid* g = w->sc2;
    g->PointsLeft = 141;
    g->DartsUsed = 9;
    // 360 points from 9 darts make 40.00 per dart and 120.00 per three darts, the two averages
    // expected below.
    g->TotalPoints = 360;
    g->TotalDarts = 9;
    g->Tons = 2;
    g->TonPlus = 1;
    g->Maximums = 1;
    g->BestLeg = 15;
    g->HighestOutshot = 121;
    g->UpdateLabels();
    EXPECT_EQ(w->txtRest2->Caption(), QStringLiteral("141"));
    EXPECT_EQ(w->txtDarts2->Caption(), QStringLiteral("9"));
    EXPECT_EQ(w->txtAve2->Caption(), QStringLiteral("40.00"));  // per dart without Average3
    EXPECT_EQ(w->txtTons2->Caption(), QStringLiteral("2"));
    EXPECT_EQ(w->txtTonPl2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->txtMax2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->txtBleg2->Caption(), QStringLiteral("15"));
    EXPECT_EQ(w->txtHiout2->Caption(), QStringLiteral("121"));
    // The left side is untouched; the three-dart average with Average3.
    EXPECT_EQ(w->txtRest1->Caption(), QStringLiteral("501"));
    g->SetShow3dartAverage(true);
    g->UpdateLabels();
    EXPECT_EQ(w->txtAve2->Caption(), QStringLiteral("120.00"));
}

// Both messages treat lParam as a switch that is on for exactly 1, not for every non-zero value.
// The order of the rows matters: the first turns to the right side and shows the averages, so the
// row with 0 has something to undo, and 2 and -1 then must not switch them on again.
TEST_F(ScorerDisplayTest, SetSideAndShowAveragesTakeOnlyOneAsRightAndShown) {
    TfrmScore* w = openMatch();
    const struct {
        int lParam;
        int side;
        bool shown;
    } cases[] = {{1, msRight, true}, {0, msLeft, false}, {2, msLeft, false}, {-1, msLeft, false}};
    for (const auto& c : cases) {
        ksm::SendMessage(w->handle(), KM_SETSIDE, 0, c.lParam);
        ksm::SendMessage(w->handle(), KM_SHOWAVERAGES, 0, c.lParam);
        EXPECT_EQ(w->Match().ThrowingSide, c.side) << c.lParam;
        EXPECT_EQ(w->ArrowTag(c.side), 1) << c.lParam;
        for (TKsmLabel* l : {w->labAve, w->txtAve1, w->txtAve2}) EXPECT_EQ(!l->isHidden(), c.shown) << c.lParam;
    }
}

TEST_F(ScorerDisplayTest, AveragesFollowTheStoredSettingOnCreation) {
    // The setting has to be written before openMatch, because the window takes it over while it is
    // being created.
    WriteRegInt(QStringLiteral("Average"), QStringLiteral("ShowAverages"), 0);
    TfrmScore* w = openMatch();
    EXPECT_TRUE(w->txtAve1->isHidden());
}

// Off1 and On1 belong to the legs and Off2 to the sets, but in a leg match the legs are displayed
// by the txtSets pair. The menu action therefore has to pick its labels by the kind of match, and
// the unused txtLegs pair must stay as it was.
TEST_F(ScorerDisplayTest, TransparentLegsActsOnTheMiddlePairInALegMatch) {
    TfrmScore* w = openMatch(501, 5);
    drive::Trigger(w->Off1);
    for (TKsmLabel* l : {w->txtSets1, w->txtSets2}) {
        EXPECT_TRUE(l->Transparent());
        EXPECT_FALSE(l->Border());
        EXPECT_EQ(l->FontColor(), QColor(Qt::white));
    }
    EXPECT_FALSE(w->txtLegs1->Transparent());
    // The two menu items act as an exclusive choice: checking one clears the other.
    EXPECT_TRUE(w->Off1->isChecked());
    EXPECT_FALSE(w->On1->isChecked());
    drive::Trigger(w->On1);
    EXPECT_FALSE(w->txtSets1->Transparent());
    EXPECT_TRUE(w->txtSets2->Border());
    EXPECT_EQ(w->txtSets2->FontColor(), QColor(Qt::black));

    // In set play the same action reaches the txtLegs pair and leaves the sets opaque until Off2
    // is triggered.
    TfrmScore* sets = openMatch(501, 3, 5);
    drive::Trigger(sets->Off1);
    EXPECT_TRUE(sets->txtLegs1->Transparent());
    EXPECT_TRUE(sets->txtLegs2->Transparent());
    EXPECT_FALSE(sets->txtSets1->Transparent());
    drive::Trigger(sets->Off2);
    EXPECT_TRUE(sets->txtSets1->Transparent());
    EXPECT_TRUE(sets->txtSets2->Transparent());
}

// Changing the thrower by hand must not enter or drop a score that is half typed. It moves the lit
// arrow and the name marker, while the marker at the points left stays with the side that opened
// the leg.
TEST_F(ScorerDisplayTest, ArrowClickWhileTypingKeepsTextAndLegOpener) {
    TfrmScore* w = openMatch();
    // No Return follows, so the 45 is still only text in the entry box when the arrow is clicked.
    QTest::keyClicks(w->txtInput, QStringLiteral("45"));
    drive::Click(w->arrow2);
    EXPECT_EQ(w->txtInput->text(), QStringLiteral("45"));
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_EQ(w->ArrowTag(msRight), 1);
    EXPECT_EQ(w->ArrowTag(msLeft), 0);
    EXPECT_TRUE(w->txtPlayer2->Arrow());
    EXPECT_FALSE(w->txtPlayer1->Arrow());
    // The left side still opens the leg.
    EXPECT_TRUE(w->txtRest1->Arrow());
    EXPECT_FALSE(w->txtRest2->Arrow());
    drive::Click(w->Arrow1);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
}

TEST_F(ScorerDisplayTest, NoLegsOrSetsLimitHidesTheTieBreakButton) {
    // Zero for both legs and sets means a match without a limit.
    TfrmScore* w = openMatch(501, 0, 0);
    w->cmdTieOn->show();
    // Both flags start as true so that the checks for false prove a reset and not just the
    // default.
    w->sc1->TieBreak = w->sc2->TieBreak = true;
    // openMatch has already shown the window once, so it is hidden and shown again to run the show
    // handling with the button visible and the rule on.
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->cmdTieOn->isHidden());
    EXPECT_EQ(w->cmdTieOn->text(), QStringLiteral("Tie-break: Off"));
    EXPECT_FALSE(w->sc1->TieBreak);
    EXPECT_FALSE(w->sc2->TieBreak);
    // With a limit the button is left alone; a click turns the rule on.
    TfrmScore* limited = openMatch(501, 5);
    limited->cmdTieOn->show();
    limited->cmdTieOn->click();
    EXPECT_EQ(limited->cmdTieOn->text(), QStringLiteral("Tie-break: On"));
    EXPECT_TRUE(limited->sc1->TieBreak);
    EXPECT_TRUE(limited->sc2->TieBreak);
}

// Checks the layout by relations between the labels and the client size, at a usual, a larger and
// a smaller size, so the same formulas must hold at each of them.
TEST_F(ScorerDisplayTest, LayoutKeepsPairsLevelAndInsideTheClient) {
    TfrmScore* w = openMatch();
    for (QSize asked : {QSize(952, 684), QSize(1280, 900), QSize(800, 600)}) {
        setClientSize(*w, asked);
        // The size is read back and used in every check below, so the test does not depend on the
        // window accepting exactly the size asked for.
        const QSize size = w->ClientSize();
        const QRect client(QPoint(0, 0), w->ClientSize());
        for (TKsmLabel* l : w->DisplayLabels()) {
            if (l->isHidden()) continue;
            EXPECT_TRUE(client.contains(l->geometry())) << size.width();
        }
        // QRect::right() is x + width - 1, which explains the small offsets. At a client width of
        // 952 the left name is 472 wide and ends at pixel 474, and the right name starts at 477,
        // leaving two free pixels between them.
        EXPECT_EQ(w->txtPlayer1->width(), size.width() / 2 - 4);
        EXPECT_EQ(w->txtPlayer1->geometry().right() + 2, size.width() / 2);
        EXPECT_EQ(w->txtPlayer2->x(), size.width() / 2 + 1);
        EXPECT_EQ(w->txtRest1->y(), w->txtRest2->y());
        EXPECT_EQ(w->txtRest1->height(), scoreboard::EvenPart(size.height(), 3.525));
        // EvenPart sizes the pair as a whole; being even, it splits into two equal halves. A width
        // of 952 gives 354, so each label is 177 wide.
        EXPECT_EQ(w->txtSets1->width() * 2, scoreboard::EvenPart(size.width(), 2.689));
        EXPECT_EQ(w->txtTons1->x(), w->txtRest1->x());
        EXPECT_EQ(w->txtTons2->geometry().right(), w->txtRest2->geometry().right());
        EXPECT_EQ(w->txtBleg2->geometry().right(), w->txtPlayer2->geometry().right());
        // Both arrows keep two free pixels to the entry box, again because right() is the last
        // pixel inside the rectangle.
        EXPECT_EQ(w->Arrow1->geometry().right() + 3, w->txtInput->x());
        EXPECT_EQ(w->txtInput->geometry().right() + 3, w->arrow2->x());
        // The pairs take the same font; points left by the height.
        EXPECT_EQ(w->txtRest1->font().pixelSize(), static_cast<int>(w->txtRest1->height() / 1.1));
        EXPECT_EQ(w->txtRest2->font().pixelSize(), w->txtRest1->font().pixelSize());
        EXPECT_EQ(w->txtAve2->font().pixelSize(), w->txtAve1->font().pixelSize());
    }
}

// The x is a marker that shows whether the handler wrote to a label. Outside a county match the
// message changes nothing; in one, a side without a team entry is skipped while the other side is
// still updated.
TEST_F(ScorerDisplayTest, CountyCountersOnlyInACountyMatch) {
    TfrmScore* w = openMatch();
    w->txtGamesL->SetCaption(QStringLiteral("x"));
    ksm::SendMessage(w->handle(), KM_COUNTYCOUNTERS, 0, 0);
    EXPECT_EQ(w->txtGamesL->Caption(), QStringLiteral("x"));
    // Setting the type on the left grid alone is enough for the message to be acted on.
    w->sc1->GameType = gtCounty;
    w->Match().LeftCountyTeam.reset();
    ksm::SendMessage(w->handle(), KM_COUNTYCOUNTERS, 0, 0);
    EXPECT_EQ(w->txtGamesL->Caption(), QStringLiteral("x"));
    EXPECT_EQ(w->txtGamesR->Caption(), QStringLiteral("0"));
}

TEST_F(ScorerDisplayTest, SwapSidesExchangesSinglesNamesIdsAndTitle) {
    addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
    TfrmScore* w = openMatch();
    w->sc1->PlayerCountry = QStringLiteral("North");
    // The answer is set before the action is triggered, since the question comes up while the
    // action runs. A cancelled swap must leave the ids alone.
    prompts().answerButton(1);  // Cancel
    drive::Trigger(w->mnuSwapSide);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Swap sides ?"));
    EXPECT_EQ(w->sc1->PlayerId, 1);
    prompts().answerButton(0);
    drive::Trigger(w->mnuSwapSide);
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("B.BOB"));
    EXPECT_EQ(w->txtPlayer2->Caption(), QStringLiteral("A.ANN"));
    EXPECT_EQ(w->sc1->PlayerId, 2);
    EXPECT_EQ(w->sc2->PlayerId, 1);
    EXPECT_EQ(w->sc1->PlayerName(), QStringLiteral("B.BOB"));
    EXPECT_EQ(w->sc2->PlayerCountry, QStringLiteral("North"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bob Ray v Ann Lee"));
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("Bob Ray v Ann Lee"));
}

TEST_F(ScorerDisplayTest, SwapSidesInACountyMatchSwapsTheEntries) {
    TfrmScore* w = openMatch(501, 3, 5);
    for (TScoreGrid* g : {w->sc1, w->sc2}) g->GameType = gtCounty;
    // These copies of the pointers are compared after the swap, which shows that the entries
    // themselves change sides and are not rebuilt.
    auto left = w->Match().LeftCountyTeam;
    auto right = w->Match().RightCountyTeam;
    prompts().answerButton(0);
    w->SwapSides();
    EXPECT_EQ(w->Match().LeftCountyTeam, right);
    EXPECT_EQ(w->Match().RightCountyTeam, left);
    // No player was registered in this test, so the title carries the names given to openMatch, in
    // their new order.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("B.BOB v A.ANN"));
}

// In doubles PlayerId is the ID of a row in Pairs, and the two people are held separately in
// PairPlayer1 and PairPlayer2. All of these have to move together, or a side would show one pair
// and count for another.
TEST_F(ScorerDisplayTest, SwapSidesInPairsSwapsPlayersAndAbbreviatesTheTitle) {
    addPlayer(11, QStringLiteral("Ann"), QStringLiteral("Lee"));
    addPlayer(12, QStringLiteral("Cid"), QStringLiteral("Moe"));
    addPlayer(21, QStringLiteral("Bob"), QStringLiteral("Ray"));
    addPlayer(22, QStringLiteral("Dee"), QStringLiteral("Fox"));
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType) VALUES (100, 11, 12, 0), "
                               "(200, 21, 22, 0)"));
    TfrmScore* w = openMatch();
    for (TScoreGrid* g : {w->sc1, w->sc2}) g->MatchType = mtDoubles;
    w->sc1->PlayerId = 100;
    w->sc2->PlayerId = 200;
    w->sc1->PairPlayer1 = 11;
    w->sc1->PairPlayer2 = 12;
    w->sc2->PairPlayer1 = 21;
    w->sc2->PairPlayer2 = 22;
    prompts().answerButton(0);
    w->SwapSides();
    EXPECT_EQ(w->sc1->PairPlayer1, 21);
    EXPECT_EQ(w->sc1->PairPlayer2, 22);
    EXPECT_EQ(w->sc2->PairPlayer1, 11);
    // Each person is shortened to the first initial and the last name, and partners are joined by
    // a slash: Dee Fox becomes D.Fox.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("B.Ray/D.Fox v A.Lee/C.Moe"));
}
