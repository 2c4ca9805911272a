/*
 * Holds the legs of a match as an editable table, two rows per leg (even rows left, odd rows
 * right), with info columns in front of one column per visit. Rows come in through FillLegRow or
 * InsertLeg and go out as text through ScoreLines. A typed score passes setData, which remembers
 * the old text and emits CellEdited; EndEdit then judges the cell and keeps it, zeroes it or takes
 * it back. LegOpeners replays the legs from the top to tell who opens each one and where the match
 * ended, which EndEdit and UnthrowableLeg use to find impossible visit counts. m_cells and
 * m_outDarts run parallel by row, m_tieBreak by leg.
 */
#include "records/MatchEdit_Grid.h"

#include "data/base/drtUtils_Text.h"
#include "match/ScGridRules.h"
#include "match/drtRules.h"
#include "records/MatchEdit_Rules.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

// headerData indexes this list by column number, so its order must follow the info columns in
// front of ecFirstVisit.
const QStringList kInfoHeaders{QStringLiteral("Player"), QStringLiteral("Leg"),  QStringLiteral("Side"),
                               QStringLiteral("Darts"),  QStringLiteral("Shot"), QStringLiteral("Points"),
                               QStringLiteral("Left")};

const QColor kOddLeg(0xFF, 0xE8, 0xA3);

QString sideName(int row) {
    return row % 2 == 0 ? QStringLiteral("left") : QStringLiteral("right");
}

QString visitsText(int n) {
    return CountText(n, QStringLiteral("visit"), QStringLiteral("visits"));
}

// "2 visits", "2 or 3 visits".
QString visitsText(const QList<int>& counts) {
    // Two counts come from LoserVisits in rising order, so n - 1 = 2 and n = 3 read "2 or 3
    // visits". An empty list falls through to value(0), which is 0.
    if (counts.size() == 2) return QStringLiteral("%1 or %2 visits").arg(counts.at(0)).arg(counts.at(1));
    return visitsText(counts.value(0));
}

QFont boldFont(bool bold) {
    QFont f;
    f.setBold(bold);
    return f;
}

} // namespace

TMatchEditModel::TMatchEditModel(QObject* parent) : QAbstractTableModel(parent) {}

// Drops the legs and the tie-break flags and shrinks the table to its info columns. The rules
// given to SetLegRules stay in force.
void TMatchEditModel::Clear() {
    beginResetModel();
    m_cells.clear();
    m_outDarts.clear();
    m_tieBreak.clear();
    m_columns = ecFirstVisit;
    endResetModel();
}

// Nothing is recalculated here: LegOpeners reads the rules afresh on each call. Until this has
// run, m_rulesSet keeps LegOpeners from naming an opener or a match end.
void TMatchEditModel::SetLegRules(int gameType, int bestOfLegs, bool leftStarted, int bestOfSets) {
    m_rulesSet = true;
    m_gameType = gameType;
    m_bestOfLegs = bestOfLegs;
    m_bestOfSets = bestOfSets;
    m_leftStarted = leftStarted;
}

// One flag per leg, counted from 0. The list may be shorter than the legs, as a missing flag reads
// as false.
void TMatchEditModel::SetTieBreakLegs(const QVector<bool>& legs) { m_tieBreak = legs; }

// Rows may hold fewer texts than the table has columns, since widening the table does not pad
// them; the missing cells read as empty.
QString TMatchEditModel::Cell(int col, int row) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= m_columns) return {};
    const QStringList& r = m_cells.at(row);
    return col < r.size() ? r.at(col) : QString();
}

// Widens the table and pads the row as needed, so a caller may write to a column that does not
// exist yet. A negative column or a row outside the table is ignored, and an unchanged text emits
// nothing.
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

// Empty or non-numeric text counts as 0, which lets Points add up a whole row without testing its
// cells.
int TMatchEditModel::IntCell(int col, int row) const {
    return Cell(col, row).trimmed().toInt();
}

// The table only grows here; Clear is what narrows it. The last column passed to Qt is inclusive:
// going from 7 to 9 columns announces 7 to 8.
void TMatchEditModel::EnsureColumns(int columns) {
    if (columns <= m_columns) return;
    beginInsertColumns({}, m_columns, columns - 1);
    m_columns = columns;
    endInsertColumns();
}

// The items are the visits of the row followed by its dart count, so four items mean three visits.
// An empty list gives -1 visits: no visit is written and the darts read "0". Rows missing up to
// `row` are added first.
void TMatchEditModel::FillLegRow(const QString& side, int legNo, const QStringList& items, int row,
                                 const QString& name) {
    if (row >= Rows()) {
        beginInsertRows({}, Rows(), row);
        while (Rows() <= row) {
            m_cells << QStringList();
            // Each new row gets its checkout darts along with its cells, because the two lists are
            // indexed by the same row number. Three is the value assumed until a checkout says
            // otherwise.
            m_outDarts << 3;
        }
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
    // Must follow the visit cells, as points, rest and shot are derived from them.
    Recalc(row);
    // A won row's darts tell its checkout's.
    if (Won(row) && visits > 0) m_outDarts[row] = qBound(1, IntCell(ecDarts, row) - 3 * (visits - 1), 3);
}

// Stops at the first empty cell, unlike VisitCount, which counts filled cells beyond a gap too:
// for 60, empty, 45 this gives 1 and VisitCount 2.
int TMatchEditModel::FilledVisits(int row) const {
    int n = 0;
    while (ecFirstVisit + n < m_columns && !Cell(ecFirstVisit + n, row).isEmpty())
        ++n;
    return n;
}

int TMatchEditModel::VisitCount(int row) const {
    return static_cast<int>(Visits(row).size());
}

int TMatchEditModel::Points(int row) const {
    int sum = 0;
    for (int c = ecFirstVisit; c < m_columns; ++c)
        sum += IntCell(c, row);
    return sum;
}

// Gaps are closed up, so an index in the result need not match a visit column. A "0" is a filled
// cell and stays in as a visit without score.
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

// Refreshes the cells derived from the visits, all but the darts, which RecountDarts sets because
// they also depend on the remembered checkout darts. The shot is shown only on a won row and is
// emptied again when the row no longer wins.
void TMatchEditModel::Recalc(int row) {
    const int points = Points(row);
    SetCell(ecPoints, row, QString::number(points));
    SetCell(ecLeft, row, QString::number(m_start - points));
    const int last = LastFilledColumn(row);
    SetCell(ecShot, row, Won(row) && last >= 0 ? Cell(last, row) : QString());
}

// Visits are filled from left to right without skipping a cell. A won row takes no further visit,
// but its filled ones can still be corrected.
bool TMatchEditModel::CanEdit(int row, int col) const {
    if (row < 0 || row >= Rows() || col < ecFirstVisit || col >= m_columns) return false;
    if (col > ecFirstVisit && Cell(col - 1, row).isEmpty()) return false;
    return !Cell(col, row).isEmpty() || !Won(row);
}

// Judges a cell whose new text is already in the table. The checks run in a fixed order and the
// first that fails decides. An illegal score, too high a sum, a second winner or an illegal
// checkout leaves "0" in the cell; a leg or visit that could not have been thrown restores the
// former text through TakeBack.
TEditCheck TMatchEditModel::EndEdit(int row, int col) {
    TEditCheck check;
    // The "0" still counts as a visit of three darts, so the totals and the darts are worked out
    // again before returning.
    auto refuse = [&](TEditCheck::Kind kind, const QString& message) {
        SetCell(col, row, QStringLiteral("0"));
        Recalc(row);
        RecountDarts(row);
        check.kind = kind;
        check.message = message;
        return check;
    };
    const QString text = Cell(col, row).trimmed();
    bool ok = true;
    const int value = text.toInt(&ok);
    // An emptied cell is let through: toInt fails on it, but clearing a visit is a valid edit.
    if (!text.isEmpty() && (!ok || !IsLegalVisit(value)))
        return refuse(TEditCheck::Error, QStringLiteral("Illegal score !\r\nPlease enter correct score."));
    // Brings points, rest and shot up to date before the further checks, so an accepted edit has
    // only its darts left to recount.
    Recalc(row);
    if (Points(row) > m_start)
        return refuse(TEditCheck::Error,
                      QStringLiteral("Sum of points are to high !\r\nPlease correct score."));
    const int leg = row / 2;
    const TLegOpen open = LegOpeners().value(leg);
    // A leg after the one that won the match was never thrown.
    if (open.matchWonIn > 0 && !text.isEmpty()) {
        TakeBack(row, col);
        check.kind = TEditCheck::Error;
        check.message = QStringLiteral("Leg %1 cannot be thrown: the match was won in leg %2.\r\nThe score is "
                                       "taken back.")
                            .arg(leg + 1)
                            .arg(open.matchWonIn);
        return check;
    }
    // A visit that leaves 1 busts: no double is left to win the leg with.
    if (m_start > 1 && Points(row) == m_start - 1) {
        // With a start of 501 this is a row adding up to 500.
        TakeBack(row, col);
        check.kind = TEditCheck::Error;
        check.message =
            QStringLiteral("A visit cannot leave 1: every leg is won on a double.\r\nThe score is taken back.");
        return check;
    }
    const int other = OtherRow(row);
    if (other < Rows() && Won(row) && Won(other))
        return refuse(TEditCheck::Info,
                      QStringLiteral("Both players can not win the same leg.\r\nPlease correct score(s)."));
    const int last = LastFilledColumn(row);
    // A row that wins ends on its checkout, whichever of its visits was changed.
    if (Won(row) && !IsLegalCheckout(IntCell(last, row)))
        return refuse(TEditCheck::Error, Cell(last, row) + QStringLiteral(" is not a legal outshot !"));

    // A leg whose winner checks out before the other side can have thrown
    // the visits its row holds: the changed cell is put back as it was.
    for (const int r : {2 * leg, 2 * leg + 1}) {
        const QList<int> counts = LoserVisits(r, open);
        if (counts.isEmpty() || OtherRow(r) >= Rows()) continue;
        const int most = *std::max_element(counts.cbegin(), counts.cend());
        // Only too many visits are refused, since the loser's row may still be half typed;
        // UnthrowableLeg later asks for the exact count. If the winner opened and checks out in 5,
        // the other row may hold 4 at most.
        if (VisitCount(OtherRow(r)) <= most) continue;
        TakeBack(row, col);
        check.kind = TEditCheck::Error;
        check.message = QStringLiteral("Leg %1 cannot be thrown so: the %2 side checks out in %3, so the %4 side "
                                       "throws %5 at most.\r\nThe score is taken back.")
                            .arg(leg + 1)
                            .arg(sideName(r), visitsText(VisitCount(r)), sideName(OtherRow(r)),
                                 visitsText(most));
        return check;
    }

    if (Won(row)) {
        if (col == last) {
            // A checkout typed: its darts are asked for.
            m_outDarts[row] = 3;
            if (VisitCount(row) > 1) check.askCheckout = value;
        } else if (m_outDarts.value(row) < CheckoutMinDarts(IntCell(last, row))) {
            // It checks out again with a visit its remembered darts cannot throw.
            m_outDarts[row] = 3;
            if (VisitCount(row) > 1) check.askCheckout = IntCell(last, row);
        }
    }
    RecountDarts(row);
    return check;
}

// The former text is known only for the cell last written by setData; any other cell is emptied
// instead.
void TMatchEditModel::TakeBack(int row, int col) {
    SetCell(col, row, m_editRow == row && m_editCol == col ? m_editBefore : QString());
    Recalc(row);
    RecountDarts(row);
}

// A won row of 5 visits with a 2-dart checkout gives 2 + 3 * 4 = 14 darts; the same row not won
// gives 15.
void TMatchEditModel::RecountDarts(int row) {
    const int visits = VisitCount(row);
    const int darts = Won(row) && visits > 0 ? m_outDarts.value(row, 3) + 3 * (visits - 1) : 3 * visits;
    SetCell(ecDarts, row, QString::number(darts));
}

// Takes the answer to askCheckout and returns the darts of the whole leg. The row must already
// hold its checkout visit, as one visit is taken off the count before multiplying by three.
int TMatchEditModel::SetCheckoutDarts(int row, int checkoutDarts) {
    if (row >= 0 && row < m_outDarts.size()) m_outDarts[row] = checkoutDarts;
    const int darts = checkoutDarts + 3 * (VisitCount(row) - 1);
    SetCell(ecDarts, row, QString::number(darts));
    return darts;
}

// Walks the legs in order, because the opener depends on the legs and sets won before. In set play
// legsL and legsR count within the current set and go back to 0 when it ends; otherwise they run
// through the whole match.
QVector<TMatchEditModel::TLegOpen> TMatchEditModel::LegOpeners() const {
    QVector<TLegOpen> out;
    bool known = m_rulesSet;
    const bool setPlay = IsSetPlayType(static_cast<TGameType>(m_gameType));
    int legsL = 0, legsR = 0, sets = 0;
    int matchL = 0, matchR = 0; // legs (a leg match) or sets (a set match) won in the match
    int matchWonIn = 0;
    // 0 means that no match length is known, so the test at the end of the loop never closes the
    // match.
    const int matchNeed = !m_rulesSet                    ? 0
                          : m_gameType == gtLegMatch     ? (m_bestOfLegs > 0 ? TScoreGridRules::LegMatchNeed(m_bestOfLegs) : 0)
                          : m_gameType == gtSetMatch     ? (m_bestOfSets > 0 ? TScoreGridRules::MajorityOf(m_bestOfSets) : 0)
                                                         : 0;
    for (int leg = 0; 2 * leg < Rows(); ++leg) {
        TLegOpen open;
        // Taken before this leg is counted, so the winning leg itself still reads 0 and only the
        // legs after it carry its number.
        open.matchWonIn = matchWonIn;
        if (known) {
            // As the scoring window turns to the opener of the next leg.
            const bool left = LeftStartsLeg(legsL + legsR + 1, setPlay ? sets + 1 : 0, m_leftStarted);
            open.left = left;
            open.right = !left;
            open.level = legsL == legsR;
        }
        out << open;
        const bool leftWon = Won(2 * leg), rightWon = 2 * leg + 1 < Rows() && Won(2 * leg + 1);
        if (!leftWon && !rightWon) {
            // The opener stays unknown for all following legs, even won ones, while their wins are
            // still counted.
            known = false; // who opens later legs depends on a leg not yet won
            continue;
        }
        ++(leftWon ? legsL : legsR);
        if (!setPlay) ++(leftWon ? matchL : matchR);
        const bool tieBreak = m_tieBreak.value(leg, false);
        // Worked out before a finished set puts the leg counts back to 0.
        const bool clear = qAbs(legsL - legsR) >= 2;
        if (setPlay && tieBreak) {
            // The tie-break set: two clear legs with its majority, or its last leg.
            if ((qMax(legsL, legsR) >= TScoreGridRules::LegsToWinOf(m_bestOfLegs) && clear) ||
                legsL + legsR == 2 * m_bestOfLegs + 1) {
                if (matchWonIn == 0 && m_rulesSet) matchWonIn = leg + 1;
                ++sets;
                legsL = legsR = 0;
            }
        } else if (setPlay && qMax(legsL, legsR) == TScoreGridRules::LegsForSet(m_bestOfLegs)) {
            ++sets;
            ++(legsL > legsR ? matchL : matchR);
            legsL = legsR = 0;
        }
        // The first leg that reaches the needed number is kept. In a leg match, a tie-break leg
        // ends the match only with a lead of two: at 6-5 it goes on, at 7-5 it may end.
        if (matchWonIn == 0 && matchNeed > 0 && qMax(matchL, matchR) >= matchNeed && (setPlay || !tieBreak || clear))
            matchWonIn = leg + 1;
    }
    return out;
}

// The visit counts the loser can have when `row` wins in n visits: n - 1 if the winner opened, n
// if the loser did. At a level score with the loser as opener both are returned, so a win in 5
// gives 4 and 5. The list is empty when the row is not won, which callers take as nothing to
// check.
QList<int> TMatchEditModel::LoserVisits(int row, const TLegOpen& open) const {
    if (row < 0 || row >= Rows() || !Won(row)) return {};
    const int n = VisitCount(row);
    const bool winnerOpens = row % 2 == 0 ? open.left : open.right;
    const bool loserOpens = row % 2 == 0 ? open.right : open.left;
    QList<int> counts;
    // At a level score the side with the longer row may have opened.
    if ((winnerOpens || open.level) && n >= 1) counts << n - 1;
    if (loserOpens) counts << n;
    return counts;
}

// Returns the message for the first leg that does not add up, or an empty text. Unlike EndEdit it
// demands an exact visit count, so it suits rows that are fully entered. An odd last row is not
// looked at.
QString TMatchEditModel::UnthrowableLeg() const {
    const QVector<TLegOpen> openers = LegOpeners();
    for (int leg = 0; 2 * leg + 1 < Rows(); ++leg) {
        if (const int wonIn = openers.value(leg).matchWonIn; wonIn > 0)
            return QStringLiteral("Leg %1 cannot be thrown: the match was won in leg %2.").arg(leg + 1).arg(wonIn);
        for (const int r : {2 * leg, 2 * leg + 1}) {
            const QList<int> counts = LoserVisits(r, openers.value(leg));
            const int thrown = VisitCount(OtherRow(r));
            if (counts.isEmpty() || counts.contains(thrown)) continue;
            QString opener;
            if (counts.size() == 1)
                opener = QStringLiteral(" (the %1 side opens the leg)")
                             .arg(sideName(counts.first() == VisitCount(r) ? OtherRow(r) : r));
            return QStringLiteral("Leg %1 cannot be thrown so: the %2 side checks out in %3, so the %4 side "
                                  "throws %5 in it%6, not %7.")
                .arg(leg + 1)
                .arg(sideName(r), visitsText(VisitCount(r)), sideName(OtherRow(r)), visitsText(counts), opener)
                .arg(thrown);
        }
    }
    return {};
}

// Offers the rest of the row as a checkout for this cell, or 0 when there is none to offer. Only
// the third visit column and later ones qualify, with the visit before filled. `info` gets a text
// only when the other side has already won the leg.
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
    // The upper bound is rounded down to an even row so that a leg's two rows are never split:
    // with 5 rows the new leg goes in at row 4 at the latest.
    const int at = qBound(0, legIndex * 2, Rows() - Rows() % 2);
    beginInsertRows({}, at, at + 1);
    for (int k = 0; k < 2; ++k) {
        QStringList r;
        r << names.value(k);
        m_cells.insert(at + k, r);
        m_outDarts.insert(at + k, 3);
    }
    // A leg inserted among the tie-break legs is one of them.
    if (at / 2 <= m_tieBreak.size() && !m_tieBreak.isEmpty())
        m_tieBreak.insert(at / 2, at > 0 && m_tieBreak.value(at / 2 - 1, false));
    endInsertRows();
    // Numbers, sides and zero figures are filled in only after Qt has been told of the rows, since
    // SetCell emits dataChanged for them.
    RenumberLegs();
}

// Removes both rows of the leg that `row` belongs to. The last leg is emptied instead, names
// included, so the table keeps rows to type into.
void TMatchEditModel::RemoveLeg(int row) {
    if (row < 0 || row >= Rows()) return;
    if (Rows() <= 2) {
        for (int r = 0; r < Rows(); ++r) {
            m_cells[r] = QStringList();
            m_outDarts[r] = 3;
        }
        emit dataChanged(index(0, 0), index(Rows() - 1, m_columns - 1));
    } else {
        const int first = row - row % 2;
        const int last = qMin(first + 1, Rows() - 1);
        beginRemoveRows({}, first, last);
        m_cells.remove(first, last - first + 1);
        m_outDarts.remove(first, last - first + 1);
        if (first / 2 < m_tieBreak.size()) m_tieBreak.remove(first / 2);
        endRemoveRows();
    }
    RenumberLegs();
}

// Rewrites leg number and side by position, but fills points, rest and darts only where they are
// empty, so existing figures survive an insertion or removal.
void TMatchEditModel::RenumberLegs() {
    for (int r = 0; r < Rows(); ++r) {
        SetCell(ecLeg, r, QString::number(r / 2 + 1));
        SetCell(ecSide, r, r % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R"));
        if (Cell(ecPoints, r).isEmpty()) SetCell(ecPoints, r, QStringLiteral("0"));
        if (Cell(ecLeft, r).isEmpty()) SetCell(ecLeft, r, QString::number(m_start));
        if (Cell(ecDarts, r).isEmpty()) SetCell(ecDarts, r, QStringLiteral("0"));
    }
}

// Each leg needs both rows and a side whose points equal the start score. An empty table or an
// unpaired last row is not complete.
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
    // True for legs 1, 3, 5 and so on: rows 0 and 1 give index 0, which is the first leg.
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
        // Visits of 100 and more are blue, lower ones red.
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

// The old text must be stored before SetCell overwrites it, since TakeBack relies on it. True
// means only that the text was entered: EndEdit may still change it.
bool TMatchEditModel::setData(const QModelIndex& idx, const QVariant& value, int role) {
    if (!idx.isValid() || role != Qt::EditRole || !CanEdit(idx.row(), idx.column())) return false;
    m_editRow = idx.row();
    m_editCol = idx.column();
    m_editBefore = Cell(idx.column(), idx.row());
    SetCell(idx.column(), idx.row(), value.toString().trimmed());
    emit CellEdited(idx.row(), idx.column());
    return true;
}

QVariant TMatchEditModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section + 1;
    if (section < ecFirstVisit) return kInfoHeaders.value(section);
    // Visit columns are headed by the darts thrown up to their end: 3, 6, 9.
    return QString::number(3 * (section - ecFirstVisit + 1));
}

Qt::ItemFlags TMatchEditModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CanEdit(idx.row(), idx.column())) f |= Qt::ItemIsEditable;
    return f;
}
