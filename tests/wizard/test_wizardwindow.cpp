// The "Setup match" window driven through its own controls: formats, sides,
// title, template, the last-used values, the order-of-play checks and the
// start of every X01 match type; and the main window's New match.

#include "WizardFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"

#include "match/ui/drtMatchWiz_Against.h"

#include "app/MainWindowFixture.h"
#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/base/drtUtils_Settings.h"
#include "data/ui/drtListsUi.h"
#include "records/drtRegKinds.h"
#include "records/ui/drtRegPlayers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The player registers open as windows of their own.
QList<TfrmRegPl*> TopLevelRegisters() {
    // Goes through all top-level widgets, because a register opened from the wizard is no child of
    // it. The order of the result is not fixed, so callers first check that there is exactly one,
    // and delete it themselves.
    QList<TfrmRegPl*> r;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* reg = qobject_cast<TfrmRegPl*>(t)) r << reg;
    return r;
}

const QString kEmptyList =
    QStringLiteral("No players or teams of the chosen type in database.\r\nPlease add before you continue");

// Works the real window through its controls and reads back both what it shows and the values in
// Setup(). Players and teams are normally added before openWizard, since an open wizard does not
// notice new records until a message or a change of format reloads its lists. Prompts are answered
// from a queue that must be filled before the click that raises them. A successful start deletes
// the wizard, so whatever a test still needs from it has to be read earlier.
class WizardWindowTest : public WizardTest {
protected:
    // Picks rows of the two side lists as a click does.
    static void pick(TfrmConfigMatch* w, int leftRow, int rightRow) {
        // Changing the current row runs the same code as a user's pick. The left side goes first,
        // so a refusal or a warning about both sides comes with the right one.
        w->lstPlayer1->setCurrentRow(leftRow);
        w->lstPlayer2->setCurrentRow(rightRow);
    }
    static QStringList items(const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    }
    // "Start the match" answered with the confirmation answer, then "Left side".
    TfrmMain* start(TfrmConfigMatch* w, int confirmation = 0) {
        // Both answers are queued beforehand because the prompts come up while click() is still
        // running. A number is the position of the button, so 0 is "Yes" in the first prompt.
        prompts().answerButton(confirmation);
        prompts().answerButton(0);
        w->cmdStart->click();
        flush();
        const QList<TfrmMain*> open = scoringWindows();
        // Null tells the caller that no scoring window opened, which is why the tests assert on
        // the result before using it.
        return open.isEmpty() ? nullptr : open.last();
    }
};

} // namespace

TEST_F(WizardWindowTest, AFreshWizardShowsMensSingles501AndTheCategoryPlayers) {
    addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    // Belongs to category 1 and must stay out of the men's lists, which is what the counts of 1
    // below depend on.
    addPlayer(QStringLiteral("Jane"), QStringLiteral("Doe"), 1);
    TfrmConfigMatch* w = openWizard();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Setup match"));
    EXPECT_EQ(w->windowClassName(), QStringLiteral("TfrmConfigMatch"));
    // Other windows can find the wizard by class name and caption. The handle found must be the
    // one the wizard gives itself, as messages are sent to it.
    EXPECT_EQ(ksm::WindowRegistry::findWindow(QStringLiteral("TfrmConfigMatch"), KmWizardCaption()), w->handle());
    EXPECT_EQ(w->cmdPlayertype->currentText(), QStringLiteral("Mens"));
    EXPECT_EQ(w->spFormat->AsInteger(), 501);
    EXPECT_EQ(w->cmdMatchtype->currentText(), QStringLiteral("Singles"));
    EXPECT_EQ(w->cmdMatchtype->count(), 9);
    EXPECT_EQ(w->spLegs->AsInteger(), 0);
    EXPECT_EQ(w->spSets->AsInteger(), 0);
    EXPECT_EQ(items(w->cmbPlayers), QStringList{"1"});
    EXPECT_EQ(w->labMatchConfig->text(), QStringLiteral("Mens: Singles 501. Best of unlimited legs."));
    EXPECT_EQ(w->cmbAutoplay->itemText(0), QStringLiteral("<choose template/level>"));
    EXPECT_EQ(w->lstPlayer1->count(), 1);
    EXPECT_EQ(w->lstPlayer2->count(), 1);
    EXPECT_EQ(w->txtPlayer1->Header(), QStringLiteral("LEFT SIDE"));
    EXPECT_EQ(w->txtPlayer2->Header(), QStringLiteral("RIGHT SIDE"));
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_FALSE(w->cmdPrintC->isEnabled());
    EXPECT_TRUE(w->cmdCont->isEnabled()) << "resume a match";
    // Playing against a recorded match is offered; its panel is hidden.
    EXPECT_TRUE(w->cmdMatch->isEnabled());
    // isVisibleTo asks whether the panel would show if the wizard did, so the answer does not
    // depend on the wizard being on the screen.
    EXPECT_FALSE(w->panMatch->isVisibleTo(w));
    EXPECT_TRUE(w->cmdAddPl->isEnabled());
    EXPECT_FALSE(w->chktest->isVisibleTo(w));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(w->widget()->size(), QSize(440, 331));
}

TEST_F(WizardWindowTest, FormatsAreChosenThroughTheControls) {
    TfrmConfigMatch* w = openWizard();
    w->cmdPlayertype->setCurrentIndex(1);  // Women
    w->cmdMatchtype->setCurrentIndex(wmSuperLeague);
    QStringList threeToTwelve;
    for (int i = 3; i <= 12; ++i) threeToTwelve << QString::number(i);
    EXPECT_EQ(items(w->cmbPlayers), threeToTwelve);
    EXPECT_EQ(w->cmbPlayers->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(w->cmbPlayers->isEnabled());
    EXPECT_EQ(w->spLegs->AsInteger(), 5);
    EXPECT_EQ(w->Setup().FBestOfSets, 5);
    // The list starts at 3, so index 5 stands for 8 players.
    w->cmbPlayers->setCurrentIndex(5);  // 8 players
    EXPECT_EQ(w->labMatchConfig->text(), QStringLiteral("Women: Super League 501. 8 players, best of 5 legs. "));

    w->cmdPlayertype->setCurrentIndex(2);  // Boys
    w->cmdMatchtype->setCurrentIndex(wmCounty);
    EXPECT_EQ(items(w->cmbPlayers), (QStringList{"9", "7", "5"}));
    w->cmbPlayers->setCurrentIndex(2);
    EXPECT_EQ(w->Setup().FBestOfSets, 5);
    EXPECT_EQ(w->Setup().FBestOfLegs, 5);
    // A county match is fixed to sets: the box shows the type but does not let the user change it.
    EXPECT_FALSE(w->cmbGametype->isEnabled());
    EXPECT_EQ(w->cmbGametype->currentText(), QStringLiteral("Sets"));
    EXPECT_TRUE(w->cmdPrintC->isEnabled());

    w->cmdMatchtype->setCurrentIndex(wmTeamOf4);
    EXPECT_EQ(w->spLegs->AsInteger(), 17);
    // The control must take back the value the rules settle on: it steps to 19 and then has to
    // show 33.
    w->spLegs->StepUp();
    EXPECT_EQ(w->spLegs->AsInteger(), 33);
    w->spLegs->StepDown();
    EXPECT_EQ(w->spLegs->AsInteger(), 17);

    w->cmdMatchtype->setCurrentIndex(wmSingles);
    // Starts from 0, because the singles preset has replaced the 17 legs of the team format.
    w->spLegs->StepUp();
    EXPECT_EQ(w->spLegs->AsInteger(), 3);
    EXPECT_EQ(w->labMatchConfig->text(), QStringLiteral("Boys: Singles 501. Best of 3 legs. "));
    w->cmbGametype->setCurrentIndex(1);
    EXPECT_TRUE(w->spSets->isEnabled());
    w->spSets->StepUp();
    EXPECT_EQ(w->spSets->AsInteger(), 3);
    // One step of the start score is 100, from 501 to 601.
    w->spFormat->StepUp();
    EXPECT_EQ(w->Setup().FStartScore, 601);

    w->cmdMatchtype->setCurrentIndex(wmPremier);
    // The preset is 14 legs and the step is two, which gives 12. The setup marks this length with
    // a flag of its own.
    w->spLegs->StepDown();
    EXPECT_EQ(w->spLegs->AsInteger(), 12);
    EXPECT_TRUE(w->Setup().FTwelveLegs);

    w->cmdPlayertype->setCurrentIndex(4);  // Mixed Youth plays pairs
    EXPECT_EQ(w->cmdMatchtype->currentText(), QStringLiteral("Pairs"));
    // Mixed categories have only pairs, so another format moves the category box back to Mens.
    // Both boxes can thus change each other.
    w->cmdMatchtype->setCurrentIndex(wmTeamOf4);
    EXPECT_EQ(w->cmdPlayertype->currentText(), QStringLiteral("Mens"));

    w->cmdMatchtype->setCurrentIndex(wmSixNations);
    EXPECT_TRUE(w->chkSIxNat->isVisibleTo(w));
    EXPECT_EQ(w->chkSIxNat->text(), QStringLiteral("Best of 25 legs"));
    // Here the tick is the way to change the legs, since the spin beside it is disabled. It puts
    // the men's 25 into the setup.
    w->chkSIxNat->click();
    EXPECT_EQ(w->Setup().FBestOfLegs, 25);
    EXPECT_FALSE(w->spLegs->isEnabled());
}

TEST_F(WizardWindowTest, SidesArePickedFromTheListsAndTheSamePlayerIsRefused) {
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 0, kent);
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"), 0, essex);
    TfrmConfigMatch* w = openWizard();
    // The list is sorted by surname, so row 0 is Brown and row 1 is Smith, although Smith was
    // added first.
    ASSERT_EQ(w->lstPlayer1->count(), 2);  // Brown, Smith
    w->lstPlayer1->setCurrentRow(1);
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("John Smith"));
    EXPECT_EQ(w->txtPlayer1->Header(), QStringLiteral("Kent"));
    // The label carries the database id of the picked player in its Tag property, beside the texts
    // it shows.
    EXPECT_EQ(w->txtPlayer1->property("Tag").toInt(), john);
    EXPECT_FALSE(w->cmdStart->isEnabled());

    // Row 1 is Smith in this list as well, so the pick is refused. As no right side was chosen
    // before, its id stays 0.
    w->lstPlayer2->setCurrentRow(1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Sorry, it's not allowed to have the same team on both sides !"));
    EXPECT_EQ(w->Setup().FSide2Id, 0);
    EXPECT_FALSE(w->cmdStart->isEnabled());

    w->lstPlayer2->setCurrentRow(0);
    EXPECT_EQ(w->Setup().FSide2Id, alan);
    EXPECT_TRUE(w->cmdStart->isEnabled());
    EXPECT_EQ(w->txtMatchtitle->text(), QStringLiteral("John Smith v Alan Brown"));
    EXPECT_EQ(w->Setup().FTitle, w->txtMatchtitle->text());

    // A refused pick on the right keeps the earlier right side in force.
    prompts().clear();
    // The row in the list moves to Smith although the pick is refused. The setup and the label,
    // not the selected row, tell who plays.
    w->lstPlayer2->setCurrentRow(1);
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(w->Setup().FSide2Id, alan);
    EXPECT_EQ(w->txtPlayer2->Caption(), QStringLiteral("Alan Brown"));
    EXPECT_TRUE(w->cmdStart->isEnabled());

    // The user may change the proposed title; each key typed goes straight into the setup.
    QTest::keyClicks(w->txtMatchtitle, QStringLiteral("!"));
    EXPECT_EQ(w->Setup().FTitle, QStringLiteral("John Smith v Alan Brown!"));

    drive::Trigger(w->mnuClearLeft);
    EXPECT_EQ(w->txtPlayer1->Header(), QStringLiteral("TEAM"));
    EXPECT_TRUE(w->txtPlayer1->Caption().isEmpty());
    EXPECT_EQ(w->Setup().FSide1Id, 0);
    EXPECT_FALSE(w->cmdStart->isEnabled());

    // Index 1 is the new entry only because the list so far holds nothing but its "choose" line.
    // The 7 is the data stored with the entry.
    w->cmbAutoplay->addItem(QStringLiteral("Level 1"), 7);
    w->cmbAutoplay->setCurrentIndex(1);
    EXPECT_EQ(w->txtPlayer2->Header(), QStringLiteral("COMPUTER OPPONENT"));
    w->cmbAutoplay->setCurrentIndex(0);
    // Giving up the template brings back the neutral header, not the county of the player picked
    // earlier.
    EXPECT_EQ(w->txtPlayer2->Header(), QStringLiteral("RIGHT SIDE"));
}

TEST_F(WizardWindowTest, StartAsksForConfirmationAndOpensTheConfiguredWindow) {
    addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"));
    TfrmConfigMatch* w = openWizard();
    w->spFormat->StepUp();  // 601
    w->spLegs->StepUp();    // 3
    pick(w, 1, 0);
    // Becomes null when the wizard is deleted, so it can be asked after a start, when w itself may
    // no longer be used.
    QPointer<TfrmConfigMatch> alive(w);

    // Button 1 is "No". The wizard must stay open and no scoring window may appear.
    prompts().answerButton(1);  // No
    w->cmdStart->click();
    flush();
    EXPECT_TRUE(alive);
    EXPECT_TRUE(scoringWindows().isEmpty());
    // The question is the summary line with "Is this correct ?" added, so the user confirms
    // exactly what the wizard shows.
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Mens: Singles 601. Best of 3 legs. Is this correct ?"));
    EXPECT_EQ(prompts().records().last().buttons, (QStringList{"Yes", "No"}));

    TfrmMain* x = start(w);
    EXPECT_FALSE(alive);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->strScore1->GameFormat(), 601);
    EXPECT_EQ(x->strScore1->BestOfLegs, 3);
    EXPECT_EQ(x->Match().MatchTitle, QStringLiteral("John Smith v Alan Brown"));
    EXPECT_EQ(x->strScore1->PlayerName(), QStringLiteral("John Smith"));
    // An id above 0 shows that the match has been stored by the time the window is open.
    EXPECT_GT(x->strScore1->MatchId, 0);
    EXPECT_EQ(CurrentPlayerType, 0);
}

// A long pair's name in a side's header strip shows whole: smaller, on two
// lines where one does not hold it. One too long even for two lines shows
// its start and "…" at its end; none is cut at both ends.
TEST_F(WizardWindowTest, LongPairNamesShowWholeInTheSideHeaders) {
    const int a = addPlayer(QStringLiteral("Agnes"), QStringLiteral("Fairweather"));
    const int b = addPlayer(QStringLiteral("Björn"), QStringLiteral("Lindqvist"));
    // Each name comes with the answer whether it fits into the strip on two lines at most. The
    // third is long enough to need an ellipsis.
    const struct {
        QString name;
        bool whole;
    } pairs[] = {{QStringLiteral("Fairweather & Brontë-Smythe / Lindqvist"), true},
                 {QStringLiteral("O'Donoghue-Delacroix / Müller-Lüdenscheidt"), true},
                 {QStringLiteral("O'Donoghue-Delacroix / Müller-Lüdenscheidt of the Old Königsberg Arms and "
                                 "Ye Olde Pewter Tankard"),
                  false}};
    // The same two players serve for all three pairs, since only the pair's name matters here.
    for (const auto& p : pairs) addPair(p.name, a, b);
    TfrmConfigMatch* w = openWizard();
    w->cmdMatchtype->setCurrentIndex(wmPairs);
    ASSERT_EQ(w->lstPlayer1->count(), 3);
    for (int row = 0; row < 3; ++row) {
        drive::ClickRow(w->lstPlayer1, row);
        THLabel* l = w->txtPlayer1;
        SCOPED_TRACE(l->Header().toStdString());
        bool whole = false;
        // The list sorts its rows in its own way, so the expected result is looked up by the name
        // shown and not by the row number.
        for (const auto& p : pairs)
            if (p.name == l->Header()) whole = p.whole;
        // A whole name must be painted unchanged. A shortened one must end in an ellipsis, and the
        // rest of it must be the beginning of the full name.
        if (whole)
            EXPECT_EQ(l->HeaderPaintText(), l->Header()) << "cut with an ellipsis";
        else
            EXPECT_TRUE(l->HeaderPaintText().endsWith(QString(QChar(0x2026))) &&
                        l->Header().startsWith(l->HeaderPaintText().chopped(1)))
                << l->HeaderPaintText().toStdString();
        const QRect strip = l->HeaderTextRect();
        // Measured with the font, flags and text that are really painted, two pixels in from each
        // edge. A text that does not fit yields a larger rectangle, so the test on the next line
        // fails.
        const QRect need = QFontMetrics(l->HeaderPaintFont())
                               .boundingRect(strip.adjusted(2, 0, -2, 0), l->HeaderFlags(), l->HeaderPaintText());
        EXPECT_TRUE(strip.contains(need)) << "needs " << need.width() << " x " << need.height() << ", has "
                                          << strip.width() << " x " << strip.height() << " (flags "
                                          << l->HeaderFlags() << ")";
    }
}

TEST_F(WizardWindowTest, APresetShowing501StartsFrom501AndATemplateIsAnnounced) {
    addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"));
    const int a = addPlayer(QStringLiteral("A"), QStringLiteral("One"));
    const int b = addPlayer(QStringLiteral("B"), QStringLiteral("Two"));
    addPair(QStringLiteral("Pair A"), a, b);
    // Holds the same two players in reverse order, so the two captions differ and the title shows
    // which side is which.
    addPair(QStringLiteral("Pair B"), b, a);
    TfrmConfigMatch* w = openWizard();
    w->spFormat->StepUp();
    w->spFormat->StepUp();  // 701
    w->cmdMatchtype->setCurrentIndex(wmPairs);
    EXPECT_EQ(w->spFormat->AsInteger(), 501);
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    pick(w, 0, 1);
    // For pairs the caption is made from the players' names and the header is the name of the
    // pair. The title is built from the captions.
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("A.One-B.Two"));
    EXPECT_EQ(w->txtPlayer1->Header(), QStringLiteral("Pair A"));
    EXPECT_EQ(w->txtMatchtitle->text(), QStringLiteral("A.One-B.Two v B.Two-A.One"));
    w->cmbAutoplay->addItem(QStringLiteral("Level 1"), 7);
    w->cmbAutoplay->setCurrentIndex(1);
    TfrmMain* x = start(w);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->strScore1->GameFormat(), 501);
    EXPECT_EQ(x->strScore1->MatchType, mtDoubles);
    // The first prompt is the confirmation; the question about the starting side comes after it.
    // Only the beginning of the text is compared.
    EXPECT_TRUE(prompts().texts().first().startsWith(QStringLiteral("PLAYING AGINST THE COMPUTER\r\nMens: Pairs 501.")));
    EXPECT_EQ(x->AutoplayImage(), 1);
}

TEST_F(WizardWindowTest, TheLastUsedValuesComeBackAfterAStartButNotAfterCancel) {
    // Both players are in category 1, so the lists have two rows to pick from once Women is
    // chosen.
    addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 1);
    addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"), 1);
    TfrmConfigMatch* w = openWizard();
    w->cmdPlayertype->setCurrentIndex(1);
    w->cmbGametype->setCurrentIndex(1);
    w->spSets->StepUp();
    w->spFormat->StepDown();  // 401
    pick(w, 0, 1);
    // It is the start that stores the values, so it must succeed before the second wizard is
    // opened.
    ASSERT_TRUE(start(w));

    TfrmConfigMatch* again = openWizard();
    EXPECT_EQ(again->cmdPlayertype->currentText(), QStringLiteral("Women"));
    EXPECT_EQ(again->cmbGametype->currentText(), QStringLiteral("Sets"));
    EXPECT_EQ(again->spSets->AsInteger(), 3);
    // Nobody entered these 5 legs: choosing a set match gave them, and they are stored like the
    // values set by hand.
    EXPECT_EQ(again->spLegs->AsInteger(), 5);
    EXPECT_EQ(again->spFormat->AsInteger(), 401);
    EXPECT_EQ(again->labMatchConfig->text(), QStringLiteral("Women: Singles 401. Best of 3 sets, 5 legs. "));

    // Changed and cancelled: the values of the start come back.
    again->cmdMatchtype->setCurrentIndex(wmPremier);
    again->cmdCancel->click();
    flush();
    EXPECT_TRUE(wizards().isEmpty());
    // Reads the stored values directly, so a cancel that wrote them would show here even if the
    // next wizard ignored them.
    TKsmLastUsed stored;
    stored.Load(QStringLiteral("Software\\Ksm"), QStringLiteral("MatchWiz"));
    EXPECT_EQ(stored.FMatchType, wmSingles);
    TfrmConfigMatch* third = openWizard();
    EXPECT_EQ(third->cmdMatchtype->currentText(), QStringLiteral("Singles"));
    EXPECT_EQ(third->spFormat->AsInteger(), 401);
}

TEST_F(WizardWindowTest, CountyPicksWarnOfDifferentTeamTypes) {
    addCounty(QStringLiteral("Kent MA"), 0, 12);
    addCounty(QStringLiteral("Essex MB"), 0, 12);
    addCounty(QStringLiteral("Surrey MA"), 0, 6);  // another option's squad size
    TfrmConfigMatch* w = openWizard();
    w->cmdMatchtype->setCurrentIndex(wmCounty);
    // Only the two entries with a squad of 12, the first county option for men, are listed: Essex
    // in row 0 and Kent in row 1.
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    drive::Click(w->cmdPrintC);
    // With no teams there is nothing to print, so a message takes the place of the menu.
    EXPECT_FALSE(w->mnuPc->isVisible());
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Both teams must be selected before you can print !"));
    prompts().clear();
    pick(w, 1, 0);  // Kent MA v Essex MB
    // One message for two picks: the types can be compared only when the second side is in place.
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().records()[0].text.contains(QStringLiteral("Teams not same type !!")));
    EXPECT_TRUE(prompts().records()[0].text.startsWith(QStringLiteral("Teams: Kent MA-Essex MB\r\n")));
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("Kent MA"));
    EXPECT_EQ(w->txtPlayer1->Header(), QStringLiteral("Kent"));
    // The message is a warning. Both picks stand and the match can still be started.
    EXPECT_TRUE(w->cmdStart->isEnabled());

    drive::Click(w->cmdPrintC);
    EXPECT_TRUE(w->mnuPc->isVisible());
    EXPECT_TRUE(w->mnuPscoresheet->isVisible());
    // Closes the popup, so it is not left open over the controls used next.
    w->mnuPc->hide();

    // The other option lists the county entries of its squad size.
    w->cmbPlayers->setCurrentIndex(1);
    EXPECT_EQ(w->lstPlayer1->count(), 1);
}

TEST_F(WizardWindowTest, AListChangedMessageReloadsBothListsAndReportsAnEmptyListOnce) {
    TfrmConfigMatch* w = openWizard();
    EXPECT_EQ(w->lstPlayer1->count(), 0);
    EXPECT_TRUE(prompts().records().isEmpty());  // quiet while the wizard opens
    addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    // The open wizard has not seen the new player yet. SendMessage returns when the message has
    // been handled, so the lists can be checked at once.
    ksm::SendMessage(w->handle(), KM_PLAYERSCHANGED);
    EXPECT_EQ(w->lstPlayer1->count(), 1);
    EXPECT_EQ(w->lstPlayer2->count(), 1);
    EXPECT_TRUE(prompts().records().isEmpty());
    w->cmdMatchtype->setCurrentIndex(wmCelticCup);
    // Both lists are empty, but the user gets one message and not one for each side.
    ASSERT_EQ(prompts().texts(), QStringList{kEmptyList});
    prompts().clear();
    ksm::SendMessage(w->handle(), KM_CELTICCUPCHANGED);
    EXPECT_EQ(prompts().texts(), QStringList{kEmptyList});
    // KM_ADDPLAYERS opens the register above the wizard, on its kind.
    EXPECT_EQ(ksm::SendMessage(w->handle(), KM_ADDPLAYERS), 0);
    const QList<TfrmRegPl*> opened = TopLevelRegisters();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->Kind(), rkCelticCup);
    // Nothing else closes this window; if it stayed, TopLevelRegisters would find it again later.
    delete opened.first();
}

TEST_F(WizardWindowTest, EveryX01MatchTypeStartsFromTheWizard) {
    for (int i = 0; i < 2; ++i) {
        addPlayer(QStringLiteral("Player"), QStringLiteral("S%1").arg(i));
        // The players of the pairs are added with kUnlisted, so the singles list keeps its two
        // entries and rows 0 and 1 are the same sides in each pass.
        const int a = addPlayer(QStringLiteral("Pa"), QStringLiteral("A%1").arg(i), 0, kUnlisted);
        const int b = addPlayer(QStringLiteral("Pb"), QStringLiteral("B%1").arg(i), 0, kUnlisted);
        addPair(QStringLiteral("Pair %1").arg(i), a, b);
        addFour(QStringLiteral("Four %1").arg(i));
        // A Six Nations team for men has five players. It must appear in that list and stay out of
        // the list of teams of four.
        addFour(QStringLiteral("Nation %1").arg(i), 0, 5);
        addCounty(QStringLiteral("County%1 MA").arg(i), 0, 12);
        addCounty(QStringLiteral("League %1").arg(i), 0, 7, 0, 5);
        addCounty(QStringLiteral("Celtic %1").arg(i), 0, 13, 0, 6);
    }
    struct Case {
        int matchType, gameTypeItem;
        TGameType gameType;
        TMatchType type;
        int legs, sets;
    } cases[] = {
        {wmSingles, 0, gtLegMatch, mtSingles, 0, 0},      {wmSingles, 1, gtSetMatch, mtSingles, 5, 0},
        {wmPairs, 0, gtLegMatch, mtDoubles, 0, 0},        {wmTeamOf4, 0, gtTeam, mtTeam, 17, 0},
        {wmCounty, 1, gtCounty, mtSingles, 5, 12},        {wmSixNations, 0, gtSixNations, mtTeam, 0, 0},
        {wmSuperLeague, 1, gtSuperLeague, mtSingles, 5, 7}, {wmCelticCup, 1, gtCelticCup, mtSingles, 5, 13},
        {wmPremier, 0, gtPremier, mtSingles, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchType);
        prompts().clear();
        TfrmConfigMatch* w = openWizard();
        w->cmdMatchtype->setCurrentIndex(c.matchType);
        // Changed only where the format has not already arrived at the wanted type. Singles played
        // in sets is such a case, after a start played in legs.
        if (c.gameTypeItem != w->cmbGametype->currentIndex()) w->cmbGametype->setCurrentIndex(c.gameTypeItem);
        ASSERT_EQ(w->lstPlayer1->count(), 2);
        pick(w, 0, 1);
        ASSERT_TRUE(w->cmdStart->isEnabled());
        // The ids and the title are read now, because the start deletes the wizard they come from.
        const int left = w->Setup().FSide1Id;
        const int right = w->Setup().FSide2Id;
        const QString title = w->txtMatchtitle->text();
        TfrmMain* x = start(w);
        ASSERT_TRUE(x);
        EXPECT_TRUE(wizards().isEmpty());
        EXPECT_EQ(x->strScore1->GameType, c.gameType);
        EXPECT_EQ(x->strScore2->MatchType, c.type);
        EXPECT_EQ(x->strScore1->BestOfLegs, c.legs);
        // A zero in the table means that the sets are not compared, as with a set match of
        // unlimited sets.
        if (c.sets) {
            EXPECT_EQ(x->strScore1->BestOfSets, c.sets);
        }
        EXPECT_EQ(x->labPlayerL->property("Tag").toInt(), left);
        EXPECT_EQ(x->labPlayerR->property("Tag").toInt(), right);
        EXPECT_EQ(x->Match().MatchTitle, title);
        const int id = x->strScore1->MatchId;
        // Asks the database as well, since the scoring window could show the right type while the
        // stored match has another.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Gametype FROM Matchlog WHERE ID=?"), {id}).toInt(), c.gameType);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Matchtype FROM Matchlog WHERE ID=?"), {id}).toInt(), c.type);
        // Removes the window before the next pass, so that start() can only return the one opened
        // there.
        delete x;
    }
}

TEST_F(WizardWindowTest, MixedCategoriesListTheirPairs) {
    const int a = addPlayer(QStringLiteral("Tom"), QStringLiteral("Hill"), 4);
    const int b = addPlayer(QStringLiteral("Amy"), QStringLiteral("Hill"), 4);
    const int c = addPlayer(QStringLiteral("Sam"), QStringLiteral("Ray"), 4);
    const int d = addPlayer(QStringLiteral("Eve"), QStringLiteral("Ray"), 4);
    const int hills = addPair(QStringLiteral("Hills"), a, b, 4);
    addPair(QStringLiteral("Rays"), c, d, 4);
    TfrmConfigMatch* w = openWizard();
    // Choosing the category is enough: it switches the format to pairs and fills the lists with
    // the pairs of category 4.
    w->cmdPlayertype->setCurrentIndex(4);
    EXPECT_EQ(w->cmdMatchtype->currentText(), QStringLiteral("Pairs"));
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    pick(w, 0, 1);
    EXPECT_EQ(w->Setup().FSide1Id, hills);
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("T.Hill-A.Hill"));
    TfrmMain* x = start(w);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->strScore1->PlayerType, ptMixedYouth);
    // The scoring side knows the two players of the pair and not just the id of the pair; the
    // second one added is the second here.
    EXPECT_EQ(x->strScore1->PairPlayer2, b);
    EXPECT_EQ(CurrentPlayerType, 4);
}

// ---- the main window's New match ------------------------------------------------------------

class NewMatchTest : public MainWindowTest {};

TEST_F(NewMatchTest, AnEmptyRegisterGetsANoticeAndOnePlayerOpensTheWizard) {
    auto w = start();
    QAction* newMatch = w->MenuItem(QStringLiteral("M1_1"));
    ASSERT_TRUE(newMatch->isEnabled());
    // Drops whatever was said while the main window opened, so the notice below is the only text.
    prompts().clear();
    drive::Trigger(newMatch);
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("Before you can start a match you must add 2 or more players to the database.")});
    // The register opens instead, on Singles and without a caller.
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
    auto* reg = qobject_cast<TfrmRegPl*>(w->mdiArea()->subWindowList().first()->widget());
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->Kind(), rkSingles);
    // Zero stands for no caller: opened from the main window, the register has no wizard to tell
    // about changes.
    EXPECT_EQ(reg->CallerWnd(), 0);
    w->CloseChildWindows();
    // The closed windows are deleted through posted events. They must be delivered here, or the
    // list of child windows would not be empty yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w->mdiArea()->subWindowList().isEmpty());

    // One player is enough for the wizard to open in place of the register.
    SeedPlayer(SharedDb(), "John", "Smith", {.Team = 1, .PlayerType = 0});
    // Switched on so that the check below can show that New match switches it off again.
    w->mnuTieBreak->setChecked(true);
    drive::Trigger(newMatch);
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
    // The wizard is itself the child window, so the entry is cast directly. The register above
    // sits inside one and is reached through widget().
    auto* wizard = dynamic_cast<TfrmConfigMatch*>(w->mdiArea()->subWindowList().first());
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Setup match"));
    EXPECT_FALSE(w->mnuTieBreak->isChecked());
    w->CloseChildWindows();
}

// ---- the player register ---------------------------------------------------------------------

TEST_F(WizardWindowTest, AddOpensTheRegisterAboveItAndHearsItsChanges) {
    RegInt(false, QStringLiteral("Settings"), QStringLiteral("TeamTypeIndex"), 2);  // all teams
    const int able = addPlayer(QStringLiteral("Ann"), QStringLiteral("Able"));
    const int baker = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    TfrmConfigMatch* w = openWizard();
    w->cmdMatchtype->setCurrentIndex(wmPairs);
    const auto registers = TopLevelRegisters;
    ASSERT_TRUE(registers().isEmpty());
    w->cmdAddPl->click();
    ASSERT_EQ(registers().size(), 1);
    // Guards the pointer: it becomes null if the register is deleted, and the same variable later
    // takes the second register.
    QPointer<TfrmRegPl> reg = registers().first();
    EXPECT_TRUE(reg->windowFlags() & Qt::WindowStaysOnTopHint);
    // The register keeps the wizard's handle, which is how it can report a change back to it.
    EXPECT_EQ(reg->CallerWnd(), w->handle());
    EXPECT_EQ(reg->Kind(), rkPairs);
    EXPECT_EQ(w->lstPlayer1->count(), 0);

    // A pair saved in the register is in the wizard's list when the save returns.
    for (int id : {able, baker}) {
        for (int i = 0; i < reg->lstPlayers->count(); ++i) {
            QListWidgetItem* item = reg->lstPlayers->item(i);
            // Rows are found by the player's id stored in them, so the test does not depend on how
            // the register sorts.
            if (ItemObjectId(item->data(Qt::UserRole)) != id) continue;
            const QPoint at = reg->lstPlayers->visualItemRect(item).center();
            QTest::mouseClick(reg->lstPlayers->viewport(), Qt::LeftButton, {}, at);
            // The double click puts the player into the pair being made. After the loop both
            // players are in it, and the pair can be saved.
            QTest::mouseDClick(reg->lstPlayers->viewport(), Qt::LeftButton, {}, at);
            break;
        }
    }
    drive::Trigger(reg->cmdSaveA);
    // No events are processed between the save and this check, so the register must have told the
    // wizard before Trigger returned.
    EXPECT_EQ(w->lstPlayer1->count(), 1);
    EXPECT_EQ(w->lstPlayer2->count(), 1);
    // The first register has to go before the message below, or two would be found there.
    delete reg.data();

    // The main window's "Add players and teams" reaches it as KM_ADDPLAYERS.
    w->cmdMatchtype->setCurrentIndex(wmCounty);
    ksm::SendMessage(w->handle(), KM_ADDPLAYERS, 0, 0);
    ASSERT_EQ(registers().size(), 1);
    reg = registers().first();
    EXPECT_EQ(reg->Kind(), rkCounty);
    delete reg.data();
}

// A side label shows the whole of a long team's name: smaller, and on two
// lines where even that is too wide, inside the label, as the team's
// display name above it.
TEST_F(WizardWindowTest, ALongTeamNameShowsWholeOnItsSideLabel) {
    addFour(QStringLiteral("The King's Arms & Co Sint-Niklaas Darts Team"));
    addFour(QStringLiteral("Ålesund & District Darts Club Association"));
    TfrmConfigMatch* w = openWizard();
    drive::Choose(w->cmdMatchtype, int(wmTeamOf4));
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    drive::ClickRow(w->lstPlayer1, 0);
    drive::ClickRow(w->lstPlayer2, 1);
    for (THLabel* side : {w->txtPlayer1, w->txtPlayer2}) {
        SCOPED_TRACE(side->Caption().toStdString());
        // The caption of a team is its name with " Club" added, so the text to fit is longer than
        // the name given to addFour.
        ASSERT_TRUE(side->Caption().endsWith(QStringLiteral(" Club")));
        const QRect room = side->CaptionTextRect();
        const QRect drawn =
            QFontMetrics(side->CaptionPaintFont()).boundingRect(room, side->CaptionFlags(), side->Caption());
        // The rectangle is measured with the font and flags the label paints with. It grows beyond
        // the room when the text does not fit.
        EXPECT_TRUE(room.contains(drawn)) << "needs " << drawn.width() << "x" << drawn.height() << " in "
                                          << room.width() << "x" << room.height();
        // The label may shrink its text to make it fit, but not below 6 points, so that it can
        // still be read.
        EXPECT_GE(side->CaptionPaintFont().pointSizeF(), 6);
        // The header has to fit on one line with two pixels free on each side, hence the 4.
        EXPECT_LE(QFontMetrics(side->HeaderPaintFont()).horizontalAdvance(side->Header()),
                  side->HeaderTextRect().width() - 4);
    }
    // A name too long for one line even at 6 points goes onto two.
    const QString longest = QStringLiteral("Ålesund, Ørsta & Volda District Darts Club Association of Sunnmøre");
    addFour(longest);
    // The team was added while the wizard was open. Going to singles and back reloads the list,
    // which then has three rows.
    drive::Choose(w->cmdMatchtype, int(wmSingles));
    drive::Choose(w->cmdMatchtype, int(wmTeamOf4));
    ASSERT_EQ(w->lstPlayer2->count(), 3);
    // The row is searched by its text, so nothing is assumed about where a name beginning with Å
    // is sorted.
    for (int row = 0; row < 3; ++row)
        if (w->lstPlayer2->item(row)->text().startsWith(QStringLiteral("Ålesund, Ørsta"))) drive::ClickRow(w->lstPlayer2, row);
    ASSERT_EQ(w->txtPlayer2->Caption(), longest + QStringLiteral(" Club"));
    // Word wrap must be on, as this name cannot fit on one line at the smallest size. The check
    // below then covers the height of both lines too.
    EXPECT_TRUE(w->txtPlayer2->CaptionFlags() & Qt::TextWordWrap);
    const QRect room = w->txtPlayer2->CaptionTextRect();
    const QRect drawn = QFontMetrics(w->txtPlayer2->CaptionPaintFont())
                            .boundingRect(room, w->txtPlayer2->CaptionFlags(), w->txtPlayer2->Caption());
    EXPECT_TRUE(room.contains(drawn)) << "needs " << drawn.width() << "x" << drawn.height() << " in " << room.width()
                                      << "x" << room.height();
}
