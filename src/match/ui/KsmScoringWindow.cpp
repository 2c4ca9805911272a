#include "match/ui/KsmScoringWindow.h"

#include "data/base/drtUtils_Program.h"
#include "data/stats/drtLegEnd.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/KmMessages.h"
#include "platform/KsmMessages.h"

KsmScoringWindow::KsmScoringWindow() = default;
KsmScoringWindow::~KsmScoringWindow() = default;

int KsmScoringWindow::UndoParam() { return ScoringMatch().UndoLParam(); }

void KsmScoringWindow::StartScoring(TScoreGridRules& left, TScoreGridRules& right) {
    m_match = std::make_unique<KsmMatchController>(left, right);
    m_match->OnUndoAvailable = [](bool available) {
        ksm::SendMessage(MainWindowHandle, KM_UNDOAVAILABLE, 0, available ? 1 : 0);
    };
    LinkGrids();
    BindEntryEvents();
}

bool KsmScoringWindow::StoreFinishedLeg(const TLegEndRecord& leg) {
    QVector<TLegStatsEntry> credited;
    if (!GuardCommand([&] { StoreLegEnd(leg, m_match->Left(), m_match->Right(), &credited); })) {
        m_match->LegEndFailed = true;
        return false;
    }
    m_match->KeepLegCredits(credited);
    return true;
}
