// Lock files as a killed or crashed copy leaves them: empty, naming a dead
// process, held by a live one; the database connection and the single
// instance on top of them.
#include "support/TestEnv.h"

#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "platform/KsmInstance.h"

#include "support/LockingChild.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>

using ksmtest::LockingChild;
using ksmtest::deadPid;

class DatabaseLockTest : public KsmTestBase {};

TEST_F(DatabaseLockTest, DatabaseLocksOfKilledCopiesDoNotBlockAndLiveOnesAreNamed) {
    const QString db = tempPath(QStringLiteral("kestrum.ksm"));
    ASSERT_TRUE(CreateEmptySqliteFile(db));
    const QString lockPath = DatabaseLockPath(db);
    for (const QByteArray& left : {QByteArray(), QByteArray::number(deadPid()) + "\nkestrum\n" + QSysInfo::machineHostName().toUtf8() + "\n"}) {
        WriteFileBytes(lockPath, left);
        EXPECT_FALSE(IsFileInUse(db));
        KsmConnection c(QStringLiteral("locks"));
        QString err;
        EXPECT_TRUE(c.open(db, &err)) << err.toStdString();
        EXPECT_TRUE(IsFileInUse(db));
    }
    EXPECT_FALSE(QFile::exists(lockPath));  // a clean close leaves no lock behind

    LockingChild child;
    ASSERT_TRUE(child.start(lockPath, true));
    EXPECT_TRUE(IsFileInUse(db));
    KsmConnection c(QStringLiteral("locks"));
    QString err;
    EXPECT_FALSE(c.open(db, &err));
    EXPECT_EQ(err, QStringLiteral("The database file is in use by another process.\n"
                                  "It is held by process %1 (kestrum) on computer %2 (lock file %3).")
                       .arg(child.pid)
                       .arg(QSysInfo::machineHostName(), lockPath));
    child.release();
    EXPECT_TRUE(c.open(db, &err)) << err.toStdString();
}

TEST_F(DatabaseLockTest, RebuildLeftoversOfAKilledStartAreRemoved) {
    const QString db = tempPath(QStringLiteral("kestrum.ksm"));
    ASSERT_TRUE(CreateEmptySqliteFile(db));
    ASSERT_TRUE(RebuildEmptyDatabase(db));  // a real database now, with its tables
    const QByteArray before = ReadFileBytes(db);
    // A rebuild killed half way: the new file, its journal and its lock.
    const QString dead = db + QStringLiteral(".new-0a1b2c3d");
    const QStringList leftovers{dead, dead + QStringLiteral("-journal"), dead + QStringLiteral(".lock"),
                                dead + QStringLiteral(".lock.rmlock")};
    const auto writeOld = [](const QString& f, const QByteArray& bytes) {
        WriteFileBytes(f, bytes);
        QFile h(f);
        ASSERT_TRUE(h.open(QIODevice::ReadWrite));
        h.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    };
    for (const QString& f : leftovers) writeOld(f, QByteArray(300, 'x'));
    // One that a running rebuild holds, one made a moment ago (its rebuild
    // has not locked it yet), and files that only look alike.
    const QString live = db + QStringLiteral(".new-99aa88bb");
    writeOld(live, "building");
    const QString fresh = db + QStringLiteral(".new-77cc66dd");
    WriteFileBytes(fresh, "just made");
    LockingChild builder;
    ASSERT_TRUE(builder.start(live + QStringLiteral(".lock"), true));
    const QStringList others{db + QStringLiteral(".new-notes.txt"), tempPath(QStringLiteral("other.ksm.new-0a1b2c3d"))};
    for (const QString& f : others) WriteFileBytes(f, "keep");

    EXPECT_FALSE(RebuildEmptyDatabase(db));  // a full file is not rebuilt; the leftovers go
    for (const QString& f : leftovers) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(live + QStringLiteral(".lock")));
    EXPECT_TRUE(QFile::exists(fresh));
    for (const QString& f : others) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    EXPECT_EQ(ReadFileBytes(db), before);
}

class SingleInstanceTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(tempPath(QStringLiteral("runtime")));
        QFile::setPermissions(tempPath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tempPath(QStringLiteral("runtime"))));
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        KsmTestBase::TearDown();
    }
    QByteArray m_oldRuntime;
};

TEST_F(SingleInstanceTest, EmptyOrDeadLocksDoNotBlockAndHelperLocksAreCleared) {
    ksm::SingleInstance probe;
    const QString lockPath = probe.lockPath();
    ASSERT_TRUE(lockPath.startsWith(tempPath(QStringLiteral("runtime"))));
    // Empty files as kills leave them: the instance lock, its ".rmlock",
    // and the settings file's lock (the next settings write would wait).
    const QString ini = tempPath(QStringLiteral("config/Ksm/Ksm.ini"));
    QDir().mkpath(QFileInfo(ini).absolutePath());
    const QStringList leftovers{lockPath, lockPath + QStringLiteral(".rmlock"), ini + QStringLiteral(".lock"),
                                ini + QStringLiteral(".lock.rmlock")};
    for (const QString& f : leftovers) WriteFileBytes(f, {});
    {
        ksm::SingleInstance first;
        ASSERT_TRUE(first.acquire());
        for (const QString& f : leftovers.mid(1)) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
        ksm::SingleInstance second;
        EXPECT_FALSE(second.acquire());  // a live copy is honoured
    }
    // A copy that died holding it.
    {
        LockingChild child;
        ASSERT_TRUE(child.start(lockPath, false));
        ksm::SingleInstance next;
        EXPECT_TRUE(next.acquire());
    }
    // A settings lock another process holds now is left alone.
    LockingChild writer;
    ASSERT_TRUE(writer.start(ini + QStringLiteral(".lock"), true));
    ksm::SingleInstance again;
    EXPECT_TRUE(again.acquire());
    EXPECT_TRUE(QFile::exists(ini + QStringLiteral(".lock")));
}
