#include "support/KsmDrive.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

// The entry by which the GUI library takes a platform's close request into
// its window system queue. Its header is not among the library's installed
// ones; the entry itself is exported, and a test hands a close over the way
// the platform does only through it.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery;
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
};

namespace drive {

namespace {

std::string NameOf(const QObject* o) {
    const QString name = o->objectName();
    return name.isEmpty() ? std::string(o->metaObject()->className()) : name.toStdString();
}

// A control on a page of a tab widget that is not the current page: a
// person first clicks the page's tab.
void RevealTabs(QWidget* w) {
    QList<std::pair<QTabWidget*, QWidget*>> pages;
    for (QWidget* child = w; child && !child->isWindow(); child = child->parentWidget()) {
        QWidget* stack = child->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(child) >= 0) pages.prepend({tabs, child});
    }
    for (const auto& [tabs, page] : pages) {
        if (tabs->currentWidget() == page) continue;
        QTabBar* bar = tabs->tabBar();
        const int i = tabs->indexOf(page);
        if (!bar->isEnabled() || !bar->isTabEnabled(i) || !bar->isTabVisible(i)) return;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
}

// A person can reach a control when it is enabled and nothing hides it
// inside its window (the window itself need not be on screen in a test).
bool Usable(QWidget* w) {
    if (!w) {
        ADD_FAILURE() << "no control";
        return false;
    }
    RevealTabs(w);
    if (!w->isEnabled()) {
        ADD_FAILURE() << NameOf(w) << " is disabled";
        return false;
    }
    // Tool bars show their buttons as their layout runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // In a window on screen the control must be shown; a window a test runs
    // without showing it only must not hide the control itself.
    const bool shown = w->window()->isVisible() ? w->isVisible() : !w->isHidden();
    if (!shown) {
        ADD_FAILURE() << NameOf(w) << " is hidden";
        return false;
    }
    return true;
}

// Brings the cell into view and answers its middle, or nothing when the cell
// cannot be reached.
bool CellPoint(QAbstractItemView* view, const QModelIndex& index, QPoint& at) {
    if (!Usable(view)) return false;
    if (!index.isValid() || index.model() != view->model()) {
        ADD_FAILURE() << "no such cell in " << NameOf(view);
        return false;
    }
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    if (r.isEmpty()) {
        ADD_FAILURE() << "cell " << index.row() << "," << index.column() << " of " << NameOf(view)
                      << " is not shown";
        return false;
    }
    at = r.center();
    return true;
}

}  // namespace

// A caption as shown: "&&" is an "&", a single "&" marks the key letter.
QString Shown(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        else if (caption[i] == QLatin1Char('&')) continue;
        out += caption[i];
    }
    return out.section(QLatin1Char('\t'), 0, 0);
}

void Reveal(QWidget* control) {
    ASSERT_TRUE(control) << "no control";
    RevealTabs(control);
}

void Trigger(QAction* action) {
    ASSERT_TRUE(action) << "no action";
    ASSERT_TRUE(action->isEnabled()) << NameOf(action) << " is disabled";
    action->trigger();
}

void Click(QWidget* control) {
    if (!Usable(control)) return;
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

namespace {

// Usable, and its middle in sight within every widget that holds it.
bool InSight(QWidget* w) {
    if (!Usable(w)) return false;
    if (w->window()->isVisible() && !w->visibleRegion().contains(w->rect().center())) {
        ADD_FAILURE() << NameOf(w) << " stands out of sight";
        return false;
    }
    return true;
}

// A right click at `at` on `target`, which stands for `control`; the pop-up
// menu it opened.
QMenu* RightClickMenu(QWidget* target, const QPoint& at, const QWidget* control) {
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &e);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) ADD_FAILURE() << "a right click on " << NameOf(control) << " opens no menu";
    return menu;
}

}  // namespace

void DoubleClick(QWidget* control) {
    if (!InSight(control)) return;
    QTest::mouseDClick(control, Qt::LeftButton, {}, control->rect().center());
}

QMenu* ContextMenu(QWidget* control) {
    if (!InSight(control)) return nullptr;
    return RightClickMenu(control, control->rect().center(), control);
}

void ClickAt(QWidget* control, const QPoint& at) {
    if (!Usable(control)) return;
    ASSERT_TRUE(control->rect().contains(at)) << NameOf(control) << " is clicked outside itself";
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

void Key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (!Usable(control)) return;
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, key, modifiers);
}

void Choose(QComboBox* combo, int index) {
    if (!Usable(combo)) return;
    // The list is opened before its entries are read, as a person reads
    // them (a combo box may fill its list as it opens).
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list && list->isVisible()) << NameOf(combo) << " does not open its list";
    if (index < 0 || index >= combo->count()) combo->hidePopup();
    ASSERT_TRUE(index >= 0 && index < combo->count()) << NameOf(combo) << " has no entry " << index;
    for (int step = 0; step <= combo->count() && list->currentIndex().row() != index; ++step)
        QTest::keyClick(list, list->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(list->currentIndex().row(), index) << NameOf(combo) << ": entry " << index << " cannot be reached";
    QTest::keyClick(list, Qt::Key_Return);
    if (list->isVisible()) combo->hidePopup();
}

void Choose(QComboBox* combo, const QString& text) {
    ASSERT_TRUE(combo) << "no combo box";
    if (combo->isEnabled()) combo->showPopup();  // read in the open list, as Choose by index does
    const int index = combo->findText(text);
    if (index < 0) combo->hidePopup();
    ASSERT_GE(index, 0) << NameOf(combo) << " has no entry " << text.toStdString();
    Choose(combo, index);
}

void ClickCell(QAbstractItemView* view, const QModelIndex& index) {
    QPoint at;
    if (!CellPoint(view, index, at)) return;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

void DoubleClickCell(QAbstractItemView* view, const QModelIndex& index) {
    QPoint at;
    if (!CellPoint(view, index, at)) return;
    // As a mouse sends it: press and release, then the double click and its release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

namespace {
QModelIndex FirstShownCell(QAbstractItemView* view, int row) {
    if (!view || !view->model()) return {};
    auto* table = qobject_cast<QTableView*>(view);
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!table || !table->isColumnHidden(c)) return view->model()->index(row, c);
    return {};
}
}  // namespace

void ClickRow(QAbstractItemView* view, int row) { ClickCell(view, FirstShownCell(view, row)); }

void DoubleClickRow(QAbstractItemView* view, int row) { DoubleClickCell(view, FirstShownCell(view, row)); }

void ClickItem(QListWidget* list, QListWidgetItem* item) {
    ASSERT_TRUE(list && item);
    ClickCell(list, list->indexFromItem(item));
}

void DoubleClickItem(QListWidget* list, QListWidgetItem* item) {
    ASSERT_TRUE(list && item);
    DoubleClickCell(list, list->indexFromItem(item));
}

void ChooseInCell(QAbstractItemView* view, const QModelIndex& index, int entry) {
    DoubleClickCell(view, index);
    QComboBox* editor = nullptr;
    for (QComboBox* c : view->viewport()->findChildren<QComboBox*>())
        if (c->isVisibleTo(view) && (!editor || c->geometry().contains(view->visualRect(index).center()))) editor = c;
    ASSERT_TRUE(editor) << "cell " << index.row() << "," << index.column() << " of " << NameOf(view)
                        << " opens no drop-down list";
    Choose(editor, entry);
}

void TypeInCell(QAbstractItemView* view, const QModelIndex& index, const QString& text) {
    DoubleClickCell(view, index);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisibleTo(view)) editor = e;
    ASSERT_TRUE(editor) << "cell " << index.row() << "," << index.column() << " of " << NameOf(view)
                        << " opens no editor";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the text and closes the editor after the key.
    QCoreApplication::processEvents();
    // The closed editor goes at once, so the next cell finds its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QMenu* ContextMenu(QAbstractItemView* view, const QModelIndex& index) {
    QPoint at;
    if (!CellPoint(view, index, at)) return nullptr;
    return RightClickMenu(view->viewport(), at, view);
}

void ClickTab(QTabWidget* tabs, QWidget* page) {
    ASSERT_TRUE(tabs && page);
    const int i = tabs->indexOf(page);
    ASSERT_GE(i, 0) << NameOf(page) << " is no page of " << NameOf(tabs);
    QTabBar* bar = tabs->tabBar();
    if (!Usable(bar)) return;
    ASSERT_TRUE(bar->isTabEnabled(i) && bar->isTabVisible(i)) << "the tab of " << NameOf(page) << " cannot be clicked";
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    EXPECT_EQ(tabs->currentIndex(), i) << "the tab of " << NameOf(page) << " does not open";
}

void ClickHeader(QHeaderView* header, int logicalIndex) {
    if (!Usable(header)) return;
    ASSERT_TRUE(header->sectionsClickable()) << NameOf(header) << " takes no clicks";
    ASSERT_FALSE(header->isSectionHidden(logicalIndex)) << "section " << logicalIndex << " is hidden";
    const int size = header->sectionSize(logicalIndex);
    ASSERT_GT(size, 0) << "section " << logicalIndex << " has no width";
    const int pos = header->sectionViewportPosition(logicalIndex) + size / 2;
    const QPoint at = header->orientation() == Qt::Horizontal ? QPoint(pos, header->viewport()->height() / 2)
                                                              : QPoint(header->viewport()->width() / 2, pos);
    ASSERT_EQ(header->logicalIndexAt(at), logicalIndex) << "section " << logicalIndex << " is out of sight";
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void OpenMenu(QToolButton* button, const std::function<void(QMenu*)>& inside) {
    if (!Usable(button)) return;
    QMenu* menu = button->menu();
    ASSERT_TRUE(menu) << NameOf(button) << " has no menu";
    // The button's own press would run the menu's event loop; the menu is
    // shown where the button shows it, without waiting for it to close.
    menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
    if (inside) inside(menu);
    menu->close();
}

void OpenMenu(QMenu* menu, const std::function<void(QMenu*)>& inside) {
    ASSERT_TRUE(menu) << "no menu";
    menu->popup(QPoint(0, 0));
    if (inside) inside(menu);
    menu->close();
}

void ClickMenuItem(QMenu* menu, const QString& caption) {
    ASSERT_TRUE(menu) << "no menu";
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->isVisible() && Shown(a->text()) == caption) item = a;
    ASSERT_TRUE(item) << "no menu item " << caption.toStdString();
    ClickMenuItem(menu, item);
}

void ClickMenuItem(QMenu* menu, QAction* item) {
    ASSERT_TRUE(menu && menu->isVisible()) << "the menu is not open";
    ASSERT_TRUE(item && menu->actions().contains(item)) << "the item is not in " << NameOf(menu);
    ASSERT_TRUE(item->isVisible()) << NameOf(item) << " is hidden";
    ASSERT_TRUE(item->isEnabled()) << NameOf(item) << " is disabled";
    const QRect r = menu->actionGeometry(item);
    ASSERT_FALSE(r.isEmpty()) << NameOf(item) << " is out of sight";
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
}

void ChooseFromMenu(QToolButton* button, QAction* item) {
    OpenMenu(button, [item](QMenu* menu) { ClickMenuItem(menu, item); });
}

void CloseFromTitleBar(QWidget* window) {
    ASSERT_TRUE(window->isWindow() && window->isVisible());
    ASSERT_NE(window->windowHandle(), nullptr);
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window->windowHandle());
}

}  // namespace drive
