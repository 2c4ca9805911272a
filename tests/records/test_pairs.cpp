/*
 * Runs the pair record against a test database and checks the object's fields and the stored rows
 * side by side. Tests seed players, teams and pairs through the fixture, drive a TKsmPairs, then
 * read back what it holds or wrote. Database work needs SetConnection first; composing the names
 * does not. Several tests reuse one object on purpose, so values left from an earlier call would
 * show.
 */
#include "RecordsFixture.h"

#include "data/objects/drtObjects_Pairs.h"

namespace {
struct PairsTest : RecordsTest {
    TKsmPairs pair() {
        TKsmPairs p;
        p.SetConnection(db);
        return p;
    }
};
} // namespace

TEST_F(PairsTest, SaveInsertsThenUpdatesWithTheNextEntryNumber) {
    const int kent = addTeam(QStringLiteral("Kent"), QStringLiteral("KEN"), 1);
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"));
    addPair(90, 91, 1, 0, {}, {}, 41);  // highest entry of the type
    // Entry numbers run per type: counted over the whole table, the pair saved below would get 71
    // instead of 42.
    addPair(92, 93, 0, 0, {}, {}, 70);  // another type

    TKsmPairs p = pair();
    // The last argument decides whether the player's own fields are read too. Alan is set by id
    // alone, so his last name stays empty, yet his id still reaches the Player2 column.
    p.SetPlayerId(0, john, true);
    p.SetPlayerId(1, alan, false);
    EXPECT_EQ(p.FPlayer1.FLastName, QStringLiteral("Smith"));
    EXPECT_TRUE(p.FPlayer2.FLastName.isEmpty());
    p.FPlayerType = 1;
    p.FPaid = true;
    p.FTeam.FLoadId = kent;
    p.FTeam.FName = QStringLiteral("Kent");
    p.FTeam.FDisplayName = QStringLiteral("Kent A");
    ASSERT_TRUE(p.Save());
    ASSERT_GT(p.FId, 0);
    EXPECT_EQ(p.FEntry, 42);

    // The row is read with plain SQL, not with Load, so a mistake shared by Save and Load cannot
    // hide itself.
    KsmQuery q(db, QStringLiteral("SELECT * FROM Pairs WHERE ID = ?"), {p.FId});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(QStringLiteral("Player1")), john);
    EXPECT_EQ(q.asInt(QStringLiteral("Player2")), alan);
    EXPECT_EQ(q.asInt(QStringLiteral("PlayerType")), 1);
    EXPECT_EQ(q.asInt(QStringLiteral("TeamID")), kent);
    EXPECT_EQ(q.asString(QStringLiteral("TeamName")), QStringLiteral("Kent"));
    EXPECT_EQ(q.asString(QStringLiteral("DisplayName")), QStringLiteral("Kent A"));
    EXPECT_TRUE(q.asBool(QStringLiteral("Paid")));
    EXPECT_EQ(q.asInt(QStringLiteral("Entry")), 42);

    // A second save updates the same row and keeps its entry number.
    const int id = p.FId;
    p.FPaid = false;
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(p.FId, id);
    EXPECT_EQ(p.FEntry, 42);
    // Two seeded pairs and the saved one; a second insert would make four.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pairs")), 3);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Paid FROM Pairs WHERE ID = ?"), {id}).toBool());
}

TEST_F(PairsTest, LoadReadsPlayersTeamAndIdOffset) {
    const int kent = addTeam(QStringLiteral("Kent"), QStringLiteral("KEN"), 1);
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"));
    // The stored team name differs from the name in the team's row, so the checks below show which
    // of the two wins.
    const int id = addPair(john, alan, 5, kent, QStringLiteral("Old name"), QStringLiteral("Kent A"), 3);

    TKsmPairs p = pair();
    // A leftover value that Load has to reset to 0.
    p.FLegsPlayerId = 8;
    ASSERT_TRUE(p.Load(id));
    EXPECT_EQ(p.FId, id);
    EXPECT_EQ(p.FPlayer1.FId, john);
    EXPECT_EQ(p.FPlayer2.FName, QStringLiteral("Alan Brown"));
    EXPECT_EQ(p.FPlayerType, 5);
    EXPECT_EQ(p.FTeam.FLoadId, kent);
    EXPECT_EQ(p.FTeam.FName, QStringLiteral("Kent"));  // from the team's own row
    EXPECT_EQ(p.FTeam.FShortName, QStringLiteral("KEN"));
    EXPECT_EQ(p.FTeam.FDisplayName, QStringLiteral("Kent A"));
    EXPECT_TRUE(p.FPaid);
    EXPECT_EQ(p.FEntry, 3);
    EXPECT_EQ(p.FLegsPlayerId, 0);

    // A draw file keeps its players 100000 higher.
    const int drawn = addPair(john + 100000, alan + 100000, 0, 999);
    // The offset is taken off the stored ids before the players are looked up: john + 100000 -
    // 100000 is john again. Team 999 has no row, and the Kent values of the previous load must not
    // survive.
    ASSERT_TRUE(p.Load(drawn, 100000));
    EXPECT_EQ(p.FPlayer1.FLastName, QStringLiteral("Smith"));
    EXPECT_EQ(p.FPlayer2.FLastName, QStringLiteral("Brown"));
    EXPECT_TRUE(p.FTeam.FName.isEmpty());  // no such team, no name kept

    // Without a row the pair stays cleared.
    EXPECT_FALSE(p.Load(drawn + 10));
    // The object was full from the load before, so these zeros come from the failed Load itself.
    EXPECT_EQ(p.FId, 0);
    EXPECT_EQ(p.FPlayer1.FId, 0);
}

TEST_F(PairsTest, LoadKeepsTheStoredTeamNameWhenTheTeamIsGone) {
    // Team 555 has no row, so the name falls back to the pair's own TeamName column.
    const int id = addPair(1, 2, 0, 555, QStringLiteral("Dissolved"));
    TKsmPairs p = pair();
    ASSERT_TRUE(p.Load(id));
    EXPECT_EQ(p.FTeam.FName, QStringLiteral("Dissolved"));
}

TEST_F(PairsTest, FindPairInOneOrEitherOrder) {
    addPair(1, 2);
    const int id = addPair(9, 4);
    TKsmPairs p = pair();
    // The third argument also accepts the players swapped; the fourth loads the pair that was
    // found.
    EXPECT_EQ(p.FindPair(9, 4, false, false), id);
    EXPECT_EQ(p.FindPair(4, 9, false, false), 0);
    EXPECT_EQ(p.FindPair(4, 9, true, false), id);
    // A search without loading leaves the object as it was, still empty here.
    EXPECT_EQ(p.FId, 0);
    EXPECT_EQ(p.FindPair(4, 9, true, true), id);
    EXPECT_EQ(p.FId, id);
    EXPECT_EQ(p.FindPair(4, 5, true, true), 0);
    // A failed search that should load clears the object: the id found just before is gone.
    EXPECT_EQ(p.FId, 0);
}

TEST_F(PairsTest, NamesTextInItsThreeStyles) {
    TKsmPairs p;
    p.FPlayer1.FFirstName = QStringLiteral("John");
    p.FPlayer1.FLastName = QStringLiteral("Smith");
    p.FPlayer2.FFirstName = QStringLiteral("Alan");
    p.FPlayer2.FLastName = QStringLiteral("Brown");
    // Style 0 keeps one letter of the first name and style 1 two; -1 gives whole names, as 2 does.
    const std::pair<int, const char*> styles[] = {
        {0, "J.Smith/A.Brown"}, {1, "Jo.Smith/Al.Brown"}, {2, "John Smith/Alan Brown"}, {-1, "John Smith/Alan Brown"}};
    for (const auto& [style, text] : styles) EXPECT_EQ(p.NamesText(style), QString::fromUtf8(text)) << style;

    // A first name of one letter, and one outside the basic plane.
    p.FPlayer1.FFirstName = QStringLiteral("J");
    p.FPlayer2.FFirstName = QString::fromUtf8("\xF0\x9D\x90\x80lan");
    // The bold A takes two UTF-16 units. Counting units instead of characters would lose the "l"
    // here and split the A in style 0.
    EXPECT_EQ(p.NamesText(1), QString::fromUtf8("J.Smith/\xF0\x9D\x90\x80l.Brown"));
    EXPECT_EQ(p.NamesText(0), QString::fromUtf8("J.Smith/\xF0\x9D\x90\x80.Brown"));

    p.FPlayer2.FLastName.clear();
    QString text = QStringLiteral("old");
    for (int style : {0, 1, 2}) {
        p.NamesText(style, text);
        // One missing last name empties the whole text, and the "old" content is overwritten, not
        // left standing.
        EXPECT_TRUE(text.isEmpty()) << style;
    }
}

TEST_F(PairsTest, MatchTotalsAddBothPlayers) {
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"));
    // Both players get the same legs, since they played them together. Points, darts and tons are
    // added up, but the legs stay 5 and 3, not 10 and 6.
    const auto stats = [&](int player, int points, int darts, int played, int won, int tons, int plus, int maxs) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, "
                               "TonPlus, Maxs) VALUES (3, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {player, points, darts, played, won, tons, plus, maxs});
    };
    stats(john, 600, 30, 5, 3, 2, 1, 0);
    stats(alan, 400, 30, 5, 3, 1, 0, 1);
    ExecSql(db, QStringLiteral("INSERT INTO DartsOut (MatchId, PlayerId, Deror, Outshot) VALUES "
                               "(3, ?, 15, 40), (3, ?, 12, 121)"),
            {john, alan});

    TKsmPairs p = pair();
    p.SetPlayerId(0, john, true);
    p.SetPlayerId(1, alan, true);
    p.FStats.FTonPoints = 9;
    p.LoadMatchStats(3);
    const TKsmPlayerStats& s = p.FStats;
    EXPECT_EQ(s.FPoints, 1000);
    EXPECT_EQ(s.FDarts, 60);
    EXPECT_FLOAT_EQ(s.FAverage, 1000.0f / 60.0f);
    EXPECT_EQ(s.FTons, 3);
    EXPECT_EQ(s.FTonPlus, 1);
    EXPECT_EQ(s.FMaxs, 1);
    // The higher of the two outshots, 40 and 121.
    EXPECT_EQ(s.FHighOut, 121);
    EXPECT_EQ(s.FBestLeg, 15);  // player 1's
    EXPECT_EQ(s.FLegsPlayed, 5);
    EXPECT_EQ(s.FLegsWon, 3);
    EXPECT_TRUE(s.FWon);
    EXPECT_EQ(s.FTonPoints, 0);

    // Without a match the totals are cleared, not kept.
    p.LoadMatchStats(4);
    // The players are still set; match 4 simply has no rows, so the sums of match 3 must go.
    EXPECT_EQ(p.FStats.FPoints, 0);
    EXPECT_EQ(p.FStats.FHighOut, 0);
}

TEST_F(PairsTest, OperationsWithoutConnectionSayWhy) {
    TKsmPairs p;
    EXPECT_FALSE(p.Load(1));
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.FindPair(1, 2, true, true), 0);
    // One message for each of the three calls.
    EXPECT_EQ(prompts().texts(), QStringList(3, QStringLiteral("Connection not assigned !")));
}
