// Play in the test scorer: the entry box, the change of turn, undo, the
// restore row and the leg and match end through the shared controller.

#include "ScorerFixture.h"

#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Match.h"
#include "match/KmMessages.h"
#include "match/ui/drtFinalTeamLeg.h"
#include "support/KsmDialogScript.h"

#include <QAction>
#include <QLabel>

using ScorerEntryTest = ScorerTest;

// The left side's zero passes the turn, but since nobody has points yet the sides can still be
// swapped. The first score, here 60 by the right side, is what switches mnuSwapSide off.
TEST_F(ScorerEntryTest, SpaceEntersZeroAndSwapStaysUntilPointsAreScored) {
    TfrmScore* w = openMatch();
    key(w, Qt::Key_Space);
    EXPECT_EQ(w->sc1->CurrentPos, 1);
    EXPECT_EQ(w->sc1->Cells(0, 0), QStringLiteral("0"));
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_TRUE(w->mnuSwapSide->isEnabled());
    visit(w, QStringLiteral("60"));
    // The right side was throwing, so the 60 comes off its rest: 501 - 60 = 441. The suffix holds
    // the visit itself.
    EXPECT_EQ(w->txtRest2->Caption(), QStringLiteral("441"));
    EXPECT_EQ(w->txtRest2->SuffixText(), QStringLiteral("60"));
    EXPECT_FALSE(w->mnuSwapSide->isEnabled());
    // Undo back to no points leaves it off until the next visit.
    key(w, Qt::Key_Minus);
    EXPECT_EQ(w->sc2->CurrentPos, 0);
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_FALSE(w->mnuSwapSide->isEnabled());
    // The next visit brings the item back, not the undo: with a zero stored, neither side has
    // points.
    key(w, Qt::Key_Space);
    EXPECT_TRUE(w->mnuSwapSide->isEnabled());
}

// Reading stops at the first character that does not fit, so 45abc is entered as 45 and abc as 0.
// A leading blank is skipped, and $ and 0x both introduce hexadecimal: $1F is 1 * 16 + 15 = 31.
// The negative number is the one case refused.
TEST_F(ScorerEntryTest, PastedTextIsReadAsFarAsItIsANumber) {
    const struct {
        const char* text;
        int entered;  // -1: refused
    } cases[] = {{"-5", -1}, {"abc", 0}, {"45abc", 45}, {"$1F", 31}, {" 7", 7}, {"0x1", 1}};
    for (const auto& c : cases) {
        TfrmScore* w = openMatch();
        prompts().clear();
        w->txtInput->setMaxLength(32767);  // pasted text may be longer than typed
        w->txtInput->setText(QString::fromLatin1(c.text));
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        // Just the -5 row comes here, which is why the message can be compared as a literal. A
        // refusal stores no visit, keeps the turn and leaves the box open for another try.
        if (c.entered < 0) {
            EXPECT_EQ(prompts().lastText(), QStringLiteral("-5 is not a valid score!"));
            EXPECT_EQ(w->sc1->CurrentPos, 0);
            EXPECT_TRUE(w->txtInput->isEnabled());
            EXPECT_EQ(w->Match().ThrowingSide, msLeft);
        } else {
            EXPECT_TRUE(prompts().texts().isEmpty()) << c.text;
            // Stops the test before the cell below is read when no visit was stored; the remaining
            // rows are then not tried.
            ASSERT_EQ(w->sc1->CurrentPos, 1) << c.text;
            EXPECT_EQ(w->sc1->Cells(0, 0), QString::number(c.entered)) << c.text;
            EXPECT_EQ(w->txtInput->text(), QString()) << c.text;
        }
    }
}

// Empty text is treated differently from unreadable text: abc above is stored as a visit of 0,
// while Return in an empty box stores nothing and does not cost the thrower a turn.
TEST_F(ScorerEntryTest, ReturnInAnEmptyBoxDoesNothing) {
    TfrmScore* w = openMatch();
    key(w, Qt::Key_Return);
    EXPECT_EQ(w->sc1->CurrentPos, 0);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
}

TEST_F(ScorerEntryTest, VisitsAreStoredWithTheRestoreRowAndTheTurnMarks) {
    TfrmScore* w = openMatch();
    visit(w, QStringLiteral("100"));
    // Two marks are easy to confuse: the arrow beside the player's name follows the turn and is
    // now on the right, while the arrow beside the rest shows who opened the leg and stays on the
    // left.
    EXPECT_EQ(w->ArrowTag(msRight), 1);
    EXPECT_TRUE(w->txtPlayer2->Arrow());
    EXPECT_TRUE(w->txtRest1->Arrow());  // the left side opened the leg
    EXPECT_EQ(w->txtTons1->Caption(), QStringLiteral("1"));
    EXPECT_EQ(stat(1, "Points"), 100);
    EXPECT_EQ(stat(1, "Deror"), 3);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Restore WHERE MatchId=7"), {}, 0).toInt(), 1);
    EXPECT_EQ(main->lastLParam.value(KM_UNDOAVAILABLE), 1);
}

TEST_F(ScorerEntryTest, CheckoutWithUnthrownDartsCorrectsTheWinnersDarts) {
    // 101 in two darts: d = -1 on top of the 3 of the visit.
    AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(2); });
    TfrmScore* w = openMatch(101, 5);
    visit(w, QStringLiteral("101"));
    EXPECT_EQ(w->sc1->LegsWon, 1);
    EXPECT_EQ(w->txtSets1->Caption(), QStringLiteral("1"));
    EXPECT_EQ(stat(1, "Deror"), 2);
    EXPECT_EQ(stat(1, "LegsWon"), 1);
    EXPECT_EQ(stat(2, "LegsPlayed"), 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7 AND PlayerId=1"), {}, 0)
                  .toInt(),
              1);
    // The right side opens the second leg and throws.
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_TRUE(w->txtRest2->Arrow());
    EXPECT_FALSE(w->txtRest1->Arrow());
    EXPECT_EQ(w->txtLwat1->Caption(), QStringLiteral("0"));
}

// The new leg has no visit yet, so the undo has to cross the leg end. One key must put back the
// grid, the captions, the turn, the statistics and the DartsOut row together; a leftover row would
// count a checkout that no longer stands.
TEST_F(ScorerEntryTest, UndoIntoThePreviousLegTakesTheLegBack) {
    TfrmScore* w = openMatch(101, 5);
    visit(w, QStringLiteral("101"));
    ASSERT_EQ(w->sc1->LegsWon, 1);
    key(w, Qt::Key_Minus);
    EXPECT_EQ(w->sc1->LegsWon, 0);
    EXPECT_EQ(w->txtSets1->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->txtRest1->Caption(), QStringLiteral("101"));
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(stat(1, "LegsWon"), 0);
    EXPECT_EQ(stat(1, "Points"), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7"), {}, 0).toInt(), 0);
}

TEST_F(ScorerEntryTest, UndoIntoThePreviousLegMarksItsOpenerAgain) {
    TfrmScore* w = openMatch(101, 5);
    // The left side scores 20 and 81 around the right side's 0, which makes 101. Undoing the last
    // visit leaves 101 - 20 = 81, so the leg comes back in its middle and not at its start.
    visits(w, {QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("81")});
    ASSERT_EQ(w->sc1->LegsWon, 1);
    ASSERT_TRUE(w->txtRest2->Arrow());  // the right side opens the next leg
    key(w, Qt::Key_Minus);
    ASSERT_EQ(w->sc1->PointsLeft, 81);
    EXPECT_TRUE(w->txtRest1->Arrow());
    EXPECT_FALSE(w->txtRest2->Arrow());
}

TEST_F(ScorerEntryTest, AWonMatchTakesNoVisitUntilItsCheckoutIsUndone) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), false);
    TfrmScore* w = openMatch(101, 1);
    visits(w, {QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("81")});
    ASSERT_TRUE(w->sc1->MatchOver);
    // Read after the win and before the extra visits, so that equal values later show that the 60
    // and the 45 changed no statistics.
    const int points = stat(1, "Points"), darts = stat(2, "Deror");
    visits(w, {QStringLiteral("60"), QStringLiteral("45")});
    EXPECT_EQ(w->sc1->CurrentPos, 0);
    EXPECT_EQ(w->sc2->CurrentPos, 0);
    EXPECT_EQ(stat(1, "Points"), points);
    EXPECT_EQ(stat(2, "Deror"), darts);
    // Minus still works on a finished match. Because the refused visits were not stored, one undo
    // goes straight to the checkout of 81.
    key(w, Qt::Key_Minus);
    EXPECT_FALSE(w->sc1->MatchOver);
    EXPECT_EQ(w->sc1->PointsLeft, 81);
}

TEST_F(ScorerEntryTest, MatchPlayedToItsEndShowsTheMessageWithoutTheBoard) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), false);
    TfrmScore* w = openMatch(101, 3);
    for (int leg = 0; leg < 2; ++leg) {
        // Best of 3 needs two legs. The left side opens the first and wins it in one visit; the
        // right side opens the second, so it gets a 0 first to hand over the turn.
        if (w->Match().ThrowingSide != msLeft) visit(w, QStringLiteral("0"));
        visit(w, QStringLiteral("101"));
    }
    EXPECT_EQ(w->sc1->LegsWon, 2);
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("GAME SHOT AND THE MATCH...")));
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
}

// The end of the match shows once the winning checkout is stored whole:
// its visit's points, its leg and the restore row of the finished match.
TEST_F(ScorerEntryTest, TheMatchEndShowsTheWinningCheckoutStored) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), false);
    TfrmScore* w = openMatch(101, 1);
    QString atTheEnd;
    // Runs while the message is being shown, so the queries see what is stored at that moment.
    // Checking after visits() returns could not tell a late write from a timely one.
    prompts().onMessage = [&](const ksm::PromptRecord& r) {
        if (r.text == QStringLiteral("GAME SHOT AND THE MATCH..."))
            atTheEnd = QStringLiteral("points %1 legs %2 saved %3 restore %4")
                           .arg(stat(1, "Points"))
                           .arg(stat(1, "LegsWon"))
                           .arg(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SavedLegs"), {}, 0).toInt())
                           .arg(ScalarSql(db, QStringLiteral("SELECT PointsLeftL FROM Restore WHERE MatchId=7"), {}, 0)
                                    .toInt());
        return ksm::ScriptedPrompter::FallThrough;
    };
    visits(w, {QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("81")});
    ASSERT_TRUE(w->sc1->MatchOver);
    // The points are 20 + 81 = 101. The restore row holds the start score again, where a row left
    // from before the checkout would still hold 81. Without the message the text would stay empty
    // and the comparison would fail.
    EXPECT_EQ(atTheEnd.toStdString(), "points 101 legs 1 saved 2 restore 101");
}

TEST_F(ScorerEntryTest, ScoringWindowCommandsReachTheScorer) {
    TfrmScore* w = openMatch();
    visit(w, QStringLiteral("26"));
    KsmScoringWindow* s = w;
    EXPECT_EQ(&s->ScoringMatch(), &w->Match());
    EXPECT_EQ(s->UndoParam(), 0);
    // The main window's Undo: KM_UNDO, then KM_SETSIDE with the side undone.
    ksm::SendMessage(w->handle(), KM_UNDO, 0, s->UndoParam());
    ksm::SendMessage(w->handle(), KM_SETSIDE, 0, 0);
    EXPECT_EQ(w->sc1->CurrentPos, 0);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(main->lastLParam.value(KM_UNDOAVAILABLE), 0);
    // Nothing left to undo: nothing happens.
    ksm::SendMessage(w->handle(), KM_UNDO, 0, 0);
    EXPECT_EQ(w->sc1->CurrentPos, 0);
}

TEST_F(ScorerEntryTest, DecidingLegOfATeamMatchNamesTheLegsEachSideHasWon) {
    TfrmScore* w = openMatch(101, 17);
    // Fifteen legs played, 7 to 8: the left side takes the sixteenth.
    for (TScoreGrid* g : {w->sc1, w->sc2}) {
        g->GameType = gtTeam;
        g->MatchType = mtTeam;
        g->LegNum = 15;
    }
    w->sc1->LegsWon = 7;
    w->sc2->LegsWon = 8;
    int dialogs = 0;
    AnswerEveryDialog<TfrmFinalTeamLeg>(prompts(), [&](TfrmFinalTeamLeg&) {
        ++dialogs;
        return 2;  // Cancel
    });
    if (w->Match().ThrowingSide != msLeft) visit(w, QStringLiteral("0"));
    // The left side's win makes it 7 + 1 = 8 to 8 with one of the 17 legs left, which is what
    // brings up the dialog and the message.
    visit(w, QStringLiteral("101"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(prompts().texts().contains(
        QStringLiteral("The score is now 8 legs all. There will be a deciding leg !")));
    // Cancel changes no player; only the play order is cleared.
    EXPECT_EQ(w->sc1->PairPlayer1, 0);
    EXPECT_EQ(w->Match().PlayOrder->FPlayer1No, 0);
}
