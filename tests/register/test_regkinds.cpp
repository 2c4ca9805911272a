/*
 * Checks the lookup functions that the player and team register works from: for a register kind
 * they give its name, change message, team list, number of player slots, filters and entry rules.
 * The tests call these functions directly with plain numbers, so no window or database is opened.
 * Most expectations sit in tables of cases, where a new kind or player type needs its own row. The
 * tests share no state and can run in any order.
 */
#include "match/KmMessages.h"
#include "records/drtRegKinds.h"

#include <gtest/gtest.h>

TEST(RegisterKinds, EachKindHasItsTableListSlotsAndMessage) {
    const struct {
        int kind;
        const char* name;
        int message;
        int list;
        // Player types 0 and 1. Super League and County take the size passed in, while Six Nations
        // (5 and 3) and Celtic Cup (13 and 7) differ by type.
        int slotsMen, slotsWomen;  // super-league size 9, county size 6
    } cases[] = {
        {rkSingles, "Singles", KM_PLAYERSCHANGED, -1, 2, 2},
        {rkPairs, "Pairs", KM_PAIRSCHANGED, tlPairs, 2, 2},
        {rkTriples, "Triples", KM_TRIPLESCHANGED, tlTriples, 3, 3},
        {rkTeamOf4, "Team of 4", KM_TEAMSCHANGED, tlTeamsOfFour, 4, 4},
        {rkSixNations, "Six Nations", KM_SIXNATIONSCHANGED, tlTeamsOfFive, 5, 3},
        {rkSuperLeague, "Super League", KM_SUPERLEAGUECHANGED, tlSuperLeague, 9, 9},
        {rkCounty, "County", KM_COUNTYTEAMSCHANGED, tlCounty, 6, 6},
        {rkCelticCup, "Celtic Cup", KM_CELTICCUPCHANGED, tlCelticCup, 13, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegisterKindName(c.kind), QString::fromLatin1(c.name));
        EXPECT_EQ(RegisterKindMessage(c.kind), c.message) << c.name;
        EXPECT_EQ(RegisterListKind(c.kind), c.list) << c.name;
        EXPECT_EQ(RegisterSlots(c.kind, 0, 9, 6), c.slotsMen) << c.name;
        EXPECT_EQ(RegisterSlots(c.kind, 1, 9, 6), c.slotsWomen) << c.name;
    }
    EXPECT_EQ(RegisterTableKind(rkCelticCup), ttCountyTeamNoDiv);
    EXPECT_EQ(RegisterTableKind(rkTeamOf4), ttFourPersTeam);
    // A kind outside the table falls back to Singles instead of failing, so a caller may pass -1
    // when it has no kind to ask for.
    EXPECT_EQ(ValidRegisterKind(8), rkSingles);
    EXPECT_EQ(ValidRegisterKind(-1), rkSingles);
}

TEST(RegisterKinds, CountySizesByPlayerType) {
    const struct {
        // Type 2 runs from 5 to 9 in steps of 2, so 5, 7 or 9, and starts at 9. Type 3 is the one
        // that starts at its minimum.
        int type, def, min, max, step;
    } cases[] = {{0, 12, 6, 12, 6}, {1, 6, 4, 6, 2}, {2, 9, 5, 9, 2}, {3, 3, 3, 5, 2}};
    for (const auto& c : cases) {
        const TCountySize s = CountySizeOf(c.type);
        EXPECT_EQ(s.Default, c.def) << c.type;
        EXPECT_EQ(s.Min, c.min) << c.type;
        EXPECT_EQ(s.Max, c.max) << c.type;
        EXPECT_EQ(s.Step, c.step) << c.type;
    }
}

TEST(RegisterKinds, PlayerListFilters) {
    // Player type position: mixed triples list men and women.
    EXPECT_EQ(PlayerListPosition(rkTriples, 2), 5);
    EXPECT_EQ(PlayerListPosition(rkPairs, 4), 4);
    EXPECT_EQ(PlayerListPosition(rkPairs, 5), 5);
    EXPECT_EQ(PlayerListPosition(rkSingles, 3), 3);
    // Team filters: kind default for "All", the group otherwise, the division in County.
    const struct {
        // The division counts only for County: 6 gives 3, 7 gives 2, others here give 1, while
        // Pairs with division 7 still gives 4.
        int kind, group, division, filter;
    } cases[] = {
        {rkSingles, tgAll, 0, 5},        {rkSixNations, tgAll, 0, 0}, {rkCelticCup, tgAll, 0, 0},
        {rkSingles, tgTeams, 0, 0},      {rkPairs, tgCounties, 7, 4}, {rkCounty, tgCounties, 0, 1},
        {rkCounty, tgCounties, 6, 3},    {rkCounty, tgCounties, 7, 2}, {rkCounty, tgCounties, 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerTeamFilter(c.kind, c.group, c.division), c.filter) << c.kind << "/" << c.group;
    EXPECT_EQ(CountyTeamsFilter(6), 3);
    EXPECT_EQ(CountyTeamsFilter(7), 2);
    EXPECT_EQ(CountyTeamsFilter(0), 1);
}

TEST(RegisterKinds, TeamEntryArguments) {
    const TTeamEntryRule triples = TeamEntryRule(rkTriples, 0, 7, 12);
    EXPECT_TRUE(triples.PaidFromEditor && triples.EntryFromEditor);
    EXPECT_EQ(triples.Slots, 3);
    EXPECT_EQ(TeamEntryRule(rkSuperLeague, 0, 8, 12).TeamType, 5);
    EXPECT_EQ(TeamEntryRule(rkCelticCup, 1, 7, 12).TeamType, 6);
    EXPECT_TRUE(TeamEntryRule(rkCounty, 1, 7, 6).DivisionRequired);
    EXPECT_FALSE(TeamEntryRule(rkCounty, 2, 7, 9).DivisionRequired);
    // The chosen division survives only where the entry needs one; for type 2, or another kind, it
    // is dropped to 0.
    EXPECT_EQ(EntryDivision(rkCounty, 0, 3), 3);
    EXPECT_EQ(EntryDivision(rkCounty, 2, 3), 0);
    EXPECT_EQ(EntryDivision(rkSuperLeague, 0, 3), 0);
    // Display items: "<select team>", "... A", "... B"; none chosen (boys) is the A team.
    EXPECT_EQ(EntryMatchNumber(rkCounty, 2), 1);
    // The match number is the display index less one, held at 0 or above.
    EXPECT_EQ(EntryMatchNumber(rkCounty, 1), 0);
    EXPECT_EQ(EntryMatchNumber(rkCounty, -1), 0);
    EXPECT_EQ(EntryMatchNumber(rkCounty, 0), 0);
    EXPECT_TRUE(KeepsDefaultTeam(rkCounty, true));
    EXPECT_FALSE(KeepsDefaultTeam(rkTeamOf4, true));
    EXPECT_FALSE(KeepsDefaultTeam(rkPairs, false));
}
