// The full statistics rebuild on small fixture databases.

#include "MatchStatsFixture.h"
#include "support/KsmRecordsRules.h"

#include "data/db/KsmNativeStatement.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/stats/drtPlayerDelete.h"
#include "data/stats/drtRebuildStats.h"
#include "support/KsmPlayedMatches.h"

#include <QFile>
#include <QSqlQuery>

namespace {

class RebuildTest : public MatchStatsTest {
protected:
    // A singles match of three legs: left wins 1 and 3, right wins 2.
    int singles(int a, int b) {
        const int m = addMatch();
        for (int leg = 1; leg <= 3; ++leg) {
            const bool leftWon = leg != 2;
            addLeg({.match = m, .leg = leg, .side = 0, .player = a, .visits = {100, 140, 81}, .won = leftWon,
                    .darts = leftWon ? 8 : 9, .highestOutshot = leg == 3 ? 81 : 40});
            addLeg({.match = m, .leg = leg, .side = 1, .player = b, .visits = {60, 180, 90}, .won = !leftWon,
                    .highestOutshot = leg >= 2 ? 90 : 0});
        }
        return m;
    }
    // Won legs of a match and their DartsOut rows with the match's date: "leg:count" per won leg.
    QStringList checkoutsPerWonLeg(int m) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT S.FLegNum, (SELECT COUNT(*) FROM DartsOut AS D WHERE D.MatchId = S.FMatchId "
                             "AND D.LegNum = S.FLegNum AND D.TheDate = (SELECT TheDate FROM Matchlog WHERE ID = "
                             "S.FMatchId)) AS N FROM SavedLegs AS S WHERE S.FMatchId = ? AND S.FPointsLeft = 0 "
                             "ORDER BY S.FLegNum"),
              {m});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out;
    }
    // "leg:time" of every checkout of a match, by leg.
    QStringList checkoutTimes(int m) {
        return rows(QStringLiteral("SELECT LegNum, TheDate FROM DartsOut WHERE MatchId = ? ORDER BY LegNum, ID"), {m},
                    QLatin1Char('|'));
    }
    // Makes SingleStats inserts fail for rows that match `when` (an SQL condition on NEW).
    void failStatsWhen(const QString& when) { failInsertsWhen("SingleStats", when); }
    // Makes inserts into `table` fail for rows that match `when`.
    void failInsertsWhen(const char* table, const QString& when) {
        ExecSql(db, QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 WHEN %2 BEGIN "
                                   "SELECT RAISE(ABORT, 'refused by test'); END")
                        .arg(QLatin1String(table), when));
    }
    // Every SavedLegs, SingleStats and DartsOut row of a match, all columns.
    QStringList rowsOfMatch(int m) {
        return rows(QStringLiteral("SELECT * FROM SavedLegs WHERE FMatchId = ? ORDER BY ID"), {m}, QLatin1Char('|')) +
               rows(QStringLiteral("SELECT * FROM SingleStats WHERE MatchId = ? ORDER BY ID"), {m}, QLatin1Char('|')) +
               rows(QStringLiteral("SELECT * FROM DartsOut WHERE MatchId = ? ORDER BY ID"), {m}, QLatin1Char('|'));
    }
    // From here on any insert, update or delete of a SavedLegs, SingleStats
    // or DartsOut row is refused, so a run that writes one fails.
    void refuseEveryWriteOfMatchRows() {
        for (const char* table : {"SavedLegs", "SingleStats", "DartsOut"})
            for (const char* what : {"INSERT", "UPDATE", "DELETE"})
                ExecSql(db, QStringLiteral("CREATE TRIGGER no_%1_%2 BEFORE %2 ON %1 BEGIN "
                                           "SELECT RAISE(ABORT, 'written'); END")
                                .arg(QLatin1String(table), QLatin1String(what)));
    }
    // Visit classes a recount would not give, as an older run may have left them.
    void staleClasses(int m) {
        ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FTons = 77, FTonPlus = 7, FMaximums = 3 WHERE FMatchId = ?"),
                {m});
    }
    void setTitle(int m, const QString& title) {
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET Title = ? WHERE ID = ?"), {title, m});
    }
    // A pairs match of two legs: the left pair wins the first, the right pair the second.
    int pairsMatch(int left, int right, const QString& date = QStringLiteral("2023-02-03 20:00:00")) {
        const int m = addMatch(1, 0, 0, date);
        for (int leg = 1; leg <= 2; ++leg) {
            addLeg({.match = m, .leg = leg, .side = 0, .player = left, .visits = {100, 60, 41}, .won = leg == 1,
                    .legsWon = 1, .matchType = 1});
            addLeg({.match = m, .leg = leg, .side = 1, .player = right, .visits = {180, 81}, .won = leg == 2,
                    .matchType = 1});
        }
        return m;
    }
};

TEST_F(RebuildTest, SinglesRowsAndCheckoutsComeFromTheLegs) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), 0, 1);
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int m = singles(a, b);
    addStats(m, a, -20, 5);     // driven negative by an undo
    addStats(77, b, 100, -3);   // another match's negative row
    addCheckout(m, 1, a, 81, 8);  // an old checkout, counted again below
    addCheckout(m, 1, a, 81, 8);

    addMatch(2, 8);  // a cricket match still moves the progress on
    QList<std::pair<int, int>> progress;
    QList<int> negativeRows;  // as each call found them
    EXPECT_TRUE(RebuildAllStats([&](int position, int total) {
                    progress.append({position, total});
                    negativeRows << count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE Deror < 0 OR Points < 0"));
                }).isEmpty());
    // Position 0 also before and between the ranges of the passes over
    // whole tables before the first match (a small file's tables are one
    // range each), each pass a few hundred milliseconds at a national
    // register's size: the first call comes before anything is read (the
    // rows driven negative are still there), the count once it is known;
    // and the last position again between the steps that store the run.
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {1, 2},
                                                    {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}));
    EXPECT_EQ(negativeRows.value(0), 2);
    EXPECT_EQ(negativeRows.value(1), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = 77")), 0);
    EXPECT_EQ(statsRow(m, a), QStringLiteral("points 963 darts 25 played 3 won 2 tons 3/3/0 best 81"));
    EXPECT_EQ(statsRow(m, b), QStringLiteral("points 990 darts 27 played 3 won 1 tons 0/0/3 best 90"));
    // Leg 1's checkout keeps the time it was stored with (its double is
    // gone); the legs without one take the match's date.
    EXPECT_EQ(checkoutTimes(m), (QStringList{QStringLiteral("1|2024-01-01 10:00:00"),
                                             QStringLiteral("2|2024-05-06 19:30:00"),
                                             QStringLiteral("3|2024-05-06 19:30:00")}));
    EXPECT_EQ(count(QStringLiteral("SELECT PlayerType FROM DartsOut WHERE PlayerId = ? AND LegNum = 3"), {a}), 1);
    // The running visit classes of the legs are recounted.
    EXPECT_EQ(count(QStringLiteral("SELECT FTonPlus FROM SavedLegs WHERE FMatchId = ? AND FLegNum = 2 AND "
                                   "FScoreside = 0"),
                    {m}),
              2);
}

TEST_F(RebuildTest, EveryWonLegOfPairsAndTeamMatchesHasOneCheckoutWithTheMatchDate) {
    const QList<int> p = addPlayers(QStringLiteral("P"), 4);
    const int left = addPair(p[0], p[1], QStringLiteral("Left"));
    const int right = addPair(p[2], p[3], QStringLiteral("Right"));
    const int pairs = addMatch(1, 0, 0, QStringLiteral("2023-02-03 20:00:00"));
    for (int leg = 1; leg <= 2; ++leg) {
        addLeg({.match = pairs, .leg = leg, .side = 0, .player = left, .visits = {100, 60, 41}, .won = leg == 1,
                .legsWon = 1, .matchType = 1});
        addLeg({.match = pairs, .leg = leg, .side = 1, .player = right, .visits = {180, 81}, .won = leg == 2,
                .matchType = 1});
    }
    const QList<int> l = addPlayers(QStringLiteral("L"), 4);
    const QList<int> r = addPlayers(QStringLiteral("R"), 4);
    const int le = addEntry(QStringLiteral("Lions"), l);
    const int re = addEntry(QStringLiteral("Tigers"), r);
    const int team = addMatch(2, 2, 0, QStringLiteral("2023-04-05 21:00:00"));
    for (int leg = 1; leg <= 3; ++leg) {
        addLeg({.match = team, .leg = leg, .side = 0, .player = le, .team = le, .visits = {100, 41},
                .won = leg != 2, .matchType = 2, .gameType = 2});
        addLeg({.match = team, .leg = leg, .side = 1, .player = re, .team = re, .visits = {140, 60},
                .won = leg == 2, .matchType = 2, .gameType = 2});
    }
    addStats(team, l[0], 141, 6, 1, 1);

    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(checkoutsPerWonLeg(pairs), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1")}));
    EXPECT_EQ(checkoutsPerWonLeg(team),
              (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1"), QStringLiteral("3:1")}));
    // Pairs: visits alternate within the pair; the checkout row carries the pair.
    EXPECT_EQ(statsRow(pairs, p[0]), QStringLiteral("points 282 darts 12 played 2 won 1 tons 2/0/0 best 41"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId = ? AND PlayerId = ?"),
                    {pairs, right}),
              1);
    // Team: the leg's player by the play order (game 1: left 1, right 2; game 2: left 2, right 1).
    EXPECT_EQ(count(QStringLiteral("SELECT PlayerId FROM DartsOut WHERE MatchId = ? AND LegNum = 2"), {team}), r[0]);
    EXPECT_EQ(statsRow(team, l[0]), QStringLiteral("points 141 darts 6 played 1 won 1 tons 0/0/0 best 41"));
}

TEST_F(RebuildTest, CountySidesCreditEachPlayerHisOwnRuns) {
    const struct {
        const char* order;  // the left side's player of each leg
        const char* rowA;
        const char* rowB;
    } cases[] = {
        {"AAABBB", "points 360 darts 18 played 3 won 3 tons 3/0/0 best 20",
         "points 540 darts 18 played 3 won 3 tons 0/3/0 best 40"},
        {"AAABBBAAA", "points 720 darts 36 played 6 won 6 tons 6/0/0 best 20",
         "points 540 darts 18 played 3 won 3 tons 0/3/0 best 40"},
    };
    for (const auto& c : cases) {
        // Players of their own in each case: the register holds no two alike.
        const QString n = QLatin1String(c.order);
        const int a = addPlayer(QStringLiteral("A"), n);
        const int b = addPlayer(QStringLiteral("B"), n);
        const int x = addPlayer(QStringLiteral("X"), n);
        const int m = addMatch(0, 3);
        const QString order = QLatin1String(c.order);
        for (int leg = 1; leg <= order.size(); ++leg) {
            const bool isA = order[leg - 1] == QLatin1Char('A');
            // A: a ton and a checkout of 20 each leg; B: a ton-plus and 40.
            addLeg({.match = m, .leg = leg, .side = 0, .player = isA ? a : b,
                    .visits = isA ? QList<int>{100, 20} : QList<int>{140, 40}, .won = true, .gameType = 3});
            addLeg({.match = m, .leg = leg, .side = 1, .player = x, .visits = {26}, .gameType = 3});
        }
        // A stale row of B is replaced, not added to.
        addStats(m, b, 5000, 500);
        EXPECT_TRUE(RebuildAllStats().isEmpty());
        EXPECT_EQ(statsRow(m, a), QLatin1String(c.rowA)) << c.order;
        EXPECT_EQ(statsRow(m, b), QLatin1String(c.rowB)) << c.order;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ?"), {m}), 3);
    }
}

TEST_F(RebuildTest, CelticCupCreditsEveryPlayerOnlyTheLegsHeThrew) {
    const QList<int> home = addPlayers(QStringLiteral("H"), 3);
    const QList<int> away = addPlayers(QStringLiteral("A"), 3);
    const int m = addMatch(0, 6);
    for (int leg = 1; leg <= 6; ++leg) {
        const int i = (leg - 1) / 2;
        addLeg({.match = m, .leg = leg, .side = 0, .player = home[i], .visits = {100 + i, 60}, .won = true,
                .gameType = 6});
        addLeg({.match = m, .leg = leg, .side = 1, .player = away[i], .visits = {45}, .gameType = 6});
    }
    addStats(m, home[1], 999, 99);  // stale, replaced by his own legs
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(statsRow(m, home[0]), QStringLiteral("points 320 darts 12 played 2 won 2 tons 2/0/0 best 60"));
    EXPECT_EQ(statsRow(m, home[1]), QStringLiteral("points 322 darts 12 played 2 won 2 tons 2/0/0 best 60"));
    EXPECT_EQ(statsRow(m, away[2]), QStringLiteral("points 90 darts 6 played 2 won 0 tons 0/0/0 best 0"));
}

TEST_F(RebuildTest, CricketAndUnknownMatchKindsAreSkipped) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    for (const auto& [matchType, gameType] : {std::pair{0, 8}, std::pair{3, 0}, std::pair{2, 0}}) {
        const int m = addMatch(matchType, gameType);
        addLeg({.match = m, .leg = 1, .side = 0, .player = a, .visits = {60}, .won = true, .gameType = gameType});
        addCheckout(m, 1, a, 60, 3, matchType);
        EXPECT_TRUE(RebuildAllStats().isEmpty());
        EXPECT_EQ(statsRow(m, a), QStringLiteral("none")) << matchType << "/" << gameType;
    }
    // A checkout of another kind (cricket logged as 3) is not a singles, pairs or team checkout.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchType = 3")), 1);
}

TEST_F(RebuildTest, SixNationsForWomenTakesTheThreeASideOrder) {
    const QList<int> home = addPlayers(QStringLiteral("H"), 5, 1);
    const QList<int> away = addPlayers(QStringLiteral("A"), 5, 1);
    const int he = addEntry(QStringLiteral("Home"), home, 1);
    const int ae = addEntry(QStringLiteral("Away"), away, 1);
    const int m = addMatch(2, 4, 1);
    // Three a side: 1v1, 2v2, 3v3, 2v1 (five a side would make leg 4 a 4v4).
    for (int leg = 1; leg <= 4; ++leg) {
        addLeg({.match = m, .leg = leg, .side = 0, .player = he, .team = he, .visits = {100, 61}, .won = true,
                .matchType = 2, .gameType = 4});
        addLeg({.match = m, .leg = leg, .side = 1, .player = ae, .team = ae, .visits = {45}, .matchType = 2,
                .gameType = 4});
    }
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(statsRow(m, home[1]), QStringLiteral("points 322 darts 12 played 2 won 2 tons 2/0/0 best 61"));
    EXPECT_EQ(statsRow(m, away[0]), QStringLiteral("points 90 darts 6 played 2 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(m, home[3]), QStringLiteral("none"));
    EXPECT_EQ(count(QStringLiteral("SELECT PlayerId FROM DartsOut WHERE MatchId = ? AND LegNum = 4"), {m}), home[1]);
}

TEST_F(RebuildTest, AnErrorThatStopsTheRunLeavesTheDatabaseAsBefore) {
    ksmtest::SkipRecordsRulesCheck("stale rows and a refusing trigger: the refused run must leave them as they were");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int first = singles(a, b);
    const int second = singles(a, b);
    addStats(first, a, -5, 3);
    addCheckout(first, 1, a, 81, 8);
    staleClasses(first);
    // The legs of a match no longer logged are recounted before any match:
    // a refusal there stops the run.
    addLeg({.match = 999, .leg = 1, .side = 0, .player = a, .visits = {180}, .won = true});
    staleClasses(999);
    staleClasses(second);
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_recount BEFORE UPDATE ON SavedLegs WHEN NEW.FMatchId = 999 "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    const QStringList before[] = {dump("SingleStats"), dump("DartsOut"), dump("SavedLegs")};

    EXPECT_THROW(RebuildAllStats(), DbError);
    EXPECT_EQ(dump("SingleStats"), before[0]);
    EXPECT_EQ(dump("DartsOut"), before[1]);
    EXPECT_EQ(dump("SavedLegs"), before[2]);
}

// Each match's savepoint copies the pages it changes: the run keeps those
// copies in memory (on file storage they were written to a temporary file
// at every match, more of them the larger the register) and leaves the
// connection's setting as it found it, after a run that throws too.
TEST_F(RebuildTest, TheRunKeepsItsSavepointCopiesInMemoryAndPutsTheSettingBack) {
    ksmtest::SkipRecordsRulesCheck("stale rows and a refusing trigger: the refused run must leave them as they were");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    singles(a, b);
    const int before = count(QStringLiteral("PRAGMA temp_store"));
    ASSERT_NE(before, 2);
    QList<int> during;
    EXPECT_TRUE(RebuildAllStats([&](int, int) { during << count(QStringLiteral("PRAGMA temp_store")); }).isEmpty());
    EXPECT_FALSE(during.isEmpty());
    EXPECT_EQ(during.count(2), during.size());
    EXPECT_EQ(count(QStringLiteral("PRAGMA temp_store")), before);

    addLeg({.match = 999, .leg = 1, .side = 0, .player = a, .visits = {180}, .won = true});
    staleClasses(999);
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_recount BEFORE UPDATE ON SavedLegs WHEN NEW.FMatchId = 999 "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    EXPECT_THROW(RebuildAllStats(), DbError);
    EXPECT_EQ(count(QStringLiteral("PRAGMA temp_store")), before);
}

// A match whose legs' visit classes cannot be written is left out as a
// whole, every row as it was; the others are rebuilt, their classes too.
TEST_F(RebuildTest, ARefusedRecountLeavesOnlyItsMatchAsItWas) {
    ksmtest::SkipRecordsRulesCheck("stale rows and a refusing trigger: the refused match must keep them");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int first = singles(a, b);
    const int second = singles(a, b);
    for (int m : {first, second}) {
        staleClasses(m);
        addStats(m, a, 77, 7, 1, 1);
    }
    const QStringList had = rowsOfMatch(second);
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_recount BEFORE UPDATE ON SavedLegs WHEN NEW.FMatchId = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                    .arg(second));
    const QList<TRebuildFailure> failed = RebuildAllStats();
    ExecSql(db, QStringLiteral("DROP TRIGGER fail_recount"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].MatchId, second);
    EXPECT_EQ(rowsOfMatch(second), had);
    EXPECT_EQ(statsRow(first, a), QStringLiteral("points 963 darts 25 played 3 won 2 tons 3/3/0 best 81"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FTons = 77"), {first}), 0);
}

// A team of four as the scorer stores it (its legs naming the team entries,
// every visit credited to the player of its game, the deciding leg's
// players stored with the match): the rebuild finds every row of it as it
// would write it, the deciding leg's checkout and its thrower's figures too.
TEST_F(RebuildTest, ATeamOfFourStoredByTheScorerKeepsEveryRow) {
    const KsmPlayedMatch m = PlayTeamOfFourMatch();
    ASSERT_EQ(m.Legs, 17);
    const QStringList stored = rowsOfMatch(m.MatchId);
    // The third Lion won the deciding leg (his fifth) with a checkout of 41.
    const int third = count(QStringLiteral("SELECT Player3 FROM FourPersTeam WHERE Display = 'Lions'"));
    EXPECT_EQ(count(QStringLiteral("SELECT PlayerId FROM DartsOut WHERE MatchId = ? AND LegNum = 17"), {m.MatchId}),
              third);
    EXPECT_EQ(statsRow(m.MatchId, third).section(QLatin1Char(' '), 4, 7), QStringLiteral("played 5 won 3"));
    refuseEveryWriteOfMatchRows();
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(rowsOfMatch(m.MatchId), stored);
}

// Pairs matches as the scorer stores them: every player of a pair is
// credited with each leg his pair won, whoever threw its visits. A set
// match (whose rows count the legs of the set under way) and a leg checked
// out with the first visit (the partner threw none) are found by the
// rebuild as it would write them.
TEST_F(RebuildTest, APairsMatchStoredByTheScorerKeepsEveryPlayersLegsWon) {
    const int carl = ksmtest::AddPlayer(QStringLiteral("Carl"), QStringLiteral("Cole"));
    const int dave = ksmtest::AddPlayer(QStringLiteral("Dave"), QStringLiteral("Dunn"));
    const int eve = ksmtest::AddPlayer(QStringLiteral("Eve"), QStringLiteral("Ellis"));
    const int fay = ksmtest::AddPlayer(QStringLiteral("Fay"), QStringLiteral("Ford"));
    const int left = ksmtest::AddPair(carl, dave, QStringLiteral("Cole/Dunn"));
    const int right = ksmtest::AddPair(eve, fay, QStringLiteral("Ellis/Ford"));
    const auto setup = [&](int gameType, int legs, int sets, int startScore) {
        TSetupValues s;
        s.FStartScore = startScore;
        s.FMatchType = mtDoubles;
        s.FGameType = gameType;
        s.FBestOfLegs = legs;
        s.FBestOfSets = sets;
        s.FSide1Id = left;
        s.FSide2Id = right;
        return s;
    };
    int sets = 0, oneVisit = 0;
    {
        // Set 1 Cole/Dunn 2-1, set 2 Ellis/Ford 2-0, set 3 Cole/Dunn 2-0: 4 legs to 3.
        KsmMatchPlay m(setup(gtSetMatch, 3, 3, 501));
        for (const bool leftWins : {true, false, true, false, false, true, true}) ASSERT_TRUE(m.PlayWonLeg(leftWins, 5));
        ASSERT_TRUE(m.MatchOver());
        sets = m.MatchId();
    }
    {
        // One leg from 101, checked out with the left pair's first visit.
        KsmMatchPlay m(setup(gtLegMatch, 1, 0, 101));
        ASSERT_TRUE(m.LeftOpens());
        ASSERT_TRUE(m.PlayLeg(KsmLegVisits{{101}, {}, 3}));
        ASSERT_TRUE(m.MatchOver());
        oneVisit = m.MatchId();
    }
    const auto won = [&](int match, int player) { return statsRow(match, player).section(QLatin1Char(' '), 6, 7); };
    EXPECT_EQ(won(sets, carl), QStringLiteral("won 4"));
    EXPECT_EQ(won(sets, dave), QStringLiteral("won 4"));
    EXPECT_EQ(won(sets, eve), QStringLiteral("won 3"));
    EXPECT_EQ(won(sets, fay), QStringLiteral("won 3"));
    EXPECT_EQ(won(oneVisit, carl), QStringLiteral("won 1"));
    EXPECT_EQ(won(oneVisit, dave), QStringLiteral("won 1"));
    const QStringList stored = rowsOfMatch(sets) + rowsOfMatch(oneVisit);
    refuseEveryWriteOfMatchRows();
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(rowsOfMatch(sets) + rowsOfMatch(oneVisit), stored);
}

// A pairs leg checked out in the pair's first visit: the partner threw no
// dart of it but won it with his pair, as the scorer credits him; the
// rebuild keeps his legs won.
TEST_F(RebuildTest, APairsPartnerWhoThrewNoVisitOfAWonLegKeepsItsWin) {
    const QList<int> p = addPlayers(QStringLiteral("P"), 4);
    TSetupValues s;
    s.FStartScore = 101;
    s.FMatchType = mtDoubles;
    s.FBestOfLegs = 1;
    s.FSide1Id = addPair(p[0], p[1], QStringLiteral("Left"));
    s.FSide2Id = addPair(p[2], p[3], QStringLiteral("Right"));
    KsmMatchPlay play(s);
    ASSERT_TRUE(play.PlayWonLeg(true, 1));
    ASSERT_TRUE(play.MatchOver());
    EXPECT_EQ(statsRow(play.MatchId(), p[1]).section(QLatin1Char(' '), 4, 7), QStringLiteral("played 1 won 1"));
    const QStringList stored = rowsOfMatch(play.MatchId());
    refuseEveryWriteOfMatchRows();
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(rowsOfMatch(play.MatchId()), stored);
}

// Team matches decided (best of legs) or left before every player of a
// line-up had his turn, as the scorer stores them: each leg credits its two
// players, so those who threw no leg have no statistics row, and the
// rebuild writes none for them either; every other row stays as stored.
TEST_F(RebuildTest, ATeamMatchOverBeforeEveryPlayerThrewKeepsEveryRow) {
    const struct {
        const char* what;
        int gameType, playerType, perSide, bestOf, legs, threw;  // threw: players a side with a leg
    } cases[] = {
        {"six nations, best of 3, won 2-0", gtSixNations, ptMen, 5, 3, 2, 2},
        {"six nations of three a side, best of 3, won 2-0", gtSixNations, ptWomen, 3, 3, 2, 2},
        {"six nations left after three legs", gtSixNations, ptMen, 5, 0, 3, 3},
        {"team of four, best of 3, won 2-0", gtTeam, ptMen, 4, 3, 2, 2},
        {"team of four left after two legs", gtTeam, ptMen, 4, 17, 2, 2},
    };
    QList<int> matches;
    QList<QStringList> stored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tag = QString::number(matches.size() + 1);
        TSetupValues setup;
        setup.FStartScore = 501;
        setup.FMatchType = mtTeam;
        setup.FGameType = c.gameType;
        setup.FPlayerType = c.playerType;
        setup.FBestOfLegs = c.bestOf;
        setup.FSide1Id = addEntry(QStringLiteral("Home ") + tag, addPlayers(QStringLiteral("H") + tag, c.perSide, c.playerType),
                                  c.playerType);
        setup.FSide2Id = addEntry(QStringLiteral("Away ") + tag, addPlayers(QStringLiteral("A") + tag, c.perSide, c.playerType),
                                  c.playerType);
        KsmMatchPlay play(setup);
        for (int leg = 0; leg < c.legs; ++leg) ASSERT_TRUE(play.PlayWonLeg(true, 4));
        EXPECT_EQ(play.MatchOver(), c.bestOf == 3);
        const int m = play.MatchId();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ?"), {m}), 2 * c.threw);
        matches << m;
        stored << rowsOfMatch(m);
    }
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    for (qsizetype i = 0; i < matches.size(); ++i)
        EXPECT_EQ(rowsOfMatch(matches[i]), stored[i]) << cases[i].what;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE LegsPlayed = 0")), 0);
}

// A rebuild that finds every row as it would write it writes none: the rows
// keep their ids, and a second run changes nothing.
TEST_F(RebuildTest, ASecondRunFindsEveryRowAsItWouldWriteIt) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int m = singles(a, b);
    const QList<int> p = addPlayers(QStringLiteral("P"), 4);
    const int pairs = pairsMatch(addPair(p[0], p[1], QStringLiteral("Left")), addPair(p[2], p[3], QStringLiteral("Right")));
    ASSERT_TRUE(RebuildAllStats().isEmpty());
    const QStringList first = rowsOfMatch(m) + rowsOfMatch(pairs);
    refuseEveryWriteOfMatchRows();
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(rowsOfMatch(m) + rowsOfMatch(pairs), first);
}

// The passes over whole tables before the first match run a range of rows
// at a time and tell the caller between them (its window is painted
// there): a pass over a national register's table held the program most of
// a second. Rows of every range are dealt with, the last range's too.
TEST_F(RebuildTest, ThePassesOverWholeTablesTellTheCallerBetweenTheirRanges) {
    ksmtest::SkipRecordsRulesCheck("legs of matches the log no longer holds stay, recounted");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    singles(a, b);
    // Rows far apart by id, each pass's first and last range.
    for (const int id : {1000, 150000}) {
        ExecSql(db, QStringLiteral("INSERT INTO SingleStats (ID, MatchId, PlayerId, Points, Deror) VALUES (?, 1, ?, -5, 3)"),
                {id, a});
        ExecSql(db, QStringLiteral("INSERT INTO DartsOut (ID, Outshot, Deror, PlayerId, MatchId, MatchType, LegNum) "
                                   "VALUES (?, 100, 9, ?, 999, 0, 1)"),
                {id, a});
    }
    for (const int m : {999, 9999}) {
        addLeg({.match = m, .leg = 1, .side = 0, .player = a, .visits = {180}, .won = true});
        staleClasses(m);
    }
    const QString negative = QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE Points < 0");
    const QString unlogged = QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId = 999");
    QList<int> negativeSeen, unloggedSeen;
    ASSERT_TRUE(RebuildAllStats([&](int position, int) {
                    if (position > 0) return;
                    negativeSeen << count(negative);
                    unloggedSeen << count(unlogged);
                }).isEmpty());
    // Told with one range done and the other not yet.
    EXPECT_TRUE(negativeSeen.contains(1)) << negativeSeen.size();
    EXPECT_TRUE(unloggedSeen.contains(1)) << unloggedSeen.size();
    EXPECT_EQ(count(negative), 0);
    EXPECT_EQ(count(unlogged), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FTons = 77")), 0);
}

// The run's pages are written into the file and synced before its commit,
// in steps the caller is told between; a run stopped there (a kill, a full
// disk) is still taken back whole through its journal.
TEST_F(RebuildTest, ARunStoppedAfterItsPagesAreWrittenOutIsTakenBackWhole) {
    ksmtest::SkipRecordsRulesCheck("the stale rows the stopped run leaves as they were");
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    for (int i = 0; i < 40; ++i) staleClasses(singles(a, b));
    const QStringList before[] = {dump("SingleStats"), dump("DartsOut"), dump("SavedLegs")};
    int told = 0;
    EXPECT_THROW(RebuildAllStats([&](int position, int matches) {
                     // Told with the last position before the last match, then between the
                     // steps that store the run: the fourth call follows the pages written out.
                     if (matches > 0 && position == matches && ++told == 4)
                         throw DbError(QStringLiteral("stopped by test"));
                 }),
                 DbError);
    EXPECT_EQ(told, 4);
    EXPECT_EQ(dump("SingleStats"), before[0]);
    EXPECT_EQ(dump("DartsOut"), before[1]);
    EXPECT_EQ(dump("SavedLegs"), before[2]);
}

// A run that journals more than the connection keeps of its journal (a
// damaged national file's journals hundreds of megabytes, whose cut held
// the program past half a second inside the commit): the spent journal is
// cut back after the commit in steps the caller is told between, and a
// kill at any of them leaves the run stored.
TEST_F(RebuildTest, ALongJournalIsCutBackAfterTheCommitWithTheCallerToldBetweenItsSteps) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    for (int i = 0; i < 4; ++i) staleClasses(singles(a, b));
    // Rows of many pages each (what follows the "@" of a grid text is no
    // score): the recount rewrites them whole.
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET GridText = GridText || '@' || hex(randomblob(30000))"));
    const QString file = db.databaseName();
    const QString journal = file + QStringLiteral("-journal");
    const qint64 limit = count(QStringLiteral("PRAGMA journal_size_limit"));
    ASSERT_EQ(limit, 1 << 20);
    constexpr qint64 kStep = 64 << 10;
    KsmJournalCut::SetStepBytes(kStep);
    QList<qint64> spent;  // the journal's length at each call once the run is committed
    QList<int> staleAfterKill;
    ASSERT_TRUE(RebuildAllStats([&](int position, int matches) {
                    if (position == 0 || position != matches) return;
                    QFile f(journal);
                    if (!f.open(QIODevice::ReadOnly) || f.read(28) != QByteArray(28, '\0')) return;
                    spent << f.size();
                    // Killed now: the file and its journal as they stand, opened again.
                    const QString copy = tempPath(QStringLiteral("killed%1.ksm").arg(spent.size()));
                    if (!QFile::copy(file, copy) || !QFile::copy(journal, copy + QStringLiteral("-journal"))) {
                        staleAfterKill << -1;
                        return;
                    }
                    {
                        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), copy);
                        other.setDatabaseName(copy);
                        QSqlQuery q(other);
                        staleAfterKill << (other.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FTons = 77")) && q.next()
                                               ? q.value(0).toInt()
                                               : -1);
                    }
                    QSqlDatabase::removeDatabase(copy);
                }).isEmpty());
    KsmJournalCut::SetStepBytes(KsmJournalCut::kStepBytes);
    ASSERT_GE(spent.size(), 4) << "the caller is told while the journal is cut";
    for (qsizetype i = 1; i < spent.size(); ++i) {
        EXPECT_LT(spent[i], spent[i - 1]);
        EXPECT_GE(spent[i], spent[i - 1] - kStep);
    }
    EXPECT_EQ(spent.last(), limit);
    EXPECT_EQ(staleAfterKill, QList<int>(spent.size(), 0));
    EXPECT_EQ(count(QStringLiteral("PRAGMA journal_size_limit")), limit);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FTons = 77")), 0);
}

// A match of any kind whose rows are refused is left with every row it had
// (its checkouts and statistics too) and named as the match log shows it;
// the matches before and after it are rebuilt.
TEST_F(RebuildTest, AMatchOfAnyKindThatFailsKeepsEveryRowAndIsNamedAsTheLogShowsIt) {
    ksmtest::SkipRecordsRulesCheck("stale rows and a refusing trigger: the refused match must keep them");
    const struct {
        const char* kind;
        int matchType;
        const char* refusedTable;
    } cases[] = {{"singles", 0, "SingleStats"}, {"county", 0, "SingleStats"}, {"pairs", 1, "DartsOut"},
                 {"team", 2, "DartsOut"},       {"nations", 2, "SingleStats"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const char* table : {"Matchlog", "SavedLegs", "SingleStats", "DartsOut"})
            ExecSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
        const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
        const int before = singles(a, b);
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET TheDate = '2024-05-01 10:00:00' WHERE ID = ?"), {before});
        const QString kind = QLatin1String(c.kind);
        int m = 0;
        int credited = 0;  // a player the match's rows name
        if (kind == QLatin1String("singles")) {
            m = singles(a, b);
            credited = a;
        } else if (kind == QLatin1String("county")) {
            m = addMatch(0, 3);
            for (int leg = 1; leg <= 2; ++leg) {
                addLeg({.match = m, .leg = leg, .side = 0, .player = a, .visits = {100, 20}, .won = true,
                        .gameType = 3});
                addLeg({.match = m, .leg = leg, .side = 1, .player = b, .visits = {26}, .gameType = 3});
            }
            credited = a;
        } else if (kind == QLatin1String("pairs")) {
            const QList<int> p = addPlayers(QStringLiteral("P"), 4);
            m = pairsMatch(addPair(p[0], p[1], QStringLiteral("Left")), addPair(p[2], p[3], QStringLiteral("Right")),
                           QStringLiteral("2024-05-06 19:30:00"));
            credited = p[0];
        } else if (kind == QLatin1String("team")) {
            const QList<int> l = addPlayers(QStringLiteral("L"), 4);
            const QList<int> r = addPlayers(QStringLiteral("R"), 4);
            const int le = addEntry(QStringLiteral("Lions"), l);
            const int re = addEntry(QStringLiteral("Tigers"), r);
            m = addMatch(2, 2);
            addLeg({.match = m, .leg = 1, .side = 0, .player = le, .team = le, .visits = {100, 41}, .won = true,
                    .matchType = 2, .gameType = 2});
            addLeg({.match = m, .leg = 1, .side = 1, .player = re, .team = re, .visits = {140}, .matchType = 2,
                    .gameType = 2});
            credited = l[0];
        } else {
            const QList<int> h = addPlayers(QStringLiteral("H"), 5);
            const QList<int> w = addPlayers(QStringLiteral("W"), 5);
            const int he = addEntry(QStringLiteral("Home"), h);
            const int we = addEntry(QStringLiteral("Away"), w);
            m = addMatch(2, 4);
            addLeg({.match = m, .leg = 1, .side = 0, .player = he, .team = he, .visits = {100, 61}, .won = true,
                    .matchType = 2, .gameType = 4});
            addLeg({.match = m, .leg = 1, .side = 1, .player = we, .team = we, .visits = {45}, .matchType = 2,
                    .gameType = 4});
            credited = h[0];
        }
        setTitle(m, QStringLiteral("Ann & Co v Bo & Co"));
        const int after = singles(a, b);
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET TheDate = '2024-06-01 10:00:00' WHERE ID = ?"), {after});
        // What the match had: figures, checkouts and visit classes of an earlier run.
        addStats(m, credited, 77, 7, 1, 1);
        staleClasses(m);
        for (int leg : {1, 2})
            addCheckout(m, leg, credited, 41, 6, c.matchType);
        const QStringList had = rowsOfMatch(m);
        failInsertsWhen(c.refusedTable, QStringLiteral("NEW.MatchId = %1").arg(m));

        prompts().clear();
        const QList<TRebuildFailure> failed = RebuildAllStats();
        ExecSql(db, QStringLiteral("DROP TRIGGER fail_%1").arg(QLatin1String(c.refusedTable)));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0].MatchId, m);
        EXPECT_EQ(failed[0].LogNumber, 2);  // newest first: the match after it is No 1
        EXPECT_EQ(failed[0].Title, QStringLiteral("Ann & Co v Bo & Co"));
        EXPECT_EQ(rowsOfMatch(m), had);
        // The run shows nothing: its command tells the user once, after it.
        EXPECT_TRUE(prompts().records().isEmpty()) << prompts().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(RebuildFailureText(failed),
                  QStringLiteral("Stats rebuilt, except the match No 2 of the match log, left as it was !\r\n\r\n"
                                 "No 2, Ann & Co v Bo & Co: The database refused the command. Details: refused by "
                                 "test"));
        for (int rebuilt : {before, after})
            EXPECT_EQ(statsRow(rebuilt, a), QStringLiteral("points 963 darts 25 played 3 won 2 tons 3/3/0 best 81"));
    }
    // More matches left out: each on a line of its own, its reason on one line.
    EXPECT_EQ(RebuildFailureText({{7, QStringLiteral("The disk is full."), 3, QStringLiteral("A v B")},
                                  {9, QStringLiteral("Locked.\n\nDetails: busy"), 5, QString()}}),
              QStringLiteral("Stats rebuilt, except the matches No 3, No 5 of the match log, left as they were !\r\n\r\n"
                             "No 3, A v B: The disk is full.\r\nNo 5: Locked. Details: busy"));
}

// A player deleted from the register takes his statistics and checkouts
// with him; a rebuild gives them back to nobody, and credits the others as
// before. A pair's checkouts carry the pair and stay.
TEST_F(RebuildTest, ADeletedPlayerGetsNoStatisticsOrCheckoutsBack) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    const int x = addPlayer(QStringLiteral("Cy"), QStringLiteral("Ray"));
    const int m = singles(a, b);
    const int county = addMatch(0, 3);
    for (int leg = 1; leg <= 4; ++leg) {
        // The left side fields Ann in legs 1 and 2, Cy in 3 and 4.
        addLeg({.match = county, .leg = leg, .side = 0, .player = leg <= 2 ? a : x,
                .visits = leg <= 2 ? QList<int>{100, 20} : QList<int>{140, 40}, .won = true, .gameType = 3});
        addLeg({.match = county, .leg = leg, .side = 1, .player = b, .visits = {26}, .gameType = 3});
    }
    const QList<int> p = addPlayers(QStringLiteral("P"), 4);
    const int left = addPair(p[0], p[1], QStringLiteral("Left"));
    const int pairs = pairsMatch(left, addPair(p[2], p[3], QStringLiteral("Right")));
    ASSERT_TRUE(RebuildAllStats().isEmpty());
    const QStringList othersBefore = {statsRow(m, b), statsRow(county, x), statsRow(county, b), statsRow(pairs, p[1])};

    TKsmUtil::DeletePlayer(a, db);
    DeletePairRow(db, left);  // a pair's player leaves the register only after his pair
    TKsmUtil::DeletePlayer(p[0], db);
    ASSERT_TRUE(RebuildAllStats().isEmpty());
    for (int gone : {a, p[0]}) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE PlayerId = ?"), {gone}), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId = ? AND MatchType <> 1"), {gone}),
                  0);
    }
    EXPECT_EQ((QStringList{statsRow(m, b), statsRow(county, x), statsRow(county, b), statsRow(pairs, p[1])}),
              othersBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId = ?"), {m}), 1);  // Bo's leg 2
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId = ?"), {county}), 2);  // Cy's
    // Both legs of the pairs match keep their checkouts, the left pair's too.
    EXPECT_EQ(checkoutsPerWonLeg(pairs), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1")}));
}

TEST_F(RebuildTest, TeamLegPlayerFollowsThePlayOrderAndTheDecidingLeg) {
    const QList<int> l = addPlayers(QStringLiteral("L"), 4);
    const QList<int> r = addPlayers(QStringLiteral("R"), 4);
    const int le = addEntry(QStringLiteral("Lions"), l);
    const int re = addEntry(QStringLiteral("Tigers"), r);
    const int m = addMatch(2, 2);
    addDecidingPlayers(m, l[3], r[0]);
    EXPECT_EQ(TeamLegPlayerId(5, le, m, 0), l[1]);   // game 5: 2 v 2
    EXPECT_EQ(TeamLegPlayerId(6, re, m, 1), r[3]);   // game 6: 1 v 4
    EXPECT_EQ(TeamLegPlayerId(17, le, m, 0), l[3]);
    EXPECT_EQ(TeamLegPlayerId(17, re, m, 1), r[0]);
    EXPECT_EQ(TeamLegPlayerId(1, 999, m, 0), 0);
}

} // namespace
