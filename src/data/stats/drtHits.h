#pragma once
// The darts thrown at a double (table Hits): one row per match and player,
// always with Legnum 1, whose two counters grow as the scoring window
// registers the darts of each finish attempt.

// Adds Throws to ThrowsOnDouble and Hits to Hits of the row of (MatchId,
// PlayerId, Legnum 1), inserting the row when missing. Throws DbError.
void AddThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits);
