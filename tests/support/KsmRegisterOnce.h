#pragma once
// A register player found by what tells him apart (name, suffix, team and
// player type) and added only when the register has none such, as a club
// enters a person once however many matches he plays: for fixtures that
// field the same named players in several matches of one database.

#include "data/db/KsmSql.h"
#include "support/KsmSeeds.h"

#include <QString>

namespace ksmtest {

// The id of the register player "First Last" of team TeamId and type
// PlayerType without a suffix, on the shared connection; added when there
// is none.
inline int RegisteredPlayer(const QString& first, const QString& last, int teamId = 0, int playerType = 0) {
    const QString name = first + QLatin1Char(' ') + last;
    const int found = ScalarSql(SharedDb(),
                                QStringLiteral("SELECT ID FROM Players WHERE Name = ? AND COALESCE(TRIM(Suf), '') = '' "
                                               "AND COALESCE(Team, 0) = ? AND COALESCE(PlayerType, 0) = ? "
                                               "ORDER BY ID LIMIT 1"),
                                {name, teamId, playerType}, 0)
                          .toInt();
    if (found > 0) return found;
    return SeedPlayer(SharedDb(), first, last, {.Team = teamId, .PlayerType = playerType, .Entry = 0});
}

} // namespace ksmtest
