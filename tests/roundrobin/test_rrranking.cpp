// Ranking a single-round group: the keys of both stages, the head-to-head
// mark, draws, points per leg and leg differences below -500.
#include "RRFixture.h"

#include <map>

namespace {

std::map<int, QString> keyTexts(const TRankKeys& keys) {
    std::map<int, QString> m;
    for (const TRankKey& k : keys)
        m[k.Object] = k.Text();
    return m;
}

}  // namespace

TEST(RRKeys, FieldsAreFourDigitsAndLegDifferenceIsShifted) {
    EXPECT_EQ(FormatKeyField(4), "0004");
    EXPECT_EQ(FormatKeyField(12345), "12345");
    EXPECT_EQ(FormatKeyField(-27), "-0027");
    EXPECT_EQ(LegDiffKey(0), 1000);
    EXPECT_EQ(LegDiffKey(3), 1003);
    EXPECT_EQ(LegDiffKey(-1), 499);
    EXPECT_EQ(LegDiffKey(-527), -27);
    EXPECT_EQ((TRankKey{{4, 4, 1002, 997}, 0}.Text()), "0004@0004@1002@0997");
}

TEST(RRKeys, KeysAreOrderedByTheirFieldsAsNumbers) {
    // The text order would put "-0100" above "-0027" and "10000" below "9999".
    TRankKeys keys{{{0, LegDiffKey(-527)}, 1}, {{0, LegDiffKey(-600)}, 2}, {{10000, 0}, 3}, {{9999, 0}, 4}};
    SortRankKeys(keys);
    std::vector<int> order;
    for (const TRankKey& k : keys)
        order.push_back(k.Object);
    EXPECT_EQ(order, std::vector<int>({2, 1, 4, 3}));
}

TEST_F(RRGroupTest, WorkedExampleRanksBAheadOfAByTheirMatch) {
    fill(4, 4, 3, 2);  // A B C D, best of 3, two points a win
    result(1, 2, 0, 2);
    result(1, 3, 2, 0);
    result(1, 4, 2, 0);
    result(2, 3, 1, 2);
    result(2, 4, 2, 1);
    result(3, 4, 0, 2);
    rank();
    const auto first = keyTexts(rr.BuildRankKeys());  // by slot
    EXPECT_EQ(first.at(2), "0004@0004@1002@0997");
    EXPECT_EQ(first.at(1), "0004@0004@1002@0997");
    EXPECT_EQ(first.at(4), "0002@0002@0499@0997");
    EXPECT_EQ(first.at(3), "0002@0002@0497@0997");
    const TRankKeys final = rr.RankGroup();  // by player id, best last
    ASSERT_EQ(final.size(), 4u);
    EXPECT_EQ(final[3].Object, 102);
    EXPECT_EQ(final[3].Text(), "0004@0004@1002@0001");
    EXPECT_EQ(final[2].Object, 101);
    EXPECT_EQ(final[2].Text(), "0004@0004@1002@0000");
    EXPECT_EQ(final[1].Object, 104);
    EXPECT_EQ(final[1].Text(), "0002@0002@0499@0000");
    EXPECT_EQ(final[0].Object, 103);
    EXPECT_EQ(final[0].Text(), "0002@0002@0497@0000");
    EXPECT_EQ(order(), "B A D C");
    EXPECT_EQ(rr.Cells(rr.ColPts(), 1), "4");
    EXPECT_EQ(rr.Cells(rr.ColLD(), 3), "-3");
}

TEST_F(RRGroupTest, TheWinnerOfTheirMatchRanksFirstWhicheverCameFirst) {
    // X and Y both beat Z 2-0, X beat Y 2-1, W beat X 2-1, Y beat W 2-1:
    // equal points and difference. Slots once in each order.
    for (bool winnerFirst : {true, false}) {
        rr.SetPlayers(4);
        rr.BestOf = 3;
        const int x = winnerFirst ? 1 : 2, y = winnerFirst ? 2 : 1;
        rr.AddPlayer("X", 11, x);
        rr.AddPlayer("Y", 12, y);
        rr.AddPlayer("Z", 13, 3);
        rr.AddPlayer("W", 14, 4);
        result(x, 3, 2, 0);
        result(y, 3, 2, 0);
        result(x, y, 2, 1);
        result(x, 4, 1, 2);
        result(y, 4, 2, 1);
        rank();
        EXPECT_EQ(rr.Data().LegDiff[x], rr.Data().LegDiff[y]);
        EXPECT_EQ(pos(x), 1) << winnerFirst;
        EXPECT_EQ(pos(y), 2) << winnerFirst;
    }
}

TEST_F(RRGroupTest, LevelOrUnplayedTheSecondOfTheFirstStageRanksFirst) {
    for (bool level : {false, true}) {
        fill(3, 3, 3);  // A B C
        result(1, 3, 2, 0);
        result(2, 3, 2, 0);
        if (level) result(1, 2, 1, 1);  // still in progress
        rank();
        const TRankKeys first = rr.BuildRankKeys();
        const int firstOfStage = first[2].Object, secondOfStage = first[1].Object;  // slots, best last
        EXPECT_EQ(pos(secondOfStage), 1) << level;
        EXPECT_EQ(pos(firstOfStage), 2) << level;
        EXPECT_EQ(pos(3), 3);
    }
}

TEST_F(RRGroupTest, BestOfFourCountsDrawsAndMatchesInProgress) {
    fill(3, 3, 4, 2);
    rr.SetDrawPoints(1);
    rr.SetDraw(true);
    result(1, 2, 2, 2);  // A-B drawn
    result(1, 3, 2, 1);  // A-C in progress
    rank();
    EXPECT_EQ(rr.GetCellInt(rr.ColDrw(), 1), 2);
    EXPECT_EQ(rr.GetCellInt(rr.ColDrw(), 2), 1);
    EXPECT_EQ(rr.GetCellInt(rr.ColDrw(), 3), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColLost(), 1), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColLost(), 2), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColLost(), 3), 1);  // LOST compares legs
    EXPECT_EQ(rr.GetCellInt(rr.ColWon(), 1), 0);   // WON needs 3
    EXPECT_EQ(rr.GetCellInt(rr.ColPts(), 1), 2);
    EXPECT_EQ(rr.GetCellInt(rr.ColPts(), 2), 1);
    EXPECT_EQ(rr.GetDrawCount(1), 2);
    // A win of 3 legs.
    result(1, 3, 3, 1);
    rank();
    EXPECT_EQ(rr.GetCellInt(rr.ColWon(), 1), 1);
    EXPECT_EQ(rr.GetCellInt(rr.ColPts(), 1), 3);
    EXPECT_EQ(order(), "A B C");
}

TEST_F(RRGroupTest, WithoutDrawsAnUnplayedMatchIsNoDrawEvenForBestOfOne) {
    fill(3, 3, 1);
    rr.SetDrawPoints(1);
    rr.SetDraw(true);
    result(1, 2, 1, 0);
    rank();
    EXPECT_EQ(rr.GetCellInt(rr.ColDrw(), 3), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColDrw(), 1), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColPts(), 1), 1);
}

TEST_F(RRGroupTest, PointsPerLegShowsLegsButRanksByMatchPoints) {
    fill(3, 3, 5, 2);  // S T U
    rr.SetPointsPerLeg(true);
    result(2, 1, 3, 2);  // T beats S 3-2
    result(3, 1, 3, 2);  // U beats S 3-2
    rank();
    EXPECT_EQ(rr.Cells(rr.ColPts(), 1), "4");  // S has the most legs
    EXPECT_EQ(rr.Cells(rr.ColPts(), 2), "3");
    EXPECT_EQ(rr.Cells(rr.ColPts(), 3), "3");
    EXPECT_EQ(pos(1), 3);
    for (const TRankKey& k : rr.BuildRankKeys())
        EXPECT_EQ(k.Fields[0], 0);  // the points field is 0 for everybody
    // Switching back recalculates only on the next recalculation.
    rr.SetPointsPerLeg(false);
    rr.Recalculate();
    EXPECT_EQ(rr.Cells(rr.ColPts(), 1), "0");
    EXPECT_EQ(rr.Cells(rr.ColPts(), 2), "2");
}

TEST_F(RRGroupTest, LegDifferenceBelowMinus500RanksByItsValue) {
    // 32 players, best of 41. X (slot 31) and Y (slot 32) lose all their 30
    // matches against the others and have not met: both 0 points, X -527,
    // Y -600. The text order ("-0027" against "-0100") would put Y first.
    rr.SetPlayers(32);
    rr.BestOf = 41;
    for (int s = 1; s <= 32; ++s)
        rr.AddPlayer(QStringLiteral("P%1").arg(s), s, s);
    for (int s = 1; s <= 30; ++s) {
        result(31, s, s <= 13 ? 4 : 3, 21);
        result(32, s, 1, 21);
    }
    rank();
    EXPECT_EQ(rr.Data().LegDiff[31], -527);
    EXPECT_EQ(rr.Data().LegDiff[32], -600);
    EXPECT_EQ(rr.Data().Points[31], rr.Data().Points[32]);
    EXPECT_EQ(pos(31), 31);
    EXPECT_EQ(pos(32), 32);
    EXPECT_EQ(keyTexts(rr.BuildRankKeys()).at(32).section('@', 2, 2), "-0100");
}
