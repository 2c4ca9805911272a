/*
 * Draws a caption and an optional header strip above or below it, fitting each text to the room it
 * gets. No layout is stored: the setters keep a property and ask for a repaint, and paintEvent
 * works out rectangles, fonts, flags and texts afresh through const helpers. Each text goes the
 * same way: its area, less the siblings lying over it when asked, then a font shrunk to that
 * width, then wrapping or eliding for what is still too long. The helpers measure through one
 * another, so a changed rectangle or margin reaches font, flags and text together.
 */
#include "controls/THLabel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

namespace {

// `f` made smaller until `text` fits `room` pixels (and, with a height
// given, until its line fits `height` pixels): a pixel at a time down to
// `minPixels` for a font sized in pixels, else half a point at a time down
// to `minPoints`.
QFont ShrinkFontToFit(QFont f, const QString& text, int room, int minPixels, double minPoints, int height = 0) {
    // Captures f by reference, so each check measures the font as the loop last left it.
    const auto fits = [&] {
        const QFontMetrics fm(f);
        return fm.horizontalAdvance(text) <= room && (height <= 0 || fm.height() <= height);
    };
    // pixelSize() is -1 for a font set in points. There the last step lands on the limit: 6.2
    // points go to 6.0, not 5.7. The result may still be too wide at the limit, so callers measure
    // again.
    if (f.pixelSize() > 0) {
        while (!fits() && f.pixelSize() > minPixels) f.setPixelSize(f.pixelSize() - 1);
    } else {
        while (!fits() && f.pointSizeF() > minPoints) f.setPointSizeF(std::max(minPoints, f.pointSizeF() - 0.5));
    }
    return f;
}

} // namespace

THLabel::THLabel(QWidget* parent) : QWidget(parent) {
    // A copy taken once: a later change of the widget's font reaches the caption but not the
    // header.
    m_headerFont = font();
    m_headerFont.setBold(true);
}

void THLabel::SetCaption(const QString& text) {
    // An equal text emits no signal.
    if (text == m_caption) return;
    m_caption = text;
    update();
    emit captionChanged(m_caption);
}

void THLabel::SetHeader(const QString& text) {
    m_header = text;
    update();
}

void THLabel::SetColor(const QColor& c) {
    m_color = c;
    update();
}

void THLabel::SetFontColor(const QColor& c) {
    m_fontColor = c;
    update();
}

void THLabel::SetHeaderFont(const QFont& f) {
    m_headerFont = f;
    update();
}

void THLabel::SetHeaderColor(const QColor& c) {
    m_headerColor = c;
    update();
}

void THLabel::SetHeaderFontColor(const QColor& c) {
    m_headerFontColor = c;
    update();
}

void THLabel::SetHeaderHeight(int h) {
    m_headerHeight = qMax(0, h);
    update();
}

void THLabel::SetLabelSpacing(int s) {
    m_labelSpacing = qMax(0, s);
    update();
}

void THLabel::SetLabelPosition(TLabelPosition p) {
    m_labelPosition = p;
    update();
}

void THLabel::SetAlignment(Qt::Alignment a) {
    m_alignment = a;
    update();
}

void THLabel::ScaleFontBy(double factor) {
    if (factor <= 0) return;
    // Replaces the earlier factor and applies to the widget's own font: 1.5 set twice is still
    // 1.5.
    m_fontScale = factor;
    update();
}

QFont THLabel::CaptionFont() const {
    QFont f = font();
    if (m_fontScale != 1.0) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * m_fontScale);
        else if (f.pixelSize() > 0)
            f.setPixelSize(qMax(1, static_cast<int>(f.pixelSize() * m_fontScale)));
    }
    return f;
}

void THLabel::SetCaptionFits(bool on) {
    m_captionFits = on;
    update();
}

// QRect's bottom is its last row, hence the ones added and taken off. In a label 100 high with a
// strip of 20 and spacing 4, the body is rows 24 to 99 under the strip, or 0 to 75 over it.
QRect THLabel::CaptionBody() const {
    QRect body = rect();
    if (m_header.isEmpty() || m_headerHeight <= 0) return body;
    const QRect strip = HeaderStrip();
    if (m_labelPosition == lpAbove)
        body.setTop(strip.bottom() + 1 + m_labelSpacing);
    else
        body.setBottom(strip.top() - 1 - m_labelSpacing);
    return body;
}

QRect THLabel::CaptionRoom() const {
    const QRect body = CaptionBody();
    return m_captionKeepsClear ? ClearOfSiblings(body) : body;
}

QRect THLabel::CaptionTextRect() const {
    QRect text = CaptionRoom().adjusted(2, 0, -2, 0);
    // The marker's dot reaches from 11 to 3 pixels left of the room's right edge; the text ends 14
    // left of it.
    if (m_marker) text.setRight(text.right() - 12);
    return text;
}

QFont THLabel::CaptionPaintFont() const {
    if (!m_captionFits) return CaptionFont();
    return ShrinkFontToFit(CaptionFont(), m_caption, CaptionTextRect().width(), 8, 6.0);
}

// Wraps only when fitting is on and the smallest font is still too wide; otherwise the caption
// stays on one line and CaptionPaintText cuts it.
int THLabel::CaptionFlags() const {
    const int flags = static_cast<int>(m_alignment);
    if (m_captionFits && QFontMetrics(CaptionPaintFont()).horizontalAdvance(m_caption) > CaptionTextRect().width())
        return flags | Qt::TextWordWrap;
    return flags | Qt::TextSingleLine;
}

QString THLabel::CaptionPaintText() const {
    const int flags = CaptionFlags();
    if (flags & Qt::TextWordWrap) return m_caption;
    const QFontMetrics fm(CaptionPaintFont());
    const int room = CaptionTextRect().width();
    if (fm.horizontalAdvance(m_caption) <= room) return m_caption;
    return fm.elidedText(m_caption, Qt::ElideRight, std::max(0, room));
}

void THLabel::SetMarker(bool on) {
    if (on == m_marker) return;
    m_marker = on;
    update();
}

QSize THLabel::sizeHint() const {
    const QFontMetrics fm(CaptionFont());
    const int header = m_header.isEmpty() ? 0 : m_headerHeight + m_labelSpacing;
    return {fm.horizontalAdvance(m_caption) + 8, fm.height() + header + 4};
}

int THLabel::HeaderExtent() const {
    return (m_header.isEmpty() || m_headerHeight <= 0) ? 0 : m_headerHeight + m_labelSpacing;
}

// Takes the body in the parent's coordinates and grows the widget by the header: top 50, height 30
// and an extent of 24 above give top 26, height 54, which BodyGeometry turns back. The header and
// its position must be set first, as changing them later does not move the widget.
void THLabel::SetBodyGeometry(const QRect& body) {
    const int e = HeaderExtent();
    if (m_labelPosition == lpAbove)
        setGeometry(body.left(), body.top() - e, body.width(), body.height() + e);
    else
        setGeometry(body.left(), body.top(), body.width(), body.height() + e);
}

QRect THLabel::BodyGeometry() const {
    const int e = HeaderExtent();
    const QRect g = geometry();
    if (m_labelPosition == lpAbove) return {g.left(), g.top() + e, g.width(), g.height() - e};
    return {g.left(), g.top(), g.width(), g.height() - e};
}

void THLabel::SetHeaderKeepsClear(bool on) {
    m_headerKeepsClear = on;
    update();
}

void THLabel::SetCaptionKeepsClear(bool on) {
    m_captionKeepsClear = on;
    update();
}

QRect THLabel::HeaderStrip() const {
    QRect strip = rect();
    if (m_labelPosition == lpAbove)
        strip.setHeight(m_headerHeight);
    else
        strip.setTop(strip.bottom() - m_headerHeight + 1);
    return strip;
}

QRect THLabel::ClearOfSiblings(const QRect& band) const {
    if (!parentWidget()) return band;
    // The ends of the band under the siblings stacked above this label.
    int left = band.left();
    int right = band.right();
    const QObjectList& siblings = parentWidget()->children();
    const QRect onParent = band.translated(pos());
    // A parent's children are listed in stacking order, so those after this label lie above it.
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        const auto* w = qobject_cast<const QWidget*>(siblings[i]);
        // isVisibleTo also answers for a parent that is not shown yet.
        if (!w || w->isWindow() || !w->isVisibleTo(parentWidget())) continue;
        const QRect over = w->geometry().intersected(onParent).translated(-pos());
        if (over.isEmpty()) continue;
        // A sibling trims the end its overlap is nearer to: in a band from 0 to 199, one over 150
        // to 199 moves the right end to 149.
        if (over.center().x() >= band.center().x())
            right = std::min(right, over.left() - 1);
        else
            left = std::max(left, over.right() + 1);
    }
    // Siblings that meet or cover the band leave a strip one pixel wide, never a negative width.
    return QRect(QPoint(left, band.top()), QPoint(std::max(left, right), band.bottom()));
}

QRect THLabel::HeaderTextRect() const {
    const QRect strip = HeaderStrip();
    if (!m_headerKeepsClear) return strip;
    const QRect clear = ClearOfSiblings(strip);
    if (clear == strip) return strip;
    // A header that stays clear of them centred on the whole strip keeps
    // its place; a longer one is centred between them.
    const int text = QFontMetrics(FittedHeaderFont(strip.width() - 4)).horizontalAdvance(m_header);
    const int from = strip.center().x() - text / 2;
    // In a strip from 0 to 199, a text 100 wide starts at 49 and needs the room up to 151; if a
    // sibling leaves only 149, it is centred in the clear part instead.
    if (from - 2 >= clear.left() && from + text + 2 <= clear.right()) return strip;
    return clear;
}

QFont THLabel::HeaderPaintFont() const {
    const int room = HeaderTextRect().width() - 4;
    const QFont oneLine = FittedHeaderFont(room);
    if (QFontMetrics(oneLine).horizontalAdvance(m_header) <= room) return oneLine;
    // Too long for one line even at the least size (a long pair's name): on
    // two lines when the strip is high enough for them, as large as they fit.
    QFont f = m_headerFont;
    // Starts again from the full header font, so two lines may come out larger than the single
    // line did.
    const auto fits = [&] { return WrappedHeaderFits(f); };
    if (f.pixelSize() > 0) {
        while (!fits() && f.pixelSize() > 6) f.setPixelSize(f.pixelSize() - 1);
    } else {
        while (!fits() && f.pointSizeF() > 5.0) f.setPointSizeF(std::max(5.0, f.pointSizeF() - 0.5));
    }
    // When two lines fail as well, the one-line font goes back, and HeaderFlags and
    // HeaderPaintText then cut the text.
    return fits() ? f : oneLine;
}

bool THLabel::WrappedHeaderFits(const QFont& f) const {
    const QRect room = HeaderTextRect().adjusted(2, 0, -2, 0);
    const QRect need = QFontMetrics(f).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, m_header);
    // The bounding rectangle grows past the room for too many lines or one overlong word, so this
    // checks height and width.
    return room.contains(need);
}

int THLabel::HeaderFlags() const {
    const QFont f = HeaderPaintFont();
    if (QFontMetrics(f).horizontalAdvance(m_header) <= HeaderTextRect().width() - 4)
        return Qt::AlignCenter | Qt::TextSingleLine;
    return WrappedHeaderFits(f) ? Qt::AlignCenter | Qt::TextWordWrap : Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
}

QString THLabel::HeaderPaintText() const {
    // AlignLeft is set only when neither one line nor two hold the header, and so serves as the
    // sign to elide; AlignCenter does not contain it.
    if (!(HeaderFlags() & Qt::AlignLeft)) return m_header;
    // Not even two lines hold it: its start shows, and "…" says it goes on.
    return QFontMetrics(HeaderPaintFont()).elidedText(m_header, Qt::ElideRight, HeaderTextRect().width() - 4);
}

QFont THLabel::FittedHeaderFont(int room) const {
    // Passing the strip's height also shrinks a font that is narrow enough but too tall.
    return ShrinkFontToFit(m_headerFont, m_header, room, 6, 5.0, m_headerHeight);
}

void THLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (!m_header.isEmpty() && m_headerHeight > 0) {
        p.fillRect(HeaderStrip(), m_headerColor);
        p.setFont(HeaderPaintFont());
        p.setPen(m_headerFontColor);
        p.drawText(HeaderTextRect().adjusted(2, 0, -2, 0), HeaderFlags(), HeaderPaintText());
    }
    p.setFont(CaptionPaintFont());
    p.setPen(m_fontColor);
    p.drawText(CaptionTextRect(), CaptionFlags(), CaptionPaintText());
    if (m_marker) {
        const QRect body = CaptionRoom();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fontColor);
        p.drawEllipse(QPoint(body.right() - 7, body.center().y()), 4, 4);
    }
}
