/*
 * Stores a grid's cells and serves them to Qt's views. TRows keeps the cells row after row in one
 * block, with each row's info beside it, and the model brackets changes of shape with Qt's begin
 * and end calls. A cell may hold a source that its column's maker turns into the value on first
 * reading. Merges are stored as offsets in the cells themselves, so RepairMerges has to follow a
 * reordering of rows. Sorting turns each key into whole numbers and permutes the rows once; a
 * filter moves the rows that do not match into m_aside until ClearFilter weaves them back.
 */
#include "data/base/KsmGrid.h"

#include "data/base/KsmNameOrder.h"

#include <QFontMetrics>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// Also what ColumnWidth answers for a column without an entry, so filling m_widths up with it
// changes no width.
constexpr int kDefaultColumnWidth = 64;

QString NameAt(const QStringList& list, int index) {
    return index >= 0 && index < list.size() ? list[index] : QString();
}

// A text of spaces is blank, while the number 0 is not, since its text is "0".
bool IsBlank(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A value read as a number: numeric variants, and texts that are a whole
// number or a decimal with a point (the files the grids read back). "NaN"
// and "Inf" (a team's short name) are texts, and no value is a number that
// is none: a number equal to every other would leave the sort without an
// order.
std::optional<double> AsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // An infinite number held as a number passes, as it still has a place in the order; only
        // texts are held to isfinite below.
        if (std::isnan(d)) return std::nullopt;
        return d;
    }
    default:
        break;
    }
    bool ok = false;
    // QString converts by the C locale whatever the user's language: "1.5" is a number, "1,5"
    // stays a text, and "1e3" reads as 1000.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok && std::isfinite(d)) return d;
    return std::nullopt;
}

} // namespace

// ---- shape --------------------------------------------------------------------------

void TKsmGridModel::TRows::SetColumns(int columns) {
    columns = std::max(columns, 0);
    if (columns == m_columns) return;
    if (m_info.empty()) {
        m_cells.clear();
        m_columns = columns;
        return;
    }
    // The place of a cell depends on the column count, so a new count moves the cells to a new
    // block: from 3 to 4 columns, row 2, column 1 goes from place 7 to place 9. m_columns changes
    // only after the loop, because At() has to read the old layout there.
    decltype(m_cells) cells(m_info.size() * size_t(columns));
    const int kept = std::min(columns, m_columns);
    for (size_t r = 0; r < m_info.size(); ++r)
        for (int c = 0; c < kept; ++c) cells[r * size_t(columns) + size_t(c)] = std::move(At(int(r), c));
    m_cells = std::move(cells);
    m_columns = columns;
}

void TKsmGridModel::TRows::Reserve(int rows) {
    rows = std::max(rows, 0);
    // Reckoned with the present column count, so SetColumns comes first, as in ClearFilter.
    m_cells.reserve(size_t(rows) * size_t(m_columns));
    m_info.reserve(size_t(rows));
}

void TKsmGridModel::TRows::Clear() {
    // A list refilled smaller (another category, a filter) must not keep
    // the block of the largest list it ever held.
    decltype(m_cells)().swap(m_cells);
    std::vector<TInfo>().swap(m_info);
}

void TKsmGridModel::TRows::Resize(int rows) {
    rows = std::max(rows, 0);
    m_cells.resize(size_t(rows) * size_t(m_columns));
    m_info.resize(size_t(rows));
}

// Opens a row of default cells and default info. Expects a row from 0 to Count(); InsertRow clamps
// it beforehand.
void TKsmGridModel::TRows::InsertEmpty(int row) {
    const size_t at = size_t(row) * size_t(m_columns);
    if (row >= Count()) m_cells.resize(m_cells.size() + size_t(m_columns));
    else m_cells.insert(m_cells.begin() + long(at), size_t(m_columns), TKsmGridCell());
    m_info.insert(m_info.begin() + row, TInfo());
}

void TKsmGridModel::TRows::Erase(int row) {
    const auto first = m_cells.begin() + long(size_t(row) * size_t(m_columns));
    m_cells.erase(first, first + m_columns);
    m_info.erase(m_info.begin() + row);
}

// Rotates the span between the two places, so the rows in between shift by one. In A B C D E,
// moving row 1 to 3 gives A C D B E, and moving row 3 to 1 gives A D B C E.
void TKsmGridModel::TRows::Move(int from, int to) {
    const auto cellsOf = [this](int row) { return m_cells.begin() + long(size_t(row) * size_t(m_columns)); };
    if (from < to) {
        std::rotate(cellsOf(from), cellsOf(from + 1), cellsOf(to + 1));
        std::rotate(m_info.begin() + from, m_info.begin() + from + 1, m_info.begin() + to + 1);
    } else if (to < from) {
        std::rotate(cellsOf(to), cellsOf(from), cellsOf(from + 1));
        std::rotate(m_info.begin() + to, m_info.begin() + from, m_info.begin() + from + 1);
    }
}

// order[i] is the old row that comes to place i, and each row number must occur exactly once. With
// {2, 0, 1}, row 0 is held aside, place 0 takes row 2, place 2 takes row 1, and place 1 takes the
// held row.
void TKsmGridModel::TRows::Permute(const std::vector<int>& order) {
    // In place, cycle by cycle, with one row held aside: a second block of a
    // national list's cells would be as much memory again.
    std::vector<bool> done(order.size());
    std::vector<TKsmGridCell> held(static_cast<size_t>(m_columns));
    for (size_t start = 0; start < order.size(); ++start) {
        // A row met in an earlier cycle is already in its place, and starting from it again would
        // move the cycle a second time. A row that stays where it is needs no move.
        if (done[start] || order[start] == int(start)) continue;
        for (int c = 0; c < m_columns; ++c) held[size_t(c)] = std::move(At(int(start), c));
        const TInfo heldInfo = m_info[start];
        size_t at = start;
        for (;;) {
            done[at] = true;
            const size_t next = size_t(order[at]);
            if (next == start) {
                for (int c = 0; c < m_columns; ++c) At(int(at), c) = std::move(held[size_t(c)]);
                m_info[at] = heldInfo;
                break;
            }
            for (int c = 0; c < m_columns; ++c) At(int(at), c) = std::move(At(int(next), c));
            m_info[at] = m_info[next];
            at = next;
        }
    }
}

// Takes the cells out of the other store but leaves the emptied row standing there, so the caller
// has to drop that store afterwards, as SetFilter and ClearFilter do. Both stores need the same
// column count.
void TKsmGridModel::TRows::AppendMoved(TRows& from, int row) {
    for (int c = 0; c < m_columns; ++c) m_cells.push_back(std::move(from.At(row, c)));
    m_info.push_back(from.Info(row));
}


// Batches may nest: the outermost one blocks the signals and remembers whether they were blocked
// before, and the last to end restores that state.
TKsmGridModel::TBatch::TBatch(TKsmGridModel& grid) : m_grid(grid) {
    if (m_grid.m_batches++ == 0) m_grid.m_blockedBefore = m_grid.blockSignals(true);
}

TKsmGridModel::TBatch::~TBatch() {
    if (--m_grid.m_batches > 0) return;
    m_grid.blockSignals(m_grid.m_blockedBefore);
    // Sent after the block is lifted, since the views would not hear it otherwise. They get one
    // reset in place of the single signals held back, and with it lose their persistent indexes,
    // which may point at rows that have since moved.
    m_grid.beginResetModel();
    m_grid.endResetModel();
}

// Takes the grid back to an empty one with the given columns, without headers, widths, makers,
// styles, filter or sort mark. The default row height and the OnCellStyle hook are left as they
// were.
void TKsmGridModel::Reset(int columns) {
    beginResetModel();
    // Emptied before SetColumns, which then only notes the new count instead of moving cells that
    // are about to go.
    m_rows.Clear();
    m_columns = std::max(columns, 0);
    m_rows.SetColumns(m_columns);
    m_checkColumn = -1;
    m_hidden.clear();
    m_headers.clear();
    m_footer.clear();
    m_widths.clear();
    m_alignments.clear();
    m_sortColumn = -1;
    m_sortAscending = true;
    m_sortStyles.clear();
    m_makers.clear();
    m_bandOdd = m_bandEven = QColor();
    m_filterColumn = -1;
    m_filterPattern.clear();
    m_aside.Clear();
    m_aside.SetColumns(m_columns);
    m_buttonLooks.clear();
    endResetModel();
}

void TKsmGridModel::ClearRows() {
    beginResetModel();
    m_rows.Clear();
    // Rows a filter has set aside go as well, and the filter with them, or ClearFilter would later
    // bring old rows back into the new list. Columns, headers, widths and makers stay.
    m_aside.Clear();
    m_filterColumn = -1;
    m_filterPattern.clear();
    endResetModel();
}

void TKsmGridModel::SetColumnCount(int columns) {
    beginResetModel();
    const int old = m_rows.Columns();
    m_columns = std::max(columns, 0);
    // Makers of the columns cut off are dropped, so a column added later under the same number
    // starts without one.
    if (int(m_makers.size()) > m_columns) m_makers.resize(size_t(m_columns));
    // The rows set aside change shape together with the shown ones, as ClearFilter joins both in
    // one block.
    for (TRows* rows : {&m_rows, &m_aside}) {
        rows->SetColumns(m_columns);
        // m_checkColumn outlives a cut: with column 4 as the check column, going from 5 columns to
        // 3 and back to 5 makes fresh cells in column 4, and they get their boxes again here.
        if (m_checkColumn >= old && m_checkColumn < m_columns)
            for (int r = 0; r < rows->Count(); ++r) rows->At(r, m_checkColumn).HasCheck = true;
    }
    RepairMerges();
    endResetModel();
}

void TKsmGridModel::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    const int now = RowCount();
    if (rows > now) {
        beginInsertRows(QModelIndex(), now, rows - 1);
        m_rows.Resize(rows);
        // Done before endInsertRows, at which the views start to read the new rows and should find
        // the check boxes in place.
        for (int r = now; r < rows; ++r) PrepareNewRow(r);
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows(QModelIndex(), rows, now - 1);
        m_rows.Resize(rows);
        endRemoveRows();
    }
}

void TKsmGridModel::SetHeaders(const QStringList& headers) {
    m_headers = headers;
    if (m_columns > 0) emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

QString TKsmGridModel::Header(int column) const {
    return NameAt(m_headers, column);
}

QString TKsmGridModel::Footer(int column) const {
    return NameAt(m_footer, column);
}

// The columns in front are filled with the default, so that the list can be indexed by column. No
// signal is sent from here; a width set through setHeaderData is announced there.
void TKsmGridModel::SetColumnWidth(int column, int width) {
    if (column < 0) return;
    while (m_widths.size() <= column) m_widths << kDefaultColumnWidth;
    m_widths[column] = std::max(width, 0);
}

int TKsmGridModel::ColumnWidth(int column) const {
    return column >= 0 && column < m_widths.size() ? m_widths[column] : kDefaultColumnWidth;
}

void TKsmGridModel::SetColumnHidden(int column, bool hidden) {
    if (hidden) m_hidden.insert(column);
    else m_hidden.remove(column);
}

// Moves the boxes from the former check column to the new one; a column outside the grid, such as
// -1, only takes them away. Checked is not reset, so a cell that gets its box back shows its old
// state.
void TKsmGridModel::SetCheckColumn(int column) {
    if (m_checkColumn >= 0 && m_checkColumn < m_rows.Columns())
        for (int r = 0; r < RowCount(); ++r) m_rows.At(r, m_checkColumn).HasCheck = false;
    m_checkColumn = column >= 0 && column < m_columns ? column : -1;
    if (m_checkColumn >= 0)
        for (int r = 0; r < RowCount(); ++r) m_rows.At(r, m_checkColumn).HasCheck = true;
    if (RowCount() > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, m_columns - 1));
}

// ---- rows ---------------------------------------------------------------------------

void TKsmGridModel::PrepareNewRow(int row) {
    if (m_checkColumn >= 0) m_rows.At(row, m_checkColumn).HasCheck = true;
}

void TKsmGridModel::AppendRow(const QVariantList& cells) {
    InsertRow(RowCount(), cells);
}

void TKsmGridModel::InsertRow(int row, const QVariantList& cells) {
    row = std::clamp(row, 0, RowCount());
    // A new row breaks a merged range only if it comes between two of its rows, which shows in the
    // row now at this place being covered from above. It has to be asked before the insertion
    // shifts the rows.
    const bool splitsRange = row > 0 && row < RowCount() && [&] {
        for (int c = 0; c < m_columns; ++c)
            if (m_rows.At(row, c).Rare().CoveredRows > 0) return true;
        return false;
    }();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.InsertEmpty(row);
    PrepareNewRow(row);
    // Filled before endInsertRows, so that the views see the row complete. Values beyond the last
    // column are ignored, and cells without a value stay empty.
    for (int c = 0; c < m_columns && c < cells.size(); ++c) m_rows.At(row, c).Value = cells[c];
    endInsertRows();
    if (splitsRange) {
        RepairMerges();
        AllRowsChanged();
    }
}

void TKsmGridModel::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    // Found out while the row is still there. Only a range over several rows loses a part with it;
    // one that runs sideways within the row goes as a whole and leaves nothing to repair.
    bool inRange = false;
    for (int c = 0; c < m_columns; ++c) {
        const TKsmGridCell& cell = m_rows.At(row, c);
        inRange = inRange || cell.Rare().MergeRows > 1 || cell.Rare().CoveredRows > 0;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.Erase(row);
    endRemoveRows();
    if (inRange) {
        RepairMerges();
        AllRowsChanged();
    }
}

void TKsmGridModel::MoveRow(int from, int to) {
    if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount() || from == to) return;
    // Qt counts the destination before the move.
    const int dest = to > from ? to + 1 : to;
    // From 1 to 3 the destination is 4, the row the moved one comes to stand before; from 3 to 1
    // it is simply 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), dest);
    m_rows.Move(from, to);
    endMoveRows();
    // A range over several rows lasts only if its rows still stand together in their order. One
    // within the moved row travels along whole.
    RepairMerges();
}

void TKsmGridModel::CopyRow(const TKsmGridModel& source, int from, int to) {
    if (from < 0 || from >= source.RowCount() || to < 0 || to >= RowCount()) return;
    for (int c = 0; c < m_columns; ++c) {
        TKsmGridCell& cell = m_rows.At(to, c);
        // The whole cell is copied, merge offsets included; RepairMerges below clears those whose
        // range is not complete at the new place. Columns the source grid lacks are emptied.
        cell = c < source.m_columns ? source.m_rows.At(from, c) : TKsmGridCell();
        // A source is made into its value by the grid it came from.
        if (cell.Unmade) {
            // Asked of the source's own cell and not of the copy, so the value is made by the
            // source's maker and kept there too, and is not made twice.
            cell.Value = source.ValueOf(source.m_rows.At(from, c), c);
            cell.Unmade = false;
        }
        // A shared look is named by its number in the grid it came from.
        if (cell.Button != 0 && cell.Button != TKsmGridCell::kOwnButton) {
            const TButtonLook look = source.ButtonLookOf(cell);
            SetButtonLook(cell, look.Caption, look.Size);
        }
    }
    m_rows.Info(to).Height = source.m_rows.Info(from).Height;
    RepairMerges();
    if (m_columns > 0) emit dataChanged(index(to, 0), index(to, m_columns - 1));
    RowsShapeChanged(to, to);
}

// ---- cells --------------------------------------------------------------------------

const TKsmGridCell* TKsmGridModel::At(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columns) return nullptr;
    return &m_rows.At(row, column);
}

TKsmGridCell* TKsmGridModel::At(int row, int column) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columns) return nullptr;
    return &m_rows.At(row, column);
}

void TKsmGridModel::CellChanged(int row, int column, int role) {
    if (m_batches > 0) return;  // the views take the whole grid at the batch's end
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {role});
}

QVariant TKsmGridModel::Cell(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? ValueOf(*c, column) : QVariant();
}

void TKsmGridModel::SetCell(int row, int column, const QVariant& value) {
    if (TKsmGridCell* c = At(row, column)) {
        c->Value = value;
        // Left set, the flag would send the new value through the column's maker at the next
        // reading, as if it were a source.
        c->Unmade = false;
        CellChanged(row, column, Qt::DisplayRole);
    }
}

const QVariant& TKsmGridModel::ValueOf(const TKsmGridCell& cell, int column) const {
    if (cell.Unmade) {
        // Made once and kept: the grid shows the same value as before, only
        // later. The cell is one of this grid's own rows, never a constant.
        auto& made = const_cast<TKsmGridCell&>(cell);
        // Cleared before the maker runs: should the maker read this same cell through the grid, it
        // gets the source back instead of calling itself without end.
        made.Unmade = false;
        const TValueMaker* make = column < int(m_makers.size()) ? &m_makers[size_t(column)] : nullptr;
        if (make && *make) made.Value = (*make)(made.Value);
    }
    // A reference into the cell, good only until the cell is written or the rows are moved or
    // removed. Without a maker the source itself is the value.
    return cell.Value;
}

void TKsmGridModel::SetColumnMaker(int column, TValueMaker make) {
    if (column < 0 || column >= m_columns) return;
    // Taking a maker away settles the cells still waiting. Replacing it leaves them waiting, so
    // the new maker gets their sources, while values already made stay as the old one made them.
    if (!make && column < int(m_makers.size()) && m_makers[size_t(column)]) {
        // The sources stay as the cells' values.
        for (TRows* rows : {&m_rows, &m_aside})
            for (int r = 0; r < rows->Count(); ++r) rows->At(r, column).Unmade = false;
    }
    if (column >= int(m_makers.size())) m_makers.resize(size_t(column) + 1);
    m_makers[size_t(column)] = std::move(make);
}

void TKsmGridModel::SetCellSource(int row, int column, const QVariant& source) {
    if (TKsmGridCell* c = At(row, column)) {
        c->Value = source;
        // Marked as waiting only if the column has its maker by now, so makers are set before
        // sources; a maker set later does not touch this cell.
        c->Unmade = column < int(m_makers.size()) && m_makers[size_t(column)];
        CellChanged(row, column, Qt::DisplayRole);
    }
}

int TKsmGridModel::Ints(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? c->Ints : 0;
}

void TKsmGridModel::SetInts(int row, int column, int value) {
    if (TKsmGridCell* c = At(row, column)) c->Ints = value;
}

// Empties the contents and leaves the furniture: check boxes stay, unticked, and so do buttons,
// hints, colours, merges and hidden values.
void TKsmGridModel::ClearCells() {
    for (int r = 0; r < RowCount(); ++r)
        for (int column = 0; column < m_columns; ++column) {
            TKsmGridCell& c = m_rows.At(r, column);
            c.Value = QVariant();
            c.Unmade = false;
            c.Ints = 0;
            c.Checked = false;
        }
    if (RowCount() > 0 && m_columns > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, m_columns - 1));
}

void TKsmGridModel::AddCheckBox(int row, int column, bool checked) {
    if (TKsmGridCell* c = At(row, column)) {
        c->HasCheck = true;
        c->Checked = checked;
        CellChanged(row, column, Qt::CheckStateRole);
    }
}

void TKsmGridModel::RemoveCheckBox(int row, int column) {
    if (TKsmGridCell* c = At(row, column)) {
        c->HasCheck = false;
        c->Checked = false;
        CellChanged(row, column, Qt::CheckStateRole);
    }
}

bool TKsmGridModel::HasCheckBox(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && c->HasCheck;
}

bool TKsmGridModel::IsChecked(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && c->HasCheck && c->Checked;
}

void TKsmGridModel::SetChecked(int row, int column, bool checked) {
    TKsmGridCell* c = At(row, column);
    // A tick on a cell without a box would not show now but would appear later, when
    // SetCheckColumn gives the cell a box without resetting Checked.
    if (!c || !c->HasCheck) return;
    c->Checked = checked;
    CellChanged(row, column, Qt::CheckStateRole);
}

void TKsmGridModel::AddButton(int row, int column, const QString& caption, const QSize& size) {
    if (TKsmGridCell* c = At(row, column)) {
        SetButtonLook(*c, caption, size);
        CellChanged(row, column, ksm::GridButtonRole);
    }
}

void TKsmGridModel::RemoveButton(int row, int column) {
    if (TKsmGridCell* c = At(row, column)) {
        c->Button = 0;
        if (c->HasMore()) c->MoreToSet().ButtonCaption.clear();
        CellChanged(row, column, ksm::GridButtonRole);
    }
}

bool TKsmGridModel::HasButton(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && c->Button != 0;
}

QString TKsmGridModel::ButtonCaption(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? ButtonLookOf(*c).Caption : QString();
}

// Cells with the same button share one entry of m_buttonLooks and name it by its number counted
// from 1, as 0 stands for no button. When the table is full, kOwnButton marks a cell that carries
// its own caption and size.
void TKsmGridModel::SetButtonLook(TKsmGridCell& cell, const QString& caption, const QSize& size) {
    const auto same = [&](const TButtonLook& l) {
        // Qt holds a null text and an empty one equal, so isNull is compared as well; a cell could
        // otherwise get back the other kind than it was given.
        return l.Caption == caption && l.Caption.isNull() == caption.isNull() && l.Size == size;
    };
    auto it = std::find_if(m_buttonLooks.begin(), m_buttonLooks.end(), same);
    if (it == m_buttonLooks.end() && m_buttonLooks.size() < TKsmGridCell::kOwnButton - 1)
        it = m_buttonLooks.insert(m_buttonLooks.end(), TButtonLook{caption, size});
    if (it != m_buttonLooks.end()) {
        // The table stops at kOwnButton - 1 entries, so the highest number given here stays below
        // the mark for a look of its own.
        cell.Button = quint8(it - m_buttonLooks.begin() + 1);
        if (cell.HasMore()) cell.MoreToSet().ButtonCaption.clear();
        return;
    }
    cell.Button = TKsmGridCell::kOwnButton;
    TKsmGridCell::TMore& more = cell.MoreToSet();
    more.ButtonCaption = caption;
    more.ButtonSize = size;
}

TKsmGridModel::TButtonLook TKsmGridModel::ButtonLookOf(const TKsmGridCell& cell) const {
    if (cell.Button == 0) return {};
    if (cell.Button != TKsmGridCell::kOwnButton) return m_buttonLooks[size_t(cell.Button - 1)];
    return {cell.More().ButtonCaption, cell.More().ButtonSize};
}

void TKsmGridModel::SetHint(int row, int column, const QString& hint) {
    // An empty hint is written only where a cell already has its rare part, since elsewhere there
    // is nothing to clear.
    if (TKsmGridCell* c = At(row, column); c && (c->HasRare() || !hint.isEmpty())) c->RareToSet().Hint = hint;
}

QString TKsmGridModel::Hint(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? c->Rare().Hint : QString();
}

void TKsmGridModel::NumberColumn(int column, int first) {
    if (column < 0 || column >= m_columns) return;
    for (int r = 0; r < RowCount(); ++r) {
        // With first = 1 the rows read 1, 2, 3 from the top. The numbers are ordinary values: a
        // later Sort carries them along with their rows, and the column has to be numbered again.
        m_rows.At(r, column).Value = first + r;
        m_rows.At(r, column).Unmade = false;
    }
    if (RowCount() > 0) emit dataChanged(index(0, column), index(RowCount() - 1, column));
}

// ---- sorting ------------------------------------------------------------------------

int TKsmGridModel::CompareValues(const QVariant& a, const QVariant& b) {
    // Numbers are compared as numbers whatever they are held in, so 9 comes before the text "10",
    // where a comparison of texts would put "10" first.
    const std::optional<double> x = AsNumber(a), y = AsNumber(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    // A number before a text, in both directions of the caller's choice.
    if (x) return -1;
    if (y) return 1;
    // The texts of a grid are mostly names: they sort as the user reads them.
    return ComparePersonNames(a.toString(), b.toString());
}

void TKsmGridModel::Sort(int column, bool ascending) {
    Sort(QList<TKsmSortKey>{{column, ascending}});
    // Set after the sort, as the version with keys clears the mark; an order by several keys has
    // no single column to show it on. The mark is also set when there were too few rows to sort.
    m_sortColumn = column >= 0 && column < m_columns ? column : -1;
    m_sortAscending = ascending;
    if (m_columns > 0) emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void TKsmGridModel::Sort(const QList<TKsmSortKey>& keys) {
    m_sortColumn = -1;
    QList<TKsmSortKey> valid;
    for (const TKsmSortKey& k : keys)
        if (k.Column >= 0 && k.Column < m_columns) valid << k;
    if (valid.isEmpty() || RowCount() < 2) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken before the rows move and handed back with their new places, which keeps a view's
    // selection and current cell on the same rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<TKsmSortValues> columns;
    for (const TKsmSortKey& k : valid) {
        TKsmSortValues c{{}, SortStyle(k.Column), k.Ascending};
        c.Values.reserve(size_t(RowCount()));
        // Read through ValueOf, so that cells still holding a source are made first and the sort
        // compares what the user sees.
        for (int row = 0; row < RowCount(); ++row) c.Values.push_back(ValueOf(m_rows.At(row, k.Column), k.Column));
        columns.push_back(std::move(c));
    }
    const std::vector<int> order = SortOrder(columns);
    std::vector<int> newPlace(static_cast<size_t>(RowCount()));
    // The order says which old row comes to a place, while an index needs to know where its row
    // went. For {2, 0, 1} the reverse is {1, 2, 0}: old row 0 now stands at 1.
    for (size_t i = 0; i < order.size(); ++i) newPlace[size_t(order[i])] = int(i);
    m_rows.Permute(order);
    // Ranges over several rows may have been torn apart. They are put right before layoutChanged,
    // so that the views read spans that fit the new order.
    RepairMerges();
    QModelIndexList after;
    for (const QModelIndex& i : before) after << index(newPlace[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

namespace {

// A cell as a sort of its column compares it: a number or a date first, then
// a text in the order of people's names, then what a numbers column cannot
// read (all equal).
struct TSortEntry {
    // The order of these names is the order of sorting: CompareEntries compares the kinds as
    // numbers before it looks at the contents.
    enum TKind { kNumber, kDate, kText, kNone };
    TKind Kind = kNone;
    double Number = 0;
    QDateTime Date;
    QString Text;
};

// Anything neither smaller nor greater counts as equal, which holds for numbers only because
// AsNumber lets no NaN through.
template <typename T> int Order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareEntries(const TSortEntry& a, const TSortEntry& b, const TPersonNameOrder& names) {
    if (a.Kind != b.Kind) return a.Kind < b.Kind ? -1 : 1;
    switch (a.Kind) {
    case TSortEntry::kNumber: return Order(a.Number, b.Number);
    case TSortEntry::kDate: return Order(a.Date, b.Date);
    case TSortEntry::kText: return names.Compare(a.Text, b.Text);
    case TSortEntry::kNone: return 0;
    }
    return 0;
}

} // namespace

std::vector<int> TKsmGridModel::SortOrder(const std::vector<TKsmSortValues>& keys, const TSortSteps& steps) {
    // The longest key sets the number of rows, and a key with fewer values counts as blank for the
    // rest.
    size_t n = 0;
    for (const TKsmSortValues& k : keys) n = std::max(n, k.Values.size());
    std::vector<int> positions(n);
    std::iota(positions.begin(), positions.end(), 0);
    if (keys.empty() || n < 2) return positions;
    // The work: each key's cells read and their distinct values ranked, then
    // the rows ordered on the ranks. Told of a whole that counts every cell
    // distinct: a key of repeated values (a team) ends short of its part.
    const qint64 rows = qint64(n), nKeys = qint64(keys.size());
    TSortWork work(steps, nKeys * (rows + SortUnits(rows)) + SortUnits(rows));
    const TPersonNameOrder names;
    // For each row and key: its tier (the value, one a date or numbers
    // column cannot read, a blank: the blanks last in either direction) and
    // its value's place among the key's distinct values, as one number
    // whose order is the order of the cells under that key.
    std::vector<qint64> place(n * size_t(nKeys));
    for (size_t k = 0; k < keys.size(); ++k) {
        const TKsmSortValues& key = keys[k];
        std::vector<TSortEntry> entries;
        std::vector<int> entryOf(n, -1);
        // 2 is the tier of blanks and stays for the rows skipped below. Their entryOf stays -1 and
        // is not used, since the ranks are looked up for tiers 0 and 1 only.
        std::vector<int> tierOf(n, 2);
        // A text or a number repeated (a team, a count of legs) is ranked once.
        QHash<QString, int> texts;
        QHash<double, int> numbers;
        for (size_t row = 0; row < n; ++row) {
            const QVariant value = row < key.Values.size() ? key.Values[row] : QVariant();
            if (IsBlank(value)) continue;
            TSortEntry e;
            if (key.Style == ssAutomatic || key.Style == ssNumeric) {
                if (const std::optional<double> x = AsNumber(value)) {
                    e.Kind = TSortEntry::kNumber;
                    e.Number = *x;
                }
            } else if (key.Style == ssDate) {
                if (const std::optional<QDateTime> d = ReadDate(value)) {
                    e.Kind = TSortEntry::kDate;
                    e.Date = *d;
                }
            }
            // Alphabetic columns come straight here, automatic and date columns with what they
            // could not read. A numbers column leaves such a cell as kNone, where one is equal to
            // the next.
            if (e.Kind == TSortEntry::kNone && key.Style != ssNumeric) {
                e.Kind = TSortEntry::kText;
                e.Text = value.toString();
            }
            // A descending key turns the order round within a tier but not the tiers themselves.
            // An automatic column has its texts in tier 0 and so shows them before the numbers
            // when descending, while a numbers column keeps unreadable cells behind its numbers in
            // both directions.
            tierOf[row] = (key.Style == ssDate && e.Kind != TSortEntry::kDate) ||
                                  (key.Style == ssNumeric && e.Kind != TSortEntry::kNumber)
                              ? 1
                              : 0;
            // Dates and unreadable cells are not looked up and get an entry each; equal ones still
            // come out with the same rank.
            int at = -1;
            if (e.Kind == TSortEntry::kText)
                at = texts.value(e.Text, -1);
            else if (e.Kind == TSortEntry::kNumber)
                at = numbers.value(e.Number, -1);
            if (at < 0) {
                at = int(entries.size());
                if (e.Kind == TSortEntry::kText) texts.insert(e.Text, at);
                if (e.Kind == TSortEntry::kNumber) numbers.insert(e.Number, at);
                entries.push_back(std::move(e));
            }
            entryOf[row] = at;
            if (row % 1024 == 1023) work.Add(1024);
        }
        work.Add(rows % 1024);
        // The texts are sorted on their keys, made once each: compared
        // afresh, a national list's names took most of the sort. Each text
        // then meets its neighbour once more in the rank below, where the
        // plain comparison has the last word.
        std::vector<std::optional<QCollatorSortKey>> textKeys(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Kind == TSortEntry::kText) textKeys[i] = names.Key(entries[i].Text);
        std::vector<int> sorted(entries.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        // Values the order holds equal (a name in two cases, 1 and 1.0)
        // share a rank, so that the next key decides between them.
        const std::vector<qint64> rank = RankInSteps(
            sorted,
            [&](int a, int b) {
                // Only texts were given a sort key, so the optionals are read only when both
                // entries are texts. Other pairs, a number with a text among them, are settled by
                // CompareEntries.
                const TSortEntry &x = entries[size_t(a)], &y = entries[size_t(b)];
                if (x.Kind == TSortEntry::kText && y.Kind == TSortEntry::kText)
                    return textKeys[size_t(a)]->compare(*textKeys[size_t(b)]) < 0;
                return CompareEntries(x, y, names) < 0;
            },
            [&](int a, int b) { return CompareEntries(entries[size_t(a)], entries[size_t(b)], names); }, work);
        // The last entry in sorted order has the highest rank. With blanks only there are no
        // entries, and the span of 1 gives every row the same place.
        const qint64 r = sorted.empty() ? 0 : rank[size_t(sorted.back())];
        const qint64 span = r + 1;
        for (size_t row = 0; row < n; ++row) {
            const int tier = tierOf[row];
            qint64 p = 2 * span;
            if (tier < 2) {
                const qint64 at = rank[size_t(entryOf[row])];
                // With ranks 0 to 4 the span is 5: readable cells take 0 to 4, unreadable ones 5
                // to 9 and blanks 10. Descending, an unreadable cell of rank 1 gets 5 + (4 - 1) =
                // 8 and so stays within its own tier.
                p = tier * span + (key.Ascending ? at : r - at);
            }
            // The numbers of one row lie side by side, first key first, so that the comparison
            // below walks through them in the order in which the keys decide.
            place[row * size_t(nKeys) + k] = p;
        }
    }
    // Rows equal under every key keep their order.
    SortInSteps(
        positions,
        [&](int a, int b) {
            const qint64* x = &place[size_t(a) * size_t(nKeys)];
            const qint64* y = &place[size_t(b) * size_t(nKeys)];
            for (qint64 k = 0; k < nKeys; ++k)
                if (x[k] != y[k]) return x[k] < y[k];
            // No two different rows compare as equal, so the result does not depend on whether the
            // sorting routine is stable.
            return a < b;
        },
        work);
    return positions;
}

void TKsmGridModel::sort(int column, Qt::SortOrder order) {
    Sort(column, order == Qt::AscendingOrder);
}

// ---- look ---------------------------------------------------------------------------

void TKsmGridModel::SetColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0) return;
    while (m_alignments.size() <= column) m_alignments << (Qt::AlignLeft | Qt::AlignVCenter);
    m_alignments[column] = alignment;
}

Qt::Alignment TKsmGridModel::ColumnAlignment(int column) const {
    return column >= 0 && column < m_alignments.size() ? m_alignments[column] : (Qt::AlignLeft | Qt::AlignVCenter);
}

// Each step fills only what is still open, so the earlier source wins: the hook, then the look of
// a section header, the cell's own colour, and last the band. An alignment is set in every case,
// and StyleData counts on that.
TKsmCellStyle TKsmGridModel::CellStyle(int row, int column) const {
    TKsmCellStyle s;
    if (OnCellStyle) s = OnCellStyle(row, column);
    if (!s.Alignment) s.Alignment = ColumnAlignment(column);
    const TKsmGridCell* c = At(row, column);
    if (c && c->SectionHeader) {
        // The view draws the white to silver gradient; prints take the silver.
        if (!s.Background) s.Background = QColor(0xC0, 0xC0, 0xC0);
        if (!s.Font) {
            QFont bold;
            bold.setBold(true);
            s.Font = bold;
        }
    }
    if (!s.Background && c && c->Rare().Color.isValid()) s.Background = c->Rare().Color;
    // Rows count from 0 here and from 1 for the user: row 0 is the first, and so takes the odd
    // colour.
    if (!s.Background && row >= 0) {
        const QColor& band = row % 2 == 0 ? m_bandOdd : m_bandEven;
        if (band.isValid()) s.Background = band;
    }
    return s;
}

// ---- QAbstractTableModel --------------------------------------------------------------

int TKsmGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int TKsmGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

namespace {

bool IsStyleRole(int role) {
    return role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole ||
           role == Qt::TextAlignmentRole;
}

QVariant StyleData(const TKsmCellStyle& s, int role) {
    if (role == Qt::BackgroundRole) return s.Background ? QVariant(*s.Background) : QVariant();
    if (role == Qt::ForegroundRole) return s.Foreground ? QVariant(*s.Foreground) : QVariant();
    if (role == Qt::FontRole) return s.Font ? QVariant(*s.Font) : QVariant();
    // Read without asking whether it is there, as CellStyle does not return a style without an
    // alignment. A style from elsewhere would need one set first.
    return QVariant(int(*s.Alignment));
}

} // namespace

QVariant TKsmGridModel::data(const QModelIndex& index, int role) const {
    const TKsmGridCell* c = index.isValid() ? At(index.row(), index.column()) : nullptr;
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole:
        // A covered cell shows its range's top left cell, while EditRole below gives the cell's
        // own value. With 1 covered row and 2 covered columns, cell (4, 5) shows the value of (3,
        // 3).
        if (const TKsmGridCell::TRare& more = c->Rare(); more.CoveredRows > 0 || more.CoveredColumns > 0)
            return ValueOf(m_rows.At(index.row() - more.CoveredRows, index.column() - more.CoveredColumns),
                           index.column() - more.CoveredColumns);
        return ValueOf(*c, index.column());
    case Qt::EditRole:
        return ValueOf(*c, index.column());
    case ksm::GridHiddenValueRole:
        return c->More().HiddenValue;
    case ksm::GridSpanRole: {
        const TKsmGridCell::TRare& more = c->Rare();
        // Width first: a range of 2 rows and 3 columns is the size 3 by 2. Its other cells answer
        // 0 by 0, and a cell outside of ranges gives no value.
        if (more.MergeRows > 1 || more.MergeColumns > 1) return QSize(more.MergeColumns, more.MergeRows);
        if (more.CoveredRows > 0 || more.CoveredColumns > 0) return QSize(0, 0);
        return {};
    }
    case ksm::GridSectionHeaderRole:
        return c->SectionHeader;
    case Qt::CheckStateRole:
        if (c->HasCheck) return c->Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        return c->Rare().Hint.isEmpty() ? QVariant() : QVariant(c->Rare().Hint);
    case ksm::GridButtonRole:
        return c->Button != 0 ? QVariant(ButtonLookOf(*c).Caption) : QVariant();
    case ksm::GridButtonSizeRole:
        return c->Button != 0 ? QVariant(ButtonLookOf(*c).Size) : QVariant();
    case ksm::GridIntsRole:
        return c->Ints;
    case ksm::GridHasCheckRole:
        return c->HasCheck;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
    case Qt::TextAlignmentRole:
        return StyleData(CellStyle(index.row(), index.column()), role);
    default:
        return {};
    }
}

void TKsmGridModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    const bool cell = index.isValid() && At(index.row(), index.column());
    // Colours, font and alignment come from the same CellStyle, which may call the OnCellStyle
    // hook. Kept over the loop, it is worked out once per cell and not once for each role asked.
    std::optional<TKsmCellStyle> style;
    for (QModelRoleData& d : roleDataSpan) {
        const int role = d.role();
        if (cell && IsStyleRole(role)) {
            if (!style) style = CellStyle(index.row(), index.column());
            d.setData(StyleData(*style, role));
        } else {
            d.setData(data(index, role));
        }
    }
}

bool TKsmGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TKsmGridCell* c = index.isValid() ? At(index.row(), index.column()) : nullptr;
    if (!c) return false;
    if (role == Qt::CheckStateRole) {
        if (!c->HasCheck) return false;
        // Only a full tick counts; a partly checked state is stored as unchecked.
        SetChecked(index.row(), index.column(), value.toInt() == Qt::Checked);
        return true;
    }
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        SetCell(index.row(), index.column(), value);
        return true;
    }
    if (role == ksm::GridIntsRole) {
        c->Ints = value.toInt();
        return true;
    }
    if (role == ksm::GridHiddenValueRole) {
        c->MoreToSet().HiddenValue = value;
        return true;
    }
    return false;
}

Qt::ItemFlags TKsmGridModel::flags(const QModelIndex& index) const {
    const TKsmGridCell* c = index.isValid() ? At(index.row(), index.column()) : nullptr;
    if (!c) return Qt::NoItemFlags;
    // Whether a cell may be edited is the view's can-edit hook.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (c->HasCheck) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TKsmGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::InitialSortOrderRole) return Qt::AscendingOrder;
        if (role == ksm::GridColumnWidthRole) return ColumnWidth(section);
        if (role == ksm::GridColumnHiddenRole) return IsColumnHidden(section);
        if (role == ksm::GridAnyMergedRole) return AnyMerged();
    }
    if (orientation == Qt::Vertical && role == ksm::GridRowHeightRole) return RowHeight(section);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return Header(section);
    // Counted from 1 by the place shown. Under a filter this is not the row's number in the whole
    // list, which RealRow gives.
    return section + 1;
}

bool TKsmGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || role != ksm::GridColumnWidthRole || section < 0 || section >= m_columns)
        return false;
    SetColumnWidth(section, value.toInt());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

bool TKsmGridModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                             const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1) return false;
    if (sourceRow < 0 || sourceRow >= RowCount() || destinationChild < 0 || destinationChild > RowCount())
        return false;
    // Qt names the row to stand before, so both the row itself and the one after it mean that
    // nothing moves.
    if (destinationChild == sourceRow || destinationChild == sourceRow + 1) return false;
    // Turned into the final place that MoveRow takes: row 1 with destination 4 becomes MoveRow(1,
    // 3), which works out the 4 again for beginMoveRows.
    MoveRow(sourceRow, destinationChild > sourceRow ? destinationChild - 1 : destinationChild);
    return true;
}

// ---- hidden values --------------------------------------------------------------------

void TKsmGridModel::SetHiddenValue(int row, int column, const QVariant& value) {
    if (TKsmGridCell* c = At(row, column); c && (c->HasMore() || value.isValid())) c->MoreToSet().HiddenValue = value;
}

QVariant TKsmGridModel::HiddenValue(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? c->More().HiddenValue : QVariant();
}

// ---- merged cells ---------------------------------------------------------------------

void TKsmGridModel::RowsShapeChanged(int first, int last) {
    // Changes of height or merges are told through the vertical header's signal. The limits are
    // cut to the grid, so an empty one sends nothing.
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    if (first <= last) emit headerDataChanged(Qt::Vertical, first, last);
}

void TKsmGridModel::AllRowsChanged() {
    RowsShapeChanged(0, RowCount() - 1);
}

// Stops at the first range found, so a grid without merges is the costly case: all of its cells
// are looked at.
bool TKsmGridModel::AnyMerged() const {
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < m_columns; ++c) {
            const TKsmGridCell& cell = m_rows.At(r, c);
            if (cell.Rare().MergeRows > 1 || cell.Rare().MergeColumns > 1) return true;
        }
    return false;
}

// Works in two passes whose order matters. The first gives up ranges that are no longer complete,
// the second frees covered cells whose base does not reach them any more and so relies on the
// sizes the first has corrected. If the lower row of a two-row range moves away, its base becomes
// single, and then the moved cell is uncovered. Sends no signal itself.
void TKsmGridModel::RepairMerges() {
    const int rows = RowCount();
    // A range that lost one of its cells (rows moved, inserted or removed) is split.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            TKsmGridCell& base = m_rows.At(r, c);
            const TKsmGridCell::TRare& range = base.Rare();
            if (range.MergeRows <= 1 && range.MergeColumns <= 1) continue;
            // The size is checked before the cells: a range that sticks out of the grid is not
            // walked, which keeps the reads below within the rows and columns.
            bool whole = r + range.MergeRows <= rows && c + range.MergeColumns <= m_columns;
            for (int i = 0; whole && i < range.MergeRows; ++i)
                for (int j = 0; whole && j < range.MergeColumns; ++j) {
                    if (i == 0 && j == 0) continue;
                    const TKsmGridCell::TRare& cell = m_rows.At(r + i, c + j).Rare();
                    whole = cell.CoveredRows == i && cell.CoveredColumns == j;
                }
            if (!whole) base.RareToSet().MergeRows = base.RareToSet().MergeColumns = 1;
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            TKsmGridCell& cell = m_rows.At(r, c);
            const TKsmGridCell::TRare& covered = cell.Rare();
            if (covered.CoveredRows == 0 && covered.CoveredColumns == 0) continue;
            const int br = r - covered.CoveredRows, bc = c - covered.CoveredColumns;
            const TKsmGridCell* base = br >= 0 && bc >= 0 ? At(br, bc) : nullptr;
            // A base of 3 rows reaches the offsets 0 to 2, so a cell with an offset of 3 or more
            // does not belong to it. The same goes for columns.
            if (!base || base->Rare().MergeRows <= covered.CoveredRows ||
                base->Rare().MergeColumns <= covered.CoveredColumns)
                cell.RareToSet().CoveredRows = cell.RareToSet().CoveredColumns = 0;
        }
}

void TKsmGridModel::MergeCells(int row, int column, int columns, int rows) {
    if (!At(row, column)) return;
    // Cut at the grid's edge: 5 columns asked from column 3 of 6 become 3. A size of 1 by 1 is
    // allowed and merges nothing, but still splits a range that was there.
    columns = std::clamp(columns, 1, m_columns - column);
    rows = std::clamp(rows, 1, RowCount() - row);
    // Ranges the new one overlaps are split first.
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c) SplitCells(r, c);
    if (columns > 1 || rows > 1) {
        // Every cell notes its distance from the top left one, which alone carries the size.
        // MergeBase needs no search that way: it subtracts the distance.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                TKsmGridCell::TRare& cell = m_rows.At(row + i, column + j).RareToSet();
                cell.CoveredRows = i;
                cell.CoveredColumns = j;
            }
        TKsmGridCell::TRare& base = m_rows.At(row, column).RareToSet();
        base.MergeRows = rows;
        base.MergeColumns = columns;
    }
    RowsShapeChanged(row, row + rows - 1);
    emit dataChanged(index(row, column), index(row + rows - 1, column + columns - 1), {Qt::DisplayRole});
}

void TKsmGridModel::MergeRowFrom(int row, int column) {
    MergeCells(row, column, m_columns - column, 1);
}

void TKsmGridModel::SplitCells(int row, int column) {
    // Any cell of the range will do, as both the test and the base are found through the offsets.
    if (!IsMerged(row, column)) return;
    const QPoint b = MergeBase(row, column);
    const TKsmGridCell::TRare& base = m_rows.At(b.y(), b.x()).Rare();
    // Copied out first, because the loop below starts with the base itself and sets its size to 1
    // while the size still has to drive the loop.
    const int rows = base.MergeRows, columns = base.MergeColumns;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            TKsmGridCell& at = m_rows.At(b.y() + i, b.x() + j);
            if (!at.HasRare()) continue;
            TKsmGridCell::TRare& cell = at.RareToSet();
            cell.CoveredRows = cell.CoveredColumns = 0;
            cell.MergeRows = cell.MergeColumns = 1;
        }
    RowsShapeChanged(b.y(), b.y() + rows - 1);
    emit dataChanged(index(b.y(), b.x()), index(b.y() + rows - 1, b.x() + columns - 1), {Qt::DisplayRole});
}

bool TKsmGridModel::IsMerged(int row, int column) const {
    const QSize span = MergeSpan(row, column);
    return span.width() > 1 || span.height() > 1;
}

bool TKsmGridModel::IsCovered(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && (c->Rare().CoveredRows > 0 || c->Rare().CoveredColumns > 0);
}

QPoint TKsmGridModel::MergeBase(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    if (!c) return QPoint(column, row);
    // The point has the column as x and the row as y, so callers pass b.y() first to the row and
    // column methods. A cell outside of ranges has no offsets and is its own base.
    return QPoint(column - c->Rare().CoveredColumns, row - c->Rare().CoveredRows);
}

QSize TKsmGridModel::MergeSpan(int row, int column) const {
    const QPoint b = MergeBase(row, column);
    const TKsmGridCell* base = At(b.y(), b.x());
    return base ? QSize(base->Rare().MergeColumns, base->Rare().MergeRows) : QSize(1, 1);
}

QString TKsmGridModel::ShownText(int row, int column) const {
    const QPoint b = MergeBase(row, column);
    return Text(b.y(), b.x());
}

// ---- bands and section headers ----------------------------------------------------------

void TKsmGridModel::SetCellColor(int row, int column, const QColor& color) {
    if (TKsmGridCell* c = At(row, column)) {
        // An invalid colour takes the cell's own colour away, and the band shows again. It is not
        // stored where the cell has no rare part to clear.
        if (c->HasRare() || color.isValid()) c->RareToSet().Color = color;
        CellChanged(row, column, Qt::BackgroundRole);
    }
}

QColor TKsmGridModel::CellColor(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? c->Rare().Color : QColor();
}

void TKsmGridModel::SetRowColor(int row, const QColor& color, int fromColumn) {
    for (int c = std::max(fromColumn, 0); c < m_columns; ++c) SetCellColor(row, c, color);
}

void TKsmGridModel::SetBanding(const QColor& odd, const QColor& even) {
    m_bandOdd = odd;
    m_bandEven = even;
    if (RowCount() > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(RowCount() - 1, m_columns - 1), {Qt::BackgroundRole});
}

void TKsmGridModel::SetSectionHeader(int row, int column, bool on) {
    if (TKsmGridCell* c = At(row, column)) {
        c->SectionHeader = on;
        CellChanged(row, column, ksm::GridSectionHeaderRole);
    }
}

bool TKsmGridModel::IsSectionHeader(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && c->SectionHeader;
}

void TKsmGridModel::SetSectionRow(int row, const QString& text) {
    // Leaves early for a row that does not exist or a grid without columns, as the steps below all
    // work on the cell in column 0, which then stands for the whole row.
    if (!At(row, 0)) return;
    SetCell(row, 0, text);
    MergeRowFrom(row, 0);
    SetSectionHeader(row, 0);
}

// ---- row heights ------------------------------------------------------------------------

void TKsmGridModel::SetDefaultRowHeight(int height) {
    // Never below 1, as RowLines divides by it. All rows are announced, since those without a
    // height of their own change with it.
    m_defaultRowHeight = std::max(height, 1);
    AllRowsChanged();
}

void TKsmGridModel::SetRowHeight(int row, int height) {
    if (row < 0 || row >= RowCount()) return;
    // 0 gives the row back to the default height, as RowHeight takes only a height above 0 for the
    // row's own.
    m_rows.Info(row).Height = std::max(height, 0);
    RowsShapeChanged(row, row);
}

int TKsmGridModel::RowHeight(int row) const {
    if (row < 0 || row >= RowCount()) return m_defaultRowHeight;
    const int h = m_rows.Info(row).Height;
    return h > 0 ? h : m_defaultRowHeight;
}

// Finds the cell that needs the most lines and makes the row that many default heights high.
// Covered cells are passed over because their text is not drawn, and hidden columns count neither
// for lines nor for width.
int TKsmGridModel::FitRowHeight(int row, const QFont& font) {
    if (row < 0 || row >= RowCount()) return m_defaultRowHeight;
    const QFontMetrics fm(font);
    const int lineHeight = std::max(fm.lineSpacing(), 1);
    int lines = 1;
    for (int c = 0; c < m_columns; ++c) {
        if (IsCovered(row, c) || IsColumnHidden(c)) continue;
        const QString text = Text(row, c);
        if (text.isEmpty()) continue;
        // A merged cell may wrap over all columns of its range, so their widths are added up,
        // without the hidden ones.
        int width = 0;
        for (int j = 0; j < MergeSpan(row, c).width(); ++j)
            if (!IsColumnHidden(c + j)) width += ColumnWidth(c + j);
        width = std::max(width - 6, 1);
        int cellLines = 0;
        for (const QString& piece : text.split(QLatin1Char('\n'))) {
            // The rectangle is made far higher than any text needs, so that the width alone
            // decides where the lines break.
            const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, piece);
            // Rounded up to full lines: at a line height of 15, a piece 31 high counts as 3. An
            // empty piece between two line breaks still takes one line.
            cellLines += std::max(1, (r.height() + lineHeight - 1) / lineHeight);
        }
        lines = std::max(lines, cellLines);
    }
    SetRowHeight(row, lines * m_defaultRowHeight);
    return RowHeight(row);
}

int TKsmGridModel::RowLines(int row) const {
    // The 2 lets a row slightly short of a full line count it: at a default height of 18, a row of
    // 34 gives 36 / 18 = 2 lines, and one of 33 gives 1.
    return (RowHeight(row) + 2) / m_defaultRowHeight;
}

// ---- sort styles --------------------------------------------------------------------------

void TKsmGridModel::SetSortStyle(int column, TKsmSortStyle style) {
    if (column < 0) return;
    while (m_sortStyles.size() <= column) m_sortStyles << ssAutomatic;
    m_sortStyles[column] = style;
}

TKsmSortStyle TKsmGridModel::SortStyle(int column) const {
    return column >= 0 && column < m_sortStyles.size() ? m_sortStyles[column] : ssAutomatic;
}

std::optional<QDateTime> TKsmGridModel::ReadDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid()) return value.toDateTime();
    // A date without a time counts as the start of its day, so it can be compared with values that
    // have one and comes before later hours of that day.
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid()) return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    static const char* const dates[] = {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "d/M/yyyy", "dd/MM/yyyy"};
    static const char* const times[] = {"", " hh:mm:ss", " hh:mm", " h:mm:ss", " h:mm", "Thh:mm:ss"};
    // Each date form is tried with each time form, and the text has to fit completely. Slashes are
    // read with the day first: "03/04/2024" is the 3rd of April, and "04/13/2024" is no date.
    for (const char* d : dates)
        for (const char* t : times) {
            const QDateTime dt = QDateTime::fromString(text, QLatin1String(d) + QLatin1String(t));
            if (dt.isValid()) return dt;
        }
    return std::nullopt;
}

// Compares two values in ascending order only. Blanks get no treatment of their own here, unlike
// in SortOrder, which keeps them last in both directions.
int TKsmGridModel::CompareAs(TKsmSortStyle style, const QVariant& a, const QVariant& b) {
    switch (style) {
    case ssAutomatic:
        return CompareValues(a, b);
    case ssAlphabetic:
        return ComparePersonNames(a.toString(), b.toString());
    case ssDate: {
        const std::optional<QDateTime> x = ReadDate(a), y = ReadDate(b);
        if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
        if (x) return -1;
        if (y) return 1;
        return ComparePersonNames(a.toString(), b.toString());
    }
    case ssNumeric: {
        const std::optional<double> x = AsNumber(a), y = AsNumber(b);
        if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
        if (x) return -1;
        if (y) return 1;
        return 0;
    }
    }
    return 0;
}

// ---- wildcard filter ----------------------------------------------------------------------

int TKsmGridModel::RealRow(int row) const {
    // Real travels with the row's info, so the number stays right when the shown rows are sorted
    // under the filter. Without a filter it is not in use, and the row is its own answer.
    if (row < 0 || row >= RowCount()) return -1;
    return FilterActive() ? m_rows.Info(row).Real : row;
}

void TKsmGridModel::ClearFilter() {
    if (!FilterActive()) return;
    beginResetModel();
    std::vector<int> aside(static_cast<size_t>(m_aside.Count()));
    std::iota(aside.begin(), aside.end(), 0);
    // Put back from the lowest old index up, so that at each insertion the places in front are
    // already filled and the index fits. The going down through Permute does not matter, as each
    // row carries its number.
    std::stable_sort(aside.begin(), aside.end(),
                     [this](int l, int r) { return m_aside.Info(l).Real < m_aside.Info(r).Real; });
    // The rows kept are in their old order unless sorted meanwhile; every row
    // set aside goes back to its old index. The places are found first (a
    // kept row as its index, one set aside as -1 - its index) and the rows
    // moved once.
    std::vector<int> places(static_cast<size_t>(RowCount()));
    std::iota(places.begin(), places.end(), 0);
    // With B and D set aside from A B C D E, places starts as {0, 1, 2} for A, C, E. B goes in at
    // 1 and D at 3, which gives {0, -1, 1, -2, 2}, or A B C D E again.
    for (const int a : aside) {
        // The shown rows may have become fewer while the filter was on; an old index beyond the
        // end then means the end.
        const size_t at = std::min(size_t(std::max(m_aside.Info(a).Real, 0)), places.size());
        places.insert(places.begin() + long(at), -1 - a);
    }
    TRows all;
    all.SetColumns(m_columns);
    all.Reserve(int(places.size()));
    for (const int p : places) {
        if (p >= 0) all.AppendMoved(m_rows, p);
        else all.AppendMoved(m_aside, -1 - p);
        all.Info(all.Count() - 1).Real = -1;
    }
    m_rows = std::move(all);
    m_aside.Clear();
    m_filterColumn = -1;
    m_filterPattern.clear();
    // A range that the filter cut in two was already split on the kept side, and its other half is
    // freed here. One set aside as a whole comes back whole, if its rows again stand together.
    RepairMerges();
    endResetModel();
}

int TKsmGridModel::SetFilter(int column, const QString& pattern) {
    // The old filter goes first, so that the pattern is tried on all rows and Real is counted in
    // the whole list. This also puts the rows back when the new pattern turns out to be none.
    ClearFilter();
    const QString p = pattern.trimmed();
    if (column < 0 || column >= m_columns || p.isEmpty() || p == QLatin1String("*")) return RowCount();
    // "*" and "?" are the only special characters; everything else matches itself.
    QString rx;
    // The pattern has to cover the whole text, whatever its case: "ab*" finds "Abel" but not
    // "Label", which takes "*ab*".
    for (const QChar ch : p) {
        if (ch == QLatin1Char('*')) rx += QLatin1String(".*");
        else if (ch == QLatin1Char('?')) rx += QLatin1Char('.');
        else rx += QRegularExpression::escape(QString(ch));
    }
    const QRegularExpression whole(QRegularExpression::anchoredPattern(rx),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    // Gathered before any row moves: a covered cell shows the text of its base, whose row may
    // already have been emptied by AppendMoved when the turn comes to this one.
    for (int i = 0; i < RowCount(); ++i) texts << ShownText(i, column);
    beginResetModel();
    TRows kept;
    kept.SetColumns(m_columns);
    m_aside.Clear();
    for (int i = 0; i < RowCount(); ++i) {
        // Noted before the move, because AppendMoved takes the info along as it is at that moment.
        m_rows.Info(i).Real = i;
        if (whole.match(texts[i]).hasMatch()) kept.AppendMoved(m_rows, i);
        else m_aside.AppendMoved(m_rows, i);
    }
    m_rows = std::move(kept);
    m_filterColumn = column;
    m_filterPattern = p;
    RepairMerges();
    endResetModel();
    return RowCount();
}
