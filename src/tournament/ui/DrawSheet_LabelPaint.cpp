/*
 * Draws a match box in layers, each later one covering parts of the earlier: background and edge,
 * names, score cells, lines, board column. The public paint methods move the painter's origin to
 * the box's corner and restore it afterwards, so the private ones work in box coordinates starting
 * at 0,0. ScoreCellRect is the one place that fixes a cell's area, and it answers in sheet
 * coordinates.
 */
#include "tournament/ui/DrawSheet_LabelPaint.h"

#include "data/base/drtUtils_Text.h"

#include <QPainter>

namespace {

const QString kBye = QStringLiteral("bye");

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

QFont SmallArial() { return QFont(QStringLiteral("Arial"), 7); }

// Top and left lines stop one pixel short, leaving the top right and bottom left corners to the
// light lines. The inner ring repeats this one pixel further in.
void SunkenEdge(QPainter& p, const QRect& r) {
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    p.setPen(kEdgeShadow);
    p.drawLine(l, t, rt - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(kEdgeHighlight);
    p.drawLine(l, b, rt, b);
    p.drawLine(rt, t, rt, b);
    p.setPen(kEdgeDark);
    p.drawLine(l + 1, t + 1, rt - 2, t + 1);
    p.drawLine(l + 1, t + 1, l + 1, b - 2);
    p.setPen(kEdgeLight);
    p.drawLine(l + 1, b - 1, rt - 1, b - 1);
    p.drawLine(rt - 1, t + 1, rt - 1, b - 1);
}

} // namespace

// Members are initialised in the order the class declares them: fonts, then their metrics, then
// the width measured with those metrics. Reordering the declarations would measure with a font not
// yet built.
TDrawLabelPainter::TDrawLabelPainter(const QFont& boxFont)
    : m_plain(Plain(boxFont)), m_bold(Bold(Plain(boxFont))), m_small(SmallArial()),
      m_plainMetrics(m_plain), m_boldMetrics(m_bold),
      m_wWidth(m_plainMetrics.horizontalAdvance(QLatin1Char('W'))) {}

// QRect built from two points includes both. For a 190 by 40 box and a "W" of 10, the upper cell
// spans x 174..187, y 2..19 and the lower y 20..37; its width of 14 is the Scorewidth, "W" plus 4.
QRect TDrawLabelPainter::ScoreCellRect(const TDrawLabel& box, int side) const {
    const int ch = box.Height, cw = box.Width;
    const int top = side == 0 ? 2 : ch / 2;
    const int bottom = side == 0 ? ch / 2 : ch - 2;
    return QRect(QPoint(cw - m_wWidth - 6, top), QPoint(cw - 2 - 1, bottom - 1)).translated(box.Left, box.Top);
}

void TDrawLabelPainter::PaintCell(QPainter& p, TDrawLabel& box, int side) const {
    box.SetScorewidthFromPaint(m_wWidth + 4);
    // The painter already stands at the box's corner, so the box position is taken off again.
    const QRect cell = ScoreCellRect(box, side).translated(-box.Left, -box.Top);
    p.fillRect(cell, box.BoxColor());
    p.setFont(m_bold);
    p.setPen(Qt::black);
    p.drawText(cell.adjusted(0, 2, 0, 2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QString::number(box.Legs(side)));
    p.setFont(m_plain);
    // The lower cell starts on the middle line's row and its fill wipes that part out, so the line
    // is drawn again. This matters when a cell is painted alone.
    p.drawLine(27, box.Height / 2, box.Width - 2, box.Height / 2);
}

void TDrawLabelPainter::PaintBoardColumn(QPainter& p, const TDrawLabel& box) const {
    const int ch = box.Height;
    const QRect column(QPoint(2, 2), QPoint(26, ch - 3));
    p.fillRect(column, box.BoardColumnDark() ? QColor(Qt::black) : ColorFromTColor(0xCFC6C1));
    p.setFont(m_small);
    p.setPen(Qt::white);
    if (!box.Time().isEmpty())
        p.drawText(QRect(QPoint(2, 2), QPoint(26, ch / 2 - 1)), Qt::AlignCenter | Qt::TextSingleLine, box.Time());
    if (!box.Board().isEmpty()) {
        // With a height of 40 a third is 12: "Board" starts at y 14 and the board text is aligned
        // to the bottom of y 24..37.
        const int third = (ch - 2) / 3;
        p.drawText(QRect(QPoint(2, third + 2), QPoint(26, ch - 3)), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("Board"));
        p.drawText(QRect(QPoint(2, third * 2), QPoint(26, ch - 3)), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                   box.Board());
    }
    p.setFont(m_plain);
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
    // The name areas run on beneath the score cells, which is why the cells are painted after the
    // names.
    const QRect halves[2] = {QRect(QPoint(3 + 26, 2), QPoint(cw - 3 - 1, ch / 2 - 1)),
                             QRect(QPoint(3 + 26, ch / 2), QPoint(cw - 3 - 1, ch - 2 - 1))};
    const Qt::Alignment align = (box.Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (int side = 0; side < 2; ++side) {
        const QString text = box.Player(side);
        if (text.isEmpty()) continue;
        const bool bye = text == kBye;
        // Measure and drawing must use the same font, or the cut would fall in the wrong place.
        // Only the exact text "bye" is bold.
        const QFontMetrics& fm = bye ? m_boldMetrics : m_plainMetrics;
        p.setFont(bye ? m_bold : m_plain);
        const QString shown = fm.horizontalAdvance(text) > halves[side].width()
                                  ? fm.elidedText(text, Qt::ElideRight, halves[side].width())
                                  : text;
        p.drawText(halves[side], int(align) | Qt::TextSingleLine, shown);
    }
    p.setFont(m_plain);
    // 4. the score cells
    PaintCell(p, box, 0);
    PaintCell(p, box, 1);
    // 5. the middle line and the line beside the board column
    p.setPen(Qt::black);
    p.drawLine(27, ch / 2, cw - 2, ch / 2);
    p.drawLine(27, 2, 27, ch - 2);
    // 6. board and time
    PaintBoardColumn(p, box);
    p.restore();
}

void TDrawLabelPainter::PaintScoreCell(QPainter& p, TDrawLabel& box, int side) const {
    p.save();
    p.translate(box.Left, box.Top);
    PaintCell(p, box, side);
    p.restore();
}
