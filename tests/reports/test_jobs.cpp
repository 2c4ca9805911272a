// Whole jobs: real PDF files through QPdfWriter, PNG pages, replayed pages,
// the two job modes on failure, and the print services' test form.

#include "support/KsmPdfTools.h"
#include "ReportTestHelpers.h"
#include "platform/KsmPrintServices.h"
#include "reports/KsmPaintedDevice.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "reports/reports_Preview.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <stdexcept>

namespace {

// Page objects in a PDF as QPdfWriter writes them (no compressed object streams).
int PdfPageObjects(const QByteArray& pdf) {
    // The (?!s) keeps the page tree's own /Type /Pages object out of the count. Latin-1 maps each
    // byte to one character, so the binary parts of the file cannot upset the conversion.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A two-page report: header, a line of text, footer on each page; throws on
// page `failOn` (0: never) after drawing its header.
void TwoPages(TDartsReport& r, int failOn) {
    // PreparePages has to come first, as the text boxes below are placed from FContentTop. The
    // page number is kept by hand: it goes up after the first footer and before the second header,
    // so each page's header and footer see their own number.
    r.PreparePages(kPortrait);
    r.FPageNo = 1;
    r.DrawPageHeader();
    r.SetFont(12, fsRegular);
    r.DrawCellText(KsmRect(200, r.FContentTop, 4000, r.FContentTop + 100), QStringLiteral("First row"), kAlignLeft, false);
    r.DrawPageFooter();
    ++r.FPageNo;
    r.NewPage();
    r.DrawPageHeader();
    if (failOn == 2) throw std::runtime_error("the report failed");
    r.DrawCellText(KsmRect(200, r.FContentTop, 4000, r.FContentTop + 100), QStringLiteral("Second row"), kAlignLeft, false);
    r.DrawPageFooter();
}

class Jobs : public KsmTestBase {};

TEST_F(Jobs, TwoPageReportAsPdf) {
    for (const QString& jobTitle : {QString(), QStringLiteral("Finals")}) {
        const QString file = tempPath(QStringLiteral("report.pdf"));
        KsmPdfDevice pdf(file);
        TDartsReport r(&pdf);
        r.FTitle = QStringLiteral("County Championship");
        r.FFooter = QStringLiteral("Printed by the test");
        r.FJobTitle = jobTitle;
        r.RunJob([&] { TwoPages(r, 0); });
        // RunJob puts the program's name in for an empty job title and leaves a given one alone.
        // The Title check below relies on the field holding the title the job really used.
        EXPECT_EQ(r.FJobTitle, jobTitle.isEmpty() ? QStringLiteral("Kestrum") : jobTitle);

        // The device still exists here, so the file has to be whole when RunJob returns and not
        // only once the device is destroyed.
        const QByteArray bytes = ReadFileBytes(file);
        ASSERT_TRUE(bytes.startsWith("%PDF"));
        EXPECT_EQ(PdfPageObjects(bytes), 2);

        const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {file});
        // This skips the removal at the end of the loop as well, so the second job then writes
        // over the first one's file.
        if (info.isEmpty()) continue;  // poppler-utils missing: the checks above must do
        EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("2"));
        EXPECT_TRUE(PdfInfoValue(info, QStringLiteral("Page size")).contains(QStringLiteral("(A4)"))) << info.toStdString();
        EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Title")), r.FJobTitle);
        const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("County Championship")));
        EXPECT_TRUE(text.contains(QStringLiteral("Printed by the test")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 2")));
        EXPECT_TRUE(text.contains(QStringLiteral("Second row")));
        // With the file gone, the next round cannot pass on the pages of this one.
        QFile::remove(file);
    }
}

// A PDF the disk cannot take whole fails, says why in the user's words
// ("the disk is full", not the system's "No space left on device") and
// leaves the file that was there, with nothing of its own beside it.
TEST_F(Jobs, APdfTheDiskCannotTakeWholeFailsAndKeepsTheOlderFile) {
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 512);
    // Making a small disk depends on what the machine allows, so a refusal skips the test and does
    // not fail it.
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    const QString file = folder + QStringLiteral("/report.pdf");
    WriteFileBytes(file, "older");
    // Two ways to run out of room: none from the start, and 4096 bytes, where a little can still
    // be written before the disk is full.
    for (const qint64 left : {qint64(0), qint64(4096)}) {
        SCOPED_TRACE(left);
        disk.fillLeaving(left);
        {
            // The inner block destroys the device before the folder is listed, so whatever it
            // clears away at its end is gone by then.
            KsmPdfDevice pdf(file);
            TDartsReport r(&pdf);
            EXPECT_EQ(ThrownText([&] { r.RunJob([&] { TwoPages(r, 0); }); }),
                      QStringLiteral("Cannot write report.pdf: the disk is full"));
        }
        // The filler goes first, both to give the disk its room back for the next round and to
        // leave the report as the one file expected in the folder.
        QFile::remove(folder + QStringLiteral("/filler"));
        EXPECT_EQ(ReadFileBytes(file), QByteArray("older"));
        // A temporary file may have a name starting with a dot, which a listing without the Hidden
        // flag would miss.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("report.pdf")});
    }
}

TEST_F(Jobs, AbortModeLeavesNoFileAndPassesTheErrorOn) {
    const QString file = tempPath(QStringLiteral("failed.pdf"));
    {
        KsmPdfDevice pdf(file);
        TDartsReport r(&pdf);
        EXPECT_THROW(r.RunJob([&] { TwoPages(r, 2); }), std::runtime_error);
        // The device is out of its job as soon as RunJob has passed the error on, without waiting
        // for its destructor.
        EXPECT_FALSE(pdf.isPrinting());
    }
    EXPECT_FALSE(QFile::exists(file));

    // An older file of that name is left as it was.
    WriteFileBytes(file, "older");
    {
        KsmPdfDevice pdf(file);
        TDartsReport r(&pdf);
        EXPECT_THROW(r.RunJob([&] { TwoPages(r, 2); }), std::runtime_error);
    }
    EXPECT_EQ(ReadFileBytes(file), QByteArray("older"));

    KsmImageDevice images;
    TDartsReport onImages(&images);
    EXPECT_THROW(onImages.RunJob([&] { TwoPages(onImages, 2); }), std::runtime_error);
    // The first page was already complete when the second failed, yet aborting drops it too.
    EXPECT_TRUE(images.pages().isEmpty());

    KsmRecordingDevice printer;
    TDartsReport r(&printer);
    EXPECT_THROW(r.RunJob([&] { TwoPages(r, 2); }), std::runtime_error);
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Aborted);
    // The default title reached the device although the job failed, so it is filled in before the
    // drawing starts.
    EXPECT_EQ(printer.jobTitle(), QStringLiteral("Kestrum"));
}

TEST_F(Jobs, EndModePrintsThePagesSoFarAndPassesTheErrorOn) {
    const QString file = tempPath(QStringLiteral("partial.pdf"));
    KsmPdfDevice pdf(file);
    TDartsReport r(&pdf);
    // EndOnError closes the job in the normal way and still throws the error on, so a caller has
    // to expect both a printed part and an exception.
    EXPECT_THROW(r.RunJob([&] {
        TwoPages(r, 2);
    }, TDartsReport::EndOnError),
                 std::runtime_error);
    const QByteArray bytes = ReadFileBytes(file);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(PdfPageObjects(bytes), 2);  // the second page holds its header
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // An empty text means the tool gave nothing, as when it is not installed; the page count above
    // then has to do.
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("First row")));
        EXPECT_FALSE(text.contains(QStringLiteral("Second row")));
    }

    KsmRecordingDevice printer;
    TDartsReport rec(&printer);
    EXPECT_THROW(rec.RunJob([&] { TwoPages(rec, 2); }, TDartsReport::EndOnError), std::runtime_error);
    // The recorder tells the two modes apart: the same failure leaves it Aborted by default and
    // Ended here, with the second page counted though it holds only a header.
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Ended);
    EXPECT_EQ(printer.pages(), 2);
}

TEST_F(Jobs, LandscapeReportGivesLandscapePdfPages) {
    const QString file = tempPath(QStringLiteral("wide.pdf"));
    KsmPdfDevice pdf(file);
    TDartsReport r(&pdf);
    // Preparing comes before RunJob, so the page is already turned when the job starts.
    r.PreparePages(kLandscape);
    // A4's long side at 600 dots per inch: 297 / 25.4 * 600 gives 7016. The short side, 4961, is
    // now the height, and the content ends 354 above it, at 4607.
    EXPECT_EQ(r.FPageWidth, 7016);
    EXPECT_EQ(r.FContentBottom, 4961 - 354);
    r.FFooter = QStringLiteral("Wide footer");
    r.RunJob([&] {
        r.DrawPageHeader();
        r.DrawPageFooter();
    });
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {file});
    if (!info.isEmpty()) {
        // The same page in points, 72 to the inch. Only the start is compared, as pdfinfo writes
        // the unit and perhaps a paper name after the numbers.
        EXPECT_TRUE(PdfInfoValue(info, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")))
            << info.toStdString();
        EXPECT_TRUE(RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QStringLiteral("Wide footer")));
    }
}

TEST_F(Jobs, AnUnwritableFileIsAPrintError) {
    KsmPdfDevice pdf(tempPath(QStringLiteral("missing/folder/x.pdf")));
    TDartsReport r(&pdf);
    bool drawn = false;
    // Caught by hand and not with EXPECT_THROW, because the message has to name the file that
    // could not be written.
    try {
        r.RunJob([&] { drawn = true; });
        ADD_FAILURE() << "no error";
    } catch (const KsmPrintError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("x.pdf")));
    }
    // The job fails while starting, so the drawing function is never called.
    EXPECT_FALSE(drawn);
}

TEST_F(Jobs, ReplayedPageMatchesTheDirectDrawingPixelForPixel) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Both devices get the same calls, so a difference in the pixels must come from the recording
    // or the replay.
    auto draw = [&](TDartsReport& r) {
        r.FTitle = QStringLiteral("Replay & compare");
        r.FFooter = QStringLiteral("Footer");
        r.SetPicture(picture);
        r.RunJob([&] {
            r.DrawPageHeader();
            r.SetFont(9, fsBold);
            r.DrawCellText(KsmRect(20, 200, 400, 230), QStringLiteral("Cell"), kAlignCenter, false);
            r.DrawWrappedText(KsmRect(20, 240, 200, 400), QStringLiteral("Some words that wrap over lines"),
                              kAlignLeft, false);
            r.DrawEllipse(KsmRect(300, 300, 360, 340), 2, Qt::red, Qt::yellow);
            r.FillRect(KsmRect(400, 300, 450, 350), Qt::green);
            r.DrawPageFooter();
        });
    };
    // The pages carry the date and time, so a clock that ticked between the two jobs would make
    // them differ.
    ClockAndLocale fixed(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)), QLocale(QLocale::English, QLocale::UnitedKingdom));
    KsmImageDevice direct(QPageSize::A4, 96);
    TDartsReport a(&direct);
    draw(a);
    ASSERT_EQ(direct.pages().size(), 1);

    KsmRecordingSetup setup;
    // Layout follows the device's resolution; the recorder must claim the same 96 dots per inch as
    // the image device, or its coordinates would not match.
    setup.dpiX = setup.dpiY = 96;
    KsmRecordingDevice recorder(setup);
    TDartsReport b(&recorder);
    draw(b);
    ASSERT_EQ(recorder.pages(), 1);

    QImage replayed(direct.pages().first().size(), QImage::Format_RGB32);
    replayed.fill(Qt::white);
    // Qt turns point sizes into pixels by the image's resolution, so the target takes over the
    // direct page's values to get text of the same size.
    replayed.setDotsPerMeterX(direct.pages().first().dotsPerMeterX());
    replayed.setDotsPerMeterY(direct.pages().first().dotsPerMeterY());
    QPainter p(&replayed);
    recorder.replay(0, p, QRectF(0, 0, replayed.width(), replayed.height()));
    p.end();
    // A4 at 96 dots per inch: 210 / 25.4 * 96 gives 794 and 297 / 25.4 * 96 gives 1123.
    EXPECT_EQ(replayed.size(), QSize(794, 1123));
    EXPECT_TRUE(replayed == direct.pages().first());
    // Something was drawn at all: the header box's top line at 10 mm.
    EXPECT_EQ(replayed.pixelColor(200, 38), QColor(Qt::black));

    // Replayed at twice the size, the page scales with the target.
    QImage large(1588, 2246, QImage::Format_RGB32);
    large.fill(Qt::white);
    QPainter q(&large);
    recorder.replay(0, q, QRectF(0, 0, large.width(), large.height()));
    q.end();
    // (330, 320) is the centre of the ellipse's box from (300, 300) to (360, 340). On a target of
    // twice 794 by 1123 it moves to (660, 640) and must still show the fill.
    EXPECT_EQ(large.pixelColor(330 * 2, 320 * 2), QColor(Qt::yellow));
}

TEST_F(Jobs, ImagePagesAndPreviewPagesAsPdf) {
    KsmImageDevice images(QPageSize::A4, 96, QMargins(10, 10, 10, 10));
    TDartsReport r(&images);
    r.RunJob([&] { TwoPages(r, 0); });
    ASSERT_EQ(images.pages().size(), 2);
    // The margins given to the device do not shrink the image, which still covers the whole sheet.
    EXPECT_EQ(images.pages()[0].size(), QSize(794, 1123));
    const QString png = tempPath(QStringLiteral("page.png"));
    // Pages count from 0, so this saves the second one.
    EXPECT_TRUE(images.savePng(1, png));
    EXPECT_EQ(QImage(png).size(), QSize(794, 1123));

    KsmPreviewPages pages;
    pages.setMarginsMm(6, 6, 6, 6);
    TKsmCanvas c;
    c.AttachPreview(&pages);
    c.FTitle = QStringLiteral("Preview title");
    c.RunPages([&] {
        c.DrawPageHeader();
        c.DrawPageFooter();
        // As in the report, the number goes up before NewPage, so that the second header and
        // footer belong to page 2.
        ++c.FPageNo;
        c.NewPage();
        c.DrawPageHeader();
        c.DrawPageFooter();
    });
    const QString file = tempPath(QStringLiteral("preview.pdf"));
    ExportPdf(pages, file);
    EXPECT_EQ(PdfPageObjects(ReadFileBytes(file)), 2);
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Preview title")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 2")));
    }
    // No pages: no file, and nothing to report.
    KsmPreviewPages empty;
    EXPECT_NO_THROW(ExportPdf(empty, tempPath(QStringLiteral("none.pdf"))));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("none.pdf"))));
}

// The preview's PDF holds the preview's pages as they are: one landscape A4
// page per preview page in order, each with the words of its own page at
// the places the preview drew them (96 preview pixels are 72 points).
TEST_F(Jobs, PreviewPagesAsPdfKeepTheirWordsInPlace) {
    struct Word {
        QString text;
        int x, y;  // preview pixels
    };
    // The places lie far apart, so a word on the wrong page or at another's place shows. Charlie's
    // 900 pixels are 675 points, beyond the 595 of a portrait page, so it needs the landscape
    // sheet.
    const QList<Word> words{{QStringLiteral("Alpha"), 96, 96},
                            {QStringLiteral("Bravo"), 480, 300},
                            {QStringLiteral("Charlie"), 900, 700}};
    KsmPreviewPages pages;
    pages.setOrientation(kLandscape);
    pages.Title = QStringLiteral("Group tables");
    for (const Word& w : words) {
        // Each page has its own beginPage and endPage, and the font is set again on the canvas
        // handed out for it.
        KsmReportCanvas* c = pages.beginPage();
        KsmFont font;
        font.PointSize = 12;
        c->setFont(font);
        c->drawText(KsmRect(w.x, w.y, w.x + 300, w.y + 40), w.text, kAlignLeft);
        pages.endPage();
    }
    const QString file = tempPath(QStringLiteral("tables.pdf"));
    ExportPdf(pages, file);
    // Checked ahead of the tools, so a machine without them still proves that the file was
    // written.
    ASSERT_TRUE(QFile::exists(file));
    // Given a page range, pdfinfo prints a size line for each page in it; without -f and -l there
    // would be one line for the first page alone. The 9 only has to be no less than the three
    // pages expected.
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                QStringLiteral("-l"), QStringLiteral("9"), file});
    if (info.isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Pages")), QStringLiteral("3"));
    // The preview's own title goes into Creator, while Title keeps the program's name.
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Title")), QStringLiteral("Kestrum"));
    EXPECT_EQ(PdfInfoValue(info, QStringLiteral("Creator")), QStringLiteral("Group tables"));
    EXPECT_EQ(info.count(QRegularExpression(QStringLiteral("Page +\\d+ size: +842 x 595 pts"))), 3) << info.toStdString();

    // pdftotext -bbox: a <page> element per page, a <word xMin= yMin= ...> per word.
    const QString boxes = RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The first piece is the document's head before any page element, so mid(1) drops it and piece
    // i belongs to page i.
    const QStringList pageBoxes = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(pageBoxes.size(), words.size()) << boxes.toStdString();
    const QRegularExpression wordRe(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (int i = 0; i < words.size(); ++i) {
        QStringList found;
        double x = -1, y = -1;
        for (auto it = wordRe.globalMatch(pageBoxes[i]); it.hasNext();) {
            const auto m = it.next();
            found << m.captured(3);
            x = m.captured(1).toDouble();
            y = m.captured(2).toDouble();
        }
        // Exactly one word may stand on each page, which also makes sure that x and y, set by the
        // last match, are that word's and not the starting -1.
        ASSERT_EQ(found, QStringList{words[i].text}) << "page " << i + 1;
        // 72 / 96 is 0.75: Bravo at (480, 300) must start near 360 points across, with its top
        // between 225 and 255. The 2 points allow for the space a font leaves before its first
        // letter.
        EXPECT_NEAR(x, words[i].x * 0.75, 2.0) << words[i].text.toStdString();
        // Centred in a box 40 pixels (30 points) high.
        EXPECT_GE(y, words[i].y * 0.75) << words[i].text.toStdString();
        EXPECT_LE(y, (words[i].y + 40) * 0.75) << words[i].text.toStdString();
    }
}

TEST_F(Jobs, PrintServicesTestForm) {
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    EXPECT_TRUE(ksm::printServices().printerInstalled());
    services.setPrinterInstalled(false);
    EXPECT_FALSE(ksm::printServices().printerInstalled());
    // Both calls above are counted, the one that answered true and the one that answered false.
    EXPECT_EQ(services.installedQueries(), 2);

    // The answers are queued and used in order: the first dialog is accepted with pages 2 to 3,
    // the second is refused.
    services.answerDialog(true, 2, 3);
    services.answerDialog(false);
    ksm::PrintRequest request;
    request.maxPage = 5;
    EXPECT_TRUE(ksm::printServices().choosePrinter(request));
    EXPECT_EQ(request.fromPage, 2);
    EXPECT_EQ(request.toPage, 3);
    ksm::PrintRequest second;
    EXPECT_FALSE(ksm::printServices().choosePrinter(second));
    // A refused dialog is recorded as a request too.
    EXPECT_EQ(services.requests().size(), 2);
    // This takes the scripted form away, so the services reference is not used after it. With
    // nothing scripted, choosePrinter answers false.
    ksm::setPrintServices(nullptr);
    ksm::PrintRequest quiet;
    EXPECT_FALSE(ksm::printServices().choosePrinter(quiet));
}

} // namespace
