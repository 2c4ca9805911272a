#pragma once
// Painting shared by the round-robin grids: the white-to-silver gradient of
// header and diagonal cells, and the colours every grid uses.

#include <QAbstractTableModel>
#include <QColor>
#include <QRect>

#include <functional>

class QPainter;
class TRRGridCells;

// The cells of a round-robin grid as a table model: sizes and texts come
// from the grid's cell store, which the function gives.
class TRRCellsModel : public QAbstractTableModel {
public:
    TRRCellsModel(QObject* parent, std::function<const TRRGridCells&()> cells)
        : QAbstractTableModel(parent), m_cells(std::move(cells)) {}
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& idx, int role) const override;
    // Tells the view that every cell may have changed.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    std::function<const TRRGridCells&()> m_cells;
};

namespace rrpaint {

// Odd (cross table) or even (standings, order of play) data rows.
inline QColor StripeColor() { return QColor(0xE8, 0xF8, 0xF4); }
inline QColor Silver() { return QColor(0xC0, 0xC0, 0xC0); }
inline QColor Navy() { return QColor(0, 0, 0x80); }
inline QColor SlotNumberColor() { return QColor(0xFF, 0, 0); }
// Background of played matches in the order of play.
inline QColor DefaultPlayedColor() { return QColor(255, 240, 189); }

// Fills rect from colour1 to colour2 in `bands` stripes (0 counts as 1),
// left to right when horizontal, else top to bottom. Each channel of band n
// is colour1's plus round(n x difference / bands), halves to even; a band is
// round(extent / bands) + 1 pixels wide at round(n x extent / bands). An
// invalid colour2 fills the rect with colour1.
void DrawGradient(QPainter& p, const QColor& colour1, const QColor& colour2, bool horizontal, const QRect& rect,
                  int bands);

// The gradient of header cells (on the rect enlarged by one pixel) and of
// the cross table's diagonal: white to silver, 32 bands, top to bottom.
void DrawCellGradient(QPainter& p, const QRect& rect);

}  // namespace rrpaint
