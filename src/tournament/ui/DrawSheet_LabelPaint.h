#pragma once
// Painting of one match box: background by match and search state, sunken
// edge, the two names, the score cells, the lines and the board column. The
// fonts and their measures are prepared once per paint, so a sheet of 2047
// boxes paints without building a font per box.

#include "tournament/DrawSheet_Label.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

class QPainter;

class TDrawLabelPainter {
public:
    explicit TDrawLabelPainter(const QFont& boxFont);

    // Paints `box` at its sheet position; sets its Scorewidth.
    void Paint(QPainter& p, TDrawLabel& box) const;
    // One score cell alone (side 0 upper, 1 lower), as a change of legs does.
    void PaintScoreCell(QPainter& p, TDrawLabel& box, int side) const;
    // The sheet rectangle of a score cell.
    QRect ScoreCellRect(const TDrawLabel& box, int side) const;
    // Text width of "W" in the box font: the score cells and the hints use it.
    int WWidth() const { return m_wWidth; }

private:
    void PaintCell(QPainter& p, TDrawLabel& box, int side) const;
    void PaintBoardColumn(QPainter& p, const TDrawLabel& box) const;

    QFont m_plain, m_bold, m_small;
    QFontMetrics m_plainMetrics, m_boldMetrics;
    int m_wWidth = 0;
};
