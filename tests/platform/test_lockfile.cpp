// The lock file the system releases with its process: what a killed copy
// leaves is taken over at once, a live holder is honoured and named.
#include "support/TestEnv.h"

#include "platform/KsmLockFile.h"
#include "support/LockingChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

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
