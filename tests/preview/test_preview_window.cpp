// The preview window driven through its buttons: paging and its label,
// zoom, titles of the round-robin previews, the PDF name it proposes, the
// print dialog, and the BDO entry without legs.
#include "PreviewFixture.h"

#include "data/db/drtDb.h"
#include "platform/KsmPrintServices.h"
#include "reports/reports_Preview.h"
#include "support/FullDisk.h"

#include "platform/ui/KsmDesktopPrintServices.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QTest>

#include <algorithm>

namespace {

class PreviewWindow : public PreviewTest {};

} // namespace

TEST_F(PreviewWindow, PagingFollowsTheButtonsAndStopsAtTheEnds) {
    EXPECT_EQ(form->windowTitle(), "Preview");
    // The label already reads 1 while there are no pages yet.
    EXPECT_EQ(label(), "1");
    form->PreviewRRGroupTables(1, makeGroups(10, 16), "Open", false);
    const int pages = form->prtPre->PageCount();
    // Three pages are the least at which first, next and last are different pages.
    ASSERT_GE(pages, 3);
    EXPECT_EQ(form->prtPre->CurrentPage(), 1);
    click(form->cmdBack);  // on the first page: nothing
    EXPECT_EQ(label(), "1");
    click(form->cmdNext);
    EXPECT_EQ(label(), "2");
    // The label and the view underneath have to move together; checking the label alone would miss
    // a view that stayed behind.
    EXPECT_EQ(form->prtPre->View()->currentPage(), 2);
    click(form->cmdLast);
    EXPECT_EQ(label(), QString::number(pages));
    click(form->cmdNext);  // on the last page: nothing
    EXPECT_EQ(label(), QString::number(pages));
    click(form->cmdBack);
    EXPECT_EQ(label(), QString::number(pages - 1));
    click(form->cmdFirst);
    EXPECT_EQ(label(), "1");
}

TEST_F(PreviewWindow, ZoomModesAndActualSize) {
    form->PreviewRRGroupTables(1, makeGroups(1, 8), "Open", true);
    form->show();
    EXPECT_DOUBLE_EQ(form->prtPre->ZoomFactor(), 1.0);
    // The button chooses the mode, and clicks on the page then zoom.
    click(form->cmdZoomIn);
    EXPECT_EQ(form->prtPre->Mode(), TKsmPreviewPanel::mmZoomIn);
    auto* view = form->prtPre->View()->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // Mouse events of a graphics view arrive at its viewport, so the click goes there and not to
    // the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    EXPECT_GT(form->prtPre->ZoomFactor(), 1.0);
    click(form->cmdZoomOut);
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    // Two clicks outwards follow one inwards, as the first may do no more than bring the factor
    // back to 1.0.
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    EXPECT_LT(form->prtPre->ZoomFactor(), 1.0);
    click(form->cmdNormal);
    // Read after the mode change, so the comparison covers the page click alone.
    const double before = form->prtPre->ZoomFactor();
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(form->prtPre->ZoomFactor(), before);
    // The factor is still below 1.0 at this point, so the button has something to reset.
    click(form->cmdNormview);
    EXPECT_DOUBLE_EQ(form->prtPre->ZoomFactor(), 1.0);
}

TEST_F(PreviewWindow, RoundRobinTitlesAndTheProposedPdfName) {
    form->PreviewRRGroupTables(1, makeGroups(1, 8), "Bob's Darts & Co Open", false);
    // Apostrophe, ampersand and spaces all go, which makes the title usable as a file name.
    EXPECT_EQ(form->prtPre->Pages().Title, "BobsDartsCoOpen");
    // An empty name stands for a cancelled dialog. The request is recorded all the same, and its
    // proposed name can be checked without writing a file.
    prompts().answerFile(QString());  // cancelled
    click(form->cmdPrintPDF);
    ASSERT_FALSE(prompts().records().isEmpty());
    const ksm::FileDialogRequest& r = prompts().records().last().file;
    EXPECT_EQ(r.caption, "Save As PDF");
    EXPECT_EQ(r.fileName, "BobsDartsCoOpen.pdf");
}

TEST_F(PreviewWindow, OneGroupTitles) {
    // A single group: the bare title.
    form->PreviewRRGroupTables(1, makeGroups(1, 8), "Spring RR", true);
    EXPECT_NE(form->prtPre->Pages().find("Spring RR"), nullptr);
    // Several groups: " - Group n".
    TKsmPreviewPanel other;
    form->PreviewRRGroupTables(2, makeGroups(3, 8), "Spring RR", true, &other);
    EXPECT_NE(other.Pages().find("Spring RR - Group 2"), nullptr);
    EXPECT_NE(other.Pages().find("G2 Player 1"), nullptr);  // the second of these three groups
    // Group 1 was in the list passed, so its absence shows that the flag took effect.
    EXPECT_EQ(other.Pages().find("G1 Player 1"), nullptr);
    // A group of more than 16 previews the wide page in landscape.
    TKsmPreviewPanel wide;
    form->PreviewRRGroupTables(1, makeGroups(1, 20), "Big", true, &wide);
    ASSERT_EQ(wide.PageCount(), 1);
    EXPECT_EQ(wide.Pages().orientation(), kLandscape);
}

TEST_F(PreviewWindow, ScheduleOfOneGroupTakesItsGridsTitle) {
    TRoundRobinMultiRules s1, s2;
    TRoundRobinOOPRules o1, o2;
    // Each schedule is tied to its own grid before players are added, and the order of play is
    // filled once all four are in.
    LinkRoundRobin(s1, o1);
    LinkRoundRobin(s2, o2);
    s1.SetTitle("League - Group 1");
    s2.SetTitle("League - Group 2");
    for (int i = 1; i <= 4; ++i) {
        // Names begin with A in the first group and B in the second, so a text found on a page
        // tells which group was drawn.
        s1.AddPlayer(QStringLiteral("A%1").arg(i), i, true);
        s2.AddPlayer(QStringLiteral("B%1").arg(i), 10 + i, true);
    }
    o1.FillOrderOfPlay();
    o2.FillOrderOfPlay();
    form->PreviewRRSchedule(2, {&s1, &s2}, "League", true);
    EXPECT_NE(form->prtPre->Pages().find("League - Group 2"), nullptr);
    // No player of the first group may appear when group 2 is previewed alone.
    EXPECT_EQ(form->prtPre->Pages().find("A1"), nullptr);
    TKsmPreviewPanel all;
    form->PreviewRRSchedule(1, {&s1, &s2}, "League", false, &all);
    EXPECT_EQ(all.PageCount(), 2);
    // The second argument of find is a page index from 0: group 1 is on the first page and group 2
    // on the second.
    EXPECT_NE(all.Pages().find("League - Group 1", 0), nullptr);
    EXPECT_NE(all.Pages().find("League - Group 2", 1), nullptr);
}

TEST_F(PreviewWindow, DrawResultsPreview) {
    const int t = playedFinal();
    form->PreviewDrawResults(t, "Open - Men", "Open-Men");
    ASSERT_EQ(form->prtPre->PageCount(), 1);
    EXPECT_EQ(form->prtPre->Pages().Title, "Open-Men");
    EXPECT_EQ(form->prtPre->Pages().orientation(), kPortrait);
    EXPECT_NE(form->prtPre->Pages().find("Open - Men"), nullptr);
    // Page 0 is the first page, and the winner's name has to come before the loser's in its texts.
    const QStringList texts = form->prtPre->Pages().texts(0);
    EXPECT_LT(texts.indexOf("Anna Winner"), texts.indexOf("Bert Runner"));
}

TEST_F(PreviewWindow, MatchWithoutLegsSaysSoAndDrawsNothing) {
    // The database holds no legs under this number, so the preview ends with the message and the
    // panel stays as it was at the start, with no pages and the label at 1.
    form->PreviewBdoStyleSheet(4711, "A v B", "3-1", 3);
    EXPECT_EQ(prompts().lastText(), "Match not found in database !");
    EXPECT_EQ(form->prtPre->PageCount(), 0);
    EXPECT_EQ(label(), "1");
}

TEST_F(PreviewWindow, CancelledPrintDialogPrintsNothing) {
    auto& printing = ksm::installScriptedPrintServices();
    // The dialog is still opened and recorded; false is the answer it returns.
    printing.answerDialog(false);
    form->PreviewRRGroupTables(1, makeGroups(1, 20), "Big", true);
    click(form->cmdPrint);
    ASSERT_EQ(printing.requests().size(), 1);
    // A group of 20 takes the wide page, and its orientation has to reach the dialog request.
    EXPECT_TRUE(printing.requests().first().landscape);
    // Cancelling is no error, so no message box may follow.
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(PreviewWindow, CloseButtonClosesTheWindow) {
    form->show();
    click(form->cmdCloseA);
    // Deferred deletion normally waits for the event loop, which does not run inside the test.
    // Sending these events by hand deletes the form now, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(PreviewWindow, PrintAllPutsEveryPageOnASheetOfItsOrientation) {
    auto& printing = ksm::installScriptedPrintServices();
    printing.answerDialog(true);
    QPrinter& printer = ksm::programPrinter();
    const QString file = tempPath("printed.pdf");
    // Set before the click, since the printer takes its output name when printing starts.
    printer.setOutputFileName(file);  // the printer writes a PDF file here
    form->PreviewRRGroupTables(1, makeGroups(3, 20), "Big", false);
    const int pages = form->prtPre->PageCount();
    click(form->cmdPrint);
    // The program printer is shared with other tests. The name is cleared before the first ASSERT
    // that follows, because a failing ASSERT leaves the test at once and would skip a later reset.
    printer.setOutputFileName(QString());
    ASSERT_TRUE(QFile::exists(file));
    QProcess info;
    // 99 is just an upper bound; pdfinfo stops at the last page there is.
    info.start("pdfinfo", {"-f", "1", "-l", "99", file});
    info.waitForFinished(60000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // A literal search, so the run of spaces must match the column padding pdfinfo prints.
    EXPECT_TRUE(out.contains(QStringLiteral("Pages:           %1").arg(pages))) << out.toStdString();
    EXPECT_TRUE(out.contains("Title:           Big")) << out.toStdString();
    EXPECT_EQ(out.count(QRegularExpression("Page +\\d+ size: +842 x 595 pts")), pages) << out.toStdString();
    EXPECT_TRUE(prompts().records().isEmpty());
}

// Printed to a PDF on a full disk: one box says why and no file is left;
// with room again the next print is whole on the same printer's choices.
TEST_F(PreviewWindow, APrintOnAFullDiskIsToldAndTheNextIsWhole) {
    // The disk is mounted at this folder, so only the file printed into it runs out of room.
    const QString folder = tempPath("small");
    ksmtest::SmallDisk disk(folder, 256);
    // Mounting a disk may not be possible on every machine; the test is then skipped, not failed.
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    disk.fill();
    auto& printing = ksm::installScriptedPrintServices();
    // One answer for each of the two prints below.
    printing.answerDialog(true);
    printing.answerDialog(true);
    const QString file = folder + "/printed.pdf";
    ksm::programPrinter().setOutputFileName(file);
    form->PreviewRRGroupTables(1, makeGroups(10, 16), "Open", false);
    const int pages = form->prtPre->PageCount();
    ASSERT_GE(pages, 3);
    click(form->cmdPrint);
    // Comparing the whole list also proves that there was exactly one box.
    EXPECT_EQ(prompts().texts(), QStringList{"The PDF could not be written: the disk is full"});
    EXPECT_FALSE(QFile::exists(file));

    // Removing the filler makes the room that the second print needs.
    ASSERT_TRUE(QFile::remove(folder + "/filler"));
    // Without this the box from the first print would still be on record and fail the check after
    // the second.
    prompts().clear();
    // The output name is still set from before the failed print, so this writes to the same path.
    click(form->cmdPrint);
    ksm::programPrinter().setOutputFileName(QString());
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    // A complete PDF closes with this marker; trimming allows for a line end after it.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // Latin-1 turns every byte into one character, so binary data does not disturb the search. The
    // lookahead leaves out the /Pages tree nodes, and only the page objects are counted.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), pages);
}

TEST_F(PreviewWindow, EveryPageShowsFromItsTop) {
    form->PreviewRRGroupTables(1, makeGroups(10, 16), "Open", false);
    ASSERT_GE(form->prtPre->PageCount(), 3);
    form->resize(900, 700);
    form->show();
    // Lets the resize and the layout take effect before positions are measured.
    QApplication::processEvents();
    auto* view = form->prtPre->View()->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // Whether the head of page `page` (its top twentieth, where the title
    // stands) is in the view.
    const auto headInSight = [view](int page) {
        // Items without a parent are the pages. The scene does not list them in page order, so
        // they are sorted by their top edge, and page n is then at index n - 1.
        QList<QGraphicsItem*> pages;
        for (QGraphicsItem* item : view->scene()->items())
            if (!item->parentItem()) pages << item;
        std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
            return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
        });
        const QRectF r = pages.at(page - 1)->sceneBoundingRect();
        // The viewport's rectangle in scene coordinates, to compare with the page's.
        const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
        // Tests one point, centred across the page: on a page 840 units high it lies 42 below the
        // top edge.
        return seen.contains(QPointF(r.center().x(), r.top() + r.height() / 20));
    };
    // At its actual size a page is taller than the view.
    EXPECT_DOUBLE_EQ(form->prtPre->ZoomFactor(), 1.0);
    EXPECT_TRUE(headInSight(1)) << "on opening";
    struct Step {
        QToolButton* button;
        int page;
    };
    const int last = form->prtPre->PageCount();
    // "|<" on the first page itself brings its top back, as do the moves.
    for (const Step s : {Step{form->cmdFirst, 1}, Step{form->cmdNext, 2}, Step{form->cmdLast, last},
                         Step{form->cmdBack, last - 1}, Step{form->cmdFirst, 1}}) {
        // Each step starts where the one before it ended, so "back" after "last" has to show last
        // - 1.
        SCOPED_TRACE(s.button->objectName().toStdString());
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(label(), QString::number(s.page));
        EXPECT_TRUE(headInSight(s.page));
    }
}

TEST_F(PreviewWindow, ThePdfDialogOpensInTheExportFolder) {
    form->PreviewRRGroupTables(1, makeGroups(1, 8), "Spring Open", true);
    prompts().answerFile(QString());  // cancelled
    QTest::mouseClick(form->cmdPrintPDF, Qt::LeftButton);
    ASSERT_FALSE(prompts().records().isEmpty());
    const ksm::FileDialogRequest& r = prompts().records().last().file;
    QString folder;
    // Asserted first, so that the comparison below uses a folder that was really found.
    ASSERT_TRUE(ExportFolder(folder));
    EXPECT_EQ(r.directory, folder);
    EXPECT_EQ(r.fileName, "SpringOpen.pdf");
}
