// The "WDF Draw" page of the tournament window on a fresh competition
// database, driven through its controls: counts and grids from the
// settings, naming the countries, the draw with its messages, saving and
// opening the draw, and the settings kept for the next window.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "excelexport/XlsxReadBack.h"

#include "controls/KsmGridView.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "platform/KsmDragPayload.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "tournament/ui/drtDraw.h"
#include "tournament/wdf/ui/drtDraw_Wdf.h"

#include <QHeaderView>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Each test builds a window through newPage(), changes settings on the page it returns and reads
// the results back from the page's grid models. Prompts are answered in advance through prompts(),
// so an answer has to be set before the click that raises the question.
class WdfDrawPageTest : public KsmCompetitionDbTest {
protected:
    // QPointer turns null when its window is destroyed elsewhere, so TearDown can delete each
    // entry without freeing a window twice.
    QList<QPointer<TfrmDraw>> windows;

    // The windows go before the base fixture is torn down, so their destructors still run with the
    // fixture in place.
    void TearDown() override {
        for (const QPointer<TfrmDraw>& w : windows) delete w.data();
        windows.clear();
        KsmCompetitionDbTest::TearDown();
    }
    // The returned page belongs to its window and must not be used after that window is gone. A
    // test may call this more than once; windows.last() is then the newest window.
    TWdfDrawPage* newPage() {
        auto* w = new TfrmDraw;
        windows << w;
        w->show();
        return w->wdfPage;
    }
    // Returns true once DrawFinished arrives, whether the draw succeeded or failed, and false
    // after 60 seconds without it. QSignalSpy::wait counts only signals that arrive while it
    // waits, so this relies on the draw ending after click() has returned, through the event loop.
    static bool runDraw(TWdfDrawPage* page) {
        QSignalSpy done(page, &TWdfDrawPage::DrawFinished);
        page->cmdDraw->click();
        return done.wait(60000);
    }
    // Copies one column's text from top to bottom, so the result stays as it was when the grid
    // changes later.
    static QStringList column(const TKsmGridModel& grid, int c) {
        QStringList out;
        for (int r = 0; r < grid.RowCount(); ++r) out << grid.Text(r, c);
        return out;
    }
};

} // namespace

TEST_F(WdfDrawPageTest, CountsAndGridsFollowTheSettings) {
    TWdfDrawPage* page = newPage();
    // The defaults give 25 countries of 4 players, 100 in all. The next power of two is 128, which
    // leaves 28 byes.
    EXPECT_EQ(page->spGroups->value(), 4);
    EXPECT_EQ(page->txtPlayers->text(), QStringLiteral("100"));
    EXPECT_EQ(page->txtDraw->text(), QStringLiteral("128"));
    EXPECT_EQ(page->txtByes->text(), QStringLiteral("28"));
    EXPECT_EQ(page->T.RowCount(), 25);
    EXPECT_EQ(page->T.Text(24, 1), QStringLiteral("TEAM"));
    ASSERT_EQ(page->D.RowCount(), 128);
    // Each country takes four lines in a row, A to D, so country n starts at row (n - 1) * 4.
    // Country 25 starts at row 96 and its D player is on row 99; the byes follow from row 100.
    EXPECT_EQ(page->D.Text(0, 1), QStringLiteral("1 - TEAM A"));
    EXPECT_EQ(page->D.Text(0, 3), QStringLiteral("1"));
    EXPECT_EQ(page->D.Text(99, 1), QStringLiteral("25 - TEAM D"));
    EXPECT_EQ(page->D.Text(100, 1), QStringLiteral("bye"));
    EXPECT_EQ(page->Draw.RowCount(), 128);
    EXPECT_TRUE(page->cmdOpenEx->isEnabled());
    // Each grid numbers its lines in its own "No" column, and no other.
    for (TKsmGridView* v : {page->strD, page->strDraw, page->strByes, page->strT})
        EXPECT_FALSE(v->verticalHeader()->isVisibleTo(v)) << v->objectName().toStdString();

    // 31 countries of 4 make 124 players, so the draw stays at 128 with 4 byes.
    page->spTeams->setValue(31);
    EXPECT_EQ(page->txtByes->text(), QStringLiteral("4"));
    page->txtPpteam->stepDown();  // 4 -> 2, never 3
    EXPECT_EQ(page->txtPpteam->value(), 2);
    // With two players each, 31 countries make 62 players and the draw shrinks to 64.
    EXPECT_EQ(page->txtPlayers->text(), QStringLiteral("62"));
    EXPECT_EQ(page->txtDraw->text(), QStringLiteral("64"));
    page->txtPpteam->stepUp();
    EXPECT_EQ(page->txtPpteam->value(), 4);
    // The Setup grid's looks: country numbers red for even, seeds white on black.
    EXPECT_EQ(*page->D.CellStyle(4, 2).Foreground, QColor(Qt::red));
    EXPECT_EQ(*page->D.CellStyle(0, 2).Foreground, QColor(Qt::black));
    EXPECT_EQ(*page->D.CellStyle(0, 3).Background, QColor(Qt::black));
}

TEST_F(WdfDrawPageTest, SettingsComeBackInANewWindow) {
    TWdfDrawPage* page = newPage();
    page->spGroups->setValue(2);
    page->spTeams->setValue(40);
    page->txtPpteam->stepDown();
    // The first window is closed before the second is made, so the values read below must have
    // been kept outside the page itself.
    windows.last()->close();
    TWdfDrawPage* again = newPage();
    EXPECT_EQ(again->spGroups->value(), 2);
    EXPECT_EQ(again->spTeams->value(), 40);
    EXPECT_EQ(again->txtPpteam->value(), 2);
    // 40 countries of 2 make 80 players, which again need a draw of 128.
    EXPECT_EQ(again->txtDraw->text(), QStringLiteral("128"));
    EXPECT_EQ(again->T.RowCount(), 40);
}

TEST_F(WdfDrawPageTest, CountriesAreNamedOnceFromTheList) {
    // The teams are seeded before the window is made, so they are in the database when the page
    // fills its list. Only the name starting with K is marked as a county.
    for (const char* name : {"Wales", "Norway", "Kent County"})
        SeedTeam(db, {.Name = QString::fromLatin1(name), .Shortname = "X", .County = name[0] == 'K' ? 1 : 0});
    TWdfDrawPage* page = newPage();
    QStringList listed;
    for (int i = 0; i < page->lstTeams->count(); ++i) listed << page->lstTeams->item(i)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("Wales")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Kent County")));  // a county is no country

    // Picks a name as a user would, by double-clicking it in the list. value(0) gives a null item
    // when nothing matches, where an index would be out of range.
    const auto choose = [&](const QString& name) {
        drive::DoubleClickItem(page->lstTeams, page->lstTeams->findItems(name, Qt::MatchExactly).value(0));
    };
    choose(QStringLiteral("Wales"));
    // The first pick lands on country 1, and the Setup grid renames all four of its lines, rows 0
    // to 3.
    EXPECT_EQ(page->T.Text(0, 1), QStringLiteral("Wales"));
    EXPECT_EQ(page->D.Text(0, 1), QStringLiteral("1 - Wales A"));
    EXPECT_EQ(page->D.Text(3, 1), QStringLiteral("1 - Wales D"));
    // Picking the same name again is refused, and country 2 keeps its placeholder.
    choose(QStringLiteral("Wales"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Failed to insert team. Team exists in list !"));
    EXPECT_EQ(page->T.Text(1, 1), QStringLiteral("TEAM"));

    // A drop from the list onto country 5.
    std::unique_ptr<QMimeData> data(page->lstTeams->model()->mimeData(
        {page->lstTeams->model()->index(page->lstTeams->row(page->lstTeams->findItems(QStringLiteral("Norway"),
                                                                                      Qt::MatchExactly)[0]),
                                        0)}));
    // The payload is read from the data the list's own model produces, so this covers what a real
    // drag would carry.
    const auto payload = ksm::ReadDragPayload(data.get(), ksm::DragKind::TeamName);
    ASSERT_TRUE(payload);
    // The row is counted from zero, so 4 means country 5, whose lines start at row 16 in the Setup
    // grid.
    EXPECT_TRUE(page->strTDragDrop(4, payload->Text));
    EXPECT_EQ(page->D.Text(16, 1), QStringLiteral("5 - Norway A"));
    // A repeated name is refused on another row too; the drop returns false and has its own
    // wording.
    EXPECT_FALSE(page->strTDragDrop(6, QStringLiteral("Norway")));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Team exists in list !"));

    // Randomize: a random order of 1..T in the "Team" column.
    page->cmdRandTeams->click();
    // The order is random, so the test sorts it and compares it with 1 to 25, which catches a gap
    // or a repeat. The sort goes by number because as text "10" would come before "2".
    QStringList order = column(page->T, 2);
    std::sort(order.begin(), order.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList expected;
    for (int k = 1; k <= 25; ++k) expected << QString::number(k);
    EXPECT_EQ(order, expected);
}

TEST_F(WdfDrawPageTest, DrawSucceedsReportsAndAsksBeforeANewOne) {
    TWdfDrawPage* page = newPage();
    // Seeded before the click, since the draw uses random numbers.
    ksm::setRandomSeed(41);
    ASSERT_TRUE(runDraw(page));
    // The success message comes first and the report on duplicate opponents second. Either form of
    // the report is accepted, as the test does not demand a draw without duplicates.
    const QStringList texts = prompts().texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Draw successful after "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral(" attempt(s) !")));
    EXPECT_TRUE(texts[1] == QStringLiteral("Draw 100% correct. No duplicate opponents found.") ||
                texts[1].contains(QStringLiteral("match(es) with duplicates")));
    EXPECT_EQ(page->pgWdf->currentIndex(), 1);
    ASSERT_EQ(page->Draw.RowCount(), 128);
    // No line may stay empty, byes included, and the numbers run from 1 to 128 down the grid.
    for (int r = 0; r < 128; ++r) {
        EXPECT_FALSE(page->Draw.Text(r, 1).isEmpty()) << r;
        EXPECT_EQ(page->Draw.Text(r, 0), QString::number(r + 1));
    }
    EXPECT_EQ(page->Draw.Text(0, 1), QStringLiteral("TEAM A"));
    // The Byes grid has one row per country.
    EXPECT_EQ(page->Byes.RowCount(), 25);
    EXPECT_EQ(page->Byes.Text(0, 1), QStringLiteral("Team 1"));
    EXPECT_TRUE(page->lstLog->count() == 0);
    EXPECT_TRUE(page->cmdDraw->isEnabled());
    // Every other match shaded.
    EXPECT_TRUE(page->Draw.CellStyle(1, 2).Background.has_value());
    EXPECT_FALSE(page->Draw.CellStyle(2, 2).Background.has_value());

    // A second draw asks first; "Cancel" keeps the draw.
    prompts().clear();
    // One line is remembered as a sample, to show that the refused draw left the grid alone.
    const QString first = page->Draw.Text(5, 1);
    // Button 1 is "Cancel" here; the answer is set before the click because the question comes up
    // during it.
    prompts().answerButton(1);
    page->cmdDraw->click();
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The draw has already been made. Are you sure you want to do a new draw ?"));
    EXPECT_FALSE(page->DrawRunning());
    EXPECT_EQ(page->Draw.Text(5, 1), first);
}

TEST_F(WdfDrawPageTest, FailedDrawLeavesTheLastAttemptAndItsReport) {
    TWdfDrawPage* page = newPage();
    page->spGroups->setValue(2);
    page->spTeams->setValue(8);
    // This asserts only that the draw ended. DrawFinished comes after a failure as well, and the
    // checks below tell the two apart.
    ASSERT_TRUE(runDraw(page));
    EXPECT_EQ(page->pgWdf->currentIndex(), 2);  // the Byes page with the log
    ASSERT_GE(page->lstLog->count(), 2);
    // The log holds the last attempt, number 250, with its report beneath.
    EXPECT_EQ(page->lstLog->item(0)->text(), QStringLiteral("Attempt: 250"));
    EXPECT_EQ(page->lstLog->item(1)->text(), QStringLiteral("TEAMS WITH TOO FEW BYES:"));
    EXPECT_FALSE(prompts().texts().join('\n').contains(QStringLiteral("Draw successful")));
}

TEST_F(WdfDrawPageTest, ClosingDuringADrawStopsIt) {
    TWdfDrawPage* page = newPage();
    page->spGroups->setValue(2);
    page->spTeams->setValue(64);  // 256 lines, half of them never filled: every attempt fails
    // Clicked directly, as runDraw() would wait for the end and leave nothing to interrupt.
    page->cmdDraw->click();
    // How far the draw has got by now depends on timing, so running, a disabled button or a log
    // already written all count as started.
    EXPECT_TRUE(page->DrawRunning() || !page->cmdDraw->isEnabled() || page->lstLog->count() > 0);
    windows.last()->close();
    // Delivers events still queued from the draw, so that a late success message would show up in
    // the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(prompts().texts().join('\n').contains(QStringLiteral("Draw successful")));
}

TEST_F(WdfDrawPageTest, DrawSavedAsCsvOpensAsTheSameGrid) {
    TWdfDrawPage* page = newPage();
    page->spTeams->setValue(12);
    ksm::setRandomSeed(7);
    ASSERT_TRUE(runDraw(page));
    // A reference, so it shows the grid again after the file is opened, while `before` keeps
    // copies of the text.
    const TKsmGridModel& draw = page->Draw;
    QList<QStringList> before;
    for (int c = 0; c < draw.ColumnCount(); ++c) before << column(draw, c);

    // The Excel button saves the page on show, so the Draw page has to be in front first.
    page->pgWdf->setCurrentIndex(1);
    const QString file = tempPath(QStringLiteral("WDFdraw.csv"));
    prompts().answerFile(file);
    drive::Click(page->cmdExcel);
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(prompts().records().last().file.fileName, QStringLiteral("WDFdraw.csv"));

    // The grid is emptied and another page shown, so the checks below can pass only if opening the
    // file refills the grid and brings the Draw page forward.
    page->ClearWdfDrawGrid();
    page->pgWdf->setCurrentIndex(0);
    prompts().answerFile(file);
    drive::Click(page->cmdOpenDraw);
    EXPECT_EQ(page->pgWdf->currentIndex(), 1);
    ASSERT_EQ(draw.RowCount(), before[0].size());
    for (int c = 0; c < draw.ColumnCount(); ++c) EXPECT_EQ(column(draw, c), before[c]) << c;

    // A file of another layout changes nothing.
    const QString other = tempPath(QStringLiteral("other.csv"));
    WriteFileBytes(other, "a,b\r\n1,2\r\n");
    prompts().answerFile(other);
    drive::Click(page->cmdOpenDraw);
    EXPECT_EQ(draw.RowCount(), before[0].size());

    // The other pages are saved as sheets.
    page->pgWdf->setCurrentIndex(3);
    const QString sheet = tempPath(QStringLiteral("teams.xlsx"));
    prompts().answerFile(sheet);
    drive::Click(page->cmdExcel);
    EXPECT_TRUE(QFileInfo::exists(sheet));
}

// "Open current grid in Excel" sends the grid of the page on show.
TEST_F(WdfDrawPageTest, OpenInExcelSendsTheGridOfTheActivePage) {
    TWdfDrawPage* page = newPage();
    QList<const QAbstractItemModel*> sent;
    // The runner takes the place of real output and notes the address of each grid it is handed.
    SetDrawPrintRunner([&](const TDrawPrintPlan& plan) {
        EXPECT_EQ(plan.Entry, TDrawReportEntry::WdfDrawExcel);
        sent << plan.Grid;
    });
    ASSERT_TRUE(page->cmdOpenEx->isEnabled());
    for (int i = 0; i < 4; ++i) {
        page->pgWdf->setCurrentIndex(i);
        page->cmdOpenEx->click();
    }
    // Taken out before `sent` goes out of scope, since the runner refers to it.
    SetDrawPrintRunner({});
    // The order matches the tabs, 0 to 3. Comparing the whole lists also catches a page that sends
    // nothing or sends twice.
    const QList<const QAbstractItemModel*> expected{&page->D, &page->Draw, &page->Byes, &page->T};
    EXPECT_EQ(sent, expected);
}

// The countries' grid goes to a workbook read back through openpyxl as the
// page lists it: a country named "1880" is its name, its number a figure.
TEST_F(WdfDrawPageTest, TheWorkbookKeepsACountryNamedWithDigitsAsItsName) {
    SeedTeam(db, {.Name = QStringLiteral("1880"), .Shortname = QStringLiteral("X"), .County = 0});
    TWdfDrawPage* page = newPage();
    drive::DoubleClickItem(page->lstTeams, page->lstTeams->findItems(QStringLiteral("1880"), Qt::MatchExactly).value(0));
    // Fills the "Team" column, so the sheet has real numbers to set against the name made of
    // digits.
    drive::Click(page->cmdRandTeams);
    ASSERT_EQ(page->T.Text(0, 1), QStringLiteral("1880"));
    drive::ClickTab(page->pgWdf, page->pgWdf->widget(3));
    OpenedFiles opened;
    // File links now go to `opened` instead of the desktop's program, which yields the path of the
    // workbook. The handler is removed after the click because `opened` is a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    drive::Click(page->cmdOpenEx);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    // The letters give the kind of each column in turn: number, text, number. The middle one is
    // the name, so "1880" must come back as text.
    ExpectSheetShowsGrid(ReadWithOpenpyxl(opened.files.first()), page->T, 0, QStringLiteral("nsn"));
}
