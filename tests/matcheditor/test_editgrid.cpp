// The editor grid's rules on the model alone: the checks at the end of an
// edit, the darts of a checkout, legs added and removed, and the lines the
// grid saves.
#include "records/MatchEdit_Grid.h"
#include "records/MatchEdit_Rules.h"
#include "support/TestEnv.h"

namespace {

// Exercises the match editor's grid model without a window: score-file lines are parsed into rows,
// visits are entered, and the cells, checks and saved lines that result are compared. A leg takes
// two neighbouring rows, left side above right, and a row that reaches 501 points has won it.
// fillLeg sets up the starting position; enter then writes one visit and lets the model judge it.
// The model is shared by the steps of a test, so later steps build on the cells that earlier ones
// left.
struct EditGridTest : KsmTestBase {
    TMatchEditModel m;
    // One leg from two score-file lines.
    void fillLeg(int legNo, const QString& left, const QString& right) {
        // Legs count from 1 and rows from 0: leg 2 has its left side in row 2 * (2 - 1) = 2 and
        // its right side in row 2 * 2 - 1 = 3.
        m.FillLegRow(QStringLiteral("L"), legNo, ParseLegLine(left), 2 * (legNo - 1), QStringLiteral("Ann"));
        m.FillLegRow(QStringLiteral("R"), legNo, ParseLegLine(right), 2 * legNo - 1, QStringLiteral("Bob"));
    }
    // The text must be in the cell before EndEdit runs, because EndEdit judges the row with the
    // new value in it and may reset the cell. Note the argument order: SetCell takes the column
    // first, EndEdit the row.
    TEditCheck enter(int row, int col, const QString& text) {
        m.SetCell(col, row, text);
        return m.EndEdit(row, col);
    }
};

} // namespace

TEST_F(EditGridTest, FilledRowsCarryTheirFiguresAndSaveTheLinesTheyWereReadFrom) {
    const QStringList lines{QStringLiteral("L,60,45,100,81,26,"),
                            QStringLiteral("R,140,140,100,61,60,@2 darts"),
                            QStringLiteral("L,180,180,100,41,@3 darts"), QStringLiteral("R,26,26,26,")};
    fillLeg(1, lines.at(0), lines.at(1));
    fillLeg(2, lines.at(2), lines.at(3));
    // Four full visits and two darts at the checkout give 4 * 3 + 2 = 14.
    EXPECT_EQ(m.Cell(ecDarts, 1), QStringLiteral("14"));
    EXPECT_EQ(m.Cell(ecShot, 1), QStringLiteral("60"));
    // 60 + 45 + 100 + 81 + 26 = 312, which leaves 501 - 312 = 189.
    EXPECT_EQ(m.Cell(ecPoints, 0), QStringLiteral("312"));
    EXPECT_EQ(m.Cell(ecLeft, 0), QStringLiteral("189"));
    EXPECT_EQ(m.Cell(ecDarts, 2), QStringLiteral("12"));
    // One winning row completes a leg; the loser's row stays short of 501.
    EXPECT_TRUE(m.AllLegsComplete());
    EXPECT_EQ(m.ScoreLines(), lines);
}

TEST_F(EditGridTest, EditChecksRefuseIllegalVisitsTooManyPointsAndTwoWinners) {
    fillLeg(1, QStringLiteral("L,180,180,100,"), QStringLiteral("R,100,100,100,100,101,@2 darts"));
    m.AddColumn();
    // The left row stands at 460, so 181 and 163 would overshoot 501 as well, yet the illegal
    // score is what gets reported. 60 is a legal visit but would make 520. A refused visit leaves
    // 0, so the next case starts from 460 again.
    struct Case {
        QString text;
        TEditCheck::Kind kind;
        QString message;
        QString cell;
    } cases[] = {
        {QStringLiteral("181"), TEditCheck::Error,
         QStringLiteral("Illegal score !\r\nPlease enter correct score."), QStringLiteral("0")},
        {QStringLiteral("163"), TEditCheck::Error,
         QStringLiteral("Illegal score !\r\nPlease enter correct score."), QStringLiteral("0")},
        {QStringLiteral("60"), TEditCheck::Error,
         QStringLiteral("Sum of points are to high !\r\nPlease correct score."), QStringLiteral("0")},
        {QStringLiteral("20"), TEditCheck::Ok, QString(), QStringLiteral("20")},
    };
    for (const Case& c : cases) {
        const TEditCheck check = enter(0, ecFirstVisit + 3, c.text);
        EXPECT_EQ(check.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(m.Cell(ecFirstVisit + 3, 0), c.cell);
    }
    EXPECT_EQ(m.Cell(ecDarts, 0), QStringLiteral("12"));
    EXPECT_EQ(m.Cell(ecLeft, 0), QStringLiteral("21"));
    // The right side has won the leg: the left cannot win it too.
    const TEditCheck both = enter(0, ecFirstVisit + 4, QStringLiteral("21"));
    // 480 + 21 would reach 501. The refusal is an Info, not an Error, but the cell still falls
    // back to 0 and the points to 480.
    EXPECT_EQ(both.kind, TEditCheck::Info);
    EXPECT_EQ(both.message,
              QStringLiteral("Both players can not win the same leg.\r\nPlease correct score(s)."));
    EXPECT_EQ(m.Cell(ecFirstVisit + 4, 0), QStringLiteral("0"));
    EXPECT_EQ(m.Cell(ecPoints, 0), QStringLiteral("480"));
}

TEST_F(EditGridTest, AWinningVisitMustBeALegalCheckout) {
    // Three darts can score these four numbers but cannot finish on a double with them, so they
    // pass as visits and fail only as checkouts.
    for (int checkout : {159, 162, 165, 168}) {
        m.Clear();
        const int before = 501 - checkout;
        // Visits of 100 and one rest, then the checkout.
        QString left = QStringLiteral("L,");
        // For 159 the rest is 342, entered as 100, 100, 100 and 42, so that the next visit lands
        // exactly on 501.
        int rest = before;
        while (rest > 0) {
            const int v = qMin(100, rest);
            left += QString::number(v) + QLatin1Char(',');
            rest -= v;
        }
        fillLeg(1, left, QStringLiteral("R,26,"));
        const int col = m.LastFilledColumn(0) + 1;
        m.AddColumn();
        const TEditCheck check = enter(0, col, QString::number(checkout));
        EXPECT_EQ(check.kind, TEditCheck::Error) << checkout;
        EXPECT_EQ(check.message, QString::number(checkout) + QStringLiteral(" is not a legal outshot !"));
        EXPECT_EQ(m.Cell(col, 0), QStringLiteral("0"));
    }
    m.Clear();
    fillLeg(1, QStringLiteral("L,131,100,100,"), QStringLiteral("R,26,"));
    m.AddColumn();
    const TEditCheck check = enter(0, ecFirstVisit + 3, QStringLiteral("170"));
    EXPECT_EQ(check.kind, TEditCheck::Ok);
    // The model opens no dialog: it hands back the checkout, and the caller supplies the darts
    // through SetCheckoutDarts. Three earlier visits and three darts give 3 * 3 + 3 = 12.
    EXPECT_EQ(check.askCheckout, 170);
    EXPECT_EQ(m.SetCheckoutDarts(0, 3), 12);
    EXPECT_EQ(m.Cell(ecShot, 0), QStringLiteral("170"));
}

TEST_F(EditGridTest, LegsInsertedAndRemovedAreRenumbered) {
    fillLeg(1, QStringLiteral("L,100,"), QStringLiteral("R,26,"));
    m.InsertLeg(1, {QStringLiteral("Ann"), QStringLiteral("Bob")});
    ASSERT_EQ(m.Rows(), 4);
    EXPECT_EQ(m.Cell(ecLeg, 3), QStringLiteral("2"));
    EXPECT_EQ(m.Cell(ecSide, 3), QStringLiteral("R"));
    EXPECT_EQ(m.Cell(ecPlayer, 2), QStringLiteral("Ann"));
    EXPECT_FALSE(m.AllLegsComplete());
    m.RemoveLeg(0);
    ASSERT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Cell(ecLeg, 0), QStringLiteral("1"));
    m.RemoveLeg(1); // the only leg: emptied, not removed
    ASSERT_EQ(m.Rows(), 2);
    for (int r : {0, 1}) {
        EXPECT_EQ(m.Cell(ecLeg, r), QStringLiteral("1"));
        EXPECT_EQ(m.Cell(ecSide, r), r == 0 ? QStringLiteral("L") : QStringLiteral("R"));
        EXPECT_EQ(m.Cell(ecPoints, r), QStringLiteral("0"));
        EXPECT_EQ(m.Cell(ecLeft, r), QStringLiteral("501"));
        EXPECT_EQ(m.Cell(ecDarts, r), QStringLiteral("0"));
        // The names go too, so an emptied leg keeps only its number and sides.
        EXPECT_TRUE(m.Cell(ecPlayer, r).isEmpty());
    }
    EXPECT_FALSE(m.AllLegsComplete());
}
