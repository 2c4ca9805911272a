/*
 * Runs the settings dialog for new and stored round robins and the dialog that takes one match
 * result. Each routine builds its dialog on the stack, runs it through the prompter, reads the
 * values out and returns 1 for OK or 2 otherwise, so callers must look at that result before they
 * store anything. The result dialog helps while digits are typed and checks the pair when it is
 * accepted; half-typed values are therefore possible until OK succeeds.
 */
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"

#include "controls/NumEdit.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/ui/drtListsUi.h"
#include "platform/KsmPrompter.h"
#include "tournament/MatchResult_Rules.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "tournament/roundrobin/ui/drtDlgRR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// Everything but Accepted becomes 2, so a dialog closed without a button counts as Cancel.
int ModalResultOf(int result) { return result == QDialog::Accepted ? 1 : 2; }

} // namespace

// The values are read before the dialog goes out of scope and are filled in after a Cancel too;
// only the modal result tells the two cases apart.
TKsmRoundRobin NewRoundRobinDialog(int type, int startFrom) {
    TKsmRoundRobin rr;
    TfrmDlgRR dlg;
    dlg.ShowNew(rr.FTitle, type, startFrom);
    const int result = ModalResultOf(ksm::prompter().runDialog(dlg));
    const TRRDialogValues v = dlg.Values();
    rr.SetTitle(v.title);
    rr.SetDrawType(v.type);
    rr.SetGroups(v.groups);
    rr.SetMaxPlayers(v.maxPlayers);
    rr.SetBestOf(v.bestOf);
    rr.SetPointsWin(v.pointsWin);
    rr.SetPointsDraw(v.pointsDraw);
    rr.SetPointPerLeg(v.pointPerLeg);
    rr.SetBestOfLegs(v.bestOfLegs);
    rr.SetStartFrom(v.startFrom);
    rr.SetModalResult(result);
    rr.SetRounds(v.rounds);
    return rr;
}

// The stored type is passed in for display but not written back, which keeps it fixed. Start and
// rounds go through their setters, the other values straight into the fields.
int EditRoundRobinData(TRoundRobinData& data, QString& title) {
    TRRDialogValues in;
    in.title = title;
    in.type = data.Drawtype;
    in.startFrom = data.Startfrom;
    in.rounds = data.Rounds;
    in.groups = data.Groups;
    in.maxPlayers = data.Players;
    in.bestOf = data.BestOf;
    in.pointsWin = data.PtsWin;
    in.pointsDraw = data.PtsDraw;
    in.pointPerLeg = data.Pointsprleg;
    in.bestOfLegs = data.Bolegs;
    TfrmDlgRR dlg;
    dlg.ShowStored(in);
    const int result = ModalResultOf(ksm::prompter().runDialog(dlg));
    const TRRDialogValues v = dlg.Values();
    title = v.title;
    data.Groups = v.groups;
    data.Players = v.maxPlayers;
    data.BestOf = v.bestOf;
    data.PtsWin = v.pointsWin;
    data.PtsDraw = v.pointsDraw;
    data.Pointsprleg = v.pointPerLeg;
    data.Bolegs = v.bestOfLegs;
    data.SetStartfrom(v.startFrom);
    // A single round robin stays single, a multi-round one multi-round.
    data.SetRounds(data.Rounds > 1 ? std::max(2, v.rounds) : 1);
    return result;
}

// ---- "Enter match result" ------------------------------------------------------------

TfrmMatchResult::TfrmMatchResult(bool autoComplete, int first, int second, const QString& firstName,
                                 const QString& secondName, int bestOf, QWidget* parent)
    : QDialog(parent), m_autoComplete(autoComplete), m_even(bestOf % 2 == 0), m_max(bestOf / 2 + 1),
      m_bestOf(bestOf) {
    setObjectName(QStringLiteral("frmMatchResult"));
    setWindowTitle(QStringLiteral("Enter match result"));
    QFont bold = font();
    bold.setBold(true);
    // A name longer than the room beside the boxes widens the dialog: the
    // result must be typed against names a person can read whole.
    const QFontMetrics names(bold);
    const int nameNeed = std::max(names.horizontalAdvance(firstName), names.horizontalAdvance(secondName)) + 2;
    // As many characters as the maximum has digits: from best of 18 on the
    // maximum has two.
    const int digits = static_cast<int>(QString::number(m_max).size());
    // With one digit a name has 246 - 60 = 186 pixels. A name needing 250 gives 64 more, so the
    // dialog is 344 wide and the label below gets 246 + 64 - 60 = 250. Growth stops at 600 pixels.
    const int wider = std::clamp(nameNeed - (246 - 8 * (digits - 1) - 60), 0, 600);
    setFixedSize(280 + wider, 130);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setGeometry(10, 10, 32, 32);
    labMessage = new QLabel(QStringLiteral("Enter result"), this);
    labMessage->move(56, 10);

    L1 = new TNumEdit(this);
    L2 = new TNumEdit(this);
    L1->setObjectName(QStringLiteral("L1"));
    L2->setObjectName(QStringLiteral("L2"));
    const int editWidth = 20 + 8 * (digits - 1);
    // A second digit adds 8 pixels to the width and takes 8 from the left position, so the right
    // edge of the boxes stays where it is.
    L1->setGeometry(246 + wider - 8 * (digits - 1), 30, editWidth, 21);
    L2->setGeometry(L1->x(), L1->geometry().bottom() + 1 + 2, editWidth, 21);
    for (TNumEdit* e : {L1, L2}) {
        e->setMaxLength(digits);
        e->setMaxValue(m_max);
        e->setProperty("evenBestOf", m_even);
        MoveFocusOnEnter(e);
        // Digits only (and the control keys the box handles itself).
        connect(e, &TKsmCustomEdit::OnKeyPress, this,
                [](QObject*, QChar& key) {
                    // The key arrives by reference and is blanked here, which works only because
                    // the direct connection runs this before the emit returns.
                    if (key.unicode() >= 32 && !key.isDigit()) key = QChar();
                },
                Qt::DirectConnection);
        connect(e, &TKsmCustomEdit::OnKeyUp, this,
                [this, e](QObject*, int& key, Qt::KeyboardModifiers) {
                    // Only digit keys start the completion; Tab, arrows and Backspace must not
                    // fill the other box or move the focus.
                    if (key >= Qt::Key_0 && key <= Qt::Key_9) KeyReleased(e);
                },
                Qt::DirectConnection);
    }
    L1->setIValue(first);
    L2->setIValue(second);

    labFirst = new QLabel(firstName, this);
    labSecond = new QLabel(secondName, this);
    for (QLabel* l : {labFirst, labSecond}) {
        // Plain text shows a name containing angle brackets as typed instead of reading it as
        // markup.
        l->setTextFormat(Qt::PlainText);
        l->setFont(bold);
    }
    labFirst->setGeometry(56, L1->y() + 2, L1->x() - 60, 17);
    labSecond->setGeometry(56, L2->y() + 2, L1->x() - 60, 17);

    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    const int bw = 75;
    cmdOk->setGeometry((width() - 2 * bw + 5) / 2, L2->geometry().bottom() + 1 + 4, bw, 25);
    cmdCancel->setGeometry(cmdOk->geometry().right() + 1 + 5, cmdOk->y(), bw, 25);
    NoDefaultButtons({cmdOk, cmdCancel});
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // KeyReleased moves on with focusNextChild, so this order decides where the focus goes after a
    // finished number.
    setTabOrder(L1, L2);
    setTabOrder(L2, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    L1->setFocus();
    L1->selectAll();
}

// Completes the result once a number can't grow any further. Best of 5 has maximum 3: typing 1
// puts 3 in the other box. Best of 25 has maximum 13: "1" waits for a second digit, "2" is
// finished at once because 20 exceeds 13.
void TfrmMatchResult::KeyReleased(TNumEdit* edit) {
    if (!m_autoComplete) return;
    const int value = edit->iValue();
    // A value that could still take another digit below the maximum is not
    // finished yet (13 of best of 25 is typed as "1", "3").
    if (value * 10 <= m_max && edit->text().size() < edit->maxLength()) return;
    if (value > m_max) edit->setIValue(m_max);
    TNumEdit* other = edit == L1 ? L2 : L1;
    // Only an odd best of lets a losing score settle the winner's. In best of 6 a 3 may belong to
    // a 3-3 draw, so the other box is left alone.
    if (!m_even && edit->iValue() < m_max) other->setIValue(m_max);
    focusNextChild();
}

int TfrmMatchResult::First() const { return L1->iValue(); }

int TfrmMatchResult::Second() const { return L2->iValue(); }

// The Ok click arrives here through the virtual accept. A refused pair returns before
// QDialog::accept, which keeps the dialog open with the typed values.
void TfrmMatchResult::accept() {
    const QString refusal = RoundRobinResultRefusal(m_bestOf, m_autoComplete, L1->iValue(), L2->iValue());
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    QDialog::accept();
}

// The two numbers are both input and output; a caller that must keep its old values on Cancel
// passes copies.
int EnterMatchResult(bool autoComplete, int& first, int& second, const QString& firstName,
                     const QString& secondName, int bestOf) {
    TfrmMatchResult dlg(autoComplete, first, second, firstName, secondName, bestOf);
    const int result = ksm::prompter().runDialog(dlg);
    first = dlg.First();
    second = dlg.Second();
    return result == QDialog::Accepted ? 1 : 2;
}
