// The match wizard's "Print order of play" items print through the answered
// print dialog on the program's printer, here a PDF file.

#include "support/KsmPdfTools.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "wizard/WizardFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Every "Page N size: W x H pts" line of pdfinfo -f 1 -l 99, as (W, H).
QList<QSizeF> PageSizes(const QString& info) {
    QList<QSizeF> out;
    const QRegularExpression re(QStringLiteral("^Page\\s+\\d+ size:\\s*([\\d.]+) x ([\\d.]+)"),
                                QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

class OrderOfPlay : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        dialogs = &ksm::installScriptedPrintServices();
        QPrinter& p = ksm::programPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        file = tempPath(QStringLiteral("orderofplay.pdf"));
        p.setOutputFileName(file);
    }
    void TearDown() override {
        ksm::programPrinter().setOutputFileName(QString());
        ksm::setPrintServices(nullptr);
        WizardTest::TearDown();
    }
    ksm::ScriptedPrintServices* dialogs = nullptr;
    QString file;
};

TEST_F(OrderOfPlay, CountyScoreSheetsPrintAsLandscapePdfPages) {
    addCounty(QStringLiteral("Kent MA"), 0, 12);
    addCounty(QStringLiteral("Essex MA"), 0, 12);
    TfrmConfigMatch* w = openWizard();
    w->cmdMatchtype->setCurrentIndex(wmCounty);
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    w->lstPlayer1->setCurrentRow(0);
    w->lstPlayer2->setCurrentRow(1);
    w->txtMatchtitle->setText(QStringLiteral("County final"));
    ASSERT_TRUE(w->cmdPrintCClick());
    w->mnuPc->hide();
    EXPECT_TRUE(w->mnuPscoresheet->isEnabled());
    EXPECT_TRUE(w->mnuPasList->isEnabled());

    dialogs->answerDialog(true);
    w->mnuPscoresheet->trigger();
    ASSERT_EQ(dialogs->requests().size(), 1);
    EXPECT_TRUE(dialogs->requests()[0].landscape);
    ASSERT_TRUE(QFile::exists(file));
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), file});
    if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    const QList<QSizeF> sizes = PageSizes(info);
    ASSERT_EQ(sizes.size(), 2) << info.toStdString();  // twelve games, six a page
    for (const QSizeF& s : sizes) EXPECT_GT(s.width(), s.height()) << info.toStdString();
    EXPECT_EQ(ksm::programPrinter().pageLayout().orientation(), QPageLayout::Portrait);

    // "Print as list": the line-ups on one landscape page.
    QFile::remove(file);
    dialogs->answerDialog(true);
    w->mnuPasList->trigger();
    const QList<QSizeF> list = PageSizes(RunPdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9"), file}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_GT(list[0].width(), list[0].height());

    // A cancelled dialog prints nothing.
    QFile::remove(file);
    dialogs->answerDialog(false);
    w->mnuPscoresheet->trigger();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(OrderOfPlay, SixNationsListPrintsTheNationsCupSheets) {
    addFour(QStringLiteral("Wales"), 0, 5);
    addFour(QStringLiteral("Scotland"), 0, 5);
    TfrmConfigMatch* w = openWizard();
    w->cmdMatchtype->setCurrentIndex(wmSixNations);
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    w->lstPlayer1->setCurrentRow(0);
    w->lstPlayer2->setCurrentRow(1);
    w->txtMatchtitle->setText(QStringLiteral("Wales v Scotland"));
    ASSERT_TRUE(w->cmdPrintCClick());
    w->mnuPc->hide();
    EXPECT_FALSE(w->mnuPscoresheet->isVisible());

    dialogs->answerDialog(true);
    EXPECT_TRUE(w->mnuPasListClick());
    ASSERT_EQ(dialogs->requests().size(), 1);  // one dialog for both sheets
    ASSERT_TRUE(QFile::exists(file));
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    // Each sheet is its own job; the file holds the second, with its job title.
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Title")), QStringLiteral("WalesvScotland2"));
}

} // namespace
