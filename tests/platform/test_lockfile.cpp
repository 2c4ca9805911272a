// The lock file the system releases with its process: what a killed copy
// leaves is taken over at once, a live holder is honoured and named.
#include "support/TestEnv.h"

#include "platform/KsmLockFile.h"
#include "support/FullDisk.h"
#include "support/LockingChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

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
    // not there yet, to a folder; and a file of their own (root may hand a
    // file to another user; anyone else cannot, and that case is left out).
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
        {"another user's file", QString(), "it belongs to another user"},
    };
    for (const Case& c : cases) {
        const QString path = tempPath(QStringLiteral("planted.lock"));
        QFile::remove(path);
        if (c.target.isEmpty()) {
            if (::geteuid() != 0) continue;
            WriteFileBytes(path, {});
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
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
