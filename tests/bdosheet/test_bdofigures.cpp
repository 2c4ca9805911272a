// The figures of the BDO-style leg score sheet: the legs won in each match
// of a fixture, the legs of one match, and what a card shows of a leg and
// of an average.
#include "reports/reports_BdoSheet.h"
#include "support/KsmPrintTo.h"

#include "BdoGrid.h"

#include "match/ScGridText.h"
#include "reports/drtMatchSheets.h"
#include "support/KsmPlayedMatches.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Runs one leg through the same two steps for every test: gridOf writes each score with the points
// left from 501, and SplitVisits cuts that text into the grid. The dart total is passed separately
// and is not derived from the visits, so a test may pair any total with any scores.
TBdoLegFigures figuresOf(const QList<int>& scores, int darts, bool max177) {
    TFakeGrid g;
    SplitVisits(g, gridOf(scores));
    return BdoLegFigures(g, darts, max177);
}

class BdoFixtureTest : public KsmReportMatchTest {};

// The county fixture: game 1 Kent 2-0, game 2 Essex 2-1, game 3 Kent 2-1,
// each game between the next pair of players.
TEST_F(BdoFixtureTest, TheCountyFixtureSplitsIntoItsGames) {
    const KsmPlayedMatch m = PlayCountyMatch();
    // The won list counts from 0, so game 1 is won[0], while CollectMatchLegs below takes game
    // numbers from 1.
    const TSetsWon won = LoadSetsWon(db, m.MatchId);
    ASSERT_EQ(won.size(), 3);
    EXPECT_EQ(won[0].Left, 2);
    EXPECT_EQ(won[0].Right, 0);
    EXPECT_EQ(won[1].Left, 1);
    EXPECT_EQ(won[1].Right, 2);
    EXPECT_EQ(won[2].Left, 2);
    EXPECT_EQ(won[2].Right, 1);

    const QVector<TStreamRec> legs = ReadMatchSheetLegs(m.MatchId, mslBdoStyle);
    // The stored legs hold one record for each side, so the 2 + 3 + 3 legs of the games come as 16
    // records, which CollectMatchLegs pairs into Left and Right.
    ASSERT_EQ(legs.size(), 2 * m.Legs);
    EXPECT_EQ(BdoMatchCount(legs), 3);
    const QList<int> legsPerGame{2, 3, 3};
    for (int game = 1; game <= 3; ++game) {
        const QVector<TBdoLeg> gameLegs = CollectMatchLegs(legs, game);
        ASSERT_EQ(gameLegs.size(), legsPerGame[game - 1]) << "game " << game;
        // Every leg has exactly one winner on the sheet, in 5 visits and 15 darts.
        for (const TBdoLeg& leg : gameLegs) {
            const TBdoLegFigures l = BdoLegFigures(leg.Left, leg.LeftDarts, false);
            const TBdoLegFigures r = BdoLegFigures(leg.Right, leg.RightDarts, false);
            EXPECT_NE(l.Won, r.Won);
            const TBdoLegFigures& winner = l.Won ? l : r;
            EXPECT_EQ(winner.Shown.size(), 5);
            EXPECT_EQ(winner.DartsUsed, QStringLiteral("15"));
            EXPECT_EQ(winner.OutShot, QStringLiteral("3"));
            // This holds because five visits fit on the card; in a leg of more than twelve the
            // checkout is no longer among the shown visits.
            EXPECT_EQ(winner.Checkout, winner.Shown.last());
            EXPECT_TRUE(winner.ScoreLeft.isEmpty());
            const TBdoLegFigures& loser = l.Won ? r : l;
            EXPECT_FALSE(loser.ScoreLeft.isEmpty());
            EXPECT_NE(loser.ScoreLeft, QStringLiteral("0"));
            EXPECT_TRUE(loser.OutShot.isEmpty());
            EXPECT_TRUE(loser.Checkout.isEmpty());
        }
    }
    // A game number past the last game or below 1 gives an empty list rather than an error.
    EXPECT_TRUE(CollectMatchLegs(legs, 4).isEmpty());
    EXPECT_TRUE(CollectMatchLegs(legs, 0).isEmpty());
}

TEST_F(BdoFixtureTest, AMatchWithoutLegsHasNoEntries) {
    EXPECT_TRUE(LoadSetsWon(db, 4711).isEmpty());
    EXPECT_EQ(BdoMatchCount({}), 0);
    EXPECT_TRUE(CollectMatchLegs({}, 1).isEmpty());
}

// Separates what comes from the shown visits (Tons, TonSum) from what comes from the whole leg
// (Won, Checkout, LastScore, ScoreLeft). Twelve visits of 26 are shown, so the 137 counts for no
// ton but is still the last score.
TEST(BdoLegFigures, ALongLegShowsTwelveVisitsAndItsFinalValues) {
    // 14 visits of 26 leave 137, a checkout of 137 in the 15th visit.
    QList<int> visits;
    for (int i = 0; i < 14; ++i) visits << 26;
    visits << 137;
    const TBdoLegFigures won = figuresOf(visits, 44, false);
    EXPECT_EQ(won.Shown.size(), kBdoShownVisits);
    EXPECT_TRUE(won.Won);
    EXPECT_EQ(won.Checkout, QStringLiteral("137"));
    EXPECT_EQ(won.DartsUsed, QStringLiteral("44"));
    // The checkout is not among the shown visits: no ton, no ton sum.
    EXPECT_EQ(won.Tons, QString());
    EXPECT_EQ(won.TonSum, 0);
    EXPECT_EQ(won.LastScore, 137);

    // Without the checkout the same leg is a lost one: 14 visits, 42 darts and 137 points still
    // standing.
    visits.removeLast();
    const TBdoLegFigures lost = figuresOf(visits, 42, false);
    EXPECT_FALSE(lost.Won);
    EXPECT_EQ(lost.ScoreLeft, QStringLiteral("137"));
    EXPECT_TRUE(lost.Checkout.isEmpty());
}

// The expected value is the dart total's remainder by three, with 0 read as 3: 43 gives 1, 44
// gives 2, 45 gives 3. The number of visits plays no part, since six visits could take 18 darts at
// most.
TEST(BdoLegFigures, TheOutShotIsTheDartsOfTheCheckoutVisit) {
    const QList<int> visits{100, 100, 100, 100, 61, 40};
    EXPECT_EQ(figuresOf(visits, 43, false).OutShot, QStringLiteral("1"));
    EXPECT_EQ(figuresOf(visits, 44, false).OutShot, QStringLiteral("2"));
    EXPECT_EQ(figuresOf(visits, 45, false).OutShot, QStringLiteral("3"));
}

struct TonCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    QList<int> visits;
    bool max177;
    // The number before the plus counts every shown visit of 100 or more, including those counted
    // again after it. The text is empty without a ton and has no plus when nothing belongs after
    // it.
    const char* tons;
    int tonSum;
};

class BdoTonCount : public ::testing::TestWithParam<TonCase> {};

TEST_P(BdoTonCount, CountsTheShownVisits) {
    const TonCase& c = GetParam();
    // The 30 darts are arbitrary, as no check here reads a dart figure.
    const TBdoLegFigures f = figuresOf(c.visits, 30, c.max177);
    EXPECT_EQ(f.Tons, QString::fromLatin1(c.tons));
    EXPECT_EQ(f.TonSum, c.tonSum);
}

// The 177 alone gives "1" or "1+1" depending on max177, with the same sum of 177. In 100, 171, 180
// all three are tons and two stand after the plus: "3+2", sum 451.
INSTANTIATE_TEST_SUITE_P(
    Visits, BdoTonCount,
    ::testing::Values(TonCase{"TwoTonsAndA180", {100, 120, 180, 26}, false, "3+1", 400},
                      TonCase{"TwoTonsAlone", {100, 139, 26, 26}, false, "2", 239},
                      TonCase{"NoTons", {99, 26, 60}, false, "", 0},
                      TonCase{"A177IsTonPlusWithoutMax177", {177, 26}, false, "1", 177},
                      TonCase{"A177CountsAfterThePlusWithMax177", {177, 26}, true, "1+1", 177},
                      TonCase{"A171CountsAfterThePlusWithMax177", {100, 171, 180}, true, "3+2", 451},
                      TonCase{"A140To169IsTonPlusEitherWay", {140, 160}, true, "2", 300}),
    [](const auto& info) { return std::string(info.param.name); });

// Each limit is tested on both sides, 99 and 100, 169 and 170, because the limit itself belongs to
// the styled range.
TEST(BdoScoreStyle, BoldFrom170AndRedFrom100) {
    EXPECT_FALSE(BdoRedScore(99));
    EXPECT_TRUE(BdoRedScore(100));
    EXPECT_FALSE(BdoBoldScore(169));
    EXPECT_TRUE(BdoBoldScore(170));
    EXPECT_TRUE(BdoBoldScore(180));
}

TEST(BdoAverage, IsCutAtItsSeparator) {
    // 23.5 a dart shown as a three-dart average.
    EXPECT_EQ(BdoAverageParts(23.5 * 3), (QStringList{"70", "50"}));
    // A text may carry a decimal comma as well as a point.
    EXPECT_EQ(BdoAverageParts(QStringLiteral("70,50")), (QStringList{"70", "50"}));
    // Without a separator there is one part only, so a caller must check the size before using the
    // second.
    EXPECT_EQ(BdoAverageParts(QStringLiteral("70")), (QStringList{"70"}));
    EXPECT_EQ(BdoAverageParts(100.0), (QStringList{"100", "00"}));
}

} // namespace

namespace {

// Twelve matches: the left side wins the odd ones, the right the even ones.
TSetsWon twelveMatches() {
    TSetsWon w;
    w.resize(12);
    // The beaten side still has a leg in the odd matches, so a win must be found by comparing both
    // sides, not by looking for a nonzero count.
    for (int m = 1; m <= 12; ++m) w[m - 1] = m % 2 == 1 ? TSetsWonEntry{2, 1} : TSetsWonEntry{0, 2};
    return w;
}

TEST(BdoRunningScore, TwelveMatchesScoreBelowSixAndTwelve) {
    const TSetsWon won = twelveMatches();
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(BdoHasRunningScore(m, 12), m == 6 || m == 12) << m;

    // The last argument picks the side: true is the left one, which won matches 1, 3 and 5. The OP
    // line stays off because match 6 is not the last of twelve.
    const TBdoRunningScore six = BdoRunningScoreOf(won, 12, 6, true);
    EXPECT_EQ(six.Matches, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(six.Marks, (QStringList{"X", "", "X", "", "X", ""}));
    EXPECT_EQ(six.Won, 3);
    EXPECT_FALSE(six.ShowOp);

    // The strip shows only matches 7 to 12 with three marks for the right side, but Won also
    // counts its wins in 2, 4 and 6.
    const TBdoRunningScore twelve = BdoRunningScoreOf(won, 12, 12, false);
    EXPECT_EQ(twelve.Matches, (QList<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(twelve.Marks, (QStringList{"", "X", "", "X", "", "X"}));
    EXPECT_EQ(twelve.Won, 6);  // over the whole fixture
    EXPECT_TRUE(twelve.ShowOp);
}

// Here match 6 is also the last, so the strip that has no OP line in a fixture of twelve has one.
TEST(BdoRunningScore, SixMatchesScoreOnceWithTheOpLine) {
    TSetsWon won(6, TSetsWonEntry{2, 0});
    // Index 2 is match 3, the left side's only loss, which leaves the third mark empty and five
    // wins.
    won[2] = TSetsWonEntry{1, 2};
    for (int m = 1; m <= 6; ++m) EXPECT_EQ(BdoHasRunningScore(m, 6), m == 6) << m;
    const TBdoRunningScore r = BdoRunningScoreOf(won, 6, 6, true);
    EXPECT_EQ(r.Matches, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.Marks, (QStringList{"X", "X", "", "X", "X", "X"}));
    EXPECT_EQ(r.Won, 5);
    EXPECT_TRUE(r.ShowOp);
}

} // namespace
