#pragma once
// Whether a text is shown whole where a person reads it: a cell of a view,
// a label, a button. Measured with the font the text is drawn in, so a cut
// ("Chloé ...", "1…", "nment") fails the test that shows the window.

#include <QAbstractItemView>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>

namespace fits {

// Pixels a view's cell needs for its text: the text in the cell's font and
// the margins the style keeps on both sides.
inline int CellNeed(const QAbstractItemView* view, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics fm(font.isValid() ? font.value<QFont>() : view->font());
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * margin;
}

// The cell's text fits the width of its column (merged cells aside), less
// the pixel of the grid line where the table draws one.
inline bool CellFits(const QTableView* view, const QModelIndex& index) {
    return view->columnWidth(index.column()) - (view->showGrid() ? 1 : 0) >= CellNeed(view, index);
}

// A column's header text fits its section.
inline bool HeaderFits(const QTableView* view, int column) {
    const QHeaderView* h = view->horizontalHeader();
    return h->sectionSize(column) >= h->sectionSizeHint(column);
}

// A label shows its whole text on one line.
inline bool LabelFits(const QLabel* label) {
    return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

// A button is at least as wide as its caption needs.
inline bool ButtonFits(const QAbstractButton* button) { return button->width() >= button->sizeHint().width(); }

// With KSM_GRAB_DIR set, the window as it is shown goes into that folder as
// "<name>.png", for a person to look at.
inline void SaveShot(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("KSM_GRAB_DIR");
    if (dir.isEmpty() || !window) return;
    window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

}  // namespace fits
