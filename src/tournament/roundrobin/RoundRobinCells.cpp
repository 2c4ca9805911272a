/*
 * Keeps a grid of texts as one string list per row, with a width per column, and calls virtual
 * hooks so that a derived widget can follow the changes. Changes of size go through one resizing
 * step, which keeps each row exactly as long as the column count; the bounds checks elsewhere rely
 * on that.
 */
#include "tournament/roundrobin/RoundRobinCells.h"

#include <algorithm>

void TRRGridCells::SetColCount(int n) {
    m_cols = std::max(0, n);
    Resize();
}

void TRRGridCells::SetRowCount(int n) {
    m_rows = std::max(0, n);
    Resize();
}

void TRRGridCells::Resize() {
    m_cells.resize(static_cast<size_t>(m_rows));
    for (QStringList& row : m_cells) {
        while (row.size() > m_cols)
            row.removeLast();
        while (row.size() < m_cols)
            row.append(QString());
    }
    // The 64 applies to added columns only; widths set earlier survive unless their column is cut
    // off.
    m_widths.resize(static_cast<size_t>(m_cols), 64);
    LayoutChanged();
}

QString TRRGridCells::Cells(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= m_cols || ARow >= m_rows) return {};
    return m_cells[static_cast<size_t>(ARow)][ACol];
}

void TRRGridCells::SetCells(int ACol, int ARow, const QString& text) {
    if (ACol < 0 || ARow < 0 || ACol >= m_cols || ARow >= m_rows) return;
    m_cells[static_cast<size_t>(ARow)][ACol] = text;
    CellsChanged();
}

int TRRGridCells::GetCellInt(int ACol, int ARow) const {
    bool ok = false;
    const int v = Cells(ACol, ARow).trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TRRGridCells::SetCellInt(int ACol, int ARow, int Value) { SetCells(ACol, ARow, QString::number(Value)); }

int TRRGridCells::ColWidth(int ACol) const {
    return (ACol >= 0 && ACol < m_cols) ? m_widths[static_cast<size_t>(ACol)] : 0;
}

void TRRGridCells::SetColWidth(int ACol, int width) {
    if (ACol < 0 || ACol >= m_cols) return;
    m_widths[static_cast<size_t>(ACol)] = width;
    LayoutChanged();
}

void TRRGridCells::SetColumnHeaders(const QStringList& headers) {
    m_headers = headers;
    if (m_rows == 0) return;
    // Written straight into row 0, so the hook fires once instead of once per cell; columns beyond
    // the list are emptied.
    for (int c = 0; c < m_cols; ++c)
        m_cells[0][c] = c < headers.size() ? headers[c] : QString();
    CellsChanged();
}

void TRRGridCells::DeleteRow(int ARow) {
    if (ARow < 0 || ARow >= m_rows) return;
    m_cells.erase(m_cells.begin() + ARow);
    --m_rows;
    LayoutChanged();
}

// ATo is the position after the removal: with rows A B C D, moving 0 to 2 leaves B C D, then
// inserts A at 2 for B C A D.
void TRRGridCells::MoveRow(int AFrom, int ATo) {
    if (AFrom < 0 || ATo < 0 || AFrom >= m_rows || ATo >= m_rows || AFrom == ATo) return;
    QStringList row = m_cells[static_cast<size_t>(AFrom)];
    m_cells.erase(m_cells.begin() + AFrom);
    m_cells.insert(m_cells.begin() + ATo, row);
    CellsChanged();
}
