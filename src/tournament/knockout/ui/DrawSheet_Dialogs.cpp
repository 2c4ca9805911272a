/*
 * Builds three small dialogs and turns what the user leaves in them into plain values. Each
 * constructor fills its fields from its arguments and adds the same row of OK and Cancel, which
 * end the dialog through accept and reject; the getters read the widgets directly. Only the result
 * dialog puts a check between OK and closing, in its own accept. The widgets belong to their
 * dialog through Qt's parent ownership, so nothing is deleted by hand.
 */
#include "tournament/knockout/ui/DrawSheet_Dialogs.h"

#include "controls/NumEdit.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "tournament/MatchResult_Rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An index into the radio buttons, not an action number; the two agree up to 3 and part from item
// 4 on.
constexpr int kPreselectedItem = 3;  // "View scoresheets from match"
constexpr int kFourPersTeams = 4;

// OK and Cancel side by side, OK the default button.
QHBoxLayout* ButtonRow(QDialog& dlg, QPushButton*& ok, QPushButton*& cancel) {
    // The references let the dialog's own members point at the new buttons. The row has no parent
    // until the caller adds it to a layout.
    ok = new QPushButton(QStringLiteral("OK"), &dlg);
    cancel = new QPushButton(QStringLiteral("Cancel"), &dlg);
    ok->setObjectName(QStringLiteral("cmdOk"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setDefault(true);
    // accept is virtual, so OK in the result dialog runs the override with its check, although the
    // connection names the base class.
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

} // namespace

// ---- action menu --------------------------------------------------------------------

int TfrmMatchMenu::ActionOfItem(int item) {
    // Item 4 gives action 6 and item 5 gives 7, because 5 is already the answer for Cancel. An
    // index outside 0 to 5 also gives 5.
    static constexpr std::array<int, ItemCount> actions{0, 1, 2, 3, 6, 7};
    return item >= 0 && item < ItemCount ? actions[item] : CancelAnswer;
}

// The cases must keep the order of the table in ActionOfItem, since the same item number picks
// both the text and the action.
QString TfrmMatchMenu::ItemText(int item, int matchtype) {
    switch (item) {
    case 0: return QStringLiteral("Remove player from draw");
    case 1: return QStringLiteral("Move player to next match");
    case 2: return QStringLiteral("Start the match");
    case 3: return QStringLiteral("View scoresheets from match");
    case 4: return QStringLiteral("Show game format");
    case 5:
        return matchtype == kFourPersTeams ? QStringLiteral("Print match sheet")
                                           : QStringLiteral("Create assigment card for this match");
    default: return {};
    }
}

TfrmMatchMenu::TfrmMatchMenu(int matchtype, const QString& matchText, const QString& entryText, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("What to do..."));
    setMinimumWidth(300);
    grpActions = new QGroupBox(DoubleAmpersands(entryText), this);  // a name's "&" is shown, not a mnemonic
    grpActions->setObjectName(QStringLiteral("grpActions"));
    grpActions->setMinimumWidth(230);
    auto* items = new QVBoxLayout(grpActions);
    for (int i = 0; i < ItemCount; ++i) {
        rbItems[i] = new QRadioButton(ItemText(i, matchtype), grpActions);
        items->addWidget(rbItems[i]);
    }
    // Radio buttons under one parent exclude each other, so from here on one is checked and Answer
    // finds it before reaching its fallback.
    rbItems[kPreselectedItem]->setChecked(true);
    labMatch = new QLabel(matchText, this);
    labMatch->setObjectName(QStringLiteral("labMatch"));
    labMatch->setTextFormat(Qt::PlainText);  // entry names are never markup
    labMatch->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(grpActions);
    top->addStretch();
    layout->addLayout(top);
    layout->addLayout(ButtonRow(*this, cmdOk, cmdCancel));
    layout->addWidget(labMatch);
}

// Reports the checked button whether the dialog was accepted or rejected; the caller must tell OK
// from Cancel by the dialog's own result.
int TfrmMatchMenu::Answer() const {
    for (int i = 0; i < ItemCount; ++i)
        if (rbItems[i]->isChecked()) return ActionOfItem(i);
    return CancelAnswer;
}

// ---- board and time -----------------------------------------------------------------

TfrmBoardTime::TfrmBoardTime(const QString& board, const QString& time, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Board and board time"));
    labBoard = new QLabel(QStringLiteral("Board"), this);
    txtBoard = new QLineEdit(board, this);
    txtBoard->setObjectName(QStringLiteral("txtBoard"));
    labTime = new QLabel(QStringLiteral("Time"), this);
    txtTime = new QLineEdit(time, this);
    txtTime->setObjectName(QStringLiteral("txtTime"));
    for (QLineEdit* e : {txtBoard, txtTime}) {
        // The text is already in the field, so a value longer than 10 characters is cut here, and
        // the getters return the cut text.
        e->setMaxLength(MaxLength);
        e->setFixedWidth(50);
    }
    auto* grid = new QGridLayout;
    grid->addWidget(labBoard, 0, 0);
    grid->addWidget(txtBoard, 0, 1);
    grid->addWidget(labTime, 1, 0);
    grid->addWidget(txtTime, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow(*this, cmdOk, cmdCancel));
    setTabOrder(txtBoard, txtTime);
    // cmdOk exists only after ButtonRow has run, so the tab order is set after the layout is
    // built.
    setTabOrder(txtTime, cmdOk);
    txtBoard->setFocus();
    txtBoard->selectAll();
}

// Both getters return the text as typed, neither trimmed nor checked; an empty field gives an
// empty string.
QString TfrmBoardTime::Board() const { return txtBoard->text(); }
QString TfrmBoardTime::Time() const { return txtTime->text(); }

// ---- result -------------------------------------------------------------------------

TfrmEditResult::TfrmEditResult(const QString& name1, const QString& name2, int legs1, int legs2, int focusSide,
                               int bestOfLegs, int bestOfSets, QWidget* parent)
    : QDialog(parent), m_bestOfLegs(bestOfLegs), m_bestOfSets(bestOfSets) {
    setWindowTitle(QStringLiteral("Edit result..."));
    labResult = new QLabel(QStringLiteral("Result"), this);
    // Each value beside the name of the side it belongs to, so the official
    // sees whose legs go where.
    const auto nameLabel = [this](const char* objectName, const QString& name) {
        auto* l = new QLabel(name, this);
        l->setObjectName(QLatin1String(objectName));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    labName1 = nameLabel("labName1", name1);
    labName2 = nameLabel("labName2", name2);
    numLegs1 = new TNumberEdit(this);
    numLegs1->setObjectName(QStringLiteral("numLegs1"));
    numLegs2 = new TNumberEdit(this);
    numLegs2->setObjectName(QStringLiteral("numLegs2"));
    numLegs1->setIValue(legs1);
    numLegs2->setIValue(legs2);
    for (TNumberEdit* e : {numLegs1, numLegs2}) {
        e->setFixedWidth(30);
        e->setAlignment(Qt::AlignRight);
    }
    auto* values = new QGridLayout;
    values->setVerticalSpacing(2);
    values->addWidget(labName1, 0, 0);
    values->addWidget(numLegs1, 0, 1);
    values->addWidget(labName2, 1, 0);
    values->addWidget(numLegs2, 1, 1);
    values->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labResult);
    layout->addLayout(values);
    layout->addLayout(ButtonRow(*this, cmdOk, cmdCancel));
    numLegs1->selectAll();
    (focusSide == 1 ? numLegs2 : numLegs1)->setFocus();
}

// Read afresh from the fields on each call, so accept tests the same numbers that the caller gets
// afterwards.
int TfrmEditResult::Legs1() const { return numLegs1->iValue(); }
int TfrmEditResult::Legs2() const { return numLegs2->iValue(); }

// The refusal text is also the verdict: empty means the result is possible. Otherwise the base
// accept is not reached, so the dialog stays open with the typed values for the user to correct.
void TfrmEditResult::accept() {
    const QString refusal = KnockoutResultRefusal(m_bestOfLegs, m_bestOfSets, Legs1(), Legs2());
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    QDialog::accept();
}
