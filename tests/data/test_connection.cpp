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

TEST_F(ConnectionTest, ACommitEndsWithTheKeptJournalZeroedAndTheClosedFileStandsAlone) {
    const QString file = tempPath(QStringLiteral("durable.ksm"));
    const QString journal = file + QStringLiteral("-journal");
    ASSERT_TRUE(CreateEmptySqliteFile(file));
    KsmConnection c(QStringLiteral("durable"));
    QString err;
    ASSERT_TRUE(c.open(file, &err)) << err.toStdString();
    const QSqlDatabase db = c.database();
    // 3 is EXTRA: every commit is synced before it is reported.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA synchronous")).toInt(), 3);
    // A rollback journal (a database on a network folder cannot keep a
    // write-ahead log), kept between commits: a commit is made durable by
    // zeroing its header, not by deleting it, which needs the folder synced.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("persist"));
    ExecSql(db, QStringLiteral("CREATE TABLE t (v INTEGER)"));
    ExecSql(db, QStringLiteral("INSERT INTO t (v) VALUES (?)"), {7});
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    {
        // The header of a journal whose commit went through is zero: no
        // later opening rolls the commit back.
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the journal is kept between commits";
        const QByteArray header = f.read(28);
        EXPECT_EQ(header, QByteArray(28, '\0'));
    }
    c.close();
    EXPECT_FALSE(QFile::exists(journal)) << "a closed database leaves no journal beside it";

    // Every opening gets it, not only the first.
    ASSERT_TRUE(c.open(file, &err)) << err.toStdString();
    EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("PRAGMA synchronous")).toInt(), 3);
    EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("persist"));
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
