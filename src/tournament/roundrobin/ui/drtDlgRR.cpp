/*
 * Builds the dialog that sets up a round robin, fills it for a new or a stored one, and returns
 * its settings as one value struct. The caller shows it through ShowNew or ShowStored and reads
 * Values() afterwards. Three handlers keep dependent controls in step: the type governs the legs,
 * the rounds govern the player limit, and points per leg switch off the match points. Since
 * setting a control from code doesn't raise the user signals of the combo and check boxes, the
 * Show methods call these handlers themselves.
 */
#include "tournament/roundrobin/ui/drtDlgRR.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Text.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

namespace {

constexpr quint32 kRRDialogColour = 12958644;
constexpr int kRRTeamLegs = 17;
constexpr int kRRDefaultLegs = 5;
constexpr int kSingleRoundPlayers = 32;
constexpr int kMultiRoundPlayers = 72;
constexpr int kTitleLength = 50;

// The limits are set before the value, so the start value meets its own range and not the
// control's initial one.
TValueSpinEdit* NewSpin(QWidget* parent, const char* name, int left, int top, int min, int max, int step,
                        int value) {
    auto* sp = new TValueSpinEdit(parent);
    sp->setObjectName(QString::fromLatin1(name));
    sp->setGeometry(left, top, 61, 21);
    sp->setValueType(vtInteger);
    sp->setAlignment(taCenter);
    sp->setEditorEnabled(false);  // only the arrows change it
    sp->setMinValue(min);
    sp->setMaxValue(max);
    sp->setIncrement(step);
    sp->setValue(value);
    return sp;
}

QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->move(left, top);
    l->adjustSize();  // as wide as its caption in the font in use
    return l;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setLayoutDirection(Qt::RightToLeft);  // caption on the left
    // The box is at least 103 pixels wide and grows when the caption needs more in the current
    // font, so the text isn't cut.
    c->setGeometry(left, top, std::max(103, c->sizeHint().width()), 17);
    return c;
}

} // namespace

TfrmDlgRR::TfrmDlgRR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDlgRR"));
    setWindowTitle(QStringLiteral("Round Robin"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The 15 pixels added to the height hold the status bar placed at the end of the constructor.
    setFixedSize(327, 167 + 15);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromTColor(kRRDialogColour));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    labTitle = NewLabel(this, QStringLiteral("Enter title and select type"), 7, 2);
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setGeometry(7, 17, 195, 21);
    txtTitle->setPlaceholderText(QStringLiteral("Enter Round Robin title..."));
    MoveFocusOnEnter(txtTitle);

    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setGeometry(203, 17, 122, 21);
    // The position in this list is the type itself: Values() returns the index and cmbTypeChange
    // compares it with rtTeamOfFour. Reordering the items would change the meaning of stored
    // types.
    cmbType->addItems({QStringLiteral("Singles"), QStringLiteral("Pairs"), QStringLiteral("Mixed Pairs"),
                       QStringLiteral("Team of 4")});
    cmbType->setItemDelegate(new TKsmListItemDelegate(-1, {}, cmbType));
    // activated comes only from a choice by the user, not from setCurrentIndex().
    connect(cmbType, qOverload<int>(&QComboBox::activated), this, [this] { cmbTypeChange(); });

    spFormat = NewSpin(this, "spFormat", 7, 40, 201, 3001, 100, 501);
    NewLabel(this, QStringLiteral("Format"), 72, 44);
    spRounds = NewSpin(this, "spRounds", 7, 62, 1, 8, 1, 1);
    spRounds->setToolTip(
        QStringLiteral("Max players pr. group is 32 with 1 round.\r\n2 or more rounds, max. 72 players pr. group."));
    NewLabel(this, QStringLiteral("Rounds"), 72, 66);
    spGroups = NewSpin(this, "spGroups", 7, 84, 1, 32, 1, 1);
    NewLabel(this, QStringLiteral("Groups"), 72, 88);
    spMaxPlayers = NewSpin(this, "spMaxPlayers", 7, 106, 3, kSingleRoundPlayers, 1, 4);
    NewLabel(this, QStringLiteral("Max players pr group"), 72, 110);
    spBestOf = NewSpin(this, "spBestOf", 7, 128, 2, 33, 1, kRRDefaultLegs);
    NewLabel(this, QStringLiteral("Best of"), 72, 132);
    spWinP = NewSpin(this, "spWinP", 203, 40, 1, 5, 1, 1);
    spWinP->setToolTip(QStringLiteral("Points pr. match won"));
    NewLabel(this, QStringLiteral("Win points"), 268, 45);
    spDrawP = NewSpin(this, "spDrawP", 203, 62, 1, 5, 1, 1);
    spDrawP->setToolTip(
        QStringLiteral("Points pr draw. Only available when a match is set to best of even number of legs."));
    NewLabel(this, QStringLiteral("Draw points"), 268, 66);
    // Both arrows share one handler, which looks at the resulting number of rounds and not at the
    // direction.
    for (auto sig : {&TValueSpinEdit::OnTopClick, &TValueSpinEdit::OnBottomClick})
        connect(spRounds, sig, this, [this] { spRoundsClick(); });

    chkPointP = NewCheck(this, "chkPointP", QStringLiteral("Point pr. leg won"), 202, 84);
    // clicked isn't emitted by setChecked(), so ShowStored has to call the handler after setting
    // the box.
    connect(chkPointP, &QCheckBox::clicked, this, [this] { chkPointPClick(); });
    chkBestOf = NewCheck(this, "chkBestOf", QStringLiteral("Play best of"), 202, 106);
    chkBestOf->setToolTip(QStringLiteral("Check this box if the match is best of the number of legs or sets.\r\n"
                                         "If all legs or sets must be played, uncheck this box."));
    chkBestOf->setChecked(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(202, 128, 60, 25);
    cmdCancel->setToolTip(QStringLiteral("Cancel and close form"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(265, 128, 60, 25);
    cmdOk->setToolTip(QStringLiteral("Use selected settings and close the form"));
    NoDefaultButtons({cmdCancel, cmdOk});
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog widens where a caption needs more room than its design
    // width leaves in the font in use.
    int right = 0;
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) right = std::max(right, c->geometry().right());
    // In the design layout the rightmost controls end at pixel 324, and 324 + 3 gives the 327 set
    // above. A caption that reaches 340 widens the dialog to 343. The status bar is created after
    // this, so it isn't measured and gets the final width.
    setFixedSize(std::max(width(), right + 3), height());
    stBar = NewDialogStatusBar(this);
    stBar->setGeometry(0, height() - 15, width(), 15);
}

void TfrmDlgRR::ShowNew(const QString& title, int type, int startFrom) {
    txtTitle->setMaxLength(kTitleLength);
    txtTitle->setText(title.left(kTitleLength));
    txtTitle->setFocus();
    spFormat->setValue(startFrom);
    cmbType->setCurrentIndex(type);
    // Adjusts the legs control to the type just set, as no signal does so here.
    cmbTypeChange();
    setWindowTitle(QStringLiteral("Round Robin"));
}

// Fills the controls from stored settings and locks what may not change any more: the type is
// fixed, and a group can't switch between one round and several. The order matters, because the
// type and rounds handlers change the ranges of other controls.
void TfrmDlgRR::ShowStored(const TRRDialogValues& v) {
    txtTitle->setMaxLength(kTitleLength);
    txtTitle->setText(v.title.left(kTitleLength));
    txtTitle->setFocus();
    spFormat->setValue(v.startFrom);
    spBestOf->setValue(v.bestOf);
    cmbType->setCurrentIndex(v.type);
    cmbTypeChange();
    spGroups->setValue(v.groups);
    spMaxPlayers->setValue(v.maxPlayers);
    spWinP->setValue(v.pointsWin);
    spDrawP->setValue(v.pointsDraw);
    chkPointP->setChecked(v.pointPerLeg);
    chkPointPClick();
    chkBestOf->setChecked(v.bestOfLegs);
    cmbType->setEnabled(false);
    if (v.rounds > 1) {
        // With a minimum of 2 a group of several rounds can't be reduced to a single one; the else
        // branch likewise holds a single round at 1.
        spRounds->setMinValue(2);
        spRounds->setValue(v.rounds);
        // A multi-round group may hold up to 72 entrants.
        spRoundsClick();
        // Set a second time because the first setting above came while the limit could still be
        // 32. A stored maximum of 48 fits only after spRoundsClick has raised it to 72.
        spMaxPlayers->setValue(v.maxPlayers);
    } else {
        spRounds->setMaxValue(1);
        spRounds->setValue(1);
        spRounds->setEnabled(false);
    }
    setWindowTitle(QStringLiteral("Edit Round Robin"));
}

// Reads the controls as they stand, including disabled ones, so win and draw points are returned
// even when points are given per leg.
TRRDialogValues TfrmDlgRR::Values() const {
    TRRDialogValues v;
    v.title = txtTitle->text();
    v.type = cmbType->currentIndex();
    v.startFrom = spFormat->AsInteger();
    v.rounds = spRounds->AsInteger();
    v.groups = spGroups->AsInteger();
    v.maxPlayers = spMaxPlayers->AsInteger();
    v.bestOf = spBestOf->AsInteger();
    v.pointsWin = spWinP->AsInteger();
    v.pointsDraw = spDrawP->AsInteger();
    v.pointPerLeg = chkPointP->isChecked();
    v.bestOfLegs = chkBestOf->isChecked();
    return v;
}

void TfrmDlgRR::cmbTypeChange() {
    if (cmbType->currentIndex() == rtTeamOfFour) {
        // Equal limits and the disabled control pin a team match to its fixed number of legs.
        spBestOf->setMinValue(kRRTeamLegs);
        spBestOf->setMaxValue(kRRTeamLegs);
        spBestOf->setValue(kRRTeamLegs);
        spBestOf->setEnabled(false);
        return;
    }
    // The team number of legs is replaced by the default when another type is chosen, so it
    // doesn't stay behind in the control.
    if (spBestOf->AsInteger() == kRRTeamLegs) spBestOf->setValue(kRRDefaultLegs);
    spBestOf->setMinValue(2);
    spBestOf->setMaxValue(33);
    spBestOf->setValue(spBestOf->AsInteger());
    spBestOf->setEnabled(true);
}

// Changes the player limit only when the rounds cross between 1 and 2, using the present maximum
// to tell which side applies. Going from 1 to 2 raises it from 32 to 72, going on to 3 changes
// nothing, and returning to 1 brings it back to 32.
void TfrmDlgRR::spRoundsClick() {
    const int max = spMaxPlayers->MaxValue();
    if (spRounds->AsInteger() < 2 && max > kSingleRoundPlayers) {
        spMaxPlayers->setMinValue(3);
        spMaxPlayers->setMaxValue(kSingleRoundPlayers);
        // The value is written again so that it is set under the new limits.
        spMaxPlayers->setValue(spMaxPlayers->AsInteger());
    } else if (spRounds->AsInteger() >= 2 && max <= kSingleRoundPlayers) {
        spMaxPlayers->setMinValue(3);
        spMaxPlayers->setMaxValue(kMultiRoundPlayers);
        spMaxPlayers->setValue(spMaxPlayers->AsInteger());
    }
}

// Points per leg replace points per match, so the two spin controls are disabled but keep their
// values for when the box is cleared.
void TfrmDlgRR::chkPointPClick() {
    const bool matchPoints = !chkPointP->isChecked();
    spWinP->setEnabled(matchPoints);
    spDrawP->setEnabled(matchPoints);
}
