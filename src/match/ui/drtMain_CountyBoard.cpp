// The county statistics board of the X01 window: after each set of a
// county-type match the two players of the set just finished with their
// figures of the match, and the next pairing scrolling below.
#include "match/ui/drtMain.h"

#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtSingleStats.h"
#include "match/KsmCountyBoard.h"
#include "match/ui/drtViewCountyStats.h"

namespace {

// The name of the player at `position` of a county entry ("" beyond its players).
QString CountyPlayerName(const std::shared_ptr<TKsmTeamData>& team, int position) {
    const TKsmPlayer* p = team && position >= 0 && position < team->FCount && position < kCountyPlayersMax
                              ? team->GetPlayer(position)
                              : nullptr;
    return p ? p->FName : QString();
}

} // namespace

TfrmCstats* TfrmMain::CountyBoard() const { return m_countyBoard.data(); }

void TfrmMain::ShowCountyStatsBoard() {
    auto* board = new TfrmCstats(nullptr);
    m_countyBoard = board;
    const int ids[2] = {m_match->SetStartLeftId, m_match->SetStartRightId};
    const TScoreGrid* grids[2] = {strScore1, strScore2};
    struct Fields {
        THLabel *player, *legs, *ave, *tons, *tonPlus, *maxs, *bestLeg, *bestShot;
    };
    const Fields fields[2] = {
        {board->txtPlayer1, board->txtLeg1, board->ave1, board->ton1, board->tonp1, board->max1, board->bleg1,
         board->bs1},
        {board->txtPlayer2, board->txtLeg2, board->ave2, board->ton2, board->tonp2, board->max2, board->bleg2,
         board->bs2}};
    try {
        for (int i = 0; i < 2; ++i) {
            const Fields& f = fields[i];
            TKsmPlayer player;
            player.SetConnection(SharedDb());
            player.LoadById(ids[i]);  // a player removed meanwhile leaves an empty name
            f.player->SetCaption(player.FName.toUpper());
            f.player->SetHeader(grids[i]->PlayerCountry);
            const TSetBoardStats s = LoadSetBoardStats(strScore1->MatchId, ids[i]);
            if (!s.Found) continue;
            f.bestLeg->SetCaption(QString::number(s.BestLeg));
            f.legs->SetCaption(QString::number(s.LegsWon));
            f.bestShot->SetCaption(QString::number(s.BestShot));
            f.tons->SetCaption(QString::number(s.Tons));
            f.tonPlus->SetCaption(QString::number(s.TonPlus));
            f.maxs->SetCaption(QString::number(s.Maxs));
            if (s.Deror > 0 && s.Points > 0)
                f.ave->SetCaption(AverageText(AverageOf(s.Points, s.Deror, AverageFactor())));
        }
    } catch (const DbError& e) {
        ShowError(e.text());
    }
    const int played = strScore1->SetsWon + strScore2->SetsWon;
    const QString next =
        NextCountyMatchText(played, strScore1->BestOfSets, CountyPlayerName(m_match->LeftCountyTeam, played),
                            CountyPlayerName(m_match->RightCountyTeam, played));
    const QString scroll = CountyBoardScrollText(next);
    board->vrScroll->SetCaption(scroll);
    board->vrScroll->SetActive(!scroll.isEmpty());
    board->show();
}
