// The statistics records of a saved match on small fixture matches.

#include "MatchStatsFixture.h"
#include "support/KsmRecordsRules.h"

#include "data/stats/drtMatchStats.h"

namespace {

// Each test writes its own small match as separate rows for legs, checkouts and statistics through
// the inherited helpers, then calls a fill function and compares the record it gets back. Because
// the rows are independent, a test can give them figures that disagree, and the expected value
// then shows which row a field was read from. Records are arrays indexed by slot, and the slot
// layout differs between singles, pairs, team and nations matches.
class RecordsTest : public MatchStatsTest {
protected:
    // A singles match: the left player won legs 1 (40 in 15 darts) and 3
    // (121 in 18), the right player leg 2 (60 in 21).
    int singlesMatch(int& left, int& right) {
        // Only the left player is put in a team, which is what the check of Teams[0] relies on.
        const int team = addTeam(QStringLiteral("Wales"));
        left = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), team);
        right = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
        const int m = addMatch();
        const char winners[] = {'L', 'R', 'L'};
        for (int leg = 1; leg <= 3; ++leg) {
            const bool leftWon = winners[leg - 1] == 'L';
            // Left's legsWon runs 1, 1, 2 over the three legs, the count after each leg.
            addLeg({.match = m, .leg = leg, .side = 0, .player = left, .visits = {100, 60},
                    .won = leftWon, .legsWon = leg == 3 ? 2 : 1});
            addLeg({.match = m, .leg = leg, .side = 1, .player = right, .visits = {45, 26, 81},
                    .won = !leftWon, .legsWon = 1});
        }
        // These figures cannot be derived from the legs: two visits are at most 6 darts, yet the
        // row says 15. The checkout and dart texts can therefore only match if they come from the
        // checkout rows.
        addCheckout(m, 1, left, 40, 15);
        addCheckout(m, 2, right, 60, 21);
        addCheckout(m, 3, left, 121, 18);
        return m;
    }
};

TEST_F(RecordsTest, SinglesCheckoutTextsNamesAndFigures) {
    ksmtest::SkipRecordsRulesCheck("statistics and checkout rows written apart from the legs, to show which one each figure is read from");
    int left = 0, right = 0;
    const int m = singlesMatch(left, right);
    // The left player's visits add up to 3 x 160 = 480, so the 700 expected below proves that the
    // points come from this row and not from the legs.
    addStats(m, left, 700, 45);
    // One hit in three throws at a double gives the 33.33 percent checked below; the right player
    // has no such row and must come out as 0.
    insert(QStringLiteral("INSERT INTO Hits (MatchId, PlayerId, Legnum, ThrowsOnDouble, Hits) VALUES (?, ?, 1, 3, 1)"),
           {m, left});

    TSinglesStats s;
    FillSinglesStats(m, 0, s);
    // One entry per checkout row in leg order, with "*" where the other side won: leg 1 is 40, leg
    // 2 went to the right player, leg 3 is 121. The dart texts use the same positions, so entries
    // of both texts can be paired by index.
    EXPECT_EQ(s.CheckoutText[0], QStringLiteral("40,*,121"));
    EXPECT_EQ(s.DartsText[0], QStringLiteral("15,*,18"));
    EXPECT_EQ(s.CheckoutText[1], QStringLiteral("*,60,*"));
    EXPECT_EQ(s.DartsText[1], QStringLiteral("*,21,*"));
    EXPECT_EQ(s.Names[0], QStringLiteral("Ann Lee"));
    EXPECT_EQ(s.Teams[0], QStringLiteral("Wales"));
    EXPECT_EQ(s.Names[1], QStringLiteral("Bo Kim"));
    EXPECT_EQ(s.PlayerIds[0], left);
    EXPECT_EQ(s.Points[0], 700);
    EXPECT_EQ(s.Darts[0], 45);
    EXPECT_EQ(s.LegsWon[0], 2);
    EXPECT_EQ(s.LegsPlayed, 3);
    EXPECT_NEAR(s.CheckoutPercent[0], 33.33, 0.01);
    EXPECT_EQ(s.CheckoutPercent[1], 0.0f);

    // Up to leg 2 the texts still hold every won leg of the match.
    FillSinglesStats(m, 2, s);
    EXPECT_EQ(s.LegsPlayed, 2);
    EXPECT_EQ(s.CheckoutText[0], QStringLiteral("40,*,121"));
}

TEST_F(RecordsTest, MatchWithoutWonLegsGivesEmptyTextsAndMissingMatchAnEmptyRecord) {
    ksmtest::SkipRecordsRulesCheck("legs written without the statistics rows a stored match has");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int m = addMatch();
    // Neither side has won set and no checkout row exists, so the texts must be empty rather than
    // hold a "*" for the leg.
    addLeg({.match = m, .leg = 1, .side = 0, .player = a, .visits = {60}});
    addLeg({.match = m, .leg = 1, .side = 1, .player = b, .visits = {45}});
    TSinglesStats s;
    FillSinglesStats(m, 0, s);
    EXPECT_EQ(s.CheckoutText[0], QString());
    EXPECT_EQ(s.DartsText[1], QString());

    // The same record is passed again on purpose: it still holds Ann and Bo, so the empty values
    // below also prove that the call clears old contents when the match id is unknown.
    FillSinglesStats(m + 100, 0, s);
    EXPECT_EQ(s.PlayerIds[0], 0);
    EXPECT_EQ(s.Names[1], QString());
    EXPECT_EQ(s.LegsPlayed, 0);
}

TEST_F(RecordsTest, FirstNineCountsAtMostThreeVisitsOfEachLeg) {
    ksmtest::SkipRecordsRulesCheck("legs written without their visit classes and statistics rows, read from the visits alone");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int m = addMatch();
    // A leg of two visits for the left player: 6 darts, not 9.
    addLeg({.match = m, .leg = 1, .side = 0, .player = a, .visits = {100, 140}});
    // The first three visits give 60 + 60 + 180 = 300 in 9 darts; the fourth visit of 45 must not
    // be counted.
    addLeg({.match = m, .leg = 1, .side = 1, .player = b, .visits = {60, 60, 180, 45}});
    TSinglesStats s;
    FillSinglesStats(m, 0, s);
    // In a singles record slots 2 and 3 carry the first-nine figures of the left and right player,
    // beside the match figures in slots 0 and 1.
    EXPECT_EQ(s.Darts[2], 6);
    EXPECT_EQ(s.Points[2], 240);
    // A visit falls in one class only: the 100 counts as a ton and the 140 as a ton plus, not as
    // both.
    EXPECT_EQ(s.Tons[2], 1);
    EXPECT_EQ(s.TonPlus[2], 1);
    EXPECT_EQ(s.Darts[3], 9);
    EXPECT_EQ(s.Points[3], 300);
    EXPECT_EQ(s.Maxs[3], 1);
}

TEST_F(RecordsTest, ScoreSheetDartRowsRoundsUpToThreesWithinNineAndSixtyThree) {
    // 19 goes up to 21 and 30 stays as it is; 70 would become 72 and is capped at 63; 1 would
    // become 3 and is raised to 9.
    const struct {
        int darts;
        int rows;
    } cases[] = {{7, 9}, {19, 21}, {70, 63}, {30, 30}, {1, 9}, {-1, 9}};
    for (const auto& c : cases) {
        const int m = addMatch();
        // A negative dart count marks the case of a match without any leg, which must still give
        // the minimum of 9 rows.
        if (c.darts >= 0) addLeg({.match = m, .visits = {60}, .darts = c.darts});
        EXPECT_EQ(ScoreSheetDartRows(m), c.rows) << c.darts << " darts";
    }
}

TEST_F(RecordsTest, PairsRecordsFromStatisticsAndFromLegs) {
    ksmtest::SkipRecordsRulesCheck("statistics rows written apart from the legs, to show which one each figure is read from");
    const QList<int> p = addPlayers(QStringLiteral("P"), 4);
    // A pair has an id of its own. Legs and checkouts are stored under the pair's id, statistics
    // under the ids of its players.
    const int left = addPair(p[0], p[1], QStringLiteral("Left pair"));
    const int right = addPair(p[2], p[3], QStringLiteral("Right pair"));
    const int m = addMatch(1);
    // Visits alternate in each pair, its first player opening: p1 100, p2 60, p1 140 (won, 2 darts).
    addLeg({.match = m, .leg = 1, .side = 0, .player = left, .visits = {100, 60, 140}, .won = true, .darts = 8,
            .legsWon = 1, .matchType = 1});
    addLeg({.match = m, .leg = 1, .side = 1, .player = right, .visits = {45, 180}, .matchType = 1});
    addCheckout(m, 1, left, 140, 8, 1);
    // These split the leg by thrower: p1 has 100 + 140 in 3 + 2 darts, p2 has 60 in 3, together
    // the pair's 300 in 8 darts.
    addStats(m, p[0], 240, 5);
    addStats(m, p[1], 60, 3);

    TPairStats s;
    FillPairStats(m, 0, s);
    // Slot 0 is the left pair, 1 and 2 its players, 4 the right pair's second player and 5 the
    // right pair itself.
    EXPECT_EQ(s.Names[0], QStringLiteral("Left pair"));
    EXPECT_EQ(s.Names[1], QStringLiteral("P 1"));
    EXPECT_EQ(s.Ids[0], left);
    EXPECT_EQ(s.Ids[5], right);
    EXPECT_EQ(s.Points[1], 240);
    EXPECT_EQ(s.Points[0], 300);
    EXPECT_EQ(s.CheckoutText[0], QStringLiteral("140"));
    EXPECT_EQ(s.CheckoutText[1], QStringLiteral("*"));
    EXPECT_EQ(s.FirstNinePoints[0], 300);
    EXPECT_EQ(s.FirstNineDarts[1], 6);

    // This path ignores the statistics rows and deals the visits out in turn: visits 1 and 3 go to
    // p1, visit 2 to p2.
    FillPairStatsFromLegs(m, s);
    EXPECT_EQ(s.Points[1], 240);
    EXPECT_EQ(s.Darts[1], 5);  // 3 + the 2 darts of the checkout visit
    EXPECT_EQ(s.TonPlus[1], 1);
    EXPECT_EQ(s.Tons[1], 1);
    EXPECT_EQ(s.BestCheckouts[1], 140);
    EXPECT_EQ(s.Points[2], 60);
    EXPECT_EQ(s.Maxs[4], 1);
    // Slot 0 held 300 after the first call, so the 0 shows that the record is reset and that this
    // path gives the pair itself no points.
    EXPECT_EQ(s.Points[0], 0);
}

// ---- team of four -----------------------------------------------------------------------

class TeamRecordsTest : public MatchStatsTest {
protected:
    QList<int> leftPlayers, rightPlayers;
    // Both are 0 until makeTeams has run, so it must come before the first teamLeg.
    int leftEntry = 0, rightEntry = 0;

    void makeTeams(bool reserve = false) {
        leftPlayers = addPlayers(QStringLiteral("L"), reserve ? 5 : 4);
        rightPlayers = addPlayers(QStringLiteral("R"), 4);
        leftEntry = addEntry(QStringLiteral("Lions"), leftPlayers);
        rightEntry = addEntry(QStringLiteral("Tigers"), rightPlayers);
    }
    // A team leg is stored under the entry's id and names no thrower. An entry of -1 picks the
    // side's own entry; another value lets a leg point to an entry that does not exist.
    void teamLeg(int m, int leg, int side, const QList<int>& visits, bool won = false, int entry = -1) {
        const int e = entry >= 0 ? entry : (side == 0 ? leftEntry : rightEntry);
        addLeg({.match = m, .leg = leg, .side = side, .player = e, .team = e, .visits = visits, .won = won,
                .matchType = 2, .gameType = 2, .name = side == 0 ? QStringLiteral("Lions") : QStringLiteral("Tigers")});
    }
};

TEST_F(TeamRecordsTest, VisitClassesGoToThePlayerWhoThrewThem) {
    ksmtest::SkipRecordsRulesCheck("team legs written without their visit classes and statistics rows, read from the visits alone");
    makeTeams();
    const int m = addMatch(2, 2);
    // Game 1: left player 1 against right player 2.
    teamLeg(m, 1, 0, {140, 100, 60});
    teamLeg(m, 1, 1, {100, 100});
    TRevertData d;
    FillRevertDataUpToLeg(m, 1, d);
    // Slots 1 to 4 are the left players and 5 to 8 the right ones, so right player 2 is found at 4
    // + 2 = 6. Slots 0 and 9 are the two teams.
    EXPECT_EQ(d.Names[1], QStringLiteral("L 1"));
    EXPECT_EQ(d.TonPlus[1], 1);
    EXPECT_EQ(d.Tons[1], 1);
    EXPECT_EQ(d.Names[6], QStringLiteral("R 2"));
    EXPECT_EQ(d.Tons[6], 2);
    EXPECT_EQ(d.TonPlus[6], 0);
    EXPECT_EQ(d.LeftTeamName, QStringLiteral("Lions"));

    FillRevertData(m, d);
    EXPECT_EQ(d.FirstNinePoints[1], 300);
    EXPECT_EQ(d.FirstNineDarts[1], 9);
    EXPECT_EQ(d.FirstNinePoints[6], 200);
    EXPECT_EQ(d.FirstNinePoints[0], 300);
    EXPECT_EQ(d.FirstNinePoints[9], 200);
    EXPECT_EQ(d.Names[0], QStringLiteral("Lions"));
}

TEST_F(TeamRecordsTest, DecidingLegUsesTheRecordedPlayers) {
    ksmtest::SkipRecordsRulesCheck("team legs written without their visit classes, statistics and checkout rows");
    makeTeams();
    const int m = addMatch(2, 2);
    // Game 3 is left 3 against right 4; the deciding leg was played by the same two.
    teamLeg(m, 1, 0, {60});
    teamLeg(m, 1, 1, {60});
    teamLeg(m, 3, 0, {100}, true);
    teamLeg(m, 3, 1, {45});
    teamLeg(m, 17, 0, {26});
    teamLeg(m, 17, 1, {180}, true);
    // The leg number settles who plays an ordinary game, but not the deciding leg 17; its two
    // players are read from this row.
    addDecidingPlayers(m, leftPlayers[2], rightPlayers[3]);

    TRevertData d;
    FillRevertDataUpToLeg(m, 17, d);
    EXPECT_EQ(d.Names[3], QStringLiteral("L 3"));
    EXPECT_EQ(d.LegsPlayed[3], 2);
    // 100 from leg 3 and 26 from leg 17.
    EXPECT_EQ(d.Points[3], 126);
    EXPECT_EQ(d.LegsWon[3], 1);
    EXPECT_EQ(d.Names[8], QStringLiteral("R 4"));
    EXPECT_EQ(d.LegsPlayed[8], 2);
    EXPECT_EQ(d.Maxs[8], 1);
    // Left player 1 threw in leg 1, yet his slot stays empty: the record up to a leg names only
    // the two players of that leg.
    EXPECT_EQ(d.Names[1], QString());
}

TEST_F(TeamRecordsTest, ReserveOfAnEntryWithoutOpponentTakesNoSlot) {
    ksmtest::SkipRecordsRulesCheck("team legs written without their statistics and checkout rows");
    makeTeams(true);
    const int m = addMatch(2, 2);
    teamLeg(m, 1, 0, {60}, true);
    teamLeg(m, 1, 1, {45}, false, 999);  // the right entry no longer exists
    for (int i = 0; i < 5; ++i)
        addStats(m, leftPlayers[i], 100 * (i + 1), 10);

    TRevertData d;
    FillRevertData(m, d);
    EXPECT_EQ(d.Points[1], 100);
    EXPECT_EQ(d.Points[4], 400);
    // Slot 5 belongs to the first right player, and a fifth left player counted on from slot 4
    // would land there. With the right entry gone nothing would overwrite him, so the slot must be
    // empty.
    EXPECT_EQ(d.Points[5], 0);
    EXPECT_EQ(d.Names[5], QString());
    EXPECT_EQ(d.Points[0], 1000);  // players 1 to 4; the reserve's 500 is not the team's
    EXPECT_EQ(d.Darts[0], 40);
}

// ---- six nations --------------------------------------------------------------------------

TEST_F(TeamRecordsTest, NationsOfThreePlayersFillThreeSlotsASide) {
    ksmtest::SkipRecordsRulesCheck("team legs written without their visit classes, statistics and checkout rows");
    const QList<int> home = addPlayers(QStringLiteral("H"), 5, 1);
    const QList<int> away = addPlayers(QStringLiteral("A"), 5, 1);
    const int homeEntry = addEntry(QStringLiteral("Home"), home, 1);
    const int awayEntry = addEntry(QStringLiteral("Away"), away, 1);
    const int m = addMatch(2, 4, 1);
    // Three-a-side order: games 1-3 are 1v1, 2v2, 3v3; game 4 is 2v1.
    for (int leg = 1; leg <= 4; ++leg) {
        // Home wins the odd legs and away the even ones.
        addLeg({.match = m, .leg = leg, .side = 0, .player = homeEntry, .team = homeEntry, .visits = {100, 60},
                .won = leg % 2 == 1, .matchType = 2, .gameType = 4});
        addLeg({.match = m, .leg = leg, .side = 1, .player = awayEntry, .team = awayEntry, .visits = {45},
                .won = leg % 2 == 0, .matchType = 2, .gameType = 4});
    }
    // Unlike in pairs, a checkout here is stored under the id of the player who threw it.
    addCheckout(m, 1, home[0], 60, 6, 2);
    addCheckout(m, 2, away[1], 45, 3, 2);

    TRevertDataNat d;
    FillRevertDataNat(m, d);
    EXPECT_EQ(d.PlayerType, 1);
    EXPECT_EQ(d.LeftTeamName, QStringLiteral("Home"));
    for (int slot : {1, 2, 3, 6, 7, 8})
        EXPECT_FALSE(d.Names[slot].isEmpty()) << slot;
    // A nations record has five slots a side, 1 to 5 and 6 to 10, with the teams in 0 and 11. Both
    // entries list five players, but only three a side may appear.
    for (int slot : {4, 5, 9, 10}) {
        EXPECT_TRUE(d.Names[slot].isEmpty()) << slot;
        EXPECT_EQ(d.LegsPlayed[slot], 0) << slot;
    }
    EXPECT_EQ(d.PlayerIds[2], home[1]);
    EXPECT_EQ(d.LegsPlayed[2], 2);  // legs 2 and 4
    EXPECT_EQ(d.LegsPlayed[6], 2);  // away player 1: legs 1 and 4
    EXPECT_EQ(d.FirstNinePoints[0], 4 * 160);
    // The text has two entries for four legs because only two checkout rows exist. Home player 1
    // gets a "*" for leg 2 although he did not play it.
    EXPECT_EQ(d.CheckoutText[1], QStringLiteral("60,*"));
    EXPECT_EQ(d.CheckoutText[0], QStringLiteral("60,*"));
    EXPECT_EQ(d.CheckoutText[11], QStringLiteral("*,45"));

    FillRevertDataNatUpToLeg(m, 1, 4, d);
    EXPECT_EQ(d.Names[2], QStringLiteral("H 2"));
    EXPECT_EQ(d.LegsPlayed[2], 2);
    EXPECT_EQ(d.Names[6], QStringLiteral("A 1"));
    // Leg 4 is home 2 against away 1, so home player 1 is left out despite having played leg 1.
    EXPECT_TRUE(d.Names[1].isEmpty());
}

} // namespace
