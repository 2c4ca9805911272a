// The test scorer's play on the shared match controller: keys and the entry
// box, the visit with its change of turn, undo, the restore row, and the leg
// and match end.
#include "match/ui/drtScore.h"

#include "controls/KsmClickLabel.h"
#include "controls/KsmCustomEdit.h"
#include "controls/cmpKsmLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSingleStats.h"
#include "match/KmMessages.h"
#include "match/ui/KsmCountySetBoard.h"
#include "match/ui/KsmEntryKeys.h"
#include "match/ui/KsmMatchEnd.h"
#include "match/ui/KsmMatchStorage.h"
#include "match/drtScoreObjects.h"
#include "match/ui/drtFinalTeamLeg.h"
#include "data/base/drtUtils_Text.h"
#include "match/ui/drtViewCountyStats.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/MatchSettings.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <utility>

void TfrmScore::BindEntryEvents() {
    KsmMatchController& m = *m_match;
    BindSharedMatchStorage(m);
    // No team entries or play order are loaded here: every team player is id 0.
    m.TeamPlayer = [](int, bool) { return 0; };
    m.PlayOrderNumbers = [] { return std::pair<int, int>{0, 0}; };
    m.DecidingLegPlayers = [] { return std::pair<int, int>{0, 0}; };
    m.WriteRestorePoint = [this] {
        if (sc1->MatchId > 0) ::WriteRestorePoint(SharedDb(), CurrentRestorePoint());
    };
    // A visit's statistics and the restore row after it are one unit (with
    // the leg a checkout finished).
    m.VisitRestorePoint = m.WriteRestorePoint;
    m.OnLegStored = [this] { LegStored(); };
    m.OnUndone = [this](bool intoPreviousLeg) {
        if (intoPreviousLeg) MarkLegOpener();  // the reopened leg's opener
        ksm::SendMessage(handle(), KM_COUNTYCOUNTERS, 0, 0);
        ShowLegsWonAgainstThrow(sc1->MatchId, sc1->PlayerId, sc2->PlayerId);
    };
    for (TScoreGrid* g : {sc1, sc2}) {
        const int side = g == sc1 ? msLeft : msRight;
        g->OnScoreEntered = [this, g, side](TScoreGridRules&, int score) {
            m_match->ScoreEntered(side, score);
            // Sides can be swapped until the first points of the match.
            mnuSwapSide->setEnabled(sc1->TotalPoints <= 0 && sc2->TotalPoints <= 0);
            (g == sc1 ? txtRest1 : txtRest2)->SetSuffixText(QString::number(score));
            txtInput->clear();
            if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
        };
        g->OnScoreDone = [this](TScoreGridRules&, int) {
            for (TScoreGrid* grid : {sc1, sc2}) grid->AllowEdit = true;
            txtInput->setEnabled(true);
        };
        g->OnCorrectedScore = [this, g, side](TScoreGridRules&, int oldScore, int playerId, int row) {
            m_match->CorrectedScore(side, oldScore, playerId, row);  // with the restore row
            m_match->AskLegEndQuestions();
            g->UpdateLabels();
            if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
            ksm::SendMessage(handle(), KM_COUNTYCOUNTERS, 0, 0);
            EndMatchIfEnded();  // a correction to 0 that decided the match
        };
        g->OnNoScore = [this](TScoreGridRules&) { m_match->NoScore(); };
        g->OnBeforeLegEnd = [this, side](TScoreGridRules&) { m_match->BeforeLegEnd(side); };
        g->OnLegEnd = [this, side](TScoreGridRules&, int, int matchId, int darts, int outshot, int format,
                                   const QDateTime& date, const TBackupRec& own, const TBackupRec& opp) {
            LegEnd(side, matchId, darts, outshot, format, date, own, opp);
        };
        g->OnSetEnd = [this](TScoreGridRules&, int, int) { m_match->RememberSetStart(); };
        // The end follows the visit: the checkout is stored and shown first.
        g->OnMatchEnd = [this](TScoreGridRules&, int) { m_matchEndPending = true; };
        g->OnTeamTieBreak = [this](TScoreGridRules&) { TeamTieBreak(); };
        g->OnChangeCountyplayer = [this](TScoreGridRules&, int setsPlayed) { CountyPlayerChange(setsPlayed); };
        g->OnSetTiebreak = [this](TScoreGridRules&) {
            cmdTieOn->setChecked(true);
            cmdTieOn->show();
            if (sc1->GameType == gtLegMatch) sc1->TieBreak = sc2->TieBreak = true;
        };
        // Asked once the checkout that raised them is stored and the turn
        // has moved on (AskLegEndQuestions after the visit).
        g->DeferLegEndAsks = true;
    }
    // A double click on a points-left label corrects that side's selected row.
    for (TKsmLabel* l : {txtRest1, txtRest2}) l->installEventFilter(this);
}

// ---- keys -------------------------------------------------------------------------

bool TfrmScore::EntryKey(QKeyEvent* e) {
    TEntryKeyChoices c;
    c.Ignored = [this] { return ComputerThrowing(); };
    // "+" and "=" only give the entry box the focus.
    c.PlusKey = [this] {
        if (txtInput->isEnabled() && txtInput->isVisible()) txtInput->setFocus();
    };
    c.UndoKey = [this] { UndoKey(); };
    c.SubmitInput = [this] { SubmitInput(); };
    c.EnterVisit = [this](int score) { EnterVisit(score); };
    return DispatchEntryKey(*e, *txtInput, *m_match, c);
}

void TfrmScore::UndoKey() { ksm::SendMessage(handle(), KM_UNDO, 0, m_match->UndoLParam()); }

// ---- the visit ------------------------------------------------------------------------

void TfrmScore::SubmitInput() {
    const QString text = txtInput->text();
    if (text.isEmpty() || !txtInput->isEnabled()) return;
    txtInput->setEnabled(false);
    // Text pasted into the box is read as far as it is a number.
    const int score = ksm::ValInt(text);
    if (score < 0) {
        ShowError(text + QStringLiteral(" is not a valid score!"));
        txtInput->setEnabled(true);
        txtInput->show();
        txtInput->setFocus();
        return;
    }
    EnterVisit(score);
    // A computer now to throw keeps the box until its visit is in.
    if (!ComputerThrowing()) {
        txtInput->setEnabled(true);
        txtInput->setFocus();
    }
}

void TfrmScore::EnterVisit(int score) {
    Arrow1->setEnabled(true);
    arrow2->setEnabled(true);
    const KsmMatchController::TVisitResult r = m_match->EnterVisit(score);
    if (r.legEnded || r.accepted) SetTurn(m_match->ThrowingSide, false);
    txtInput->clear();
    m_match->AskLegEndQuestions();
    if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
    if (m_match->ComputerActive) SwitchComputerOpponent(ReplayInUse());
    EndMatchIfEnded();
}

// ---- restore row ----------------------------------------------------------------------

TRestorePoint TfrmScore::CurrentRestorePoint() const {
    TRestorePoint p;
    TScoreGridRules::SaveToBackup(*sc1, p.Left);
    TScoreGridRules::SaveToBackup(*sc2, p.Right);
    p.Title = m_match->MatchTitle;
    p.MatchDate = CurrentDateTime();
    p.PlayerType = static_cast<int>(CurrentPlayerType);
    p.LeftThrowsNext = ArrowTag(msLeft) == 1;
    p.ScoresEnteredL = sc1->ScoresEntered;
    p.ScoresEnteredR = sc2->ScoresEntered;
    return p;
}


// ---- leg and match end ------------------------------------------------------------------

void TfrmScore::LegEnd(int side, int matchId, int darts, int outshot, int format, const QDateTime& date,
                       const TBackupRec& own, const TBackupRec& opp) {
    // The sides' ids before anything changes.
    m_legSides = {matchId, sc1->PlayerId, sc2->PlayerId};
    // Only singles credit leg figures here: a pairs checkout stays credited
    // as the visit credited it, and team legs have no players in this window.
    // Stored with the checkout visit (LegStored follows).
    m_match->FinishLeg(m_match->LegEndRecord(side, matchId, darts, outshot, format, date, own, opp,
                                             KsmMatchController::lcSinglesOnly));
}

void TfrmScore::LegStored() {
    sc1->viewport()->update();
    sc2->viewport()->update();
    ksm::SendMessage(handle(), KM_COUNTYCOUNTERS, 0, 0);
    ShowLegsWonAgainstThrow(m_legSides[0], m_legSides[1], m_legSides[2]);
}

void TfrmScore::TeamTieBreak() {
    // The legs each side has won: at 8-8 the message reads "8 legs all".
    ShowMessage(scoreboard::DecidingLegText(sc1->LegsWon));
    TfrmFinalTeamLeg dialog(this);
    const auto teamName = [](const std::shared_ptr<TKsmTeamData>& t) { return t ? t->FTeam.FName : QString(); };
    // Team names, not mnemonics: an "&" in them is shown as it is.
    dialog.grpLeft->setTitle(DoubleAmpersands(teamName(m_match->LeftTeam)));
    dialog.grpRight->setTitle(DoubleAmpersands(teamName(m_match->RightTeam)));
    for (bool left : {true, false}) {
        const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftTeam : m_match->RightTeam;
        for (int i = 0; team && i < 4; ++i)
            if (const TKsmPlayer* p = team->GetPlayer(i)) dialog.SetPlayer(left, i + 1, p->FName, p->FId);
    }
    if (dialog.Run() == 1) {
        const int leftId = dialog.ChosenId(true), rightId = dialog.ChosenId(false);
        sc1->PairPlayer1 = leftId;
        sc1->PairPlayer2 = rightId;
        sc2->PairPlayer1 = rightId;
        sc2->PairPlayer2 = leftId;
        GuardCommand([&] {
            SaveTieBreakPlayers(leftId, rightId, sc1->MatchId, sc1->PlayerId, sc2->PlayerId);
        });
    }
    if (m_match->PlayOrder) m_match->PlayOrder->FPlayer1No = m_match->PlayOrder->FPlayer2No = 0;
}

// ---- county play ----------------------------------------------------------------------

void TfrmScore::CountyPlayerChange(int setsPlayed) {
    if (m_match->LegEndFailed || sc1->BestOfSets < setsPlayed) return;
    if (setsPlayed > 0 && m_match->CountyPlayersChange(setsPlayed)) {
        const bool lastNames = ksm::setting::LastNames.read() != 0;
        for (TScoreGrid* g : {sc1, sc2}) {
            const bool left = g == sc1;
            // A super-league or celtic-cup entry holds no players: the side
            // is left empty and nobody's visits are credited.
            const TKsmPlayer* p = CountyPlayerAt(left ? m_match->LeftCountyTeam : m_match->RightCountyTeam, setsPlayed);
            const QString caption = !p ? QString() : lastNames ? p->FLastName : p->FName;
            (left ? txtPlayer1 : txtPlayer2)->SetCaption(caption);
            g->SetPlayerName(caption);
            g->PlayerId = p ? p->FId : 0;
        }
    }
    // Figures kept per set start again with the next set's players; after
    // the last set its players and their figures stay.
    if (sc1->PerSetStats && m_match->CountyPlayersChange(setsPlayed)) {
        txtLwat1->SetCaption(QStringLiteral("0"));
        txtLwat2->SetCaption(QStringLiteral("0"));
    }
    // The set that ended the match shows its board once the match end has.
    if (m_matchEndPending) m_countyBoardAfterEnd = setsPlayed;
    else m_countyBoard = ShowCountySetBoard(*m_match, setsPlayed);
}

TfrmCstats* TfrmScore::CountyBoard() const { return m_countyBoard.data(); }

void TfrmScore::ShowLegsWonAgainstThrow(int matchId, int leftId, int rightId) {
    // A county side counts for its county team, as the scoring window shows it.
    const bool county = IsCountyType(sc1->GameType);
    const bool perSet = sc1->PerSetStats;
    GuardCommand([&] {
        txtLwat1->SetCaption(QString::number(SideLegsWonAgainstThrow(
            matchId, leftId, county ? m_match->LeftCountyTeam.get() : nullptr, perSet)));
        txtLwat2->SetCaption(QString::number(SideLegsWonAgainstThrow(
            matchId, rightId, county ? m_match->RightCountyTeam.get() : nullptr, perSet)));
    });
}

void TfrmScore::EndMatchIfEnded() {
    if (!m_matchEndPending) return;
    m_matchEndPending = false;
    const int countyBoard = std::exchange(m_countyBoardAfterEnd, -1);
    // A checkout that could not be stored was taken back: the match goes on.
    if (m_match->MatchOver()) MatchEnd();
    if (countyBoard >= 0) m_countyBoard = ShowCountySetBoard(*m_match, countyBoard);
}

void TfrmScore::MatchEnd() {
    if (m_match->LegEndFailed) return;  // the winning checkout is taken back
    StopComputerOpponent(ReplayInUse());
    const bool showStats = ksm::setting::ShowStats.read();
    // A county match always ends with the message.
    if (showStats && sc1->GameType != gtCounty) ShowMatchEndBoardOrMessage(MatchEndSource());
    else ShowMatchEndMessage();
}

TMatchEndSource TfrmScore::MatchEndSource() const {
    TMatchEndShown shown;
    shown.Left = GridSideShown(*sc1);
    shown.Left.Player = txtPlayer1->Caption();
    shown.Left.LegsWonAgainstThrow = txtLwat1->Caption();
    shown.Right = GridSideShown(*sc2);
    shown.Right.Player = txtPlayer2->Caption();
    shown.Right.LegsWonAgainstThrow = txtLwat2->Caption();
    shown.SetsShown = sc1->SetActive;
    // The sets of a county-type match are its result.
    shown.SetsHeader = IsCountyType(sc1->GameType) ? QStringLiteral("RESULT") : QStringLiteral("SETS");
    return MatchEndSourceOf(shown);
}
