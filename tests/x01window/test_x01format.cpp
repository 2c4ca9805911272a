// The format dialog, the deciding-leg dialog, and the format change of a
// running match: refused changes leave every table as it was, applied ones
// are stored whole with the snapshot.

#include "X01LegEndFixture.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "controls/valuespin.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtRestore.h"
#include "match/ui/drtChangeF.h"
#include "match/ui/drtFinalTeamLeg.h"
#include "support/KsmDialogScript.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>

// Drives the dialogs that change a match format or pick the players of a deciding leg, first alone
// and then over a scoring window with a match in play. The fixture plays legs from a string of
// winners, scripts the dialog's answer and reads the database back. An answer is registered before
// the command that needs it, because the dialog opens and closes inside that command. A target of
// best of n is reached at (n + 1) / 2 wins, and 0 stands for unlimited.
TEST(ChangeFormatDialog, ChoicesSetTheTextAndTheSpinsKeepTheirBounds) {
    {
        TfrmChangeF d;
        d.labFormat->setText(QStringLiteral("the window's text"));
        // The second argument is the sets target, where 0 ticks Unlimited. The spin holds the legs
        // a set, so one step takes 3 to 5.
        d.ShowSetMatch(3, 0);
        EXPECT_EQ(d.labFormat->text(), QStringLiteral("the window's text")) << "until the scorer changes something";
        EXPECT_TRUE(d.radSet->isChecked());
        EXPECT_TRUE(d.chkUnlimSet->isChecked());
        EXPECT_EQ(d.spLegSet->AsInteger(), 3);
        d.spLegSet->StepUp();
        EXPECT_EQ(d.labFormat->text(), QStringLiteral("Best of 5 legs, unlimited sets"));
    }
    TfrmChangeF d;
    // A target of 0 locks the legs spin. Unticking Unlimited frees it with 5 in it, and one step
    // makes 7.
    d.ShowLegMatch(0);
    EXPECT_TRUE(d.chkUnlimLeg->isChecked());
    EXPECT_FALSE(d.spLegs->isEnabled());
    d.chkUnlimLeg->click();
    EXPECT_TRUE(d.spLegs->isEnabled());
    EXPECT_EQ(d.labFormat->text(), QStringLiteral("Best of 5 legs"));
    d.spLegs->StepUp();
    EXPECT_EQ(d.labFormat->text(), QStringLiteral("Best of 7 legs"));

    // "Sets" ticks its "Unlimited".
    d.radSet->click();
    EXPECT_TRUE(d.chkUnlimSet->isChecked());
    EXPECT_TRUE(d.spLegSet->isEnabled());
    EXPECT_FALSE(d.spSet->isEnabled());
    EXPECT_FALSE(d.chkUnlimLeg->isEnabled());
    EXPECT_EQ(d.labFormat->text(), QStringLiteral("Best of 5 legs, unlimited sets"));
    d.chkUnlimSet->click();
    EXPECT_TRUE(d.spSet->isEnabled());
    EXPECT_EQ(d.labFormat->text(), QStringLiteral("Best of 5 sets, 5 legs"));

    // 3..99 in steps of 2.
    for (int i = 0; i < 60; ++i) d.spSet->StepUp();
    EXPECT_EQ(d.spSet->AsInteger(), 99);
    for (int i = 0; i < 60; ++i) d.spLegSet->StepDown();
    EXPECT_EQ(d.spLegSet->AsInteger(), 3);
    EXPECT_EQ(d.labFormat->text(), QStringLiteral("Best of 99 sets, 3 legs"));
    const TFormatChoice c = d.Choice();
    EXPECT_TRUE(c.setMatch);
    EXPECT_FALSE(c.unlimitedSets);
    EXPECT_EQ(c.sets, 99);
    EXPECT_EQ(c.legsPerSet, 3);
}

// Player numbers count from 1 and the box arrays from 0, so chkL[2] is player 3: the group's Tag
// becomes 3, the text Lion 3 and the id 10 + 3 = 13. The ids differ between the sides, 11 to 14
// and 21 to 24, so a mix-up of sides would show.
TEST(FinalTeamLegDialog, OneBoxASideAndOkOnlyWithBothChosen) {
    TfrmFinalTeamLeg d;
    for (int n = 1; n <= 4; ++n) {
        d.SetPlayer(true, n, QStringLiteral("Lion %1").arg(n), 10 + n);
        d.SetPlayer(false, n, QStringLiteral("Tiger %1").arg(n), 20 + n);
    }
    EXPECT_FALSE(d.cmdOk->isEnabled());
    d.chkL[0]->click();
    d.chkL[2]->click();
    EXPECT_FALSE(d.chkL[0]->isChecked());
    EXPECT_TRUE(d.chkL[2]->isChecked());
    EXPECT_EQ(d.grpLeft->property("Tag").toInt(), 3);
    EXPECT_EQ(d.txtFinalL->text(), QStringLiteral("Lion 3"));
    EXPECT_EQ(d.ChosenId(true), 13);
    EXPECT_FALSE(d.cmdOk->isEnabled()) << "the right side has no player yet";
    d.chkR[1]->click();
    EXPECT_TRUE(d.cmdOk->isEnabled());
    // Unchecking the chosen box empties the side again.
    d.chkR[1]->click();
    EXPECT_TRUE(d.txtFinalR->text().isEmpty());
    // An id of 0 means that the side has no player, which must lock OK again although the left
    // side still has one.
    EXPECT_EQ(d.ChosenId(false), 0);
    EXPECT_FALSE(d.cmdOk->isEnabled());
}

class X01FormatTest : public X01LegEndTest {
protected:
    // The side wins the leg with one visit of 101 (the other scoring 0 first when it throws).
    static void winLeg(TfrmMain* w, int side) {
        // Asking who throws now makes the helper independent of which side opens the leg: a 0 from
        // the other side hands over the throw.
        if (w->Match().ThrowingSide != side) visit(w, QStringLiteral("0"));
        visit(w, QStringLiteral("101"));
    }
    static void winLegs(TfrmMain* w, const QString& order) {
        for (QChar c : order) winLeg(w, c == QLatin1Char('L') ? msLeft : msRight);
    }
    // The dialog answered with OK after `choose` set it.
    void answer(std::function<void(TfrmChangeF&)> choose) {
        // The lambda holds its own copy of choose, because it runs when the dialog opens, after
        // answer() has returned. Returning 1 accepts the dialog, 2 cancels it.
        AnswerEveryDialog<TfrmChangeF>(prompts(), [choose](TfrmChangeF& d) {
            choose(d);
            return 1;
        });
    }
    // Clicking the radio button ticks its Unlimited box, even when a leg match is already chosen.
    // For n = 0 that is the whole answer; for n > 0 one click unticks the box and the spin takes
    // n.
    static void legs(TfrmChangeF& d, int n) {
        d.radLeg->click();
        if (n > 0) {
            d.chkUnlimLeg->click();
            d.spLegs->setValue(n);
        }
    }
    static void sets(TfrmChangeF& d, int legsPerSet, int n) {
        d.radSet->click();
        d.spLegSet->setValue(legsPerSet);
        if (n > 0) {
            d.chkUnlimSet->click();
            d.spSet->setValue(n);
        }
    }
    // Every row of the tables a format change writes, as text.
    QString tables() {
        QStringList out;
        // Ordering by ID fixes the order of the rows, so two texts are equal when no row was
        // added, removed or altered between the calls.
        for (const char* sql : {"SELECT * FROM SavedLegs ORDER BY ID", "SELECT * FROM Matchlog ORDER BY ID",
                                "SELECT * FROM Restore ORDER BY ID"}) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql)));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i) row << q.record().value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }
    TRestorePoint snapshot() {
        TRestorePoint p;
        EXPECT_TRUE(ReadRestorePoint(db, 7, p));
        return p;
    }
};

// The left side leads 4-2 in a best of 9. Best of 5 asks for 3 wins and best of 7 for 4, so both
// are refused; best of 11 asks for 6 and is accepted.
TEST_F(X01FormatTest, LegMatchRefusesATargetAlreadyReachedAndStoresALargerOne) {
    TfrmMain* w = openMatch(gtLegMatch, 9, 0);
    winLegs(w, QStringLiteral("LLRLRL"));
    ASSERT_EQ(w->strScore1->LegsWon, 4);
    ASSERT_EQ(w->strScore2->LegsWon, 2);
    const QString before = tables();
    for (int target : {5, 7}) {
        // Cleared in each round, so the error text read below cannot be left over from the round
        // before.
        prompts().clear();
        answer([target](TfrmChangeF& d) { legs(d, target); });
        w->ChangeFormat();
        EXPECT_EQ(prompts().lastText(), QStringLiteral("Error: Best of legs value to high ! Too many legs are played "
                                                       "already"))
            << target;
        EXPECT_EQ(w->strScore1->BestOfLegs, 9);
        EXPECT_EQ(tables(), before) << "a refused change stores nothing";
    }
    answer([](TfrmChangeF& d) { legs(d, 11); });
    w->ChangeFormat();
    EXPECT_EQ(w->strScore1->BestOfLegs, 11);
    EXPECT_EQ(w->strScore2->BestOfLegs, 11);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=7 AND FBestOfLegs<>11")), 0);
    EXPECT_EQ(snapshot().Left.FBestOfLegs, 11);
    EXPECT_EQ(w->labBestOf->text(), QStringLiteral("Best of 11 legs"));
    EXPECT_EQ(w->stPanels[2]->text(), QStringLiteral("Best of 11 legs"));
    // The match can still be won: the left side needs two more.
    winLegs(w, QStringLiteral("L"));
    // This is the fifth win, which would have ended the match under the old best of 9.
    EXPECT_FALSE(w->strScore1->MatchOver);
    winLegs(w, QStringLiteral("L"));
    EXPECT_TRUE(w->strScore1->MatchOver);
}

// A set of best of 3 legs needs 2 wins, so the result depends on the order of the legs and not
// just on the total of 3-1: LLRL gives one set and 1-1, while LRLL would give one set and 1-0.
TEST_F(X01FormatTest, LegMatchToSetsRecountsTheStoredLegsInTheirOrder) {
    TfrmMain* w = openMatch(gtLegMatch, 0, 0);
    winLegs(w, QStringLiteral("LLRL"));
    answer([](TfrmChangeF& d) { sets(d, 3, 0); });
    w->ChangeFormat();
    // L L ends set 1; R L is 1-1 in set 2.
    EXPECT_EQ(w->strScore1->GameType, gtSetMatch);
    EXPECT_TRUE(w->strScore1->SetActive);
    EXPECT_EQ(w->strScore1->SetsWon, 1);
    EXPECT_EQ(w->strScore2->SetsWon, 0);
    EXPECT_EQ(w->strScore1->LegsWon, 1);
    EXPECT_EQ(w->strScore2->LegsWon, 1);
    EXPECT_EQ(w->strScore2->BestOfLegs, 3);
    EXPECT_EQ(w->strScore2->BestOfSets, 0);
    EXPECT_TRUE(w->Vsets->isVisibleTo(w));
    EXPECT_EQ(w->Vsets->Caption(), QStringLiteral("1"));
    EXPECT_EQ(matchlog("GameType"), 1);
    EXPECT_EQ(matchlog("LegSetL"), 1);
    // Legs won before the change are stored as if played in sets, so no row may keep the old type,
    // flag or target.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=7 AND (FIsSetActive<>1 OR "
                                   "FGameType<>1 OR FBestOfLegs<>3)")),
              0);
    const TRestorePoint p = snapshot();
    EXPECT_EQ(p.Left.FGameType, gtSetMatch);
    EXPECT_TRUE(p.Left.FIsSetActive);
    EXPECT_EQ(p.Left.FSetsWon, 1);
    EXPECT_EQ(p.Right.FLegsWon, 1);
    EXPECT_EQ(w->labBestOf->text(), QStringLiteral("Best of 3 legs, unlimited sets"));
}

// openMatch takes the legs a set before the sets. With 2 wins a set, LL, RLL and LL make three
// sets. The 6 legs count over all of them, so best of 5 legs, which asks for 3, is refused though
// a new set has just begun.
TEST_F(X01FormatTest, SetMatchToLegsRefusesAWonTargetButNotUnlimited) {
    TfrmMain* w = openMatch(gtSetMatch, 3, 9);
    winLegs(w, QStringLiteral("LLRLLLL"));  // sets 3-0, legs 6-1
    ASSERT_EQ(w->strScore1->SetsWon, 3);
    const QString before = tables();
    answer([](TfrmChangeF& d) { legs(d, 5); });
    w->ChangeFormat();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Error: Best of legs value to high ! Too many legs are played already"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(w->strScore1->GameType, gtSetMatch);
    EXPECT_EQ(w->strScore1->SetsWon, 3);

    // A smaller sets target is refused with the sets message, whatever the legs a set.
    answer([](TfrmChangeF& d) { sets(d, 3, 5); });
    w->ChangeFormat();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Error: Best of sets value to high ! Too many sets are played already"));
    EXPECT_EQ(tables(), before);

    answer([](TfrmChangeF& d) { legs(d, 0); });
    w->ChangeFormat();
    EXPECT_EQ(w->strScore1->GameType, gtLegMatch);
    EXPECT_EQ(w->strScore1->SetsWon, 0);
    EXPECT_EQ(w->strScore1->LegsWon, 6);
    EXPECT_EQ(w->strScore2->LegsWon, 1);
    EXPECT_FALSE(w->Vsets->isVisibleTo(w));
    EXPECT_EQ(matchlog("GameType"), 0);
    EXPECT_EQ(matchlog("LegSetL"), 6);
    EXPECT_EQ(snapshot().Left.FLegsWon, 6);
    EXPECT_EQ(snapshot().Left.FBestOfLegs, 0);
}

// Best of 3 ends at 2-0. Best of 5 asks for 3, so the change itself has to clear MatchOver, and
// one more leg ends the match again.
TEST_F(X01FormatTest, AWonMatchLengthenedByItsFormatTakesVisitsAgain) {
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    winLegs(w, QStringLiteral("LL"));
    ASSERT_TRUE(w->strScore1->MatchOver);
    const int entered = w->strScore1->ScoresEntered + w->strScore2->ScoresEntered;
    visit(w, QStringLiteral("20"));
    ASSERT_EQ(w->strScore1->ScoresEntered + w->strScore2->ScoresEntered, entered) << "a won match takes no visit";
    answer([](TfrmChangeF& d) { legs(d, 5); });
    QTest::mouseMove(w->panMiddle, QPoint(5, w->panMiddle->height() - 2));
    ASSERT_TRUE(w->cmdChangeF->isVisible());
    QTest::mouseClick(w->cmdChangeF, Qt::LeftButton);
    EXPECT_EQ(w->strScore1->BestOfLegs, 5);
    EXPECT_FALSE(w->strScore1->MatchOver);
    winLegs(w, QStringLiteral("L"));
    EXPECT_EQ(w->strScore1->LegsWon, 3);
    EXPECT_TRUE(w->strScore1->MatchOver);
}

// One visit is entered and no leg is finished, so the snapshot must take the new target from the
// format change and not from a leg end.
TEST_F(X01FormatTest, UnlimitedLegsReachTheSnapshotAtOnceAndFixedFormatsRefuse) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    visit(w, QStringLiteral("20"));
    answer([](TfrmChangeF& d) { legs(d, 0); });
    w->ChangeFormat();
    EXPECT_EQ(w->strScore1->BestOfLegs, 0);
    EXPECT_EQ(snapshot().Left.FBestOfLegs, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT BestOfLegs FROM Restore WHERE MatchId=7")), 0);

    // Cancel changes nothing.
    AnswerEveryDialog<TfrmChangeF>(prompts(), [](TfrmChangeF& d) {
        legs(d, 7);
        return 2;
    });
    w->ChangeFormat();
    EXPECT_EQ(w->strScore1->BestOfLegs, 0);

    int dialogs = 0;
    // The comma expression counts the dialog and returns 1. The count must stay 0, since these
    // formats are refused before a dialog is shown.
    AnswerEveryDialog<TfrmChangeF>(prompts(), [&dialogs](TfrmChangeF&) { return ++dialogs, 1; });
    const struct {
        TGameType type;
        const char* says;
    } fixed[] = {
        {gtTeam, "Error: Can't change format in a team match ! A team match is always best of 17 legs."},
        {gtSixNations, "Error: Can't change format ! A 5 team match is always 25 or best of 25 legs."},
    };
    for (const auto& f : fixed) {
        w->strScore1->GameType = w->strScore2->GameType = f.type;
        w->ChangeFormat();
        EXPECT_EQ(prompts().lastText(), QString::fromUtf8(f.says));
    }
    EXPECT_EQ(dialogs, 0);
}

TEST_F(X01FormatTest, EditFormatComesUpAtTheFootOfTheMiddlePanelExceptInTeamMatches) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    // The event goes straight to the panel, so the real pointer plays no part. A y of 10 is too
    // high up to bring the button; height - 2 lies in the zone at the foot.
    const auto move = [w](int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, y), w->panMiddle->mapToGlobal(QPointF(5, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->panMiddle, &e);
    };
    move(10);
    EXPECT_FALSE(w->cmdChangeF->isVisibleTo(w));
    move(w->panMiddle->height() - 2);
    EXPECT_TRUE(w->cmdChangeF->isVisibleTo(w));
    // Hidden by hand, since the button left from the last move would otherwise still be in sight
    // and make the team match check fail.
    w->cmdChangeF->hide();
    w->strScore1->GameType = gtTeam;
    move(w->panMiddle->height() - 2);
    EXPECT_FALSE(w->cmdChangeF->isVisibleTo(w));
}

// A clicked button can take the keyboard focus, and the window has to give it back to the entry
// box. The keys go to whatever widget has the focus, not to txtInput by name, so a lost focus also
// shows as a visit that was not entered.
TEST_F(X01FormatTest, TheNextScoreTypedAfterACommandOfTheWindowReachesTheEntryBox) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    w->cmdSwitch->show();  // as the creators show it until the first visit
    w->cmdTieOn->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtInput->setFocus();
    const auto hoverFoot = [w] {
        QTest::mouseMove(w->panMiddle, QPoint(5, w->panMiddle->height() - 2));
        QApplication::processEvents();
        return w->cmdChangeF;
    };
    // The commands run in this order on one match and its state carries over: OK stores 7, and
    // Cancel after it must leave 7, as the last check shows.
    const struct {
        const char* command;
        std::function<QPushButton*()> bring;  // the button in sight
        std::function<void()> answer;         // its dialog's answer
    } commands[] = {
        {"Swap sides", [w] { return w->cmdSwitch; }, [this] { prompts().answerButton(0); }},
        {"Tie-break", [w] { return w->cmdTieOn; }, [] {}},  // before the format change hides it
        {"Edit format, OK", hoverFoot, [this] { answer([](TfrmChangeF& d) { legs(d, 7); }); }},
        {"Edit format, Cancel", hoverFoot, [this] { AnswerEveryDialog<TfrmChangeF>(prompts(), [](TfrmChangeF&) { return 2; }); }},
    };
    for (const auto& c : commands) {
        QPushButton* b = c.bring();
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << c.command;
        c.answer();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->txtInput) << c.command;
        // Read after the command, so the difference of 1 is the typed visit alone.
        const int entered = w->strScore1->ScoresEntered + w->strScore2->ScoresEntered;
        if (QWidget* typed = QApplication::focusWidget()) {
            QTest::keyClicks(typed, QStringLiteral("20"));
            QTest::keyClick(typed, Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_EQ(w->strScore1->ScoresEntered + w->strScore2->ScoresEntered, entered + 1) << c.command;
    }
    EXPECT_EQ(w->strScore1->BestOfLegs, 7);
}
