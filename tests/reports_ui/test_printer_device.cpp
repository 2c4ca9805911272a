// The printer device over a QPrinter that prints to a PDF file: its
// metrics, a whole job, and the two job modes on failure.

#include "reports/reports.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/ui/KsmPrinterDevice.h"
#include "reports/ui/KsmPrintRunner.h"
#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"
#include "support/FullDisk.h"
#include "support/KsmPrintTo.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

int PdfPageObjects(const QByteArray& pdf) {
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

class PrinterDevice : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        newPrinter();
    }
    // A printer of its own, as the program takes a new one after a print
    // whose engine failed (Qt's engine keeps its failure).
    void newPrinter() {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(600);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        m_printer->setOutputFileName(tempPath(QStringLiteral("printed.pdf")));
    }
    void TearDown() override {
        m_printer.reset();
        KsmTestBase::TearDown();
    }
    QString file() const { return m_printer->outputFileName(); }

    // Two pages with header and footer; throws on the second when asked.
    static void pages(TDartsReport& r, bool fail) {
        r.DrawPageHeader();
        r.DrawPageFooter();
        ++r.FPageNo;
        r.NewPage();
        r.DrawPageHeader();
        if (fail) throw std::runtime_error("failed on page 2");
        r.DrawPageFooter();
    }

    std::unique_ptr<QPrinter> m_printer;
};

TEST_F(PrinterDevice, MetricsAreThePrintersOwn) {
    KsmPrinterDevice device(*m_printer);
    KsmPageMetrics m = device.metrics();
    EXPECT_EQ(m.DpiX, 600);
    EXPECT_EQ(m.DpiY, 600);
    // Qt keeps A4 as 595 x 842 points: 4958 x 7017 dots at 600 dpi.
    EXPECT_NEAR(m.PhysWidth, 4961, 4);
    EXPECT_NEAR(m.PhysHeight, 7016, 4);
    EXPECT_NEAR(m.OffsetX, 150, 1);
    EXPECT_NEAR(m.OffsetY, 150, 1);
    EXPECT_EQ(m.PageWidth, m.PhysWidth - 2 * m.OffsetX);
    EXPECT_EQ(m.Paper, QPageSize::A4);
    device.setOrientation(kLandscape);
    m = device.metrics();
    EXPECT_EQ(m.Orientation, kLandscape);
    EXPECT_GT(m.PhysWidth, m.PhysHeight);

    TDartsReport r(&device);
    EXPECT_NEAR(r.FPaperWidth, 2970, 2);
    EXPECT_FLOAT_EQ(r.CurrentPaperScale(), 1.0f);
}

TEST_F(PrinterDevice, AWholeJobPrintsEveryPage) {
    KsmPrinterDevice device(*m_printer);
    TDartsReport r(&device);
    r.RunJob([&] { pages(r, false); });
    EXPECT_EQ(m_printer->docName(), QStringLiteral("Kestrum"));
    const QByteArray pdf = [&] {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPageObjects(pdf), 2);
}

TEST_F(PrinterDevice, AbortModeLeavesNoJobAndNoFile) {
    KsmPrinterDevice device(*m_printer);
    TDartsReport r(&device);
    EXPECT_THROW(r.RunJob([&] { pages(r, true); }), std::runtime_error);
    EXPECT_FALSE(device.isPrinting());
    // The printer never saw a job.
    EXPECT_EQ(m_printer->printerState(), QPrinter::Idle);
    EXPECT_FALSE(QFile::exists(file()));
    // The device is ready for the next document.
    r.RunJob([&] { pages(r, false); });
    EXPECT_TRUE(QFile::exists(file()));
}

TEST_F(PrinterDevice, PagesKeepTheirPlaceOnThePrintedSheet) {
    // Printed to an image through the same replay the printer gets: the
    // header box's corner lies 10 mm from the sheet's edges.
    KsmPrinterDevice device(*m_printer);
    TDartsReport r(&device);
    r.RunJob([&] {
        r.DrawPageHeader();
        const KsmPageMetrics m = device.metrics();
        QImage sheet(m.PhysWidth / 10, m.PhysHeight / 10, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        device.replay(0, p, QRectF(0, 0, sheet.width(), sheet.height()));
        p.end();
        // 10 mm at 60 dpi is 23.6 px: the box's top line is the first mark there.
        int first = -1;
        for (int y = 0; y < 60 && first < 0; ++y)
            if (qGray(sheet.pixel(100, y)) < 250) first = y;
        EXPECT_GE(first, 22);
        EXPECT_LE(first, 24);
    });
}

TEST_F(PrinterDevice, EndModePrintsThePagesSoFar) {
    KsmPrinterDevice device(*m_printer);
    TDartsReport r(&device);
    EXPECT_THROW(r.RunJob([&] { pages(r, true); }, TDartsReport::EndOnError), std::runtime_error);
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPageObjects(f.readAll()), 2);
}

// Every document one command prints on the program's printer goes out as
// one job, named by its first document: a PDF file holds them all, where a
// job each would leave only the last. A document that fails drops itself
// alone (or, when its report ends on an error, keeps its pages so far):
// what ended is printed, and the failure is told.
TEST_F(PrinterDevice, TheDocumentsOfOneCommandAreOneJob) {
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    enum Doc { Whole, Aborted, Ended };
    struct Case {
        QList<Doc> docs;
        int pages;  // in the file; 0: no file
        bool told;
    };
    const Case cases[] = {
        {{Whole, Whole}, 4, false},
        {{Whole, Whole, Whole}, 6, false},
        {{Whole, Aborted}, 2, true},
        {{Whole, Ended}, 4, true},
        {{Aborted}, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = tempPath(QStringLiteral("command%1.pdf").arg(++n));
        printer.setOutputFileName(path);
        prompts().clear();
        const bool done = PrintOnProgramPrinter([&](KsmReportDevice& device) {
            int i = 0;
            for (const Doc d : c.docs) {
                TDartsReport r(&device);
                r.FJobTitle = QStringLiteral("Sheet%1").arg(++i);
                r.RunJob([&] { pages(r, d != Whole); },
                         d == Ended ? TDartsReport::EndOnError : TDartsReport::AbortOnError);
            }
        });
        EXPECT_EQ(done, !c.told) << n;
        EXPECT_EQ(prompts().texts().size(), c.told ? 1 : 0) << n;
        QFile f(path);
        if (c.pages == 0) {
            EXPECT_FALSE(f.exists()) << n;
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        EXPECT_EQ(PdfPageObjects(f.readAll()), c.pages) << n;
        EXPECT_EQ(printer.docName(), QStringLiteral("Sheet1")) << n;
    }
    printer.setOutputFileName(QString());
}

// A print to a file on a disk that takes no more: the PDF engine says
// nothing of its failed writes, the device finds the file cut and says why.
// The PDF is made in the temporary folder first: a full temporary folder is
// named as such (it was told as "the disk is full" of a disk with room).
TEST_F(PrinterDevice, APrintThatCannotBeWrittenWholeIsToldAndLeavesNoFile) {
    auto printTo = [&](const QString& path, const QString& expected) {
        newPrinter();
        m_printer->setOutputFileName(path);
        KsmPrinterDevice device(*m_printer);
        TDartsReport r(&device);
        try {
            r.RunJob([&] { pages(r, false); });
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const KsmPrintError& e) {
            EXPECT_EQ(e.text(), expected);
        }
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    };
    {
        // Every file of the process stops growing at 2 KB (a quota).
        const QString path = tempPath(QStringLiteral("limited.pdf"));
        ksmtest::FileGrowthLimit limit(2048);
        ASSERT_TRUE(limit.active());
        printTo(path, QStringLiteral("The PDF could not be written: the temporary folder %1 refused the write: %2")
                          .arg(QDir::tempPath(), QString::fromLocal8Bit(std::strerror(EFBIG))));
    }
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 256);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    disk.fill();
    printTo(folder + QStringLiteral("/full.pdf"), QStringLiteral("The PDF could not be written: the disk is full"));
    // The temporary folder full, the disk of the file with room.
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder));
    printTo(tempPath(QStringLiteral("roomy.pdf")),
            QStringLiteral("The PDF could not be written: the temporary folder %1 is full").arg(folder));
    if (tmp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tmp);
}

// Pages of pictures that pack to nothing smaller (noise): each writes some
// hundred kilobytes, so a full disk refuses a page while the job runs.
// The text of the error; empty when the print was done.
// A document of `count` pages, each a picture of its own noise, which no
// PDF engine can shrink much (tens of KB a page).
void DrawPictures(KsmReportDevice& device, int count) {
    QRandomGenerator random(7);
    device.beginDocument(QStringLiteral("Pictures"));
    for (int i = 0; i < count; ++i) {
        QImage noise(240, 240, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate());
        if (i > 0) device.newPage();
        device.canvas()->drawImage(KsmRect(200, 200, 2200, 2200), noise);
    }
    device.endDocument();
}

// The same, printed: the error it met, empty when it was printed.
QString PrintPictures(KsmReportDevice& device, int count) {
    try {
        DrawPictures(device, count);
    } catch (const KsmPrintError& e) {
        return e.text();
    }
    return {};
}

// A print of several pages to a PDF on a full disk: the page the printer
// refuses fails the job with the reason and leaves no file, and the
// program's printer, whose engine failed, is not used again: with room
// again the next print is whole, on the same choices.
TEST_F(PrinterDevice, AFullDiskRefusingAPageIsToldAndTheNextPrintIsWhole) {
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 256);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    disk.fill();
    const QString pdf = folder + QStringLiteral("/pictures.pdf");
    ksm::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    ksm::programPrinter().setOutputFileName(pdf);
    ksm::programPrinter().setPageOrientation(QPageLayout::Landscape);
    {
        KsmPrinterDevice device(ksm::programPrinter());
        EXPECT_EQ(PrintPictures(device, 4).toStdString(), "The PDF could not be written: the disk is full");
    }
    EXPECT_FALSE(QFile::exists(pdf));

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    QPrinter& printer = ksm::programPrinter();
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    KsmPrinterDevice device(printer);
    EXPECT_EQ(PrintPictures(device, 2).toStdString(), "");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPageObjects(f.readAll()), 2);
}

// A print to a device named as its file (a null device, one that is always
// full): whatever the print makes of it, the device itself stays. Only a
// plain file the print made is checked by its size or removed.
TEST_F(PrinterDevice, APrintToADeviceNeverRemovesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root makes devices";
    struct Case {
        const char* what;
        unsigned minor;
    };
    for (const Case& c : {Case{"a null device", 3}, Case{"a full device", 7}}) {
        const QString node = tempPath(QStringLiteral("device"));
        ASSERT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, c.minor)), 0) << c.what;
        m_printer->setOutputFileName(node);
        KsmPrinterDevice device(*m_printer);
        PrintPictures(device, 2);
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &st), 0) << c.what << ": the device was removed";
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_rdev, makedev(1, c.minor)) << c.what;
        QFile::remove(node);
    }
}

} // namespace

namespace {

// A print to a PDF file on a full disk, named straight or through a link:
// the engine wrote into the file itself, so the older PDF there was gone
// (and through a link the target was left cut, with the printer's general
// message). The older file stays whole and the disk is named.
TEST_F(PrinterDevice, AFullDiskKeepsTheOlderPdfWhetherNamedOrLinked) {
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 256);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    const QString older = folder + QStringLiteral("/draw.pdf");
    const QByteArray olderBytes = "%PDF-1.4 the older draw\n%%EOF\n";
    WriteFileBytes(older, olderBytes);
    const QString link = tempPath(QStringLiteral("draw-link.pdf"));
    ASSERT_TRUE(QFile::link(older, link));
    disk.fill();
    for (const QString& named : {older, link}) {
        SCOPED_TRACE(named.toStdString());
        m_printer->setOutputFileName(named);
        KsmPrinterDevice device(*m_printer);
        EXPECT_EQ(PrintPictures(device, 2).toStdString(), "The PDF could not be written: the disk is full");
        EXPECT_EQ(ReadFileBytes(older), olderBytes);
        EXPECT_EQ(m_printer->outputFileName(), named) << "the printer keeps the file the user named";
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("draw.pdf"), QStringLiteral("filler")}));
    // With room again the print replaces the older file where the link points.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    m_printer->setOutputFileName(link);
    KsmPrinterDevice device(*m_printer);
    EXPECT_EQ(PrintPictures(device, 1).toStdString(), "");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(ReadFileBytes(older).startsWith("%PDF"));
    EXPECT_NE(ReadFileBytes(older), olderBytes);
}

// A print to a named pipe or a device of the test's own making: it says
// whether the bytes were taken, and never waits on a pipe. A pipe nobody
// reads held the print for ever; a device that refuses every byte (one that
// is always full) reported success.
TEST_F(PrinterDevice, APrintToAPipeOrDeviceSaysWhetherItsBytesWereTakenAndNeverWaits) {
    struct Case {
        const char* what;
        std::function<bool(const QByteArray&)> make;
        bool reader;       // a thread reads the pipe while the print runs
        QString expected;  // the error; empty for a print taken whole
        bool rootOnly;
    };
    const QString node = tempPath(QStringLiteral("port"));
    const Case cases[] = {
        {"a named pipe nobody reads", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644) == 0; }, false,
         QStringLiteral("The PDF could not be written: no program reads from the named pipe %1").arg(node), false},
        {"a named pipe a program reads", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644) == 0; }, true,
         QString(), false},
        {"a device that refuses every byte",
         [](const QByteArray& p) { return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0; }, false,
         QStringLiteral("The PDF could not be written: the disk is full"), true},
        {"a device that takes every byte",
         [](const QByteArray& p) { return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, false,
         QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.what << ": only root makes devices\n";
            continue;
        }
        const QByteArray p = QFile::encodeName(node);
        ASSERT_TRUE(c.make(p));
        // The read end, opened without waiting; a print that waits on the
        // pipe is let go after 20 seconds, and then fails the test by its time.
        const int readEnd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::atomic<bool> printed{false};
        QByteArray received;
        std::thread reader;
        int keptEnd = -1;
        if (c.reader) {
            keptEnd = readEnd;
        } else if (readEnd >= 0) {
            ::close(readEnd);
        }
        std::thread watchdog([&] {
            for (int i = 0; i < 200 && !printed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (printed || c.reader) return;
            const int late = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            char buf[65536];
            while (late >= 0 && !printed) {
                if (::read(late, buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (late >= 0) ::close(late);
        });
        if (c.reader)
            reader = std::thread([&] {
                char buf[65536];
                for (;;) {
                    const ssize_t n = ::read(keptEnd, buf, sizeof buf);
                    if (n > 0) received.append(buf, n);
                    else if (n == 0 && printed) break;
                    else std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        m_printer->setOutputFileName(node);
        QElapsedTimer timer;
        timer.start();
        QString said;
        {
            KsmPrinterDevice device(*m_printer);
            said = PrintPictures(device, 3);
        }
        const qint64 took = timer.elapsed();
        printed = true;
        watchdog.join();
        if (reader.joinable()) reader.join();
        if (keptEnd >= 0) ::close(keptEnd);
        EXPECT_LT(took, 15000) << "the print waited";
        EXPECT_EQ(said, c.expected);
        if (c.reader) {
            EXPECT_TRUE(received.startsWith("%PDF")) << received.left(16).toStdString();
            EXPECT_EQ(PdfPageObjects(received), 3);
        }
        struct stat st;
        ASSERT_EQ(::lstat(p.constData(), &st), 0) << "what the print went to stays";
        EXPECT_FALSE(S_ISREG(st.st_mode));
        QFile::remove(node);
    }
}

} // namespace

namespace {

// A window that counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A print into a named pipe that a program reads slowly (4 KB at a time)
// held the whole program, unpainted, for as long as the reader took, with
// no way to end it. The program is painted along the print, and the box it
// shows ends it with its Cancel.
TEST_F(PrinterDevice, APrintIntoASlowlyReadPipeKeepsTheProgramPaintedAndCancelEndsIt) {
    const QString node = tempPath(QStringLiteral("slow.pdf"));
    const QByteArray p = QFile::encodeName(node);
    ASSERT_EQ(::mkfifo(p.constData(), 0644), 0);
    // The reader's end takes 4 KB at most, and 4 KB every 50 ms are read.
    const int readEnd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    ASSERT_EQ(::fcntl(readEnd, F_SETPIPE_SZ, 4096), 4096);
    std::atomic<bool> printed{false};
    std::atomic<qint64> taken{0};
    std::thread reader([&] {
        char buf[4096];
        while (!printed) {
            const ssize_t n = ::read(readEnd, buf, sizeof buf);
            if (n > 0) taken += n;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
    repaint.start(20);
    int paintsWhileWaiting = -1;
    qint64 takenAtCancel = -1;
    QString boxText;
    // Once the box shows the user watches it for a second, then cancels.
    QElapsedTimer boxShown, sinceCancel;
    int paintsAtBox = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || takenAtCancel >= 0) return;
        if (!boxShown.isValid()) {
            boxShown.start();
            paintsAtBox = window.paints;
            return;
        }
        if (boxShown.elapsed() < 1000) return;
        paintsWhileWaiting = window.paints - paintsAtBox;
        boxText = box->labelText();
        takenAtCancel = taken;
        sinceCancel.start();
        drive::Click(box->findChild<QPushButton*>());
    });
    user.start(50);
    m_printer->setOutputFileName(node);
    QString said;
    {
        KsmPrinterDevice device(*m_printer);
        said = PrintPictures(device, 6);
    }
    printed = true;
    reader.join();
    ::close(readEnd);
    repaint.stop();
    user.stop();

    EXPECT_GE(paintsWhileWaiting, 10) << "the program was not painted while the reader read";
    ASSERT_GE(takenAtCancel, 0) << "no box with a Cancel showed";
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("Printing to %1\n").arg(node))) << boxText.toStdString();
    EXPECT_LT(sinceCancel.elapsed(), 1000) << "Cancel did not end the print";
    EXPECT_TRUE(said.startsWith(QStringLiteral("The PDF could not be written: the print was cancelled with ")))
        << said.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box stays after the print";
    EXPECT_EQ(m_printer->outputFileName(), node);
}

// The print dialog's road to a named pipe nobody reads (Output file
// "p.pdf", then Print): the dialog tested the file with an open that waits
// for a reader, and the program froze for good. Now the dialog closes at
// once and the print ends with why it could not go there, within a second.
TEST_F(PrinterDevice, ThePrintDialogsRoadToAPipeNobodyReadsEndsWithinASecond) {
    std::unique_ptr<ksm::PrintServices> previous =
        ksm::setPrintServices(std::make_unique<ksm::DesktopPrintServices>());
    const QString pipe = tempPath(QStringLiteral("p.pdf"));
    const QByteArray p = QFile::encodeName(pipe);
    ASSERT_EQ(::mkfifo(p.constData(), 0644), 0);
    // The last print went to a file: the dialog offers it.
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempPath(QStringLiteral("last.pdf")));
    // A dialog that waits on the pipe is let go after 5 seconds by a reader
    // that comes then, and fails the test by its time.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        const int late = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (late >= 0 && !done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (late >= 0) ::close(late);
    });
    // The dialog's own questions (a file that is there already) are
    // answered No as they show.
    QStringList asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        asked << box->text();
        QAbstractButton* no = box->button(QMessageBox::No);
        drive::Click(no ? no : box->button(QMessageBox::Ok));
    });
    answer.start(50);
    QElapsedTimer sinceOk;
    qint64 dialogMs = -1;
    WhenDialogShows<QPrintDialog>([&](QPrintDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(name && name->isEnabled()) << "the dialog offers no output file";
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, pipe);
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(buttons);
        sinceOk.start();
        drive::Click(buttons->button(QDialogButtonBox::Ok));
        dialogMs = sinceOk.elapsed();
        EXPECT_FALSE(dialog.isVisible()) << "the dialog stays open";
    });
    const bool accepted = PrintAfterDialog(false, [](KsmReportDevice& device) { DrawPictures(device, 1); });
    const qint64 printMs = sinceOk.elapsed();
    answer.stop();
    done = true;
    watchdog.join();
    ksm::setPrintServices(std::move(previous));

    EXPECT_TRUE(accepted);
    EXPECT_EQ(asked, QStringList());
    EXPECT_LT(dialogMs, 1000) << "the dialog waited on the pipe";
    EXPECT_LT(printMs, 1000) << "the print waited on the pipe";
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The PDF could not be written: no program reads from the named pipe %1").arg(pipe));
    EXPECT_EQ(printer.outputFileName(), pipe) << "the next dialog offers the pipe the user named";
    struct stat st;
    ASSERT_EQ(::lstat(p.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
