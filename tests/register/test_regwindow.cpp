// The register window: set-up, kinds, the player list and its filters, the
// team-type and division selectors, the team commands and the attendance page.

#include "RegisterWindowFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmGridView.h"
#include "controls/NumEdit.h"
#include "data/base/drtUtils_Settings.h"
#include "records/drtRegKinds.h"
#include "records/ui/drtAddpl.h"
#include "records/ui/drtTeamName.h"
#include "support/KsmDialogScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Section under which the tests store and read back the window's settings: TeamTypeIndex,
// Filtertype, Div and Impfilter.
const QString kSettings = QStringLiteral("Settings");

} // namespace

// The second argument of open() comes back as the index in cmbPlayerType: 5 is "Mixed Pairs". The
// kind is then changed to triples in the same window, so the menus and the player types must
// follow a change as well as the opening.
TEST_F(RegisterTest, OpensOnItsKindWithEveryKindListed) {
    auto& r = open(rkPairs, 5);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Add players and teams"));
    EXPECT_EQ(comboTexts(r.cmdType), RegisterKindNames());
    EXPECT_EQ(r.cmdType->currentIndex(), rkPairs);
    EXPECT_EQ(r.pgMain->tabText(0), QStringLiteral("Pairs"));
    EXPECT_EQ(r.pgMain->tabText(1), QStringLiteral("Download -Import"));
    EXPECT_EQ(r.pgMain->tabText(2), QStringLiteral("BICC"));
    EXPECT_EQ(r.pgMain->count(), 3);  // the hidden fields are no page of their own
    EXPECT_EQ(comboTexts(r.cmbPlayerType),
              (QStringList{"Mens", "Women", "Boys", "Girls", "Mixed Youth", "Mixed Pairs"}));
    // Mixed pairs list men and women.
    EXPECT_EQ(r.cmbPlayerType->currentIndex(), 5);
    EXPECT_NE(itemOf(r.lstPlayers, smith), nullptr);
    EXPECT_NE(itemOf(r.lstPlayers, jones), nullptr);
    EXPECT_EQ(itemOf(r.lstPlayers, young), nullptr);
    // The number comes from the list itself, so this checks the panel against the list and does
    // not depend on how many players are seeded.
    EXPECT_EQ(StatusPanel(r.stBar, 0)->text(), QStringLiteral("%1 players").arg(r.lstPlayers->count()));
    // Pairs menus are shown for Pairs only.
    EXPECT_TRUE(r.mnuImpPairs->isVisible());
    EXPECT_TRUE(r.mnuImpPairs->isEnabled());
    // Each CSV import's dialog names what it reads (cancelled: nothing read).
    for (const auto& [action, title] : {std::pair{r.mnuImpPairs, "Import pairs from CSV file..."},
                                        std::pair{r.mnuImpCsv, "Import players from CSV file..."}}) {
        // Without clearing, the second pass would find two records and the size check of 1 would
        // fail.
        prompts().clear();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        ASSERT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(prompts().records().first().kind, ksm::PromptRecord::File);
        EXPECT_EQ(prompts().records().first().file.caption, QString::fromLatin1(title));
    }
    EXPECT_FALSE(r.mnuBlindTrip->isVisible());
    choose(r.cmdType, rkTriples);
    EXPECT_FALSE(r.mnuImpPairs->isVisible());
    // mnuPrintPairs is a submenu. QMenu's own isVisible() only tells whether it is popped up; its
    // entry in the parent menu is the menuAction().
    EXPECT_FALSE(r.mnuPrintPairs->menuAction()->isVisible());
    EXPECT_TRUE(r.mnuBlindTrip->isVisible());
    EXPECT_EQ(comboTexts(r.cmbPlayerType), (QStringList{"Men's triples", "Womens triples", "Mixed triples"}));
    drive::ClickTab(r.pgMain, r.tbImport);
    // The button exists only once its page has been shown, so the tab is clicked first and the
    // pointer is checked before use.
    ASSERT_NE(r.cmdDown, nullptr);
    EXPECT_TRUE(r.cmdDown->isEnabled());
}

TEST_F(RegisterTest, CountyFromTheWizardTakesItsTeamSize) {
    // No stored settings: the men's county size would be 12.
    auto& r = open(rkCounty, 0, 6);
    EXPECT_EQ(r.spCounty->value(), 6);
    // The size passed to open(), 6, is also the lowest the spin box accepts.
    EXPECT_EQ(r.spCounty->minimum(), 6);
    EXPECT_EQ(r.spCounty->maximum(), 12);
    EXPECT_EQ(r.cmbTType->currentText(), QStringLiteral("Counties - BICC"));
    EXPECT_FALSE(r.cmbTType->isEnabled());
    EXPECT_EQ(r.txtTeam->text(), QStringLiteral("County"));
    // isVisibleTo(&r) asks whether the control would show if the window did, so the answer does
    // not depend on the window being on screen.
    EXPECT_TRUE(r.cmbDisplay->isVisibleTo(&r));
    EXPECT_FALSE(r.txtDisplay->isVisibleTo(&r));
    EXPECT_TRUE(r.cmbDiv->isVisibleTo(&r));
    // Six slots; the others are hidden in County.
    EXPECT_TRUE(r.txtPlayer[5]->isVisibleTo(&r));
    // Slots count from 0: with a team of six, index 5 is the last one used and index 6 the first
    // one hidden.
    EXPECT_FALSE(r.txtPlayer[6]->isVisibleTo(&r));
    // Men of English counties only (no Scottish division, no other class).
    QList<int> listed = ids(r.lstPlayers);
    // Both lists are sorted because only the membership matters here. A player listed twice would
    // still make them differ.
    std::sort(listed.begin(), listed.end());
    QList<int> expected = kentMen + QList<int>{essexMan};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    // A boys' county of another size.
    choose(r.cmbPlayerType, 2);
    // The size given to open() does not outlast a change of class: 6 becomes 9.
    EXPECT_EQ(r.spCounty->value(), 9);
    EXPECT_TRUE(r.txtDisplay->isVisibleTo(&r));
    EXPECT_FALSE(r.cmbDiv->isVisibleTo(&r));
}

TEST_F(RegisterTest, FilterTextByTeamOrByLastName) {
    // With false as its first argument RegInt writes, with true it reads and the last argument is
    // the default. The value must be stored before open() so that the window starts with county
    // and other teams together.
    RegInt(false, kSettings, QStringLiteral("TeamTypeIndex"), tgAll);
    auto& r = open(rkSingles);
    const int men = scalar(QStringLiteral("SELECT COUNT(*) FROM Players WHERE PlayerType=0")).toInt();
    filter(QStringLiteral("*"));
    EXPECT_EQ(r.lstPlayers->count(), men);
    // No star is needed: the first letters of "Kent" are enough to list that team's men.
    filter(QStringLiteral("Ke"));
    QList<int> listed = ids(r.lstPlayers);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, kentMen);
    // Last-name mode is stored and used at the next run.
    drive::Trigger(r.cmdFilter->menu()->actions().at(1));
    // The default is true, so false can only come from a value that was really stored.
    EXPECT_FALSE(RegBool(true, kSettings, QStringLiteral("Filtertype"), true));
    EXPECT_EQ(r.FSearchField, 1);
    filter(QStringLiteral("*Ke*"));
    listed = ids(r.lstPlayers);
    std::sort(listed.begin(), listed.end());
    // The found IDs are sorted but this list is not, so the fixture must give kelly a lower ID
    // than keane.
    EXPECT_EQ(listed, (QList<int>{kelly, keane}));
    // A double click on the filter lists everyone again (by team).
    QTest::mouseDClick(r.txtFilter, Qt::LeftButton);
    EXPECT_EQ(r.txtFilter->text(), QStringLiteral("*"));
    EXPECT_EQ(r.lstPlayers->count(), men);
}

// Starts with a stored choice of 1, lets Six Nations impose its own team group, then returns to
// singles. The stored 1 must survive both changes; only a choice made in cmbTType itself may
// replace it.
TEST_F(RegisterTest, KindForcesItsTeamGroupWithoutStoringIt) {
    RegInt(false, kSettings, QStringLiteral("TeamTypeIndex"), 1);
    auto& r = open(rkSingles);
    EXPECT_EQ(r.cmbTType->currentText(), QStringLiteral("Counties - BICC"));
    choose(r.cmdType, rkSixNations);
    EXPECT_EQ(r.cmbTType->currentText(), QStringLiteral("Teams and countries"));
    EXPECT_FALSE(r.cmbTType->isEnabled());
    EXPECT_EQ(comboTexts(r.cmbPlayerType), (QStringList{"Mens", "Women"}));
    EXPECT_EQ(r.cmbTeams->findText(QStringLiteral("Kent")), -1);
    // findText gives -1 for a missing text. Index 0 holds the "<select team from list>" entry, so
    // a real team is always above 0.
    EXPECT_GT(r.cmbTeams->findText(QStringLiteral("Rovers")), 0);
    choose(r.cmdType, rkSingles);
    // Leaving the forced kind gives "All", not the stored group 1 the window opened with.
    EXPECT_EQ(r.cmbTType->currentText(), QStringLiteral("All"));
    EXPECT_TRUE(r.cmbTType->isEnabled());
    EXPECT_GT(r.cmbTeams->findText(QStringLiteral("Kent")), 0);
    // The default of -1 keeps a missing key apart from the stored 1.
    EXPECT_EQ(RegInt(true, kSettings, QStringLiteral("TeamTypeIndex"), -1), 1);
    EXPECT_EQ(r.plr[0]->text(), QStringLiteral("First name"));
    EXPECT_FALSE(r.lstSavedTeams->isVisibleTo(&r));
    // The user's own choice of team type is stored.
    choose(r.cmbTType, tgTeams);
    EXPECT_EQ(RegInt(true, kSettings, QStringLiteral("TeamTypeIndex"), -1), 0);
    EXPECT_EQ(r.cmbTeams->findText(QStringLiteral("Kent")), -1);
    EXPECT_EQ(itemOf(r.lstPlayers, kentMen[0]), nullptr);
    EXPECT_NE(itemOf(r.lstPlayers, smith), nullptr);
}

TEST_F(RegisterTest, DivisionChoosesTheCountiesAndTheirPlayers) {
    auto& r = open(rkCounty, 0, 6);
    chooseText(r.cmbDiv, QStringLiteral("Scotland  South"));
    EXPECT_EQ(comboTexts(r.cmbTeams), (QStringList{"<select team from list>", "Ayrshire"}));
    EXPECT_EQ(ids(r.lstPlayers), QList<int>{muir});
    // The division is stored as soon as it is chosen; if nothing had been written, the default -1
    // would come back.
    EXPECT_EQ(RegInt(true, kSettings, QStringLiteral("Div"), -1), 7);
    chooseText(r.cmbDiv, QStringLiteral("Scotland  North"));
    EXPECT_EQ(comboTexts(r.cmbTeams), (QStringList{"<select team from list>", "Aberdeen"}));
    EXPECT_EQ(ids(r.lstPlayers), QList<int>{reid});
    // Choosing a county gives its A and B teams and lists its players.
    chooseText(r.cmbDiv, QStringLiteral("Division 1"));
    chooseText(r.cmbTeams, QStringLiteral("Kent"));
    EXPECT_EQ(comboTexts(r.cmbDisplay), (QStringList{"<select team>", "Kent MA", "Kent MB"}));
    // Choosing a county puts its name into the filter, and that filter narrows the list to the
    // county's players.
    EXPECT_EQ(r.txtFilter->text(), QStringLiteral("Kent"));
    EXPECT_EQ(r.lstPlayers->count(), kentMen.size());
    choose(r.cmbDisplay, 2);
    EXPECT_EQ(r.txtDisplay->text(), QStringLiteral("Kent MB"));
    // Entry 0 is only the prompt "<select team>", so it must empty the display name and not be
    // copied into it.
    choose(r.cmbDisplay, 0);
    EXPECT_TRUE(r.txtDisplay->text().isEmpty());
}

TEST_F(RegisterTest, TeamSizeSpinRelaysTheEditor) {
    auto& r = open(rkSuperLeague);
    EXPECT_EQ(r.spPlayers->value(), 7);
    EXPECT_TRUE(r.txtPlayer[6]->isEnabled());
    EXPECT_FALSE(r.txtPlayer[7]->isEnabled());
    EXPECT_TRUE(r.txtPlayer[7]->isVisibleTo(&r));  // greyed, not hidden
    // One step takes the size from 7 to 8: index 7, the eighth slot, opens and index 8 stays
    // closed.
    r.spPlayers->stepUp();
    EXPECT_TRUE(r.txtPlayer[7]->isEnabled());
    EXPECT_FALSE(r.txtPlayer[8]->isEnabled());
}

TEST_F(RegisterTest, TeamNameCommands) {
    auto& r = open(rkPairs);
    // Nothing chosen.
    drive::Trigger(r.mnuEditTeam);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No team selected !"));
    drive::Trigger(r.mnuDeleteTeam);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No team selected !"));
    // A team with players stays.
    chooseText(r.cmbTeams, QStringLiteral("England"));
    // TeamTag() gives the database ID of the chosen team, not its position in the box.
    EXPECT_EQ(r.TeamTag(), england);
    drive::Trigger(r.mnuDeleteTeam);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete aborted, team in use !"));
    // This is the number of teams the fixture seeds, so a team added there changes it.
    EXPECT_EQ(count(QStringLiteral("Teams")), 8);
    // A team without players goes; the list no longer offers it.
    const int empty = addTeam(QStringLiteral("Zeeland"), QStringLiteral("ZEE"), 0, 0);
    // Zeeland was added while the window was open. Choosing the kind again reloads the team box,
    // so that the new team can be picked.
    choose(r.cmdType, rkPairs);
    chooseText(r.cmbTeams, QStringLiteral("Zeeland"));
    EXPECT_EQ(r.TeamTag(), empty);
    drive::Trigger(r.mnuDeleteTeam);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE ID=?"), {empty}).toInt(), 0);
    EXPECT_EQ(r.cmbTeams->findText(QStringLiteral("Zeeland")), -1);
    EXPECT_EQ(r.cmbTeams->currentIndex(), 0);
    EXPECT_EQ(r.txtFilter->text(), QStringLiteral("*"));
}

TEST_F(RegisterTest, NewTeamFromTheDialogIsChosen) {
    auto& r = open(rkPairs);
    // The script is set before the command is triggered, because it has to be waiting when the
    // dialog appears.
    WhenDialogShows<TfrmNewTeam>([](TfrmNewTeam& dlg) {
        dlg.txtTeamName->setText(QStringLiteral("north sea"));
        dlg.txtShortName->setText(QStringLiteral("NS"));
        dlg.cmdOk->click();
    });
    drive::Trigger(r.mnuAddTeam);
    // The dialog capitalises each word, so "north sea" is looked up as "North Sea". If no row
    // matches, toInt() gives 0 and the next check stops the test.
    const int id = scalar(QStringLiteral("SELECT ID FROM Teams WHERE Name='North Sea'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(r.cmbTeams->currentText(), QStringLiteral("North Sea"));
    EXPECT_EQ(r.TeamTag(), id);
}

TEST_F(RegisterTest, NameCaseCommandsRewriteEveryName) {
    // Only the first and last names are changed, not Name. The stored "John SMITH" checked below
    // therefore has to be rebuilt from these two fields.
    ExecSql(db, QStringLiteral("UPDATE Players SET FirstName='john', LastName='smith' WHERE ID=?"), {smith});
    auto& r = open(rkSingles);
    r.txtFilter->setText(QStringLiteral("Eng"));
    drive::Trigger(r.mnuCase);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Players WHERE ID=?"), {smith}).toString(),
              QStringLiteral("John SMITH"));
    EXPECT_EQ(r.txtFilter->text(), QStringLiteral("*"));
    EXPECT_TRUE(texts(r.lstPlayers).contains(QStringLiteral("SMITH, John - England")));
    drive::Trigger(r.mnuUpper);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Players WHERE ID=?"), {smith}).toString(),
              QStringLiteral("JOHN SMITH"));
    // In spite of its name, the command keeps the initials large: "JOHN SMITH" from the step
    // before becomes "John Smith".
    drive::Trigger(r.mnuLower);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Players WHERE ID=?"), {smith}).toString(),
              QStringLiteral("John Smith"));
}

TEST_F(RegisterTest, QuickAddIsForTeamKindsAndReloadsTheList) {
    auto& r = open(rkSingles);
    r.cmdAddpl->click();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Not available in selected mode !"));
    EXPECT_TRUE(r.findChildren<TfrmAddpl*>().isEmpty());

    choose(r.cmdType, rkTeamOf4);
    chooseText(r.cmbTeams, QStringLiteral("Wales"));
    r.cmdAddpl->click();
    // The dialog is found as a child of the window. The click returns while it is still open, so
    // the test fills it in directly and needs no dialog script.
    const auto dialogs = r.findChildren<TfrmAddpl*>();
    ASSERT_EQ(dialogs.size(), 1);
    TfrmAddpl* add = dialogs.first();
    // The dialog keeps the register's window handle, which is where its notice of a saved player
    // goes.
    EXPECT_EQ(add->FCallerWnd, r.handle());
    EXPECT_EQ(add->cmbTeams->currentText(), QStringLiteral("Wales"));
    const int before = r.lstPlayers->count();
    add->txtFirst->setText(QStringLiteral("Gareth"));
    add->txtLast->setText(QStringLiteral("Price"));
    add->cmdSave->click();
    // The dialog's notice reloaded the register's list at once.
    EXPECT_EQ(r.lstPlayers->count(), before + 1);
    EXPECT_TRUE(texts(r.lstPlayers).contains(QStringLiteral("Price, Gareth - Wales")));
}

TEST_F(RegisterTest, AttendanceIsShownSummedAndStored) {
    ExecSql(db, QStringLiteral("INSERT INTO Attendance (Day1, Day2, Venue) VALUES (10, 20, 'Old Hall')"));
    auto& r = open(rkSingles);
    drive::ClickTab(r.pgMain, r.tbBicc);
    ASSERT_NE(r.num1, nullptr);
    EXPECT_EQ(r.num1->iValue(), 10);
    EXPECT_EQ(r.memVenue->toPlainText(), QStringLiteral("Old Hall"));
    EXPECT_EQ(r.num3->iValue(), 30);
    // The fields are emptied and then typed into with real key events. The sum must follow the
    // typing, 120 + 95 = 215, before anything is saved.
    r.num1->setText(QString());
    QTest::keyClicks(r.num1, QStringLiteral("120"));
    r.num2->setText(QString());
    QTest::keyClicks(r.num2, QStringLiteral("95"));
    EXPECT_EQ(r.num3->iValue(), 215);
    r.memVenue->setPlainText(QStringLiteral("Town Hall"));
    r.cmdSaveAtt->click();
    // Still one row: saving overwrites the stored attendance and does not add a second record.
    EXPECT_EQ(count(QStringLiteral("Attendance")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM Attendance")).toInt(), 120);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day2 FROM Attendance")).toInt(), 95);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Venue FROM Attendance")).toString(), QStringLiteral("Town Hall"));
}

// The pages besides the editor get their controls as they are first shown,
// by a click on their tab or by the keys: the controls are in place at once
// (shown, laid out on the page, the stored choices on them), the window
// keeps its size, and a second showing makes nothing again.
TEST_F(RegisterTest, OtherPagesAreWholeWhenFirstShown) {
    // False selects the second filter mode, so mnuImp2 must be checked and mnuImp1 not when the
    // import page is made. It has to be stored before the window opens.
    WriteRegBool(kSettings, QStringLiteral("Impfilter"), false);
    ExecSql(db, QStringLiteral("INSERT INTO Attendance (Day1, Day2, Venue) VALUES (3, 4, 'Hall')"));
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "by the keys" : "by a click");
        // Each pass ends with Day1 at 5, so it is set back to 3 for the sum of 7 expected below.
        ExecSql(db, QStringLiteral("UPDATE Attendance SET Day1 = 3"));
        w = OpenRegisterWindow(nullptr, caller.handle(), 0, 0, rkSingles);
        TfrmRegPl& r = *w;
        QApplication::processEvents();
        const QSize size = r.window()->size();
        // The Right key moves on by one tab only, so the pages must be reached in tab order:
        // editor, import, BICC.
        const auto reach = [&](QWidget* page) {
            if (byKeys)
                QTest::keyClick(r.pgMain->tabBar(), Qt::Key_Right);
            else
                drive::ClickTab(r.pgMain, page);
            // Inside a lambda a failed ASSERT leaves only the lambda; the test itself goes on.
            ASSERT_EQ(r.pgMain->currentWidget(), page);
        };
        const auto inPlace = [&](QWidget* page, QWidget* control) {
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
            // The position is mapped to the page, since a control may sit inside other containers.
            // A control that was never laid out shows up as an empty rectangle or one outside the
            // page.
            const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
            EXPECT_FALSE(at.isEmpty()) << control->objectName().toStdString();
            EXPECT_TRUE(page->rect().contains(at)) << control->objectName().toStdString();
        };

        reach(r.tbImport);
        for (QWidget* control : QList<QWidget*>{r.cmdDown, r.cmdSaveD, r.cmdCheck, r.txtImpfilter, r.cmdImpFilter,
                                                r.strImp, r.stBar2})
            inPlace(r.tbImport, control);
        EXPECT_FALSE(r.prgImport->isVisible());
        EXPECT_FALSE(r.mnuImp1->isChecked());
        EXPECT_TRUE(r.mnuImp2->isChecked());
        QTest::mouseDClick(r.txtImpfilter, Qt::LeftButton);
        EXPECT_EQ(r.txtImpfilter->text(), QStringLiteral("*"));

        reach(r.tbBicc);
        for (QWidget* control : QList<QWidget*>{r.num1, r.num2, r.memVenue, r.cmdSaveAtt})
            inPlace(r.tbBicc, control);
        // num3 is left out of the list above because it stays hidden, yet it still carries the sum
        // 3 + 4 = 7.
        EXPECT_FALSE(r.num3->isVisible());
        EXPECT_EQ(r.num3->iValue(), 7);
        EXPECT_EQ(r.memVenue->toPlainText(), QStringLiteral("Hall"));
        EXPECT_EQ(r.window()->size(), size);

        // Back and again: the same controls, the attendance read again.
        QLineEdit* const saturday = r.num1;
        ExecSql(db, QStringLiteral("UPDATE Attendance SET Day1 = 5"));
        drive::ClickTab(r.pgMain, r.tbEditor);
        drive::ClickTab(r.pgMain, r.tbBicc);
        EXPECT_EQ(r.num1, saturday);
        EXPECT_EQ(r.num3->iValue(), 9);
        EXPECT_EQ(r.tbBicc->findChildren<QPlainTextEdit*>().size(), 1);
        // The window is removed so that the next pass opens one whose pages have not been shown
        // yet.
        delete w.data();
    }
}

TEST_F(RegisterTest, EditorEditsTurnYellowWhileFocused) {
    auto& r = open(rkSingles);
    r.txtPlayer[0]->setFocus();
    QApplication::processEvents();
    // Some platforms give no keyboard focus to a test window. The colour depends on focus, so the
    // test is skipped there and does not fail.
    if (!r.txtPlayer[0]->hasFocus()) GTEST_SKIP() << "no focus on this platform";
    EXPECT_EQ(r.txtPlayer[0]->palette().color(QPalette::Base), QColor(0xFF, 0xE8, 0xA3));
    r.txtPlayer[1]->setFocus();
    QApplication::processEvents();
    EXPECT_NE(r.txtPlayer[0]->palette().color(QPalette::Base), QColor(0xFF, 0xE8, 0xA3));
    EXPECT_EQ(r.txtPlayer[1]->palette().color(QPalette::Base), QColor(0xFF, 0xE8, 0xA3));
}
