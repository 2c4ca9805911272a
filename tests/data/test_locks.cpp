// Lock files as a killed or crashed copy leaves them: empty, naming a dead
// process, held by a live one; the database connection and the single
// instance on top of them.
#include "support/TestEnv.h"

#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "platform/KsmInstance.h"

#include "support/FullDisk.h"
#include "support/LockingChild.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QSqlQuery>

#include <unistd.h>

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

TEST_F(SingleInstanceTest, TheLockLiesOnlyInAFolderNobodyElseCanWrite) {
    const QString settings = tempPath(QStringLiteral("config/Ksm"));
    const QString runtime = tempPath(QStringLiteral("runtime"));
    const QString shared = tempPath(QStringLiteral("shared"));
    QDir().mkpath(shared);
    QFile::setPermissions(shared, QFileDevice::Permissions(0x7777));  // everybody may write
    const QString linked = tempPath(QStringLiteral("linked-runtime"));
    ASSERT_TRUE(QFile::link(runtime, linked));
    struct Case {
        const char* what;
        QByteArray runtimeVariable;  // empty: unset
        QString folder;
    };
    const Case cases[] = {
        {"the session's runtime folder", QFile::encodeName(runtime), runtime},
        // su, sudo, cron: never the temp folder every user shares.
        {"no runtime folder", QByteArray(), settings},
        {"a runtime folder others may write", QFile::encodeName(shared), settings},
        {"a runtime folder that is a link", QFile::encodeName(linked), settings},
    };
    for (const Case& c : cases) {
        if (c.runtimeVariable.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", c.runtimeVariable);
        EXPECT_EQ(ksm::InstanceLockFolder(), c.folder) << c.what;
        ksm::SingleInstance instance;
        EXPECT_EQ(instance.lockPath(), c.folder + QStringLiteral("/Kestrum.lock")) << c.what;
        EXPECT_TRUE(instance.acquire()) << c.what << ": " << instance.errorText().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/Kestrum.lock")));
}

TEST_F(SingleInstanceTest, ALockThatCannotBeMadeIsNotARunningCopy) {
    ksm::SingleInstance probe;
    const QString lockPath = probe.lockPath();
    const QString victim = tempPath(QStringLiteral("notes.txt"));
    WriteFileBytes(victim, "mine");
    ASSERT_TRUE(QFile::link(victim, lockPath));
    ksm::SingleInstance instance;
    EXPECT_FALSE(instance.acquire());
    EXPECT_FALSE(instance.heldByOther());
    EXPECT_EQ(instance.errorText(), QStringLiteral("Cannot create the lock file %1: it is a symbolic link, not a "
                                                   "lock file")
                                        .arg(lockPath));
    EXPECT_EQ(ReadFileBytes(victim), QByteArray("mine"));

    // A running copy is told as before, without an error text.
    QFile::remove(lockPath);
    LockingChild child;
    ASSERT_TRUE(child.start(lockPath, true));
    ksm::SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.heldByOther());
    EXPECT_TRUE(second.errorText().isEmpty());
}

TEST_F(DatabaseLockTest, ADatabaseOnADiskThatTakesNoMoreDataOpensAndReads) {
    const QString db = tempPath(QStringLiteral("kestrum.ksm"));
    ASSERT_TRUE(CreateEmptySqliteFile(db));
    ASSERT_TRUE(RebuildEmptyDatabase(db));
    MaskDatabaseHeader(db, true);  // as a copy killed while it had the file open leaves it
    KsmConnection c(QStringLiteral("full"));
    {
        ksmtest::FileGrowthLimit full(0);
        ASSERT_TRUE(full.active());
        QString err;
        ASSERT_TRUE(c.open(db, &err)) << err.toStdString();
        QSqlQuery q(c.database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Teams")));
        EXPECT_TRUE(q.next());
    }
    EXPECT_TRUE(IsFileInUse(db));  // held, though its lock file names nobody
    EXPECT_EQ(ReadFileBytes(DatabaseLockPath(db)), QByteArray());
}
