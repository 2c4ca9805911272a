// Score import of the X01 window: a score file's visits replayed through the
// normal entry, so legs, statistics, stored legs and the crash snapshot come
// out as in a live match.
#include "match/ui/drtMain.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/drtDb.h"
#include "data/files/drtScoreFile.h"
#include "match/KmMessages.h"
#include "platform/KsmPrompter.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <algorithm>
#include <array>

namespace {

const char* kTag = "Tag";

} // namespace

void TfrmMain::CreateImportMenu() {
    mnuImportScores = mnuTurnOffAve->addAction(QStringLiteral("Import scores"));
    mnuImportScores->setObjectName(QStringLiteral("mnuImportScores"));
    mnuImportScores->setProperty(kTag, 0);
    connect(mnuImportScores, &QAction::triggered, this, [this] {
        mnuImportScoresClick();
        FocusEntryBox();
    });
}

bool TfrmMain::ImportRunning() const { return mnuImportScores && mnuImportScores->property(kTag).toInt() == 1; }

void TfrmMain::SetImportRunning(bool running) {
    mnuImportScores->setProperty(kTag, running ? 1 : 0);
    m_match->ImportDarts = -1;
    for (TScoreGrid* g : {strScore1, strScore2}) {
        if (!running) {
            g->OnDartsUsedShow = nullptr;
            continue;
        }
        // The checkout's darts come from the file's "@n darts".
        g->OnDartsUsedShow = [this, g](TScoreGridRules&) {
            if (ImportRunning() && m_match->ImportDarts >= 0)
                ksm::SendMessage(g->handle(), KM_DARTSCHOICE, 0, m_match->ImportDarts);
        };
    }
}

bool TfrmMain::ReplayLegs(const QList<TScoreFileLeg>& legs, QString& error, TReplayStop* stop) {
    for (int legNo = 0; legNo < legs.size(); ++legNo) {
        const TScoreFileLeg& leg = legs.at(legNo);
        if (legNo < m_replayTieBreaks.size())
            strScore1->TieBreak = strScore2->TieBreak = m_replayTieBreaks.at(legNo);
        // A line without "@" keeps the darts of the last one that had it.
        if (leg.CheckoutDarts >= 0) m_match->ImportDarts = leg.CheckoutDarts;
        const std::array<const QList<int>*, 2> visits{&leg.Left, &leg.Right};
        std::array<int, 2> next{0, 0};
        const int rounds = static_cast<int>(std::max(leg.Left.size(), leg.Right.size()));
        for (int k = 0; k < rounds; ++k) {
            // The file does not say who opened the leg: at a level score the
            // side with the longer line throws the leg's last visit.
            if (k == rounds - 1 && strScore1->LegsWon == strScore2->LegsWon) {
                const int lit = ArrowTag(msLeft) == 1 ? msLeft : msRight;
                if (visits[lit]->size() < visits[1 - lit]->size()) ToggleTurn();
            }
            const int first = ArrowTag(msLeft) == 1 ? msLeft : msRight;
            for (const int side : {first, 1 - first}) {
                if (next[side] >= visits[side]->size()) continue;
                const int score = visits[side]->at(next[side]++);
                TScoreGrid* grid = m_match->ThrowingSide == msLeft ? strScore1 : strScore2;
                const QString where = QStringLiteral("leg %1, visit %2 of the %3 side (%4)")
                                          .arg(legNo + 1)
                                          .arg(next[side])
                                          .arg(side == msLeft ? QStringLiteral("left") : QStringLiteral("right"))
                                          .arg(score);
                const auto stopped = [&](int darts) {
                    if (stop) *stop = TReplayStop{legNo + 1, next[side], side, score, darts};
                };
                // The grid takes any answer of 1 to 3 darts: one the checkout
                // cannot have been thrown in would store an impossible leg.
                if (score == grid->PointsLeft && m_match->ImportDarts >= 0 &&
                    m_match->ImportDarts < TScoreGridRules::MinCheckoutDarts(score)) {
                    error = QStringLiteral("The import stopped at %1: that checkout takes more than %2 darts.")
                                .arg(where)
                                .arg(m_match->ImportDarts);
                    stopped(m_match->ImportDarts);
                    return false;
                }
                const int entered = grid->ScoresEntered;
                EnterVisit(score);
                if (grid->ScoresEntered == entered) {
                    error = QStringLiteral("The import stopped at %1: the visit was refused.").arg(where);
                    stopped(-1);
                    return false;
                }
            }
        }
    }
    return true;
}

bool TfrmMain::ImportFile(const QString& fileName, QString& error, TReplayStop* stop) {
    QList<TScoreFileLeg> legs;
    if (!ReadScoreFile(fileName, legs, error)) return false;
    SetImportRunning(true);
    const bool ok = ReplayLegs(legs, error, stop);
    m_replayTieBreaks.clear();
    // No mark is left behind, not even by a failed import: later checkouts
    // are asked again and the county board opens again.
    SetImportRunning(false);
    return ok;
}

bool TfrmMain::ImportScores(const QString& fileName) {
    QString error;
    if (ImportFile(fileName, error)) return true;
    ShowError(error);
    close();
    return false;
}

void TfrmMain::mnuImportScoresClick() {
    QString folder;
    ExportFolder(folder);
    ksm::FileDialogRequest request;
    request.kind = ksm::FileDialogKind::Open;
    request.caption = QStringLiteral("Import scores from file");
    request.directory = folder;
    request.filter = QStringLiteral("Score files (*.sce);;All files (*)");
    const QString file = ksm::prompter().fileDialog(request);
    if (file.isEmpty()) return;
    QString error;
    if (!ImportFile(file, error)) ShowError(error);
}
