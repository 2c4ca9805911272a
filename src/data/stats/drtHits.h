#pragma once
// The darts thrown at a double (table Hits): one row per match and player,
// always with Legnum 1, whose two counters grow as the scoring window
// registers the darts of each finish attempt.

#include <QSqlDatabase>

// Adds Throws to ThrowsOnDouble and Hits to Hits of the row of (MatchId,
// PlayerId, Legnum 1), inserting the row when missing. Throws DbError.
void AddThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits);

// The stored counters of one player in a match: the Legnum 1 row (the one
// the counters grow in and SetThrowsOnDouble writes), else the first row.
struct TThrowsOnDouble {
    bool Found = false;
    int Throws = 0;
    int Hits = 0;
};
TThrowsOnDouble ReadThrowsOnDouble(int MatchId, int PlayerId);

// Replaces the counters of the row of (MatchId, PlayerId, Legnum 1) by
// Throws and Hits, inserting the row when missing. Throws DbError, and
// std::runtime_error naming the player, storing nothing, when he is no
// longer in the register, or saying so when Hits is more than Throws.
void SetThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits);
// Deletes every row of the match. Throws DbError.
void DeleteHitsOfMatch(const QSqlDatabase& db, int MatchId);
