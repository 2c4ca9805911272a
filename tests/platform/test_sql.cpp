/*
 * Runs the database layer against real SQLite files: nested transactions with their after-commit
 * notices, a commit carried out on a second thread, the masking of a closed file's header, and the
 * turning of engine errors into DbError. Most tests open the shared database, build a small table,
 * provoke one outcome and read the table back with ScalarSql, so a result is judged by what was
 * stored as well as by what was thrown. Extra connections appear where one connection has to
 * collide with another. These must give up their handles and prepared queries before their names
 * are removed.
 */
#include "data/db/KsmConnection.h"
#include "data/db/KsmQueryCache.h"
#include "data/db/KsmSql.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <thread>

class SqlTest : public KsmTestBase {};

// Two rows go in, but the inner scope ends without a commit, so its row and its notice are both
// dropped and the count is 1. The name with an apostrophe checks that values are bound, not pasted
// into the statement.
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
        // The notice registered after the inner scope belongs to the outer transaction and must
        // wait for its commit.
        EXPECT_TRUE(notices.isEmpty());
        outer.commit();
    }
    EXPECT_EQ(notices, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM t")).toString(), QStringLiteral("O'Hara"));

    // The first insert succeeds and the second fails on a missing table. InTransaction has to undo
    // the first and pass the error on, which leaves the count at 1.
    EXPECT_THROW(InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO t (Name) VALUES ('x')"));
        ExecSql(db, QStringLiteral("INSERT INTO nosuch VALUES (1)"));
    }), DbError);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

// A large unit of work writes and syncs its pages at its commit, one step
// of the engine: commitWhile runs it on a thread of its own and calls the
// caller back meanwhile, on the caller's thread. The commit is whole; one
// the engine refuses throws and leaves nothing stored, the notices unsent.
TEST_F(SqlTest, ACommitWhileWaitingIsStoredWholeOnAnotherThreadAndTellsTheCallerMeanwhile) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE t (Name TEXT)"));
    // Qt hands out the driver's handle as a QVariant holding a sqlite3*. Its data pointer
    // therefore points at that pointer and is dereferenced once. The connection keeps ownership,
    // so the handle must not be closed here.
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    // The engine's commit hook stands for the writing: it lasts, and says
    // on which thread it ran and whether the commit may go on.
    struct Hook {
        std::thread::id thread;
        bool refuse = false;
    } hook;
    // SQLite calls the hook on the thread that executes the commit, and a nonzero result turns the
    // commit into a rollback. The lambda captures nothing, since it must convert to a plain C
    // function pointer; its state arrives through the last argument.
    sqlite3_commit_hook(
        handle,
        [](void* p) {
            auto* h = static_cast<Hook*>(p);
            h->thread = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return h->refuse ? 1 : 0;
        },
        &hook);
    // The stored pass comes first on purpose: its two rows are what the refused pass must find
    // unchanged.
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "stored");
        // Assigned in place, because SQLite holds the address of this object. The thread id is
        // cleared so that one from the previous pass can't be mistaken for this one's.
        hook = Hook{{}, refuse};
        int calls = 0;
        bool callerThread = true;
        QStringList notices;
        const std::thread::id caller = std::this_thread::get_id();
        const auto waiting = [&] {
            ++calls;
            // Once false it stays false, so a single call on a wrong thread is enough to fail the
            // test.
            callerThread = callerThread && std::this_thread::get_id() == caller;
        };
        const auto run = [&] {
            KsmTransaction tx(db);
            ExecSql(db, QStringLiteral("INSERT INTO t (Name) VALUES (?)"), {QStringLiteral("Ann")});
            ExecSql(db, QStringLiteral("INSERT INTO t (Name) VALUES (?)"), {QStringLiteral("Bo")});
            KsmTransaction::afterCommit(db, [&] { notices << QStringLiteral("stored"); });
            tx.commitWhile(waiting, 5);
        };
        if (refuse) {
            EXPECT_THROW(run(), DbError);
            EXPECT_TRUE(notices.isEmpty());
            // The throw has already destroyed the transaction object, and the connection must be
            // left with no transaction open.
            EXPECT_FALSE(KsmTransaction::inTransaction(db));
        } else {
            run();
            EXPECT_EQ(notices, QStringList{QStringLiteral("stored")});
        }
        // The hook holds the commit up for at least 60 ms, which leaves time for several calls;
        // the low bound allows for a slow machine.
        EXPECT_GE(calls, 3);
        EXPECT_TRUE(callerThread);
        EXPECT_NE(hook.thread, std::this_thread::get_id());
        // Holds in both passes. Had the refused commit stored its rows, the second pass would read
        // Ann,Bo,Ann,Bo.
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT group_concat(Name, ',') FROM t")).toString(),
                  QStringLiteral("Ann,Bo"));
    }
    // The hook's state is a local of this test, so it is unregistered before that goes out of
    // scope; a later commit on the connection would otherwise use a dangling pointer.
    sqlite3_commit_hook(handle, nullptr, nullptr);
}

TEST_F(SqlTest, ClosedFileIsMaskedAndReopensIntact) {
    QSqlDatabase db = openSharedDatabase(QStringLiteral("m.ksm"));
    ExecSql(db, QStringLiteral("CREATE TABLE t (a INTEGER)"));
    ExecSql(db, QStringLiteral("INSERT INTO t VALUES (42)"));
    const QString path = tempPath(QStringLiteral("m.ksm"));
    EXPECT_TRUE(IsFileInUse(path));
    MaskDatabaseHeader(path, false);  // in use: untouched
    EXPECT_FALSE(IsMaskedDatabase(path));
    // Closing is what masks the header, and it also releases the file, as the next two checks
    // show.
    closeSharedDatabase();
    EXPECT_TRUE(IsMaskedDatabase(path));
    EXPECT_FALSE(IsFileInUse(path));

    // Opening a masked file has to restore it first, or SQLite would not recognise it as a
    // database. The 42 shows that the content survived the round trip.
    KsmConnection c(QStringLiteral("again"));
    QString err;
    ASSERT_TRUE(c.open(path, &err)) << err.toStdString();
    EXPECT_EQ(ScalarSql(c.database(), QStringLiteral("SELECT a FROM t")).toInt(), 42);
    // The first connection still holds the file, so a second one is refused with a message, not an
    // exception.
    KsmConnection second(QStringLiteral("second"));
    EXPECT_FALSE(second.open(path, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("in use")));
}

TEST_F(SqlTest, TextFileIsNeverWritten) {
    const QString path = tempPath(QStringLiteral("notes.ksm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Longer than SQLite's 100-byte header, so a header written or altered by the open or by
    // either masking call would show in the comparison below.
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

// The first notice throws after the row is already committed. Passing that error to the caller
// would make a stored change look failed, so it is shown as a prompt, and the second notice still
// runs.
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
    // Without a timeout of 0 the driver would wait for the lock before reporting it.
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
             // The first connection takes the write lock by plain SQL. The transaction on the
             // other one must then fail in its constructor, as no statement follows it.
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
                // The named step replaces the general ending: "free some space, then try again."
                // becomes "free some space, then enter the checkout again." The words are copied
                // because replace changes its string in place.
                EXPECT_TRUE(e.withNextStep(QStringLiteral("enter the checkout again"))
                                .text()
                                .startsWith(QString(c.words).replace(QStringLiteral("try again"),
                                                                     QStringLiteral("enter the checkout again"))))
                    << c.what;
            }
        }
        // Run through QSqlQuery, whose exec only returns false when no transaction is open, as
        // after most cases.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));  // the lock of the locked case; else nothing to end
    }
    for (const QString& name : {QStringLiteral("other"), QStringLiteral("reader")}) {
        // Prepared queries are kept by connection name and must go before the connection closes.
        // The false below fetches the connection without reopening it.
        ForgetPreparedQueries(name);
        QSqlDatabase::database(name, false).close();
    }
    // Qt warns that a connection is still in use if a QSqlDatabase copy outlives its removal, so
    // both handles are emptied first.
    other = reader = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}
