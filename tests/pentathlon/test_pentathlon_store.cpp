// The pentathlon tables on a fresh competition database.
#include "support/KsmCompetitionDbTest.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/pentathlon/store/Pentathlon_DbStore.h"

namespace {

// Each test gets a store on a new database and adds its own events to Pent, whose ID ties the rows
// in Pentlines and Pentpoints to one event. The tests change data through the store, then check it
// through its load methods or by plain SQL, so a fault in loading cannot hide one in writing.
class PentathlonStore : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<TPentathlonDbStore> store;
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        store = std::make_unique<TPentathlonDbStore>(db);
    }
    // Goes in the reverse order of SetUp: the store was built on db, so it is released before the
    // base class tears down.
    void TearDown() override {
        store.reset();
        KsmCompetitionDbTest::TearDown();
    }
    // The table name is joined into the text because SQL cannot bind a name; the id is bound. The
    // base call is qualified because this method hides the base's count.
    int count(const QString& table, int pentId) {
        return KsmCompetitionDbTest::count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE PentId=?"),
                                           {pentId});
    }
    // Takes the highest ID as the new row's, which holds while ids grow and nothing else inserts
    // in between.
    int addEvent(const QString& title) {
        ExecSql(db, QStringLiteral("INSERT INTO Pent (Title) VALUES (?)"), {title});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Pent")).toInt();
    }
};

} // namespace

TEST_F(PentathlonStore, CellsAreWrittenOnceAndUpdated) {
    const int id = addEvent(QStringLiteral("Spring"));
    // The arguments after the event are player, column, line and points.
    store->WritePoints(id, 7, 4, 2, 10);
    store->WritePoints(id, 7, 4, 2, 12);
    store->WritePoints(id, 7, 2, 2, 3);
    store->WritePoints(id, 8, 2, 1, 5);
    // Four writes leave three rows, since the second hits the same cell as the first and replaces
    // 10 with 12.
    EXPECT_EQ(count(QStringLiteral("Pentpoints"), id), 3);
    const auto points = store->LoadPoints(id);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Line, 1);
    EXPECT_EQ(points[1].Col, 2);
    EXPECT_EQ(points[2].Points, 12);
    EXPECT_EQ(points[2].PlayerId, 7);
}

TEST_F(PentathlonStore, LinesAreReplacedClearedAndDeletedWithTheirEvent) {
    const int id = addEvent(QStringLiteral("Spring"));
    const int other = addEvent(QStringLiteral("Autumn"));
    store->SetLine(id, 7, 1);
    store->SetLine(id, 8, 2);
    store->SetLine(id, 9, 2);  // the line's player replaced
    store->SetLine(other, 7, 1);
    store->WritePoints(id, 9, 3, 2, 4);
    store->WritePoints(id, 7, 3, 1, 6);
    // The same player, column and line as in the first event, so a delete that ignored PentId
    // would show in the last counts.
    store->WritePoints(other, 7, 3, 1, 6);
    auto lines = store->LoadLines(id);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].PlayerId, 9);

    store->ClearLine(id, 2);
    lines = store->LoadLines(id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Line, 1);
    EXPECT_EQ(count(QStringLiteral("Pentpoints"), id), 1);

    store->DeletePentathlon(id);
    EXPECT_EQ(count(QStringLiteral("Pentlines"), id), 0);
    EXPECT_EQ(count(QStringLiteral("Pentpoints"), id), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Pent WHERE ID=?"), {id}).toInt(), 0);
    // The other event keeps everything.
    EXPECT_EQ(count(QStringLiteral("Pentlines"), other), 1);
    EXPECT_EQ(count(QStringLiteral("Pentpoints"), other), 1);
}

TEST_F(PentathlonStore, DeleteIsWholeOrNothing) {
    const int id = addEvent(QStringLiteral("Spring"));
    store->SetLine(id, 7, 1);
    // The trigger fires per deleted row, so without this one the delete would succeed.
    store->WritePoints(id, 7, 3, 1, 6);
    // The last statement fails: the lines and the event row stay.
    ExecSql(db, QStringLiteral("CREATE TRIGGER nopoints BEFORE DELETE ON Pentpoints BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(store->DeletePentathlon(id), DbError);
    EXPECT_EQ(count(QStringLiteral("Pentlines"), id), 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Pent WHERE ID=?"), {id}).toInt(), 1);
    // Clearing a line deletes points too, so the same trigger stops it and the line must survive.
    EXPECT_THROW(store->ClearLine(id, 1), DbError);
    EXPECT_EQ(count(QStringLiteral("Pentlines"), id), 1);
}

TEST_F(PentathlonStore, TitlesAreBoundValues) {
    const int id = addEvent(QStringLiteral("Spring"));
    EXPECT_TRUE(store->SaveTitle(QStringLiteral("O'Hara's; DROP TABLE Pent"), id));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Title FROM Pent WHERE ID=?"), {id}).toString(),
              QStringLiteral("O'Hara's; DROP TABLE Pent"));
    // No event has this ID, and the result reports that no title was saved.
    EXPECT_FALSE(store->SaveTitle(QStringLiteral("x"), id + 100));
}
