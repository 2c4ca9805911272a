#include "match/ui/KsmScoringWindow.h"

#include "match/KsmMatchController.h"

int KsmScoringWindow::UndoParam() {
    const KsmMatchController& m = ScoringMatch();
    const bool legNotBegun =
        m.Left().PointsLeft == m.Left().StartPoints && m.Right().PointsLeft == m.Right().StartPoints;
    return m.LastSide + (legNotBegun ? 2 : 0);
}
