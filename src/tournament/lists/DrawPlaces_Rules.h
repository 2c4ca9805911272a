#pragma once
// The final placings of a knock-out draw, counted by rounds: an entry's place
// group is the round of the last box it stood in. The losers of the first
// round of 16 share places 9-16 however many of them there are: a walkover
// or a removed entry leaves a later group with fewer names than places, and
// both entrants of a box left open stay in that box's group; nobody moves
// into a better group for it. Every list of the placings (the printed
// results and their preview) takes its groups from here. Pure rules: the
// caller reads the Draw rows.

#include <QString>

#include <vector>

// One stored Draw row as the placings see it.
struct TPlacingRow {
    int EntryId = 0;   // a player, pair ...; 0 (an empty side) and the bye are left out
    int MatchNum = 0;  // match index from 0; the final is places - 2
    bool Upper = true; // Playerpos
    int LegsWon = 0;   // legs, or sets in set play
};

// The places an entry takes: First..Last (First == Last for the winner and
// the runner-up).
struct TPlaceGroup {
    int First = 0;
    int Last = 0;
    bool operator==(const TPlaceGroup&) const = default;
};

// One entry placed: its group and the match index of its last box.
struct TPlacedEntry {
    int EntryId = 0;
    int MatchNum = 0;
    TPlaceGroup Group;
    bool operator==(const TPlacedEntry&) const = default;
};

// The places of an entry whose last box is match `index` of a draw of
// `places` and who does not take that box on: round r of k (places = 2^k)
// gives places / 2^r + 1 .. places / 2^(r-1); the final gives 2. {0, 0}
// outside the draw.
TPlaceGroup LoserPlaces(int places, int index);

// Every entry of the rows with its place group, best place first. Each entry
// counts once, by its last box (rows outside the draw are left out); one who
// has not lost yet stands with the round of the box he is in. In the final
// the side with more legs takes place 1 and the other place 2; a lone
// finalist (a walkover) takes place 1; two finalists with equal legs (the
// final not decided) share places 1-2. Within a group the later box comes
// first, then more legs, then the upper side, then the order of the rows.
std::vector<TPlacedEntry> DrawPlacings(int places, const std::vector<TPlacingRow>& rows);

// The heading of a group: "1", "2", "3-4", "5-8" ...
QString PlaceGroupText(const TPlaceGroup& group);
