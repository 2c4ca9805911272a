// "Save as PDF" through the window: one landscape A4 page per preview page
// in order, title "Kestrum", the texts of the pages; no file without pages.
#include "PreviewFixture.h"

#include "reports/reports_Preview.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class PreviewPdf : public PreviewTest {
protected:
    // Returns standard output only. A tool that cannot start yields an empty text, so the checks
    // on it fail instead of being skipped. The wait ends after 60 seconds.
    static QString run(const QString& tool, const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Multiline mode lets ^ and $ match at each line of the pdfinfo output. The name goes into the
    // pattern unescaped, and a field that is not found gives an empty string.
    static QString field(const QString& info, const QString& name) {
        const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(name), QRegularExpression::MultilineOption);
        return re.match(info).captured(1).trimmed();
    }
};

} // namespace

TEST_F(PreviewPdf, LandscapePagesInOrder) {
    form->PreviewRRGroupTables(1, makeGroups(3, 20), "Big Open", false);
    const int pages = form->prtPre->PageCount();
    ASSERT_GE(pages, 2);
    const QString file = tempPath("big.pdf");
    // Queued before the click, because the save dialog is answered while the click is handled.
    prompts().answerFile(file);
    form->cmdPrintPDF->click();
    ASSERT_TRUE(QFile::exists(file));
    const QString info = run("pdfinfo", {file});
    EXPECT_EQ(field(info, "Pages"), QString::number(pages));
    EXPECT_EQ(field(info, "Title"), "Kestrum");
    // The creator is the preview's title without its space, unlike the fixed document title above.
    EXPECT_EQ(field(info, "Creator"), "BigOpen");
    // Every page landscape A4: 842 x 595 points.
    const QString sizes = run("pdfinfo", {"-f", "1", "-l", QString::number(pages), file});
    // With a page range pdfinfo prints one size line per page, so the count equals pages only when
    // each of them is landscape.
    EXPECT_EQ(sizes.count(QRegularExpression("Page +\\d+ size: +842 x 595 pts")), pages) << sizes.toStdString();
    // Page order: group 1 on the first page, group 3 on the last.
    EXPECT_TRUE(run("pdftotext", {"-f", "1", "-l", "1", file, "-"}).contains("G1 Player 1"));
    EXPECT_TRUE(run("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages), file, "-"})
                    .contains("G3 Player 20"));
}

TEST_F(PreviewPdf, ResultsListTextsInThePdf) {
    const int t = playedFinal();
    form->PreviewDrawResults(t, "Open - Men", "Open-Men");
    const QString file = tempPath("results.pdf");
    prompts().answerFile(file);
    form->cmdPrintPDF->click();
    // The "-" sends the text to standard output, where run reads it.
    const QString text = run("pdftotext", {"-layout", file, "-"});
    EXPECT_TRUE(text.contains("Anna Winner")) << text.toStdString() << run("pdfinfo", {file}).toStdString();
    EXPECT_TRUE(text.contains("Bert Runner"));
    const QString info = run("pdfinfo", {file});
    // Width before height: the results list is portrait, unlike the group tables.
    EXPECT_TRUE(field(info, "Page size").startsWith("595 x 842")) << info.toStdString();
}

TEST_F(PreviewPdf, NoPagesNoFile) {
    const QString file = tempPath("none.pdf");
    // A file name is ready, so a missing file cannot be put down to a cancelled dialog.
    prompts().answerFile(file);
    form->cmdPrintPDF->click();
    EXPECT_FALSE(QFile::exists(file));
    // The export function keeps the same rule when called without the button.
    ExportPdf(form->prtPre->Pages(), file);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PreviewPdf, UnwritableFileIsReportedAndLeavesNothing) {
    form->PreviewRRGroupTables(1, makeGroups(1, 8), "Open", true);
    // Neither folder has been created, so the file cannot be opened for writing.
    const QString file = tempPath("missing/folder/x.pdf");
    prompts().answerFile(file);
    form->cmdPrintPDF->click();
    EXPECT_FALSE(QFile::exists(file));
    // The message carries the bare file name without its path; the text after it is left open
    // here.
    EXPECT_TRUE(prompts().lastText().startsWith("Cannot write x.pdf")) << prompts().lastText().toStdString();
}
