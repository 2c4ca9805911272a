// Ranking points of knock-out results written into the WDF table linked to
// the tournament: which side gets which round's points in which column.
#include "WdfFixture.h"

#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/wdf/store/WdfPoints_DbStore.h"

namespace {

class WdfPointsTest : public WdfDbTest {
protected:
    int eng = 0, wal = 0;
    void SetUp() override {
        WdfDbTest::SetUp();
        eng = team(QStringLiteral("England"));
        wal = team(QStringLiteral("Wales"));
    }
    // A draw of 8: boxes 0..3 first round, 4 and 5 semi finals, 6 the final.
    void award(int tournamentId, int matchtype, int index, int id1, int id2, int legs1, int legs2, int bestOfLegs = 5,
               int bestOfSets = 0) {
        TKsmTournament t(db);
        t.Id = tournamentId;
        t.AwardWdfPoints(8, matchtype, {index, id1, id2, legs1, legs2, bestOfLegs, bestOfSets});
    }
    // Both countries on lines of a new table of `kind`.
    int tableWithLines(int kind) {
        const int w = wdfTable(kind);
        line(w, eng, 1);
        line(w, wal, 2);
        return w;
    }
};

TEST_F(WdfPointsTest, PositionPointsPickTheRoundAndTheWinnerRow) {
    TKsmTournament t(db);
    t.Id = tournament(wdfTable(wkMen));
    EXPECT_EQ(t.GetPositionPoints(3, false, false), 20);  // first-round loser
    EXPECT_EQ(t.GetPositionPoints(3, true, false), 40);   // reached the semi finals
    EXPECT_EQ(t.GetPositionPoints(6, true, false), 60);
    EXPECT_EQ(t.GetPositionPoints(7, false, false), 60);  // runner up
    EXPECT_EQ(t.GetPositionPoints(7, false, true), 100);  // winner, stored with Win 1
    // A winner row from an older file stores its yes as -1.
    ExecSql(db, QStringLiteral("UPDATE WDFPoints SET Win = -1 WHERE Win = 1"));
    EXPECT_EQ(t.GetPositionPoints(7, false, true), 100);
    t.Id = 0;
    EXPECT_EQ(t.GetPositionPoints(7, false, true), 0);
}

TEST_F(WdfPointsTest, NoLinkByeOrRoundWithoutPointsWritesNothing) {
    const int w = tableWithLines(wkMen);
    const int a = player(QStringLiteral("A"), eng, QStringLiteral("A"));
    const int b = player(QStringLiteral("B"), wal, QStringLiteral("A"));
    const int unlinked = tournament(0);
    award(unlinked, 0, 4, a, b, 3, 1);
    const int linked = tournament(w);
    award(linked, 0, 4, a, kByeId, 3, 0);
    award(linked, 0, 4, kByeId, b, 0, 3);
    // The quarter finals carry no points: not even the winner gets his.
    const int noQuarter = tournament(w, 100, 60, 40, 0);
    award(noQuarter, 0, 0, a, b, 3, 1);
    EXPECT_EQ(value(w, eng, wcS1), 0);
    EXPECT_EQ(value(w, wal, wcS1), 0);
    // A team without a line is skipped; the other side is still written.
    const int scot = team(QStringLiteral("Scotland"));
    const int c = player(QStringLiteral("C"), scot, QStringLiteral("B"));
    award(linked, 0, 0, c, a, 1, 3);
    EXPECT_EQ(value(w, eng, wcS1), 40);
    EXPECT_FALSE(TWdfTablesDbStore(db).LoadLine(w, scot));
}

TEST_F(WdfPointsTest, FinalGivesWinnerAndRunnerUpPoints) {
    const int w = tableWithLines(wkMen);
    const int t = tournament(w);
    const int a = player(QStringLiteral("A"), eng, QStringLiteral("C"));
    const int b = player(QStringLiteral("B"), wal, QStringLiteral("D"));
    drawRow(t, 4, a, 3);  // both won their semi finals
    drawRow(t, 4, player(QStringLiteral("X"), 0), 1);
    drawRow(t, 5, b, 3);
    drawRow(t, 5, player(QStringLiteral("Y"), 0), 0);
    award(t, 0, 6, a, b, 1, 3);
    EXPECT_EQ(value(w, eng, wcS3), 60);
    EXPECT_EQ(value(w, wal, wcS4), 100);
}

TEST_F(WdfPointsTest, MensSinglesLosersScoreOnlyAfterAWonMatch) {
    const int w = tableWithLines(wkMen);
    const int t = tournament(w);
    const int a = player(QStringLiteral("A"), eng, QStringLiteral("B"));
    const int b = player(QStringLiteral("B"), wal, QStringLiteral("A"));
    // First round: the loser gets nothing, the winner the semi-final points.
    award(t, 0, 0, a, b, 3, 1);
    EXPECT_EQ(value(w, eng, wcS2), 40);
    EXPECT_EQ(value(w, wal, wcS1), 0);

    // Semi final: a came through a bye, b won a real match.
    const int s = tournament(w);
    drawRow(s, 0, a, 0);
    drawRow(s, 0, kByeId, 0);
    drawRow(s, 1, b, 3);
    drawRow(s, 1, player(QStringLiteral("Z"), 0), 2);
    setValue(w, eng, wcS2, 7);
    award(s, 0, 4, a, b, 1, 3);  // a loses after a bye: nothing held
    EXPECT_EQ(value(w, eng, wcS2), 0);
    EXPECT_EQ(value(w, wal, wcS1), 60);
    award(s, 0, 4, a, b, 3, 1);  // corrected: b lost after a won match
    EXPECT_EQ(value(w, wal, wcS1), 40);
    EXPECT_EQ(value(w, eng, wcS2), 60);
}

TEST_F(WdfPointsTest, CorrectedFirstRoundResultTakesBackTheLosersPoints) {
    const int w = tableWithLines(wkMen);
    const int t = tournament(w);
    const int a = player(QStringLiteral("A"), eng, QStringLiteral("A"));
    const int b = player(QStringLiteral("B"), wal, QStringLiteral("A"));
    award(t, 0, 0, a, b, 3, 1);
    award(t, 0, 0, a, b, 3, 1);  // entered twice: same values
    EXPECT_EQ(value(w, eng, wcS1), 40);
    EXPECT_EQ(value(w, wal, wcS1), 0);
    award(t, 0, 0, a, b, 1, 3);
    EXPECT_EQ(value(w, eng, wcS1), 0);
    EXPECT_EQ(value(w, wal, wcS1), 40);
}

TEST_F(WdfPointsTest, YouthSinglesLosersScoreInTheFirstRound) {
    const int w = tableWithLines(wkYouth);
    const int t = tournament(w);
    const int girl1 = player(QStringLiteral("G1"), eng, {}, 3);
    const int girl2 = player(QStringLiteral("G2"), wal, {}, 3);
    award(t, 0, 0, girl1, girl2, 1, 3);
    EXPECT_EQ(value(w, eng, wcP2), 20);
    EXPECT_EQ(value(w, wal, wcP2), 40);
    const int boy1 = player(QStringLiteral("B1"), eng, {}, 2);
    const int boy2 = player(QStringLiteral("B2"), wal, {}, 2);
    award(t, 0, 1, boy1, boy2, 3, 0);
    EXPECT_EQ(value(w, eng, wcS3), 40);
    EXPECT_EQ(value(w, wal, wcS3), 20);
}

TEST_F(WdfPointsTest, SinglesAwardOnlyOnceDecidedInLegsOrSets) {
    const struct {
        int legs1, legs2, bestOfLegs, bestOfSets;
        bool awarded;
    } cases[] = {
        {2, 1, 5, 0, false},  // legs, not decided
        {3, 2, 5, 0, true},
        {2, 0, 5, 3, true},   // best of 3 sets: 2 sets win
        {1, 1, 5, 3, false},
        {2, 0, 3, 5, false},  // best of 5 sets: 3 sets win
        {3, 1, 3, 5, true},
    };
    for (const auto& c : cases) {
        const int w = tableWithLines(wkMen);
        const int t = tournament(w);
        const int a = player(QStringLiteral("A"), eng, QStringLiteral("A"));
        const int b = player(QStringLiteral("B"), wal, QStringLiteral("A"));
        award(t, 0, 0, a, b, c.legs1, c.legs2, c.bestOfLegs, c.bestOfSets);
        EXPECT_EQ(value(w, eng, wcS1), c.awarded ? 40 : 0)
            << c.legs1 << "-" << c.legs2 << " bo legs " << c.bestOfLegs << " sets " << c.bestOfSets;
    }
}

TEST_F(WdfPointsTest, PairsWriteAtAnyScoreAndAtNoResult) {
    const int w = tableWithLines(wkMen);
    const int t = tournament(w);
    const int pa = pair(eng, QStringLiteral("England B"));
    const int pb = pair(wal, QStringLiteral("Wales-A"));
    award(t, 1, 0, pa, pb, 1, 0);  // any score counts
    EXPECT_EQ(value(w, eng, wcP2), 40);
    EXPECT_EQ(value(w, wal, wcP1), 0);
    award(t, 1, 0, pa, pb, 0, 0);  // back to no result in the first round: both the round's points
    EXPECT_EQ(value(w, eng, wcP2), 20);
    EXPECT_EQ(value(w, wal, wcP1), 20);
    // Semi final set back to 0-0: only a pair that won its previous match scores.
    const int s = tournament(w);
    drawRow(s, 0, pa, 3);
    drawRow(s, 0, pair(0, QStringLiteral("X")), 1);
    setValue(w, wal, wcP1, 9);
    award(s, 1, 4, pa, pb, 0, 0);
    EXPECT_EQ(value(w, eng, wcP2), 40);
    EXPECT_EQ(value(w, wal, wcP1), 9);
    // Women's pairs: the team KO column, losers always score.
    const int ww = tableWithLines(wkWomen);
    const int tw = tournament(ww);
    award(tw, 1, 0, pa, pb, 0, 2);
    EXPECT_EQ(value(ww, eng, wcTKo), 20);
    EXPECT_EQ(value(ww, wal, wcTKo), 40);
}

TEST_F(WdfPointsTest, TeamsOfFourScoreInMensTablesOnly) {
    const int w = tableWithLines(wkMen);
    const int t = tournament(w);
    const int ta = fourTeam(eng), tb = fourTeam(wal);
    award(t, 4, 0, ta, tb, 2, 1);  // not decided: both the round's points
    EXPECT_EQ(value(w, eng, wcTKo), 20);
    EXPECT_EQ(value(w, wal, wcTKo), 20);
    award(t, 4, 0, ta, tb, 2, 3);
    EXPECT_EQ(value(w, eng, wcTKo), 20);
    EXPECT_EQ(value(w, wal, wcTKo), 40);
    const int ww = tableWithLines(wkWomen);
    award(tournament(ww), 4, 0, ta, tb, 3, 0);
    EXPECT_EQ(value(ww, eng, wcTKo), 0);
}

TEST(WdfPointsRules, ColumnsBySuffixAndPairName) {
    EXPECT_EQ(WdfSuffixColumn(QStringLiteral("A")), wcS1);
    EXPECT_EQ(WdfSuffixColumn(QStringLiteral("D")), wcS4);
    EXPECT_EQ(WdfSuffixColumn(QStringLiteral("x")), wcS1);
    EXPECT_EQ(WdfPairColumn(QStringLiteral("Kent-B")), wcP2);
    EXPECT_EQ(WdfPairColumn(QStringLiteral("Kent B")), wcP2);
    EXPECT_EQ(WdfPairColumn(QStringLiteral("KentB")), wcP1);
}

}  // namespace
