#include "reports/ui/KsmPrinterDevice.h"

#include "platform/KsmDurable.h"
#include "platform/KsmWorkFolder.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/ui/KsmOutputWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// Whether a printed file ends as a whole PDF does. The PDF engine writes
// into its file without telling of a failed write: a full disk leaves an
// empty or a cut file, and the print would seem done.
bool isWholePdf(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 8) return false;
    f.seek(qMax<qint64>(0, f.size() - 64));
    return f.readAll().trimmed().endsWith("%%EOF");
}

const QString kTempFolder = QStringLiteral("temporary folder");
// The working folders of prints to a file, in the temporary folder.
const QString kPrintWorkPrefix = QStringLiteral(".kestrum-print-");

// Why the staged file cannot take what was written to it: a write beyond
// its end is tried, and its error is the reason (the PDF engine does not
// keep it); the folder it stands in is named.
QString whyNotWritten(const QString& fileName) {
    const int refused = ksm::FirstRefusalAtEnd(fileName);
    if (refused == 0) return QStringLiteral("the file was cut short");
    return ksm::FullFolderText(kTempFolder, QFileInfo(QFileInfo(fileName).absolutePath()).absolutePath(), refused);
}

QByteArray fileBytes(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How long a pipe or device may take nothing before the print gives up.
constexpr int kPatienceMs = 10000;

QPageLayout::Orientation qtOrientation(KsmOrientation o) {
    return o == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

KsmPrintCheck::KsmPrintCheck(QPrinter& printer)
    : m_printer(printer), m_file(printer.outputFileName()), m_format(int(printer.outputFormat())) {
    if (m_file.isEmpty()) return;
    m_folder = std::make_unique<ksm::WorkFolder>(QDir::tempPath(), kPrintWorkPrefix);
    if (!m_folder->isValid())
        throw KsmPrintError(QStringLiteral("The PDF could not be written: %1")
                                .arg(ksm::UnmadeFolderText(kTempFolder, QDir::tempPath(), m_folder->errorString())));
    m_staged = m_folder->filePath(QStringLiteral("print.pdf"));
    m_printer.setOutputFileName(m_staged);
}

KsmPrintCheck::~KsmPrintCheck() { restorePrinter(); }

void RemoveKilledPrintFolders() { ksm::removeStaleWorkFolders(QDir::tempPath(), {kPrintWorkPrefix}); }

void KsmPrintCheck::restorePrinter() {
    if (m_file.isEmpty() || m_printer.outputFileName() == m_file) return;
    m_printer.setOutputFormat(QPrinter::OutputFormat(m_format));
    m_printer.setOutputFileName(m_file);
}

void KsmPrintCheck::finish(bool refused, bool ended) {
    const bool failed = refused || !ended || m_printer.printerState() == QPrinter::Error;
    restorePrinter();
    // An engine that failed keeps its failure: the printer is not used again.
    if (failed) ksm::retirePrinter(m_printer);
    if (m_file.isEmpty()) {
        if (failed) throw KsmPrintError(QStringLiteral("The printer could not finish the print job."));
        return;
    }
    // A refused page is a failed write as often as not (a full disk): the
    // file is checked then too. It is made in the temporary folder first:
    // what took no more is that folder, not the disk the user chose.
    if (!isWholePdf(m_staged))
        throw KsmPrintError(QStringLiteral("The PDF could not be written: %1").arg(whyNotWritten(m_staged)));
    if (failed) throw KsmPrintError(QStringLiteral("The printer could not finish the print job."));
    const QByteArray pdf = fileBytes(m_staged);
    QFile::remove(m_staged);
    // A pipe or device read slowly holds the print as long as its reader
    // takes, with the program painted and a Cancel.
    KsmOutputWait wait(m_file);
    if (const QString why = ksm::WriteOutputFile(m_file, pdf, kPatienceMs, wait.step()); !why.isEmpty())
        throw KsmPrintError(QStringLiteral("The PDF could not be written: %1").arg(why));
}

KsmPrinterDevice::KsmPrinterDevice(QPrinter& printer) : m_printer(printer) {
    m_printer.setFullPage(false);
    m_canvas.setResolution(m_printer.logicalDpiX(), m_printer.logicalDpiY());
}

KsmPrinterDevice::~KsmPrinterDevice() {
    if (m_printing) abortDocument();
}

KsmPageMetrics KsmPrinterDevice::metrics() const {
    const QPageLayout layout = m_printer.pageLayout();
    const int dpi = m_printer.resolution();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    KsmPageMetrics m;
    m.DpiX = m_printer.logicalDpiX();
    m.DpiY = m_printer.logicalDpiY();
    m.PhysWidth = full.width();
    m.PhysHeight = full.height();
    m.OffsetX = paint.left() - full.left();
    m.OffsetY = paint.top() - full.top();
    m.PageWidth = paint.width();
    m.PageHeight = paint.height();
    m.Paper = layout.pageSize().id();
    m.Orientation = layout.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    return m;
}

KsmOrientation KsmPrinterDevice::orientation() const {
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
}

void KsmPrinterDevice::setOrientation(KsmOrientation orientation) {
    m_printer.setPageOrientation(qtOrientation(orientation));
    const KsmPageMetrics m = metrics();
    m_canvas.setResolution(m.DpiX, m.DpiY);
}

void KsmPrinterDevice::startPage() {
    KsmRecordedPage page;
    page.metrics = metrics();
    m_pages.append(page);
    m_canvas.setPage(&m_pages.last());
}

void KsmPrinterDevice::beginDocument(const QString& jobTitle) {
    if (m_printing) throw KsmPrintError(QStringLiteral("A document is already being printed."));
    if (!m_holding) m_pages.clear();
    // The job is named by its first document.
    if (m_pages.isEmpty()) m_jobTitle = jobTitle;
    m_documentStart = pages();
    m_printing = true;
    startPage();
}

void KsmPrinterDevice::newPage() {
    if (!m_printing) throw KsmPrintError(QStringLiteral("No document is being printed."));
    startPage();
}

void KsmPrinterDevice::endDocument() {
    if (!m_printing) return;
    m_printing = false;
    m_canvas.setPage(nullptr);
    if (!m_holding) printPages();
}

void KsmPrinterDevice::printHeld() {
    if (m_printing || m_pages.isEmpty()) return;
    printPages();
}

void KsmPrinterDevice::printPages() {
    const KsmOrientation current = orientation();
    m_printer.setDocName(m_jobTitle);
    if (!m_pages.isEmpty()) m_printer.setPageOrientation(qtOrientation(m_pages.first().metrics.Orientation));
    KsmPrintCheck check(m_printer);
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        m_pages.clear();
        throw KsmPrintError(QStringLiteral("The printer cannot start the print job."));
    }
    bool refused = false;
    for (int i = 0; i < pages() && !refused; ++i) {
        const KsmPageMetrics& m = m_pages.at(i).metrics;
        if (i > 0) {
            m_printer.setPageOrientation(qtOrientation(m.Orientation));
            refused = !m_printer.newPage();
            if (refused) break;
        }
        // The painter's origin is the printable corner: the sheet starts above and left of it.
        replay(i, painter, QRectF(-m.OffsetX, -m.OffsetY, m.PhysWidth, m.PhysHeight));
    }
    const bool ended = painter.end();
    m_pages.clear();
    m_printer.setPageOrientation(qtOrientation(current));
    check.finish(refused, ended);
}

void KsmPrinterDevice::abortDocument() {
    if (!m_printing) return;
    m_printing = false;
    m_canvas.setPage(nullptr);
    // Only this document goes: the ones held before it stay.
    while (pages() > m_documentStart) m_pages.removeLast();
}
