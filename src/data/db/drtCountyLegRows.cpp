#include "data/db/drtCountyLegRows.h"

#include "data/db/KsmKindSql.h"
#include "data/db/KsmNativeStatement.h"

#include <QList>
#include <QVariantList>
#include <algorithm>

namespace {

// One stored side of a leg as the conversion reads it. The seven figures
// in the order of the columns below: points, darts, tons, ton-plus, 180s,
// best checkout, best leg.
struct CountyRow {
    qint64 Id = 0;
    int PlayerId = 0;
    qint64 LegPoints = 0, LegDarts = 0;
    qint64 Figures[7] = {};
};
enum { fPoints, fDarts, fTons, fTonPlus, fMaxs, fOutshot, fBestLeg };

// Whether the points and darts of every row sum the legs of its run of one
// player (perRun) or of the whole side (else).
bool sumsAgree(const QList<CountyRow>& rows, bool perRun) {
    qint64 points = 0, darts = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (perRun && i > 0 && rows[i].PlayerId != rows[i - 1].PlayerId) points = darts = 0;
        points += rows[i].LegPoints;
        darts += rows[i].LegDarts;
        if (rows[i].Figures[fPoints] != points || rows[i].Figures[fDarts] != darts) return false;
    }
    return true;
}

// The side's rows with running match figures, from rows that keep them per run.
QList<CountyRow> runningFigures(const QList<CountyRow>& stored) {
    QList<CountyRow> rows = stored;
    qint64 earlier[5] = {};  // the additive figures of the runs before
    qint64 best = 0, bestLeg = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        CountyRow& r = rows[i];
        // A run's total is its last row as it was stored.
        if (i > 0 && r.PlayerId != stored[i - 1].PlayerId)
            for (int f = fPoints; f <= fMaxs; ++f) earlier[f] += stored[i - 1].Figures[f];
        best = std::max(best, r.Figures[fOutshot]);
        if (r.Figures[fBestLeg] > 0 && (bestLeg == 0 || r.Figures[fBestLeg] < bestLeg)) bestLeg = r.Figures[fBestLeg];
        for (int f = fPoints; f <= fMaxs; ++f) r.Figures[f] += earlier[f];
        r.Figures[fOutshot] = best;
        r.Figures[fBestLeg] = bestLeg;
    }
    return rows;
}

}  // namespace

void ConvertPerSetCountyRows(const QSqlDatabase& db) {
    QVariantList bound;
    QList<int> types(std::begin(kCountyRowGameTypes), std::end(kCountyRowGameTypes));
    // One after the other: the values follow the placeholders in order.
    QString where = KindIn(QStringLiteral("FGameType"), types, bound);
    where += QStringLiteral(" AND ") + KindIn(QStringLiteral("FMatchType"), {kCountyRowMatchType}, bound);
    KsmNativeStatement read(db, QStringLiteral("SELECT ID, FMatchId, FScoreside, FPlayerId, FTotalInLeg, FDartsUsed, "
                                               "FTotalPoints, FTotalDarts, FTons, FTonPlus, FMaximums, "
                                               "FHighestOutshot, FBestLeg FROM SavedLegs WHERE ") +
                                    where + QStringLiteral(" ORDER BY FMatchId, FScoreside, FLegNum, ID"));
    KsmNativeStatement write(db, QStringLiteral("UPDATE SavedLegs SET FTotalPoints=?, FTotalDarts=?, FTons=?, "
                                                "FTonPlus=?, FMaximums=?, FHighestOutshot=?, FBestLeg=? WHERE ID=?"));
    QList<QList<CountyRow>> sides;
    qint64 match = -1, side = -1;
    read.query(bound);
    while (read.next()) {
        if (read.integer(1) != match || read.integer(2) != side) {
            match = read.integer(1);
            side = read.integer(2);
            sides.append(QList<CountyRow>());
        }
        CountyRow r;
        r.Id = read.integer(0);
        r.PlayerId = int(read.integer(3));
        r.LegPoints = read.integer(4);
        r.LegDarts = read.integer(5);
        for (int f = 0; f < 7; ++f) r.Figures[f] = read.integer(6 + f);
        sides.back().append(r);
    }
    for (const QList<CountyRow>& rows : sides) {
        if (sumsAgree(rows, false) || !sumsAgree(rows, true)) continue;
        const QList<CountyRow> running = runningFigures(rows);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (std::equal(std::begin(rows[i].Figures), std::end(rows[i].Figures), std::begin(running[i].Figures)))
                continue;
            QVariantList values;
            for (qint64 v : running[i].Figures) values << v;
            values << running[i].Id;
            write.run(values);
        }
    }
}
