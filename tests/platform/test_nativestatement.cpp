#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "support/TestEnv.h"

#include <QDateTime>

class NativeStatementTest : public KsmTestBase {};

// A value stored on the engine's handle is stored as the query class stores
// it (its kind and its bytes), and reads back as the query class reads it:
// the import writes rows the rest of the program reads.
TEST_F(NativeStatementTest, ValuesAreStoredAndReadAsTheQueryClassDoes) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE ByQuery (N INTEGER PRIMARY KEY, V)"));
    ExecSql(db, QStringLiteral("CREATE TABLE ByHandle (N INTEGER PRIMARY KEY, V)"));
    const QVariantList values{QVariant(),
                              QVariant(QString()),
                              QVariant(QStringLiteral("")),
                              QVariant(QStringLiteral("Chloé Dubois-Ørsted 🎯")),
                              QVariant(QStringLiteral("O'Hara; DROP TABLE ByQuery")),
                              QVariant(0),
                              QVariant(-7),
                              QVariant(true),
                              QVariant(qlonglong(1) << 40),
                              QVariant(uint(4000000000u)),
                              QVariant(2.5),
                              QVariant(QByteArray("\0\1bytes", 7)),
                              QVariant(QByteArray()),
                              QVariant(QDateTime(QDate(2026, 12, 16), QTime(20, 30, 5, 120)))};
    KsmNativeStatement insert(db, QStringLiteral("INSERT INTO ByHandle (N, V) VALUES (?, ?)"));
    for (int i = 0; i < values.size(); ++i) {
        ExecSql(db, QStringLiteral("INSERT INTO ByQuery (N, V) VALUES (?, ?)"), {i, values[i]});
        insert.run({i, values[i]});
        EXPECT_EQ(insert.lastInsertId(), i);
    }
    const QString stored = QStringLiteral(
        "SELECT group_concat(typeof(V) || ':' || quote(V), ' ') FROM (SELECT V FROM %1 ORDER BY N)");
    EXPECT_EQ(ScalarSql(db, stored.arg(QStringLiteral("ByHandle"))).toString(),
              ScalarSql(db, stored.arg(QStringLiteral("ByQuery"))).toString());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM ByQuery")).toInt(), values.size());

    KsmNativeStatement read(db, QStringLiteral("SELECT V FROM ByQuery ORDER BY N"));
    KsmQuery q(db, QStringLiteral("SELECT V FROM ByQuery ORDER BY N"));
    int rows = 0;
    for (read.query(); read.next(); ++rows) {
        ASSERT_TRUE(q.next());
        const QVariant own = read.value(0), theirs = q.value(0);
        EXPECT_EQ(own.isNull(), theirs.isNull()) << rows;
        EXPECT_EQ(own.toString(), theirs.toString()) << rows;
        EXPECT_EQ(read.text(0).isNull(), theirs.isNull()) << rows;
        if (!theirs.isNull()) {
            EXPECT_EQ(read.text(0), theirs.toString()) << rows;
        }
    }
    EXPECT_FALSE(q.next());
    EXPECT_EQ(rows, values.size());
    // A statement read to its end starts again with the next query.
    EXPECT_TRUE(read.query().next());
}

// Its writes belong to the open unit of work: a rollback takes them back.
// A refusal throws the engine's reason and writes nothing, and the
// statement serves the next line; so do a wrong count of values and a
// statement the engine cannot prepare.
TEST_F(NativeStatementTest, WritesBelongToTheUnitOfWorkAndARefusalIsToldAndLeavesNothing) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE t (Name TEXT)"));
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON t WHEN NEW.Name = 'no' "
                               "BEGIN SELECT RAISE(ABORT, 'names no player'); END"));
    {
        KsmNativeStatement insert(db, QStringLiteral("INSERT INTO t (Name) VALUES (?)"));
        {
            KsmTransaction tx(db);
            insert.run({QStringLiteral("Ann")});
            // not committed
        }
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);

        KsmTransaction tx(db);
        insert.run({QStringLiteral("Bo")});
        try {
            insert.run({QStringLiteral("no")});
            ADD_FAILURE() << "the refusal was not told";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("names no player"))) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral("INSERT"))) << e.text().toStdString();
            EXPECT_EQ(e.statement(), QStringLiteral("INSERT INTO t (Name) VALUES (?)"));
        }
        EXPECT_THROW(insert.run({QStringLiteral("Cy"), 2}), DbError);
        insert.run({QStringLiteral("Di")});
        tx.commit();
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT group_concat(Name, ',') FROM t")).toString(),
                  QStringLiteral("Bo,Di"));
        EXPECT_THROW(KsmNativeStatement(db, QStringLiteral("SELECT Nothing FROM Nowhere")), DbError);
    }
    closeSharedDatabase();
    EXPECT_THROW(KsmNativeStatement(db, QStringLiteral("SELECT 1")), DbError);
}
