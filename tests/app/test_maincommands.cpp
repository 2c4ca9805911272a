#include "MainWindowFixture.h"
#include "app/HistoryList.h"
#include "platform/KsmSettings.h"
#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/db/drtUtils.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Services.h"
#include "data/stats/drtCheckouts.h"
#include "records/ui/drtImpMatch.h"
#include "records/ui/viewlegs.h"
#include "match/KmMessages.h"
#include "match/ui/drtMain.h"
#include "support/KsmDrive.h"
#include "support/KsmRecordsRules.h"
#include "support/KsmSeeds.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <sys/stat.h>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>

namespace {

// An X01 scoring window that records the messages the main window sends it.
class RecordingX01 : public TfrmMain {
public:
    using TfrmMain::TfrmMain;
    void dispatchMessage(ksm::WindowMessage& m) override {
        got << qMakePair(m.msg, m.lParam);
        TfrmMain::dispatchMessage(m);
    }
    QList<QPair<int, ksm::MsgParam>> got;
};

// A Tag 2 window of the class given (the test scorer "TfrmScore" or the
// cricket scorer "TfrmCricket") keeping its match on two grids.
class RecordingScorer : public QMdiSubWindow, public ksm::MessageTarget, public KsmScoringWindow {
public:
    explicit RecordingScorer(const QString& className) : m_class(className), m_match(m_left, m_right) {
        setWindowTag(KM_TAG_SCORER);
        setParentWindow(MainWindowHandle);
        setWidget(new QWidget);
    }
    QString windowClassName() const override { return m_class; }
    void dispatchMessage(ksm::WindowMessage& m) override { got << qMakePair(m.msg, m.lParam); }
    KsmMatchController& ScoringMatch() override { return m_match; }
    void SetTurn(int side, bool) override { turns << side; }
    QList<QPair<int, ksm::MsgParam>> got;
    QList<int> turns;

private:
    QString m_class;
    TScoreGridRules m_left, m_right;
    KsmMatchController m_match;
};

// A child window of the main window that is no scoring window.
QMdiSubWindow* addPlainChild(TfrmMDImain& w, const QString& title = QStringLiteral("plain")) {
    auto* child = new QWidget;
    child->setWindowTitle(title);
    QMdiSubWindow* sub = w.mdiArea()->addSubWindow(child);
    sub->show();
    return sub;
}

void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The caption of an item without the key text a later item shows.
QString captionOf(const QAction* a) { return a->text().section(QLatin1Char('\t'), 0, 0); }

} // namespace

class MainCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        w = start();
        ASSERT_FALSE(w->startFailed());
        prompts().clear();
    }
    void TearDown() override {
        w.reset();
        settle();
        MainWindowTest::TearDown();
    }
    template <class T, class... A> T* addChild(A&&... args) {
        auto* c = new T(std::forward<A>(args)...);
        if constexpr (std::is_base_of_v<TfrmMain, T>) {
            if (!c->mdiArea()) w->mdiArea()->addSubWindow(c);
        } else {
            w->mdiArea()->addSubWindow(c);
        }
        c->show();
        w->mdiArea()->setActiveSubWindow(c);
        // The match commands (Undo) are enabled as for a match with a visit
        // to take back: an X01 window counts its match itself and reports
        // the visit; the recording scorers tell the match as a scorer does.
        if constexpr (std::is_base_of_v<TfrmMain, T>) ksm::SendMessage(w->handle(), KM_UNDOAVAILABLE, 0, 1);
        else ksm::SendMessage(w->handle(), KM_MATCHOPENED, 0, 0);
        return c;
    }
    RecordingX01* addX01() { return addChild<RecordingX01>(w->mdiArea()); }
    // A main-window menu item as a user gives it (only while it is enabled).
    // Tie-break, "Check and reconstruct" and "Register darts on doubles"
    // are hidden items without a key, and no tool button or other menu
    // carries them: no user gesture reaches them, so the test triggers them
    // directly to keep their work checked, once it made sure no key does.
    void command(const char* item) {
        QAction* a = w->MenuItem(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        if (!a->isVisible()) {
            ASSERT_EQ(w->HiddenShortcut(a->objectName()), nullptr) << item << " has a key: press it";
            a->trigger();
            return;
        }
        drive::Trigger(a);
    }
    // The entry of that file in the Databases menu.
    void chooseDatabase(const QString& file) {
        QAction* entry = nullptr;
        for (QAction* a : w->dbMenu->actions())
            if (a->data().toString() == file) entry = a;
        ASSERT_TRUE(entry) << file.toStdString() << " is not listed";
        drive::Trigger(entry);
    }

    std::unique_ptr<TfrmMDImain> w;
};

// ---- menus -------------------------------------------------------------------------

TEST_F(MainCommandsTest, EveryMenuItemWithCaptionKeyHintAndState) {
    struct Item {
        const char* name;
        const char* caption;
        const char* key;  // the key the item owns
        const char* hint;
        bool visible, enabled;
    } items[] = {
        {"M1_1", "&New match", "Ctrl+N", "Start a new match", true, true},
        {"M1_2", "&Tournament", "Ctrl+T", "Manage tournaments", true, true},
        {"mnuLeague", "Super League", "", "Setup and maintaine leagues", false, true},
        {"M1_3", "Resume match", "Ctrl+R", "Continue a previous match", true, true},
        {"M1_4", "&Set match title", "Ctrl+S", "Set description for current match", true, true},
        {"mnuCreateDb", "New", "Ctrl+B", "Create a new blank database", true, true},
        {"mnuOpenDb", "&Open", "Ctrl+O", "Open an existing local or network database", true, true},
        {"mnuPrtCurrmatch", "Print &current match", "", "Print all scoresheets from current match", true, true},
        {"mnuPrintSetup", "Pr&inter setup", "", "Configure and setup printer", true, true},
        {"mnuClose", "E&xit", "", "Close and exit program", true, true},
        {"mnuUndo", "&Undo last score", "Ctrl+Z", "Undo score and step back to previous state", true, false},
        {"mnuSubAdd", "Add players and teams", "Ctrl+P", "Add players and teams to the database", true, true},
        {"mnuImport", "Import match", "", "Import matches from external database", true, true},
        {"mnuConfigAuto", "Configure autoplay", "", "Add, edit or remove autoplay levels", true, true},
        {"mnuTieBreak", "Enable Tie-Break in set matches", "", "Turn on/off tie-break in current match", false, true},
        {"mnuRebuild", "Rebuild all stats in current database", "", "Rebuild stats in corrupted database", true, true},
        {"mnuPercent", "Percentage hits on doubles editor", "", "Add or edit % hits on doubles in a match", true,
         true},
        {"mnuMatchEdit", "Match editor", "Ctrl+Alt+E", "Correct errors in a match", true, true},
        {"mnuCheck", "Check and reconstruct missing stats", "", "", false, true},
        {"mnuBackup", "Backup current database", "", "Backs up the current database to\r\na zip compressed file", true,
         true},
        {"mnuMailDb", "Mail current database to author", "", "Mail current database to the\r\nauthor of Kestrum", true,
         true},
        {"Legs1", "Legs", "", "All legs in database\r\nsorted from lowest to highest", true, true},
        {"Outshots1", "Outshots", "", "All outshots in database\r\nsorted from highest to lowest", true, true},
        {"mnuShowstats", "Current match statistics", "Ctrl+Alt+S", "Show all stats in fullscreen\r\nwith scrolling text",
         true, false},
        {"mnuAve", "Averages", "Ctrl+A", "All averages sorted from highest to lowest", true, true},
        {"mnuAveDetail", "Averages by match", "Ctrl+E", "Pivot table of all averages pr. player", true, true},
        {"mnuSave", "Single averages", "", "List averages match by match pr. player", true, true},
        {"Matchlog2", "Matchlog", "Ctrl+M", "All matches in database.\r\nRight click grid for menu", true, true},
        {"mnuTeamMatch", "Team match", "", "4 players team match setup", false, true},
        {"Preference1", "Options", "", "All configurable settings in Ksm", true, true},
        {"mnuRegOnDouble", "Register darts on doubles", "", "Turn on/off registration of darts on doubles", false,
         true},
        {"mnuDbInfo", "&Database", "", "Name and path of database in use", true, true},
        {"estprint1", "Test print", "", "", false, true},
        {"mnuTestNet", "Test network", "", "", false, true},
        {"N2", "", "", "General", true, true},
        {"N11", "", "", "", false, true},
        {"N6", "", "", "Hit % on doubles", false, true},
        {"N14", "", "", "Database tools", true, true},
    };
    for (const Item& i : items) {
        const QAction* a = w->MenuItem(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->isSeparator(), *i.caption == 0) << i.name;
        if (!a->isSeparator()) {
            EXPECT_EQ(captionOf(a), QString::fromLatin1(i.caption)) << i.name;
        }
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.key))) << i.name;
        EXPECT_EQ(a->statusTip(), QString::fromLatin1(i.hint)) << i.name;
        EXPECT_EQ(a->isVisible(), i.visible) << i.name;
        // A hidden item counts as disabled for Qt whatever its own state.
        EXPECT_EQ(a->isEnabled(), i.enabled && i.visible) << i.name;
    }
    EXPECT_TRUE(w->MenuItem(QStringLiteral("mnuTieBreak"))->isCheckable());
    EXPECT_TRUE(w->mnuRegOnDouble->isCheckable());

    // Top-level menus in order; the Net play menu is hidden.
    QStringList titles;
    for (QAction* a : w->menuBar()->actions()) titles << a->text() + (a->isVisible() ? QString() : QStringLiteral("*"));
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Tools", "&Downloads", "&View", "&Settings", "Inf&o",
                                   "Databases", "&Window", "&Net play*"}));
}

TEST_F(MainCommandsTest, AKeyBelongsToTheFirstItemCarryingIt) {
    // Later items show the key without owning it.
    for (const char* name : {"Outshots1", "mnuTeamMatch", "Legs1"}) {
        const QAction* a = w->MenuItem(QString::fromLatin1(name));
        EXPECT_TRUE(a->shortcut().isEmpty()) << name;
        EXPECT_TRUE(a->text().contains(QLatin1Char('\t'))) << name;
    }
    EXPECT_EQ(w->mnuOpenDb->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(w->MenuItem(QStringLiteral("M1_2"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // No key is held twice (Qt would fire neither).
    QList<QKeySequence> keys;
    for (QAction* a : w->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) keys << a->shortcut();
    for (QShortcut* s : w->findChildren<QShortcut*>()) keys << s->key();
    for (const QKeySequence& k : keys) EXPECT_EQ(keys.count(k), 1) << k.toString().toStdString();

    // The keys themselves, pressed on the window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QMap<QString, int> hits;
    for (const char* name : {"M1_2", "mnuLeague", "Outshots1", "mnuTeamMatch", "Legs1"}) {
        w->SetItemEnabled(QString::fromLatin1(name), true);
        QObject::connect(w->MenuItem(QString::fromLatin1(name)), &QAction::triggered,
                         [&hits, name] { ++hits[QString::fromLatin1(name)]; });
    }
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records().first().file.caption, QStringLiteral("Open or create a database..."));
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(hits, (QMap<QString, int>{{QStringLiteral("M1_2"), 1}, {QStringLiteral("mnuLeague"), 1}}));
    // Ctrl+T opened a tournament window in the client area, Ctrl+L the league window.
    EXPECT_EQ(ksm::WindowRegistry::byClass(QStringLiteral("TfrmDraw")).size(), 1);
    EXPECT_EQ(ksm::WindowRegistry::byClass(QStringLiteral("TfrmLeague")).size(), 1);

    // A disabled owner swallows its key: the later items still get nothing.
    hits.clear();
    w->SetItemEnabled(QStringLiteral("M1_2"), false);
    w->SetItemEnabled(QStringLiteral("mnuLeague"), false);
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(hits.isEmpty());
    ASSERT_NE(w->HiddenShortcut(QStringLiteral("mnuLeague")), nullptr);
    EXPECT_EQ(w->HiddenShortcut(QStringLiteral("mnuLeague"))->key(), QKeySequence(Qt::CTRL | Qt::Key_L));
}

TEST_F(MainCommandsTest, StatusBarAndFloatingWindowMenu) {
    const int widths[5] = {162, 392, 30, 50, 290};
    for (int i : {0, 2, 3, 4}) EXPECT_EQ(w->stPanels[i]->width(), widths[i]) << i;
    EXPECT_LE(w->stPanels[1]->width(), widths[1]);  // gives way in a narrow window
    // The panels lie side by side.
    for (int i = 1; i < 5; ++i) EXPECT_GE(w->stPanels[i]->x(), w->stPanels[i - 1]->geometry().right()) << i;
    EXPECT_EQ(w->stPanels[1]->text(), CurrentDatabaseFile());
    EXPECT_EQ(w->stPanels[2]->text(), QStringLiteral("FW"));

    w->StatusPanelAction(2);
    EXPECT_FALSE(w->mnuShave->isEnabled());
    EXPECT_FALSE(w->mnuShdarts->isEnabled());
    EXPECT_FALSE(w->mnuP->menuAction()->isEnabled());
    w->popMain->hide();

    RecordingX01* a = addX01();
    RecordingX01* b = addX01();
    addPlainChild(*w);
    w->StatusPanelAction(2);
    EXPECT_TRUE(w->mnuShave->isEnabled());
    EXPECT_TRUE(w->mnuP->menuAction()->isEnabled());
    w->popMain->hide();

    // Each item goes to every X01 window, the last opened first.
    struct Item {
        const char* name;
        int tag;
    } items[] = {{"mnuHst", 3}, {"mnuSst", 2}, {"mnuShave", 4}, {"mnuShdarts", 5}};
    for (const Item& i : items) {
        a->got.clear();
        b->got.clear();
        drive::Trigger(w->MenuItem(QString::fromLatin1(i.name)));
        EXPECT_EQ(a->got, (QList<QPair<int, ksm::MsgParam>>{{KM_FLOATCOMMAND, i.tag}})) << i.name;
        EXPECT_EQ(b->got, (QList<QPair<int, ksm::MsgParam>>{{KM_FLOATCOMMAND, i.tag}})) << i.name;
    }
}

TEST_F(MainCommandsTest, FloatCommandsReachTheLastWindowFirst) {
    QList<int> order;
    struct Ordered : RecordingX01 {
        Ordered(QMdiArea* area, QList<int>& log, int id) : RecordingX01(area), m_log(log), m_id(id) {}
        void dispatchMessage(ksm::WindowMessage& m) override {
            if (m.msg == KM_FLOATCOMMAND) m_log << m_id;
        }
        QList<int>& m_log;
        int m_id;
    };
    for (int id : {1, 2, 3}) addChild<Ordered>(w->mdiArea(), order, id);
    w->SendFloatCommand(4);
    EXPECT_EQ(order, (QList<int>{3, 2, 1}));
}

// ---- messages ------------------------------------------------------------------------

TEST_F(MainCommandsTest, MatchCountAndUndoFollowTheMessages) {
    EXPECT_EQ(OpenMatchCount, 0);
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    RecordingX01* a = addX01();
    RecordingX01* b = addX01();
    // Both matches under way: each window reports an undo on activation.
    a->strScore1->TotalPoints = b->strScore1->TotalPoints = 60;
    w->mdiArea()->setActiveSubWindow(a);
    EXPECT_EQ(OpenMatchCount, 2);
    EXPECT_TRUE(w->mnuUndo->isEnabled());
    ASSERT_TRUE(a->close());
    settle();
    EXPECT_EQ(OpenMatchCount, 1);
    EXPECT_TRUE(w->mnuUndo->isEnabled());  // one is still open
    EXPECT_TRUE(w->mnuShowstats->isEnabled());
    ksm::SendMessage(w->handle(), KM_UNDOAVAILABLE, 0, 0);
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    ksm::SendMessage(w->handle(), KM_UNDOAVAILABLE, 0, 7);
    EXPECT_TRUE(w->mnuUndo->isEnabled());
    ASSERT_TRUE(b->close());
    settle();
    EXPECT_EQ(OpenMatchCount, 0);
    EXPECT_FALSE(w->mnuUndo->isEnabled());

    ksm::SendMessage(w->handle(), KM_TIEBREAKCHECK, 0, 1);
    EXPECT_TRUE(w->mnuTieBreak->isChecked());
    ksm::SendMessage(w->handle(), KM_TIEBREAKCHECK, 0, 0);
    EXPECT_FALSE(w->mnuTieBreak->isChecked());
}

TEST_F(MainCommandsTest, WindowStateMessage) {
    struct Case {
        int lParam;
        Qt::WindowState want;
    } cases[] = {{0, Qt::WindowNoState}, {2, Qt::WindowMaximized}, {1, Qt::WindowMinimized}, {0, Qt::WindowNoState}};
    for (const Case& c : cases) {
        ksm::SendMessage(w->handle(), KM_SETWINDOWSTATE, 0, c.lParam);
        EXPECT_EQ(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.want) << c.lParam;
    }
    ksm::SendMessage(w->handle(), KM_SETWINDOWSTATE, 0, 2);
    const Qt::WindowStates before = w->windowState();
    for (int other : {3, -1, 100}) {
        ksm::SendMessage(w->handle(), KM_SETWINDOWSTATE, 0, other);
        EXPECT_EQ(w->windowState(), before) << other;
    }
}

// ---- commands on the active match ---------------------------------------------------------

TEST_F(MainCommandsTest, GuardMessages) {
    const QString first = QStringLiteral("No match started !\r\nChoose \"New Match\" from File menu.");
    const QString second =
        QStringLiteral("No match window is active or in focus !\r\nActivate a match window and try again.");
    // Undo is disabled without a match, so only its guard's message is
    // out of reach; the other two are enabled and say why nothing happens.
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    for (const char* item : {"mnuTieBreak", "M1_4"}) {
        prompts().clear();
        command(item);
        EXPECT_EQ(prompts().texts(), QStringList{first}) << item;
    }
    // A plain child is not counted even when active.
    addPlainChild(*w);
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    prompts().clear();
    command("M1_4");
    EXPECT_EQ(prompts().texts(), QStringList{first});

    RecordingX01* x = addX01();
    w->mdiArea()->setActiveSubWindow(addPlainChild(*w, QStringLiteral("other")));
    for (const char* item : {"mnuUndo", "mnuTieBreak", "M1_4"}) {
        prompts().clear();
        x->got.clear();
        command(item);
        EXPECT_EQ(prompts().texts(), QStringList{second}) << item;
        EXPECT_TRUE(x->got.isEmpty());
    }
}

TEST_F(MainCommandsTest, UndoSendsTheSideAndGoesBackIntoTheLastLeg) {
    struct Case {
        int lastSide;
        bool legBegun;
        int lParam;
    } cases[] = {{msLeft, false, 2}, {msRight, false, 3}, {msLeft, true, 0}, {msRight, true, 1}};
    for (const Case& c : cases) {
        RecordingX01* x = addX01();
        KsmMatchController& m = x->Match();
        // The last entry's snapshot; a leg won since then puts the undo back
        // into the previous leg.
        m.PushUndo(c.lastSide, true);
        m.ThrowingSide = 1 - c.lastSide;
        if (!c.legBegun) m.Grid(c.lastSide).LegNum += 1;
        x->got.clear();
        command("mnuUndo");
        EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
        EXPECT_EQ(x->got, (QList<QPair<int, ksm::MsgParam>>{{KM_UNDO, c.lParam}})) << c.lParam;
        EXPECT_EQ(m.ThrowingSide, c.lastSide) << c.lParam;
        EXPECT_EQ(x->ArrowTag(c.lastSide), 1) << c.lParam;
        ASSERT_TRUE(x->close());
        settle();
    }
}

TEST_F(MainCommandsTest, UndoTakesTheWindowsOwnRule) {
    // A window whose undo key tells a scored 0 apart answers for itself.
    struct OwnRule : RecordingX01 {
        using RecordingX01::RecordingX01;
        int UndoParam() override { return Match().LastSide; }
    };
    auto* x = addChild<OwnRule>(w->mdiArea());
    x->Match().LastSide = msRight;
    command("mnuUndo");
    EXPECT_EQ(x->got, (QList<QPair<int, ksm::MsgParam>>{{KM_UNDO, 1}}));
    EXPECT_EQ(x->Match().ThrowingSide, msRight);
}

TEST_F(MainCommandsTest, UndoOnATestScorerAlsoSetsItsSideAndNothingOnCricket) {
    auto* s = addChild<RecordingScorer>(QStringLiteral("TfrmScore"));
    s->ScoringMatch().PushUndo(msRight, true);
    s->ScoringMatch().Right().LegNum += 1;  // the undo goes back into the last leg
    command("mnuUndo");
    EXPECT_EQ(s->got, (QList<QPair<int, ksm::MsgParam>>{{KM_UNDO, 3}, {KM_SETSIDE, 1}}));
    EXPECT_TRUE(s->turns.isEmpty());  // the scorer sets its side on the message

    auto* c = addChild<RecordingScorer>(QStringLiteral("TfrmCricket"));
    c->ScoringMatch().Left().SetActive = true;
    command("mnuUndo");
    command("mnuTieBreak");
    command("M1_4");
    EXPECT_TRUE(c->got.isEmpty());
    EXPECT_FALSE(c->ScoringMatch().Left().TieBreak);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(MainCommandsTest, TieBreakOnlyInSetPlay) {
    RecordingX01* x = addX01();
    command("mnuTieBreak");
    EXPECT_FALSE(w->mnuTieBreak->isChecked());
    EXPECT_FALSE(x->strScore1->TieBreak);

    x->strScore1->SetActive = true;
    command("mnuTieBreak");  // as the menu does it
    EXPECT_TRUE(w->mnuTieBreak->isChecked());
    EXPECT_TRUE(x->strScore1->TieBreak);
    EXPECT_TRUE(x->strScore2->TieBreak);
    command("mnuTieBreak");
    EXPECT_FALSE(w->mnuTieBreak->isChecked());
    EXPECT_FALSE(x->strScore2->TieBreak);
}

TEST_F(MainCommandsTest, LegsItemsTakeTheActiveX01StartScore) {
    EXPECT_EQ(w->LegsStartScore(), 501);
    RecordingX01* x = addX01();
    x->strScore1->SetGameFormat(301);
    EXPECT_EQ(w->LegsStartScore(), 301);
    w->mdiArea()->setActiveSubWindow(addPlainChild(*w));
    EXPECT_EQ(w->LegsStartScore(), 501);
}

TEST_F(MainCommandsTest, LegsAndOutshotsOpenTheirLists) {
    drive::Trigger(w->MenuItem(QStringLiteral("Legs1")));
    drive::Trigger(w->MenuItem(QStringLiteral("Outshots1")));
    QStringList titles;
    for (const TfrmLegs* legs : w->mdiArea()->findChildren<TfrmLegs*>()) titles << legs->windowTitle();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Legs stats"), QStringLiteral("Outshot stats")}));
}

TEST_F(MainCommandsTest, SetMatchTitle) {
    RecordingX01* x = addX01();
    command("M1_4");
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Match not logged !")});

    const int id = AddMatchLog(QStringLiteral("A v B"), 0, 501, QDateTime::currentDateTime(), 0, 0);
    ASSERT_GT(id, 0);
    x->strScore1->MatchId = id;
    struct Case {
        bool ok;
        const char* answer;
        const char* stored;
    } cases[] = {{true, "X", "A v B"},                       // one character is not stored
                 {false, "Cancelled title", "A v B"},
                 {true, "O'Brien \"The Flash\" v B", "O'Brien \"The Flash\" v B"},
                 {true, "", "O'Brien \"The Flash\" v B"}};
    for (const Case& c : cases) {
        prompts().clear();
        prompts().answerInput(c.ok, QString::fromUtf8(c.answer));
        command("M1_4");
        ASSERT_EQ(prompts().records().size(), 1);
        const ksm::PromptRecord& r = prompts().records().first();
        EXPECT_EQ(r.kind, ksm::PromptRecord::Input);
        EXPECT_EQ(r.caption, QStringLiteral("Matchtitle"));
        EXPECT_EQ(r.text, QStringLiteral("Title"));
        EXPECT_EQ(GetMatchTitle(id), QString::fromUtf8(c.stored)) << c.answer;
    }
}

TEST_F(MainCommandsTest, DartsOnDoublesSwitch) {
    RecordingX01* a = addX01();
    RecordingX01* b = addX01();
    command("mnuRegOnDouble");
    EXPECT_TRUE(w->mnuRegOnDouble->isChecked());
    EXPECT_TRUE(ReadRegBool(QStringLiteral("Settings"), QStringLiteral("regondoubles"), false));
    EXPECT_TRUE(a->Match().RegisterDoubles);
    EXPECT_TRUE(b->Match().RegisterDoubles);
    command("mnuRegOnDouble");
    EXPECT_FALSE(ReadRegBool(QStringLiteral("Settings"), QStringLiteral("regondoubles"), true));
    EXPECT_FALSE(a->Match().RegisterDoubles);
}

TEST_F(MainCommandsTest, ReloadTemplatesGoesToEveryX01Window) {
    RecordingX01* a = addX01();
    auto* s = addChild<RecordingScorer>(QStringLiteral("TfrmScore"));
    w->ReloadTemplateMenus();
    EXPECT_TRUE(a->got.contains(qMakePair(KM_RELOADTEMPLATES, ksm::MsgParam(0))));
    EXPECT_TRUE(s->got.isEmpty());
}

// ---- database commands -----------------------------------------------------------------------

namespace {
QStringList menuCaptions(const QMenu* m) {
    QStringList out;
    for (const QAction* a : m->actions()) out << a->data().toString();
    return out;
}
// The entries of a menu as a person sees them when it opens, " *" after a checked one.
QStringList shownEntries(QMenu* menu) {
    QStringList out;
    drive::OpenMenu(menu, [&out](QMenu* m) {
        for (const QAction* a : m->actions())
            out << drive::Shown(a->text()) + (a->isChecked() ? QStringLiteral(" *") : QString());
    });
    return out;
}
} // namespace

TEST_F(MainCommandsTest, DatabasesMenuListsTheFolderAndOpensAfterClosingChildren) {
    const QString folder = DatabaseFolder();
    makeDatabase(folder + QStringLiteral("/b.ksm"), 2);
    makeDatabase(folder + QStringLiteral("/.hidden.ksm"), 3);
    makeDatabase(folder + QStringLiteral("/ro&x.ksm"), 4);
    makeDatabase(folder + QStringLiteral("/UPPER.KSM"), 5);  // the extension in any case
    QFile::setPermissions(folder + QStringLiteral("/ro&x.ksm"), QFile::ReadOwner | QFile::ReadUser);
    WriteFileBytes(folder + QStringLiteral("/notes.txt"), "x");
    QDir(folder).mkdir(QStringLiteral("dir.ksm"));
    w->FillDatabasesMenu();
    EXPECT_EQ(menuCaptions(w->dbMenu),
              (QStringList{".hidden.ksm", "b.ksm", "kestrum.ksm", "ro&x.ksm", "UPPER.KSM"}));

    // An entry opens only after every child window is closed, last first.
    QMdiSubWindow* child = addPlainChild(*w);
    QPointer<QMdiSubWindow> watch(child);
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    chooseDatabase(QStringLiteral("b.ksm"));
    settle();
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(valueInSharedDatabase(), 2);
    EXPECT_EQ(w->stPanels[1]->text(), folder + QStringLiteral("/b.ksm"));

    // Cancel changes nothing.
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 1 : -2; };
    addPlainChild(*w);
    chooseDatabase(QStringLiteral(".hidden.ksm"));
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(valueInSharedDatabase(), 2);

    // A file that vanished since the menu was filled.
    QFile::remove(folder + QStringLiteral("/.hidden.ksm"));
    prompts().clear();
    chooseDatabase(QStringLiteral(".hidden.ksm"));
    EXPECT_EQ(prompts().texts(), QStringList{folder + QStringLiteral("/.hidden.ksm does not exist !")});
    EXPECT_EQ(prompts().records().first().icon, ksm::BoxIcon::Error);

    // A file that fails to open: children closed, the database kept.
    WriteFileBytes(folder + QStringLiteral("/bad.ksm"), QByteArray(2000, 'z'));
    w->FillDatabasesMenu();  // listed as after the next open
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    chooseDatabase(QStringLiteral("bad.ksm"));
    settle();
    EXPECT_EQ(valueInSharedDatabase(), 2);
    EXPECT_EQ(w->stPanels[1]->text(), folder + QStringLiteral("/b.ksm"));
    QFile::setPermissions(folder + QStringLiteral("/ro&x.ksm"), QFile::ReadOwner | QFile::WriteOwner);
}

// Every database of the folder is listed as its file is named, the open one
// checked; the check follows the database that is open when the menu shows.
TEST_F(MainCommandsTest, DatabasesMenuListsEveryDatabaseAndChecksTheOpenOne) {
    const QString folder = DatabaseFolder();
    makeDatabase(folder + QStringLiteral("/b.ksm"), 2);
    makeDatabase(folder + QStringLiteral("/Dog & Duck.ksm"), 3);
    w->FillDatabasesMenu();  // listed as at the start
    const auto shown = [this] { return shownEntries(w->dbMenu); };
    EXPECT_EQ(shown(), (QStringList{"b.ksm", "Dog & Duck.ksm", "kestrum.ksm *"}));
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    chooseDatabase(QStringLiteral("Dog & Duck.ksm"));
    settle();
    EXPECT_EQ(valueInSharedDatabase(), 3);
    EXPECT_EQ(shown(), (QStringList{"b.ksm", "Dog & Duck.ksm *", "kestrum.ksm"}));
    // Choosing the open one again only asks; answered No, it stays checked.
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 1 : -2; };
    chooseDatabase(QStringLiteral("Dog & Duck.ksm"));
    EXPECT_EQ(shown(), (QStringList{"b.ksm", "Dog & Duck.ksm *", "kestrum.ksm"}));
}

// The menu follows every change of the folder and of the open database:
// a database made with File > New, one opened with File > Open and one put
// into the folder since the start are listed and checked when open, in
// order of their names whatever their case.
TEST_F(MainCommandsTest, DatabasesMenuFollowsNewOpenedAndAddedDatabases) {
    const QString folder = DatabaseFolder();
    EXPECT_EQ(shownEntries(w->dbMenu), (QStringList{"kestrum.ksm *"}));

    prompts().answerFile(folder + QStringLiteral("/Zeta Club.ksm"));
    prompts().onMessage = [](const ksm::PromptRecord& r) {
        return r.text == QLatin1String("Create a new blank database ?") || r.text.contains("has been created") ? 0 : -2;
    };
    command("mnuCreateDb");
    ASSERT_EQ(QFileInfo(sharedPath()).fileName(), QStringLiteral("Zeta Club.ksm"));
    EXPECT_EQ(shownEntries(w->dbMenu), (QStringList{"kestrum.ksm", "Zeta Club.ksm *"}));

    // Copied in since the start (as a download or another program puts it).
    makeDatabase(folder + QStringLiteral("/alpha.ksm"), 4);
    makeDatabase(folder + QStringLiteral("/Mid.ksm"), 5);
    EXPECT_EQ(shownEntries(w->dbMenu), (QStringList{"alpha.ksm", "kestrum.ksm", "Mid.ksm", "Zeta Club.ksm *"}));

    prompts().clear();
    prompts().answerFile(folder + QStringLiteral("/Mid.ksm"));
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    command("mnuOpenDb");
    settle();
    ASSERT_EQ(valueInSharedDatabase(), 5);
    EXPECT_EQ(shownEntries(w->dbMenu), (QStringList{"alpha.ksm", "kestrum.ksm", "Mid.ksm *", "Zeta Club.ksm"}));

    // A file gone from the folder leaves the menu.
    QFile::remove(folder + QStringLiteral("/alpha.ksm"));
    EXPECT_EQ(shownEntries(w->dbMenu), (QStringList{"kestrum.ksm", "Mid.ksm *", "Zeta Club.ksm"}));
}

namespace {
// Every warning or error Qt reports while one of these lives.
class QtWarningLog {
public:
    QtWarningLog() {
        lines().clear();
        m_previous = qInstallMessageHandler(&QtWarningLog::take);
    }
    ~QtWarningLog() { qInstallMessageHandler(m_previous); }
    QtWarningLog(const QtWarningLog&) = delete;
    QtWarningLog& operator=(const QtWarningLog&) = delete;
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) lines() << text;
    }
    QtMessageHandler m_previous = nullptr;
};
} // namespace

// Windows that read the database are open when the user switches to another
// file and back: each switch closes them, and nothing of theirs is left on
// the connection that goes (Qt would say the connection "is still in use").
TEST_F(MainCommandsTest, SwitchingDatabasesLeavesNoQueryOnTheOldConnection) {
    const QString folder = DatabaseFolder();
    makeDatabase(folder + QStringLiteral("/b.ksm"), 2);
    w->FillDatabasesMenu();
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    QtWarningLog warnings;
    for (const char* file : {"b.ksm", "kestrum.ksm", "b.ksm"}) {
        SCOPED_TRACE(file);
        for (const char* item : {"mnuSubAdd", "Matchlog2", "M1_2", "mnuAveDetail", "Legs1", "mnuAve", "mnuSave"})
            command(item);
        ASSERT_GE(w->mdiArea()->subWindowList().size(), 5);
        chooseDatabase(QString::fromLatin1(file));
        EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(w->stPanels[1]->text(), folder + QLatin1Char('/') + QString::fromLatin1(file));
        settle();
    }
    EXPECT_EQ(valueInSharedDatabase(), 2);
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainCommandsTest, NewDatabaseOffersTheCreatedFile) {
    const QString file = tempPath(QStringLiteral("fresh.ksm"));
    prompts().answerFile(file);
    prompts().onMessage = [](const ksm::PromptRecord& r) {
        return r.text == QLatin1String("Create a new blank database ?") || r.text.contains("has been created") ? 0 : -2;
    };
    command("mnuCreateDb");
    EXPECT_EQ(prompts().texts().first(),
              QStringLiteral("IF ANSWERING YES TO SET THE NEW DATABASE AS ACTIVE, ALL OPEN WINDOWS WILL BE CLOSED !"));
    EXPECT_EQ(sharedPath(), file);
    EXPECT_EQ(w->stPanels[1]->text(), file);

    // No: nothing is made.
    prompts().clear();
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.contains("blank database") ? 1 : -2; };
    command("mnuCreateDb");
    EXPECT_EQ(prompts().records().size(), 2);
    EXPECT_EQ(sharedPath(), file);
}

TEST_F(MainCommandsTest, BackupNamesTheArchiveByTheClockAndReconnects) {
    const QString dir = tempPath(QStringLiteral("D"));
    QDir().mkpath(dir);
    const QString db = dir + QStringLiteral("/db.ksm");
    makeDatabase(db, 9);
    ASSERT_TRUE(w->OpenDatabaseFile(db, true));
    SetCurrentDateTimeForTests(QDateTime(QDate(2009, 1, 5), QTime(14, 3, 9)));
    const QString archive = dir + QStringLiteral("/BACKUP20090105140309.zip");
    EXPECT_EQ(TfrmMDImain::BackupArchiveName(db, CurrentDateTime()), archive);

    // Refused while a child window is open.
    QMdiSubWindow* child = addPlainChild(*w);
    prompts().clear();
    command("mnuBackup");
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Backup aborted. All open windows in Ksm must be closed !")});
    EXPECT_FALSE(QFile::exists(archive));
    child->close();
    settle();

    prompts().clear();
    command("mnuBackup");
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("Database ") + db + QStringLiteral(" backed up to file ") + archive});
    EXPECT_TRUE(SharedDb().isOpen());
    EXPECT_EQ(valueInSharedDatabase(), 9);
    TKsmZip zip;
    zip.SetArchiveName(archive);
    const QString out = tempPath(QStringLiteral("out"));
    QDir().mkpath(out);
    QStringList written;
    ASSERT_TRUE(zip.ExtractFiles(QStringLiteral("*.ksm"), out, &written));
    EXPECT_EQ(written.size(), 1);
    EXPECT_TRUE(IsMaskedDatabase(out + QStringLiteral("/db.ksm")));
    {
        KsmConnection c(QStringLiteral("copy"));
        ASSERT_TRUE(c.open(out + QStringLiteral("/db.ksm")));
        EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("SELECT a FROM t")).toInt(), 9);
    }

    // An archive that cannot be written: the failure, and still connected.
    SetCurrentDateTimeForTests(QDateTime(QDate(2009, 1, 5), QTime(14, 3, 10)));
    QDir().mkpath(dir + QStringLiteral("/BACKUP20090105140310.zip"));  // a folder in its way
    prompts().clear();
    command("mnuBackup");
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records().first().icon, ksm::BoxIcon::Error);
    EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("backed up")));
    EXPECT_TRUE(SharedDb().isOpen());
    EXPECT_EQ(valueInSharedDatabase(), 9);
}

TEST_F(MainCommandsTest, ImportChecksTheChosenFile) {
    const QString current = CurrentDatabaseFile();
    const QFileInfo info(current);
    // The current database by another spelling and through a link.
    const QString dotted = info.absolutePath() + QStringLiteral("/../") + info.dir().dirName() +
                           QLatin1Char('/') + info.fileName();
    const QString link = tempPath(QStringLiteral("link.ksm"));
    ASSERT_TRUE(QFile::link(current, link));
    for (const QString& path : {current, dotted, link}) {
        prompts().clear();
        EXPECT_FALSE(w->ImportMatch(path)) << path.toStdString();
        EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Error: Source and destination is the same !")});
    }

    // A database without Matchlog: refused and never written.
    const QString plain = tempPath(QStringLiteral("plain.ksm"));
    makeDatabase(plain, 1);
    const QByteArray before = ReadFileBytes(plain);
    prompts().clear();
    EXPECT_FALSE(w->ImportMatch(plain));
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Error: Import aborted. Matchlog not found !")});
    EXPECT_EQ(ReadFileBytes(plain), before);
    EXPECT_FALSE(QFile::exists(DatabaseLockPath(plain)));

    // One with Matchlog passes, also unchanged.
    const QString logged = tempPath(QStringLiteral("logged.ksm"));
    makeDatabase(logged, 1);
    {
        KsmConnection c(QStringLiteral("log"));
        ASSERT_TRUE(c.open(logged));
        ExecSql(c.database(), QStringLiteral("CREATE TABLE Matchlog (ID INTEGER PRIMARY KEY)"));
    }
    const QByteArray loggedBefore = ReadFileBytes(logged);
    prompts().clear();
    EXPECT_TRUE(w->ImportMatch(logged));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(ReadFileBytes(logged), loggedBefore);

    // The dialog's title; a cancelled dialog does nothing.
    prompts().clear();
    EXPECT_FALSE(w->ImportMatch());
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records().first().file.caption, QStringLiteral("Open database to import from..."));
}

TEST_F(MainCommandsTest, ToolsImportMatchReachesTheImportWindow) {
    const QString logged = tempPath(QStringLiteral("other.ksm"));
    makeDatabase(logged, 1);
    {
        KsmConnection c(QStringLiteral("log"));
        ASSERT_TRUE(c.open(logged));
        ExecSql(c.database(), QStringLiteral("CREATE TABLE Matchlog (ID INTEGER PRIMARY KEY)"));
    }
    QAction* item = w->MenuItem(QStringLiteral("mnuImport"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    prompts().clear();
    prompts().answerFile(logged);
    drive::Trigger(item);
    ASSERT_EQ(prompts().records().size(), 1);  // the file dialog, and no error
    EXPECT_EQ(prompts().records().first().kind, ksm::PromptRecord::File);
    int windows = 0;
    for (QMdiSubWindow* s : w->mdiArea()->subWindowList())
        if (dynamic_cast<TfrmImpMatch*>(s)) ++windows;
    EXPECT_EQ(windows, 1);
}

// A file that is no database, picked by a person who renamed a picture:
// the box says what it is (not an engine's word about parameters), and the
// file stays as it was. A named pipe was said not to exist; it is named for
// what it is, and never opened (it would wait for a writer).
TEST_F(MainCommandsTest, ToolsImportMatchOfAFileThatIsNoDatabaseSaysWhatItIs) {
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    const QString png = tempPath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(png));
    const QString photo = tempPath(QStringLiteral("photo.ksm"));
    ASSERT_TRUE(QFile::rename(png, photo));
    const QString pipe = tempPath(QStringLiteral("pipe.ksm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    struct Case {
        const char* what;
        QString file;
        QString says;
    };
    const Case cases[] = {
        {"a renamed picture", photo, QStringLiteral("is not a database")},
        {"a named pipe", pipe, QStringLiteral("%1 is a named pipe, not a database file.").arg(pipe)},
    };
    QAction* item = w->MenuItem(QStringLiteral("mnuImport"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = QFileInfo(c.file).isFile() ? ReadFileBytes(c.file) : QByteArray();
        prompts().clear();
        prompts().answerFile(c.file);
        drive::Trigger(item);
        ASSERT_EQ(prompts().records().size(), 2);  // the file dialog and one error
        EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
        const QString text = prompts().lastText();
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("does not exist"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Parameter"), Qt::CaseInsensitive)) << text.toStdString();
        if (!before.isEmpty()) {
            EXPECT_EQ(ReadFileBytes(c.file), before);
        }
        EXPECT_FALSE(QFile::exists(DatabaseLockPath(c.file)));
        for (QMdiSubWindow* s : w->mdiArea()->subWindowList()) EXPECT_EQ(dynamic_cast<TfrmImpMatch*>(s), nullptr);
    }
}

TEST_F(MainCommandsTest, InfoCheckAndRegister) {
    drive::Trigger(w->MenuItem(QStringLiteral("mnuDbInfo")));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Current database: %1").arg(CurrentDatabaseFile()));
    EXPECT_TRUE(w->RegisterIsEmpty());
    SeedPlayer(SharedDb(), {.FirstName = "A"});
    EXPECT_FALSE(w->RegisterIsEmpty());

    prompts().clear();
    prompts().answerButton(1);  // Cancel
    command("mnuCheck");
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records().first().buttons, (QStringList{QStringLiteral("Continue"), QStringLiteral("Cancel")}));
}

TEST_F(MainCommandsTest, CheckTellsTheCountOnceAndARefusedRunStoresNothing) {
    // A singles match with a stored leg (no visits, so none of any class)
    // and no statistics rows.
    const QSqlDatabase db = SharedDb();
    ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, MatchType) VALUES (40, ?)"), {mtSingles});
    for (int side : {0, 1})
        ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPointsLeft, "
                                   "FTons, FTonPlus, FMaximums) VALUES (40, 1, ?, ?, ?, 0, 0, 0)"),
                {side, side + 1, side == 0 ? 0 : 40});
    const auto statsRows = [&db] { return ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SingleStats"), {}, 0).toInt(); };
    // The second row is refused: the run stores neither and one box says why.
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse_stats BEFORE INSERT ON SingleStats WHEN NEW.PlayerId = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    prompts().clear();
    prompts().answerButton(0);  // Continue
    command("mnuCheck");
    ASSERT_EQ(prompts().records().size(), 2) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().contains(QLatin1String("refused by test"))) << prompts().lastText().toStdString();
    EXPECT_EQ(statsRows(), 0);

    ExecSql(db, QStringLiteral("DROP TRIGGER refuse_stats"));
    prompts().clear();
    prompts().answerButton(0);
    command("mnuCheck");
    EXPECT_EQ(prompts().texts(), (QStringList{prompts().texts().value(0),
                                              QStringLiteral("1 match added to the single match stats")}));
    EXPECT_EQ(statsRows(), 2);
}

TEST_F(MainCommandsTest, RebuildAsksRunsAndIsRefusedWhileAMatchIsScored) {
    const auto negativeRows = [] {
        return ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE Deror < 0"), {}, 0).toInt();
    };
    ExecSql(SharedDb(), QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror) VALUES (1, 1, 5, -3)"));

    prompts().answerButton(1);  // Cancel
    drive::Trigger(w->MenuItem(QStringLiteral("mnuRebuild")));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records().first().buttons, (QStringList{QStringLiteral("Rebuild"), QStringLiteral("Cancel")}));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Rebuild all stats in database ?\r\nWARNING: This process may "
                                                   "take a couple of minutes to complete !"));
    EXPECT_EQ(negativeRows(), 1);

    prompts().clear();
    prompts().answerButton(0);  // Rebuild
    command("mnuRebuild");
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Stats successfully rebuilt !"));
    EXPECT_EQ(negativeRows(), 0);
    ASSERT_NE(w->pBar, nullptr);
    EXPECT_FALSE(w->pBar->isVisible());
    EXPECT_TRUE(w->isEnabled());

    // A pairs match whose checkout is refused is named once, with the
    // reason, after the run; the rest is rebuilt.
    ExecSql(SharedDb(), QStringLiteral("INSERT INTO Matchlog (ID, MatchType, Title) VALUES (41, ?, 'Left v Right')"),
            {mtDoubles});
    ExecSql(SharedDb(), QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPointsLeft) "
                                       "VALUES (41, 1, 0, 7, 0), (41, 1, 1, 8, 40)"));
    ExecSql(SharedDb(), QStringLiteral("CREATE TRIGGER refuse_stats BEFORE INSERT ON DartsOut WHEN NEW.MatchId = 41 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    ExecSql(SharedDb(), QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror) VALUES (1, 1, 5, -3)"));
    prompts().clear();
    prompts().answerButton(0);
    command("mnuRebuild");
    ASSERT_EQ(prompts().records().size(), 2) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    // Named as the match log shows it: its number there and its title.
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("Stats rebuilt, except the match No 1 of the match log, "
                                                               "left as it was !\r\n\r\nNo 1, Left v Right: ")))
        << prompts().lastText().toStdString();
    EXPECT_TRUE(prompts().lastText().contains(QLatin1String("refused by test")));
    EXPECT_EQ(negativeRows(), 0);
    EXPECT_FALSE(w->pBar->isVisible());
    EXPECT_TRUE(w->isEnabled());
    ExecSql(SharedDb(), QStringLiteral("DROP TRIGGER refuse_stats"));

    // With a match being scored nothing is asked and nothing changes.
    ksmtest::SkipRecordsRulesCheck("a statistics row of negative darts and a match whose rebuild was refused, which the "
                                   "refused run must leave as they were");
    ExecSql(SharedDb(), QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror) VALUES (1, 1, 5, -3)"));
    addChild<RecordingScorer>(QStringLiteral("TfrmScore"));
    prompts().clear();
    command("mnuRebuild");
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Rebuild aborted. All match windows in Ksm must be closed !")});
    EXPECT_EQ(negativeRows(), 1);
}

// ---- recent databases ------------------------------------------------------------------------

namespace {
QStringList entryTexts(const THistoryList& h) {
    QStringList out;
    for (int i = 0; i < h.ItemCount(); ++i) out << h.EntryAction(i)->text();
    return out;
}
} // namespace

TEST_F(MainCommandsTest, RecentDatabasesFollowOpensAndAreSavedAtTheEnd) {
    const QString folder = DatabaseFolder();
    const QString a = folder + QStringLiteral("/a.ksm"), b = folder + QStringLiteral("/b.ksm");
    makeDatabase(a, 1);
    makeDatabase(b, 2);
    THistoryList& h = *w->hstDb;
    EXPECT_EQ(h.ItemCount(), 0);
    EXPECT_EQ(w->mnuFile->actions().constLast(), w->mnuClose);

    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    w->ConfirmOpenDatabase(a);
    w->ConfirmOpenDatabase(b);
    // The first entry comes below Exit after the heading separator.
    const QList<QAction*> items = w->mnuFile->actions();
    const qsizetype exitAt = items.indexOf(w->mnuClose);
    ASSERT_EQ(items.size(), exitAt + 4);
    EXPECT_TRUE(items[exitAt + 1]->isSeparator());
    EXPECT_EQ(items[exitAt + 1]->statusTip(), QStringLiteral("Database history"));
    EXPECT_EQ(entryTexts(h), (QStringList{"b.ksm", "a.ksm"}));

    // A file that fails to open is not listed.
    const QString bad = folder + QStringLiteral("/bad.ksm");
    WriteFileBytes(bad, QByteArray(2000, 'z'));
    w->ConfirmOpenDatabase(bad);
    EXPECT_EQ(h.Paths(), (QStringList{b, a}));

    // A click asks, switches and leaves the order alone.
    prompts().clear();
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open ") ? 0 : -2; };
    addPlainChild(*w);
    drive::Trigger(h.EntryAction(1));
    settle();
    EXPECT_EQ(prompts().texts().first(), QStringLiteral("Open %1 ?\nALL OPEN WINDOWS WILL BE CLOSED !!").arg(a));
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(valueInSharedDatabase(), 1);
    EXPECT_EQ(w->stPanels[1]->text(), a);
    EXPECT_EQ(h.Paths(), (QStringList{b, a}));

    // Cancel says so and keeps the database.
    prompts().clear();
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open ") ? 1 : -2; };
    drive::Trigger(h.EntryAction(0));
    EXPECT_EQ(prompts().texts().last(), QStringLiteral("Operation cancelled !"));
    EXPECT_EQ(valueInSharedDatabase(), 1);

    // The next window reads what this one saved as it ended.
    w.reset();
    settle();
    QFile::remove(a);
    w = start();
    EXPECT_EQ(w->hstDb->Paths(), QStringList{b});
    ksm::SettingsFile s(QStringLiteral("Deror"));
    EXPECT_EQ(s.readString(QStringLiteral("MRUList"), QStringLiteral("File1")), a);
}

TEST_F(MainCommandsTest, CommandLineAndNewDatabasesEnterTheRecentList) {
    const QString named = tempPath(QStringLiteral("named.ksm"));
    makeDatabase(named, 3);
    w.reset();
    settle();
    w = start({named});
    ASSERT_FALSE(w->startFailed());
    EXPECT_EQ(w->hstDb->Paths(), QStringList{named});

    const QString fresh = tempPath(QStringLiteral("fresh.ksm"));
    prompts().clear();
    prompts().answerFile(fresh);
    prompts().onMessage = [](const ksm::PromptRecord& r) {
        return r.text == QLatin1String("Create a new blank database ?") || r.text.contains("has been created") ? 0 : -2;
    };
    command("mnuCreateDb");
    EXPECT_EQ(w->hstDb->Paths(), (QStringList{fresh, named}));
}

// ---- appearance ------------------------------------------------------------------------------

TEST_F(MainCommandsTest, TheClientAreaTakesTheStoredColourOnRecolor) {
    const QColor info = ColorFromTColor(0x80000018u);
    EXPECT_EQ(w->WindowColour, info);
    EXPECT_EQ(w->mdiArea()->background().color(), info);
    EXPECT_EQ(w->mnuMain.SeparatorColor, QColor(250, 192, 86));
    RegInt(false, QStringLiteral("Colours"), QStringLiteral("clM9"), 0x00FF00);
    RegInt(false, QStringLiteral("Colours"), QStringLiteral("clM2"), 0x0000FF);
    EXPECT_EQ(w->mdiArea()->background().color(), info);  // nothing until the notice
    ksm::SendMessage(w->handle(), KM_RECOLOR, 0, 0);
    EXPECT_EQ(w->mdiArea()->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(w->mnuMain.SeparatorColor, QColor(255, 0, 0));
}

TEST_F(MainCommandsTest, BackgroundLinksRunTheirCommands) {
    int runs = 0;
    QAction* newMatch = w->MenuItem(QStringLiteral("M1_1"));
    newMatch->setEnabled(true);
    QObject::connect(newMatch, &QAction::triggered, w.get(), [&runs] { ++runs; });
    QTest::mouseClick(w->mdiArea()->viewport(), Qt::LeftButton, {}, QPoint(50, 26));
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(w->mdiArea()->viewport(), Qt::LeftButton, {}, QPoint(101, 20));
    EXPECT_EQ(runs, 1);
}

TEST_F(MainCommandsTest, MenuTextsAreExportedWithoutTheRecentDatabases) {
    const QString db = DatabaseFolder() + QStringLiteral("/a.ksm");
    makeDatabase(db, 1);
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    w->ConfirmOpenDatabase(db);
    ASSERT_EQ(w->hstDb->ItemCount(), 1);
    w->MenuItem(QStringLiteral("Legs1"))->setStatusTip(QStringLiteral("All legs, in database\r\nsorted from lowest to highest"));
    QTest::mouseDClick(w->mdiArea()->viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    const QString ini = QString::fromUtf8(ReadFileBytes(ProgramDir() + QStringLiteral("lang.ini")));
    EXPECT_TRUE(ini.contains(QStringLiteral("\nLegs1=Legs\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("\nLegs1=All legs, in database<br>sorted from lowest to highest\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("\nmnuClose=Exit\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("[Menu]\nmnuFile=File\n")));
    EXPECT_FALSE(ini.contains(QStringLiteral("a.ksm")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Database history")));
}

TEST_F(MainCommandsTest, CurrentMatchStatisticsShowsTheActiveMatchOnTheBoard) {
    QStringList boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b.blPlayers + QLatin1Char('|') + b.labLegs; });
    EXPECT_FALSE(w->mnuShowstats->isEnabled());
    RecordingX01* a = addX01();
    RecordingX01* b = addX01();
    EXPECT_TRUE(w->mnuShowstats->isEnabled());
    a->labPlayerL->SetCaption(QStringLiteral("Ann"));
    a->labPlayerR->SetCaption(QStringLiteral("Bob"));
    b->labPlayerL->SetCaption(QStringLiteral("Cy"));
    b->labPlayerR->SetCaption(QStringLiteral("Di"));
    b->txtVlegs->SetCaption(QStringLiteral("3"));
    b->txtHlegs->SetCaption(QStringLiteral("1"));
    w->mdiArea()->setActiveSubWindow(b);
    drive::Trigger(w->mnuShowstats);
    w->mdiArea()->setActiveSubWindow(a);
    drive::Trigger(w->mnuShowstats);
    // A child that is no X01 window: nothing.
    addPlainChild(*w);
    drive::Trigger(w->mnuShowstats);
    SetMatchEndBoardShow({});
    EXPECT_EQ(boards, (QStringList{QStringLiteral("CY * DI|3-1"), QStringLiteral("ANN * BOB|0-0")}));
    EXPECT_TRUE(prompts().texts().isEmpty());
}

// A database opened from the Databases menu or the recent list: the window
// was painted only once the open's bar showed, and the question just
// answered stood frozen over it for seconds on a large file. The window is
// painted as the question goes, before the open begins.
TEST_F(MainCommandsTest, TheWindowIsPaintedAsTheQuestionOfAnOpenIsAnswered) {
    const QString folder = DatabaseFolder();
    const QString a = folder + QStringLiteral("/a.ksm"), b = folder + QStringLiteral("/b.ksm");
    makeDatabase(a, 1);
    makeDatabase(b, 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open ") ? 0 : -2; };
    w->ConfirmOpenDatabase(a);
    w->ConfirmOpenDatabase(b);
    // Paints of the window after the question and before the switch.
    struct Paints : QObject {
        QWidget* area = nullptr;
        QString before;
        int beforeOpen = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o == area && SharedConnection() && SharedConnection()->path() == before)
                ++beforeOpen;
            return false;
        }
    } paints;
    paints.area = w.get();
    struct Road {
        const char* what;
        QString file;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"the Databases menu", a, [&] { w->FillDatabasesMenu(); chooseDatabase(QStringLiteral("a.ksm")); }},
        {"the recent list", b,
         [&] { drive::Trigger(w->hstDb->EntryAction(static_cast<int>(w->hstDb->Paths().indexOf(b)))); }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        paints.before = SharedConnection()->path();
        paints.beforeOpen = 0;
        // What stood on the window before the question is painted anew.
        prompts().onMessage = [&](const ksm::PromptRecord& m) {
            if (m.text.startsWith("Open ")) {
                settle();
                paints.beforeOpen = 0;
                qApp->installEventFilter(&paints);
                return 0;
            }
            return -2;
        };
        r.open();
        qApp->removeEventFilter(&paints);
        ASSERT_EQ(sharedPath(), r.file) << prompts().lastText().toStdString();
        EXPECT_GE(paints.beforeOpen, 1) << "the answered question stood on the window until the open's bar";
    }
    prompts().onMessage = nullptr;
}

// The first open of a large file made elsewhere makes its indexes: seconds
// with the wait cursor alone, nothing painted (the question just answered
// stood frozen on the window). A bar shows once the open has run a step, and
// the program is painted along it (File > Open, as the user opens it).
TEST_F(MainCommandsTest, TheFirstOpenOfALargeFileShowsItsBarFromItsFirstSteps) {
    const QString file = tempPath(QStringLiteral("national.ksm"));
    makeKestrumDatabase(file);
    {
        KsmConnection c(QStringLiteral("made elsewhere"));
        ASSERT_TRUE(c.open(file));
        // Another program's file: the ordinary page size, the legs without
        // the program's indexes.
        ExecSql(c.database(), QStringLiteral("PRAGMA page_size=4096"));
        ExecSql(c.database(), QStringLiteral("VACUUM"));
        for (const char* index : {"IdxSavedLegsMatchLeg", "IdxSavedLegsMatchSide", "IdxSavedLegsPlayerGame"})
            ExecSql(c.database(), QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
        ExecSql(c.database(),
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150000) "
                               "INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FTotalInLeg, FDartsUsed, "
                               "FPlayerId, FMatchType, FGameType, FSetsWon, FBestOfSets) "
                               "SELECT (i * 7919) % 100003, i % 13, i % 2, i % 501, i % 30, (i * 31) % 5003, i % 5, "
                               "i % 3, i % 4, 5 FROM n"));
    }
    // The bar's paints, with when each came.
    struct BarPaints : QObject {
        QElapsedTimer clock;
        QList<qint64> at;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && qobject_cast<QProgressBar*>(o)) at << clock.elapsed();
            return false;
        }
    } paints;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    prompts().answerFile(file);
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.startsWith("Open database") ? 0 : -2; };
    paints.clock.start();
    qApp->installEventFilter(&paints);
    command("mnuOpenDb");
    const qint64 opened = paints.clock.elapsed();
    qApp->removeEventFilter(&paints);
    ASSERT_EQ(sharedPath(), file) << prompts().lastText().toStdString();
    EXPECT_TRUE(ScalarSql(SharedDb(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                                     "'IdxSavedLegsPlayerGame'"))
                    .toInt() == 1);
    ASSERT_GE(paints.at.size(), 2) << "the open took " << opened << " ms with no bar";
    EXPECT_LT(paints.at.first(), 1000) << "the bar came late";
    qint64 longest = 0;
    for (int i = 1; i < paints.at.size(); ++i) longest = std::max(longest, paints.at[i] - paints.at[i - 1]);
    // Inside one statement the engine's ticks come as it works: on a busy
    // machine a sort's merge can hold them for a while.
    EXPECT_LT(longest, 2000) << "the bar stood unpainted";
    const QProgressBar* bar = w->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "the bar goes when the open is done";
}
