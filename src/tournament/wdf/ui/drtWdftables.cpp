/*
 * Links a knock-out tournament or a round robin to a WDF points table through one modal dialog.
 * The dialog is built in its round-robin form; SetForTournament hides the event type, and that
 * hidden state later decides which branch the save takes. The two free functions at the end check
 * the id, prepare the dialog and run it, so Tag is set before the user can save. The store on the
 * shared database does the reading and writing.
 */
#include "tournament/wdf/ui/drtWdftables.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "tournament/wdf/WdfTables_Rules.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"
#include "tournament/wdf/ui/drtDraw_WdfTables.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmAssignWdf::TfrmAssignWdf(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAssignWdf"));
    setWindowTitle(QStringLiteral("Assign Round Robin to WDF table"));
    auto* lay = new QVBoxLayout(this);
    advBar = new QToolBar(this);
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    advBar->addSeparator();
    cmdSaveAsA = AddToolButton(advBar, "cmdSaveAsA", QStringLiteral("Save"), QStringLiteral("Save"), true);
    connect(cmdCloseA, &QToolButton::clicked, this, &QDialog::accept);
    connect(cmdSaveAsA, &QToolButton::clicked, this, [this] { cmdSaveAsAClick(); });
    lay->addWidget(advBar);
    labRRt = new QLabel(QStringLiteral("Round Robin type"), this);
    lay->addWidget(labRRt);
    cmbWdfType = new QComboBox(this);
    cmbWdfType->setObjectName(QStringLiteral("cmbWdfType"));
    // The position in this list is the type number that the save passes on, so "WDF - Boys
    // Singles" is 3. Reordering the items or dropping the placeholder at 0 would change what is
    // stored.
    cmbWdfType->addItems({QStringLiteral("<select Round Robin type>"), QStringLiteral("WDF - Mens Team"),
                          QStringLiteral("WDF - Womens Pairs"), QStringLiteral("WDF - Boys Singles"),
                          QStringLiteral("WDF - Girls Singles"), QStringLiteral("WDF - Youth Pairs")});
    cmbWdfType->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbWdfType));
    cmbWdfType->setCurrentIndex(0);
    lay->addWidget(cmbWdfType);
    labWdfT = new QLabel(QStringLiteral("Select WDF table"), this);
    lay->addWidget(labWdfT);
    cmbTables = new QComboBox(this);
    cmbTables->setObjectName(QStringLiteral("cmbTables"));
    cmbTables->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbTables));
    lay->addWidget(cmbTables);
    stBar = new QStatusBar(this);
    lay->addWidget(stBar);
    FillWdfTableCombo(cmbTables);
}

// isHidden() reports an explicit hide() on the box itself, so the answer also holds before the
// dialog is shown, when isVisible() would still be false.
bool TfrmAssignWdf::RoundRobinUse() const { return !cmbWdfType->isHidden(); }

void TfrmAssignWdf::SetForTournament(int tournamentId) {
    Tag = tournamentId;
    labRRt->hide();
    cmbWdfType->hide();
    setWindowTitle(QStringLiteral("Assign draw to WDF table"));
}

void TfrmAssignWdf::SetForRoundRobin(int rrId) { Tag = rrId; }

void TfrmAssignWdf::SelectWdfTable(int wdfId) {
    if (wdfId > 0) {
        const int i = FindWdfComboItem(cmbTables, wdfId);
        // Item 0 is the placeholder, so only an index above 0 is a real table; -1 means the id is
        // not listed.
        if (i > 0) {
            cmbTables->setCurrentIndex(i);
            return;
        }
    }
    cmbTables->setCurrentIndex(0);
}

void TfrmAssignWdf::cmdSaveAsAClick() {
    const int wdfId = cmbTables->currentIndex() > 0 ? cmbTables->currentData().toInt() : 0;
    TWdfTablesDbStore store(SharedDb());
    GuardCommand([&] {
        if (!RoundRobinUse()) {
            if (wdfId <= 0) {
                ShowInfo(QStringLiteral("No WDF table selected !"));
                return;
            }
            store.SetTournamentTable(Tag, wdfId);
            return;
        }
        const int type = cmbWdfType->currentIndex();
        if (wdfId <= 0 || type <= 0) {
            ShowError(QStringLiteral("Save aborted. Both Round Robin type and WDF table must be selected !"));
            return;
        }
        // The table is read from the store at save time, so one that cannot be loaded is refused
        // with the same message as one of another player kind.
        const auto table = store.LoadTable(wdfId);
        if (!table || table->Playertype != WdfKindOfRoundRobinType(type)) {
            ShowError(QStringLiteral("Save aborted. Round Robin type does not match WDF table selected !"));
            return;
        }
        store.AssignRoundRobin(wdfId, Tag, type);
        ShowInfo(QStringLiteral("Save ok !"));
    });
}

void TfrmAssignWdf::Run() { ksm::prompter().runDialog(*this); }

void AssignTournamentToWdf(int tournamentId, QWidget* parent) {
    if (tournamentId <= 0) {
        ShowInfo(QStringLiteral("No tournament loaded !"));
        return;
    }
    TfrmAssignWdf dlg(parent);
    dlg.SetForTournament(tournamentId);
    GuardCommand([&] {
        // A result of 0, or an id that is not in the list, leaves the placeholder chosen.
        dlg.SelectWdfTable(TWdfTablesDbStore(SharedDb()).TournamentTable(tournamentId));
    });
    dlg.Run();
}

// Nothing is preselected here, unlike for a tournament: both boxes start on their placeholder, and
// the save refuses until both are set.
void AssignRoundRobinToWdf(int rrId, QWidget* parent) {
    if (rrId <= 0) {
        ShowError(QStringLiteral("Round Robin not selected !"));
        return;
    }
    TfrmAssignWdf dlg(parent);
    dlg.SetForRoundRobin(rrId);
    dlg.Run();
}
