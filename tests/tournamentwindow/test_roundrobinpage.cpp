// The Round Robin page of the tournament window on a fresh competition
// database: creating round robins of both layouts through the settings
// dialog, filling them from the pool's messages, by drops and at random,
// results, edits, deletes and the name styles, with the stored rows checked.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDrive.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "match/KmMessages.h"
#include "platform/KsmDragPayload.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/roundrobin/ui/drtDlgRR.h"
#include "tournament/ui/drtDraw.h"
#include "tournament/entries/ui/drtTourplayer.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>

#include "controls/NumEdit.h"
#include "controls/valuespin.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <memory>

namespace {

// The tests fill this by position: title, groups, players per group, best of, rounds. {"League",
// 2, 6, 5, 2} is two groups of six, best of 5, over two rounds, so a new field belongs at the end.
struct NewSettings {
    QString title = QStringLiteral("Club night");
    int groups = 1, players = 4, bestOf = 5, rounds = 1;
};

// Gives each test a seeded database and the steps the tests share: opening a page, creating a
// round robin through its dialog, sending entrants as the pool does, and counting stored rows.
class RoundRobinPageTest : public KsmCompetitionDbTest {
protected:
    // Windows opened by newPage, deleted in TearDown. A QPointer turns null when its window is
    // destroyed earlier, and deleting null does nothing.
    QList<QPointer<TfrmDraw>> windows;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        // The players seeded below belong to team 1. OR IGNORE lets the row be there already.
        ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO Teams (ID, Name, Shortname) VALUES (1, 'No Team', '')"));
        // Player ids 1 to 12 are also the entrant ids the tests pass to add, and id 5 is shown as
        // "P5 L5".
        for (int id = 1; id <= 12; ++id)
            SeedPlayer(db, QStringLiteral("P%1").arg(id), QStringLiteral("L%1").arg(id),
                       {.Id = id, .Team = 1, .PlayerType = 0});
    }
    void TearDown() override {
        // The pool and the windows go before the base class's TearDown, since the pages work on
        // the database that the base class provides.
        CloseTournamentPool();
        for (const QPointer<TfrmDraw>& w : windows) delete w.data();
        windows.clear();
        KsmCompetitionDbTest::TearDown();
    }
    // The page belongs to its window, which the fixture deletes; a test must not delete the page
    // itself. Each call opens one more window.
    TRoundRobinPage* newPage() {
        auto* w = new TfrmDraw;
        windows << w;
        w->show();
        return w->rrPage;
    }
    // "New" answered with the settings, OK.
    void createRR(TRoundRobinPage* p, const NewSettings& s) {
        // The settings are copied into the handler, so it does not depend on the temporary that
        // callers pass in.
        AnswerEveryDialog<TfrmDlgRR>(prompts(), [s](TfrmDlgRR& d) {
            d.txtTitle->setText(s.title);
            d.spGroups->setValue(s.groups);
            // The box starts at one round, so n rounds take n - 1 steps. This comes before the
            // players are set because the rounds decide the players' limit: 32 for one round, 72
            // for two.
            for (int r = 1; r < s.rounds; ++r) d.spRounds->StepUp();
            d.spMaxPlayers->setValue(s.players);
            d.spBestOf->setValue(s.bestOf);
            return int(QDialog::Accepted);
        });
        p->cmdNewRR->click();
    }
    // The condition and the table name are pasted into the statement, while the values are bound
    // to its question marks in order. A condition of "1" counts the whole table.
    int rows(const QString& where, const QVariantList& values = {}, const char* table = "RoundRobinPoints") {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), where), values);
    }
    // The pool's double click: the message to the page's window.
    void add(TRoundRobinPage* p, int id) {
        auto* w = qobject_cast<TfrmDraw*>(p->window());
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(w);
        // The message is handled before the call returns, so tests can check grids and rows on the
        // next line.
        ksm::SendMessage(w->handle(), KM_ADDTOROUNDROBIN, 0, id);
    }
    // No real drag takes over the data here, so the caller has to own it for as long as the page
    // reads it.
    static std::unique_ptr<QMimeData> poolDrag(int id) {
        return std::unique_ptr<QMimeData>(ksm::MakeDragMimeData({ksm::DragKind::PoolEntry, id, 10, {}}));
    }
    static QStringList menuTexts(QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << a->text();
        return out;
    }
};

TEST_F(RoundRobinPageTest, StartsWithNothingShown) {
    TRoundRobinPage* p = newPage();
    // The one entry is the placeholder text; real round robins start at index 1. An id of 0 means
    // that none is shown.
    EXPECT_EQ(p->cmbRR->count(), 1);
    EXPECT_EQ(p->cmbRR->currentText(), QStringLiteral("<select Round Robin from list>"));
    EXPECT_EQ(p->ShownId(), 0);
    EXPECT_TRUE(p->cmdNewRR->isEnabled());
    for (QToolButton* b : {p->cmdEditRR, p->cnmdRefreshRR, p->cmdAddPlRR, p->cmdRndRR, p->cmdPrintRR, p->mnuPrevRR})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Asks about the button relative to its page, so the answer does not depend on whether the
    // page's tab is in front.
    EXPECT_FALSE(p->cmdListWinners->isVisibleTo(p));
}

TEST_F(RoundRobinPageTest, SingleRoundLayoutStoresAndPlacesTheCrossTables) {
    TRoundRobinPage* p = newPage();
    // Two groups of four, best of 4, one round: the even number allows draws, and one round
    // selects the cross tables instead of standings with an order of play.
    createRR(p, {QStringLiteral("Tuesday"), 2, 4, 4, 1});
    const int id = p->ShownId();
    ASSERT_GT(id, 0);
    const TRoundRobinData d = LoadRoundRobinRow(id);
    EXPECT_EQ(d.Groups, 2);
    EXPECT_EQ(d.BestOf, 4);
    EXPECT_EQ(d.PtsDraw, 1);  // best of an even number: draws count
    ASSERT_EQ(p->Groups().size(), 2);
    EXPECT_EQ(p->SortButtons().size(), 2);
    EXPECT_EQ(p->OopButtons().size(), 2);
    EXPECT_TRUE(p->MultiGroups().isEmpty());
    TRoundRobin* g1 = p->Groups()[0];
    TRoundRobin* g2 = p->Groups()[1];
    EXPECT_EQ(g1->objectName(), QStringLiteral("RRGroup1"));
    EXPECT_EQ(g1->y(), 34);
    // The groups are stacked with a gap of 18 pixels, so the second one's place depends on the
    // height of the first.
    EXPECT_EQ(g2->y(), g1->y() + g1->height() + 18);
    EXPECT_TRUE(g1->Draw());
    EXPECT_EQ(g1->DrawPoints(), 1);
    EXPECT_EQ(p->SortButtons()[0]->x(), g1->x() + g1->width() + 1);
    // Group labels and the "All groups" entry go with several groups; the single group created
    // next has no labels.
    EXPECT_EQ(p->GroupLabels().size(), 2);
    EXPECT_EQ(p->FormatLabel()->text(), QStringLiteral("Best of 4 legs"));
    EXPECT_EQ(menuTexts(p->mnuRRgroup),
              (QStringList{QStringLiteral("Group 1"), QStringLiteral("Group 2"), QStringLiteral("All groups")}));
    EXPECT_TRUE(p->cmdAddPlRR->isEnabled());
    EXPECT_TRUE(p->cmdEditRR->isEnabled());

    // Best of 5 counts no draws and stores no draw points.
    createRR(p, {QStringLiteral("Wednesday"), 1, 4, 5, 1});
    EXPECT_EQ(LoadRoundRobinRow(p->ShownId()).PtsDraw, 0);
    EXPECT_FALSE(p->Groups()[0]->Draw());
    EXPECT_TRUE(p->GroupLabels().isEmpty());
    EXPECT_EQ(menuTexts(p->mnuRRgroup), (QStringList{QStringLiteral("Group 1"), QStringLiteral("All groups")}));
    // Created later, it stands directly below the placeholder, ahead of "Tuesday".
    EXPECT_EQ(p->cmbRR->itemText(1), QStringLiteral("Wednesday"));

    // Chosen again from the list: one group, no "All groups".
    p->ReloadRoundRobinList();
    // Reloading the list also clears the page, so a round robin has to be chosen again before its
    // grids can be used.
    EXPECT_TRUE(p->Groups().isEmpty());
    // Each list entry carries the id of its round robin as item data.
    ASSERT_TRUE(p->ChooseRoundRobin(p->cmbRR->itemData(1).toInt()));
    EXPECT_EQ(menuTexts(p->mnuRRgroup), (QStringList{QStringLiteral("Group 1")}));
}

// A name longer than the rules' 200 pixels widens the name column on the
// screen, and the group's buttons move along beside the grid.
TEST_F(RoundRobinPageTest, ALongNameWidensItsColumnAndTheButtonsFollow) {
    const QString longName = QStringLiteral("Anne-Sophie Müller-Lüdenscheidt-Featherstonehaugh & Co");
    // Id 13 is the first one free after the twelve players of the fixture.
    SeedPlayer(db, {.Id = 13, .Name = longName, .FirstName = "Anne-Sophie", .LastName = QStringLiteral("Müller"), .Team = 1,
                    .PlayerType = 0});
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Tuesday"), 1, 4, 5, 1});
    ASSERT_EQ(p->Groups().size(), 1);
    TRoundRobin* g = p->Groups()[0];
    // Measured before any name is entered, as the base for the growth checked below.
    const int narrow = g->width();
    EXPECT_EQ(g->columnWidth(0), 200 + g->GridLineWidth()) << "the rules' width while the names are short";
    add(p, 1);
    add(p, 13);
    // The name's own width plus 19 pixels beside it. The column has to be wider than this sum, or
    // the end of the name would be cut off.
    const int need = 19 + g->fontMetrics().horizontalAdvance(longName);
    EXPECT_GT(g->columnWidth(0), need) << "the whole name and its slot number";
    EXPECT_EQ(g->ColWidth(0), 200) << "the prints keep the rules' width";
    // The grid grows by just what the name column gained: its new width less the 200 pixels and
    // the grid line it had at first. Any other difference would mean that further columns had
    // changed.
    EXPECT_EQ(g->width(), narrow + g->columnWidth(0) - 200 - g->GridLineWidth());
    EXPECT_EQ(p->SortButtons()[0]->x(), g->x() + g->width() + 1);
    EXPECT_EQ(p->OopButtons()[0]->x(), p->SortButtons()[0]->x());
}

TEST_F(RoundRobinPageTest, MultiRoundLayoutPutsStandingsBesideTheOrderOfPlay) {
    TRoundRobinPage* p = newPage();
    // isVisible, used on the titles below, is true only when every parent is shown too, so the
    // page's tab must be in front.
    drive::ClickTab(windows.last()->pg1, windows.last()->tbRR);  // built while the page is on the screen
    createRR(p, {QStringLiteral("League"), 2, 6, 5, 2});
    ASSERT_EQ(p->MultiGroups().size(), 2);
    ASSERT_EQ(p->OrderGrids().size(), 2);
    EXPECT_TRUE(p->Groups().isEmpty());
    // This layout has one order-of-play button for the page, where the cross tables have one for
    // each group.
    EXPECT_EQ(p->OopButtons().size(), 1);
    TRoundRobinMulti* s = p->MultiGroups()[0];
    TRoundRobinOOP* o = p->OrderGrids()[0];
    EXPECT_EQ(s->objectName(), QStringLiteral("RRGroupMM1"));
    EXPECT_EQ(o->objectName(), QStringLiteral("RROOP1"));
    EXPECT_EQ(o->x(), s->x() + s->width() + 1);
    EXPECT_EQ(o->y(), s->y());
    EXPECT_EQ(s->Title(), QStringLiteral("League - Group 1"));
    EXPECT_EQ(o->Title(), QStringLiteral("Order of play - Best of 5 legs"));
    // Walks both grids of each group. Standings carry the round robin's title and group number,
    // while the order of play carries the format, which is the same for both groups.
    for (int n = 0; n < 2; ++n)
        for (TCustomRoundRobin* grid : {static_cast<TCustomRoundRobin*>(p->MultiGroups()[n]),
                                        static_cast<TCustomRoundRobin*>(p->OrderGrids()[n])}) {
            EXPECT_TRUE(grid->TitleLabel()->isVisible()) << grid->objectName().toStdString();
            EXPECT_EQ(grid->TitleLabel()->text(), grid->objectName().startsWith(QStringLiteral("RROOP"))
                                                      ? QStringLiteral("Order of play - Best of 5 legs")
                                                      : QStringLiteral("League - Group %1").arg(n + 1));
        }
    EXPECT_EQ(s->Maxplayers(), 6);

    // The pool's double click places entrants group by group and stores them.
    for (int id = 1; id <= 7; ++id) add(p, id);
    EXPECT_EQ(s->PlayerCount(), 6);
    EXPECT_EQ(p->MultiGroups()[1]->PlayerCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Groupnum=2 AND Player=7 AND Line=1"), {p->ShownId()},
                   "RoundRobinLines"),
              1);
    // Entrant 3 is already in group 1. Group 2 still has room, so a refusal can only come from the
    // check for duplicates.
    add(p, 3);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Aborting. Player exists in Round Robin !"));

    // Reloaded: the lines come back and the order of play is made.
    const int id = p->ShownId();
    // The id was read beforehand because reloading empties the page.
    p->ReloadRoundRobinList();
    ASSERT_TRUE(p->ChooseRoundRobin(id));
    EXPECT_EQ(p->MultiGroups()[0]->PlayerCount(), 6);
    EXPECT_GT(p->OrderGrids()[0]->MatchCount(), 0);
}

TEST_F(RoundRobinPageTest, PoolMessagesFillTheFirstGroupWithRoom) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Full"), 2, 3, 5, 1});
    const int id = p->ShownId();
    for (int e = 1; e <= 6; ++e) add(p, e);
    EXPECT_EQ(p->Groups()[0]->PlayerCount(), 3);
    EXPECT_EQ(p->Groups()[1]->PlayerCount(), 3);
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Groupnum=2 AND Player=4 AND Line=1"), {id}, "RoundRobinLines"), 1);
    EXPECT_TRUE(p->cmdRndRR->isEnabled());
    add(p, 7);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Operation aborted, Round Robin is full !"));
    // The refused seventh entrant must leave no row behind: two groups of three are six lines.
    EXPECT_EQ(rows(QStringLiteral("RRid=?"), {id}, "RoundRobinLines"), 6);
}

TEST_F(RoundRobinPageTest, ThePoolListsTheRestAndPlacesItsDoubleClicks) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Pool"), 1, 4, 5, 1});
    add(p, 1);
    add(p, 2);
    EXPECT_FALSE(p->cmdRndRR->isEnabled());  // fewer than 3 entrants
    // Opens the pool for the round robin on the page; its id is handed over, so that entrants
    // already placed can be left out.
    p->cmdAddPlRR->click();
    TfrmTourplayers* pool = TournamentPool();
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->Tag, 10);
    EXPECT_EQ(pool->RoundRobinId, p->ShownId());
    EXPECT_EQ(pool->windowTitle(), QStringLiteral("Drag and drop player to group"));
    EXPECT_FALSE(pool->cmdAll->isVisibleTo(pool));
    // The row is looked up by its entry id, so the test does not depend on the pool's sorting. -1
    // remains if entrant 7 is not listed, and the assertion below then stops the test.
    int row = -1;
    for (int r = 0; r < pool->EntryCount(); ++r) {
        EXPECT_NE(pool->EntryId(r), 1);
        if (pool->EntryId(r) == 7) row = r;
    }
    ASSERT_GE(row, 0);
    drive::DoubleClickRow(pool->lstPlayers, row);
    EXPECT_TRUE(p->Groups()[0]->HasPlayer(7));
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Player=7 AND Line=3"), {p->ShownId()}, "RoundRobinLines"), 1);
    EXPECT_TRUE(p->cmdRndRR->isEnabled());
}

TEST_F(RoundRobinPageTest, MultiRoundDropsAppendOrReplaceAndStoreTheLine) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Drops"), 2, 4, 5, 2});
    TRoundRobinMulti* s = p->MultiGroups()[0];
    s->PlayerDropped(4, -1);
    s->PlayerDropped(5, -1);
    p->MultiGroups()[1]->PlayerDropped(5, -1);  // already in group 1
    // The same entrant once more, now in his own group. The count of 2 below shows that he was
    // neither added twice nor moved.
    s->PlayerDropped(4, -1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Aborting. Player exists in Round Robin !"));
    EXPECT_EQ(p->MultiGroups()[1]->PlayerCount(), 0);
    ASSERT_EQ(s->PlayerCount(), 2);
    EXPECT_EQ(s->PlayersList()[1].Name, QStringLiteral("P5 L5"));
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Groupnum=1 AND Player=5 AND Line=2"), {p->ShownId()},
                   "RoundRobinLines"),
              1);
}

TEST_F(RoundRobinPageTest, DropsCheckTheLinesAndTheWholeRoundRobin) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Nine"), 1, 9, 5, 1});
    const auto drag = poolDrag(5);
    // A group of nine refuses the drag, though it is empty and the payload is the same one the
    // group of four accepts further down.
    EXPECT_FALSE(p->RoundRobinDragOver(*p->Groups()[0], drag.get()));
    add(p, 5);  // the double click still places him
    EXPECT_TRUE(p->Groups()[0]->HasPlayer(5));

    createRR(p, {QStringLiteral("Two groups"), 2, 4, 5, 1});
    const int id = p->ShownId();
    TRoundRobin* g1 = p->Groups()[0];
    TRoundRobin* g2 = p->Groups()[1];
    EXPECT_TRUE(p->RoundRobinDragOver(*g1, drag.get()));
    p->RoundRobinDragDrop(*g1, drag.get());
    EXPECT_TRUE(g1->HasPlayer(5));
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Groupnum=1 AND Player=5"), {id}, "RoundRobinLines"), 1);
    // The drop looks through the whole round robin, not just the group under the mouse, so a place
    // in group 1 blocks group 2.
    p->RoundRobinDragDrop(*g2, drag.get());
    EXPECT_FALSE(g2->HasPlayer(5));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Aborting. Player exists in Round Robin !"));
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Player=5"), {id}, "RoundRobinLines"), 1);
    QMimeData text;
    text.setText(QStringLiteral("5"));
    // Plain text is refused even when it reads like an entrant's id; only the pool's own payload
    // counts.
    EXPECT_FALSE(p->RoundRobinDragOver(*g1, &text));
}

TEST_F(RoundRobinPageTest, HintsNameBothEntrantsAndNameRowsDragAsEntries) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Hints"), 1, 4, 5, 1});
    add(p, 1);
    add(p, 2);
    const TRoundRobin& g = *p->Groups()[0];
    // The arguments are column, then row: column 2 in row 1 is entrant 1 against entrant 2, with
    // the row's entrant named first.
    EXPECT_EQ(TRoundRobinPage::RRCellHint(g, 2, 1), QStringLiteral("P1 L1-P2 L2"));
    // Cells without a pairing: the diagonal, the name column, an empty opponent's column, the
    // header row, an empty entrant's row, and the first column after the opponents.
    for (const auto& [col, row] : {std::pair{1, 1}, {0, 1}, {3, 1}, {1, 0}, {1, 3}, {g.Players() + 1, 1}})
        EXPECT_TRUE(TRoundRobinPage::RRCellHint(g, col, row).isEmpty()) << col << "," << row;
    // The page returns a plain pointer that the caller has to delete.
    std::unique_ptr<QMimeData> data(p->RREntryMimeData(g, 2));
    ASSERT_TRUE(data);
    const auto payload = ksm::ReadDragPayload(data.get(), ksm::DragKind::RoundRobinEntry);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->Id, 2);
    EXPECT_EQ(payload->Extra, 0);
    EXPECT_FALSE(p->RoundRobinDragOver(*p->Groups()[0], data.get()));  // the groups take pool entries only
    // Slot 3 has no entrant, so there is nothing to drag and the result is null.
    EXPECT_EQ(p->RREntryMimeData(g, 3), nullptr);
}

TEST_F(RoundRobinPageTest, ResultsAreStoredMirroredAndDeletesGoBothWays) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Results"), 1, 4, 5, 1});
    const int id = p->ShownId();
    for (int e = 1; e <= 3; ++e) add(p, e);
    TRoundRobin* g = p->Groups()[0];
    EXPECT_TRUE(p->cmdRndRR->isEnabled());
    AnswerEveryDialog<TfrmMatchResult>(prompts(), [](TfrmMatchResult& d) {
        d.L1->setIValue(3);
        d.L2->setIValue(1);
        return int(QDialog::Accepted);
    });
    // Entrant 1 (line 1) against entrant 2 (line 2): the cell of column 2 in row 1.
    drive::ClickTab(windows.last()->pg1, windows.last()->tbRR);
    // The model takes row, then column, whereas Results below is indexed by column, then row. Both
    // address the same cell: row 1, column 2.
    drive::ClickCell(g, g->model()->index(1, 2));
    // A match is stored twice, once from each side: the line, the opponent's line and the legs
    // change places, and the win becomes a loss. Code that changes one of these rows has to change
    // the other.
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Player=1 AND Line=1 AND Matchnum=2 AND LegFor=3 AND LegAg=1 AND Won=1"),
                   {id}),
              1);
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Player=2 AND Line=2 AND Matchnum=1 AND LegFor=1 AND LegAg=3 AND Lost=1"),
                   {id}),
              1);
    EXPECT_EQ(g->Data().Results[2][1], 3);  // cell (column 2, row 1)
    // Once a result exists, random placing is switched off, because it would give the lines to
    // other entrants.
    EXPECT_FALSE(p->cmdRndRR->isEnabled());

    // Reloaded, the cross table shows the result again.
    p->ReloadRoundRobinList();
    ASSERT_TRUE(p->ChooseRoundRobin(id));
    EXPECT_FALSE(p->Groups()[0]->NoResults());

    DeleteRoundRobinPlayer(id, 2);
    // Both rows have to go: the one belonging to player 2 and the one in which player 1 met him.
    EXPECT_EQ(rows(QStringLiteral("RRid=?"), {id}), 0);
}

// A result the database refuses is told, and the cross table keeps what is
// stored: no result shows that a reload would not show again.
TEST_F(RoundRobinPageTest, ARefusedResultLeavesTheCrossTableAsStored) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Refused"), 1, 4, 5, 1});
    const int id = p->ShownId();
    for (int e = 1; e <= 3; ++e) add(p, e);
    TRoundRobin* g = p->Groups()[0];
    // The trigger aborts inserts of results only. The entrants' lines are in another table and
    // were stored before, so nothing but the result can fail.
    ExecSql(db, QStringLiteral("CREATE TRIGGER NoResults BEFORE INSERT ON RoundRobinPoints "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    AnswerEveryDialog<TfrmMatchResult>(prompts(), [](TfrmMatchResult& d) {
        d.L1->setIValue(3);
        d.L2->setIValue(1);
        return int(QDialog::Accepted);
    });
    prompts().clear();
    drive::ClickCell(g, g->model()->index(1, 2));  // entrant 1 (line 1) against entrant 2 (line 2)
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("disk full"))) << prompts().lastText().toStdString();
    EXPECT_EQ(rows(QStringLiteral("RRid=?"), {id}), 0);
    // Both mirrored cells must still be 0; filling either of them before the insert succeeded
    // would show a result that is not stored.
    EXPECT_EQ(g->Data().Results[2][1], 0);
    EXPECT_EQ(g->Data().Results[1][2], 0);
    EXPECT_TRUE(g->NoResults());
    EXPECT_TRUE(p->cmdRndRR->isEnabled());
}

TEST_F(RoundRobinPageTest, RandomPlacingSkipsEmptiedSlots) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Random"), 1, 4, 5, 1});
    const int id = p->ShownId();
    for (int e = 1; e <= 4; ++e) add(p, e);
    // The second entrant leaves; his slot stays empty in the grid.
    DeleteRoundRobinPlayer(id, 2);
    // The player was removed in the database, not through the page, so the grid knows of the gap
    // only after a reload.
    p->ReloadRoundRobinList();
    ASSERT_TRUE(p->ChooseRoundRobin(id));
    ASSERT_EQ(p->Groups()[0]->PlayerCount(), 3);
    EXPECT_TRUE(p->cmdRndRR->isEnabled());

    AnswerEveryDialog<TfrmAutoDraw>(prompts(), [p](TfrmAutoDraw& d) {
        EXPECT_TRUE(d.RoundRobinMode());
        EXPECT_EQ(d.txtTournament->text(), QStringLiteral("Random"));  // the round robin's title
        // One row for each entrant; the empty slot must not take part in the draw.
        EXPECT_EQ(d.Draw.RowCount(), 3);
        // Drawing comes first, as inserting then hands the drawn order to the page.
        d.cmdDraw->click();
        d.cmdInsert->click();
        EXPECT_TRUE(p->AutoDraw() != nullptr);
        return int(QDialog::Accepted);
    });
    p->cmdRndRR->click();
    const QList<TRRLine> lines = LoadGroupLines(id, 1);
    ASSERT_EQ(lines.size(), 3);
    QList<int> players;
    for (int i = 0; i < 3; ++i) {
        // The new lines run from 1 to 3 without the earlier gap.
        EXPECT_EQ(lines[i].Line, i + 1);
        players << lines[i].Player;
    }
    // The drawn order is random, so the ids are sorted and only their set is compared: each of the
    // three once, and no 2.
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players, (QList<int>{1, 3, 4}));
    EXPECT_EQ(p->Groups()[0]->PlayerCount(), 3);
    EXPECT_EQ(p->Groups()[0]->GetPlayerId(4), 0);
}

TEST_F(RoundRobinPageTest, EditingDropsGroupsAndDeletingEmptiesThePage) {
    TRoundRobinPage* p = newPage();
    createRR(p, {QStringLiteral("Edit me"), 2, 4, 5, 1});
    const int id = p->ShownId();
    // Fills both groups with four entrants each, so that group 2 has lines to lose when the groups
    // are cut to one.
    for (int e = 1; e <= 8; ++e) add(p, e);
    AnswerEveryDialog<TfrmDlgRR>(prompts(), [](TfrmDlgRR& d) {
        d.txtTitle->setText(QStringLiteral("Edited"));
        d.spGroups->setValue(1);
        return int(QDialog::Accepted);
    });
    drive::Trigger(p->mnuEdRRname);
    EXPECT_EQ(LoadRoundRobinRow(id).Title, QStringLiteral("Edited"));
    EXPECT_EQ(rows(QStringLiteral("RRid=? AND Groupnum=2"), {id}, "RoundRobinLines"), 0);
    EXPECT_EQ(p->Groups().size(), 1);
    EXPECT_EQ(p->cmbRR->currentText(), QStringLiteral("Edited"));

    // The answer is given in advance because deleting asks first and goes on within the same call.
    prompts().answerButton(0);  // Yes
    drive::Trigger(p->mnuDelRR);
    EXPECT_EQ(rows(QStringLiteral("ID=?"), {id}, "RoundRobin"), 0);
    EXPECT_EQ(rows(QStringLiteral("RRid=?"), {id}, "RoundRobinLines"), 0);
    EXPECT_EQ(p->ShownId(), 0);
    EXPECT_TRUE(p->Groups().isEmpty());
    EXPECT_EQ(p->cmbRR->count(), 1);
}

TEST_F(RoundRobinPageTest, ShortTitlesAndCancelStoreNothing) {
    TRoundRobinPage* p = newPage();
    // The dialog is accepted here, so it is the two-letter title that keeps the round robin from
    // being stored.
    createRR(p, {QStringLiteral("AB"), 1, 4, 5, 1});
    EXPECT_EQ(rows(QStringLiteral("1"), {}, "RoundRobin"), 0);
    EXPECT_EQ(p->cmbRR->count(), 1);
    AnswerEveryDialog<QDialog>(prompts(), [](QDialog& dlg) {
        // Casting to a reference throws if some other dialog opens, so the test cannot pass by
        // answering the wrong one.
        dynamic_cast<TfrmDlgRR&>(dlg).txtTitle->setText(QStringLiteral("Long enough"));
        return int(QDialog::Rejected);
    });
    p->cmdNewRR->click();
    EXPECT_EQ(rows(QStringLiteral("1"), {}, "RoundRobin"), 0);
}

TEST_F(RoundRobinPageTest, NameStylesAreStoredAndCheckedAgain) {
    // These names differ from the "P1 L1" pattern, which makes the shortened forms below easy to
    // tell apart.
    SeedPlayer(db, "John", "Smith", {.Id = 21});
    SeedPlayer(db, "Peter", "Jones", {.Id = 22});
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, DisplayName) VALUES (3, 21, 22, 'Duo')"));
    TRoundRobinPage* p = newPage();
    // For entry kind 1 the id is looked up among the pairs, and the names come from both players.
    // The starting style leaves out "Duo".
    EXPECT_EQ(p->RoundRobinEntryName(1, 3), QStringLiteral("J.Smith/P.Jones"));
    EXPECT_EQ(p->RoundRobinEntryName(1, 0), QStringLiteral("NOT FOUND"));
    drive::Trigger(p->pairsItems[1]);  // "F. Lastname/F.Lastname Displayname"
    // The menu counts from 0 but the stored style from 1, so item 1 is saved as 2.
    EXPECT_EQ(ReadRegInt(QStringLiteral("Settings"), QStringLiteral("Pairssname")), 2);
    EXPECT_EQ(p->RoundRobinEntryName(1, 3), QStringLiteral("J.Smith/P.Jones Duo"));
    // A second window is opened while the first still exists. Its page can know the style only
    // from the stored setting, and must check that item alone.
    TRoundRobinPage* q = newPage();
    EXPECT_TRUE(q->pairsItems[1]->isChecked());
    EXPECT_FALSE(q->pairsItems[0]->isChecked());
    EXPECT_EQ(q->PairsDisplay(), 2);
}

} // namespace
