// The county statistics board of the X01 window after each set of a
// county-type match.
#include "match/ui/drtMain.h"

#include "match/ui/KsmCountySetBoard.h"
#include "match/ui/drtViewCountyStats.h"

TfrmCstats* TfrmMain::CountyBoard() const { return m_countyBoard.data(); }

void TfrmMain::ShowCountyStatsBoard() {
    m_countyBoard = ShowCountySetBoard(*m_match, strScore1->SetsWon + strScore2->SetsWon);
}
