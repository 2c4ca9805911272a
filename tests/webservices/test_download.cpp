// The download window against a web site on 127.0.0.1: lists, downloads,
// the archives it saves and the databases it extracts and opens.
#include "../app/MainWindowFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "LocalServices.h"
#include "../net/LocalServers.h"
#include "app/HistoryList.h"
#include "controls/KsmGridView.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Services.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmLockFile.h"
#include "records/ui/drtMatchLog.h"
#include "settings/ui/drtDownload.h"
#include "match/ui/drtMain.h"

#include <QMenu>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QToolBar>
#include <zip.h>

// Plays the user of the download window inside a real main window, with a web server on the same
// thread, and checks what reaches the disk, the prompts and the open database. A test publishes an
// archive with site.serve(), calls load() to fill the list, starts a download by double click or
// row menu and waits until no job runs. Only then does it look at the folder, sharedPath() and the
// recorded prompts. The server answers only while events are served, so a check made before the
// wait would see a download still under way.
class DownloadWindowTest : public MainWindowTest {
protected:
    // The host setting is written before the main window exists, so nothing the window starts can
    // read another one. `current` keeps the path of the database in use before any download; the
    // tests compare it with sharedPath() to see whether the program changed databases.
    void SetUp() override {
        MainWindowTest::SetUp();
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("WebHost"), site.host());
        w = start();
        folder = QFileInfo(sharedPath()).absolutePath();
        current = sharedPath();
    }
    // Running jobs get their events served before the window closes, and the main window goes
    // before the base fixture clears up. `dl` is null when a test loaded no list or its window has
    // already been deleted; then there is nothing to wait for.
    void TearDown() override {
        if (dl) {
            ServeUntil([&] { return dl->JobsRunning() == 0; });
            dl->close();
        }
        w.reset();
        MainWindowTest::TearDown();
    }
    // The window with category `category` loaded from `list`.
    void load(int category, const QByteArray& listFile, const QByteArray& records) {
        // The page must be in place before the combo box changes, because that change starts the
        // fetch. Records follow the <START> line, one per line with fields parted by semicolons;
        // for category 1 they begin with archive name, title and year.
        site.serve("/" + listFile, "list\r\n<START>\r\n" + records);
        dl = w->ShowDownloads();
        dl->cmbFilter->setCurrentIndex(category);
        ASSERT_TRUE(ServeUntil([&] { return dl->JobsRunning() == 0; }));
    }
    // An ASSERT in a helper leaves only the helper: after a timeout the test is marked failed but
    // goes on with its next line.
    void waitForDownload() { ASSERT_TRUE(ServeUntil([&] { return dl->JobsRunning() == 0; })); }
    // An archive holding a fresh database named `entry` (with `players`
    // register players).
    QByteArray archiveWith(const QString& entry, int players = 0) {
        // The work is done in a subfolder whose name matches none of the patterns of
        // databasesAndHidden(), so building an archive does not disturb the before and after
        // lists.
        const QString dir = tempPath(QStringLiteral("make"));
        QDir().mkpath(dir);
        const QString db = dir + QLatin1Char('/') + entry;
        // A test may ask for the same entry twice; the old file goes first so that each archive
        // starts from an empty database.
        QFile::remove(db);
        EXPECT_TRUE(CreateEmptyDatabaseFile(db) && RebuildEmptyDatabase(db));
        if (players > 0) {
            // With players = 8 the register gets Down0 to Down7. The connection is closed before
            // the file is packed, so the archive takes a finished database.
            KsmConnection c(QStringLiteral("archived"));
            EXPECT_TRUE(c.open(db));
            for (int i = 0; i < players; ++i)
                SeedPlayer(c.database(), QStringLiteral("Down%1").arg(i), QStringLiteral("Loaded"));
            c.close();
        }
        const QString zipFile = dir + QStringLiteral("/out.zip");
        QFile::remove(zipFile);
        TKsmZip zip;
        zip.SetArchiveName(zipFile);
        EXPECT_TRUE(zip.SetFileName(db));
        return ReadFileBytes(zipFile);
    }
    // An archive with one entry of that exact name.
    QByteArray rawArchive(const char* entryName, const QByteArray& content) {
        // libzip is used directly because it stores the entry name as given, "../x.ksm" included,
        // and takes content that is no database.
        const QString zipFile = tempPath(QStringLiteral("raw.zip"));
        QFile::remove(zipFile);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close(), so `content` has to live until then.
        zip_source_t* src = zip_source_buffer(z, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        zip_file_add(z, entryName, src, ZIP_FL_OVERWRITE);
        // Nothing is written to disk before this call, so the file can be read back only after it.
        zip_close(z);
        return ReadFileBytes(zipFile);
    }
    // The databases, archives and hidden files (a download's unpacking) of
    // the database folder; the open database's journal and lock aside.
    QStringList databasesAndHidden() const {
        // AllEntries lets folders count as well as files, and Hidden is needed for names with a
        // leading dot. Without NoDotAndDotDot the pattern ".*" would also bring "." and "..".
        // Sorting by name makes two listings comparable with ==.
        return QDir(folder).entryList({QStringLiteral("*.ksm"), QStringLiteral("*.zip"), QStringLiteral(".*")},
                                      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // Year or date headers sit among the files as rows of their own, so the first file is not row
    // 0: with a 2021 header in row 0 the result is 1. A list without files gives -1.
    int firstDataRow() const {
        for (int i = 0; i < dl->Rows().size(); ++i)
            if (!dl->Rows()[i].Header) return i;
        return -1;
    }
    // A right click on the first listed database, then the item of its menu.
    void chooseFromRowMenu(QAction* item) {
        // Without a menu the helper returns before any click, so no download starts and the
        // caller's later checks fail too.
        QMenu* menu = drive::ContextMenu(dl->strGrid, dl->Model()->index(firstDataRow(), 0));
        ASSERT_NE(menu, nullptr);
        drive::ClickMenuItem(menu, item);
    }

    // Members are destroyed in reverse order, so the server, declared first, outlives the main
    // window that talks to it.
    TestSiteServer site;
    std::unique_ptr<TfrmMDImain> w;
    // Becomes null by itself when the window is deleted, which lets tests and TearDown() ask
    // whether it is still there.
    QPointer<TfrmDownload> dl;
    QString folder, current;
};

// One and many: a list of one file says so.
TEST_F(DownloadWindowTest, AListOfOneShowsOneFile) {
    load(1, "ksmdbs.csv", "a.zip;Open A;2019;1\r\n");
    EXPECT_EQ(dl->stBar->currentMessage(), QStringLiteral("1 file"));
}

TEST_F(DownloadWindowTest, AByYearListShowsTheCountHeaderRowsAndColours) {
    // Three files of two years make five rows: the 2021 header, its two files, the 2019 header and
    // its one file. The newer year comes first although the list names 2019 first.
    load(1, "ksmdbs.csv", "a.zip;Open A;2019;1\r\nb.zip;Open B;2021;2\r\nc.zip;Open C;2021;1\r\n");
    // Opening the window and choosing the category make one request in all, the one for the list.
    EXPECT_EQ(site.paths, QList<QByteArray>{"/ksmdbs.csv"});
    EXPECT_EQ(dl->stBar->currentMessage(), QStringLiteral("3 files"));
    TKsmGridModel* m = dl->Model();
    ASSERT_EQ(m->RowCount(), 5);
    EXPECT_EQ(m->Text(0, 3), QStringLiteral("2021"));
    EXPECT_EQ(m->Text(3, 3), QStringLiteral("2019"));
    EXPECT_EQ(m->Text(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(m->IsColumnHidden(4));
    EXPECT_TRUE(m->IsColumnHidden(5));
    // Header rows carry the gradient, odd rows the light colour.
    const QBrush header = qvariant_cast<QBrush>(m->index(0, 2).data(Qt::BackgroundRole));
    ASSERT_NE(header.gradient(), nullptr);
    EXPECT_EQ(header.gradient()->stops().first().second, QColor(251, 252, 4));
    EXPECT_EQ(header.gradient()->stops().last().second, QColor(232, 127, 8));
    // Row 1 has the light colour; row 2 returns no background at all, which leaves the view its
    // own.
    EXPECT_EQ(qvariant_cast<QColor>(m->index(1, 2).data(Qt::BackgroundRole)), QColor(255, 232, 163));
    EXPECT_FALSE(m->index(2, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(dl->windowTag(), 499);
    EXPECT_EQ(dl->windowTitle(), QStringLiteral("Download Kestrum databases"));
}

TEST_F(DownloadWindowTest, ADoubleClickOnAHeaderDoesNothingAndCategoryFiveFetchesFromItsDivisionFolder) {
    // The fourth field is the division, 6 in the first record and 9 in the second; it decides the
    // folder the archive is fetched from.
    load(5, "biccrtg.csv", "12.05.2007;sn.zip;South v North;6;Second North;2007\r\n"
                           "12.05.2007;x.zip;East v West;9;Odd;2007\r\n");
    ASSERT_TRUE(dl->Rows()[0].Header);
    // The request for the list is forgotten here, so an empty `paths` below means that the clicks
    // sent nothing.
    site.paths.clear();
    drive::DoubleClickRow(dl->strGrid, 0);
    waitForDownload();
    EXPECT_TRUE(site.paths.isEmpty());
    EXPECT_FALSE(dl->Busy());
    // Division 9 has no folder: nothing is fetched and the user is told why.
    prompts().clear();
    int odd = -1;
    // The row is looked up by its division because sorting and header rows move records away from
    // their place in the list. Rows without a record are passed over.
    for (int i = 0; i < dl->Rows().size(); ++i)
        if (dl->Rows()[i].Record && dl->Rows()[i].Record->Division == 9) odd = i;
    ASSERT_GE(odd, 0);
    drive::DoubleClickRow(dl->strGrid, odd);
    waitForDownload();
    EXPECT_TRUE(site.paths.isEmpty());
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("division 9"))) << prompts().lastText().toStdString();
    // Division 6: "/bicc/SN/" (the site answers 404 here: nothing is saved).
    int sn = -1;
    for (int i = 0; i < dl->Rows().size(); ++i)
        if (dl->Rows()[i].Record && dl->Rows()[i].Record->Division == 6) sn = i;
    drive::DoubleClickRow(dl->strGrid, sn);
    waitForDownload();
    // One path in all: neither the header nor division 9 sent a request since the list was
    // cleared.
    EXPECT_EQ(site.paths, QList<QByteArray>{"/bicc/SN/sn.zip"});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/sn.zip")));
}

// A server that trickles the archive: Cancel ends the download at once, as
// does closing the window; nothing reaches the database folder.
TEST_F(DownloadWindowTest, CancelOrClosingEndsARunningDownloadAtOnce) {
    // The list still comes from the ordinary server. The host setting changes only afterwards, so
    // just the archive is trickled, and the open window takes the new host at its next download.
    load(1, "ksmdbs.csv", "a.zip;Open A;2019;1\r\n");
    const QStringList before = databasesAndHidden();
    QToolBar* bar = dl->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->widgetForAction(dl->cmdCancel)->isVisible());
    // Cancel is tried first, because the closing round leaves no window for another one.
    for (const bool byClosing : {false, true}) {
        // Each round has its own server, so its connection count and the moment its client left
        // start anew.
        TrickleServer trickle(100, 8000);
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("WebHost"),
                       QStringLiteral("127.0.0.1:%1").arg(trickle.port()));
        prompts().clear();
        drive::DoubleClickRow(dl->strGrid, firstDataRow());
        ASSERT_TRUE(dl->Busy());
        // Waiting for the connection makes sure that the click interrupts a transfer under way and
        // not one that has yet to reach the server.
        ASSERT_TRUE(ServeUntil([&] { return trickle.connections == 1; }));
        QElapsedTimer clock;
        // The clock starts once the server has its client, so the limit of 1.5 seconds covers the
        // time from the click until the server sees the connection end.
        clock.start();
        if (byClosing) {
            drive::Click(bar->widgetForAction(dl->cmdClose));
            // Either outcome counts as closed, a deleted window or one merely hidden; the null
            // test comes first because `dl` may go while events are served.
            EXPECT_TRUE(ServeUntil([&] { return dl.isNull() || !dl->isVisible(); }));
        } else {
            drive::Click(bar->widgetForAction(dl->cmdCancel));
            waitForDownload();
            EXPECT_FALSE(dl->Busy());
            EXPECT_EQ(dl->stBar->currentMessage(), QStringLiteral("Download of a.zip cancelled"));
        }
        ASSERT_TRUE(ServeUntil([&] { return trickle.lastClientGoneMs >= 0; }));
        EXPECT_LT(clock.elapsed(), 1500) << byClosing;
        // Ending a download is the user's own wish, so it is reported in the status bar at most
        // and never in a box.
        EXPECT_TRUE(prompts().texts().isEmpty()) << prompts().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(databasesAndHidden(), before);
        EXPECT_EQ(sharedPath(), current);
    }
}

TEST_F(DownloadWindowTest, A404SavesNothingAndLeavesAnExistingArchiveAsItWas) {
    load(1, "ksmdbs.csv", "a.zip;Open A;2019;1\r\n");
    // The site has no page for a.zip and so answers 404. The known content shows whether the
    // download touched the file already there: writing the answer straight to its final name would
    // have replaced these bytes.
    WriteFileBytes(folder + QStringLiteral("/a.zip"), "the old archive");
    prompts().clear();
    dl->DownloadDatabase(firstDataRow(), true);
    waitForDownload();
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/a.zip")), QByteArray("the old archive"));
    // The message carries the server's status line, so the user sees the reason and not just that
    // it failed.
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("Download of a.zip failed: HTTP/1.0 404")))
        << prompts().lastText().toStdString();
    EXPECT_EQ(sharedPath(), current);
}

TEST_F(DownloadWindowTest, ThePopupCommandSavesAndExtractsButKeepsTheCurrentDatabase) {
    // The server compares paths as sent, so the page is filed under the escaped name. The list and
    // the saved file both have the plain space.
    site.serve("/download/db/my%20club.zip", archiveWith(QStringLiteral("club.ksm")));
    load(1, "ksmdbs.csv", "my club.zip;Club;2019;1\r\n");
    dl->strGrid->setCurrentIndex(dl->Model()->index(firstDataRow(), 0));
    chooseFromRowMenu(dl->mnuExp);
    waitForDownload();
    EXPECT_EQ(site.paths.last(), QByteArray("/download/db/my%20club.zip"));
    // The pop-up command leaves both the archive and its database in the folder, whereas a double
    // click removes the archive once its database is open.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/my club.zip")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/club.ksm"))) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sharedPath(), current);
    EXPECT_TRUE(SharedConnection()->isOpen());
}

TEST_F(DownloadWindowTest, ADoubleClickOpensTheDownloadedDatabaseAndKeepsTheWindow) {
    // Category 6 fetches from "/Youth/" and not from "/download/db/", so the page has to lie
    // there.
    site.serve("/Youth/youth.zip", archiveWith(QStringLiteral("youth.ksm")));
    load(6, "youthrtg.csv", "01.02.2010;youth.zip;Youth day;1;Juniors;2010\r\n");
    auto* other = w->mdiArea()->addSubWindow(new QWidget);
    // With this attribute closing the window also deletes it, so the null pointer further down
    // proves that opening a database closed it.
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    QPointer<QMdiSubWindow> otherWindow(other);
    prompts().clear();
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    // Serves events still posted when the last job ended, so that the window changes they bring
    // are done before the checks.
    QCoreApplication::processEvents();
    const QString opened = folder + QStringLiteral("/youth.ksm");
    // Canonical paths are compared because the same file may be spelt in two ways, for example
    // through a linked folder.
    EXPECT_EQ(QFileInfo(sharedPath()).canonicalFilePath(), QFileInfo(opened).canonicalFilePath());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/youth.zip")));  // the archive goes once opened
    EXPECT_TRUE(otherWindow.isNull());
    // The download window is the exception: it survives the change of database that closes the
    // other window.
    EXPECT_FALSE(dl.isNull());
    EXPECT_TRUE(w->hstDb->Paths().contains(opened)) << w->hstDb->Paths().join(QLatin1Char('|')).toStdString();
}

TEST_F(DownloadWindowTest, AnEntryNamedLikeAnExistingDatabaseAsksAndNoOpensTheExistingOne) {
    // The archived database is built in the helper's own folder, so it does not meet the
    // league.ksm made next in the database folder.
    const QByteArray zip = archiveWith(QStringLiteral("league.ksm"));
    ASSERT_TRUE(CreateEmptyDatabaseFile(folder + QStringLiteral("/league.ksm")) &&
                RebuildEmptyDatabase(folder + QStringLiteral("/league.ksm")));
    {
        // The user's own database carries a mark the downloaded one lacks.
        KsmConnection own(QStringLiteral("own"));
        ASSERT_TRUE(own.open(folder + QStringLiteral("/league.ksm")));
        QSqlQuery q(own.database());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE UsersOwn (Id INTEGER)")));
        // The query is finished before its connection closes, since an active statement could keep
        // the database busy when the program opens it.
        q.finish();
        own.close();
    }
    site.serve("/download/db/league.zip", zip);
    load(3, "sl.csv", "league.zip;League;2020;1\r\n");
    prompts().clear();
    prompts().answerButton(1);  // "Cancel": keep the database already there
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    ASSERT_FALSE(prompts().texts().isEmpty());
    EXPECT_EQ(prompts().texts().first(), QStringLiteral("File league.ksm exists. Do you want to overwrite the file ?"))
        << prompts().texts().join(QLatin1Char('|')).toStdString();
    // "Cancel" refuses only the overwriting. The program still opens league.ksm, and the extra
    // table shows that it is the user's own.
    EXPECT_EQ(QFileInfo(sharedPath()).fileName(), QStringLiteral("league.ksm"));
    EXPECT_TRUE(TableExists(SharedConnection()->database(), QStringLiteral("UsersOwn")));
}

// An entry named like the database in use: the question says so, with what
// each holds and the match being scored, No the default; before it nothing
// closes. No keeps everything; Yes keeps the database in use beside the new
// one before its name is taken.
TEST_F(DownloadWindowTest, AnEntryNamedLikeTheDatabaseInUseAsksInWordsAndKeepsTheOldOne) {
    const QString entry = QFileInfo(current).fileName();
    // Ten players here against eight in the archive: the two numbers appear in the question and
    // later tell which database is open.
    for (int i = 0; i < 10; ++i) SeedPlayer(SharedDb(), QStringLiteral("Own%1").arg(i), QStringLiteral("Club"));
    site.serve("/download/db/club.zip", archiveWith(entry, 8));
    load(1, "ksmdbs.csv", "club.zip;Club;2020;1\r\n");
    // The kept database has a name with a changing part, so it is found by pattern: for x.ksm that
    // is "x-replaced-*.ksm".
    const QString replacedPattern = QFileInfo(current).completeBaseName() + QStringLiteral("-replaced-*.ksm");
    // No comes first because it must leave everything as it was; the Yes round then starts from
    // the same ten players.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each round needs a match window of its own, since the round before ended with it closed.
        // The title is what the question quotes.
        auto* scoring = new TfrmMain(w->mdiArea());
        scoring->setWindowTitle(QStringLiteral("Ann Smith v Bob Jones"));
        scoring->show();
        QPointer<TfrmMain> match(scoring);
        const QStringList before = databasesAndHidden();
        bool openWhileAsked = false;
        prompts().clear();
        // Called while the question is open, which is the one moment to see whether the match is
        // still there. The returned 0 presses Yes; -2 takes the default, here button 1, No.
        prompts().onMessage = [&](const ksm::PromptRecord&) {
            openWhileAsked = !match.isNull();
            return yes ? 0 : -2;  // No: the box's default
        };
        drive::DoubleClickRow(dl->strGrid, firstDataRow());
        waitForDownload();
        QCoreApplication::processEvents();
        // The function refers to variables of this round, so it is taken away before they go.
        prompts().onMessage = nullptr;
        ASSERT_FALSE(prompts().records().isEmpty());
        const ksm::PromptRecord& asked = prompts().records().first();
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral("The download brings %1, the name of the database in use "
                                                         "(10 players and 0 matches).\nThe downloaded %1 (8 players "
                                                         "and 0 matches) would take its place.")
                                              .arg(entry)))
            << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(
            QStringLiteral("The match being scored, Ann Smith v Bob Jones, is closed, with every other window.")));
        EXPECT_TRUE(asked.text.endsWith(QStringLiteral("Replace the database in use by the downloaded one ?")));
        EXPECT_EQ(asked.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        EXPECT_EQ(asked.defaultButton, 1);
        EXPECT_TRUE(openWhileAsked) << "the match closed before the user agreed";
        const QStringList kept = QDir(folder).entryList({replacedPattern}, QDir::Files);
        if (!yes) {
            EXPECT_EQ(prompts().records().size(), 1);
            EXPECT_FALSE(match.isNull());
            EXPECT_EQ(sharedPath(), current);
            EXPECT_EQ(ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Players")).toInt(), 10);
            EXPECT_EQ(databasesAndHidden(), before);
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(dl->stBar->currentMessage(),
                      QStringLiteral("club.zip was not installed: the database in use was kept"));
            // The refused download left the match open; it is closed by hand so that the next
            // round has just its own.
            if (match) match->close();
            continue;
        }
        EXPECT_TRUE(match.isNull());
        // The No round left its refusal in the status bar, so an empty bar shows that a new
        // download clears it.
        EXPECT_TRUE(dl->stBar->currentMessage().isEmpty()) << "the refusal before is not this download's";
        // The path is the same as before but the content is new: eight players now, under the name
        // that held ten.
        EXPECT_EQ(QFileInfo(sharedPath()).canonicalFilePath(), QFileInfo(current).canonicalFilePath());
        EXPECT_EQ(ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Players")).toInt(), 8);
        ASSERT_EQ(kept.size(), 1);
        // The name found on disk must already stand in the question, so it was settled before the
        // user answered.
        EXPECT_TRUE(asked.text.contains(QStringLiteral("The database in use is kept as %1 in the same folder.")
                                            .arg(kept.first())))
            << asked.text.toStdString();
        // Reads the set-aside file itself: all ten players are in it, so it is the old database
        // and not an empty file of that name.
        EXPECT_EQ(DatabaseHoldingsText(folder + QLatin1Char('/') + kept.first()),
                  QStringLiteral("10 players and 0 matches"));
    }
}

TEST_F(DownloadWindowTest, AnEntryWithFolderPartsWritesNothingOutsideTheFolder) {
    // Joined to the database folder as it stands, this name would lead to x.ksm in the folder
    // above, the path looked at below.
    site.serve("/download/db/evil.zip", rawArchive("../x.ksm", "not a database"));
    load(1, "ksmdbs.csv", "evil.zip;Evil;2020;1\r\n");
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    EXPECT_FALSE(QFile::exists(QFileInfo(folder).absolutePath() + QStringLiteral("/x.ksm")));
    EXPECT_EQ(sharedPath(), current);  // the entry is no database: the current one stays
    EXPECT_TRUE(SharedConnection()->isOpen());
}

TEST_F(DownloadWindowTest, NamesBeginningWithAColonArePlainFilesInTheDatabaseFolder) {
    // Neither the list's name nor the archive's entry is a resource path.
    site.serve("/download/db/:club.zip", archiveWith(QStringLiteral(":club.ksm")));
    load(1, "ksmdbs.csv", ":club.zip;Club;2019;1\r\n");
    dl->strGrid->setCurrentIndex(dl->Model()->index(firstDataRow(), 0));
    prompts().clear();
    chooseFromRowMenu(dl->mnuExp);
    waitForDownload();
    // The colon goes into the request unescaped, unlike the space of the earlier test.
    EXPECT_EQ(site.paths.last(), QByteArray("/download/db/:club.zip"));
    EXPECT_TRUE(prompts().texts().isEmpty()) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/:club.zip")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/:club.ksm")));
    EXPECT_EQ(sharedPath(), current);

    // Opened after the download: the database of that name in the folder.
    QFile::remove(folder + QStringLiteral("/:club.ksm"));
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    QCoreApplication::processEvents();
    EXPECT_EQ(QFileInfo(sharedPath()).canonicalFilePath(),
              QFileInfo(folder + QStringLiteral("/:club.ksm")).canonicalFilePath());
}

TEST_F(DownloadWindowTest, AListNameWithFolderPartsIsRefusedWithoutARequest) {
    // The list itself loads with such a name in it; the refusal comes with the double click,
    // before a request is sent.
    load(1, "ksmdbs.csv", "../../x.zip;Evil;2020;1\r\n");
    site.paths.clear();
    prompts().clear();
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    EXPECT_TRUE(site.paths.isEmpty());
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("not a plain file name")));
}

// A database of the other categories opens with the match log beside it.
TEST_F(DownloadWindowTest, ADownloadedTournamentDatabaseOpensWithTheMatchLog) {
    site.serve("/download/db/a.zip", archiveWith(QStringLiteral("opena.ksm")));
    load(1, "ksmdbs.csv", "a.zip;Open A;2019;1\r\n");
    prompts().clear();
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    QCoreApplication::processEvents();
    EXPECT_EQ(QFileInfo(sharedPath()).canonicalFilePath(),
              QFileInfo(folder + QStringLiteral("/opena.ksm")).canonicalFilePath());
    bool log = false;
    // The log is recognised by its type and not by its title, among all windows of the main area.
    for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
        if (qobject_cast<TfrmMatchLog*>(sub)) log = true;
    EXPECT_TRUE(log);
}

// A hostile archive: many small entries that together unpack far beyond the
// archive's size, or a damaged entry among good databases. Nothing of it is
// installed, the archive goes, and the current database stays open.
TEST_F(DownloadWindowTest, AnArchiveThatCannotBeUnpackedWholeInstallsNothing) {
    const QString make = tempPath(QStringLiteral("hostile"));
    QDir().mkpath(make);
    // `what` names the case in a failure message; `error` is a part of the text the user must see,
    // not the whole of it.
    struct Case {
        const char* what;
        QByteArray archive;
        const char* error;
    };
    // 9 entries of 1 MB of zeros, some 9 KB packed (as few as a download may
    // bring: more are refused for their number alone).
    const QString bomb = make + QStringLiteral("/bomb.zip");
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(bomb).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // Nine times 1 MB makes 9 MB to unpack. The one buffer serves all nine entries and lives
        // until zip_close() has read it.
        const QByteArray zeros(1024 * 1024, '\0');
        for (int i = 0; i < 9; ++i) {
            const QByteArray name = QStringLiteral("db%1.ksm").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            zip_file_add(z, name.constData(), zip_source_buffer(z, zeros.constData(), zip_uint64_t(zeros.size()), 0),
                         ZIP_FL_OVERWRITE);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    // A database, a damaged entry, a database (stored, so a byte can be spoilt).
    QByteArray mixed;
    {
        const QString path = make + QStringLiteral("/mixed.zip");
        const QString db = make + QStringLiteral("/good.ksm");
        ASSERT_TRUE(CreateEmptyDatabaseFile(db) && RebuildEmptyDatabase(db));
        const QByteArray good = ReadFileBytes(db);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        const QByteArray broken = "BROKEN-ENTRY-CONTENT";
        // Pointers are enough here: both contents live in this block until after zip_close(),
        // which reads them.
        for (const auto& [name, content] : {std::pair<const char*, const QByteArray*>{"one.ksm", &good},
                                             {"two.ksm", &broken},
                                             {"three.ksm", &good}}) {
            const zip_int64_t i = zip_file_add(
                z, name, zip_source_buffer(z, content->constData(), zip_uint64_t(content->size()), 0), 0);
            // Stored entries keep their bytes as they are, so the marker text can be found in the
            // finished archive; packed, it could not be searched for.
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(z), 0);
        mixed = ReadFileBytes(path);
        // The first letter changes from B to X after the archive is written. The length stays, so
        // the entries around it remain readable, but the checksum stored for two.ksm no longer
        // fits its content.
        mixed[mixed.indexOf("BROKEN-ENTRY-CONTENT")] = 'X';
    }
    const Case cases[] = {
        {"many small entries", ReadFileBytes(bomb), ": the archive unpacks to more than "},
        {"a damaged entry in the middle", mixed, "Cannot read two.ksm from the archive"},
        {"an entry that is no database", rawArchive("club.ksm", QByteArray(4096, 'x')), "club.ksm was not installed: "},
    };
    load(1, "ksmdbs.csv", "evil.zip;Evil;2020;1\r\n");
    // Taken after the archives are built and the list is loaded, so any difference found later
    // comes from a download.
    const QStringList before = databasesAndHidden();
    for (const Case& c : cases) {
        // Serving the same path again replaces the page, so one loaded list does for all cases.
        site.serve("/download/db/evil.zip", c.archive);
        prompts().clear();
        drive::DoubleClickRow(dl->strGrid, firstDataRow());
        waitForDownload();
        QCoreApplication::processEvents();
        // The boxes are joined because the wanted text may stand in any of them.
        EXPECT_TRUE(prompts().texts().join(QLatin1Char('|')).contains(QString::fromLatin1(c.error)))
            << c.what << ": " << prompts().texts().join(QLatin1Char('|')).toStdString();
        QStringList now = databasesAndHidden();
        now.removeAll(QStringLiteral("evil.zip"));  // kept only where it was unpacked whole
        EXPECT_EQ(now, before) << c.what;
        EXPECT_EQ(sharedPath(), current) << c.what;
        EXPECT_TRUE(SharedConnection()->isOpen()) << c.what;
    }
}

// The main window's Databases menu lists a database a download put into the
// folder, and checks the one a download opened, without a restart.
TEST_F(DownloadWindowTest, TheDatabasesMenuListsADownloadedDatabaseAndChecksTheOneOpened) {
    // Reads the menu afresh at each call and marks a checked entry with " *", so one comparison
    // covers both the names and the check.
    const auto databasesMenu = [this] {
        QStringList out;
        drive::OpenMenu(w->dbMenu, [&out](QMenu* m) {
            for (const QAction* a : m->actions())
                out << drive::Shown(a->text()) + (a->isChecked() ? QStringLiteral(" *") : QString());
        });
        return out;
    };
    const QString open = QFileInfo(current).fileName();
    ASSERT_EQ(databasesMenu(), QStringList{open + QStringLiteral(" *")});
    site.serve("/download/db/club.zip", archiveWith(QStringLiteral("Club.ksm")));
    load(1, "ksmdbs.csv", "club.zip;Club;2019;1\r\n");
    chooseFromRowMenu(dl->mnuExp);  // saved and unpacked, not opened
    waitForDownload();
    EXPECT_EQ(databasesMenu(), (QStringList{QStringLiteral("Club.ksm"), open + QStringLiteral(" *")}));

    // A combo box set to the index it already has signals no change, so in a window left open at
    // category 1 the second list would not be fetched.
    dl->close();
    site.serve("/download/db/youth.zip", archiveWith(QStringLiteral("youth.ksm")));
    load(1, "ksmdbs.csv", "youth.zip;Youth;2019;1\r\n");
    drive::DoubleClickRow(dl->strGrid, firstDataRow());  // opened
    waitForDownload();
    QCoreApplication::processEvents();
    ASSERT_EQ(QFileInfo(sharedPath()).fileName(), QStringLiteral("youth.ksm"));
    // The check has moved to youth.ksm, while the database used before stays in the list without
    // it.
    EXPECT_EQ(databasesMenu(), (QStringList{QStringLiteral("Club.ksm"), open, QStringLiteral("youth.ksm *")}));
}

// A file counts as a database only when it holds the program's tables: an
// empty file, a text, an empty database or another program's opens all the
// same. An archive of entries that are no database installs nothing, says
// so in one box and its saved archive goes; one of more databases than a
// download may bring is refused whole, before anything is unpacked.
TEST_F(DownloadWindowTest, EntriesAreJudgedByTheProgramsTablesAndToldInOneBox) {
    const QString make = tempPath(QStringLiteral("entries"));
    QDir().mkpath(make);
    const QString emptyDb = make + QStringLiteral("/empty.ksm");
    // Only the file is created, without the step that builds the tables, so it is a database with
    // nothing in it.
    ASSERT_TRUE(CreateEmptyDatabaseFile(emptyDb));
    const QString foreign = make + QStringLiteral("/foreign.ksm");
    ASSERT_TRUE(CreateEmptyDatabaseFile(foreign));
    {
        // The connection object lives in a block of its own because removeDatabase() below expects
        // no copy of it to be left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Recipes (Name TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QList<std::pair<QByteArray, QByteArray>> junk{
        {"empty1.ksm", QByteArray()},          {"empty2.ksm", QByteArray()},
        {"notes.ksm", "a text, no database"},  {"empty-database.ksm", ReadFileBytes(emptyDb)},
        {"recipes.ksm", ReadFileBytes(foreign)},
    };
    // The contents belong to the lists handed in, which outlive zip_close(); out.zip is removed
    // first so that each archive holds just its own entries.
    const auto archiveOf = [&](const QList<std::pair<QByteArray, QByteArray>>& entries) {
        const QString zipFile = make + QStringLiteral("/out.zip");
        QFile::remove(zipFile);
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        for (const auto& [name, content] : entries)
            zip_file_add(z, name.constData(),
                         zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0), 0);
        EXPECT_EQ(zip_close(z), 0);
        return ReadFileBytes(zipFile);
    };
    QList<std::pair<QByteArray, QByteArray>> many;
    // The entries have no content, so it is their number alone that gets the archive refused: 2000
    // against the 10 allowed.
    for (int i = 0; i < 2000; ++i) many.append({QStringLiteral("db%1.ksm").arg(i).toUtf8(), QByteArray()});

    load(1, "ksmdbs.csv", "evil.zip;Evil;2020;1\r\n");
    const QStringList before = databasesAndHidden();
    // An installed database would add an entry to the menu, so the count must stay the same after
    // each case.
    const int menuEntries = int(w->dbMenu->actions().size());
    struct Case {
        const char* what;
        QByteArray archive;
        QStringList said;  // the lines of the one box
        bool byMenu;       // the pop-up command, which keeps an archive that brought databases
    };
    const Case cases[] = {
        {"entries that are no database", archiveOf(junk),
         {QStringLiteral("empty1.ksm was not installed: it is not a Kestrum database: it holds no tables"),
          QStringLiteral("empty2.ksm was not installed: it is not a Kestrum database: it holds no tables"),
          QStringLiteral("notes.ksm was not installed: it is not a database"),
          QStringLiteral("empty-database.ksm was not installed: it is not a Kestrum database: it holds no tables"),
          QStringLiteral("recipes.ksm was not installed: it is not a Kestrum database: it lacks the tables Teams, "
                         "Players, Matchlog")},
         false},
        {"the same by the pop-up command", archiveOf(junk), {}, true},
        {"2,000 empty entries", archiveOf(many),
         {QStringLiteral("Nothing of evil.zip was installed: it holds 2000 databases, more than the 10 a download "
                         "may bring.")},
         false},
    };
    for (const Case& c : cases) {
        site.serve("/download/db/evil.zip", c.archive);
        prompts().clear();
        if (c.byMenu) {
            dl->strGrid->setCurrentIndex(dl->Model()->index(firstDataRow(), 0));
            chooseFromRowMenu(dl->mnuExp);
        } else {
            drive::DoubleClickRow(dl->strGrid, firstDataRow());
        }
        waitForDownload();
        QCoreApplication::processEvents();
        // Five refused entries still make one box, with a line for each in the order of the
        // archive. Where `said` is empty only the number of boxes is checked.
        ASSERT_EQ(prompts().texts().size(), 1) << c.what << ": " << prompts().texts().join(QLatin1Char('|')).toStdString();
        if (!c.said.isEmpty()) {
            EXPECT_EQ(prompts().lastText(), c.said.join(QLatin1Char('\n'))) << c.what;
        }
        // Nothing installed, and the archive that brought nothing is gone.
        EXPECT_EQ(databasesAndHidden(), before) << c.what;
        EXPECT_EQ(sharedPath(), current) << c.what;
        EXPECT_TRUE(SharedConnection()->isOpen()) << c.what;
        EXPECT_EQ(int(w->dbMenu->actions().size()), menuEntries) << c.what;
    }
}

// A file counts as a database when the program can open and use it: the
// names of the register and match log tables alone (empty tables) or a
// register that lacks a column are refused in words before anything is
// installed; the program keeps its database and its other windows.
TEST_F(DownloadWindowTest, AnEntryTheProgramCannotUseIsRefusedBeforeItIsInstalled) {
    const QString make = tempPath(QStringLiteral("unusable"));
    QDir().mkpath(make);
    const QString names = make + QStringLiteral("/names.ksm");
    ASSERT_TRUE(SeedNamesOnlyDatabase(names));
    // Starts as a complete database and then loses one column, so its table names are right and
    // only a look at the columns can tell.
    const QString lacking = make + QStringLiteral("/lacking.ksm");
    ASSERT_TRUE(CreateEmptyDatabaseFile(lacking) && RebuildEmptyDatabase(lacking));
    {
        KsmConnection c(QStringLiteral("lacking"));
        ASSERT_TRUE(c.open(lacking));
        QSqlQuery q(c.database());
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE Players DROP COLUMN LastName"))) << q.lastError().text().toStdString();
        q.finish();
        c.close();
    }
    // `said` is only the start of the message: for names.ksm an error text follows the opening
    // bracket, and that is not compared.
    struct Case {
        const char* entry;
        QString file;
        const char* said;
    };
    const Case cases[] = {
        {"names.ksm", names,
         "names.ksm was not installed: it is not a Kestrum database the program can use: it could not be brought "
         "up to date ("},
        {"lacking.ksm", lacking,
         "lacking.ksm was not installed: it is not a Kestrum database: the table Players lacks the column LastName"},
    };
    load(1, "ksmdbs.csv", "club.zip;Club;2020;1\r\n");
    const QStringList before = databasesAndHidden();
    for (const Case& c : cases) {
        // A new window in each round, to see that a refused entry closes nothing. It is closed at
        // the end so that the next round begins alike.
        auto* other = w->mdiArea()->addSubWindow(new QWidget);
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        QPointer<QMdiSubWindow> otherWindow(other);
        // The entry gets its name from the case and not from the file on disk, so it must match
        // the name in the expected message.
        site.serve("/download/db/club.zip", rawArchive(c.entry, ReadFileBytes(c.file)));
        prompts().clear();
        drive::DoubleClickRow(dl->strGrid, firstDataRow());
        waitForDownload();
        QCoreApplication::processEvents();
        ASSERT_EQ(prompts().texts().size(), 1) << c.entry << ": " << prompts().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts().lastText().startsWith(QLatin1String(c.said))) << prompts().lastText().toStdString();
        EXPECT_EQ(databasesAndHidden(), before) << c.entry;
        EXPECT_EQ(sharedPath(), current) << c.entry;
        EXPECT_TRUE(SharedConnection()->isOpen()) << c.entry;
        EXPECT_FALSE(otherWindow.isNull()) << c.entry << ": the other window was closed";
        if (otherWindow) otherWindow->close();
    }
}

// An archive without a database says what it holds and leaves the program
// as it was: its database, its other windows.
TEST_F(DownloadWindowTest, AnArchiveWithoutADatabaseSaysWhatItHoldsAndKeepsTheWindows) {
    const QString zipFile = tempPath(QStringLiteral("nodb.zip"));
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        static const QByteArray text = "results";
        // One entry lies in a folder; the message names it "team.jpg", without the folder.
        for (const char* name : {"readme.txt", "photos/team.jpg"})
            zip_file_add(z, name, zip_source_buffer(z, text.constData(), zip_uint64_t(text.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    site.serve("/download/db/club.zip", ReadFileBytes(zipFile));
    load(1, "ksmdbs.csv", "club.zip;Club;2020;1\r\n");
    const QStringList before = databasesAndHidden();
    auto* other = w->mdiArea()->addSubWindow(new QWidget);
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    QPointer<QMdiSubWindow> otherWindow(other);
    // The other window is shared by both rounds, so it has to survive the double click and the
    // pop-up command in turn.
    for (const bool byMenu : {false, true}) {
        prompts().clear();
        if (byMenu) {
            dl->strGrid->setCurrentIndex(dl->Model()->index(firstDataRow(), 0));
            chooseFromRowMenu(dl->mnuExp);
        } else {
            drive::DoubleClickRow(dl->strGrid, firstDataRow());
        }
        waitForDownload();
        QCoreApplication::processEvents();
        // Comparing the whole list of texts also proves that there was exactly one box.
        EXPECT_EQ(prompts().texts(),
                  QStringList{QStringLiteral("Nothing was installed: club.zip holds no Kestrum database (no \"*.ksm\" "
                                             "file); it holds \"readme.txt\", \"team.jpg\".")})
            << byMenu;
        EXPECT_FALSE(otherWindow.isNull()) << byMenu << ": the other window was closed";
        EXPECT_FALSE(dl.isNull());
        EXPECT_EQ(databasesAndHidden(), before) << byMenu;
        EXPECT_EQ(sharedPath(), current) << byMenu;
        EXPECT_TRUE(SharedConnection()->isOpen()) << byMenu;
    }
}

// Until it is installed, all a download makes stays in a working folder of
// its own that it holds: killed at any moment (here: while it asks whether a
// database may be replaced), it leaves nothing in the database folder but
// that folder, which the next start removes.
TEST_F(DownloadWindowTest, ADownloadKeepsWhatItMakesInItsOwnWorkingFolderUntilInstalled) {
    // The existing league.ksm makes the download stop and ask, which gives the test a fixed moment
    // to look at the folder.
    ASSERT_TRUE(CreateEmptyDatabaseFile(folder + QStringLiteral("/league.ksm")) &&
                RebuildEmptyDatabase(folder + QStringLiteral("/league.ksm")));
    site.serve("/download/db/league.zip", archiveWith(QStringLiteral("league.ksm")));
    load(3, "sl.csv", "league.zip;League;2020;1\r\n");
    const QStringList before = databasesAndHidden();
    QStringList during;
    QStringList working;
    bool held = false;
    prompts().clear();
    // Runs in the middle of the download and notes what the folder holds just then. Other
    // questions get the box's default answer.
    prompts().onMessage = [&](const ksm::PromptRecord& r) {
        if (!r.text.startsWith(QStringLiteral("File league.ksm exists"))) return -2;
        during = databasesAndHidden();
        for (const QString& name : during)
            if (!before.contains(name)) {
                const QString work = folder + QLatin1Char('/') + name;
                // A held lock marks the folder as belonging to a download that still runs, which
                // tells it from one left behind.
                held = ksm::LockFile::isHeld(work + QStringLiteral("/.lock"));
                // Hidden entries are asked for because the lock file's name begins with a dot.
                working = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
            }
        return 1;  // "Cancel": the database already there stays
    };
    drive::DoubleClickRow(dl->strGrid, firstDataRow());
    waitForDownload();
    prompts().onMessage = nullptr;
    ASSERT_EQ(during.size(), before.size() + 1) << during.join(QLatin1Char('|')).toStdString();
    // The name is ".download-" and six letters, digits or underscores, for example
    // ".download-a1B2c3"; the ending differs from one download to the next, so a pattern is
    // needed.
    const QStringList added = QStringList(during).filter(QRegularExpression(QStringLiteral("^\\.download-\\w{6}$")));
    EXPECT_EQ(added.size(), 1) << during.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(held);
    // The saved archive, its unpacked database and the lock: nothing else, and
    // nothing of the archive's unpacking half done.
    EXPECT_EQ(working, (QStringList{QStringLiteral(".lock"), QStringLiteral("archive"), QStringLiteral("league.ksm")}));
    // Done: the working folder is gone, the archive with it once opened.
    EXPECT_EQ(databasesAndHidden(), before);
}
