/*
 * Runs the autoplay template functions against a small database filled before each test. SetUp
 * writes the rows over a connection of its own; the tests then read and delete through functions
 * that take no connection from the caller. The last test holds another connection open to make
 * them fail.
 */
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "support/TestEnv.h"

// A template database with two templates: "Pro" (1) and "O'Neil's" (2).
class AutoplayTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        ASSERT_EQ(CreateAutoplayDatabase(), 1);
        // Local to SetUp, so it is gone before a test body runs and calls the loaders.
        KsmConnection c(QStringLiteral("setup"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        const QSqlDatabase db = c.database();
        ExecSql(db, QStringLiteral("CREATE TABLE Autoplay (ID INTEGER PRIMARY KEY AUTOINCREMENT, Title TEXT, "
                                   "TheDate TEXT, RecNums INTEGER, HighestOut INTEGER)"));
        ExecSql(db, QStringLiteral("CREATE TABLE AutoplaySc (ID INTEGER PRIMARY KEY AUTOINCREMENT, Score INTEGER, "
                                   "AutoplayId INTEGER)"));
        // The ids follow insertion order, Pro 1 and O'Neil's 2, and the score rows below refer to
        // them by number.
        ExecSql(db, QStringLiteral("INSERT INTO Autoplay (Title, RecNums, HighestOut) VALUES (?, 3, 100)"),
                {QStringLiteral("Pro")});
        ExecSql(db, QStringLiteral("INSERT INTO Autoplay (Title, RecNums, HighestOut) VALUES (?, 1, 40)"),
                {QStringLiteral("O'Neil's")});
        // Stored as 100, 26, 60 but expected back as 26, 60, 100. That is numeric order: sorted as
        // text, 100 would come first.
        for (int s : {100, 26, 60}) ExecSql(db, QStringLiteral("INSERT INTO AutoplaySc (Score, AutoplayId) VALUES (?, 1)"), {s});
        ExecSql(db, QStringLiteral("INSERT INTO AutoplaySc (Score, AutoplayId) VALUES (45, 2)"));
    }
};

TEST_F(AutoplayTest, ReadsTemplatesAndScores) {
    const auto items = OpenAutoplayTemplates();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, 2);
    EXPECT_EQ(items[0].title, QStringLiteral("O'Neil's"));
    EXPECT_EQ(items[1].title, QStringLiteral("Pro"));

    int highest = -1;
    QString title;
    LoadAutoplayTemplate(1, highest, title);
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(title, QStringLiteral("Pro"));
    LoadAutoplayTemplate(99, highest, title);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(title, QStringLiteral("NOT FOUND !"));

    QStringList scores{QStringLiteral("old")};
    // The result matches the template's id, not the number of scores: 1 for three scores here, 2
    // for template 2 with its single score, 0 when nothing is found.
    EXPECT_EQ(LoadAutoplayScores(1, scores), 1);
    EXPECT_EQ(scores, (QStringList{QStringLiteral("26"), QStringLiteral("60"), QStringLiteral("100")}));
    EXPECT_EQ(LoadAutoplayScores(99, scores), 0);
    EXPECT_TRUE(scores.isEmpty());
}

TEST_F(AutoplayTest, DeleteRemovesTheTemplateWithItsScores) {
    DeleteAutoplayTemplate(1);
    const auto items = OpenAutoplayTemplates();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id, 2);
    QStringList scores;
    EXPECT_EQ(LoadAutoplayScores(1, scores), 0);
    EXPECT_EQ(LoadAutoplayScores(2, scores), 2);
}

TEST_F(AutoplayTest, ErrorsReachTheCaller) {
    // While this connection stays open, both loaders must throw DbError, so a caller can tell a
    // failure from an empty result.
    KsmConnection holder(QStringLiteral("holder"));
    ASSERT_TRUE(holder.open(AutoplayDatabasePath()));
    EXPECT_THROW(OpenAutoplayTemplates(), DbError);
    QStringList scores;
    EXPECT_THROW(LoadAutoplayScores(1, scores), DbError);
}
