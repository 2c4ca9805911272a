// The players of team, six-nations and county matches in the scoring window:
// who plays the current leg of a team match, who plays the next set of a
// county match, and the county counters.
#include "match/ui/drtMain.h"

#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/ui/drtListsUi.h"
#include "match/KsmCountyBoard.h"
#include "match/ui/KsmCountySetBoard.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/MatchSettings.h"

void TfrmMain::ShowTeamLegPlayers() {
    const std::shared_ptr<TKsmTeamOrder>& order = m_match->PlayOrder;
    if (!order || order->FPlayer1No <= 0 || order->FPlayer2No <= 0) return;
    const auto player = [this](int number, bool left) -> const TKsmPlayer* {
        const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftTeam : m_match->RightTeam;
        return team && number <= team->FCount ? team->GetPlayer(number - 1) : nullptr;
    };
    const TKsmPlayer* left = player(order->FPlayer1No, true);
    const TKsmPlayer* right = player(order->FPlayer2No, false);
    labPlayerL->SetHeader(QStringLiteral("(%1) %2").arg(order->FPlayer1No).arg(left ? left->FName : QString()));
    labPlayerR->SetHeader(QStringLiteral("(%1) %2").arg(order->FPlayer2No).arg(right ? right->FName : QString()));
    m_match->MatchTitle = QStringLiteral("%1 v %2").arg(strScore1->PlayerName(), strScore2->PlayerName());
    ShowMatchTitle();
    m_match->LeftFullName = left ? left->FLastName : QString();
    m_match->RightFullName = right ? right->FLastName : QString();
}

void TfrmMain::LoadTeamLegPlayers(int orderTable) {
    GuardCommand([&] {
        const QSqlDatabase db = SharedDb();
        for (TScoreGrid* g : {strScore1, strScore2}) {
            auto team = std::make_shared<TKsmTeamData>();
            team->SetConnection(db);
            team->Load(g->PlayerId, ttFourPersTeam, true);
            (g == strScore1 ? m_match->LeftTeam : m_match->RightTeam) = team;
        }
        if (!m_match->PlayOrder) m_match->PlayOrder = std::make_shared<TKsmTeamOrder>(db);
        // The deciding leg of a team match has no row: its players come with
        // the match and every visit goes to the sides' first pair players.
        const int leg = strScore1->LegNum + 1;
        if (strScore1->GameType == gtTeam && leg >= strScore1->BestOfLegs)
            m_match->PlayOrder->FPlayer1No = m_match->PlayOrder->FPlayer2No = 0;
        else
            m_match->PlayOrder->LoadPlayOrder(leg, m_match->LeftTeam->FPlayerType, orderTable);
    });
    ShowTeamLegPlayers();
}

void TfrmMain::LoadLegPlayOrder() {
    const int leg = m_match->PlayOrderLeg();
    if (leg <= 0 || !m_match->PlayOrder) return;
    const int table =
        strScore1->GameType == gtSixNations ? TKsmTeamOrder::SixNationsOrder : TKsmTeamOrder::TeamOfFourOrder;
    GuardCommand([&] {
        m_match->PlayOrder->LoadPlayOrder(leg, strScore1->PlayerType, table);
    });
    ShowTeamLegPlayers();
}

std::pair<int, int> TfrmMain::StoredDecidingLegPlayers() const {
    TKsmTeamOrder order(SharedDb());
    GuardCommand([&] {
        order.LoadFromMatchLog(strScore1->MatchId);
    });
    return {order.FPlayer1No, order.FPlayer2No};
}

void TfrmMain::NextCountyPlayers(int setsPlayed) {
    const bool lastNames = ksm::setting::LastNames.read() != 0;
    for (TScoreGrid* g : {strScore1, strScore2}) {
        const bool left = g == strScore1;
        const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftCountyTeam : m_match->RightCountyTeam;
        // A team without a player for this set leaves an empty side that
        // nobody's visits are credited to.
        const TKsmPlayer* p = CountyPlayerAt(team, setsPlayed);
        const QString caption = !p ? QString() : lastNames ? p->FLastName : p->FName;
        THLabel* label = left ? labPlayerL : labPlayerR;
        label->SetCaption(caption);
        label->SetHeader(QStringLiteral("(%1) %2").arg(setsPlayed + 1).arg(g->PlayerCountry));
        g->SetPlayerName(caption);
        g->PlayerId = p ? p->FId : 0;
        (left ? m_match->LeftFullName : m_match->RightFullName) = p ? p->FLastName : QString();
    }
    LayoutPlayerLabels();
}

void TfrmMain::CountyPlayerChange(int setsPlayed) {
    if (m_match->LegEndFailed || strScore1->BestOfSets < setsPlayed) return;
    const bool nextPlayers = m_match->CountyPlayersChange(setsPlayed);
    if (nextPlayers) NextCountyPlayers(setsPlayed);
    // Figures kept per set start again with the next set's players; after
    // the last set its players and their figures stay, as a resume shows them.
    if (strScore1->PerSetStats && nextPlayers) {
        txtLwatL->SetCaption(QStringLiteral("0"));
        txtLwatR->SetCaption(QStringLiteral("0"));
    }
    // A score import replays whole sets: no board comes up between them.
    // The set that ended the match shows its board once the match end has.
    if (ImportRunning()) return;
    if (m_matchEndPending) m_countyBoardAfterEnd = true;
    else ShowCountyStatsBoard();
}

void TfrmMain::SetCountyTotalsVisible(bool show) {
    if (strScore1->GameType != gtCounty) return;
    txtScoreL->setVisible(show);
    txtScoreR->setVisible(show);
    if (show) ShowCountyCounters();
}

void TfrmMain::ShowCountyCounters() {
    if (strScore1->GameType != gtCounty) return;
    GuardCommand([&] {
        ShowCountyTotals(txtScoreL, txtScoreR, m_match->LeftCountyTeam.get(), m_match->RightCountyTeam.get());
    });
}
