/*
 * Lets the user choose a page range in a small modal dialog and hands it back through two
 * references. AskPages() builds the dialog on the stack, runs it through the prompter and then
 * reads the two edits. While it is open, eventFilter() sees the key releases of both edits and
 * calls the correction for the edit concerned. The highest page lives in numTo's Tag, so it must
 * be set before LastPage() is used.
 */
#include "reports/ui/drtPages.h"

#include "controls/NumEdit.h"
#include "data/ui/KsmUtilUi.h"
#include "platform/KsmPrompter.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

TNumEdit* PageEdit(const QString& name, int value, QWidget* parent) {
    auto* e = new TNumEdit(parent);
    e->setObjectName(name);
    e->setAllowDec(false);
    e->setAllowNeg(false);
    e->setAlignment(taRightJustify);
    e->setIValue(value);
    return e;
}

} // namespace

TfrmPages::TfrmPages(int pages, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPages"));
    setWindowTitle(QStringLiteral("Pages"));
    // A dialog frame without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A count of 0 or less still gives the valid range 1 to 1.
    const int last = std::max(1, pages);
    numFrom = PageEdit(QStringLiteral("numFrom"), 1, this);
    TKsmUtil::SetControlTag(numFrom, 1);
    numTo = PageEdit(QStringLiteral("numTo"), last, this);
    TKsmUtil::SetControlTag(numTo, last);
    numFrom->installEventFilter(this);
    numTo->installEventFilter(this);
    cmdSave = new QPushButton(QStringLiteral("Ok"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    grid->addWidget(numFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    grid->addWidget(numTo, 1, 1);
    grid->addWidget(cmdSave, 2, 0, 1, 2, Qt::AlignHCenter);
}

int TfrmPages::LastPage() const { return TKsmUtil::ControlTag(numTo); }

void TfrmPages::numFromKeyUp() {
    // To is the first limit: with From 7 and To 5, From becomes 5. An entry of 0 becomes 1. The
    // last test matters when To itself lies beyond the last page, since From may then have passed
    // the first one.
    if (numTo->iValue() < numFrom->iValue()) numFrom->setIValue(numTo->iValue());
    if (numFrom->iValue() <= 0) numFrom->setIValue(1);
    if (numFrom->iValue() > LastPage()) numFrom->setIValue(1);
}

void TfrmPages::numToKeyUp() {
    // The upper limit comes first, then From as the lower one. With 12 pages and From 3, a typed
    // 20 becomes 12 and a typed 1 becomes 3.
    if (numTo->iValue() > LastPage()) numTo->setIValue(LastPage());
    if (numTo->iValue() < numFrom->iValue()) numTo->setIValue(numFrom->iValue());
    if (numTo->iValue() < 1) numTo->setIValue(1);
}

bool TfrmPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        if (watched == numFrom) numFromKeyUp();
        if (watched == numTo) numToKeyUp();
    }
    // The event is passed on after the correction, so the edit still gets its own key release.
    return QDialog::eventFilter(watched, event);
}

void TfrmPages::AskPages(int pages, int& from, int& to, QWidget* parent) {
    TfrmPages dlg(pages, parent);
    ksm::prompter().runDialog(dlg);
    // Text pasted into an edit is not corrected by a key: the range handed
    // on always lies within the pages.
    const int last = std::max(1, pages);
    // From is clamped first because it is the lower bound for To. That also keeps the second clamp
    // valid, as std::clamp needs its lower bound not above its upper one: with 12 pages, 20 and 4
    // give 12 and 12.
    from = std::clamp(dlg.numFrom->iValue(), 1, last);
    to = std::clamp(dlg.numTo->iValue(), from, last);
}
