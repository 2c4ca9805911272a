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
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtFunctionKeys.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSingleStats.h"
#include "match/KmMessages.h"
#include "match/ui/KsmMatchStorage.h"
#include "match/drtScoreObjects.h"
#include "match/ui/drtFinalTeamLeg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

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
    m.OnUndone = [this](bool) {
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
            WriteRestorePoint();
            if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
        };
        g->OnScoreDone = [this](TScoreGridRules&, int) {
            for (TScoreGrid* grid : {sc1, sc2}) grid->AllowEdit = true;
            txtInput->setEnabled(true);
        };
        g->OnCorrectedScore = [this, g, side](TScoreGridRules&, int oldScore, int playerId, int row) {
            m_match->CorrectedScore(side, oldScore, playerId, row);
            g->UpdateLabels();
            WriteRestorePoint();
            if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
            ksm::SendMessage(handle(), KM_COUNTYCOUNTERS, 0, 0);
        };
        g->OnNoScore = [this](TScoreGridRules&) { m_match->NoScore(); };
        g->OnBeforeLegEnd = [this, side](TScoreGridRules&) { m_match->BeforeLegEnd(side); };
        g->OnLegEnd = [this, side](TScoreGridRules&, int, int matchId, int darts, int outshot, int format,
                                   const QDateTime& date, const TBackupRec& own, const TBackupRec& opp) {
            LegEnd(side, matchId, darts, outshot, format, date, own, opp);
        };
        g->OnSetEnd = [this](TScoreGridRules&, int, int) { m_match->RememberSetStart(); };
        g->OnMatchEnd = [this](TScoreGridRules&, int) { MatchEnd(); };
        g->OnTeamTieBreak = [this](TScoreGridRules&) { TeamTieBreak(); };
        g->OnSetTiebreak = [this](TScoreGridRules&) {
            cmdTieOn->setChecked(true);
            cmdTieOn->show();
            if (sc1->GameType == gtLegMatch) sc1->TieBreak = sc2->TieBreak = true;
        };
    }
    // A double click on a points-left label corrects that side's selected row.
    for (TKsmLabel* l : {txtRest1, txtRest2}) l->installEventFilter(this);
}

// ---- keys -------------------------------------------------------------------------

bool TfrmScore::EntryKey(QKeyEvent* e) {
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (key == Qt::Key_End || (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma || key == Qt::Key_Delete))) {
        const TScoreGrid* g = m_match->ThrowingSide == msRight ? sc2 : sc1;
        if (g->CurrentPos >= 1 && g->IsLegalOutshot(g->PointsLeft, false)) EnterVisit(g->PointsLeft);
        return true;
    }
    if (keypad && key == Qt::Key_Asterisk) {
        txtInput->cursorBackward(false);
        return true;
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        if (txtInput->isEnabled() && txtInput->isVisible()) txtInput->setFocus();
        return true;
    }
    if (key == Qt::Key_Minus) {
        UndoKey();
        return true;
    }
    if (keypad && key == Qt::Key_Slash) {
        txtInput->backspace();
        return true;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        FunctionKey(key - Qt::Key_F1, e->modifiers() & Qt::ShiftModifier);
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Left: return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: SubmitInput(); return true;
    case Qt::Key_Space:
        txtInput->setText(QStringLiteral("0"));
        SubmitInput();
        return true;
    default: break;
    }
    // Digits reach the box (it takes three at most); every other key is consumed.
    return !(key >= Qt::Key_0 && key <= Qt::Key_9);
}

void TfrmScore::FunctionKey(int index, bool shift) {
    if (index < 0 || index >= 12) return;
    const QString preset = (shift ? m_match->ShiftFKeyScores : m_match->FKeyScores)[static_cast<size_t>(index)];
    bool ok = false;
    const int score = preset.trimmed().toInt(&ok);
    if (ok) EnterVisit(score);
}

void TfrmScore::LoadFunctionKeys() {
    try {
        ::LoadFunctionKeys(SharedDb(), m_match->FKeyScores, m_match->ShiftFKeyScores);
    } catch (const DbError&) {
        // A database without presets leaves every F-key without a score.
        m_match->FKeyScores.fill(QString());
        m_match->ShiftFKeyScores.fill(QString());
    }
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
    txtInput->setEnabled(true);
    txtInput->setFocus();
}

void TfrmScore::EnterVisit(int score) {
    Arrow1->setEnabled(true);
    arrow2->setEnabled(true);
    const KsmMatchController::TVisitResult r = m_match->EnterVisit(score);
    if (r.legEnded || r.accepted) SetTurn(m_match->ThrowingSide, false);
    txtInput->clear();
    if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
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

void TfrmScore::WriteRestorePoint() {
    if (sc1->MatchId <= 0) return;  // not a logged match
    try {
        ::WriteRestorePoint(SharedDb(), CurrentRestorePoint());
    } catch (const DbError& e) {
        ShowError(e.text());
    }
}

// ---- leg and match end ------------------------------------------------------------------

void TfrmScore::LegEnd(int side, int matchId, int darts, int outshot, int format, const QDateTime& date,
                       const TBackupRec& own, const TBackupRec& opp) {
    const int leftId = sc1->PlayerId;
    const int rightId = sc2->PlayerId;
    TScoreGrid* winner = side == msRight ? sc2 : sc1;
    TLegEndRecord leg;
    // Only singles credit leg figures here: a pairs checkout stays credited
    // as the visit credited it, and team legs have no players in this window.
    if (winner->MatchType == mtSingles && winner->GameType != gtTeam && winner->GameType != gtSixNations) {
        const std::pair<int, int> players = m_match->LegWinnerPlayers(side);
        leg.Stats = SinglesLegStats(side == msRight ? ssRight : ssLeft, players.first, players.second, darts,
                                    outshot);
    }
    leg.OutPlayerId = winner->PlayerId;
    leg.MatchId = matchId;
    leg.Deror = darts;
    leg.Outshot = outshot;
    leg.LegFormat = format;
    leg.MatchType = winner->MatchType;
    leg.PlayerType = winner->PlayerType;
    leg.LegNum = own.FLegNum;
    leg.TheDate = date;
    leg.Winner = own;
    leg.Loser = opp;
    QVector<TLegStatsEntry> credited;
    if (!StoreLegEnd(leg, *sc1, *sc2, &credited)) {
        m_match->LegEndFailed = true;
        return;
    }
    m_match->KeepLegCredits(credited);
    sc1->viewport()->update();
    sc2->viewport()->update();
    ksm::SendMessage(handle(), KM_COUNTYCOUNTERS, 0, 0);
    ShowLegsWonAgainstThrow(matchId, leftId, rightId);
}

void TfrmScore::TeamTieBreak() {
    // The legs each side has won: at 8-8 the message reads "8 legs all".
    ShowMessage(scoreboard::DecidingLegText(sc1->LegsWon));
    TfrmFinalTeamLeg dialog(this);
    const auto teamName = [](const std::shared_ptr<TKsmTeamData>& t) { return t ? t->FTeam.FName : QString(); };
    dialog.grpLeft->setTitle(teamName(m_match->LeftTeam));
    dialog.grpRight->setTitle(teamName(m_match->RightTeam));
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
        try {
            SaveTieBreakPlayers(leftId, rightId, sc1->MatchId, sc1->PlayerId, sc2->PlayerId);
        } catch (const DbError& e) {
            ShowError(e.text());
        }
    }
    if (m_match->PlayOrder) m_match->PlayOrder->FPlayer1No = m_match->PlayOrder->FPlayer2No = 0;
}

void TfrmScore::ShowLegsWonAgainstThrow(int matchId, int leftId, int rightId) {
    try {
        txtLwat1->SetCaption(QString::number(CountLegsWonAgainstThrow(matchId, leftId, 0)));
        txtLwat2->SetCaption(QString::number(CountLegsWonAgainstThrow(matchId, rightId, 0)));
    } catch (const DbError& e) {
        ShowError(e.text());
    }
}

void TfrmScore::MatchEnd() {
    if (m_match->LegEndFailed) return;  // the winning checkout is taken back
    m_match->ComputerActive = false;
    stPanels[0]->setText(QStringLiteral("Autoplay OFF"));
    stPanels[1]->clear();
    const bool showStats = ReadRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), true);
    bool shown = false;
    if (showStats && sc1->GameType != gtCounty) {
        try {
            shown = ShowMatchEndStats(MatchEndSource());
        } catch (const DbError& e) {
            ShowError(e.text());
        }
    }
    if (!shown) ShowInfo(QStringLiteral("GAME SHOT AND THE MATCH..."));
}

TMatchEndSource TfrmScore::MatchEndSource() const {
    TMatchEndSource s;
    s.MatchId = sc1->MatchId;
    s.GameType = sc1->GameType;
    s.PlayerType = sc1->PlayerType;
    s.PerSetStats = sc1->PerSetStats;
    s.labPlayerL = txtPlayer1->Caption();
    s.labPlayerR = txtPlayer2->Caption();
    s.PlayerCountryL = sc1->PlayerCountry;
    s.PlayerCountryR = sc2->PlayerCountry;
    s.txtVTons = QString::number(sc1->Tons);
    s.txtHtons = QString::number(sc2->Tons);
    s.txtVTonPlus = QString::number(sc1->TonPlus);
    s.txtHtonplus = QString::number(sc2->TonPlus);
    s.txtVMax = QString::number(sc1->Maximums);
    s.txtHmax = QString::number(sc2->Maximums);
    s.txtLwatL = txtLwat1->Caption();
    s.txtLwatR = txtLwat2->Caption();
    // Both averages by the left grid's kind of average.
    const bool three = sc1->Show3dartAverage();
    const auto average = [three](const TScoreGridRules& g) {
        const double v = g.TotalPoints > 0 && g.TotalDarts > 0
                             ? static_cast<double>(g.TotalPoints) / g.TotalDarts * (three ? 3 : 1)
                             : 0.0;
        return QString::asprintf("%2.2f", v);
    };
    s.VSnitt = average(*sc1);
    s.HSnitt = average(*sc2);
    s.txtVlegs = QString::number(sc1->LegsWon);
    s.txtHlegs = QString::number(sc2->LegsWon);
    s.VsetsVisible = sc1->SetActive;
    s.Vsets = QString::number(sc1->SetsWon);
    s.Hsets = QString::number(sc2->SetsWon);
    s.VsetsHeader = QStringLiteral("SETS");
    s.LeftCountyTeam = m_match->LeftCountyTeam.get();
    s.RightCountyTeam = m_match->RightCountyTeam.get();
    return s;
}
