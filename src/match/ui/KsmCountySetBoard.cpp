/*
 * Puts the figures of the two players of a finished set on a new statistics board and announces
 * the next pairing. The players come from the ids the controller kept for the start of the set,
 * and their figures are read from the shared database under the left grid's match id. The next
 * pairing comes from the two county entries in memory, so it needs no query. The board is filled
 * first and shown last, and the caller gets the pointer.
 */
#include "match/ui/KsmCountySetBoard.h"

#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtSingleStats.h"
#include "match/KsmCountyBoard.h"
#include "match/KsmMatchController.h"
#include "match/ui/drtViewCountyStats.h"
#include "data/ui/KsmCommandGuard.h"

const TKsmPlayer* CountyPlayerAt(const std::shared_ptr<TKsmTeamData>& team, int position) {
    return team && position >= 0 && position < team->FCount && position < kCountyPlayersMax
               ? team->GetPlayer(position)
               : nullptr;
}

namespace {

QString CountyPlayerName(const std::shared_ptr<TKsmTeamData>& team, int position) {
    const TKsmPlayer* p = CountyPlayerAt(team, position);
    return p ? p->FName : QString();
}

} // namespace

TfrmCstats* ShowCountySetBoard(const KsmMatchController& m, int setsPlayed) {
    auto* board = new TfrmCstats(nullptr);
    // Index 0 is the left side and index 1 the right in ids, grids and fields alike; the loop
    // below relies on the three arrays agreeing.
    const int ids[2] = {m.SetStartLeftId, m.SetStartRightId};
    const TScoreGridRules* grids[2] = {&m.Left(), &m.Right()};
    struct Fields {
        THLabel *player, *legs, *ave, *tons, *tonPlus, *maxs, *bestLeg, *bestShot;
    };
    const Fields fields[2] = {
        {board->txtPlayer1, board->txtLeg1, board->ave1, board->ton1, board->tonp1, board->max1, board->bleg1,
         board->bs1},
        {board->txtPlayer2, board->txtLeg2, board->ave2, board->ton2, board->tonp2, board->max2, board->bleg2,
         board->bs2}};
    // One guard covers both sides: a failure on the left also skips the right. Its result is not
    // used, so the board is shown even then, with the labels reached so far.
    GuardCommand([&] {
        for (int i = 0; i < 2; ++i) {
            const Fields& f = fields[i];
            TKsmPlayer player;
            player.SetConnection(SharedDb());
            player.LoadById(ids[i]);  // a player removed meanwhile leaves an empty name
            f.player->SetCaption(player.FName.toUpper());
            f.player->SetHeader(grids[i]->PlayerCountry);
            const TSetBoardStats s = LoadSetBoardStats(m.Left().MatchId, ids[i]);
            // Name and header are already set here, so a player without stored figures still
            // appears by name.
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
    });
    // The number of sets played doubles as the 0-based position of the next player: after 2 sets,
    // position 2 is the third player of each entry. Past the last player the name is empty.
    const QString next =
        NextCountyMatchText(setsPlayed, m.Left().BestOfSets, CountyPlayerName(m.LeftCountyTeam, setsPlayed),
                            CountyPlayerName(m.RightCountyTeam, setsPlayed));
    const QString scroll = CountyBoardScrollText(next);
    board->vrScroll->SetCaption(scroll);
    board->vrScroll->SetActive(!scroll.isEmpty());
    board->show();
    return board;
}
