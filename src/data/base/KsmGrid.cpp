#include "data/base/KsmGrid.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kDefaultColumnWidth = 64;

QString NameAt(const QStringList& list, int index) {
    return index >= 0 && index < list.size() ? list[index] : QString();
}

bool IsBlank(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A value read as a number: numeric variants, and texts that are a whole
// number or a decimal with a point (the files the grids read back).
std::optional<double> AsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        break;
    }
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return d;
    return std::nullopt;
}

} // namespace

// ---- shape --------------------------------------------------------------------------

void TKsmGridModel::Reset(int columns) {
    beginResetModel();
    m_rows.clear();
    m_columns = std::max(columns, 0);
    m_checkColumn = -1;
    m_hidden.clear();
    m_headers.clear();
    m_footer.clear();
    m_widths.clear();
    m_alignments.clear();
    m_sortColumn = -1;
    m_sortAscending = true;
    endResetModel();
}

void TKsmGridModel::ClearRows() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TKsmGridModel::SetColumnCount(int columns) {
    beginResetModel();
    m_columns = std::max(columns, 0);
    for (Row& r : m_rows) {
        const size_t old = r.size();
        r.resize(size_t(m_columns));
        if (m_checkColumn >= int(old) && m_checkColumn < m_columns) r[size_t(m_checkColumn)].HasCheck = true;
    }
    endResetModel();
}

void TKsmGridModel::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    const int now = RowCount();
    if (rows > now) {
        beginInsertRows(QModelIndex(), now, rows - 1);
        while (RowCount() < rows) m_rows.push_back(NewRow());
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows(QModelIndex(), rows, now - 1);
        m_rows.resize(size_t(rows));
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

void TKsmGridModel::SetCheckColumn(int column) {
    if (m_checkColumn >= 0)
        for (Row& r : m_rows)
            if (m_checkColumn < int(r.size())) r[size_t(m_checkColumn)].HasCheck = false;
    m_checkColumn = column >= 0 && column < m_columns ? column : -1;
    if (m_checkColumn >= 0)
        for (Row& r : m_rows) r[size_t(m_checkColumn)].HasCheck = true;
    if (RowCount() > 0) emit dataChanged(index(0, 0), index(RowCount() - 1, m_columns - 1));
}

// ---- rows ---------------------------------------------------------------------------

TKsmGridModel::Row TKsmGridModel::NewRow() const {
    Row r(static_cast<size_t>(m_columns));
    if (m_checkColumn >= 0) r[size_t(m_checkColumn)].HasCheck = true;
    return r;
}

void TKsmGridModel::AppendRow(const QVariantList& cells) {
    InsertRow(RowCount(), cells);
}

void TKsmGridModel::InsertRow(int row, const QVariantList& cells) {
    row = std::clamp(row, 0, RowCount());
    beginInsertRows(QModelIndex(), row, row);
    Row r = NewRow();
    for (int c = 0; c < m_columns && c < cells.size(); ++c) r[size_t(c)].Value = cells[c];
    m_rows.insert(m_rows.begin() + row, std::move(r));
    endInsertRows();
}

void TKsmGridModel::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void TKsmGridModel::MoveRow(int from, int to) {
    if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount() || from == to) return;
    // Qt counts the destination before the move.
    const int dest = to > from ? to + 1 : to;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), dest);
    Row r = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(r));
    endMoveRows();
}

void TKsmGridModel::CopyRow(const TKsmGridModel& source, int from, int to) {
    if (from < 0 || from >= source.RowCount() || to < 0 || to >= RowCount()) return;
    Row& target = m_rows[size_t(to)];
    const Row& src = source.m_rows[size_t(from)];
    for (int c = 0; c < m_columns; ++c) target[size_t(c)] = c < int(src.size()) ? src[size_t(c)] : TKsmGridCell();
    if (m_columns > 0) emit dataChanged(index(to, 0), index(to, m_columns - 1));
}

// ---- cells --------------------------------------------------------------------------

const TKsmGridCell* TKsmGridModel::At(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columns) return nullptr;
    return &m_rows[size_t(row)][size_t(column)];
}

TKsmGridCell* TKsmGridModel::At(int row, int column) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columns) return nullptr;
    return &m_rows[size_t(row)][size_t(column)];
}

void TKsmGridModel::CellChanged(int row, int column, int role) {
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {role});
}

QVariant TKsmGridModel::Cell(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? c->Value : QVariant();
}

void TKsmGridModel::SetCell(int row, int column, const QVariant& value) {
    if (TKsmGridCell* c = At(row, column)) {
        c->Value = value;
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

void TKsmGridModel::ClearCells() {
    for (Row& r : m_rows)
        for (TKsmGridCell& c : r) {
            c.Value = QVariant();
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
    if (!c || !c->HasCheck) return;
    c->Checked = checked;
    CellChanged(row, column, Qt::CheckStateRole);
}

void TKsmGridModel::AddButton(int row, int column, const QString& caption, const QSize& size) {
    if (TKsmGridCell* c = At(row, column)) {
        c->HasButton = true;
        c->ButtonCaption = caption;
        c->ButtonSize = size;
        CellChanged(row, column, ksm::GridButtonRole);
    }
}

void TKsmGridModel::RemoveButton(int row, int column) {
    if (TKsmGridCell* c = At(row, column)) {
        c->HasButton = false;
        c->ButtonCaption.clear();
        CellChanged(row, column, ksm::GridButtonRole);
    }
}

bool TKsmGridModel::HasButton(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && c->HasButton;
}

QString TKsmGridModel::ButtonCaption(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c && c->HasButton ? c->ButtonCaption : QString();
}

void TKsmGridModel::SetHint(int row, int column, const QString& hint) {
    if (TKsmGridCell* c = At(row, column)) c->Hint = hint;
}

QString TKsmGridModel::Hint(int row, int column) const {
    const TKsmGridCell* c = At(row, column);
    return c ? c->Hint : QString();
}

void TKsmGridModel::NumberColumn(int column, int first) {
    if (column < 0 || column >= m_columns) return;
    for (int r = 0; r < RowCount(); ++r) m_rows[size_t(r)][size_t(column)].Value = first + r;
    if (RowCount() > 0) emit dataChanged(index(0, column), index(RowCount() - 1, column));
}

// ---- sorting ------------------------------------------------------------------------

int TKsmGridModel::CompareValues(const QVariant& a, const QVariant& b) {
    const std::optional<double> x = AsNumber(a), y = AsNumber(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    // A number before a text, in both directions of the caller's choice.
    if (x) return -1;
    if (y) return 1;
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

void TKsmGridModel::Sort(int column, bool ascending) {
    Sort(QList<TKsmSortKey>{{column, ascending}});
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
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        for (const TKsmSortKey& k : valid) {
            const QVariant& a = m_rows[size_t(l)][size_t(k.Column)].Value;
            const QVariant& b = m_rows[size_t(r)][size_t(k.Column)].Value;
            const bool ba = IsBlank(a), bb = IsBlank(b);
            if (ba != bb) return bb;  // blanks last whatever the direction
            if (ba) continue;
            const int c = CompareValues(a, b);
            if (c != 0) return k.Ascending ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newPlace(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
        newPlace[size_t(order[i])] = int(i);
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex& i : before) after << index(newPlace[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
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

TKsmCellStyle TKsmGridModel::CellStyle(int row, int column) const {
    TKsmCellStyle s;
    if (OnCellStyle) s = OnCellStyle(row, column);
    if (!s.Alignment) s.Alignment = ColumnAlignment(column);
    return s;
}

// ---- QAbstractTableModel --------------------------------------------------------------

int TKsmGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int TKsmGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant TKsmGridModel::data(const QModelIndex& index, int role) const {
    const TKsmGridCell* c = index.isValid() ? At(index.row(), index.column()) : nullptr;
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c->Value;
    case Qt::CheckStateRole:
        if (c->HasCheck) return c->Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        return c->Hint.isEmpty() ? QVariant() : QVariant(c->Hint);
    case ksm::GridButtonRole:
        return c->HasButton ? QVariant(c->ButtonCaption) : QVariant();
    case ksm::GridButtonSizeRole:
        return c->HasButton ? QVariant(c->ButtonSize) : QVariant();
    case ksm::GridIntsRole:
        return c->Ints;
    case ksm::GridHasCheckRole:
        return c->HasCheck;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
    case Qt::TextAlignmentRole: {
        const TKsmCellStyle s = CellStyle(index.row(), index.column());
        if (role == Qt::BackgroundRole) return s.Background ? QVariant(*s.Background) : QVariant();
        if (role == Qt::ForegroundRole) return s.Foreground ? QVariant(*s.Foreground) : QVariant();
        if (role == Qt::FontRole) return s.Font ? QVariant(*s.Font) : QVariant();
        return QVariant(int(*s.Alignment));
    }
    default:
        return {};
    }
}

bool TKsmGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TKsmGridCell* c = index.isValid() ? At(index.row(), index.column()) : nullptr;
    if (!c) return false;
    if (role == Qt::CheckStateRole) {
        if (!c->HasCheck) return false;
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
    }
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return Header(section);
    return section + 1;
}

bool TKsmGridModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                             const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1) return false;
    if (sourceRow < 0 || sourceRow >= RowCount() || destinationChild < 0 || destinationChild > RowCount())
        return false;
    if (destinationChild == sourceRow || destinationChild == sourceRow + 1) return false;
    MoveRow(sourceRow, destinationChild > sourceRow ? destinationChild - 1 : destinationChild);
    return true;
}
