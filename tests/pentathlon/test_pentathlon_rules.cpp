// The pentathlon sheet's sums, bests, free lines, keys and look, on the grid
// alone.
#include "support/TestEnv.h"

#include "tournament/pentathlon/PentathlonRules.h"

namespace {

// These tests run the pent functions directly on a grid model, with no window or database behind
// it. SetUp lays the grid out and zeroes columns 2 to 31 of rows 0 to 19, so a test only sets the
// cells it cares about. Totals are kept as cell text, so a test calls RowTotals for a row after
// changing its scores and before reading its sums. Looks are computed on request from the bests
// passed in.
class PentathlonRules : public KsmTestBase {
protected:
    TKsmGridModel sheet;
    void SetUp() override {
        KsmTestBase::SetUp();
        pent::InitGrid(sheet);
        pent::ZeroCells(sheet, 2, 31, 0, 19);
    }
};

} // namespace

TEST_F(PentathlonRules, NewSheetHasTwentyLinesOfZeros) {
    EXPECT_EQ(sheet.RowCount(), 20);
    EXPECT_EQ(sheet.ColumnCount(), 34);
    EXPECT_EQ(sheet.Header(1), QStringLiteral("Player"));
    // Games 1 to 5 fill columns 2 to 6 and column 7 holds a total, so from game 6 on a game's
    // column is no longer its number plus one.
    EXPECT_EQ(sheet.Header(6), QStringLiteral("*5"));
    EXPECT_EQ(sheet.Header(31), QStringLiteral("Total"));
    // Column 32 holds the row's player id, which the free-row test below fills and reads back.
    EXPECT_TRUE(sheet.IsColumnHidden(32));
    EXPECT_TRUE(sheet.IsColumnHidden(33));
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(sheet.Text(r, 0), QString::number(r + 1));
        EXPECT_EQ(pent::RowLine(sheet, r), r + 1);
        EXPECT_EQ(sheet.Text(r, 7), QStringLiteral("0"));
        EXPECT_EQ(sheet.Text(r, 31), QStringLiteral("0"));
    }
    EXPECT_EQ(pent::GrandTotal(sheet), 0);
}

TEST_F(PentathlonRules, RunningTotalsFollowEveryGame) {
    sheet.SetCell(3, 2, 10);
    sheet.SetCell(3, 3, 5);
    pent::RowTotals(sheet, 3);
    // Totals run on from the start of the row instead of summing their own block: 10 + 5 shows in
    // each later total too.
    for (int c : {7, 13, 18, 23, 28, 31}) EXPECT_EQ(sheet.Text(3, c), QStringLiteral("15")) << c;
    sheet.SetCell(3, 8, 4);   // game 6
    sheet.SetCell(3, 30, 1);  // game 24
    pent::RowTotals(sheet, 3);
    // A total takes in only the games to its left: column 7 stays at 15, column 13 becomes 15 + 4
    // = 19, and game 24 reaches only column 31, giving 20.
    EXPECT_EQ(sheet.Text(3, 7), QStringLiteral("15"));
    EXPECT_EQ(sheet.Text(3, 13), QStringLiteral("19"));
    EXPECT_EQ(sheet.Text(3, 28), QStringLiteral("19"));
    EXPECT_EQ(sheet.Text(3, 31), QStringLiteral("20"));
    sheet.SetCell(5, 4, 7);
    pent::RowTotals(sheet, 5);
    // Row 3 brings 20 and row 5 brings 7.
    EXPECT_EQ(pent::GrandTotal(sheet), 27);
    // Text that is no number counts 0.
    sheet.SetCell(5, 5, QStringLiteral("x"));
    sheet.SetCell(5, 6, QStringLiteral("-"));
    pent::RowTotals(sheet, 5);
    EXPECT_EQ(sheet.Text(5, 31), QStringLiteral("7"));
}

TEST_F(PentathlonRules, ColumnBestIsBoldBlueAndZeroHasNone) {
    sheet.SetCell(0, 4, 12);
    sheet.SetCell(1, 4, 15);
    const pent::Bests bests = pent::ColumnBests(sheet);
    EXPECT_EQ(bests[4], 15);
    EXPECT_EQ(bests[5], 0);
    const TKsmCellStyle best = pent::CellStyle(sheet, bests, 1, 4);
    // An assertion, because the next lines dereference both optionals.
    ASSERT_TRUE(best.Foreground && best.Font);
    EXPECT_EQ(*best.Foreground, QColor(Qt::blue));
    EXPECT_TRUE(best.Font->bold());
    EXPECT_FALSE(pent::CellStyle(sheet, bests, 0, 4).Foreground.has_value());
    // Every cell here equals the column's best of 0, so a plain comparison with the best would
    // mark all twenty rows.
    for (int r = 0; r < 20; ++r) EXPECT_FALSE(pent::CellStyle(sheet, bests, r, 5).Foreground.has_value()) << r;
}

TEST_F(PentathlonRules, CellLooks) {
    const pent::Bests none{};
    // Lines 1, 3, ... shaded; totals bold red on orange; starred games on tool-tip colour.
    EXPECT_EQ(*pent::CellStyle(sheet, none, 0, 2).Background, QColor(255, 232, 163));
    EXPECT_FALSE(pent::CellStyle(sheet, none, 1, 2).Background.has_value());
    const TKsmCellStyle tot = pent::CellStyle(sheet, none, 1, 13);
    EXPECT_EQ(*tot.Background, QColor(255, 204, 153));
    EXPECT_EQ(*tot.Foreground, QColor(Qt::red));
    EXPECT_EQ(*pent::CellStyle(sheet, none, 1, 31).Background, QColor(255, 204, 153));
    // Row 0 is a shaded line, so this also shows that the starred colour wins over the shading.
    EXPECT_EQ(*pent::CellStyle(sheet, none, 0, 6).Background, QColor(255, 255, 225));
}

TEST_F(PentathlonRules, ColumnKindsAndEnterMoves) {
    for (int c : {0, 1, 7, 13, 18, 23, 28, 31, 32}) {
        EXPECT_TRUE(pent::IsFixedColumn(c)) << c;
        EXPECT_FALSE(pent::IsScoreColumn(c)) << c;
    }
    int scores = 0;
    for (int c = 0; c < 34; ++c) scores += pent::IsScoreColumn(c) ? 1 : 0;
    // Columns 2 to 30 are 29 columns; taking out the totals at 7, 13, 18, 23 and 28 leaves 24
    // games.
    EXPECT_EQ(scores, 24);
    EXPECT_EQ(pent::NextEnterColumn(5), 6);
    // Enter steps over the total in column 7, as it does over column 28 below; after the last game
    // the answer is 0, which is no score column.
    EXPECT_EQ(pent::NextEnterColumn(6), 8);
    EXPECT_EQ(pent::NextEnterColumn(27), 29);
    EXPECT_EQ(pent::NextEnterColumn(29), 30);
    EXPECT_EQ(pent::NextEnterColumn(30), 0);
}

TEST_F(PentathlonRules, FreeRowsAndPlayersFollowTheRows) {
    EXPECT_EQ(pent::FirstFreeRow(sheet), 0);
    for (int r = 0; r < 20; ++r) {
        sheet.SetCell(r, 1, QStringLiteral("P%1").arg(r));
        sheet.SetCell(r, 32, 100 + r);
    }
    EXPECT_EQ(pent::FirstFreeRow(sheet), -1);
    EXPECT_TRUE(pent::PlayerInSheet(sheet, 107));
    EXPECT_FALSE(pent::PlayerInSheet(sheet, 99));
    sheet.SetCell(4, 1, QString());
    sheet.SetCell(4, 32, QString());
    EXPECT_EQ(pent::FirstFreeRow(sheet), 4);
    // An emptied id cell reads as 0, so 0 stands for no player.
    EXPECT_EQ(pent::RowPlayerId(sheet, 4), 0);
    EXPECT_EQ(pent::RowPlayerId(sheet, 5), 105);
}

TEST_F(PentathlonRules, RulesTextLineByLine) {
    const QStringList lines = pent::RulesText().split(QStringLiteral("\r\n"));
    // A line break after the last line would add an empty nineteenth entry to the split.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral("Games: 501 x 2 in each match, 1001, Shanghai (numbers: 1-9),2001."));
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_EQ(lines[6], QStringLiteral("1 point :  95 - 130"));
    EXPECT_TRUE(lines[9].isEmpty());
    EXPECT_TRUE(lines[11].isEmpty());
    EXPECT_EQ(lines[13], QStringLiteral("9 Darts : 10 points"));
    EXPECT_EQ(lines[17], QStringLiteral("19 - 21 : 1 point"));
    EXPECT_FALSE(pent::RulesText().endsWith(QLatin1Char('\n')));
}
