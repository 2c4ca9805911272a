/*
 * Places items from left to right and starts a new row when the next one does not fit. doLayout()
 * serves setGeometry(), which moves the items, and heightForWidth() and rowsForWidth(), which only
 * measure, so both uses break rows by the same rule. Empty items, such as hidden widgets, take
 * neither room nor a gap.
 */
#include "controls/KsmFlowLayout.h"

#include <QWidget>

#include <algorithm>

KsmFlowLayout::KsmFlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

// The layout owns its items; takeAt(0) returns null once the list is empty, which ends the loop.
KsmFlowLayout::~KsmFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void KsmFlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

int KsmFlowLayout::count() const { return int(m_items.size()); }

QLayoutItem* KsmFlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* KsmFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations KsmFlowLayout::expandingDirections() const { return {}; }

bool KsmFlowLayout::hasHeightForWidth() const { return true; }

// The height of 0 does no harm, since rows break by width alone.
int KsmFlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), false); }

QSize KsmFlowLayout::minimumSize() const {
    // As narrow as the widest item: everything else wraps.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize KsmFlowLayout::sizeHint() const {
    // One row of everything.
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    width += std::max(0, shown - 1) * spacing();
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void KsmFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int KsmFlowLayout::rowsForWidth(int width) const {
    int rows = 1;
    doLayout(QRect(0, 0, width, 0), false, &rows);
    return rows;
}

int KsmFlowLayout::doLayout(const QRect& rect, bool apply, int* rows) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int gap = std::max(0, spacing());
    // First the rows: which items go together.
    struct Row {
        int first, last, height;
    };
    QList<Row> lines;
    int x = area.x(), rowHeight = 0, first = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        const QLayoutItem* item = m_items.at(i);
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
        // QRect::right() is one less than the true edge, hence the + 1: at x = 60 an item 40 wide
        // still fits an area of 100. The test on first lets an item wider than the area have a row
        // of its own instead of leaving an empty one before it.
        if (first >= 0 && x + hint.width() > area.right() + 1) {
            lines.append({first, i - 1, rowHeight});
            x = area.x();
            rowHeight = 0;
            first = -1;
        }
        if (first < 0) first = i;
        x += hint.width() + gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The last row is still open when the items run out.
    if (first >= 0) lines.append({first, int(m_items.size()) - 1, rowHeight});
    // A layout with nothing to show counts as one row.
    if (rows) *rows = std::max<int>(1, int(lines.size()));

    int y = area.y();
    for (int r = 0; r < lines.size(); ++r) {
        const Row& line = lines.at(r);
        if (apply) {
            int left = area.x();
            for (int i = line.first; i <= line.last; ++i) {
                QLayoutItem* item = m_items.at(i);
                if (item->isEmpty()) continue;
                const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
                // Lower items are centred in their row: 20 in a row of 30 starts 5 down.
                item->setGeometry(QRect(QPoint(left, y + (line.height - hint.height()) / 2), hint));
                left += hint.width() + gap;
            }
        }
        // The gap stands between rows only: two rows of 20 with a gap of 6 make 46.
        y += line.height + (r + 1 < lines.size() ? gap : 0);
    }
    return y - area.y() + m.top() + m.bottom();
}
