// Whose visit comes next: the arrows, the checkout suggestions, the thrower's
// frame and the leg-opener mark.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "match/drtRules.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/MatchSettings.h"

#include <QLineEdit>

// With keepArrows set, the side argument is not used: the tags keep their earlier values, and the
// borders below follow those. Otherwise the tags are set to 1 and 0 for the side, and a value that
// is neither msLeft nor msRight leaves both at 0, so no panel gets the turn border.
void TfrmMain::SetTurn(int side, bool keepArrows) {
    if (windowState() & Qt::WindowMinimized) ShowError(QStringLiteral("MINIMIZED"));
    if (!keepArrows) {
        m_arrowTag[0] = side == msLeft ? 1 : 0;
        m_arrowTag[1] = side == msRight ? 1 : 0;
        DrawArrows();
    }
    ShowCheckoutHints();
    const QColor border = ColorFromTColor(static_cast<quint32>(ksm::setting::TurnBorder.read()));
    panScoreL->SetColor(m_arrowTag[0] == 1 ? border : panMiddle->Color());
    panScoreR->SetColor(m_arrowTag[1] == 1 ? border : panMiddle->Color());
    if (m_match->NoVisitInLeg()) MarkLegOpener();
    UpdateFloat();
}

void TfrmMain::ShowCheckoutHints() {
    const bool show = ksm::setting::ShowOutshotTip.read();
    const QList<std::pair<KsmClickLabel*, TScoreGrid*>> sides{{panShotL, strScore1}, {panShotR, strScore2}};
    for (const auto& [panel, grid] : sides) {
        panel->clear();
        if (!show) {
            panel->hide();
            continue;
        }
        // The text goes in first because visibility is read back from it: a score for which
        // CheckoutHint gives an empty text hides the panel.
        panel->setText(CheckoutHint(grid->PointsLeft));
        panel->setVisible(!panel->text().isEmpty());
    }
    KeepRowsClearOfCheckoutPanels();
}

void TfrmMain::MarkLegOpener() {
    const bool left = m_match->LeftOpensLeg();
    labPlayerL->SetMarker(left);
    labPlayerR->SetMarker(!left);
    UpdateFloatArrows();
}

void TfrmMain::ToggleTurn() {
    SetTurn(m_match->ToggleThrowingSide(), false);
    // SetTurn has just marked the opener from LeftOpensLeg. While the leg has no visit, the marks
    // then follow the arrow instead, so these calls must stay after SetTurn.
    if (m_match->NoVisitInLeg()) {
        labPlayerL->SetMarker(m_arrowTag[0] == 1);
        labPlayerR->SetMarker(m_arrowTag[0] != 1);
    }
    txtInput->clear();
}
