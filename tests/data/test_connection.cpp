// Opening a database file: how a commit reaches the disk, and the reason
// given for a file that cannot serve as a database.
#include "support/TestEnv.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <optional>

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


// A unit that journalled far more than the connection keeps of its journal
// (a damaged national file's rebuild journals hundreds of megabytes): its
// commit leaves the journal long, and the journal is then cut back to the
// connection's limit a step at a time, the caller told between the steps.
class JournalCutTest : public ConnectionTest {
protected:
    static constexpr qint64 kLimit = 1 << 20, kStep = 256 << 10;
    void SetUp() override {
        ConnectionTest::SetUp();
        KsmJournalCut::SetStepBytes(kStep);
        file = tempPath(QStringLiteral("cut.ksm"));
        journal = file + QStringLiteral("-journal");
        QString err;
        ASSERT_TRUE(CreateEmptySqliteFile(file));
        ASSERT_TRUE(c.open(file, &err)) << err.toStdString();
        db = c.database();
        ASSERT_EQ(ScalarSql(db, QStringLiteral("PRAGMA journal_size_limit")).toLongLong(), kLimit);
        ExecSql(db, QStringLiteral("CREATE TABLE t (n INTEGER, v BLOB)"));
        InTransaction(db, [&] {
            for (int i = 0; i < 48; ++i)
                ExecSql(db, QStringLiteral("INSERT INTO t (n, v) VALUES (0, randomblob(65536))"));
        });
    }
    void TearDown() override {
        c.close();
        KsmJournalCut::SetStepBytes(KsmJournalCut::kStepBytes);
        ConnectionTest::TearDown();
    }
    // Every row rewritten: the journal takes the 3 MB they held.
    void rewriteEveryRow() { ExecSql(db, QStringLiteral("UPDATE t SET n = n + 1, v = randomblob(65536)")); }
    qint64 journalSize() const { return QFileInfo(journal).size(); }
    bool journalSpent() const {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) && f.read(28) == QByteArray(28, '\0');
    }
    // The file and its journal as a kill would leave them now, opened as
    // the next start opens them: the rows' count of rewrites.
    int rewritesAfterAKill(const QString& name) const {
        const QString copy = tempPath(name);
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        if (!QFile::copy(file, copy) || !QFile::copy(journal, copy + QStringLiteral("-journal"))) return -1;
        int n = -1;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(copy);
            if (other.open()) {
                QSqlQuery q(other);
                if (q.exec(QStringLiteral("SELECT MIN(n) FROM t")) && q.next()) n = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return n;
    }

    QString file, journal;
    KsmConnection c{QStringLiteral("cut")};
    QSqlDatabase db;
};

TEST_F(JournalCutTest, TheCommitLeavesTheJournalLongAndItIsCutInStepsThatEachKeepTheCommit) {
    std::optional<KsmJournalCut> cut;
    {
        KsmTransaction unit(db);
        rewriteEveryRow();
        cut.emplace(db);
        unit.commit();
    }
    // Committed: the header is zeroed and synced, the length left alone.
    EXPECT_TRUE(journalSpent());
    EXPECT_GT(journalSize(), 3 * kLimit);
    QList<qint64> sizes;
    int steps = 0;
    cut->Cut([&] {
        sizes << journalSize();
        EXPECT_TRUE(journalSpent());
        // A kill at any step leaves the unit stored.
        EXPECT_EQ(rewritesAfterAKill(QStringLiteral("killed%1").arg(++steps)), 1);
    });
    ASSERT_GE(sizes.size(), 8);
    for (qsizetype i = 1; i < sizes.size(); ++i) {
        EXPECT_LT(sizes[i], sizes[i - 1]);
        EXPECT_GE(sizes[i], sizes[i - 1] - kStep);
    }
    EXPECT_EQ(sizes.last(), kLimit);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA journal_size_limit")).toLongLong(), kLimit);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT MIN(n) FROM t")).toInt(), 1);
}

TEST_F(JournalCutTest, AJournalAUnitTookMeanwhileIsLeftToItsOwnCommit) {
    std::optional<KsmJournalCut> cut;
    {
        KsmTransaction unit(db);
        rewriteEveryRow();
        cut.emplace(db);
        unit.commit();
    }
    // What the caller lets through between two steps opens a unit that
    // writes: its journal is in use and is not touched again.
    std::optional<KsmTransaction> next;
    QList<qint64> sizes;
    cut->Cut([&] {
        sizes << journalSize();
        if (next) return;
        next.emplace(db);
        rewriteEveryRow();
    });
    EXPECT_EQ(sizes.size(), 1);
    // The unit's own journal, whole.
    EXPECT_FALSE(journalSpent());
    EXPECT_GE(journalSize(), sizes.value(0));
    // The limit is back: this commit cuts the journal itself.
    next->commit();
    EXPECT_EQ(journalSize(), kLimit);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT MIN(n) FROM t")).toInt(), 2);
}

} // namespace
