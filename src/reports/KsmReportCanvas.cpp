/*
 * Holds what the canvases share, which is font sizing, text measuring and alignment flags, and the
 * canvas that paints through a QPainter. A canvas turns its current font into a pixel size with
 * the vertical resolution and passes that to its KsmTextMetrics, either real Qt metrics or fixed
 * advances. The painter canvas copies its own font, pen and brush to the painter just before
 * drawing, so it does not depend on what the previous call left there. Measuring needs no painter.
 */
#include "reports/KsmReportCanvas.h"

#include "platform/KsmRound.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <cmath>

// ---- fonts ----------------------------------------------------------------------

int KsmFont::pixelSize(int dpi) const {
    if (PixelHeight > 0) return PixelHeight;
    // 10 points at 96 dpi are 13.33, so 13 units; a tie goes to the even number, so 4.5 points at
    // 72 dpi give 4. The floor of 1 matters because Qt takes no pixel size of 0 or less.
    const int px = int(ksm::RoundHalfEven(PointSize * dpi / 72.0));
    return px < 1 ? 1 : px;
}

QFont KsmFont::toQFont(int dpi) const {
    QFont f(Family);
    f.setPixelSize(pixelSize(dpi));
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// ---- metrics --------------------------------------------------------------------

namespace {

constexpr int kUnbounded = 1 << 24;

class RealTextMetrics : public KsmTextMetrics {
public:
    static QFont qfont(const KsmFont& font, int pixelSize) {
        KsmFont f = font;
        f.PixelHeight = pixelSize;
        // PixelHeight overrides the point size, so for a positive pixelSize the 72 passed here has
        // no effect.
        return f.toQFont(72);
    }
    int lineHeight(const KsmFont& font, int pixelSize) const override {
        return QFontMetrics(qfont(font, pixelSize)).height();
    }
    int textWidth(const KsmFont& font, int pixelSize, const QString& text) const override {
        return QFontMetrics(qfont(font, pixelSize)).horizontalAdvance(text);
    }
    int wrappedHeight(const KsmFont& font, int pixelSize, int width, const QString& text,
                      int align) const override {
        if (text.isEmpty()) return 0;
        const QFontMetrics fm(qfont(font, pixelSize));
        // Uses the same flags as drawWrappedText, so the measured line breaks follow the drawn
        // ones. The width is kept at 1 or more for cells that have shrunk to nothing.
        return fm.boundingRect(QRect(0, 0, qMax(1, width), kUnbounded), KsmWrappedFlags(align), text).height();
    }
};

} // namespace

std::shared_ptr<KsmTextMetrics> KsmRealTextMetrics() {
    // One instance, created on first use and shared by every canvas without metrics of its own.
    static const std::shared_ptr<KsmTextMetrics> real = std::make_shared<RealTextMetrics>();
    return real;
}

int KsmFixedTextMetrics::lineHeight(const KsmFont&, int pixelSize) const {
    return int(ksm::RoundHalfEven(pixelSize * m_line));
}

int KsmFixedTextMetrics::textWidth(const KsmFont&, int pixelSize, const QString& text) const {
    // Rounds the whole text once, not each character: 5 characters at 13 pixels and 0.5 make 32.5,
    // so 32.
    return int(ksm::RoundHalfEven(double(text.size()) * pixelSize * m_advance));
}

int KsmFixedTextMetrics::wrappedHeight(const KsmFont& font, int pixelSize, int width, const QString& text,
                                       int) const {
    if (text.isEmpty()) return 0;
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Every paragraph takes at least one line, even an empty one, so "a\n\nb" is three lines
        // high.
        ++lines;
        QString line;
        for (const QString& w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            // At 5 units a character and a width of 50, "aaaa bbbb" takes 45 and fits; adding "
            // cccc" makes 70, so "cccc" opens a second line. The check for an empty line stops an
            // overlong first word from counting an extra one.
            if (!line.isEmpty() && textWidth(font, pixelSize, candidate) > width) {
                ++lines;
                line = w;
            } else {
                line = candidate;
            }
        }
    }
    return lines * lineHeight(font, pixelSize);
}

int KsmSingleLineFlags(int align) {
    int h = Qt::AlignLeft;
    if (align == kAlignRight) h = Qt::AlignRight;
    else if (align == kAlignCenter) h = Qt::AlignHCenter;
    // Qt::TextShowMnemonic is left out, so "&" is printed as it is. An unknown alignment code
    // falls back to left.
    return Qt::TextSingleLine | Qt::AlignVCenter | h;
}

int KsmWrappedFlags(int align) {
    int h = Qt::AlignLeft;
    if (align == kAlignRight) h = Qt::AlignRight;
    else if (align == kAlignCenter) h = Qt::AlignHCenter;
    return Qt::TextWordWrap | Qt::AlignTop | h;
}

// ---- canvas ---------------------------------------------------------------------

KsmReportCanvas::KsmReportCanvas() : m_metrics(KsmRealTextMetrics()) {}
KsmReportCanvas::~KsmReportCanvas() = default;

void KsmReportCanvas::setResolution(int dpiX, int dpiY) {
    m_dpiX = dpiX > 0 ? dpiX : 96;
    m_dpiY = dpiY > 0 ? dpiY : 96;
}

void KsmReportCanvas::setTextMetrics(std::shared_ptr<KsmTextMetrics> metrics) {
    // Null brings back the real metrics, so m_metrics is never null and the measuring methods use
    // it unchecked.
    m_metrics = metrics ? std::move(metrics) : KsmRealTextMetrics();
}

int KsmReportCanvas::lineHeight() const { return m_metrics->lineHeight(m_font, fontPixelSize()); }

int KsmReportCanvas::textWidth(const QString& text) const {
    return m_metrics->textWidth(m_font, fontPixelSize(), text);
}

int KsmReportCanvas::wrappedHeight(int width, const QString& text, int align) const {
    return m_metrics->wrappedHeight(m_font, fontPixelSize(), width, text, align);
}

int KsmReportCanvas::lineBottomOffset(const KsmRect& rect) const {
    const int h = lineHeight();
    // A line of 40 in a height of 60 ends at 10 + 40 = 50. In a height of 20 it ends at 30, below
    // the rectangle.
    return (rect.Height() - h) / 2 + h;
}

// ---- painter canvas ---------------------------------------------------------------

void KsmPainterCanvas::prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void KsmPainterCanvas::applyFont() {
    m_painter->setFont(font().toQFont(dpiY()));
    // Qt draws text with the pen, so this replaces the outline pen; shapes therefore call applyPen
    // again before drawing.
    m_painter->setPen(QPen(font().Color));
    m_painter->setBackgroundMode(backgroundTransparent() ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter->setBackground(brushClear() ? QBrush(Qt::NoBrush) : QBrush(brushColor()));
}

void KsmPainterCanvas::applyPen() {
    // In Qt a width of 0 is a cosmetic pen, one pixel wide whatever the painter's scale; negative
    // widths are treated the same.
    m_painter->setPen(QPen(QBrush(pen().Color), qMax(0, pen().Width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

int KsmPainterCanvas::drawText(const KsmRect& rect, const QString& text, int align) {
    if (m_painter) {
        applyFont();
        m_painter->drawText(rect.toQRect(), KsmSingleLineFlags(align), text);
    }
    // Computed from the metrics and not from what the painter drew, so the recording canvas
    // returns the same value for the same state.
    return lineBottomOffset(rect);
}

int KsmPainterCanvas::drawWrappedText(const KsmRect& rect, const QString& text, int align) {
    if (m_painter) {
        applyFont();
        m_painter->drawText(rect.toQRect(), KsmWrappedFlags(align), text);
    }
    return wrappedHeight(rect.Width(), text, align);
}

void KsmPainterCanvas::drawLine(const QPoint& from, const QPoint& to) {
    if (!m_painter) return;
    applyPen();
    m_painter->drawLine(from, to);
}

void KsmPainterCanvas::fillRect(const KsmRect& rect, const QColor& color) {
    if (m_painter) m_painter->fillRect(rect.toQRect(), color);
}

void KsmPainterCanvas::drawEllipse(const KsmRect& rect) {
    if (!m_painter) return;
    applyPen();
    m_painter->setBrush(brushClear() ? QBrush(Qt::NoBrush) : QBrush(brushColor()));
    m_painter->drawEllipse(rect.toQRect());
    // Clears the brush again, so the fill does not leak into other shapes drawn with this painter.
    m_painter->setBrush(Qt::NoBrush);
}

void KsmPainterCanvas::drawRoundedRect(const KsmRect& rect, int radius) {
    if (!m_painter) return;
    applyPen();
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRoundedRect(rect.toQRect(), radius, radius);
}

void KsmPainterCanvas::drawImage(const KsmRect& rect, const QImage& image) {
    if (!m_painter || image.isNull() || rect.Width() <= 0 || rect.Height() <= 0) return;
    m_painter->drawImage(rect.toQRect(), image);
}
