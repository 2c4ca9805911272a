// The round-robin settings dialog and "Enter match result", driven through
// their controls: the type, rounds and points rules, the presets for a new
// and an edited round robin, and the result boxes' limits and completion.
#include "support/TestEnv.h"
#include "support/KsmDrive.h"

#include "controls/NumEdit.h"
#include "controls/valuespin.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"
#include "tournament/roundrobin/ui/drtDlgRR.h"
#include "support/KsmDialogScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every caption of `w` shown whole: each visible label, check box and push
// button at least as wide as its text needs, and inside the window.
void ExpectCaptionsWhole(QWidget& w) {
    // Counts the captions that were measured. Without the check at the end, a window in which no
    // caption is found would pass, because the loop had nothing to compare.
    int seen = 0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Asks whether the control would show whenever `w` does, so deliberately hidden controls
        // are left out and their unused geometry cannot fail the test.
        if (!c->isVisibleTo(&w)) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
        else if (auto* b = qobject_cast<QCheckBox*>(c)) text = b->text();
        else if (auto* p = qobject_cast<QPushButton*>(c)) text = p->text();
        // The text stays empty for other kinds of widget, so this skips them together with
        // captionless controls.
        if (text.isEmpty()) continue;
        ++seen;
        SCOPED_TRACE(text.toStdString());
        // A push button's size hint holds the style's least width; its
        // caption needs only its text and a margin.
        const int needed = qobject_cast<QPushButton*>(c) ? c->fontMetrics().horizontalAdvance(text) + 8
                                                         : c->sizeHint().width();
        EXPECT_GE(c->width(), needed);
        // A control may sit inside a panel, where its own position is relative to that panel.
        // Mapping its corner to `w` gives a rectangle that can be compared with the window's.
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w.rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    EXPECT_GT(seen, 0);
}

// Shared base of the dialog tests. MatchResultTest derives from it as well, so a change to this
// setup reaches both suites.
class RoundRobinDialogTest : public KsmTestBase {
protected:
    static void pickType(TfrmDlgRR& d, int index) { drive::Choose(d.cmbType, index); }
};

TEST_F(RoundRobinDialogTest, TeamOfFourFixesSeventeenLegs) {
    TfrmDlgRR d;
    EXPECT_EQ(d.spBestOf->AsInteger(), 5);
    EXPECT_TRUE(d.chkBestOf->isChecked());
    EXPECT_FALSE(d.chkPointP->isChecked());
    // 9 differs from the preset 5 and from the forced 17, so the checks below can tell a kept
    // value from a forced one and from a reset one.
    d.spBestOf->setValue(9);
    pickType(d, TfrmDlgRR::rtPairs);
    EXPECT_EQ(d.spBestOf->AsInteger(), 9);  // stays between the other types
    pickType(d, TfrmDlgRR::rtTeamOfFour);
    EXPECT_EQ(d.spBestOf->AsInteger(), 17);
    EXPECT_FALSE(d.spBestOf->isEnabled());
    pickType(d, TfrmDlgRR::rtPairs);
    // Leaving team of four brings back the preset 5, not the 9 entered before it, and frees the
    // box again.
    EXPECT_EQ(d.spBestOf->AsInteger(), 5);
    EXPECT_TRUE(d.spBestOf->isEnabled());
    EXPECT_EQ(d.spBestOf->MaxValue(), 33);
}

TEST_F(RoundRobinDialogTest, EveryCaptionIsShownWhole) {
    TfrmDlgRR d;
    d.show();
    // Lets the pending layout and show events run first, since widths read before them need not be
    // the final ones.
    QApplication::processEvents();
    ExpectCaptionsWhole(d);
}

TEST_F(RoundRobinDialogTest, RoundsSetThePlayersLimit) {
    TfrmDlgRR d;
    d.spRounds->StepUp();  // 2 rounds
    EXPECT_EQ(d.spMaxPlayers->MaxValue(), 72);
    // 50 lies between the two limits: it is accepted while 72 applies for two rounds, and must be
    // pulled down to 32 when one round is chosen again.
    d.spMaxPlayers->setValue(50);
    EXPECT_EQ(d.spMaxPlayers->AsInteger(), 50);
    d.spRounds->StepDown();  // back to 1
    EXPECT_EQ(d.spMaxPlayers->MaxValue(), 32);
    EXPECT_EQ(d.spMaxPlayers->AsInteger(), 32);
}

TEST_F(RoundRobinDialogTest, PointPerLegGreysThePointBoxes) {
    TfrmDlgRR d;
    // The box starts unchecked, so the first click turns the rule on and the second one off; both
    // directions are checked.
    d.chkPointP->click();
    EXPECT_FALSE(d.spWinP->isEnabled());
    EXPECT_FALSE(d.spDrawP->isEnabled());
    d.chkPointP->click();
    EXPECT_TRUE(d.spWinP->isEnabled());
    EXPECT_TRUE(d.spDrawP->isEnabled());
}

TEST_F(RoundRobinDialogTest, NewRoundRobinReadsTheControlsBack) {
    // The handler has to be registered before NewRoundRobinDialog is called, because that call
    // only returns once its dialog has been answered. The value the handler returns serves as the
    // dialog's result.
    AnswerEveryDialog<TfrmDlgRR>(prompts(), [](TfrmDlgRR& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Round Robin"));
        EXPECT_EQ(d.txtTitle->maxLength(), 50);
        // The type and the start score come from the two arguments of the call below, 1 and 301.
        EXPECT_EQ(d.cmbType->currentIndex(), 1);
        EXPECT_EQ(d.spFormat->AsInteger(), 301);
        d.txtTitle->setText(QStringLiteral("Pairs night"));
        d.spGroups->setValue(3);
        d.spRounds->StepUp();
        d.spBestOf->setValue(4);
        return int(QDialog::Accepted);
    });
    const TKsmRoundRobin rr = NewRoundRobinDialog(1, 301);
    // 1 is the accepted result; a cancelled dialog gives 2, as the edit test below shows.
    EXPECT_EQ(rr.FModalResult, 1);
    EXPECT_EQ(rr.FTitle, QStringLiteral("Pairs night"));
    EXPECT_EQ(rr.FDrawType, 1);
    EXPECT_EQ(rr.FGroups, 3);
    EXPECT_EQ(rr.FRounds, 2);
    EXPECT_EQ(rr.FBestOf, 4);
    EXPECT_EQ(rr.FStartFrom, 301);
}

TEST_F(RoundRobinDialogTest, EditKeepsTheKindOfRoundRobin) {
    TRoundRobinData single;
    single.Drawtype = 0;
    single.Groups = 2;
    single.Players = 5;
    single.BestOf = 7;
    single.Rounds = 1;
    AnswerEveryDialog<TfrmDlgRR>(prompts(), [](TfrmDlgRR& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Round Robin"));
        EXPECT_FALSE(d.cmbType->isEnabled());
        EXPECT_FALSE(d.spRounds->isEnabled());
        // The box is disabled here, yet a step can still be called from code. Rounds must
        // nevertheless come back as 1, or the edit would turn a single-round table into the other
        // layout.
        d.spRounds->StepUp();
        d.spGroups->setValue(1);
        return int(QDialog::Accepted);
    });
    QString title = QStringLiteral("Club");
    EXPECT_EQ(EditRoundRobinData(single, title), 1);
    EXPECT_EQ(single.Rounds, 1);
    EXPECT_EQ(single.Groups, 1);
    EXPECT_EQ(single.BestOf, 7);

    // Starts from the edited data, so it has one group and best of 7. Three rounds make it the
    // other kind, and 40 players would not fit under the limit of 32 that goes with one round.
    TRoundRobinData multi = single;
    multi.Rounds = 3;
    multi.Players = 40;
    AnswerEveryDialog<TfrmDlgRR>(prompts(), [](TfrmDlgRR& d) {
        EXPECT_EQ(d.spMaxPlayers->AsInteger(), 40);
        // Three steps down from 3 would reach 0 if nothing stopped them; the result expected below
        // is 2.
        d.spRounds->StepDown();
        d.spRounds->StepDown();
        d.spRounds->StepDown();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(EditRoundRobinData(multi, title), 2);
    EXPECT_EQ(multi.Rounds, 2);  // copied back even after Cancel, never below 2
}

// Adds nothing to its base; it only gives the result tests a suite name of their own.
class MatchResultTest : public RoundRobinDialogTest {};

TEST_F(MatchResultTest, AutoCompleteFillsTheLoser) {
    TfrmMatchResult d(true, 0, 0, QStringLiteral("Ann"), QStringLiteral("Bob"), 7);
    d.show();
    // Qt gives keyboard focus only within the active window, and the last check of this test
    // relies on focus.
    QApplication::setActiveWindow(&d);
    // The winner of a best of 7 needs 7 / 2 + 1 = 4 legs.
    EXPECT_EQ(d.Maximum(), 4);
    d.L1->setFocus();
    d.L1->selectAll();
    // 9 is above the maximum and is cut to 4 instead of being refused.
    QTest::keyClick(d.L1, Qt::Key_9);
    EXPECT_EQ(d.L1->iValue(), 4);
    // Focus is set again because a typed result can move it on to the other box, as the end of
    // this test checks. Selecting the text makes the new digit replace the old one.
    d.L1->setFocus();
    d.L1->selectAll();
    QTest::keyClick(d.L1, Qt::Key_2);
    EXPECT_EQ(d.L1->iValue(), 2);
    // A side that stopped at 2 has lost, so the other must have the 4 legs that win.
    EXPECT_EQ(d.L2->iValue(), 4);
    EXPECT_TRUE(d.L2->hasFocus());
}

TEST_F(MatchResultTest, EvenBestOfCompletesNothing) {
    TfrmMatchResult d(true, 0, 0, QStringLiteral("Ann"), QStringLiteral("Bob"), 8);
    d.show();
    // 8 / 2 + 1 = 5, since 4-4 is level and does not win.
    EXPECT_EQ(d.Maximum(), 5);
    d.L1->setFocus();
    d.L1->selectAll();
    QTest::keyClick(d.L1, Qt::Key_3);
    EXPECT_EQ(d.L1->iValue(), 3);
    EXPECT_EQ(d.L2->iValue(), 0);
}

TEST_F(MatchResultTest, TwoDigitMaximumCanBeTypedAndLettersAreRefused) {
    TfrmMatchResult d(true, 0, 0, QStringLiteral("Ann"), QStringLiteral("Bob"), 25);
    d.show();
    EXPECT_EQ(d.Maximum(), 13);
    d.L1->setFocus();
    d.L1->selectAll();
    // The maximum is 25 / 2 + 1 = 13, so the leading 1 may be the start of 13 and must neither
    // fill the other box nor move the focus. The letter is dropped and the 3 still arrives.
    QTest::keyClicks(d.L1, QStringLiteral("1a3"));
    EXPECT_EQ(d.L1->text(), QStringLiteral("13"));
    EXPECT_EQ(d.L2->iValue(), 0);
}

TEST_F(MatchResultTest, ValuesComeBackWhateverTheResult) {
    AnswerEveryDialog<TfrmMatchResult>(prompts(), [](TfrmMatchResult& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter match result"));
        EXPECT_FALSE(d.cmdOk->isDefault());
        d.L1->setIValue(3);
        d.L2->setIValue(1);
        return int(QDialog::Rejected);
    });
    int a = 0, b = 0;
    // The two variables are passed by reference and are overwritten even though the dialog is
    // cancelled, so a caller has to look at the returned 2 before using them.
    EXPECT_EQ(EnterMatchResult(false, a, b, QStringLiteral("A"), QStringLiteral("B"), 5), 2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
}

TEST_F(MatchResultTest, OkTakesOnlyResultsTheFormatMakesPossible) {
    // One row per result. `taken` decides four expectations at once: the return value, whether the
    // dialog closed, the number of prompts and, through them, whether a message may appear.
    struct Case {
        int bestOf;
        bool playBestOf;
        int first, second;
        bool typed;  // else the dialog opens on them (a running score) and OK is clicked
        bool taken;
        const char* message;  // checked when given
    };
    // Best of 5 needs 5 / 2 + 1 = 3 legs. Best of 4 also needs 3, but 3-2 would be a fifth leg,
    // while 2-2 is a draw. With all 5 legs played only the sum counts, so 3-1 fails with 4.
    const Case cases[] = {
        {5, true, 3, 3, true, false,
         "3-3 is not a possible result of a match played best of 5 legs: the winner needs 3 legs, the loser fewer."},
        {5, true, 2, 1, false, false, nullptr},  // not finished
        {5, true, 3, 1, true, true, nullptr},
        {5, true, 0, 0, false, true, nullptr},   // no result
        {4, true, 2, 2, true, true, nullptr},    // an even best of may end level
        {4, true, 3, 2, true, false,
         "3-2 is not a possible result of a match played best of 4 legs: the winner needs 3 legs, the loser fewer, "
         "and no more than 4 legs are played; a draw is 2-2."},
        {4, true, 3, 1, true, true, nullptr},
        {5, false, 3, 2, true, true, nullptr},   // every leg played
        {5, false, 3, 1, true, false,
         "3-1 is not a possible result of a match of 5 legs, all played: the two sides' legs add up to 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.second << " of " << c.bestOf << " "
                                        << (c.playBestOf ? "best of" : "all legs"));
        // Empties the record, so that the count and the text checked below belong to this case
        // alone.
        prompts().clear();
        bool stayedOpen = false;
        AnswerEveryDialog<TfrmMatchResult>(prompts(), [&](TfrmMatchResult& d) {
            d.show();
            if (c.typed) {
                // The first element spells out its type; the braces of the second are then
                // converted to the same pair.
                for (const auto& [edit, value] : {std::pair{d.L1, c.first}, {d.L2, c.second}}) {
                    edit->setFocus();
                    // Whatever the first entry may have filled into the second box is selected
                    // too, and so replaced by the typed value.
                    edit->selectAll();
                    QTest::keyClicks(edit, QString::number(value));
                }
            }
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            // Accepting a dialog hides it, so one that is still visible after the click has
            // refused the result.
            stayedOpen = d.isVisible();
            // A refused OK leaves the result at Rejected, which is why those cases expect 2 from
            // the call.
            return d.result();
        });
        // Typed cases open at 0-0. The others open on their score, so OK is tried without any key
        // having been pressed.
        int a = c.typed ? 0 : c.first, b = c.typed ? 0 : c.second;
        EXPECT_EQ(EnterMatchResult(c.playBestOf, a, b, QStringLiteral("Ann"), QStringLiteral("Bob"), c.bestOf),
                  c.taken ? 1 : 2);
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
        EXPECT_EQ(stayedOpen, !c.taken);
        EXPECT_EQ(prompts().records().size(), c.taken ? 0 : 1);
        if (c.message) {
            EXPECT_EQ(prompts().lastText(), QString::fromLatin1(c.message));
        }
    }
}

} // namespace
