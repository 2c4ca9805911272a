/*
 * Shows the leagues in a drop-down list and runs the commands on the chosen one. Each command
 * takes its league from SelectedLeagueId, works on a short-lived TKsmLeague over the shared
 * connection, and then refills the list from the database. Refilling puts the prompt back, so a
 * command that should keep a league chosen has to select it again afterwards. Database work
 * started here runs inside GuardCommand, apart from EditLeague, whose dialog guards its own save.
 */
#include "tournament/league/ui/drtLeague.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "tournament/league/store/drtLeagueobj.h"
#include "tournament/league/ui/drtLeagueconf.h"
#include "data/ui/KsmCommandGuard.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmLeague::TfrmLeague(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // Closing deletes the window, so a pointer kept to it is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLeague"));
    setWindowTitle(QStringLiteral("Super League"));
    setParentWindow(MainWindowHandle);

    auto* client = new QWidget(this);
    auto* root = new QVBoxLayout(client);
    root->setContentsMargins(0, 0, 0, 0);
    tBar = new QToolBar(client);
    tBar->setObjectName(QStringLiteral("tBar"));
    cmdCloseA = new QToolButton(tBar);
    cmdCloseA->setObjectName(QStringLiteral("cmdCloseA"));
    cmdCloseA->setText(QStringLiteral("Close"));
    tBar->addWidget(cmdCloseA);
    root->addWidget(tBar);

    pgLeague = new QTabWidget(client);
    pgLeague->setObjectName(QStringLiteral("pgLeague"));
    // The three pages are made without a parent; addTab hands them to the tab widget, which then
    // deletes them.
    tbMain = new QWidget;
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbTables = new QWidget;
    tbTables->setObjectName(QStringLiteral("tbTables"));
    tbFixtures = new QWidget;
    tbFixtures->setObjectName(QStringLiteral("tbFixtures"));
    pgLeague->addTab(tbMain, QStringLiteral("Main"));
    pgLeague->addTab(tbTables, QStringLiteral("Tables"));
    pgLeague->addTab(tbFixtures, QStringLiteral("Fixtures"));
    root->addWidget(pgLeague, 1);

    auto* main = new QVBoxLayout(tbMain);
    auto* row = new QHBoxLayout;
    cmbLeague = new QComboBox(tbMain);
    cmbLeague->setObjectName(QStringLiteral("cmbLeague"));
    cmbLeague->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbLeague));
    cmbLeague->setMinimumWidth(260);
    cmbLs = new QToolButton(tbMain);
    cmbLs->setObjectName(QStringLiteral("cmbLs"));
    cmbLs->setText(QStringLiteral("..."));
    cmbLs->setToolTip(QStringLiteral("Click for options"));
    // InstantPopup opens the menu at the first press; the button has no click action of its own.
    cmbLs->setPopupMode(QToolButton::InstantPopup);
    cmbDivision = new QComboBox(tbMain);
    cmbDivision->setObjectName(QStringLiteral("cmbDivision"));
    cmbDivision->setEnabled(false);
    row->addWidget(cmbLeague);
    row->addWidget(cmbLs);
    row->addWidget(cmbDivision);
    row->addStretch(1);
    main->addLayout(row);
    main->addStretch(1);

    mnuLeague = new QMenu(QStringLiteral("League"), this);
    mnuLeague->setObjectName(QStringLiteral("mnuLeague"));
    mnuNewL = mnuLeague->addAction(QStringLiteral("New league"));
    mnuNewL->setObjectName(QStringLiteral("mnuNewL"));
    mnuNewL->setStatusTip(QStringLiteral("Setup a new league"));
    mnuNewL->setToolTip(QStringLiteral("Setup a new league"));
    mnuEd = mnuLeague->addAction(QStringLiteral("Edit selected league"));
    mnuEd->setObjectName(QStringLiteral("mnuEd"));
    // Off until a league is picked, because the list starts on its prompt; cmbLeagueChange
    // switches it.
    mnuEd->setEnabled(false);
    mnuLeague->addSeparator()->setObjectName(QStringLiteral("N1"));
    mnuDel = mnuLeague->addAction(QStringLiteral("Delete selected league"));
    mnuDel->setObjectName(QStringLiteral("mnuDel"));
    cmbLs->setMenu(mnuLeague);
    setWidget(client);

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(mnuNewL, &QAction::triggered, this, [this] { mnuNewLClick(false); });
    connect(mnuEd, &QAction::triggered, this, [this] { mnuNewLClick(true); });
    connect(mnuDel, &QAction::triggered, this, [this] { mnuDelClick(); });
    // activated comes only from a choice by the user. Setting the index in code, as LoadLeagues
    // and mnuNewLClick do, does not run cmbLeagueChange.
    connect(cmbLeague, &QComboBox::activated, this, [this] { cmbLeagueChange(); });

    if (area) area->addSubWindow(this);
    resize(662, 443);
}

void TfrmLeague::dispatchMessage(ksm::WindowMessage& m) { (void)m; }

void TfrmLeague::LoadLeagues() {
    GuardCommand([&] {
        FillLeagues(cmbLeague, 0);
    });
}

int TfrmLeague::SelectedLeagueId() const {
    // Row 0 is the prompt and -1 means no row at all; both give 0, which the commands take as no
    // league.
    return cmbLeague->currentIndex() > 0 ? ItemObjectId(cmbLeague->currentData()) : 0;
}

void TfrmLeague::mnuNewLClick(bool edit) {
    const int id = edit ? SelectedLeagueId() : 0;
    int result = 0;
    {
        TKsmLeague league(SharedDb());
        result = EditLeague(league, id, this);
    }
    // 0 means a new league was never saved, so the list stays as it is. An edited league returns
    // its id even when the dialog was closed without saving, and the list is then reloaded all the
    // same.
    if (result <= 0) return;
    LoadLeagues();
    // The league is found again by its id, not its old position, since a new league shifts the
    // rows below it.
    for (int i = 0; i < cmbLeague->count(); ++i)
        if (ItemObjectId(cmbLeague->itemData(i)) == result) cmbLeague->setCurrentIndex(i);
    ShowLeague(result);
}

void TfrmLeague::mnuDelClick() {
    const int id = SelectedLeagueId();
    if (id <= 0) return;
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Delete selected league ?")) != mrYes)
        return;
    // When the delete fails, the list is left alone and the league stays chosen.
    if (!GuardCommand([&] {
        TKsmLeague(SharedDb()).Delete(id);
    }))
        return;
    LoadLeagues();
}

void TfrmLeague::cmbLeagueChange() {
    const int id = SelectedLeagueId();
    // The prompt has id 0 and loads nothing.
    if (id > 0) ShowLeague(id);
    mnuEd->setEnabled(cmbLeague->currentIndex() > 0);
}

void TfrmLeague::ShowLeague(int id) {
    // The league's tables and fixtures are not kept yet: it is only loaded.
    TKsmLeague league(SharedDb());
    GuardCommand([&] {
        league.Load(id);
    });
}

// The list is filled before the window is shown. The caller gets a pointer it must not delete, as
// the window frees itself on closing.
TfrmLeague* ShowLeagueWindow(QMdiArea* area) {
    auto* w = new TfrmLeague(area);
    w->LoadLeagues();
    w->show();
    return w;
}
