#pragma once
// What the main window's commands on the active match (undo, tie-break, match
// title) need of a scoring window that keeps its match in a
// KsmMatchController: the X01 scoring window and the test scorer.

class KsmMatchController;

class KsmScoringWindow {
public:
    virtual ~KsmScoringWindow() = default;

    virtual KsmMatchController& ScoringMatch() = 0;
    // Shows that `side` (0 left, 1 right) throws next.
    virtual void SetTurn(int side, bool keepArrows) = 0;
    // The KM_UNDO LParam that undoes the last entry, as the window's own undo
    // key sends it: the match's own rule (KsmMatchController::UndoLParam).
    virtual int UndoParam();
};
