#pragma once
// How a knock-out tournament's settings become its stored records: the round
// formats of a new or edited draw, the match and round that decide each
// ranking place, and the formats of the finals sheet taken from the main
// draw's last rounds. Pure rules: no database, no widgets.

#include "tournament/knockout/DrawSheet_Rules.h"

#include <array>

constexpr int MaxRankingPlaces = 10;  // Winner ... Last 512: the places with points

// Best-of legs and sets of each round as the set-up dialog leaves them;
// element r - 1 is round r. Sets 0: the round is played in legs.
struct TRoundBestOf {
    std::array<int, MaxDrawRounds> Legs{};
    std::array<int, MaxDrawRounds> Sets{};
};

// The formats of a draw of `drawType` (0 to 8): one row per round with its
// first and last match number and the round's best-of values. An unknown
// draw type gives no rows.
TRoundFormats BuildRoundFormats(int tournamentId, int drawType, int startfrom, const TRoundBestOf& bestOf);

// The ranking place n (1 Winner, 2 Runner up, 3 Semi finals ... 10 Last 512):
// the match whose result gives it, whether its winner takes it, and the round
// stored with it.
struct TRankingPlace {
    int Matchnum = 0;  // N - 1 for places 1 and 2, else N + 1 - 2^(n-1)
    bool Win = false;  // place 1 only
    int RoundNum = 0;  // the draw's round count for places 1 and 2, one less for the rest
    bool operator==(const TRankingPlace&) const = default;
};
TRankingPlace RankingPlace(int drawType, int place);
// Places with points in a draw: draw type + 4, at most MaxRankingPlaces; 0
// for an unknown draw type.
int RankingPlaceCount(int drawType);

// The finals sheet (a draw of 32) plays the main draw's last five rounds:
// its rounds 1 to 5 span its own match numbers 1-16, 17-24, 25-28, 29-30 and
// 31 with the best-of values of the main rounds RowCount - 4 to RowCount.
TRoundFormats FinalsRoundFormats(const TRoundFormats& main);

// How a new draw places its byes: from the top for draws of 8 and 16
// whatever the switches say; otherwise on top of each group when asked,
// else evenly in the groups when asked, else from the top.
TByeMode NewDrawByeMode(int drawType, bool onTopOfGroups, bool evenly);

// ---- the tournament list ------------------------------------------------------------
// The picture of a list line: singles by player type (an even type 0, an odd
// one 1: men and boys 0, women and girls 1, the mixed kinds alike), match
// types 1 to 3 picture 2, teams of four 5, triples 7.
int TournamentListImage(int matchType, int playerType);
// The player type's name as the list shows it, in lower case ("mens",
// "women" ... "mixed pairs"); empty outside the known types.
QString TournamentPlayerTypeName(int playerType);
// What follows the name on a list line: "(<size> players) - Description:
// <description> (<player type>)".
QString TournamentListDetail(int drawType, const QString& description, int playerType);
