// What the order-of-play window prints: card entries of its match rows and
// the team sheets of a team-of-four row, read from a fresh register.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/roundrobin/ui/drtRRsched_Cards.h"

#include <algorithm>

namespace {

// Builds match rows by hand and compares what RRCardEntries and RRTeamSheets make of them with
// literal texts. SetUp seeds eight players before each fixture test; the pairs and team tests
// insert their own records on top, so the ids in a row stand for players, pairs or teams depending
// on the call. The card lists run in parallel: one index describes the same card in each. The
// plain text helpers need no database and are tested outside the fixture.
class RRschedCardsTest : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        ExecSql(db, QStringLiteral("UPDATE Teams SET Name='Crown' WHERE ID=1"));
        // Entry is offset from the id, so player 4 must print "14"; a card showing the id instead
        // would fail.
        for (int id = 1; id <= 8; ++id)
            SeedPlayer(db, QStringLiteral("P%1").arg(id), QStringLiteral("L%1").arg(id),
                       {.Id = id, .Team = 1, .PlayerType = 0, .Entry = 10 + id});
    }
    // A negative `second` makes a rest row: the line becomes RRRestingPlayer and the id 0. An
    // unknown id such as 99 still counts as a real opponent.
    static TRRschedRow row(int first, int second, int toss = rtNone, const QString& board = {},
                           const QString& time = {}) {
        TRRschedRow r;
        r.FirstLine = 1;
        r.SecondLine = second < 0 ? RRRestingPlayer : 2;
        r.FirstId = first;
        r.SecondId = second < 0 ? 0 : second;
        r.Tossval = toss;
        r.Board = board;
        r.Time = time;
        return r;
    }
};

TEST_F(RRschedCardsTest, SinglesEntriesSkipByesAndNameAMissingOpponentNA) {
    const TCardList cards = RRCardEntries(
        0, {row(1, 2, rtLeft, QStringLiteral("B1"), QStringLiteral("19:00")), row(3, -1), row(4, 99, rtRight)},
        {QStringLiteral("Best of 5 legs"), 2});
    // Three rows give two cards: the rest row of player 3 is left out, so index 1 is already
    // player 4.
    ASSERT_EQ(cards.Count(), 2);
    EXPECT_EQ(cards.PlayerNames, (QStringList{"P1 L1, Crown", "P4 L4, Crown"}));
    EXPECT_EQ(cards.OpponentNames, (QStringList{"P2 L2, Crown", "N/A"}));
    EXPECT_EQ(cards.OpponentTeams, (QStringList{"Crown", ""}));
    EXPECT_EQ(cards.PlayerEntries, (QStringList{"11", "14"}));
    EXPECT_EQ(cards.OpponentEntries, (QStringList{"12", ""}));
    EXPECT_EQ(cards.BoardTexts, (QStringList{"B1", ""}));
    EXPECT_EQ(cards.TimeTexts, (QStringList{"19:00", ""}));
    EXPECT_EQ(cards.FormatTexts, (QStringList{"Best of 5 legs", "Best of 5 legs"}));
    EXPECT_EQ(cards.GroupNumbers, (QVector<int>{2, 2}));
    EXPECT_EQ(cards.SessionNumbers, (QVector<int>{0, 0}));
    EXPECT_EQ(cards.ThrowFirst, (QVector<int>{1, 2}));
}

TEST_F(RRschedCardsTest, PairsEntriesNameBothPlayersWithThePairsTeam) {
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, TeamName, TeamID, Entry) "
                               "VALUES (1, 1, 2, 0, 'Crown', 1, 7)"));
    // No pair has id 5, though a player does, so "N/A" shows that the ids are looked up as pairs.
    const TCardList cards = RRCardEntries(1, {row(1, 5)}, {QStringLiteral("Best of 3 legs"), 1});
    ASSERT_EQ(cards.Count(), 1);
    EXPECT_EQ(cards.PlayerNames.value(0), QStringLiteral("P1 L1, Crown"));
    EXPECT_EQ(cards.PlayerNames2.value(0), QStringLiteral("P2 L2, Crown"));
    EXPECT_EQ(cards.PlayerEntries.value(0), QStringLiteral("7"));
    EXPECT_EQ(cards.OpponentNames.value(0), QStringLiteral("N/A"));
    EXPECT_EQ(cards.OpponentNames2.value(0), QStringLiteral("N/A"));
    EXPECT_TRUE(cards.OpponentEntries.value(0).isEmpty());
}

TEST_F(RRschedCardsTest, TeamSheetsFollowTheStart) {
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                               "TeamID) VALUES (1, 1, 2, 3, 4, 0, 'Reds', 1), (2, 5, 6, 7, 8, 0, 'Blues', 1)"));
    struct Case {
        int toss;
        // The first player on the left of each expected sheet: without a toss there are two
        // sheets, one led by each team.
        QStringList firstOnLeft;
    };
    for (const Case& c : {Case{rtNone, {"P1 L1", "P5 L5"}}, Case{rtLeft, {"P1 L1"}}, Case{rtRight, {"P5 L5"}}}) {
        const QList<TRRTeamSheet> sheets = RRTeamSheets(row(1, 2, c.toss, QStringLiteral("4"), QStringLiteral("20:00")));
        QStringList left;
        for (const TRRTeamSheet& s : sheets) {
            left << s.Team.Players1[0];
            EXPECT_EQ(s.Extra, QStringLiteral("4  Time: 20:00"));
            const auto in = [](const auto& players, const QString& name) {
                // The empty name is rejected first, since an unfilled order slot could otherwise
                // match an unfilled player slot.
                return !name.isEmpty() && std::find(players.begin(), players.end(), name) != players.end();
            };
            EXPECT_TRUE(in(s.Team.Players1, s.Team.Order1[0]));
            EXPECT_TRUE(in(s.Team.Players2, s.Team.Order2[15]));
        }
        EXPECT_EQ(left, c.firstOnLeft) << c.toss;
    }
    EXPECT_TRUE(RRTeamSheets(row(1, -1)).isEmpty());
}

TEST(RRschedCardTexts, BoardLineAndJobTitle) {
    EXPECT_EQ(RRSheetBoardText(QStringLiteral("4"), QString()), QStringLiteral("4"));
    // Without a board the time follows four spaces, against two after board "4" above.
    EXPECT_EQ(RRSheetBoardText(QString(), QStringLiteral("20:00")), QStringLiteral("    Time: 20:00"));
    EXPECT_EQ(RRSheetBoardText(QString(), QString()), QString());
    EXPECT_EQ(RRJobTitle(QStringLiteral("Bob's Club & Bar")), QStringLiteral("BobsClubBar"));
}

} // namespace
