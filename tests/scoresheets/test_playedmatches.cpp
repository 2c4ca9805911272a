// The ready-made matches of the report fixture are stored as the scorer
// stores a played match.
#include "support/KsmPlayedMatches.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"

#include <functional>

namespace {

class PlayedMatchesTest : public KsmReportMatchTest {
protected:
    // Binds the match id as the one parameter, so a query passed here needs exactly one "?". The
    // call must name the base class: this overload hides the inherited one, and an unqualified
    // call would turn {matchId} into an int and recurse without end.
    int count(const QString& sql, int matchId) { return KsmCompetitionDbTest::count(sql, {matchId}); }
    // Legs stored for both sides, checkouts, and the match log's score.
    void expectStored(const KsmPlayedMatch& m, int legs, int left, int right) {
        // The left and right scores need not add up to the legs, because a match in sets or games
        // counts those instead: five legs can end 2-0.
        EXPECT_EQ(m.Legs, legs) << m.Title.toStdString();
        EXPECT_EQ(m.LeftWon, left) << m.Title.toStdString();
        EXPECT_EQ(m.RightWon, right) << m.Title.toStdString();
        // A leg is stored as one row for each side, so each side alone must reach the full number
        // of legs.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=? AND FScoreside=0"), m.MatchId),
                  legs);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=? AND FScoreside=1"), m.MatchId),
                  legs);
        // Only the winner of a leg checks out, so there is one row for each leg, not one for each
        // side.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=?"), m.MatchId), legs);
        EXPECT_EQ(count(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), m.MatchId), left);
        EXPECT_EQ(count(QStringLiteral("SELECT LegsetR FROM Matchlog WHERE ID=?"), m.MatchId), right);
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId=?"), m.MatchId), 0);
        EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
    }
};

TEST_F(PlayedMatchesTest, SinglesMatches) {
    const KsmPlayedMatch legs = PlaySinglesLegMatch();
    EXPECT_EQ(legs.Title, QStringLiteral("Ann Archer v Bob Baker"));
    expectStored(legs, 3, 2, 1);
    // The first leg: 5 visits, the checkout with 2 darts.
    EXPECT_EQ(count(QStringLiteral("SELECT FDartsUsed FROM SavedLegs WHERE FMatchId=? AND FLegNum=1 AND "
                                   "FScoreside=0"),
                    legs.MatchId),
              14);
    // The score is in sets here: five legs played, two sets to none.
    expectStored(PlaySinglesSetMatch(), 5, 2, 0);
}

TEST_F(PlayedMatchesTest, PairsTeamNationsAndCountyMatches) {
    expectStored(PlayPairsMatch(), 3, 2, 1);
    expectStored(PlayCountyMatch(), 8, 2, 1);
    // These scores are in legs and do add up: 17 + 8 = 25 for the men, 6 + 3 = 9 for the women.
    expectStored(PlaySixNationsMatch(false), 25, 17, 8);
    expectStored(PlaySixNationsMatch(true), 9, 6, 3);

    const KsmPlayedMatch team = PlayTeamOfFourMatch();
    expectStored(team, 17, 9, 8);
    // The deciding leg's players are stored with the match and credited with it.
    TKsmTeamOrder order(db);
    // Reads the order back from the stored match, so the comparison below covers what was saved,
    // not what the fixture held in memory.
    order.LoadFromMatchLog(team.MatchId);
    const int lion3 = ScalarSql(db, QStringLiteral("SELECT ID FROM Players WHERE Name='Leo Lamb 3'")).toInt();
    const int tiger4 = ScalarSql(db, QStringLiteral("SELECT ID FROM Players WHERE Name='Tom Tate 4'")).toInt();
    EXPECT_EQ(order.FPlayer1No, lion3);
    EXPECT_EQ(order.FPlayer2No, tiger4);
    // At 9-8 the seventeenth leg decides, and its checkout belongs to the left side's third
    // player.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT PlayerId FROM DartsOut WHERE MatchId=? AND LegNum=17"),
                        {team.MatchId})
                  .toInt(),
              lion3);
}

TEST_F(PlayedMatchesTest, ALegOfTheTestsOwnVisits) {
    TSetupValues s;
    s.FStartScore = 301;
    s.FBestOfLegs = 1;
    s.FSide1Id = ksmtest::AddPlayer(QStringLiteral("Al"), QStringLiteral("One"));
    s.FSide2Id = ksmtest::AddPlayer(QStringLiteral("Bo"), QStringLiteral("Two"));
    KsmMatchPlay m(s);
    EXPECT_TRUE(m.LeftOpens());
    // The lists are the left and right visits and the last number is the darts of the checkout:
    // 301 - 180 = 121, 121 - 81 = 40, 40 - 40 = 0. The grid text holds each score followed by its
    // rest, 18 characters in all, and the darts are 3 + 3 + 1 = 7.
    ASSERT_TRUE(m.PlayLeg({{180, 81, 40}, {100, 100}, 1}));
    EXPECT_TRUE(m.MatchOver());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT GridText FROM SavedLegs WHERE FMatchId=? AND FScoreside=0"),
                        {m.MatchId()})
                  .toString()
                  .left(18),
              QStringLiteral("180;121;81;40;40;0"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT FDartsUsed FROM SavedLegs WHERE FMatchId=? AND FScoreside=0"),
                        {m.MatchId()})
                  .toInt(),
              7);
}

} // namespace
