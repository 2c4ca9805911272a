/*
 * Holds what the scoring windows share: creating the match controller, passing its undo notice to
 * the main window and collecting the figures for the match-end board. StartScoring has to run
 * before the other members are used, since they read the match through m_match.
 */
#include "match/ui/KsmScoringWindow.h"

#include "data/base/drtUtils_Program.h"
#include "data/stats/drtCheckouts.h"
#include "match/KmMessages.h"
#include "platform/KsmMessages.h"

KsmScoringWindow::KsmScoringWindow() = default;
KsmScoringWindow::~KsmScoringWindow() = default;

int KsmScoringWindow::UndoParam() { return ScoringMatch().UndoLParam(); }

void KsmScoringWindow::StartScoring(TScoreGridRules& left, TScoreGridRules& right) {
    // The controller and its undo notice are in place before the two virtual calls, so the
    // window's overrides can already use m_match.
    m_match = std::make_unique<KsmMatchController>(left, right);
    m_match->OnUndoAvailable = [](bool available) {
        ksm::SendMessage(MainWindowHandle, KM_UNDOAVAILABLE, 0, available ? 1 : 0);
    };
    LinkGrids();
    BindEntryEvents();
}

TMatchEndSide GridSideShown(const TScoreGridRules& grid) {
    // Player and LegsWonAgainstThrow stay empty here; the window has to fill them in.
    TMatchEndSide side;
    side.Tons = grid.LabelCaption(glTons);
    side.TonPlus = grid.LabelCaption(glTonPlus);
    side.Maximums = grid.LabelCaption(glMaximums);
    side.Average = grid.LabelCaption(glAverage);
    side.Legs = grid.LabelCaption(glLegs);
    side.Sets = grid.LabelCaption(glSets);
    return side;
}

TMatchEndSource KsmScoringWindow::MatchEndSourceOf(const TMatchEndShown& shown) const {
    const TScoreGridRules& left = m_match->Left();
    const TMatchEndSide& l = shown.Left;
    const TMatchEndSide& r = shown.Right;
    TMatchEndSource s;
    // The match's id and kind are read from the left grid alone, so both grids must carry the same
    // values.
    s.MatchId = left.MatchId;
    s.GameType = left.GameType;
    s.PlayerType = left.PlayerType;
    s.PerSetStats = left.PerSetStats;
    s.labPlayerL = l.Player;
    s.labPlayerR = r.Player;
    s.PlayerCountryL = left.PlayerCountry;
    s.PlayerCountryR = m_match->Right().PlayerCountry;
    s.txtVTons = l.Tons;
    s.txtHtons = r.Tons;
    s.txtVTonPlus = l.TonPlus;
    s.txtHtonplus = r.TonPlus;
    s.txtVMax = l.Maximums;
    s.txtHmax = r.Maximums;
    s.txtLwatL = l.LegsWonAgainstThrow;
    s.txtLwatR = r.LegsWonAgainstThrow;
    s.VSnitt = l.Average;
    s.HSnitt = r.Average;
    s.txtVlegs = l.Legs;
    s.txtHlegs = r.Legs;
    s.VsetsVisible = shown.SetsShown;
    s.Vsets = l.Sets;
    s.Hsets = r.Sets;
    s.VsetsHeader = shown.SetsHeader;
    // Plain pointers without ownership: the source must not be used after the controller has
    // released its teams.
    s.LeftCountyTeam = m_match->LeftCountyTeam.get();
    s.RightCountyTeam = m_match->RightCountyTeam.get();
    return s;
}
