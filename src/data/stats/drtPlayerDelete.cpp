#include "data/stats/drtPlayerDelete.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtRecordedPlayers.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSingleStats.h"

namespace TKsmUtil {

int DeletePlayer(int playerId, const QSqlDatabase& db) {
    if (playerId <= 0) return 0;
    RefuseDeletingEntryMember(playerId, db);
    // His checkouts, his row and his statistics, each through its writer.
    InTransaction(db, [&] {
        DeleteDartsOutOfPlayer(db, playerId);
        DeletePlayerRow(db, playerId);
        DeleteStatsOfPlayer(db, playerId);
    });
    return 1;
}

} // namespace TKsmUtil
