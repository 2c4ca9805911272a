// Opening a database file: how a commit reaches the disk, and the reason
// given for a file that cannot serve as a database.
#include "support/TestEnv.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class ConnectionTest : public KsmTestBase {};

TEST_F(ConnectionTest, ACommitIsFlushedWithItsFolderAndTheRollbackJournalIsKept) {
    const QString file = tempPath(QStringLiteral("durable.ksm"));
    ASSERT_TRUE(CreateEmptySqliteFile(file));
    KsmConnection c(QStringLiteral("durable"));
    QString err;
    ASSERT_TRUE(c.open(file, &err)) << err.toStdString();
    const QSqlDatabase db = c.database();
    // 3 is EXTRA: the folder is synced once the journal is deleted, so the
    // commit a caller was told of survives a power cut.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA synchronous")).toInt(), 3);
    // A database on a network folder cannot keep a write-ahead log.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    ExecSql(db, QStringLiteral("CREATE TABLE t (v INTEGER)"));
    ExecSql(db, QStringLiteral("INSERT INTO t (v) VALUES (?)"), {7});
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    c.close();

    // Every opening gets it, not only the first.
    ASSERT_TRUE(c.open(file, &err)) << err.toStdString();
    EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("PRAGMA synchronous")).toInt(), 3);
    EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("SELECT v FROM t")).toInt(), 7);
}

TEST_F(ConnectionTest, EachReasonAFileCannotBeOpenedIsToldAsItIs) {
    struct Case {
        const char* name;
        bool folder;
        QFileDevice::Permissions permissions;
        const char* says;
    };
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const Case cases[] = {
        {"folder.ksm", true, {}, "%1 is a folder, not a database file."},
        {"unreadable.ksm", false, QFileDevice::WriteOwner, "The database file %1 cannot be read."},
        {"nothing.ksm", false, {}, "The database file %1 cannot be read."},
        {"readonly.ksm", false, readOnly, "The database file %1 is read-only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QString::fromLatin1(c.name));
        QByteArray before;
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            ASSERT_TRUE(CreateEmptySqliteFile(path));
            before = ReadFileBytes(path);
            ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        }
        KsmConnection conn(QStringLiteral("refused"));
        QString err;
        EXPECT_FALSE(conn.open(path, &err));
        EXPECT_EQ(err, QString::fromLatin1(c.says).arg(QFileInfo(path).absoluteFilePath()));
        EXPECT_FALSE(conn.isOpen());
        EXPECT_FALSE(QFile::exists(DatabaseLockPath(path))) << "no lock is left behind";
        if (!c.folder) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(ReadFileBytes(path), before) << "the file is left as it was";
        }
    }
}

} // namespace
