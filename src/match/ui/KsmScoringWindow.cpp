#include "match/ui/KsmScoringWindow.h"

#include "match/KsmMatchController.h"

int KsmScoringWindow::UndoParam() { return ScoringMatch().UndoLParam(); }
