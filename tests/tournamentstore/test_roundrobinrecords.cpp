// Round-robin records on a fresh competition database: the settings rows,
// lines, cross rows and fixture rows, the edits and deletes that take rows
// with them, the order of play and the entrants' names.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"
#include "tournament/roundrobin/store/RoundRobinResultOwner.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

namespace {

// Runs the round-robin store functions against a competition database and checks what they leave
// in the tables, mostly by counting or reading rows back with SQL. A test starts with newRR(),
// whose id keys the lines, cross rows and fixtures saved after it. Two kinds of result row share
// RoundRobinPoints: cross rows name the opponent by his line in Matchnum, while fixture rows carry
// both entrants' ids and a round. Lines have to be saved before a delete or an edit can be seen to
// take them away, so the setup order within a test matters.
class RoundRobinRecordsTest : public KsmCompetitionDbTest {
protected:
    int newRR(int groups, int players, int rounds, const QString& title = QStringLiteral("Club night")) {
        TRoundRobinData d;
        d.Title = title;
        d.Groups = groups;
        d.Players = players;
        d.BestOf = 5;
        d.PtsWin = 2;
        d.Bolegs = true;
        d.Rounds = rounds;
        return InsertRoundRobin(d);
    }
    // Table and condition are pasted into the SQL text, so they have to be literals from the
    // tests; the values are bound. A query that yields no row gives -1, which can't be mistaken
    // for an expected count of 0.
    int countBound(const char* table, const QString& where, const QVariantList& values) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), where), values);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // "player-opponent:line" of a group's fixtures, by line.
    QStringList fixtures(int rr, int group) {
        QStringList out;
        for (const TRRFixtureRow& r : LoadFixtureRows(rr, group))
            out << QStringLiteral("%1-%2:%3").arg(r.Player).arg(r.Opponent).arg(r.Line);
        return out;
    }
    // Stores a fixture that has not been played: 0-0 sets none of the won, lost and drawn flags.
    // SaveFixtureResult takes line, group and round robin in that order, the reverse of this
    // helper, and since all are ints a swap would compile.
    void addFixture(int rr, int group, int line, int player, int opponent, int round = 1) {
        SaveFixtureResult(line, group, rr, player, opponent, 0, 0, round);
    }
};

TEST_F(RoundRobinRecordsTest, ListsNewestFirstAndReadsBackEverySetting) {
    EXPECT_TRUE(LoadRoundRobinRows().isEmpty());
    TRoundRobinData a;
    a.Title = QStringLiteral("Morning");
    a.TheDate = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    a.Drawtype = a.Playertype = 1;
    a.Groups = 3;
    a.Players = 6;
    a.BestOf = 4;
    a.PtsWin = 3;
    a.PtsDraw = 1;
    a.Pointsprleg = true;
    a.Bolegs = false;
    a.Startfrom = 301;
    a.Rounds = 2;
    const int ida = InsertRoundRobin(a);
    // The copy differs in title and date alone. Evening is later both by insertion and by date, so
    // it has to come first in the list.
    TRoundRobinData b = a;
    b.Title = QStringLiteral("Evening");
    b.TheDate = QDateTime(QDate(2026, 12, 13), QTime(19, 0));
    const int idb = InsertRoundRobin(b);

    const QList<TRoundRobinData> rows = LoadRoundRobinRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Id, idb);
    EXPECT_EQ(rows[1].Id, ida);
    const TRoundRobinData& r = rows[1];
    EXPECT_EQ(r.Title, QStringLiteral("Morning"));
    EXPECT_EQ(r.Drawtype, 1);
    EXPECT_EQ(r.Playertype, 1);
    EXPECT_EQ(r.Groups, 3);
    EXPECT_EQ(r.Players, 6);
    EXPECT_EQ(r.BestOf, 4);
    EXPECT_EQ(r.PtsWin, 3);
    EXPECT_EQ(r.PtsDraw, 1);
    EXPECT_TRUE(r.Pointsprleg);
    EXPECT_FALSE(r.Bolegs);
    EXPECT_EQ(r.Startfrom, 301);
    EXPECT_EQ(r.Rounds, 2);
    // A loaded row gives 0 here, whereas Clear() puts -1 in the same field.
    EXPECT_EQ(r.WDFtype, 0);  // never written
    EXPECT_EQ(r.TheDate, a.TheDate);
}

TEST_F(RoundRobinRecordsTest, NewObjectAndClearGiveTheDefaults) {
    TRoundRobinData d;
    // The fields get values that differ from the defaults, so a reset that skipped one of them
    // would show.
    d.Id = 4;
    d.Title = QStringLiteral("x");
    d.Rounds = 3;
    d.Startfrom = 301;
    d.Bolegs = true;
    d.Clear();
    EXPECT_EQ(d.Id, 0);
    EXPECT_TRUE(d.Title.isEmpty());
    EXPECT_EQ(d.Rounds, 1);
    EXPECT_EQ(d.Startfrom, 501);
    EXPECT_EQ(d.WDFtype, -1);
    EXPECT_TRUE(d.Bolegs);  // the flags stay
}

TEST_F(RoundRobinRecordsTest, DeleteAllRemovesTheThreeTablesAndLeavesRRposAndToss) {
    const int rr = newRR(1, 4, 1);
    // A second round robin with a line of its own shows that the delete is limited to the id it is
    // given.
    const int other = newRR(1, 4, 1);
    SaveGroupLine(11, 1, 1, rr);
    SaveGroupLine(12, 2, 1, rr);
    SaveGroupLine(11, 1, 1, other);
    SaveGroupResult(rr, 11, 1, 1, 2, 3, 1);
    ExecSql(db, QStringLiteral("INSERT INTO RRpos (RRId, RRGroup, Player, Opponent, Line) VALUES (?, 1, 11, 12, 1)"),
            {rr});
    ExecSql(db, QStringLiteral("INSERT INTO Toss (RRId, iGroup, Tossval, Player, Opponent) VALUES (?, 1, 1, 11, 12)"),
            {rr});

    DeleteRoundRobin(rr, 0);
    EXPECT_EQ(countBound("RoundRobin", QStringLiteral("ID=?"), {rr}), 0);
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=?"), {rr}), 0);
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=?"), {rr}), 0);
    // The rows in RRpos and Toss outlive their round robin. Code that reads those tables can
    // therefore meet an RRId that has no row in RoundRobin.
    EXPECT_EQ(countBound("RRpos", QStringLiteral("RRId=?"), {rr}), 1);
    EXPECT_EQ(countBound("Toss", QStringLiteral("RRId=?"), {rr}), 1);
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=?"), {other}), 1);
}

// A cross row speaks of its own match: a loss after a drawn match is stored
// lost and not drawn, however many draws the entrant has had before.
TEST_F(RoundRobinRecordsTest, CrossRowsFlagTheirOwnMatchOnly) {
    const int rr = newRR(1, 4, 1);
    TRoundRobinRules group;
    group.SetPlayers(4);
    group.BestOf = 4;
    // With draws allowed and a best of 4, a 2-2 score is a complete result.
    group.SetDraw(true);
    // Entrant ids are ten times the line, so an id used where a line belongs would find no row.
    for (int line = 1; line <= 4; ++line) group.AddPlayer(QStringLiteral("E%1").arg(line), line * 10, line);
    struct Case {
        int lineA, lineB, legsA, legsB;
        int wonA, lostA, drawsA, wonB, lostB, drawsB;
    };
    // In playing order: entrant 10 draws, then loses 1-3, then draws again.
    const Case cases[] = {
        {1, 2, 2, 2, 0, 0, 1, 0, 0, 1},
        {1, 3, 1, 3, 0, 1, 0, 1, 0, 0},
        {1, 4, 2, 2, 0, 0, 1, 0, 0, 1},
        {3, 2, 3, 0, 1, 0, 0, 0, 1, 0},
        {1, 3, 3, 1, 1, 0, 0, 0, 1, 0},  // corrected: the row is rewritten
    };
    // Reads the one cross row seen from the given line; Matchnum holds the opponent's line. A row
    // that was not written comes back as "none" and fails the comparison with readable text.
    auto flags = [&](int line, int matchnum) {
        KsmQuery q(db,
                   QStringLiteral("SELECT Won, Lost, Draws, Points FROM RoundRobinPoints WHERE RRid=? AND Line=? AND "
                                  "Matchnum=?"),
                   {rr, line, matchnum});
        if (!q.next()) return QStringLiteral("none");
        return QStringLiteral("won %1 lost %2 drawn %3 points %4")
            .arg(q.asInt(0))
            .arg(q.asInt(1))
            .arg(q.asInt(2))
            .arg(q.asInt(3));
    };
    // %1 stands twice in the pattern and arg() fills both places, so points equal the won flag. A
    // win thus reads "won 1 lost 0 drawn 0 points 1", although newRR() sets PtsWin to 2: the row
    // stores a flag, not the standings points.
    auto expected = [](int won, int lost, int draws) {
        return QStringLiteral("won %1 lost %2 drawn %3 points %1").arg(won).arg(lost).arg(draws);
    };
    for (const Case& c : cases) {
        EnterRoundRobinResult(rr, group, c.lineA, c.lineB, c.legsA, c.legsB);
        EXPECT_EQ(flags(c.lineA, c.lineB), expected(c.wonA, c.lostA, c.drawsA))
            << c.lineA << " v " << c.lineB << " " << c.legsA << "-" << c.legsB;
        EXPECT_EQ(flags(c.lineB, c.lineA), expected(c.wonB, c.lostB, c.drawsB))
            << c.lineB << " v " << c.lineA << " " << c.legsB << "-" << c.legsA;
    }
    // The five results cover four pairings, 1-2, 1-3, 1-4 and 3-2, at two rows each. The second
    // 1-3 result rewrites its rows, otherwise there would be 10.
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=?"), {rr}), 8);
    EXPECT_EQ(group.GetDrawCount(1), 2);  // the cross table still counts his draws
}

TEST_F(RoundRobinRecordsTest, MovingAMatchRenumbersTheOrderOfPlay) {
    struct Case {
        int from, to;
        const char* expected;  // entrants of lines 1..6 (match k is k*10 v k*10+1)
    };
    const Case cases[] = {
        {3, 5, "10 20 40 50 30 60"}, {5, 2, "10 50 20 30 40 60"}, {3, 4, "10 20 40 30 50 60"},
        {3, 3, "10 20 30 40 50 60"}, {0, 3, "10 20 30 40 50 60"}, {3, 0, "10 20 30 40 50 60"},
    };
    for (const Case& c : cases) {
        // A new round robin for each case keeps the moves from adding up.
        const int rr = newRR(1, 6, 2);
        for (int k = 1; k <= 6; ++k) addFixture(rr, 1, k, k * 10, k * 10 + 1);
        MoveOrderOfPlayLine(rr, 1, c.from, c.to, c.from * 10, c.from * 10 + 1);
        QStringList order;
        // The order can be read off the players because the fixtures come back sorted by line.
        for (const TRRFixtureRow& r : LoadFixtureRows(rr, 1)) order << QString::number(r.Player);
        EXPECT_EQ(order.join(QLatin1Char(' ')), QString::fromLatin1(c.expected)) << c.from << "->" << c.to;
    }
}

TEST_F(RoundRobinRecordsTest, FixtureFlagsFollowTheResult) {
    const int rr = newRR(1, 4, 2);
    struct Case {
        int legFor, legAg, won, lost, draws;
    };
    // 0-0 counts as not played, while 3-3 is a draw. 0-2 is a loss even though the entrant has no
    // leg.
    const Case cases[] = {{0, 0, 0, 0, 0}, {3, 3, 0, 0, 1}, {3, 1, 1, 0, 0}, {0, 2, 0, 1, 0}};
    for (const Case& c : cases) {
        // Line, group, pairing and round stay the same through the loop, so every save after the
        // first has to find the existing row. Going from 3-3 to 3-1 must also clear the drawn
        // flag.
        SaveFixtureResult(1, 1, rr, 5, 6, c.legFor, c.legAg, 1);
        KsmQuery q(db, QStringLiteral("SELECT Won, Lost, Draws, Points, Matchnum FROM RoundRobinPoints WHERE RRid=?"),
                   {rr});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt(QStringLiteral("Won")), c.won) << c.legFor << "-" << c.legAg;
        EXPECT_EQ(q.asInt(QStringLiteral("Lost")), c.lost);
        EXPECT_EQ(q.asInt(QStringLiteral("Draws")), c.draws);
        EXPECT_EQ(q.asInt(QStringLiteral("Points")), c.won);
        EXPECT_FALSE(q.next());  // one row, updated in place
    }
}

TEST_F(RoundRobinRecordsTest, LinkingAMatchNeedsItsFixture) {
    const int rr = newRR(1, 4, 2);
    // The fixture belongs to round 2, so the first link below, which asks for round 1, has nothing
    // to attach to.
    addFixture(rr, 1, 1, 5, 6, 2);
    EXPECT_FALSE(LinkRoundRobinMatch(77, 5, 6, rr, 1, 1));  // other round
    EXPECT_TRUE(prompts().records().isEmpty());  // the window that asked tells the user
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("MatchId=77"), {}), 0);
    // The fixture is stored as 5-6 and found as 6-5. The link marks that one row and adds no
    // mirrored one.
    EXPECT_TRUE(LinkRoundRobinMatch(77, 6, 5, rr, 1, 2));  // either order
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("MatchId=77"), {}), 1);
}

TEST_F(RoundRobinRecordsTest, OrderOfPlaySavedKeepsMatchIdsAndLoadsBack) {
    const int rr = newRR(1, 4, 2);
    addFixture(rr, 1, 3, 5, 6);
    ASSERT_TRUE(LinkRoundRobinMatch(90, 5, 6, rr, 1, 1));
    EXPECT_FALSE(IsOrderOfPlayEmpty(rr, 1));
    EXPECT_TRUE(IsOrderOfPlayEmpty(rr, 2));

    auto side = [](int id, int opp, int f, int a) {
        TMatches m;
        m.FPlayerId = id;
        m.FRound = 1;
        m.FResult = TMatchresult{opp, f, a, 0, 1};
        return m;
    };
    SaveOrderOfPlay({side(7, 8, 0, 0), side(5, 6, 3, 2)}, {side(8, 7, 0, 0), side(6, 5, 2, 3)}, 1, rr);
    EXPECT_EQ(fixtures(rr, 1), (QStringList{QStringLiteral("7-8:1"), QStringLiteral("5-6:2")}));
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("MatchId=90 AND Player=5 AND Won=1"), {}), 1);

    TRoundRobinMultiRules standings;
    TRoundRobinOOPRules oop;
    // The two objects are linked and the entrants added before the load, which gets nothing but
    // the order-of-play object.
    LinkRoundRobin(standings, oop);
    oop.RoundRobinId = rr;
    oop.Group = 1;
    for (int id : {5, 6, 7, 8}) standings.AddPlayer(QStringLiteral("P%1").arg(id), id, true);
    LoadOrderOfPlay(oop);
    ASSERT_EQ(oop.MatchCount(), 2);
    EXPECT_EQ(oop.LeftList()[1].Match.FPlayerId, 5);
    EXPECT_EQ(oop.LeftList()[1].Match.FMatchId, 90);
    EXPECT_EQ(oop.RightList()[1].Match.FResult.FLegsFor, 2);
}

TEST_F(RoundRobinRecordsTest, OrderOfPlayFindsEachPairingOfItsGroupAndRoundOnce) {
    const int rr = newRR(2, 8, 2);
    addFixture(rr, 1, 1, 5, 6, 1);
    ASSERT_TRUE(LinkRoundRobinMatch(90, 5, 6, rr, 1, 1));
    addFixture(rr, 1, 2, 5, 6, 2);
    addFixture(rr, 2, 1, 7, 8, 2);
    auto side = [](int id, int opp, int round) {
        TMatches m;
        m.FPlayerId = id;
        m.FRound = round;
        m.FResult = TMatchresult{opp, 0, 0, 0, round};
        return m;
    };
    // 5-6 of round 1 twice (the second write wins), 6-5 is another pairing,
    // 7-8 of round 2 is new in group 1 although group 2 has it; 5-6 of
    // round 2 is not in the list and keeps its line.
    SaveOrderOfPlay({side(5, 6, 1), side(6, 5, 1), side(5, 6, 1), side(7, 8, 2)},
                    {side(6, 5, 1), side(5, 6, 1), side(6, 5, 1), side(8, 7, 2)}, 1, rr);
    QStringList rows;
    KsmQuery q(db);
    // Sorting by ID within the group tells edited rows from new ones: an edited row keeps its
    // place, and inserted ones follow. COALESCE shows a fixture without a match as 0.
    q.run(QStringLiteral("SELECT Player, Opponent, Round, Line, COALESCE(MatchId, 0) FROM RoundRobinPoints "
                         "WHERE RRid=? ORDER BY Groupnum, ID"),
          {rr});
    while (q.next())
        rows << QStringLiteral("%1-%2 r%3 line %4 match %5")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toInt())
                    .arg(q.value(3).toInt())
                    .arg(q.value(4).toInt());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("5-6 r1 line 3 match 90"), QStringLiteral("5-6 r2 line 2 match 0"),
                                 QStringLiteral("6-5 r1 line 2 match 0"), QStringLiteral("7-8 r2 line 4 match 0"),
                                 QStringLiteral("7-8 r2 line 1 match 0")}));
}

TEST_F(RoundRobinRecordsTest, EditsDropWhatNoLongerFits) {
    // Single round: three groups of four, lines and cross rows everywhere.
    const int rr = newRR(3, 4, 1);
    for (int g = 1; g <= 3; ++g)
        for (int l = 1; l <= 4; ++l) {
            SaveGroupLine(g * 100 + l, l, g, rr);
            SaveGroupResult(rr, g * 100 + l, l, g, l % 4 + 1, 2, 1);
        }
    TRoundRobinData d = LoadRoundRobinRow(rr);
    d.Groups = 2;
    d.Players = 3;
    // The last three arguments are the groups, players and rounds from before the edit. The row in
    // d already holds the new values, so the old ones have to be passed along.
    UpdateRoundRobin(d, 3, 4, 1);
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=? AND Groupnum=3"), {rr}), 0);
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=? AND Groupnum=3"), {rr}), 0);
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=? AND Line>3"), {rr}), 0);
    // Two groups of three lines remain out of twelve.
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=?"), {rr}), 6);
    EXPECT_EQ(LoadRoundRobinRow(rr).Players, 3);

    // Multi-round: entrants 1..4 on lines 1..4, every pairing in the order
    // of play; going to three players keeps the fixtures among 1..3.
    const int mm = newRR(1, 4, 3);
    for (int l = 1; l <= 4; ++l) SaveGroupLine(l, l, 1, mm);
    int line = 0;
    for (int round = 1; round <= 3; ++round)
        for (int a = 1; a <= 4; ++a)
            for (int b = a + 1; b <= 4; ++b) addFixture(mm, 1, ++line, a, b, round);
    TRoundRobinData m = LoadRoundRobinRow(mm);
    m.Players = 3;
    m.Rounds = 2;
    UpdateRoundRobin(m, 1, 4, 3);
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=?"), {mm}), 6);  // 3 pairings x 2 rounds
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=? AND (Player=4 OR Opponent=4)"), {mm}), 0);
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=? AND Round=3"), {mm}), 0);
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=?"), {mm}), 3);
}

TEST_F(RoundRobinRecordsTest, DeletingAnEntrantTakesHisRowsInBothDirections) {
    const int rr = newRR(2, 4, 1);
    for (int l = 1; l <= 3; ++l) SaveGroupLine(l, l, 1, rr);
    SaveGroupLine(9, 1, 2, rr);
    SaveGroupLine(10, 2, 2, rr);
    // 1 v 2 and 2 v 3 and 1 v 3, each as two mirrored cross rows.
    const int pairs[][2] = {{1, 2}, {2, 3}, {1, 3}};
    // In group 1 entrant and line have the same number, so both come from p.
    for (const auto& p : pairs) {
        SaveGroupResult(rr, p[0], p[0], 1, p[1], 3, 1);
        SaveGroupResult(rr, p[1], p[1], 1, p[0], 1, 3);
    }
    SaveGroupResult(rr, 9, 1, 2, 2, 3, 0);
    SaveGroupResult(rr, 10, 2, 2, 1, 0, 3);  // group 2's line 2 is not entrant 2

    DeleteRoundRobinPlayer(rr, 2);
    EXPECT_EQ(countBound("RoundRobinLines", QStringLiteral("RRid=? AND Player=2"), {rr}), 0);
    // Of the six cross rows in group 1, the four of 1 v 2 and 2 v 3 go.
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=? AND Groupnum=1"), {rr}), 2);  // 1 v 3 stays
    EXPECT_EQ(countBound("RoundRobinPoints", QStringLiteral("RRid=? AND Groupnum=2"), {rr}), 2);
}

TEST_F(RoundRobinRecordsTest, GroupOrdersDealLinesAndDropTheRest) {
    const int rr = newRR(2, 4, 1);
    SaveGroupLine(1, 1, 1, rr);
    SaveGroupLine(3, 3, 1, rr);
    SaveGroupLine(4, 4, 1, rr);  // line 2 emptied by a delete
    SaveGroupLine(5, 1, 2, rr);
    SaveGroupOrders(rr, {{4, 1, 3}, {5}});
    QStringList g1;
    for (const TRRLine& l : LoadGroupLines(rr, 1)) g1 << QStringLiteral("%1:%2").arg(l.Line).arg(l.Player);
    EXPECT_EQ(g1, (QStringList{QStringLiteral("1:4"), QStringLiteral("2:1"), QStringLiteral("3:3")}));
    EXPECT_EQ(LoadGroupLines(rr, 2).size(), 1);
}

TEST_F(RoundRobinRecordsTest, EntrantNamesAndTypes) {
    SeedPlayer(db, "John", "Smith", {.Id = 1, .PlayerType = 2, .Suf = "Jr"});
    SeedPlayer(db, "Peter", "Jones", {.Id = 2, .PlayerType = 2, .Suf = QString("")});
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, DisplayName) VALUES "
                               "(7, 1, 2, 3, 'The Twins')"));
    // With 1 or 2 as the first argument the id is looked up as a pair, with 0 as a player. The
    // last argument picks the form: 1 gives the two players, 5 the display name alone. Smith's
    // suffix is left out of the pair's name but kept in his own.
    EXPECT_EQ(RoundRobinEntryName(1, 7, 1, 1), QStringLiteral("J.Smith/P.Jones"));
    EXPECT_EQ(RoundRobinEntryName(2, 7, 1, 2), QStringLiteral("J.Smith/P.Jones The Twins"));
    EXPECT_EQ(RoundRobinEntryName(1, 7, 1, 5), QStringLiteral("The Twins"));
    EXPECT_EQ(RoundRobinEntryName(0, 1, 1, 1), QStringLiteral("John Smith Jr"));
    EXPECT_EQ(RoundRobinEntryName(0, 0, 1, 1), QStringLiteral("NOT FOUND"));
    EXPECT_EQ(RoundRobinEntryName(0, 55, 1, 1), QStringLiteral("NOT FOUND"));
    // Starting at -1 shows that the call really sets kind, for a pair as well as for a single
    // player.
    int kind = -1;
    EXPECT_EQ(GetEntrantPlayerType(2, 7, kind), 3);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(GetEntrantPlayerType(0, 1, kind), 2);
    EXPECT_EQ(kind, 0);
    // A first argument that fits no kind of entrant gives type 0.
    EXPECT_EQ(GetEntrantPlayerType(9, 1, kind), 0);
}

} // namespace
