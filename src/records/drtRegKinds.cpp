/*
 * Answers what differs between the kinds of register entry: the table, list and message of a kind,
 * its number of players, and the filters and team rules that apply. Plain facts come from kKinds,
 * indexed by the kind after ValidRegisterKind has checked it; the other functions decide by switch
 * or comparison and give an unknown kind their default. TeamEntryRule takes its slots from
 * RegisterSlots, and EntryDivision follows UsesCountyDisplayNames. No function keeps state.
 */
#include "records/drtRegKinds.h"

#include "match/KmMessages.h"

#include <algorithm>

namespace {
struct KindDef {
    const char* name;
    int message;
    TTeamTableKind table;
    int list;
};
// The rows have to stand in the order of the rk numbers, since the kind is used directly as the
// index. Singles has no team list and carries -1 instead. A row missing at the end would compile
// and leave a null name.
const KindDef kKinds[kRegisterKindCount] = {
    {"Singles", KM_PLAYERSCHANGED, ttCountyTeam, -1},
    {"Pairs", KM_PAIRSCHANGED, ttPairs, tlPairs},
    {"Triples", KM_TRIPLESCHANGED, ttTriples, tlTriples},
    {"Team of 4", KM_TEAMSCHANGED, ttFourPersTeam, tlTeamsOfFour},
    {"Six Nations", KM_SIXNATIONSCHANGED, ttFourPersTeam, tlTeamsOfFive},
    {"Super League", KM_SUPERLEAGUECHANGED, ttCountyTeam, tlSuperLeague},
    {"County", KM_COUNTYTEAMSCHANGED, ttCountyTeam, tlCounty},
    {"Celtic Cup", KM_CELTICCUPCHANGED, ttCountyTeamNoDiv, tlCelticCup},
};

// Team filters of TKsmList::FillPlayers.
constexpr int kPlayersOfTeams = 0;        // County IN (0,2)
constexpr int kPlayersOfEnglishCounties = 1;  // County=1 AND iDiv<6
constexpr int kPlayersOfScotlandSouth = 2;
constexpr int kPlayersOfScotlandNorth = 3;
constexpr int kPlayersOfCounties = 4;     // County=1
constexpr int kPlayersOfAnyTeam = 5;
// Team filters of TKsmList::FillTeams.
constexpr int kCountiesOutsideScotland = 1;
// The two Scottish numbers are the same as in the player filters, but 1 is not, so the two sets
// cannot be exchanged.
constexpr int kCountiesOfScotlandSouth = 2;
constexpr int kCountiesOfScotlandNorth = 3;
// List positions of FillPlayersFiltered.
constexpr int kBoysAndGirls = 4;
// Also the highest list position, which PlayerListPosition uses as its upper bound.
constexpr int kMenAndWomen = 5;
}  // namespace

QStringList RegisterKindNames() {
    QStringList names;
    for (const KindDef& k : kKinds) names << QString::fromLatin1(k.name);
    return names;
}

// Keeps the lookups below inside kKinds: a kind of -1, for example, is answered as singles.
int ValidRegisterKind(int kind) { return kind >= 0 && kind < kRegisterKindCount ? kind : rkSingles; }

QString RegisterKindName(int kind) { return QString::fromLatin1(kKinds[ValidRegisterKind(kind)].name); }

int RegisterKindMessage(int kind) { return kKinds[ValidRegisterKind(kind)].message; }

TTeamTableKind RegisterTableKind(int kind) { return kKinds[ValidRegisterKind(kind)].table; }

int RegisterListKind(int kind) { return kKinds[ValidRegisterKind(kind)].list; }

bool RegisterKindHasSquadSize(int kind) {
    return kind == rkSuperLeague || kind == rkCounty || kind == rkCelticCup;
}

int RegisterSlots(int kind, int playerType, int superLeagueSize, int countySize) {
    switch (kind) {
    case rkTriples: return 3;
    case rkTeamOf4: return 4;
    // Even player types have 5 players, odd ones 3.
    case rkSixNations: return playerType % 2 == 0 ? 5 : 3;
    case rkSuperLeague: return superLeagueSize;
    case rkCounty: return countySize;
    // Player type 1 has 7 players, every other type 13. The two sizes passed in count only for the
    // super league and county kinds.
    case rkCelticCup: return playerType == 1 ? 7 : 13;
    default: return 2;
    }
}

TCountySize CountySizeOf(int playerType) {
    // Player type 0 and any unknown type share the default row. The values fill TCountySize by
    // position, so its field order matters here.
    switch (playerType) {
    case 1: return {6, 4, 6, 2};
    case 2: return {9, 5, 9, 2};
    case 3: return {3, 3, 5, 2};
    default: return {12, 6, 12, 6};
    }
}

TKindTeamGroup KindTeamGroup(int kind) {
    switch (kind) {
    case rkSixNations:
    case rkSuperLeague:
    case rkCelticCup: return {tgTeams, false};
    case rkCounty: return {tgCounties, false};
    default: return {tgAll, true};
    }
}

KsmItems RegisterPlayerTypeNames(int kind) {
    KsmItems items;
    switch (kind) {
    case rkPairs: TKsmUtil::FillPlayerTypeNames(0, 5, items); break;
    case rkTriples: TKsmUtil::FillTriplesNames(0, 2, items); break;
    case rkSixNations:
    case rkCelticCup: TKsmUtil::FillPlayerTypeNames(0, 1, items); break;
    default: TKsmUtil::FillPlayerTypeNames(0, 3, items); break;
    }
    return items;
}

int PlayerListPosition(int kind, int playerTypeIndex) {
    // Triples have their own, shorter list of types, so index 2 means men and women together here
    // and not the third position of the general list.
    if (kind == rkTriples && playerTypeIndex >= 2) return kMenAndWomen;
    // An index of -1, with nothing chosen, becomes 0, and anything above 5 becomes 5.
    return std::clamp(playerTypeIndex, 0, kMenAndWomen);
}

int PlayerTeamFilter(int kind, int teamGroup, int division) {
    // A chosen team group outranks the kind: pairs with the counties group get all counties,
    // whatever the division. Only the county kind looks at the division, and there each one that
    // is not Scottish leads to the English filter.
    if (teamGroup == tgTeams) return kPlayersOfTeams;
    if (teamGroup == tgCounties) {
        if (kind != rkCounty) return kPlayersOfCounties;
        if (division == kScotlandNorth) return kPlayersOfScotlandNorth;
        if (division == kScotlandSouth) return kPlayersOfScotlandSouth;
        return kPlayersOfEnglishCounties;
    }
    // Reached when the group is neither teams nor counties; the kind alone decides now and the
    // division is ignored.
    switch (kind) {
    case rkSixNations:
    case rkCelticCup: return kPlayersOfTeams;
    case rkCounty: return kPlayersOfEnglishCounties;
    default: return kPlayersOfAnyTeam;
    }
}

int CountyTeamsFilter(int division) {
    if (division == kScotlandNorth) return kCountiesOfScotlandNorth;
    if (division == kScotlandSouth) return kCountiesOfScotlandSouth;
    return kCountiesOutsideScotland;
}

bool OffersDefaultTeam(int kind) {
    return kind == rkSingles || kind == rkPairs || kind == rkTriples || kind == rkCounty;
}

// A tick counts only for a kind that offers the choice, so one left over from another kind has no
// effect.
bool KeepsDefaultTeam(int kind, bool defaultTeamChecked) { return defaultTeamChecked && OffersDefaultTeam(kind); }

bool UsesCountyDisplayNames(int kind, int playerType) {
    return kind == rkCounty && (playerType == 0 || playerType == 1);
}

bool DisplayTakesTeamName(int kind, int playerType) {
    // The counterpart of UsesCountyDisplayNames: county player types 0 and 1 use display names, 2
    // and 3 take the team's name.
    if (kind == rkCounty) return playerType == 2 || playerType == 3;
    // Relies on the kinds from pairs to Celtic Cup being numbered without a gap; a new kind placed
    // between them is included without further change. The same holds for the range in
    // PlacingFiltersByTeam.
    return kind >= rkPairs && kind <= rkCelticCup;
}

bool PlacingFiltersByTeam(int kind) { return kind >= rkTeamOf4 && kind <= rkCelticCup; }


TTeamEntryRule TeamEntryRule(int kind, int playerType, int superLeagueSize, int countySize) {
    // Whatever the switch does not set keeps the default from the struct.
    TTeamEntryRule r;
    r.Slots = RegisterSlots(kind, playerType, superLeagueSize, countySize);
    switch (kind) {
    case rkTriples:
        r.PaidFromEditor = true;
        r.EntryFromEditor = true;
        break;
    case rkSuperLeague: r.TeamType = 5; break;
    case rkCounty:
        r.TeamType = 3;
        // The same player types for which EntryDivision lets a division through; the two
        // conditions have to change together.
        r.DivisionRequired = playerType == 0 || playerType == 1;
        break;
    case rkCelticCup: r.TeamType = 6; break;
    default: break;
    }
    return r;
}

int EntryDivision(int kind, int playerType, int divisionIndex) {
    // Other kinds and youth county teams get 0 even if a division is still selected, and so does
    // an index of -1.
    return UsesCountyDisplayNames(kind, playerType) && divisionIndex > 0 ? divisionIndex : 0;
}

// For a county entry display index 2 gives 1 and index 3 gives 2, while 1, 0 and -1 all give 0.
int EntryMatchNumber(int kind, int displayIndex) {
    // "<select team>" or no item: no B team is meant, so the A team's number.
    return kind == rkCounty && displayIndex > 1 ? displayIndex - 1 : 0;
}
