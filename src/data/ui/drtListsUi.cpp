/*
 * Puts the results of the list queries into list and combo boxes and reads ids back from their
 * item data. A typical fill clears the widget, lets the query overload of the same name fill a
 * local item list, and passes that to the matching setter, so no widget reaches the query itself.
 * The rest serves the dialogs around these lists: count panels, the check for a player entered
 * twice, Enter as Tab, and attendance fields. Widgets are mostly optional, and a null one is
 * skipped.
 */
#include "data/ui/drtListsUi.h"

#include "data/ui/KsmUtilUi.h"
#include "controls/NumEdit.h"
#include "controls/THLabel.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/db/drtUtils.h"
#include "settings/keys/RegisterSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

// ---- items in widgets -----------------------------------------------------------------

namespace {
// Each line is made apart, its data set, and then added. A line made inside
// the list looks itself up among all the lines as its text is set, a scan at
// every insert: a register of 100,000 players took seconds to list.
template <typename Items, typename Object>
void setListLines(QListWidget* list, const Items& items, Object object) {
    // clear() deletes the old lines, so pointers to them held elsewhere are dead after a refill.
    list->clear();
    for (const auto& item : items) {
        auto* line = new QListWidgetItem(item.text);
        line->setData(Qt::UserRole, object(item));
        // The list owns the line from here on and deletes it.
        list->addItem(line);
    }
}
} // namespace

void SetListItems(QListWidget* list, const KsmItems& items) {
    if (!list) return;
    setListLines(list, items, [](const KsmItem& item) { return QVariant(item.object); });
}

void SetListItems(QListWidget* list, const KsmSmallPlayerItems& items) {
    if (!list) return;
    // The whole small player object is stored in the variant, not just its id; ItemObjectId tells
    // the two forms apart again.
    setListLines(list, items, [](const KsmSmallPlayerItem& item) { return QVariant::fromValue(item.object); });
}

void SetListItems(QComboBox* combo, const KsmItems& items) {
    TKsmUtil::SetComboItems(combo, items);
}

int ItemObjectId(const QVariant& data) {
    // The stored type has to be checked first, because toInt() on a small player object would not
    // yield its FId.
    if (data.metaType() == QMetaType::fromType<TKsmPlayerSmall>()) return data.value<TKsmPlayerSmall>().FId;
    return data.toInt();
}

void ClearComboBox(QComboBox* combo) {
    if (combo) combo->clear();
}

void FreeListObjects(KsmPlayerItems& items) {
    items.clear();
}

void DetachListObjects(KsmItems& items) {
    for (KsmItem& item : items)
        item.object = 0;
}

// ---- players, pairs and teams -------------------------------------------------------

void FillPlayersByTeam(QListWidget* list, int teamId) {
    if (!list) return;
    list->clear();
    KsmItems items;
    // The item list as first argument picks the overload that runs the query; the same holds for
    // the other fills below.
    FillPlayersByTeam(items, teamId);
    SetListItems(list, items);
}

void FillPlayersOfType(QListWidget* list, int playerType, const QString& teamFilter) {
    if (!list) return;
    list->clear();
    KsmItems items;
    FillPlayersOfType(items, playerType, teamFilter);
    SetListItems(list, items);
}

void FillPlayerPool(QListWidget* list, int playerType, bool withTypeObjects, const QString& teamFilter) {
    if (!list) return;
    list->clear();
    // The two branches differ in the item type, which decides both the query overload and what
    // each line carries. Code reading the lines can use ItemObjectId for either.
    if (withTypeObjects) {
        KsmSmallPlayerItems items;
        FillPlayerPool(items, playerType, teamFilter);
        SetListItems(list, items);
    } else {
        KsmItems items;
        FillPlayerPool(items, playerType, teamFilter);
        SetListItems(list, items);
    }
}

void FillPairsList(bool fullNames, QListWidget* list, int playerType) {
    if (!list) return;
    list->clear();
    KsmItems items;
    FillPairsList(fullNames, items, playerType);
    SetListItems(list, items);
}

void FillLeagues(QComboBox* combo, int itemIndex) {
    if (!combo) return;
    KsmItems items;
    TKsmList(SharedDb()).FillLeagues(items);
    SetListItems(combo, items);
    // An index past the end selects nothing: with 3 leagues, 2 selects the last one and 3 gives
    // -1. This also covers a stored index that no longer fits a shorter list.
    combo->setCurrentIndex(itemIndex < combo->count() ? itemIndex : -1);
}

void FillTeamFilterNames(QComboBox* combo, int itemIndex) {
    if (!combo) return;
    KsmItems items;
    TKsmList::FillTeamFilterNames(items);
    SetListItems(combo, items);
    combo->setCurrentIndex(itemIndex < combo->count() ? itemIndex : -1);
}

void SelectTeamType(QComboBox* combo, int teamKind, QLineEdit* searchEdit) {
    // Without a combo the routine ends before the kind is stored and the search edit emptied.
    if (!combo) return;
    KsmItems items;
    FillTeamNames(items, teamKind, true);
    SetListItems(combo, items);
    // On a combo without items this leaves the index at -1.
    combo->setCurrentIndex(0);
    TKsmUtil::SetControlTag(combo, 0);
    ksm::setting::TeamKind.write(teamKind);
    if (searchEdit) searchEdit->clear();
}

namespace {
int itemCount(const QWidget* w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->count();
    if (const auto* list = qobject_cast<const QListWidget*>(w)) return list->count();
    // Any other item view counts the rows directly under its root index, so children of a tree's
    // rows are left out. A view without a model counts as 0.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
    return 0;
}
}  // namespace

QLabel* StatusPanel(QStatusBar* statusBar, int index) {
    if (!statusBar || index < 0) return nullptr;
    QLabel* panel = nullptr;
    // Panels are found by object name, and the missing ones before the index are made too, so that
    // each lands in its place: asking for panel 1 on an empty bar adds panel0, then panel1.
    // Renaming a panel would make the next call add another.
    for (int i = 0; i <= index; ++i) {
        const QString name = QStringLiteral("panel%1").arg(i);
        panel = statusBar->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
        if (!panel) {
            panel = new QLabel(statusBar);
            panel->setObjectName(name);
            statusBar->addWidget(panel);
        }
    }
    return panel;
}

void ShowListCounts(QStatusBar* statusBar, const QWidget* players, const QWidget* teams) {
    if (!statusBar) return;
    if (players) StatusPanel(statusBar, 0)->setText(CountText(itemCount(players), QStringLiteral("player"), QStringLiteral("players")));
    // With only the teams given, the text still goes to the second panel, and an empty first one
    // is made if needed.
    if (teams) StatusPanel(statusBar, 1)->setText(CountText(itemCount(teams), QStringLiteral("team"), QStringLiteral("teams")));
}

void ShowPlayerInUse(ksm::WindowHandle parentWnd) {
    ErrorMessageBox(QStringLiteral("Sorry, this player is already in use !"), QStringLiteral("Kestrum"),
                    parentWnd);
}

bool IsPlayerTaken(QWidget* control, int playerId, int count, ksm::WindowHandle parentWnd, QWidget* form) {
    if (!control) return false;
    if (!form) form = control->window();
    // The control's own name is passed so that entering the same player again in his own box is no
    // duplicate. Numbers start at 1, so a negative result means that no other control has him.
    if (TKsmUtil::FindDuplicateTag(QStringLiteral("txtPlayer"), control->objectName(), form, 1, count,
                                   playerId) < 0)
        return false;
    ShowPlayerInUse(parentWnd);
    return true;
}

namespace {
// The two label classes set their text through different methods, so the caller hands in that step
// as `show`. With either team missing both labels keep their text, while a missing label leaves
// the other one served.
template <typename Label, typename Show>
void showCountyTotals(Label* labelLeft, Label* labelRight, const TKsmTeamData* teamLeft,
                      const TKsmTeamData* teamRight, Show show) {
    if (!teamLeft || !teamRight) return;
    if (labelLeft) show(labelLeft, QString::number(teamLeft->SumCountySets()));
    if (labelRight) show(labelRight, QString::number(teamRight->SumCountySets()));
}
} // namespace

void ShowCountyTotals(QLabel* labelLeft, QLabel* labelRight, const TKsmTeamData* teamLeft,
                      const TKsmTeamData* teamRight) {
    showCountyTotals(labelLeft, labelRight, teamLeft, teamRight,
                     [](QLabel* l, const QString& text) { l->setText(text); });
}

void ShowCountyTotals(THLabel* labelLeft, THLabel* labelRight, const TKsmTeamData* teamLeft,
                      const TKsmTeamData* teamRight) {
    showCountyTotals(labelLeft, labelRight, teamLeft, teamRight,
                     [](THLabel* l, const QString& text) { l->SetCaption(text); });
}

// ---- dialog parts ---------------------------------------------------------------------

namespace {
class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;
    // Takes both the main Enter key and the one on the keypad. Returning true ends the event here,
    // so neither the edit nor a default button of the dialog sees it; other events pass through
    // unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Handled as Tab: the focus goes on along the dialog's tab order.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // sendEvent() returns after the event is handled, so a local object is enough. The
                // Tab comes through this filter again, but as it is not Enter it goes on to the
                // widget.
                QCoreApplication::sendEvent(watched, &tab);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

void MoveFocusOnEnter(QWidget* edit) {
    // The edit is the filter's parent, so the filter is deleted with it.
    if (edit) edit->installEventFilter(new EnterMovesFocus(edit));
}

void NoDefaultButtons(std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* b : buttons) {
        // Both flags have to go: in a dialog, a push button with autoDefault set becomes the
        // default one when it gets the focus. The pointers must not be null.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

QStatusBar* NewDialogStatusBar(QWidget* dialog) {
    // The dialog owns the bar, but the caller still has to place it in the layout.
    auto* bar = new QStatusBar(dialog);
    bar->setObjectName(QStringLiteral("stBar"));
    bar->setSizeGripEnabled(false);
    return bar;
}

// ---- pentathlons and attendance ----------------------------------------------------------

void FillPentathlonList(QWidget* control, bool addSelectLine) {
    // At most one of the two casts succeeds, and the one that does picks the setter further down.
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* list = qobject_cast<QListWidget*>(control);
    if (!combo && !list) return;
    KsmItems items;
    FillPentathlonList(items, addSelectLine);
    if (combo)
        SetListItems(combo, items);
    else
        SetListItems(list, items);
}

void LoadOrSaveAttendance(QPlainTextEdit* memo, TNumEdit* editDay1, TNumEdit* editDay2, int mode,
                          TKsmAttendance* attendance) {
    // Saving reads from the widgets and ignores `attendance`, even when one is given. A missing
    // edit is saved as 0 and a missing memo as empty text.
    if (mode != 0 && mode != 2) {
        TKsmAttendance values;
        values.FDay1 = editDay1 ? editDay1->iValue() : 0;
        values.FDay2 = editDay2 ? editDay2->iValue() : 0;
        values.FVenue = memo ? memo->toPlainText() : QString();
        SaveAttendance(values);
        return;
    }
    // Loading goes into a local object first, so a failed load leaves the caller's object and the
    // widgets as they were.
    TKsmAttendance loaded;
    if (!LoadAttendance(loaded)) return;
    if (attendance) {
        *attendance = loaded;
        // When an object is given it alone receives the values; the edits and the memo are not
        // touched.
        return;
    }
    if (editDay1) editDay1->setIValue(loaded.FDay1);
    if (editDay2) editDay2->setIValue(loaded.FDay2);
    if (memo) memo->setPlainText(loaded.FVenue);
}
