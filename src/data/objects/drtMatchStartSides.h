#pragma once
// The two sides of a new scoring window read from the register: players,
// pairs, county-type entries or team entries with the play order of game 1,
// each turned into what its label and grid show (TStartSide). A side whose
// id has no row stays empty after its loader's own message (none when
// loaded quietly); a singles player no longer in the register is named in
// missingPlayer.

#include "match/drtMatchStart.h"
#include "match/drtMatchWiz_Rules.h"

#include <array>
#include <memory>

class TKsmTeamData;
class TKsmTeamOrder;

struct TStartSides {
    std::array<TStartSide, 2> side;  // left, right
    // Team and six-nations entries and their play order (LeftTeam, RightTeam, PlayOrder).
    std::array<std::shared_ptr<TKsmTeamData>, 2> team;
    std::shared_ptr<TKsmTeamOrder> playOrder;
    // County, super-league and celtic-cup entries (LeftCountyTeam, RightCountyTeam).
    std::array<std::shared_ptr<TKsmTeamData>, 2> countyTeam;
    // "%s v %s" of the sides, for a match without a title of its own.
    QString title;
    // Whether the format has sides to load (singles of a team type have none).
    bool loaded = false;
    // Whether a singles side's player is not in the register (a deleted
    // player): its side stays empty; left, right.
    std::array<bool, 2> missingPlayer{};
    // Loaded, and no side's player is missing.
    bool complete() const { return loaded && !missingPlayer[0] && !missingPlayer[1]; }
};

// The sides of a wizard start by the set-up's match type and game type.
// With lastNameCaptions a singles player's caption is his last name.
// Team entries show the players of game `teamGame` of the play order.
// Quiet: a missing player gives no message (the caller names him).
TStartSides LoadSetupSides(const TSetupValues& setup, bool lastNameCaptions, int teamGame = 1, bool quiet = false);
// The sides of a round-robin fixture of that match type.
TStartSides LoadFixtureSides(int side1Id, int side2Id, TMatchType matchType);

// What a side's label in the wizard shows once a list item is picked:
// caption and header by the pick kind, the tag the id. A missing row gives
// empty texts.
TWizSide LoadPickedSide(TWizPickKind kind, int id);
