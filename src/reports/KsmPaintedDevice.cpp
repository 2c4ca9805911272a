/*
 * Computes sheet sizes in dots and drives one QPainter through the pages of a document, while the
 * derived devices supply what is painted on. beginDocument opens the target and starts the
 * painter, newPage moves the target on, and endDocument or abortDocument ends the painter before
 * closeTarget keeps or drops the result. Each page goes through preparePage, which sets origin and
 * clip from the current orientation. m_printing marks an open document: a second begin or a page
 * outside a document throws, while ending or aborting without one does nothing.
 */
#include "reports/KsmPaintedDevice.h"

#include "platform/KsmDurable.h"
#include "platform/KsmRound.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

// ---- sheet metrics ------------------------------------------------------------------

KsmPageMetrics KsmSheetMetrics(QPageSize::PageSizeId paper, int dpiX, int dpiY, KsmOrientation orientation,
                               const QMargins& o) {
    const QSizeF mm = QPageSize(paper).size(QPageSize::Millimeter);
    // Rounds to whole dots: A4 is 210 mm wide, so at 600 dpi 210 * 600 / 25.4 = 4960.6 gives 4961.
    auto dots = [](double millimetres, int dpi) { return int(ksm::RoundHalfEven(millimetres * dpi / 25.4)); };
    KsmPageMetrics m;
    m.Paper = paper;
    m.Orientation = orientation;
    if (orientation == kLandscape) {
        // The sheet turns: its long side runs along x, with the device's y resolution.
        m.DpiX = dpiY;
        m.DpiY = dpiX;
        m.PhysWidth = dots(mm.height(), dpiY);
        m.PhysHeight = dots(mm.width(), dpiX);
        // The offsets turn with the sheet. Portrait left 10, top 20, right 30, bottom 40 become
        // left 20, top 30, right 40, bottom 10, so 60 dots come off the width and 40 off the
        // height.
        const QMargins t(o.top(), o.right(), o.bottom(), o.left());
        m.OffsetX = t.left();
        m.OffsetY = t.top();
        m.PageWidth = m.PhysWidth - t.left() - t.right();
        m.PageHeight = m.PhysHeight - t.top() - t.bottom();
    } else {
        m.DpiX = dpiX;
        m.DpiY = dpiY;
        m.PhysWidth = dots(mm.width(), dpiX);
        m.PhysHeight = dots(mm.height(), dpiY);
        m.OffsetX = o.left();
        m.OffsetY = o.top();
        m.PageWidth = m.PhysWidth - o.left() - o.right();
        m.PageHeight = m.PhysHeight - o.top() - o.bottom();
    }
    return m;
}

// ---- painted devices ----------------------------------------------------------------

KsmPaintedDevice::KsmPaintedDevice(QPageSize::PageSizeId paper, int dpi, const QMargins& portraitOffsets)
    : m_paper(paper), m_dpi(dpi > 0 ? dpi : 96), m_offsets(portraitOffsets) {
    // Uses m_dpi, not the argument: a dpi of 0 or less has become 96 by now.
    m_canvas.setResolution(m_dpi, m_dpi);
}

KsmPaintedDevice::~KsmPaintedDevice() {
    // Each device drops its own open document in its destructor; here only
    // the painter is left to end.
    m_canvas.setPainter(nullptr);
    if (m_painter.isActive()) m_painter.end();
}

// For devices that replace their paint device between pages: the painter has to let go of the old
// one first.
void KsmPaintedDevice::endPainter() {
    if (m_painter.isActive()) m_painter.end();
}

// Worked out anew at each call, so an orientation set between pages is in force when newPage
// prepares the next one.
KsmPageMetrics KsmPaintedDevice::metrics() const {
    return KsmSheetMetrics(m_paper, m_dpi, m_dpi, m_orientation, m_offsets);
}

void KsmPaintedDevice::preparePage() {
    const KsmPageMetrics m = metrics();
    // The painter may be the one of the previous page, and translate adds up: without the reset an
    // offset of 50 would become 100 on page two. It also makes a second call on the same page
    // harmless.
    m_painter.resetTransform();
    m_painter.setClipping(false);
    KsmPainterCanvas::prepare(m_painter);
    m_painter.translate(m.OffsetX, m.OffsetY);
    // Set after the translation, so the rectangle starts at the printable corner.
    m_painter.setClipRect(QRect(0, 0, m.PageWidth, m.PageHeight));
}

void KsmPaintedDevice::restartPainter(QPaintDevice* target) {
    if (m_painter.isActive()) m_painter.end();
    if (!m_painter.begin(target)) throw KsmPrintError(QStringLiteral("The page cannot be drawn."));
    m_canvas.setPainter(&m_painter);
    preparePage();
}

void KsmPaintedDevice::beginDocument(const QString& jobTitle) {
    if (m_printing) throw KsmPrintError(QStringLiteral("A document is already being printed."));
    m_jobTitle = jobTitle;
    // Stands outside the try: an openTarget that throws has to tidy up after itself. If the
    // painter fails afterwards, the opened target is dropped, and m_printing is still false, so
    // another begin is possible.
    QPaintDevice* target = openTarget(jobTitle);
    try {
        restartPainter(target);
    } catch (...) {
        m_canvas.setPainter(nullptr);
        closeTarget(false);
        throw;
    }
    m_printing = true;
}

void KsmPaintedDevice::newPage() {
    if (!m_printing) throw KsmPrintError(QStringLiteral("No document is being printed."));
    // The PDF device keeps its painter across pages and relies on the preparePage that follows;
    // the image device starts a new one here.
    nextTarget();
    preparePage();
}

void KsmPaintedDevice::endDocument() {
    if (!m_printing) return;
    // Cleared first, so that a closeTarget that throws does not leave the document open. The
    // painter must end before the target closes, because closing destroys or replaces what it
    // paints on.
    m_printing = false;
    m_canvas.setPainter(nullptr);
    if (m_painter.isActive()) m_painter.end();
    closeTarget(true);
}

void KsmPaintedDevice::abortDocument() {
    if (!m_printing) return;
    m_printing = false;
    m_canvas.setPainter(nullptr);
    if (m_painter.isActive()) m_painter.end();
    closeTarget(false);
}

// ---- PDF ------------------------------------------------------------------------------

KsmPdfDevice::KsmPdfDevice(const QString& fileName, QPageSize::PageSizeId paper, int dpi,
                           const QMargins& portraitOffsets)
    : KsmPaintedDevice(paper, dpi, portraitOffsets), m_fileName(fileName) {}

KsmPdfDevice::~KsmPdfDevice() {
    // Has to happen in this destructor: in the base class's one the virtual closeTarget no longer
    // reaches this class, and m_file and m_writer are gone.
    if (isPrinting()) abortDocument();
}

QPaintDevice* KsmPdfDevice::openTarget(const QString& jobTitle) {
    m_file = std::make_unique<ksm::WholeFileWriter>(m_fileName);
    if (!m_file->open()) {
        // Read before the reset, which destroys the object that is asked for the reason.
        const QString reason = m_file->error();
        m_file.reset();
        throw KsmPrintError(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(m_fileName).fileName(), reason));
    }
    const KsmPageMetrics m = metrics();
    // The writer writes through the file's device, so m_file must outlive m_writer.
    m_writer = std::make_unique<QPdfWriter>(m_file->device());
    m_writer->setResolution(m.DpiX);
    m_writer->setTitle(jobTitle);
    m_writer->setCreator(m_creator);
    // Zero margins give the painter the whole sheet; the unprintable offsets come in through
    // preparePage instead.
    m_writer->setPageLayout(QPageLayout(QPageSize(m.Paper),
                                        orientation() == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0)));
    return m_writer.get();
}

void KsmPdfDevice::nextTarget() {
    // QPdfWriter applies the orientation to pages begun afterwards, so it is set before newPage.
    m_writer->setPageOrientation(orientation() == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!m_writer->newPage()) throw KsmPrintError(QStringLiteral("The PDF file refused a new page."));
}

void KsmPdfDevice::closeTarget(bool keep) {
    // The writer goes first, while the device it writes to still exists.
    m_writer.reset();
    if (!m_file) return;
    if (keep) {
        const bool ok = m_file->commit();
        const QString reason = m_file->error();
        // Released before the throw, so a refused commit leaves no half-closed file in the device.
        m_file.reset();
        if (!ok)
            throw KsmPrintError(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(m_fileName).fileName(), reason));
    } else {
        m_file->cancel();
        m_file.reset();
    }
}

// ---- images -----------------------------------------------------------------------------

KsmImageDevice::KsmImageDevice(QPageSize::PageSizeId paper, int dpi, const QMargins& portraitOffsets)
    : KsmPaintedDevice(paper, dpi, portraitOffsets) {}

QImage KsmImageDevice::blankPage() const {
    const KsmPageMetrics m = metrics();
    QImage page(m.PhysWidth, m.PhysHeight, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the white has to be painted in.
    page.fill(Qt::white);
    // Dots per inch to dots per metre: 96 / 0.0254 = 3779.5 gives 3780.
    page.setDotsPerMeterX(int(ksm::RoundHalfEven(m.DpiX / 0.0254)));
    page.setDotsPerMeterY(int(ksm::RoundHalfEven(m.DpiY / 0.0254)));
    return page;
}

QPaintDevice* KsmImageDevice::openTarget(const QString&) {
    // Only the working list is emptied; m_pages keeps the previous document's pages until a new
    // one ends.
    m_done.clear();
    m_current = blankPage();
    return &m_current;
}

KsmImageDevice::~KsmImageDevice() {
    if (isPrinting()) abortDocument();
}

void KsmImageDevice::nextTarget() {
    // The painter works directly on m_current, so it must end before that image is stored and
    // replaced.
    endPainter();
    m_done.append(m_current);
    m_current = blankPage();
    restartPainter(&m_current);
}

void KsmImageDevice::closeTarget(bool keep) {
    if (keep) {
        // nextTarget stores a page only when the next begins, so the last one is added here: three
        // pages are two calls there and this one.
        m_done.append(m_current);
        m_pages = m_done;
    }
    m_done.clear();
    m_current = QImage();
}

bool KsmImageDevice::savePng(int index, const QString& fileName) const {
    // Pages count from 0; before a document has ended the list is empty and any index gives false.
    if (index < 0 || index >= m_pages.size()) return false;
    return m_pages.at(index).save(fileName, "PNG");
}
