/*
 * Fetches won legs from a database file and hands them to the replay opponent. ReadRecordedLegs
 * opens the file on a connection of its own, builds the filter from the query struct and makes a
 * leg of each row's grid text; LoadRecordedLegs passes the result on. SQL text and bound values
 * grow side by side, so a new condition must add both at the same point.
 */
#include "data/stats/drtRecordedLegs.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "match/ScGridText.h"

#include <QAtomicInt>
#include <QFileInfo>

namespace {

// Qt knows connections by name and a reused name replaces the earlier connection, so the atomic
// counter gives each call a fresh one.
QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ksm_recorded_legs_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

bool ReadRecordedLegs(const QString& databasePath, const TRecordedLegsQuery& q, TArrLegs& legs, QString* error) {
    legs.clear();
    // Tested before opening, so a wrong path or a folder is reported as such.
    if (!QFileInfo(databasePath).isFile()) {
        if (error) *error = QStringLiteral("%1 does not exist.").arg(databasePath);
        return false;
    }
    KsmConnection conn(NextConnectionName());
    if (!conn.open(databasePath, error)) return false;
    QString sql = QStringLiteral("SELECT GridText, FPlayerName FROM SavedLegs WHERE ");
    QVariantList values;
    if (q.matchId > 0) {
        sql += QStringLiteral("FMatchId = ?");
        values << q.matchId;
    } else {
        sql += QStringLiteral("FGameFormat = ?");
        values << q.startScore;
    }
    // A 501 leg counts with 0 left and exactly 501 scored.
    sql += QStringLiteral(" AND FPointsLeft = 0 AND FTotalInLeg = FLegStartPoints");
    if (!q.allPlayers) {
        if (q.pair) {
            sql += QStringLiteral(" AND FPlayerId IN (?, ?)");
            values << q.playerId << q.secondPlayerId;
        } else {
            sql += QStringLiteral(" AND FPlayerId = ?");
            values << q.playerId;
        }
    }
    sql += QStringLiteral(" ORDER BY FLegNum, ID");
    try {
        // The query lives inside the try block and is gone before conn closes.
        KsmQuery query(conn.database());
        query.run(sql, values);
        while (query.next()) {
            const QList<int> scores = GridTextScoreValues(query.asString(QStringLiteral("GridText")));
            legs.append(MakeLeg(query.asString(QStringLiteral("FPlayerName")), QVector<int>(scores.begin(), scores.end())));
        }
    } catch (const DbError& e) {
        if (error) *error = e.text();
        // Drops the legs appended before the failure, so no partial list gets out.
        legs.clear();
        return false;
    }
    return true;
}

bool LoadRecordedLegs(TAutobase& opponent, const QString& databasePath, const TRecordedLegsQuery& q) {
    TArrLegs legs;
    // No error pointer is passed, so the reason of a failure is not kept.
    if (!ReadRecordedLegs(databasePath, q, legs) || legs.isEmpty()) return false;
    opponent.SetLegs(legs);
    return true;
}
