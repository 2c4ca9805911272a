#pragma once
// The window walk: the program's main window on a 1280 x 800 screen, and a
// person's view of every window it opens. A window is opened through the
// command a user uses (a menu item only while it is enabled, QTest clicks
// and keys on controls), then checked as it opens and after one typical
// action: its size, its place inside the visible area, every visible
// control inside the window, every caption whole, and the commands that
// must be enabled. With KSM_SHOTS_DIR set, each state is also saved as a
// picture named after the window (scripts/shots).

#include "app/drtMdiMain.h"
#include "support/TestEnv.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QComboBox;
class QMdiSubWindow;
class QListWidget;
class QTabWidget;
class WindowWalk;

// A check left out on one row: the faults whose text holds `fault`, with
// the reason they are let through (printed on every run).
struct WalkSkip {
    const char* fault;
    const char* reason;
};

// One window of the walk.
struct WalkRow {
    const char* name;  // the case's and the picture's name
    // The window class the command opens (the window itself or the client
    // of its child window); null where it is no window class of the
    // program (a pop-up menu).
    const char* window;
    // The command that opens the window, as a user gives it. A modal window
    // is checked while its loop runs and closed afterwards. Without one the
    // row walks the main window.
    std::function<void(WindowWalk&)> open;
    // One typical action in the window; may be empty.
    std::function<void(WindowWalk&, QWidget*)> act;
    // The least size the window opens at (its design size): of its client
    // area, or of the whole window with its frame. An empty size leaves
    // only the window's own least size to check.
    QSize designClient;
    QSize designFrame;
    // Commands (actions or controls, by object name) enabled as the window
    // opens, and after the action.
    QStringList enabledAtOpen;
    QStringList enabledAfterAction;
    // A fault someone else is mending: the case is skipped with this reason
    // (unless KSM_WALK_KNOWN_FAULTS is set).
    const char* knownFault = nullptr;
    // The main window at its usual size (not maximised, as a first start
    // without the maximised setting places it) instead of maximised.
    bool usualSize = false;
    // The command pops up a menu (a tool button's menu with its own loop):
    // the menu is the window checked, then closed.
    bool popup = false;
    // Checks left out on this row, each with its reason.
    QList<WalkSkip> skips = {};
};

// The row's name in the test's messages.
void PrintTo(const WalkRow& row, std::ostream* out);

// The fixture: a fresh program folder with a copy of the walk's database
// (players, pairs, teams, played matches, tournaments) and the main window
// started on it as the program starts it.
class WindowWalk : public KsmTestBase {
public:
    TfrmMDImain& Main() { return *m_main; }
    ksm::ScriptedPrompter& prompter() { return prompts(); }

    // Opens, checks, acts, checks again and closes the window of `row`.
    void Walk(const WalkRow& row);

    // ---- commands -------------------------------------------------------------------
    // Triggers a main-window menu item after checking it is enabled (a
    // hidden item through the key the window holds for it).
    void Menu(const QString& item);
    // Triggers a window's action of that object name after checking it is enabled.
    static void Trigger(QWidget* window, const QString& action);
    // A left click on the control of that object name inside `window`.
    static void Click(QWidget* window, const QString& control);
    static void Click(QWidget* control);
    // Picks the item with that text in a combo box with the keyboard.
    static void Choose(QComboBox* combo, const QString& text);
    // Clicks the row with that text in a list.
    static void ClickRow(QListWidget* list, const QString& text);
    static void DoubleClickRow(QListWidget* list, const QString& text);
    static void ClickRowAt(QListWidget* list, int row);
    // Clicks the tab of that caption.
    static void ClickTab(QTabWidget* tabs, const QString& caption);
    // Clicks the items of that path (captions, "&" left out) in the pop-up
    // menu open now, then in each sub-menu it opens.
    static void ClickInPopup(const QStringList& path);
    // Lets posted events and deferred work run.
    static void Settle(int ms = 30);
    // The control of that name and type inside `window` (a failure when missing).
    template <typename T>
    static T* Find(QWidget* window, const QString& name) {
        T* c = window->findChild<T*>(name);
        if (!c) ADD_FAILURE() << "no control " << name.toStdString();
        return c;
    }
    // The newest child window of the main window.
    QMdiSubWindow* NewestChild() const;

    // Match ids of the walk's database.
    static int SinglesMatch() { return s_singles; }
    static int CountyMatch() { return s_county; }
    static int LongNamesMatch() { return s_longNames; }

protected:
    void SetUp() override;
    void TearDown() override;

private:
    // The main window started anew at its usual size.
    void RestartAtUsualSize();
    static void BuildDatabase();
    static void AddTournament();
    static void AddLongNamedPlayers();
    static void AddPairsDraw();
    static void AddRoundRobin(const QString& title, int rounds);
    static void AddPentathlonEvent();
    // The register's players of the longest names (players of type 0).
    static QList<int> LongestNamedPlayers(int count);
    void Check(QWidget* w, const WalkRow& row, const QString& state, const QStringList& enabled);
    void Shot(QWidget* w, const QString& name);

    std::unique_ptr<TfrmMDImain> m_main;
    QByteArray m_templates;
    static QByteArray s_database;
    static int s_singles;
    static int s_county;
    static int s_longNames;
};

// The walk's checks on a window, each failure naming the control; public
// so the placement tests can run them on windows of their own.
QStringList WindowFaults(QWidget* w, const QSize& designClient, const QSize& designFrame);

// Whether `w` (or the client of a child window) is of class `window`.
bool IsWindowOf(QWidget* w, const char* window);
