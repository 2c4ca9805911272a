#include "data/stats/drtAverages.h"

#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUtils.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {
QString nameAt(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names[index] : QString();
}
} // namespace

int AverageFactor() {
    static constexpr int factors[2] = {1, 3};
    return factors[RegBool(true, QStringLiteral("Average"), QStringLiteral("Average3"), false) ? 1 : 0];
}

QString AverageText(double value) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

double AverageOf(qint64 points, qint64 darts, int factor) {
    if (points <= 0 || darts <= 0) return 0.0;
    return double(points) / double(darts) * factor;
}

void LoadMatchAverages(int matchId, TMatchStats& stats, const QSqlDatabase& db) {
    stats = TMatchStats();
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT FLegNum, FTotalDarts, FTotalPoints, FPlayerId FROM SavedLegs WHERE FMatchId = ? "
                         "ORDER BY FLegNum DESC, FScoreside, ID LIMIT 2"),
          {matchId});
    struct Side {
        int id;
        QString average;
    };
    std::vector<Side> sides;
    const int factor = AverageFactor();
    while (q.next())
        sides.push_back({q.asInt(QStringLiteral("FPlayerId")),
                         AverageText(AverageOf(q.asInt(QStringLiteral("FTotalPoints")),
                                               q.asInt(QStringLiteral("FTotalDarts")), factor))});
    if (sides.size() < 2) return;
    stats.LeftPlayerId = sides[0].id;
    stats.LeftAverage = sides[0].average;
    stats.RightPlayerId = sides[1].id;
    stats.RightAverage = sides[1].average;
}

void PerSetAveragesText(int matchId, int playerId, QString& text, const QSqlDatabase& db) {
    text.clear();
    KsmQuery q(db);
    // SetWon: both sides' sets after the leg; it changes at the leg that ends a set.
    q.run(QStringLiteral("SELECT S.FPlayerId, S.FDartsUsed, S.FTotalInLeg, "
                         "(SELECT SUM(O.FSetsWon) FROM SavedLegs AS O WHERE O.FMatchId = S.FMatchId "
                         "AND O.FLegNum = S.FLegNum) AS SetWon "
                         "FROM SavedLegs AS S WHERE S.FMatchId = ? ORDER BY S.FLegNum, S.FScoreside, S.ID"),
          {matchId});
    const int factor = AverageFactor();
    int lastSets = 0;
    qint64 points = 0, darts = 0;
    while (q.next()) {
        if (q.asInt(QStringLiteral("FPlayerId")) != playerId) continue;
        points += q.asInt(QStringLiteral("FTotalInLeg"));
        darts += q.asInt(QStringLiteral("FDartsUsed"));
        const int sets = q.asInt(QStringLiteral("SetWon"));
        if (sets == lastSets) continue;
        lastSets = sets;
        if (!text.isEmpty()) text += QLatin1Char('-');
        text += AverageText(AverageOf(points, darts, factor));
        points = darts = 0;
    }
}

void LoadSetAverages(int matchId, int playerId, TSetAverages& averages, const QSqlDatabase& db) {
    averages.Sets.clear();
    KsmQuery q(db.isValid() ? db : SharedDb());
    // Sets: the player's sets plus the other side's after the leg (a leg
    // stored for one side only counts the player's).
    q.run(QStringLiteral("SELECT S.FTotalInLeg, S.FDartsUsed, S.FPointsLeft, S.FSetsWon + COALESCE("
                         "(SELECT O.FSetsWon FROM SavedLegs AS O WHERE O.FMatchId = S.FMatchId "
                         "AND O.FLegNum = S.FLegNum AND O.FPlayerId <> S.FPlayerId ORDER BY O.ID LIMIT 1), 0) "
                         "AS Sets FROM SavedLegs AS S WHERE S.FMatchId = ? AND S.FPlayerId = ? "
                         "ORDER BY S.FLegNum, S.ID"),
          {matchId, playerId});
    struct Leg {
        int points, darts, pointsLeft, sets;
    };
    std::vector<Leg> legs;
    while (q.next())
        legs.push_back({q.asInt(QStringLiteral("FTotalInLeg")), q.asInt(QStringLiteral("FDartsUsed")),
                        q.asInt(QStringLiteral("FPointsLeft"), 1), q.asInt(QStringLiteral("Sets"))});
    if (legs.empty()) return;
    averages.Sets.emplace_back();
    int lastSets = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
        TSetAverage& set = averages.Sets.back();
        set.Points += legs[i].points;
        set.Darts += legs[i].darts;
        set.Won = legs[i].pointsLeft == 0 ? 1 : 0;
        if (legs[i].sets != lastSets && i + 1 < legs.size()) {
            lastSets = legs[i].sets;
            averages.Sets.emplace_back();
        }
    }
}

void LoadDoubleHitPercent(int matchId, int player1Id, int player2Id, float& percent1, float& percent2,
                          const QSqlDatabase& db) {
    const auto percent = [&](int playerId) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT SUM(ThrowsOnDouble) AS Throws, SUM(Hits) AS Hit FROM Hits "
                             "WHERE MatchId = ? AND PlayerId = ?"),
              {matchId, playerId});
        if (!q.next()) return 0.0f;
        const qint64 throws = q.asInt64(QStringLiteral("Throws"));
        const qint64 hits = q.asInt64(QStringLiteral("Hit"));
        if (throws <= 0) return 0.0f;
        return float(100.0 * double(hits) / double(throws));
    };
    percent1 = percent(player1Id);
    percent2 = percent(player2Id);
}

void CountLegsWonBySide(int matchId, int& legsLeft, int& legsRight, const QSqlDatabase& db) {
    legsLeft = legsRight = 0;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT COUNT(*) AS Legs, "
                         "(SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPointsLeft = 0 AND FScoreside = 0) "
                         "AS Ll, "
                         "(SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPointsLeft = 0 AND FScoreside = 1) "
                         "AS Lr FROM SavedLegs WHERE FMatchId = ?"),
          {matchId, matchId, matchId});
    if (!q.next()) return;
    legsLeft = q.asInt(QStringLiteral("Ll"));
    legsRight = q.asInt(QStringLiteral("Lr"));
}

int CountLegsWonAgainstThrow(int matchId, int playerId, int lastLeg, const QSqlDatabase& db) {
    QString sql = QStringLiteral(
        "SELECT COUNT(*) AS Lwat FROM SavedLegs AS S WHERE S.FMatchId = ? AND S.FPlayerId = ? "
        "AND S.FPointsLeft = 0 AND %1"
        "S.FDartsUsed <= (SELECT O.FDartsUsed FROM SavedLegs AS O WHERE O.FMatchId = S.FMatchId "
        "AND O.FLegNum = S.FLegNum AND O.FPlayerId <> S.FPlayerId ORDER BY O.ID LIMIT 1)");
    QVariantList values{matchId, playerId};
    if (lastLeg > 0) {
        sql = sql.arg(QStringLiteral("S.FLegNum <= ? AND "));
        values << lastLeg;
    } else {
        sql = sql.arg(QString());
    }
    KsmQuery q(db);
    q.run(sql, values);
    return q.next() ? q.asInt(QStringLiteral("Lwat")) : 0;
}

// ---- TKsmGridModel -------------------------------------------------------------

void TKsmGridModel::Reset(int columns) {
    beginResetModel();
    m_rows.clear();
    m_columns = std::max(columns, 0);
    m_checkColumn = -1;
    m_hidden.clear();
    m_headers.clear();
    endResetModel();
}

void TKsmGridModel::SetHeaders(const QStringList& headers) {
    m_headers = headers;
    if (m_columns > 0) emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void TKsmGridModel::SetColumnHidden(int column, bool hidden) {
    if (hidden) m_hidden.insert(column);
    else m_hidden.remove(column);
}

void TKsmGridModel::AppendRow(const QVariantList& cells) {
    const int row = RowCount();
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    r.cells = cells.mid(0, m_columns);
    while (r.cells.size() < m_columns)
        r.cells << QVariant();
    m_rows.push_back(std::move(r));
    endInsertRows();
}

QVariant TKsmGridModel::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columns) return {};
    return m_rows[size_t(row)].cells[column];
}

bool TKsmGridModel::IsChecked(int row) const {
    return row >= 0 && row < RowCount() && m_rows[size_t(row)].checked;
}

void TKsmGridModel::SetChecked(int row, bool checked) {
    if (row < 0 || row >= RowCount() || m_checkColumn < 0) return;
    m_rows[size_t(row)].checked = checked;
    const QModelIndex i = index(row, m_checkColumn);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

int TKsmGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int TKsmGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant TKsmGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.column() == m_checkColumn) {
        if (role == Qt::CheckStateRole) return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole) return Cell(index.row(), index.column());
    return {};
}

bool TKsmGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != m_checkColumn || role != Qt::CheckStateRole) return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TKsmGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_checkColumn) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TKsmGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return nameAt(m_headers, section);
    return section + 1;
}

// ---- match list with averages ---------------------------------------------------

TMatchSidesSums LoadMatchSidesSums(int matchId, const QSqlDatabase& db) {
    TMatchSidesSums sums;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT SUM(FTotalInLeg) AS iPoints, SUM(FDartsUsed) AS iDarts FROM SavedLegs "
                         "WHERE FMatchId = ? GROUP BY FScoreside ORDER BY FScoreside"),
          {matchId});
    std::vector<std::pair<int, int>> groups;
    while (q.next())
        groups.emplace_back(q.asInt(QStringLiteral("iPoints")), q.asInt(QStringLiteral("iDarts")));
    if (groups.size() != 2) return sums;
    sums.PointsLeft = groups[0].first;
    sums.DartsLeft = groups[0].second;
    sums.PointsRight = groups[1].first;
    sums.DartsRight = groups[1].second;
    return sums;
}

void FillMatchLogAverageGrid(const QSqlDatabase& db, int category, TKsmGridModel& grid) {
    grid.Reset(malColumnCount);
    grid.SetCheckColumn(malCheck);
    grid.SetColumnHidden(malMatchId, true);
    if (category < 0 || category >= StatisticsFilters.size()) return;
    TKsmUtil::WaitCursor wait;

    // The sums of every match in one pass (one query per match would read
    // the whole leg table each time); a match counts only with exactly two sides.
    struct Sums {
        std::vector<std::pair<qint64, qint64>> sides;  // (points, darts) by score side
    };
    QHash<int, Sums> sums;
    {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT FMatchId, SUM(FTotalInLeg) AS iPoints, SUM(FDartsUsed) AS iDarts "
                             "FROM SavedLegs GROUP BY FMatchId, FScoreside ORDER BY FMatchId, FScoreside"));
        while (q.next())
            sums[q.asInt(QStringLiteral("FMatchId"))].sides.emplace_back(q.asInt64(QStringLiteral("iPoints")),
                                                                        q.asInt64(QStringLiteral("iDarts")));
    }

    const int factor = AverageFactor();
    KsmQuery q(db);
    // The filter is constant text of the program.
    q.run(QStringLiteral("SELECT * FROM Matchlog %1 ORDER BY TheDate DESC, ID DESC").arg(StatisticsFilters[category]));
    int n = 0;
    while (q.next()) {
        const int id = q.asInt(QStringLiteral("ID"));
        double left = 0, right = 0;
        const auto it = sums.constFind(id);
        if (it != sums.constEnd() && it->sides.size() == 2) {
            left = AverageOf(it->sides[0].first, it->sides[0].second, factor);
            right = AverageOf(it->sides[1].first, it->sides[1].second, factor);
        }
        grid.AppendRow({++n, QVariant(), q.asString(QStringLiteral("Title")),
                        QStringLiteral("%1-%2")
                            .arg(q.asInt(QStringLiteral("LegSetL")))
                            .arg(q.asInt(QStringLiteral("LegsetR"))),
                        AverageText(left) + QLatin1Char('-') + AverageText(right),
                        q.asString(QStringLiteral("TheDate")),
                        nameAt(MatchTypeNames, q.asInt(QStringLiteral("Matchtype"), -1)),
                        nameAt(GameTypeNames, q.asInt(QStringLiteral("GameType"), -1)),
                        q.asInt(QStringLiteral("LegFormat")),
                        nameAt(PlayerTypeNames, q.asInt(QStringLiteral("PlayerType"), -1)), id});
    }
}
