/*
 * Shows the interrupted matches kept in the shared database and reopens the chosen one in a match
 * window. ResumeInterruptedMatch calls PickInterruptedMatch, which loads the list before running
 * the dialog and hands back a match id, or 0 for no choice. Inside the dialog a click stores the
 * id carried by the list item, a double-click also accepts, and the Delete key removes the restore
 * point after a question. The stored id and the state of the resume button must change together,
 * since the id is what the caller receives.
 */
#include "match/ui/drtRestorePrev.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtRestore.h"
#include "match/ui/drtMain.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// List items carry their match id under this role, so the displayed text need not be parsed or be
// unique.
constexpr int kMatchIdRole = Qt::UserRole;

// Window colour, every odd item on the tool-tip colour, a focus frame on
// the selected item, the picture and then the text in black.
class RestoreItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        p->fillRect(option.rect, index.row() % 2 ? pal.color(QPalette::ToolTipBase) : pal.color(QPalette::Base));
        // Two pixels of margin, the picture and two more pixels put the text 18 pixels from the
        // left edge for a 14 pixel picture; sizeHint counts the same widths.
        int x = option.rect.left() + 2;
        const QPixmap image = QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(14, 14);
        p->drawPixmap(x, option.rect.top() + (option.rect.height() - image.height()) / 2, image);
        x += image.width() + 2;
        p->setPen(Qt::black);
        p->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        // Both states are required: the selected line loses its frame while the list lacks the
        // keyboard focus.
        if ((option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The picture and its gaps come before the text: a line is as wide
        // as both, so the list scrolls to the end of a long title.
        const int text = option.fontMetrics.horizontalAdvance(index.data().toString());
        // A text 200 pixels wide asks for 2 + 14 + 2 + 200 + 4 = 222 pixels, or more if the base
        // class wants it. The height is fixed at 16, which leaves one pixel above and below the
        // picture.
        return {std::max(QStyledItemDelegate::sizeHint(option, index).width(), 2 + 14 + 2 + text + 4), 16};
    }
};

} // namespace

TfrmRestorePrev::TfrmRestorePrev(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRestorePrev"));
    setWindowTitle(QStringLiteral("Resume match"));
    resize(381, 255);
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Double-click a match, or select it and press \"Resume match\"."), this);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    lstMatches = new QListWidget(this);
    lstMatches->setObjectName(QStringLiteral("lstMatches"));
    // A Qt view does not take ownership of its delegate; the list as parent is what deletes it.
    lstMatches->setItemDelegate(new RestoreItemDelegate(lstMatches));
    layout->addWidget(lstMatches);
    auto* buttons = new QHBoxLayout;
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel and close form"));
    cmdStart = new QPushButton(QStringLiteral("Resume match"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdStart);
    layout->addLayout(buttons);
    stBar = new QStatusBar(this);
    layout->addWidget(stBar);

    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdStart, &QPushButton::clicked, this, [this] {
        // After a deletion nothing is selected: nothing to resume.
        if (m_matchId > 0 && lstMatches->currentItem() && lstMatches->currentItem()->isSelected()) accept();
    });
    // Qt reports the first press of a double-click as a click too, so ItemChosen may run twice for
    // one item; the second run stores the same id and then accepts.
    connect(lstMatches, &QListWidget::itemClicked, this, [this] { ItemChosen(false); });
    connect(lstMatches, &QListWidget::itemDoubleClicked, this, [this] { ItemChosen(true); });
}

// Refills the list from the restore points and tells whether there are any. A database error is
// not handled here, so the caller has to guard the call, as PickInterruptedMatch does.
bool TfrmRestorePrev::LoadMatches() {
    lstMatches->clear();
    for (const TRestoreListItem& r : RestoreList(SharedDb())) {
        // Constructing an item with the list as parent appends it and gives the list ownership.
        auto* item = new QListWidgetItem(r.MatchDate + QLatin1Char('-') + r.Title, lstMatches);
        item->setData(kMatchIdRole, r.MatchId);
    }
    return lstMatches->count() > 0;
}

void TfrmRestorePrev::ItemChosen(bool accept) {
    QListWidgetItem* item = lstMatches->currentItem();
    if (!item) return;
    m_matchId = item->data(kMatchIdRole).toInt();
    cmdStart->setEnabled(m_matchId != 0);
    // The parameter hides the dialog's own accept, hence the qualified call. An item with id 0
    // leaves the button disabled, so double-clicking it does not close the dialog.
    if (accept && cmdStart->isEnabled()) QDialog::accept();
}

void TfrmRestorePrev::DeleteSelected() {
    QListWidgetItem* item = lstMatches->currentItem();
    if (!item || !item->isSelected()) return;
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Delete selected match from backup ?")) !=
        mrYes)
        return;
    // Read before the item is deleted below.
    const int id = item->data(kMatchIdRole).toInt();
    // The database goes first: if the deletion fails, the line stays in the list and still matches
    // what is stored. An item with id 0 has no restore point to delete and just leaves the list.
    if (!GuardCommand([&] {
        if (id != 0) DeleteRestorePoint(SharedDb(), id);
    }))
        return;
    delete item;
    // Removing the current item can make Qt move on to a neighbour. Clearing both current item and
    // selection, along with the id, stops a second Delete or a resume from hitting a match the
    // user did not pick.
    lstMatches->setCurrentItem(nullptr);
    lstMatches->clearSelection();
    m_matchId = 0;
    cmdStart->setEnabled(false);
}

void TfrmRestorePrev::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    // Other keys keep their dialog meaning, such as Escape for cancel.
    QDialog::keyPressEvent(e);
}

// Returns 0 alike for a failed load, an empty list and a cancelled dialog, so the caller needs one
// test; the first two end before the dialog is run.
int PickInterruptedMatch() {
    TfrmRestorePrev picker(QApplication::activeWindow());
    bool loaded = false;
    if (!GuardCommand([&] { loaded = picker.LoadMatches(); })) return 0;
    if (!loaded) {
        ShowInfo(QStringLiteral("No matches in the database !"));
        return 0;
    }
    // The id is read while the picker still exists; it is a local object and goes at the return.
    return ksm::prompter().runDialog(picker) == QDialog::Accepted ? picker.SelectedMatchId() : 0;
}

bool ResumeInterruptedMatch(QMdiArea* area) {
    const int matchId = PickInterruptedMatch();
    if (matchId <= 0) return false;
    auto* w = new TfrmMain(area);
    w->stPanels[2]->clear();
    // The match is restored and its labels laid out before the window is shown, so it does not
    // first appear without the match.
    w->RestoreMatch(matchId);
    w->LayoutPlayerLabels();
    w->show();
    w->ShowFloatIfEnabled();
    return true;
}
