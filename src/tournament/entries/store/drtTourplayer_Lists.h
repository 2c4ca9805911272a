#pragma once
// The entries the player pool lists: players, pairs, teams of four and
// triples that can still go into a draw or a round robin, and the teams of
// its team filter. Names are ordered as the register lists them (without
// case, the id as tie-break); every filter value is bound.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

struct TPoolEntry {
    QString Text;
    int Id = 0;
    int PlayerType = -1;  // the entry's own player type (-1: none kept)
    bool operator==(const TPoolEntry&) const = default;
};

struct TPoolTeam {
    QString Name;
    int Id = 0;
    bool operator==(const TPoolTeam&) const = default;
};

// Where the entries go: a knock-out draw leaves out the entries of Draw rows
// of tournament `id`, a round robin the entrants of round robin `id` (id 0:
// nothing left out).
enum class TPoolTarget { Draw, RoundRobin };

// Players ("Smith, John - England", " Jr" behind a suffix) of a player type
// (-1: all) and a team (0: all). Players without a Teams row are not listed.
QList<TPoolEntry> LoadPoolSingles(const QSqlDatabase& db, int playerType, TPoolTarget target, int id, int teamId);
// Pairs ("Display - John Smith/Peter Jones") of a type (-1: all) and team.
QList<TPoolEntry> LoadPoolPairs(const QSqlDatabase& db, int playerType, TPoolTarget target, int id, int teamId);
// Teams of four ("Display - A/B/C/D", the players' full names).
QList<TPoolEntry> LoadPoolTeams(const QSqlDatabase& db, int playerType, TPoolTarget target, int id, int teamId);
// Triples with a team ("Display - J.Smith/A.Jones/B.Lee"; full names:
// "John Smith"), of player type 0 or 1, or of every type for any other.
QList<TPoolEntry> LoadPoolTriples(const QSqlDatabase& db, bool fullNames, int teamId, int playerType);

// The teams of the pool's team filter for the pool kind (the form's tag) and
// player type, by name; nothing (the filter is disabled) where the kind and
// type have none.
std::optional<QList<TPoolTeam>> LoadPoolTeamFilter(const QSqlDatabase& db, int playerType, int kind);
// Whether that kind and type have a team filter at all (read nothing).
bool PoolHasTeamFilter(int playerType, int kind);
