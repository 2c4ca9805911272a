// Leagues: the league record on a fresh database, and the "Super League"
// window with its dialog driven through their controls.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDrive.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/ui/drtListsUi.h"
#include "tournament/league/store/drtLeagueobj.h"
#include "tournament/league/ui/drtLeague.h"
#include "tournament/league/ui/drtLeagueconf.h"
#include "support/KsmDialogScript.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

#include <functional>

namespace {

// Drives the league record, the league window and its edit dialog on a test database, and checks
// the outcome in the controls and with SQL on the Leagues table. Rows that a test wants listed go
// in before window() is called, because the list is filled when the window is shown and rebuilt
// after a save or a delete. onDialog has to set the script before the menu action that opens the
// dialog. leagueItems and choose work on w, so window() must have run before them.
class LeaguesTest : public KsmCompetitionDbTest {
protected:
    // Turns null by itself when the window is destroyed, so TearDown never deletes a window twice.
    QPointer<TfrmLeague> w;

    void TearDown() override {
        // The window is deleted before the base class cleans up, in reverse order of their making.
        // For a test that opened no window the pointer is null and the delete does nothing.
        delete w.data();
        KsmCompetitionDbTest::TearDown();
    }
    TfrmLeague& window() {
        w = ShowLeagueWindow(nullptr);
        return *w;
    }
    // The dialog is driven by `drive` instead of running modally.
    void onDialog(std::function<void(TfrmLeagueconf&)> drive) { AnswerEveryDialog<TfrmLeagueconf>(prompts(), std::move(drive)); }
    // A county is a row of Teams with County = 1, and its ID is what the County column of a league
    // holds.
    int county(const char* name) {
        return ScalarSql(db, QStringLiteral("SELECT ID FROM Teams WHERE Name = ? AND County = 1"),
                         {QString::fromUtf8(name)}, 0)
            .toInt();
    }
    int addLeague(const QString& name, int countyId, const QString& date) {
        KsmQuery q(db);
        // The fixed values are found again by the edit test: 3 in the dialog's spin box and 'x' in
        // the row after saving. The date comes from the caller because the list shows the newest
        // league first.
        q.run(QStringLiteral("INSERT INTO Leagues (Name, Divisions, County, dDate, Extra) VALUES (?, 3, ?, ?, 'x')"),
              {name, countyId, date});
        return static_cast<int>(q.lastInsertId());
    }
    QStringList leagueItems() {
        QStringList items;
        for (int i = 0; i < w->cmbLeague->count(); ++i) items << w->cmbLeague->itemText(i);
        return items;
    }
    void choose(const QString& text) {
        // The text has to be in the list, since findText gives -1 for an unknown one.
        drive::Choose(w->cmbLeague, w->cmbLeague->findText(text));
    }
    int leagues() { return ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Leagues")).toInt(); }
};

TEST_F(LeaguesTest, TheRecordLoadsSavesAndDeletes) {
    TKsmLeague league(db);
    league.Clear();
    EXPECT_EQ(league.FDivisions, 1);
    EXPECT_FALSE(league.Load(42));  // missing: cleared
    EXPECT_EQ(league.FId, 0);
    league.FName = QStringLiteral("Kent Super League");
    league.FDivisions = 4;
    league.FCounty = county("Kent");
    league.FExtra = QStringLiteral("kept");
    // Save(0) inserts a row and returns its new ID. Save with that ID updates the row and returns
    // the same ID, which is why the table still counts one league further down.
    const int id = league.Save(0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(league.Save(id), id);  // the same row again

    TKsmLeague loaded(db);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FName, QStringLiteral("Kent Super League"));
    EXPECT_EQ(loaded.FDivisions, 4);
    EXPECT_EQ(loaded.FCounty, county("Kent"));
    EXPECT_EQ(loaded.FExtra, QStringLiteral("kept"));
    EXPECT_TRUE(loaded.FDate.isValid());  // the database's now
    EXPECT_EQ(leagues(), 1);

    // A name of 61 characters makes Save throw instead of returning 0. The stored row stays, so
    // the Delete after it still has something to remove.
    league.FName = QString(61, QLatin1Char('x'));
    EXPECT_THROW(league.Save(id), DbError);
    EXPECT_TRUE(league.Delete(id));
    EXPECT_EQ(leagues(), 0);
    EXPECT_EQ(TKsmLeague(QSqlDatabase()).Save(0), 0);  // no connection: nothing
}

TEST_F(LeaguesTest, TheListShowsTheNewestLeagueFirstAndEditOnlyWithALeagueChosen) {
    // Inserted oldest first, so the expected list order is not the order of insertion.
    addLeague(QStringLiteral("Old League"), 0, QStringLiteral("2024-01-05 10:00:00"));
    addLeague(QStringLiteral("New League"), 0, QStringLiteral("2026-03-01 10:00:00"));
    TfrmLeague& f = window();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Super League"));
    EXPECT_EQ(leagueItems(), (QStringList{QStringLiteral("<select league from list>"), QStringLiteral("New League"),
                                          QStringLiteral("Old League")}));
    // Entry 0 is the prompt and no league, so there is nothing to edit: mnuEd is off here, comes
    // on with a league and goes off again with the prompt.
    EXPECT_EQ(f.cmbLeague->currentIndex(), 0);
    EXPECT_FALSE(f.mnuEd->isEnabled());
    EXPECT_FALSE(f.cmbDivision->isEnabled());
    choose(QStringLiteral("Old League"));
    EXPECT_TRUE(f.mnuEd->isEnabled());
    choose(QStringLiteral("<select league from list>"));
    EXPECT_FALSE(f.mnuEd->isEnabled());
}

TEST_F(LeaguesTest, ANewLeagueSavedTwiceBeforeTheDialogClosesIsOneRow) {
    TfrmLeague& f = window();
    QString status;
    // The script captures locals by reference, which holds because it runs within the Trigger call
    // below.
    onDialog([&](TfrmLeagueconf& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Create - Edit Super League"));
        EXPECT_EQ(d.cmbTeams->itemText(0), QStringLiteral("<select county (optional)>"));
        EXPECT_EQ(d.cmbTeams->currentIndex(), 0);
        d.txtLname->setText(QStringLiteral("Kent League"));
        d.spDivs->setValue(3);
        d.cmdSavel->click();
        // The values change between the two saves, so the row must end with 5 and Kent. A dialog
        // that forgot the ID of its first save would insert a second row here.
        d.spDivs->setValue(5);
        d.cmbTeams->setCurrentIndex(d.cmbTeams->findText(QStringLiteral("Kent")));
        d.cmdSavel->click();
        // Read while the script runs, since the dialog need not exist after it has closed.
        status = StatusPanel(d.stBar, 0)->text();
        d.cmdOk->click();
    });
    drive::Trigger(f.mnuNewL);
    EXPECT_EQ(status, QStringLiteral("Saved: Kent League"));
    EXPECT_EQ(leagues(), 1);
    // Both columns are joined into one text, so a single query checks them: 5, a slash and the ID
    // of Kent.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Divisions || '/' || County FROM Leagues")).toString(),
              QStringLiteral("5/%1").arg(county("Kent")));
    // The list is rebuilt with the new league chosen.
    EXPECT_EQ(f.cmbLeague->currentText(), QStringLiteral("Kent League"));
}

TEST_F(LeaguesTest, ClosingWithoutSavingReturnsNothingAndReloadsNothing) {
    TfrmLeague& f = window();
    addLeague(QStringLiteral("Added Elsewhere"), 0, QStringLiteral("2026-01-01 00:00:00"));
    TKsmLeague probe(db);
    onDialog([](TfrmLeagueconf& d) {
        d.txtLname->setText(QStringLiteral("Never Saved"));
        d.cmdOk->click();
    });
    // ID 0 opens the dialog for a new league, and 0 comes back because nothing was saved. The same
    // script then answers the dialog opened from the menu.
    EXPECT_EQ(EditLeague(probe, 0), 0);
    drive::Trigger(f.mnuNewL);
    EXPECT_EQ(f.cmbLeague->count(), 1);  // not reloaded: the row added meanwhile is not listed
    // This is the row inserted by SQL above; the typed name reached the table in neither run.
    EXPECT_EQ(leagues(), 1);
}

TEST_F(LeaguesTest, ABlankNameIsRefused) {
    TfrmLeague& f = window();
    onDialog([](TfrmLeagueconf& d) {
        // Blanks instead of an empty text, so a plain test for emptiness would not be enough to
        // refuse the name.
        d.txtLname->setText(QStringLiteral("   "));
        d.cmdSavel->click();
        // The refused save leaves the dialog open, so it still has to be closed here.
        d.cmdOk->click();
    });
    drive::Trigger(f.mnuNewL);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Save aborted, league name can not be blank !"));
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(leagues(), 0);
}

TEST_F(LeaguesTest, EditingChangesTheChosenLeague) {
    const int id = addLeague(QStringLiteral("Essex League"), county("Essex"), QStringLiteral("2026-01-01 00:00:00"));
    TfrmLeague& f = window();
    choose(QStringLiteral("Essex League"));
    onDialog([](TfrmLeagueconf& d) {
        EXPECT_EQ(d.txtLname->text(), QStringLiteral("Essex League"));
        EXPECT_EQ(d.spDivs->value(), 3);
        EXPECT_EQ(d.cmbTeams->currentText(), QStringLiteral("Essex"));
        d.txtLname->setText(QStringLiteral("Essex Premier"));
        d.cmdSavel->click();
        d.cmdOk->click();
    });
    drive::Trigger(f.mnuEd);
    EXPECT_EQ(leagues(), 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name || '/' || Extra FROM Leagues WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Essex Premier/x"));  // Extra carried along
    EXPECT_EQ(f.cmbLeague->currentText(), QStringLiteral("Essex Premier"));
}

TEST_F(LeaguesTest, ALeagueWhoseCountyWasDeletedOpensWithNoCountyAndSavesNone) {
    // No team has the ID 99999, so the league points at a county that does not exist.
    const int id = addLeague(QStringLiteral("Lost County"), 99999, QStringLiteral("2026-01-01 00:00:00"));
    TfrmLeague& f = window();
    choose(QStringLiteral("Lost County"));
    // Starts at 0 so that the check for -1 fails if the script never runs.
    int shown = 0;
    onDialog([&](TfrmLeagueconf& d) {
        shown = d.cmbTeams->currentIndex();
        d.cmdSavel->click();
        d.cmdOk->click();
    });
    drive::Trigger(f.mnuEd);
    // Index -1 means that nothing is selected, neither a county nor the prompt at 0. Saving in
    // that state writes 0, so the dangling 99999 is gone after one save.
    EXPECT_EQ(shown, -1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT County FROM Leagues WHERE ID = ?"), {id}).toInt(), 0);
}

TEST_F(LeaguesTest, DeletingAsksAndRebuildsTheListWithThePromptChosen) {
    addLeague(QStringLiteral("Keep"), 0, QStringLiteral("2025-01-01 00:00:00"));
    addLeague(QStringLiteral("Drop"), 0, QStringLiteral("2026-01-01 00:00:00"));
    TfrmLeague& f = window();
    choose(QStringLiteral("Drop"));
    prompts().answerButton(1);  // "Cancel"
    drive::Trigger(f.mnuDel);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete selected league ?"));
    EXPECT_EQ(prompts().records().last().buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("Cancel")}));
    EXPECT_EQ(leagues(), 2);
    prompts().answerButton(0);  // "Yes"
    drive::Trigger(f.mnuDel);
    EXPECT_EQ(leagues(), 1);
    EXPECT_EQ(leagueItems(), (QStringList{QStringLiteral("<select league from list>"), QStringLiteral("Keep")}));
    EXPECT_EQ(f.cmbLeague->currentIndex(), 0);
    // With the prompt chosen nothing is asked.
    prompts().clear();
    // The records were cleared just before, as the two earlier questions would otherwise still be
    // in the list.
    drive::Trigger(f.mnuDel);
    EXPECT_TRUE(prompts().records().isEmpty());
}

} // namespace
