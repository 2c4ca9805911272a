// Match and set averages, the match list with averages, checkout
// percentages, legs won per side and legs won against the throw.
#include "AveragesFixture.h"

#include "data/stats/drtAverages.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSingleStats.h"
#include "match/ScGridRules.h"

#include <limits>

namespace {

// ---- match averages ---------------------------------------------------------------

struct MatchAverageCase {
    const char* name;
    bool threeDarts;
    QLocale::Language language;
    const char* left;
    const char* right;
};

class MatchAverages : public AveragesTest, public ::testing::WithParamInterface<MatchAverageCase> {};

// Left has 501 / 15 = 33.40 per dart and 100.20 per three darts; right has 380 / 15 = 25.33 and
// 76.00. The German case differs from the first one in the decimal comma alone.
TEST_P(MatchAverages, LastLegTotalsGiveBothSidesAverage) {
    const MatchAverageCase& c = GetParam();
    // LoadMatchAverages hands back finished text, so the register switch and the locale have to be
    // in place before it runs.
    setThreeDartAverage(c.threeDarts);
    QLocale::setDefault(QLocale(c.language));
    // One leg: left 501 in 15 darts, right 380 in 15.
    addLeg({.leg = 1, .side = 0, .player = 7, .darts = 15, .points = 501, .pointsLeft = 0, .totalPoints = 501,
            .totalDarts = 15});
    addLeg({.leg = 1, .side = 1, .player = 9, .darts = 15, .points = 380, .pointsLeft = 121, .totalPoints = 380,
            .totalDarts = 15});
    TMatchStats s;
    LoadMatchAverages(1, s);
    EXPECT_EQ(s.LeftPlayerId, 7);
    EXPECT_EQ(s.RightPlayerId, 9);
    EXPECT_EQ(s.LeftAverage, QString::fromLatin1(c.left));
    EXPECT_EQ(s.RightAverage, QString::fromLatin1(c.right));
}

// The last argument turns the name field into the end of the test's name, so names must differ
// from one another and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MatchAverages,
                         ::testing::Values(MatchAverageCase{"PerDart", false, QLocale::English, "33.40", "25.33"},
                                           MatchAverageCase{"PerThreeDarts", true, QLocale::English, "100.20",
                                                            "76.00"},
                                           MatchAverageCase{"CommaLocale", false, QLocale::German, "33,40", "25,33"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AveragesTest, MatchAveragesReadTheLastLegLeftFirst) {
    // Stored right before left, and an earlier leg with other totals.
    addLeg({.leg = 1, .side = 1, .player = 9, .totalPoints = 100, .totalDarts = 3});
    // If leg 1 were read by mistake, the averages would be 60 / 3 = 20.00 and 100 / 3 = 33.33
    // instead of the 40.00 and 0.00 of leg 2.
    addLeg({.leg = 1, .side = 0, .player = 7, .totalPoints = 60, .totalDarts = 3});
    addLeg({.leg = 2, .side = 1, .player = 9, .totalPoints = 300, .totalDarts = 0});
    // The left row goes in last, so the sides have to be told apart by FScoreside and not by the
    // order of the rows. 240 points in 6 darts give 40.00.
    addLeg({.leg = 2, .side = 0, .player = 7, .totalPoints = 240, .totalDarts = 6});
    TMatchStats s;
    LoadMatchAverages(1, s);
    EXPECT_EQ(s.LeftPlayerId, 7);
    EXPECT_EQ(s.LeftAverage, QStringLiteral("40.00"));
    EXPECT_EQ(s.RightPlayerId, 9);
    EXPECT_EQ(s.RightAverage, QStringLiteral("0.00"));  // no darts: 0, not an error
}

// The record starts with ids and texts already filled in. With just one side stored there is no
// pair to compare, and the load has to clear the old values, not merely leave them alone.
TEST_F(AveragesTest, MatchAveragesStayEmptyWithOneLegRow) {
    addLeg({.leg = 1, .side = 0, .player = 7, .totalPoints = 60, .totalDarts = 3});
    TMatchStats s{1, 2, QStringLiteral("x"), QStringLiteral("y")};
    LoadMatchAverages(1, s);
    EXPECT_EQ(s.LeftPlayerId, 0);
    EXPECT_EQ(s.RightPlayerId, 0);
    EXPECT_TRUE(s.LeftAverage.isEmpty());
    EXPECT_TRUE(s.RightAverage.isEmpty());
}

// ---- per set ------------------------------------------------------------------------

// Player 7 (left) wins set 1 in three legs (the third leg ends it), then
// set 2 runs: leg 4 to the right side, leg 5 to the left. Legs of player 7:
// 1: 60/6, 2: 90/9, 3: 150/6 -> set 1 = 300/21; 4: 100/12, 5: 200/6.
class SetMatch : public AveragesTest {
protected:
    // The setsWon value is a running count for the side. It goes up on the row of the leg that
    // wins a set: left has 0, 0, 1, 1 and then 2 or still 1. The right side stays at 0 throughout,
    // although it wins leg 4.
    void addSetLegs(bool finishSetTwo) {
        addLeg({.leg = 1, .side = 0, .player = 7, .darts = 6, .points = 60, .pointsLeft = 0});
        addLeg({.leg = 1, .side = 1, .player = 9, .darts = 6, .points = 30});
        addLeg({.leg = 2, .side = 0, .player = 7, .darts = 9, .points = 90, .pointsLeft = 0});
        addLeg({.leg = 2, .side = 1, .player = 9, .darts = 9, .points = 40});
        addLeg({.leg = 3, .side = 0, .player = 7, .darts = 6, .points = 150, .pointsLeft = 0, .setsWon = 1});
        addLeg({.leg = 3, .side = 1, .player = 9, .darts = 6, .points = 50});
        // This repeats the 1 reached in leg 3, which says that no further set was completed here.
        addLeg({.leg = 4, .side = 0, .player = 7, .darts = 12, .points = 100, .setsWon = 1});
        addLeg({.leg = 4, .side = 1, .player = 9, .darts = 12, .points = 200, .pointsLeft = 0});
        // Leg 5 wins set 2 only when asked for.
        addLeg({.leg = 5, .side = 0, .player = 7, .darts = 6, .points = 200, .pointsLeft = 0,
                .setsWon = finishSetTwo ? 2 : 1});
        addLeg({.leg = 5, .side = 1, .player = 9, .darts = 6, .points = 10});
    }
};

// Set 1 adds up to 60 + 90 + 150 = 300 points in 6 + 9 + 6 = 21 darts. Legs 4 and 5 are stored too
// but add no text while their set is open, and the old content of the string has to go.
TEST_F(SetMatch, PerSetTextListsCompletedSetsOnly) {
    addSetLegs(false);
    QString text = QStringLiteral("stale");
    PerSetAveragesText(1, 7, text);
    EXPECT_EQ(text, QStringLiteral("14.29"));  // 300 / 21; set 2 still running
}

// Set 2 is 100 + 200 points in 12 + 6 darts. The dash parts the sets and the comma is the decimal
// sign, so the two cannot be confused in the German text.
TEST_F(SetMatch, PerSetTextJoinsSetsWithDashInTheLocale) {
    addSetLegs(true);
    setThreeDartAverage(true);
    QLocale::setDefault(QLocale(QLocale::German));
    QString text;
    PerSetAveragesText(1, 7, text);
    EXPECT_EQ(text, QStringLiteral("42,86-50,00"));  // 900/21, 300/18 per three darts
}

// Won tells whether this player took the set, not how many legs he won in it. Both players get the
// same split into sets, because a set ends for the two of them with the same leg.
TEST_F(SetMatch, SetAveragesEndEachElementWithTheLegThatCompletedASet) {
    addSetLegs(true);
    TSetAverages a;
    LoadSetAverages(1, 7, a);
    ASSERT_EQ(a.Sets.size(), 2u);  // the last leg completed set 2: no empty third element
    EXPECT_EQ(a.Sets[0].Points, 300);
    EXPECT_EQ(a.Sets[0].Darts, 21);
    EXPECT_EQ(a.Sets[0].Won, 1);
    EXPECT_EQ(a.Sets[1].Points, 300);
    EXPECT_EQ(a.Sets[1].Darts, 18);
    EXPECT_EQ(a.Sets[1].Won, 1);

    TSetAverages b;
    // The right player has no step in his own setsWon, yet his legs must still be divided after
    // leg 3. His second set is 200 + 10 = 210 points, and Won stays 0 even though he won leg 4.
    LoadSetAverages(1, 9, b, db);
    ASSERT_EQ(b.Sets.size(), 2u);
    EXPECT_EQ(b.Sets[0].Won, 0);
    EXPECT_EQ(b.Sets[1].Points, 210);
    EXPECT_EQ(b.Sets[1].Won, 0);  // lost the set's last leg
}

// The open set stays in the list as its last element, unlike in the per-set text, which leaves it
// out. Here it holds legs 4 and 5 of the right player: 210 points in 12 + 6 = 18 darts.
TEST_F(SetMatch, SetAveragesKeepTheSetInProgressLast) {
    addSetLegs(false);
    TSetAverages a;
    LoadSetAverages(1, 9, a);
    ASSERT_EQ(a.Sets.size(), 2u);
    EXPECT_EQ(a.Sets[1].Points, 210);
    EXPECT_EQ(a.Sets[1].Darts, 18);
    EXPECT_EQ(a.Sets[1].Won, 0);

    TSetAverages none;
    // Three elements are put in first, so an empty list afterwards shows that the load removed
    // them. Player 55 has no legs in this match.
    none.Sets.resize(3);
    LoadSetAverages(1, 55, none);
    EXPECT_TRUE(none.Sets.empty());
}

// ---- match list with averages ----------------------------------------------------------

TEST_F(AveragesTest, MatchListFillsEveryColumnNewestFirst) {
    // The older match is stored first, so a list in order of insertion would fail the newest-first
    // check. The two matches also differ in match type, game type, player type and leg format,
    // which makes mixed-up columns visible.
    const int older = addMatch(QStringLiteral("Final"), QStringLiteral("2013-05-01 20:00:00"), 0, 1, 1, 3, 2);
    const int newer = addMatch(QStringLiteral("Pairs cup"), QStringLiteral("2013-06-01 19:00:00"), 1, 0, 5, 1, 3, 701);
    addLeg({.match = older, .side = 0, .darts = 15, .points = 501});
    addLeg({.match = older, .side = 1, .darts = 15, .points = 380});
    // These 100 points in 3 darts do not reach the list: with the other side's row absent, the
    // averages column shows 0.00-0.00 for both.
    addLeg({.match = newer, .side = 0, .darts = 3, .points = 100});  // one side only

    TKsmGridModel grid;
    FillMatchLogAverageGrid(db, 0, grid);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColumnCount(), 11);
    EXPECT_TRUE(grid.IsColumnHidden(malMatchId));
    EXPECT_FALSE(grid.IsColumnHidden(malTitle));

    // The row number counts from 1 in the order shown, and the last column carries the match id as
    // text although it is hidden. The empty second entry is the check box column, which has no
    // text.
    const QStringList first{QStringLiteral("1"), QString(), QStringLiteral("Pairs cup"), QStringLiteral("1-3"),
                            QStringLiteral("0.00-0.00"), QStringLiteral("2013-06-01 19:00:00"),
                            QStringLiteral("Pairs"), QStringLiteral("Legs"), QStringLiteral("701"),
                            QStringLiteral("Mixed Pairs"), QString::number(newer)};
    const QStringList second{QStringLiteral("2"), QString(), QStringLiteral("Final"), QStringLiteral("3-2"),
                             QStringLiteral("33.40-25.33"), QStringLiteral("2013-05-01 20:00:00"),
                             QStringLiteral("Singles"), QStringLiteral("Sets"), QStringLiteral("501"),
                             QStringLiteral("Women"), QString::number(older)};
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(grid.Text(0, c), first[c]) << "column " << c;
        EXPECT_EQ(grid.Text(1, c), second[c]) << "column " << c;
    }
    // The check box starts unticked and can be ticked through the model.
    EXPECT_FALSE(grid.IsChecked(0));
    // The tick goes through flags and setData, the way a Qt view does it, and must land in row 0
    // without touching row 1.
    const QModelIndex box = grid.index(0, malCheck);
    EXPECT_TRUE(grid.flags(box) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(grid.setData(box, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.IsChecked(0));
    EXPECT_FALSE(grid.IsChecked(1));
}

// Three matches of different types are stored, and a category has to pick out just its own.
// Category 8 finds the team match and category 1 the men's singles.
TEST_F(AveragesTest, MatchListFiltersByCategory) {
    addMatch(QStringLiteral("Singles men"), QStringLiteral("2013-01-01 10:00:00"), 0, 0, 0);
    const int team = addMatch(QStringLiteral("Team"), QStringLiteral("2013-01-02 10:00:00"), 2, 2, 0);
    addMatch(QStringLiteral("Pairs"), QStringLiteral("2013-01-03 10:00:00"), 1, 0, 0);
    setThreeDartAverage(true);
    // The running totals of these rows stay 0, so the averages in the list must come from the
    // legs' own points and darts: 100 / 3 x 3 = 100.00 and 60 / 6 x 3 = 30.00.
    addLeg({.match = team, .side = 0, .darts = 3, .points = 100});
    addLeg({.match = team, .side = 1, .darts = 6, .points = 60});

    TKsmGridModel grid;
    FillMatchLogAverageGrid(db, 8, grid);
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Text(0, malTitle), QStringLiteral("Team"));
    EXPECT_EQ(grid.Text(0, malAverages), QStringLiteral("100.00-30.00"));

    FillMatchLogAverageGrid(db, 1, grid);  // men's singles
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Text(0, malTitle), QStringLiteral("Singles men"));

    // The grid still holds the men's singles row when -1 is asked for, so a category without a
    // meaning has to empty the grid as well as add nothing.
    for (int category : {-1, 10}) {
        FillMatchLogAverageGrid(db, category, grid);
        EXPECT_EQ(grid.RowCount(), 0) << category;
    }
}

// ---- counts --------------------------------------------------------------------

TEST_F(AveragesTest, DoubleHitPercentIsARealDivision) {
    // Each call stores a row of its own, so one player can have several rows in match 1 and the
    // percentage has to be taken from their sums.
    const auto hits = [&](int player, int throws, int hit) {
        insert(QStringLiteral("INSERT INTO Hits (MatchId, PlayerId, ThrowsOnDouble, Hits) VALUES (1, ?, ?, ?)"),
               {player, throws, hit});
    };
    // The two rows give 1 hit in 2 + 1 = 3 darts, or 33.33. Whole-number division would give 0,
    // and averaging the rows' own percentages would give 25.
    hits(7, 2, 1);
    hits(7, 1, 0);  // 1 hit in 3 darts over two rows
    hits(9, 0, 0);  // rows without a dart at a double
    // A percentage is never -1, so a 0 found afterwards was written by the call and was not left
    // over.
    float p1 = -1, p2 = -1;
    LoadDoubleHitPercent(1, 7, 9, p1, p2);
    EXPECT_NEAR(p1, 33.33, 0.005);
    EXPECT_EQ(p2, 0.0f);
    LoadDoubleHitPercent(1, 9, 55, p1, p2);  // a player without rows
    EXPECT_EQ(p1, 0.0f);
    EXPECT_EQ(p2, 0.0f);
}

TEST_F(AveragesTest, LegsWonCountPerSide) {
    addLeg({.leg = 1, .side = 0, .pointsLeft = 0});
    addLeg({.leg = 1, .side = 1, .pointsLeft = 40});
    addLeg({.leg = 2, .side = 0, .pointsLeft = 32});
    addLeg({.leg = 2, .side = 1, .pointsLeft = 0});
    addLeg({.leg = 3, .side = 0, .pointsLeft = 0});
    addLeg({.leg = 3, .side = 1, .pointsLeft = 2});
    // The right side wins this leg too. If the match were not part of the condition, the right
    // count would be 2 instead of 1.
    addLeg({.match = 2, .leg = 1, .side = 1, .pointsLeft = 0});  // another match
    int l = -1, r = -1;
    CountLegsWonBySide(1, l, r);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(r, 1);
    // A match without legs has to set both counts back to 0; they still hold 2 and 1 from the call
    // before.
    CountLegsWonBySide(99, l, r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
}

TEST_F(AveragesTest, LegsWonAgainstTheThrowUseNoMoreDartsThanTheOpponent) {
    // Leg 1: 7 wins in 15 against 15 (against the throw); leg 2: 7 wins in 13
    // against 12 (his own throw); leg 3: 9 wins; leg 4: 7 wins in 9 against 12.
    addLeg({.leg = 1, .side = 0, .player = 7, .darts = 15, .pointsLeft = 0});
    addLeg({.leg = 1, .side = 1, .player = 9, .darts = 15});
    addLeg({.leg = 2, .side = 0, .player = 7, .darts = 13, .pointsLeft = 0});
    addLeg({.leg = 2, .side = 1, .player = 9, .darts = 12});
    addLeg({.leg = 3, .side = 0, .player = 7, .darts = 12});
    addLeg({.leg = 3, .side = 1, .player = 9, .darts = 12, .pointsLeft = 0});
    addLeg({.leg = 4, .side = 0, .player = 7, .darts = 9, .pointsLeft = 0});
    addLeg({.leg = 4, .side = 1, .player = 9, .darts = 12});
    // With 0 the whole match counts, which gives legs 1 and 4. Leg 2 drops out because 13 darts
    // are more than 12. With 2 or 3 as the last argument leg 1 drops out as well and leg 4 alone
    // remains.
    EXPECT_EQ(CountLegsWonAgainstThrow(1, 7, 0), 2);
    EXPECT_EQ(CountLegsWonAgainstThrow(1, 7, 2), 1);
    EXPECT_EQ(CountLegsWonAgainstThrow(1, 7, 3), 1);
    // Player 9 wins leg 3 with 12 darts against 12, and equal darts count as won against the
    // throw.
    EXPECT_EQ(CountLegsWonAgainstThrow(1, 9, 0), 1);
    EXPECT_EQ(CountLegsWonAgainstThrow(2, 7, 0), 0);
}

TEST_F(AveragesTest, AverageTextHasNoGroupSeparator) {
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(AverageText(1234.5), QStringLiteral("1234,50"));
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(AverageText(1234.5), QStringLiteral("1234.50"));
    // No darts gives 0.0 instead of a division by zero, whatever the points are.
    EXPECT_EQ(AverageOf(501, 0, 3), 0.0);
    EXPECT_EQ(AverageOf(0, 15, 3), 0.0);
}

// Averages as the lists make them (points / darts of a range), exact
// halves of a hundredth (0.125, 5.625: the locale rounds them up), values
// just beside a half, large and tiny ones: the text is the locale's own,
// figure for figure. Every value in a few locales (figures 0 to 9 with a
// point or a comma, and other figures), the edges in every locale Qt knows.
TEST_F(AveragesTest, AverageTextIsTheLocalesOwnText) {
    // A double holds 0.125, 0.375 and 5.625 exactly, but 2.675 and 1.005 only as values slightly
    // below, so the second kind is no true half. The rest covers the sign of values that round to
    // zero, numbers too large for a 64-bit count of hundredths, and values that are no finite
    // number.
    const std::vector<double> edges = {0.0, 0.005, 0.004999999, 0.125, 0.375, 5.625, 2.675, 1.005, 99.995, 180.0,
                                       1e-300, 1234567.125, 999999999999.995, 1e15, 3e20, -1.5, -0.001, -0.0,
                                       std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    std::vector<double> values = edges;
    // This makes 72 point values by 60 dart counts, each per dart and per three darts: 8640
    // averages.
    for (int points = 0; points <= 501; points += 7)
        for (int darts = 1; darts <= 60; ++darts) {
            values.push_back(AverageOf(points, darts, 1));
            values.push_back(AverageOf(points, darts, 3));
        }
    // The odd eighths are the exact halves of a hundredth (1/8 = 0.125, 3/8 = 0.375), so half of
    // these 2000 values test the rounding of a tie.
    for (int eighths = 0; eighths < 2000; ++eighths) values.push_back(eighths / 8.0);
    const QLocale before;
    // A failed ASSERT_EQ leaves just this lambda. The loops below go on to the next locale, and
    // the old default is still put back at the end.
    const auto check = [](const QLocale& locale, const std::vector<double>& list) {
        QLocale::setDefault(locale);
        QLocale expected(locale);
        // AverageText leaves the group separator out, so the expected text has to do the same, or
        // 1234567.125 would differ in most locales.
        expected.setNumberOptions(expected.numberOptions() | QLocale::OmitGroupSeparator);
        for (const double v : list)
            ASSERT_EQ(AverageText(v), expected.toString(v, 'f', 2)) << qPrintable(locale.name()) << " " << v;
    };
    // The full list runs in seven locales and the short one in all of them, which keeps the run
    // time bearable while each locale still meets the edge values.
    for (const char* name : {"C", "en_GB", "de_DE", "fr_CH", "ar_EG", "fa_IR", "hi_IN"}) check(QLocale(QLatin1String(name)), values);
    int locales = 0;
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        check(locale, edges);
        ++locales;
    }
    QLocale::setDefault(before);
    // An empty list of locales would let the loop above pass without a single comparison; this
    // makes sure that it had work to do.
    EXPECT_GT(locales, 100);
}

// ---- legs as the score grids store them ------------------------------------------------

// A set match (best of 3 sets of best of 3 legs, from 101) played through
// two linked score grids, stored as the scoring window stores a singles
// match: every visit into the player's statistics, every leg end whole.
class StoredMatch : public AveragesTest {
protected:
    // The grids play the match themselves and their callbacks write the rows, so the tests below
    // read what real leg ends store and not rows made by addLeg.
    TScoreGridRules L, R;
    int match = 0, left = 0, right = 0;

    // The match, the team and the players come first, since the grids take their ids. Both
    // callbacks must be set before the first score is entered, or visits and legs would be played
    // without being stored.
    void SetUp() override {
        AveragesTest::SetUp();
        match = addMatch(QStringLiteral("Stored"), QStringLiteral("2013-05-01 20:00:00"), 0, 1);
        const int eng = addTeam(QStringLiteral("Testland"), QStringLiteral("TST"));
        left = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
        right = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), eng);
        L.SetOpponentGrid(&R);
        R.SetOpponentGrid(&L);
        L.SidePos = ssLeft;
        R.SidePos = ssRight;
        L.PlayerId = left;
        R.PlayerId = right;
        for (TScoreGridRules* g : {&L, &R}) {
            g->MatchId = match;
            g->GameType = gtSetMatch;
            g->SetActive = true;
            // Best of 3 means that two legs win a set and two sets win the match.
            g->BestOfLegs = 3;
            g->BestOfSets = 3;
            g->AutoplayOn = true;
            g->SetGameFormat(101);
            g->OnScoreEntered = [](TScoreGridRules& grid, int score) {
                RecordVisitStats(grid, grid.PlayerId, score, 3, 0, 0, 0, false);
            };
            // The callback runs on the winner's grid, so own becomes the winner's record and opp
            // the loser's. The opponent's id is found by comparing the address of the grid with L.
            // StoreLegEnd still gets the grids in the order left, right, whoever won.
            g->OnLegEnd = [this](TScoreGridRules& grid, int id, int matchId, int dart, int outshot, int format,
                                 const QDateTime& at, const TBackupRec& own, const TBackupRec& opp) {
                TLegEndRecord leg;
                leg.Stats = SinglesLegStats(grid.SidePos, id, (&grid == &L ? R : L).PlayerId, dart, outshot);
                leg.OutPlayerId = id;
                leg.MatchId = matchId;
                leg.Deror = dart;
                leg.Outshot = outshot;
                leg.LegFormat = format;
                leg.MatchType = mtSingles;
                leg.PlayerType = ptMen;
                leg.LegNum = own.FLegNum;
                leg.TheDate = at;
                leg.Winner = own;
                leg.Loser = opp;
                StoreLegEnd(leg, L, R);
            };
        }
    }
    // Visits in order: 'L' or 'R' with the score; the last one checks out.
    void leg(std::initializer_list<std::pair<char, int>> visits) {
        // Each visit counts as three darts, so a leg of two visits by one side has 6 darts for
        // that side.
        for (const auto& [side, score] : visits)
            ASSERT_TRUE((side == 'L' ? L : R).EnterScore(score, 3, false, -1)) << side << score;
    }
    // The left side scores 202 in 9 darts in set 1, 141 in 9 in set 2 and 202 in 6 in set 3. The
    // right side scores 20 in each of the five legs it loses and 101 in the two it wins, 302 in 21
    // darts.
    void playMatch() {
        leg({{'R', 20}, {'L', 101}});             // L against the throw
        leg({{'L', 60}, {'R', 20}, {'L', 41}});   // L on his throw: set 1 to L
        leg({{'L', 20}, {'R', 101}});             // R against the throw
        leg({{'R', 20}, {'L', 101}});             // L
        leg({{'L', 20}, {'R', 101}});             // R: set 2 to R
        leg({{'R', 20}, {'L', 101}});             // L
        leg({{'R', 20}, {'L', 101}});             // L: set 3 and the match
    }
};

TEST_F(StoredMatch, FiguresReadBackFromTheStoredLegs) {
    playMatch();
    // Seven legs with a row for each side make 14.
    ASSERT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ?"), {match}).toInt(), 14);

    TMatchStats s;
    LoadMatchAverages(match, s);
    EXPECT_EQ(s.LeftPlayerId, left);
    EXPECT_EQ(s.RightPlayerId, right);
    EXPECT_EQ(s.LeftAverage, QStringLiteral("22.71"));   // 545 / 24
    EXPECT_EQ(s.RightAverage, QStringLiteral("14.38"));  // 302 / 21

    QString perSet;
    PerSetAveragesText(match, left, perSet);
    // Set 2 is listed although the left player lost it; a set has to be finished to appear here,
    // not won.
    EXPECT_EQ(perSet, QStringLiteral("22.44-15.67-33.67"));  // 202/9, 141/9, 202/6

    TSetAverages sets;
    LoadSetAverages(match, left, sets);
    ASSERT_EQ(sets.Sets.size(), 3u);
    EXPECT_EQ(sets.Sets[1].Points, 141);
    EXPECT_EQ(sets.Sets[1].Won, 0);
    EXPECT_EQ(sets.Sets[2].Won, 1);

    int legsLeft = 0, legsRight = 0;
    CountLegsWonBySide(match, legsLeft, legsRight);
    EXPECT_EQ(legsLeft, 5);
    EXPECT_EQ(legsRight, 2);
    // In legs 1, 4, 6 and 7 the left player wins with 3 darts against 3. Leg 2 took him 6 against
    // 3, so it does not count.
    EXPECT_EQ(CountLegsWonAgainstThrow(match, left, 0), 4);
    EXPECT_EQ(CountLegsWonAgainstThrow(match, right, 0), 2);

    TShotDartsArr checkouts;
    LoadCheckouts(match, checkouts);
    ASSERT_EQ(checkouts.size(), 7u);
    // The list is in leg order from index 0. Index 1 is leg 2, where 60 was scored first and 41
    // was left to check out, and its 6 darts are those of the whole leg.
    EXPECT_EQ(checkouts[1].Checkout, 41);
    EXPECT_EQ(checkouts[2].WinnerName, QStringLiteral("Ann Lee (TST)"));
    EXPECT_TRUE(CheckoutSummaryText(checkouts).startsWith(
        QStringLiteral(" @ 1st leg John Smith (TST) 3 darts - outshot 101  @ 2nd leg John Smith (TST) 6 darts")));
}

} // namespace
