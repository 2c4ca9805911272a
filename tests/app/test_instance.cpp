// Starts the program as a user would: on an empty program folder, and a
// second time while the first runs.
#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <sys/stat.h>

class ProgramStartTest : public KsmTestBase {
protected:
    // The program's folders below `root` (the test's temp folder when empty).
    QProcessEnvironment environment(const QString& root = {}) {
        const auto folder = [&](const char* name) {
            return root.isEmpty() ? tempPath(QLatin1String(name)) : root + QLatin1Char('/') + QLatin1String(name);
        };
        QDir().mkpath(folder("runtime"));
        QFile::setPermissions(folder("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_TEMPLATES_DIR"));  // never the user's real Templates folder
        env.insert(QStringLiteral("KSM_HOME"), folder("program"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("settings"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
        env.insert(QStringLiteral("KSM_NONINTERACTIVE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }
};

TEST_F(ProgramStartTest, FirstStartMakesTheDatabasesAndASecondStartIsRefused) {
    const QString home = tempPath(QStringLiteral("program"));
    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(first.waitForStarted(30000));
    QByteArray out;
    QDeadlineTimer deadline(60000);
    // The template database is made after the competition database.
    const QString autoplay = home + QStringLiteral("/autoplay/autoplay.mdb");
    while (!QFile::exists(autoplay) && !deadline.hasExpired() && first.state() == QProcess::Running) {
        first.waitForReadyRead(200);
        out += first.readAllStandardError();
    }
    EXPECT_TRUE(QFile::exists(autoplay)) << out.toStdString();
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/database/kestrum.ksm")));
    ASSERT_EQ(first.state(), QProcess::Running);  // the window is up and waits for the user
    // Nothing was remembered on this computer: nothing is "not found".
    out += first.readAllStandardError();
    EXPECT_FALSE(out.contains("not found")) << out.toStdString();

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("Instance of this application is already running."));
    EXPECT_EQ(first.state(), QProcess::Running);  // the first keeps running

    first.kill();
    first.waitForFinished(30000);
}

TEST_F(ProgramStartTest, TheSplashShowsBeforeTheMainWindow) {
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QByteArray main = "window shown: TfrmMDImain";
    QByteArray out;
    QDeadlineTimer deadline(60000);
    while (!out.contains(main) && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(500);
        out += program.readAllStandardError();
    }
    program.kill();
    program.waitForFinished(30000);
    const qsizetype splash = out.indexOf("window shown: TfrmA");
    ASSERT_GE(splash, 0) << out.toStdString();
    ASSERT_TRUE(out.contains(main)) << out.toStdString();
    EXPECT_LT(splash, out.indexOf(main));
}

TEST_F(ProgramStartTest, ALockThatCannotBeMadeIsToldAsSuchNotAsARunningCopy) {
    // Another user's link where the lock belongs.
    const QProcessEnvironment env = environment();
    const QString lock = tempPath(QStringLiteral("runtime/Kestrum.lock"));
    const QString victim = tempPath(QStringLiteral("mine.txt"));
    WriteFileBytes(victim, "mine");
    ASSERT_TRUE(QFile::link(victim, lock));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 1);
    const QByteArray out = program.readAllStandardError();
    EXPECT_TRUE(out.contains(("Cannot create the lock file " + lock + ": it is a symbolic link, not a lock file").toUtf8()))
        << out.toStdString();
    EXPECT_FALSE(out.contains("already running"));
    EXPECT_EQ(ReadFileBytes(victim), QByteArray("mine"));
}

TEST_F(ProgramStartTest, OnAFullDiskTheProgramStillStartsOnItsDatabase) {
    const QString root = tempPath(QStringLiteral("disk"));
    ksmtest::SmallDisk disk(root, 8 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    const QProcessEnvironment env = environment(root);
    const QString database = root + QStringLiteral("/program/database/kestrum.ksm");
    const QString autoplay = root + QStringLiteral("/program/autoplay/autoplay.mdb");
    const auto runUntil = [&](QProcess& p, const std::function<bool()>& ready) {
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KSM_PROGRAM_PATH), {});
        EXPECT_TRUE(p.waitForStarted(30000));
        QByteArray out;
        QDeadlineTimer deadline(60000);
        while (!ready() && !deadline.hasExpired() && p.state() == QProcess::Running) {
            p.waitForReadyRead(200);
            out += p.readAllStandardError();
        }
        return out + p.readAllStandardError();
    };
    // A club's first start, while there is room; then the disk fills up.
    {
        QProcess first;
        const QByteArray out = runUntil(first, [&] { return QFile::exists(autoplay); });
        ASSERT_TRUE(QFile::exists(autoplay)) << out.toStdString();
        first.kill();
        first.waitForFinished(30000);
    }
    // As a copy that ended leaves the folders: no lock file for the next
    // start to free room by removing.
    QDirIterator locks(root, {QStringLiteral("*.lock"), QStringLiteral("*.rmlock")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (locks.hasNext()) QFile::remove(locks.next());
    disk.fill();

    QProcess program;
    const QString lock = DatabaseLockPath(database);
    const QByteArray out = runUntil(program, [&] { return QFile::exists(lock); });
    EXPECT_EQ(program.state(), QProcess::Running) << out.toStdString();
    EXPECT_TRUE(QFile::exists(lock));  // connected to its database
    EXPECT_FALSE(out.contains("Cannot create the lock file")) << out.toStdString();
    EXPECT_FALSE(out.contains("Program terminating")) << out.toStdString();
    program.kill();
    program.waitForFinished(30000);
}

// A disk with room for data but no free file entry: no lock file can be
// made there, and the program starts as on a full disk instead of stopping.
TEST_F(ProgramStartTest, OnADiskWithoutAFreeFileEntryTheProgramStillStarts) {
    const QString root = tempPath(QStringLiteral("disk"));
    ksmtest::SmallDisk disk(root, 16 * 1024, 400);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    const QProcessEnvironment env = environment(root);
    const QString autoplay = root + QStringLiteral("/program/autoplay/autoplay.mdb");
    {
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(KSM_PROGRAM_PATH), {});
        ASSERT_TRUE(first.waitForStarted(30000));
        QDeadlineTimer deadline(60000);
        while (!QFile::exists(autoplay) && !deadline.hasExpired() && first.state() == QProcess::Running)
            first.waitForReadyRead(200);
        ASSERT_TRUE(QFile::exists(autoplay));
        first.kill();
        first.waitForFinished(30000);
    }
    QDirIterator locks(root, {QStringLiteral("*.lock"), QStringLiteral("*.rmlock")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (locks.hasNext()) QFile::remove(locks.next());
    disk.useAllFileEntries();

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    QByteArray out;
    QDeadlineTimer deadline(60000);
    while (!out.contains("window shown: TfrmMDImain") && !deadline.hasExpired() &&
           program.state() == QProcess::Running) {
        program.waitForReadyRead(200);
        out += program.readAllStandardError();
    }
    // Given the time to fail its start, it keeps running.
    EXPECT_FALSE(program.waitForFinished(3000)) << out.toStdString();
    out += program.readAllStandardError();
    EXPECT_EQ(program.state(), QProcess::Running) << out.toStdString();
    EXPECT_FALSE(out.contains("Cannot create the lock file")) << out.toStdString();
    EXPECT_FALSE(out.contains("Program terminating")) << out.toStdString();
    program.kill();
    program.waitForFinished(30000);
}

// A first start where the program's folder cannot be made (a file where a
// folder should be, a disk without a free file entry) says why and ends:
// no abort, no start on nothing.
TEST_F(ProgramStartTest, AProgramFolderThatCannotBeMadeIsToldAndTheStartEnds) {
    struct Case {
        const char* what;
        QString home;
        QString reason;
    };
    QList<Case> cases;
    const QString file = tempPath(QStringLiteral("a-file"));
    WriteFileBytes(file, "not a folder");
    cases.append({"below a file", file + QStringLiteral("/program"),
                  QStringLiteral("%1 is a file, not a folder").arg(file)});
    const QString disk = tempPath(QStringLiteral("disk"));
    ksmtest::SmallDisk small(disk, 1024, 16);
    if (small.mounted()) {
        small.useAllFileEntries();
        cases.append({"on a disk without a free file entry", disk + QStringLiteral("/program"),
                      QStringLiteral("the disk has no room for another file or folder")});
    }
    for (const Case& c : cases) {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("KSM_HOME"), c.home);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
        ASSERT_TRUE(program.waitForFinished(60000)) << c.what;
        const QByteArray out = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.what << ": " << out.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << c.what << ": " << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("ERROR: Cannot create %1/database: %2. Program terminating")
                                     .arg(c.home, c.reason)
                                     .toUtf8()))
            << c.what << ": " << out.toStdString();
    }
}

// Another user made a named pipe where a shared database's lock file
// belongs: the start says so in words and ends, never waiting on the pipe.
TEST_F(ProgramStartTest, ANamedPipeAsTheDatabasesLockFileIsToldAndTheStartEnds) {
    const QString shared = tempPath(QStringLiteral("shared"));
    QDir().mkpath(shared);
    const QString club = shared + QStringLiteral("/club.ksm");
    ASSERT_TRUE(CreateEmptyDatabaseFile(club) && RebuildEmptyDatabase(club));
    const QString lock = DatabaseLockPath(club);
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(KSM_PROGRAM_PATH), {club});
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished(30000);
    }
    ASSERT_TRUE(ended) << "the start waits on the pipe";
    const QByteArray out = program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Cannot create the lock file %1: it is a named pipe, not a lock file")
                                 .arg(lock)
                                 .toUtf8()))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Program terminating")) << out.toStdString();
}

// Another user made a named pipe where a shared database's journal belongs:
// the look for a journal to roll back opened it and waited for a writer,
// the start frozen with the lock held. The start says so in words and ends,
// and leaves no lock behind.
TEST_F(ProgramStartTest, ANamedPipeAsTheDatabasesJournalIsToldAndTheStartEnds) {
    const QString shared = tempPath(QStringLiteral("shared"));
    QDir().mkpath(shared);
    const QString club = shared + QStringLiteral("/club.ksm");
    ASSERT_TRUE(CreateEmptyDatabaseFile(club) && RebuildEmptyDatabase(club));
    const QString journal = club + QStringLiteral("-journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0644), 0);
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(KSM_PROGRAM_PATH), {club});
    const bool ended = program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished(30000);
    }
    ASSERT_TRUE(ended) << "the start waits on the pipe";
    const QByteArray out = program.readAllStandardError();
    EXPECT_EQ(program.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ERROR: Cannot open the database %1: its journal %2 is a named pipe, not a "
                                            "file the database can use; remove it. Program terminating")
                                 .arg(club, journal)
                                 .toUtf8()))
        << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DatabaseLockPath(club)));
    EXPECT_TRUE(QFileInfo(journal).exists()) << "what another user left is not removed";
}

// A settings file holding a value Qt does not write back as it reads it
// (the 4 bytes "a=<NUL>,"): every start said the settings could not be
// saved, and nothing was stored again. The first start drops the value with
// one line and stores what it stores (the database it opened); the next
// start has nothing to say about the settings.
TEST_F(ProgramStartTest, ASettingsFileQtCannotWriteBackIsRepairedAndKeepsChanges) {
    const QProcessEnvironment env = environment();
    const QString settings = tempPath(QStringLiteral("settings/Ksm/Ksm.ini"));
    QDir().mkpath(QFileInfo(settings).absolutePath());
    WriteFileBytes(settings, QByteArray("a=\0,", 4));
    const QByteArray dropped = QStringLiteral("[Kestrum] The settings file \"%1\" held values that cannot be read "
                                              "back as they stand; they were dropped: a.")
                                   .arg(settings)
                                   .toUtf8();
    // Runs the program until the main window is up and the database it
    // opened is remembered, and a few seconds more for whatever else the
    // start stores.
    const auto start = [&] {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
        EXPECT_TRUE(program.waitForStarted(30000));
        QByteArray out;
        QDeadlineTimer deadline(60000);
        const auto started = [&] {
            return out.contains("window shown: TfrmMDImain") && ReadFileBytes(settings).contains("Filename=");
        };
        while (!started() && !deadline.hasExpired() && program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            out += program.readAllStandardError();
        }
        QDeadlineTimer settle(5000);
        while (!settle.hasExpired() && program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            out += program.readAllStandardError();
        }
        EXPECT_EQ(program.state(), QProcess::Running) << out.toStdString();
        program.kill();
        program.waitForFinished(30000);
        return out + program.readAllStandardError();
    };
    const QByteArray first = start();
    EXPECT_TRUE(first.contains(dropped)) << first.toStdString();
    EXPECT_FALSE(first.contains("could not be saved")) << first.toStdString();
    const QByteArray stored = ReadFileBytes(settings);
    EXPECT_FALSE(stored.contains('\0'));
    EXPECT_TRUE(stored.contains(QStringLiteral("Filename=%1/database/kestrum.ksm")
                                    .arg(tempPath(QStringLiteral("program")))
                                    .toUtf8()))
        << stored.toStdString();

    const QByteArray second = start();
    EXPECT_FALSE(second.contains("The settings")) << second.toStdString();
    EXPECT_FALSE(ReadFileBytes(settings).contains('\0'));
}
