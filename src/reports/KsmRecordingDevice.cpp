/*
 * Turns drawing calls into one list of operations per page, then answers queries on those lists or
 * paints them again. The recording canvas fills a KsmDrawOp from its arguments and its current
 * font, pen and brush, and appends it to the page it points at. The device chooses that page:
 * beginDocument and newPage each start one, and ending or aborting the job detaches it. replay
 * goes the other way and feeds a page's operations to a KsmPainterCanvas, under a transform that
 * fits the sheet to the target.
 */
#include "reports/KsmRecordingDevice.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>

// ---- queries --------------------------------------------------------------------------

QStringList KsmRecordedPages::texts(int page) const {
    QStringList out;
    if (page < 0 || page >= pages()) return out;
    for (const KsmDrawOp& op : m_pages.at(page).ops)
        if (op.kind == KsmDrawOp::Text || op.kind == KsmDrawOp::WrappedText) out << op.text;
    return out;
}

const KsmDrawOp* KsmRecordedPages::find(const QString& text, int page) const {
    for (int p = 0; p < pages(); ++p) {
        // A negative page searches them all; a page past the end matches nothing, so the result is
        // null rather than an error.
        if (page >= 0 && p != page) continue;
        for (const KsmDrawOp& op : m_pages.at(p).ops)
            if ((op.kind == KsmDrawOp::Text || op.kind == KsmDrawOp::WrappedText) && op.text == text) return &op;
    }
    return nullptr;
}

QList<const KsmDrawOp*> KsmRecordedPages::findAll(const QString& part) const {
    QList<const KsmDrawOp*> out;
    for (const KsmRecordedPage& page : m_pages)
        for (const KsmDrawOp& op : page.ops)
            if ((op.kind == KsmDrawOp::Text || op.kind == KsmDrawOp::WrappedText) && op.text.contains(part))
                out << &op;
    return out;
}

int KsmRecordedPages::pageOf(const QString& text) const {
    for (int p = 0; p < pages(); ++p)
        if (find(text, p)) return p;
    return -1;
}

QList<const KsmDrawOp*> KsmRecordedPages::opsIn(int page, const KsmRect& rect) const {
    QList<const KsmDrawOp*> out;
    if (page < 0 || page >= pages()) return out;
    // touches counts shared edges, so a horizontal or vertical line, whose bounds have no height
    // or no width, is still found. An op that ends at x = 100 also matches a rectangle that starts
    // there.
    for (const KsmDrawOp& op : m_pages.at(page).ops)
        if (op.rect.touches(rect)) out << &op;
    return out;
}

QList<const KsmDrawOp*> KsmRecordedPages::ops(int page, KsmDrawOp::Kind kind) const {
    QList<const KsmDrawOp*> out;
    if (page < 0 || page >= pages()) return out;
    for (const KsmDrawOp& op : m_pages.at(page).ops)
        if (op.kind == kind) out << &op;
    return out;
}

QList<const KsmDrawOp*> KsmRecordedPages::lines(int page) const { return ops(page, KsmDrawOp::Line); }

void KsmRecordedPages::replay(int index, QPainter& painter, const QRectF& target) const {
    if (index < 0 || index >= pages()) return;
    const KsmRecordedPage& page = m_pages.at(index);
    const KsmPageMetrics& m = page.metrics;
    // The scale below divides by the sheet size, so a page without one is not drawn.
    if (m.PhysWidth <= 0 || m.PhysHeight <= 0) return;
    painter.save();
    KsmPainterCanvas::prepare(painter);
    // The painter applies the latest transform to a point first: a recorded point is shifted by
    // the printable area's offset, then scaled, then moved to the target. A sheet 4961 dots wide
    // on a target 794 wide scales by about 0.16, so an offset of 150 dots lands about 24 units in.
    painter.translate(target.topLeft());
    painter.scale(target.width() / m.PhysWidth, target.height() / m.PhysHeight);
    painter.translate(m.OffsetX, m.OffsetY);
    // Set after the transform, so the rectangle is in recorded units with its origin at the
    // printable corner. Intersecting keeps a clip the caller has already set.
    painter.setClipRect(QRect(0, 0, m.PageWidth, m.PageHeight), Qt::IntersectClip);
    KsmPainterCanvas canvas(&painter);
    // Recorded fonts always carry a pixel height above 0, so this resolution does not change their
    // size; the painter's scale does that.
    canvas.setResolution(m.DpiX, m.DpiY);
    for (const KsmDrawOp& op : page.ops) {
        switch (op.kind) {
        case KsmDrawOp::Text:
        case KsmDrawOp::WrappedText:
            canvas.setFont(op.font);
            canvas.setBackgroundTransparent(op.transparent);
            if (op.kind == KsmDrawOp::Text)
                canvas.drawText(op.rect, op.text, op.align);
            else
                canvas.drawWrappedText(op.rect, op.text, op.align);
            break;
        case KsmDrawOp::Line:
            canvas.setPen(op.pen);
            canvas.drawLine(op.from, op.to);
            break;
        case KsmDrawOp::Fill:
            canvas.fillRect(op.rect, op.fill);
            break;
        case KsmDrawOp::Ellipse:
            canvas.setPen(op.pen);
            if (op.fill.isValid())
                canvas.setBrushColor(op.fill);
            else
                canvas.setBrushClear();
            canvas.drawEllipse(op.rect);
            break;
        case KsmDrawOp::RoundRect:
            canvas.setPen(op.pen);
            canvas.drawRoundedRect(op.rect, op.radius);
            break;
        case KsmDrawOp::Image:
            canvas.drawImage(op.rect, op.image);
            break;
        }
    }
    painter.restore();
}

// ---- recording canvas -------------------------------------------------------------------

int KsmTextOpWidth(const KsmDrawOp& op) {
    return KsmRealTextMetrics()->textWidth(op.font, op.font.PixelHeight, op.text);
}

// Measures with the real font metrics even when the recording canvas was given others, so the
// extent can differ from the heights that canvas returned while recording.
KsmRect KsmTextOpExtent(const KsmDrawOp& op) {
    if (op.kind != KsmDrawOp::Text && op.kind != KsmDrawOp::WrappedText) return op.rect;
    const auto metrics = KsmRealTextMetrics();
    int w = 0;
    int top = op.rect.Top;
    int bottom = op.rect.Bottom;
    if (op.kind == KsmDrawOp::Text) {
        // One line, centred on the rectangle's height.
        w = KsmTextOpWidth(op);
        const int h = metrics->lineHeight(op.font, op.font.PixelHeight);
        // A line higher than its rectangle sticks out on both sides: with Top 100, a height of 20
        // and a line of 40, the extent runs from 90 to 130.
        top = op.rect.Top + (op.rect.Height() - h) / 2;
        bottom = top + h;
    } else {
        // Each paragraph is measured unwrapped and the widest is capped at the rectangle, since a
        // longer one has to wrap. Paragraphs of 80 and 300 in a width of 200 give 200.
        for (const QString& line : op.text.split(QLatin1Char('\n')))
            w = std::max(w, metrics->textWidth(op.font, op.font.PixelHeight, line));
        w = std::min(w, op.rect.Width());
        bottom = op.rect.Top + metrics->wrappedHeight(op.font, op.font.PixelHeight, op.rect.Width(), op.text, op.align);
    }
    int left = op.rect.Left;
    // For a rectangle from 100 to 300 and a text 60 wide, right alignment starts at 240 and
    // centring at 170. Another alignment code stays at the left edge.
    if (op.align == kAlignRight) left = op.rect.Right - w;
    else if (op.align == kAlignCenter) left = op.rect.Left + (op.rect.Width() - w) / 2;
    return KsmRect(left, top, left + w, bottom);
}

KsmDrawOp KsmRecordingCanvas::textOp(KsmDrawOp::Kind kind, const KsmRect& rect, const QString& text,
                                     int align) const {
    KsmDrawOp op;
    op.kind = kind;
    op.rect = rect;
    op.text = text;
    op.align = align;
    op.font = font();
    // This test has to come before the next line, which makes PixelHeight positive for every font.
    // A 14 point font at 600 dpi keeps PointSize 14 and gets 14 * 600 / 72 = 116.67, so 117 units;
    // a font given by height gets PointSize 0.
    if (op.font.PixelHeight > 0) op.font.PointSize = 0;
    op.font.PixelHeight = fontPixelSize();
    op.transparent = backgroundTransparent();
    return op;
}

void KsmRecordingCanvas::add(KsmDrawOp op) {
    // Without a page the op is dropped, yet the text methods still return their heights, so layout
    // code can run unrecorded.
    if (m_page) m_page->ops.append(std::move(op));
}

int KsmRecordingCanvas::drawText(const KsmRect& rect, const QString& text, int align) {
    add(textOp(KsmDrawOp::Text, rect, text, align));
    return lineBottomOffset(rect);
}

int KsmRecordingCanvas::drawWrappedText(const KsmRect& rect, const QString& text, int align) {
    add(textOp(KsmDrawOp::WrappedText, rect, text, align));
    return wrappedHeight(rect.Width(), text, align);
}

void KsmRecordingCanvas::drawLine(const QPoint& from, const QPoint& to) {
    KsmDrawOp op;
    op.kind = KsmDrawOp::Line;
    op.from = from;
    op.to = to;
    // The bounds are sorted, so a line drawn right to left or upwards still gets Left <= Right and
    // Top <= Bottom, which touches relies on. from and to keep the drawn direction.
    op.rect = KsmRect(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::max(from.x(), to.x()),
                      std::max(from.y(), to.y()));
    op.pen = pen();
    add(std::move(op));
}

void KsmRecordingCanvas::fillRect(const KsmRect& rect, const QColor& color) {
    KsmDrawOp op;
    op.kind = KsmDrawOp::Fill;
    op.rect = rect;
    op.fill = color;
    add(std::move(op));
}

void KsmRecordingCanvas::drawEllipse(const KsmRect& rect) {
    KsmDrawOp op;
    op.kind = KsmDrawOp::Ellipse;
    op.rect = rect;
    op.pen = pen();
    // With a clear brush the fill stays a default QColor, which is invalid; replay reads that as
    // no filling.
    if (!brushClear()) op.fill = brushColor();
    add(std::move(op));
}

void KsmRecordingCanvas::drawRoundedRect(const KsmRect& rect, int radius) {
    KsmDrawOp op;
    op.kind = KsmDrawOp::RoundRect;
    op.rect = rect;
    op.radius = radius;
    op.pen = pen();
    add(std::move(op));
}

void KsmRecordingCanvas::drawImage(const KsmRect& rect, const QImage& image) {
    // A null image leaves no op, just as the painter canvas draws nothing for one.
    if (image.isNull()) return;
    KsmDrawOp op;
    op.kind = KsmDrawOp::Image;
    op.rect = rect;
    op.image = image;
    add(std::move(op));
}

// ---- recording device ----------------------------------------------------------------------

KsmRecordingSetup KsmRecordingSetup::testPrinterA4() {
    KsmRecordingSetup s;
    s.offsets = QMargins(150, 150, 150, 150);
    return s;
}

KsmRecordingSetup KsmRecordingSetup::testPrinterA5() {
    KsmRecordingSetup s = testPrinterA4();
    s.paper = QPageSize::A5;
    return s;
}

KsmRecordingSetup KsmRecordingSetup::testPrinterA3() {
    KsmRecordingSetup s = testPrinterA4();
    s.paper = QPageSize::A3;
    return s;
}

KsmRecordingDevice::KsmRecordingDevice(const KsmRecordingSetup& setup) : m_setup(setup) {
    m_canvas.setResolution(setup.dpiX, setup.dpiY);
}

KsmPageMetrics KsmRecordingDevice::metrics() const {
    return KsmSheetMetrics(m_setup.paper, m_setup.dpiX, m_setup.dpiY, m_orientation, m_setup.offsets);
}

void KsmRecordingDevice::setOrientation(KsmOrientation orientation) {
    ++m_orientationCalls;
    // A refused turn is silent: the call is counted, but the orientation and the canvas resolution
    // stay as they were.
    if (orientation == kLandscape && !m_setup.canTurn) return;
    m_orientation = orientation;
    const KsmPageMetrics m = metrics();
    m_canvas.setResolution(m.DpiX, m.DpiY);
}

void KsmRecordingDevice::startPage() {
    KsmRecordedPage page;
    // The page keeps its own copy of the metrics, so turning the device later affects the pages
    // that follow and not this one.
    page.metrics = metrics();
    m_pages.append(page);
    m_canvas.setPage(&m_pages.last());
}

void KsmRecordingDevice::beginDocument(const QString& jobTitle) {
    // Thrown before anything changes, so the running job can go on. After an ended or aborted job
    // a new one may begin, and its pages follow the earlier ones in the same list.
    if (m_state == Printing) throw KsmPrintError(QStringLiteral("A document is already being printed."));
    m_state = Printing;
    m_jobTitle = jobTitle;
    ++m_documents;
    startPage();
}

void KsmRecordingDevice::newPage() {
    if (m_state != Printing) throw KsmPrintError(QStringLiteral("No document is being printed."));
    startPage();
}

void KsmRecordingDevice::endDocument() {
    // Does nothing without a running job, so calling this after abortDocument leaves the state at
    // Aborted.
    if (m_state != Printing) return;
    m_state = Ended;
    // Later drawing is then discarded instead of being added to the last page.
    m_canvas.setPage(nullptr);
}

void KsmRecordingDevice::abortDocument() {
    if (m_state != Printing) return;
    m_state = Aborted;
    m_canvas.setPage(nullptr);
}
