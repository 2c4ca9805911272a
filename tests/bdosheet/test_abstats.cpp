// The A and B match statistics of a county weekend on the recording test
// printer: the headings, the tables of each match side by side, the place
// of the second match, the averages and the TONS under Max177.
#include "BdoSheetFixture.h"

#include "reports/reports.h"

#include <QRegularExpression>

class ABStatsTest : public BdoSheetTest {
protected:
    // Men's A: X beat Y 7-5 in 12 games; women's A 6-6; men's B (six a
    // side) 4-2; women's B 3-3, the losers of the B matches scoring 75 a visit.
    void SetUp() override {
        BdoSheetTest::SetUp();
        menA = playFixture(12, [](int g) { return g <= 7; }, "X", "Y", ptMen, 0);
        womenA = playFixture(12, [](int g) { return g % 2 == 0; }, "X", "Y", ptWomen, 0);
        menB = playFixture(6, [](int g) { return g <= 4; }, "X", "Y", ptMen, 1, 75);
        womenB = playFixture(6, [](int g) { return g <= 3; }, "X", "Y", ptWomen, 1, 75);
    }
    void print(KsmRecordingDevice& device) {
        TDartsReport report(&device);
        report.PrintABMatchStats(menA, womenA, QStringLiteral("XY"), womenB, menB);
        ASSERT_EQ(device.state(), KsmRecordingDevice::Ended);
    }
    // The tops of the header rows of a page ("PLAYER" labels), in order.
    QList<int> headerRows(const KsmRecordedPages& rec, int page) const {
        QList<int> tops;
        for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text))
            if (op->text == QLatin1String("PLAYER")) tops << op->rect.Top;
        return tops;
    }
    int menA = 0, womenA = 0, menB = 0, womenB = 0;
};

TEST_F(ABStatsTest, PageOneHoldsTheAMatchesAndPageTwoTheBMatches) {
    print(printer);
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_EQ(printer.jobTitle(), QStringLiteral("XY"));
    EXPECT_EQ(printer.orientation(), kLandscape);
    EXPECT_EQ(printer.pageOf(QStringLiteral("MA: X v Y 7-5 * WA: X v Y 6-6")), 0);
    EXPECT_EQ(printer.pageOf(QStringLiteral("MB: X v Y 4-2 * WB: X v Y 3-3")), 1);
    // Each page: four tables, the boxed footer with its number.
    EXPECT_EQ(headerRows(printer, 0).size(), 4);
    EXPECT_EQ(printer.texts(0).filter(QRegularExpression(QStringLiteral("^Page 1 - "))).size(), 1);
    EXPECT_EQ(printer.texts(1).filter(QRegularExpression(QStringLiteral("^Page 2 - "))).size(), 1);
    // No totals row in these tables.
    EXPECT_TRUE(printer.findAll(QStringLiteral("TOTALS")).isEmpty());
}

TEST_F(ABStatsTest, TheSecondMatchStartsBelowTheFirstMatchsLastRow) {
    print(printer);
    // Page 2: teams of six, six rows each; the second match 20.8 mm below
    // the top of the first match's last row.
    const QList<int> tops = headerRows(printer, 1);
    ASSERT_EQ(tops.size(), 4);
    EXPECT_EQ(tops[0], tops[1]);
    EXPECT_EQ(tops[2], tops[3]);
    EXPECT_EQ(tops[2], tops[0] + 6 * S(4) + 2 * S(10.4));
    int rows = 0;
    for (const KsmDrawOp* op : printer.ops(1, KsmDrawOp::Text))
        if (op->text.startsWith(QLatin1String("Hal X ")) && op->rect.Top < tops[2]) ++rows;
    EXPECT_EQ(rows, 6);
    // The second table stands right of the first.
    const KsmDrawOp* first = printer.find(QStringLiteral("Hal X 1"), 1);
    const KsmDrawOp* second = printer.find(QStringLiteral("Abe Y 1"), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rect.Top, second->rect.Top);
    EXPECT_GT(second->rect.Left, first->rect.Right);
}

TEST_F(ABStatsTest, AveragesAreShownPerDartOrForThreeDarts) {
    // The losers of the B matches score 25 a dart.
    print(printer);
    EXPECT_FALSE(printer.findAll(QStringLiteral("25.00")).isEmpty());
    EXPECT_TRUE(printer.findAll(QStringLiteral("75.00")).isEmpty());
    setSetting("Average", "Average3", true);
    KsmRecordingDevice three(KsmRecordingSetup::testPrinterA4());
    print(three);
    EXPECT_FALSE(three.findAll(QStringLiteral("75.00")).isEmpty());
    EXPECT_TRUE(three.findAll(QStringLiteral("25.00")).isEmpty());
}

// A player with two tons, one 177 and one 180: TONS 4+1, or 5+2 with Max177
// (the 177 in TON+ and after the "+").
TEST_F(BdoSheetTest, TonsCountVisitsOf170To179AfterThePlusUnderMax177) {
    const int h = addSide(QStringLiteral("K"), QStringLiteral("Hal"), 1);
    const int a = addSide(QStringLiteral("E"), QStringLiteral("Abe"), 1);
    int id = 0;
    {
        KsmMatchPlay m(countySetup(h, a, 1, 3));
        ASSERT_TRUE(m.PlayLeg({{180, 177, 100, 44}, {26, 26, 26}}));
        ASSERT_TRUE(m.PlayLeg({{100, 60, 60, 60, 60, 60, 60, 41}, QList<int>(8, 26)}));
        ASSERT_TRUE(m.MatchOver());
        id = m.MatchId();
    }
    for (const bool max177 : {false, true}) {
        setSetting("Settings", "Max177", max177);
        KsmRecordingDevice device(KsmRecordingSetup::testPrinterA4());
        TDartsReport report(&device);
        report.PrintABMatchStats(id, id, QStringLiteral("KE"), id, id);
        const KsmDrawOp* name = device.find(QStringLiteral("Hal K 1"), 0);
        ASSERT_NE(name, nullptr);
        QStringList row;
        for (const KsmDrawOp* op : device.ops(0, KsmDrawOp::Text))
            if (op->rect.Top == name->rect.Top) row << op->text;
        // The first table's row is drawn before the second table's.
        ASSERT_GE(row.size(), 12) << row.join(" | ").toStdString();
        // TON, TON+, 180, TONS.
        EXPECT_EQ(row.mid(8, 4), (QStringList{"2", "1", "1", max177 ? "5+2" : "4+1"})) << "Max177 " << max177;
    }
}

// A first team with more players than its second: the next match starts
// below the longer table, so the two never overlap.
TEST_F(BdoSheetTest, TheSecondMatchStartsBelowTheLongerTable) {
    const int x = addSide(QStringLiteral("X"), QStringLiteral("Hal"), 7);
    const int y = addSide(QStringLiteral("Y"), QStringLiteral("Abe"), 6);
    int id = 0;
    {
        KsmMatchPlay m(countySetup(x, y, 6, 1));
        for (int g = 1; g <= 6; ++g) ASSERT_TRUE(m.PlayWonLeg(true, 5));
        id = m.MatchId();
    }
    TDartsReport report(&printer);
    report.PrintABMatchStats(id, id, QStringLiteral("XY"), id, id);
    QList<int> tops;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->text == QLatin1String("PLAYER")) tops << op->rect.Top;
    ASSERT_EQ(tops.size(), 4);
    EXPECT_EQ(tops[2], tops[0] + 7 * S(4) + 2 * S(10.4));
}
