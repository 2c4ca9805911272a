#pragma once
// The list kinds of the player register and what each kind fixes: its
// table kind and list kind, its number of player slots, the message its
// caller receives after a change, the player types it offers, the team
// group it forces, the filters of its player list, the county squad sizes
// and the arguments its team entries are saved with. Pure rules: no SQL,
// no widgets.

#include "data/objects/drtObjects_List.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Util.h"

#include <QString>
#include <QStringList>

enum TRegisterKind : int {
    rkSingles = 0,
    rkPairs = 1,
    rkTriples = 2,
    rkTeamOf4 = 3,
    rkSixNations = 4,
    rkSuperLeague = 5,
    rkCounty = 6,
    rkCelticCup = 7,
};
constexpr int kRegisterKindCount = 8;

// "Singles", "Pairs", "Triples", "Team of 4", "Six Nations", "Super League",
// "County", "Celtic Cup" in kind order.
QStringList RegisterKindNames();
QString RegisterKindName(int kind);
// A kind outside the list counts as Singles.
int ValidRegisterKind(int kind);

// The message the caller gets after a change of the kind's list.
int RegisterKindMessage(int kind);
// The entry table of a kind; Singles has none (ttCountyTeam is returned).
TTeamTableKind RegisterTableKind(int kind);
// The saved-entries list of a kind (TTeamListKind); -1 for Singles.
int RegisterListKind(int kind);
// Kinds whose saved entries are listed by squad size.
bool RegisterKindHasSquadSize(int kind);

// The player slots of a kind: Singles and Pairs 2, Triples 3, Team of 4 4,
// Six Nations 5 (3 for odd player types), Super League the team size,
// County the county size, Celtic Cup 13 (7 for player type 1).
int RegisterSlots(int kind, int playerType, int superLeagueSize, int countySize);

// County squad sizes by player type (0 men .. 3 girls; others as men).
struct TCountySize {
    int Default = 12;
    int Min = 6;
    int Max = 12;
    int Step = 6;
};
TCountySize CountySizeOf(int playerType);
constexpr int kSuperLeagueMin = 3;
constexpr int kSuperLeagueMax = 13;
constexpr int kSuperLeagueDefault = 7;

// The team groups of the team-type selector: "Teams and countries",
// "Counties - BICC", "All".
enum TTeamGroup : int { tgTeams = 0, tgCounties = 1, tgAll = 2 };
// The group a kind forces when it is chosen, and whether the selector stays enabled.
struct TKindTeamGroup {
    int Group = tgAll;
    bool Enabled = true;
};
TKindTeamGroup KindTeamGroup(int kind);

// The player-type names a kind offers (item index = player type).
KsmItems RegisterPlayerTypeNames(int kind);

// The list position (FillPlayersFiltered) of the player type chosen in a
// kind: 0..3 that type, 4 boys and girls, 5 men and women; in Triples an
// index of 2 or more (mixed triples) lists men and women.
int PlayerListPosition(int kind, int playerTypeIndex);
// The team filter (TKsmList::FillPlayers) of the player list for the kind,
// the chosen team group and, in County, the chosen division.
int PlayerTeamFilter(int kind, int teamGroup, int division);
// The team filter (TKsmList::FillTeams) of the county list of a division:
// Scotland North (6), Scotland South (7), any other division the rest.
int CountyTeamsFilter(int division);
constexpr int kScotlandNorth = 6;
constexpr int kScotlandSouth = 7;

// The team combo and the display name stay over a save or a clear only
// while "Default team" is checked and the kind is Singles, Pairs, Triples or County.
bool KeepsDefaultTeam(int kind, bool defaultTeamChecked);
// "Default team" is offered in Singles, Pairs, Triples and County.
bool OffersDefaultTeam(int kind);
// County men and women choose an A or B display name and a division.
bool UsesCountyDisplayNames(int kind, int playerType);
// Kinds whose display name takes the team's name when a team is chosen:
// Pairs to Super League, Celtic Cup, and County boys and girls.
bool DisplayTakesTeamName(int kind, int playerType);
// Kinds whose first placed player puts his team name into the player filter
// (Team of 4 to Celtic Cup).
bool PlacingFiltersByTeam(int kind);

// What a team entry of a kind is saved with (the editor's values apart).
struct TTeamEntryRule {
    int Slots = 0;
    bool PaidFromEditor = false;   // Paid from the editor, else false
    bool EntryFromEditor = false;  // entry number from the editor, else 0
    bool DivisionRequired = false; // county men and women need a division
    int TeamType = 0;              // the TeamType of a new row
};
TTeamEntryRule TeamEntryRule(int kind, int playerType, int superLeagueSize, int countySize);
// The division a county entry is saved with: the chosen one for men and
// women when one is chosen, else 0; other kinds 0.
int EntryDivision(int kind, int playerType, int divisionIndex);
// The match number (0 the A team, 1 the B team) of the display item chosen;
// 0 when none is chosen or the kind has no A and B teams.
int EntryMatchNumber(int kind, int displayIndex);
