/*
 * Paints a match box in layers, in coordinates relative to the box, with its texts taken from one
 * cache of laid-out text per font. Paint moves the painter's origin to the box and draws
 * background, edge, names, score cells, lines and board column; later layers cover earlier ones,
 * so their order matters. Text goes through DrawText, which fills the mutable caches even though
 * the methods are const, so one painter object must not be used by two threads at once. Fonts and
 * measures are fixed at construction, and another box font needs a new object.
 */
#include "tournament/knockout/ui/DrawSheet_LabelPaint.h"
#include "platform/KsmFontFamilies.h"

#include "data/base/drtUtils_Text.h"
#include "tournament/knockout/ui/DrawSheet_Lines.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QPainter>

#include <cmath>

namespace {

// Colours of a sunken edge: outer and inner shadow on the top and left,
// outer and inner light on the bottom and right.
const QColor kEdgeShadow(160, 160, 160), kEdgeDark(105, 105, 105);
const QColor kEdgeLight(227, 227, 227), kEdgeHighlight(255, 255, 255);

QFont Bold(QFont f) {
    f.setBold(true);
    return f;
}

QFont Plain(QFont f) {
    f.setBold(false);
    f.setItalic(false);
    return f;
}

QFont SmallArial() { return QFont(ArialFamily(), 7); }

// Draws two nested frames. The light outer lines own the top right and bottom left corners, so the
// shadows stop one pixel short: in a box 100 wide the top shadow covers x 0 to 98 and the right
// light column is x 99.
void SunkenEdge(QPainter& p, const QRect& r) {
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    ksm::HLine(p, l, rt - 1, t, kEdgeShadow);
    ksm::VLine(p, l, t, b - 1, kEdgeShadow);
    ksm::HLine(p, l, rt, b, kEdgeHighlight);
    ksm::VLine(p, rt, t, b, kEdgeHighlight);
    ksm::HLine(p, l + 1, rt - 2, t + 1, kEdgeDark);
    ksm::VLine(p, l + 1, t + 1, b - 2, kEdgeDark);
    ksm::HLine(p, l + 1, rt - 1, b - 1, kEdgeLight);
    ksm::VLine(p, rt - 1, t + 1, b - 1, kEdgeLight);
}

} // namespace

// The limit holds for each font's cache separately.
constexpr int kMaxCachedTexts = 16384;

// m_wWidth reads the metrics of m_plain, which works because m_plain is declared first: members
// are initialised in order of declaration.
TDrawLabelPainter::TDrawLabelPainter(const QFont& boxFont)
    : m_plain{Plain(boxFont), QFontMetrics(Plain(boxFont)), {}},
      m_bold{Bold(Plain(boxFont)), QFontMetrics(Bold(Plain(boxFont))), {}},
      m_small{SmallArial(), QFontMetrics(SmallArial()), {}},
      m_wWidth(m_plain.metrics.horizontalAdvance(QLatin1Char('W'))) {}

// `text` is used only when `key` is not cached yet. The key must therefore settle both the wording
// and any cut, or a wrong text would be drawn.
void TDrawLabelPainter::DrawText(QPainter& p, TextCache& cache, const QRect& r, Qt::Alignment align,
                                 const QString& text, const QString& key) const {
    auto it = cache.texts.constFind(key);
    if (it == cache.texts.constEnd()) {
        // Everything is dropped at once, so texts still in use are laid out again when next
        // painted.
        if (cache.texts.size() >= kMaxCachedTexts) cache.texts.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        // Lays the text out in the cache's font now; otherwise size() below would measure a new
        // entry in the default font.
        st.prepare(QTransform(), cache.font);
        it = cache.texts.insert(key, st);
    }
    const QSizeF size = it->size();
    qreal x = r.left(), y = r.top();
    // QRect::right() is the last column inside, hence the + 1: a text 30 wide in columns 0 to 99
    // starts at x 70.
    if (align & Qt::AlignRight) x = r.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter) x = r.left() + (r.width() - size.width()) / 2;
    if (align & Qt::AlignBottom) y = r.bottom() + 1 - size.height();
    else if (align & Qt::AlignVCenter) y = r.top() + (r.height() - size.height()) / 2;
    p.setFont(cache.font);
    // Clipped only when the text does not fit: clipping costs more than the text.
    const bool clip = size.width() > r.width() || size.height() > r.height();
    if (clip) p.setClipRect(r);
    p.drawStaticText(QPointF(std::round(x), std::round(y)), *it);
    if (clip) p.setClipping(false);
}

// For a box 200 wide and 40 high with a W of 10, the cells cover columns 184 to 197, side 0 on
// rows 2 to 19 and side 1 on rows 20 to 37.
QRect TDrawLabelPainter::ScoreCellRect(const TDrawLabel& box, int side) const {
    const int ch = box.Height, cw = box.Width;
    const int top = side == 0 ? 2 : ch / 2;
    const int bottom = side == 0 ? ch / 2 : ch - 2;
    return QRect(QPoint(cw - m_wWidth - 6, top), QPoint(cw - 2 - 1, bottom - 1)).translated(box.Left, box.Top);
}

void TDrawLabelPainter::PaintCell(QPainter& p, TDrawLabel& box, int side) const {
    // W + 4 is exactly the width of ScoreCellRect, 14 columns for a W of 10.
    box.SetScorewidthFromPaint(m_wWidth + 4);
    // ScoreCellRect answers in sheet coordinates, but the painter already stands at the box's
    // origin, so the offset is taken off again.
    const QRect cell = ScoreCellRect(box, side).translated(-box.Left, -box.Top);
    p.fillRect(cell, box.BoxColor());
    p.setPen(Qt::black);
    DrawText(p, m_bold, cell.adjusted(0, 2, 0, 2), Qt::AlignHCenter | Qt::AlignTop, QString::number(box.Legs(side)));
    // The fill of side 1 begins on this row and wipes the middle line, so it is drawn again.
    ksm::HLine(p, 27, box.Width - 3, box.Height / 2, Qt::black);
}

void TDrawLabelPainter::PaintBoardColumn(QPainter& p, const TDrawLabel& box) const {
    const int ch = box.Height;
    const QRect column(QPoint(2, 2), QPoint(26, ch - 3));
    p.fillRect(column, box.BoardColumnDark() ? QColor(Qt::black) : ColorFromTColor(0xCFC6C1));
    p.setPen(Qt::white);
    if (!box.Time().isEmpty())
        DrawText(p, m_small, QRect(QPoint(2, 2), QPoint(26, ch / 2 - 1)), Qt::AlignCenter, box.Time());
    if (!box.Board().isEmpty()) {
        // With a height of 40, a third is 12: the word starts at row 14 and the board's own text
        // ends at row 37.
        const int third = (ch - 2) / 3;
        DrawText(p, m_small, QRect(QPoint(2, third + 2), QPoint(26, ch - 3)), Qt::AlignHCenter | Qt::AlignTop,
                 QStringLiteral("Board"));
        DrawText(p, m_small, QRect(QPoint(2, third * 2), QPoint(26, ch - 3)), Qt::AlignHCenter | Qt::AlignBottom,
                 box.Board());
    }
}

void TDrawLabelPainter::Paint(QPainter& p, TDrawLabel& box) const {
    const int ch = box.Height, cw = box.Width;
    p.save();
    p.translate(box.Left, box.Top);
    const QRect client(0, 0, cw, ch);
    // 1. background and edge
    p.fillRect(client, box.Background());
    SunkenEdge(p, client);
    // 2, 3. the names, past the board column, one line each, cut at the end
    p.setPen(Qt::black);
    // The names start right of the line at x 27 and may run on beneath the score cells, which is
    // why the cells are painted after them.
    const QRect halves[2] = {QRect(QPoint(3 + 26, 2), QPoint(cw - 3 - 1, ch / 2 - 1)),
                             QRect(QPoint(3 + 26, ch / 2), QPoint(cw - 3 - 1, ch - 2 - 1))};
    const Qt::Alignment align = (box.Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (int side = 0; side < 2; ++side) {
        const QString text = box.Player(side);
        if (text.isEmpty()) continue;
        TextCache& cache = IsBye(box.PlayerId(side)) ? m_bold : m_plain;
        // The separator keeps "A1" at width 50 apart from "A" at width 150, and names apart from
        // the scores, whose bare digits are keys in the same bold cache.
        const int width = halves[side].width();
        // Keyed by the width too: the same name is cut elsewhere in a narrower box.
        const QString key = text + QChar(0x1F) + QString::number(width);
        // On a hit the measuring and cutting are skipped too; the key alone finds the text.
        if (cache.texts.contains(key)) {
            DrawText(p, cache, halves[side], align, QString(), key);
        } else {
            const QString shown = cache.metrics.horizontalAdvance(text) > width
                                      ? cache.metrics.elidedText(text, Qt::ElideRight, width)
                                      : text;
            DrawText(p, cache, halves[side], align, shown, key);
        }
    }
    // 4. the score cells
    PaintCell(p, box, 0);
    PaintCell(p, box, 1);
    // 5. the middle line and the line beside the board column
    ksm::HLine(p, 27, cw - 3, ch / 2, Qt::black);
    ksm::VLine(p, 27, 2, ch - 3, Qt::black);
    // 6. board and time
    PaintBoardColumn(p, box);
    p.restore();
}
