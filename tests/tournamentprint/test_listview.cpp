// The list view of a draw: rows, round names, entry texts, byes, colours,
// the commands that open it, its print and Excel plans.

#include "PrintFixture.h"
#include "support/KsmDrawRules.h"

#include "tournament/lists/ui/drtListView.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

// The texts of one row in column order, so that a test can compare the whole row at once and a
// failure prints all of it.
QStringList Row(const TKsmGridModel& g, int r) {
    QStringList out;
    for (int c = 0; c < g.ColumnCount(); ++c) out << g.Text(r, c);
    return out;
}

} // namespace

class ListView : public PrintTest {
protected:
    // Goes through the windows in the area and keeps the last one that is a list view; draw
    // windows fail the cast and are passed over. Qt lists subwindows by creation unless told
    // otherwise, so this is the newest. With no list view open the result is null, which callers
    // have to check.
    TfrmListView* lastListView() {
        TfrmListView* found = nullptr;
        for (QMdiSubWindow* s : area->subWindowList())
            if (auto* l = qobject_cast<TfrmListView*>(s)) found = l;
        return found;
    }
};

TEST_F(ListView, SinglesRowsByeStarResultBoardAndTime) {
    AllowUnsoundDrawInThisTest("rows planted to show how the list reads odd rows: one entry in two boxes, a box of one row");
    const int tid = storeTournament(QStringLiteral("Eight"), dr8);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int b = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const int c = addPlayer(QStringLiteral("Cid"), QStringLiteral("Cole"));
    // The bye is stored as the upper entry, yet the list shows "Ann Archer" first and "bye"
    // second, with no result.
    addDrawRow(tid, 0, true, kByeId, QStringLiteral("4"), QStringLiteral("12:00"));
    addDrawRow(tid, 0, false, a, QStringLiteral("4"), QStringLiteral("12:00"));
    // A time of "00:00" means that none is set and shows as an empty cell, as does a board "0"
    // further down. The last arguments are the legs won, 3 and 1, which read "3-1" in the list.
    addDrawRow(tid, 1, true, b, QStringLiteral("5"), QStringLiteral("00:00"), 0, 3);
    addDrawRow(tid, 1, false, c, QStringLiteral("5"), QStringLiteral("00:00"), 0, 1);
    // The missing opponent is shown as "*", unlike a bye, and the result still reads 0-0.
    addDrawRow(tid, 2, true, c);  // only the left row
    // No player has this id. The entry is listed as "Unknown" and the row is kept.
    addDrawRow(tid, 3, true, 4242, QStringLiteral("0"), QStringLiteral("00:00"));
    addDrawRow(tid, 3, false, a);
    // Matches 0 to 3 are the quarter-finals of a draw of 8, so number 4 is the first semi-final.
    // The list counts from 1 and shows it as 5.
    addDrawRow(tid, 4, true, a, QStringLiteral("0"), QStringLiteral("00:00"));
    addDrawRow(tid, 4, false, b);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Eight"));
    // A fatal failure inside the helper would leave only the helper; the macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(drive::Click(w->drawPage->cmdListView));
    TfrmListView* lv = lastListView();
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->windowTitle(), "Eight * Stored");
    const TKsmGridModel& g = lv->Grid;
    // Only matches with at least one stored row are listed: five here, without the second
    // semi-final and the final.
    ASSERT_EQ(g.RowCount(), 5);
    EXPECT_EQ(Row(g, 0), (QStringList{"1", "Quarter-finals", "Ann Archer", "bye", "", "4", "12:00"}));
    EXPECT_EQ(Row(g, 1), (QStringList{"2", "Quarter-finals", "Bob Baker", "Cid Cole", "3-1", "5", ""}));
    EXPECT_EQ(Row(g, 2), (QStringList{"3", "Quarter-finals", "Cid Cole", "*", "0-0", "", ""}));
    EXPECT_EQ(Row(g, 3), (QStringList{"4", "Quarter-finals", "Unknown", "Ann Archer", "0-0", "", ""}));
    EXPECT_EQ(Row(g, 4), (QStringList{"5", "Semi-finals", "Ann Archer", "Bob Baker", "0-0", "", ""}));

    // Colours and alignment.
    EXPECT_EQ(lv->strGridGetCellColor(0, 1).Background, Tc(0xF4F8E8));
    // Rows are tinted in turn: 0 and 2 have the row colour, row 1 has none.
    EXPECT_FALSE(lv->strGridGetCellColor(1, 1).Background.has_value());
    // The word "bye" has a text colour of its own and is bold.
    EXPECT_EQ(lv->strGridGetCellColor(0, 3).Foreground, Tc(0x0000FF));
    EXPECT_TRUE(lv->strGridGetCellColor(0, 3).Font->bold());
    EXPECT_EQ(lv->strGridGetCellColor(1, 4).Foreground, Tc(0x800000));
    // A result with legs in it stands out by its own background. While it is 0-0, only the text
    // colour is used and the row's tint shows through.
    EXPECT_EQ(lv->strGridGetCellColor(1, 4).Background, Tc(0x00FFFF));
    EXPECT_TRUE(lv->strGridGetCellColor(1, 4).Font->bold());
    EXPECT_EQ(lv->strGridGetCellColor(2, 4).Background, Tc(0xF4F8E8));  // 0-0 on the row colour
    EXPECT_EQ(lv->strGridGetCellColor(2, 4).Foreground, Tc(0x800000));
    EXPECT_EQ(g.ColumnAlignment(4), Qt::AlignCenter);
    EXPECT_EQ(g.ColumnAlignment(6), Qt::AlignCenter);

    // Print and Excel hand the grid on.
    drive::Click(lv->cmdPrint);
    drive::Click(lv->cmdXl);
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans[0].Plan.Entry, TDrawReportEntry::ListViewGrid);
    EXPECT_EQ(plans[0].Plan.Title, "Eight * Stored");
    // Five matches and the heading row.
    EXPECT_EQ(plans[0].GridRows.size(), 6);
    EXPECT_EQ(plans[1].Plan.Entry, TDrawReportEntry::ListViewExcel);
    // A refused dialog must not leave a plan behind, so the count stays at two.
    printer->answerDialog(false);
    drive::Click(lv->cmdPrint);
    EXPECT_EQ(plans.size(), 2);
    // Closing may delete the window. QPointer turns null when that happens, so the check can ask
    // about it without touching freed memory; lv itself must not be used after the click.
    const QPointer<TfrmListView> closing(lv);
    drive::Click(lv->cmdClose);
    EXPECT_TRUE(!closing || !closing->isVisible());
    w->close();
}

TEST_F(ListView, DrawPlayedToItsEndListsEveryMatchByRound) {
    const int tid = storeTournament(QStringLiteral("Sixty-four"), dr64);
    QList<int> ids;
    // The number is padded to two digits, N00 to N63, which keeps the names distinct and of one
    // length.
    for (int i = 0; i < 64; ++i) ids << addPlayer(QStringLiteral("P"), QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')));
    // Every match stored with the upper entry winning.
    QList<int> alive = ids;
    // Runs on through the rounds and is never set back: the first round takes 0 to 31, the next 32
    // to 47, then 48 to 55, 56 to 59, the semi-finals 60 and 61, and the final 62.
    int match = 0;
    while (alive.size() > 1) {
        QList<int> next;
        // Neighbours meet and the upper one goes on, so next keeps the draw order and the
        // following round pairs the right winners.
        for (int i = 0; i + 1 < alive.size(); i += 2) {
            addDrawRow(tid, match, true, alive[i], QStringLiteral("1"), QStringLiteral("10:00"), 0, 3);
            addDrawRow(tid, match, false, alive[i + 1], QStringLiteral("1"), QStringLiteral("10:00"), 0, 1);
            next << alive[i];
            ++match;
        }
        alive = next;
    }
    TfrmDraw* w = newWindow();
    // The list is opened from the tournament's context menu, without opening the draw first. The
    // only stored tournament is item 0.
    QMenu* menu = drive::ContextMenu(w->lstTournaments, w->lstTournaments->model()->index(0, 0));
    ASSERT_TRUE(menu);
    drive::ClickMenuItem(menu, w->mnuListView);
    TfrmListView* lv = lastListView();
    ASSERT_NE(lv, nullptr);
    const TKsmGridModel& g = lv->Grid;
    // Each match puts out one entry, so 64 entries need 63 matches. Row and match number agree
    // here, which makes row 62 the final, shown as number 63.
    ASSERT_EQ(g.RowCount(), 63);
    EXPECT_EQ(g.Text(0, 1), "Last 64");
    EXPECT_EQ(g.Text(60, 1), "Semi-finals");
    EXPECT_EQ(g.Text(61, 1), "Semi-finals");
    EXPECT_EQ(g.Text(62, 1), "Final");
    EXPECT_EQ(g.Text(62, 0), "63");
    w->close();
}

TEST_F(ListView, TeamOfFourDrawHeadsBothEntryColumnsTeam) {
    const int tid = storeTournament(QStringLiteral("Teams"), dr8, 4);
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                               "Display) VALUES (0, 0, 0, 0, 0, 'Red', 'Red Arrows')"));
    const int t1 = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    addDrawRow(tid, 0, true, t1);
    // The tournament's name is the second of the two texts passed but comes first in the window
    // title.
    TfrmListView* lv = ShowListView(area.get(), tid, dr8, QStringLiteral("Cup"), QStringLiteral("Teams"), 4);
    EXPECT_EQ(lv->Grid.Header(2), "Team");
    EXPECT_EQ(lv->Grid.Header(3), "Team");
    EXPECT_EQ(lv->Grid.Text(0, 2), "Red Arrows");
    EXPECT_EQ(lv->windowTitle(), "Teams * Cup");

    // An id that no tournament has still opens a window with its title; the grid just has no rows.
    TfrmListView* empty = ShowListView(area.get(), 999, dr8, QStringLiteral("D"), QStringLiteral("None"), 0);
    EXPECT_EQ(empty->Grid.RowCount(), 0);
    EXPECT_EQ(empty->windowTitle(), "None * D");
}

// The bye is told by its entry id: an entry that bears the name "bye" keeps
// its place, its result and the row's colours.
TEST_F(ListView, EntryNamedByeIsNoBye) {
    AllowUnsoundDrawInThisTest("one team planted in two first-round boxes, to list both");
    const int tid = storeTournament(QStringLiteral("Teams"), dr8, 4);
    // Returns the new team's id as the highest in the table, so each call must be read before the
    // next insert.
    const auto team = [&](const QString& display) {
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                                   "Display) VALUES (0, 0, 0, 0, 0, ?, ?)"),
                {display, display});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    };
    const int named = team(QStringLiteral("bye"));
    const int red = team(QStringLiteral("Red Arrows"));
    addDrawRow(tid, 0, true, named, QStringLiteral("0"), QStringLiteral("00:00"), 0, 3);
    addDrawRow(tid, 0, false, red, QStringLiteral("0"), QStringLiteral("00:00"), 0, 1);
    // A real bye in the upper place, to set against the team of that name. It moves to the second
    // column and has no result, while the team keeps the first column and its 3-1.
    addDrawRow(tid, 1, true, kByeId);
    addDrawRow(tid, 1, false, red);
    TfrmListView* lv = ShowListView(area.get(), tid, dr8, QStringLiteral("Cup"), QStringLiteral("Teams"), 4);
    const TKsmGridModel& g = lv->Grid;
    ASSERT_EQ(g.RowCount(), 2);
    EXPECT_EQ(Row(g, 0), (QStringList{"1", "Quarter-finals", "bye", "Red Arrows", "3-1", "", ""}));
    EXPECT_EQ(Row(g, 1), (QStringList{"2", "Quarter-finals", "Red Arrows", "bye", "", "", ""}));
    EXPECT_FALSE(lv->strGridGetCellColor(0, 2).Foreground.has_value());
    EXPECT_FALSE(lv->strGridGetCellColor(1, 2).Foreground.has_value());
    // Only this cell, filled from the bye's id, gets the bye's text colour.
    EXPECT_EQ(lv->strGridGetCellColor(1, 3).Foreground, Tc(0x0000FF));
}

// The list view's workbook, read back through openpyxl, lists the draw as
// the window does: teams named with digits ("1880", "007") are their names,
// not figures.
TEST_F(ListView, TheWorkbookKeepsNamesOfDigitsAsNames) {
    const int tid = storeTournament(QStringLiteral("Teams"), dr8, 4);
    for (const char* name : {"1880", "007"})
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                                   "Display) VALUES (0, 0, 0, 0, 0, ?, ?)"),
                {QString::fromLatin1(name), QString::fromLatin1(name)});
    // The loop stored "1880" first and "007" second, so last is "007" and last - 1 is "1880". This
    // needs ids handed out one after the other.
    const int last = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    addDrawRow(tid, 0, true, last - 1, QStringLiteral("4"), QStringLiteral("12:00"));
    addDrawRow(tid, 0, false, last, QStringLiteral("4"), QStringLiteral("12:00"));
    TfrmListView* lv = ShowListView(area.get(), tid, dr8, QStringLiteral("Cup"), QStringLiteral("Teams"), 4);
    ASSERT_EQ(Row(lv->Grid, 0), (QStringList{"1", "Quarter-finals", "1880", "007", "0-0", "4", "12:00"}));
    // The Excel button is clicked inside the callback, so that the workbook read back is the one
    // this click writes.
    const OpenpyxlSheet x = writtenWorkbook([&] { drive::Click(lv->cmdXl); });
    // By openpyxl's cell types the match number and the board are numbers (n); the round, both
    // teams and the result are text (s). As a number "007" would become 7. The time column has no
    // letter.
    ExpectSheetShowsGrid(x, lv->Grid, 0, QStringLiteral("nssssn"));
}
