/*
 * Checks how a score grid takes a visit, refuses it, corrects an earlier one and ends a leg. An
 * accepted checkout first asks for the number of darts, and only after the answer does the leg end
 * and the score get reported; a cancelled question takes the visit back. Correcting a row works
 * out the later rows again and can itself finish the leg. Answers to prompts are set before the
 * call that asks, as the call does not return until it has one. The fixture's log holds the order
 * of the grid's events, and legEndOwn the record of each finished leg.
 */
#include "GridFixture.h"
#include "match/KmMessages.h"

namespace {

// A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
// fewer visits than it lists.
void Visits(TScoreGridRules& g, std::initializer_list<int> scores) {
    for (int s : scores) ASSERT_TRUE(g.EnterScore(s, 3, false, -1)) << s;
}

const QString kDarts = QStringLiteral("Number of darts");

} // namespace

using EnterScoreTest = GridPairTest;

TEST_F(EnterScoreTest, OutcomesOfOneVisit) {
    struct Case {
        int left, score;
        bool autoplay, taken;
        const char* message;
        int leftAfter, legsWon, maximums;
    };
    // A visit that would leave 1 (1 from 2) or go below 0 (41 from 40) is refused without a
    // message, while an impossible score or outshot is named. After a checkout the points left are
    // 501, those of the next leg.
    const Case cases[] = {
        {2, 1, false, false, "", 2, 0, 0},
        {40, 41, false, false, "", 40, 0, 0},
        {169, 169, false, false, "169 is not a legal score !", 169, 0, 0},
        {159, 159, false, false, "159 is not a legal outshot !", 159, 0, 0},
        {50, -5, false, false, "-5 is not a legal score !", 50, 0, 0},
        {170, 170, false, true, "", 501, 1, 0},
        {501, 180, false, true, "", 321, 0, 1},
        {100, 100, true, true, "", 501, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " left, visit " << c.score);
        prompts().clear();
        // Fresh grids for each case, so that legs won, maximums and visits are counted from zero.
        TScoreGridRules g, opp;
        g.SetOpponentGrid(&opp);
        g.AutoplayOn = c.autoplay;
        g.PointsLeft = c.left;
        int noScore = 0;
        g.OnNoScore = [&](TScoreGridRules&) { ++noScore; };
        const TBackupRec before = Snapshot(g);
        prompts().answerButton(0);  // the fewest darts, should the question come

        EXPECT_EQ(g.EnterScore(c.score, 3, false, -1), c.taken);
        EXPECT_EQ(g.PointsLeft, c.leftAfter);
        EXPECT_EQ(g.LegsWon, c.legsWon);
        EXPECT_EQ(g.Maximums, c.maximums);
        EXPECT_EQ(g.ScoresEntered, c.taken ? 1 : 0);
        // A refused visit reports OnNoScore exactly once, and an accepted one does not report it.
        EXPECT_EQ(noScore, c.taken ? 0 : 1);
        QStringList texts = prompts().texts();
        // Taken out so that just the refusal messages are compared; whether the question came is
        // checked on its own below.
        texts.removeAll(kDarts);
        EXPECT_EQ(texts.join(QLatin1Char('|')), QString::fromLatin1(c.message));
        // The darts question comes for a checkout, never for a computer's.
        const bool asked = prompts().texts().contains(kDarts);
        EXPECT_EQ(asked, c.taken && c.legsWon == 1 && !c.autoplay);
        if (!c.taken) {
            EXPECT_TRUE(Snapshot(g) == before);
        }
    }
}

TEST_F(EnterScoreTest, DartsQuestionOffersTheCountsThatCanFinish) {
    struct Case {
        int left, button;
        QStringList buttons;
        int legDarts;
    };
    const QStringList one{"1 dart", "2 darts", "3 darts", "Cancel"};
    const QStringList two{"2 darts", "3 darts", "Cancel"};
    // The button is a position, not a number of darts. 32 can go out with one dart, so button 0
    // means 1 dart; 60 needs at least two, so button 0 means 2 darts; 170 needs all three.
    const Case cases[] = {{32, 0, one, 1}, {32, 1, one, 2}, {32, 2, one, 3},
                          {60, 0, two, 2}, {60, 1, two, 3}, {170, 0, {"3 darts", "Cancel"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " left, button " << c.button);
        prompts().clear();
        log.clear();
        legEndOwn.clear();
        // The new leg comes first because it sets the points left itself; the value of the case
        // must be written after it.
        R.NewLeg();
        R.TotalDarts = 0;
        R.PointsLeft = c.left;
        prompts().answerButton(c.button);
        // The 3 passed here does not decide the count for a checkout: the answer to the question
        // does.
        ASSERT_TRUE(R.EnterScore(c.left, 3, false, -1));
        ASSERT_EQ(prompts().records().size(), 1);
        const auto& box = prompts().records().first();
        EXPECT_EQ(box.caption, kDarts);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.buttons.size() - 1);  // Cancel
        EXPECT_EQ(box.escapeButton, c.buttons.size() - 1);
        EXPECT_EQ(R.TotalDarts, c.legDarts);
        ASSERT_EQ(legEndOwn.size(), 1);
        EXPECT_EQ(legEndOwn[0].FDartsUsed, c.legDarts);
        EXPECT_EQ(log.first(), QStringLiteral("R:DartsUsedShow"));
    }
}

TEST_F(EnterScoreTest, CancelledCheckoutTakesTheVisitBackWhole) {
    L.SetGameFormat(301);
    Visits(L, {40, 40, 40, 40, 40});  // fills the five rows, 101 left
    L.SetOver = true;                 // left over from the last set
    const TBackupRec before = Snapshot(L);
    const int entered = L.ScoresEntered;
    log.clear();

    // No answer was set, so the box falls to its default, Cancel. The five rows were full, so this
    // visit needed a sixth, which has to disappear again.
    EXPECT_FALSE(L.EnterScore(101, 3, false, -1));  // the question is cancelled
    EXPECT_EQ(L.RowCount(), 5);
    EXPECT_EQ(L.ScoresEntered, entered);
    // The entry clears this flag, and cancelling does not bring it back.
    EXPECT_FALSE(L.SetOver);
    TBackupRec after = Snapshot(L);
    EXPECT_FALSE(after.FGameShot);
    // The one field not compared with its earlier value: after a cancel it is false in any case,
    // as checked above.
    after.FGameShot = before.FGameShot;
    EXPECT_TRUE(after == before);
    EXPECT_EQ(log, (QStringList{"L:DartsUsedShow", "L:NoScore"}));
}

TEST_F(EnterScoreTest, DartsChoiceMessageAnswersTheShowingQuestion) {
    // Sent while the question shows: its answer wins over the box's own.
    L.PointsLeft = 32;
    prompts().onMessage = [this](const ksm::PromptRecord& r) {
        // Runs while the box is open and sends the number of darts as lParam, here 1.
        if (r.caption == kDarts) ksm::SendMessage(L.handle(), KM_DARTSCHOICE, 0, 1);
        return -2;
    };
    ASSERT_TRUE(L.EnterScore(32, 3, false, -1));
    EXPECT_EQ(legEndOwn.last().FDartsUsed, 1);
    // Removed because the rest of the test needs the box to answer for itself.
    prompts().onMessage = nullptr;

    // Sent at once by the handler of OnDartsUsedShow: no box needed at all.
    prompts().clear();
    L.PointsLeft = 60;
    // The event comes before the box is built, so an answer given here makes the box unnecessary.
    L.OnDartsUsedShow = [this](TScoreGridRules&) { ksm::SendMessage(L.handle(), KM_DARTSCHOICE, 0, 2); };
    ASSERT_TRUE(L.EnterScore(60, 3, false, -1));
    EXPECT_EQ(legEndOwn.last().FDartsUsed, 2);
    EXPECT_TRUE(prompts().records().isEmpty());

    // 4 cancels.
    L.PointsLeft = 60;
    L.OnDartsUsedShow = [this](TScoreGridRules&) { ksm::SendMessage(L.handle(), KM_DARTSCHOICE, 0, 4); };
    EXPECT_FALSE(L.EnterScore(60, 3, false, -1));
    EXPECT_EQ(L.PointsLeft, 60);
    L.OnDartsUsedShow = nullptr;

    // While no question shows the message is ignored: the box answers.
    ksm::SendMessage(L.handle(), KM_DARTSCHOICE, 0, 1);
    prompts().answerButton(1);  // 3 darts
    ASSERT_TRUE(L.EnterScore(60, 3, false, -1));
    EXPECT_EQ(legEndOwn.last().FDartsUsed, 3);
}

TEST_F(EnterScoreTest, CorrectingAnEarlierRowRecomputesTheLeg) {
    L.PlayerId = 77;
    Visits(L, {100, 60, 45});
    log.clear();
    // With 60 in place of 100 the points left become 441, 381 and 336, so the rows after the
    // corrected one change too.
    prompts().answerInput(true, QStringLiteral("60"));
    L.EditScore(0);

    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].caption, QStringLiteral("Edit score"));
    EXPECT_EQ(prompts().records()[0].text, QStringLiteral("Enter correct score :"));
    EXPECT_EQ(L.Tons, 0);
    EXPECT_EQ(L.Cells(0, 0), QStringLiteral("60"));
    EXPECT_EQ(L.Cells(1, 0), QStringLiteral("441"));
    EXPECT_EQ(L.Cells(1, 1), QStringLiteral("381"));
    EXPECT_EQ(L.Cells(1, 2), QStringLiteral("336"));
    EXPECT_EQ(L.PointsLeft, 336);
    EXPECT_EQ(L.TotalPoints, 165);
    EXPECT_EQ(L.DartsUsed, 9);
    // A correction replaces a visit and does not add one, so the count stays at 3, like the 9
    // darts.
    EXPECT_EQ(L.ScoresEntered, 3);
    // ScoreEntered and ScoreDone carry the new score, CorrectedScore the old one with the player
    // and the row.
    EXPECT_EQ(log, (QStringList{"L:ScoreEntered 60", "L:ScoreDone 60", "L:CorrectedScore 100 77 0"}));
}

TEST_F(EnterScoreTest, RefusedCorrectionsChangeNothing) {
    struct Case {
        std::initializer_list<int> visits;
        int row;
        bool ok;
        const char* input;
        const char* message;
    };
    // The points left decide. After 180 and 162 there are 159 left, so 159 would be a checkout. In
    // the second case 180 and 159 leave 162 for the last visit. After 180 and 180 there are 141
    // left, and 140 would leave 1. An empty input and a cancelled box change nothing and give no
    // message.
    const Case cases[] = {
        // The last visit 59 made a checkout of 159: not a legal outshot.
        {{180, 162, 59}, 2, true, "159", "159 is not a legal outshot !"},
        // An earlier row that brings the leg to 0 makes the last visit the checkout.
        {{180, 100, 162}, 1, true, "159", "162 is not a legal outshot !"},
        {{100}, 0, true, "999", "Illegal score !\nScore to high or points left equals to 1"},
        {{180, 180, 139}, 2, true, "140", "Illegal score !\nScore to high or points left equals to 1"},
        {{100}, 0, true, "169", "169 is not a legal score !"},
        {{100}, 0, true, "", ""},
        {{100}, 0, false, "60", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " to " << c.input);
        TScoreGridRules g;
        Visits(g, c.visits);
        bool raised = false;
        // None of the three events may come, not even OnNoScore, which a refused EnterScore does
        // report.
        g.OnCorrectedScore = [&](TScoreGridRules&, int, int, int) { raised = true; };
        g.OnNoScore = [&](TScoreGridRules&) { raised = true; };
        g.OnScoreEntered = [&](TScoreGridRules&, int) { raised = true; };
        const TBackupRec before = Snapshot(g);
        prompts().clear();
        prompts().answerInput(c.ok, QString::fromLatin1(c.input));
        g.EditScore(c.row);
        EXPECT_TRUE(Snapshot(g) == before);
        EXPECT_FALSE(raised);
        QStringList texts = prompts().texts();
        texts.removeFirst();  // the question for the score
        EXPECT_EQ(texts.join(QLatin1Char('|')), QString::fromLatin1(c.message));
    }
    // An empty row asks nothing.
    TScoreGridRules g;
    prompts().clear();
    // A row without a visit and a row below 0 both return before the box opens.
    g.EditScore(0);
    g.EditScore(-1);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(EnterScoreTest, CorrectionThatFinishesTheLeg) {
    struct Case {
        std::initializer_list<int> visits;
        int row;
        const char* input;
        int dartsButton;
        QStringList buttons;
        int outshot, legDarts;
        const char* gridText;
    };
    // The darts are three for each earlier visit plus the answer. In the first case button 0 means
    // 2 darts, 9 + 2 = 11; in the second button 1 means 3 darts, 9 + 3 = 12.
    const Case cases[] = {
        // The last visit 60 becomes 100 with 40 left: 100 is the checkout.
        {{180, 180, 41, 60}, 3, "100", 0, {"2 darts", "3 darts", "Cancel"}, 100, 11,
         "180;321;180;141;41;100;100;0;;;"},
        // An earlier 100 becomes 140: the last visit (60) now finishes the leg.
        {{180, 121, 100, 60}, 2, "140", 1, {"2 darts", "3 darts", "Cancel"}, 60, 12,
         "180;321;121;200;140;60;60;0;;;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridText);
        L.ResetAll();
        L.PlayerId = 5;
        L.AutoplayOn = true;  // the question is asked for a correction all the same
        Visits(L, c.visits);
        log.clear();
        legEndOwn.clear();
        prompts().clear();
        prompts().answerInput(true, QString::fromLatin1(c.input));
        prompts().answerButton(c.dartsButton);
        // Read before the correction, because the finished leg makes way for a new one and the
        // cell is then gone.
        const int old = L.Cells(0, c.row).toInt();

        L.EditScore(c.row);
        ASSERT_EQ(legEndOwn.size(), 1);
        EXPECT_EQ(legEndOwn[0].GridText, QString::fromLatin1(c.gridText));
        EXPECT_EQ(legEndOwn[0].FDartsUsed, c.legDarts);
        // Record 0 is the box for the corrected score, record 1 the question for the darts.
        EXPECT_EQ(prompts().records()[1].buttons, c.buttons);
        EXPECT_EQ(L.LegsWon, 1);
        EXPECT_EQ(L.HighestOutshot, c.outshot);
        EXPECT_EQ(L.ScoresEntered, 4);
        EXPECT_EQ(L.PointsLeft, L.StartPoints);  // the next leg started
        // The leg end comes before the score events, and these carry the outshot: in the second
        // case 60, although the corrected row got 140. CorrectedScore still names the old 100 and
        // row 2.
        EXPECT_EQ(log, (QStringList{"L:DartsUsedShow", "L:BeforeLegEnd",
                                    QStringLiteral("L:LegEnd %1 %2").arg(c.legDarts).arg(c.outshot),
                                    QStringLiteral("L:ScoreEntered %1").arg(c.outshot),
                                    QStringLiteral("L:ScoreDone %1").arg(c.outshot),
                                    QStringLiteral("L:CorrectedScore %1 5 %2").arg(old).arg(c.row)}));
    }
}

TEST_F(EnterScoreTest, CancelledCorrectionCheckoutPutsTheOldScoreBack) {
    Visits(L, {180, 180, 41, 60});
    const TBackupRec before = Snapshot(L);
    log.clear();
    prompts().clear();
    prompts().answerInput(true, QStringLiteral("100"));  // the darts question is then cancelled
    L.EditScore(3);
    // The whole leg has to be as before, since the rows were already worked out with the new score
    // when the question came.
    EXPECT_TRUE(Snapshot(L) == before);
    EXPECT_EQ(L.Cells(0, 3), QStringLiteral("60"));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral(
                  "You have chosen to cancel the correction of the score.\nThe score will now reset to old value"));
    // The cancel ends in NoScore, and no CorrectedScore follows.
    EXPECT_EQ(log, (QStringList{"L:DartsUsedShow", "L:NoScore"}));
}

TEST_F(EnterScoreTest, ANewGameFormatRestartsThePointsLeft) {
    Visits(L, {100});
    L.SetGameFormat(501);  // the same value: nothing moves
    EXPECT_EQ(L.PointsLeft, 401);
    EXPECT_EQ(L.StartPoints, 501);
    L.SetGameFormat(301);  // a new one, even in the middle of a leg
    // The 100 already scored is not taken off: the result is 301 and not 201.
    EXPECT_EQ(L.PointsLeft, 301);
    EXPECT_EQ(L.StartPoints, 301);
    L.ResetMatch();  // the format goes back, the points left stay
    EXPECT_EQ(L.GameFormat(), 501);
    EXPECT_EQ(L.PointsLeft, 301);
}
