#include "records/MatchEdit_Grid.h"

#include "records/MatchEdit_Rules.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

const QStringList kInfoHeaders{QStringLiteral("Player"), QStringLiteral("Leg"),  QStringLiteral("Side"),
                               QStringLiteral("Darts"),  QStringLiteral("Shot"), QStringLiteral("Points"),
                               QStringLiteral("Left")};

const QColor kOddLeg(0xFF, 0xE8, 0xA3);

QFont boldFont(bool bold) {
    QFont f;
    f.setBold(bold);
    return f;
}

} // namespace

TMatchEditModel::TMatchEditModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMatchEditModel::Clear() {
    beginResetModel();
    m_cells.clear();
    m_columns = ecFirstVisit;
    endResetModel();
}

QString TMatchEditModel::Cell(int col, int row) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= m_columns) return {};
    const QStringList& r = m_cells.at(row);
    return col < r.size() ? r.at(col) : QString();
}

void TMatchEditModel::SetCell(int col, int row, const QString& text) {
    if (row < 0 || row >= Rows() || col < 0) return;
    EnsureColumns(col + 1);
    QStringList& r = m_cells[row];
    while (r.size() <= col)
        r << QString();
    if (r[col] == text) return;
    r[col] = text;
    // A whole row: the look of a row follows its points.
    emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

int TMatchEditModel::IntCell(int col, int row) const {
    return Cell(col, row).trimmed().toInt();
}

void TMatchEditModel::EnsureColumns(int columns) {
    if (columns <= m_columns) return;
    beginInsertColumns({}, m_columns, columns - 1);
    m_columns = columns;
    endInsertColumns();
}

void TMatchEditModel::FillLegRow(const QString& side, int legNo, const QStringList& items, int row,
                                 const QString& name) {
    if (row >= Rows()) {
        beginInsertRows({}, Rows(), row);
        while (Rows() <= row)
            m_cells << QStringList();
        endInsertRows();
    }
    const int visits = static_cast<int>(items.size()) - 1;
    EnsureColumns(ecFirstVisit + visits);
    for (int i = 0; i < visits; ++i)
        SetCell(ecFirstVisit + i, row, items.at(i));
    SetCell(ecDarts, row, items.isEmpty() ? QStringLiteral("0") : items.last());
    SetCell(ecSide, row, side);
    SetCell(ecLeg, row, QString::number(legNo));
    SetCell(ecPlayer, row, name);
    Recalc(row);
}

int TMatchEditModel::FilledVisits(int row) const {
    int n = 0;
    while (ecFirstVisit + n < m_columns && !Cell(ecFirstVisit + n, row).isEmpty())
        ++n;
    return n;
}

int TMatchEditModel::Points(int row) const {
    int sum = 0;
    for (int c = ecFirstVisit; c < m_columns; ++c)
        sum += IntCell(c, row);
    return sum;
}

QStringList TMatchEditModel::Visits(int row) const {
    QStringList v;
    for (int c = ecFirstVisit; c < m_columns; ++c)
        if (!Cell(c, row).isEmpty()) v << Cell(c, row);
    return v;
}

int TMatchEditModel::LastFilledColumn(int row) const {
    for (int c = m_columns - 1; c >= ecFirstVisit; --c)
        if (!Cell(c, row).isEmpty()) return c;
    return -1;
}

void TMatchEditModel::Recalc(int row) {
    const int points = Points(row);
    SetCell(ecPoints, row, QString::number(points));
    SetCell(ecLeft, row, QString::number(m_start - points));
    const int last = LastFilledColumn(row);
    SetCell(ecShot, row, Won(row) && last >= 0 ? Cell(last, row) : QString());
}

bool TMatchEditModel::CanEdit(int row, int col) const {
    if (row < 0 || row >= Rows() || col < ecFirstVisit || col >= m_columns) return false;
    if (col > ecFirstVisit && Cell(col - 1, row).isEmpty()) return false;
    return !Cell(col, row).isEmpty() || !Won(row);
}

TEditCheck TMatchEditModel::EndEdit(int row, int col) {
    TEditCheck check;
    auto refuse = [&](TEditCheck::Kind kind, const QString& message) {
        SetCell(col, row, QStringLiteral("0"));
        Recalc(row);
        check.kind = kind;
        check.message = message;
        return check;
    };
    const QString text = Cell(col, row).trimmed();
    bool ok = true;
    const int value = text.toInt(&ok);
    if (!text.isEmpty() && (!ok || !IsLegalVisit(value)))
        return refuse(TEditCheck::Error, QStringLiteral("Illegal score !\r\nPlease enter correct score."));
    Recalc(row);
    if (Points(row) > m_start)
        return refuse(TEditCheck::Error,
                      QStringLiteral("Sum of points are to high !\r\nPlease correct score."));
    const int other = OtherRow(row);
    if (other < Rows() && Won(row) && Won(other))
        return refuse(TEditCheck::Info,
                      QStringLiteral("Both players can not win the same leg.\r\nPlease correct score(s)."));
    if (!Won(row)) {
        SetCell(ecDarts, row, QString::number(3 * FilledVisits(row)));
        return check;
    }
    if (col != LastFilledColumn(row)) return check;
    if (!IsLegalCheckout(value)) {
        refuse(TEditCheck::Error, text + QStringLiteral(" is not a legal outshot !"));
        SetCell(ecDarts, row, QString::number(3 * FilledVisits(row)));
        return check;
    }
    SetCell(ecDarts, row, QString::number(3 * FilledVisits(row)));
    if (FilledVisits(row) > 1) check.askCheckout = value;
    return check;
}

int TMatchEditModel::SetCheckoutDarts(int row, int checkoutDarts) {
    const int darts = checkoutDarts + 3 * (FilledVisits(row) - 1);
    SetCell(ecDarts, row, QString::number(darts));
    return darts;
}

int TMatchEditModel::EndKeyValue(int row, int col, QString& info) const {
    info.clear();
    if (row < 0 || row >= Rows() || col < ecFirstVisit + 2 || col >= m_columns) return 0;
    if (Cell(col - 1, row).isEmpty()) return 0;
    const int other = OtherRow(row);
    if (other < Rows() && Won(other)) {
        info = QStringLiteral(
            "Both players can not win the same leg.\r\nPlease correct your opponents score(s) first.");
        return 0;
    }
    const int left = IntCell(ecLeft, row);
    return IsLegalCheckout(left) ? left : 0;
}

bool TMatchEditModel::ColumnHasData(int col) const {
    for (int r = 0; r < Rows(); ++r)
        if (!Cell(col, r).isEmpty()) return true;
    return false;
}

void TMatchEditModel::AddColumn() {
    EnsureColumns(m_columns + 1);
}

void TMatchEditModel::InsertLeg(int legIndex, const QStringList& names) {
    const int at = qBound(0, legIndex * 2, Rows() - Rows() % 2);
    beginInsertRows({}, at, at + 1);
    for (int k = 0; k < 2; ++k) {
        QStringList r;
        r << names.value(k);
        m_cells.insert(at + k, r);
    }
    endInsertRows();
    RenumberLegs();
}

void TMatchEditModel::RemoveLeg(int row) {
    if (row < 0 || row >= Rows()) return;
    if (Rows() <= 2) {
        for (int r = 0; r < Rows(); ++r)
            m_cells[r] = QStringList();
        emit dataChanged(index(0, 0), index(Rows() - 1, m_columns - 1));
    } else {
        const int first = row - row % 2;
        const int last = qMin(first + 1, Rows() - 1);
        beginRemoveRows({}, first, last);
        m_cells.remove(first, last - first + 1);
        endRemoveRows();
    }
    RenumberLegs();
}

void TMatchEditModel::RenumberLegs() {
    for (int r = 0; r < Rows(); ++r) {
        SetCell(ecLeg, r, QString::number(r / 2 + 1));
        SetCell(ecSide, r, r % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R"));
        if (Cell(ecPoints, r).isEmpty()) SetCell(ecPoints, r, QStringLiteral("0"));
        if (Cell(ecLeft, r).isEmpty()) SetCell(ecLeft, r, QString::number(m_start));
        if (Cell(ecDarts, r).isEmpty()) SetCell(ecDarts, r, QStringLiteral("0"));
    }
}

bool TMatchEditModel::AllLegsComplete() const {
    if (Rows() < 2) return false;
    for (int r = 0; r + 1 < Rows(); r += 2) {
        const QString a = Cell(ecPoints, r), b = Cell(ecPoints, r + 1);
        if (a.isEmpty() || b.isEmpty()) return false;
        if (a.toInt() != m_start && b.toInt() != m_start) return false;
    }
    return Rows() % 2 == 0;
}

QStringList TMatchEditModel::ScoreLines() const {
    QStringList lines;
    for (int r = 0; r < Rows(); ++r) {
        if (Cell(ecSide, r).isEmpty()) continue;
        lines << EditLegLine(Cell(ecSide, r), Visits(r), Won(r), IntCell(ecDarts, r));
    }
    return lines;
}

int TMatchEditModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows();
}

int TMatchEditModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant TMatchEditModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid()) return {};
    const int row = idx.row(), col = idx.column();
    const QString text = Cell(col, row);
    const bool oddLeg = (row / 2) % 2 == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::BackgroundRole:
        if (col == ecPoints || col == ecLeft) return QBrush(Qt::yellow);
        if (oddLeg) return QBrush(kOddLeg);
        return {};
    case Qt::ForegroundRole:
        if (col == ecPlayer && oddLeg) return QBrush(Qt::red);
        if (col == ecSide) return QBrush(text == QLatin1String("L") ? Qt::blue : Qt::red);
        if (col == ecShot) return QBrush(Qt::darkGreen);
        if (col >= ecFirstVisit && !text.isEmpty()) return QBrush(text.toInt() > 99 ? Qt::blue : Qt::red);
        return {};
    case Qt::FontRole:
        if (col == ecDarts) return boldFont(Won(row));
        if (col < ecPoints || (col >= ecFirstVisit && !text.isEmpty())) return boldFont(true);
        if (col == ecPoints) return boldFont(Won(row));
        if (col == ecLeft) return boldFont(!text.isEmpty() && text.toInt() == 0);
        return {};
    case Qt::TextAlignmentRole:
        return col == ecPlayer ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                               : QVariant(int(Qt::AlignCenter));
    default:
        return {};
    }
}

bool TMatchEditModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
    if (!idx.isValid() || role != Qt::EditRole || !CanEdit(idx.row(), idx.column())) return false;
    SetCell(idx.column(), idx.row(), value.toString().trimmed());
    emit CellEdited(idx.row(), idx.column());
    return true;
}

QVariant TMatchEditModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section + 1;
    if (section < ecFirstVisit) return kInfoHeaders.value(section);
    return QString::number(3 * (section - ecFirstVisit + 1));
}

Qt::ItemFlags TMatchEditModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CanEdit(idx.row(), idx.column())) f |= Qt::ItemIsEditable;
    return f;
}
