#pragma once
// The state of one X01 match scored on two grids, without any widget: whose
// visit comes next, the undo stacks, the F-key presets, the sound names and
// prefixes, the sides' names and team entries and the switches of the match.
// The scoring window and the test scorer bind it to their own display; the
// grids' events are bound here as the match needs them.

#include "match/ScGridRules.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class TKsmTeamData;
class TKsmTeamOrder;

enum TMatchSide { msLeft = 0, msRight = 1 };

class KsmMatchController {
public:
    KsmMatchController(TScoreGridRules& left, TScoreGridRules& right);
    KsmMatchController(const KsmMatchController&) = delete;
    KsmMatchController& operator=(const KsmMatchController&) = delete;

    TScoreGridRules& Left() const { return m_left; }
    TScoreGridRules& Right() const { return m_right; }
    TScoreGridRules& Grid(int side) const { return side == msRight ? m_right : m_left; }

    // ---- state ----------------------------------------------------------------
    int ThrowingSide = msLeft;  // the side whose visit is entered next
    int LastSide = msLeft;      // top of SideStack
    QList<TUndo> LeftUndoStack, RightUndoStack;
    QList<bool> SideStack;      // false left, true right; last on top
    QString MatchTitle = QStringLiteral("Player A v Player B");

    std::array<QString, 12> FKeyScores, ShiftFKeyScores;

    QString ScorePrefix = QStringLiteral("an_");
    QString RestPrefix = QStringLiteral("yr_");
    QString LegEndPrefix = QStringLiteral("gl_");
    QString SetEndPrefix = QStringLiteral("gls_");
    QString MatchEndPrefix = QStringLiteral("gsm");
    bool SoundFilesFound = false;
    bool SoundOn = false;
    bool UseSpeech = false;
    QString LeftSoundName = QStringLiteral("Player1");
    QString RightSoundName = QStringLiteral("Player2");
    QString LeftFullName, RightFullName;

    bool ComputerActive = false;
    bool RegisterDoubles = false;
    bool BullNotice = false;
    int DoubleHits = 0;
    int ImportDarts = -1;  // darts at the checkout of a replayed score line; -1 none
    int SetStartLeftId = 0, SetStartRightId = 0;
    bool LiveScoring = false;

    // Team, six-nations and county entries and the play order; owned by the
    // match and freed with it.
    std::shared_ptr<TKsmTeamData> LeftTeam, RightTeam;
    std::shared_ptr<TKsmTeamData> LeftCountyTeam, RightCountyTeam;
    std::shared_ptr<TKsmTeamOrder> PlayOrder;

    // Raised when whether an undo is possible may have changed (the window
    // tells the main window).
    std::function<void(bool available)> OnUndoAvailable;

    // ---- operations -------------------------------------------------------------
    // Left to throw, LastSide left, both grids reset, the stacks emptied;
    // then OnUndoAvailable.
    void ResetMatch();
    // Whether either grid holds points of the match.
    bool UndoAvailable() const;
    // No visit scored in the current leg on either side.
    bool NoVisitInLeg() const;
    // Whether the left side opens the current leg.
    bool LeftOpensLeg() const;
    // The other side of ThrowingSide becomes the thrower; returns it.
    int ToggleThrowingSide();
    // Both sides' player ids as the ids at the start of the set.
    void RememberSetStart();
    // The five sound-file prefixes from the settings.
    void ReadSoundPrefixes();

private:
    TScoreGridRules& m_left;
    TScoreGridRules& m_right;
};
