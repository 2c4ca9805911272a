#include "data/db/KsmConnection.h"
#include "data/db/KsmQueryCache.h"
#include "data/db/KsmSql.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSqlQuery>
#include <functional>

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

TEST_F(SqlTest, AnErrorTheUserCanActOnSaysItsCauseFirstAndKeepsTheStatementOut) {
    QSqlDatabase db = openSharedDatabase(QStringLiteral("club.ksm"));
    const QString file = db.databaseName();
    ExecSql(db, QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, Data BLOB)"));
    // A reader of its own that holds the file, and one that may only read it.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(file);
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(other.open());
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    reader.setDatabaseName(file);
    reader.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(reader.open());
    const QString insert = QStringLiteral("INSERT INTO t (Data) VALUES (zeroblob(200000))");
    struct Case {
        const char* what;
        std::function<void()> fail;
        DbError::Cause cause;
        QString words;  // empty: the database's own text and the statement, as ever
    };
    const Case cases[] = {
        {"a full disk",
         [&] {
             ScalarSql(db, QStringLiteral("PRAGMA max_page_count = 1"));  // as small as the file allows
             ExecSql(db, insert);
         },
         DbError::Cause::DiskFull,
         QStringLiteral("The disk holding %1 is full: free some space, then try again.").arg(file)},
        {"a read-only file", [&] { ExecSql(reader, insert); }, DbError::Cause::ReadOnly,
         QStringLiteral("The database file %1 is read-only: allow writing to it, then try again.").arg(file)},
        {"a file another program locks",
         [&] {
             ExecSql(db, QStringLiteral("BEGIN IMMEDIATE"));
             KsmTransaction tx(other);
         },
         DbError::Cause::Locked,
         QStringLiteral("The database file %1 is locked by another program: wait until it lets go, then try again.")
             .arg(file)},
        {"another error", [&] { ExecSql(db, QStringLiteral("INSERT INTO nosuch VALUES (1)")); },
         DbError::Cause::Other, QString()},
    };
    for (const Case& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.what;
            if (c.words.isEmpty()) {
                // A box says in words that the command was refused, with the
                // database's reason; the statement is kept for the log only.
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("The database refused the command.\n\nDetails: ")))
                    << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QStringLiteral("nosuch"))) << e.text().toStdString();
                EXPECT_FALSE(e.text().contains(QStringLiteral("INSERT"))) << c.what;
                EXPECT_EQ(e.statement(), QStringLiteral("INSERT INTO nosuch VALUES (1)")) << c.what;
            } else {
                EXPECT_TRUE(e.text().startsWith(c.words + QStringLiteral("\n\nDetails: "))) << e.text().toStdString();
                EXPECT_FALSE(e.text().contains(QStringLiteral("INSERT"))) << c.what;
                EXPECT_EQ(e.file(), file) << c.what;
                EXPECT_TRUE(e.withNextStep(QStringLiteral("enter the checkout again"))
                                .text()
                                .startsWith(QString(c.words).replace(QStringLiteral("try again"),
                                                                     QStringLiteral("enter the checkout again"))))
                    << c.what;
            }
        }
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));  // the lock of the locked case; else nothing to end
    }
    for (const QString& name : {QStringLiteral("other"), QStringLiteral("reader")}) {
        ForgetPreparedQueries(name);
        QSqlDatabase::database(name, false).close();
    }
    other = reader = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}
