#pragma once
// The pairings of a round-robin group by the circle method: every player
// meets every other once, nobody plays twice in a fixture round. Players are
// numbered 1..N; the player who rests in a round is paired with -1.

#include <array>
#include <utility>

constexpr int RRMaxFixtureRounds = 72;
constexpr int RRMaxFixturePairs = 36;
constexpr int RRMaxGroupPlayers = 72;
constexpr int RRRestingPlayer = -1;

// Table[k][i]: pair i of fixture round k (0-based); unused pairs are (0, 0).
using TFixtureTable =
    std::array<std::array<std::pair<int, int>, RRMaxFixturePairs>, RRMaxFixtureRounds>;

// Zero-fills the table, then writes the rounds for N players (2..72; any
// other N leaves the table empty). With N even player N stays in place and
// the others turn around him (N - 1 rounds); with N odd everybody turns and
// the player at the end of the ring rests (N rounds).
void GenerateFixtures(int N, TFixtureTable& Table);
