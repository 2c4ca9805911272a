/*
 * Lets the user correct the legs of one match, in a dialog that grows with the names it shows. The
 * constructor builds the controls and lays them out at the least width; SetMatch fills them and
 * lays them out again for the names at hand. SetFormat stores what OK checks the legs against, so
 * it has to be called before the user confirms if a bad result is to be refused. Callers read the
 * legs back through LeftLegs and RightLegs.
 */
#include "tournament/roundrobin/ui/RRResultDialog.h"

#include "controls/NumEdit.h"
#include "data/base/drtUtils_Boxes.h"
#include "tournament/MatchResult_Rules.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

TfrmRRResult::TfrmRRResult(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit result..."));
    labIcon = new QLabel(this);
    labIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    labIcon->setGeometry(10, 10, 32, 32);
    labNames = new QLabel(this);
    labNames->setObjectName(QStringLiteral("labNames"));
    // Plain text keeps a name with markup characters as it was typed, and the line break SetMatch
    // puts between the names still counts.
    labNames->setTextFormat(Qt::PlainText);
    labNames->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    numLeft = new TRRNumberEdit(this);
    numRight = new TRRNumberEdit(this);
    for (TRRNumberEdit* e : {numLeft, numRight}) {
        e->resize(30, e->sizeHint().height());
        e->setAlignment(taRightJustify);
    }
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setDefault(true);
    PlaceControls(kWidth);
    // accept is virtual, so a click runs the check in TfrmRRResult::accept, not the plain closing
    // of QDialog.
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRRResult::PlaceControls(int width) {
    // The size comes first because the buttons below are placed from height().
    setFixedSize(width, 110);
    labNames->setGeometry(52, 4, width - 52 - 60, 50);
    // At the right edge less 50, the second 2 pixels below the first.
    numLeft->move(width - 50, 1);
    // bottom() is the last pixel row inside the box: a box 24 high at 1 ends at 24, and the second
    // starts at 27. The first box must have been moved already.
    numRight->move(width - 50, numLeft->geometry().bottom() + 1 + 2);
    cmdOk->setGeometry(width - 180, height() - 34, 80, 26);
    cmdCancel->setGeometry(width - 92, height() - 34, 80, 26);
}

void TfrmRRResult::SetMatch(const QString& left, const QString& right, int leftLegs, int rightLegs) {
    labNames->setText(left + QChar('\n') + right);
    // Long names widen the dialog: both are shown whole beside their legs.
    const QFontMetrics metrics = labNames->fontMetrics();
    const int names = std::max(metrics.horizontalAdvance(left), metrics.horizontalAdvance(right));
    // The 52 and 60 are the margins PlaceControls takes off the label: names 300 wide without a
    // frame give 412, leaving the label 300. The lower bound also brings the dialog back to its
    // usual width after a match with long names.
    PlaceControls(std::max(kWidth, 52 + names + 2 * labNames->frameWidth() + 60));
    numLeft->setIValue(leftLegs);
    numRight->setIValue(rightLegs);
    numLeft->setFocus();
    numLeft->selectAll();
    numRight->selectAll();
}

int TfrmRRResult::LeftLegs() const { return numLeft->iValue(); }

int TfrmRRResult::RightLegs() const { return numRight->iValue(); }

void TfrmRRResult::SetFormat(int bestOf, bool playBestOf) {
    m_bestOf = bestOf;
    m_playBestOf = playBestOf;
}

void TfrmRRResult::accept() {
    const QString refusal =
        m_bestOf > 0 ? RoundRobinResultRefusal(m_bestOf, m_playBestOf, LeftLegs(), RightLegs()) : QString();
    // An empty refusal means the legs are possible. Otherwise returning without the base call
    // keeps the dialog open with the legs as entered.
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    QDialog::accept();
}
