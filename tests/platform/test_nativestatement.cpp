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
                              QVariant(QDateTime(QDate(2026, 12, 16), QTime(20, 30, 5, 120))),
                              // Numbers as a reader of whole numbers meets them.
                              QVariant(qlonglong(3000000000)),
                              QVariant(-2.5),
                              QVariant(7.75),
                              QVariant(QStringLiteral("12")),
                              QVariant(QStringLiteral(" 7")),
                              QVariant(QStringLiteral("3.5")),
                              QVariant(QStringLiteral("99999999999"))};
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
        // The readers of a whole number and of a text read every cell as the
        // query class's do.
        EXPECT_EQ(read.asInt(0, -9), q.asInt(0, -9)) << rows;
        EXPECT_EQ(read.asInt64(0, -9), q.asInt64(0, -9)) << rows;
        EXPECT_EQ(read.asString(0), q.value(0).toString()) << rows;
        EXPECT_EQ(read.asString(0).isNull(), q.value(0).toString().isNull()) << rows;
    }
    EXPECT_FALSE(q.next());
    EXPECT_EQ(rows, values.size());
    // A statement read to its end starts again with the next query.
    EXPECT_TRUE(read.query().next());
}

// A text another program stored in bytes that are no UTF-8 (a name in
// Windows-1252, a sequence cut short, an overlong form, a surrogate) reads
// as the query class reads it, beside a proper one.
TEST_F(NativeStatementTest, ATextStoredInBytesThatAreNoUtf8ReadsAsTheQueryClassReadsIt) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE Names (N INTEGER PRIMARY KEY, V TEXT)"));
    const char* const bytes[] = {"43616665", "436166e9", "4f27e2809948617261", "e282", "80", "c0af", "eda080",
                                 "f4908080", "4f7264e92064752063616cc3a9", "f09f8eaf"};
    int n = 0;
    for (const char* hex : bytes)
        ExecSql(db, QStringLiteral("INSERT INTO Names (N, V) VALUES (?, CAST(x'%1' AS TEXT))").arg(QLatin1String(hex)),
                {n++});
    KsmNativeStatement read(db, QStringLiteral("SELECT V FROM Names ORDER BY N"));
    KsmQuery q(db, QStringLiteral("SELECT V FROM Names ORDER BY N"));
    int rows = 0;
    for (read.query(); read.next(); ++rows) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(read.text(0), q.value(0).toString()) << bytes[rows];
        EXPECT_EQ(read.asString(0), q.value(0).toString()) << bytes[rows];
    }
    EXPECT_EQ(rows, n);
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

// A row copied cell by cell from one file to another keeps each value's
// kind and bytes (a text that is not valid UTF-8 too), and the values bound
// beside the cells are stored as the query class stores them.
TEST_F(NativeStatementTest, ARowCopiedCellByCellKeepsEveryValueAsStored) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE Source (N INTEGER PRIMARY KEY, I INTEGER, R REAL, T TEXT, B BLOB, V)"));
    ExecSql(db, QStringLiteral("CREATE TABLE Target (N INTEGER PRIMARY KEY, I INTEGER, R REAL, T TEXT, B BLOB, V, "
                               "Extra, Named)"));
    ExecSql(db, QStringLiteral(
        "INSERT INTO Source (N, I, R, T, B, V) VALUES "
        "(1, 7, 2.5, 'Zoë', X'00FF10', NULL), (2, 'abc', '3.0', '', X'', 1e300), "
        "(3, NULL, NULL, NULL, NULL, CAST(X'C328' AS TEXT)), (4, 9223372036854775807, -0.0, 'O''Hara', 'x', 4)"));
    KsmNativeStatement read(db, QStringLiteral("SELECT I, R, T, B, V FROM Source ORDER BY N"));
    KsmNativeStatement write(db, QStringLiteral("INSERT INTO Target (I, R, T, B, V, Extra, Named) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int rows = 0;
    for (read.query(); read.next(); ++rows) {
        for (int c = 0; c < 5; ++c) write.bindCell(c, read, c);
        write.bindInteger(5, rows);
        write.bindText(6, rows % 2 ? QString() : QStringLiteral("Ørsted ") + QString::number(rows));
        write.execute();
    }
    EXPECT_EQ(rows, 4);
    const QString stored = QStringLiteral(
        "SELECT group_concat(typeof(I) || quote(I) || typeof(R) || quote(R) || typeof(T) || quote(T) || typeof(B) "
        "|| quote(B) || typeof(V) || quote(V), ' ') FROM (SELECT * FROM %1 ORDER BY N)");
    EXPECT_EQ(ScalarSql(db, stored.arg(QStringLiteral("Target"))).toString(),
              ScalarSql(db, stored.arg(QStringLiteral("Source"))).toString());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT group_concat(quote(Extra) || '/' || quote(Named), ' ') FROM "
                                           "(SELECT * FROM Target ORDER BY N)"))
                  .toString(),
              QStringLiteral("0/'Ørsted 0' 1/NULL 2/'Ørsted 2' 3/NULL"));
    // A refused row is told and leaves nothing; the next is stored.
    ExecSql(db, QStringLiteral("CREATE UNIQUE INDEX TargetOnce ON Target (Extra)"));
    read.query();
    ASSERT_TRUE(read.next());
    for (int c = 0; c < 5; ++c) write.bindCell(c, read, c);
    write.bindInteger(5, 0);
    write.bindText(6, QStringLiteral("again"));
    EXPECT_THROW(write.execute(), DbError);
    write.bindInteger(5, 10);
    write.execute();
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM Target")).toInt(), 5);
}

// Rows kept from a read and stored later by one insert of several rows keep
// each value's kind and bytes, as a row copied cell by cell does, though the
// read has run to its end and been run again over other rows meanwhile.
TEST_F(NativeStatementTest, RowsKeptAndStoredTogetherKeepEveryValueAsStored) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE Source (N INTEGER PRIMARY KEY, I INTEGER, R REAL, T TEXT, B BLOB, V)"));
    ExecSql(db, QStringLiteral("CREATE TABLE Target (N INTEGER PRIMARY KEY, I INTEGER, R REAL, T TEXT, B BLOB, V, Extra)"));
    ExecSql(db, QStringLiteral(
        "INSERT INTO Source (N, I, R, T, B, V) VALUES "
        "(1, 7, 2.5, 'Zoë', X'00FF10', NULL), (2, 'abc', '3.0', '', X'', 1e300), "
        "(3, NULL, NULL, NULL, NULL, CAST(X'C328' AS TEXT)), (4, 9223372036854775807, -0.0, 'O''Hara', 'x', 4), "
        "(5, -1, 1.0, 'spare', NULL, NULL)"));
    KsmNativeStatement read(db, QStringLiteral("SELECT I, R, T, B, V FROM Source WHERE N <= ? ORDER BY N"));
    KsmNativeRows rows;
    for (read.query({4}); read.next();) rows.append(read, 5);
    ASSERT_EQ(rows.size(), 4);
    // The engine's own cells are gone or overwritten by now.
    for (read.query({5}); read.next();) {
    }
    KsmNativeStatement write(db, QStringLiteral("INSERT INTO Target (I, R, T, B, V, Extra) VALUES "
                                                "(?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?), "
                                                "(?, ?, ?, ?, ?, ?)"));
    int place = 0;
    for (int row = 0; row < rows.size(); ++row) {
        for (int c = 0; c < 5; ++c) write.bindCell(place++, rows, row, c);
        write.bindInteger(place++, row);
    }
    write.execute();
    const QString stored = QStringLiteral(
        "SELECT group_concat(typeof(I) || quote(I) || typeof(R) || quote(R) || typeof(T) || quote(T) || typeof(B) "
        "|| quote(B) || typeof(V) || quote(V), ' ') FROM (SELECT * FROM %1 WHERE N <= 4 ORDER BY N)");
    EXPECT_EQ(ScalarSql(db, stored.arg(QStringLiteral("Target"))).toString(),
              ScalarSql(db, stored.arg(QStringLiteral("Source"))).toString());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT group_concat(Extra, ' ') FROM (SELECT * FROM Target ORDER BY N)"))
                  .toString(),
              QStringLiteral("0 1 2 3"));
    rows.clear();
    EXPECT_EQ(rows.size(), 0);
}

// Rows kept again after a clear take the cells of the rows before them: each
// kept value, read back or stored, is the one just read, whatever kind and
// length the cell held before (a text after a longer one, an empty blob or
// none after bytes).
TEST_F(NativeStatementTest, RowsKeptAfterAClearHoldOnlyWhatWasReadLast) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE Source (N INTEGER PRIMARY KEY, I, R, T, B)"));
    ExecSql(db, QStringLiteral("CREATE TABLE Target (N INTEGER PRIMARY KEY, I, R, T, B)"));
    ExecSql(db, QStringLiteral("INSERT INTO Source (N, I, R, T, B) VALUES "
                               "(1, 'a long text of its own', X'0102030405', 'Zoë Ørsted', X'FF00FF'), "
                               "(2, 7, 2.5, 'longer than the first one was', 'x'), "
                               "(3, NULL, '', X'', X''), (4, '', NULL, 'O''Hara', NULL)"));
    KsmNativeStatement read(db, QStringLiteral("SELECT I, R, T, B FROM Source ORDER BY N"));
    KsmNativeStatement down(db, QStringLiteral("SELECT I, R, T, B FROM Source ORDER BY N DESC"));
    KsmNativeRows rows;
    for (KsmNativeStatement* q : {&read, &down}) {
        rows.clear();
        QList<QVariantList> expected;
        for (q->query(); q->next();) {
            rows.append(*q, 4);
            expected << QVariantList{q->value(0), q->value(1), q->value(2), q->value(3)};
        }
        ASSERT_EQ(rows.size(), 4);
        for (int row = 0; row < rows.size(); ++row)
            for (int c = 0; c < 4; ++c) {
                const QVariant v = rows.value(row, c);
                EXPECT_EQ(v.typeId(), expected[row][c].typeId()) << row << "," << c;
                EXPECT_EQ(v, expected[row][c]) << row << "," << c;
                EXPECT_EQ(v.isNull(), expected[row][c].isNull()) << row << "," << c;
            }
    }
    KsmNativeStatement write(db, QStringLiteral("INSERT INTO Target (N, I, R, T, B) VALUES (?, ?, ?, ?, ?)"));
    for (int row = 0; row < rows.size(); ++row) {
        write.bindInteger(0, 4 - row);
        for (int c = 0; c < 4; ++c) write.bindCell(c + 1, rows, row, c);
        write.execute();
    }
    const QString stored = QStringLiteral(
        "SELECT group_concat(typeof(I) || quote(I) || typeof(R) || quote(R) || typeof(T) || quote(T) || typeof(B) "
        "|| quote(B), ' ') FROM (SELECT * FROM %1 ORDER BY N)");
    EXPECT_EQ(ScalarSql(db, stored.arg(QStringLiteral("Target"))).toString(),
              ScalarSql(db, stored.arg(QStringLiteral("Source"))).toString());
}

// A text bound in UTF-8 is stored as the same text bound as a QString is:
// an empty one as a text, not as none.
TEST_F(NativeStatementTest, ATextBoundInUtf8IsStoredAsTheSameTextBoundAsAString) {
    QSqlDatabase db = openSharedDatabase();
    ExecSql(db, QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY, A, B)"));
    KsmNativeStatement write(db, QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"));
    for (const QString& text : {QStringLiteral("Zoë Ørsted"), QStringLiteral(""), QStringLiteral("O'Hara 𝄞")}) {
        const QByteArray bytes = text.toUtf8();
        write.bindUtf8(0, bytes);
        write.bindText(1, text);
        write.execute();
    }
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT group_concat(typeof(A) || quote(A) || '=' || typeof(B) || quote(B), "
                                           "' ') FROM (SELECT * FROM T ORDER BY N)"))
                  .toString(),
              QStringLiteral("text'Zoë Ørsted'=text'Zoë Ørsted' text''=text'' text'O''Hara 𝄞'=text'O''Hara 𝄞'"));
}
