// "Save match to database": the corrected match replayed through a new
// scoring window, which stores it as a new match exactly as if it had been
// played. The whole rebuild is one transaction: a replay that fails leaves
// no match log row and no leg behind.
#include "records/ui/drtEdit.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/objects/drtRecordedPlayers.h"
#include "data/stats/drtRestore.h"
#include "match/KsmMatchController.h"
#include "match/KsmSetupValues.h"
#include "match/ScGridRules.h"
#include "match/ui/ScGrid.h"
#include "match/ui/drtMain.h"
#include "match/ui/drtMatchStart.h"
#include "platform/KsmPrompter.h"
#include "records/MatchEdit_Grid.h"
#include "records/MatchEdit_Sides.h"
#include "data/ui/KsmCommandGuard.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>

#include <memory>

namespace {

const QString kCorrectedCopyStored = QStringLiteral(
    "The corrected match is stored as a new match.\r\n"
    "The original match still counts in the statistics until it is deleted from the match log.");

const QString kNotStored = QStringLiteral("The match was not saved to the database: nothing was stored.");

// Why a corrected match was not stored, in the editor's words: where its
// replay stopped, or the reason the replay gave for anything else.
QString NotStoredText(const TfrmMain::TReplayStop& stop, const QString& error) {
    QString why = error;
    if (stop.leg > 0) {
        const QString side = stop.side == msRight ? QStringLiteral("right") : QStringLiteral("left");
        why = stop.darts >= 0
                  ? QStringLiteral("In leg %1 the %2 side's checkout of %3 cannot be thrown with %4 darts.")
                        .arg(stop.leg)
                        .arg(side)
                        .arg(stop.score)
                        .arg(stop.darts)
                  : QStringLiteral("Leg %1 cannot be played as the editor holds it: the scoring rules refuse "
                                   "visit %2 of the %3 side (%4).")
                        .arg(stop.leg)
                        .arg(stop.visit)
                        .arg(side)
                        .arg(stop.score);
    }
    QString text = kNotStored;
    if (!why.isEmpty()) text += QStringLiteral("\r\n") + why;
    return text;
}

// While the replay runs inside the rebuild's transaction no box may open:
// its event loop would let another window's write join the transaction and
// be lost with a rollback. Boxes the replay asks for are answered with
// their default button; error and warning texts are kept and shown once the
// transaction has ended, so a failing leg store still tells its reason.
class TDeferredBoxes : public ksm::Prompter {
public:
    int message(ksm::BoxIcon icon, const QString&, const QString& text, const QStringList&, int defaultButton,
                int) override {
        if (icon == ksm::BoxIcon::Error || icon == ksm::BoxIcon::Warning) kept.append(text);
        return defaultButton;
    }
    bool inputText(const QString&, const QString&, QString&, int, bool) override { return false; }
    QString fileDialog(const ksm::FileDialogRequest&) override { return {}; }
    // A dialog the replay runs (the checkout darts) is the user's to answer,
    // as before the boxes were deferred.
    int runDialog(QDialog& dialog) override { return previous ? previous->runDialog(dialog) : 0; }

    QStringList kept;
    ksm::Prompter* previous = nullptr;
};

// Installs the deferring prompter for its lifetime; the first Release() (or
// the end of the scope) puts the previous one back, and every Release()
// returns the texts kept until then.
class TDeferBoxesScope {
public:
    TDeferBoxesScope() {
        auto boxes = std::make_unique<TDeferredBoxes>();
        m_boxes = boxes.get();
        m_previous = ksm::setPrompter(std::move(boxes));
        m_boxes->previous = m_previous.get();
    }
    ~TDeferBoxesScope() { Release(); }
    TDeferBoxesScope(const TDeferBoxesScope&) = delete;
    TDeferBoxesScope& operator=(const TDeferBoxesScope&) = delete;

    QStringList Release() {
        if (!m_previous) return m_texts;
        m_texts = m_boxes->kept;
        ksm::setPrompter(std::move(m_previous));
        return m_texts;
    }

private:
    std::unique_ptr<ksm::Prompter> m_previous;
    TDeferredBoxes* m_boxes = nullptr;
    QStringList m_texts;
};

} // namespace

bool TfrmEdit::LegsSaveable(bool toDatabase) {
    if (!m_model->AllLegsComplete()) {
        ShowError(QStringLiteral("Save aborted. One or more leg is not completed !"));
        return false;
    }
    // A leg the scoring rules cannot have played is written nowhere.
    const QString why = m_model->UnthrowableLeg();
    if (why.isEmpty()) return true;
    ShowError(toDatabase ? kNotStored + QStringLiteral("\r\n") + why : QStringLiteral("Save aborted. ") + why);
    return false;
}

void TfrmEdit::mnuSaveToDbClick() {
    if (m_matchId <= 0) return;
    if (AskYesNo(QStringLiteral("Save"), QStringLiteral("Cancel"),
                 QStringLiteral("Save the match to database ?")) != mrYes)
        return;
    if (!LegsSaveable(true)) return;
    // A working file of this editor's own, removed when done.
    QString error;
    const std::unique_ptr<QTemporaryFile> work = NewEditWorkFile(error);
    if (!work) {
        ShowError(error);
        return;
    }
    if (!SaveMatch(work->fileName())) return;
    RebuildMatch(work->fileName());
}

bool TfrmEdit::RebuildMatch(const QString& fileName) {
    const QPair<int, int> ids = GetMatchSideIds(m_matchId);
    TSetupValues setup;
    setup.FStartScore = spFormat->value();
    setup.FGameType = EditGameType(cmdMatchtype->currentIndex(), cmbGametype->currentIndex());
    setup.FMatchType = cmdMatchtype->property("Tag").toInt();
    setup.FPlayerType = cmdPlayertype->currentIndex();
    setup.FBestOfSets = spSets->value();
    setup.FBestOfLegs = spLegs->value();
    setup.FSide1Id = ids.first;
    setup.FSide2Id = ids.second;
    const bool leftStarted = cmbStart->currentIndex() == 0;
    dtTime->setDate(dtDate->date());
    const QDateTime when = dtTime->dateTime();

    // A side whose player was deleted from the register would be stored
    // without a name and its legs under nobody: the match is not stored.
    const TStartSides sides = LoadSetupSides(setup, false, 1, true);
    for (int i : {0, 1}) {
        if (!sides.missingPlayer[size_t(i)]) continue;
        const int id = i == 0 ? ids.first : ids.second;
        ShowError(QStringLiteral("The match cannot be saved to the database: %1 is no longer in the register.")
                      .arg(DeletedPlayerInMessage(m_matchId, id, SharedDb())));
        return false;
    }

    QMdiArea* area = mdiArea();
    auto* w = new TfrmMain(area);
    QPointer<TfrmMain> guard(w);
    w->stPanels[2]->clear();
    w->ResetMatch();
    TKsmSetupGame format;
    static_cast<TSetupValues&>(format) = setup;
    w->ApplyFormat(format);
    w->cmdSwitch->hide();
    if (sides.loaded) w->TakeStartSides(sides, QStringLiteral("* ") + sides.title);
    // Rebuilt county matches keep their games labels hidden.
    if (IsCountyType(static_cast<TGameType>(setup.FGameType))) w->LayoutLegsLabels(false);
    w->ShowMatchTitle();
    w->LayoutPlayerLabels();
    w->SetStartingSide(leftStarted ? msLeft : msRight);

    // No event loop runs until the transaction ends: the main window takes
    // no input, the replay processes no pending events, and the match end's
    // board waits for the commit.
    QWidget* top = area ? area->window() : nullptr;
    if (top) top->setEnabled(false);
    TDeferBoxesScope deferBoxes;
    QString error;
    TfrmMain::TReplayStop stop;
    bool ok = false;
    try {
        KsmTransaction tx(SharedDb());
        const int id = AddMatchLog(w->Match().MatchTitle, setup.FMatchType, setup.FStartScore, when,
                                   setup.FPlayerType, setup.FGameType);
        w->SetMatchId(id);
        w->ShowMatchTitle();
        w->ShowMatchFormat(MatchFormatText(w->Match().Left()));
        // Each leg is replayed under the tie-break state it was played in.
        w->KeepTieBreakOfLegs(m_model->TieBreakLegs());
        ok = w->ImportFile(fileName, error, &stop);
        // The replay wrote the crash snapshot a scoring window writes after
        // every visit. A corrected copy that is over is stored whole by this
        // unit: nothing of it can be interrupted, so it is not offered for
        // resuming. One still undecided keeps its snapshot: the window shown
        // plays it on.
        if (ok && guard && guard->Match().MatchOver()) DeleteRestorePoint(SharedDb(), id);
        if (ok) {
            // The replay is over: what the commit sets off (the match end's
            // board or message) runs after the transaction and may ask.
            deferBoxes.Release();
            tx.commit();
        } else {
            tx.rollback();
        }
    } catch (const std::exception& e) {
        // Shown below, once the window takes input again.
        error = CommandErrorText(e);
        ok = false;
    }
    const QStringList keptBoxes = deferBoxes.Release();
    if (top) top->setEnabled(true);
    for (const QString& text : keptBoxes) ShowError(text);
    if (!ok) {
        if (guard) guard->close();
        // A store that failed has said why above (its refusal takes the
        // visit back, so the replay stops there too): the message then only
        // says that nothing was stored.
        ShowError(keptBoxes.isEmpty() ? NotStoredText(stop, error) : NotStoredText({}, QString()));
        return false;
    }
    if (guard && !guard->isVisible()) guard->show();
    // The loaded match is left as it was, so both are counted from now on.
    ShowInfo(kCorrectedCopyStored);
    return true;
}
