#pragma once
// The tournament window's prints, previews and lists besides its sheets
// (the TfrmDraw commands live in drtDraw_Print.cpp): the helpers they share.

#include "data/base/KsmGrid.h"
#include "reports/reports_TeamSheets.h"
#include "tournament/lists/store/DrawAlphaList_DbStore.h"

#include <QString>

#include <array>
#include <vector>

// A print job's title: every blank, "&", "/" and "\" removed.
QString DrawJobTitle(const QString& text);

// The two sheets of a four-player team match: team 1 against team 2, then
// the two swapped. Each carries both entries' display names, their first
// four players and the players of legs 1 to 16 from the four-player play
// order of the first team's player type.
std::array<TFourTeam, 2> FourTeamMatchSheets(int teamId1, int teamId2);

// The alphabetical list as the workbook gets it: headers "Entry",
// "Lastname", "Firstname", "Team", "Group", "Board", "Time" and, when a row
// has a group, "Session"; group and session as numbers.
void FillAlphaListGrid(TKsmGridModel& grid, const std::vector<TAlphaListRow>& rows);
