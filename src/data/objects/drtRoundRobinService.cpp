/*
 * Finds the match's fixture row with the lowest ID, turns the score to that row's point of view
 * and writes it back by the row's ID.
 */
#include "data/objects/drtRoundRobinService.h"

#include "data/db/KsmSql.h"

void UpdateRoundRobinLegs(int MatchId, int LeftEntrantId, int RightEntrantId, int LeftValue, int RightValue) {
    if (MatchId <= 0) return;
    const QSqlDatabase db = SharedDb();
    KsmQuery q(db);
    q.run(QStringLiteral(
              "SELECT ID, Player, Opponent FROM RoundRobinPoints WHERE MatchId=? ORDER BY ID LIMIT 1"),
          {MatchId});
    if (!q.next()) return;
    const qint64 id = q.asInt64(QStringLiteral("ID"));
    const int player = q.asInt(QStringLiteral("Player"));
    const int opponent = q.asInt(QStringLiteral("Opponent"));

    int legFor = 0, legAg = 0;
    // With entrants 7 (left) and 9 at 3:1, a row whose Player is 7 gets LegFor 3 and LegAg 1; one
    // whose Player is 9 gets 1 and 3.
    if (player == LeftEntrantId && opponent == RightEntrantId) {
        legFor = LeftValue;
        legAg = RightValue;
    } else if (player == RightEntrantId && opponent == LeftEntrantId) {
        legFor = RightValue;
        legAg = LeftValue;
    } else {
        return;
    }
    ExecSql(db, QStringLiteral("UPDATE RoundRobinPoints SET LegFor=?, LegAg=? WHERE ID=?"),
            {legFor, legAg, id});
}
