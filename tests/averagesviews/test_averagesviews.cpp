// The career averages, single averages and doubles percentage windows
// driven offscreen through their controls on matches written for each test.

#include "AveragesFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"
#include "XlsxReadBack.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtAverages.h"
#include "records/Averages_DbStore.h"
#include "records/ui/drtAverages.h"
#include "records/ui/drtAvesingle.h"
#include "records/ui/drtEditPercent.h"
#include "records/ui/drtShow.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "data/stats/drtPlayerDelete.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QHeaderView>
#include <QToolButton>
#include <memory>

namespace {

// Opens any of the windows under test and hands it to the caller, who owns it. Close-to-delete is
// switched off because the unique_ptr does the deleting.
template <class W>
std::unique_ptr<W> openWindow() {
    auto w = std::make_unique<W>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    return w;
}

// The shown texts of one column from top to bottom, so that one comparison checks the values, the
// order of the rows and their number together.
QStringList column(const TKsmGridModel& g, int c) {
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r) out << g.Text(r, c);
    return out;
}

class AveragesWindow : public AveragesFixture {
protected:
    void choose(TfrmAve& w, int line) {
        // As with a user's choice, this already fills the list. cmdRefresh is needed when
        // something else has changed, such as a check box.
        drive::Choose(w.cmbPlayerType, line);
    }
};

TEST_F(AveragesWindow, CategoriesAndTheFirstLine) {
    const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    const int man = player(QStringLiteral("Al"), t, 0), lady = player(QStringLiteral("Bea"), t, 1);
    const int m = match(QStringLiteral("m"));
    stats(m, man, 501, 45, 1, 1);
    stats(m, lady, 300, 30, 1, 0);
    auto w = openWindow<TfrmAve>();
    // The first line lists nothing and also stays silent, even when refreshed, although there are
    // statistics in store.
    choose(*w, 0);
    w->cmdRefresh->click();
    EXPECT_EQ(w->Grid.RowCount(), 0);
    EXPECT_TRUE(prompts().records().isEmpty());
    choose(*w, 5);
    EXPECT_EQ(column(w->Grid, cacName), (QStringList{QStringLiteral("Al"), QStringLiteral("Bea")}));
    choose(*w, 2);
    EXPECT_EQ(column(w->Grid, cacName), QStringList{QStringLiteral("Bea")});
    EXPECT_EQ(w->stCount->Count(), 1);
    // Boys: statistics exist, none of a boy.
    choose(*w, 3);
    EXPECT_EQ(w->Grid.RowCount(), 0);
    // The message appears because there are statistics but none in this category. With no
    // statistics at all the window says nothing, as EmptyStatisticsSayNothing checks.
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No records !"));
}

TEST_F(AveragesWindow, RealDivisionThreeDartsAndHitPercent) {
    const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    const int al = player(QStringLiteral("Al"), t), bo = player(QStringLiteral("Bo"), t);
    const int m1 = match(QStringLiteral("1")), m2 = match(QStringLiteral("2"));
    // Al's two rows add up to 301 + 200 = 501 points over 27 + 18 = 45 darts. The last four
    // arguments are tons, ton+, 180s and highest out: tons sum to 3 and 180s to 1, while of the
    // outs the larger, 120, is kept.
    stats(m1, al, 301, 27, 1, 1, 2, 1, 0, 120);
    stats(m2, al, 200, 18, 1, 0, 1, 0, 1, 80);
    stats(m2, al, 0, 0);  // a row without darts counts nowhere
    stats(m1, bo, 100, 30);
    hits(m1, bo, 12, 3);
    // A row of zeros must leave Bo's 3 hits in 12 throws, 25.00 percent, as it is.
    hits(m2, bo, 0, 0);
    const int cy = player(QStringLiteral("Cy"), t);
    // 10 points with 30 darts keeps Cy last, in row 2, where his hit percentage is read.
    stats(m1, cy, 10, 30);
    hits(m1, cy, 0, 0);  // rows summing to no throws
    out(m1, al, 120, 15);
    // With 12 darts this would beat the 15 of the singles leg if pairs legs were not left out.
    out(m2, al, 80, 12, 1);  // pairs: not a best leg
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    ASSERT_EQ(w->Grid.RowCount(), 3);
    EXPECT_EQ(w->Grid.Text(2, cacHit), QStringLiteral("0.00"));
    EXPECT_EQ(w->Grid.Text(0, cacName), QStringLiteral("Al"));
    EXPECT_EQ(w->Grid.Text(0, cacAve), AverageText(501.0 / 45));
    // Whole-number division of 501 by 45 would give 11.00.
    EXPECT_EQ(w->Grid.Text(0, cacAve), QStringLiteral("11.13"));
    EXPECT_EQ(w->Grid.Text(0, cacHit), QStringLiteral("0.00"));  // no Hits rows
    EXPECT_EQ(w->Grid.Text(0, cacBleg), QStringLiteral("15"));
    EXPECT_EQ(w->Grid.Text(0, cacHiout), QStringLiteral("120"));
    EXPECT_EQ(w->Grid.Text(0, cacLegsP), QStringLiteral("2"));
    EXPECT_EQ(w->Grid.Text(0, cacTons), QStringLiteral("3"));
    EXPECT_EQ(w->Grid.Text(0, cacMax), QStringLiteral("1"));
    // Cell gives the stored value behind the display. The id stays readable there although its
    // column is hidden.
    EXPECT_EQ(w->Grid.Cell(0, cacId).toInt(), al);
    EXPECT_TRUE(w->Grid.IsColumnHidden(cacId));
    EXPECT_EQ(w->Grid.Text(1, cacHit), QStringLiteral("25.00"));
    w->chkThree->setChecked(true);
    // The check box takes effect with the refresh. 3 x 501 / 45 is exactly 33.40, whereas tripling
    // the rounded 11.13 would show 33.39.
    w->cmdRefresh->click();
    EXPECT_EQ(w->Grid.Text(0, cacAve), QStringLiteral("33.40"));
}

// Each figure is summed over every match of its own player only, and
// players of the same average keep their register order.
TEST_F(AveragesWindow, FiguresOfEachPlayerOverAllHisMatchesAndEqualAveragesInRegisterOrder) {
    const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    const int m1 = match(QStringLiteral("1")), m2 = match(QStringLiteral("2")), m3 = match(QStringLiteral("3"));
    // The register order, Cy, Al, Bo, differs from the alphabetical one. Each has 300 points over
    // 20 darts, so nothing but that order can decide the tie.
    const int cy = player(QStringLiteral("Cy"), t), al = player(QStringLiteral("Al"), t),
              bo = player(QStringLiteral("Bo"), t);
    for (const int p : {cy, al, bo}) {
        stats(m1, p, 150, 10);
        stats(m2, p, 150, 10);
    }
    stats(m3, bo, 0, 0);
    // Throws and hits are summed before dividing: 5 hits in 25 throws is 20.00. The mean of the
    // three separate percentages, 20, 30 and 0, would be 16.67.
    hits(m1, al, 10, 2);
    hits(m2, al, 10, 3);
    hits(m3, al, 5, 0);
    hits(m1, bo, 4, 4);
    // Cy's best leg is 12 darts: it beats the 18, and the pairs leg of 9 does not count. Al has no
    // checkouts at all, so his cell stays empty.
    out(m1, cy, 100, 18);
    out(m2, cy, 60, 12, 2);
    out(m3, cy, 40, 9, 1);  // pairs: not a best leg
    out(m1, bo, 50, 0);      // no darts: not a best leg
    out(m2, bo, 81, 21, 3);
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    EXPECT_EQ(column(w->Grid, cacName), (QStringList{"Cy", "Al", "Bo"}));
    EXPECT_EQ(column(w->Grid, cacAve), (QStringList{"15.00", "15.00", "15.00"}));
    EXPECT_EQ(column(w->Grid, cacHit), (QStringList{"0.00", "20.00", "100.00"}));
    EXPECT_EQ(column(w->Grid, cacBleg), (QStringList{"12", "", "21"}));
    EXPECT_EQ(column(w->Grid, cacNo), (QStringList{"1", "2", "3"}));
}

TEST_F(AveragesWindow, TeamOrderGroupsByShortNameAndHeaderSortRenumbers) {
    // The team that sorts last by short name is stored first, so grouping by the order of storing
    // would show as a wrong order.
    const int a = team(QStringLiteral("Zebras"), QStringLiteral("ZZ")), b = team(QStringLiteral("Ants"), QStringLiteral("AA"));
    const int m = match(QStringLiteral("m"));
    struct P {
        const char* name;
        int team, points;
    };
    // With 20 darts each the averages are 10, 20, 5 and 15. Sorted by average the two teams
    // interleave, which tells that order apart from the grouping by team.
    for (const P p : {P{"z-low", a, 200}, P{"z-high", a, 400}, P{"a-low", b, 100}, P{"a-high", b, 300}})
        stats(m, player(QString::fromLatin1(p.name), p.team), p.points, 20);
    // 900 / 20 = 45.00 would put this player at the top if he were listed.
    stats(m, player(QStringLiteral("no team"), 99), 900, 20);  // a missing team row: not listed
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    EXPECT_EQ(column(w->Grid, cacName), (QStringList{"z-high", "a-high", "z-low", "a-low"}));
    w->chkTeam->click();
    EXPECT_FALSE(w->chkAve->isChecked());
    w->cmdRefresh->click();
    // Short names come first, AA before ZZ, and within a team the better average stands higher.
    EXPECT_EQ(column(w->Grid, cacName), (QStringList{"a-high", "a-low", "z-high", "z-low"}));
    EXPECT_EQ(column(w->Grid, cacNo), (QStringList{"1", "2", "3", "4"}));
    // Unchecking the checked one keeps one of the pair checked.
    w->chkTeam->click();
    // One of the two orders has to stay chosen, otherwise a refresh would have none to sort by.
    EXPECT_TRUE(w->chkAve->isChecked());
    EXPECT_FALSE(w->chkTeam->isChecked());
    // A click on the name header sorts and ranks again.
    drive::ClickHeader(w->strGrid->horizontalHeader(), cacName);
    EXPECT_EQ(column(w->Grid, cacName), (QStringList{"a-high", "a-low", "z-high", "z-low"}));
    EXPECT_EQ(column(w->Grid, cacNo), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(AveragesWindow, PrintsOnlyAListWithNames) {
    PdfPrinting printing;
    const QString pdf = tempPath(QStringLiteral("ave.pdf"));
    printing.to(pdf);
    auto w = openWindow<TfrmAve>();
    // No list has been run yet, so the button must not send anything to the printer, not even an
    // empty page.
    w->AdvToolBarButton1->click();
    EXPECT_TRUE(printing.scripted->requests().isEmpty());
    stats(match(QStringLiteral("m")), player(QStringLiteral("Al"), team(QStringLiteral("Hawks"), QStringLiteral("HA"))),
          501, 45);
    choose(*w, 5);
    w->AdvToolBarButton1->click();
    EXPECT_EQ(printing.scripted->requests().size(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    auto single = openWindow<TfrmAvesingle>();
    single->cmdFilter->click();
    const QString pdf2 = tempPath(QStringLiteral("single.pdf"));
    // Printing is aimed at a second file, so the size checked below belongs to the single averages
    // and not to the report before.
    printing.to(pdf2);
    single->cmdPrintA->click();
    EXPECT_GT(QFileInfo(pdf2).size(), 0);
}

TEST_F(AveragesWindow, WorkbookHasEveryColumnUnderTheHeaderText) {
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const int al = player(QStringLiteral("Al"), team(QStringLiteral("Hawks"), QStringLiteral("HA")));
    stats(match(QStringLiteral("m")), al, 501, 45);
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    // The title in A1 comes from the header box as it stands at the click, including what the user
    // has typed over it.
    w->txtHeader->setText(QStringLiteral("Season 2024"));
    w->cmdExcel->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files.front(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.string(QStringLiteral("A1")), QStringLiteral("Season 2024"));
    EXPECT_TRUE(sheet.cells.value(QStringLiteral("A1")).bold);
    // M is the thirteenth column. The id is hidden in the window but written to this workbook,
    // unlike the by-match one, which leaves it out.
    EXPECT_EQ(sheet.string(QStringLiteral("M2")), QStringLiteral("Id"));
    EXPECT_DOUBLE_EQ(sheet.number(QStringLiteral("M3")), al);
    EXPECT_DOUBLE_EQ(sheet.number(QStringLiteral("D3")), 11.13);
}

// A spreadsheet library of its own (openpyxl) reads the averages workbook
// as the window lists it, where "," marks the decimals too: every figure a
// number of the value shown, and a player's or a team's name its text, one
// of digits too.
TEST_F(AveragesWindow, TheWorkbookReadsAsTheListShowsItWhereACommaMarksDecimals) {
    // A default-constructed QLocale copies the current default, so this keeps the setting that has
    // to be restored.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const int m = match(QStringLiteral("m"));
    stats(m, player(QStringLiteral("180"), team(QStringLiteral("1880"), QStringLiteral("1880"))), 501, 45, 3, 2, 1);
    stats(m, player(QStringLiteral("Dog & Duck"), team(QStringLiteral("Hawks"), QStringLiteral("HA"))), 501, 18, 3, 1);
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    const int rows = w->Grid.RowCount();
    // No assertion comes before the locale and the handler are put back. A failed ASSERT returns
    // at once and would leave both changed for the tests that follow, so the row count is
    // remembered and checked later.
    if (rows > 0) drive::Click(w->cmdExcel);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QLocale::setDefault(before);
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(opened.files.size(), 1);
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files.front());
    // One letter for each column of the grid: s for the name and the team, which must stay text
    // although one of them is all digits, and n for the figures.
    ExpectSheetShowsGrid(x, w->Grid, 1, QStringLiteral("nssnnnnnnnnnn"));
}

TEST_F(AveragesWindow, EmptyStatisticsSayNothing) {
    // A registered player without a single stats row. The list stays empty, and no prompt may
    // appear.
    player(QStringLiteral("Al"), team(QStringLiteral("Hawks"), QStringLiteral("HA")));
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    EXPECT_EQ(w->Grid.RowCount(), 0);
    EXPECT_TRUE(prompts().records().isEmpty());
}

// ---- single averages ------------------------------------------------------------------

class SingleAverages : public AveragesFixture {};

TEST_F(SingleAverages, BestFirstWithFactorAndMissingRows) {
    const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    // Bo's team number belongs to no team, and his third argument makes him a boy, which the
    // filter at the end relies on.
    const int al = player(QStringLiteral("Al"), t), bo = player(QStringLiteral("Bo"), 9999, 2);
    const int m = match(QStringLiteral("m"));
    // Five rows are stored and two may be listed: 501 / 18 = 27.83 and 495 / 18 = 27.50. A row
    // without points, one without darts and one of an unregistered player drop out.
    stats(m, al, 495, 18);
    stats(999, bo, 501, 18);  // no team, no match
    stats(m, al, 0, 18);
    stats(m, al, 100, 0);
    // At 600 / 18 = 33.33 this row would lead the list if it were let in.
    stats(m, 555, 600, 18);  // not registered
    auto w = openWindow<TfrmAvesingle>();
    w->cmdFilter->click();
    ASSERT_EQ(w->Grid.RowCount(), 2);
    EXPECT_EQ(column(w->Grid, sacAverage), (QStringList{"27.83", "27.50"}));
    EXPECT_EQ(column(w->Grid, sacPlayer), (QStringList{"Bo", "Al"}));
    // A missing team or match leaves its cell blank and does not cost the row its place in the
    // list.
    EXPECT_EQ(w->Grid.Text(0, sacTeam), QString());
    EXPECT_EQ(w->Grid.Text(0, sacDate), QString());
    EXPECT_EQ(w->Grid.Text(1, sacDate), QLocale().toString(QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QLocale::ShortFormat));
    // A text that cannot be read as a date comes back unchanged instead of blank.
    EXPECT_EQ(StatsDateText(QStringLiteral("no date")), QStringLiteral("no date"));
    // The number column has two sides: the text is the rank, 1, while the integer behind it is the
    // id of the match, here 999.
    EXPECT_EQ(w->Grid.Ints(0, sacNo), 999);
    EXPECT_EQ(column(w->Grid, sacNo), (QStringList{"1", "2"}));
    EXPECT_TRUE(w->Grid.HasFooter());
    EXPECT_EQ(w->stCount->Count(), 2);
    // With true as the last argument the call turns the setting on; the result is not needed. The
    // refresh then shows 3 x 501 / 18 = 83.50, tripled before rounding.
    RegBool(false, QStringLiteral("Average"), QStringLiteral("Average3"), true);
    // Setting the index is followed by a click on the filter button, which runs the list. Bo is
    // the one boy in it.
    w->cmbFilter->setCurrentIndex(3);  // boys
    w->cmdFilter->click();
    EXPECT_EQ(column(w->Grid, sacAverage), QStringList{"83.50"});
}

// Long names with accents and "&", dates with their time, three-digit
// averages and every header are shown whole at the window's opening size.
TEST_F(SingleAverages, NamesDatesAveragesAndHeadersAreShownWhole) {
    const int t = team(QStringLiteral("Darts & Dragons Société Sportive"), QStringLiteral("DD"));
    const int al = player(QStringLiteral("Chloé Marie-Thérèse Dubois-Lefèvre"), t);
    // 1803 points with 18 darts is 100.17 a dart and 300.50 for three: six characters, the widest
    // case this test sets for the average column. The date has two-digit parts throughout for the
    // same reason.
    stats(match(QStringLiteral("m"), 0, 0, 0, QStringLiteral("2026-12-14 21:45:00")), al, 1803, 18);
    RegBool(false, QStringLiteral("Average"), QStringLiteral("Average3"), true);
    auto w = openWindow<TfrmAvesingle>();
    drive::Click(w->cmdFilter);
    // Lets pending layout and resize events run, so that the widths measured below are the final
    // ones.
    QApplication::processEvents();
    ASSERT_EQ(w->Grid.RowCount(), 1);
    ASSERT_EQ(w->Grid.Text(0, sacAverage), QStringLiteral("300.50"));
    for (int c = 0; c < w->Grid.ColumnCount(); ++c) {
        if (w->strGrid->isColumnHidden(c)) continue;
        EXPECT_TRUE(fits::CellFits(w->strGrid, w->Grid.index(0, c))) << c << ": " << w->Grid.Text(0, c).toStdString();
        EXPECT_TRUE(fits::HeaderFits(w->strGrid, c)) << "header of column " << c;
    }
}

// Run in the main window's area, the list shows every column, the date
// last, without a sideways scroll bar: the window widens to its columns.
TEST_F(SingleAverages, TheWindowWidensToShowEveryColumnOnceRun) {
    const int t = team(QStringLiteral("The Old Königsberg Arms & Ye Olde Pewter"), QStringLiteral("OK"));
    const int max = player(QStringLiteral("Maximilian Schwarzenegger-Habsburg"), t);
    const int fx = player(QStringLiteral("François-Xavier Lindqvist"), t);
    stats(match(QStringLiteral("m"), 0, 0, 0, QStringLiteral("2026-12-14 21:45:00")), max, 1803, 18);
    stats(match(QStringLiteral("n"), 0, 0, 0, QStringLiteral("2026-12-15 20:05:00")), fx, 501, 18);
    RegBool(false, QStringLiteral("Average"), QStringLiteral("Average3"), true);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // No smart pointer here: the area takes over the window through its sub-window and deletes it
    // when the area goes out of scope.
    auto* w = new TfrmAvesingle;
    area.addSubWindow(w);
    w->show();
    QApplication::processEvents();
    drive::Click(w->cmdFilter);
    QApplication::processEvents();
    ASSERT_EQ(w->Grid.RowCount(), 2);
    // A scroll bar maximum of 0 means the columns together are no wider than the view, so there is
    // nothing to scroll to.
    EXPECT_EQ(w->strGrid->horizontalScrollBar()->maximum(), 0) << "a sideways scroll bar";
    // The date is the last column, so if its right edge lies within the viewport nothing before it
    // is pushed out either.
    const QRect date = w->strGrid->visualRect(w->Grid.index(0, sacDate));
    EXPECT_LE(date.right(), w->strGrid->viewport()->width()) << "the date is cut by the window";
    EXPECT_TRUE(area.viewport()->rect().contains(w->geometry()));
}

// Before the list is run it is empty: its headers are whole already.
TEST_F(SingleAverages, HeadersAreShownWholeBeforeTheListIsRun) {
    auto w = openWindow<TfrmAvesingle>();
    ASSERT_EQ(w->Grid.RowCount(), 0);
    for (int c = 0; c < w->Grid.ColumnCount(); ++c) {
        if (!w->strGrid->isColumnHidden(c)) {
            EXPECT_TRUE(fits::HeaderFits(w->strGrid, c)) << "header of column " << c;
        }
    }
}

TEST_F(SingleAverages, DoubleClickOpensTheViewerEvenWithoutAMatchRow) {
    const int al = player(QStringLiteral("Al"), team(QStringLiteral("Hawks"), QStringLiteral("HA")));
    // The stats row points to a match that was never stored. The list still shows it, and a double
    // click on it must still open the viewer.
    stats(4242, al, 501, 18);
    QMdiArea area;
    auto* w = new TfrmAvesingle;
    area.addSubWindow(w);
    w->show();
    w->cmdFilter->click();
    drive::DoubleClickRow(w->strGrid, 0);
    // The viewer is looked for among the area's children, so this also checks that it opens in the
    // same area as the list.
    const auto viewers = area.findChildren<TfrmShow*>();
    ASSERT_EQ(viewers.size(), 1);
}

// What a window prints is what it lists: every row the grid view shows
// is a printed row with the texts of its printed columns, the last row (the
// lowest average) too, and nothing more. Printed on a recording device from
// the grid the window's print command hands the report.
void ExpectPrintedRowsAsListed(const QTableView* view, const KsmRecordingDevice& printer, int printedColumns,
                               int textRole) {
    const QAbstractItemModel* model = view->model();
    // With a single row the first and the last would be the same, and a missing last row could not
    // be told apart.
    ASSERT_GT(model->rowCount(), 1);
    // The texts are read from page 0 alone, so a list running on to a second page would be
    // compared with part of itself.
    ASSERT_EQ(printer.pages(), 1);
    const QStringList printed = printer.texts(0);
    // The printed texts in order: the heading, then each row's columns.
    qsizetype at = 0;
    // Searches from the current position onwards, so the texts must be printed in the order of the
    // grid. A text found earlier on the page does not count for a later cell.
    const auto next = [&](const QString& text) {
        at = printed.indexOf(text, at);
        return at >= 0;
    };
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < printedColumns; ++c) {
            const QString text = model->data(model->index(r, c), textRole).toString();
            if (text.isEmpty()) continue;
            EXPECT_TRUE(next(text)) << "row " << r << " column " << c << ": " << text.toStdString();
            // After a miss `at` is -1, which indexOf would take as counting from the end. Going on
            // would report misleading failures for the remaining cells.
            if (at < 0) return;
            // Steps past the text just found, so that two equal cells need two printed texts.
            ++at;
        }
    }
    const QString last = model->data(model->index(model->rowCount() - 1, 1), textRole).toString();
    // Exactly once: 0 would mean the last row is missing, and 2 that it is printed twice.
    EXPECT_EQ(printed.count(last), 1) << last.toStdString();
}

TEST_F(SingleAverages, ThePrintedListHoldsEveryRowTheWindowListsTheLowestToo) {
    const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    const int m = match(QStringLiteral("m"));
    const char* names[] = {"Ann Archer", "Bob Baker", "Cy Cole", "Di Dunn", "Ed Ellis", "Fay Ford"};
    int darts = 15;
    // The darts go up by 3 from 18 to 33 for the same 501 points, so the averages fall in the
    // order of the names. Fay Ford's 501 / 33 = 15.18 is the lowest.
    for (const char* n : names) stats(m, player(QString::fromLatin1(n), t), 501, darts += 3);
    auto w = openWindow<TfrmAvesingle>();
    drive::Click(w->cmdFilter);
    ASSERT_EQ(w->strGrid->model()->rowCount(), 6);
    ASSERT_EQ(w->Grid.Text(5, sacPlayer), QStringLiteral("Fay Ford"));  // the lowest average, last
    KsmRecordingDevice printer;
    TDartsReport report(&printer);
    report.PrintSingleAveragesGrid(w->Grid);
    // Five columns are compared through the display role, as the single averages' dates and
    // figures are printed the way the window shows them.
    ExpectPrintedRowsAsListed(w->strGrid, printer, 5, Qt::DisplayRole);
    EXPECT_TRUE(printer.find(QStringLiteral("Fay Ford")));
}

TEST_F(AveragesWindow, ThePrintedListHoldsEveryRowTheWindowLists) {
    const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    const int m = match(QStringLiteral("m"));
    int darts = 15;
    // The darts run 18, 21, 24, 27, which gives four different averages in a known order.
    for (const char* n : {"Ann Archer", "Bob Baker", "Cy Cole", "Di Dunn"})
        stats(m, player(QString::fromLatin1(n), t), 501, darts += 3, 1, 1);
    auto w = openWindow<TfrmAve>();
    choose(*w, 5);
    ASSERT_EQ(w->strGrid->model()->rowCount(), 4);
    KsmRecordingDevice printer;
    TDartsReport report(&printer);
    report.PrintAveragesGrid(w->Grid, true);
    // Twelve of the thirteen columns are printed; the hidden id at the end is not. The texts are
    // taken through the edit role here, unlike in the single averages.
    ExpectPrintedRowsAsListed(w->strGrid, printer, 12, Qt::EditRole);
}

// A spreadsheet library of its own (openpyxl) reads the single averages'
// workbook as the window lists it, where "," marks the decimals too: each
// average a number of the figure shown, each date a date, and a player's
// or a team's name its text, one of digits too.
TEST_F(SingleAverages, TheWorkbookReadsAsTheListShowsItWhereACommaMarksDecimals) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const int m = match(QStringLiteral("m"));
    stats(m, player(QStringLiteral("180"), team(QStringLiteral("1880"), QStringLiteral("1880"))), 501, 45);
    stats(m, player(QStringLiteral("Dog & Duck"), team(QStringLiteral("Hawks"), QStringLiteral("HA"))), 501, 18);
    auto w = openWindow<TfrmAvesingle>();
    drive::Click(w->cmdFilter);
    const int rows = w->Grid.RowCount();
    // Read while the German locale is still in force, to show below that the list itself used a
    // decimal comma. Without that the workbook check would prove nothing about it.
    const QString average = w->Grid.Text(0, sacAverage);
    if (rows > 0) drive::Click(w->cmdExcelA);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Restored before the first assertion, so that a failure cannot carry the locale over into
    // other tests.
    QLocale::setDefault(before);
    ASSERT_EQ(rows, 2);
    EXPECT_TRUE(average.contains(QLatin1Char(','))) << average.toStdString();
    ASSERT_EQ(opened.files.size(), 1);
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files.front());
    // Number, player, team, average, date: the d asks for a real date in the last column and not
    // its text.
    ExpectSheetShowsGrid(x, w->Grid, 0, QStringLiteral("nssnd"));
}

TEST_F(SingleAverages, EmptyResultLeavesTheGridEmpty) {
    auto w = openWindow<TfrmAvesingle>();
    w->cmdFilter->click();
    EXPECT_EQ(w->Grid.RowCount(), 0);
    EXPECT_TRUE(prompts().records().isEmpty());
}

// ---- doubles percentage editor -------------------------------------------------------

class DoublesEditor : public AveragesFixture {
protected:
    // One singles match with a leg for each side, and besides it a pairs and a team match with
    // legs of the same player, which the editor's list has to leave out.
    void SetUp() override {
        AveragesFixture::SetUp();
        const int t = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
        p1 = player(QStringLiteral("Al"), t);
        p2 = player(QStringLiteral("Bo"), t);
        m = match(QStringLiteral("Al vs Bo"));
        leg(m, p1, 0);
        leg(m, p2, 1);
        const int pairs = match(QStringLiteral("pairs"), 1), teams = match(QStringLiteral("team"), 2);
        leg(pairs, p1, 0);
        leg(teams, p1, 0);
    }
    int p1 = 0, p2 = 0, m = 0;
};

// Whole-number division would turn 1 hit in 4 throws into 0. No throws gives 0.0 instead of a
// division by zero, whatever the hits.
TEST(DoublesPercent, RealDivision) {
    EXPECT_EQ(AverageText(DoublesPercent(4, 1)), QStringLiteral("25.00"));
    EXPECT_EQ(AverageText(DoublesPercent(12, 3)), QStringLiteral("25.00"));
    EXPECT_EQ(DoublesPercent(0, 3), 0.0);
    EXPECT_EQ(DoublesPercent(5, 0), 0.0);
}

// The match list shows its dates with their time, titles and results whole.
TEST_F(DoublesEditor, DatesAndTitlesAreShownWhole) {
    auto w = openWindow<TfrmEditPercent>();
    QApplication::processEvents();
    // The editor fills its match list when it opens, so there is no button to press first.
    ASSERT_EQ(w->Grid.RowCount(), 1);
    for (int c = 0; c < w->Grid.ColumnCount(); ++c) {
        if (w->strGrid->isColumnHidden(c)) continue;
        EXPECT_TRUE(fits::CellFits(w->strGrid, w->Grid.index(0, c))) << c << ": " << w->Grid.Text(0, c).toStdString();
        EXPECT_TRUE(fits::HeaderFits(w->strGrid, c)) << "header of column " << c;
    }
}

TEST_F(DoublesEditor, ListsSinglesOnlyAndSavesReplacingTheRow) {
    auto w = openWindow<TfrmEditPercent>();
    ASSERT_EQ(w->Grid.RowCount(), 1);
    EXPECT_EQ(w->Grid.Text(0, dbcTitle), QStringLiteral("Al vs Bo"));
    EXPECT_EQ(w->Grid.Text(0, dbcResult), QStringLiteral("3-2"));
    EXPECT_FALSE(w->Grid.Text(0, dbcDate).isEmpty());
    // Each of these cells joins the two players' figures with a dash. Before anything is stored
    // both sides are empty, while the percentages already show as zeros.
    EXPECT_EQ(w->Grid.Text(0, dbcThrows), QStringLiteral("-"));
    EXPECT_EQ(w->Grid.Text(0, dbcHits), QStringLiteral("-"));
    EXPECT_EQ(w->Grid.Text(0, dbcPercent), QStringLiteral("0.00-0.00"));
    EXPECT_TRUE(w->Grid.IsColumnHidden(dbcId));
    // Nothing chosen: a save does nothing.
    w->cmdSave1->click();
    // Without a chosen match there is nothing to attach the throws to, so no row may be written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hits")), 0);

    drive::ClickRow(w->strGrid, 0);
    EXPECT_EQ(w->ChosenMatch(), m);
    EXPECT_EQ(w->txtPlayer1->text(), QStringLiteral("Al"));
    EXPECT_EQ(w->txtPlayer2->text(), QStringLiteral("Bo"));
    // The zero text is written with a comma and is compared literally, while percentages worked
    // out from the edits have a point.
    EXPECT_EQ(w->txtPercent1->text(), QStringLiteral("0,00"));
    for (int i = 0; i < 5; ++i) w->cmdT1->click();
    w->numThrows1->setValue(12);
    // The button adds one hit and works out the percentage at once: 1 / 12 = 8.33.
    w->cmdH1->click();
    EXPECT_EQ(w->txtPercent1->text(), QStringLiteral("8.33"));
    w->numHits1->setValue(3);
    // The test asks for the calculation itself after setting the box by code: 3 / 12 = 25.00.
    w->DoPercentLeft();
    EXPECT_EQ(w->txtPercent1->text(), QStringLiteral("25.00"));
    w->cmdSave1->click();
    // Just the left side has been saved, so the right half after the dash stays empty.
    EXPECT_EQ(w->Grid.Text(0, dbcThrows), QStringLiteral("12-"));
    EXPECT_EQ(w->Grid.Text(0, dbcHits), QStringLiteral("3-"));
    EXPECT_EQ(w->Grid.Text(0, dbcPercent), QStringLiteral("25.00-0.00"));
    // The choice and the edits survive the reload; a second save replaces.
    EXPECT_EQ(w->ChosenMatch(), m);
    w->numThrows1->setValue(10);
    w->numHits1->setValue(5);
    w->cmdSave1->click();
    // The second save must replace the first row. Another row would be added into the sums and
    // spoil the percentage shown.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hits")), 1);
    // Packs both figures into one number: 10 throws x 100 + 5 hits = 1005.
    EXPECT_EQ(count(QStringLiteral("SELECT ThrowsOnDouble*100+Hits FROM Hits WHERE Legnum=1")), 1005);
    EXPECT_EQ(w->Grid.Text(0, dbcPercent), QStringLiteral("50.00-0.00"));
}

TEST_F(DoublesEditor, ChoosingShowsTheLegnumOneRowAndTheGridTheSums) {
    // Two rows for the same player, leg number 2 and then leg number 1. The grid sums them, 3 hits
    // in 15 throws or 20.00, while the edits show leg number 1 alone, 2 in 8 or 25.00.
    hits(m, p2, 7, 1, 2);
    hits(m, p2, 8, 2, 1);
    auto w = openWindow<TfrmEditPercent>();
    EXPECT_EQ(w->Grid.Text(0, dbcThrows), QStringLiteral("-15"));
    EXPECT_EQ(w->Grid.Text(0, dbcHits), QStringLiteral("-3"));
    EXPECT_EQ(w->Grid.Text(0, dbcPercent), QStringLiteral("0.00-20.00"));
    drive::ClickRow(w->strGrid, 0);
    EXPECT_EQ(w->numThrows2->value(), 8);
    EXPECT_EQ(w->numHits2->value(), 2);
    EXPECT_EQ(w->txtPercent2->text(), QStringLiteral("25.00"));
    w->SpeedButton1->click();
    // Saving the shown values rewrites the leg number 1 row and leaves the other one, so there are
    // still two.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hits")), 2);
}

TEST_F(DoublesEditor, ThrowsOfAPlayerDeletedSinceAreRefusedNamingHim) {
    // The player is deleted after the match was set up, so his leg rows remain and still refer to
    // his id.
    ASSERT_EQ(TKsmUtil::DeletePlayer(p2, db), 1);
    // His legs with the name they stored, then without one.
    struct Case {
        const char* stored;
        const char* named;
    };
    for (const Case& c : {Case{"Bo Brown", "Bo Brown (deleted player)"}, Case{"", "deleted player"}}) {
        SCOPED_TRACE(c.named);
        const QString named = QString::fromUtf8(c.named);
        // The name stored with the leg is the one thing left to call him by. With that empty too,
        // the editor falls back on "deleted player".
        ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FPlayerName=? WHERE FPlayerId=?"),
                {QString::fromUtf8(c.stored), p2});
        // Each case opens a new window, so the names are read again after the update.
        auto w = openWindow<TfrmEditPercent>();
        drive::ClickRow(w->strGrid, 0);
        EXPECT_EQ(w->txtPlayer1->text(), QStringLiteral("Al"));
        EXPECT_EQ(w->txtPlayer2->text(), named);
        w->numThrows2->setValue(12);
        w->numHits2->setValue(3);
        // Earlier prompts are dropped, so the text checked next can come from this save alone.
        prompts().clear();
        drive::Click(w->SpeedButton1);
        EXPECT_EQ(prompts().lastText(),
                  QStringLiteral("The throws on double cannot be saved: %1 is no longer in the register.").arg(named));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hits")), 0);
        EXPECT_EQ(w->numThrows2->value(), 12) << "what was typed stays";
    }
    // The player still in the register is stored as before.
    auto w = openWindow<TfrmEditPercent>();
    // The sides are saved separately: the deleted opponent on the right does not stop the left
    // player's throws from being stored.
    drive::ClickRow(w->strGrid, 0);
    w->numThrows1->setValue(4);
    w->numHits1->setValue(1);
    prompts().clear();
    drive::Click(w->cmdSave1);
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Hits WHERE PlayerId=?"), {p1}), 1);
}

TEST_F(DoublesEditor, EnterMovesBetweenTheEdits) {
    auto w = openWindow<TfrmEditPercent>();
    // A widget can have keyboard focus only in the active window, so without this the hasFocus
    // checks could fail.
    QApplication::setActiveWindow(w.get());
    w->numThrows1->setFocus();
    w->numThrows1->setValue(4);
    w->numHits1->setValue(1);
    // The one event object is sent to several edits in turn; sendEvent delivers it directly and
    // does not take it over.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->numThrows1, &enter);
    // Enter in the throws box works out 1 / 4 = 25.00 and moves on to the hits; Enter there goes
    // back to the throws.
    EXPECT_EQ(w->txtPercent1->text(), QStringLiteral("25.00"));
    EXPECT_TRUE(w->numHits1->hasFocus());
    QApplication::sendEvent(w->numHits1, &enter);
    EXPECT_TRUE(w->numThrows1->hasFocus());
    w->numThrows2->setValue(0);
    // With no throws there is nothing to divide by, so the percentage goes to its zero text and
    // the focus still moves on.
    QApplication::sendEvent(w->numThrows2, &enter);
    EXPECT_EQ(w->txtPercent2->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(w->numHits2->hasFocus());
}

// Enter moves into the other edit with its value selected: typing replaces
// it. Hits above the throws are refused in words and nothing is stored.
TEST_F(DoublesEditor, TypingAfterEnterReplacesAndMoreHitsThanThrowsAreRefused) {
    auto w = openWindow<TfrmEditPercent>();
    QApplication::setActiveWindow(w.get());
    drive::ClickRow(w->strGrid, 0);
    // Sends real key presses, one for each digit, because setValue would bypass the selection that
    // this test is about. It handles digits 0 to 9 and nothing else.
    const auto type = [](QWidget* box, const char* digits) {
        for (const char* d = digits; *d; ++d) drive::Key(box, static_cast<Qt::Key>(Qt::Key_0 + (*d - '0')));
    };
    // The order of the cases counts: the first stores 4 throws and 1 hit as 401, and the refused
    // second one must leave exactly that in place.
    const struct {
        const char* hits;
        int stored;  // ThrowsOnDouble * 100 + Hits
        const char* message;
    } cases[] = {
        {"1", 401, ""},
        {"10", 401, "The throws on double cannot be saved: 10 hits on a double are more than the 4 throws at a double."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        drive::Click(w->numThrows1);
        // Selects the old value, so that the 4 replaces it in the second round as well.
        drive::Key(w->numThrows1, Qt::Key_A, Qt::ControlModifier);
        type(w->numThrows1, "4");
        drive::Key(w->numThrows1, Qt::Key_Return);
        ASSERT_TRUE(w->numHits1->hasFocus());
        // Nothing is selected by hand here. In the second round the box still holds 1, and typing
        // 10 gives 10 only if Enter has selected the old value.
        type(w->numHits1, c.hits);
        EXPECT_EQ(w->numHits1->value(), QString::fromLatin1(c.hits).toInt());
        prompts().clear();
        drive::Click(w->cmdSave1);
        // For the accepted case the expected text is empty: the prompts were cleared just before,
        // and the save adds none.
        EXPECT_EQ(prompts().lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(count(QStringLiteral("SELECT ThrowsOnDouble*100+Hits FROM Hits WHERE PlayerId=?"), {p1}), c.stored);
    }
}

} // namespace
