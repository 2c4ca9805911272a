// The WDF tables in the tournament window: result clicks award points, the
// "WDF Tables" page, the assignment dialog and the sorted standings window.
#include "tournamentwindow/DrawPlayFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"
#include "support/KsmPdfTools.h"
#include "support/KsmPrintedRows.h"
#include "excelexport/XlsxReadBack.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Program.h"
#include "records/ui/drtTeamName.h"
#include "tournament/wdf/WdfTables_Rules.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"
#include "tournament/roundrobin/RoundRobinRules.h"
#include "tournament/wdf/ui/drtDraw_WdfTables.h"
#include "tournament/roundrobin/ui/drtSortRR.h"
#include "tournament/wdf/ui/drtWdftables.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QHeaderView>
#include <QDesktopServices>
#include <QFile>
#include <QPrinter>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// The helpers work from two sides: some go straight to the database through a store, others drive
// the window as a user would. A test can so prepare data behind the page's back and check in the
// database what a click has stored.
class WdfWindowTest : public DrawPlayTest {
protected:
    // The print services and the program's printer are shared by the whole process, so they are
    // put back before the next test. An empty file name ends the printing to a file.
    void TearDown() override {
        ksm::setPrintServices(nullptr);
        ksm::programPrinter().setOutputFileName(QString());
        DrawPlayTest::TearDown();
    }
    // Meant for INSERT statements, since the result is the id of the row just added.
    int exec(const QString& sql, const QVariantList& values) {
        KsmQuery q(db);
        q.run(sql, values);
        return static_cast<int>(q.lastInsertId());
    }
    int team(const QString& name, int county = 0) {
        return SeedTeam(db, {.Name = name, .Shortname = name, .County = county});
    }
    int table(int kind, const QString& title) { return TWdfTablesDbStore(db).InsertTable(title, kind); }
    // Gives -1 when the table has no line for the country, so a missing line is not mistaken for 0
    // points.
    int value(int wdfId, int teamId, TWdfColumn c) {
        const auto l = TWdfTablesDbStore(db).LoadLine(wdfId, teamId);
        return l ? l->Value(c) : -1;
    }
    TWdfTablesPage& page(TfrmDraw& w) {
        drive::ClickTab(w.pg1, w.tbTab);
        return *w.wdfTables;
    }
    // The table is looked up by its id, so the choice depends neither on its title nor on its
    // place in the list.
    void choose(TWdfTablesPage& p, int wdfId) { drive::Choose(p.cmbTables, FindWdfComboItem(p.cmbTables, wdfId)); }
    // "Add row" from the grid's right-click menu, on the cell of `row`.
    void addRow(TWdfTablesPage& p, int row) {
        QMenu* menu = drive::ContextMenu(p.strWDFt, p.Grid.index(row, 0));
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(menu);
        drive::ClickMenuItem(menu, p.mnuAddR);
    }
    // A double click on the country of that name in the floating panel.
    void insertCountry(TWdfTablesPage& p, const QString& name) {
        const QList<QListWidgetItem*> found = p.lstWdfTeams->findItems(name, Qt::MatchExactly);
        // Ends the helper when nothing is found, because first() must not be called on an empty
        // list.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        drive::DoubleClickItem(p.lstWdfTeams, found.first());
    }
};

TEST_F(WdfWindowTest, ResultClicksAwardPointsIntoTheLinkedTable) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8, 0, 5);
    const int eng = team(QStringLiteral("England")), wal = team(QStringLiteral("Wales"));
    const int a = addPlayer(QStringLiteral("Al"), QStringLiteral("Ash")), b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Birch"));
    // The suffix picks the singles column: B sends the points of England's player to S2, while the
    // A of Wales's player belongs to S1.
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = ?, Suf = 'B' WHERE ID = ?"), {eng, a});
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = ?, Suf = 'A' WHERE ID = ?"), {wal, b});
    addDrawRow(tid, 0, true, a);
    addDrawRow(tid, 0, false, b);
    const int w = table(wkMen, QStringLiteral("Men"));
    TWdfTablesDbStore(db).InsertLine(w, eng, 1);
    TWdfTablesDbStore(db).InsertLine(w, wal, 2);
    // The link has to be in place before a result is clicked, as it decides which table receives
    // the points.
    ASSERT_TRUE(TWdfTablesDbStore(db).SetTournamentTable(tid, w));
    // Each place's points are ten times its match number: 10 quarter finals, 50 semi finals.
    ExecSql(db, QStringLiteral("UPDATE WDFPoints SET PosPoints = Matchnum * 10 WHERE TournamentId = ?"), {tid});
    TfrmDraw* win = newWindow();
    open(*win, QStringLiteral("Cup"));
    answerMenu(0, 3, 1);
    clickResult(*win->drawPage->drSheet, 0, a);
    EXPECT_EQ(value(w, eng, wcS2), 50);  // reached the semi finals (Matchnum 5)
    // The beaten side stays at 0. A missing line would give -1, so this also shows that Wales is
    // still in the table.
    EXPECT_EQ(value(w, wal, wcS1), 0);
    // A points column changed by hand is written again even when the dialog is cancelled.
    ExecSql(db, QStringLiteral("UPDATE WdfLines SET S2 = 1 WHERE Team = ?"), {eng});
    AnswerEveryDialog<QDialog>(prompts(), [](QDialog&) { return int(QDialog::Rejected); });
    clickResult(*win->drawPage->drSheet, 0, a);
    // S2 was set to 1 by hand, so 50 can only come from a new write by the second click.
    EXPECT_EQ(value(w, eng, wcS2), 50);
}

TEST_F(WdfWindowTest, PageLoadsTotalsPositionsAndLooks) {
    const int w = table(wkMen, QStringLiteral("Men 26"));
    TWdfTablesDbStore s(db);
    const int a = team(QStringLiteral("A")), b = team(QStringLiteral("B")), c = team(QStringLiteral("C")),
              d = team(QStringLiteral("D"));
    // The lines are numbered 4, 6, 8 and 9 so that loading the table has gaps to close.
    s.InsertLine(w, a, 4);
    s.InsertLine(w, b, 6);
    s.InsertLine(w, c, 8);
    s.InsertLine(w, d, 9);
    // The points are spread over S1, P1 and TKo, so the totals come out right only if the sum runs
    // across all kinds of column.
    s.SetLinePoints(w, a, wcS1, 10);
    s.SetLinePoints(w, b, wcS1, 20);
    s.SetLinePoints(w, c, wcP1, 20);
    s.SetLinePoints(w, d, wcTKo, 30);
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    EXPECT_TRUE(p.cmbTables->isEnabled());
    choose(p, w);
    ASSERT_EQ(p.Grid.RowCount(), 4);
    EXPECT_EQ(p.Grid.ColumnCount(), 12);
    EXPECT_FALSE(p.strWDFt->verticalHeader()->isVisibleTo(p.strWDFt)) << "the country is the line's heading";
    QStringList pos;
    // Column 0 is the country, column 10 the total and column 11 the position.
    for (int r = 0; r < 4; ++r) pos << p.Grid.Text(r, 0) + p.Grid.Text(r, 10) + ":" + p.Grid.Text(r, 11);
    // The rows stay in line order and are not sorted by rank. D leads with 30, B and C share
    // second place with 20, and A is fourth because two countries stand level above it.
    EXPECT_EQ(pos, (QStringList{"A10:4", "B20:2", "C20:2", "D30:1"}));
    EXPECT_EQ(s.LoadLine(w, d)->Line, 4);  // renumbered on loading
    // 0 bold red; a positive value bold navy on yellow.
    const TKsmCellStyle zero = p.Grid.CellStyle(0, 2);
    // Colour and font are optional parts of a style, so they are checked before they are
    // dereferenced.
    ASSERT_TRUE(zero.Foreground && zero.Font);
    EXPECT_EQ(*zero.Foreground, QColor(Qt::red));
    EXPECT_TRUE(zero.Font->bold());
    const TKsmCellStyle pts = p.Grid.CellStyle(0, 1);
    EXPECT_EQ(*pts.Foreground, QColor(0, 0, 128));
    EXPECT_EQ(*pts.Background, QColor(Qt::yellow));
    // A row without a country gets no total and no position.
    ASSERT_NO_FATAL_FAILURE(addRow(p, 3));
    ASSERT_EQ(p.Grid.RowCount(), 5);
    // The totals are worked out before the ranking because the positions are derived from them.
    p.ComputeWdfTotals(0);
    p.RankWdfTable();
    EXPECT_EQ(p.Grid.Text(4, 11), QString());
    // An edited cell is stored, totalled and ranked.
    drive::TypeInCell(p.strWDFt, p.Grid.index(0, 9), QStringLiteral("25"));
    EXPECT_EQ(value(w, a, wcTKo), 25);
    // A had 10 in S1 and now has 25 in TKo. Its 35 passes D's 30, which moves it from fourth place
    // to first.
    EXPECT_EQ(p.Grid.Text(0, 10), QStringLiteral("35"));
    EXPECT_EQ(p.Grid.Text(0, 11), QStringLiteral("1"));
}

TEST_F(WdfWindowTest, ARefreshTickWaitsWhileACellIsEdited) {
    const int w = table(wkMen, QStringLiteral("Men"));
    const int a = team(QStringLiteral("A"));
    TWdfTablesDbStore(db).InsertLine(w, a, 1);
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    choose(p, w);
    // The points are written past the page, so the grid can show 40 only after it has loaded the
    // table again.
    TWdfTablesDbStore(db).SetLinePoints(w, a, wcS1, 40);
    const QModelIndex cell = p.Grid.index(0, 2);
    p.strWDFt->setCurrentIndex(cell);
    p.strWDFt->edit(cell);
    // The timer's handler is called directly, so the test does not have to wait for the interval
    // to run out.
    p.timWdfTimer();
    EXPECT_EQ(p.Grid.Text(0, 1), QStringLiteral("0"));  // skipped: the editor stays
    // Closes the editor with nothing typed. The current cell then moves away and waiting events
    // run, so that the next tick finds no cell being edited.
    p.strWDFt->closePersistentEditor(cell);
    p.strWDFt->setCurrentIndex(p.Grid.index(0, 0));
    QApplication::processEvents();
    p.timWdfTimer();
    EXPECT_EQ(p.Grid.Text(0, 1), QStringLiteral("40"));
}

TEST_F(WdfWindowTest, NewRenameAndDeleteTables) {
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    EXPECT_FALSE(p.cmbTables->isEnabled());
    // The answer is queued before the menu is used, because the prompt opens and closes within
    // that call.
    prompts().answerInput(true, QStringLiteral("Youth cup"));
    drive::ChooseFromMenu(p.cmdNewT, p.mnuNewY);
    // One entry of the list is not a table, so the first table makes the count 2, and deleting it
    // brings the count back to 1.
    ASSERT_EQ(p.cmbTables->count(), 2);
    EXPECT_EQ(p.cmbTables->currentText(), QStringLiteral("Youth cup"));
    EXPECT_TRUE(p.cmdAddTeams->isEnabled());
    // The id is kept because the title changes below, and because the store is asked for the table
    // again after it has been deleted.
    const int id = p.SelectedTable();
    EXPECT_EQ(TWdfTablesDbStore(db).LoadTable(id)->Playertype, wkYouth);
    EXPECT_EQ(p.Grid.Header(1), QStringLiteral("Boy\r\nRR"));
    // The input box is cancelled this time, so the count must stay at 2.
    prompts().answerInput(false, QString());
    drive::ChooseFromMenu(p.cmdNewT, p.mnuNewM);  // cancelled: nothing new
    EXPECT_EQ(p.cmbTables->count(), 2);
    prompts().answerInput(true, QStringLiteral("Renamed"));
    drive::ChooseFromMenu(p.cmdEdWdf, p.mnuEdWdf);
    EXPECT_EQ(p.cmbTables->currentText(), QStringLiteral("Renamed"));
    EXPECT_EQ(TWdfTablesDbStore(db).LoadTable(id)->Title, QStringLiteral("Renamed"));
    // The timer runs only while the box is checked and a table is chosen:
    // the new table is chosen in the list, which loads it.
    EXPECT_FALSE(p.chkAuto->isEnabled());
    choose(p, id);
    ASSERT_FALSE(p.chkAuto->isChecked());
    drive::Click(p.chkAuto);
    ASSERT_TRUE(p.chkAuto->isChecked());
    EXPECT_TRUE(p.timWdf->isActive());
    // The interval is in milliseconds, so the table is loaded again once a minute.
    EXPECT_EQ(p.timWdf->interval(), 60000);
    // Button 0 is the one that confirms the deletion.
    prompts().answerButton(0);
    drive::ChooseFromMenu(p.cmdEdWdf, p.mnuDelWdf);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete \"Renamed\" ?"));
    EXPECT_FALSE(TWdfTablesDbStore(db).LoadTable(id));
    // Deleting the table must stop the timer even though the box stays checked, as there is
    // nothing left to load.
    EXPECT_FALSE(p.timWdf->isActive());
    EXPECT_FALSE(p.cmdEdWdf->isEnabled());
    EXPECT_EQ(p.cmbTables->count(), 1);
    // Without a table the box cannot be clicked and the timer stays off.
    EXPECT_TRUE(p.chkAuto->isChecked());
    EXPECT_FALSE(p.chkAuto->isEnabled());
    EXPECT_FALSE(p.timWdf->isActive());
}

TEST_F(WdfWindowTest, CountriesGoInByDoubleClickAndDropAndLeaveByDelete) {
    const int w = table(wkWomen, QStringLiteral("Women"));
    const int a = team(QStringLiteral("Aland")), b = team(QStringLiteral("Belize"));
    // Avon is seeded with county 1, which must keep it out of the panel of countries.
    team(QStringLiteral("Avon"), 1);
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    choose(p, w);
    drive::Click(p.cmdAddTeams);
    EXPECT_TRUE(p.panTeams->isVisible());
    QStringList names;
    for (int i = 0; i < p.lstWdfTeams->count(); ++i) names << p.lstWdfTeams->item(i)->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Aland")));
    EXPECT_FALSE(names.contains(QStringLiteral("Avon")));
    insertCountry(p, QStringLiteral("Aland"));   // the empty first row takes it
    insertCountry(p, QStringLiteral("Belize"));  // every row full: one appended
    EXPECT_EQ(p.Grid.RowCount(), 2);
    EXPECT_EQ(TWdfTablesDbStore(db).LoadLine(w, b)->Line, 2);
    // A country that has gone into the table leaves the panel, so it cannot be picked there twice.
    EXPECT_EQ(p.lstWdfTeams->findItems(QStringLiteral("Aland"), Qt::MatchExactly).size(), 0);
    EXPECT_FALSE(p.strWDFtDragDrop(2, a, QStringLiteral("Aland")));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Team exists in grid !"));
    // Removing the first country moves the second up, on its line.
    prompts().answerButton(0);
    // The click makes the first row current, and the Delete key then acts on that row.
    drive::ClickCell(p.strWDFt, p.Grid.index(0, 0));
    drive::Key(p.strWDFt, Qt::Key_Delete);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete Aland from table ?"));
    EXPECT_EQ(p.Grid.RowCount(), 1);
    EXPECT_EQ(TWdfTablesDbStore(db).LoadLine(w, b)->Line, 1);
    ASSERT_NO_FATAL_FAILURE(addRow(p, 0));
    EXPECT_TRUE(p.strWDFtDragDrop(2, a, QStringLiteral("Aland")));
    EXPECT_EQ(TWdfTablesDbStore(db).LoadLine(w, a)->Line, 2);
    EXPECT_EQ(TWdfTablesDbStore(db).LoadLine(w, b)->Line, 1);
}

TEST_F(WdfWindowTest, ANewCountryNeedsNameAndShortName) {
    const int w = table(wkMen, QStringLiteral("Men"));
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    choose(p, w);
    drive::Click(p.cmdAddTeams);
    // The count is taken first and compared afterwards, so the test does not depend on how many
    // teams the database starts with.
    const int before = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Teams")).toInt();
    const auto answer = [](const QString& name, const QString& shortName, bool ok) {
        // This must be set up before the button is clicked, because the click returns only after
        // the dialog has closed. The names are captured by value, as the lambda runs after this
        // function has returned.
        WhenDialogShows<TfrmNewTeam>([=](TfrmNewTeam& d) {
            d.txtTeamName->setText(name);
            d.txtShortName->setText(shortName);
            if (ok) drive::Click(d.cmdOk);
            else d.reject();
        });
    };
    // Leaving the dialog with blank names ends in the message about blank names, and no team is
    // added.
    answer(QString(), QString(), false);
    drive::Click(p.cmdAddTwdf);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: Save aborted. Blank teamnames not allowed !"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Teams")).toInt(), before);
    answer(QStringLiteral("Zeeland"), QStringLiteral("ZEE"), true);
    drive::Click(p.cmdAddTwdf);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Teams")).toInt(), before + 1);
    // The new country shows up in the panel at once, without the page being opened again.
    EXPECT_EQ(p.lstWdfTeams->findItems(QStringLiteral("Zeeland"), Qt::MatchExactly).size(), 1);
}

TEST_F(WdfWindowTest, AssigningRoundRobinsAndTournaments) {
    const int women = table(wkWomen, QStringLiteral("Women"));
    const int youth = table(wkYouth, QStringLiteral("Youth"));
    const int rr = exec(QStringLiteral("INSERT INTO RoundRobin (Title) VALUES ('Girls')"), {});
    // The type is passed as an index of the combo box, so the entries there must stand in the
    // order of the type numbers. Index 0 means that no type is chosen.
    const auto save = [&](int type, int wdfId) {
        AnswerEveryDialog<TfrmAssignWdf>(prompts(), [=](TfrmAssignWdf& d) {
            d.show();  // the runner stands in for the modal run, which shows the dialog
            d.cmbWdfType->setCurrentIndex(type);
            d.SelectWdfTable(wdfId);
            drive::Click(d.cmdSaveAsA);
            drive::Click(d.cmdSaveAsA);  // twice: harmless
        });
        AssignRoundRobinToWdf(rr);
    };
    // Girls' singles only has a place in a youth table, so the women's table is refused and no
    // link is stored.
    save(wtGirlsSingles, women);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Save aborted. Round Robin type does not match WDF table selected !"));
    EXPECT_EQ(TWdfTablesDbStore(db).FindTableOfRoundRobin(rr), 0);
    save(wtGirlsSingles, youth);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Save ok !"));
    EXPECT_EQ(TWdfTablesDbStore(db).FindTableOfRoundRobin(rr), youth);
    EXPECT_EQ(TWdfTablesDbStore(db).RoundRobinWdfType(rr), 4);
    // The table is valid here and only the type is missing, which is enough to stop the save.
    save(0, youth);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Save aborted. Both Round Robin type and WDF table must be selected !"));
    AssignRoundRobinToWdf(0);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Round Robin not selected !"));

    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    // The tournament is linked to the youth table first, so that the dialog has something to
    // select when it opens.
    TWdfTablesDbStore(db).SetTournamentTable(tid, youth);
    AssignTournamentToWdf(0);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No tournament loaded !"));
    TfrmDraw* win = newWindow();
    EXPECT_FALSE(win->cmdWdf->isEnabled());
    open(*win, QStringLiteral("Cup"));
    ASSERT_TRUE(win->cmdWdf->isEnabled());
    // Both start with values that fail the checks below, so the test cannot pass if the dialog
    // never opens.
    int preselected = -1;
    bool typeShown = true;
    AnswerEveryDialog<TfrmAssignWdf>(prompts(), [&](TfrmAssignWdf& d) {
        preselected = d.cmbTables->currentData().toInt();
        // isHidden() tells whether the box itself was hidden, so it gives the right answer even
        // before the dialog is on screen.
        typeShown = !d.cmbWdfType->isHidden();
        d.show();
        d.SelectWdfTable(women);
        drive::Click(d.cmdSaveAsA);
    });
    drive::Click(win->cmdWdf);
    EXPECT_EQ(preselected, youth);
    EXPECT_FALSE(typeShown);
    // Saving replaces the old link: the tournament moves from the youth table to the women's.
    EXPECT_EQ(TWdfTablesDbStore(db).TournamentTable(tid), women);
}

TEST_F(WdfWindowTest, StandingsWindowSortsAndSavesPoints) {
    const int youth = table(wkYouth, QStringLiteral("Youth 26"));
    const int eng = team(QStringLiteral("England")), wal = team(QStringLiteral("Wales"));
    TWdfTablesDbStore(db).InsertLine(youth, eng, 1);
    TWdfTablesDbStore(db).InsertLine(youth, wal, 2);
    const int a = addPlayer(QStringLiteral("Al"), QStringLiteral("Ash")), b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Birch"));
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = ? WHERE ID = ?"), {eng, a});
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = ? WHERE ID = ?"), {wal, b});
    const int rr = exec(QStringLiteral("INSERT INTO RoundRobin (Title) VALUES ('Boys')"), {});
    TRoundRobinRules g;
    g.SetPlayers(3);
    g.SetWonPoints(2);
    g.RoundRobinId = rr;
    g.Group = 2;
    g.AddPlayer(QStringLiteral("Al Ash"), a, 0);
    g.AddPlayer(QStringLiteral("Bo Birch"), b, 0);
    g.SetResult(1, 2, 3, 1);  // Bo beats Al
    // The round robin has no table yet, so its button is off. The link is stored next and the
    // window is asked for again, because the button is expected to follow the link as it stands at
    // that moment.
    TfrmSortRR* unlinked = ShowGroupStandings(area.get(), g, QStringLiteral("Boys"));
    EXPECT_FALSE(unlinked->cmdWdf->isEnabled());
    TWdfTablesDbStore(db).AssignRoundRobin(youth, rr, wtBoysSingles);
    TfrmSortRR* s = ShowGroupStandings(area.get(), g, QStringLiteral("Boys"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Boys-Group 2"));
    // The group has room for 3 players, but only the two that were added are listed.
    ASSERT_EQ(s->Grid.RowCount(), 2);
    EXPECT_EQ(s->Grid.Text(0, 1), QStringLiteral("Bo Birch"));
    EXPECT_EQ(s->Grid.Text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(s->Grid.Text(1, 9), QStringLiteral("2"));
    EXPECT_FALSE(s->strGrid->verticalHeader()->isVisibleTo(s->strGrid)) << "the places stand in column 0 alone";
    EXPECT_EQ(s->Grid.Header(2), QStringLiteral("FOR"));
    ASSERT_TRUE(s->cmdWdf->isEnabled());
    drive::Click(s->cmdWdf);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Points successfully saved to table \"Youth 26\"\nPlease reload the "
                                                   "WDF table to view the update (if loaded)."));
    // The points of boys' singles go to S1 and the bonus to S2. Wales is first and gets the bonus
    // of 3, while England, beaten in the only match, gets 0.
    EXPECT_EQ(value(youth, wal, wcS1), 1);
    EXPECT_EQ(value(youth, wal, wcS2), 3);
    EXPECT_EQ(value(youth, eng, wcS2), 0);
    // The type and the kind of the table are changed under the open window. Girls' singles has no
    // columns in a table of kind 1, so nothing is saved, and the message is the one used for
    // countries that are not found.
    s->GridTag = wtGirlsSingles;
    ExecSql(db, QStringLiteral("UPDATE Wdf SET Playertype = 1 WHERE ID = ?"), {youth});
    drive::Click(s->cmdWdf);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No points saved to table \"Youth 26\"\nCountries not found in table !"));
    // The window was opened while the table still existed, so the table has to be looked up again
    // on each click.
    TWdfTablesDbStore(db).DeleteTable(youth);
    drive::Click(s->cmdWdf);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("WDF table not found !"));
}

// The leg difference reads in the standings as in the group's cross table:
// "+5" for a player ahead, "0" level, "-5" behind; its colour follows it.
TEST_F(WdfWindowTest, StandingsShowTheLegDifferenceAsTheCrossTableDoes) {
    TRoundRobinRules g;
    g.SetPlayers(3);
    g.SetWonPoints(2);
    g.Group = 1;
    g.AddPlayer(QStringLiteral("Al Ash"), 1, 0);
    g.AddPlayer(QStringLiteral("Bo Birch"), 2, 0);
    g.AddPlayer(QStringLiteral("Cy Cole"), 3, 0);
    g.SetResult(1, 2, 5, 0);  // Al 5-0 Bo
    g.SetResult(1, 3, 3, 3);  // Al 3-3 Cy
    // Bo is in both 5-0 results, once on each side, so they cancel out to 0. The 3-3 changes
    // nobody's difference, which leaves one player 5 ahead and one 5 behind.
    g.SetResult(2, 3, 5, 0);  // Bo 5-0 Cy
    TfrmSortRR* s = ShowGroupStandings(area.get(), g, QStringLiteral("Open"));
    ASSERT_EQ(s->Grid.RowCount(), 3);
    QStringList shown;
    for (int r = 0; r < 3; ++r) {
        const QString name = s->Grid.Text(r, 1);
        // The standings are sorted but the cross table keeps its slots, so the two are matched by
        // the player's name.
        for (int slot = 1; slot <= 3; ++slot)
            if (g.Cells(0, slot) == name) {
                EXPECT_EQ(s->Grid.Text(r, 4), g.Cells(g.ColLD(), slot)) << name.toStdString();
            }
        shown << s->Grid.Text(r, 4);
        const QColor pen = s->Grid.index(r, 4).data(Qt::ForegroundRole).value<QColor>();
        // Red goes with a leading minus sign only, so a level "0" is blue like a positive
        // difference.
        EXPECT_EQ(pen, s->Grid.Text(r, 4).startsWith(QLatin1Char('-')) ? QColor(Qt::red) : QColor(Qt::blue));
    }
    EXPECT_EQ(shown, (QStringList{"+5", "0", "-5"}));
}

// Long names with accents and "&" are shown whole in the standings, and so
// are the totals in their columns.
TEST_F(WdfWindowTest, StandingsShowLongNamesWhole) {
    TRoundRobinRules g;
    g.SetPlayers(3);
    g.SetWonPoints(2);
    g.Group = 1;
    g.AddPlayer(QStringLiteral("Chloé Marie-Thérèse Dubois-Lefèvre"), 1, 0);
    g.AddPlayer(QStringLiteral("Yuri Aleksandrovich Vasnetsov & Sons"), 2, 0);
    g.AddPlayer(QStringLiteral("Åsa Østergård-Ødegaard"), 3, 0);
    // The results fill the columns of totals, so that numbers are measured as well as names.
    g.SetResult(1, 2, 3, 1);
    g.SetResult(2, 3, 3, 2);
    TfrmSortRR* s = ShowGroupStandings(area.get(), g, QStringLiteral("League & Cup"));
    // Waiting layout and resize events must run first, or the cells would be measured before they
    // have their final widths.
    QApplication::processEvents();
    ASSERT_EQ(s->Grid.RowCount(), 3);
    fits::SaveShot(s, QStringLiteral("sorted-standings"));
    for (int r = 0; r < s->Grid.RowCount(); ++r)
        for (int c = 0; c < s->Grid.ColumnCount(); ++c) {
            // A hidden column has no width to show its text in, so it is left out.
            if (s->strGrid->isColumnHidden(c)) continue;
            EXPECT_TRUE(fits::CellFits(s->strGrid, s->Grid.index(r, c)))
                << "row " << r << " column " << c << ": " << s->Grid.Text(r, c).toStdString();
        }
}

// "Print" puts the standings on the program's printer (here a PDF file)
// under the window's caption, after the print dialog.
TEST_F(WdfWindowTest, StandingsWindowPrintsItsGrid) {
    // Replaces the real print dialog with scripted answers. The reference is kept to set the
    // answer for the first click.
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString file = tempPath(QStringLiteral("standings.pdf"));
    printer.setOutputFileName(file);
    TRoundRobinRules g;
    g.SetPlayers(3);
    g.SetWonPoints(2);
    g.Group = 1;
    g.AddPlayer(QStringLiteral("Al Ash"), 1, 0);
    g.AddPlayer(QStringLiteral("Bo Birch"), 2, 0);
    g.SetResult(1, 2, 3, 1);
    TfrmSortRR* s = ShowGroupStandings(area.get(), g, QStringLiteral("Girls"));
    ASSERT_TRUE(s->cmdPrint->isEnabled());
    // Only the first dialog is cancelled, and it must leave no file. The second click has no
    // answer queued and goes on to print.
    services.answerDialog(false);
    drive::Click(s->cmdPrint);
    EXPECT_FALSE(QFile::exists(file));
    drive::Click(s->cmdPrint);
    ASSERT_GT(QFile(file).size(), 0);
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // The text checks are skipped when pdftotext gives no output, so the test does not depend on
    // that tool.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Girls-Group 1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Bo Birch"))) << text.toStdString();
    }
    // One printed row for each listed row, in the window's order, and nothing more.
    QList<int> shown;
    // Hidden columns are not expected on paper, so only the visible ones are compared.
    for (int c = 0; c < s->Grid.ColumnCount(); ++c)
        if (!s->strGrid->isColumnHidden(c)) shown << c;
    ExpectPrintedRowsAsListed(file, s->Grid, shown, ProductLine());
}

// The open WDF table on the program's printer (a PDF file) under its title,
// and to a workbook that is read back; both wait for a table.
TEST_F(WdfWindowTest, WdfTablePrintsAndGoesToExcel) {
    ksm::installScriptedPrintServices();
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString file = tempPath(QStringLiteral("wdf.pdf"));
    printer.setOutputFileName(file);
    const int w = table(wkMen, QStringLiteral("Men ranking"));
    TWdfTablesDbStore(db).InsertLine(w, team(QStringLiteral("Iceland")), 1);
    TWdfTablesDbStore(db).InsertLine(w, team(QStringLiteral("Faroe Islands")), 2);
    TWdfTablesDbStore(db).InsertLine(w, team(QStringLiteral("Trinidad & Tobago")), 3);
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    // Both buttons stay off until a table is chosen, as there is nothing to print or export before
    // that.
    EXPECT_FALSE(p.cmdPrintWdf->isEnabled());
    EXPECT_FALSE(p.cmdWdfExcel->isEnabled());
    choose(p, w);
    ASSERT_TRUE(p.cmdPrintWdf->isEnabled());
    ASSERT_TRUE(p.cmdWdfExcel->isEnabled());
    drive::Click(p.cmdPrintWdf);
    ASSERT_GT(QFile(file).size(), 0);
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Men ranking"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Iceland"))) << text.toStdString();
    }
    // One printed row for each listed country, in the page's order, and
    // nothing more; the heading wraps onto two lines ("RR Bonus points").
    ASSERT_EQ(p.Grid.RowCount(), 3);
    // Only the country column is compared, and the 2 allows for the heading of two lines.
    ExpectPrintedRowsAsListed(file, p.Grid, {0}, ProductLine(), 2);
    OpenedFiles opened;
    // The page opens the finished workbook as a file address. This handler catches it and notes
    // the path, so no spreadsheet program starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    drive::Click(p.cmdWdfExcel);
    // The handler has to be removed before the local object behind it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files.first(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // The totals and positions must reach the workbook as plain values and not as formulas.
    EXPECT_FALSE(sheet.anyFormula);
    QStringList texts;
    for (const XlsxCell& c : sheet.cells) texts << c.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Iceland"))) << texts.join(QLatin1Char('|')).toStdString();
    win->close();
}

// The open WDF table's workbook, read back through openpyxl, names each
// country as the table does, one named with digits ("1880") too.
TEST_F(WdfWindowTest, TheWorkbookKeepsCountriesNamedWithDigitsAsNames) {
    const int w = table(wkMen, QStringLiteral("Men ranking"));
    // A name made of digits is the risky case, because a writer that judges by the text alone
    // would store it as a number.
    TWdfTablesDbStore(db).InsertLine(w, team(QStringLiteral("1880")), 1);
    TWdfTablesDbStore(db).InsertLine(w, team(QStringLiteral("Iceland")), 2);
    TfrmDraw* win = newWindow();
    TWdfTablesPage& p = page(*win);
    choose(p, w);
    ASSERT_EQ(p.Grid.RowCount(), 2);
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    drive::Click(p.cmdWdfExcel);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    // openpyxl reports "s" for a cell that holds text, and this is the type expected in the
    // country column.
    ExpectSheetShowsGrid(ReadWithOpenpyxl(opened.files.first()), p.Grid, 0, QStringLiteral("s"));
    win->close();
}

}  // namespace
