#pragma once
// A player deleted from the register and the matches he played: his
// statistics and checkouts go with him, his matches stay in the match log
// with their stored legs and results, and every record, view, export and
// print of them names him by one stand-in name.

#include <QSqlDatabase>
#include <QString>

// The stand-in name of a player since deleted from the register.
extern const QString DeletedPlayerName;  // "(deleted player)"

// The name a stored match shows for the player it recorded under `id`:
// `name` (the register's; the viewer's, stored with the leg) while he is in
// the register (`found`), else DeletedPlayerName. Empty for an id of 0 or
// less that was not found, which names nobody.
QString RecordedPlayerName(int id, bool found, const QString& name);

// Whether the register holds a player of this id.
bool PlayerInRegister(int id, const QSqlDatabase& db);

// How a message names a player a stored match recorded under `id` who is
// no longer in the register: "Bob Baker (deleted player)" by the name the
// match's legs stored for him, "deleted player" where they stored none.
QString DeletedPlayerInMessage(int matchId, int id, const QSqlDatabase& db);

namespace TKsmUtil {
// Throws DbError with the words the user reads while a pair, triple,
// four-player or county entry still names the player: TKsmUtil::DeletePlayer
// refuses him so, and the window asks nothing about a delete that would not
// happen. Shows nothing.
void RefuseDeletingEntryMember(int playerId, const QSqlDatabase& db);
} // namespace TKsmUtil
