#include "reports/ui/KsmPrinterDevice.h"

#include "platform/ui/KsmDesktopPrintServices.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why a file cannot take what was written to it: a write beyond its end is
// tried, and its error is the reason (the PDF engine does not keep it).
QString whyNotWritten(const QString& fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    static const char block[65536] = {};
    int why = 0;
    for (int i = 0; i < 16 && why == 0; ++i)
        if (::write(fd, block, sizeof block) < 0) why = errno;
    ::close(fd);
    if (why == ENOSPC || why == EDQUOT) return QStringLiteral("the disk is full");
    if (why != 0) return QString::fromLocal8Bit(std::strerror(why));
    return QStringLiteral("the file was cut short");
}

QPageLayout::Orientation qtOrientation(KsmOrientation o) {
    return o == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

KsmPrintCheck::KsmPrintCheck(QPrinter& printer) : m_printer(printer), m_file(printer.outputFileName()) {
    if (m_file.isEmpty()) return;
    struct stat st;
    if (::lstat(QFile::encodeName(m_file).constData(), &st) != 0) {
        m_absent = errno == ENOENT;
        return;
    }
    m_plain = S_ISREG(st.st_mode);
    m_device = st.st_dev;
    m_inode = st.st_ino;
}

void KsmPrintCheck::finish(bool refused, bool ended) {
    const bool failed = refused || !ended || m_printer.printerState() == QPrinter::Error;
    // A refused page is a failed write as often as not (a full disk): the
    // file is checked then too.
    bool made = false;
    struct stat st;
    if (!m_file.isEmpty() && ::lstat(QFile::encodeName(m_file).constData(), &st) == 0 && S_ISREG(st.st_mode))
        made = m_absent || (m_plain && m_device == quint64(st.st_dev) && m_inode == quint64(st.st_ino));
    const bool cut = made && (failed || !isWholePdf(m_file));
    // An engine that failed keeps its failure: the printer is not used again.
    if (failed || cut) ksm::retirePrinter(m_printer);
    if (cut) {
        const QString why = whyNotWritten(m_file);
        QFile::remove(m_file);  // an empty or cut file is no PDF to keep
        throw KsmPrintError(QStringLiteral("The PDF could not be written: %1").arg(why));
    }
    if (failed) throw KsmPrintError(QStringLiteral("The printer could not finish the print job."));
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
