/*
 * Draws a one-caption label in layers and can fit its font to the width. The setters store a field
 * and ask for a repaint, and paintEvent later turns those fields into pixels in a fixed order:
 * ground, gradient line, text, suffix, border, marker, each over the one before. Measuring,
 * fitting and painting all work from the widget's own font, so a fit shows up in each of them once
 * it is set there. Fitting is not tied to caption changes: the owner calls AutoFit or FitIfNeeded
 * itself, for example on OnChange.
 */
#include "controls/cmpKsmLabel.h"

#include "platform/KsmRound.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// Since i stops at n - 1, the last band comes close to the second colour without reaching it: from
// 0 to 255 in 32 bands, band 31 gets 31 x 255 / 32 = 247. The sum is done in double so that the
// fraction is still there to be rounded.
int Channel(int first, int second, int i, int n) {
    return first + static_cast<int>(ksm::RoundHalfEven(static_cast<double>(i) * (second - first) / n));
}

// QFont gives a point size of -1 when the font was sized in pixels, so this falls back to the
// pixel size. The number has no unit of its own and belongs with SetSizeOf, which writes it back
// in the unit the font already uses.
int SizeOf(const QFont& f) { return f.pointSize() > 0 ? f.pointSize() : f.pixelSize(); }

// QFont takes no size of 0 or less, so repeated shrinking ends at 1.
void SetSizeOf(QFont& f, int size) {
    size = std::max(1, size);
    if (f.pointSize() > 0)
        f.setPointSize(size);
    else
        f.setPixelSize(size);
}

int TextWidth(const QFont& f, const QString& text) { return QFontMetrics(f).horizontalAdvance(text); }

} // namespace

// 100 pixels give 32 bands of 100 / 32 + 1 = 4 pixels with starts about 3 apart. The extra pixel
// closes the gaps that rounding the starts would leave, and where bands overlap the later one is
// painted over the earlier. Band 31 starts at 97 and is cut to 3 pixels.
QList<TKsmGradientBand> KsmGradientBands(const QColor& first, const QColor& second, int size) {
    QList<TKsmGradientBand> bands;
    if (size <= 0) return bands;
    const int n = std::max(32, size / 4);
    const int length = size / n + 1;
    bands.reserve(n);
    for (int i = 0; i < n; ++i) {
        TKsmGradientBand b;
        b.start = static_cast<int>(ksm::RoundHalfEven(static_cast<double>(i) * size / n));
        b.length = std::min(length, size - b.start);
        b.color = QColor(Channel(first.red(), second.red(), i, n), Channel(first.green(), second.green(), i, n),
                         Channel(first.blue(), second.blue(), i, n));
        // Below 32 pixels several bands share a start, and the last can begin at the far edge: for
        // size 10, band 31 starts at round(9.69) = 10 and has no length left. The list can
        // therefore hold fewer than n bands.
        if (b.length > 0) bands << b;
    }
    return bands;
}

TKsmLabel::TKsmLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setStyleStrategy(QFont::PreferAntialias);
    setFont(f);
}

// ---- caption ------------------------------------------------------------------------

void TKsmLabel::SetCaption(const QString& text) {
    // Setting the same text again neither repaints nor emits OnChange, so a receiver that writes
    // the caption back does not loop.
    if (text == m_caption) return;
    m_caption = text;
    update();
    // The signal goes out after the text is stored, so a receiver that reads Caption or calls
    // AutoFit works with the new one.
    if (!m_loading) emit OnChange();
}

void TKsmLabel::SetInt(int value) { SetCaption(QString::number(value)); }

void TKsmLabel::SetFloat(double value) {
    // Two decimals with the user's decimal mark, as every list and print
    // shows a figure; no group separators.
    QLocale locale;
    // Added to the locale's other options rather than replacing them: 1234.5 becomes "1234.50" in
    // an English locale, not "1,234.50".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    SetCaption(locale.toString(value, 'f', 2));
}

// ---- setters ------------------------------------------------------------------------

#define KSM_SETTER(Name, member, Type)                                                                                 \
    void TKsmLabel::Name(Type v) {                                                                                     \
        member = v;                                                                                                    \
        update();                                                                                                      \
    }

// These setters repaint even when the value is unchanged, and none of them refits the font. After
// SetArrow, for instance, the marker's share of the width counts only from the next fit.
KSM_SETTER(SetColor, m_color, const QColor&)
KSM_SETTER(SetFontColor, m_fontColor, const QColor&)
KSM_SETTER(SetTransparent, m_transparent, bool)
KSM_SETTER(SetAlignment, m_alignment, Qt::Alignment)
KSM_SETTER(SetLayout, m_layout, TTextLayout)
KSM_SETTER(SetWordWrap, m_wordWrap, bool)
KSM_SETTER(SetShowAccelChar, m_showAccel, bool)
KSM_SETTER(SetColorTo, m_colorTo, const QColor&)
KSM_SETTER(SetGradientType, m_gradientType, TGradientType)
KSM_SETTER(SetGradientDirection, m_direction, TGradientDirection)
KSM_SETTER(SetOrientation, m_orientation, TGradientOrientation)
KSM_SETTER(SetIndent, m_indent, int)
KSM_SETTER(SetRightMargin, m_rightMargin, int)
KSM_SETTER(SetLineWidth, m_lineWidth, int)
KSM_SETTER(SetTransparentText, m_transparentText, bool)
KSM_SETTER(SetVAlignment, m_vAlignment, TVAlignment)
KSM_SETTER(SetBorder, m_border, bool)
KSM_SETTER(SetArrow, m_arrow, bool)
KSM_SETTER(SetShowSuffix, m_showSuffix, bool)
KSM_SETTER(SetSuffixFontSize, m_suffixFontSize, int)
KSM_SETTER(SetArrowColor, m_arrowColor, const QColor&)
KSM_SETTER(SetBulletDivisor, m_bulletDivisor, int)
#undef KSM_SETTER

void TKsmLabel::SetEllipsType(TEllipsType t) {
    if (t == m_ellips) return;
    m_ellips = t;
    update();
}

// The border, marker and suffix details are stored at once but repaint only while their part is
// shown; switching the part on repaints anyway and picks up the stored values.
void TKsmLabel::SetBordercolour(const QColor& c) {
    m_borderColour = c;
    if (m_border) update();
}

void TKsmLabel::SetBorderwidth(int w) {
    m_borderWidth = std::clamp(w, 1, 10);
    if (m_border) update();
}

void TKsmLabel::SetArrowdirection(TArrowDirection d) {
    m_arrowDirection = d;
    if (m_arrow) update();
}

void TKsmLabel::SetArrowside(TArrowpos p) {
    m_arrowSide = p;
    if (m_arrow) update();
}

void TKsmLabel::SetSuffixText(const QString& t) {
    m_suffixText = t;
    if (m_showSuffix) update();
}

// This only sets the permission that AutoFit checks; the font stays as it is until AutoFit is
// called.
void TKsmLabel::SetAutosizefont(bool on) {
    m_autosize = on;
    if (on) update();
}

// ---- font fitting -------------------------------------------------------------------

int TKsmLabel::CaptionWidth() const { return TextWidth(font(), m_caption); }

int TKsmLabel::FontSize() const { return SizeOf(font()); }

void TKsmLabel::SetFontSize(int size) {
    QFont f = font();
    SetSizeOf(f, size);
    setFont(f);
}

void TKsmLabel::AutoFit(bool grow) {
    if (m_autosize && !m_caption.isEmpty()) FitFontToWidth(grow);
}

// Unlike AutoFit this ignores Autosizefont. The 18 is the marker's 16 pixels from FitFontToWidth
// plus the same 2 spare pixels asked for without a marker.
void TKsmLabel::FitIfNeeded() {
    if (width() < CaptionWidth() + (m_arrow ? 18 : 2)) FitFontToWidth(true);
}

// Tries sizes on a copy of the font, so the widget sees one font change at most, however many
// steps were taken. Sizes are cut to whole numbers: 50 shrinks to 47 and grows to 52, and eight
// shrinking steps take 50 to 30 at the lowest, even if the caption is still too wide there.
void TKsmLabel::FitFontToWidth(bool grow) {
    // The marker keeps 16 pixels of the width for itself.
    const int reserve = m_arrow ? 16 : 0;
    QFont f = font();
    // Accepting a size needs more than 5 spare pixels, while shrinking starts only once the
    // caption is wider than the room. In a 200 pixel label without a marker, a caption of 195 to
    // 200 pixels is therefore neither shrunk nor grown, which keeps the two branches from undoing
    // each other.
    const auto fits = [&] { return TextWidth(f, m_caption) + 5 < width() - reserve; };
    for (int step = 0; step < 8; ++step) {
        const int size = SizeOf(f);
        if (width() < TextWidth(f, m_caption) + reserve) {
            SetSizeOf(f, static_cast<int>(size * 0.95));
            if (fits()) break;
        } else {
            if (!grow) break;
            SetSizeOf(f, static_cast<int>(size * 1.05));
            if (!fits()) {
                // The trial size was too big, so the last one that was not too wide is put back.
                SetSizeOf(f, size);
                break;
            }
        }
    }
    if (f != font()) setFont(f);
}

// ---- painting -----------------------------------------------------------------------

void TKsmLabel::changeEvent(QEvent* e) {
    // Large type looks ragged without anti-aliasing, whatever font a caller sets.
    if (e->type() == QEvent::FontChange && font().styleStrategy() != QFont::PreferAntialias) {
        QFont f = font();
        f.setStyleStrategy(QFont::PreferAntialias);
        // This sends a second FontChange from inside the first. By then the strategy matches, so
        // the nested call goes straight to the base class and the recursion ends.
        setFont(f);
    }
    QWidget::changeEvent(e);
}

// Bands are counted from the area's own left or top, so the same code fills the whole label or
// just a thin line. `first` is at the left or the top.
void TKsmLabel::PaintGradient(QPainter& p, const QRect& area, const QColor& first, const QColor& second,
                              bool vertical) const {
    const int size = vertical ? area.height() : area.width();
    for (const TKsmGradientBand& b : KsmGradientBands(first, second, size)) {
        const QRect r = vertical ? QRect(area.left(), area.top() + b.start, area.width(), b.length)
                                 : QRect(area.left() + b.start, area.top(), b.length, area.height());
        p.fillRect(r, b.color);
    }
}

int TKsmLabel::TextFlags() const {
    // Only the horizontal bits of the alignment are taken, so a vertical bit in it cannot clash
    // with the one chosen from m_vAlignment. Text written upwards does not use these flags.
    int flags = static_cast<int>(m_alignment & Qt::AlignHorizontal_Mask) | Qt::TextExpandTabs;
    switch (m_vAlignment) {
    case vaTop: flags |= Qt::AlignTop; break;
    case vaCenter: flags |= Qt::AlignVCenter; break;
    case vaBottom: flags |= Qt::AlignBottom; break;
    }
    flags |= m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    if (m_showAccel) flags |= Qt::TextShowMnemonic;
    return flags;
}

// The caption's extent along the label, after alignment and indent: a
// column range for horizontal text, a row range for text written upwards.
QRect TKsmLabel::TextExtent(const QRect& client) const {
    // Has to agree with where PaintText puts the caption, because paintEvent cuts this range out
    // of the gradient line.
    const int tw = CaptionWidth();
    const bool vertical = m_orientation == goVertical;
    const int length = vertical ? client.height() : client.width();
    int start = m_indent;  // left alignment (upwards: from the top for right alignment)
    if (m_alignment & Qt::AlignHCenter) start = (length - tw) / 2;
    if (vertical) {
        // Upward text begins at the bottom, so left alignment means the lower end: with height
        // 200, indent 5 and a caption of 80, it starts at row 115 and ends 5 above the bottom.
        // Right alignment keeps start = 5.
        if (!(m_alignment & (Qt::AlignRight | Qt::AlignHCenter))) start = length - m_indent - tw;
        return {client.left(), start, client.width(), tw};
    }
    if (m_alignment & Qt::AlignRight) start = length - m_indent - tw;
    return {start, client.top(), tw, client.height()};
}

// Centred text ignores the indent but still loses the right margin, so its centre moves left by
// half of that. In a 100 pixel label with margin 16 and indent 4, centred text gets 84 pixels and
// right-aligned text 80.
QRect TKsmLabel::TextRect(const QRect& client) const {
    QRect r = client;
    r.setRight(r.right() - m_rightMargin);
    if (m_alignment & Qt::AlignRight)
        r.setRight(r.right() - m_indent);
    else if (!(m_alignment & Qt::AlignHCenter))
        r.setLeft(r.left() + m_indent);
    return r;
}

QString TKsmLabel::ShownCaption() const {
    // Wrapped text and text written upwards are never cut; etPathEllips takes the cut out of the
    // middle, so both ends stay readable.
    if (m_orientation != goHorizontal || m_wordWrap || m_ellips == etNone) return m_caption;
    return QFontMetrics(font()).elidedText(m_caption, m_ellips == etEndEllips ? Qt::ElideRight : Qt::ElideMiddle,
                                           TextRect(rect()).width());
}

void TKsmLabel::PaintText(QPainter& p, const QRect& client) {
    p.setFont(font());
    const QFontMetrics fm(font());
    QString text = m_caption;
    const int flags = TextFlags();
    const auto draw = [&](const QColor& colour, int offset) {
        p.setPen(colour);
        if (m_orientation == goHorizontal) {
            p.drawText(TextRect(client).translated(offset, offset), flags, ShownCaption());
            return;
        }
        // Written upwards: the layout places it across the label, the
        // alignment along it.
        const int tw = fm.horizontalAdvance(text);
        const int th = fm.height();
        int x = 0;
        if (m_layout == tlCenter) x = (client.width() - th) / 2;
        if (m_layout == tlBottom) x = client.width() - th;
        // y is the lower end of the text, from which it runs up: with height 200 and a caption of
        // 80, centring gives 140 and the text covers rows 60 to 140.
        int y = (client.height() + tw) / 2;
        if (m_alignment & Qt::AlignRight)
            y = tw + m_indent;
        else if (!(m_alignment & Qt::AlignHCenter))
            y = client.height() - m_indent;
        p.save();
        // The origin must be moved before the turn, so that the text pivots on its own start.
        // After the turn, x runs up the label and y runs to the right, which is why th takes up
        // width in the layout sums above.
        p.translate(x + offset, y + offset);
        p.rotate(-90);
        p.drawText(QRect(0, 0, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        p.restore();
    };
    if (isEnabled()) {
        draw(m_fontColor, 0);
    } else {
        // Disabled text looks engraved: a light copy one pixel down and to the right, then the
        // dark one, which has to come second to lie on top.
        draw(palette().color(QPalette::Light), 1);
        draw(palette().color(QPalette::Dark), 0);
    }
}

void TKsmLabel::PaintMarker(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, m_arrowType == atBullet);
    if (m_arrowType == atBullet) {
        // Also keeps the division below from dividing by zero.
        if (m_bulletDivisor <= 0) return;
        const int d = height() / m_bulletDivisor;
        const int left = m_arrowSide == apLeft ? 2 : width() - 2 - d;
        p.setPen(Qt::NoPen);
        p.setBrush(m_arrowColor);
        p.drawEllipse(QRect(left, 2, d, d));
        return;
    }
    // The corner table counts in units of h, half the height left after 2 pixels at top and
    // bottom. At height 40, h is 18 and adRight on the left side has its corners at (2,2), (20,20)
    // and (2,38).
    const int h = (height() - 4) / 2;
    const int left = m_arrowSide == apLeft ? 2 : width() - 23;
    static const int units[4][6] = {
        {1, 0, 0, 1, 1, 2},  // adLeft
        {0, 0, 1, 1, 0, 2},  // adRight
        {0, 1, 1, 0, 2, 1},  // adUp
        {0, 0, 1, 1, 2, 0},  // adDown
    };
    // The enum value is the row number, so the rows must stay in the order of TArrowDirection.
    const int* u = units[m_arrowDirection];
    QPolygon tri;
    for (int k = 0; k < 3; ++k) tri << QPoint(left + u[2 * k] * h, 2 + u[2 * k + 1] * h);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_arrowColor);
    p.drawPolygon(tri);
}

void TKsmLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect client = rect();
    QColor first = m_color;
    QColor second = m_colorTo.isValid() ? m_colorTo : m_color;
    if (m_direction == gdRightToLeft) std::swap(first, second);
    const bool lineType = m_gradientType == gtBottomLine || m_gradientType == gtCenterLine ||
                          m_gradientType == gtTopLine;

    if (!m_transparent) {
        // A gradient line lies on a flat ground. That ground is m_color itself and not `first`,
        // which may have been swapped with the second colour for gdRightToLeft.
        if (!m_colorTo.isValid() || lineType)
            p.fillRect(client, m_color);
        else
            PaintGradient(p, client, first, second, m_gradientType == gtFullVertical);
    }

    if (lineType && m_colorTo.isValid()) {
        const int lw = m_lineWidth;
        const bool vertical = m_orientation == goVertical;
        const int across = vertical ? client.width() : client.height();
        int at = 0;  // gtTopLine: the top (vertical: the left)
        // With a height of 40 and a line of 2, the bottom line starts at 38 and the centre line at
        // 19.
        if (m_gradientType == gtBottomLine) at = across - lw;
        if (m_gradientType == gtCenterLine) at = (across - lw) / 2;
        const QRect band = vertical ? QRect(at, 0, lw, client.height()) : QRect(0, at, client.width(), lw);
        // The clip set below must be gone again before the text is painted, or the caption would
        // be cut out too.
        p.save();
        if (m_transparentText) {
            // The text stays clear of the line.
            const QRect text = TextExtent(client);
            QRegion clip(band);
            if (vertical)
                clip -= QRegion(band.left(), text.top(), band.width(), text.height());
            else
                clip -= QRegion(text.left(), band.top(), text.width(), band.height());
            p.setClipRegion(clip);
        }
        // The colours change places because upward text reads from the bottom: the first colour
        // then lies at the lower end, where reading starts.
        if (vertical)
            PaintGradient(p, band, second, first, true);
        else
            PaintGradient(p, band, first, second, false);
        p.restore();
    }

    PaintText(p, client);

    if (m_showSuffix) {
        QFont sf = font();
        // The suffix size is in the unit of the label's font, so it means pixels when that font is
        // sized in pixels.
        SetSizeOf(sf, m_suffixFontSize);
        p.setFont(sf);
        p.setPen(QColor(255, 0, 0));
        QRect r = client;
        // Leaves the width of one hyphen free at the right edge.
        r.setRight(r.right() - QFontMetrics(sf).horizontalAdvance(QLatin1Char('-')));
        r.setTop(2);
        p.drawText(r, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, m_suffixText);
    }

    if (m_border) {
        // The pen is centred on the edge: about half of it falls inside.
        const int t = (m_borderWidth + 2) / 2;
        const int w = client.width();
        const int h = client.height();
        p.fillRect(0, 0, w, t, m_borderColour);
        p.fillRect(0, h - t, w, t, m_borderColour);
        p.fillRect(0, 0, t, h, m_borderColour);
        p.fillRect(w - t, 0, t, h, m_borderColour);
    }

    if (m_arrow) PaintMarker(p);
}
