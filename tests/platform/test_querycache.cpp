// Prepared statements kept per connection: the same text is prepared once,
// a statement still running is never handed out twice, a query that ends
// frees its statement, and the kept statements go with the connection and
// with a change of the schema.

#include "data/db/KsmConnection.h"
#include "data/db/KsmQueryCache.h"
#include "data/db/KsmSql.h"
#include "support/TestEnv.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

class QueryCacheTest : public KsmTestBase {
protected:
    QSqlDatabase db;
    void SetUp() override {
        KsmTestBase::SetUp();
        db = openSharedDatabase(QStringLiteral("c.ksm"));
        ExecSql(db, QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, Name TEXT)"));
        for (int i = 1; i <= 5; ++i)
            ExecSql(db, QStringLiteral("INSERT INTO t (ID, Name) VALUES (?, ?)"), {i, QStringLiteral("n%1").arg(i)});
    }
    void TearDown() override {
        db = QSqlDatabase();
        KsmTestBase::TearDown();
    }
    int kept() const { return PreparedQueryCount(QStringLiteral("ksm_test_shared")); }
};

TEST_F(QueryCacheTest, TheSameTextRunsAgainInsideItsOwnLoop) {
    const QString sql = QStringLiteral("SELECT ID, Name FROM t WHERE ID >= ? ORDER BY ID");
    const int before = kept();
    QStringList seen;
    auto outer = std::make_unique<KsmQuery>(db);
    outer->run(sql, {1});
    while (outer->next()) {
        // The outer statement is still running: the inner one must be another.
        KsmQuery inner(db);
        inner.run(sql, {outer->asInt(QStringLiteral("id"))});
        int rows = 0;
        while (inner.next()) ++rows;
        seen << QStringLiteral("%1:%2").arg(outer->asString(QStringLiteral("NAME"))).arg(rows);
    }
    outer.reset();  // hands the kept statement back
    EXPECT_EQ(seen, (QStringList{QStringLiteral("n1:5"), QStringLiteral("n2:4"), QStringLiteral("n3:3"),
                                 QStringLiteral("n4:2"), QStringLiteral("n5:1")}));
    EXPECT_EQ(kept(), before + 1);
    // Ten more runs of a kept text prepare nothing new: each gets the same statement.
    const QSqlQuery* kept1 = nullptr;
    for (int i = 0; i < 10; ++i) {
        KsmQuery q(db, sql, {i % 5 + 1});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt(QStringLiteral("ID")), i % 5 + 1);
        if (!kept1) kept1 = &q.raw();
        EXPECT_EQ(&q.raw(), kept1);
    }
    EXPECT_EQ(kept(), before + 1);
}

TEST_F(QueryCacheTest, AQueryLeftMidwayFreesTheFileForOtherWriters) {
    // A select read only to its first row: the kept statement must not hold
    // its read lock once the query is gone, or another connection's commit waits.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM t ORDER BY ID")).toString(), QStringLiteral("n1"));
    {
        KsmQuery q(db, QStringLiteral("SELECT ID FROM t ORDER BY ID"));
        ASSERT_TRUE(q.next());
    }
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qc_other"));
        other.setDatabaseName(tempPath(QStringLiteral("c.ksm")));
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(other.open());
        QSqlQuery w(other);
        EXPECT_TRUE(w.exec(QStringLiteral("BEGIN IMMEDIATE"))) << w.lastError().text().toStdString();
        EXPECT_TRUE(w.exec(QStringLiteral("UPDATE t SET Name = 'x' WHERE ID = 1")));
        EXPECT_TRUE(w.exec(QStringLiteral("COMMIT"))) << w.lastError().text().toStdString();
        w = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("qc_other"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM t ORDER BY ID")).toString(), QStringLiteral("x"));
}

TEST_F(QueryCacheTest, ASchemaChangeOrAClosedConnectionDropsTheKeptStatements) {
    KsmQuery star(db);
    star.run(QStringLiteral("SELECT * FROM t WHERE ID = 1"));
    ASSERT_TRUE(star.next());
    EXPECT_FALSE(star.hasColumn(QStringLiteral("Extra")));
    star.run(QStringLiteral("SELECT 1"));  // hands the first statement back
    EXPECT_GT(kept(), 0);

    ExecSql(db, QStringLiteral("ALTER TABLE t ADD COLUMN Extra INTEGER DEFAULT 7"));
    EXPECT_EQ(kept(), 0);
    star.run(QStringLiteral("SELECT * FROM t WHERE ID = 1"));
    ASSERT_TRUE(star.next());
    EXPECT_EQ(star.asInt(QStringLiteral("extra")), 7);
    star.run(QStringLiteral("SELECT 1"));

    EXPECT_GT(kept(), 0);
    closeSharedDatabase();
    EXPECT_EQ(kept(), 0);
    db = openSharedDatabase(QStringLiteral("c.ksm"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Extra FROM t WHERE ID = 2")).toInt(), 7);
}

TEST_F(QueryCacheTest, ColumnsAreFoundInAnyCaseAndMissingOnesStillFail) {
    KsmQuery q(db, QStringLiteral("SELECT ID, Name AS Label FROM t WHERE ID = 3"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("Label")), QStringLiteral("n3"));
    EXPECT_EQ(q.asString(QStringLiteral("LABEL")), QStringLiteral("n3"));
    EXPECT_EQ(q.asInt(QStringLiteral("id")), 3);
    EXPECT_THROW(q.value(QStringLiteral("Name")), DbError);
    // The next statement has other columns.
    q.run(QStringLiteral("SELECT Name FROM t WHERE ID = 4"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("name")), QStringLiteral("n4"));
    EXPECT_FALSE(q.hasColumn(QStringLiteral("Label")));
}
