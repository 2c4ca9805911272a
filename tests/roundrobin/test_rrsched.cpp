// The order of play of a single-round group: dealt rows, moves, the stored
// order and the toss (its pairings are tested with the group rounds).
#include "tournament/roundrobin/RRschedRules.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Lines 1..n hold entrants 100 + line named "P<line>", except the lines in
// `empty`; line a won 10 * a + b legs against line b.
TRRschedGroup group(std::set<int> empty = {}) {
    TRRschedGroup g;
    // The lambdas capture the set by value because they outlive this function's parameter. An id
    // of 0 marks an empty line.
    g.IdOfLine = [empty](int line) { return empty.count(line) ? 0 : 100 + line; };
    g.NameOfLine = [empty](int line) { return empty.count(line) ? QString() : QStringLiteral("P%1").arg(line); };
    g.LegsOf = [](int a, int b) { return 10 * a + b; };
    return g;
}

QList<TRRschedRow> deal(int n, std::set<int> empty = {}) {
    return DealScheduleRows(OrderOfPlayPairings(n), group(std::move(empty)));
}

int byes(const QList<TRRschedRow>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.IsBye(); }));
}

} // namespace

TEST(RRschedRows, DealtRowsPerGroupSize) {
    struct Case {
        int lines, rows, byeRows;
    };
    // An even group has n(n-1)/2 rows: 4 lines give 6, 6 lines give 15. An odd group adds one bye
    // per line: 5 lines give 10 matches and 5 byes, 15 rows in all.
    for (const Case c : {Case{3, 6, 3}, Case{4, 6, 0}, Case{5, 15, 5}, Case{6, 15, 0}}) {
        SCOPED_TRACE(c.lines);
        const auto rows = deal(c.lines);
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(byes(rows), c.byeRows);
    }
    const auto three = deal(3);
    const TRRschedRow& first = three[0];  // 1 v 2
    EXPECT_EQ(first.FirstId, 101);
    EXPECT_EQ(first.SecondName, "P2");
    EXPECT_EQ(first.LegsFirst, 12);
    EXPECT_EQ(first.LegsSecond, 21);
    EXPECT_TRUE(first.TakesResult());
    // A bye keeps the resting entrant on the first side; the second side has only the text "bye",
    // id 0 and no legs.
    const TRRschedRow& bye = three[1];  // 3 rests
    EXPECT_TRUE(bye.IsBye());
    EXPECT_EQ(bye.FirstName, "P3");
    EXPECT_EQ(bye.SecondName, "bye");
    EXPECT_EQ(bye.SecondId, 0);
    EXPECT_EQ(bye.LegsFirst, 0);
    EXPECT_FALSE(bye.TakesResult());
}

TEST(RRschedRows, AnEmptyLineKeepsItsPlaceButTakesNoResult) {
    const auto rows = deal(4, {3});
    ASSERT_EQ(rows.size(), 6);
    std::set<int> lines;
    for (const auto& r : rows) {
        lines.insert(r.FirstLine);
        lines.insert(r.SecondLine);
        const bool withThree = r.FirstLine == 3 || r.SecondLine == 3;
        EXPECT_EQ(r.TakesResult(), !withThree);
        if (r.FirstLine == 3) {
            EXPECT_TRUE(r.FirstName.isEmpty());
        }
        if (r.SecondLine == 3) {
            EXPECT_TRUE(r.SecondName.isEmpty());
        }
    }
    EXPECT_EQ(lines, (std::set<int>{1, 2, 3, 4}));
}

TEST(RRschedRows, MovingRowFiveOntoTwoShiftsTheRowsBetweenAndAReloadKeepsIt) {
    auto rows = deal(5);
    const auto before = RowOrder(rows);
    // Indexes count from 0, so this takes the fifth row to the second place, and the old rows 1 to
    // 3 each move down by one.
    ASSERT_TRUE(MoveScheduleRow(rows, 4, 1));
    const auto after = RowOrder(rows);
    EXPECT_EQ(after[1].Player, before[4].Player);
    EXPECT_EQ(after[1].Opponent, before[4].Opponent);
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(after[r].Player, before[r - 1].Player) << r;
    // Line is the position counted from 1 and is renumbered after the move, which is what lets a
    // stored order be applied in any sequence.
    for (int r = 0; r < after.size(); ++r) EXPECT_EQ(after[r].Line, r + 1);

    auto reopened = deal(5);
    auto stored = after;
    std::reverse(stored.begin(), stored.end());  // the store's order does not matter
    ApplyStoredOrder(reopened, stored);
    const auto again = RowOrder(reopened);
    for (int r = 0; r < after.size(); ++r) {
        EXPECT_EQ(again[r].Player, after[r].Player) << r;
        EXPECT_EQ(again[r].Opponent, after[r].Opponent) << r;
    }
    // Moving a row onto itself, or to an index equal to the row count, is refused with false.
    EXPECT_FALSE(MoveScheduleRow(rows, 2, 2));
    EXPECT_FALSE(MoveScheduleRow(rows, 0, rows.size()));
}

TEST(RRschedRows, StoredPositionsThatFitNoRowAreSkipped) {
    auto rows = deal(4);
    // Four lines give 6 rows, so a stored position of 9 lies past the end.
    const auto before = RowOrder(rows);
    // The other orientation, an unknown match and a line past the end.
    ApplyStoredOrder(rows, {{1, before[3].Opponent, before[3].Player}, {2, 555, 556}, {9, before[0].Player,
                                                                                       before[0].Opponent}});
    const auto after = RowOrder(rows);
    for (int r = 0; r < after.size(); ++r) EXPECT_EQ(after[r].Player, before[r].Player) << r;
}

TEST(RRschedToss, TextsAndValues) {
    EXPECT_EQ(TossText(0), "N");
    EXPECT_EQ(TossText(1), "L");
    EXPECT_EQ(TossText(2), "R");
    // Values outside the known tosses read as "N", while an unknown text gives -1 rather than a
    // toss.
    EXPECT_EQ(TossText(3), "N");
    EXPECT_EQ(TossText(-1), "N");
    EXPECT_EQ(TossFromText("R"), rtRight);
    EXPECT_EQ(TossFromText("N"), rtNone);
    EXPECT_EQ(TossFromText("x"), -1);
}

TEST(RRschedToss, FirstHalfIsDrawnAndTheRestGoesToFewerStarts) {
    auto rows = deal(6);
    const auto lineOf = [](int id) { return id - 100; };
    // An odd draw means right and an even one left. Six lines make three matches in the opening
    // round, so these three draws settle rows 0 to 2.
    std::vector<int> draws{3, 8, 5};  // R, L, R for rows 1 to 3
    size_t next = 0;
    int tieDraws = 0;
    // Once the scripted draws are used up, each further call is counted as a tie draw and answered
    // with 0, which is even and so left.
    RandomToss(rows, 6, lineOf, [&] {
        if (next < draws.size()) return draws[next++];
        ++tieDraws;
        return 0;  // ties go left
    });
    EXPECT_EQ(rows[0].Tossval, rtRight);
    EXPECT_EQ(rows[1].Tossval, rtLeft);
    EXPECT_EQ(rows[2].Tossval, rtRight);
    std::vector<int> starts(7, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const int a = row.FirstLine, b = row.SecondLine;
        ASSERT_NE(row.Tossval, rtNone) << r;
        // From the fourth row on, the line with fewer starts so far must get the toss. With equal
        // counts either side is accepted here.
        if (r >= 3) {
            if (starts[a] < starts[b]) {
                EXPECT_EQ(row.Tossval, rtLeft) << r;
            }
            if (starts[b] < starts[a]) {
                EXPECT_EQ(row.Tossval, rtRight) << r;
            }
        }
        // Counted only after the checks, so the comparison sees the rows before this one. The
        // drawn rows count too, and a left toss gives the start to the first line.
        ++starts[row.Tossval == rtLeft ? a : b];
    }
    EXPECT_TRUE(TossDone(rows));
    EXPECT_GT(tieDraws, 0);
}

TEST(RRschedToss, ByeRowsAndEntrantsOutsideTheGroupAreLeftAlone) {
    auto rows = deal(5);
    // Mapping id 104 to 0 puts that entrant outside the group. The constant draw of 1 is odd, so
    // drawn rows go right.
    RandomToss(rows, 5, [](int id) { return id == 104 ? 0 : id - 100; }, [] { return 1; });
    for (int r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.IsBye())
            EXPECT_EQ(row.Tossval, rtNone) << r;
        else if (r >= 3 && (row.FirstLine == 4 || row.SecondLine == 4))
            EXPECT_EQ(row.Tossval, rtNone) << r;
        else
            EXPECT_NE(row.Tossval, rtNone) << r;
    }
    auto untouched = deal(5);
    // With a group size of 0 the toss must not count as done afterwards.
    RandomToss(untouched, 0, [](int id) { return id - 100; }, [] { return 1; });
    EXPECT_FALSE(TossDone(untouched));
}
