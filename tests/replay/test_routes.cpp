/*
 * Checks the dart texts shown for a replayed visit, first by samples and then by walking the route
 * tables row by row. A visit that scores just what is left takes a checkout route, other visits
 * take a scoring route, and a score with no route gives three no-score darts. The tests turn the
 * texts back into numbers and add them up to prove a route right.
 */
#include "match/autoplaybig_Routes.h"
#include "ReplayFixture.h"

namespace {

// A negative value is reported with its text, since added in silently it could help a wrong route
// reach the right sum.
int Sum(const TDartTexts& t) {
    int sum = 0;
    for (const QString& s : t) {
        const int v = DartTextValue(s);
        EXPECT_GE(v, 0) << s.toStdString();
        sum += v;
    }
    return sum;
}

} // namespace

TEST(ReplayRoutes, VisitTexts) {
    struct Case {
        int score, left;
        TDartTexts texts;
    };
    const QString no = kNoScoreDart;
    // The points left decide the route: 167 with 167 left is 60 + 57 + 50, but with 501 left there
    // is no scoring row for it.
    const Case cases[] = {
        {141, 141, {"TREBLE 20", "TREBLE 19", "DOUBLE 12"}},
        {23, 23, {"SINGLE 7", no, "DOUBLE 8"}},
        {170, 170, {"TREBLE 20", "TREBLE 20", "BULL"}},
        {167, 167, {"TREBLE 20", "TREBLE 19", "BULL"}},
        {160, 160, {"TREBLE 20", "TREBLE 20", "DOUBLE 20"}},
        {100, 100, {"SINGLE 20", "TREBLE 20", "DOUBLE 10"}},
        {41, 41, {"SINGLE 9", no, "DOUBLE 16"}},
        {32, 32, {no, no, "DOUBLE 16"}},
        {2, 2, {no, no, "DOUBLE 1"}},
        {38, 38, {"SINGLE 2", no, "DOUBLE 18"}},
        {3, 3, {"SINGLE 1", no, "DOUBLE 1"}},
        {39, 39, {"SINGLE 7", no, "DOUBLE 16"}},
        {1, 1, {no, no, no}},
        {60, 501, {"SINGLE 20", "SINGLE 20", "SINGLE 20"}},
        {180, 501, {"TREBLE 20", "TREBLE 20", "TREBLE 20"}},
        {0, 501, {no, no, no}},
        {163, 501, {no, no, no}},
        {164, 501, {no, no, no}},
        {167, 501, {no, no, no}},
        {60, 40, {no, no, no}},    // a bust
        {159, 159, {no, no, no}},  // no checkout
    };
    for (const Case& c : cases) {
        const TDartTexts got = ReplayDartTexts(c.score, c.left);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], c.texts[i]) << c.score << " with " << c.left << " dart " << i;
    }
    // The second rows near a finish differ from the general ones; both add up.
    for (auto [score, below] : {std::pair{25, 42}, {30, 71}, {99, 140}}) {
        // The second number is where the general row takes over: 25 with 41 left and 25 with 42
        // left use different rows.
        EXPECT_NE(ReplayDartTexts(score, below - 1), ReplayDartTexts(score, below)) << score;
        EXPECT_EQ(Sum(ReplayDartTexts(score, below - 1)), score);
        EXPECT_EQ(Sum(ReplayDartTexts(score, below)), score);
    }
}

TEST(ReplayRoutes, EveryRowAddsUp) {
    const QMap<int, TDartTexts>& checkouts = CheckoutRoutes();
    // No three darts ending on a double or the bull make these scores.
    const QList<int> bogey{159, 162, 163, 165, 166, 168, 169};
    for (int s = 41; s <= 170; ++s) {
        ASSERT_EQ(checkouts.contains(s), !bogey.contains(s)) << s;
        if (!checkouts.contains(s)) continue;
        const TDartTexts& r = checkouts[s];
        EXPECT_EQ(Sum(r), s) << s;
        EXPECT_TRUE(IsFinishingDart(r[2])) << s << " ends on " << r[2].toStdString();
    }
    // 130 scores less 7 leave 123, all found above, so the table has no row outside 41 to 170.
    EXPECT_EQ(checkouts.size(), 130 - bogey.size());

    QList<int> expected;
    for (int s = 1; s <= 162; ++s) expected << s;
    expected << 165 << 168 << 170 << 171 << 174 << 177 << 180;
    QList<int> general;
    int second = 0;
    for (const TScoringRoute& r : ScoringRoutes()) {
        EXPECT_EQ(Sum(r.darts), r.score) << r.score;
        // Comparing the list in order also proves one general row per score, sorted upwards.
        if (r.leftBelow == 0) general << r.score;
        else ++second;
    }
    EXPECT_EQ(general, expected);
    EXPECT_EQ(second, 3);
    // Every finish up to 40 adds up and ends on a double too.
    for (int s = 2; s <= 40; ++s) {
        EXPECT_EQ(Sum(ReplayDartTexts(s, s)), s) << s;
        EXPECT_TRUE(IsFinishingDart(ReplayDartTexts(s, s)[2])) << s;
    }
}
