// Every window the program opens, as a person meets it on a 1280 x 800
// screen: one row per window, opened through its command.

#include "WalkHarness.h"
#include "WalkCoverage.h"
#include "data/db/drtDb.h"

#include "../webservices/LocalServices.h"
#include "controls/KsmClickLabel.h"
#include "controls/KsmGridView.h"
#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "match/ui/KsmCountySetBoard.h"
#include "match/ui/drtFinalTeamLeg.h"
#include "match/ui/drtMain.h"
#include "match/ui/drtMatchWiz.h"
#include "match/ui/drtMatchWiz_Against.h"
#include "records/ui/drtMatchLog.h"
#include "settings/ui/drtDownload.h"
#include "support/KsmDrive.h"
#include "support/KsmPlayedMatches.h"
#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"
#include "tournament/ui/drtDraw.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <map>

#ifndef KSM_SOURCE_DIR
#error "KSM_SOURCE_DIR names the program's source folder"
#endif
#ifndef KSM_WALK_SCREEN
#error "KSM_WALK_SCREEN names the offscreen screen's configuration file"
#endif

namespace {

// The offscreen platform's screen is 1280 x 800 (its configuration file);
// set before the application starts. Another platform is left as chosen.
const bool kScreenChosen = [] {
    // The lambda runs while the program's globals are being initialised, so the variable is
    // already set when a QGuiApplication is built and reads it. A platform given with arguments of
    // its own, such as "offscreen:configfile=x", equals neither value tested here and is kept.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KSM_WALK_SCREEN);
    // The work is the setting of the variable. The result only gives the constant a value, so that
    // the lambda has something to initialise and runs at load.
    return true;
}();

// T stands only in the return type, so a call must name it, as in Typed<QListWidget>(w,
// "lstPlayer1"). The name is read as Latin-1, so plain letters come through unchanged.
template <typename T>
T* Typed(QWidget* window, const char* name) {
    return WindowWalk::Find<T>(window, QString::fromLatin1(name));
}



// The lambda keeps the pointer, not a copy of the text, and runs long after the row was built.
// Pass string literals, which last as long as the program. The same holds for the other helpers
// here that take a const char* and return a function.
std::function<void(WindowWalk&)> MenuItem(const char* item) {
    return [item](WindowWalk& w) { w.Menu(QString::fromLatin1(item)); };
}

const QStringList kNone;

// ---- the tournament window ---------------------------------------------------------------

TfrmDraw* OpenTournamentWindow(WindowWalk& w) {
    // The new window is known only as the newest child, so the order counts: command, settle, then
    // ask. The cast turns a window of another class into null, which the callers test for.
    w.Menu(QStringLiteral("M1_2"));
    WindowWalk::Settle();
    return qobject_cast<TfrmDraw*>(w.NewestChild());
}

// The tournament window with the walk's knock-out draw open on its Draw page.
TfrmDraw* OpenWalkDraw(WindowWalk& w) {
    TfrmDraw* draw = OpenTournamentWindow(w);
    // Null is handed on rather than asserted here, because gtest's ASSERT macros return without a
    // value and cannot be used in a function that returns a pointer. The calling lambda, which
    // returns nothing, makes the assertion.
    if (!draw) return nullptr;
    WindowWalk::DoubleClickRow(draw->lstTournaments, QStringLiteral("Walk Open"));
    WindowWalk::Settle();
    // The pointer stays the tournament window, not something the double click may have opened,
    // because it was taken before the click.
    return draw;
}

// A page of the tournament window, with the walk's draw open.
std::function<void(WindowWalk&)> TournamentPage(const char* caption) {
    return [caption](WindowWalk& w) {
        TfrmDraw* draw = OpenWalkDraw(w);
        // A failed ASSERT leaves only this lambda. The test is marked as failed, but the code that
        // called the lambda goes on, so nothing after a step may take for granted that the step
        // got to its end.
        ASSERT_TRUE(draw);
        WindowWalk::ClickTab(draw->pg1, QString::fromLatin1(caption));
    };
}

std::function<void(WindowWalk&)> DrawButton(const char* button) {
    // The button is looked up by its object name inside the tournament window, once the walk's
    // draw is open. A row built on this is therefore about the window that the button brings up,
    // not about the tournament window itself.
    return [button](WindowWalk& w) {
        TfrmDraw* draw = OpenWalkDraw(w);
        ASSERT_TRUE(draw);
        WindowWalk::Click(draw, QString::fromLatin1(button));
    };
}

// A left click on the upper half of box `index` of the draw sheet, `x`
// pixels from its left edge: the board column, the name or the result.
void ClickBox(TDrawSheet* sheet, int index, int x) {
    const TDrawLabel& box = sheet->GetMatchLabel(index);
    // Rect() is in the sheet's own coordinates, while a click is given in those of the viewport,
    // so the scroll offset is taken off. A quarter of the height keeps the point in the upper
    // half: in a box 40 high it lies 10 below the top.
    const QPoint at = box.Rect().topLeft() + QPoint(x, box.Height / 4) - sheet->ScrollOffset();
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, at);
}

// A negative x counts from the right edge of the box: with a box 200 wide, -3 becomes 197, which
// falls on the result. The width is asked for when the step runs, since there is no sheet yet when
// the row is built.
std::function<void(WindowWalk&)> DrawBox(int x) {
    return [x](WindowWalk& w) {
        TfrmDraw* draw = OpenWalkDraw(w);
        ASSERT_TRUE(draw);
        ClickBox(draw->drawPage->drSheet, 0, x < 0 ? draw->drawPage->drSheet->GetMatchLabel(0).Width + x : x);
    };
}

// The tournament window on its Round Robin page with the walk's round robin of 5.
TfrmDraw* OpenWalkRoundRobin(WindowWalk& w) {
    TfrmDraw* draw = OpenTournamentWindow(w);
    if (!draw) return nullptr;
    // The page is brought to the front before its combo box is used, and the settle after the
    // choice lets the window take it in before a caller clicks a button or a cell that belongs to
    // this round robin.
    WindowWalk::ClickTab(draw->pg1, QStringLiteral("Round Robin"));
    drive::Choose(draw->rrPage->cmbRR, QStringLiteral("Walk Round Robin & Friends"));
    WindowWalk::Settle();
    return draw;
}

// The counterpart of DrawButton for buttons that work on the round robin chosen: it goes through
// OpenWalkRoundRobin, so no knock-out draw is opened on the way.
std::function<void(WindowWalk&)> RoundRobinButton(const char* button) {
    return [button](WindowWalk& w) {
        TfrmDraw* draw = OpenWalkRoundRobin(w);
        ASSERT_TRUE(draw);
        WindowWalk::Click(draw, QString::fromLatin1(button));
    };
}

// ---- the download window ----

// A web site on 127.0.0.1 offering the lists of databases to download.
TestSiteServer& WalkSite() {
    // A static inside the function is built at the first call and not at program load, and later
    // calls get the same server. It lives until the program ends, so it outlasts the windows that
    // read from it.
    static TestSiteServer site;
    return site;
}

// The download window with the list of its first category loaded.
void OpenDownloadList(WindowWalk& w) {
    TestSiteServer& site = WalkSite();
    // The list is put in place before the window opens, so that a request finds it however early
    // it comes. The names hold accented letters, hence the conversion to UTF-8 bytes. Each line
    // has four fields parted by semicolons.
    site.serve("/ksmdbs.csv", "list\r\n<START>\r\n" +
                                  QStringLiteral("zoe.zip;Zoë-Hélène Fairweather & Brontë-Smythe Memorial Open;2026;1\r\n"
                                                 "kent.zip;Kent & Essex County Championship Finals;2025;2\r\n"
                                                 "cafe.zip;Café & Bar Sint-Niklaas Winter League;2025;1\r\n")
                                      .toUtf8());
    // Written before the menu command, so that the window finds the local host in the settings
    // even if it reads them while it is being built. Done later, it could still be pointing
    // elsewhere.
    WriteRegString(QStringLiteral("Settings"), QStringLiteral("WebHost"), site.host());
    w.Menu(QStringLiteral("mnuDownlDb"));
    WindowWalk::Settle();
    auto* dl = qobject_cast<TfrmDownload*>(w.NewestChild());
    ASSERT_TRUE(dl);
    drive::Choose(dl->cmbFilter, 1);
    // The list arrives through the event loop, so the step waits until no job is running. Without
    // this the walk could look at a list still empty or half filled. Running out of time fails the
    // assertion.
    ASSERT_TRUE(ServeUntil([dl] { return dl->JobsRunning() == 0; }));
}

// ---- the player register -----------------------------------------------------------------

QWidget* OpenRegister(WindowWalk& w) {
    // The window is returned as a plain QWidget with no cast, so a null check tells only that some
    // window is open, not that it is the register. Callers reach its controls by object name
    // through Typed.
    w.Menu(QStringLiteral("mnuSubAdd"));
    WindowWalk::Settle();
    return w.NewestChild();
}

std::function<void(WindowWalk&)> RegisterPage(const char* caption) {
    return [caption](WindowWalk& w) {
        QWidget* reg = OpenRegister(w);
        ASSERT_TRUE(reg);
        // Pages are chosen by the caption on the tab, so a caption reworded in the register has to
        // be reworded in the rows that use RegisterPage too.
        WindowWalk::ClickTab(Typed<QTabWidget>(reg, "pgMain"), QString::fromLatin1(caption));
    };
}

// ---- the match log -----------------------------------------------------------------------

TfrmMatchLog* OpenMatchLog(WindowWalk& w) {
    w.Menu(QStringLiteral("Matchlog2"));
    WindowWalk::Settle();
    auto* log = qobject_cast<TfrmMatchLog*>(w.NewestChild());
    // The log takes no command until its rows are in.
    if (log) {
        // EXPECT and not ASSERT, as the function returns a pointer. The wait keeps the event loop
        // running while the rows load and gives up after qWaitFor's default time. A null log skips
        // the wait and is reported by the caller.
        EXPECT_TRUE(QTest::qWaitFor([log] { return !log->Busy(); }));
    }
    return log;
}

// The match log's row of that title.
int LogRow(QAbstractItemView* grid, const QString& title) {
    // The titles are compared whole and with case, and the first equal row wins. Two matches with
    // the same title would leave the later one out of reach.
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, TfrmMatchLog::colTitle).data().toString() == title) return r;
    // ADD_FAILURE marks the test as failed but lets it go on, so a number must still be returned.
    // Row 0 keeps the caller's index within a model that has rows; what follows then acts on the
    // wrong match in a test that has failed already.
    ADD_FAILURE() << "no match log row " << title.toStdString();
    return 0;
}

// The match log's "+" menu on the row of `title`, and its item `caption`.
std::function<void(WindowWalk&)> LogRowMenu(const QString& title, const char* caption) {
    // The title is copied into the lambda, unlike the caption, which stays a pointer. A title made
    // on the spot, such as a temporary QString, can therefore be passed; a caption has to be a
    // literal.
    return [title, caption](WindowWalk& w) {
        TfrmMatchLog* log = OpenMatchLog(w);
        ASSERT_TRUE(log);
        QAbstractItemView* grid = log->strGrid;
        const QModelIndex plus = grid->model()->index(LogRow(grid, title), TfrmMatchLog::colMenu);
        // Scrolling comes first because visualRect gives the cell's place in the viewport as it
        // stands now. For a row below the visible part, the centre would lie outside the viewport
        // and the click would miss.
        grid->scrollTo(plus);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(plus).center());
        WindowWalk::Settle();
        // The list is a path through the menu, one caption for each level. Here it has one entry;
        // the floating scoreboard's row passes two, a submenu and the item in it. The settle
        // before it gives the menu time to open.
        WindowWalk::ClickInPopup({QString::fromLatin1(caption)});
    };
}

// ---- the scoring windows -----------------------------------------------------------------

// The wizard with both sides chosen: the first and second listed.
TfrmConfigMatch* WizardWithSides(WindowWalk& w, const QString& matchType = {}) {
    w.Menu(QStringLiteral("M1_1"));
    WindowWalk::Settle();
    auto* wiz = qobject_cast<TfrmConfigMatch*>(w.NewestChild());
    if (!wiz) return nullptr;
    // The match type is chosen before the sides, because the lists show the entries of that type:
    // rows clicked earlier would belong to another list. An empty type leaves the wizard's own
    // choice as it is.
    if (!matchType.isEmpty()) WindowWalk::Choose(wiz->cmdMatchtype, matchType);
    // The two lists are clicked at different rows, 0 and 1, so that a side is not set to play
    // against itself.
    WindowWalk::ClickRowAt(wiz->lstPlayer1, 0);
    WindowWalk::ClickRowAt(wiz->lstPlayer2, 1);
    return wiz;
}

// A match started from the wizard ("Is this correct ?" answered Yes), in
// sets when `sets`.
std::function<void(WindowWalk&)> StartMatch(const QString& matchType = {}, bool sets = false) {
    // Both arguments are copied, so the function can be kept in a row and run later. It ends with
    // the scoring window as the newest child, which OpenX01 and the rows of the scoring windows
    // build on.
    return [matchType, sets](WindowWalk& w) {
        TfrmConfigMatch* wiz = WizardWithSides(w, matchType);
        ASSERT_TRUE(wiz);
        if (sets) WindowWalk::Choose(wiz->cmbGametype, QStringLiteral("Sets"));
        // The answer is laid ready before the click, because the question comes up while the click
        // is still being handled. Given afterwards, it would come too late for that question.
        w.prompter().answerButton(0);
        WindowWalk::Click(wiz->cmdStart);
        WindowWalk::Settle();
    };
}

TfrmMain* OpenX01(WindowWalk& w) {
    // The outcome of the steps is not checked here: had an assertion in them failed, control would
    // still come back. The cast is the check, since it gives null when the newest child is no
    // scoring window, and the callers assert on it.
    StartMatch()(w);
    return qobject_cast<TfrmMain*>(w.NewestChild());
}

// Types a visit into the scoring window's entry box.
void Visit(TfrmMain* m, int score) {
    // Focus is set each time, as a click or a change of turn may have moved it. The score is typed
    // digit by digit and ended with Return, the way a person enters it. The side is not chosen
    // here, so two calls in a row score for the two sides in turn.
    m->txtInput->setFocus();
    QTest::keyClicks(m->txtInput, QString::number(score));
    QTest::keyClick(m->txtInput, Qt::Key_Return);
    WindowWalk::Settle();
}

// The format text of a scoring window lies clear of the legs and sets boxes.
void ExpectFormatClearOfCounts(TfrmMain* m) {
    ASSERT_TRUE(m);
    // geometry() is relative to a widget's parent, so comparing the rectangles rests on the format
    // text and the boxes having the same parent. Moving one of them into a panel of its own would
    // make this test meaningless without failing it.
    const QRect text = m->labBestOf->geometry();
    for (const THLabel* box : {m->txtVlegs, m->txtHlegs, m->Vsets, m->Hsets}) {
        // isVisibleTo asks whether the box would show if the window did, so a box hidden in a
        // match without sets is passed over, whatever rectangle it still holds.
        if (box->isVisibleTo(m)) {
            EXPECT_FALSE(text.intersects(box->geometry())) << box->Header().toStdString();
        }
    }
}

// LogRow compares this with the title cell as a whole, so it has to match the text that the match
// log makes for that match to the letter.
const QString kSinglesTitle = QStringLiteral("Ann Archer v Bob Baker");

// ---- the county board, the deciding leg, a round robin's result ------------------------

// Players of long names with accents and "&", in the register; their ids.
QList<int> LongNamedPlayers(const QStringList& firsts, const QString& last) {
    QList<int> ids;
    // The ids come back in the order of the first names, all with the same last name, and the
    // entries made from them keep that order.
    for (const QString& first : firsts) ids << ksmtest::AddPlayer(first, last);
    return ids;
}

// A county match's first game won 2-0 by the left side (three visits of
// 153 and a checkout of 42 a leg, the loser scoring 100 a visit), played
// through the match controller as the scoring window plays it, then the
// board the window shows after a game.
void OpenCountyBoard(WindowWalk&) {
    const int left = ksmtest::AddCountyEntry(
        QStringLiteral("Kent & East Sussex Ålliance"),
        LongNamedPlayers({QStringLiteral("Bartholomew-Zoë"), QStringLiteral("Anne-Hélène"), QStringLiteral("Mårten")},
                         QStringLiteral("Featherstonehaugh & Søn")));
    const int right = ksmtest::AddCountyEntry(
        QStringLiteral("Essex & Hertfordshire Société"),
        LongNamedPlayers({QStringLiteral("François-Xavier"), QStringLiteral("Siobhán"), QStringLiteral("Guðrún")},
                         QStringLiteral("Lindqvist-Ørsted & Brontë")));
    // With FBestOfLegs at 3, two legs win the game, which is why two are played below. The scores
    // named above take a leg from 501 exactly: 3 x 153 = 459, and 459 + 42 = 501.
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FMatchType = mtSingles;
    setup.FGameType = gtCounty;
    setup.FBestOfLegs = 3;
    setup.FBestOfSets = 3;
    setup.FSide1Id = left;
    setup.FSide2Id = right;
    KsmMatchPlay play(setup);
    // This has to come before the first leg, so that the start remembered is the one with no leg
    // played.
    play.Controller().RememberSetStart();
    // The first argument is true both times, so the left side takes both legs and the game ends
    // 2-0. ASSERT stops at a leg that could not be played, as the board would otherwise show an
    // unfinished game.
    for (int leg = 0; leg < 2; ++leg) ASSERT_TRUE(play.PlayWonLeg(true, 4, 3, 100));
    ShowCountySetBoard(play.Controller(), 1);
}

// A team-of-four match of the entries whose names start with `left` and
// `right`, started from the wizard ("Is this correct ?" answered Yes); its
// scoring window.
TfrmMain* StartTeamMatch(WindowWalk& w, const QString& left, const QString& right) {
    w.Menu(QStringLiteral("M1_1"));
    WindowWalk::Settle();
    auto* wiz = qobject_cast<TfrmConfigMatch*>(w.NewestChild());
    if (!wiz) return nullptr;
    // As in WizardWithSides, the type comes first, since the lists then hold the teams of four
    // that the next two lines look for by name.
    WindowWalk::Choose(wiz->cmdMatchtype, QStringLiteral("Team of 4"));
    WindowWalk::ClickRow(wiz->lstPlayer1, left);
    WindowWalk::ClickRow(wiz->lstPlayer2, right);
    w.prompter().answerButton(0);
    WindowWalk::Click(wiz->cmdStart);
    WindowWalk::Settle();
    return qobject_cast<TfrmMain*>(w.NewestChild());
}

// The board of a team-of-four match between clubs of long names, started
// from the wizard: "Current match statistics" shows both clubs' names.
void OpenLongNamedTeamsBoard(WindowWalk& w) {
    // The clubs are entered before the wizard is opened, so that its lists already hold them when
    // StartTeamMatch looks for their rows.
    ksmtest::AddTeamEntry(kLongClubLeft, LongNamedPlayers({QStringLiteral("Maximilian"), QStringLiteral("Anne-Sophie"),
                                                           QStringLiteral("Jean-Baptiste"), QStringLiteral("Mårten")},
                                                          QStringLiteral("Schwarzenegger-Habsburg")));
    ksmtest::AddTeamEntry(kLongClubRight, LongNamedPlayers({QStringLiteral("François-Xavier"), QStringLiteral("Siobhán"),
                                                            QStringLiteral("Guðrún"), QStringLiteral("Ülkü")},
                                                           QStringLiteral("Lindqvist")));
    // The first 12 characters are enough to find a club's row, provided that no other entry listed
    // begins with the same ones.
    ASSERT_TRUE(StartTeamMatch(w, kLongClubLeft.left(12), kLongClubRight.left(12)));
    w.Menu(QStringLiteral("mnuShowstats"));
}

// A team-of-four match between teams of long names started from the
// wizard, its first sixteen legs read from a score file ("Import scores"),
// each side winning the legs it opens: 8-8 asks for the deciding leg.
void OpenDecidingLeg(WindowWalk& w) {
    // Both teams are in the register before the match is started, and they are then found by the
    // first words of their names, "Ye Olde" and "Yr Hen". The two names differ in their second
    // letter, so neither beginning can find the other team.
    ksmtest::AddTeamEntry(QStringLiteral("Ye Olde Kings Head & Bell Darts Club"),
                          LongNamedPlayers({QStringLiteral("Bartholomew"), QStringLiteral("Anne-Sophie"),
                                            QStringLiteral("Jean-Baptiste"), QStringLiteral("Przemysław")},
                                           QStringLiteral("Wójcik-Brzęczyszczyk & Fils")));
    ksmtest::AddTeamEntry(QStringLiteral("Yr Hen Café & Brontë Society Darts"),
                          LongNamedPlayers({QStringLiteral("Siobhán"), QStringLiteral("Guðrún"),
                                            QStringLiteral("Maximilian"), QStringLiteral("Ülkü")},
                                           QStringLiteral("Ní Bhriain-Fitzgerald & Co")));
    TfrmMain* m = StartTeamMatch(w, QStringLiteral("Ye Olde"), QStringLiteral("Yr Hen"));
    ASSERT_TRUE(m);
    // Best of 17 needs nine legs to win, so at 8-8 neither side has won and one leg is left to
    // play.
    QString text = QStringLiteral("<BOLEGS>17</BOLEGS><BOSETS>0</BOSETS><STARTFROM>501</STARTFROM>\r\n");
    for (int leg = 1; leg <= 16; ++leg) {
        // The winner's visits take 501 exactly: 180 + 180 + 141. The loser's two visits of 26
        // leave 449, far from done, so there is no doubt which side has won the leg.
        const QString won = QStringLiteral("180,180,141,@3 darts"), lost = QStringLiteral("26,26,");
        // Odd legs go to the left, 1, 3 and so on up to 15, and even legs to the right, which
        // makes eight each. Leg 1 is written as "L,180,180,141,@3 darts" and "R,26,26,".
        const bool left = leg % 2 == 1;
        text += QStringLiteral("L,%1\r\nR,%2\r\n").arg(left ? won : lost, left ? lost : won);
    }
    // The score file is put beside the database in use, so it shares the folder of the walk's own
    // data.
    const QString file = QFileInfo(CurrentDatabaseFile()).absolutePath() + QStringLiteral("/eight-all.sce");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    // Closing writes out what is still buffered. The import below opens the same file by name and
    // could otherwise read it short.
    out.close();
    // The path is laid ready before the command, which asks for a file while it runs.
    w.prompter().answerFile(file);
    WindowWalk::Trigger(m, QStringLiteral("mnuImportScores"));
}

// The order of play of the walk's round robin that meets twice, and a
// click on the result of its first match.
void OpenMultiRoundResult(WindowWalk& w) {
    TfrmDraw* draw = OpenTournamentWindow(w);
    ASSERT_TRUE(draw);
    WindowWalk::ClickTab(draw->pg1, QStringLiteral("Round Robin"));
    drive::Choose(draw->rrPage->cmbRR, QStringLiteral("Walk Round Robin Twice & Co"));
    WindowWalk::Settle();
    // Looked up by object name as well as class, so that a second order-of-play grid in the window
    // could not be taken for this one.
    auto* oop = draw->findChild<TRoundRobinOOP*>(QStringLiteral("RROOP1"));
    ASSERT_TRUE(oop);
    // The first match stands in model row 1, not 0, and colRes is the column that takes a click on
    // the result.
    drive::ClickCell(oop, oop->model()->index(1, TRoundRobinOOP::colRes));
}

// Checks let pass on a row, each with its reason: columns the user can
// widen, and faults too large to mend beside the walk.
const char* const kDrawBoxWidth =
    "every draw box is as wide as the box-width spin of the Draw page sets (spBoxWidth, up to 300 pixels, 200 at "
    "first): the user widens the boxes there, and a name longer than the width chosen is shortened";
const char* const kFixedColumns =
    "the columns have the widths the window's column table gives them, and the user can widen each";

// The key is a row's name, and a key that fits no row has no effect and raises no error, so
// renaming a row means renaming it here too. The first text of each entry is worded like the start
// of a fault, as in "QHeaderView section 0 cuts", and the second is the reason.
const std::map<std::string, QList<WalkSkip>>& LetPass() {
    static const std::map<std::string, QList<WalkSkip>> table{
        {"MatchDetailsTeam", {{"QHeaderView section", kFixedColumns}}},
        {"MatchDetails", {{"QHeaderView section", kFixedColumns}}},
        {"MatchDetailsUsualSize", {{"QHeaderView section", kFixedColumns}}},
        {"Tournaments", {{"TDrawSheet drSheet shows", kDrawBoxWidth}}},
        {"PlayAgainst", {{"QHeaderView section", kFixedColumns}}},
        {"Averages", {{"QHeaderView section", kFixedColumns}}},
        {"AveragesByMatch", {{"QHeaderView section", kFixedColumns}}},
        {"PercentEditor", {{"QHeaderView section", kFixedColumns}, {"strGrid cell", kFixedColumns}}},
    };
    return table;
}

// Declared ahead, so that Rows, the function the tests use, can stand before the long table. Use
// Rows and not this one: the rows from here do not have the entries of LetPass yet.
std::vector<WalkRow> BaseRows();

std::vector<WalkRow> Rows() {
    std::vector<WalkRow> rows = BaseRows();
    // The loop takes the rows by reference, so the skips land in the vector that is returned. A
    // row without an entry keeps what it was built with.
    for (WalkRow& row : rows)
        if (const auto it = LetPass().find(row.name); it != LetPass().end()) row.skips = it->second;
    return rows;
}

// A row begins with its name, the class of the window, the function that opens it and a function
// that is handed the opened window to bring it into the state wanted; null means that there is
// nothing to do. The coverage test counts the class, so a row whose class is null does not count
// for any.
std::vector<WalkRow> BaseRows() {
    return {
        // ---- the main window and its commands ----
        {"MainWindow", "TfrmMDImain", nullptr,
         [](WindowWalk& w, QWidget*) {
             // The main window is there from the start, so the row has no opening function, and
             // the match is started in the second one. The visit gives undo something to take
             // back.
             TfrmMain* m = OpenX01(w);
             ASSERT_TRUE(m);
             Visit(m, 60);
         },
         QSize(), QSize(),
         {"M1_1", "M1_2", "M1_3", "M1_4", "mnuCreateDb", "mnuOpenDb", "mnuPrtCurrmatch", "mnuPrintSetup", "mnuClose",
          "mnuSubAdd", "mnuConfigAuto", "mnuRebuild", "mnuPercent", "mnuMatchEdit", "mnuBackup", "mnuUpload",
          "mnuUploadAny", "mnuMailDb", "mnuDownlDb", "Legs1", "Outshots1", "mnuAve", "mnuAveDetail", "mnuSave",
          "Matchlog2", "Preference1", "mnuDbInfo", "About2"},
         // A match open with a visit in it: undo and the match statistics too.
         {"mnuUndo", "mnuShowstats"}},
        {"MatchWizard", "TfrmConfigMatch", MenuItem("M1_1"),
         [](WindowWalk&, QWidget* w) {
             // The sides are picked by row number, one row apart, so that two different players
             // meet. cmdStart stands in the second list of commands only, as the wizard needs both
             // sides first.
             WindowWalk::ClickRowAt(Typed<QListWidget>(w, "lstPlayer1"), 0);
             WindowWalk::ClickRowAt(Typed<QListWidget>(w, "lstPlayer2"), 1);
         },
         QSize(440, 331), QSize(), {"cmdCancel", "cmdCont", "cmdAddPl", "cmdMatch"}, {"cmdStart", "cmdCancel"}},
        // The walk's pairs have long names: each side's header strip shows its pair whole.
        {"MatchWizardPairs", "TfrmConfigMatch", MenuItem("M1_1"),
         [](WindowWalk&, QWidget* w) {
             // Rows 2 and 3: "Fairweather & Brontë-Smythe / Lindqvist" and
             // "O'Donoghue-Delacroix / Müller-Lüdenscheidt".
             WindowWalk::Choose(Typed<QComboBox>(w, "cmdMatchtype"), QStringLiteral("Pairs"));
             // Rows count from 0, so these are the third and fourth pairs. The numbers hold only
             // after "Pairs" has been chosen and only for the walk's own data: a pair added there
             // may move them.
             WindowWalk::ClickRowAt(Typed<QListWidget>(w, "lstPlayer1"), 2);
             WindowWalk::ClickRowAt(Typed<QListWidget>(w, "lstPlayer2"), 3);
         },
         QSize(440, 331), QSize(), kNone, {"cmdStart", "cmdCancel"}},
        {"MatchWizardSixNations", "TfrmConfigMatch", MenuItem("M1_1"),
         [](WindowWalk&, QWidget* w) {
             WindowWalk::Choose(Typed<QComboBox>(w, "cmdMatchtype"), QStringLiteral("Six Nations"));
         },
         QSize(440, 331), QSize(), kNone, {"chkSIxNat", "cmdPrintC"}},
        {"MatchWizardAddPlayers", "TfrmRegPl",
         [](WindowWalk& w) {
             w.Menu(QStringLiteral("M1_1"));
             WindowWalk::Settle();
             // The newest child is the wizard at this point. After the click it is the window this
             // row is about, of the same class as the player register.
             WindowWalk::Click(w.NewestChild(), QStringLiteral("cmdAddPl"));
         },
         nullptr, QSize(), QSize(), {"cmdCloseA", "cmdSaveA", "cmdAddpl"}, kNone},
        {"PlayAgainst", "TfrmConfigMatch",
         [](WindowWalk& w) {
             TfrmConfigMatch* wiz = WizardWithSides(w);
             ASSERT_TRUE(wiz);
             // The matches of another database: a copy of the walk's own.
             const QString source = QFileInfo(CurrentDatabaseFile()).absolutePath() + QStringLiteral("/against.ksm");
             // QFile::copy does not overwrite, so it fails if the folder already holds a file of
             // this name. The row for importing a match uses another name for its copy, other.ksm.
             ASSERT_TRUE(QFile::copy(CurrentDatabaseFile(), source));
             w.prompter().answerFile(source);
             WindowWalk::Click(wiz->cmdMatch);
         },
         [](WindowWalk&, QWidget* w) {
             // "Left" ticked on the first match listed.
             auto* panel = Typed<TPlayAgainstPanel>(w, "panMatch");
             ASSERT_TRUE(panel);
             TKsmGridView* view = panel->strG;
             // Column 4 is "Left" in the panel's table. The click goes to the middle of the cell
             // in the viewport's coordinates, where visualRect gives them.
             const QModelIndex left = view->model()->index(0, 4);
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(left).center());
         },
         QSize(440, 331), QSize(), {"cmdClose"}, {"cmdStartMatch", "cmdClose"}},
        {"MatchWizardUsualSize", "TfrmConfigMatch", MenuItem("M1_1"), nullptr, QSize(440, 331), QSize(), {"cmdCancel"}, kNone, nullptr,
         true},
        {"Tournaments", "TfrmDraw", MenuItem("M1_2"),
         [](WindowWalk&, QWidget* w) {
             WindowWalk::DoubleClickRow(Typed<QListWidget>(w, "lstTournaments"), QStringLiteral("Walk Open"));
         },
         QSize(), QSize(876, 600), {"cmdClose", "cmdNew", "cmdPrint"}, {"cmdEdit", "cmdAdd", "cmdTime"}},
        {"SuperLeague", "TfrmLeague", MenuItem("mnuLeague"), nullptr, QSize(), QSize(), {"cmdCloseA", "cmbLs"}, kNone},
        {"SuperLeagueNewLeague", "TfrmLeagueconf",
         [](WindowWalk& w) {
             w.Menu(QStringLiteral("mnuLeague"));
             WindowWalk::Settle();
             // The command is an action of the league window, not of the main window, hence
             // Trigger on the newest child instead of Menu.
             WindowWalk::Trigger(w.NewestChild(), QStringLiteral("mnuNewL"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"SuperLeagueUsualSize", "TfrmLeague", MenuItem("mnuLeague"), nullptr, QSize(), QSize(), {"cmdCloseA"}, kNone, nullptr, true},
        {"AutoplayEditor", "TfrmConfigAutoplay", MenuItem("mnuConfigAuto"), nullptr, QSize(), QSize(), kNone, kNone},
        {"PercentEditor", "TfrmEditPercent", MenuItem("mnuPercent"), nullptr, QSize(), QSize(), kNone, kNone},
        {"MatchEditor", "TfrmEdit", MenuItem("mnuMatchEdit"), nullptr, QSize(), QSize(), kNone, kNone},
        {"ImportMatch", "TfrmImpMatch",
         [](WindowWalk& w) {
             // Another database to import from: a copy of the walk's own.
             const QString source = QFileInfo(CurrentDatabaseFile()).absolutePath() + QStringLiteral("/other.ksm");
             ASSERT_TRUE(QFile::copy(CurrentDatabaseFile(), source));
             w.prompter().answerFile(source);
             w.Menu(QStringLiteral("mnuImport"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"Downloads", "TfrmDownload", MenuItem("mnuDownlDb"), nullptr, QSize(), QSize(), kNone, kNone},
        {"DownloadsWithList", "TfrmDownload", OpenDownloadList, nullptr, QSize(), QSize(), kNone, kNone},
        {"Legs", "TfrmLegs", MenuItem("Legs1"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Outshots", "TfrmLegs", MenuItem("Outshots1"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Averages", "TfrmAve", MenuItem("mnuAve"), nullptr, QSize(), QSize(), kNone, kNone},
        {"AveragesByMatch", "TfrmAveDet", MenuItem("mnuAveDetail"), nullptr, QSize(), QSize(), kNone, kNone},
        {"SingleAverages", "TfrmAvesingle", MenuItem("mnuSave"),
         [](WindowWalk&, QWidget* w) { WindowWalk::Click(w, QStringLiteral("cmdFilter")); }, QSize(), QSize(), kNone,
         kNone},
        {"MatchLog", "TfrmMatchLog", MenuItem("Matchlog2"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Options", "TfrmPrefs", MenuItem("Preference1"),
         [](WindowWalk&, QWidget* w) {
             WindowWalk::ClickTab(Typed<QTabWidget>(w, "pg1"), QStringLiteral("Shortcuts - Printing"));
         },
         QSize(466, 375), QSize(), {"cmdClose"}, {"cmdClose"}},
        {"OptionsExtended", "TfrmPrefs",
         [](WindowWalk& w) {
             w.Menu(QStringLiteral("Preference1"));
             WindowWalk::Settle();
         },
         [](WindowWalk&, QWidget* w) {
             WindowWalk::ClickTab(Typed<QTabWidget>(w, "pg1"), QStringLiteral("Extended settings"));
             // The settle lets the first page finish showing before the second tab is clicked, and
             // the walk then looks at the page chosen last.
             WindowWalk::Settle();
             WindowWalk::ClickTab(Typed<QTabWidget>(w, "pg1"), QStringLiteral("Menu and background"));
         },
         QSize(466, 375), QSize(), kNone, kNone},
        {"About", "TfrmA", MenuItem("About2"), nullptr, QSize(), QSize(), kNone, kNone},
        {"PlayerRegister", "TfrmRegPl", MenuItem("mnuSubAdd"),
         [](WindowWalk&, QWidget* w) { WindowWalk::Choose(Typed<QComboBox>(w, "cmdType"), QStringLiteral("Pairs")); },
         QSize(), QSize(), {"cmdCloseA", "cmdSaveA", "cmdClearA", "cmdAddpl"}, {"cmdSaveA", "cmdAddpl"}},
        {"PlayerRegisterUsualSize", "TfrmRegPl", MenuItem("mnuSubAdd"),
         // A page of thirteen slots in the window opened at the Singles page's size.
         [](WindowWalk&, QWidget* w) { WindowWalk::Choose(Typed<QComboBox>(w, "cmdType"), QStringLiteral("Team of 4")); },
         QSize(), QSize(), {"cmdCloseA"}, kNone, nullptr, true},

        // ---- the tournament window's windows ----
        {"NewTournament", "TfrmNewTournament",
         [](WindowWalk& w) {
             TfrmDraw* draw = OpenTournamentWindow(w);
             ASSERT_TRUE(draw);
             // Button 0 has to be waiting before the click, since the question comes up within it.
             w.prompter().answerButton(0);  // "Create a new tournament ?"
             WindowWalk::Click(draw, QStringLiteral("cmdNew"));
         },
         nullptr, QSize(487, 375), QSize(), kNone, kNone},
        {"EditTournament", "TfrmNewTournament", DrawButton("cmdEdit"), nullptr, QSize(487, 375), QSize(), kNone, kNone},
        {"PlayerPool", "TfrmTourplayers", DrawButton("cmdAdd"), nullptr, QSize(), QSize(315, 542), kNone, kNone},
        {"RandomDraw", "TfrmAutoDraw", DrawButton("cmdRandom"), nullptr, QSize(), QSize(), kNone, kNone},
        {"BoardTimes", "TfrmTime", DrawButton("cmdTime"), nullptr, QSize(281, 476), QSize(), kNone, kNone},
        {"DrawPlayerList", "TfrmShowp", DrawButton("cmdList"), nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawPairList", "TfrmShowPr",
         [](WindowWalk& w) {
             TfrmDraw* draw = OpenTournamentWindow(w);
             ASSERT_TRUE(draw);
             // OpenWalkDraw is not used, because it opens "Walk Open", where the same button
             // cmdList brings up TfrmShowp. With a tournament of pairs it brings up TfrmShowPr.
             WindowWalk::DoubleClickRow(draw->lstTournaments, QStringLiteral("Walk Pairs"));
             WindowWalk::Settle();
             WindowWalk::Click(draw, QStringLiteral("cmdList"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawListView", "TfrmListView", DrawButton("cmdListView"), nullptr, QSize(), QSize(), kNone, kNone},
        {"TournamentStatsPage", "TfrmDraw", TournamentPage("Tournament stats"), nullptr, QSize(), QSize(876, 600), kNone, kNone},
        {"RoundRobinPage", "TfrmDraw", TournamentPage("Round Robin"), nullptr, QSize(), QSize(876, 600), kNone, kNone},
        {"WdfDrawPage", "TfrmDraw", TournamentPage("WDF Draw"), nullptr, QSize(), QSize(876, 600), kNone, kNone},
        {"PentathlonPage", "TfrmDraw", TournamentPage("Pentathlon"), nullptr, QSize(), QSize(876, 600), kNone, kNone},
        {"WdfTablesPage", "TfrmDraw", TournamentPage("WDF Tables"), nullptr, QSize(), QSize(876, 600), kNone, kNone},
        {"RoundRobinOfFive", "TfrmDraw", [](WindowWalk& w) { ASSERT_TRUE(OpenWalkRoundRobin(w)); }, nullptr, QSize(),
         QSize(876, 600), kNone, kNone},
        {"OrderOfPlay", "TfrmRRsched", RoundRobinButton("RROop1"), nullptr, QSize(), QSize(), kNone, kNone},
        {"SortedStandings", "TfrmSortRR", RoundRobinButton("RRSort1"), nullptr, QSize(), QSize(), kNone, kNone},
        {"RoundRobinResult", "TfrmMatchResult",
         [](WindowWalk& w) {
             TfrmDraw* draw = OpenWalkRoundRobin(w);
             ASSERT_TRUE(draw);
             auto* grid = draw->findChild<TRoundRobin*>();
             ASSERT_TRUE(grid);
             // The cell of line 1 against line 2.
             drive::ClickCell(grid, grid->model()->index(1, 2));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"RoundRobinMultiResult", "TfrmRRResult", OpenMultiRoundResult, nullptr, QSize(), QSize(), {"cmdOk", "cmdCancel"},
         kNone},
        {"PentathlonWithTotals", "TfrmDraw",
         [](WindowWalk& w) {
             TfrmDraw* draw = OpenTournamentWindow(w);
             ASSERT_TRUE(draw);
             WindowWalk::ClickTab(draw->pg1, QStringLiteral("Pentathlon"));
             drive::Choose(draw->pentPage->cmbPent, QStringLiteral("Walk Pentathlon"));
         },
         nullptr, QSize(), QSize(876, 600), kNone, kNone},
        {"RoundRobinNew", "TfrmDlgRR",
         [](WindowWalk& w) {
             TfrmDraw* draw = OpenTournamentWindow(w);
             ASSERT_TRUE(draw);
             WindowWalk::ClickTab(draw->pg1, QStringLiteral("Round Robin"));
             WindowWalk::Click(draw, QStringLiteral("cmdNewRR"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawResults", nullptr, DrawButton("cmdListe"), nullptr, QSize(), QSize(), {"mnuPrintList", "mnuPrevList"}, kNone,
         nullptr, false, true},
        {"AssignWdfTable", "TfrmAssignWdf", DrawButton("cmdWdf"), nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawPreview", "TfrmPreview", DrawButton("cmdPrintPrview"), nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawBoxBoardTime", "TfrmBoardTime", DrawBox(TDrawLabel::BoardColumnRight / 2), nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawBoxMenu", "TfrmMatchMenu", DrawBox(TDrawLabel::BoardColumnRight + 20), nullptr, QSize(), QSize(), kNone, kNone},
        {"DrawBoxResult", "TfrmEditResult", DrawBox(-3), nullptr, QSize(), QSize(), kNone, kNone},

        // ---- the register's windows ----
        {"RegisterAddPlayers", "TfrmAddpl",
         [](WindowWalk& w) {
             QWidget* reg = OpenRegister(w);
             ASSERT_TRUE(reg);
             // The type is set before the button is clicked, so that the window for adding players
             // opens while the register is on pairs.
             WindowWalk::Choose(Typed<QComboBox>(reg, "cmdType"), QStringLiteral("Pairs"));
             WindowWalk::Click(reg, QStringLiteral("cmdAddpl"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"RegisterNewTeam", "TfrmNewTeam",
         [](WindowWalk& w) {
             QWidget* reg = OpenRegister(w);
             ASSERT_TRUE(reg);
             // mnuAddTeam and mnuAddTeams differ by one letter, and both open a TfrmNewTeam. A
             // mix-up would go unnoticed by the class, and two rows would then look at the same
             // command.
             WindowWalk::Trigger(reg, QStringLiteral("mnuAddTeam"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"RegisterTeamEditor", "TfrmNewTeam",
         [](WindowWalk& w) {
             QWidget* reg = OpenRegister(w);
             ASSERT_TRUE(reg);
             WindowWalk::Trigger(reg, QStringLiteral("mnuAddTeams"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"RegisterImport", "TfrmRegPl", RegisterPage("Download -Import"), nullptr, QSize(), QSize(), kNone, kNone},
        {"RegisterAttendance", "TfrmRegPl", RegisterPage("BICC"), nullptr, QSize(), QSize(), kNone, kNone},

        // ---- the match log's windows ----
        {"MatchViewer", "TfrmShow",
         [](WindowWalk& w) {
             TfrmMatchLog* log = OpenMatchLog(w);
             ASSERT_TRUE(log);
             QAbstractItemView* grid = log->strGrid;
             // The cell clicked is the one in the title column, where a double click opens the
             // viewer. LogRowMenu goes through the menu column of the same row instead.
             const QModelIndex title = grid->model()->index(LogRow(grid, kSinglesTitle), TfrmMatchLog::colTitle);
             drive::DoubleClickCell(grid, title);
         },
         nullptr, QSize(782, 523), QSize(), kNone, kNone},
        {"MatchDetails", "TfrmMatchDetails", LogRowMenu(kSinglesTitle, "View match details"), nullptr, QSize(), QSize(645, 280), kNone,
         kNone},
        {"MatchDetailsUsualSize", "TfrmMatchDetails", LogRowMenu(kSinglesTitle, "View match details"), nullptr, QSize(), QSize(645, 280),
         kNone, kNone, nullptr, true},
        {"MatchDetailsTeam", "TfrmMatchDetails", LogRowMenu(QStringLiteral("Lions v Tigers"), "View match details"), nullptr, QSize(),
         QSize(530, 600), kNone, kNone},
        {"MatchPreview", "TfrmPreview", LogRowMenu(QStringLiteral("Kent v Essex"), "Preview BICC/Super League match in BDO style"),
         nullptr, QSize(), QSize(), kNone, kNone},
        {"MatchEditorOfMatch", "TfrmEdit", LogRowMenu(kSinglesTitle, "Open in match editor"), nullptr, QSize(), QSize(), kNone,
         kNone},

        // ---- the scoring windows ----
        {"X01Scorer", "TfrmMain", StartMatch(),
         [](WindowWalk&, QWidget* w) { Visit(qobject_cast<TfrmMain*>(w), 60); }, QSize(784, 522), QSize(), kNone,
         kNone},
        {"X01ScorerSets", "TfrmMain", StartMatch(QString(), true),
         [](WindowWalk&, QWidget* w) {
             auto* m = qobject_cast<TfrmMain*>(w);
             // Tested here at the size the window opened with and again once it is maximised,
             // because the strip is laid out anew in between.
             ExpectFormatClearOfCounts(m);
             // Maximised in the main window (a double click on its title
             // bar), the strip grows and the format text stays clear.
             const QPoint title(m->width() / 2, 8);
             // 8 pixels below the top edge is still on the title bar, and half the width is well
             // away from the buttons at its ends.
             QTest::mouseMove(m, title);
             QTest::mouseDClick(m, Qt::LeftButton, {}, title);
             // Maximising also lays out the window's contents, which may come through later
             // events. Without the settle, the boxes could be measured at their old places.
             WindowWalk::Settle();
             EXPECT_TRUE(m->isMaximized());
             ExpectFormatClearOfCounts(m);
             Visit(m, 100);
         },
         QSize(784, 522), QSize(), kNone, kNone},
        {"X01ScorerPairs", "TfrmMain", StartMatch(QStringLiteral("Pairs")), nullptr, QSize(784, 522), QSize(), kNone,
         kNone},
        {"X01ScorerTeams", "TfrmMain", StartMatch(QStringLiteral("Team of 4")), nullptr, QSize(784, 522), QSize(), kNone,
         kNone},
        {"X01EditFormat", "TfrmChangeF",
         [](WindowWalk& w) {
             TfrmMain* m = OpenX01(w);
             ASSERT_TRUE(m);
             QWidget* middle = m->panMiddle;
             // The pointer is brought over the middle panel, 8 pixels above its bottom edge,
             // before cmdChangeF is clicked, and the settle lets the panel answer to that first.
             // Leave the move and the settle in this order.
             QTest::mouseMove(middle, QPoint(middle->width() / 2, middle->height() - 8));
             WindowWalk::Settle();
             WindowWalk::Click(m->cmdChangeF);
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"X01DartsQuestion", "TfrmNumDarts",
         [](WindowWalk& w) {
             TfrmMain* m = OpenX01(w);
             ASSERT_TRUE(m);
             // The visits go to the two sides in turn, so the side that began scores 180 twice and
             // has 501 - 360 = 141 left, while the other has scored 120. The 141 typed next
             // therefore ends the leg and makes the window ask for the number of darts.
             for (int score : {180, 60, 180, 60}) Visit(m, score);
             m->txtInput->setFocus();
             // The last visit is typed as Visit types it, but without the settle at its end, as
             // Return brings up the question.
             QTest::keyClicks(m->txtInput, QStringLiteral("141"));
             QTest::keyClick(m->txtInput, Qt::Key_Return);
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"FloatingScoreboard", "TfrmFloat",
         [](WindowWalk& w) {
             ASSERT_TRUE(OpenX01(w));
             // The click on the third panel of the main window's status row brings up the menu
             // that the two captions below are then followed through.
             QTest::mouseClick(w.Main().stPanels[2], Qt::LeftButton);
             WindowWalk::Settle();
             WindowWalk::ClickInPopup({QStringLiteral("Floating window"), QStringLiteral("Show")});
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"MatchStatistics", "TfrmStats",
         [](WindowWalk& w) {
             ASSERT_TRUE(OpenX01(w));
             w.Menu(QStringLiteral("mnuShowstats"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
        {"Cricket", "TfrmCricket", StartMatch(QStringLiteral("Cricket")), nullptr, QSize(), QSize(726, 533), kNone, kNone},
        {"MatchStatisticsLongNames", "TfrmStats", OpenLongNamedTeamsBoard, nullptr, QSize(), QSize(), kNone, kNone},
        {"CountyBoard", "TfrmCstats", OpenCountyBoard, nullptr, QSize(), QSize(), {"cmdClose"}, kNone},
        {"DecidingLeg", "TfrmFinalTeamLeg", OpenDecidingLeg,
         [](WindowWalk&, QWidget* w) {
             auto* d = qobject_cast<TfrmFinalTeamLeg*>(w);
             ASSERT_TRUE(d);
             // The teams' names with their "&" (no mnemonic made of it),
             // and every player's name whole in its box, from its start.
             EXPECT_EQ(d->grpLeft->title(), QStringLiteral("YE OLDE KINGS HEAD && BELL DARTS CLUB"));
             EXPECT_EQ(d->grpRight->title(), QStringLiteral("YR HEN CAFÉ && BRONTË SOCIETY DARTS"));
             for (const auto* side : {&d->txtL, &d->txtR})
                 for (QLineEdit* e : *side) {
                     // The 8 pixels over the width of the text leave room for the box's frame and
                     // margins. With just the width of the text, its ends would be cut.
                     EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 8) << e->text().toStdString();
                     // A line edit scrolls to keep its cursor in sight, so with the cursor at 0 a
                     // name shows from its first letter. After setting a text the cursor stands at
                     // the end.
                     EXPECT_EQ(e->cursorPosition(), 0) << e->text().toStdString();
                 }
             // The third player of each side ticked.
             drive::Click(d->chkL[2]);
             drive::Click(d->chkR[2]);
         },
         QSize(), QSize(), kNone, {"cmdOk"}},
        {"ResumeMatch", "TfrmRestorePrev",
         [](WindowWalk& w) {
             TfrmMain* m = OpenX01(w);
             ASSERT_TRUE(m);
             // The visit makes this a match with something in it to come back to.
             Visit(m, 60);
             w.prompter().answerButton(0);  // leave the match unfinished
             m->close();
             // Closing has to be done with before the command is given, so that the match is
             // already put by when the window for resuming looks for it.
             WindowWalk::Settle();
             w.Menu(QStringLiteral("M1_3"));
         },
         nullptr, QSize(), QSize(), kNone, kNone},
    };
}

// Joins the walk's fixture to gtest's parameters: each row becomes a test of its own, with a
// fixture of its own, so a window that fails does not keep the next rows from running.
class WindowRows : public WindowWalk, public ::testing::WithParamInterface<WalkRow> {};

} // namespace

namespace {

// The window classes the walk opens no row for, each with the reason.
const QMap<QString, QString>& WithoutRow() {
    // An entry has to name a class that the sources define and that no row opens. CoverageFaults
    // reports a reason for a class that is gone, and one for a class that has a row, so the entry
    // must go when a row is added.
    static const QMap<QString, QString> reasons{
        {QStringLiteral("TfrmAboutLink"), QStringLiteral("a link label inside the about box, no window of its own")},
        {QStringLiteral("TDrawListWindow"),
         QStringLiteral("the base of the player and pair lists of a draw, never opened by itself")},
        {QStringLiteral("TfrmScore"),
         QStringLiteral("the test scorer: its box in the match wizard stays hidden, so no person opens it "
                        "(tests/testscorer drives it)")},
        {QStringLiteral("TfrmDisp"),
         QStringLiteral("the \"Working\" pop-up: shown only while a long command runs (an exchange file "
                        "written or read, a download) and gone when it ends; it takes no input")},
        {QStringLiteral("TfrmPages"),
         QStringLiteral("the \"Pages\" dialog is asked through the print services, which every test replaces so "
                        "that no printer is touched (tests/pagesui drives it)")},
    };
    return reasons;
}

} // namespace

// Every window class of the program has a row of the walk or a reason for none.
TEST(WindowWalkCoverage, EveryWindowClassHasARowOrAReason) {
    const QStringList classes = WindowClassesIn(SourceTexts(QStringLiteral(KSM_SOURCE_DIR)));
    // With a wrong folder no classes would be found, and each reason in WithoutRow would be
    // reported as being for a window that does not exist. Stopping here gives one message with the
    // folder in it instead.
    ASSERT_GT(classes.size(), 20) << "the sources were not found at " << KSM_SOURCE_DIR;
    // A set, because many rows share a class: the tournament window alone has several. The row for
    // the draw's results gives no class and is left out.
    QSet<QString> walked;
    for (const WalkRow& row : Rows())
        if (row.window) walked.insert(QString::fromLatin1(row.window));
    // ADD_FAILURE does not stop the loop, so one run lists all the faults found.
    for (const QString& fault : CoverageFaults(classes, walked, WithoutRow())) ADD_FAILURE() << fault.toStdString();
}

TEST(WindowWalkScreen, IsTheWalksScreen) {
    // On another platform the configuration file is not used and the size of the screen is up to
    // the machine, so there is nothing to compare. On the offscreen one a different size means
    // that the file was not taken up.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "another platform's screen";
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
}

TEST_P(WindowRows, OpensInSightWithItsCommands) { Walk(GetParam()); }

// The row's name becomes the end of the test's name, as in
// Window/WindowRows.OpensInSightWithItsCommands/MatchWizard. gtest therefore needs the names to be
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Window, WindowRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<WalkRow>& info) { return std::string(info.param.name); });
