// Crash recovery of the X01 window: the snapshot written after every visit,
// correction and undo, and a fresh window rebuilt from it.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtRestore.h"
#include "match/drtMatchStart.h"
#include "match/drtRules.h"
#include "match/ui/drtMatchStart.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/MatchSettings.h"

#include <QTimer>

namespace {

constexpr int kDartsHistoryLength = 40;

} // namespace

TRestorePoint TfrmMain::CurrentRestorePoint() const {
    TRestorePoint p;
    TScoreGridRules::SaveToBackup(*strScore1, p.Left);
    TScoreGridRules::SaveToBackup(*strScore2, p.Right);
    p.Title = m_match->MatchTitle;
    p.MatchDate = CurrentDateTime();
    // The window's own player type: another match start changes the
    // program-wide one while this window plays on.
    p.PlayerType = static_cast<int>(strScore1->PlayerType);
    p.LeftThrowsNext = ArrowTag(msLeft) == 1;
    p.ScoresEnteredL = strScore1->ScoresEntered;
    p.ScoresEnteredR = strScore2->ScoresEntered;
    return p;
}

void TfrmMain::SaveRestorePoint() {
    if (strScore1->MatchId <= 0) return;  // not a logged match
    GuardCommand([&] {
        WriteRestorePoint(SharedDb(), CurrentRestorePoint());
    });
}

void TfrmMain::ArrowsFromState(bool setPlay) {
    const bool leftStarted = strScore1->StartedMatch;
    const int legNo = setPlay ? strScore1->LegsWon + strScore2->LegsWon + 1 : strScore1->LegNum + 1;
    const int setNo = setPlay ? strScore1->SetsWon + strScore2->SetsWon + 1 : 0;
    const bool leftNext =
        LeftThrowsNext(legNo, setNo, strScore1->CurrentPos, strScore2->CurrentPos, leftStarted);
    const bool leftOpened = LeftThrowsNext(legNo, setNo, 0, 0, leftStarted);
    strScore1->MyTurnToThrow = leftNext;
    strScore2->MyTurnToThrow = !leftNext;
    m_match->ThrowingSide = leftNext ? msLeft : msRight;
    SetTurn(m_match->ThrowingSide, false);
    labPlayerL->SetMarker(leftOpened);
    labPlayerR->SetMarker(!leftOpened);
}

void TfrmMain::RestoreCountySides(int matchId) {
    const bool perSet = ksm::setting::PerSetStats.read();
    strScore1->PerSetStats = strScore2->PerSetStats = perSet;
    // The players of the set under way, the county totals and each county
    // team's legs won against the throw over the whole match.
    NextCountyPlayers(strScore1->SetsWon + strScore2->SetsWon);
    m_match->RememberSetStart();
    if (!txtScoreL->isHidden()) ShowCountyCounters();
    GuardCommand([&] {
        for (bool left : {true, false}) {
            const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftCountyTeam : m_match->RightCountyTeam;
            const int won = team ? team->CountLegsWonAgainstThrow(matchId, 0) : 0;
            (left ? txtLwatL : txtLwatR)->SetCaption(QString::number(won));
        }
    });
}

void TfrmMain::ReloadSinglesStats(int matchId) {
    // The statistics rows are credited with every visit, so they hold the
    // match's counts whatever the snapshot was written by.
    GuardCommand([&] {
        for (TScoreGrid* g : {strScore1, strScore2}) {
            TKsmPlayer player;
            player.SetConnection(SharedDb());
            player.LoadMatchStats(g->PlayerId, matchId);
            g->Tons = player.FStats.FTons;
            g->TonPlus = player.FStats.FTonPlus;
            g->Maximums = player.FStats.FMaxs;
            g->UpdateLabels();
        }
    });
}

void TfrmMain::RestoreMatch(int matchId) {
    txtScoreL->hide();
    txtScoreR->hide();
    // The snapshot fills what the table holds; the rest keeps this window's own.
    TRestorePoint p;
    TScoreGridRules::SaveToBackup(*strScore1, p.Left);
    TScoreGridRules::SaveToBackup(*strScore2, p.Right);
    bool found = false;
    GuardCommand([&] {
        found = ReadRestorePoint(SharedDb(), matchId, p);
    });
    if (found) {
        const TBackupRec& L = p.Left;
        const TGameType gameType = L.FGameType;
        const TMatchType matchType = L.FMatchType;

        // The sides as the register holds them now (missing rows leave empty names).
        TSetupValues setup;
        setup.FGameType = gameType;
        setup.FMatchType = matchType;
        setup.FPlayerType = p.PlayerType;
        setup.FBestOfLegs = L.FBestOfLegs;
        setup.FBestOfSets = L.FBestOfSets;
        setup.FStartScore = L.FLegStartPoints;
        // County-type singles load their county entries; the grids' player
        // ids are then the players of the set under way.
        const bool countySingles = matchType == mtSingles && IsCountyType(gameType);
        setup.FSide1Id = countySingles ? L.FTeamId : L.FPlayerId;
        setup.FSide2Id = countySingles ? p.Right.FTeamId : p.Right.FPlayerId;
        const bool lastNames = ksm::setting::LastNames.read() != 0;
        const TStartSides sides = LoadSetupSides(setup, lastNames, L.FLegNum + 1);
        if (sides.loaded) ApplyStartSides(*this, sides, p.Title);

        for (TBackupRec* r : {&p.Left, &p.Right}) {
            TScoreGrid* grid = r == &p.Left ? strScore1 : strScore2;
            r->FPlayerName = grid->PlayerName();
            r->FCountry = grid->PlayerCountry;
            r->FGameFormat = r->FLegStartPoints;
        }
        // County matches of the four main categories are always played in sets.
        const bool countySets = gameType == gtCounty && p.PlayerType <= ptGirls;
        if (countySets) p.Left.FIsSetActive = p.Right.FIsSetActive = true;
        strScore1->RestoreFromBackup(p.Left);
        strScore2->RestoreFromBackup(p.Right);
        strScore1->SetGameFormat(p.Left.FLegStartPoints);
        strScore2->SetGameFormat(p.Right.FLegStartPoints);
        strScore1->PointsLeft = p.Left.FPointsLeft;
        strScore2->PointsLeft = p.Right.FPointsLeft;
        // The snapshot holds the legs and sets won, not whether they decided
        // the match: a match that was over is over again, and takes no visit.
        for (TScoreGrid* g : {strScore1, strScore2}) g->RecheckMatchOver();
        if (countySets) {
            const bool show = ShowsCountyCounters(
                p.PlayerType, ksm::setting::ShowTotalLegs.read());
            txtScoreL->setVisible(show);
            txtScoreR->setVisible(show);
        }
        for (TScoreGrid* g : {strScore1, strScore2}) {
            g->UpdateLabels();
        }
        if (countySingles)
            RestoreCountySides(matchId);
        else if (matchType == mtSingles && (gameType == gtLegMatch || gameType == gtSetMatch || gameType == gtPremier))
            ReloadSinglesStats(matchId);
        if (matchType != mtTeam && !IsCountyType(gameType))
            ShowLegsWonAgainstThrow(matchId, L.FPlayerId, p.Right.FPlayerId);

        m_match->MatchTitle = p.Title;
        ShowMatchTitle();
        const bool setPlay = IsSetPlayType(gameType);
        ArrowsFromState(setPlay && gameType != gtTeam && gameType != gtSixNations);
        if (setPlay) ShowSetsLabels(true, IsCountyType(gameType));
        if (matchType == mtTeam)
            LoadTeamLegPlayers(gameType == gtSixNations ? TKsmTeamOrder::SixNationsOrder
                                                        : TKsmTeamOrder::TeamOfFourOrder);
        const bool namedCaption = matchType == mtDoubles || gameType == gtLegMatch || gameType == gtPremier ||
                                  gameType == gtSetMatch;
        if (namedCaption && matchType != mtTeam) {
            // Pairs by their shortened names, singles by their players.
            const QString left = matchType == mtDoubles ? labPlayerL->Header() : strScore1->PlayerName();
            const QString right = matchType == mtDoubles ? labPlayerR->Header() : strScore2->PlayerName();
            setWindowTitle(QStringLiteral("%1 v %2").arg(left, right));
        }
        ShowMatchFormat(MatchFormatText(*strScore1));
        // Once the window is up, it ends the match as the live window ended it.
        if (m_match->MatchOver()) QTimer::singleShot(0, this, [this] { MatchEnd(); });
    }
    // The darts of the newest checkouts, oldest first.
    GuardCommand([&] {
        QStringList darts;
        for (int d : NewestCheckoutDarts(SharedDb(), matchId, kDartsHistoryLength)) darts << QString::number(d);
        stPanels[4]->setText(darts.join(QLatin1Char(',')));
    });
}
