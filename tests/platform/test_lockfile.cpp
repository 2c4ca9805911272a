// The lock file the system releases with its process: what a killed copy
// leaves is taken over at once, a live holder is honoured and named.
#include "support/TestEnv.h"

#include "platform/KsmLockFile.h"
#include "support/FullDisk.h"
#include "support/LockingChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <functional>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a forked child wrote, and whether it ended by itself with code 0.
struct ChildRun {
    bool ended = false;
    int status = 0;
    QByteArray said;
};

// Runs `work` in a forked child (as the unprivileged user "nobody" when
// `asAnotherUser`) and reads what it answers. A call that waits is ended
// after 30 seconds, and the run counts as failed.
ChildRun RunInChild(bool asAnotherUser, const std::function<QByteArray()>& work) {
    ChildRun run;
    int pipe[2];
    if (::pipe(pipe) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        ::alarm(30);
        if (asAnotherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const QByteArray out = work();
        (void)!::write(pipe[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    char buf[512];
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) run.said.append(buf, n);
    ::close(pipe[0]);
    ::waitpid(pid, &run.status, 0);
    run.ended = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    return run;
}

} // namespace

using ksmtest::LockingChild;
using ksmtest::deadPid;

class LockFileTest : public KsmTestBase {};

TEST_F(LockFileTest, WhatAKilledCopyLeavesIsTakenOverAtOnce) {
    struct Case {
        const char* what;
        QByteArray text;
    };
    const QByteArray dead = QByteArray::number(deadPid());
    const Case cases[] = {
        {"empty file (killed before it was written)", QByteArray()},
        {"half written", QByteArray("12")},
        {"a dead process", dead + "\nkestrum\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"a dead process, older format", dead + "\nkestrum\n" + QSysInfo::machineHostName().toUtf8() + "\n{uuid}\n"},
        {"another computer, nobody holding it", QByteArray("77\nkestrum\nfar-away-pc\n")},
    };
    for (const Case& c : cases) {
        const QString path = tempPath(QStringLiteral("x.lock"));
        WriteFileBytes(path, c.text);
        EXPECT_FALSE(ksm::LockFile::isHeld(path)) << c.what;
        ksm::LockFile lock(path);
        ASSERT_TRUE(lock.tryLock()) << c.what << ": " << lock.errorString().toStdString();
        EXPECT_EQ(ReadFileBytes(path), QByteArray::number(::getpid()) + "\n" +
                                           QCoreApplication::applicationName().toUtf8() + "\n" +
                                           QSysInfo::machineHostName().toUtf8() + "\n")
            << c.what;
        lock.unlock();
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }

    // A child that took the lock and died without letting go.
    const QString path = tempPath(QStringLiteral("child.lock"));
    LockingChild child;
    ASSERT_TRUE(child.start(path, false));
    ASSERT_TRUE(QFile::exists(path));
    ksm::LockFile lock(path);
    EXPECT_TRUE(lock.tryLock());
}

TEST_F(LockFileTest, ALiveHolderIsHonouredAndNamed) {
    const QString path = tempPath(QStringLiteral("x.lock"));
    LockingChild child;
    ASSERT_TRUE(child.start(path, true));
    ksm::LockFile lock(path);
    EXPECT_FALSE(lock.tryLock());
    EXPECT_TRUE(lock.heldByOther());
    EXPECT_EQ(lock.owner().pid, child.pid);
    EXPECT_EQ(lock.owner().describe(), QStringLiteral("process %1 (kestrum) on computer %2")
                                           .arg(child.pid)
                                           .arg(QSysInfo::machineHostName()));
    ksm::LockOwner owner;
    EXPECT_TRUE(ksm::LockFile::isHeld(path, &owner));
    EXPECT_EQ(owner.pid, child.pid);
    EXPECT_FALSE(ksm::LockFile::removeIfStale(path));
    EXPECT_TRUE(QFile::exists(path));

    // A second holder inside this process is refused too.
    child.release();
    ASSERT_TRUE(lock.tryLock());
    ksm::LockFile second(path);
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.owner().pid, ::getpid());
    lock.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST_F(LockFileTest, OnlyAPlainFileOfTheUsersOwnIsTakenNeverOneThroughALink) {
    // What another local user could leave in a shared folder under the
    // lock's name: a link to one of this user's files, to a file that is
    // not there yet, to a folder, or a second name of one of this user's files.
    const QString victim = tempPath(QStringLiteral("results.txt"));
    WriteFileBytes(victim, "the club's results");
    QDir().mkpath(tempPath(QStringLiteral("folder")));
    struct Case {
        const char* what;
        QString target;  // the link's target; empty: a plain file of another user
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a file of the user", victim, "it is a symbolic link, not a lock file"},
        {"a link to a missing file", tempPath(QStringLiteral("made-through-the-link")),
         "it is a symbolic link, not a lock file"},
        {"a link to a folder", tempPath(QStringLiteral("folder")), "it is a symbolic link, not a lock file"},
        // A hard link is the file itself under a second name: the lock text
        // must never be written over it.
        {"a hard link to a file of the user", QString(), "it is a hard link of another file, not a lock file"},
    };
    for (const Case& c : cases) {
        const QString path = tempPath(QStringLiteral("planted.lock"));
        QFile::remove(path);
        if (c.target.isEmpty()) {
            ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::link(c.target, path));
        }
        ksm::LockFile lock(path);
        EXPECT_FALSE(lock.tryLock()) << c.what;
        EXPECT_FALSE(lock.heldByOther()) << c.what;  // nobody runs: it cannot be made
        EXPECT_EQ(lock.errorString(), QString::fromLatin1(c.reason)) << c.what;
        EXPECT_FALSE(ksm::LockFile::isHeld(path)) << c.what;
        EXPECT_FALSE(ksm::LockFile::removeIfStale(path)) << c.what;  // nor removed through it
    }
    EXPECT_EQ(ReadFileBytes(victim), QByteArray("the club's results"));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("made-through-the-link"))));
}

TEST_F(LockFileTest, ALockWhoseTextCannotBeWrittenIsHeldAllTheSame) {
    // A full disk: the file can be made, its text not.
    const QString path = tempPath(QStringLiteral("full.lock"));
    ksm::LockFile lock(path);
    {
        ksmtest::FileGrowthLimit full(0);
        ASSERT_TRUE(full.active());
        ASSERT_TRUE(lock.tryLock()) << lock.errorString().toStdString();
    }
    EXPECT_TRUE(lock.isLocked());
    EXPECT_FALSE(lock.textWritten());
    EXPECT_EQ(ReadFileBytes(path), QByteArray());
    // It holds: another holder is refused, and nobody takes it for stale.
    ksm::LockFile second(path);
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.heldByOther());
    EXPECT_TRUE(ksm::LockFile::isHeld(path));
    EXPECT_FALSE(ksm::LockFile::removeIfStale(path));
    lock.unlock();
    EXPECT_FALSE(QFile::exists(path));

    // With room again the text is written as ever.
    ASSERT_TRUE(lock.tryLock());
    EXPECT_TRUE(lock.textWritten());
    EXPECT_TRUE(ReadFileBytes(path).startsWith(QByteArray::number(::getpid()) + "\n"));
}

// Another user's copy that died left its lock file in a shared folder: no
// process holds it, so it is stale whoever made it. A live holder of
// another user is honoured. (Only root can hand a file to another user.)
TEST_F(LockFileTest, AnotherUsersLockThatNobodyHoldsIsTakenOverALiveOneHonoured) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's file";
    for (const mode_t mode : {mode_t(0644), mode_t(0600)}) {
        const QString path = tempPath(QStringLiteral("shared.lock"));
        WriteFileBytes(path, QByteArray::number(deadPid()) + "\nkestrum\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_FALSE(ksm::LockFile::isHeld(path));
        ksm::LockFile lock(path);
        ASSERT_TRUE(lock.tryLock()) << lock.errorString().toStdString();
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());  // made anew, the user's own
        EXPECT_TRUE(ReadFileBytes(path).startsWith(QByteArray::number(::getpid()) + "\n"));
        lock.unlock();
    }

    const QString path = tempPath(QStringLiteral("live.lock"));
    LockingChild child;
    ASSERT_TRUE(child.start(path, true));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ksm::LockFile lock(path);
    EXPECT_FALSE(lock.tryLock());
    EXPECT_TRUE(lock.heldByOther());
    EXPECT_EQ(lock.owner().pid, child.pid);
    EXPECT_TRUE(QFile::exists(path));
}

// Where the folder does not let this user remove another user's file (a
// folder with the sticky bit, as the shared temp folders are), the reason
// says whose file it is, that nobody holds it and which file to remove. Run
// as another user in a child, as only root can set this up.
TEST_F(LockFileTest, AStaleLockThatCannotBeRemovedSaysWhoseAndWhichFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's file";
    const QString folder = tempPath(QStringLiteral("sticky"));
    QDir().mkpath(folder);
    ASSERT_EQ(::chmod(QFile::encodeName(tempPath()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    const QString path = folder + QStringLiteral("/shared.lock");
    WriteFileBytes(path, QByteArray::number(deadPid()) + "\nkestrum\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65533, 65533), 0);
    const ChildRun run = RunInChild(true, [&] {
        ksm::LockFile lock(path);
        return (lock.tryLock() ? QStringLiteral("taken") : lock.errorString()).toUtf8();
    });
    ASSERT_TRUE(run.ended) << run.status;
    const QByteArray& said = run.said;
    EXPECT_EQ(QString::fromUtf8(said),
              QStringLiteral("it was left by user id 65533, and no running copy holds it: remove %1").arg(path));
    EXPECT_TRUE(QFile::exists(path));
}

// A disk without a free file entry: no lock file can be made by anyone, and
// the lock is held without one (the program reads and prints there).
TEST_F(LockFileTest, ADiskWithoutAFreeFileEntryHoldsTheLockWithoutAFile) {
    const QString folder = tempPath(QStringLiteral("noinodes"));
    ksmtest::SmallDisk disk(folder, 1024, 16);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    disk.useAllFileEntries();
    const QString path = folder + QStringLiteral("/db.ksm.lock");
    ksm::LockFile lock(path);
    ASSERT_TRUE(lock.tryLock()) << lock.errorString().toStdString();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_TRUE(lock.withoutFile());
    EXPECT_FALSE(QFile::exists(path));
    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
}

// A socket left bound at `p` (its server gone): it opens as no file at all.
bool MakeSocket(const QByteArray& p) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (p.size() >= qsizetype(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path, p.constData(), p.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

// What another user can leave in a shared folder under a lock's name that is
// no file at all: a named pipe (which holds a plain open until someone
// writes into it), a folder, a device, a socket. Each is refused at once in words,
// none is taken for a holder and none is removed. The calls run in a child
// that a watchdog ends, so that a wait fails the test instead of hanging it.
TEST_F(LockFileTest, WhatIsNoFileIsRefusedInWordsAndNeverWaitedOn) {
    struct Case {
        const char* what;
        std::function<bool(const QByteArray&)> make;
        const char* reason;
        bool rootOnly;
        bool asAnotherUser;
    };
    const Case cases[] = {
        {"a named pipe", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644) == 0; },
         "it is a named pipe, not a lock file", false, false},
        {"a folder", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755) == 0; },
         "it is a folder, not a lock file", false, false},
        {"a device", [](const QByteArray& p) { return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "it is a device, not a lock file", true, false},
        {"a socket", MakeSocket, "it is a socket, not a lock file", false, false},
        {"another user's named pipe, not writable for this one",
         [](const QByteArray& p) {
             return ::mkfifo(p.constData(), 0644) == 0 && ::chown(p.constData(), 65533, 65533) == 0;
         },
         "it is a named pipe, not a lock file", true, true},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(tempPath()).constData(), 0755), 0);
    for (const Case& c : cases) {
        if (c.rootOnly && ::geteuid() != 0) continue;  // only root makes devices and other users' files
        const QString path = tempPath(QStringLiteral("planted.lock"));
        const QByteArray p = QFile::encodeName(path);
        ASSERT_TRUE(c.make(p)) << c.what;
        const ChildRun run = RunInChild(c.asAnotherUser, [&] {
            const bool held = ksm::LockFile::isHeld(path);
            ksm::LockFile lock(path);
            const bool taken = lock.tryLock();
            const bool removed = ksm::LockFile::removeIfStale(path);
            return QStringLiteral("%1|%2|%3|%4|%5")
                .arg(held)
                .arg(taken)
                .arg(lock.heldByOther())
                .arg(removed)
                .arg(lock.errorString())
                .toUtf8();
        });
        EXPECT_TRUE(run.ended) << c.what << ": the child waited or failed";
        const QByteArray& said = run.said;
        // Not held, not taken, nobody's, not removed: only the reason.
        EXPECT_EQ(said.toStdString(), std::string("0|0|0|0|") + c.reason) << c.what;
        EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << c.what;
        if (QFileInfo(path).isDir()) QDir().rmdir(path);
        else QFile::remove(path);
    }
}
