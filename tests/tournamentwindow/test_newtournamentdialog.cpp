// "Create a new tournament" driven through its controls: the layout by draw
// size, byes and player count, the match- and player-type rules, the sets
// switches with "All matches same format", sessions, the placement switches
// and their settings, the name fields and OK, and the values handed back.
#include "support/KsmDrive.h"
#include "support/TestEnv.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Dates.h"
#include "platform/KsmSettings.h"
#include "tournament/knockout/ui/drtConfigDraw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The clock is fixed because the dialog's suggested name contains the year and its description the
// date.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

// Gives each test its own dialog, already shown, under the fixed clock. The helpers read the
// layout back from the controls themselves.
class NewTournamentDialogTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        // Must come before the dialog is created, since the suggested texts are already filled in
        // when the tests first read them.
        SetCurrentDateTimeForTests(kNow);
        dlg = std::make_unique<TfrmNewTournament>();
        dlg->show();  // as the tournament window shows it: its controls take clicks
    }
    void TearDown() override {
        // Undone in reverse order: the dialog goes first, while the clock and the base fixture are
        // still in place. The empty date then takes the fixed time away so that it does not reach
        // later tests.
        dlg.reset();
        SetCurrentDateTimeForTests({});
        KsmTestBase::TearDown();
    }
    // A choice of the user (the caller's index changes fire nothing).
    static void pick(QComboBox* c, int index) { drive::Choose(c, index); }
    // Collects the captions of the round boxes in use, in order. isHidden() tells whether a box
    // itself was hidden, whatever the state of the window around it.
    std::vector<QString> visibleCaptions() const {
        std::vector<QString> out;
        for (QGroupBox* g : dlg->grpR)
            if (!g->isHidden()) out.push_back(g->title());
        return out;
    }
    // Counts the point fields in use and checks along the way that each field and its label are
    // switched together.
    int enabledPointRows() const {
        int n = 0;
        for (int i = 0; i < TfrmNewTournament::PointRows; ++i) {
            EXPECT_EQ(dlg->spP[i]->isEnabled(), dlg->lp[i]->isEnabled()) << i;
            n += dlg->spP[i]->isEnabled() ? 1 : 0;
        }
        return n;
    }
    std::unique_ptr<TfrmNewTournament> dlg;
};

TEST_F(NewTournamentDialogTest, FreshDialogSetsUpThirtyTwoPlaces) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Create a new tournament"));
    EXPECT_EQ(dlg->cmbNumPlayers->currentText(), QStringLiteral("32"));
    EXPECT_EQ(dlg->txtNumPlayers->text(), QStringLiteral("32"));
    EXPECT_EQ(visibleCaptions(),
              (std::vector<QString>{QStringLiteral("Round 1 - Best of "), QStringLiteral("Round 2 - Best of "),
                                    QStringLiteral("Quarter-finals - Best of "), QStringLiteral("Semi-finals - Best of "),
                                    QStringLiteral("Final - Best of ")}));
    // Five rounds need six rows of points: one for the winner and one for the losers of each
    // round.
    EXPECT_EQ(enabledPointRows(), 6);
    EXPECT_EQ(dlg->lp[0]->text(), QStringLiteral("Winner"));
    // Row 0 is the winner, and row i stands for the last 2 to the power of i. Row 9 is therefore
    // the last 512, and it has its text even while it is disabled.
    EXPECT_EQ(dlg->lp[9]->text(), QStringLiteral("Last 512"));
    EXPECT_EQ(dlg->cmbGroups->currentText(), QStringLiteral("1 group"));
    EXPECT_EQ(dlg->GroupsTag(), 1);
    EXPECT_EQ(dlg->spBye->AsInteger(), 0);
    // Half of the 32 places, which is one bye for each first-round match.
    EXPECT_EQ(dlg->spBye->MaxValue(), 16);
    EXPECT_TRUE(dlg->chkEvenly->isChecked());
    EXPECT_FALSE(dlg->chkOnTop->isChecked());
    EXPECT_EQ(dlg->txtTourname->text(), QStringLiteral("Ksm Open 2026"));
    EXPECT_EQ(dlg->txtDesc->text(), QStringLiteral("Singles ") + ShortDateText(kNow.date()));
    EXPECT_TRUE(dlg->cmdOk->isEnabled());
    EXPECT_EQ(dlg->spStartfrom->AsInteger(), 501);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(dlg->lR[r]->AsInteger(), 5);
        EXPECT_FALSE(dlg->sR[r]->isEnabled());
    }
    EXPECT_EQ(dlg->txtTourname->maxLength(), 60);
    EXPECT_EQ(dlg->txtDesc->maxLength(), 40);
}

// Goes from the largest layout checked here to the smallest on the same dialog, so values left
// over from the large draw would show up in the small one.
TEST_F(NewTournamentDialogTest, DrawSizeLaysOutRoundsPointsGroupsAndByes) {
    pick(dlg->cmbNumPlayers, dr2048);
    const std::vector<QString> captions = visibleCaptions();
    ASSERT_EQ(captions.size(), 11u);
    // Rounds 1 and 2 keep their numbers, with 2048 and 1024 players. The third is played by the
    // last 512, so the names begin there.
    EXPECT_EQ(captions[2], QStringLiteral("Last 512 - Best of "));
    EXPECT_EQ(captions[3], QStringLiteral("Last 256 - Best of "));
    EXPECT_EQ(captions[10], QStringLiteral("Final - Best of "));
    // Eleven rounds would call for twelve rows, but there are ten, so the count stops there.
    EXPECT_EQ(enabledPointRows(), 10);
    ASSERT_EQ(dlg->cmbGroups->count(), 3);
    EXPECT_EQ(dlg->cmbGroups->itemText(0), QStringLiteral("32 groups"));
    EXPECT_EQ(dlg->cmbGroups->itemText(2), QStringLiteral("128 groups"));
    // The middle of the three choices is preselected, and the tag holds its number of groups, not
    // its index.
    EXPECT_EQ(dlg->cmbGroups->currentText(), QStringLiteral("64 groups"));
    EXPECT_EQ(dlg->GroupsTag(), 64);
    EXPECT_EQ(dlg->spBye->MaxValue(), 1024);
    EXPECT_EQ(dlg->txtNumPlayers->text(), QStringLiteral("2048"));
    pick(dlg->cmbGroups, 2);
    EXPECT_EQ(dlg->GroupsTag(), 128);

    // Eight places: no groups, byes from the top; the settings stay as stored.
    pick(dlg->cmbNumPlayers, dr8);
    EXPECT_EQ(visibleCaptions().size(), 3u);
    EXPECT_EQ(enabledPointRows(), 4);
    EXPECT_FALSE(dlg->cmbGroups->isEnabled());
    // The tag must fall back from the 128 just chosen, although the list itself is disabled.
    EXPECT_EQ(dlg->GroupsTag(), 1);
    EXPECT_FALSE(dlg->chkEvenly->isEnabled());
    EXPECT_FALSE(dlg->chkEvenly->isChecked());
    EXPECT_TRUE(dlg->chkOnTop->isChecked());
    ksm::SettingsFile s;
    // The dialog changed the switches by itself here. Only a choice of the user may be stored, so
    // neither key may exist yet.
    EXPECT_FALSE(s.contains(QStringLiteral("Settings"), QStringLiteral("ByesEvenly")));
    EXPECT_FALSE(s.contains(QStringLiteral("Settings"), QStringLiteral("ByesOnTop")));
    // The on-top switch is checked here, yet without groups it means the top of the draw. With
    // groups the same switch gives bmGroupTop, as the placement test shows.
    EXPECT_EQ(dlg->Values().ByeMode, bmFromTop);
}

TEST_F(NewTournamentDialogTest, ByesGiveThePlayerCountAndASizeChangeResetsThem) {
    pick(dlg->cmbNumPlayers, dr64);
    dlg->spBye->setText(QStringLiteral("5"));  // typed
    // 64 places less 5 byes. Typed text has to update the count as well as the arrows do.
    EXPECT_EQ(dlg->txtNumPlayers->text(), QStringLiteral("59"));
    dlg->spBye->StepUp();
    EXPECT_EQ(dlg->txtNumPlayers->text(), QStringLiteral("58"));
    pick(dlg->cmbNumPlayers, dr128);
    EXPECT_EQ(dlg->spBye->AsInteger(), 0);
    EXPECT_EQ(dlg->txtNumPlayers->text(), QStringLiteral("128"));
    // The limit holds when typed beyond it.
    dlg->spBye->setValue(500);
    // Half of 128 is the limit, so 500 is cut to 64.
    EXPECT_EQ(dlg->spBye->AsInteger(), 64);
}

// Match type 4 has a fixed format: 17 legs, no sets, and every round the same. The boxes are
// locked so that it cannot be changed.
TEST_F(NewTournamentDialogTest, TeamsOfFourLockSeventeenLegsUntilAnotherMatchType) {
    pick(dlg->cmdMatchtype, 4);
    // Runs over all round boxes, including those hidden for this draw size, since a larger size
    // would bring them into view.
    for (int r = 0; r < TfrmNewTournament::RoundBoxes; ++r) {
        EXPECT_EQ(dlg->lR[r]->AsInteger(), 17) << r;
        EXPECT_FALSE(dlg->grpR[r]->isEnabled()) << r;
        EXPECT_FALSE(dlg->chkS[r]->isChecked()) << r;
    }
    EXPECT_TRUE(dlg->chkSameFormat->isChecked());
    EXPECT_FALSE(dlg->chkSameFormat->isEnabled());
    EXPECT_EQ(dlg->txtDesc->text(), QStringLiteral("4 Players Team ") + ShortDateText(kNow.date()));
    pick(dlg->cmbNumPlayers, dr64);  // a size change keeps the lock
    for (int r = 0; r < 6; ++r) EXPECT_FALSE(dlg->grpR[r]->isEnabled()) << r;

    pick(dlg->cmdMatchtype, 0);
    // Leaving the type must bring back the usual 5 legs in every box and not leave 17 behind.
    for (int r = 0; r < TfrmNewTournament::RoundBoxes; ++r) EXPECT_EQ(dlg->lR[r]->AsInteger(), 5) << r;
    EXPECT_TRUE(dlg->grpR[0]->isEnabled());
    EXPECT_TRUE(dlg->chkSameFormat->isEnabled());
}

// Either list may change the other. A row gives the picks and then the expected match type, player
// type and whether the player list is still open.
TEST_F(NewTournamentDialogTest, MatchAndPlayerTypesFollowEachOther) {
    // Picks in order: 'm' a match type, 'p' a player type.
    struct Pick {
        char box;
        int index;
    };
    // The order of the picks matters. Choosing match type 2 directly sets player type 4 and locks
    // that list, but reaching the same pair by choosing player type 4 while in triples leaves it
    // open.
    struct Case {
        const char* what;
        std::vector<Pick> picks;
        int wantMatch, wantPlayer;
        bool playerBoxEnabled;
    } cases[] = {
        {"mixed pairs locks the player type", {{'m', 3}}, 3, 5, false},
        {"mixed youth locks the player type", {{'m', 2}}, 2, 4, false},
        {"ladies in triples stay ladies", {{'p', 1}, {'m', 5}}, 5, 1, true},
        {"boys in triples become mixed triples", {{'p', 2}, {'m', 5}}, 5, 6, true},
        {"girls in triples become boys", {{'m', 5}, {'p', 3}}, 5, 2, true},
        {"mixed triples in triples become boys", {{'m', 5}, {'p', 6}}, 5, 2, true},
        {"mixed youth in triples switches the match type", {{'m', 5}, {'p', 4}}, 2, 4, true},
        {"mixed pairs switches the match type", {{'p', 5}}, 3, 5, true},
        {"mixed triples switches to triples", {{'p', 6}}, 5, 6, true},
        {"a team of four takes men for a mixed type", {{'m', 3}, {'m', 4}}, 4, 0, true},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps the locks and choices of one from affecting the next.
        TfrmNewTournament d;
        d.show();
        for (const Pick& p : c.picks) pick(p.box == 'm' ? d.cmdMatchtype : d.cmbPlayerType, p.index);
        EXPECT_EQ(d.cmdMatchtype->currentIndex(), c.wantMatch) << c.what;
        EXPECT_EQ(d.cmbPlayerType->currentIndex(), c.wantPlayer) << c.what;
        EXPECT_EQ(d.cmbPlayerType->isEnabled(), c.playerBoxEnabled) << c.what;
    }
    // After mixed pairs, a change of size leaves the rounds open.
    pick(dlg->cmdMatchtype, 3);
    pick(dlg->cmbNumPlayers, dr256);
    for (int r = 0; r < 8; ++r) EXPECT_TRUE(dlg->grpR[r]->isEnabled()) << r;
}

// With the same-format switch off, a sets switch affects its own round; with it on, a change in
// any round goes to all of them.
TEST_F(NewTournamentDialogTest, SetsSwitchesAndTheSameFormatForEveryRound) {
    pick(dlg->cmbNumPlayers, dr2048);
    dlg->chkS[2]->click();  // round 3 alone
    EXPECT_TRUE(dlg->sR[2]->isEnabled());
    EXPECT_EQ(dlg->sR[2]->AsInteger(), 5);
    // The minimum of 3 applies while sets are on. It has to be lifted when they go off, or the
    // field could not return to the 0 checked further down.
    EXPECT_EQ(dlg->sR[2]->MinValue(), 3);
    EXPECT_FALSE(dlg->chkS[3]->isChecked());
    dlg->sR[2]->StepDown();
    dlg->sR[2]->StepDown();
    EXPECT_EQ(dlg->sR[2]->AsInteger(), 3);  // never below 3 while the switch is on
    dlg->chkS[2]->click();
    EXPECT_EQ(dlg->sR[2]->AsInteger(), 0);
    EXPECT_FALSE(dlg->sR[2]->isEnabled());

    dlg->chkSameFormat->click();
    // The last round is used on purpose: the change has to spread back to the earlier rounds too.
    dlg->chkS[10]->click();  // round 11
    for (int r = 0; r < 11; ++r) {
        EXPECT_TRUE(dlg->chkS[r]->isChecked()) << r;
        EXPECT_EQ(dlg->sR[r]->AsInteger(), 5) << r;
        EXPECT_TRUE(dlg->sR[r]->isEnabled()) << r;
    }
    dlg->lR[4]->StepUp();  // legs of round 5 go everywhere
    // One step takes the legs from 5 to 7, so a best-of number stays odd.
    for (int r = 0; r < 11; ++r) EXPECT_EQ(dlg->lR[r]->AsInteger(), 7) << r;

    // Switched off again in one round: every round is back to legs, with no
    // sets left behind by the minimum of a round that had them.
    dlg->chkS[0]->click();
    const TNewTournamentValues v = dlg->Values();
    for (int r = 0; r < 11; ++r) {
        EXPECT_FALSE(dlg->chkS[r]->isChecked()) << r;
        EXPECT_EQ(dlg->sR[r]->AsInteger(), 0) << r;
        EXPECT_EQ(v.BestOf.Sets[r], 0) << r;
        // Dropping the sets must not reset the legs, so the 7 chosen before is still there.
        EXPECT_EQ(v.BestOf.Legs[r], 7) << r;
    }
}

// The allowed values are 1, 2 and 4. A step up from 2 lands on 4, another stays there, and the way
// down is 2 and then 1.
TEST_F(NewTournamentDialogTest, SessionsSkipThree) {
    dlg->spSessions->setValue(2);
    dlg->spSessions->StepUp();
    EXPECT_EQ(dlg->spSessions->AsInteger(), 4);
    dlg->spSessions->StepUp();
    EXPECT_EQ(dlg->spSessions->AsInteger(), 4);
    dlg->spSessions->StepDown();
    EXPECT_EQ(dlg->spSessions->AsInteger(), 2);
    dlg->spSessions->StepDown();
    EXPECT_EQ(dlg->spSessions->AsInteger(), 1);
}

TEST_F(NewTournamentDialogTest, PlacementSwitchesExcludeEachOtherAndAreStored) {
    dlg->chkOnTop->click();
    EXPECT_TRUE(dlg->chkOnTop->isChecked());
    EXPECT_FALSE(dlg->chkEvenly->isChecked());
    {
        ksm::SettingsFile s;
        // The fallback value is the opposite of what is expected in both reads, so a key that was
        // never written fails the test.
        EXPECT_TRUE(s.readBool(QStringLiteral("Settings"), QStringLiteral("ByesOnTop"), false));
        EXPECT_FALSE(s.readBool(QStringLiteral("Settings"), QStringLiteral("ByesEvenly"), true));
    }
    EXPECT_EQ(dlg->Values().ByeMode, bmGroupTop);
    dlg->chkOnTop->click();  // both off: from the top
    // With both switches off there is still a valid mode to hand back.
    EXPECT_EQ(dlg->Values().ByeMode, bmFromTop);

    // A new dialog reads them back.
    TfrmNewTournament again;
    // The fresh dialog of the other tests has this switch on, so finding it off shows that the
    // stored value was read.
    EXPECT_FALSE(again.chkEvenly->isChecked());
    EXPECT_FALSE(again.chkOnTop->isChecked());
    again.chkEvenly->click();
    EXPECT_EQ(again.Values().ByeMode, bmEvenly);
    EXPECT_TRUE(ksm::SettingsFile().readBool(QStringLiteral("Settings"), QStringLiteral("ByesEvenly"), false));
}

// An empty field is marked at once and OK follows both fields, so a tournament cannot be confirmed
// without a name or description.
TEST_F(NewTournamentDialogTest, AnEmptyNameOrDescriptionTurnsYellowAndDisablesOk) {
    dlg->txtDesc->clear();
    EXPECT_EQ(dlg->txtDesc->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_FALSE(dlg->cmdOk->isEnabled());
    dlg->txtDesc->setText(QStringLiteral("Pairs"));
    EXPECT_EQ(dlg->txtDesc->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(dlg->cmdOk->isEnabled());
    dlg->txtTourname->clear();
    EXPECT_FALSE(dlg->cmdOk->isEnabled());
}

// Sets nearly every kind of control once and then reads the result in one go, including fields
// that this draw size does not use.
TEST_F(NewTournamentDialogTest, ValuesHandBackWhatTheControlsShow) {
    pick(dlg->cmbNumPlayers, dr64);
    pick(dlg->cmdMatchtype, 1);
    pick(dlg->cmbPlayerType, 1);
    dlg->txtTourname->setText(QStringLiteral("O'Brien Open"));
    dlg->spStartfrom->StepDown();
    dlg->spBye->setText(QStringLiteral("3"));
    dlg->spSessions->StepUp();
    dlg->lR[5]->StepUp();
    dlg->spP[0]->setValue(12);
    dlg->spP[6]->setValue(1);
    // A draw of 64 uses rows 0 to 6. A value put in row 7 must come back as 0 rather than be
    // passed on.
    dlg->spP[7]->setValue(9);  // beyond the draw's places
    const TNewTournamentValues v = dlg->Values();
    EXPECT_EQ(v.DrawType, dr64);
    EXPECT_EQ(v.Name, QStringLiteral("O'Brien Open"));
    EXPECT_EQ(v.MatchType, 1);
    EXPECT_EQ(v.PlayerType, 1);
    // One step down from 501 gives 401.
    EXPECT_EQ(v.Startfrom, 401);
    EXPECT_EQ(v.Byes, 3);
    EXPECT_EQ(v.Sessions, 2);
    // Nothing was picked in the group list, so this is the number preselected for 64 places.
    EXPECT_EQ(v.Groups, 2);
    EXPECT_EQ(v.ByeMode, bmEvenly);
    EXPECT_EQ(v.BestOf.Legs[5], 7);
    EXPECT_EQ(v.BestOf.Legs[6], 0);  // no seventh round in 64 places
    EXPECT_EQ(v.Points[0], 12);
    EXPECT_EQ(v.Points[6], 1);
    EXPECT_EQ(v.Points[7], 0);
}

TEST_F(NewTournamentDialogTest, OkAndCancelCloseWithTheirResults) {
    dlg->show();
    dlg->cmdOk->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The click on OK has closed the dialog, so it is shown again before Cancel is tried. The
    // result must then change from Accepted to Rejected.
    dlg->show();
    dlg->cmdCancel->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

} // namespace
