#include "match/KsmMatchController.h"

#include "data/base/drtUtils_Settings.h"
#include "match/drtRules.h"

KsmMatchController::KsmMatchController(TScoreGridRules& left, TScoreGridRules& right)
    : m_left(left), m_right(right) {}

void KsmMatchController::ResetMatch() {
    ThrowingSide = msLeft;
    LastSide = msLeft;
    m_left.ResetAll();
    m_right.ResetAll();
    LeftUndoStack.clear();
    RightUndoStack.clear();
    SideStack.clear();
    if (OnUndoAvailable) OnUndoAvailable(UndoAvailable());
}

bool KsmMatchController::UndoAvailable() const { return m_left.TotalPoints > 0 || m_right.TotalPoints > 0; }

bool KsmMatchController::NoVisitInLeg() const { return m_left.TotalInLeg == 0 && m_right.TotalInLeg == 0; }

bool KsmMatchController::LeftOpensLeg() const {
    const bool sets = IsSetPlayType(m_left.GameType);
    const int legNo = sets ? m_left.LegsWon + m_right.LegsWon + 1 : m_left.LegNum + 1;
    const int setNo = sets ? m_left.SetsWon + m_right.SetsWon + 1 : 0;
    return LeftThrowsNext(legNo, setNo, 0, 0, m_left.StartedMatch);
}

int KsmMatchController::ToggleThrowingSide() {
    ThrowingSide = ThrowingSide == msLeft ? msRight : msLeft;
    return ThrowingSide;
}

void KsmMatchController::RememberSetStart() {
    SetStartLeftId = m_left.PlayerId;
    SetStartRightId = m_right.PlayerId;
}

void KsmMatchController::ReadSoundPrefixes() {
    const QString s = QStringLiteral("Settings");
    RegString(true, s, QStringLiteral("ScorePre"), ScorePrefix, QStringLiteral("an_"));
    RegString(true, s, QStringLiteral("RestPre"), RestPrefix, QStringLiteral("yr_"));
    RegString(true, s, QStringLiteral("Legend"), LegEndPrefix, QStringLiteral("gl_"));
    RegString(true, s, QStringLiteral("Setend"), SetEndPrefix, QStringLiteral("gls_"));
    RegString(true, s, QStringLiteral("Matchend"), MatchEndPrefix, QStringLiteral("gsm"));
}
