/*
 * Lets the user pick one player from each team of up to four for a deciding leg. SetPlayer fills
 * the rows before Run opens the dialog, each click on a box goes through ChooseBox, and the Chosen
 * methods read the result afterwards. The choice lives in the widgets' "Tag" properties: a player
 * id on the name fields, a player number on the boxes and group frames. OK becomes available only
 * while both sides have a valid pick.
 */
#include "match/ui/drtFinalTeamLeg.h"

#include "platform/KsmPrompter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const kTag = "Tag";

// A property that was never set reads as 0, the same value that stands for nobody chosen.
int TagOf(const QObject* o) { return o->property(kTag).toInt(); }

} // namespace

TfrmFinalTeamLeg::TfrmFinalTeamLeg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmFinalTeamLeg"));
    setWindowTitle(QStringLiteral("Pick players to play final leg"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB4, 0xBA, 0xC5));
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    // NewSide also fills this side's entries in the text and check box arrays, which SetPlayer and
    // ChooseBox index later.
    grpLeft = NewSide(true);
    grpRight = NewSide(false);
    sides->addWidget(grpLeft);
    sides->addWidget(grpRight);
    outer->addLayout(sides);
    outer->addWidget(new QLabel(QStringLiteral("Player to play the final leg"), this));
    auto* finals = new QHBoxLayout;
    txtFinalL = new QLineEdit(this);
    txtFinalL->setObjectName(QStringLiteral("txtFinalL"));
    txtFinalR = new QLineEdit(this);
    txtFinalR->setObjectName(QStringLiteral("txtFinalR"));
    for (QLineEdit* e : {txtFinalL, txtFinalR}) {
        e->setReadOnly(true);
        e->setProperty(kTag, 0);
        finals->addWidget(e);
    }
    outer->addLayout(finals);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setEnabled(false);
    outer->addWidget(cmdOk, 0, Qt::AlignCenter);
    // 1 equals QDialog::Accepted, so leaving by OK can be told from a rejected dialog.
    connect(cmdOk, &QPushButton::clicked, this, [this] { done(1); });
}

QGroupBox* TfrmFinalTeamLeg::NewSide(bool left) {
    auto* box = new QGroupBox(left ? QStringLiteral("TEAM A") : QStringLiteral("TEAM B"), this);
    box->setObjectName(left ? QStringLiteral("grpLeft") : QStringLiteral("grpRight"));
    box->setProperty(kTag, 0);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        auto* text = new QLineEdit(box);
        text->setObjectName(QStringLiteral("txt%1%2").arg(left ? QLatin1Char('L') : QLatin1Char('R')).arg(i + 1));
        text->setReadOnly(true);
        text->setProperty(kTag, 0);
        QPalette p = text->palette();
        p.setColor(QPalette::Base, Qt::white);
        text->setPalette(p);
        auto* check = new QCheckBox(QStringLiteral("Player %1").arg(i + 1), box);
        check->setObjectName(QStringLiteral("chk%1%2").arg(left ? QLatin1Char('L') : QLatin1Char('R')).arg(i + 1));
        check->setProperty(kTag, i + 1);
        // The left side's boxes carry their text on the left.
        if (left) check->setLayoutDirection(Qt::RightToLeft);
        // The columns are mirrored: box then name on the left, name then box on the right, so the
        // names of both teams face the middle.
        grid->addWidget(left ? static_cast<QWidget*>(check) : text, i, 0);
        grid->addWidget(left ? static_cast<QWidget*>(text) : check, i, 1);
        (left ? txtL : txtR)[i] = text;
        (left ? chkL : chkR)[i] = check;
        // Uses clicked, not toggled, because ChooseBox unticks the other boxes itself. With
        // toggled, each of those changes would call it again and wipe the pick just made.
        connect(check, &QCheckBox::clicked, this, [this, left, i] { ChooseBox(left, i + 1); });
    }
    return box;
}

int TfrmFinalTeamLeg::Run() { return ksm::prompter().runDialog(*this); }

void TfrmFinalTeamLeg::SetPlayer(bool left, int number, const QString& name, int id) {
    // Numbers run from 1 to 4; anything else is ignored, which keeps the array index within 0 to
    // 3.
    if (number < 1 || number > 4) return;
    QLineEdit* e = (left ? txtL : txtR)[number - 1];
    e->setText(name);
    e->setProperty(kTag, id);
    // Every name whole in its box and in the side's final-leg box: they
    // are as wide as the longest, and show it from its start.
    const int need = e->fontMetrics().horizontalAdvance(name) + 16;
    // Widths only grow. If three names need 80, 120 and 95 pixels, the final-leg box ends at no
    // less than 120 and fits whichever is picked.
    for (QLineEdit* box : {e, left ? txtFinalL : txtFinalR}) box->setMinimumWidth(std::max(box->minimumWidth(), need));
    e->setCursorPosition(0);
}

void TfrmFinalTeamLeg::ChooseBox(bool left, int number) {
    if (number < 1 || number > 4) return;
    QLineEdit* final = left ? txtFinalL : txtFinalR;
    const std::array<QCheckBox*, 4>& boxes = left ? chkL : chkR;
    // Emptied first, so that unticking the chosen box leaves the side without a pick and OK goes
    // grey again.
    final->clear();
    final->setProperty(kTag, 0);
    QCheckBox* box = boxes[number - 1];
    // The click has already changed the box, so this is its new state.
    if (box->isChecked()) {
        const QLineEdit* player = (left ? txtL : txtR)[number - 1];
        final->setText(player->text());
        final->setCursorPosition(0);
        final->setProperty(kTag, TagOf(player));
        (left ? grpLeft : grpRight)->setProperty(kTag, TagOf(box));
    }
    // The four boxes are one choice, which may also be empty.
    for (QCheckBox* other : boxes)
        if (other != box) other->setChecked(false);
    // Both a name and a non-zero id are needed on each side: ticking a row without a player fills
    // nothing usable and leaves OK disabled.
    cmdOk->setEnabled(!txtFinalL->text().isEmpty() && !txtFinalR->text().isEmpty() && TagOf(txtFinalL) != 0 &&
                      TagOf(txtFinalR) != 0);
}

// Gives 0 while this side has no pick.
int TfrmFinalTeamLeg::ChosenId(bool left) const { return TagOf(left ? txtFinalL : txtFinalR); }

QString TfrmFinalTeamLeg::ChosenName(bool left) const { return (left ? txtFinalL : txtFinalR)->text(); }

// The number comes from the group's Tag, set when a box is ticked and not reset when it is
// unticked, so read it once OK has confirmed a pick.
int TfrmFinalTeamLeg::ChosenNumber(bool left) const { return TagOf(left ? grpLeft : grpRight); }
