#pragma once
// The rules of the WDF ranking tables that need no database: the default
// title of a new table, the grid layout of each kind, totals and positions,
// which table kind a round-robin event needs, and what the sorted standings
// of a round-robin group write into a table.

#include "tournament/wdf/WdfPoints_Rules.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// "World Cup  2026 - Mens": the words and the year are two blanks apart.
QString WdfDefaultTitle(int kind, int year);

// The grid of a table kind: captions from column 0 ("Country") to the last
// ("Pos"), and the stored column of each points column 1..n.
struct TWdfGridLayout {
    QStringList Captions;
    std::vector<TWdfColumn> Columns;  // element k is grid column k + 1
    int ColCount() const { return static_cast<int>(Captions.size()); }
    int TotalColumn() const { return ColCount() - 2; }
    int PosColumn() const { return ColCount() - 1; }
};
// Kinds other than women and youth get the men's layout.
TWdfGridLayout WdfGridLayout(int kind);

// Sum of the filled cells among `values` (an empty optional is an empty cell).
int WdfRowTotal(const std::vector<std::optional<int>>& values);
// Positions of rows by total, best first; equal totals share a place and the
// next total gets the count of rows before it plus one (1, 2, 2, 4). A row
// whose total is empty counts as 0.
std::vector<int> WdfPositions(const std::vector<std::optional<int>>& totals);

// The round-robin events of a WDF cup (RoundRobin.WDFtype).
enum TWdfRRType { wtNone = 0, wtMensTeam = 1, wtWomensPairs = 2, wtBoysSingles = 3, wtGirlsSingles = 4, wtYouthPairs = 5 };
// The table kind an event needs; -1 for none.
int WdfKindOfRoundRobinType(int wdfType);

// The kind of entry a round robin of an event holds.
enum TWdfEntryKind { weFourTeam, wePair, wePlayer };
struct TWdfStandingsTarget {
    TWdfEntryKind Entry = wePlayer;
    TWdfColumn Points = wcRR;
    TWdfColumn Bonus = wcRRBonus;
};
// Where a group's standings go for an event and a table kind; none for a
// pair outside the table.
std::optional<TWdfStandingsTarget> WdfStandingsTarget(int wdfType, int tableKind);

// The bonus of each standings row, best first: 3 for the first of rows 1
// and 2 that won a match, 2 for the second; 0 for every other row, so a save
// after a corrected result leaves no bonus from before.
std::vector<int> WdfStandingsBonus(const std::vector<int>& won);
// The team KO column of a men's team line after its standings row `row`
// (from 1) was saved: 2 marks the third of the group with a win.
int WdfStandingsTko(int row, int won, int tko);
