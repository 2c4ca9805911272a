#pragma once
// The program's one grid of cells, shared by the tournament and list windows
// and read by reports and writers (files: data/files/KsmGrid_Files.h, print:
// data/files/KsmGrid_Print.h). The widget that shows it is
// controls/KsmGridView.h; nothing here needs a widget.
//
// A cell holds a value (text or number), an attached integer, and optionally
// a check box with its state, a button (caption, size) and a hint. The grid
// has a header row, an optional footer row, column widths, hidden columns,
// one optional check-box column (every row gets a check box there), a
// numbered column, and sorts by one column or a list of columns: numbers
// compare as numbers, texts without case, and blank cells stay last in
// either direction. Rows are counted from 0 below the header.

#include "platform/KsmGridRoles.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

struct TKsmGridCell {
    QVariant Value;
    int Ints = 0;              // an integer the cell carries (an id, a count)
    bool HasCheck = false;
    bool Checked = false;
    bool HasButton = false;
    QString ButtonCaption;
    QSize ButtonSize;          // empty: the button fills the cell
    QString Hint;
};

// One key of a sort by several columns.
struct TKsmSortKey {
    int Column = 0;
    bool Ascending = true;
};

// How a cell is drawn; unset members keep the grid's defaults.
struct TKsmCellStyle {
    std::optional<QColor> Background;
    std::optional<QColor> Foreground;
    std::optional<QFont> Font;
    std::optional<Qt::Alignment> Alignment;
};

class TKsmGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TKsmGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // ---- shape ------------------------------------------------------------------
    // Empties the grid and gives it `columns` columns, none checkable or hidden.
    void Reset(int columns);
    // Removes every row; columns, headers and widths stay.
    void ClearRows();
    void SetColumnCount(int columns);
    // Adds empty rows or removes rows from the end.
    void SetRowCount(int rows);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return m_columns; }

    void SetHeaders(const QStringList& headers);
    QString Header(int column) const;
    QStringList Headers() const { return m_headers; }
    // The footer row (none until set; an empty list removes it).
    void SetFooter(const QStringList& footer) { m_footer = footer; }
    bool HasFooter() const { return !m_footer.isEmpty(); }
    QString Footer(int column) const;

    void SetColumnWidth(int column, int width);
    // 64 unless set.
    int ColumnWidth(int column) const;
    void SetColumnHidden(int column, bool hidden);
    bool IsColumnHidden(int column) const { return m_hidden.contains(column); }
    // Every row, now and later, has a check box in `column` (-1: none).
    void SetCheckColumn(int column);
    int CheckColumn() const { return m_checkColumn; }

    // ---- rows -------------------------------------------------------------------
    // Appends a row; cells beyond the column count are dropped, missing ones empty.
    void AppendRow(const QVariantList& cells);
    // Inserts a row of empty cells (but the check box of the check column) before
    // `row`; a row at or past the end appends.
    void InsertRow(int row, const QVariantList& cells = {});
    void RemoveRow(int row);
    // Moves row `from` so that it becomes row `to`.
    void MoveRow(int from, int to);
    // Row `from` of `source` copied whole (values, integers, check boxes, buttons)
    // over row `to` of this grid.
    void CopyRow(const TKsmGridModel& source, int from, int to);

    // ---- cells ------------------------------------------------------------------
    // The value of a cell; invalid outside the grid.
    QVariant Cell(int row, int column) const;
    QString Text(int row, int column) const { return Cell(row, column).toString(); }
    void SetCell(int row, int column, const QVariant& value);
    int Ints(int row, int column) const;
    void SetInts(int row, int column, int value);
    // Empties every cell (values, integers and check states), keeping the rows
    // and the check boxes and buttons they hold.
    void ClearCells();

    void AddCheckBox(int row, int column, bool checked);
    void RemoveCheckBox(int row, int column);
    bool HasCheckBox(int row, int column) const;
    bool IsChecked(int row, int column) const;
    void SetChecked(int row, int column, bool checked);
    // The check box of the check column.
    bool IsChecked(int row) const { return IsChecked(row, m_checkColumn); }
    void SetChecked(int row, bool checked) { SetChecked(row, m_checkColumn, checked); }

    void AddButton(int row, int column, const QString& caption, const QSize& size = {});
    void RemoveButton(int row, int column);
    bool HasButton(int row, int column) const;
    QString ButtonCaption(int row, int column) const;

    void SetHint(int row, int column, const QString& hint);
    QString Hint(int row, int column) const;

    // Writes 1, 2, 3, ... (from `first`) into `column` of every row.
    void NumberColumn(int column, int first = 1);

    // ---- sorting ----------------------------------------------------------------
    void Sort(int column, bool ascending);
    void Sort(const QList<TKsmSortKey>& keys);
    // The column of the last sort by one column (-1: none) and its direction.
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    // The order of two cell values as the sort compares them (blanks are the
    // caller's: see Sort): < 0, 0, > 0.
    static int CompareValues(const QVariant& a, const QVariant& b);

    // ---- look -------------------------------------------------------------------
    // Asked for every cell the view or a print draws.
    std::function<TKsmCellStyle(int row, int column)> OnCellStyle;
    TKsmCellStyle CellStyle(int row, int column) const;
    // The alignment of a column unless OnCellStyle says otherwise.
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment ColumnAlignment(int column) const;

    // ---- QAbstractTableModel ------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    using Row = std::vector<TKsmGridCell>;
    Row NewRow() const;
    const TKsmGridCell* At(int row, int column) const;
    TKsmGridCell* At(int row, int column);
    void CellChanged(int row, int column, int role);

    int m_columns = 0;
    int m_checkColumn = -1;
    QSet<int> m_hidden;
    QStringList m_headers;
    QStringList m_footer;
    QList<int> m_widths;
    QList<Qt::Alignment> m_alignments;
    std::vector<Row> m_rows;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
