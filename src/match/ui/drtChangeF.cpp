/*
 * Lets the scorer pick a leg or set format and words that choice as a line of text. The radio
 * buttons and check boxes decide which spins can be used: the two Enable methods derive the spins'
 * state from them, and UpdateFormatText reads the same widgets to build the text. A caller fills
 * the dialog with ShowLegMatch or ShowSetMatch, calls Run and then reads Choice. While filling,
 * m_filling holds back the change signals, so the text in labFormat follows the scorer's actions
 * and not the caller's.
 */
#include "match/ui/drtChangeF.h"

#include "controls/valuespin.h"
#include "platform/KsmPrompter.h"
#include "data/base/drtUtils_Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Starting at 5 with steps of 2 keeps the arrows on odd numbers (3, 5, 7 up to 99), and a best-of
// with an odd count cannot end level. The spin starts disabled; the Enable methods switch it on
// later.
TValueSpinEdit* NewSpin(QWidget* parent, const char* name) {
    auto* s = new TValueSpinEdit(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setMinValue(3);
    s->setMaxValue(99);
    s->setIncrement(2);
    s->setValue(5);
    s->setEditorEnabled(false);
    s->setEnabled(false);
    return s;
}

// Disabled spins show their number in the grey-text colour.
void ColourByState(TValueSpinEdit* s) {
    // Must run again after each setEnabled, because setColor without a colour group writes the
    // Text colour for the active, inactive and disabled groups alike. The grey is read from
    // WindowText, which stays untouched here, so repeated calls keep finding it.
    QPalette p = s->palette();
    p.setColor(QPalette::Text, s->isEnabled() ? QColor(Qt::black) : s->palette().color(QPalette::Disabled,
                                                                                         QPalette::WindowText));
    s->setPalette(p);
}

} // namespace

TfrmChangeF::TfrmChangeF(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmChangeF"));
    setWindowTitle(QStringLiteral("Change format"));
    auto* outer = new QVBoxLayout(this);
    grpBestOf = new QGroupBox(QStringLiteral("Best of..."), this);
    auto* grid = new QGridLayout(grpBestOf);
    radLeg = new QRadioButton(QStringLiteral("Legs"), grpBestOf);
    radLeg->setObjectName(QStringLiteral("radLeg"));
    radLeg->setChecked(true);
    chkUnlimLeg = new QCheckBox(QStringLiteral("Unlimited"), grpBestOf);
    chkUnlimLeg->setObjectName(QStringLiteral("chkUnlimLeg"));
    chkUnlimLeg->setChecked(true);
    spLegs = NewSpin(grpBestOf, "spLegs");
    radSet = new QRadioButton(QStringLiteral("Sets"), grpBestOf);
    radSet->setObjectName(QStringLiteral("radSet"));
    spSet = NewSpin(grpBestOf, "spSet");
    chkUnlimSet = new QCheckBox(QStringLiteral("Unlimited"), grpBestOf);
    chkUnlimSet->setObjectName(QStringLiteral("chkUnlimSet"));
    chkUnlimSet->setChecked(true);
    // Matches the start with radLeg checked: the sets row stays off until radSet is clicked or
    // ShowSetMatch is called.
    chkUnlimSet->setEnabled(false);
    spLegSet = NewSpin(grpBestOf, "spLegSet");
    grid->addWidget(radLeg, 0, 0);
    grid->addWidget(spLegs, 0, 1);
    grid->addWidget(chkUnlimLeg, 0, 2);
    grid->addWidget(radSet, 1, 0);
    grid->addWidget(spSet, 1, 1);
    grid->addWidget(chkUnlimSet, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Legs"), grpBestOf), 1, 3);
    grid->addWidget(spLegSet, 1, 4);
    outer->addWidget(grpBestOf);
    labFormat = new QLabel(this);
    labFormat->setObjectName(QStringLiteral("labFormat"));
    labFormat->setAlignment(Qt::AlignCenter);
    outer->addWidget(labFormat);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    outer->addLayout(buttons);
    // Ok ends with 1, Cancel with 2, and Escape takes QDialog's own reject, which gives 0. A
    // caller should therefore test for 1 and not for "not 0".
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    // The signal is clicked, which setChecked does not emit. With toggled, ShowLegMatch(7) would
    // run radLegClick and fall back to unlimited.
    connect(radLeg, &QRadioButton::clicked, this, &TfrmChangeF::radLegClick);
    connect(radSet, &QRadioButton::clicked, this, &TfrmChangeF::radSetClick);
    connect(chkUnlimLeg, &QCheckBox::clicked, this, &TfrmChangeF::chkUnlimLegMouseUp);
    connect(chkUnlimSet, &QCheckBox::clicked, this, &TfrmChangeF::chkUnlimSetMouseUp);
    for (TValueSpinEdit* s : {spLegs, spSet, spLegSet}) {
        connect(s, &TValueSpinEdit::OnTopClick, this, &TfrmChangeF::spLegsBottomClick);
        connect(s, &TValueSpinEdit::OnBottomClick, this, &TfrmChangeF::spLegsBottomClick);
        // A value set by keys or by code reads the same as one set by the arrows.
        connect(s, &TValueSpinEdit::OnChange, this, [this] {
            if (!m_filling) UpdateFormatText();
        });
        ColourByState(s);
    }
    resize(342, 96);
    UpdateFormatText();
}

int TfrmChangeF::Run() { return ksm::prompter().runDialog(*this); }

// The legs-per-set spin follows the part as a whole, while the number of sets also needs
// "Unlimited" to be off. The check box must have its final state before this call.
void TfrmChangeF::EnableSetsPart(bool enabled) {
    chkUnlimSet->setEnabled(enabled);
    spLegSet->setEnabled(enabled);
    spSet->setEnabled(enabled && !chkUnlimSet->isChecked());
    ColourByState(spSet);
    ColourByState(spLegSet);
}

void TfrmChangeF::EnableLegsPart(bool enabled) {
    chkUnlimLeg->setEnabled(enabled);
    spLegs->setEnabled(enabled && !chkUnlimLeg->isChecked());
    ColourByState(spLegs);
}

// Works from the widgets alone, so it can be called at any time. With radSet checked, "Unlimited"
// off, 3 sets and 5 legs, it joins SetsText(3) and LegsText(5) after "Best of".
void TfrmChangeF::UpdateFormatText() {
    if (radLeg->isChecked()) {
        labFormat->setText(chkUnlimLeg->isChecked()
                               ? QStringLiteral("Best of unlimited legs")
                               : QStringLiteral("Best of %1").arg(LegsText(spLegs->AsInteger())));
    } else if (chkUnlimSet->isChecked()) {
        labFormat->setText(QStringLiteral("Best of %1, unlimited sets").arg(LegsText(spLegSet->AsInteger())));
    } else {
        labFormat->setText(
            QStringLiteral("Best of %1, %2").arg(SetsText(spSet->AsInteger()), LegsText(spLegSet->AsInteger())));
    }
}

// Clicking the radio button starts again from unlimited, even when it was already checked, since
// clicked is emitted then too. The check box is set first because EnableLegsPart reads it.
void TfrmChangeF::radLegClick() {
    chkUnlimLeg->setChecked(true);
    EnableLegsPart(true);
    EnableSetsPart(false);
    UpdateFormatText();
}

void TfrmChangeF::radSetClick() {
    chkUnlimSet->setChecked(true);
    EnableSetsPart(true);
    EnableLegsPart(false);
    UpdateFormatText();
}

void TfrmChangeF::chkUnlimLegMouseUp() {
    spLegs->setEnabled(!chkUnlimLeg->isChecked());
    ColourByState(spLegs);
    UpdateFormatText();
}

void TfrmChangeF::chkUnlimSetMouseUp() {
    spSet->setEnabled(!chkUnlimSet->isChecked());
    ColourByState(spSet);
    UpdateFormatText();
}

void TfrmChangeF::spLegsBottomClick() { UpdateFormatText(); }

// A count of 0 or less means unlimited; the spin then keeps its old number and is disabled. With
// 7, "Unlimited" is cleared, the spin shows 7 and is enabled.
void TfrmChangeF::ShowLegMatch(int legs) {
    // The caller's format text stays until the scorer changes something.
    m_filling = true;
    radLeg->setChecked(true);
    chkUnlimLeg->setChecked(legs <= 0);
    if (legs > 0) spLegs->setValue(legs);
    EnableLegsPart(true);
    EnableSetsPart(false);
    m_filling = false;
}

void TfrmChangeF::ShowSetMatch(int legsPerSet, int sets) {
    m_filling = true;
    radSet->setChecked(true);
    chkUnlimSet->setChecked(sets <= 0);
    if (legsPerSet > 0) spLegSet->setValue(legsPerSet);
    if (sets > 0) spSet->setValue(sets);
    EnableSetsPart(true);
    EnableLegsPart(false);
    m_filling = false;
}

// Copies the widgets as they stand, including those that do not apply. A fresh dialog gives legs =
// 5 together with unlimitedLegs = true, so look at setMatch and the unlimited flags before using a
// number.
TFormatChoice TfrmChangeF::Choice() const {
    TFormatChoice c;
    c.setMatch = radSet->isChecked();
    c.unlimitedLegs = chkUnlimLeg->isChecked();
    c.legs = spLegs->AsInteger();
    c.unlimitedSets = chkUnlimSet->isChecked();
    c.sets = spSet->AsInteger();
    c.legsPerSet = spLegSet->AsInteger();
    return c;
}
