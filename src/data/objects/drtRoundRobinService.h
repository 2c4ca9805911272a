#pragma once
// Round-robin routines that the scoring side calls: the running score of a
// scored match written into its fixture row.

// Writes the score of match MatchId into the first RoundRobinPoints row that
// carries the match: LegFor/LegAg := LeftValue/RightValue when the row's
// Player is the left entrant and its Opponent the right one, mirrored when
// the row has them the other way round; a row with other entrants stays as
// it is. The values are legs won, or sets won in set play. Nothing happens
// for a match id of 0 or less (fixture rows without a match hold 0) or when
// no row carries the match. Throws DbError.
void UpdateRoundRobinLegs(int MatchId, int LeftEntrantId, int RightEntrantId, int LeftValue, int RightValue);
