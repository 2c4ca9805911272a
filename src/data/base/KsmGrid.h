#pragma once
// The program's one grid of cells, shared by the tournament and list windows
// and read by reports and writers (files: data/files/KsmGrid_Files.h, print:
// reports/reports_GridPrint.h). The widget that shows it is
// controls/KsmGridView.h; nothing here needs a widget.
//
// A cell holds a value (text or number), an attached integer, and optionally
// a check box with its state, a button (caption, size) and a hint. The grid
// has a header row, an optional footer row, column widths, hidden columns,
// one optional check-box column (every row gets a check box there), a
// numbered column, and sorts by one column or a list of columns: numbers
// compare as numbers, texts without case, and blank cells stay last in
// either direction. Rows are counted from 0 below the header.
//
// The list windows add: a hidden value per cell (a match id, a kind code)
// that moves with its row; merged cells (a range of cells shown as its first
// cell, whose text the model's DisplayRole gives for every cell of the range
// while EditRole keeps each cell's own value); band colours per cell, per
// row or alternating; section-header cells (bold on white to silver); row
// heights (18 by default) fitted to multi-line texts; a sort style per
// column (automatic, alphabetic, dates, numbers); and a wildcard filter on
// one column that puts the other rows aside until it is cleared.

#include "data/base/KsmSortInSteps.h"
#include "platform/KsmGridRoles.h"
#include "platform/KsmLargeBlock.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A cell. A list of a national federation holds a hundred thousand rows
// of ten cells or more, and each byte of a cell is memory the program takes
// anew at an opening: what few cells carry is kept apart and made when
// first set, in two parts: what a list sets on many rows (a hidden value, a
// button of a look of its own) and what is rare (a hint, a band colour, a
// merged range). A button whose caption and size other buttons of the grid
// share (a "+" on every row) is only the number of that look.
struct TKsmGridCell {
    struct TRare {
        QString Hint;
        QColor Color;          // band colour of the cell (invalid: none)
        // The first cell of a merged range holds its size; a covered cell
        // holds its distance back to that first cell (0, 0 when not covered).
        int MergeRows = 1;
        int MergeColumns = 1;
        int CoveredRows = 0;
        int CoveredColumns = 0;
    };
    struct TMore {
        QVariant HiddenValue;  // kept out of sight; moves with the row
        QString ButtonCaption;
        QSize ButtonSize;      // empty: the button fills the cell
        std::unique_ptr<TRare> Rare;
        TMore() = default;
        TMore(const TMore& other)
            : HiddenValue(other.HiddenValue), ButtonCaption(other.ButtonCaption), ButtonSize(other.ButtonSize),
              Rare(other.Rare ? std::make_unique<TRare>(*other.Rare) : nullptr) {}
    };

    QVariant Value;
    int Ints = 0;              // an integer the cell carries (an id, a count)
    // 0: no button; kOwnButton: a button of the cell's own look (More());
    // else the button look Button - 1 of the grid the cell is in.
    quint8 Button = 0;
    static constexpr quint8 kOwnButton = 255;
    // The flags share a byte: one more byte would make every cell of a
    // national list eight bytes larger.
    bool HasCheck : 1 = false;
    bool Checked : 1 = false;
    bool SectionHeader : 1 = false;
    // Value holds what the column's maker makes the value of, not yet made
    // (TKsmGridModel::SetColumnMaker).
    bool Unmade : 1 = false;

    TKsmGridCell() = default;
    TKsmGridCell(const TKsmGridCell& other) { *this = other; }
    TKsmGridCell& operator=(const TKsmGridCell& other) {
        if (this == &other) return *this;
        Value = other.Value;
        Ints = other.Ints;
        HasCheck = other.HasCheck;
        Checked = other.Checked;
        Button = other.Button;
        SectionHeader = other.SectionHeader;
        Unmade = other.Unmade;
        m_more = other.m_more ? std::make_unique<TMore>(*other.m_more) : nullptr;
        return *this;
    }
    TKsmGridCell(TKsmGridCell&&) noexcept = default;
    TKsmGridCell& operator=(TKsmGridCell&&) noexcept = default;

    // The parts as they are (defaults where none was set).
    const TMore& More() const {
        static const TMore none;
        return m_more ? *m_more : none;
    }
    const TRare& Rare() const {
        static const TRare none;
        return m_more && m_more->Rare ? *m_more->Rare : none;
    }
    // The parts to change, made on the first change.
    TMore& MoreToSet() {
        if (!m_more) m_more = std::make_unique<TMore>();
        return *m_more;
    }
    TRare& RareToSet() {
        TMore& more = MoreToSet();
        if (!more.Rare) more.Rare = std::make_unique<TRare>();
        return *more.Rare;
    }
    bool HasMore() const { return m_more != nullptr; }
    bool HasRare() const { return m_more && m_more->Rare; }

private:
    std::unique_ptr<TMore> m_more;
};

// How a column compares its cells when the grid sorts by it.
enum TKsmSortStyle {
    ssAutomatic,   // numbers as numbers (before texts), texts without case
    ssAlphabetic,  // every cell as text, without case ("10" before "9")
    ssDate,        // dates and date-times in the program's text forms; other texts after them
    ssNumeric,     // numbers; other texts after them (in both directions, before the blanks)
};

// The light cream of the list windows' bands.
inline QColor KsmBandColor() { return QColor(0xFF, 0xE8, 0xA3); }

// One key of a sort by several columns.
struct TKsmSortKey {
    int Column = 0;
    bool Ascending = true;
};

// The values of one key of a sort, one for each row, for rows not yet in a
// grid (TKsmGridModel::SortOrder).
struct TKsmSortValues {
    std::vector<QVariant> Values;
    TKsmSortStyle Style = ssAutomatic;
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
    // A fill or change of many cells in one go: while one lives the grid
    // sends no signal of its own, and when the outermost ends the views take
    // the whole grid once (a model reset) instead of row by row and cell by
    // cell. Nothing may paint a view of the grid meanwhile.
    class TBatch {
    public:
        explicit TBatch(TKsmGridModel& grid);
        ~TBatch();
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;

    private:
        TKsmGridModel& m_grid;
    };

    // Empties the grid and gives it `columns` columns, none checkable or hidden.
    void Reset(int columns);
    // Removes every row; columns, headers and widths stay.
    void ClearRows();
    void SetColumnCount(int columns);
    // Adds empty rows or removes rows from the end.
    void SetRowCount(int rows);
    // Room for `rows` rows made at once, before a long fill.
    void ReserveRows(int rows) { m_rows.Reserve(rows); }
    // The cells the grid holds memory for (its rows' and the room made for
    // more): a national list's cells are hundreds of megabytes.
    size_t CellRoom() const { return m_rows.Room(); }
    int RowCount() const { return m_rows.Count(); }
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

    // ---- values made when first read ------------------------------------------------
    // A long list shows a few dozen of its rows, and a text made for each of
    // a hundred thousand rows at an opening was a good part of its wait. A
    // column with a maker may hold, in place of a cell's value, what the
    // value is made of (SetCellSource): the maker makes it the first time
    // anything reads the cell (Cell, Text, data, a sort, a filter, a copy,
    // a print, a file) and the cell keeps it from then on, so every reader
    // sees the one value. An empty maker removes it; cells already holding
    // a source then keep it as their value.
    using TValueMaker = std::function<QVariant(const QVariant& source)>;
    void SetColumnMaker(int column, TValueMaker make);
    // The cell's value to be made of `source` by its column's maker when
    // first read (a column without one takes `source` as the value).
    void SetCellSource(int row, int column, const QVariant& source);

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

    // ---- hidden values ------------------------------------------------------------
    void SetHiddenValue(int row, int column, const QVariant& value);
    QVariant HiddenValue(int row, int column) const;

    // ---- merged cells -------------------------------------------------------------
    // Joins `columns` x `rows` cells from (row, column) into one cell that
    // shows the first cell's value; a range reaching past the grid is cut at
    // its edge, ranges it overlaps are split first. 1 x 1 splits.
    void MergeCells(int row, int column, int columns, int rows = 1);
    // Merges the cells from `column` to the end of the row.
    void MergeRowFrom(int row, int column);
    // Splits the range the cell belongs to.
    void SplitCells(int row, int column);
    // The cell belongs to a range of more than one cell.
    bool IsMerged(int row, int column) const;
    // The cell is inside a range but not its first cell.
    bool IsCovered(int row, int column) const;
    // The first cell of the cell's range (the cell itself when not merged):
    // x the column, y the row.
    QPoint MergeBase(int row, int column) const;
    // The size of the cell's range: width in columns, height in rows (1 x 1).
    QSize MergeSpan(int row, int column) const;
    bool AnyMerged() const;  // some cell is the first of a merged range
    // The text the grid shows for a cell: a cell inside a merged range shows
    // the text of the range's first cell.
    QString ShownText(int row, int column) const;

    // ---- bands and section headers ------------------------------------------------
    // The band colour of a cell (an invalid colour removes it).
    void SetCellColor(int row, int column, const QColor& color);
    QColor CellColor(int row, int column) const;
    // The colour on every cell of the row from `fromColumn` on.
    void SetRowColor(int row, const QColor& color, int fromColumn = 0);
    // Alternating rows: rows 0, 2, 4, ... (the first, third, ... below the
    // header) `odd`, the others `even`; invalid colours: no band.
    void SetBanding(const QColor& odd, const QColor& even = QColor());
    void SetSectionHeader(int row, int column, bool on = true);
    bool IsSectionHeader(int row, int column) const;
    // The row as one section header: `text` in column 0, merged over the width.
    void SetSectionRow(int row, const QString& text);

    // ---- row heights --------------------------------------------------------------
    // 18 unless set.
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    // The height of a row (the default unless set; 0 or less resets it).
    void SetRowHeight(int row, int height);
    int RowHeight(int row) const;
    // Fits the row to its tallest cell: the lines of its text (line breaks,
    // and words wrapped to the cell's width less 6 pixels in `font`) times
    // the default height. Answers the height.
    int FitRowHeight(int row, const QFont& font);
    // The text lines the row's height holds: (height + 2) / the default height.
    int RowLines(int row) const;

    // ---- sorting ----------------------------------------------------------------
    void SetSortStyle(int column, TKsmSortStyle style);
    TKsmSortStyle SortStyle(int column) const;
    // A text or value read as a date ("dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy",
    // each optionally with a time; QDate and QDateTime values).
    static std::optional<QDateTime> ReadDate(const QVariant& value);
    // Two cell values compared in a style (blanks are the caller's): < 0, 0, > 0.
    static int CompareAs(TKsmSortStyle style, const QVariant& a, const QVariant& b);
    void Sort(int column, bool ascending);
    void Sort(const QList<TKsmSortKey>& keys);
    // The order Sort gives rows whose cells under its keys hold `keys`'
    // values: the rows' positions, the first row's first. Each cell is read
    // once (as a number, a date or a text) and the rows are then put in
    // order in steps told to `steps`, so that a list of many rows can be
    // ordered before it is made while the program paints.
    static std::vector<int> SortOrder(const std::vector<TKsmSortValues>& keys, const TSortSteps& steps = {});
    // The column of the last sort by one column (-1: none) and its direction.
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    // The order of two cell values as the sort compares them (blanks are the
    // caller's: see Sort): < 0, 0, > 0.
    static int CompareValues(const QVariant& a, const QVariant& b);

    // ---- wildcard filter ------------------------------------------------------------
    // Keeps the rows whose shown text in `column` matches `pattern` ("*" any
    // run of characters, "?" one; case ignored; an empty pattern or "*" keeps
    // every row) and puts the others aside. A filter set while one is active
    // starts from every row. Answers the rows kept.
    int SetFilter(int column, const QString& pattern);
    // Puts the rows set aside back at their places.
    void ClearFilter();
    bool FilterActive() const { return m_filterColumn >= 0; }
    int FilterColumn() const { return m_filterColumn; }
    QString FilterPattern() const { return m_filterPattern; }
    // The row's index in the unfiltered grid (the row itself when no filter
    // is active; -1 for a row added while the filter is).
    int RealRow(int row) const;
    // Rows shown and rows set aside.
    int AllRowCount() const { return RowCount() + m_aside.Count(); }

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
    // The cell and its style looked up once for all the roles asked together
    // (a delegate asks seven for each cell it paints or measures).
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // GridColumnWidthRole (a view's fitted widths written back).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // The rows' cells in one block, row after row, each row's height and
    // place before a filter beside them: a national federation's list is a
    // hundred thousand rows, and a block of its own for each row cost an
    // allocation apiece and scattered the cells over the heap.
    class TRows {
    public:
        struct TInfo {
            int Height = 0;  // 0: the default
            int Real = -1;   // index before the filter set the other rows aside
        };
        int Count() const { return int(m_info.size()); }
        int Columns() const { return m_columns; }
        // Gives every row `columns` cells, keeping those that fit.
        void SetColumns(int columns);
        TKsmGridCell& At(int row, int column) { return m_cells[size_t(row) * size_t(m_columns) + size_t(column)]; }
        const TKsmGridCell& At(int row, int column) const {
            return m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
        }
        TInfo& Info(int row) { return m_info[size_t(row)]; }
        const TInfo& Info(int row) const { return m_info[size_t(row)]; }
        void Reserve(int rows);
        size_t Room() const { return m_cells.capacity(); }
        // Removes every row and gives their memory back.
        void Clear();
        // Adds rows of empty cells at the end or removes rows from the end.
        void Resize(int rows);
        // A row of empty cells before `row` (at the end for Count()).
        void InsertEmpty(int row);
        void Erase(int row);
        // Row `from` becomes row `to`.
        void Move(int from, int to);
        // Row i becomes what row order[i] was.
        void Permute(const std::vector<int>& order);
        // Row `row` of `from` (as many columns) moved to the end of these rows.
        void AppendMoved(TRows& from, int row);

    private:
        int m_columns = 0;
        std::vector<TKsmGridCell, ksm::LargeBlockAllocator<TKsmGridCell>> m_cells;
        std::vector<TInfo> m_info;
    };
    // Gives a new row what every row has (the check box of the check column).
    void PrepareNewRow(int row);
    // The buttons' looks the cells share.
    struct TButtonLook {
        QString Caption;
        QSize Size;
    };
    // Sets the cell's button: a shared look, or its own when the grid holds
    // as many looks as a cell can name.
    void SetButtonLook(TKsmGridCell& cell, const QString& caption, const QSize& size);
    // The cell's button look (an empty caption and size for none).
    TButtonLook ButtonLookOf(const TKsmGridCell& cell) const;
    // Drops covered marks whose range no longer holds them (after rows moved).
    void RepairMerges();
    // Tells the view that spans or heights of rows changed.
    void RowsShapeChanged(int first, int last);
    void AllRowsChanged();
    const TKsmGridCell* At(int row, int column) const;
    TKsmGridCell* At(int row, int column);
    // The cell's value, made first when it holds a source.
    const QVariant& ValueOf(const TKsmGridCell& cell, int column) const;
    void CellChanged(int row, int column, int role);

    int m_columns = 0;
    int m_checkColumn = -1;
    QSet<int> m_hidden;
    QStringList m_headers;
    QStringList m_footer;
    QList<int> m_widths;
    QList<Qt::Alignment> m_alignments;
    TRows m_rows;
    std::vector<TButtonLook> m_buttonLooks;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QList<TKsmSortStyle> m_sortStyles;
    std::vector<TValueMaker> m_makers;  // by column
    int m_defaultRowHeight = 18;
    QColor m_bandOdd;
    QColor m_bandEven;
    int m_filterColumn = -1;
    QString m_filterPattern;
    TRows m_aside;  // rows the filter put aside, with their Real index
    int m_batches = 0;         // TBatch objects alive
    bool m_blockedBefore = false;
};
