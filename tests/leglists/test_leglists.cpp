// The leg and outshot lists driven offscreen through their controls, on
// DartsOut and SavedLegs rows written for each test.

#include "../averagesviews/AveragesFixture.h"  // PdfPrinting
#include "XlsxReadBack.h"
#include "support/KsmDrive.h"
#include "support/KsmPrintedRows.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmSeeds.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"
#include "records/LegLists_DbStore.h"
#include "records/ui/drtShow.h"
#include "records/ui/viewlegs.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// Opens the leg list window inside an MDI area and drives its controls, on rows that the tests
// write straight into the tables. DartsOut feeds the list, while SavedLegs feeds the choices of
// the format box and the legs of the viewer, so a test can let the two disagree. One window shows
// two kinds of list, legs by their darts and outshots by their score, and switches between them.
// The later tests send the list to a workbook, a printer and a CSV file and check the result
// against what the window lists.
class LegLists : public KsmReportMatchTest {
protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        // This variable lives outside the fixture, so a value set elsewhere would carry over. 0 is
        // the player type that player() and out() write.
        CurrentPlayerType = 0;
        area.resize(1200, 900);
        area.show();
    }
    int player(const QString& name) {
        return SeedPlayer(db, {.Name = name, .Team = 0, .PlayerType = 0});
    }
    // Writes one result and returns its ID. Deror holds the darts of the leg and Outshot the
    // closing shot; a 0 in either keeps the row out of that kind of list. The defaults make it a
    // 501 leg without a match.
    int out(int playerId, int darts, int shot, int format = 501, const QString& date = QStringLiteral("2024-01-05"),
            int matchId = 0, int legNum = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO DartsOut (PlayerId,Deror,Outshot,LegFormat,TheDate,PlayerType,MatchType,"
                               "MatchId,LegNum) VALUES (?,?,?,?,?,0,0,?,?)"),
                {playerId, darts, shot, format, date, matchId, legNum});
        return lastId();
    }
    // The grid text stays empty, which is enough for the format box and for the viewer to count
    // the legs.
    void savedLeg(int format, int matchId = 1, int legNum = 1, int side = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId,FPlayerId,FScoreside,FLegNum,FMatchType,FGameType,"
                               "FGameFormat,GridText) VALUES (?,1,?,?,0,0,?,'')"),
                {matchId, side, legNum, format});
    }
    // Keeps the order of the rows, so comparing a column also checks how the list is sorted.
    static QStringList column(const TKsmGridModel& g, int c) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.Text(r, c);
        return out;
    }
    static QStringList formats(const TfrmLegs& w) {
        QStringList out;
        for (int i = 0; i < w.cmbFormat->count(); ++i) out << w.cmbFormat->itemText(i);
        return out;
    }
    // The click makes the row current before the key arrives. On a filled row the window asks
    // first, so the caller queues the answer before calling this.
    void pressDelete(TfrmLegs& w, int row) {
        drive::ClickCell(w.strGrid, w.Grid.index(row, rcName));
        drive::Key(w.strGrid, Qt::Key_Delete);
    }
    QMdiArea area;
};

TEST_F(LegLists, AnEmptyDatabaseOffersOnly501AndListsOneEmptyRow) {
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    EXPECT_EQ(formats(*w), QStringList{QStringLiteral("501")});
    // An empty result still shows one blank row, so RowCount cannot tell nothing from one entry.
    // stCount holds the real number.
    EXPECT_EQ(w->Grid.RowCount(), 1);
    EXPECT_TRUE(w->Grid.Text(0, rcName).isEmpty());
    EXPECT_EQ(w->stCount->Count(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Legs stats"));
    EXPECT_EQ(w->Grid.Header(rcValue), QStringLiteral("Darts"));
    // Neither Delete nor a double click on that row does anything.
    pressDelete(*w, 0);
    drive::DoubleClickRow(w->strGrid, 0);
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_TRUE(area.findChildren<TfrmShow*>().isEmpty());
}

TEST_F(LegLists, LegsOfTheBoxFormatAndOutshotsOfEveryFormat) {
    // Saved out of order, so the sorted choices 301, 501, 701 are not just the order of insertion.
    for (int f : {701, 301, 501}) savedLeg(f);
    const int al = player(QStringLiteral("Al")), bo = player(QStringLiteral("Bo"));
    out(al, 18, 60);
    out(bo, 12, 0);
    // These 9 darts belong to 301 and stay out of the 501 legs, yet the 170 appears among the
    // outshots, which take in every format. The 12-dart leg above has outshot 0 and is missing
    // there.
    out(bo, 9, 170, 301);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    EXPECT_EQ(formats(*w), (QStringList{"301", "501", "701"}));
    EXPECT_EQ(w->cmbFormat->currentText(), QStringLiteral("501"));
    // Legs run from the fewest darts up; the outshots below run from the highest shot down.
    EXPECT_EQ(column(w->Grid, rcValue), (QStringList{"12", "18"}));
    EXPECT_EQ(column(w->Grid, rcName), (QStringList{"Bo", "Al"}));
    EXPECT_EQ(w->stCount->Count(), 2);
    // The model carries these values for the program's own use: the row's ID for deleting, the
    // match and leg number for opening the viewer.
    for (int c : {rcDartsOutId, rcMatchId, rcLegNum}) EXPECT_TRUE(w->strGrid->isColumnHidden(c)) << c;
    EXPECT_EQ(w->Grid.data(w->Grid.index(0, rcName), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xE8, 0xA3));
    EXPECT_EQ(w->Grid.Cell(0, rcDate).toDate(), QDate(2024, 1, 5));
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(w->strGrid->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The cell keeps a real date and the delegate makes the short text for the view, so the two
    // are checked separately.
    EXPECT_EQ(delegate->displayText(w->Grid.Cell(0, rcDate), QLocale()), ShortDateText(QDate(2024, 1, 5)));

    drive::Choose(w->cmbLegShot, llkOutshots);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Outshot stats"));
    EXPECT_EQ(w->Grid.Header(rcValue), QStringLiteral("Shot"));
    EXPECT_EQ(column(w->Grid, rcValue), (QStringList{"170", "60"}));
    // The format box does not narrow the outshots.
    drive::Choose(w->cmbFormat, 2);
    EXPECT_EQ(column(w->Grid, rcValue), (QStringList{"170", "60"}));
    // Back to legs: the box's 701 has none.
    drive::Choose(w->cmbLegShot, llkLegs);
    EXPECT_EQ(w->Grid.RowCount(), 1);
    EXPECT_EQ(w->stCount->Count(), 0);
}

TEST_F(LegLists, OpenedForAStartScoreWithoutLegsTheListIsOfThatScore) {
    savedLeg(501);
    out(player(QStringLiteral("Al")), 7, 0, 301);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 301);
    // Only 501 is in SavedLegs, so the box has no 301 to select and shows 501, while the first
    // query still runs for the 301 asked for.
    EXPECT_EQ(w->cmbFormat->currentText(), QStringLiteral("501"));
    EXPECT_EQ(column(w->Grid, rcValue), QStringList{"7"});
    drive::Click(w->cmdRefresh);  // the next reload takes the box's format
    EXPECT_EQ(w->stCount->Count(), 0);
}

TEST_F(LegLists, DeleteClearsTheValueOfTheListShownAndTheRowGoesWithBoth) {
    const int al = player(QStringLiteral("Al"));
    const int id = out(al, 15, 81);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    // Cancel keeps everything.
    prompts().answerButton(1);
    pressDelete(*w, 0);
    // count() gives back the value a query selects, here the darts of the only row and not a
    // number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT Deror FROM DartsOut")), 15);
    prompts().answerButton(0);
    pressDelete(*w, 0);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete this record from stats ?"));
    // Deleting from the legs list sets Deror to 0 and leaves the row, because its outshot of 81
    // still belongs to the other list.
    EXPECT_EQ(count(QStringLiteral("SELECT Deror FROM DartsOut WHERE ID=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Outshot FROM DartsOut WHERE ID=%1").arg(id)), 81);
    EXPECT_EQ(w->stCount->Count(), 0);

    w->SetListKind(llkOutshots);
    EXPECT_EQ(column(w->Grid, rcValue), QStringList{"81"});
    prompts().answerButton(0);
    pressDelete(*w, 0);
    // With the darts cleared before and the outshot deleted now, the row holds neither value and
    // is removed as a whole.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut")), 0);
    EXPECT_EQ(w->Grid.RowCount(), 1);
}

TEST_F(LegLists, SortingByNameThenDeletingReturnsToQueryOrder) {
    const int zed = player(QStringLiteral("Zed")), al = player(QStringLiteral("Al")), mo = player(QStringLiteral("Mo"));
    out(zed, 9, 0);
    out(al, 12, 0);
    out(mo, 15, 0);
    const int gone = out(mo, 21, 0);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    // This sorts the grid alone. The delete below reloads the list from the query, which puts the
    // rows back in the order of their darts: 9, 12, 15.
    w->Grid.Sort(rcName, true);
    EXPECT_EQ(column(w->Grid, rcName), (QStringList{"Al", "Mo", "Mo", "Zed"}));
    // Mo has two rows, so the one to delete is found by its hidden ID and not by its name. The
    // loop has no bound of its own and relies on the row being listed.
    int row = 0;
    while (w->Grid.Cell(row, rcDartsOutId).toInt() != gone) ++row;
    prompts().answerButton(0);
    pressDelete(*w, row);
    EXPECT_EQ(column(w->Grid, rcName), (QStringList{"Zed", "Al", "Mo"}));
    EXPECT_EQ(column(w->Grid, rcRank), (QStringList{"1", "2", "3"}));
}

TEST_F(LegLists, DoubleClickOpensTheViewerAtTheLeg) {
    const int al = player(QStringLiteral("Al"));
    // Three legs with two sides each make six rows, and the viewer has to count 3 legs and not 6.
    for (int legNum = 1; legNum <= 3; ++legNum)
        for (int side = 0; side < 2; ++side) savedLeg(501, 77, legNum, side);
    // The listed row names match 77 and leg 2, so the viewer must open at the second leg and not
    // at the first.
    out(al, 12, 0, 501, QStringLiteral("2024-01-05"), 77, 2);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    drive::DoubleClickRow(w->strGrid, 0);
    const auto viewers = area.findChildren<TfrmShow*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers.front()->LegCount(), 3);
    EXPECT_EQ(viewers.front()->LegPosition(), 2);
}

TEST_F(LegLists, TheWorkbookHoldsDatesAsDatesUnderAGermanLocale) {
    // Holds a copy of the present default locale. The default is global to the program, so it has
    // to be put back or the tests that follow would run in German.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenedFiles opened;
    // Opening the finished file now calls this object, which notes the path instead of starting a
    // program. It is a local, so the handler must be unset before the test returns.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    out(player(QStringLiteral("Al")), 12, 0, 501, QStringLiteral("2024-01-05 20:15:00"));
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    drive::Click(w->cmbExcelA);
    // Handler and locale are put back before the first ASSERT, which would leave the test at once
    // on failure.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QLocale::setDefault(before);
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files.front(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // Sheet row 1 holds the title and row 2 the headers, so the first listed row is sheet row 3.
    EXPECT_EQ(sheet.string(QStringLiteral("A1")), QStringLiteral("Legs stats"));
    EXPECT_EQ(sheet.string(QStringLiteral("F2")), QStringLiteral("Date"));
    ASSERT_TRUE(sheet.isNumber(QStringLiteral("F3")));
    // Excel's day number of 5 January 2024.
    EXPECT_DOUBLE_EQ(sheet.number(QStringLiteral("F3")), 45296);
    // The cell holds the day alone: with the stored time of 20:15 its number would be 45296.84375.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("F3")).numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_DOUBLE_EQ(sheet.number(QStringLiteral("B3")), 12);
}

// A spreadsheet library of its own (openpyxl) reads the legs workbook as
// the window lists it: figures as numbers, dates as dates, and a name as
// its text, one of digits too.
TEST_F(LegLists, TheWorkbookReadsAsTheListShowsIt) {
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    out(player(QStringLiteral("180")), 12, 0, 501, QStringLiteral("2024-01-05 20:15:00"), 7, 2);
    // One stored date has a time and the other, a leap day, has none, so both forms pass through
    // the export.
    out(player(QStringLiteral("Dog & Duck")), 15, 0, 501, QStringLiteral("2024-02-29"), 8, 1);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    ASSERT_EQ(w->Grid.RowCount(), 2);
    drive::Click(w->cmbExcelA);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files.front());
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_TRUE(x.isText(QStringLiteral("A1"), QStringLiteral("Legs stats")));
    // One letter stands for each column from the left, n for a number, s for text and d for a
    // date: rank and darts, then name, team and type, then the date, then the format.
    ExpectSheetShowsGrid(x, w->Grid, 1, QStringLiteral("nnsssdn"));
}

TEST_F(LegLists, PrintedAndSavedWithTheHeaderRow) {
    out(player(QStringLiteral("Al")), 12, 0);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    PdfPrinting printing;
    const QString pdf = tempPath(QStringLiteral("legs.pdf"));
    // Sends the print to this PDF, so it has to come before the click on the print button.
    printing.to(pdf);
    drive::Click(w->cmdPrintA);
    EXPECT_EQ(printing.scripted->requests().size(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    const QString file = tempPath(QStringLiteral("legs.csv"));
    prompts().answerFile(file, 1);
    drive::Click(w->cmdSaveA);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The piece after the last line feed is skipped when empty, which leaves the header and the
    // one listed row.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("No,Darts,Name,Team,Type,Date,Format"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,12,Al,"))) << lines[1].toStdString();
    // The date as the list shows it, not the stored form.
    EXPECT_TRUE(lines[1].contains(QLatin1Char(',') + ShortDateText(QDate(2024, 1, 5)) + QLatin1Char(',')))
        << lines[1].toStdString();
}

// What the legs list prints is what it lists: one printed row for each
// listed row in the window's order, the last one too, and nothing more.
TEST_F(LegLists, ThePrintedListHoldsEveryRowTheWindowLists) {
    int darts = 9;
    // The 3 is added before each row is written, so the darts are 12, 15, 18 and 21. All differ,
    // which fixes the list order as the order of the names.
    for (const char* name : {"Al", "Bea", "Dog & Duck", "Ed"}) out(player(QString::fromLatin1(name)), darts += 3, 0);
    TfrmLegs* w = ShowLegsWindow(&area, llkLegs, 501);
    ASSERT_EQ(w->Grid.RowCount(), 4);
    PdfPrinting printing;
    const QString pdf = tempPath(QStringLiteral("legs.pdf"));
    printing.to(pdf);
    drive::Click(w->cmdPrintA);
    // The date column prints the short date the view shows for the stored day.
    ExpectPrintedRowsAsListed(pdf, w->Grid, {rcRank, rcValue, rcName, rcTeam, rcMatchType, rcLegFormat},
                              ProductLine());
}

// An empty text and one that is no number both fall back to 501, the format that an empty database
// offers too.
TEST(LegListFormat, TheBoxTextOr501) {
    EXPECT_EQ(LegListFormatOf(QStringLiteral("301")), 301);
    EXPECT_EQ(LegListFormatOf(QString()), 501);
    EXPECT_EQ(LegListFormatOf(QStringLiteral("abc")), 501);
}

} // namespace
