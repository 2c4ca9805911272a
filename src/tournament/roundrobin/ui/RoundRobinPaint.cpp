/*
 * Paints colour gradients as runs of solid bands and answers a table view's questions from a
 * grid's cell store. The model keeps no texts of its own: sizes and texts come through m_cells at
 * each call, so the store must exist whenever a view may ask.
 */
#include "tournament/roundrobin/ui/RoundRobinPaint.h"

#include "tournament/roundrobin/RoundRobinCells.h"

#include "platform/KsmRound.h"

#include <QPainter>

namespace rrpaint {

namespace {
int Round(double x) { return static_cast<int>(ksm::RoundHalfEven(x)); }
}  // namespace

void DrawGradient(QPainter& p, const QColor& colour1, const QColor& colour2, bool horizontal, const QRect& rect,
                  int bands) {
    if (!colour2.isValid()) {
        p.fillRect(rect, colour1);
        return;
    }
    const int n = bands <= 0 ? 1 : bands;
    const int extent = horizontal ? rect.width() : rect.height();
    const int dr = colour2.red() - colour1.red();
    const int dg = colour2.green() - colour1.green();
    const int db = colour2.blue() - colour1.blue();
    // The extra pixel makes neighbouring bands overlap, so rounded starts leave no gap, and the
    // clipping below trims the last band. With 20 pixels in 32 bands the size is round(0.625) + 1
    // = 2, and band 31 starts at 19.
    const int size = Round(double(extent) / n) + 1;
    for (int i = 0; i < n; ++i) {
        const QColor c(colour1.red() + Round(double(i) * dr / n), colour1.green() + Round(double(i) * dg / n),
                       colour1.blue() + Round(double(i) * db / n));
        const int at = Round(double(i) * extent / n);
        const QRect band = horizontal ? QRect(rect.left() + at, rect.top(), size, rect.height())
                                      : QRect(rect.left(), rect.top() + at, rect.width(), size);
        p.fillRect(band.intersected(rect), c);
    }
}

void DrawCellGradient(QPainter& p, const QRect& rect) { DrawGradient(p, Qt::white, Silver(), false, rect, 32); }

}  // namespace rrpaint

int TRRCellsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cells().RowCount(); }

int TRRCellsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cells().ColCount();
}

QVariant TRRCellsModel::data(const QModelIndex& idx, int role) const {
    if (role != Qt::DisplayRole || !idx.isValid()) return {};
    return m_cells().Cells(idx.column(), idx.row());
}
