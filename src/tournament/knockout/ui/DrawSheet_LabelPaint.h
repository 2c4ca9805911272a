#pragma once
// Painting of one match box: background by match and search state, sunken
// edge, the two names, the score cells, the lines and the board column. The
// fonts and their measures are prepared once, and each text is laid out once
// and kept (boards, times, legs and names repeat from paint to paint), so a
// sheet of 2047 boxes paints without shaping the same text again.

#include "tournament/knockout/DrawSheet_Label.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QStaticText>

class QPainter;

class TDrawLabelPainter {
public:
    explicit TDrawLabelPainter(const QFont& boxFont);

    // Paints `box` at its sheet position; sets its Scorewidth.
    void Paint(QPainter& p, TDrawLabel& box) const;
    // The sheet rectangle of a score cell.
    QRect ScoreCellRect(const TDrawLabel& box, int side) const;
    // Text width of "W" in the box font: the score cells and the hints use it.
    int WWidth() const { return m_wWidth; }

private:
    // A laid-out text kept per font; the cache is emptied when it grows past
    // a few sheets' worth of texts.
    struct TextCache {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, QStaticText> texts;
    };
    void DrawText(QPainter& p, TextCache& cache, const QRect& r, Qt::Alignment align, const QString& text,
                  const QString& key) const;
    void DrawText(QPainter& p, TextCache& cache, const QRect& r, Qt::Alignment align, const QString& text) const {
        DrawText(p, cache, r, align, text, text);
    }
    void PaintCell(QPainter& p, TDrawLabel& box, int side) const;
    void PaintBoardColumn(QPainter& p, const TDrawLabel& box) const;

    mutable TextCache m_plain, m_bold, m_small;
    int m_wWidth = 0;
};
