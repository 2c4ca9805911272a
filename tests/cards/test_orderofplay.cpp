// The match wizard's "Print order of play" items print through the answered
// print dialog on the program's printer, here a PDF file.

#include "support/KsmPdfTools.h"
#include "support/KsmDrive.h"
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
#include <QTest>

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
    // The wizard on a county match between two entries of twelve players
    // each, the home side first, titled "County final".
    TfrmConfigMatch* openCountyFinal() {
        addCounty(QStringLiteral("Kent MA"), 0, 12);
        addCounty(QStringLiteral("Essex MA"), 0, 12);
        TfrmConfigMatch* w = openWizard();
        w->cmdMatchtype->setCurrentIndex(wmCounty);
        w->lstPlayer1->setCurrentRow(0);
        w->lstPlayer2->setCurrentRow(1);
        w->txtMatchtitle->setText(QStringLiteral("County final"));
        return w;
    }
    ksm::ScriptedPrintServices* dialogs = nullptr;
    QString file;
};

TEST_F(OrderOfPlay, CountyScoreSheetsPrintAsLandscapePdfPages) {
    TfrmConfigMatch* w = openCountyFinal();
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    drive::Click(w->cmdPrintC);
    ASSERT_TRUE(w->mnuPc->isVisible());
    w->mnuPc->hide();
    EXPECT_TRUE(w->mnuPscoresheet->isEnabled());
    EXPECT_TRUE(w->mnuPasList->isEnabled());

    dialogs->answerDialog(true);
    drive::Trigger(w->mnuPscoresheet);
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
    drive::Trigger(w->mnuPasList);
    const QList<QSizeF> list = PageSizes(RunPdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9"), file}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_GT(list[0].width(), list[0].height());

    // A cancelled dialog prints nothing.
    QFile::remove(file);
    dialogs->answerDialog(false);
    drive::Trigger(w->mnuPscoresheet);
    EXPECT_FALSE(QFile::exists(file));
}

// The county prints read the entries once the dialog is answered. A read
// that fails (the entries' table gone) is shown in one error box, nothing
// is printed, and the wizard goes on: its next print runs as usual.
TEST_F(OrderOfPlay, AFailingReadIsShownOnceAndTheWizardGoesOn) {
    TfrmConfigMatch* w = openCountyFinal();
    ASSERT_EQ(w->lstPlayer1->count(), 2);
    for (QAction* item : {w->mnuPscoresheet, w->mnuPasList}) {
        SCOPED_TRACE(item->text().toStdString());
        ExecSql(db, QStringLiteral("ALTER TABLE CountyTeam RENAME TO CountyTeamAway"));
        QFile::remove(file);
        prompts().clear();
        QTest::mouseClick(w->cmdPrintC, Qt::LeftButton);
        w->mnuPc->hide();
        ASSERT_TRUE(item->isEnabled());
        dialogs->answerDialog(true);
        drive::Trigger(item);
        ASSERT_EQ(prompts().records().size(), 1) << prompts().texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
        EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("CountyTeam"))) << prompts().lastText().toStdString();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(w->isVisible());

        // With its table back the same print goes to paper.
        ExecSql(db, QStringLiteral("ALTER TABLE CountyTeamAway RENAME TO CountyTeam"));
        prompts().clear();
        QTest::mouseClick(w->cmdPrintC, Qt::LeftButton);
        w->mnuPc->hide();
        dialogs->answerDialog(true);
        drive::Trigger(item);
        EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
        EXPECT_TRUE(QFile::exists(file));
    }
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
    drive::Click(w->cmdPrintC);
    ASSERT_TRUE(w->mnuPc->isVisible());
    w->mnuPc->hide();
    EXPECT_FALSE(w->mnuPscoresheet->isVisible());

    dialogs->answerDialog(true);
    drive::Click(w->cmdPrintC);
    drive::ClickMenuItem(w->mnuPc, w->mnuPasList);
    ASSERT_EQ(dialogs->requests().size(), 1);  // one dialog for both sheets
    ASSERT_TRUE(QFile::exists(file));
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    // Both sheets are one job: the file holds both, named by the first.
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Title")), QStringLiteral("WalesvScotland1"));
}

} // namespace
