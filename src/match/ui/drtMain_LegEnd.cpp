// What the scoring window does when a visit checks out: the stored leg, the
// darts history and the notices of a leg end, the players of a new set and
// the end of the match; and the storage of an undo.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSingleStats.h"
#include "match/KmMessages.h"
#include "match/drtMatchStart.h"
#include "match/ui/KsmMatchEnd.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/MatchSettings.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include <QPushButton>
#include <QPointer>
#include <QWidget>
#include <utility>

void TfrmMain::BindLegEndEvents() {
    for (TScoreGrid* g : {strScore1, strScore2}) {
        const int side = g == strScore1 ? msLeft : msRight;
        g->OnLegEnd = [this, side](TScoreGridRules&, int, int matchId, int darts, int outshot, int format,
                                   const QDateTime& date, const TBackupRec& own, const TBackupRec& opp) {
            LegEnd(side, matchId, darts, outshot, format, date, own, opp);
        };
        g->OnSetEnd = [this](TScoreGridRules&, int, int) { m_match->RememberSetStart(); };
        // The end follows the visit: the checkout is stored and shown first.
        g->OnMatchEnd = [this](TScoreGridRules&, int) { m_matchEndPending = true; };
        g->OnSetTiebreak = [this](TScoreGridRules&) { TieBreakOn(); };
        g->OnRejectTieBreak = [this](TScoreGridRules&) { TieBreakOff(); };
        g->OnChangeCountyplayer = [this](TScoreGridRules&, int setsPlayed) { CountyPlayerChange(setsPlayed); };
        // The tie-break question and the leg-end notices wait until the
        // checkout that raised them is stored and the turn has moved on.
        g->DeferLegEndAsks = true;
    }
    connect(cmdTieOn, &QPushButton::clicked, this, [this](bool down) { TieButtonClicked(down); });
    m_match->DecidingLegPlayers = [this] { return StoredDecidingLegPlayers(); };
    m_match->OnLegStored = [this] { LegStored(); };
    BindUndoStorage();
}

void TfrmMain::BindUndoStorage() {
    KsmMatchController& m = *m_match;
    // An undo into the previous leg deletes that leg; the snapshot must go
    // with it, or a crash in between would resume a leg that is no longer
    // stored. A failing write fails the undo whole.
    m.WriteRestorePoint = [this] {
        if (strScore1->MatchId > 0) ::WriteRestorePoint(SharedDb(), CurrentRestorePoint());
    };
    m.OnUndone = [this](bool intoPreviousLeg) { AfterUndo(intoPreviousLeg); };
}

void TfrmMain::AfterUndo(bool intoPreviousLeg) {
    if (intoPreviousLeg) {
        LoadLegPlayOrder();
        // The leg is open again: its darts leave the history (they come
        // back with its checkout) and its opener carries the mark.
        stPanels[4]->setText(KsmMatchController::DropLastDarts(stPanels[4]->text()));
        MarkLegOpener();
    }
    for (TScoreGrid* g : {strScore1, strScore2}) g->viewport()->update();
    ShowCountyCounters();
    ShowLegsWonAgainstThrow(strScore1->MatchId, strScore1->PlayerId, strScore2->PlayerId);
}

void TfrmMain::TieBreakOn() {
    ksm::SendMessage(MainWindowHandle, KM_TIEBREAKCHECK, 0, 1);
    cmdTieOn->setChecked(true);
    cmdTieOn->setText(QStringLiteral("Tie-break on"));
    cmdTieOn->show();
    if (strScore1->GameType == gtLegMatch) strScore1->TieBreak = strScore2->TieBreak = true;
}

void TfrmMain::ShowTieBreakState() {
    const bool on = strScore1->TieBreak;
    // A leg match offered the rule at its start, a set match once its
    // deciding set was reached; an accepted tie-break shows either way.
    const bool offered = OffersTieBreak(strScore1->GameType, strScore1->BestOfLegs,
                                        ksm::setting::TieBreakLegs.read()) ||
                         (strScore1->GameType == gtSetMatch && strScore1->SetsWon > 0 &&
                          strScore1->SetsWon == strScore2->SetsWon &&
                          strScore1->BestOfSets == strScore1->SetsWon + strScore2->SetsWon + 1);
    if (!on && !offered) return;
    ksm::SendMessage(MainWindowHandle, KM_TIEBREAKCHECK, 0, on ? 1 : 0);
    cmdTieOn->setChecked(on);
    cmdTieOn->setText(on ? QStringLiteral("Tie-break on") : QStringLiteral("Tie-break: Off"));
    cmdTieOn->show();
}

void TfrmMain::TieBreakOff() {
    ksm::SendMessage(MainWindowHandle, KM_TIEBREAKCHECK, 0, 0);
    cmdTieOn->setChecked(false);
    cmdTieOn->setText(QStringLiteral("Tie-break: Off"));
    cmdTieOn->show();
}

void TfrmMain::TieButtonClicked(bool down) {
    cmdTieOn->setText(down ? QStringLiteral("Tie-break on") : QStringLiteral("Tie-break off"));
    strScore1->TieBreak = strScore2->TieBreak = down;
    ksm::SendMessage(MainWindowHandle, KM_TIEBREAKCHECK, 0, down ? 1 : 0);
    FocusEntryBox();
}

void TfrmMain::LegEnd(int side, int AMatchId, int ADart, int AOutshot, int AFormat, const QDateTime& TheDate,
                      const TBackupRec& bkRec, const TBackupRec& bkRecOpp) {
    TScoreGrid* winner = side == msRight ? strScore2 : strScore1;
    TFinishedLeg& leg = m_finishedLeg;
    leg = TFinishedLeg();
    leg.MatchId = AMatchId;
    leg.Darts = ADart;
    // The sides' ids before anything changes.
    leg.LeftId = strScore1->PlayerId;
    leg.RightId = strScore2->PlayerId;
    leg.Winner = winner;
    leg.TeamLeg = winner->GameType == gtTeam || winner->GameType == gtSixNations;
    leg.Pairs = !leg.TeamLeg && winner->MatchType == mtDoubles;
    // The checkout's row goes with the next leg's start: its points are read now.
    leg.PointsBefore = PointsBeforeVisit(winner, winner->Row());
    // Stored with the checkout visit; a leg that cannot be stored takes the
    // checkout back once the grid has finished with it, and nothing is announced.
    m_match->FinishLeg(m_match->LegEndRecord(side, AMatchId, ADart, AOutshot, AFormat, TheDate, bkRec, bkRecOpp));
}

void TfrmMain::LegStored() {
    const TFinishedLeg& leg = m_finishedLeg;
    stPanels[4]->setText(KsmMatchController::AppendDartsHistory(stPanels[4]->text(), leg.Darts));
    // The players of the next team leg.
    if (leg.TeamLeg) LoadLegPlayOrder();
    strScore1->viewport()->update();
    strScore2->viewport()->update();
    ShowCountyCounters();
    ShowLegsWonAgainstThrow(leg.MatchId, leg.LeftId, leg.RightId);

    // Boxes only once the leg is stored (those of the leg end itself follow
    // the visit: AskLegEndQuestions).
    if (!leg.Pairs && !leg.TeamLeg && m_match->RegisterDoubles && leg.Winner)
        OfferThrowsOnDouble(leg.Winner, leg.PointsBefore, true);
    if (m_match->FinalLegNotice())
        ShowMessage(QStringLiteral("This is the final leg. Throw for the bull to decide who will start the final "
                                   "leg !\r\n(Doubleclick on the red arrow beside the scoreinput box to change "
                                   "the throwing order)"));
}

void TfrmMain::ShowLegsWonAgainstThrow(int matchId, int leftId, int rightId) {
    // A county side counts for its county team, as a resumed match shows it.
    const bool county = IsCountyType(strScore1->GameType);
    const bool perSet = strScore1->PerSetStats;
    GuardCommand([&] {
        txtLwatL->SetCaption(QString::number(SideLegsWonAgainstThrow(
            matchId, leftId, county ? m_match->LeftCountyTeam.get() : nullptr, perSet)));
        txtLwatR->SetCaption(QString::number(SideLegsWonAgainstThrow(
            matchId, rightId, county ? m_match->RightCountyTeam.get() : nullptr, perSet)));
    });
}

void TfrmMain::EndMatchIfEnded() {
    if (!m_matchEndPending) return;
    m_matchEndPending = false;
    const bool countyBoard = std::exchange(m_countyBoardAfterEnd, false);
    // A checkout that could not be stored was taken back: the match goes on.
    if (m_match->MatchOver()) MatchEnd();
    if (countyBoard) ShowCountyStatsBoard();
}

void TfrmMain::MatchEnd() {
    if (m_match->LegEndFailed) return;  // the winning checkout is taken back
    // A match replayed inside a larger transaction (a rebuilt match) ends
    // once that is stored: its board or message opens no event loop in
    // which another window's write would join the open transaction.
    if (KsmTransaction::inTransaction(SharedDb())) {
        QPointer<TfrmMain> self(this);
        KsmTransaction::afterCommit(SharedDb(), [self] {
            if (self) self->MatchEnd();
        });
        return;
    }
    StopComputerOpponent(m_autoplayImage == 2);
    m_match->ComputerActive = false;
    if (m_drawTournamentId > 0) {
        // The desk may have cleared or changed the box while this was scored.
        bool held = true;
        const int matchId = strScore1->MatchId;
        ReadQuietly([&] { held = TDrawSheetDbStore(SharedDb()).HoldsMatch(m_drawTournamentId, matchId); });
        if (!held) ShowInfo(MatchNotPlacedInDraw(m_drawTitle));
    }
    const bool showStats = ksm::setting::ShowStats.read();
    switch (KsmMatchController::MatchEndShow(m_match->RegisterDoubles, panHitsond->isVisible(), showStats,
                                             strScore1->GameType)) {
    case KsmMatchController::mesWaitForBox:
        m_resumeOpponent = 0;
        m_boardAfterBox = true;
        break;
    case KsmMatchController::mesBoard: ShowMatchEndBoard(); break;
    case KsmMatchController::mesMessage: ShowMatchEndMessage(); break;
    }
}

void TfrmMain::SetPlayedForDraw(int tournamentId, const QString& title) {
    m_drawTournamentId = tournamentId;
    m_drawTitle = title;
}

void TfrmMain::ShowMatchEndBoard() { ShowMatchEndBoardOrMessage(MatchEndSource()); }

TMatchEndSource TfrmMain::MatchEndSource() const {
    // What the labels show: the board repeats the window.
    const auto side = [](const THLabel* player, const THLabel* tons, const THLabel* tonPlus, const THLabel* maxs,
                         const THLabel* lwat, const THLabel* average, const THLabel* legs, const THLabel* sets) {
        return TMatchEndSide{player->Caption(), tons->Caption(),    tonPlus->Caption(), maxs->Caption(),
                             lwat->Caption(),   average->Caption(), legs->Caption(),    sets->Caption()};
    };
    TMatchEndShown shown;
    shown.Left = side(labPlayerL, txtVTons, txtVTonPlus, txtVMax, txtLwatL, VSnitt, txtVlegs, Vsets);
    shown.Right = side(labPlayerR, txtHtons, txtHtonplus, txtHmax, txtLwatR, HSnitt, txtHlegs, Hsets);
    shown.SetsShown = !Vsets->isHidden();
    shown.SetsHeader = Vsets->Header();
    return MatchEndSourceOf(shown);
}
