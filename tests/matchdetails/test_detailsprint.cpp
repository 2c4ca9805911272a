// The details print on the recording device: which blocks each layout
// prints, the steps between rows, the column widths by orientation, the
// county sections and that every layout stays on one page.

#include "DetailsFixture.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>

using namespace detailstest;

namespace {

int nearest(double x) {
    return int(std::nearbyint(x));
}

TMatchDetailsSheet SinglesSheet(bool sets) {
    TDetailsSinglesExtra extra;
    extra.SetAverages = {QStringLiteral("27.83-30.10"), QStringLiteral("25.00-22.50")};
    if (sets) extra.SetScores = QStringLiteral("3-1,3-2");
    return BuildSinglesDetails(Singles(sets), extra, SixPixels);
}

TMatchDetailsSheet NationsSheet(int playerType) {
    return BuildNationsDetails(Nations(playerType), SixPixels);
}

class DetailsPrintTest : public KsmTestBase {
  protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        KsmTestBase::TearDown();
    }
    // Prints the sheet; the report stays for its metrics.
    void Print(const TMatchDetailsSheet& sheet, int layout, int orientation = kLandscape) {
        report = std::make_unique<TDartsReport>(&printer);
        report->FTitle = QStringLiteral("Details");
        report->PrintMatchDetailsGrid(layout, sheet, orientation);
    }
    // The tops of every text op that reads `text`, top to bottom.
    std::vector<int> Tops(const QString& text) const {
        std::vector<int> tops;
        for (const KsmDrawOp* op : printer.findAll(text))
            if (op->text == text) tops.push_back(op->rect.Top);
        std::sort(tops.begin(), tops.end());
        return tops;
    }
    KsmRecordingDevice printer;
    std::unique_ptr<TDartsReport> report;
};

} // namespace

TEST_F(DetailsPrintTest, SinglesPrintTheSetAveragesOnlyForASetMatch) {
    Print(SinglesSheet(false), dplSingles);
    EXPECT_EQ(printer.find(QStringLiteral("Set averages")), nullptr);
    EXPECT_NE(printer.find(QStringLiteral("Darts")), nullptr);
    EXPECT_NE(printer.find(QStringLiteral("*,60,*")), nullptr);
    printer.clearPages();
    Print(SinglesSheet(true), dplSingles);
    EXPECT_NE(printer.find(QStringLiteral("Set averages")), nullptr);
    EXPECT_NE(printer.find(QStringLiteral("25.00-22.50")), nullptr);
    EXPECT_NE(printer.find(QStringLiteral("3-1,3-2")), nullptr);
}

TEST_F(DetailsPrintTest, ADartsListOfThreeLinesMovesTheNextNameThreePointFourStepsDown) {
    for (int lines : {1, 3}) {
        TMatchDetailsSheet sheet = SinglesSheet(false);
        sheet.SetLines(4, lines);
        printer.clearPages();
        Print(sheet, dplSingles);
        const int s = report->MmToDotsX(4.5);
        // Ann's name in rows 1, 4 and 7; Bob's in rows 2, 5 and 8.
        const std::vector<int> ann = Tops(QStringLiteral("Ann Archer"));
        const std::vector<int> bob = Tops(QStringLiteral("Bob Baker"));
        ASSERT_EQ(ann.size(), 3u);
        ASSERT_EQ(bob.size(), 3u);
        EXPECT_EQ(bob[1] - ann[1], nearest((lines + 0.4) * s)) << lines;
    }
}

TEST_F(DetailsPrintTest, PortraitUsesTheDivisorThreePointTwo) {
    int widths[2] = {0, 0};
    for (int orientation : {kLandscape, kPortrait}) {
        printer.clearPages();
        Print(SinglesSheet(false), dplSingles, orientation);
        const KsmDrawOp* ave3 = printer.find(QStringLiteral("Ave3"));
        ASSERT_NE(ave3, nullptr);
        widths[orientation] = ave3->rect.Width();
        EXPECT_EQ(widths[orientation], report->MmToDotsY(50 / (orientation == kLandscape ? 2.4 : 3.2)));
    }
    EXPECT_LT(widths[kPortrait], widths[kLandscape]);
}

TEST_F(DetailsPrintTest, CountyPrintsTheSecondSideAfterItsFivePlayers) {
    TDetailsCounty county = County(5);
    county.SetScores = QStringLiteral("2-0,1-2,2-1");
    const TMatchDetailsSheet sheet = BuildCountyDetails(county);
    EXPECT_EQ(TDartsReport::FindCountyPlayerRows(sheet), 5);
    Print(sheet, dplCounty);
    const std::vector<int> headings = Tops(QStringLiteral("Players"));
    ASSERT_EQ(headings.size(), 2u);
    // The second side's players (rows 10 to 14) below its heading (row 9), in order.
    int last = headings[1];
    for (int i = 1; i <= 5; ++i) {
        const std::vector<int> tops = Tops(QStringLiteral("Ed %1").arg(i));
        ASSERT_EQ(tops.size(), 1u) << i;
        EXPECT_GT(tops[0], last) << i;
        last = tops[0];
        const std::vector<int> ken = Tops(QStringLiteral("Ken %1").arg(i));
        ASSERT_EQ(ken.size(), 1u);
        EXPECT_LT(ken[0], headings[1]);
    }
    // The set scores close the page; the merged side names are drawn once.
    EXPECT_NE(printer.find(QStringLiteral("2-0,1-2,2-1")), nullptr);
    EXPECT_EQ(Tops(QStringLiteral("Kent")).size(), 1u + 5u); // row 1 and the players' team column
    EXPECT_EQ(TDartsReport::FindCountyPlayerRows(TMatchDetailsSheet()), -1);
}

TEST_F(DetailsPrintTest, EveryLayoutPrintsOnePage) {
    TRevertData team;
    team.Names[0] = QStringLiteral("Lions");
    // A singles sheet of long wrapped lists runs far past the page bottom.
    TMatchDetailsSheet tall = SinglesSheet(true);
    for (int row = 4; row <= 11; ++row)
        tall.SetLines(row, 40);
    struct Case {
        TMatchDetailsSheet sheet;
        int layout;
        const char* name;
    };
    const Case cases[] = {
        {SinglesSheet(false), dplSingles, "singles"},
        {tall, dplSingles, "tall singles"},
        {BuildPairsDetails(Pairs(), QStringLiteral("2-1"), SixPixels), dplPairs, "pairs"},
        {BuildTeamDetails(team, SixPixels), dplTeam, "team"},
        {BuildCountyDetails(County(7)), dplCounty, "county"},
        {NationsSheet(0), dplNations, "nations of five"},
        {NationsSheet(1), dplNations, "nations of three"},
        {SinglesSheet(false), 9, "no layout"},
    };
    for (const Case& c : cases)
        for (int orientation : {kLandscape, kPortrait}) {
            printer.clearPages();
            Print(c.sheet, c.layout, orientation);
            EXPECT_EQ(printer.pages(), 1) << c.name;
            EXPECT_EQ(printer.state(), KsmRecordingDevice::Ended) << c.name;
        }
    // Without a layout: the page furniture only.
    EXPECT_EQ(printer.find(QStringLiteral("Ann Archer")), nullptr);
    // The county layout on a grid without "Players" rows: the header block alone.
    printer.clearPages();
    Print(SinglesSheet(false), dplCounty);
    EXPECT_EQ(printer.pages(), 1);
    EXPECT_NE(printer.find(QStringLiteral("Ann Archer")), nullptr);
    EXPECT_EQ(printer.find(QStringLiteral("Darts")), nullptr);
}

TEST_F(DetailsPrintTest, NationsOfThreePrintEveryPlayerRow) {
    Print(NationsSheet(1), dplNations, kPortrait);
    for (int i : {1, 2, 3, 6, 7, 8})
        EXPECT_EQ(Tops(QStringLiteral("Nat %1").arg(i)).size(), 3u) << i;
    EXPECT_EQ(Tops(QStringLiteral("Nat 4")).size(), 0u);
    EXPECT_EQ(Tops(QStringLiteral("Wales")).size(), 5u); // row 2 and four section headings
}

// In portrait the columns are narrower: every heading ("ScAve", "Tons",
// "Ton+", "180's") and a long team name stay inside their own column, drawn
// smaller where they must, never run into the next one or past the page.
TEST_F(DetailsPrintTest, PortraitHeadingsAndLongTeamsStayInTheirColumns) {
    const std::shared_ptr<KsmTextMetrics> metrics = KsmRealTextMetrics();
    TSinglesStats st = Singles(false);
    st.Teams = {QStringLiteral("Darts & Dragons Société Sportive"), QStringLiteral("The King's Arms & Co")};
    st.Names = {QStringLiteral("Chloé Marie-Thérèse Dubois-Lefèvre"), QStringLiteral("Bob Baker"), {}, {}};
    const TMatchDetailsSheet sheet = BuildSinglesDetails(st, {}, SixPixels);
    for (int orientation : {kPortrait, kLandscape}) {
        SCOPED_TRACE(orientation == kPortrait ? "portrait" : "landscape");
        printer.clearPages();
        Print(sheet, dplSingles, orientation);
        ASSERT_EQ(printer.pages(), 1);
        const int dpi = printer.page(0).metrics.DpiY;
        // The ink of a text: its width placed by its alignment in its rectangle.
        const auto ink = [&](const KsmDrawOp* op) {
            const int w = metrics->textWidth(op->font, op->font.pixelSize(dpi), op->text);
            const int left = op->align == kAlignCenter ? op->rect.Left + (op->rect.Width() - w) / 2
                             : op->align == kAlignRight ? op->rect.Right - w
                                                        : op->rect.Left;
            return std::pair<int, int>(left, left + w);
        };
        std::vector<std::pair<int, int>> heads;
        for (int c = 0; c < sheet.ColumnCount(); ++c) {
            const KsmDrawOp* op = printer.find(sheet.Text(0, c), 0);
            ASSERT_TRUE(op) << sheet.Text(0, c).toStdString();
            heads.push_back(ink(op));
            EXPECT_GE(heads.back().first, op->rect.Left) << op->text.toStdString();
            EXPECT_LE(heads.back().second, op->rect.Right) << op->text.toStdString();
        }
        for (size_t c = 1; c < heads.size(); ++c)
            EXPECT_LT(heads[c - 1].second, heads[c].first) << sheet.Text(0, int(c)).toStdString() << " touches its left neighbour";
        for (const QString& team : {st.Teams[0], st.Teams[1]}) {
            const KsmDrawOp* op = printer.find(team, 0);
            ASSERT_TRUE(op) << team.toStdString();
            EXPECT_LE(ink(op).second, op->rect.Right) << team.toStdString();
            EXPECT_LE(op->rect.Right, report->FPageWidth);
        }
        const KsmDrawOp* name = printer.find(st.Names[0], 0);
        ASSERT_TRUE(name);
        EXPECT_LE(ink(name).second, printer.find(st.Teams[0], 0)->rect.Left) << "the name ends before the team";
    }
}
