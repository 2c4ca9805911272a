#pragma once
// What the tournament window prints, previews and lists besides its sheets:
// which draw-sheet printout a draw takes and its pages, the group flag of a
// preview, the board text of a team match sheet and the round names of the list
// view. Pure rules: no database, no
// widgets.

#include <QString>

// The printout of the main sheet of a draw.
enum class TSheetPrintKind {
    Nothing,     // a 32-draw in neither one nor two groups
    Bracket,     // one bracket over the whole draw (PrintDrawSheet)
    GroupSheet,  // a bracket per group (PrintGroupDrawSheet)
};

// Standard groups of a draw: one per 32 places (at least 1).
int StandardGroups(int drawSize);
// The main sheet's printout: 8, 16, 1024 and 2048 places and a 32-draw in
// one group take the bracket; a 32-draw in two groups and 64 to 512 places
// the group sheet.
TSheetPrintKind MainSheetPrintKind(int drawSize, int groups);
// True when the groups differ from the standard ones.
bool IsMultiGroup(int drawSize, int groups);

// The last page of a bracket printout (0: no page range is asked, below 64 places).
int BracketPrintPages(int drawSize);
// The last page of a group-sheet printout: the right-hand column of the page
// table when the draw has more groups than standard (0 outside 32 to 512).
int GroupSheetPages(int drawSize, int groups);
// First-round matches on one page of a group sheet: those of one group when
// the draw has more groups than standard, otherwise 16.
int GroupMatchesPerPage(int drawSize, int groups);

// The group flag of a draw-sheet preview: groups larger than 32 places
// (fewer groups than standard); never for a 32-draw.
bool PreviewGroupFlag(int drawSize, int groups);

// The board text of a team match sheet: the board ("0" counts as none),
// then "  Time: " and the start time when one is set and not "00:00".
QString TeamSheetBoardText(const QString& board, const QString& time);

// The list view's round name of match number `matchNumber` (from 1) in a
// draw of `places`: "Final", "Semi-finals", "Quarter-finals", "Last 16" ..
// "Last 2048"; "Final" outside 1 .. places - 1.
QString ListRoundName(int matchNumber, int places);
