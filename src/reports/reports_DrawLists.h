#pragma once
// The two lists of a knock-out draw, read from the database: the
// alphabetical player list (printed only, TDartsReport::PrintDrawPlayerList)
// and the final placings (TDartsReport::PrintDrawResults and its preview
// twin TKsmCanvas::DrawDrawResults), whose page is written once here.

#include "reports/reports_DrawListsData.h"

#include <QList>
#include <QString>

class KsmReportEngine;

// The tournament's match type read for the lists: singles 0, pairs 1,
// mixed pairs 3 (player list only); anything else lists nothing.
enum class TDrawListKind { None, Singles, Pairs };
TDrawListKind DrawPlayerListKind(int MatchType);
TDrawListKind DrawResultsKind(int MatchType);

// The group (from 1) of first-round match MatchNum (from 0) in a draw of
// DrawSize players and Groups groups.
int DrawListGroupOf(int MatchNum, int DrawSize, int Groups);

// Draws the placings onto the engine's open first page (its header drawn by
// the caller's loop), breaking pages as it goes, and the last footer.
// Rows as ReadDrawResults gives them; Pairs moves the team column.
void DrawDrawResultsPages(KsmReportEngine& E, const QList<TDrawResultEntry>& Rows, bool Pairs);
