#pragma once
// Driving a window's controls as a person does: mouse clicks and keys sent
// to the control, never a handler called or a widget's signal emitted. Each
// helper first checks that a person could use the control (enabled, not
// hidden inside its window) and fails the test when not, so a command a
// user cannot reach shows up as a failure instead of passing unseen.
// Failures are non-fatal; wrap a call in ASSERT_NO_FATAL_FAILURE where the
// test cannot go on without it.

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <functional>

class QAbstractItemView;
class QAction;
class QComboBox;
class QHeaderView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;

namespace drive {

// Triggers a menu item or tool-bar action after checking it is enabled.
void Trigger(QAction* action);
// Clicks the tabs of the pages that hold a control, outermost first, so it
// comes into sight (each helper below does so itself).
void Reveal(QWidget* control);
// A left click in the middle of a control (a button, a check box, a label
// that takes clicks such as a status-bar panel).
void Click(QWidget* control);
// A double click, or a right click answered by the pop-up menu it opened
// (none: a failure), in the middle of a small control that stands on
// another, such as an icon on a status-bar panel: besides being usable it
// must stand in sight, not outside what holds it.
void DoubleClick(QWidget* control);
QMenu* ContextMenu(QWidget* control);
// A left click at a point of a control (a control whose parts answer
// differently, such as the two halves of a diagonal spin button).
void ClickAt(QWidget* control, const QPoint& at);
// A key pressed and released on a control that has the focus (the Delete
// key on a list, Enter in a box).
void Key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Picks an entry of a combo box as a person does: opens its list, moves to
// the entry with the arrow keys and takes it with Enter, so the combo's
// `activated` fires even when the entry was already current.
void Choose(QComboBox* combo, int index);
void Choose(QComboBox* combo, const QString& text);
// A click or a double click on a cell of a table, tree or list view.
void ClickCell(QAbstractItemView* view, const QModelIndex& index);
void DoubleClickCell(QAbstractItemView* view, const QModelIndex& index);
// A click or a double click on a row of a view: on its first shown cell.
void ClickRow(QAbstractItemView* view, int row);
void DoubleClickRow(QAbstractItemView* view, int row);
// A click or a double click on a list line.
void ClickItem(QListWidget* list, QListWidgetItem* item);
void DoubleClickItem(QListWidget* list, QListWidgetItem* item);
// Picks the entry of a cell's drop-down editor: a double click opens the
// editor, then the entry is chosen as in Choose.
void ChooseInCell(QAbstractItemView* view, const QModelIndex& index, int entry);
// Types `text` into a cell as a person edits it: a double click opens the
// cell's editor, the text replaces what it holds and Enter ends the edit.
void TypeInCell(QAbstractItemView* view, const QModelIndex& index, const QString& text);
// A right click on a cell; answers the pop-up menu it opened (none: a failure).
QMenu* ContextMenu(QAbstractItemView* view, const QModelIndex& index);
// A click on the tab of that page.
void ClickTab(QTabWidget* tabs, QWidget* page);
// A click on a header section (a column of a horizontal header).
void ClickHeader(QHeaderView* header, int logicalIndex);
// Opens a menu as its button or menu bar opens it (its aboutToShow runs),
// hands it to `inside` while it is open, then closes it.
void OpenMenu(QToolButton* button, const std::function<void(QMenu*)>& inside = {});
void OpenMenu(QMenu* menu, const std::function<void(QMenu*)>& inside = {});
// A caption as a person reads it: "&&" is an "&", a single "&" only marks
// the key letter, and a key hint after a tab is left out.
QString Shown(const QString& caption);
// Picks the item of that caption ("&" left out), or that item, in an open
// menu with a click.
void ClickMenuItem(QMenu* menu, const QString& caption);
void ClickMenuItem(QMenu* menu, QAction* item);
// Opens the menu of a tool button and clicks one of its items.
void ChooseFromMenu(QToolButton* button, QAction* item);
// The window system's request to close a window (the title bar's close
// button, WM_DELETE_WINDOW under X11): it waits in the window system's queue
// among the user's input until the event loop takes it from there, as a
// real one does, and is not a close event sent to the window.
void CloseFromTitleBar(QWidget* window);

}  // namespace drive
