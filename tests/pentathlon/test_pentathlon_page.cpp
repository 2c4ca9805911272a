// The "Pentathlon" page of the tournament window on a fresh competition
// database, driven through its controls and the pool's message: events,
// players, typed cells with their sums and bests, the keys, sorting and the
// lines cells are stored on.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"
#include "support/KsmSeeds.h"
#include "excelexport/XlsxReadBack.h"

#include "controls/KsmGridView.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "match/KmMessages.h"
#include "tournament/ui/drtDraw.h"
#include "tournament/pentathlon/PentathlonRules.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/entries/ui/drtTourplayer.h"

#include <QDesktopServices>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QTest>

namespace {

class PentathlonPageTest : public KsmCompetitionDbTest {
protected:
    // Owns the windows opened by newPage. QPointer turns null when a window is destroyed
    // elsewhere, so deleting it again in TearDown does nothing.
    QList<QPointer<TfrmDraw>> windows;
    // Database ids in seeding order: players[0] is "Player 01", players[10] is "Player 11". Tests
    // pass the index to add() and compare the id with what is stored.
    QList<int> players;

    // The base set-up comes first because seeding needs db. Twenty-two players are two more than
    // the sheet's twenty rows, which leaves some over for the "Sheet is full" case. Names are
    // padded to two digits so that sorting as text matches sorting by number.
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        const int teamId = SeedTeam(db, "Darts Club", QStringLiteral("DC"));
        for (int i = 1; i <= 22; ++i)
            players << SeedPlayer(db, {.Name = QStringLiteral("Player %1").arg(i, 2, 10, QChar('0')),
                                       .FirstName = QStringLiteral("Player"),
                                       .LastName = QString::number(i),
                                       .Team = teamId,
                                       .PlayerType = 0});
    }
    // The pool is closed before the windows it sends players to, and the base is torn down last,
    // after everything that was built on its database.
    void TearDown() override {
        CloseTournamentPool();
        for (const QPointer<TfrmDraw>& w : windows) delete w.data();
        windows.clear();
        KsmCompetitionDbTest::TearDown();
    }
    // The page belongs to its window, so the pointer is good only until TearDown deletes that
    // window. No event is chosen yet: PentId() is 0 until one is created or opened.
    TPentathlonPage* newPage() {
        auto* w = new TfrmDraw;
        windows << w;
        w->show();
        return w->pentPage;
    }
    // The answer is queued before the click because the click itself asks for the title; queued
    // later, it would miss the prompt.
    TPentathlonPage* newEvent(const QString& title) {
        TPentathlonPage* page = newPage();
        prompts().answerInput(true, title);
        page->cmdNewP->click();
        return page;
    }
    // The pool's double click: a player to the window.
    void add(TPentathlonPage* page, int player) {
        // The message goes to the window opened last, whatever page is passed. With two windows,
        // add players to the first before opening the second, as TwoWindowsKeepTheirOwnBests does.
        ksm::SendMessage(windows.last()->handle(), KM_ADDTOPENTATHLON, 0, players[player]);
        (void)page;
    }
    // Types `text` into a cell and presses Enter, as the scorer does.
    static void type(TPentathlonPage* page, int row, int column, const QString& text) {
        // Row and column are positions in the sheet as it stands now, so after a sort the same row
        // may be another line.
        const QModelIndex at = page->Sheet.index(row, column);
        page->strPent->setCurrentIndex(at);
        page->strPent->edit(at);
        // The view creates its cell editor as a child of the viewport, which is why it is looked
        // up there. The assertion needs a void function, and when it fails it leaves only this
        // helper, not the calling test.
        auto* editor = page->strPent->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The cell already shows a figure such as "0"; selecting it makes the typed digits replace
        // it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Processing events does not carry out deferred deletions here, so those are sent
        // explicitly afterwards. Without that, findChild could return the old editor for the next
        // cell.
        QCoreApplication::processEvents();
        // The closed editor goes at once, so the next cell finds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns the first column of the first row, or -1 when there is no row. That keeps a missing
    // record apart from a stored 0; a COUNT(*) query always has a row and so gives 0, not -1.
    int stored(const QString& sql, const QVariantList& values) {
        KsmQuery q(db);
        q.run(sql, values);
        return q.next() ? q.value(0).toInt() : -1;
    }
    int storedPoints(int pentId, int line, int col) {
        return stored(QStringLiteral("SELECT Points FROM Pentpoints WHERE PentId=? AND Line=? AND Col=?"),
                      {pentId, line, col});
    }
    // Gives the player's id, or -1 when the line has no record, which is how the tests recognise a
    // free line.
    int linePlayer(int pentId, int line) {
        return stored(QStringLiteral("SELECT PlayerId FROM Pentlines WHERE PentId=? AND Line=?"), {pentId, line});
    }
};

} // namespace

TEST_F(PentathlonPageTest, NewEventShowsTwentyLinesOfZeros) {
    TPentathlonPage* page = newPage();
    // Item 0 is a prompt and not an event, so the first event created lands at index 1, and a list
    // with no events still has one item.
    EXPECT_EQ(page->cmbPent->itemText(0), QStringLiteral("<select from list>"));
    EXPECT_FALSE(page->cmdInsPl->isEnabled());
    EXPECT_FALSE(page->cmdPexcel->isEnabled());
    prompts().answerInput(true, QStringLiteral("Spring Pentathlon"));
    page->cmdNewP->click();
    ASSERT_EQ(prompts().records().last().kind, ksm::PromptRecord::Input);
    EXPECT_EQ(page->cmbPent->currentIndex(), 1);
    EXPECT_EQ(page->cmbPent->currentText(), QStringLiteral("Spring Pentathlon"));
    EXPECT_GT(page->PentId(), 0);
    EXPECT_TRUE(page->cmdInsPl->isEnabled());
    EXPECT_TRUE(page->cmdPexcel->isEnabled());
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("0"));
    // Samples the first game, the first subtotal, the last game and the grand total on every row.
    for (int r = 0; r < 20; ++r)
        for (int c : {2, 7, 30, 31}) EXPECT_EQ(page->Sheet.Text(r, c), QStringLiteral("0"));
    // The prompt line shows an empty sheet.
    drive::Choose(page->cmbPent, 0);
    // An id of 0 means no event is loaded. Cells then are blank rather than "0", which tells this
    // state from a new event.
    EXPECT_EQ(page->PentId(), 0);
    EXPECT_TRUE(page->Sheet.Text(0, 2).isEmpty());
    EXPECT_FALSE(page->cmdInsPl->isEnabled());
}

TEST_F(PentathlonPageTest, TypedPointsAreStoredAndSummed) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    add(page, 0);
    add(page, 1);
    const int id = page->PentId();
    EXPECT_EQ(page->Sheet.Text(0, 1), QStringLiteral("Player 01"));
    // Players take lines in the order they are added, starting at 1.
    EXPECT_EQ(linePlayer(id, 1), players[0]);
    EXPECT_EQ(linePlayer(id, 2), players[1]);

    type(page, 0, 2, QStringLiteral("10"));
    // Enter moved down a row.
    EXPECT_EQ(page->strPent->currentIndex().row(), 1);
    type(page, 0, 3, QStringLiteral("5"));
    // The subtotals run on from one block to the next: with 10 and 5 in the first block, every
    // later "Tot" column and the grand total show 15 too, although their own games are still 0.
    for (int c : {7, 13, 18, 23, 28, 31}) EXPECT_EQ(page->Sheet.Text(0, c), QStringLiteral("15")) << c;
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("15"));
    EXPECT_EQ(storedPoints(id, 1, 2), 10);
    EXPECT_EQ(storedPoints(id, 1, 3), 5);

    // Bests: of 12 and 15 in one column the 15 is bold blue.
    type(page, 0, 4, QStringLiteral("12"));
    type(page, 1, 4, QStringLiteral("15"));
    // 10 + 5 + 12 on the first row and 15 on the second make 42, so this field sums the whole
    // sheet and not one row.
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("42"));
    EXPECT_EQ(page->ColumnBests()[4], 15);
    // Foreground is optional, and dereferencing it relies on the best cell having a colour set.
    // The next check uses value_or because a cell that is not best may have none.
    EXPECT_EQ(*page->Sheet.CellStyle(1, 4).Foreground, QColor(Qt::blue));
    EXPECT_NE(page->Sheet.CellStyle(0, 4).Foreground.value_or(QColor()), QColor(Qt::blue));
    // A column where nobody has scored has a best of 0.
    EXPECT_EQ(page->ColumnBests()[5], 0);

    // A cell of a line without a player is not stored.
    type(page, 5, 2, QStringLiteral("9"));
    EXPECT_EQ(storedPoints(id, 6, 2), -1);

    // Shown again from the list: the same sheet.
    drive::Choose(page->cmbPent, 0);
    page->OpenPentathlon(id);
    EXPECT_EQ(page->Sheet.Text(1, 1), QStringLiteral("Player 02"));
    EXPECT_EQ(page->Sheet.Text(1, 4), QStringLiteral("15"));
    // 10 + 5 + 12 = 27, worked out again from the stored points after the sheet was emptied.
    EXPECT_EQ(page->Sheet.Text(0, 31), QStringLiteral("27"));
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("42"));
}

// Three-digit subtotals and totals, and a long name, are shown whole in the
// sheet's font, as typed and when the event is shown again.
TEST_F(PentathlonPageTest, TotalsOfThreeDigitsAndLongNamesShowWhole) {
    // The name is changed before the player is added, so the sheet already takes the long one.
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = ? WHERE ID = ?"),
            {QStringLiteral("Chloé Dubois-Lefèvre & Fils"), players[0]});
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    add(page, 0);
    const int id = page->PentId();
    // Three times 35 gives a subtotal of 105, and the 999 in the next block brings the total to
    // 1104, so the last sum has four digits to fit.
    for (int c : {2, 3, 4}) drive::TypeInCell(page->strPent, page->Sheet.index(0, c), QStringLiteral("35"));
    drive::TypeInCell(page->strPent, page->Sheet.index(0, 8), QStringLiteral("999"));
    ASSERT_EQ(page->Sheet.Text(0, 7), QStringLiteral("105"));
    ASSERT_EQ(page->Sheet.Text(0, 31), QStringLiteral("1104"));
    const auto allFit = [&] {
        for (int c = 0; c < page->Sheet.ColumnCount(); ++c) {
            // Hidden columns are never seen, so whether their text fits does not matter.
            if (page->strPent->isColumnHidden(c)) continue;
            EXPECT_TRUE(fits::CellFits(page->strPent, page->Sheet.index(0, c)))
                << "column " << c << ": " << page->Sheet.Text(0, c).toStdString();
            EXPECT_TRUE(fits::HeaderFits(page->strPent, c)) << "header of column " << c;
        }
    };
    // Checked once after typing and once after reloading, because the two fill the sheet in
    // different ways and each has to leave the columns wide enough.
    allFit();
    drive::Choose(page->cmbPent, 0);
    page->OpenPentathlon(id);
    ASSERT_EQ(page->Sheet.Text(0, 1), QStringLiteral("Chloé Dubois-Lefèvre & Fils"));
    allFit();
}

TEST_F(PentathlonPageTest, EnterMovesDownThenToTheNextGame) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    // Sends Enter to the grid itself with no editor open, so this covers plain movement; type()
    // covers Enter that ends an edit.
    const auto enterAt = [&](int row, int column) {
        page->strPent->setCurrentIndex(page->Sheet.index(row, column));
        QTest::keyClick(page->strPent, Qt::Key_Return);
        return std::make_pair(page->strPent->currentIndex().row(), page->strPent->currentIndex().column());
    };
    EXPECT_EQ(enterAt(3, 2), std::make_pair(4, 2));
    // From the bottom row Enter goes to the top of the next game. Column 6 leads to 8 and column
    // 27 to 29, since 7 and 28 are sums. Column 30 is the last game, so there the cursor stays
    // put.
    EXPECT_EQ(enterAt(19, 5), std::make_pair(0, 6));
    EXPECT_EQ(enterAt(19, 6), std::make_pair(0, 8));
    EXPECT_EQ(enterAt(19, 27), std::make_pair(0, 29));
    EXPECT_EQ(enterAt(19, 30), std::make_pair(19, 30));
}

// A row typed blind, each score followed by Tab: Tab passes over the "Tot"
// columns, so every score lands in its own game and is stored there.
TEST_F(PentathlonPageTest, TabGoesFromGameToGameOverTheSums) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    add(page, 0);
    add(page, 1);
    const int id = page->PentId();
    QList<int> games;
    // Asks the rules which columns are games instead of repeating the numbers. The count that
    // follows stops the test if that layout changes, as the later checks assume 24 games.
    for (int c = 0; c < 34; ++c)
        if (pent::IsScoreColumn(c)) games << c;
    ASSERT_EQ(games.size(), 24);
    // Keys go where a person's would: into the open editor, else the sheet.
    const auto keyTarget = [page]() -> QWidget* {
        if (auto* editor = page->strPent->viewport()->findChild<QLineEdit*>()) return editor;
        return page->strPent;
    };
    // Only the starting cell is set. From here the position depends on Tab alone, so one wrong
    // step would shift all later scores.
    page->strPent->setCurrentIndex(page->Sheet.index(0, 2));
    int total = 0;
    for (int g = 0; g < games.size(); ++g) {
        // Each game gets its own value, 20 to 43, so a score that lands in a neighbouring column
        // shows up as a mismatch.
        total += 20 + g;
        // The target is looked up again for every key: the first digit goes to the sheet and opens
        // an editor, and the second has to go into that editor.
        for (const QChar digit : QString::number(20 + g)) QTest::keyClick(keyTarget(), digit.toLatin1());
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (int g = 0; g < games.size(); ++g) {
        EXPECT_EQ(page->Sheet.Text(0, games[g]), QString::number(20 + g)) << "game column " << games[g];
        EXPECT_EQ(storedPoints(id, 1, games[g]), 20 + g) << "game column " << games[g];
    }
    EXPECT_EQ(page->Sheet.Text(0, 7), QString::number(20 + 21 + 22 + 23 + 24));
    // The 24 values from 20 to 43 add up to 756.
    EXPECT_EQ(page->Sheet.Text(0, 31), QString::number(total));
    // After the last game of the row Tab goes on to the next row's first game.
    EXPECT_EQ(page->strPent->currentIndex(), page->Sheet.index(1, 2));
    // Shift+Tab goes back over the name and the sums to the last game of the row above.
    QTest::keyClick(keyTarget(), Qt::Key_Backtab);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->strPent->currentIndex(), page->Sheet.index(0, 30));
}

// A player added from the pool shows his whole name at once; a line the
// database refuses leaves the row free.
TEST_F(PentathlonPageTest, APlayerFromThePoolShowsWholeAndARefusedLineNone) {
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = ? WHERE ID = ?"),
            {QStringLiteral("Chloé Marie-Thérèse Dubois-Lefèvre & Fils"), players[0]});
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    page->cmdInsPl->click();
    TfrmTourplayers* pool = TournamentPool();
    ASSERT_NE(pool, nullptr);
    // The pool has its own order, so a player's row is found by id; -1 means he is not listed.
    const auto rowOf = [pool](int id) {
        for (int r = 0; r < pool->EntryCount(); ++r)
            if (pool->EntryId(r) == id) return r;
        return -1;
    };
    ASSERT_GE(rowOf(players[0]), 0);
    drive::DoubleClickRow(pool->lstPlayers, rowOf(players[0]));
    ASSERT_EQ(page->Sheet.Text(0, 1), QStringLiteral("Chloé Marie-Thérèse Dubois-Lefèvre & Fils"));
    EXPECT_TRUE(fits::CellFits(page->strPent, page->Sheet.index(0, 1)));

    // The trigger makes SQLite refuse every further line. It is created only after the first
    // player is in, so his line stays and just the second insert fails.
    ExecSql(db, QStringLiteral("CREATE TRIGGER NoLine BEFORE INSERT ON Pentlines BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Clears earlier prompts, so that any record found afterwards comes from the refused insert.
    prompts().clear();
    ASSERT_GE(rowOf(players[1]), 0);
    drive::DoubleClickRow(pool->lstPlayers, rowOf(players[1]));
    EXPECT_FALSE(prompts().records().isEmpty()) << "the refusal is shown";
    // The sheet must not show a player the database does not hold. Name and column 32 both stay
    // empty, as they are on a row cleared with Delete.
    EXPECT_TRUE(page->Sheet.Text(1, 1).isEmpty());
    EXPECT_TRUE(page->Sheet.Text(1, 32).isEmpty());
    EXPECT_EQ(linePlayer(page->PentId(), 2), -1);
}

TEST_F(PentathlonPageTest, DeleteInTheNameColumnClearsTheLine) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    add(page, 0);
    add(page, 1);
    const int id = page->PentId();
    type(page, 0, 2, QStringLiteral("10"));
    type(page, 1, 2, QStringLiteral("4"));
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("14"));

    // Delete acts on the current cell, and only in column 1, the name, does it clear the line.
    page->strPent->setCurrentIndex(page->Sheet.index(0, 1));
    QTest::keyClick(page->strPent, Qt::Key_Delete);
    EXPECT_TRUE(page->Sheet.Text(0, 1).isEmpty());
    EXPECT_TRUE(page->Sheet.Text(0, 32).isEmpty());
    // Games and total go back to "0", not to blank, because the event is still loaded.
    EXPECT_EQ(page->Sheet.Text(0, 2), QStringLiteral("0"));
    EXPECT_EQ(page->Sheet.Text(0, 31), QStringLiteral("0"));
    EXPECT_EQ(linePlayer(id, 1), -1);
    EXPECT_EQ(storedPoints(id, 1, 2), -1);
    EXPECT_EQ(linePlayer(id, 2), players[1]);
    // The sum follows only at the next stored cell.
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("14"));
    type(page, 1, 3, QStringLiteral("1"));
    // The cleared row's 10 drops out only now: 4 + 1 = 5.
    EXPECT_EQ(page->txtPSum->text(), QStringLiteral("5"));
    // Delete in a game column leaves the line alone.
    page->strPent->setCurrentIndex(page->Sheet.index(1, 3));
    QTest::keyClick(page->strPent, Qt::Key_Delete);
    EXPECT_EQ(linePlayer(id, 2), players[1]);
}

TEST_F(PentathlonPageTest, SortingKeepsEveryRowsLineAndAPlayerTakesTheFreeRowsLine) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    // Adding in reverse makes name order the opposite of line order, so that the sort really moves
    // rows.
    for (int p : {2, 1, 0}) add(page, p);  // lines 1..3: Player 03, 02, 01
    const int id = page->PentId();
    type(page, 2, 2, QStringLiteral("8"));  // line 3, Player 01

    // Line 2 emptied, then the sheet sorted by name: Player 01 (line 3)
    // stands above the empty row of line 2.
    page->strPent->setCurrentIndex(page->Sheet.index(1, 1));
    QTest::keyClick(page->strPent, Qt::Key_Delete);
    page->Sheet.Sort(1, true);
    ASSERT_EQ(page->Sheet.Text(0, 1), QStringLiteral("Player 01"));
    ASSERT_EQ(page->Sheet.Text(1, 1), QStringLiteral("Player 03"));
    ASSERT_TRUE(page->Sheet.Text(2, 1).isEmpty());
    EXPECT_EQ(page->Sheet.Text(0, 33), QStringLiteral("3"));
    EXPECT_EQ(page->Sheet.Text(2, 33), QStringLiteral("2"));

    // An edit after the sort is stored on the row's line.
    type(page, 0, 3, QStringLiteral("6"));
    EXPECT_EQ(storedPoints(id, 3, 3), 6);
    EXPECT_EQ(storedPoints(id, 1, 3), -1);

    // A new player goes onto line 2; line 3's player and points stay.
    add(page, 10);
    EXPECT_EQ(page->Sheet.Text(2, 1), QStringLiteral("Player 11"));
    EXPECT_EQ(linePlayer(id, 2), players[10]);
    EXPECT_EQ(linePlayer(id, 3), players[0]);
    EXPECT_EQ(storedPoints(id, 3, 2), 8);
    type(page, 2, 2, QStringLiteral("3"));
    EXPECT_EQ(storedPoints(id, 2, 2), 3);
    EXPECT_EQ(storedPoints(id, 3, 2), 8);
}

TEST_F(PentathlonPageTest, SheetFullAndPlayerTwiceAreRefused) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    add(page, 0);
    add(page, 0);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Operation aborted. Player exists in sheet !"));
    // The refused repeat took no row, so players 1 to 19 fill exactly the remaining nineteen.
    for (int p = 1; p < 20; ++p) add(page, p);
    prompts().clear();
    add(page, 20);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Sheet is full !"));
    // Twenty lines prove that neither the repeat nor the twenty-first player was stored.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pentlines WHERE PentId=?"), {page->PentId()}), 20);
}

TEST_F(PentathlonPageTest, PlayerDroppedWithoutAnEventIsNotStored) {
    TPentathlonPage* page = newPage();
    add(page, 3);
    // The sheet accepts the player even with no event loaded; only the storing is left out.
    EXPECT_EQ(page->Sheet.Text(0, 1), QStringLiteral("Player 04"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pentlines"), {}), 0);
}

TEST_F(PentathlonPageTest, RenameAndDelete) {
    TPentathlonPage* page = newPage();
    drive::Trigger(page->mnuEditPent);
    // With no event loaded the command stops at this message, before any title is asked for.
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No pentathlon tournament loaded !"));

    prompts().answerInput(true, QStringLiteral("Spring"));
    page->cmdNewP->click();
    const int id = page->PentId();
    prompts().answerInput(true, QString());
    drive::Trigger(page->mnuEditPent);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Saving aborted. Title can not be blank !"));
    prompts().answerInput(true, QStringLiteral("Summer"));
    drive::Trigger(page->mnuEditPent);
    EXPECT_EQ(page->cmbPent->currentText(), QStringLiteral("Summer"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pent WHERE Title=?"), {QStringLiteral("Summer")}), 1);

    add(page, 0);
    type(page, 0, 2, QStringLiteral("4"));
    prompts().clear();
    drive::Trigger(page->mnuDelPent);
    EXPECT_TRUE(prompts().records().isEmpty());  // asks nothing
    // Deleting the event has to take its lines and points along, or rows would remain under an id
    // that no longer has an event.
    for (const char* table : {"Pentlines", "Pentpoints"})
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table) +
                             QStringLiteral(" WHERE PentId=?"),
                         {id}),
                  0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pent"), {}), 0);
    // Just the prompt item is left, and the page is back in its state without an event.
    EXPECT_EQ(page->cmbPent->count(), 1);
    EXPECT_EQ(page->PentId(), 0);
    EXPECT_FALSE(page->cmdInsPl->isEnabled());
    EXPECT_TRUE(page->Sheet.Text(0, 1).isEmpty());
}

TEST_F(PentathlonPageTest, PointsShowTheRules) {
    TPentathlonPage* page = newPage();
    page->cmdPoints->click();
    const QStringList lines = prompts().lastText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[6], QStringLiteral("1 point :  95 - 130"));
    EXPECT_EQ(lines[13], QStringLiteral("9 Darts : 10 points"));
}

TEST_F(PentathlonPageTest, TwoWindowsKeepTheirOwnBests) {
    TPentathlonPage* first = newEvent(QStringLiteral("Spring"));
    add(first, 0);
    type(first, 0, 2, QStringLiteral("10"));
    TPentathlonPage* second = newEvent(QStringLiteral("Autumn"));
    add(second, 1);
    type(second, 0, 2, QStringLiteral("30"));
    // Both windows score in column 2. If the bests were shared, the 30 typed in the second would
    // replace the first one's 10 and take away its blue.
    EXPECT_EQ(first->ColumnBests()[2], 10);
    EXPECT_EQ(second->ColumnBests()[2], 30);
    EXPECT_EQ(*first->Sheet.CellStyle(0, 2).Foreground, QColor(Qt::blue));
}

TEST_F(PentathlonPageTest, PoolInPentathlonModeFillsTheSheet) {
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    page->cmdInsPl->click();
    TfrmTourplayers* pool = TournamentPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Tag, 5);
    EXPECT_EQ(pool->lstPlayers->Tag, 5);
    EXPECT_EQ(pool->labD->text(),
              QStringLiteral("Drag and drop the players into the grid or double click to insert at first available line."));
    ASSERT_GE(pool->EntryCount(), 22);

    // A double click sends the entry to the window.
    const auto rowOf = [pool](int id) {
        for (int r = 0; r < pool->EntryCount(); ++r)
            if (pool->EntryId(r) == id) return r;
        return -1;
    };
    const int row = rowOf(players[4]);
    ASSERT_GE(row, 0);
    // The id is kept before the double click, so the later check does not depend on the list still
    // having the same rows.
    const int entry = pool->EntryId(row);
    drive::DoubleClickRow(pool->lstPlayers, row);
    EXPECT_EQ(page->Sheet.Text(0, 1), QStringLiteral("Player 05"));
    EXPECT_EQ(linePlayer(page->PentId(), 1), entry);

    // A drop of another entry onto the sheet; other payloads are refused.
    const int other = rowOf(players[6]);
    ASSERT_GE(other, 0);
    // Drag events only point to their data, so this owner has to outlive both events sent below.
    std::unique_ptr<QMimeData> data(pool->lstPlayers->EntryMimeData(other));
    // The drop is aimed at row 3, yet the player appears in row 1: a drop fills the first free
    // row, not the one under the pointer.
    const QPoint at = page->strPent->visualRect(page->Sheet.index(3, 1)).center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Events are sent straight to the viewport, which is where a view receives drags, so no real
    // mouse drag is needed.
    QCoreApplication::sendEvent(page->strPent->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->strPent->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(page->Sheet.Text(1, 1), QStringLiteral("Player 07"));
    EXPECT_EQ(linePlayer(page->PentId(), 2), pool->EntryId(other));
    QMimeData text;
    text.setText(QStringLiteral("Player 09"));
    QDropEvent foreign(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->strPent->viewport(), &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    EXPECT_TRUE(page->Sheet.Text(2, 1).isEmpty());
}

// "Excel" writes the shown sheet to a workbook, read back here.
TEST_F(PentathlonPageTest, ExcelWritesTheSheet) {
    TPentathlonPage* page = newPage();
    prompts().answerInput(true, QStringLiteral("Spring Pentathlon"));
    page->cmdNewP->click();
    ASSERT_TRUE(page->cmdPexcel->isEnabled());
    OpenedFiles opened;
    // The handler catches the file the page would open on the desktop. It is removed right after
    // the click because it points to a local object that goes away when the test ends.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    page->cmdPexcel->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files.first(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_FALSE(sheet.anyFormula);
    EXPECT_EQ(sheet.title, QStringLiteral("Spring Pentathlon"));
    // Back on the prompt item there is no sheet to export, so the button is disabled again.
    drive::Choose(page->cmbPent, 0);
    EXPECT_FALSE(page->cmdPexcel->isEnabled());
}

// The sheet's workbook, read back through openpyxl, names the players as
// the sheet does: "007" and "1880" are names, the points figures.
TEST_F(PentathlonPageTest, TheWorkbookKeepsPlayersNamedWithDigitsAsNames) {
    // Written as numbers, "007" would lose its zeros and "1880" would turn into a figure, so the
    // two names show whether text stays text.
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = '007' WHERE ID = ?"), {players[0]});
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = '1880' WHERE ID = ?"), {players[1]});
    TPentathlonPage* page = newEvent(QStringLiteral("Spring"));
    add(page, 0);
    add(page, 1);
    drive::TypeInCell(page->strPent, page->Sheet.index(0, 2), QStringLiteral("35"));
    ASSERT_EQ(page->Sheet.Text(0, 1), QStringLiteral("007"));
    ASSERT_EQ(page->Sheet.Text(1, 1), QStringLiteral("1880"));
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    drive::Click(page->cmdPexcel);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    // Compares the workbook with the sheet itself, so the expected values are whatever the grid
    // shows after typing.
    ExpectSheetShowsGrid(ReadWithOpenpyxl(opened.files.first()), page->Sheet, 0, QStringLiteral(" sn"));
}
