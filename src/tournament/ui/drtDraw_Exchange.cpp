// The tournament window's draw exchange commands: "Export draw to file"
// (the draw on the sheet), the list menu's "Export selected draw to file"
// and "Import draw". The work runs on the UI thread with the window's input
// blocked and the "Working....." pop-up shown; a draw of 2048 takes well
// under a second.
#include "tournament/ui/drtDraw.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Tournament.h"
#include "platform/KsmPrompter.h"
#include "settings/ui/uDisplay.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/publish/store/DrawExchange.h"

#include <QAction>
#include <QListWidget>
#include <QScopeGuard>
#include <QToolButton>

namespace {

const QString kExchangeFilter = QStringLiteral("Ksm draw export file (*.dre)");

QString AskExchangeFile(ksm::FileDialogKind kind, const QString& caption) {
    ksm::FileDialogRequest r;
    r.kind = kind;
    r.caption = caption;
    ExportFolder(r.directory);
    r.filter = kExchangeFilter;
    r.defaultSuffix = QStringLiteral("dre");
    return ksm::prompter().fileDialog(r);
}

} // namespace

void TfrmDraw::ConnectExchangeCommands() {
    cmdImport->setEnabled(true);
    mnuEport->setEnabled(true);
    connect(cmdExportDraw, &QToolButton::clicked, this, [this] { cmdExportDrawClick(); });
    connect(mnuEport, &QAction::triggered, this, [this] { mnuEportClick(); });
    connect(cmdImport, &QToolButton::clicked, this, [this] { cmdImportClick(); });
}

void TfrmDraw::cmdExportDrawClick() {
    if (MainSheet().Bracket().TournamentId < 1) {
        ShowError(QStringLiteral("Tournament not found !"));
        return;
    }
    const QString file =
        AskExchangeFile(ksm::FileDialogKind::Save, QStringLiteral("Export draw in Ksm import file format"));
    if (!file.isEmpty()) ExportDraw(MainSheet().Bracket().TournamentId, file);
}

void TfrmDraw::mnuEportClick() {
    const TKsmTournaments* t = SelectedTournament();
    if (!t || t->FId < 1) {
        ShowError(QStringLiteral("Tournament not found !"));
        return;
    }
    const QString file =
        AskExchangeFile(ksm::FileDialogKind::Save, QStringLiteral("Export draw in Ksm import file format"));
    if (!file.isEmpty()) ExportDraw(t->FId, file);
}

void TfrmDraw::cmdImportClick() {
    const QString file =
        AskExchangeFile(ksm::FileDialogKind::Open, QStringLiteral("Import draw from Ksm draw export file"));
    if (!file.isEmpty()) ImportDraw(file);
}

void TfrmDraw::ExportDraw(int tournamentId, const QString& fileName) {
    TExchangeResult r;
    {
        setEnabled(false);
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        WorkingPopup popup(this, QStringLiteral("PROCESSING DATA..."));
        r = TDrawExchange(SharedDb()).ExportDraw(tournamentId, fileName, [&] { popup.window()->repaint(); });
    }
    // "Export done !" and a kind that does not travel are told; a failure is an error.
    if (r.Outcome == TExchangeOutcome::Failed)
        ShowError(r.Message);
    else
        ShowInfo(r.Message);
}

void TfrmDraw::ImportDraw(const QString& fileName) {
    TExchangeResult r;
    {
        setEnabled(false);
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        WorkingPopup popup(this, QStringLiteral("IMPORTING DATA..."));
        r = TDrawExchange(SharedDb()).ImportDraw(fileName, [&] { popup.window()->repaint(); });
    }
    if (!r.ok()) {
        ShowError(r.Message);
        return;
    }
    // The list shows the new tournament chosen (the first line when the
    // list cannot find it).
    FillTournamentList();
    for (int i = 0; i < lstTournaments->count(); ++i) {
        const auto* t = static_cast<TKsmTournaments*>(lstTournaments->item(i)->data(Qt::UserRole).value<void*>());
        if (t && t->FId == r.TournamentId) {
            lstTournaments->setCurrentRow(i);
            break;
        }
    }
}
