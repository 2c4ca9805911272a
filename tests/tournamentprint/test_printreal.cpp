// The entries whose reports the program has print for real: the pentathlon
// grid, the team match sheets and the list view, here into a PDF file on the
// program's printer.

#include "support/KsmPdfTools.h"
#include "support/KsmDrawRules.h"
#include "support/KsmPrintedRows.h"
#include "PrintFixture.h"

#include "data/base/drtUtils_Program.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "tournament/ByeEntry.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/lists/ui/drtListView.h"
#include "reports/ui/drtPreview.h"

#include <QApplication>
#include <QToolButton>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>

// Runs the print and preview commands of the program's windows with the shared program printer
// writing to a temporary PDF. SetUp resets that printer's format, paper, orientation and file
// name, a test then drives a window, and printed() tells whether a job reached the file. Page
// counts, sizes and texts are read back with pdfinfo and pdftotext, and where a tool gives no
// output its checks are skipped. The printer belongs to the program rather than to a test, so
// TearDown clears the file name again.
class RealPrint : public PrintTest {
protected:
    QString file;
    void SetUp() override {
        PrintTest::SetUp();
        // The tests need jobs to reach the printer itself, so an empty runner is set in place of
        // any earlier one.
        SetDrawPrintRunner({});
        QPrinter& p = ksm::programPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        // Portrait is only the starting point. The sheets checked below for 842 x 595 must switch
        // to landscape themselves.
        p.setPageOrientation(QPageLayout::Portrait);
        file = tempPath(QStringLiteral("print.pdf"));
        p.setOutputFileName(file);
    }
    void TearDown() override {
        // In Qt an empty name ends printing to a file, so a later job does not land in this test's
        // PDF.
        ksm::programPrinter().setOutputFileName(QString());
        PrintTest::TearDown();
    }
    // QFile gives size 0 for a missing file too, so this covers both no file and an empty one. It
    // cannot tell an old job from a new one, which is why a test that prints twice may remove the
    // file in between.
    bool printed() const { return QFile(file).size() > 0; }
};

TEST_F(RealPrint, PentathlonSheetPrintsLandscapeUnderItsName) {
    TfrmDraw* w = newWindow();
    // The answer is queued before the click, because the name is asked for while the click is
    // being handled.
    prompts().answerInput(true, QStringLiteral("Summer pentathlon"));
    drive::Click(w->pentPage->cmdNewP);
    drive::ClickTab(w->pg1, w->tbPenth);
    drive::Click(w->cmdPrint);
    ASSERT_TRUE(printed());
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (!info.isEmpty()) {
        // A4 is 595 by 842 points, so a width of 842 means the sheet came out landscape.
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << info.toStdString();
    }
    // The "-" makes pdftotext write to standard output instead of a text file next to the PDF.
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Summer pentathlon")));
    }
    w->close();
}

TEST_F(RealPrint, TeamMatchSheetsAndListViewPrint) {
    // Stores four players who carry the display name as last name, then a team of them with no
    // fifth player. The new row has the highest ID, so MAX(ID) returns it. TeamName is 'T' for
    // both teams, which leaves Display to tell them apart.
    const auto addTeam = [&](const QString& display) {
        QList<int> p;
        for (int i = 1; i <= 4; ++i) p << addPlayer(QStringLiteral("P%1").arg(i), display);
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, Player5, PlayerType, "
                                   "TeamName, Display) VALUES (?, ?, ?, ?, 0, 0, 'T', ?)"),
                {p[0], p[1], p[2], p[3], display});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    };
    const int t1 = addTeam(QStringLiteral("Reds"));
    const int t2 = addTeam(QStringLiteral("Blues"));
    TfrmDraw* w = newWindow();
    // The board text comes ready-made, in the form TeamSheetBoardText gives for board 3 at 14:30.
    ASSERT_TRUE(w->PrintFourTeamMatchSheets(QStringLiteral("Team cup"), QStringLiteral("3  Time: 14:30"), t1, t2));
    ASSERT_TRUE(printed());
    // Both sheets (each team once on the left) are one job: the file holds both.
    const QString sheets = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (!sheets.isEmpty()) {
        // The line end in the pattern keeps a count such as 20 from passing as 2.
        EXPECT_TRUE(sheets.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << sheets.toStdString();
    }
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Reds")));
        EXPECT_TRUE(text.contains(QStringLiteral("Blues")));
    }
    // Without this the sheets' PDF would still satisfy printed() after the list view's job.
    QFile::remove(file);

    const int tid = storeTournament(QStringLiteral("Listed"), dr8);
    addDrawRow(tid, 0, true, addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer")));
    TfrmListView* lv = ShowListView(area.get(), tid, dr8, QStringLiteral("Stored"), QStringLiteral("Listed"), 0);
    drive::Click(lv->cmdPrint);
    ASSERT_TRUE(printed());
    const QString list = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!list.isEmpty()) {
        EXPECT_TRUE(list.contains(QStringLiteral("Ann Archer")));
    }
    w->close();
}

// What the list view prints is what it lists: one printed row for each
// listed match in the window's order, a bye, a "&" and the last one too,
// and nothing more.
TEST_F(RealPrint, TheListViewPrintsEveryRowItLists) {
    AllowUnsoundDrawInThisTest("one entry planted in two first-round boxes, to print both rows");
    const int tid = storeTournament(QStringLiteral("Listed"), dr8);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int bob = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const int dog = addPlayer(QStringLiteral("Dog &"), QStringLiteral("Duck"));
    const int ed = addPlayer(QStringLiteral("Ed"), QStringLiteral("Ellis"));
    // The second argument numbers the matches from 0 on through the rounds: 0 to 3 are the first
    // round of an 8-draw and 4 is the first semi-final. Match 3 gets no entries, so four rows are
    // expected below.
    addDrawRow(tid, 0, true, kByeId, QStringLiteral("4"), QStringLiteral("12:00"));
    addDrawRow(tid, 0, false, ann, QStringLiteral("4"), QStringLiteral("12:00"));
    addDrawRow(tid, 1, true, bob, QStringLiteral("5"), QStringLiteral("00:00"), 0, 3);
    // Qt reads a single "&" in many labels as a shortcut mark and swallows it, so this name shows
    // whether the printout keeps the character.
    addDrawRow(tid, 1, false, dog, QStringLiteral("5"), QStringLiteral("00:00"), 0, 1);
    addDrawRow(tid, 2, true, ed);
    addDrawRow(tid, 2, false, ann);
    addDrawRow(tid, 4, true, ann, QStringLiteral("0"), QStringLiteral("00:00"));
    addDrawRow(tid, 4, false, bob);
    TfrmListView* lv = ShowListView(area.get(), tid, dr8, QStringLiteral("Stored"), QStringLiteral("Listed"), 0);
    ASSERT_EQ(lv->Grid.RowCount(), 4);
    drive::Click(lv->cmdPrint);
    ASSERT_TRUE(printed());
    // The window's own grid is the expected value, so the check follows the order on screen rather
    // than a fixed list of texts.
    ExpectPrintedRowsAsListed(file, lv->Grid, {0, 1, 2, 3, 4, 5, 6}, ProductLine());
}

// The draw sheet pages themselves: an 8-draw is one landscape page, and a
// 64-draw in two groups prints the range chosen in the "Pages" dialog.
TEST_F(RealPrint, DrawSheetsPrintTheirPagesOnTheProgramPrinter) {
    TfrmDraw* w = newWindow();
    w->drawPage->drSheet->Bracket().SetDrawType(static_cast<TDrawType>(0));
    w->drawPage->drSheet->Bracket().SetGroups(1);
    w->drawPage->drSheet->SetTitle(QStringLiteral("Club night"));
    w->drawPage->drSheet->SetDescription(QStringLiteral("Main"));
    drive::ClickTab(w->pg1, w->tbDraw);
    // cmdPrint serves the pentathlon page as well, so the tabs chosen on both levels decide what
    // gets printed.
    drive::ClickTab(w->drawPage->pgDraw, w->drawPage->tbDrawM);
    drive::Click(w->cmdPrint);
    ASSERT_TRUE(printed());
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (!info.isEmpty()) {
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << info.toStdString();
    }
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Final")));
    }
    // Removed so that the next printed() speaks for the 64-draw alone.
    QFile::remove(file);

    w->drawPage->drSheet->Bracket().SetDrawType(static_cast<TDrawType>(3)); // 64 places
    w->drawPage->drSheet->Bracket().SetGroups(2);
    // 64 places in 2 groups offer pages 1 to 3, so the answer 2 to 3 must leave 3 - 2 + 1 = 2
    // pages in the PDF. The answer has to be set before the click that asks for it.
    printer->answerPages(2, 3);
    drive::Click(w->cmdPrint);
    ASSERT_TRUE(printed());
    const QString two = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (!two.isEmpty()) {
        EXPECT_TRUE(two.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << two.toStdString();
    }
    w->close();
}

// The preview command opens a preview window of its own holding the sheet.
TEST_F(RealPrint, DrawSheetPreviewOpensAPreviewWindow) {
    TfrmDraw* w = newWindow();
    w->drawPage->drSheet->Bracket().SetDrawType(static_cast<TDrawType>(0));
    w->drawPage->drSheet->Bracket().SetGroups(1);
    w->drawPage->drSheet->SetTitle(QStringLiteral("Club & night"));
    w->drawPage->drSheet->SetDescription(QStringLiteral("Main"));
    drive::ClickTab(w->pg1, w->tbDraw);
    drive::ClickTab(w->drawPage->pgDraw, w->drawPage->tbDrawM);
    ASSERT_NO_FATAL_FAILURE(drive::Click(w->cmdPrintPrview));
    TfrmPreview* preview = nullptr;
    // The command hands back no pointer, so the preview is looked for among the application's
    // top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(top)) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->prtPre->PageCount(), 1);
    // The page title follows the job title rule, which drops blanks and "&", and the description
    // "Main" is not part of it.
    EXPECT_EQ(preview->prtPre->Pages().Title, QStringLiteral("Clubnight"));
    preview->close();
    // Deferred deletions normally wait for the event loop. They are carried out here, so a preview
    // that deletes itself on closing is gone before the draw window closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->close();
}
