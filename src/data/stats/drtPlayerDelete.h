#pragma once
// A player deleted from the register: his checkouts, his register row and
// his statistics go together, each through its table's writer; his matches
// stay in the match log (see data/objects/drtRecordedPlayers.h).

#include <QSqlDatabase>

namespace TKsmUtil {
// Deletes a player's DartsOut, Players and SingleStats rows in one
// transaction: 1. 0 for an id of 0 or less. While a pair, triple,
// four-player or county entry still names him it throws DbError (see
// RefuseDeletingEntryMember) and changes nothing.
int DeletePlayer(int playerId, const QSqlDatabase& db);
} // namespace TKsmUtil
