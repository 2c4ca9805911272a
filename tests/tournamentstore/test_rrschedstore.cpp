// What the order-of-play window keeps: row order and the start, board and
// time of each match, per round robin and group.
#include "support/KsmCompetitionDbTest.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/roundrobin/store/RRsched_DbStore.h"

#include <memory>

namespace {

class RRschedStoreTest : public KsmCompetitionDbTest {
protected:
    int count(const char* table) { return tableCount(QLatin1String(table)); }
    // Lines 1..n hold entrants 100 + line.
    static QList<TRRschedRow> deal(int n) {
        TRRschedGroup g;
        g.IdOfLine = [](int line) { return 100 + line; };
        g.NameOfLine = [](int line) { return QStringLiteral("P%1").arg(line); };
        g.LegsOf = [](int, int) { return 0; };
        return DealScheduleRows(OrderOfPlayPairings(n), g);
    }
};

TEST_F(RRschedStoreTest, RowOrderIsRewrittenInPlaceAndRestoresTheMovedRows) {
    auto rows = deal(5);
    SaveRowOrder(7, 1, RowOrder(rows));
    ASSERT_EQ(count("RRpos"), 15);
    MoveScheduleRow(rows, 4, 1);
    SaveRowOrder(7, 1, RowOrder(rows));
    EXPECT_EQ(count("RRpos"), 15);  // every line edited, none added
    SaveRowOrder(7, 2, RowOrder(deal(3)));  // another group keeps its own rows

    auto reopened = deal(5);
    ApplyStoredOrder(reopened, LoadRowOrder(7, 1));
    const auto want = RowOrder(rows);
    const auto got = RowOrder(reopened);
    ASSERT_EQ(got.size(), want.size());
    for (int r = 0; r < got.size(); ++r) {
        EXPECT_EQ(got[r].Player, want[r].Player) << r;
        EXPECT_EQ(got[r].Opponent, want[r].Opponent) << r;
    }
    EXPECT_EQ(LoadRowOrder(7, 2).size(), 6);
    EXPECT_TRUE(LoadRowOrder(8, 1).isEmpty());
}

TEST_F(RRschedStoreTest, StartBoardAndTimeShareTheMatchRow) {
    SaveTossValue(7, 1, 101, 102, rtLeft);
    SaveBoardTime(7, 1, 101, 102, QStringLiteral("Board 3"), QStringLiteral("19:30"));
    SaveTossValue(7, 1, 101, 102, rtRight);
    EXPECT_EQ(count("Toss"), 1);
    const auto t = LoadToss(7, 1, 101, 102);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->Tossval, rtRight);
    EXPECT_EQ(t->Board, "Board 3");
    EXPECT_EQ(t->Time, "19:30");
    // Only the stored orientation and group find it.
    EXPECT_FALSE(LoadToss(7, 1, 102, 101).has_value());
    EXPECT_FALSE(LoadToss(7, 2, 101, 102).has_value());

    SaveBoardTime(7, 1, 103, 104, QString(30, QChar('b')), QString(25, QChar('t')));
    const auto cut = LoadToss(7, 1, 103, 104);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->Board.size(), RRBoardTimeLength);
    EXPECT_EQ(cut->Time.size(), RRBoardTimeLength);
    EXPECT_EQ(cut->Tossval, rtNone);
}

TEST_F(RRschedStoreTest, TheTossStoresMatchRowsOnlyAndLoadsBack) {
    auto rows = deal(3);
    RandomToss(rows, 3, [](int id) { return id - 100; }, [] { return 1; });
    rows[0].SecondId = 0;  // an empty line takes nothing
    SaveTossValues(7, 1, rows);
    EXPECT_EQ(count("Toss"), 2);  // three matches, three byes, one on an empty line

    auto reopened = deal(3);
    reopened[0].SecondId = 0;
    LoadTossValues(7, 1, reopened);
    for (int r = 0; r < rows.size(); ++r) {
        const bool stored = !rows[r].IsBye() && r != 0;
        EXPECT_EQ(reopened[r].Tossval, stored ? rows[r].Tossval : rtNone) << r;
    }
}

} // namespace
