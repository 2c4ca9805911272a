#pragma once
// The pairings of a round-robin group by the circle method: every player
// meets every other once, nobody plays twice in a fixture round. Players are
// numbered 1..N; the player who rests in a round is paired with
// RRRestingPlayer. Both the multi-round order of play and the order of play
// of a single-round group deal their rows from these rounds.

#include <utility>
#include <vector>

constexpr int RRMaxGroupPlayers = 72;
constexpr int RRMaxFixturePairs = RRMaxGroupPlayers / 2;  // pairs of the fullest round
constexpr int RRRestingPlayer = -1;

// One fixture round: its pairs (first, second) in the order they are dealt.
using TFixtureRound = std::vector<std::pair<int, int>>;

// The rounds for N players (2..72; any other N gives none). With N even
// player N stays in place and the others turn around him (N - 1 rounds of
// N / 2 pairs; he meets the end of the ring on alternate sides); with N odd
// everybody turns and the player at the end of the ring rests (N rounds,
// the resting player's pair last). N = 4 gives 1-2, 4-3 / 3-1, 2-4 / 2-3, 4-1.
std::vector<TFixtureRound> RoundRobinPairings(int N);
