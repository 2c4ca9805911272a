// "Averages by match" driven offscreen: the singles pivot with its match
// columns and checkouts, the county, pairs and team lists, the team filter,
// the totals rows around save, and the workbook with its totals block.

#include "AveragesFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"
#include "XlsxReadBack.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmWorkbook.h"
#include "data/stats/drtAverages.h"
#include "records/ui/drtAveDet.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {

// Every test starts with one team, short name HA, and a shown window; the helpers store rows
// through the fixture and then read the window's grid and totals back as text.
class AveragesByMatch : public AveragesFixture {
protected:
    void SetUp() override {
        AveragesFixture::SetUp();
        hawks = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
        w = std::make_unique<TfrmAveDet>();
        // The unique_ptr owns the window. If closing it also deleted it, the reset in TearDown
        // would delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void TearDown() override {
        // The window goes first, the reverse of SetUp, so it is destroyed while whatever the base
        // fixture set up still stands.
        w.reset();
        AveragesFixture::TearDown();
    }
    void run(int item) {
        // Choosing the item is enough to fill the list: most tests read the grid straight
        // afterwards without pressing cmdRefresh.
        drive::Choose(w->cmbFilter, item);
    }
    // A singles legs match of `p` against `other`, stored as the scorer leaves it.
    int singles(int p, int other, int points, int darts, int played, int won, int gameType = 0) {
        const int m = match(QStringLiteral("s"), 0, gameType);
        stats(m, p, points, darts, played, won);
        // The opponent's figures are fixed at 100 points with 30 darts, and his won legs are the
        // rest: played 5 and won 3 leaves him 2. With 501 points and 45 darts for `p`, one such
        // match totals 601 points and 75 darts, the sums the totals checks expect.
        stats(m, other, 100, 30, played, played - won);
        // The third argument is the side, 0 for the first player and 1 for the second. Both need a
        // leg row as well as their stats.
        leg(m, p, 0, 1, 0, gameType);
        leg(m, other, 1, 1, 0, gameType);
        return m;
    }
    // Looks in the singles name column and the county one, so the same helper serves both lists.
    // The first matching row wins if a name occurs twice.
    int row(const QString& name) const {
        for (int r = 0; r < w->Grid.RowCount(); ++r)
            if (w->Grid.Text(r, sbmName) == name || w->Grid.Text(r, cbmName) == name) return r;
        // A row of -1 means the name is not listed. The workbook test asserts against it before it
        // builds cell names from the row.
        return -1;
    }
    QString cell(const QString& name, int column) const { return w->Grid.Text(row(name), column); }

    int hawks = 0;
    std::unique_ptr<TfrmAveDet> w;
};

// A match is stored beforehand, so an empty grid here comes from the item chosen and not from a
// lack of data. Even an explicit refresh must leave it empty, while the header keeps the singles
// caption.
TEST_F(AveragesByMatch, TheFirstItemRunsNothing) {
    const int a = player(QStringLiteral("Al"), hawks), b = player(QStringLiteral("Bo"), hawks);
    singles(a, b, 501, 45, 5, 3);
    run(0);
    w->cmdRefresh->click();
    EXPECT_EQ(w->Grid.RowCount(), 0);
    EXPECT_EQ(w->stCount->Count(), 0);
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("Totals - All singles matches"));
}

TEST_F(AveragesByMatch, SinglesRecordMatchColumnsAndCheckouts) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    const int cy = player(QStringLiteral("Cy"), hawks);
    singles(al, bo, 501, 45, 5, 3);   // won 3-2
    singles(al, bo, 400, 40, 5, 2);   // lost 2-3
    // A set match Cy won: the leg that brought his sets to 2 of best of 3.
    const int sets = match(QStringLiteral("sets"), 0, 1);
    // Cy's second leg row below carries 2 sets, a majority of 3, while Bo's stops at 1, so the
    // match is a win for Cy and a loss for Bo.
    stats(sets, cy, 600, 60, 6, 4);
    leg(sets, cy, 0, 1, 0, 1, 1, 3);
    leg(sets, cy, 0, 2, 0, 1, 2, 3);
    leg(sets, bo, 1, 2, 0, 1, 1, 3);
    // Al has no stats and no leg row in this match, yet his checkouts are listed. 120 and 101
    // reach the last column, 99 falls short of 100, and 120 is also what totals column 7 shows.
    out(sets, al, 120, 6);
    out(sets, al, 101, 9);
    out(sets, al, 99, 9);
    run(1);
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("Totals - All singles matches"));
    ASSERT_EQ(w->Grid.RowCount(), 3);
    EXPECT_EQ(w->stCount->Count(), 3);
    // Bo has stats in the two matches against Al and nothing but a leg row in the set match, which
    // still counts as a match played.
    const int n = 3;  // Bo played three matches
    // The columns are the fixed ones, then one for each match, then the checkouts. The checkout
    // column therefore moves with the number of matches and is addressed as sbmFixedCount + n.
    ASSERT_EQ(w->Grid.ColumnCount(), sbmFixedCount + n + 1);
    EXPECT_EQ(w->Grid.Header(sbmFixedCount), QStringLiteral("Match1"));
    EXPECT_EQ(w->Grid.Header(sbmFixedCount + n), QStringLiteral("100+ Checkouts"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmP), QStringLiteral("2"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmW), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmL), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("Cy"), sbmP), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("Cy"), sbmW), QStringLiteral("1"));
    // Points and darts are summed before dividing: 501 + 400 = 901 over 45 + 40 = 85 gives 10.60.
    // Averaging the two match averages, 11.13 and 10.00, would give 10.57.
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmSda), AverageText(901.0 / 85));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbm3da), AverageText(3 * 901.0 / 85));
    // A match column holds the average of that match alone: 501 / 45 = 11.13, then 400 / 40 =
    // 10.00. Al played two matches, so his third column stays empty.
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount), QStringLiteral("11.13"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount + 1), QStringLiteral("10.00"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount + 2), QString());
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount + n), QStringLiteral("120,101"));
    EXPECT_EQ(cell(QStringLiteral("Bo"), sbmFixedCount + n), QString());
    // The id column is hidden, not removed, so it still takes up an index and the other column
    // constants count it.
    EXPECT_TRUE(w->Grid.IsColumnHidden(sbmId));
    // W, then P, descending, numbered in column No.
    EXPECT_EQ(w->Grid.Text(0, sbmNo), QStringLiteral("1"));
    // All three players have one win, so the matches played decide the order: Bo with 3, Al with
    // 2, Cy with 1.
    EXPECT_EQ(w->Grid.Text(0, sbmName), QStringLiteral("Bo"));  // 1 of 3
    EXPECT_EQ(w->Grid.Text(2, sbmName), QStringLiteral("Cy"));  // 1 of 1
    EXPECT_EQ(w->Totals.Text(0, 7), QStringLiteral("120"));
}

// A list takes memory for its cells alone: its block of cells made once at
// its full size (grown row by row, a national list's block was copied whole
// at each doubling and held up to twice its cells), and a smaller list run
// after a larger one keeps nothing of the larger's block.
TEST_F(AveragesByMatch, SinglesListsHoldNoMoreRoomThanTheirCells) {
    std::vector<int> men;
    for (int i = 0; i < 5; ++i) men.push_back(player(QStringLiteral("Man %1").arg(i), hawks));
    // Each man plays the next one and the last plays the first, so all five have two matches and
    // the list gets two match columns.
    for (int i = 0; i < 5; ++i) singles(men[size_t(i)], men[size_t((i + 1) % 5)], 501, 45, 5, 3);
    // The third argument puts the two in the ladies' category. Item 1 must list the five men
    // without them, and item 2 the two ladies alone.
    const int ann = player(QStringLiteral("Ann"), hawks, 1), bea = player(QStringLiteral("Bea"), hawks, 1);
    singles(ann, bea, 501, 45, 5, 3);
    const struct {
        int Item;
        int Rows;
    } lists[] = {{1, 5}, {2, 2}, {1, 5}};
    // The order matters: the long list, then the short one, then the long one again checks that
    // the room shrinks as well as grows. The ladies' list is narrower too, with one match column
    // instead of two.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.Item);
        run(list.Item);
        ASSERT_EQ(w->Grid.RowCount(), list.Rows);
        // Equality is meant here. Spare capacity left by growing the block, or kept from the list
        // before, would make CellRoom larger than rows times columns.
        EXPECT_EQ(w->Grid.CellRoom(), size_t(w->Grid.RowCount()) * size_t(w->Grid.ColumnCount()));
    }
}

// The totals keep their columns' widths where the figures fit, and a figure
// too wide for its column widens it rather than being cut short.
TEST_F(AveragesByMatch, TotalsTooWideForTheirColumnsWidenThemAndShowWhole) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    const int m = singles(al, bo, 501, 45, 5, 3);
    run(1);
    // Read before the large figures are stored, to establish the starting width that the untouched
    // column is compared with at the end.
    const int narrow = w->strTot->columnWidth(0);
    EXPECT_EQ(narrow, 40) << "the 100+ column as it is drawn up";
    // A second stats row for the same match and player. It has no points or darts, so it changes
    // just the tons and ton+ sums, which were 0 and now become seven-digit figures.
    stats(m, al, 0, 0, 0, 0, 1234567, 7654321);
    run(1);
    // The exact texts are asserted first, because the width checks below measure whatever text the
    // cell holds and would mean little for a short one.
    ASSERT_EQ(w->Totals.Text(0, 0), QStringLiteral("1234567"));
    ASSERT_EQ(w->Totals.Text(0, 1), QStringLiteral("7654321"));
    for (int c : {0, 1}) {
        SCOPED_TRACE(c);
        // Strictly greater, since a column exactly as wide as its text leaves no room for the
        // cell's margins.
        EXPECT_GT(w->strTot->columnWidth(c), w->strTot->fontMetrics().horizontalAdvance(w->Totals.Text(0, c)));
    }
    EXPECT_EQ(w->strTot->columnWidth(2), 40) << "the 180 column's figure fits";
}

TEST_F(AveragesByMatch, MatchHeadersRenameAndSortsRenumber) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    singles(al, bo, 501, 45, 5, 3);
    run(1);
    // The answer is queued before the double click, because the click itself raises the prompt and
    // takes the answer from the queue.
    prompts().answerInput(true, QStringLiteral("June"));
    drive::DoubleClickCell(w->strGrid, w->strGrid->model()->index(0, sbmFixedCount));
    EXPECT_EQ(w->Grid.Header(sbmFixedCount), QStringLiteral("June"));
    EXPECT_EQ(prompts().records().last().caption, QStringLiteral("Kestrum"));
    drive::DoubleClickCell(w->strGrid, w->strGrid->model()->index(0, sbmName));  // not a match column: nothing asked
    EXPECT_EQ(prompts().records().size(), 1);
    // Match columns do not sort; a shown column does, first descending, and ranks again.
    QHeaderView* header = w->strGrid->horizontalHeader();
    // The list stands with Al first, one win against none. A click on a match column must leave it
    // so, whereas the click on the name column below puts Bo first.
    drive::ClickHeader(header, sbmFixedCount);
    EXPECT_EQ(w->Grid.Text(0, sbmName), QStringLiteral("Al"));
    drive::ClickHeader(header, sbmName);
    EXPECT_EQ(w->Grid.Text(0, sbmName), QStringLiteral("Bo"));
    // The number belongs to the position and not to the player: Bo was number 2 before the sort
    // and is number 1 after it.
    EXPECT_EQ(w->Grid.Text(0, sbmNo), QStringLiteral("1"));
    EXPECT_EQ(w->Grid.Text(1, sbmNo), QStringLiteral("2"));
}

TEST_F(AveragesByMatch, CountyGamesFillNoCellBeyondTheMatchColumns) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    singles(al, bo, 501, 45, 5, 3);
    singles(al, bo, 400, 40, 5, 2);
    // Three county games against two singles matches, so that counting them would show: Al's P
    // would be 5 instead of 2. Their averages of 300 / 30 = 10.00 would also run past the two
    // match columns into the checkout column, where 140 is expected.
    for (int i = 0; i < 3; ++i) {
        const int c = match(QStringLiteral("county"), 0, 3);
        stats(c, al, 300, 30, 3, 2);
        leg(c, al, 0, 1, 0, 3);
    }
    out(1, al, 140, 9);
    run(1);
    ASSERT_EQ(w->Grid.ColumnCount(), sbmFixedCount + 2 + 1);
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmP), QStringLiteral("2"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount), QStringLiteral("11.13"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount + 1), QStringLiteral("10.00"));
    EXPECT_EQ(cell(QStringLiteral("Al"), sbmFixedCount + 2), QStringLiteral("140"));
}

TEST_F(AveragesByMatch, CountyWinsAndTheTeamFilterAppliesOnce) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    const int cy = player(QStringLiteral("Cy"), hawks);
    const int north = ksmtest::AddCountyEntry(QStringLiteral("North"), {al, bo});
    ksmtest::AddCountyEntry(QStringLiteral("South"), {cy});
    const int m = match(QStringLiteral("North v South"), 0, 3);
    // A county win takes more than half of the legs played: Al's 2 of 5 is N, Bo's 3 of 5 is Y,
    // and Cy's 2 of 4, exactly half, is N.
    stats(m, al, 200, 20, 5, 2);
    stats(m, bo, 300, 20, 5, 3);
    stats(m, cy, 100, 20, 4, 2);
    leg(m, al, 0, 1, 0, 3, 0, 0, north);
    leg(m, bo, 0, 2, 0, 3, 0, 0, north);
    // Cy's leg carries 999 instead of the number his own entry was given. He is still listed, but
    // must drop out when the list is narrowed to North.
    leg(m, cy, 1, 1, 0, 3, 0, 0, 999);
    run(13);
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("Totals - All matches"));
    ASSERT_EQ(w->Grid.RowCount(), 3);
    EXPECT_EQ(cell(QStringLiteral("Al"), cbmW), QStringLiteral("N"));
    EXPECT_EQ(cell(QStringLiteral("Bo"), cbmW), QStringLiteral("Y"));
    EXPECT_EQ(cell(QStringLiteral("Cy"), cbmW), QStringLiteral("N"));
    // 300 points with 20 darts is 15.00 a dart, or 45.00 for three. Al comes to 30.00 and Cy to
    // 15.00, which puts Bo on top.
    EXPECT_EQ(cell(QStringLiteral("Bo"), cbmAve3), QStringLiteral("45.00"));
    EXPECT_EQ(w->Grid.Text(0, cbmName), QStringLiteral("Bo"));  // best average first
    ASSERT_TRUE(w->cmbTeam->isEnabled());
    EXPECT_EQ(w->cmbTeam->itemText(0), QStringLiteral("<All teams>"));
    // The chosen team holds for one refresh. That run lists Al and Bo and puts the box back to all
    // teams, so the next refresh shows all three players again.
    w->cmbTeam->setCurrentIndex(w->cmbTeam->findText(QStringLiteral("North")));
    w->cmdRefresh->click();
    EXPECT_EQ(w->Grid.RowCount(), 2);
    EXPECT_EQ(w->cmbTeam->currentText(), QStringLiteral("<All teams>"));
    w->cmdRefresh->click();
    EXPECT_EQ(w->Grid.RowCount(), 3);
    // Totals from the list.
    EXPECT_EQ(w->Totals.Text(0, 6), QStringLiteral("600"));
    EXPECT_EQ(w->Totals.Text(0, 3), QStringLiteral("10.00"));
}

TEST_F(AveragesByMatch, PairsTakeThePairOfEachMatch) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    const int cy = player(QStringLiteral("Cy"), hawks);
    const int alBo = ksmtest::AddPair(al, bo, QStringLiteral("Al & Bo"));
    const int alCy = ksmtest::AddPair(al, cy, QStringLiteral("Al & Cy"));
    const int m1 = match(QStringLiteral("first"), 1), m2 = match(QStringLiteral("second"), 1);
    // In a pairs match the leg and checkout rows carry the pair's id, while the stats rows keep
    // the player's own. The list has to join the two through the match.
    leg(m1, alBo, 0, 1, 1);
    leg(m2, alCy, 0, 1, 1);
    stats(m1, al, 300, 30, 3, 2);
    // No darts thrown, yet the pairs list keeps the row and leaves its average blank, where the
    // team list would drop it.
    stats(m2, al, 0, 0, 3, 1);
    out(m1, alBo, 40, 21, 1);
    out(m2, alCy, 50, 18, 1);
    // This leg of 9 darts is shorter than the 18 of Al & Cy. Looking up the best leg by match
    // alone, without the pair, would show 9.
    out(m2, alBo, 60, 9, 1);  // not his pair in that match
    run(9);
    ASSERT_EQ(w->Grid.RowCount(), 2);
    EXPECT_EQ(w->stCount->Count(), 2);
    // Newest match first.
    EXPECT_EQ(w->Grid.Text(0, pbmTitle), QStringLiteral("second"));
    EXPECT_EQ(w->Grid.Text(0, pbmTeam), QStringLiteral("Al & Cy"));
    EXPECT_EQ(w->Grid.Text(0, pbmBleg), QStringLiteral("18"));
    EXPECT_EQ(w->Grid.Text(0, pbmAve), QString());  // no darts
    EXPECT_EQ(w->Grid.Text(1, pbmTeam), QStringLiteral("Al & Bo"));
    EXPECT_EQ(w->Grid.Text(1, pbmBleg), QStringLiteral("21"));
    EXPECT_EQ(w->Grid.Text(1, pbmAve), QStringLiteral("10.00"));
    // Three legs played less two won leaves one lost.
    EXPECT_EQ(w->Grid.Text(1, pbmL), QStringLiteral("1"));
    // Neither match falls under this item, so the count must go back to 0 rather than keep the 2
    // of the run before. The caption still names the pairs matches.
    run(10);
    EXPECT_EQ(w->stCount->Count(), 0);
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("Totals - All pairs matches"));
}

TEST_F(AveragesByMatch, TeamListKeepsRowsWithDartsOnly) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    const int m = match(QStringLiteral("team"), 2);
    stats(m, al, 300, 30, 3, 2);
    // Bo has legs but no darts, so he gets no row and is left out of the count. This list shares
    // the pairs list's columns, but its team column shows the team's short name.
    stats(m, bo, 0, 0, 3, 1);
    run(5);
    ASSERT_EQ(w->Grid.RowCount(), 1);
    EXPECT_EQ(w->stCount->Count(), 1);
    EXPECT_EQ(w->Grid.Text(0, pbmTeam), QStringLiteral("HA"));
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("Totals - All team matches"));
}

TEST_F(AveragesByMatch, SaveAddsTheTotalsRowsOnlyForTheFile) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    singles(al, bo, 501, 45, 5, 3);
    run(1);
    const int rows = w->Grid.RowCount();
    const QString file = tempPath(QStringLiteral("list.csv"));
    // The save dialog's answer is queued before the click that opens it.
    prompts().answerFile(file, 1);
    w->cmdSaveAs->click();
    // The totals rows are put in the grid for the writing and must be gone again afterwards, or
    // they would be listed as players and saved twice the next time.
    EXPECT_EQ(w->Grid.RowCount(), rows);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALS")));
    // 601 points over 75 darts is 8.0133, shown as 8.01. The three dart figure is tripled before
    // rounding and gives 24.04, where tripling the rounded 8.01 would give 24.03.
    EXPECT_TRUE(text.contains(QStringLiteral("Tons: 0 Ton+: 0 180's: 0 Average: 8.01 3 dart average: 24.04 "
                                             "Total darts: 75 Total points: 601 Highest outshot: 0")));
}

TEST_F(AveragesByMatch, PrintIsLandscapeAndLeavesNoTotalsRows) {
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    singles(al, bo, 501, 45, 5, 3);
    run(1);
    const int rows = w->Grid.RowCount();
    PdfPrinting printing;
    const QString pdf = tempPath(QStringLiteral("list.pdf"));
    printing.to(pdf);
    w->cmdPrint->click();
    ASSERT_EQ(printing.scripted->requests().size(), 1);
    EXPECT_TRUE(printing.scripted->requests().front().landscape);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(w->Grid.RowCount(), rows);
    // The row count alone would not reveal a cell merge left behind on the last player's row.
    EXPECT_FALSE(w->Grid.IsMerged(rows - 1, 1));
}

TEST_F(AveragesByMatch, WorkbookWithoutIdColumnWithTitleAndTotalsBlock) {
    OpenedFiles opened;
    // File addresses are handed to `opened` instead of the desktop, so no spreadsheet program
    // starts during the test. The handler is removed again while `opened` still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    singles(al, bo, 501, 45, 5, 3);
    run(1);
    TMvExcelGrid excel;
    // A folder of its own keeps the workbook among the test's temporary files. It is made here,
    // before anything is written to it.
    excel.Folder = tempPath(QStringLiteral("out"));
    QDir().mkpath(excel.Folder);
    ASSERT_TRUE(w->SendToExcel(excel));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const XlsxSheet sheet = ReadXlsx(excel.FileName(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // The file and its first cell name the list it holds.
    EXPECT_EQ(sheet.string(QStringLiteral("A1")), QStringLiteral("Totals - All singles matches"));
    EXPECT_TRUE(QFileInfo(excel.FileName()).fileName().startsWith(QStringLiteral("Totals - All singles matches ")))
        << excel.FileName().toStdString();
    EXPECT_TRUE(sheet.cells.value(QStringLiteral("A1")).bold);
    EXPECT_EQ(sheet.string(QStringLiteral("A2")), QStringLiteral("No"));
    EXPECT_EQ(sheet.string(QStringLiteral("B2")), QStringLiteral("Name"));
    // Header row 2, two players on rows 3 and 4, two blank rows, then the totals.
    EXPECT_EQ(sheet.string(QStringLiteral("D7")), QStringLiteral("100+"));
    EXPECT_EQ(sheet.string(QStringLiteral("J7")), QStringLiteral("Points"));
    // The block starts in column D, so J is totals column 6, the points, directly below its
    // caption in row 7. The value is 501 + 100.
    EXPECT_DOUBLE_EQ(sheet.number(QStringLiteral("J8")), 601);
}

// The workbook a person gets from the Excel button: a list of checkouts
// ("101,101"), a player's name and every caption stay the text they read;
// the figures stay numbers.
TEST_F(AveragesByMatch, WorkbookKeepsListsNamesAndCaptionsAsTextAndFiguresAsNumbers) {
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    // A name made of digits alone is the hard case: a writer that looks at the text would store it
    // as a number.
    const int al = player(QStringLiteral("Al"), hawks), named = player(QStringLiteral("180"), hawks);
    const int m = singles(al, named, 501, 45, 5, 3);
    // Two equal checkouts are both listed. Their text "101,101" could be taken for a single number
    // with a thousands separator.
    out(m, al, 101, 9);
    out(m, al, 101, 12);
    out(m, named, 120, 6);
    run(1);
    const int checkouts = w->Grid.ColumnCount() - 1;
    ASSERT_EQ(cell(QStringLiteral("Al"), checkouts), QStringLiteral("101,101"));
    drive::Click(w->cmdExcel);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The button chooses the file's name and place itself, so the test learns the path from the
    // request to open it.
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files.first(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // The id column is not sent: grid column c is sheet column c - 1, below
    // the title row and the header row.
    const auto at = [&](int column, int gridRow) { return ExcelCellName(column - 1, gridRow + 2); };
    // ExcelCellName counts from zero: the header is row index 1, below the title, and grid row 0
    // is index 2. The name column, grid column 2, therefore has its header in B2 and its first
    // player in B3.
    const auto header = [&](int column) { return ExcelCellName(column - 1, 1); };
    const int alRow = row(QStringLiteral("Al")), namedRow = row(QStringLiteral("180"));
    ASSERT_GE(alRow, 0);
    ASSERT_GE(namedRow, 0);
    struct Text {
        QString cell, text;
    };
    const Text texts[] = {
        {at(checkouts, alRow), QStringLiteral("101,101")},
        {at(checkouts, namedRow), QStringLiteral("120")},
        {at(sbmName, namedRow), QStringLiteral("180")},
        {header(sbmMax), QStringLiteral("180")},
        {header(sbmP), QStringLiteral("P")},
        {header(checkouts), QStringLiteral("100+ Checkouts")},
        {QStringLiteral("F7"), QStringLiteral("180")},  // the totals block's caption
    };
    for (const Text& t : texts) {
        EXPECT_FALSE(sheet.isNumber(t.cell)) << t.cell.toStdString();
        EXPECT_EQ(sheet.string(t.cell), t.text) << t.cell.toStdString();
    }
    // The sheet holds the figures as the list shows them, rounded: 11.13 and not 501 / 45 in full.
    // The 30 is the opponent's fixed number of darts.
    const struct {
        QString cell;
        double value;
    } numbers[] = {
        {at(sbmP, alRow), 1}, {at(sbmW, alRow), 1}, {at(sbmPoints, alRow), 501}, {at(sbmDeror, namedRow), 30},
        {at(sbmSda, alRow), 11.13}, {QStringLiteral("J8"), 601},
    };
    for (const auto& n : numbers) {
        EXPECT_TRUE(sheet.isNumber(n.cell)) << n.cell.toStdString();
        EXPECT_DOUBLE_EQ(sheet.number(n.cell), n.value) << n.cell.toStdString();
    }
    // A spreadsheet library of its own reads the same.
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files.first());
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    for (const Text& t : texts) EXPECT_TRUE(x.isText(t.cell, t.text)) << t.cell.toStdString();
    for (const auto& n : numbers) {
        EXPECT_EQ(x.kind(n.cell), QStringLiteral("n")) << n.cell.toStdString();
        EXPECT_DOUBLE_EQ(x.value(n.cell).toDouble(), n.value) << n.cell.toStdString();
    }
}

// The pairs and team lists show every cell and header whole: an average
// such as 33.33 and the headers "Ton+" and "180's" are not cut.
TEST_F(AveragesByMatch, PairsAndTeamListsShowTheirTextsWhole) {
    // The names and titles are made long on purpose, so that a column of fixed width would cut
    // them.
    const int al = player(QStringLiteral("Alexandra-Katharina Montgomery-Whitfield"), hawks);
    const int bo = player(QStringLiteral("Bo"), hawks);
    const int pair = ksmtest::AddPair(al, bo, QStringLiteral("Montgomery-Whitfield & Bo of the Hawks"));
    const int pairs = match(QStringLiteral("A pairs final with a long title of its own"), 1);
    leg(pairs, pair, 0, 1, 1);
    stats(pairs, al, 1000, 30, 3, 2);
    const int team = match(QStringLiteral("A team final with a long title of its own"), 2);
    stats(team, al, 1000, 30, 3, 2);
    for (const int item : {9, 5}) {
        SCOPED_TRACE(item);
        run(item);
        ASSERT_GE(w->Grid.RowCount(), 1);
        // 1000 / 30 = 33.333, shown with two decimals, fills the average column with five
        // characters.
        EXPECT_EQ(w->Grid.Text(0, pbmAve), QStringLiteral("33.33"));
        for (int c = 0; c < w->Grid.ColumnCount(); ++c) {
            // A hidden column has no width to fit a text in, so measuring it would fail without
            // meaning anything.
            if (w->strGrid->isColumnHidden(c)) continue;
            EXPECT_TRUE(fits::HeaderFits(w->strGrid, c)) << w->Grid.Header(c).toStdString();
            EXPECT_TRUE(fits::CellFits(w->strGrid, w->Grid.index(0, c))) << w->Grid.Text(0, c).toStdString();
        }
    }
}

// Before a filter the list is empty: its headers are whole ("100+", never
// "l00+" cut at both sides).
TEST_F(AveragesByMatch, HeadersAreShownWholeBeforeAFilter) {
    // Nothing has been chosen yet, so the headers measured below are those the window sets up when
    // it opens, without any cells that could have widened the columns.
    ASSERT_EQ(w->Grid.RowCount(), 0);
    for (int c = 0; c < w->Grid.ColumnCount(); ++c) {
        if (!w->strGrid->isColumnHidden(c)) {
            EXPECT_TRUE(fits::HeaderFits(w->strGrid, c)) << w->Grid.Header(c).toStdString();
        }
    }
}

} // namespace

// The header lists are free functions, so this test needs neither the fixture nor a window.
TEST(AveragesByMatchHeaders, TheDartsColumnSaysDarts) {
    // The column of darts thrown is captioned "Darts" in every list and its
    // totals, though the stored column keeps its own name.
    const std::pair<const char*, QStringList> lists[] = {{"totals", TotalsHeaders()},
                                                          {"singles", SinglesByMatchHeaders()},
                                                          {"county", CountyByMatchHeaders()},
                                                          {"pairs", PairsByMatchHeaders()}};
    for (const auto& [name, headers] : lists) {
        EXPECT_TRUE(headers.contains(QStringLiteral("Darts"))) << name;
        EXPECT_FALSE(headers.contains(QStringLiteral("Deror"))) << name;
    }
}
