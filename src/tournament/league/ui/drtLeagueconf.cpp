/*
 * Lets the user edit one league's name, number of divisions and county, and stores them on
 * request. EditLeague loads the league, fills the fields through SetLeague and SetCounties, and
 * then runs the dialog. Until Save is pressed the edits live only in the widgets; cmdSavelClick
 * copies them into the caller's TKsmLeague and writes the row. The caller's object must therefore
 * outlive the dialog.
 */
#include "tournament/league/ui/drtLeagueconf.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_List.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "tournament/league/store/drtLeagueobj.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int kCountyFilter = 4;  // the county teams (Teams.County = 1)
} // namespace

TfrmLeagueconf::TfrmLeagueconf(TKsmLeague& league, QWidget* parent) : QDialog(parent), FLeague(league) {
    setObjectName(QStringLiteral("frmLeagueconf"));
    setWindowTitle(QStringLiteral("Create - Edit Super League"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    txtLname = new QLineEdit(this);
    txtLname->setObjectName(QStringLiteral("txtLname"));
    // Typing stops at the length Save accepts, so a name entered here does not run into its
    // DbError.
    txtLname->setMaxLength(TKsmLeague::MaxNameLength);
    spDivs = new QSpinBox(this);
    spDivs->setObjectName(QStringLiteral("spDivs"));
    // The box clamps what it is given: a stored count of 25 would show as 20, and the next save
    // would write 20.
    spDivs->setRange(1, 20);
    spDivs->setValue(1);
    cmbTeams = new QComboBox(this);
    cmbTeams->setObjectName(QStringLiteral("cmbTeams"));
    cmbTeams->setMaxVisibleItems(12);
    cmbTeams->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbTeams));
    grid->addWidget(new QLabel(QStringLiteral("League"), this), 0, 0);
    grid->addWidget(txtLname, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Divisions"), this), 0, 2);
    grid->addWidget(spDivs, 0, 3);
    grid->addWidget(cmbTeams, 1, 0, 1, 2);
    cmdSavel = new QPushButton(QStringLiteral("Save"), this);
    cmdSavel->setObjectName(QStringLiteral("cmdSavel"));
    cmdSavel->setToolTip(QStringLiteral("Save league"));
    // Push buttons in a dialog are auto-default unless told otherwise, so without this on both
    // buttons Enter in the name field would press one of them.
    cmdSavel->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("Close"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSavel);
    buttons->addWidget(cmdOk);
    grid->addLayout(buttons, 1, 2, 1, 2);
    root->addLayout(grid);
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    root->addWidget(stBar);
    connect(cmdSavel, &QPushButton::clicked, this, [this] { cmdSavelClick(); });
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmLeagueconf::SetLeague(const QString& name, int divisions) {
    txtLname->setText(name);
    spDivs->setValue(divisions);
}

void TfrmLeagueconf::SetCounties(const KsmItems& counties, int countyId) {
    SetListItems(cmbTeams, counties);
    int chosen = -1;  // a county that no longer exists: none chosen
    for (int i = 0; i < cmbTeams->count(); ++i)
        if (ItemObjectId(cmbTeams->itemData(i)) == countyId) chosen = i;
    cmbTeams->setCurrentIndex(chosen);
}

void TfrmLeagueconf::cmdSavelClick() {
    // Trimmed first, so a name of spaces alone is refused as blank and stored names carry no outer
    // spaces.
    const QString name = txtLname->text().trimmed();
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Save aborted, league name can not be blank !"));
        return;
    }
    FLeague.SetName(name);
    FLeague.FDivisions = spDivs->value();
    // No county chosen (the prompt, or a county that no longer exists): 0.
    FLeague.SetCounty(cmbTeams->currentIndex() > 0 ? ItemObjectId(cmbTeams->currentData()) : 0);
    GuardCommand([&] {
        // Save sets FId, so a new league goes in with id 0 on the first press and is updated under
        // its own id on the next. The status text changes only when a row id comes back; an error
        // leaves the earlier text standing.
        if (FLeague.Save(FLeague.FId) > 0) StatusPanel(stBar, 0)->setText(QStringLiteral("Saved: ") + FLeague.FName);
    });
}

int EditLeague(TKsmLeague& league, int id, QWidget* parent) {
    TfrmLeagueconf dialog(league, parent);
    if (id > 0) {
        // If the row is gone, Load leaves FId at 0: the dialog opens with a blank name and one
        // division, and saving creates a new league.
        league.Load(id);
        dialog.SetLeague(league.FName, league.FDivisions);
    }
    KsmItems counties;
    TKsmList(league.FConnection).FillTeams(counties, kCountyFilter, true, false);
    // The first item is the prompt, which is why cmdSavelClick counts only rows above 0 as a
    // county.
    if (!counties.isEmpty()) counties[0].text = QStringLiteral("<select county (optional)>");
    dialog.SetCounties(counties, league.FCounty);
    ksm::prompter().runDialog(dialog);
    // Read from the league and not from the dialog's result, so it is right however the dialog was
    // closed.
    return league.FId;
}
