#pragma once
// Scroll bars drawn in bands of 32 pixels along their length, each band by
// the application's own style into a picture of its own, so they look the
// same. The raster engine hands a fill of about 96 spans or more to its
// thread pool and waits for it: a bar's tall fill is one span a row, its
// lines along the bar are one span a pixel, and the outline of its groove
// two or more a row (bands of 64 still made a wait each). For a bar a few
// pixels across that hand-over costs more than the fill, and on a busy
// machine each wait lasts as long as the system takes to give a pool
// thread its turn, many times a paint.

#include <functional>

class QAbstractScrollArea;
class QPainter;
class QStyleOptionComplex;

namespace ksm {

// Paints the scroll bar of `option` on `painter` band by band: `draw`
// paints the whole bar on the painter it is given, once a band, into a
// picture of that band.
void PaintScrollBarInBands(const QStyleOptionComplex* option, QPainter* painter,
                           const std::function<void(QPainter*)>& draw);

// Both of the area's bars are drawn in bands from now on. The style doing
// it is the area's child, made after the bars, so it outlives them.
void DrawScrollBarsInBands(QAbstractScrollArea* area);

} // namespace ksm
