#pragma once
// The cell texts, column widths and header texts that every round-robin grid
// keeps. The grids' rules fill them; the widgets paint them and the reports
// read them, so a group can be filled, played and printed without a window.

#include <QString>
#include <QStringList>
#include <vector>

class TRRGridCells {
public:
    virtual ~TRRGridCells() = default;

    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    // Keeps the texts of the cells that stay; new cells are empty.
    void SetColCount(int n);
    void SetRowCount(int n);

    // Empty outside the grid; writing outside the grid does nothing.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& text);

    // The cell as an integer: an empty cell, "-" or a text that is not a
    // whole number reads 0 ("+3" reads 3).
    int GetCellInt(int ACol, int ARow) const;
    void SetCellInt(int ACol, int ARow, int Value);

    int ColWidth(int ACol) const;
    void SetColWidth(int ACol, int width);
    int DefaultRowHeight() const { return m_defaultRowHeight; }

    // Header texts; assigning copies them and rewrites row 0 (emptied first).
    const QStringList& ColumnHeaders() const { return m_headers; }
    void SetColumnHeaders(const QStringList& headers);

    // Deletes row ARow (the rows below move up); RowCount falls by one.
    void DeleteRow(int ARow);
    // Moves row AFrom to ATo, the rows between shift by one.
    void MoveRow(int AFrom, int ATo);

protected:
    // Hooks for the widget that shows the cells.
    virtual void CellsChanged() {}
    virtual void LayoutChanged() {}

    int m_defaultRowHeight = 16;

private:
    void Resize();

    int m_cols = 0;
    int m_rows = 0;
    std::vector<QStringList> m_cells;  // [row][col]
    std::vector<int> m_widths;
    QStringList m_headers;
};
