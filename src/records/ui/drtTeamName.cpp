/*
 * Builds one small dialog for a team's name, short name and type and uses it in three ways: as a
 * list editor that saves one team after another, to add or change a single team, and to collect a
 * new team without storing it. In the first two ways the entries go through SaveTeamFromDialog,
 * where an id of 0 counts as not saved. In the third they are copied into a fresh TTeam. While
 * list editor mode is off, the text fields decide whether OK can be pressed.
 */
#include "records/ui/drtTeamName.h"

#include "data/ui/KsmUtilUi.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/db/drtUtils.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// The short name takes up to three of the letters A to Z in either case and
// shows them in upper case; any other character is dropped, also from pasted
// text (before the length counts).
class ShortNameValidator : public QValidator {
public:
    static constexpr int MaxLength = 3;
    using QValidator::QValidator;
    // Works by rewriting the input in place, so the answer is Acceptable for any text. With "1ab"
    // and the cursor at 3, kept becomes "AB" and the cursor moves to 2.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            // Only characters dropped to the left of the cursor move it back; those to its right
            // leave it where it was.
            if (letter)
                kept += c.toUpper();
            else if (i < pos)
                --newPos;
        }
        input = kept.left(MaxLength);
        // The cut to three letters can leave the cursor past the end: "abcd" with the cursor at 4
        // becomes "ABC" with the cursor at 3.
        pos = qBound(0, newPos, static_cast<int>(input.size()));
        return Acceptable;
    }
};

// Removes every character of `chars` from `text`.
QString without(QString text, const QString& chars) {
    for (const QChar c : chars)
        text.remove(c);
    return text;
}

}  // namespace

TfrmNewTeam::TfrmNewTeam(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewTeam"));
    setWindowTitle(QStringLiteral("Teams"));
    // A tool window without border icons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    labType = new QLabel(QStringLiteral("Team type"), this);
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setItemDelegate(new TKsmListItemDelegate(-1, {}, cmbType));
    labType->setBuddy(cmbType);

    labTeamName = new QLabel(QStringLiteral("Teamname"), this);
    txtTeamName = new QLineEdit(this);
    txtTeamName->setObjectName(QStringLiteral("txtTeamName"));
    txtTeamName->setMaxLength(40);
    txtTeamName->setToolTip(QStringLiteral("Name of team or country"));
    labTeamName->setBuddy(txtTeamName);

    labShortName = new QLabel(QStringLiteral("Shortname"), this);
    txtShortName = new QLineEdit(this);
    txtShortName->setObjectName(QStringLiteral("txtShortName"));
    txtShortName->setToolTip(QStringLiteral("Max 3 characters"));
    // No setMaxLength here, because it would cut pasted text before the filter ran: "1-abc" would
    // shrink to "1-a" and leave only "A" instead of "ABC".
    txtShortName->setValidator(new ShortNameValidator(txtShortName));
    labShortName->setBuddy(txtShortName);

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdNew = new QPushButton(QStringLiteral("New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Enter moves on between the fields; no button answers it.
    NoDefaultButtons({cmdOk, cmdCancel, cmdNew, cmdSave});
    cmdNew->hide();
    cmdSave->hide();
    // Both text fields start empty, and OK stays disabled until a textChanged signal runs
    // UpdateOkButton.
    cmdOk->setEnabled(false);

    stBar = NewDialogStatusBar(this);

    auto* grid = new QGridLayout;
    grid->addWidget(labType, 0, 0);
    grid->addWidget(cmbType, 0, 1);
    grid->addWidget(labTeamName, 1, 0);
    grid->addWidget(txtTeamName, 1, 1);
    grid->addWidget(labShortName, 2, 0);
    grid->addWidget(txtShortName, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->addWidget(stBar);

    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSave, &QPushButton::clicked, this, &TfrmNewTeam::cmdSaveClick);
    connect(txtTeamName, &QLineEdit::textChanged, this, &TfrmNewTeam::UpdateOkButton);
    connect(txtShortName, &QLineEdit::textChanged, this, &TfrmNewTeam::UpdateOkButton);
    MoveFocusOnEnter(txtTeamName);
    MoveFocusOnEnter(txtShortName);

    KsmItems types;
    TKsmList::FillTeamFilterNames(types);
    TKsmUtil::SetComboItems(cmbType, types);
    cmbType->setCurrentIndex(0);

    // The type stands first in the grid but last in the tab order, so typing starts at the name.
    setTabOrder(txtTeamName, txtShortName);
    setTabOrder(txtShortName, cmbType);
    txtTeamName->setFocus();
    adjustSize();
    setFixedSize(sizeHint());
    // Centring uses rect(), so it has to follow the fixing of the size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Spaces, and in the name also dots, do not count as content, so a name of ". ." keeps OK
// disabled. The name "No Team", in any case but without extra spaces, is enough without a short
// name.
void TfrmNewTeam::UpdateOkButton() {
    if (FListEditor) return;  // "Done" stays enabled
    const QString shortName = without(txtShortName->text(), QStringLiteral(" "));
    const QString name = without(txtTeamName->text(), QStringLiteral(" ."));
    const bool filled = !shortName.isEmpty() && !name.isEmpty();
    cmdOk->setEnabled(filled || txtTeamName->text().toUpper() == QStringLiteral("NO TEAM"));
}

// Call this before the dialog runs. The size was fixed for the other set of buttons, so it is
// fixed again once they are swapped.
void TfrmNewTeam::SetListEditorMode() {
    FListEditor = true;
    cmdOk->setText(QStringLiteral("Done"));
    cmdOk->setEnabled(true);
    cmdCancel->hide();
    cmdNew->show();
    cmdSave->show();
    adjustSize();
    setFixedSize(sizeHint());
}

// Passes id 0, so each save is for a new team. If the guard reports failure or the id comes back
// 0, the fields keep their text and the user can correct it and try again.
void TfrmNewTeam::cmdSaveClick() {
    TTeam team;
    int id = 0;
    if (!GuardCommand([&] {
        id = SaveTeamFromDialog(team, 0, txtTeamName->text(), txtShortName->text(), cmbType->currentIndex());
    }))
        return;
    if (id == 0) return;
    stBar->showMessage(QStringLiteral("Last team added: ") + team.FName);
    txtTeamName->clear();
    txtShortName->clear();
    txtTeamName->setFocus();
}

void TfrmNewTeam::SetValues(const QString& name, const QString& shortName, int kind) {
    txtTeamName->setText(name);
    txtShortName->setText(shortName);
    // The combo box index itself is the team kind. A kind outside the list, such as -1, selects
    // the first entry.
    cmbType->setCurrentIndex(kind >= 0 && kind < cmbType->count() ? kind : 0);
    // Setting a text equal to the present one sends no textChanged, so the button is brought up to
    // date here.
    UpdateOkButton();
}

QString TfrmNewTeam::TeamName() const { return txtTeamName->text().trimmed(); }
QString TfrmNewTeam::ShortName() const { return txtShortName->text(); }
int TfrmNewTeam::TeamKind() const { return cmbType->currentIndex(); }

// ---- team name dialog ---------------------------------------------------------------

bool ShowTeamEditor() {
    TfrmNewTeam dlg;
    dlg.SetListEditorMode();
    // The result only tells how the dialog was closed; teams saved while it was open stay saved
    // even when this is false.
    return ksm::prompter().runDialog(dlg) == QDialog::Accepted;
}

// teamId is both input and output: it changes only after a successful save, so on false the caller
// still has its old value.
bool EditTeam(int& teamId, int defaultKind) {
    TfrmNewTeam dlg;
    TTeam team;
    team.SetConnection(SharedDb());
    bool found = false;
    if (!GuardCommand([&] {
        if (teamId > 0) {
            team.FLoadId = teamId;
            found = team.Load(false);
        }
    }))
        return false;
    // With no id above 0, or when the load finds nothing, the form opens blank with defaultKind
    // selected.
    dlg.SetValues(found ? team.FName : QString(), found ? team.FShortName : QString(),
                  found ? team.FCounty : defaultKind);
    if (ksm::prompter().runDialog(dlg) != QDialog::Accepted) return false;

    int id = 0;
    if (!GuardCommand([&] {
        id = SaveTeamFromDialog(team, teamId, dlg.TeamName(), dlg.ShortName(), dlg.TeamKind());
    }))
        return false;
    if (id == 0) return false;
    teamId = id;
    return true;
}

// Never returns null and does not store the team. After a cancel the fields are left as TTeam's
// construction set them, so callers must look at the contents to tell the two outcomes apart.
std::unique_ptr<TTeam> AskNewTeam() {
    auto team = std::make_unique<TTeam>();
    team->SetConnection(SharedDb());
    TfrmNewTeam dlg;
    dlg.UpdateOkButton();
    if (ksm::prompter().runDialog(dlg) == QDialog::Accepted) {
        team->FName = dlg.TeamName();
        team->FShortName = dlg.ShortName();
        team->FKind = 0;
        team->FId = 0;
    }
    return team;
}
