// "Print current match": the score sheets of the active scoring window's
// match on the program's printer, after the print dialog.
#include "MainWindowFixture.h"
#include "support/KsmDrive.h"

#include "match/KsmMatchController.h"
#include "match/ui/drtMain.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "support/KsmPlayedMatches.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>

namespace {

// The output of a poppler tool on a file; empty when it cannot run.
QString popplerOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // A tool that is not installed, runs longer than 30 seconds or exits with an error ends up
    // here, so callers test for an empty string before they look for words in the output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printer and the print services belong to the whole program, so the fixture swaps them for
// each test: the dialog is answered by script and the pages go to a PDF in the test's temporary
// folder.
class PrintCurrentMatchTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        w = start();
        ASSERT_FALSE(w->startFailed());
        auto services = std::make_unique<ksm::ScriptedPrintServices>();
        // Taken before the move, which leaves `services` empty; from then on the installed
        // services own the object and `print` only looks at it.
        print = services.get();
        previous = ksm::setPrintServices(std::move(services));
        pdf = tempPath(QStringLiteral("match.pdf"));
        QPrinter& printer = ksm::programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Drops what start-up may have recorded, so the tests see only the prompts that printing
        // causes.
        prompts().clear();
    }
    void TearDown() override {
        // The program's printer outlives the test; without this a later one would still write to
        // this test's file.
        ksm::programPrinter().setOutputFileName(QString());
        ksm::setPrintServices(std::move(previous));
        w.reset();
        QApplication::processEvents();
        // processEvents() does not deliver deferred deletes outside an event loop, so they are
        // sent by hand while the base fixture is still up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
    // A scoring window on the stored match, active in the main window.
    TfrmMain* openScorer(const KsmPlayedMatch& m) {
        auto* x = new TfrmMain(w->mdiArea());
        // Adds the window only if its constructor has not already done so; the area then owns it,
        // hence no delete here.
        if (!x->mdiArea()) w->mdiArea()->addSubWindow(x);
        x->strScore1->MatchId = x->strScore2->MatchId = m.MatchId;
        x->Match().MatchTitle = m.Title;
        x->ShowMatchTitle();
        x->show();
        w->mdiArea()->setActiveSubWindow(x);
        return x;
    }

    std::unique_ptr<TfrmMDImain> w;
    ksm::ScriptedPrintServices* print = nullptr;
    std::unique_ptr<ksm::PrintServices> previous;
    QString pdf;
};

TEST_F(PrintCurrentMatchTest, PrintsOnePortraitA4PageALegWithBothNames) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    openScorer(m);
    QAction* item = w->MenuItem(QStringLiteral("mnuPrtCurrmatch"));
    ASSERT_TRUE(item->isEnabled());
    print->answerDialog(true);
    drive::Trigger(item);
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
    ASSERT_EQ(print->requests().size(), 1);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo could not read the file";
    // The blank before and the line end after the 3 keep 13 or 30 pages from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // A4 is 210 x 297 mm, or 595.28 x 841.89 points; the pattern takes 841.89 as well as a rounded
    // 842, and the smaller number first means portrait.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    // The "-" sends the text to standard output, which is what popplerOutput() reads.
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Archer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bob Baker"))) << text.toStdString();
    EXPECT_TRUE(text.contains(m.Title)) << text.toStdString();
}

TEST_F(PrintCurrentMatchTest, ACancelledDialogPrintsAndShowsNothing) {
    openScorer(PlaySinglesLegMatch());
    print->answerDialog(false);
    drive::Trigger(w->MenuItem(QStringLiteral("mnuPrtCurrmatch")));
    // A request is recorded even when the dialog is cancelled, so the missing file is what shows
    // that nothing was printed.
    EXPECT_EQ(print->requests().size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(PrintCurrentMatchTest, WithoutAScoringWindowTheGuardMessage) {
    drive::Trigger(w->MenuItem(QStringLiteral("mnuPrtCurrmatch")));
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("No match started !\r\nChoose \"New Match\" from File menu.")});
    // The guard comes before the dialog: no request was made at all.
    EXPECT_TRUE(print->requests().isEmpty());
}

} // namespace
