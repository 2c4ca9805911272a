#pragma once
// The county statistics board both scoring windows open after each set of a
// county-type match: the two players of the set just finished with their
// figures of the match, and the next pairing scrolling below.

#include <memory>

class KsmMatchController;
class TfrmCstats;
class TKsmPlayer;
class TKsmTeamData;

// The player at `position` (0-based) of a county entry; null beyond its
// players or for no entry.
const TKsmPlayer* CountyPlayerAt(const std::shared_ptr<TKsmTeamData>& team, int position);

// After `setsPlayed` sets: the players the set started with (their names in
// upper case under the grids' team names, their figures of the match), and
// the next pairing of the county entries. Shown without waiting; the board
// frees itself when closed.
TfrmCstats* ShowCountySetBoard(const KsmMatchController& m, int setsPlayed);
