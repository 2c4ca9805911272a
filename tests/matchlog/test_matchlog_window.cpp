// The match log window driven offscreen through its grid, its "+" menu,
// its keys and its tool bar: loading and counting, averages, the filter,
// delete, rename, the row menu, the exports, the A and B command, dragging
// a row, and the lists under the grid.

#include "support/KsmLocaleScope.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "support/KsmPrintedRows.h"

#include "controls/KsmGridView.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/stats/drtAverages.h"
#include "excelexport/XlsxReadBack.h"
#include "match/KmMessages.h"
#include "match/KsmMatchController.h"
#include "match/ScGridRules.h"
#include "match/ui/KsmScoringWindow.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmMessages.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "records/ui/drtDetails.h"
#include "records/ui/drtEdit.h"
#include "records/ui/drtMatchLog.h"
#include "records/MatchLog_Rules.h"
#include "records/ui/drtShow.h"
#include "reports/ui/drtPreview.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"
#include "tournament/ui/drtDraw.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// The main window's handle, for the scoring windows' parent.
class FakeMainWindow : public ksm::MessageTarget {
public:
    // Stands in for the main window with a handle and a class name; messages sent to it are
    // dropped.
    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    void dispatchMessage(ksm::WindowMessage&) override {}
};

// An X01 scoring window of the main window playing match `matchId`.
class FakeX01Window : public ksm::MessageTarget, public KsmScoringWindow {
public:
    // Parent, tag and match id together make this a scoring window of one match: the test of a
    // live match creates two that differ in the id alone.
    FakeX01Window(ksm::WindowHandle parent, int matchId) {
        setParentWindow(parent);
        setWindowTag(KM_TAG_X01);
        left.MatchId = matchId;
    }
    QString windowClassName() const override { return QStringLiteral("TfrmMain"); }
    void dispatchMessage(ksm::WindowMessage&) override {}
    KsmMatchController& ScoringMatch() override { return match; }
    void SetTurn(int, bool) override {}
    // left and right are declared before match because members are built in this order, and the
    // controller is given both when it is made.
    TScoreGridRules left, right;
    KsmMatchController match{left, right};
};

// Opens the log in an MDI area over the test database and catches what would leave the program:
// files handed to the desktop land in opened, a started drag in dragged. Tests open the window
// through open(), which sets log, and count(), column() and pressKey() then work on that window.
class MatchLogWindowTest : public KsmReportMatchTest {
protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        // QDesktopServices hands file links to this object's "open" slot, so a test can see what
        // would have been opened and no other program starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 800);
        area->show();
        // Takes the place of the real drag, which would wait for a drop that does not come in a
        // test. The fixture takes ownership of the data.
        TfrmMatchLog::DragRunner = [this](QWidget*, QMimeData* data) { dragged.reset(data); };
    }
    void TearDown() override {
        // The hook is static and its function holds this fixture, so it must be cleared before the
        // fixture goes. The windows then go with the area while the base class is still set up.
        TfrmMatchLog::DragRunner = nullptr;
        area.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        KsmReportMatchTest::TearDown();
    }
    // The long form, for tests that need an exact time. Its last three arguments are match type,
    // player type, game type, which is not the order of the short form below.
    int addMatch(const QString& title, const QDateTime& when, int matchType = 0, int playerType = 0,
                 int gameType = 0) {
        return AddMatchLog(title, matchType, 501, when, playerType, gameType);
    }
    // The short form: noon of a day in January 2024, then game type, player type and match type.
    // addMatch(title, 4, 3, 0, 2) is thus 4 January, game type 3, player type 0, match type 2. A
    // higher day puts the match higher in the list.
    int addMatch(const QString& title, int day, int gameType = 0, int playerType = 0, int matchType = 0) {
        return addMatch(title, QDateTime(QDate(2024, 1, day), QTime(12, 0)), matchType, playerType, gameType);
    }
    // A leg of a side's totals alone: no visits, so none of any class.
    void addLeg(int matchId, int side, int points, int darts) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FScoreside, FTotalInLeg, FDartsUsed, FLegNum, FTons, "
                               "FTonPlus, FMaximums) VALUES (?, ?, ?, ?, 1, 0, 0, 0)"),
                {matchId, side, points, darts});
    }
    // The window is kept when closed, so the reference stays valid after close(). Opening again
    // points log to the newer window.
    TfrmMatchLog& open() {
        TfrmMatchLog* w = ShowMatchLog(area.get());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        log = w;
        return *w;
    }
    // The text of the count label, not a database count; it hides the base class's count, which
    // rows() reaches by its full name.
    QString count() const { return log->stCount->text(); }
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < log->Grid.RowCount(); ++r) texts << log->Grid.Text(r, c);
        return texts;
    }
    // The key goes to the grid, so these tests also show that the log's keys work while the grid
    // has the focus.
    void pressKey(int key) { QTest::keyClick(log->strGrid, Qt::Key(key)); }
    template <class T>
    QList<T*> windowsOf() const {
        // Finds windows that are MDI subwindows themselves. One that sits inside a plain subwindow
        // must be looked for through widget(), as the viewers are.
        QList<T*> found;
        for (QMdiSubWindow* s : area->subWindowList())
            if (auto* w = dynamic_cast<T*>(s)) found << w;
        return found;
    }
    int rows(const QString& sql, int id) { return KsmCompetitionDbTest::count(sql, {id}); }
    // The left button pressed at `at` on the grid and the mouse moved 10 pixels.
    static void pressAndMove(TfrmMatchLog& w, const QPoint& at) {
        // The events go to the viewport, where Qt's item views take their mouse input. A move
        // names no button of its own and the held one in the list of buttons; 10 pixels is Qt's
        // default distance for starting a drag. No release is sent.
        QWidget* port = w.strGrid->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(port, &press);
        const QPoint to = at + QPoint(10, 0);
        QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(port, &move);
    }

    OpenedFiles opened;
    std::unique_ptr<QMdiArea> area;
    // Set by open() and not owned here; the helpers above read through it, so a test must call
    // open() first.
    TfrmMatchLog* log = nullptr;
    std::unique_ptr<QMimeData> dragged;
};

// An empty log still has one blank row, so the row count cannot tell empty from one match. The
// count label does, and the "+" button is missing on the blank row.
TEST_F(MatchLogWindowTest, CountsTheMatchesItLists) {
    TfrmMatchLog& w = open();
    EXPECT_EQ(w.Grid.RowCount(), 1);
    EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colTitle), QString());
    EXPECT_FALSE(w.Grid.HasButton(0, TfrmMatchLog::colMenu));
    EXPECT_EQ(count(), QStringLiteral("0 Match in log"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Match & tournament log"));
    EXPECT_EQ(w.minimumSize(), QSize(600, 300));

    addMatch(QStringLiteral("First"), 1);
    // The tool bar button and F5 both read the log again; a match stored meanwhile does not show
    // up before one of them is used.
    w.AdvToolBarButton5->click();
    EXPECT_EQ(count(), QStringLiteral("1 Match in log"));
    addMatch(QStringLiteral("Second"), 2);
    pressKey(Qt::Key_F5);
    EXPECT_EQ(count(), QStringLiteral("2 Matches in log"));
    // Newest first, numbered from 1, each with its "+" button and hidden id.
    EXPECT_EQ(column(TfrmMatchLog::colTitle), (QStringList{"Second", "First"}));
    EXPECT_EQ(column(TfrmMatchLog::colNo), (QStringList{"1", "2"}));
    EXPECT_EQ(w.Grid.ButtonCaption(0, TfrmMatchLog::colMenu), QStringLiteral("+"));
    // The hidden column is what a click on the Date header sorts by, so it has to be in the grid
    // although nobody sees it.
    EXPECT_TRUE(w.Grid.IsColumnHidden(TfrmMatchLog::colDateKey));
    // Odd rows light yellow, even rows white.
    EXPECT_EQ(w.Grid.index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xE9, 0xA3));
    EXPECT_EQ(w.Grid.index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

// A log that cannot be read (a damaged file) showed "0 Match in log" under
// its error box, as if the log were empty. The error is shown and no count;
// once the log reads again, the count is back.
TEST_F(MatchLogWindowTest, ALogThatCannotBeReadShowsItsErrorAndNoCount) {
    addMatch(QStringLiteral("First"), 1);
    // Renaming the column makes the read fail while the match itself stays stored, so the same log
    // can be mended and read again below.
    ExecSql(db, QStringLiteral("ALTER TABLE Matchlog RENAME COLUMN Title TO Damaged"));
    // Cleared right before the window opens, so the single record counted next is the one raised
    // by the load.
    prompts().clear();
    open();
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
    // Empty, and not "0 Match in log": a failed read must not look like an empty log.
    EXPECT_EQ(count(), QString());
    ExecSql(db, QStringLiteral("ALTER TABLE Matchlog RENAME COLUMN Damaged TO Title"));
    pressKey(Qt::Key_F5);
    EXPECT_EQ(count(), QStringLiteral("1 Match in log"));
}

// Opened from the main window: the log is shown before its rows are read
// and its bar moves while they are, then rests at 0 under the whole list.
TEST_F(MatchLogWindowTest, TheLogIsShownAndItsBarMovesWhileItsRowsAreRead) {
    // Twenty matches with legs on both sides give the read enough steps for the bar to move.
    for (int d = 1; d <= 20; ++d) {
        const int id = addMatch(QStringLiteral("Match %1").arg(d), d);
        addLeg(id, 0, 501, 18);
        addLeg(id, 1, 400, 18);
    }
    // With no time between steps, the bar is moved however fast the read is. The guard restores
    // the usual interval even when an assertion leaves the test early.
    TKsmProgressSteps::SetStepMs(0);
    const auto restore = qScopeGuard([] { TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs); });
    std::vector<int> values;
    bool shownWhileRead = true;
    // The connection also serves as the sign that the window has been found; a later show event
    // then leaves it alone.
    QMetaObject::Connection watch;
    // The log's bar is made with the window: watched from its showing on.
    struct ShowWatch : QObject {
        std::function<void(QObject*)> shown;
        // Sees the events of every object while it is installed on the application, and returns
        // false so that they go on to their receivers.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show) shown(o);
            return false;
        }
    } showWatch;
    showWatch.shown = [&](QObject* o) {
        auto* w = dynamic_cast<TfrmMatchLog*>(o);
        if (!w || watch) return;
        // The window is the context of the connection, so the link ends with it and the function
        // cannot run on a dead window.
        watch = QObject::connect(w->stProgress, &QProgressBar::valueChanged, w, [&values, &shownWhileRead, w](int v) {
            values.push_back(v);
            if (!w->isVisible()) shownWhileRead = false;
        });
    };
    // Must be in place before open(), because the rows are read within that call. It is removed
    // right after, as the filter is a local object.
    qApp->installEventFilter(&showWatch);
    TfrmMatchLog& w = open();
    qApp->removeEventFilter(&showWatch);
    // Without this check a window that was not caught would leave the list empty and
    // shownWhileRead true, which says nothing.
    ASSERT_TRUE(watch);
    EXPECT_TRUE(shownWhileRead);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0; }));
    EXPECT_EQ(w.stProgress->value(), 0);
    EXPECT_EQ(count(), QStringLiteral("20 Matches in log"));
    EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colTitle), QStringLiteral("Match 20"));
}

// A match needs legs on both sides for averages: the one without legs and the one with a single
// side both show zeros. The texts follow the default locale, so German shows "27,83" and English
// "27.83".
TEST_F(MatchLogWindowTest, AveragesFollowTheSettingAndTheLocale) {
    const int none = addMatch(QStringLiteral("No legs"), 1);
    const int oneSide = addMatch(QStringLiteral("One side"), 2);
    const int both = addMatch(QStringLiteral("Both"), 3);
    addLeg(oneSide, 0, 501, 18);
    addLeg(both, 0, 501, 18);
    addLeg(both, 1, 501, 18);
    (void)none;
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const QString zero = AverageText(0) + QLatin1Char('-') + AverageText(0);
        const QString perDart = AverageText(501.0 / 18) + QLatin1Char('-') + AverageText(501.0 / 18);
        // Three darts average 501 / 18 * 3 = 83.5, against 27.83 for one dart.
        const QString perThree = AverageText(83.5) + QLatin1Char('-') + AverageText(83.5);
        EXPECT_EQ(zero, locale.decimalPoint() == QLatin1String(",") ? "0,00-0,00" : "0.00-0.00");
        // Written before the window opens, since the setting may be left over from the round
        // before, which ends with it switched on.
        RegBool(false, QStringLiteral("Average"), QStringLiteral("Average3"), false);
        TfrmMatchLog& w = open();
        EXPECT_EQ(column(TfrmMatchLog::colAverage), (QStringList{perDart, zero, zero}));
        EXPECT_TRUE(perDart.startsWith(locale.decimalPoint() == QLatin1String(",") ? "27,83" : "27.83"));
        RegBool(false, QStringLiteral("Average"), QStringLiteral("Average3"), true);
        // The setting is changed under an open window, and the averages follow with the next load.
        w.AdvToolBarButton5->click();
        EXPECT_EQ(column(TfrmMatchLog::colAverage)[0], perThree);
        EXPECT_TRUE(perThree.startsWith(locale.decimalPoint() == QLatin1String(",") ? "83,50" : "83.50"));
        w.close();
    }
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

// A log's Date and Average texts are made when something first reads them.
// Whatever reads first in a freshly opened log of more rows than its
// opening measures or paints (a sort by either column, a copy of a cell, a
// reader after the locale changed) meets the texts the log shows for each
// match, in the match's own row, and the status bar its count. The
// averages are in no order of the dates, so that a sort that saw no texts
// would leave rows out of order.
TEST_F(MatchLogWindowTest, EveryRoadReadsTheDatesAndAveragesTheLogShows) {
    // Enough rows that opening the window measures and paints just a part of them; the rest have
    // no texts made until something asks.
    constexpr int kMatches = 1500;
    const KsmLocaleScope english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QHash<QString, QString> dates, averages;
    // One transaction around the 4500 inserts, since SQLite would otherwise commit each one by
    // itself, which is slow.
    ExecSql(db, QStringLiteral("BEGIN"));
    for (int i = 0; i < kMatches; ++i) {
        const QString title = QStringLiteral("Match %1").arg(i);
        const int id = addMatch(title, QDateTime(QDate(2020, 1, 1).addDays(i), QTime(12, i % 60)));
        // Multiplied first and then reduced: match 24 gives 888 and so 988 points, match 25 gives
        // 925 % 900 = 25 and so 125. The points stay between 100 and 999 and rise and fall from
        // day to day.
        const int leftPoints = 100 + i * 37 % 900;  // over 18 darts; the right side 270
        addLeg(id, 0, leftPoints, 18);
        addLeg(id, 1, 270, 18);
        // Read back from the database, so the expected date text is made from what is stored and
        // not from the value passed in.
        const QString stored = ScalarSql(db, QStringLiteral("SELECT TheDate FROM Matchlog WHERE ID=?"), {id}).toString();
        dates.insert(title, MatchLogDateText(stored));
        averages.insert(title, AverageText(AverageOf(leftPoints, 18, AverageFactor())) + QLatin1Char('-') +
                                   AverageText(AverageOf(270, 18, AverageFactor())));
    }
    ExecSql(db, QStringLiteral("COMMIT"));
    // Looks each row up by its title, so it holds in whatever order the grid is sorted. Wrong rows
    // are counted and reported once instead of up to 1500 times.
    const auto expectRowsAsShown = [&](TfrmMatchLog& w) {
        ASSERT_EQ(w.Grid.RowCount(), kMatches);
        int wrong = 0;
        for (int r = 0; r < kMatches; ++r) {
            const QString title = w.Grid.Text(r, TfrmMatchLog::colTitle);
            if (w.Grid.Text(r, TfrmMatchLog::colDate) != dates.value(title) ||
                w.Grid.index(r, TfrmMatchLog::colAverage).data().toString() != averages.value(title))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "rows whose date or average is not their match's";
        EXPECT_EQ(count(), QStringLiteral("%1 Matches in log").arg(kMatches));
    };
    // The column's texts in one direction of the grid's order.
    const auto inOrder = [&](int c) {
        // Counts the neighbours that fall and those that rise, by the grid's own comparison. If
        // one count is 0 the column is sorted; equal neighbours count in neither, and both
        // directions pass.
        const QStringList texts = column(c);
        int up = 0, down = 0;
        for (int r = 1; r < texts.size(); ++r) {
            const int order = TKsmGridModel::CompareValues(texts[r - 1], texts[r]);
            up += order > 0;
            down += order < 0;
        }
        return up == 0 || down == 0;
    };
    struct Road {
        const char* name;
        std::function<void(TfrmMatchLog&)> take;
    };
    // Each road is the first to read the texts of a freshly opened log. The full comparison after
    // it shows that reading some of them this way did not shift or spoil the others.
    const Road roads[] = {
        {"sort by average",
         [&](TfrmMatchLog& w) {
             // Clicked twice, so the sort is tried in both directions; the first click is the one
             // that meets texts not made yet.
             drive::ClickHeader(w.strGrid->horizontalHeader(), TfrmMatchLog::colAverage);
             EXPECT_TRUE(inOrder(TfrmMatchLog::colAverage));
             drive::ClickHeader(w.strGrid->horizontalHeader(), TfrmMatchLog::colAverage);
             EXPECT_TRUE(inOrder(TfrmMatchLog::colAverage));
         }},
        {"sort by date",
         [&](TfrmMatchLog& w) {
             drive::ClickHeader(w.strGrid->horizontalHeader(), TfrmMatchLog::colDate);
             // Checked on the hidden key, because shown dates such as "02/01/2020" do not sort in
             // the order of time.
             EXPECT_TRUE(inOrder(TfrmMatchLog::colDateKey));
         }},
        {"copy",
         [&](TfrmMatchLog& w) {
             // The last row's title clicked, then right to its average and its date.
             const int last = kMatches - 1;
             // The last row is far below what the window painted when it opened. Clicking the
             // title and then going by keys avoids a click on the date, which would ask for a new
             // one.
             drive::ClickCell(w.strGrid, w.Grid.index(last, TfrmMatchLog::colTitle));
             const QString title = w.Grid.Text(last, TfrmMatchLog::colTitle);
             const auto rightTo = [&](int column) {
                 // The number of steps is limited by the number of columns, so a cursor that does
                 // not move ends in the failed check below and not in an endless loop.
                 for (int i = 0; i < TfrmMatchLog::colCount && w.strGrid->currentIndex().column() < column; ++i)
                     drive::Key(w.strGrid, Qt::Key_Right);
                 ASSERT_EQ(w.strGrid->currentIndex(), w.Grid.index(last, column));
             };
             rightTo(TfrmMatchLog::colAverage);
             // Emptied first, so a text from an earlier test cannot pass as the copy.
             QGuiApplication::clipboard()->clear();
             drive::Key(w.strGrid, Qt::Key_C, Qt::ControlModifier);
             EXPECT_EQ(QGuiApplication::clipboard()->text(), averages.value(title));
             rightTo(TfrmMatchLog::colDate);
             drive::Key(w.strGrid, Qt::Key_C, Qt::ControlModifier);
             EXPECT_EQ(QGuiApplication::clipboard()->text(), dates.value(title));
         }},
        {"read after the locale changed",
         // The texts are those of the locale the log was loaded in.
         [&](TfrmMatchLog&) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The last road leaves the default locale at German, so each round starts from the one the
        // expected texts were made in.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        TfrmMatchLog& w = open();
        road.take(w);
        expectRowsAsShown(w);
        w.close();
        // Closing keeps the window alive here, so it is deleted by hand; a window left from the
        // last road would not be freshly opened.
        delete log;
        log = nullptr;
    }
}

// The second match is stored after the window opened, so the titles in the grid tell whether a
// load took place.
TEST_F(MatchLogWindowTest, OnlyLinesFromLadiesSinglesOnReloadAtOnce) {
    addMatch(QStringLiteral("Mens"), 1, 0, 0);
    TfrmMatchLog& w = open();
    addMatch(QStringLiteral("Ladies"), 2, 0, 1);
    for (int line : {0, 1}) {
        // Choosing these lines changes the box alone: the grid still lists the men's match and
        // does not show the new one.
        drive::Choose(w.cmbFilter, line);
        EXPECT_EQ(column(TfrmMatchLog::colTitle), QStringList{"Mens"}) << line;
    }
    drive::Choose(w.cmbFilter, 2);
    EXPECT_EQ(column(TfrmMatchLog::colTitle), QStringList{"Ladies"});
    EXPECT_EQ(column(TfrmMatchLog::colPT), QStringList{"Women"});
    // Line 1 with the refresh key.
    drive::Choose(w.cmbFilter, 1);
    pressKey(Qt::Key_F5);
    EXPECT_EQ(column(TfrmMatchLog::colTitle), QStringList{"Mens"});
    // The grid is not painted while a load runs, and shows again after
    // every load, one that finds nothing included.
    EXPECT_TRUE(w.strGrid->updatesEnabled());
    drive::Choose(w.cmbFilter, 3);
    // No boys' match is stored, so the grid falls back to its one blank row.
    EXPECT_EQ(column(TfrmMatchLog::colTitle), QStringList{QString()});
    EXPECT_TRUE(w.strGrid->updatesEnabled());
}

// Deletes the middle one of three, so that the number of the row below has to move up from 3 to 2.
TEST_F(MatchLogWindowTest, DeleteRemovesTheRowAndRenumbers) {
    const int a = addMatch(QStringLiteral("A"), 3);
    const int b = addMatch(QStringLiteral("B"), 2);
    addMatch(QStringLiteral("C"), 1);
    // A draw row that names the match, for a tournament that is not stored. The question stays the
    // plain one; with a stored draw it names the later matches too.
    ExecSql(db, QStringLiteral("INSERT INTO Draw (TournamentId, MatchId, MatchNum, PlayerId, LegsWon) "
                               "VALUES (1, ?, 0, 5, 2)"),
            {b});
    TfrmMatchLog& w = open();
    // Cancel leaves everything.
    w.SelectRow(1);
    // Answers are queued before the key is pressed. Button 1 is Cancel and button 0 is Delete.
    prompts().answerButton(1);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete match from database ?"));
    EXPECT_EQ(w.Grid.RowCount(), 3);
    prompts().answerButton(0);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(column(TfrmMatchLog::colTitle), (QStringList{"A", "C"}));
    EXPECT_EQ(column(TfrmMatchLog::colNo), (QStringList{"1", "2"}));
    EXPECT_EQ(count(), QStringLiteral("2 Matches in log"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Matchlog WHERE ID=?"), b), 0);
    // The draw row is still there, with match and legs reset, so "0/0" is read from the same row.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT MatchId || '/' || LegsWon FROM Draw")).toString(),
              QStringLiteral("0/0"));
    (void)a;
}

// The grid keeps at least one row, so deleting the last match blanks the row instead of removing
// it. It must not keep the old id, or a later command would act on a match that is gone.
TEST_F(MatchLogWindowTest, DeletingTheOnlyMatchLeavesAnEmptyRowNumberedOne) {
    addMatch(QStringLiteral("Only"), 1);
    TfrmMatchLog& w = open();
    w.SelectRow(0);
    prompts().answerButton(0);
    drive::Trigger(w.mnuDelmatch);
    ASSERT_EQ(w.Grid.RowCount(), 1);
    EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colNo), QStringLiteral("1"));
    EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colTitle), QString());
    EXPECT_EQ(w.MatchIdOfRow(0), 0);
    EXPECT_EQ(count(), QStringLiteral("0 Match in log"));
}

TEST_F(MatchLogWindowTest, AMatchBeingScoredIsNotDeleted) {
    const int id = addMatch(QStringLiteral("Live"), 1);
    FakeMainWindow main;
    // The handle is global to the program, so the former value is kept and put back at the end.
    const ksm::WindowHandle previous = MainWindowHandle;
    MainWindowHandle = main.handle();
    {
        // A scoring window of another match stands first, so the check has to compare match ids
        // and look past the first window it meets. The inner block ends both windows before the
        // handle is set back.
        FakeX01Window other(main.handle(), id + 1);
        FakeX01Window scoring(main.handle(), id);
        TfrmMatchLog& w = open();
        w.SelectRow(0);
        pressKey(Qt::Key_Delete);
        EXPECT_EQ(prompts().lastText(), QStringLiteral("You are not allowed to delete an ongoing match !"));
        // Refused before anything is deleted: the match is still in the database and in its row.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Matchlog WHERE ID=?"), id), 1);
        EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colTitle), QStringLiteral("Live"));
    }
    MainWindowHandle = previous;
}

// An answer is stored when it is accepted, differs from the old title and is longer than the
// single character tried here.
TEST_F(MatchLogWindowTest, RenameStoresOnlyARealChange) {
    const int id = addMatch(QStringLiteral("Old title"), 1);
    TfrmMatchLog& w = open();
    w.SelectRow(0);
    // Read from the database each time, since the grid could show a title that was not stored.
    const auto stored = [&] { return GetMatchTitle(id); };
    for (const QString& answer : {QStringLiteral("X"), QStringLiteral("Old title")}) {
        prompts().answerInput(true, answer);
        pressKey(Qt::Key_F2);
        EXPECT_EQ(stored(), QStringLiteral("Old title"));
        EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colTitle), QStringLiteral("Old title"));
    }
    prompts().answerInput(false, QStringLiteral("Cancelled"));
    drive::Trigger(w.mnuRename);
    EXPECT_EQ(stored(), QStringLiteral("Old title"));
    // An apostrophe would end a text written straight into SQL, so this title arrives whole only
    // if it is bound or escaped.
    const QString quoted = QStringLiteral("Ann 'The Ace' v \"Bob\"");
    prompts().answerInput(true, quoted);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(stored(), quoted);
    EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colTitle), quoted);
}

// The user types the date in the form the grid shows, while the database gets the fixed text form.
// A click on the date cell asks for it.
TEST_F(MatchLogWindowTest, TheDateIsReadInTheShownFormAndStoredAsText) {
    const int id = addMatch(QStringLiteral("M"), 1);
    TfrmMatchLog& w = open();
    const QModelIndex date = w.Grid.index(0, TfrmMatchLog::colDate);
    const QString shown = w.Grid.Text(0, TfrmMatchLog::colDate);
    EXPECT_EQ(shown, QLocale().toString(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), QLocale::ShortFormat));
    prompts().answerInput(true, QStringLiteral("not a date"));
    drive::ClickCell(w.strGrid, date);
    // The message names the text that was not understood, and the stored date stays as it was.
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("not a date")));
    const auto stored = [&] {
        return ScalarSql(db, QStringLiteral("SELECT TheDate FROM Matchlog WHERE ID=?"), {id}).toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("2024-01-01 12:00:00"));
    const QDateTime when(QDate(2025, 2, 3), QTime(4, 5));
    prompts().answerInput(true, QLocale().toString(when, QLocale::ShortFormat));
    drive::ClickCell(w.strGrid, date);
    // The shown form has no seconds to give, so they are stored as 00.
    EXPECT_EQ(stored(), QStringLiteral("2025-02-03 04:05:00"));
    EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colDate), QLocale().toString(when, QLocale::ShortFormat));
    // The Date column sorts by the stored date.
    addMatch(QStringLiteral("N"), 9);
    w.AdvToolBarButton5->click();
    drive::ClickHeader(w.strGrid->horizontalHeader(), TfrmMatchLog::colDate);
    EXPECT_EQ(column(TfrmMatchLog::colTitle), (QStringList{"N", "M"}));
}

// The short form drops the 43 seconds, so reading the unchanged text back would store 05:12:00. An
// answer equal to the shown text must therefore leave the stored date alone.
TEST_F(MatchLogWindowTest, ADateLeftAsItIsKeepsItsSeconds) {
    const int id = addMatch(QStringLiteral("M"), QDateTime(QDate(2024, 1, 1), QTime(5, 12, 43)));
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        TfrmMatchLog& w = open();
        const QString shown = w.Grid.Text(0, TfrmMatchLog::colDate);
        prompts().answerInput(true, shown);
        drive::ClickCell(w.strGrid, w.Grid.index(0, TfrmMatchLog::colDate));
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT TheDate FROM Matchlog WHERE ID=?"), {id}).toString(),
                  QStringLiteral("2024-01-01 05:12:43"));
        EXPECT_EQ(w.Grid.Text(0, TfrmMatchLog::colDate), shown);
        w.close();
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(MatchLogWindowTest, TheRowMenuShowsItemsByKindCode) {
    // Listed newest first, the rows have the kind codes 0, 1, 2 and 4, one for each set of menu
    // items that the rules test tells apart.
    addMatch(QStringLiteral("Plain"), 5, 0);
    addMatch(QStringLiteral("County Mens"), 4, 3, 0, 2);
    addMatch(QStringLiteral("County Boys"), 3, 3, 2, 2);
    addMatch(QStringLiteral("Four"), 2, 2, 0, 2);
    TfrmMatchLog& w = open();
    struct Case {
        int row;
        bool countyFile, countySheets, resume;
    };
    for (const Case c : {Case{0, false, false, false}, Case{1, true, true, false}, Case{2, false, true, false},
                         Case{3, false, false, true}}) {
        SCOPED_TRACE(c.row);
        // The button selects its row before the menu shows, so the items and the commands speak of
        // the same match.
        w.strGrid->PressButton(w.Grid.index(c.row, TfrmMatchLog::colMenu));
        EXPECT_EQ(w.SelectedRow(), c.row);
        EXPECT_EQ(w.mnoNone->text(), w.Grid.Text(c.row, TfrmMatchLog::colTitle));
        EXPECT_EQ(w.mnuBiccExp->isVisible(), c.countyFile);
        // These three go together: they show for kinds 1 and 2, while the county file above needs
        // kind 1.
        for (QAction* a : {w.mnuBicc, w.mnuPreview, w.mnuAmatches}) EXPECT_EQ(a->isVisible(), c.countySheets);
        EXPECT_EQ(w.mnuTeam->isVisible(), c.resume);
        // The remaining items do not depend on the kind and stay visible in each case.
        for (QAction* a : {w.mnuDelmatch, w.mnuBDO, w.mnuExcel, w.mnuPrint, w.mnuRename, w.mnuViewM, w.mnuDetails,
                           w.mnuMatchEdit, w.mnuExp})
            EXPECT_TRUE(a->isVisible());
        w.mnuMatchLog->hide();
    }
    // A right click on a row names it in the score-sheet item.
    const QRect cell = w.strGrid->visualRect(w.Grid.index(1, TfrmMatchLog::colTitle));
    // A press alone is sent: the item gets its title when the button goes down.
    QTest::mousePress(w.strGrid->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(w.mnuPrint->text(), QStringLiteral("Print score sheets: County Mens"));
}

TEST_F(MatchLogWindowTest, TheCountyFileProposesTheClassOfTheTitle) {
    addMatch(QStringLiteral("Kent v Essex WB"), 2, 3, 1, 2);
    addMatch(QStringLiteral("Kent v Essex"), 1, 3, 1, 2);
    TfrmMatchLog& w = open();
    // The row with the class at its end proposes "WB". The other title has none, so the dialog
    // opens with an empty name and still carries the caption and the suffix.
    for (const auto& [row, proposal] : {std::pair{0, QStringLiteral("WB")}, std::pair{1, QString()}}) {
        w.SelectRow(row);
        drive::Trigger(w.mnuBiccExp);  // cancelled: nothing written
        ASSERT_FALSE(prompts().records().isEmpty());
        const ksm::FileDialogRequest& r = prompts().records().last().file;
        EXPECT_EQ(r.caption, QStringLiteral("Save county stats to file"));
        EXPECT_EQ(r.fileName, proposal);
        EXPECT_EQ(r.defaultSuffix, QStringLiteral("csv"));
    }
}

TEST_F(MatchLogWindowTest, ExportAllWritesOneFilePerMatchInsideTheFolder) {
    const KsmPlayedMatch m1 = PlaySinglesLegMatch();
    const KsmPlayedMatch m2 = PlaySinglesLegMatch();
    const KsmPlayedMatch m3 = PlaySinglesLegMatch();
    // Two equal titles and one that climbs out of the folder: the names are made by
    // ExportAllFileName, which the rules test checks by itself.
    SetMatchTitle(m1.MatchId, QStringLiteral("A & B v C"));
    SetMatchTitle(m2.MatchId, QStringLiteral("A & B v C"));
    SetMatchTitle(m3.MatchId, QStringLiteral("../x"));
    TfrmMatchLog& w = open();
    drive::Trigger(w.mnuExp);
    QString folder;
    ASSERT_TRUE(ExportFolder(folder));
    const QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.sce")}, QDir::Files, QDir::Name);
    // Newest first: the later match of the title takes the plain name.
    EXPECT_EQ(files, (QStringList{"ABvC.sce", QStringLiteral("ABvC_%1.sce").arg(m1.MatchId), "x.sce"}));
    // Looks one level up, where "../x" would have landed had the title been used as a path.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder + QStringLiteral("/..")).filePath(QStringLiteral("x.sce"))));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Data exported to ") + folder);
    // The folder is handed to the desktop once, and not each file in it.
    EXPECT_EQ(opened.files, QStringList{folder});
}

// Each export of the log whose file is refused says why once, through its
// command; nothing is called done and nothing opened. The writers show no
// box of their own. Export all used to pass a refused file over in silence
// and report "Data exported to".
TEST_F(MatchLogWindowTest, ARefusedExportFileIsShownOnceByItsCommand) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    SetMatchTitle(m.MatchId, QStringLiteral("Blocked v Match"));
    TfrmMatchLog& w = open();
    QString folder;
    ASSERT_TRUE(ExportFolder(folder));
    // Creating a file fails where a folder has the same name; this holds even for a user who may
    // write anywhere, unlike a folder without write permission.
    QDir(folder).mkpath(QStringLiteral("BlockedvMatch.sce"));  // a folder where the file would go
    WriteFileBytes(tempPath(QStringLiteral("plain")), QByteArrayLiteral("x"));  // no folder can lie below it
    struct Case {
        const char* command;
        std::function<void()> run;
        const char* text;
    } cases[] = {
        {"Save as",
         [&] {
             prompts().answerFile(tempPath(QStringLiteral("plain/log.csv")), 1);
             drive::Click(w.cmdSaveAsA);
         },
         "Cannot write file"},
        {"export all", [&] { drive::Trigger(w.mnuExp); }, "Cannot create file"},
        {"tagged export",
         [&] {
             prompts().answerFile(tempPath(QStringLiteral("plain/tagged.sce")));
             drive::Click(w.cmdExport);
         },
         "Cannot create file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each command is judged by its own records; the setup and the command before would
        // otherwise count as well.
        prompts().clear();
        c.run();
        QStringList boxes;
        // File dialogs are recorded beside the message boxes, so the kind is checked before a
        // record counts as a box.
        for (const ksm::PromptRecord& r : prompts().records())
            if (r.kind == ksm::PromptRecord::Message) boxes << r.text;
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QLatin1String(c.text))) << boxes[0].toStdString();
        EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    }
    // A failed export must not hand anything to the desktop, as that would look like success.
    EXPECT_TRUE(opened.files.isEmpty());

    // A workbook whose folder cannot be made: the one box is the command's.
    QDir(folder).removeRecursively();
    WriteFileBytes(folder, QByteArrayLiteral("x"));
    prompts().clear();
    drive::Click(w.cmdExcelA);
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("Cannot create the export folder")));
    EXPECT_TRUE(opened.files.isEmpty());
}

// One county match leaves three of the four classes empty. The print dialog is still asked for
// once, and the message then says why nothing is printed.
TEST_F(MatchLogWindowTest, ABMatchesNeedAllFourClasses) {
    addMatch(QStringLiteral("Kent v Essex"), 1, 3, 0, 2);
    TfrmMatchLog& w = open();
    auto& printers = ksm::installScriptedPrintServices();
    w.SelectRow(0);
    drive::Trigger(w.mnuAmatches);
    EXPECT_EQ(printers.requests().size(), 1);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("All four A and B matches mut be compleded in order to use this function !"));
    ksm::setPrintServices(nullptr);
}

TEST_F(MatchLogWindowTest, ABMatchesPrintWhenAllFourClassesAreThere) {
    // Men's A, women's A, men's B, women's B: (match number, player type).
    const QList<QPair<int, int>> classes{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Plays one county match for each class and then rewrites its class, as the played match comes
    // with the same one each time.
    for (const auto& [matchNo, playerType] : classes) {
        const KsmPlayedMatch m = PlayCountyMatch();
        // The class is kept with the teams, not with the match: the teams are found through the
        // legs they played, and their match number and player type are set.
        ExecSql(db, QStringLiteral("UPDATE CountyTeam SET iMatch=?, PlayerType=? WHERE ID IN "
                                   "(SELECT FTeamId FROM SavedLegs WHERE FMatchId=?)"),
                {matchNo, playerType, m.MatchId});
        // The log row needs the player type too, since the search for the four matches also looks
        // at the type shown in the log.
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET PlayerType=?, GameType=3 WHERE ID=?"),
                {playerType, m.MatchId});
    }
    TfrmMatchLog& w = open();
    ASSERT_EQ(column(TfrmMatchLog::colMT), (QStringList{"County", "County", "County", "County"}));
    auto& printers = ksm::installScriptedPrintServices();
    QPrinter& printer = ksm::programPrinter();
    // The program's printer writes to a PDF here, so the test can see from the file whether
    // something was printed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = tempPath(QStringLiteral("ab.pdf"));
    printer.setOutputFileName(pdf);
    prompts().clear();
    w.SelectRow(0);
    drive::Trigger(w.mnuAmatches);
    EXPECT_EQ(printers.requests().size(), 1);
    // Cleared before the command, so an empty list means that no message was shown, neither a
    // complaint nor a question.
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The printer is shared by the whole program, so its file name is taken back before other
    // tests print.
    printer.setOutputFileName(QString());
    ksm::setPrintServices(nullptr);
}

// The workbook command sits beside the print commands in the row menu but asks for no printer: it
// writes one file and hands it to the desktop.
TEST_F(MatchLogWindowTest, ASingleMatchGoesToAWorkbookWithoutADialog) {
    PlaySinglesLegMatch();
    TfrmMatchLog& w = open();
    auto& printers = ksm::installScriptedPrintServices();
    w.SelectRow(0);
    drive::Trigger(w.mnuExcel);
    EXPECT_TRUE(printers.requests().isEmpty());
    EXPECT_EQ(opened.files.size(), 1);
    EXPECT_TRUE(opened.files.value(0).endsWith(QStringLiteral(".xlsx")));
    ksm::setPrintServices(nullptr);
}

// The window's title stands in row 1, the headers in row 2 and the matches from row 3 on. Column J
// is the tenth and last; the hidden date key that follows in the grid must not be written.
TEST_F(MatchLogWindowTest, ExcelGetsAllTenColumns) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmMatchLog& w = open();
    w.cmdExcelA->click();
    QString folder;
    ExportFolder(folder);
    const QStringList books = QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    ASSERT_EQ(books.size(), 1);
    const XlsxSheet sheet = ReadXlsx(QDir(folder).filePath(books[0]), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.string(QStringLiteral("A1")), w.windowTitle());
    EXPECT_EQ(sheet.string(QStringLiteral("C2")), QStringLiteral("Title"));
    EXPECT_EQ(sheet.string(QStringLiteral("J2")), QStringLiteral("PT"));
    EXPECT_EQ(sheet.string(QStringLiteral("J3")), QStringLiteral("Mens"));
    EXPECT_EQ(sheet.string(QStringLiteral("C3")), m.Title);
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("K2")));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("K3")));
}

// A spreadsheet library of its own (openpyxl) reads the log's workbook as
// the window lists it: the running number and the start score as numbers,
// the dates as dates, and a title, a result or a pair of averages as the
// text shown, a title of digits too (a match called after its year).
TEST_F(MatchLogWindowTest, TheWorkbookReadsAsTheLogListsIt) {
    // A title of digits is the hard case: a writer that guesses types from the text would turn it
    // into the number 2024.
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    SetMatchTitle(m.MatchId, QStringLiteral("2024"));
    const KsmPlayedMatch m2 = PlayPairsMatch();
    SetMatchTitle(m2.MatchId, QStringLiteral("Dog & Duck v 180"));
    TfrmMatchLog& w = open();
    ASSERT_EQ(w.Grid.RowCount(), 2);
    drive::Click(w.cmdExcelA);
    ASSERT_EQ(opened.files.size(), 1);
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files[0]);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_TRUE(x.isText(QStringLiteral("A1"), w.windowTitle()));
    // The file is named after the list it holds, as its first cell.
    EXPECT_TRUE(QFileInfo(opened.files[0]).fileName().startsWith(w.windowTitle() + QLatin1Char(' ')))
        << opened.files[0].toStdString();
    // One letter for each column: n a number, s a text, d a date, and a blank for the "+" column,
    // which holds no value. The running number and the start score are the two numbers.
    ExpectSheetShowsGrid(x, w.Grid, 1, QStringLiteral("n sssdssns"));
}

// What the log prints is what it lists: one printed row for each listed
// row in the window's order, the last one too, and nothing more.
TEST_F(MatchLogWindowTest, ThePrintedLogHoldsEveryRowTheWindowLists) {
    const char* titles[] = {"Ann v Bob", "Cy v Di", "Dog & Duck v Crown", "Ed v Fay"};
    int day = 0;
    for (const char* t : titles) {
        ++day;
        // The days rise with the list, so the window shows the titles in reverse, and the player
        // type alternates to vary the last column.
        addMatch(QString::fromLatin1(t), day, 0, day % 2);
    }
    TfrmMatchLog& w = open();
    ASSERT_EQ(w.Grid.RowCount(), 4);
    auto& printers = ksm::installScriptedPrintServices();
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = tempPath(QStringLiteral("log.pdf"));
    printer.setOutputFileName(pdf);
    drive::Click(w.cmdPrintA);
    EXPECT_EQ(printers.requests().size(), 1);
    printer.setOutputFileName(QString());
    ksm::setPrintServices(nullptr);
    // The columns expected on paper leave out the "+" button and the hidden date key. The rows are
    // compared with the grid itself, so their order counts as well.
    ExpectPrintedRowsAsListed(pdf, w.Grid,
                              {TfrmMatchLog::colNo, TfrmMatchLog::colTitle, TfrmMatchLog::colResult,
                               TfrmMatchLog::colAverage, TfrmMatchLog::colDate, TfrmMatchLog::colType,
                               TfrmMatchLog::colMT, TfrmMatchLog::colFormat, TfrmMatchLog::colPT},
                              ProductLine());
}

TEST_F(MatchLogWindowTest, ADragCarriesTheTokenAndOnlyTheOrderOfPlayTakesIt) {
    const int id = addMatch(QStringLiteral("Drag me"), 1);
    TfrmMatchLog& w = open();
    // Before a row is pressed the token is 9999, one below the token of an empty row, and
    // MatchIdOfDragToken reads both as no match.
    EXPECT_EQ(w.DragToken(), 9999);
    const QPoint at = w.strGrid->visualRect(w.Grid.index(0, TfrmMatchLog::colTitle)).center();
    pressAndMove(w, at);
    ASSERT_TRUE(dragged);
    const auto payload = ksm::ReadDragPayload(dragged.get(), ksm::DragKind::PlayedMatch);
    ASSERT_TRUE(payload);
    // The payload carries the match twice, as the plain id and as the token of 10000 plus the id.
    EXPECT_EQ(payload->Extra, 10000 + id);
    EXPECT_EQ(payload->Id, id);
    EXPECT_EQ(w.DragToken(), 10000 + id);

    TRoundRobinOOP grid;
    // Sends a drag enter event straight to the viewport of the order of play and reports whether
    // it was accepted.
    const auto accepts = [&](const QMimeData* data) {
        QDragEnterEvent e(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid.viewport(), &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(accepts(dragged.get()));
    // The same kind of payload with id 0: the target has to look at the match and not just at the
    // kind of data.
    std::unique_ptr<QMimeData> empty(
        ksm::MakeDragMimeData({ksm::DragKind::PlayedMatch, 0, 10000, QString()}));
    EXPECT_FALSE(accepts(empty.get()));
}

// The blank row of an empty log can be clicked like any other. Its token is 10000 + 0, which
// stands for no match, so moving the mouse from there starts nothing.
TEST_F(MatchLogWindowTest, AClickOnTheEmptyRowSetsTheBareTokenAndStartsNoDrag) {
    TfrmMatchLog& w = open();
    const QPoint at = w.strGrid->visualRect(w.Grid.index(0, TfrmMatchLog::colTitle)).center();
    QTest::mouseClick(w.strGrid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.DragToken(), 10000);
    pressAndMove(w, at);
    EXPECT_FALSE(dragged);
}

TEST_F(MatchLogWindowTest, RowCommandsReachTheirWindows) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmMatchLog& w = open();
    w.SelectRow(0);
    drive::Trigger(w.mnuDetails);
    ASSERT_EQ(windowsOf<TfrmMatchDetails>().size(), 1);
    // The details window remembers its match in Tag, which shows that the selected row was passed
    // on.
    EXPECT_EQ(windowsOf<TfrmMatchDetails>()[0]->Tag, m.MatchId);
    EXPECT_EQ(windowsOf<TfrmMatchDetails>()[0]->FLayoutKind, 0);  // singles
    drive::Trigger(w.mnuViewM);
    drive::Trigger(w.mnuMatchEdit);
    // A double click on the title opens a viewer as the menu item does, so two viewers are
    // expected and one editor.
    drive::DoubleClickCell(w.strGrid, w.Grid.index(0, TfrmMatchLog::colTitle));
    int viewers = 0, editors = 0;
    for (QMdiSubWindow* s : area->subWindowList()) {
        // The viewer is the content of a subwindow, while the editor is a subwindow itself, hence
        // the two ways of asking.
        if (dynamic_cast<TfrmShow*>(s->widget())) ++viewers;
        if (dynamic_cast<TfrmEdit*>(s)) ++editors;
    }
    EXPECT_EQ(viewers, 2);
    EXPECT_EQ(editors, 1);
}

TEST_F(MatchLogWindowTest, TournamentsOpenWithTheirFinals) {
    for (const auto& [name, drawType] : {std::pair{QStringLiteral("Small"), 2}, std::pair{QStringLiteral("Big"), 4}}) {
        TKsmTournaments t(db);
        t.FName = name;
        t.FDrawType = drawType;
        // The day follows the draw type, so the two tournaments have different dates and their
        // order in the list is settled.
        t.Save(QDateTime(QDate(2024, 1, drawType), QTime(10, 0)));
    }
    TfrmMatchLog& w = open();
    ASSERT_EQ(w.lstTournaments->count(), 2);
    struct Case {
        int line;
        bool finals;
        int groups;
    };
    // The first line opens with its finals shown and four groups to choose from, the second
    // without finals, where the group box is not looked at.
    for (const Case c : {Case{0, true, 4}, Case{1, false, 0}}) {
        SCOPED_TRACE(c.line);
        drive::DoubleClickItem(w.lstTournaments, w.lstTournaments->item(c.line));
        const QList<TfrmDraw*> draws = windowsOf<TfrmDraw>();
        ASSERT_FALSE(draws.isEmpty());
        TfrmDraw* d = draws.last();
        EXPECT_EQ(d->drawPage->FinalsShown(), c.finals);
        if (c.finals) {
            EXPECT_EQ(d->cmbGroup->count(), c.groups);
        }
        d->close();
    }
}

// The row is written straight into the table with id 0, the value that elsewhere means no record.
// The list shows it, but a double click must not open a window for it.
TEST_F(MatchLogWindowTest, ARoundRobinWithoutIdOpensNothing) {
    ExecSql(db, QStringLiteral("INSERT INTO RoundRobin (ID, Title, Playertype, Groups, Players, DrawType) "
                               "VALUES (0, 'Zero', 0, 1, 4, 0)"));
    TfrmMatchLog& w = open();
    ASSERT_EQ(w.lstRR->count(), 1);
    drive::DoubleClickItem(w.lstRR, w.lstRR->item(0));
    EXPECT_TRUE(windowsOf<TfrmDraw>().isEmpty());
}

// Both lists open the same kind of window but on different pages, so the visible page and the id
// it shows are checked.
TEST_F(MatchLogWindowTest, PentathlonsAndRoundRobinsOpenOnTheirPages) {
    const int pent = AddPentathlon(QStringLiteral("Summer five"), QDateTime::currentDateTime());
    TRoundRobinData rr;
    rr.Title = QStringLiteral("League");
    rr.Groups = 1;
    rr.Players = 4;
    const int rrId = InsertRoundRobin(rr);
    TfrmMatchLog& w = open();
    ASSERT_EQ(w.lstPent->count(), 1);
    ASSERT_EQ(w.lstRR->count(), 1);
    drive::DoubleClickItem(w.lstPent, w.lstPent->item(0));
    ASSERT_EQ(windowsOf<TfrmDraw>().size(), 1);
    TfrmDraw* d = windowsOf<TfrmDraw>().last();
    EXPECT_EQ(d->pg1->currentWidget(), d->tbPenth);
    EXPECT_EQ(d->pentPage->PentId(), pent);
    drive::DoubleClickItem(w.lstRR, w.lstRR->item(0));
    // The second double click opens a window of its own and leaves the one with the pentathlon in
    // place.
    ASSERT_EQ(windowsOf<TfrmDraw>().size(), 2);
    d = windowsOf<TfrmDraw>().last();
    EXPECT_EQ(d->pg1->currentWidget(), d->tbRR);
    EXPECT_EQ(d->rrPage->ShownId(), rrId);
}

TEST_F(MatchLogWindowTest, DeletingATournamentAsksAndRefills) {
    TKsmTournaments t(db);
    t.FName = QStringLiteral("Cup");
    t.Save();
    // Rows of every table that belongs to the tournament.
    ExecSql(db, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId) VALUES (?, 0, 1, 7)"),
            {t.FId});
    ExecSql(db, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo) VALUES (?, 1, 4)"), {t.FId});
    ExecSql(db, QStringLiteral("INSERT INTO WDFPoints (TournamentId, Matchnum, PosPoints) VALUES (?, 1, 5)"), {t.FId});
    // Adds up the rows of the three tables that belong to the tournament: 3 while it exists and 0
    // once it is deleted, so a table left out would show.
    const auto owned = [&] {
        int n = 0;
        for (const char* table : {"Draw", "Tourformat", "WDFPoints"})
            n += ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TournamentId = ?").arg(QLatin1String(table)),
                           {t.FId})
                     .toInt();
        return n;
    };
    TfrmMatchLog& w = open();
    ASSERT_EQ(w.lstTournaments->count(), 1);
    prompts().answerButton(1);
    // The key goes to the list and not to the grid, where the same key deletes a match.
    QTest::keyClick(w.lstTournaments, Qt::Key_Delete);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete tournament \"Cup\" from database ?"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tournament")).toInt(), 1);
    EXPECT_EQ(owned(), 3);
    prompts().answerButton(0);
    QTest::keyClick(w.lstTournaments, Qt::Key_Delete);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tournament")).toInt(), 0);
    EXPECT_EQ(owned(), 0);
    // An empty list keeps one line that says so, which means its count does not tell whether there
    // is a tournament.
    ASSERT_EQ(w.lstTournaments->count(), 1);
    EXPECT_EQ(w.lstTournaments->item(0)->text(), QStringLiteral("<no tournament in database>"));
}

TEST_F(MatchLogWindowTest, PrintsGoToThePrinterAfterTheDialog) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmMatchLog& w = open();
    auto& printers = ksm::installScriptedPrintServices();
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    int n = 0;
    // Runs one command with its dialog answered and tells whether a file with content came out.
    // Each run gets a file name of its own, so an earlier print cannot pass for this one.
    const auto printed = [&](const std::function<void()>& command, bool accept) {
        const QString pdf = tempPath(QStringLiteral("print%1.pdf").arg(++n));
        printer.setOutputFileName(pdf);
        printers.answerDialog(accept);
        command();
        return QFileInfo(pdf).size() > 0;
    };
    w.SelectRow(0);
    EXPECT_TRUE(printed([&] { drive::Trigger(w.mnuPrint); }, true));        // score sheets
    EXPECT_TRUE(printed([&] { drive::Trigger(w.mnuBDO); }, true));          // detailed report
    EXPECT_TRUE(printed([&] { drive::Trigger(w.mnuBicc); }, true));         // BDO-style sheet
    EXPECT_TRUE(printed([&] { drive::Trigger(w.mnuTeam); }, true));         // resume
    EXPECT_TRUE(printed([&] { w.cmdPrintA->click(); }, true));         // the grid
    // A cancelled dialog must leave no file behind, but the request itself was made, which is why
    // six are counted below for five prints.
    EXPECT_FALSE(printed([&] { drive::Trigger(w.mnuPrint); }, false));      // cancelled
    EXPECT_EQ(printers.requests().size(), 6);
    printer.setOutputFileName(QString());
    ksm::setPrintServices(nullptr);

    // The BDO-style sheet in a preview window of its own.
    drive::Trigger(w.mnuPreview);
    QList<TfrmPreview*> previews;
    // The preview is a window of its own and not part of the MDI area, so it is looked for among
    // the visible top level windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(top); p && p->isVisible()) previews << p;
    ASSERT_EQ(previews.size(), 1);
    EXPECT_GT(previews[0]->prtPre->PageCount(), 0);
    EXPECT_TRUE(prompts().texts().filter(QStringLiteral("Match not found")).isEmpty());
    previews[0]->close();
    (void)m;
}

TEST_F(MatchLogWindowTest, TaggedExportWritesTheSinglesMatches) {
    PlaySinglesLegMatch();
    PlayPairsMatch();
    TfrmMatchLog& w = open();
    const QString file = tempPath(QStringLiteral("tagged.sce"));
    prompts().answerFile(file);
    w.cmdExport->click();
    // The file dialog is the first record and the closing message the last, so the two are read
    // from the two ends.
    const ksm::FileDialogRequest& r = prompts().records().first().file;
    EXPECT_EQ(r.caption, QStringLiteral("Export scores to file"));
    EXPECT_TRUE(QFileInfo(r.fileName).fileName().startsWith(QStringLiteral("ksmexport")));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Export done !"));
    const QString text = QString::fromUtf8(ReadFileBytes(file));
    // One singles and one pairs match are in the log; a single player tag shows that one match was
    // written.
    EXPECT_EQ(text.count(QStringLiteral("<PLAYER1>")), 1);  // the pairs match is left out
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Archer")));
}

} // namespace

// The titles are stored so that the newest, with the "&", is row 0. The clicks change between
// button and row to catch a menu that still names the match of the click before.
TEST_F(MatchLogWindowTest, TheRowMenuNamesTheMatchItActsOn) {
    addMatch(QStringLiteral("Ann Archer v Bob Baker"), 1);
    addMatch(QStringLiteral("Kent v Essex"), 2);
    addMatch(QStringLiteral("Dog & Duck v Crown"), 3);  // newest: the first row
    TfrmMatchLog& w = open();
    const auto centre = [&w](int row, int column) {
        return w.strGrid->visualRect(w.Grid.index(row, column)).center();
    };
    struct Case {
        Qt::MouseButton button;
        int row, column;
        const char* title;
    };
    // A right click on a row opens the row menu as its "+" button does; the
    // menu then names the row it acts on, whichever row was named before,
    // and shows an "&" of the title as it stands.
    for (const Case c : {Case{Qt::RightButton, 2, TfrmMatchLog::colTitle, "Ann Archer v Bob Baker"},
                         Case{Qt::LeftButton, 1, TfrmMatchLog::colMenu, "Kent v Essex"},
                         Case{Qt::RightButton, 1, TfrmMatchLog::colResult, "Kent v Essex"},
                         Case{Qt::LeftButton, 2, TfrmMatchLog::colMenu, "Ann Archer v Bob Baker"},
                         Case{Qt::RightButton, 0, TfrmMatchLog::colTitle, "Dog & Duck v Crown"},
                         Case{Qt::LeftButton, 0, TfrmMatchLog::colMenu, "Dog & Duck v Crown"}}) {
        SCOPED_TRACE(c.title);
        // Goes through the viewport at the centre of the cell, so the left clicks really meet the
        // "+" button and the right clicks the row.
        QTest::mouseClick(w.strGrid->viewport(), c.button, {}, centre(c.row, c.column));
        EXPECT_TRUE(w.mnuMatchLog->isVisible());
        EXPECT_EQ(w.SelectedRow(), c.row);
        // In a Qt menu a single "&" marks the shortcut letter and is not drawn, so a title needs
        // it doubled. Comparing what is shown, and not the raw text, checks that.
        EXPECT_EQ(drive::Shown(w.mnoNone->text()), QString::fromLatin1(c.title));
        EXPECT_EQ(drive::Shown(w.mnuPrint->text()), QStringLiteral("Print score sheets: ") + QString::fromLatin1(c.title));
        w.mnuMatchLog->hide();
    }
}

// Under a German and an English locale the log's workbook writes its dates
// in the user's short date form with the time, as every workbook does
// (read back by openpyxl).
TEST_F(MatchLogWindowTest, TheWorkbookWritesItsDatesInTheUsersForm) {
    addMatch(QStringLiteral("Later"), QDateTime(QDate(2024, 2, 29), QTime(18, 30)));
    struct Case {
        QLocale locale;
        const char* format;
    };
    // Both forms have the day first and differ in the separator, so a format that ignores the
    // locale fails in at least one round.
    for (const Case& c : {Case{QLocale(QLocale::German, QLocale::Germany), "dd.mm.yyyy hh:mm"},
                          Case{QLocale(QLocale::English, QLocale::UnitedKingdom), "dd/mm/yyyy hh:mm"}}) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const KsmLocaleScope scope(c.locale);
        // The list gathers over both rounds unless it is emptied, and the check below expects one
        // file.
        opened.files.clear();
        TfrmMatchLog& w = open();
        drive::Click(w.cmdExcelA);
        ASSERT_EQ(opened.files.size(), 1);
        const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files[0]);
        ASSERT_TRUE(x.ok) << x.error.toStdString();
        // The cell must be a real date with a format laid over it; a text that merely looks like
        // one could not be sorted or reckoned with.
        EXPECT_EQ(x.kind(QStringLiteral("F3")), QStringLiteral("d"));
        EXPECT_EQ(x.formats.value(QStringLiteral("F3")), QString::fromLatin1(c.format));
    }
}

TEST_F(MatchLogWindowTest, ExcelWritesTheDatesAsDatesAndSaysWhereWhenNothingOpensIt) {
    addMatch(QStringLiteral("Early"), QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    addMatch(QStringLiteral("Later"), QDateTime(QDate(2024, 2, 29), QTime(18, 30)));
    TfrmMatchLog& w = open();
    QObject nobody;  // no program on the desktop takes the workbook
    // The handler has no such slot, so opening the workbook fails as it would on a desktop without
    // a program for it. This replaces the handler from SetUp.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &nobody, "noSuchProgram");
    prompts().clear();
    QTest::mouseClick(w.cmdExcelA, Qt::LeftButton);
    QString folder;
    ExportFolder(folder);
    const QStringList books = QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    ASSERT_EQ(books.size(), 1);
    const QString book = QDir(folder).filePath(books[0]);
    ASSERT_EQ(prompts().records().size(), 1);
    // The file is written all the same, so the message has to give its full path in the form the
    // system uses.
    EXPECT_TRUE(prompts().lastText().contains(QDir::toNativeSeparators(book))) << prompts().lastText().toStdString();

    const XlsxSheet sheet = ReadXlsx(book, tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.string(QStringLiteral("F2")), QStringLiteral("Date"));
    // Day numbers from 1900 with the time as a fraction: 2024-01-01 is 45292.
    for (const auto& [cell, serial] : {std::pair{"F3", 45351 + 18.5 / 24}, std::pair{"F4", 45292.5}}) {
        const QString name = QString::fromLatin1(cell);
        ASSERT_TRUE(sheet.isNumber(name)) << cell;
        // The tolerance is a millionth of a day, under a tenth of a second.
        EXPECT_NEAR(sheet.number(name), serial, 1e-6) << cell;
        EXPECT_TRUE(sheet.cells[name].numberFormat.contains(QStringLiteral("yyyy"))) << cell;
    }
}

// A match that decided a box of a knock-out draw: its delete names the later
// matches it clears (Cancel changes nothing), and Delete takes the result
// back with what its winner reached, so the draw stays sound.
TEST_F(MatchLogWindowTest, DeletingADrawsMatchNamesAndClearsWhatItsWinnerReached) {
    TKsmTournaments t(db);
    t.FName = QStringLiteral("Cup");
    t.FDrawType = dr8;
    t.FGroups = 1;
    TRoundBestOf bestOf;
    bestOf.Legs.fill(5);
    const int tid = TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, dr8, 501, bestOf), {}, {});
    // The short name of the team appears in the question below, where the players are written as
    // "Ann Lee-CL".
    const int team = SeedTeam(db, {.Name = "Club", .Shortname = "CL", .County = 0});
    QList<int> p;
    for (const char* name : {"Ann", "Bo", "Cy", "Di"}) p << SeedPlayer(db, name, QStringLiteral("Lee"), {.Team = team});
    const int played = addMatch(QStringLiteral("Ann Lee v Bo Lee"), 2);
    // A match of the draw is two rows, one for each side, with Playerpos 1 for the upper. Match id
    // 0 means that the result has no match in the log.
    const auto side = [&](int match, bool upper, int player, int legs, int matchId) {
        ExecSql(db,
                QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, LegsWon, MatchId) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {tid, match, upper ? 1 : 0, player, legs, matchId});
    };
    // Matches 0 and 1 are in the first round of a draw of eight, and their winners meet in match
    // 4. Ann wins match 0 by 3-1, Di wins match 1 by 3-1, and Ann then beats Di 2-1.
    side(0, true, p[0], 3, played);
    side(0, false, p[1], 1, played);
    side(1, true, p[2], 1, 0);
    side(1, false, p[3], 3, 0);
    side(4, true, p[0], 2, 0);
    side(4, false, p[3], 1, 0);
    // Reads the whole draw as texts, upper side first, so one comparison shows any row that was
    // changed, added or lost.
    const auto draw = [&] {
        return KsmCompetitionDbTest::rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, LegsWon, MatchId FROM "
                                                         "Draw ORDER BY MatchNum, Playerpos DESC"));
    };
    const QStringList before = draw();
    TfrmMatchLog& w = open();
    w.SelectRow(0);
    ASSERT_EQ(w.MatchIdOfRow(0), played);

    prompts().answerButton(1);  // Cancel
    pressKey(Qt::Key_Delete);
    // Match 4 is called "match 5" because the text counts from 1. The question names who leaves
    // it, as Ann got there through the result that is about to go.
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The match decided a box of the draw \"Cup\": deleting it takes that result back, and "
                             "these later matches are cleared:\r\n"
                             "SF, match 5: Ann Lee-CL v Di Lee-CL, 2-1 (Ann Lee-CL leaves it)\r\n"
                             "Delete match from database ?"));
    EXPECT_EQ(draw(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Matchlog WHERE ID=?"), played), 1);

    prompts().answerButton(0);  // Delete
    pressKey(Qt::Key_Delete);
    // Match 0 keeps both players but loses its legs and its match id. Match 1 is untouched. In
    // match 4 Ann's row is gone, and Di stays with her legs set from 1 to 0.
    EXPECT_EQ(draw(), (QStringList{QStringLiteral("0 1 %1 0 0").arg(p[0]), QStringLiteral("0 0 %1 0 0").arg(p[1]),
                                   QStringLiteral("1 1 %1 1 0").arg(p[2]), QStringLiteral("1 0 %1 3 0").arg(p[3]),
                                   QStringLiteral("4 0 %1 0 0").arg(p[3])}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Matchlog WHERE ID=?"), played), 0);
}

// A tournament deleted in the match log while a tournament window shows it:
// the window's list follows and its draw lets go of it.
TEST_F(MatchLogWindowTest, AnOpenTournamentWindowFollowsATournamentDeletedInTheLog) {
    TKsmTournaments keep(db), gone(db);
    keep.FName = QStringLiteral("Keep");
    keep.FDrawType = dr8;
    keep.Save();
    gone.FName = QStringLiteral("Gone");
    gone.FDrawType = dr8;
    gone.Save();
    // Opened before the log and given the tournament to show, so that the delete below happens
    // behind its back.
    auto* draw = new TfrmDraw(area.get());
    draw->show();
    const QList<QListWidgetItem*> found = draw->lstTournaments->findItems(QStringLiteral("Gone"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    drive::ClickTab(draw->pg1, draw->tbTour);
    drive::DoubleClickItem(draw->lstTournaments, found.first());
    // Makes sure the window really holds the tournament; otherwise the 0 expected after the delete
    // would prove nothing.
    ASSERT_EQ(draw->drawPage->drSheet->Bracket().TournamentId, gone.FId);

    TfrmMatchLog& w = open();
    int row = -1;
    // The line is found by its text, since the log may write more into it than the name and the
    // order of the list does not matter here.
    for (int i = 0; i < w.lstTournaments->count(); ++i)
        if (w.lstTournaments->item(i)->text().contains(QStringLiteral("Gone"))) row = i;
    ASSERT_GE(row, 0);
    w.lstTournaments->setCurrentRow(row);
    prompts().answerButton(0);  // Delete
    QTest::keyClick(w.lstTournaments, Qt::Key_Delete);
    ASSERT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE ID = ?"), {gone.FId}).toInt(), 0);

    // The list has dropped the deleted tournament and kept the other, without the window being
    // touched in between.
    EXPECT_TRUE(draw->lstTournaments->findItems(QStringLiteral("Gone"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(draw->lstTournaments->findItems(QStringLiteral("Keep"), Qt::MatchExactly).size(), 1);
    // A bracket with tournament id 0 belongs to none, so the window can no longer write results
    // for the deleted one, and no draw rows are left in the table.
    EXPECT_EQ(draw->drawPage->drSheet->Bracket().TournamentId, 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw")).toInt(), 0);
    delete draw;
}
