#pragma once
// What the order-of-play window of a single-round group prints: the card
// entries of its match rows (singles, pairs and mixed pairs) and the team
// sheets of a team-of-four row, read from the register on the shared
// connection. Bye rows and rows with an empty line give no entry.

#include "reports/reports_Cards.h"
#include "reports/reports_TeamSheets.h"
#include "tournament/roundrobin/RRschedRules.h"

#include <QList>
#include <QString>

// The texts every card of the window carries.
struct TRRCardTexts {
    QString Format;  // "Best of 5 legs"
    int Group = 0;
};

// One card entry for the row appended to `cards`: round-robin type 0
// singles, 1 and 2 pairs. Singles: "name, team", team and entry of each
// side; a second entrant who cannot be loaded gives "N/A" with empty team
// and entry. Pairs: both players of each pair with the pair's team, "N/A"
// for a second pair without players. Then board, time, format, group,
// start code (1 "L", 2 "R", else 0) and session 0. False for a row that
// takes no card.
bool AddRRCardEntry(TCardList& cards, int type, const TRRschedRow& row, const TRRCardTexts& texts);
// The entries of every match row in row order.
TCardList RRCardEntries(int type, const QList<TRRschedRow>& rows, const TRRCardTexts& texts);

// A team-of-four sheet with the text under its title and its job title.
struct TRRTeamSheet {
    TFourTeam Team;
    QString Extra;     // board and time
    QString JobTitle;  // both team names without blanks, apostrophes and ampersands
};
// The board and time line: the board; board + "  Time: " + time; or
// "    Time: " + time when only the time is filled.
QString RRSheetBoardText(const QString& board, const QString& time);
// "N" (or nothing decided): two sheets, the first entrant's team on the left
// first; "L": one sheet with it on the left; "R": one with the second on the left.
QList<TRRTeamSheet> RRTeamSheets(const TRRschedRow& row);
// A print job's title: blanks, apostrophes and ampersands removed.
QString RRJobTitle(const QString& text);
