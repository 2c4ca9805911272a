// The test scorer's computer opponents: a template from the menu or from
// match start, the replay opponent of a play-against start, and stopping
// them; and the keys it shares with the X01 window.

#include "ScorerFixture.h"
#include "support/KsmDrive.h"

#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Setup.h"
#include "match/KmMessages.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "match/ui/drtScoreStart.h"

#include <QFile>
#include <QLabel>
#include <QMenu>

// Drives the test scorer's two computer opponents: apAutoplay, which throws the scores of a stored
// template, and apAutoplayBig, which replays recorded legs. A test opens a scorer, picks an
// opponent through the menu, a window message or the set-up, and lets the left side's visits hand
// over the turn. Both opponents play the right grid sc2, so ScoreGrid is set on the one in use.
// Where a throw is checked, slowTimers comes first and listThrows or replayThrows then ticks the
// timer by hand. The last test leaves the opponents aside and checks the keys.
class ScorerOpponentTest : public ScorerTest {
protected:
    // Has to run before a scorer is opened, or be followed by KM_RELOADTEMPLATES, because the menu
    // is filled on creation. It returns void because ASSERT needs that; a failed ASSERT leaves
    // this helper and not the calling test.
    static void makeTemplates() {
        ASSERT_EQ(CreateAutoplayDatabase(), 1);
        KsmConnection c(QStringLiteral("tpl"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        CreateAutoplayTable(c.database());
        CreateAutoplayScTable(c.database());
        ExecSql(c.database(), QStringLiteral("INSERT INTO Autoplay (Title,RecNums,HighestOut) VALUES ('Ton',1,0)"));
        const int id = ScalarSql(c.database(), QStringLiteral("SELECT ID FROM Autoplay WHERE Title='Ton'")).toInt();
        // Ton has this one score, so each throw of the template takes exactly 100 off and the
        // tests can work out the rest.
        ExecSql(c.database(), QStringLiteral("INSERT INTO AutoplaySc (Score,AutoplayId) VALUES (100,?)"), {id});
    }
    // The menu position goes with the template's ID in KM_USETEMPLATE and in the set-up; -1 means
    // the title is not there.
    static int indexOf(TfrmScore* w, const QString& title) {
        const QList<QAction*> items = w->mnuAutoplay->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->text() == title) return i;
        return -1;
    }
    // Null when the title is missing, so callers that use the result unchecked depend on
    // makeTemplates having run before the window opened.
    static QAction* item(TfrmScore* w, const QString& title) {
        for (QAction* a : w->mnuAutoplay->actions())
            if (a->text() == title) return a;
        return nullptr;
    }
    // Ann (1) against Bob (2), best of 3 legs of 501, started in `mode`.
    TKsmSetupGame annAgainstBob(int mode) {
        addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
        addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
        TKsmSetupGame s;
        s.SetStartMode(mode);
        s.SetStartScore(501);
        s.SetGameType(gtLegMatch);
        s.SetMatchType(mtSingles);
        s.SetBestOfLegs(3);
        s.SetSide1Id(1);
        s.SetSide2Id(2);
        return s;
    }
    // The tests tick the opponents' timers themselves.
    static void slowTimers(TfrmScore* w) {
        w->apAutoplay->SetInterval(3600000);
        w->apAutoplayBig->SetInterval(3600000);
    }
    static void listThrows(TfrmScore* w) {
        // Calls the timer's handler directly, then lets queued events run so that the checks see
        // the finished throw.
        w->apAutoplay->ThrowTimer().OnTimer();
        QApplication::processEvents();
    }
    static void replayThrows(TfrmScore* w) {
        w->apAutoplayBig->ThrowTimer().OnTimer();
        QApplication::processEvents();
    }
};

TEST_F(ScorerOpponentTest, TemplateMenuIsFilledOnCreationAndReloaded) {
    TfrmScore* w = openMatch();
    EXPECT_TRUE(w->mnuAutoplay->actions().isEmpty()) << "no template database: an empty menu";
    makeTemplates();
    ksm::SendMessage(w->handle(), KM_RELOADTEMPLATES, 0, 0);
    QAction* ton = item(w, QStringLiteral("Ton"));
    ASSERT_TRUE(ton);
    EXPECT_TRUE(ton->isCheckable());
    TfrmScore* fresh = openMatch();
    EXPECT_TRUE(item(fresh, QStringLiteral("Ton"))) << "a new scorer fills its menu when it is created";
}

TEST_F(ScorerOpponentTest, TemplateChosenWhileTheLeftThrowsPlaysFromTheRightSidesTurn) {
    makeTemplates();
    TfrmScore* w = openMatch();
    slowTimers(w);
    QAction* ton = item(w, QStringLiteral("Ton"));
    ASSERT_TRUE(ton);
    drive::Trigger(ton);
    EXPECT_TRUE(ton->isChecked());
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay ON"));
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Ton"));
    // Two states are kept apart: ComputerActive says that an opponent has been chosen, Enabled
    // that its timer is running for a throw. Choosing on the left side's turn sets just the first.
    EXPECT_TRUE(w->Match().ComputerActive);
    EXPECT_FALSE(w->apAutoplay->Enabled()) << "nothing happens while the left side is to throw";
    EXPECT_FALSE(main->got.contains(KM_AUTOPLAYSTATE)) << "the test scorer tells the main window nothing";

    visit(w, QStringLiteral("60"));
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_TRUE(w->apAutoplay->Enabled());
    EXPECT_TRUE(w->ComputerThrowing());
    ASSERT_TRUE(w->ThrowingBox());
    EXPECT_TRUE(w->ThrowingBox()->isVisible());
    // The keys are ignored while the computer throws.
    key(w, Qt::Key_5);
    key(w, Qt::Key_Return);
    // Had the 5 been accepted, this would be 496.
    EXPECT_EQ(w->sc2->PointsLeft, 501);

    listThrows(w);
    EXPECT_EQ(w->sc2->PointsLeft, 401) << "the template's one score";
    EXPECT_FALSE(w->ThrowingBox());
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_FALSE(w->apAutoplay->Enabled());
    EXPECT_TRUE(w->txtInput->isEnabled());
    EXPECT_EQ(w->txtRest2->SuffixText(), QStringLiteral("100"));

    // Unchecking the item stops the opponent at once.
    drive::Trigger(ton);
    EXPECT_FALSE(w->Match().ComputerActive);
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
    EXPECT_EQ(w->stPanels[1]->text(), QString());
    // Passes the turn to the right side again to show that the stopped opponent does not wake up.
    visit(w, QStringLiteral("60"));
    EXPECT_FALSE(w->apAutoplay->Enabled());
}

TEST_F(ScorerOpponentTest, UseTemplateWhileTheRightThrowsStartsAtOnceAndMatchEndStopsIt) {
    makeTemplates();
    // The rests run as follows: the left side 181 - 81 = 100, the computer 181 - 100 = 81, and
    // then the left side's 100 wins the single leg.
    TfrmScore* w = openMatch(181, 1);
    slowTimers(w);
    const int id = item(w, QStringLiteral("Ton"))->property("Tag").toInt();
    visit(w, QStringLiteral("81"));
    // Carries the template's ID, kept in the action's Tag property, and its menu position. The
    // right side is already to throw, so no further visit will come to start the opponent.
    ksm::SendMessage(w->handle(), KM_USETEMPLATE, id, indexOf(w, QStringLiteral("Ton")));
    EXPECT_TRUE(item(w, QStringLiteral("Ton"))->isChecked());
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Ton"));
    EXPECT_TRUE(w->apAutoplay->Enabled()) << "the right side throws next: the computer throws at once";
    listThrows(w);
    EXPECT_EQ(w->sc2->PointsLeft, 81);
    visit(w, QStringLiteral("100"));  // the left side's checkout ends the match
    ASSERT_TRUE(w->sc1->MatchOver);
    EXPECT_FALSE(w->Match().ComputerActive);
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
    EXPECT_FALSE(item(w, QStringLiteral("Ton"))->isChecked());
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("GAME SHOT AND THE MATCH...")));
}

TEST_F(ScorerOpponentTest, ReplayOpponentPlaysTheRightSideAndATemplateTakesTheGridBack) {
    makeTemplates();
    TfrmScore* w = openMatch();
    slowTimers(w);
    w->apAutoplayBig->SetLegs({MakeLeg(QStringLiteral("Phil"), {180, 180, 141})});
    // Sets up by hand what a play-against start does: Tag 1 marks the replay as the opponent, and
    // the right grid moves to it from the list opponent, all before KM_STARTREPLAY.
    w->apAutoplayBig->Tag = 1;
    w->apAutoplay->ScoreGrid = nullptr;
    w->apAutoplayBig->ScoreGrid = w->sc2;
    w->apAutoplayBig->PlayerTitle = QStringLiteral("Phil");
    ksm::SendMessage(w->handle(), KM_STARTREPLAY, 0, 0);
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay ON"));
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Phil"));
    EXPECT_FALSE(w->apAutoplayBig->Enabled());
    visit(w, QStringLiteral("60"));
    EXPECT_TRUE(w->apAutoplayBig->Enabled());
    ASSERT_TRUE(w->DartWindow()) << "the dart window shows while the replay throws";
    EXPECT_FALSE(w->txtInput->isVisible());
    replayThrows(w);
    EXPECT_FALSE(w->DartWindow());
    EXPECT_TRUE(w->txtInput->isVisible());
    EXPECT_EQ(w->sc2->PointsLeft, 321);
    EXPECT_EQ(w->txtPlayer2->Caption(), QStringLiteral("Phil"));
    EXPECT_EQ(w->sc2->PlayerCountry, QStringLiteral("COMPUTER"));
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);

    // A template chosen after the replay: the score-list opponent plays the right grid.
    drive::Trigger(item(w, QStringLiteral("Ton")));
    EXPECT_EQ(w->apAutoplayBig->Tag, 0);
    EXPECT_EQ(w->apAutoplay->ScoreGrid, static_cast<TScoreGridRules*>(w->sc2));
    EXPECT_EQ(w->apAutoplayBig->ScoreGrid, nullptr);
    visit(w, QStringLiteral("60"));
    EXPECT_TRUE(w->apAutoplay->Enabled());
    EXPECT_FALSE(w->apAutoplayBig->Enabled());
    listThrows(w);
    // The template carries on from the replay's rest: 321 - 100 = 221.
    EXPECT_EQ(w->sc2->PointsLeft, 221);
}

TEST_F(ScorerOpponentTest, PlayAgainstStartReplaysTheRecordedLegsOrSaysThereAreNone) {
    const QString other = tempPath("other.ksm");
    {
        // Creates an empty file for the connection to open. The block ends before the match
        // starts, so the test's own file and connection objects are gone by then.
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        KsmConnection c(QStringLiteral("other"));
        ASSERT_TRUE(c.open(other));
        CreateAllCompetitionTables(c.database());
        // GridText holds pairs of score and rest: 501 - 180 = 321, 321 - 180 = 141, 141 - 141 = 0.
        // Match 4 and player 8 are what the set-up below asks for.
        ExecSql(c.database(),
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FPlayerId, FPlayerName, FGameFormat, "
                               "FLegStartPoints, FTotalInLeg, FPointsLeft, GridText) VALUES "
                               "(4, 1, 8, 'Phil', 501, 501, 501, 0, '180;321;180;141;141;0;')"));
    }
    TKsmSetupGame s = annAgainstBob(TKsmSetupGame::StartPlayAgainst);
    s.FMatchAgainst.FConnectionString = other;
    s.FMatchAgainst.FMatchId = 4;
    s.FMatchAgainst.FSide = 1;
    s.FMatchAgainst.FOpponentId1 = 8;
    s.FMatchAgainst.FOpponentName = QStringLiteral("Phil");
    prompts().answerButton(1);  // the right side starts
    TfrmScore* w = StartScoreMatch(nullptr, s);
    ASSERT_TRUE(w);
    windows << w;
    EXPECT_EQ(w->apAutoplayBig->Tag, 1);
    EXPECT_EQ(w->apAutoplayBig->ScoreGrid, static_cast<TScoreGridRules*>(w->sc2));
    EXPECT_EQ(w->apAutoplay->ScoreGrid, nullptr);
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Phil"));
    EXPECT_TRUE(w->Match().ComputerActive);
    EXPECT_TRUE(w->apAutoplayBig->Enabled()) << "the right side starts: the replay throws at once";
    // The window exists only now, with its timer already running, so it is slowed before
    // replayThrows processes events.
    slowTimers(w);
    replayThrows(w);
    EXPECT_EQ(w->sc2->PointsLeft, 321);

    // Without recorded legs the match goes on without a computer opponent.
    s.FMatchAgainst.FMatchId = 99;
    prompts().answerButton(0);
    TfrmScore* none = StartScoreMatch(nullptr, s);
    ASSERT_TRUE(none);
    windows << none;
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("Autoplay stopped. No records in selected match.")));
    EXPECT_EQ(none->apAutoplayBig->Tag, 0);
    EXPECT_FALSE(none->Match().ComputerActive);
    EXPECT_EQ(none->apAutoplay->ScoreGrid, static_cast<TScoreGridRules*>(none->sc2));
    EXPECT_EQ(none->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
}

TEST_F(ScorerOpponentTest, ATemplateOfTheSetupPlaysWhenTheRightSideStarts) {
    makeTemplates();
    // Opened just to read the template's ID and menu position, which the set-up needs before the
    // real window exists.
    TfrmScore* probe = openMatch();
    const int id = item(probe, QStringLiteral("Ton"))->property("Tag").toInt();
    TKsmSetupGame s = annAgainstBob(TKsmSetupGame::StartMatch);
    s.SetAutoplayTemplateId(id);
    s.SetAutoplayIndex(indexOf(probe, QStringLiteral("Ton")));
    prompts().answerButton(1);  // the right side starts
    TfrmScore* w = StartScoreMatch(nullptr, s);
    ASSERT_TRUE(w);
    windows << w;
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Ton"));
    EXPECT_TRUE(w->apAutoplay->Enabled()) << "its first visit is thrown without waiting";
}

// ---- keys --------------------------------------------------------------------------

TEST_F(ScorerOpponentTest, KeysBeforeTheEntryBoxAreTheX01WindowsWithTheirOwnPlusKey) {
    TfrmScore* w = openMatch(501, 3);
    w->Match().FKeyScores[0] = QStringLiteral(" 60");
    w->Match().ShiftFKeyScores[0] = QStringLiteral("100");
    w->Match().FKeyScores[1] = QStringLiteral("x");
    key(w, Qt::Key_F1);
    EXPECT_EQ(w->sc1->PointsLeft, 441);
    QTest::keyClick(w->txtInput, Qt::Key_F1, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(w->sc2->PointsLeft, 401);
    // Unlike typed text without a number, which is entered as 0, such a key stores no visit, so
    // the turn stays with the left side.
    key(w, Qt::Key_F2);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft) << "a key without a number enters nothing";
    key(w, Qt::Key_A);
    key(w, Qt::Key_Plus);
    EXPECT_EQ(w->txtInput->text(), QString()) << "letters and plus are consumed";
    key(w, Qt::Key_Minus);
    EXPECT_EQ(w->sc2->PointsLeft, 501) << "minus undoes the last visit";
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    // End enters the rest when it is a checkout.
    visits(w, {QStringLiteral("100"), QStringLiteral("81"), QStringLiteral("100")});
    // After the undo the right side goes from 501 to 401, the left from 441 to 441 - 81 = 360, and
    // the right to 301.
    key(w, Qt::Key_End);
    EXPECT_EQ(w->sc1->PointsLeft, 360) << "360 is no checkout: nothing entered";
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    // The left side goes 360 - 140 = 220 and 220 - 180 = 40, while the right side's visits pass
    // the turn back. End then enters 40, a double 20, and wins the leg.
    visits(w, {QStringLiteral("140"), QStringLiteral("100"), QStringLiteral("180"), QStringLiteral("0")});
    key(w, Qt::Key_End);
    EXPECT_EQ(w->sc1->LegsWon, 1);
}
