/*
 * Lets the user enter single players one after the other and stores each through AddPlayer. Setup
 * has to run before the dialog is used, as it fills both combo boxes and sets the window that is
 * told about new players. After a save only the name fields are emptied, so the next player can go
 * to the same team and type. Closing just hides the dialog, which keeps its state for the next
 * time it is shown.
 */
#include "records/ui/drtAddpl.h"

#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Players.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "data/ui/KsmCommandGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int kTeamLines = 12;
constexpr int kAllTeams = 2;  // team kind of every team
// The order is fixed by the stored player type, because cmdSaveClick passes the item index on as
// the type: "Boys" is saved as 2.
const QStringList kPlayerTypes = {QStringLiteral("Mens"), QStringLiteral("Women"), QStringLiteral("Boys"),
                                  QStringLiteral("Girls")};
}  // namespace

// The player's own id is not set, which marks him as new, and is read back after the save. The
// team is given by its id alone; its row is not loaded here.
int AddPlayer(int playerType, int teamId, const QString& firstName, const QString& lastName) {
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    player.FFirstName = firstName;
    player.FLastName = lastName;
    player.FPlayerType = playerType;
    player.FTeam.FId = teamId;
    player.FTeam.FLoadId = teamId;
    if (!player.Save(true)) return 0;
    return player.FId;
}

TfrmAddpl::TfrmAddpl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddpl"));
    setWindowTitle(QStringLiteral("Add players"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    labPlayerType = new QLabel(QStringLiteral("Player type"), this);
    cmbPlayerType = new QComboBox(this);
    cmbPlayerType->setObjectName(QStringLiteral("cmbPlayerType"));
    cmbPlayerType->setItemDelegate(new TKsmListItemDelegate(-1, {}, cmbPlayerType));
    labPlayerType->setBuddy(cmbPlayerType);

    labTeams = new QLabel(QStringLiteral("TEAM"), this);
    cmbTeams = new QComboBox(this);
    cmbTeams->setObjectName(QStringLiteral("cmbTeams"));
    cmbTeams->setMaxVisibleItems(kTeamLines);
    cmbTeams->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbTeams));
    labTeams->setBuddy(cmbTeams);

    labFirst = new QLabel(QStringLiteral("First name"), this);
    txtFirst = new QLineEdit(this);
    txtFirst->setObjectName(QStringLiteral("txtFirst"));
    txtFirst->setMaxLength(40);
    labFirst->setBuddy(txtFirst);

    labLast = new QLabel(QStringLiteral("Last name"), this);
    txtLast = new QLineEdit(this);
    txtLast->setObjectName(QStringLiteral("txtLast"));
    txtLast->setMaxLength(40);
    txtLast->setToolTip(QStringLiteral("Players full name"));
    labLast->setBuddy(txtLast);

    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdNew = new QPushButton(QStringLiteral("New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdOk = new QPushButton(QStringLiteral("Close"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one of them.
    // In txtFirst that key moves the focus instead.
    NoDefaultButtons({cmdSave, cmdNew, cmdOk});

    stBar = NewDialogStatusBar(this);

    auto* grid = new QGridLayout;
    grid->addWidget(labPlayerType, 0, 0);
    grid->addWidget(cmbPlayerType, 0, 1);
    grid->addWidget(labTeams, 1, 0);
    grid->addWidget(cmbTeams, 1, 1);
    grid->addWidget(labFirst, 2, 0);
    grid->addWidget(txtFirst, 2, 1);
    grid->addWidget(labLast, 3, 0);
    grid->addWidget(txtLast, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdNew);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->addWidget(stBar);

    connect(cmdSave, &QPushButton::clicked, this, &TfrmAddpl::cmdSaveClick);
    connect(cmdNew, &QPushButton::clicked, this, &TfrmAddpl::cmdNewClick);
    connect(cmdOk, &QPushButton::clicked, this, &TfrmAddpl::cmdOkClick);
    // Choosing a team moves on to the names.
    connect(cmbTeams, &QComboBox::activated, this, [this] { focusNextChild(); });
    MoveFocusOnEnter(txtFirst);

    setTabOrder(cmbPlayerType, cmbTeams);
    setTabOrder(cmbTeams, txtFirst);
    setTabOrder(txtFirst, txtLast);
    adjustSize();
    // The size is frozen only now, when all the widgets are in the layout and the size hint covers
    // them.
    setFixedSize(sizeHint());
    // Centres the dialog over the parent's window by taking half its own size off that window's
    // centre. With the centre at 800, 500 and a dialog of 300 by 200, it moves to 651, 401.
    if (parent) move(parent->window()->geometry().center() - rect().center());
}

void TfrmAddpl::Setup(int playerType, int teamId, ksm::WindowHandle callerWnd) {
    KsmItems teams;
    // The guard's result is not used: after a failed read the dialog is still set up, with
    // whatever lines the list holds.
    GuardCommand([&] {
        FillTeamNames(teams, kAllTeams, true);
    });
    SetListItems(cmbTeams, teams);
    // findData gives -1 for a team that is not in the list, and the next line turns that into the
    // first line. Setting the index from code does not emit activated, so the focus stays where it
    // is.
    const int teamIndex = teamId > 0 ? cmbTeams->findData(teamId) : 0;
    cmbTeams->setCurrentIndex(teamIndex > 0 ? teamIndex : 0);

    cmbPlayerType->clear();
    cmbPlayerType->addItems(kPlayerTypes);
    cmbPlayerType->setCurrentIndex(playerType >= 0 && playerType < kPlayerTypes.size() ? playerType : 0);
    FCallerWnd = callerWnd;
}

// Team index 0 is the line that asks for a choice, so it is refused like an empty combo box.
void TfrmAddpl::cmdSaveClick() {
    const int playerType = cmbPlayerType->currentIndex();
    const int teamIndex = cmbTeams->currentIndex();
    const QString first = txtFirst->text().trimmed();
    const QString last = txtLast->text().trimmed();
    if (playerType < 0 || teamIndex <= 0 || first.isEmpty() || last.isEmpty()) return;
    // Stays 0 when AddPlayer stored nothing, for instance after a cancelled choice; the fields
    // then keep their text and the caller is not told.
    int id = 0;
    if (!GuardCommand([&] {
        id = AddPlayer(playerType, cmbTeams->itemData(teamIndex).toInt(), first, last);
    }))
        return;
    if (id <= 0) return;
    ksm::SendMessage(FCallerWnd, KM_PLAYERSCHANGED, 0, 0);
    stBar->showMessage(QStringLiteral("Last player added: ") + first + QLatin1Char(' ') + last);
    txtFirst->clear();
    txtLast->clear();
}

// The player type and the team stay as chosen.
void TfrmAddpl::cmdNewClick() {
    txtFirst->clear();
    txtLast->clear();
}

void TfrmAddpl::cmdOkClick() {
    hide();
}
