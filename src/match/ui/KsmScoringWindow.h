#pragma once
// The common base of the two scoring windows that keep their match in a
// KsmMatchController, the X01 scoring window and the test scorer: the
// shared start-up (the controller on the two grids, the undo notice to the
// main window, linking the grids, binding the entry events), storing a
// finished leg, and what the main window's commands on the active match
// (undo, tie-break, match title) need of the window.

#include "match/KsmMatchController.h"

#include <QString>

#include <memory>

class TScoreGridRules;
struct TMatchEndSource;

// What a scoring window shows of one side when its match ends.
struct TMatchEndSide {
    QString Player;
    QString Tons, TonPlus, Maximums;
    QString LegsWonAgainstThrow;
    QString Average;
    QString Legs, Sets;
};
// What the window shows of both sides, and its sets counters.
struct TMatchEndShown {
    TMatchEndSide Left, Right;
    bool SetsShown = false;
    QString SetsHeader;
};

// A grid's figures as its linked labels show them (UpdateLabels); the
// player and the legs won against the throw are the window's.
TMatchEndSide GridSideShown(const TScoreGridRules& grid);

class KsmScoringWindow {
public:
    KsmScoringWindow();
    virtual ~KsmScoringWindow();
    KsmScoringWindow(const KsmScoringWindow&) = delete;
    KsmScoringWindow& operator=(const KsmScoringWindow&) = delete;

    // The match the start-up made.
    virtual KsmMatchController& ScoringMatch() { return *m_match; }
    // Shows that `side` (0 left, 1 right) throws next.
    virtual void SetTurn(int side, bool keepArrows) = 0;
    // The KM_UNDO LParam that undoes the last entry, as the window's own undo
    // key sends it: the match's own rule (KsmMatchController::UndoLParam).
    virtual int UndoParam();

protected:
    // The shared start-up, run by the window's constructor once its grids
    // exist: the controller on the left and the right grid, whose undo
    // notice goes to the main window (KM_UNDOAVAILABLE), then LinkGrids and
    // BindEntryEvents of the window.
    void StartScoring(TScoreGridRules& left, TScoreGridRules& right);
    // The display follows the grids; the grids know each other.
    virtual void LinkGrids() {}
    // The grids' entry events bound to the controller.
    virtual void BindEntryEvents() {}
    // What the match-end board takes: what the window shows, with the
    // match, its kind and the county entries of the controller.
    TMatchEndSource MatchEndSourceOf(const TMatchEndShown& shown) const;

    std::unique_ptr<KsmMatchController> m_match;
};
