#pragma once
// What the county statistics board shows of the next pairing after a set.

#include <QString>

// A county entry holds at most this many players, one per set.
constexpr int kCountyPlayersMax = 13;

// The next pairing after `setsPlayed` sets: empty once the match's sets are
// played; the two players of the next set ("left v right") while the teams
// have players for it; "MATCH END" after the last set a team can field.
QString NextCountyMatchText(int setsPlayed, int bestOfSets, const QString& leftName, const QString& rightName);
// The board's scrolling text for that pairing: empty for a text too short to
// name a pairing, else the pairing twice.
QString CountyBoardScrollText(const QString& next);
