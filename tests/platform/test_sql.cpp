#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "support/TestEnv.h"

#include <QFile>

class SqlTest : public KsmTestBase {};

TEST_F(SqlTest, NestedTransactionsAndNoticesAfterCommit) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT)"));
    QStringList notices;
    {
        KsmTransaction outer(db);
        ExecSql(db, QStringLiteral("INSERT INTO t (Name) VALUES (?)"), {QStringLiteral("O'Hara")});
        {
            KsmTransaction inner(db);
            ExecSql(db, QStringLiteral("INSERT INTO t (Name) VALUES (?)"), {QStringLiteral("inner")});
            KsmTransaction::afterCommit(db, [&] { notices << QStringLiteral("undone"); });
            // not committed: rolled back to its savepoint
        }
        KsmTransaction::afterCommit(db, [&] { notices << QStringLiteral("kept"); });
        EXPECT_TRUE(notices.isEmpty());
        outer.commit();
    }
    EXPECT_EQ(notices, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM t")).toString(), QStringLiteral("O'Hara"));

    EXPECT_THROW(InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO t (Name) VALUES ('x')"));
        ExecSql(db, QStringLiteral("INSERT INTO nosuch VALUES (1)"));
    }), DbError);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

TEST_F(SqlTest, ClosedFileIsMaskedAndReopensIntact) {
    QSqlDatabase db = openSharedDatabase(QStringLiteral("m.ksm"));
    ExecSql(db, QStringLiteral("CREATE TABLE t (a INTEGER)"));
    ExecSql(db, QStringLiteral("INSERT INTO t VALUES (42)"));
    const QString path = tempPath(QStringLiteral("m.ksm"));
    EXPECT_TRUE(IsFileInUse(path));
    MaskDatabaseHeader(path, false);  // in use: untouched
    EXPECT_FALSE(IsMaskedDatabase(path));
    closeSharedDatabase();
    EXPECT_TRUE(IsMaskedDatabase(path));
    EXPECT_FALSE(IsFileInUse(path));

    KsmConnection c(QStringLiteral("again"));
    QString err;
    ASSERT_TRUE(c.open(path, &err)) << err.toStdString();
    EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("SELECT a FROM t")).toInt(), 42);
    KsmConnection second(QStringLiteral("second"));
    EXPECT_FALSE(second.open(path, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("in use")));
}

TEST_F(SqlTest, TextFileIsNeverWritten) {
    const QString path = tempPath(QStringLiteral("notes.ksm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2000, 'a'));
    f.close();
    KsmConnection c(QStringLiteral("text"));
    QString err;
    EXPECT_FALSE(c.open(path, &err));
    MaskDatabaseHeader(path, false);
    MaskDatabaseHeader(path, true);
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray(2000, 'a'));
}

TEST_F(SqlTest, AFailingNoticeNeitherHidesTheCommitNorTheOtherNotices) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE t (a INTEGER)"));
    QStringList notices;
    EXPECT_NO_THROW(InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO t VALUES (1)"));
        KsmTransaction::afterCommit(db, [&] {
            notices << QStringLiteral("first");
            throw DbError(QStringLiteral("first notice failed"));
        });
        KsmTransaction::afterCommit(db, [&] { notices << QStringLiteral("second"); });
    }));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("first notice failed")));
}
