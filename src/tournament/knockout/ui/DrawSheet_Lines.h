#pragma once
// Horizontal and vertical one-pixel lines drawn as filled rectangles: the
// solid fill is many times faster than a stroked line, and a sheet of 2047
// boxes draws some thirty thousand of them.

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace ksm {

// From x1 to x2 (both included) on row y.
inline void HLine(QPainter& p, int x1, int x2, int y, const QColor& c) {
    if (x2 < x1) std::swap(x1, x2);
    p.fillRect(x1, y, x2 - x1 + 1, 1, c);
}

// From y1 to y2 (both included) in column x.
inline void VLine(QPainter& p, int x, int y1, int y2, const QColor& c) {
    if (y2 < y1) std::swap(y1, y2);
    p.fillRect(x, y1, 1, y2 - y1 + 1, c);
}

} // namespace ksm
