// The F-key presets as the preferences window reads and writes them.
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtFunctionKeys.h"
#include "support/TestEnv.h"

namespace {

// Gives each test a shared database with the Fkeys table in place; the base class is set up before
// it is opened.
class FunctionKeyStoreTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        db = openSharedDatabase();
        CreateFkeysTable(db);
    }
    void TearDown() override {
        // Qt expects no live handle when a connection is removed, so this copy is given up before
        // the base class cleans up.
        db = QSqlDatabase();
        KsmTestBase::TearDown();
    }
    QSqlDatabase db;
};

TEST_F(FunctionKeyStoreTest, RowsCarryTheirKeyAndShiftState) {
    const QList<TFunctionKeyRow> rows = ReadFunctionKeyRows(db);
    // Twelve keys, 112 to 123, in two shift states, with the unshifted rows first.
    ASSERT_EQ(rows.size(), 24);
    EXPECT_EQ(rows.first().fkey, 112);
    EXPECT_FALSE(rows.first().shift);
    EXPECT_EQ(rows.last().fkey, 123);
    EXPECT_TRUE(rows.last().shift);
}

TEST_F(FunctionKeyStoreTest, OnlyTheFirstRowOfTheKeyAndShiftStateChanges) {
    // This duplicate gets the higher ID, so storing must change the older row and leave 177 here.
    ExecSql(db, QStringLiteral("INSERT INTO Fkeys (FKey, Keyvalue, Shift) VALUES (116, 177, 0)"));
    ASSERT_TRUE(StoreFunctionKey(db, 116, false, 0));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Keyvalue FROM Fkeys WHERE FKey=116 AND Shift=0 ORDER BY ID "
                                           "LIMIT 1")).toInt(), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM Fkeys WHERE FKey=116 AND Keyvalue=177")).toInt(), 1);
    // The plain scoring windows read the presets in ID order: F5 is the fifth.
    std::array<QString, 12> plain, shifted;
    LoadFunctionKeys(db, plain, shifted);
    EXPECT_EQ(plain[4], QStringLiteral("0"));
}

TEST_F(FunctionKeyStoreTest, AKeyWithoutARowStoresNothing) {
    ExecSql(db, QStringLiteral("DELETE FROM Fkeys WHERE FKey=120"));
    // Storing updates existing rows and does not insert; false tells the caller that the preset
    // was not kept.
    EXPECT_FALSE(StoreFunctionKey(db, 120, true, 60));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT count(*) FROM Fkeys WHERE FKey=120")).toInt(), 0);
}

} // namespace
