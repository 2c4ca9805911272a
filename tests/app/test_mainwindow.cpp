#include "MainWindowFixture.h"
#include "platform/KsmPaths.h"
#include "settings/keys/ProgramSettings.h"
#include "support/KsmDrive.h"
#include "app/drtMdiMain.h"
#include "controls/KsmProgressSteps.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "records/ui/drtMatchLog.h"
#include "reports/ui/KsmPrinterDevice.h"
#include "support/KsmKilledChild.h"
#include "support/LockingChild.h"
#include "data/stats/MatchImport_Store.h"
#include "support/TestEnv.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSysInfo>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace {
QString remembered() {
    QString v;
    ReadRegString(QStringLiteral("Database"), QStringLiteral("Filename"), v);
    return v;
}

} // namespace

TEST_F(MainWindowTest, FirstStartCreatesTheDefaultDatabaseAndTemplates) {
    auto w = start();
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    const QString def = ProgramDir() + QStringLiteral("database/kestrum.ksm");
    EXPECT_TRUE(QFile::exists(ProgramDir() + QStringLiteral("autoplay/autoplay.mdb")));
    EXPECT_EQ(sharedPath(), def);
    EXPECT_EQ(SharedConnection(), w->connection());
    EXPECT_TRUE(SharedDb().isOpen());
    // There never was a database on this computer: nothing was "not found".
    for (const QString& text : prompts().texts())
        EXPECT_FALSE(text.contains(QStringLiteral("not found"))) << text.toStdString();
    EXPECT_EQ(w->windowTitle(), ProgramTitle);
    EXPECT_EQ(MainWindowHandle, w->handle());
    w.reset();
    EXPECT_EQ(SharedConnection(), nullptr);
    EXPECT_TRUE(IsMaskedDatabase(def));  // closed files are disguised
}

// A first start killed during its splash: the window was built, its
// database never made. The next start is a first start again.
TEST_F(MainWindowTest, AFirstStartEndedBeforeItsDatabaseExistsRemembersNone) {
    { TfrmMDImain built({}); }
    EXPECT_FALSE(QFile::exists(defaultFile()));
    EXPECT_TRUE(ksm::setting::DatabaseFile.read().isEmpty()) << ksm::setting::DatabaseFile.read().toStdString();
    prompts().clear();
    auto w = start();
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    EXPECT_EQ(sharedPath(), defaultFile());
    for (const QString& text : prompts().texts())
        EXPECT_FALSE(text.contains(QStringLiteral("not found"))) << text.toStdString();
    EXPECT_EQ(ksm::setting::DatabaseFile.read(), defaultFile());
}

TEST_F(MainWindowTest, AMissingRememberedDefaultIsMadeAgainAndSaidSo) {
    {
        auto w = start();
        ASSERT_FALSE(w->startFailed());
    }
    ASSERT_TRUE(QFile::remove(defaultFile()));
    prompts().clear();
    auto w = start();
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    EXPECT_EQ(sharedPath(), defaultFile());
    EXPECT_TRUE(prompts().texts().contains(
        QStringLiteral("The last used database was not found.\nA new copy of the default database was created (") +
        defaultFile() + QStringLiteral(")")));
}

TEST_F(MainWindowTest, MissingRememberedFileFallsBackToTheDefault) {
    makeDatabase(defaultFile(), 7);
    SetCurrentDatabase(tempPath(QStringLiteral("gone.ksm")));
    auto w = start();
    ASSERT_FALSE(w->startFailed());
    EXPECT_EQ(sharedPath(), defaultFile());
    EXPECT_EQ(valueInSharedDatabase(), 7);
    EXPECT_TRUE(prompts().texts().contains(
        QStringLiteral("The last used database was not found.\nThe active database is now set to ") + defaultFile()));
}

TEST_F(MainWindowTest, CommandLineFileBecomesCurrent) {
    makeDatabase(tempPath(QStringLiteral("x.ksm")), 1);
    makeDatabase(tempPath(QStringLiteral("y.KSM")), 2);
    makeDatabase(defaultFile(), 3);
    struct Case {
        const char* arg;
        const char* opened;  // empty: the default file
        int value;
    } cases[] = {{"x.ksm", "x.ksm", 1}, {"y.KSM", "", 3}, {"notes.txt", "", 3}};
    for (const auto& c : cases) {
        SetCurrentDatabase(QString());
        const QString arg = tempPath(QString::fromLatin1(c.arg));
        auto w = start({arg});
        ASSERT_FALSE(w->startFailed()) << c.arg;
        const QString want = *c.opened ? tempPath(QString::fromLatin1(c.opened)) : defaultFile();
        EXPECT_EQ(sharedPath(), want) << c.arg;
        EXPECT_EQ(remembered(), want) << c.arg;
        EXPECT_EQ(valueInSharedDatabase(), c.value) << c.arg;
    }
}

TEST_F(MainWindowTest, NewDbSwitchCreatesNumberedFiles) {
    makeDatabase(defaultFile(), 3);
    {
        auto w = start({QStringLiteral("/NEWDB")});  // any case
        ASSERT_FALSE(w->startFailed());
        const QString first = DatabaseFolder() + QStringLiteral("/kestrum1.ksm");
        EXPECT_TRUE(prompts().texts().contains(
            QStringLiteral("Database %1 has been created.\nOpen the new database and set the database to active ?")
                .arg(first)));
        EXPECT_EQ(prompts().lastText(), QStringLiteral("Database %1 successfully loaded").arg(first));
        EXPECT_EQ(sharedPath(), first);  // the offer was accepted
        EXPECT_EQ(remembered(), first);
        EXPECT_FALSE(NewDatabaseRequested);
    }
    prompts().clear();
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.contains("has been created") ? 1 : -2; };
    {
        auto w = start({QStringLiteral("-x"), QStringLiteral("/newdb")});
        ASSERT_FALSE(w->startFailed());
        EXPECT_EQ(sharedPath(), DatabaseFolder() + QStringLiteral("/kestrum1.ksm"));  // declined
    }
    for (const char* name : {"/kestrum1.ksm", "/kestrum2.ksm"}) {
        const QString path = DatabaseFolder() + QString::fromLatin1(name);
        EXPECT_TRUE(IsMaskedDatabase(path)) << name;
        KsmConnection c(QStringLiteral("check"));
        EXPECT_TRUE(c.open(path)) << name;
    }
}

TEST_F(MainWindowTest, DataSurvivesCloseAndReopen) {
    {
        auto w = start();
        ASSERT_FALSE(w->startFailed());
        ExecSql(SharedDb(), QStringLiteral("CREATE TABLE t (a INTEGER)"));
        ExecSql(SharedDb(), QStringLiteral("INSERT INTO t VALUES (42)"));
    }
    EXPECT_TRUE(IsMaskedDatabase(defaultFile()));
    auto w = start();
    ASSERT_FALSE(w->startFailed());
    EXPECT_EQ(valueInSharedDatabase(), 42);
}

TEST_F(MainWindowTest, SmallCurrentFileIsRebuiltAtStart) {
    const QString path = tempPath(QStringLiteral("empty.ksm"));
    WriteFileBytes(path, {});
    SetCurrentDatabase(path);
    {
        auto w = start();
        ASSERT_FALSE(w->startFailed());
        EXPECT_EQ(sharedPath(), path);
    }
    EXPECT_TRUE(IsMaskedDatabase(path));  // a 0-byte file would have stayed 0 bytes
}

// What a download or an archive's extraction killed half way left in the
// database folder goes at the next start, as a killed rebuild's leftovers
// do; work still running in another copy, or just begun, stays, and so do
// files that only look alike.
TEST_F(MainWindowTest, WhatKilledDownloadsAndExtractionsLeftGoesAtTheNextStart) {
    const QString db = DatabaseFolder();
    const auto make = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(db + QLatin1Char('/') + name).absolutePath());
        WriteFileBytes(db + QLatin1Char('/') + name, bytes);
    };
    // A minute old: settled, as whatever a killed copy left is by the next start.
    const auto settle = [&](const QString& name) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 60;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(db + QLatin1Char('/') + name).constData(), times, 0), 0)
            << name.toStdString();
    };
    const QByteArray deadLock = QByteArray::number(ksmtest::deadPid()) + "\nkestrum\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    // A download killed while it unpacked: its archive, its lock and the
    // extraction's own working folder inside.
    make(QStringLiteral(".download-k1ll3d/archive"), QByteArray(4096, 'z'));
    make(QStringLiteral(".download-k1ll3d/.lock"), deadLock);
    make(QStringLiteral(".download-k1ll3d/.unpacking-a1b2c3/0"), "half an entry");
    make(QStringLiteral(".download-k1ll3d/.unpacking-a1b2c3/.lock"), deadLock);
    // An extraction into the database folder killed half way, and the file
    // an older one left.
    make(QStringLiteral(".unpacking-x9y8z7/0"), "half an entry");
    make(QStringLiteral(".unpacking-Q1w2E3"), "half an entry");
    const QStringList killed{QStringLiteral(".download-k1ll3d"), QStringLiteral(".unpacking-x9y8z7"),
                             QStringLiteral(".unpacking-Q1w2E3")};
    // A download another copy runs, one just begun (not locked yet), and
    // names that only look alike.
    make(QStringLiteral(".download-l1v3aa/archive"), "running");
    ksmtest::LockingChild running;
    ASSERT_TRUE(running.start(db + QStringLiteral("/.download-l1v3aa/.lock"), true));
    make(QStringLiteral(".download-fr3sh1/archive"), "just begun");
    const QStringList others{QStringLiteral(".download-notes.txt"), QStringLiteral("my.download-abc123"),
                             QStringLiteral(".download-abc12"), QStringLiteral("club.ksm.unpacking-abc123")};
    for (const QString& name : others) make(name, "keep");
    for (const QString& name : {QStringLiteral(".download-k1ll3d/archive"), QStringLiteral(".download-k1ll3d/.lock"),
                                QStringLiteral(".download-k1ll3d/.unpacking-a1b2c3/0"),
                                QStringLiteral(".download-k1ll3d/.unpacking-a1b2c3/.lock"),
                                QStringLiteral(".download-k1ll3d/.unpacking-a1b2c3"),
                                QStringLiteral(".unpacking-x9y8z7/0"), QStringLiteral(".download-l1v3aa/archive"),
                                QStringLiteral(".download-l1v3aa/.lock"), QStringLiteral(".download-l1v3aa")})
        settle(name);
    for (const QString& name : killed + others) settle(name);

    auto w = start();
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    for (const QString& name : killed) EXPECT_FALSE(QFileInfo::exists(db + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(db + QStringLiteral("/.download-l1v3aa/archive")));
    EXPECT_TRUE(QFileInfo::exists(db + QStringLiteral("/.download-fr3sh1/archive")));
    for (const QString& name : others) EXPECT_TRUE(QFileInfo::exists(db + QLatin1Char('/') + name)) << name.toStdString();
}

// Not a test of its own: ACopyAKilledImportLeft... starts and kills it.
TEST_F(MainWindowTest, ChildHoldsAnImportSourceUntilItIsKilled) {
    if (ksmtest::KillPoint() != QLatin1String("import source open"))
        GTEST_SKIP() << "started and killed by ACopyAKilledImportLeftIsPrivateAndGoesAtTheNextStart";
    const QString other = tempPath(QStringLiteral("other club.ksm"));
    makeKestrumDatabase(other);
    // Readable by every local user, as files of a shared folder often are.
    ASSERT_TRUE(QFile::setPermissions(other, QFile::permissions(other) | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    TMatchImportSource source;
    QString error;
    ASSERT_TRUE(source.Open(other, &error)) << error.toStdString();
    ksmtest::WaitToBeKilled(tempPath());
}

// An import killed while it reads another database: the copy it read was
// left in the system's temporary folder for good, readable by every local
// user. It stands in the program's own working folder, private to the user,
// and the next start sweeps it.
TEST_F(MainWindowTest, ACopyAKilledImportLeftIsPrivateAndGoesAtTheNextStart) {
    const QString child = tempPath(QStringLiteral("child"));
    const QString killed = ksmtest::RunChildUntilKilled(QStringLiteral("MainWindowTest.ChildHoldsAnImportSourceUntilItIsKilled"),
                                                        QStringLiteral("import source open"), child);
    ASSERT_FALSE(killed.isEmpty());
    // Nothing of it in the child's temporary folder, but in its own test folder.
    for (QDirIterator it(child, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        EXPECT_TRUE(path.startsWith(killed + QLatin1Char('/'))) << path.toStdString();
    }
    const QString db = killed + QStringLiteral("/home/database");
    const QStringList copies = QDir(db).entryList({QStringLiteral(".copy-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(copies.size(), 1) << QDir(db).entryList(QDir::AllEntries | QDir::Hidden).join(' ').toStdString();
    const QString copy = db + QLatin1Char('/') + copies[0] + QStringLiteral("/other club.ksm");
    const auto mode = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(copy), 0600u);
    EXPECT_EQ(mode(QFileInfo(copy).absolutePath()), 0700u);
    // The next start, on the killed program's folder and settings, a minute
    // later (what a killed run left is settled by then).
    for (const QString& path : {QFileInfo(copy).absolutePath() + QStringLiteral("/.lock"), QFileInfo(copy).absolutePath()}) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 60;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
    }
    qputenv("KSM_HOME", (killed + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (killed + QStringLiteral("/config")).toLocal8Bit());
    auto w = start();
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    EXPECT_TRUE(QDir(db).entryList({QStringLiteral(".copy-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// Not a test of its own: APrintKilledHalfWay... starts and kills it.
TEST_F(MainWindowTest, ChildPrintsToAFileUntilItIsKilled) {
    if (ksmtest::KillPoint() != QLatin1String("print half way"))
        GTEST_SKIP() << "started and killed by APrintKilledHalfWayLeavesNothingAfterTheNextStart";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempPath(QStringLiteral("sheet.pdf")));
    KsmPrintCheck check(printer);
    QPainter painter(&printer);
    painter.drawText(100, 100, QStringLiteral("the first page"));
    printer.newPage();
    ksmtest::WaitToBeKilled(QDir::tempPath());
}

// A print to a file killed half way left its part of a PDF in the
// temporary folder for good. It stands in a working folder of its own
// there, which the next start sweeps.
TEST_F(MainWindowTest, APrintKilledHalfWayLeavesNothingAfterTheNextStart) {
    const QString temp = ksmtest::RunChildUntilKilled(QStringLiteral("MainWindowTest.ChildPrintsToAFileUntilItIsKilled"),
                                                      QStringLiteral("print half way"), tempPath(QStringLiteral("child")));
    ASSERT_FALSE(temp.isEmpty());
    const auto parts = [&] {
        QStringList found;
        for (QDirIterator it(temp, {QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        return found;
    };
    const QStringList left = parts();
    ASSERT_EQ(left.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("sheet.pdf"))));
    // The next start, a minute later (what a killed run left is settled by then).
    for (QDirIterator it(temp, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 60;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
            << path.toStdString();
    }
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    {
        auto w = start();
        EXPECT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    }
    if (oldTemp.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTemp);
    EXPECT_EQ(parts(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(left[0]).absolutePath()));
}

// A start on an older file that must be brought up to date (a national
// federation's took ten seconds) ran the upgrade inside the window's show
// event, before the window system was asked to show the window: the screen
// stayed black, with no window and no bar, until it was done. The window is
// shown, and painted with its bar, while the file is upgraded.
TEST_F(MainWindowTest, AStartOnAnOlderFileShowsTheWindowAndItsBarWhileTheFileIsUpgraded) {
    makeKestrumDatabase(defaultFile());  // its tables without the read indexes
    SetCurrentDatabase(defaultFile());
    struct BarWatch : QObject {
        int paintsInUpgrade = 0;
        bool exposed = true;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* bar = qobject_cast<QProgressBar*>(o);
            auto* main = bar ? qobject_cast<TfrmMDImain*>(bar->parentWidget()) : nullptr;
            if (e->type() == QEvent::Paint && main && SharedConnection() && KsmTransaction::inTransaction(SharedDb())) {
                ++paintsInUpgrade;
                exposed = exposed && main->windowHandle() && main->windowHandle()->isExposed();
            }
            return false;
        }
    } watch;
    TKsmProgressSteps::SetStepMs(0);
    qApp->installEventFilter(&watch);
    auto w = start();
    qApp->removeEventFilter(&watch);
    TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    EXPECT_GE(watch.paintsInUpgrade, 1) << "the bar was never painted while the file was upgraded";
    EXPECT_TRUE(watch.exposed);
    EXPECT_TRUE(TableExists(SharedDb(), QStringLiteral("SavedLegs")));
    EXPECT_FALSE(w->pBar && w->pBar->isVisible());
}

// The window starts maximised: the window system maximises it after it was
// asked to show it, so a bar placed at once stood where the bottom of the
// window as it was made lay, narrower than the window, and was painted
// there. Every paint of the bar during the upgrade shows it above the
// status bar of the maximised window, as wide as the window.
TEST_F(MainWindowTest, AStartOnAnOlderFileShowsItsBarAtTheBottomOfTheMaximisedWindow) {
    ksm::setting::StartMaximized.write(true);
    makeKestrumDatabase(defaultFile());  // its tables without the read indexes
    SetCurrentDatabase(defaultFile());
    struct BarWatch : QObject {
        QList<QRect> bars, windows;
        QSize madeSize;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* main = qobject_cast<TfrmMDImain*>(o);
            if (main && e->type() == QEvent::Show && madeSize.isEmpty()) madeSize = main->size();
            auto* bar = qobject_cast<QProgressBar*>(o);
            main = bar ? qobject_cast<TfrmMDImain*>(bar->parentWidget()) : nullptr;
            if (e->type() == QEvent::Paint && main && SharedConnection() && KsmTransaction::inTransaction(SharedDb())) {
                bars << bar->geometry();
                windows << main->rect();
            }
            return false;
        }
    } watch;
    TKsmProgressSteps::SetStepMs(0);
    qApp->installEventFilter(&watch);
    auto w = start();
    qApp->removeEventFilter(&watch);
    TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
    ASSERT_FALSE(w->startFailed()) << prompts().lastText().toStdString();
    ASSERT_FALSE(watch.bars.isEmpty()) << "the bar was never painted while the file was upgraded";
    EXPECT_TRUE(w->isMaximized());
    ASSERT_NE(w->size(), watch.madeSize) << "the window was never maximised: nothing shows where its bar went";
    const QRect status = w->stBar->geometry();
    for (qsizetype i = 0; i < watch.bars.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect& bar = watch.bars[i];
        EXPECT_EQ(watch.windows[i], w->rect());  // painted in the maximised window
        EXPECT_EQ(bar.left(), 1);
        EXPECT_EQ(bar.width(), w->width() - 1);
        EXPECT_EQ(bar.bottom(), status.top() - 3);
    }
}

TEST_F(MainWindowTest, StartEndsWithTheRealReasonWhenTheDatabaseCannotOpen) {
    // A text file named on the command line is never written to.
    const QString notes = tempPath(QStringLiteral("notes.ksm"));
    const QByteArray text(2000, 't');
    WriteFileBytes(notes, text);
    makeDatabase(defaultFile(), 3);
    SetCurrentDatabase(defaultFile());
    SetRecoveryFlag(true);
    prompts().onMessage = [](const ksm::PromptRecord& r) { return r.text.contains("illegal shutdown") ? 1 : -2; };
    {
        auto w = start({notes});
        EXPECT_TRUE(w->startFailed());
        const QString err = prompts().lastText();
        EXPECT_TRUE(err.startsWith(QStringLiteral("ERROR: "))) << err.toStdString();
        EXPECT_TRUE(err.endsWith(QStringLiteral(" Program terminating"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("in use"))) << err.toStdString();
        EXPECT_EQ(SharedConnection(), nullptr);
    }
    EXPECT_EQ(ReadFileBytes(notes), text);
    EXPECT_FALSE(QFile::exists(DatabaseLockPath(notes)));
    EXPECT_EQ(remembered(), defaultFile());  // the bad name is not kept
    EXPECT_TRUE(GetRecoveryFlag());          // kept for a run that opens its database

    // A database held by another connection: the "in use" text.
    prompts().clear();
    KsmConnection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.open(defaultFile()));
    auto w = start();
    EXPECT_TRUE(w->startFailed());
    // The message, then who holds the file.
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("ERROR: The database file is in use by another process. Program terminating\n"
                             "It is held by process %1 (%2) on computer %3 (lock file %4).")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName(),
                       DatabaseLockPath(defaultFile())));
}

TEST_F(MainWindowTest, AReadOnlyDatabaseIsNamedAndLeftAlone) {
    makeDatabase(defaultFile(), 3);
    const QByteArray bytes = ReadFileBytes(defaultFile());
    ASSERT_TRUE(QFile::setPermissions(defaultFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        auto w = start();
        EXPECT_TRUE(w->startFailed());
        EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: The database file %1 is read-only. Program terminating")
                                            .arg(defaultFile()));
    }
    EXPECT_EQ(ReadFileBytes(defaultFile()), bytes);
    EXPECT_FALSE(QFile::exists(DatabaseLockPath(defaultFile())));

    // Opened while another database is open: the same reason, nothing changes.
    const QString other = tempPath(QStringLiteral("other.ksm"));
    makeDatabase(other, 4);
    QFile::setPermissions(defaultFile(), QFile::ReadOwner | QFile::WriteOwner);
    SetCurrentDatabase(other);
    auto w = start();
    ASSERT_FALSE(w->startFailed());
    const QByteArray now = ReadFileBytes(defaultFile());
    QFile::setPermissions(defaultFile(), QFile::ReadOwner);
    prompts().clear();
    EXPECT_FALSE(w->OpenDatabaseFile(defaultFile(), false));
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("The database file %1 is read-only.").arg(defaultFile())});
    EXPECT_EQ(ReadFileBytes(defaultFile()), now);
    EXPECT_EQ(valueInSharedDatabase(), 4);
}

TEST_F(MainWindowTest, AnotherProgramsSqliteFileIsRefused) {
    // A plain SQLite file with a table of its own (no table of ours).
    const QString foreign = tempPath(QStringLiteral("x.ksm"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        ExecSql(db, QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"));
        ExecSql(db, QStringLiteral("INSERT INTO notes (text) VALUES ('keep me')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QByteArray bytes = ReadFileBytes(foreign);
    const QString refused = QStringLiteral("%1 is not a Kestrum database. The file was left unchanged.").arg(foreign);

    makeDatabase(defaultFile(), 3);
    {
        auto w = start();
        ASSERT_FALSE(w->startFailed());
        prompts().clear();
        EXPECT_FALSE(w->OpenDatabaseFile(foreign, false));
        EXPECT_EQ(prompts().texts(), QStringList{refused});
        EXPECT_EQ(valueInSharedDatabase(), 3);
    }
    EXPECT_EQ(ReadFileBytes(foreign), bytes);

    // Named on the command line: the start ends with that reason.
    prompts().clear();
    {
        auto w = start({foreign});
        EXPECT_TRUE(w->startFailed());
        EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: ") + refused + QStringLiteral(" Program terminating"));
    }
    EXPECT_EQ(ReadFileBytes(foreign), bytes);
    EXPECT_EQ(remembered(), defaultFile());

    // A plain SQLite file that has a table of ours is upgraded.
    const QString ours = tempPath(QStringLiteral("ours.ksm"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ours"));
        db.setDatabaseName(ours);
        ASSERT_TRUE(db.open());
        ExecSql(db, QStringLiteral("CREATE TABLE Players (ID INTEGER PRIMARY KEY, Name TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ours"));
    auto w = start();
    EXPECT_TRUE(w->OpenDatabaseFile(ours, true));
    EXPECT_TRUE(TableExists(SharedDb(), QStringLiteral("Teams")));
}

TEST_F(MainWindowTest, FailedOpenKeepsTheOpenDatabase) {
    makeDatabase(defaultFile(), 3);
    auto w = start();
    ASSERT_FALSE(w->startFailed());
    KsmConnection* before = w->connection();

    // A masked file that is no database: restored for the attempt, masked again.
    QByteArray masked(kMaskedSignature, 16);
    masked += QByteArray(2000, 'z');
    const QString bad = tempPath(QStringLiteral("bad.ksm"));
    WriteFileBytes(bad, masked);
    // A database another connection holds.
    const QString busy = tempPath(QStringLiteral("busy.ksm"));
    makeDatabase(busy, 5);
    KsmConnection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.open(busy));
    // A small file that is not a database of ours.
    const QString foreign = tempPath(QStringLiteral("foreign.ksm"));
    WriteFileBytes(foreign, "short notes");

    for (const QString& file : {bad, busy, foreign}) {
        prompts().clear();
        EXPECT_FALSE(w->OpenDatabaseFile(file, false)) << file.toStdString();
        ASSERT_EQ(prompts().records().size(), 1) << file.toStdString();
        EXPECT_EQ(prompts().records().first().icon, ksm::BoxIcon::Error);
        EXPECT_EQ(w->connection(), before);
        EXPECT_EQ(sharedPath(), defaultFile());
        EXPECT_EQ(valueInSharedDatabase(), 3);
        EXPECT_EQ(remembered(), defaultFile());
    }
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("foreign.ksm")));
    EXPECT_EQ(ReadFileBytes(bad), masked);
    EXPECT_EQ(ReadFileBytes(foreign), QByteArray("short notes"));
    EXPECT_FALSE(w->OpenDatabaseFile(tempPath(QStringLiteral("missing.ksm")), false));
}

TEST_F(MainWindowTest, OpenSwitchesReconnectsAndRenames) {
    makeDatabase(defaultFile(), 3);
    makeDatabase(tempPath(QStringLiteral("other.ksm")), 4);
    makeDatabase(tempPath(QStringLiteral("legacy.mdb")), 6);
    auto w = start();
    ASSERT_FALSE(w->startFailed());

    prompts().clear();
    ASSERT_TRUE(w->OpenDatabaseFile(tempPath(QStringLiteral("other.ksm")), false));
    EXPECT_EQ(valueInSharedDatabase(), 4);
    EXPECT_EQ(remembered(), tempPath(QStringLiteral("other.ksm")));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Database %1 successfully loaded").arg(tempPath(QStringLiteral("other.ksm"))));
    EXPECT_TRUE(IsMaskedDatabase(defaultFile()));  // the old file was closed

    // The file already open is reconnected, not refused as in use.
    prompts().clear();
    ASSERT_TRUE(w->OpenDatabaseFile(tempPath(QStringLiteral("other.ksm")), true));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(valueInSharedDatabase(), 4);

    ASSERT_TRUE(w->OpenDatabaseFile(tempPath(QStringLiteral("legacy.mdb")), true));
    EXPECT_EQ(sharedPath(), tempPath(QStringLiteral("legacy.ksm")));
    EXPECT_EQ(remembered(), tempPath(QStringLiteral("legacy.ksm")));
    EXPECT_EQ(valueInSharedDatabase(), 6);

    // A 0-byte file becomes an empty database and opens.
    const QString zero = tempPath(QStringLiteral("zero.ksm"));
    WriteFileBytes(zero, {});
    ASSERT_TRUE(w->OpenDatabaseFile(zero, true));
    EXPECT_EQ(sharedPath(), zero);
}

TEST_F(MainWindowTest, CrashRecoveryOfferAndNormalEnd) {
    struct Case {
        int answer;
        bool flagAfterShow;
    } cases[] = {{0, false}, {1, true}, {ksm::ScriptedPrompter::Closed, true}};
    for (const auto& c : cases) {
        SetRecoveryFlag(true);
        prompts().clear();
        prompts().onMessage = [&](const ksm::PromptRecord& r) {
            return r.text.contains("illegal shutdown") ? c.answer : -2;
        };
        auto w = start();
        ASSERT_FALSE(w->startFailed());
        const auto& recs = prompts().records();
        auto it = std::find_if(recs.begin(), recs.end(),
                               [](const ksm::PromptRecord& r) { return r.text.contains("illegal shutdown"); });
        ASSERT_NE(it, recs.end());
        EXPECT_EQ(it->text, QStringLiteral("The program had an illegal shutdown.\nRestore the match and continue ?"));
        EXPECT_EQ(it->buttons, (QStringList{QStringLiteral("Restore"), QStringLiteral("Cancel")}));
        EXPECT_EQ(GetRecoveryFlag(), c.flagAfterShow) << c.answer;
        w.reset();
        EXPECT_FALSE(GetRecoveryFlag()) << c.answer;  // a normal end clears it
    }
}

TEST_F(MainWindowTest, WindowPlacementFollowsTheSetting) {
    auto maximized = start();
    EXPECT_TRUE(maximized->windowState() & Qt::WindowMaximized);
    // Restored, it takes the program's size, not one fitted to its menus.
    ksm::SendMessage(maximized->handle(), KM_SETWINDOWSTATE, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(maximized->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(maximized->size(), QSize(792, 528));
    maximized.reset();

    WriteRegBool(QStringLiteral("Layout"), QStringLiteral("ShowMaximized"), false);
    auto w = start();
    EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->size(), QSize(792, 528));
}

namespace {
// A child window that records its closing and may refuse it.
class RecordingChild : public QWidget {
public:
    RecordingChild(QStringList& log, const QString& name, bool refuse) : m_log(log), m_name(name), m_refuse(refuse) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        m_log << m_name;
        if (m_refuse) e->ignore();
        else e->accept();
    }

private:
    QStringList& m_log;
    QString m_name;
    bool m_refuse;
};
} // namespace

TEST_F(MainWindowTest, ClosingClosesChildrenLastFirstAndAlwaysCloses) {
    auto w = start();
    ASSERT_FALSE(w->startFailed());
    QStringList log;
    for (const char* name : {"first", "second", "third"}) {
        auto* child = new RecordingChild(log, QString::fromLatin1(name), QByteArray(name) == "second");
        child->setWindowTitle(QString::fromLatin1(name));
        w->mdiArea()->addSubWindow(child)->show();
    }
    EXPECT_TRUE(w->close());
    EXPECT_EQ(log, (QStringList{QStringLiteral("third"), QStringLiteral("second"), QStringLiteral("first")}));
}

TEST_F(MainWindowTest, TemplatesFolderGetsAnEmptyDatabase) {
    const QString folder = tempPath(QStringLiteral("Templates"));  // made when missing
    qputenv("XDG_TEMPLATES_DIR", folder.toLocal8Bit());
    {
        TfrmMDImain w({});
        EXPECT_TRUE(IsEmptyDatabaseFile(folder + QStringLiteral("/kestrum.ksm")));
        EXPECT_TRUE(IsMaskedDatabase(folder + QStringLiteral("/kestrum.ksm")));
    }
    // Someone else's small file there is left alone, without a word.
    WriteFileBytes(folder + QStringLiteral("/kestrum.ksm"), "mine");
    prompts().clear();
    {
        TfrmMDImain w({});
        EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/kestrum.ksm")), QByteArray("mine"));
        EXPECT_TRUE(prompts().records().isEmpty());
    }
}

TEST_F(MainWindowTest, ATemplatesFolderSwitchedOffGetsNoDatabaseInTheHomeFolder) {
    // The user-folders tool switches a folder off by setting it to the home
    // folder, in the environment or in user-dirs.dirs.
    const QString home = tempPath(QStringLiteral("home"));
    QDir().mkpath(home);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QString dirsFile = tempPath(QStringLiteral("config/user-dirs.dirs"));
    struct Case {
        const char* what;
        QByteArray environment;  // empty: unset, the file tells
        QByteArray fileLine;
    };
    const Case cases[] = {
        {"environment, $HOME/", "$HOME/", ""},
        {"environment, quoted $HOME", "\"$HOME\"", ""},
        {"environment, the home path", QFile::encodeName(home + QStringLiteral("/")), ""},
        {"user-dirs.dirs", "", "XDG_TEMPLATES_DIR=\"$HOME/\"\n"},
        {"environment, ${HOME}/", "${HOME}/", ""},
        {"user-dirs.dirs, ${HOME}", "", "XDG_TEMPLATES_DIR=\"${HOME}\"\n"},
        // Still not absolute once expanded: never a folder of the current folder.
        {"environment, another variable", "${XDG_DATA_HOME}/Templates", ""},
        {"user-dirs.dirs, a relative folder", "", "XDG_TEMPLATES_DIR=\"Templates\"\n"},
    };
    const QString working = QDir::currentPath();
    const QString cwd = tempPath(QStringLiteral("working"));
    QDir().mkpath(cwd);
    QDir::setCurrent(cwd);
    for (const Case& c : cases) {
        if (c.environment.isEmpty()) qunsetenv("XDG_TEMPLATES_DIR");
        else qputenv("XDG_TEMPLATES_DIR", c.environment);
        WriteFileBytes(dirsFile, c.fileLine);
        EXPECT_TRUE(ksm::templatesDir().isEmpty()) << c.what;
        TfrmMDImain w({});
        EXPECT_FALSE(QFile::exists(home + QStringLiteral("/kestrum.ksm"))) << c.what;
        EXPECT_TRUE(QDir(cwd).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) << c.what;
    }
    QDir::setCurrent(working);
    // A folder of its own below the home folder still gets one.
    qunsetenv("XDG_TEMPLATES_DIR");
    WriteFileBytes(dirsFile, "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n");
    {
        TfrmMDImain w({});
        EXPECT_TRUE(IsEmptyDatabaseFile(home + QStringLiteral("/Templates/kestrum.ksm")));
    }
    qputenv("HOME", oldHome);
}

TEST_F(MainWindowTest, CtrlMOpensTheMatchLog) {
    auto w = start();
    QAction* item = w->MenuItem(QStringLiteral("Matchlog2"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    ASSERT_TRUE(item->isEnabled());
    drive::Trigger(item);
    QList<TfrmMatchLog*> logs;
    for (QMdiSubWindow* s : w->mdiArea()->subWindowList())
        if (auto* log = dynamic_cast<TfrmMatchLog*>(s)) logs << log;
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0]->windowTitle(), QStringLiteral("Match & tournament log"));
    EXPECT_FALSE(logs[0]->Busy());
    EXPECT_TRUE(logs[0]->isVisible());
}
