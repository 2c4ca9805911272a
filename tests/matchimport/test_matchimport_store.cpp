// The import of recorded matches from another competition database: the
// competitors found by name or created, the rows carried over with the new
// ids, the draw result, one unit of work per match, the source untouched.

#include "MatchImportFixture.h"
#include "support/KsmPrintTo.h"
#include "support/KsmIdentityCases.h"
#include "support/KsmRecordsRules.h"
#include "support/KsmSeeds.h"

#include "data/base/KsmNameKey.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Players.h"
#include "data/stats/drtRebuildStats.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace matchimport;

namespace {

TEST_F(MatchImportTest, SinglesReusesPlayersByNameCreatesOthersAndMapsEveryRow) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    // The doubles rows of both players.
    const QSqlDatabase sdb = SharedDb();
    for (const QString& name : {QStringLiteral("Ann Archer"), QStringLiteral("Bob Baker")})
        ExecSql(sdb, QStringLiteral("INSERT INTO Hits (MatchId, PlayerId, ThrowsOnDouble, Hits, Legnum) "
                                    "VALUES (?, ?, 4, 1, 1)"),
                {played.MatchId, PlayerIdByName(sdb, name)});
    SwitchToTarget();
    // Ann exists in another case with another team and her own entry
    // number; Bob is unknown.
    const int other = ksmtest::AddTeam(QStringLiteral("Others"));
    const int ann = ksmtest::AddPlayer(QStringLiteral("ANN"), QStringLiteral("archer"), other);
    ExecSql(target, QStringLiteral("UPDATE Players SET Name = 'ANN ARCHER', Entry = 7 WHERE ID = ?"), {ann});
    const int carl = ksmtest::AddPlayer(QStringLiteral("Carl"), QStringLiteral("Cole"));
    ExecSql(target, QStringLiteral("UPDATE Players SET Entry = 9 WHERE ID = ?"), {carl});

    const int newId = ImportMatch(src(), target, played.MatchId);
    ASSERT_GT(newId, 0);

    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players")), 3);
    EXPECT_EQ(PlayerIdByName(target, QStringLiteral("Ann Archer")), ann);
    const int bob = PlayerIdByName(target, QStringLiteral("Bob Baker"));
    ASSERT_GT(bob, 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT Entry FROM Players WHERE ID = ?"), {ann}), 7);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT Entry FROM Players WHERE ID = ?"), {bob}), 10);
    // Ann's team comes from the source.
    EXPECT_EQ(ScalarSql(target, QStringLiteral("SELECT t.Name FROM Players p JOIN Teams t ON t.ID = p.Team "
                                               "WHERE p.ID = ?"),
                        {ann})
                  .toString(),
              QStringLiteral("Archers"));

    EXPECT_EQ(ScalarSql(target, QStringLiteral("SELECT Title FROM Matchlog WHERE ID = ?"), {newId}).toString(),
              played.Title);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID = ?"), {newId}), 2);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT LegsetR FROM Matchlog WHERE ID = ?"), {newId}), 1);

    // Every row of the match comes over, with the new match and player ids.
    const QStringList tables{QStringLiteral("SingleStats"), QStringLiteral("DartsOut"), QStringLiteral("Hits")};
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const int rows = Count(src(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MatchId = ?").arg(table),
                               {played.MatchId});
        EXPECT_GT(rows, 0);
        EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MatchId = ?").arg(table), {newId}),
                  rows);
        EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MatchId = ? AND PlayerId NOT IN "
                                               "(?, ?)")
                                    .arg(table),
                        {newId, ann, bob}),
                  0);
    }
    const int legRows = Count(src(), QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ?"),
                              {played.MatchId});
    EXPECT_EQ(legRows, 2 * played.Legs);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPlayerId = ? "
                                           "AND FPlayerName = 'Ann Archer' AND FCountry = 'Archers'"),
                    {newId, ann}),
              played.Legs);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPlayerId = ?"),
                    {newId, bob}),
              played.Legs);
    EXPECT_EQ(ScalarSql(target, QStringLiteral("SELECT GROUP_CONCAT(GridText, '|') FROM (SELECT GridText FROM "
                                               "SavedLegs WHERE FMatchId = ? ORDER BY FLegNum, FScoreside)"),
                        {newId}),
              ScalarSql(src(), QStringLiteral("SELECT GROUP_CONCAT(GridText, '|') FROM (SELECT GridText FROM "
                                              "SavedLegs WHERE FMatchId = ? ORDER BY FLegNum, FScoreside)"),
                        {played.MatchId}));

    source.reset();
    EXPECT_EQ(ReadFileBytes(sourcePath), sourceBytes);
}

// A match's statistics, checkouts and doubles rows come over in the order
// stored, however many they are (more than one write stores at once), the
// rows of no competitor left behind and each value kept as stored.
TEST_F(MatchImportTest, EveryRowOfACompetitorComesOverInItsOrderHoweverManyTheyAre) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    const QSqlDatabase sdb = SharedDb();
    const int ann = PlayerIdByName(sdb, QStringLiteral("Ann Archer"));
    const int bob = PlayerIdByName(sdb, QStringLiteral("Bob Baker"));
    // The rows planted below are no legs' figures: the copy must carry them as they are.
    ksmtest::SkipRecordsRulesCheck("statistics and checkout rows of no leg, planted to be copied");
    // 40 more rows of each table: Ann's, Bob's, a stranger's and none's in
    // turn, with texts, a fraction and no values among them.
    for (int i = 0; i < 40; ++i) {
        const QVariant player = i % 4 == 0 ? QVariant(ann) : i % 4 == 1 ? QVariant(bob) : i % 4 == 2 ? QVariant(999)
                                                                                                    : QVariant();
        ExecSql(sdb, QStringLiteral("INSERT INTO DartsOut (MatchId, PlayerId, Outshot, Deror, TheDate, LegFormat, "
                                    "LegNum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {played.MatchId, player, 40 + i, i % 3 ? QVariant(i) : QVariant(), QStringLiteral("2026-12-%1 Zoë").arg(i),
                 i % 5 ? QVariant(1.5 * i) : QVariant(QStringLiteral("x")), i});
        ExecSql(sdb, QStringLiteral("INSERT INTO Hits (MatchId, PlayerId, ThrowsOnDouble, Hits, Legnum) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                {played.MatchId, player, i, i % 2, i});
        ExecSql(sdb, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, LegsPlayed) VALUES (?, ?, ?, ?)"),
                {played.MatchId, player, 100 + i, i});
    }
    SwitchToTarget();
    const int newId = ImportMatch(src(), target, played.MatchId);
    ASSERT_GT(newId, 0);
    const int newAnn = PlayerIdByName(target, QStringLiteral("Ann Archer"));
    const int newBob = PlayerIdByName(target, QStringLiteral("Bob Baker"));
    const struct {
        const char* table;
        const char* cells;
    } tables[] = {
        {"DartsOut", "quote(Outshot) || quote(Deror) || quote(TheDate) || quote(LegFormat) || quote(LegNum)"},
        {"Hits", "quote(ThrowsOnDouble) || quote(Hits) || quote(Legnum)"},
        {"SingleStats", "quote(Points) || quote(LegsPlayed) || quote(Tons)"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const QString rows = QStringLiteral("SELECT CASE PlayerId WHEN ? THEN 'Ann' WHEN ? THEN 'Bob' END || ':' || %1 "
                                            "FROM %2 WHERE MatchId = ? ORDER BY ID")
                                 .arg(QLatin1String(t.cells), QLatin1String(t.table));
        const QString competitors =
            QStringLiteral("SELECT CASE PlayerId WHEN ? THEN 'Ann' WHEN ? THEN 'Bob' END || ':' || %1 FROM %2 "
                           "WHERE MatchId = ? AND PlayerId IN (?, ?) ORDER BY ID")
                .arg(QLatin1String(t.cells), QLatin1String(t.table));
        const QStringList expected = Strings(src(), competitors, {ann, bob, played.MatchId, ann, bob});
        EXPECT_GE(expected.size(), 40 / 2);  // more than one write holds
        EXPECT_EQ(Strings(target, rows, {newAnn, newBob, newId}), expected);
    }
    // A row refused in the last write of a table's rows takes the whole
    // match back: nothing of it is stored by half.
    const struct {
        const char* table;
        const char* refused;  // Bob's row of the 38th added
    } refusals[] = {{"DartsOut", "NEW.Outshot = 77"}, {"Hits", "NEW.ThrowsOnDouble = 37"},
                    {"SingleStats", "NEW.Points = 137"}};
    const QString stored = QStringLiteral("SELECT (SELECT COUNT(*) FROM Matchlog) || '/' || (SELECT COUNT(*) FROM "
                                          "SavedLegs) || '/' || (SELECT COUNT(*) FROM DartsOut) || '/' || (SELECT "
                                          "COUNT(*) FROM Hits) || '/' || (SELECT COUNT(*) FROM SingleStats)");
    const QString before = ScalarSql(target, stored).toString();
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.table);
        ExecSql(target, QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT "
                                       "RAISE(ABORT, 'refused'); END")
                            .arg(QLatin1String(r.table), QLatin1String(r.refused)));
        const TMatchImportRun run = ImportMatches(src(), target, {played.MatchId});
        EXPECT_EQ(run.Imported, 0);
        ASSERT_EQ(run.Failures.size(), 1);
        EXPECT_TRUE(run.Failures[0].Error.contains(QStringLiteral("refused")));
        EXPECT_EQ(ScalarSql(target, stored).toString(), before);
        ExecSql(target, QStringLiteral("DROP TRIGGER Refuse"));
    }
}

// The legs come over last leg first and each leg's sides in their order,
// as the engine orders them, however the source's rows were stored: out of
// order, numbered by texts, fractions or none, two rows of one side of a
// leg, or more rows than one statement stores. A leg row refused takes its
// match back whole.
TEST_F(MatchImportTest, LegsComeOverLastLegFirstAndEachLegsSidesInOrderHoweverStored) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    const QSqlDatabase sdb = SharedDb();
    ksmtest::SkipRecordsRulesCheck("leg rows of no play, planted to be copied");
    struct TRow {
        QVariant Leg;
        int Side;
    };
    const struct {
        const char* what;
        QList<TRow> rows;  // in the order stored
    } cases[] = {
        {"stored out of order", {{1, 1}, {1, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 0}}},
        {"numbers of every kind",
         {{2, 0}, {2, 1}, {QStringLiteral("3"), 0}, {QStringLiteral("3"), 1}, {2.5, 0}, {QVariant(), 1}, {10, 0},
          {10, 1}}},
        {"one side twice", {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {1, 0}}},
        {"many legs", [] {
             QList<TRow> rows;  // 41 rows: legs 1 to 20, leg 7 once more
             for (int leg = 1; leg <= 20; ++leg)
                 rows << TRow{leg, 0} << TRow{leg, 1};
             rows.insert(5, TRow{7, 1});
             return rows;
         }()},
    };
    QStringList columns;  // the leg columns but the key
    const QSqlRecord record = sdb.record(QStringLiteral("SavedLegs"));
    for (int c = 0; c < record.count(); ++c)
        if (record.fieldName(c).compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0) columns << record.fieldName(c);
    const QString copied = columns.join(QStringLiteral(", "));
    QList<int> matches;
    for (const auto& c : cases) {
        ExecSql(sdb, QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, "
                                    "LegsetR, LegSetL) SELECT Title, TheDate, Matchtype, LegFormat, PlayerType, "
                                    "GameType, LegsetR, LegSetL FROM Matchlog WHERE ID = ?"),
                {played.MatchId});
        const int match = Count(sdb, QStringLiteral("SELECT MAX(ID) FROM Matchlog"));
        matches << match;
        int tag = 0;
        for (const TRow& r : c.rows) {
            // A copy of the played match's first row of the side.
            ExecSql(sdb, QStringLiteral("INSERT INTO SavedLegs (%1) SELECT %1 FROM SavedLegs WHERE FMatchId = ? AND "
                                        "FScoreside = ? ORDER BY ID LIMIT 1").arg(copied),
                    {played.MatchId, r.Side});
            ExecSql(sdb, QStringLiteral("UPDATE SavedLegs SET FMatchId = ?, FLegNum = ?, GridText = ? WHERE ID = "
                                        "(SELECT MAX(ID) FROM SavedLegs)"),
                    {match, r.Leg, QStringLiteral("row %1").arg(++tag)});
        }
    }
    SwitchToTarget();
    const TMatchImportRun run = ImportMatches(src(), target, matches);
    ASSERT_EQ(run.Imported, int(matches.size()));
    const int newAnn = PlayerIdByName(target, QStringLiteral("Ann Archer"));
    const int newBob = PlayerIdByName(target, QStringLiteral("Bob Baker"));
    const QString keys = QStringLiteral("SELECT quote(FLegNum) || '/' || FScoreside FROM SavedLegs WHERE FMatchId = ? ");
    const QString texts = QStringLiteral("SELECT GridText FROM SavedLegs WHERE FMatchId = ? ORDER BY GridText");
    const QList<int> newIds = Ints(target, QStringLiteral("SELECT ID FROM Matchlog ORDER BY ID"));
    ASSERT_EQ(newIds.size(), matches.size());
    for (int i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(Strings(target, keys + QStringLiteral("ORDER BY ID"), {newIds[i]}),
                  Strings(src(), keys + QStringLiteral("ORDER BY FLegNum DESC, FScoreSide"), {matches[i]}));
        EXPECT_EQ(Strings(target, texts, {newIds[i]}), Strings(src(), texts, {matches[i]}));
        // Every row names its competitor by the new ids.
        EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPlayerId = "
                                               "CASE FScoreside WHEN 0 THEN ? ELSE ? END"),
                        {newIds[i], newAnn, newBob}),
                  int(cases[i].rows.size()));
    }
    // The many legs' row stored last refused: none of that match stays.
    const QString stored = QStringLiteral("SELECT (SELECT COUNT(*) FROM Matchlog) || '/' || (SELECT COUNT(*) FROM SavedLegs)");
    const QString before = ScalarSql(target, stored).toString();
    ExecSql(target, QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON SavedLegs WHEN NEW.FLegNum = 1 AND "
                                   "NEW.FScoreside = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const TMatchImportRun refused = ImportMatches(src(), target, {matches.last()});
    EXPECT_EQ(refused.Imported, 0);
    ASSERT_EQ(refused.Failures.size(), 1);
    EXPECT_TRUE(refused.Failures[0].Error.contains(QStringLiteral("refused")));
    EXPECT_EQ(ScalarSql(target, stored).toString(), before);
}

TEST_F(MatchImportTest, TeamOfAnImportedPlayerWithAQuoteIsFoundOrCreated) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    ExecSql(SharedDb(), QStringLiteral("UPDATE Teams SET Name = ? WHERE Name IN ('Archers', 'Bakers')"),
            {QStringLiteral("O'Neill's")});
    SwitchToTarget();
    ASSERT_GT(ImportMatch(src(), target, played.MatchId), 0);
    // Created for the first player, found for the second.
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Teams WHERE UPPER(Name) = ?"),
                    {QStringLiteral("O'NEILL'S")}),
              1);
    const int team = Count(target, QStringLiteral("SELECT ID FROM Teams WHERE Name = ?"), {QStringLiteral("O'Neill's")});
    EXPECT_GT(team, 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players WHERE Team = ?"), {team}), 2);
}

TEST_F(MatchImportTest, AnOldSourceIsReadThroughItsUpgradedCopyAndStaysAsItWas) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    // An older file: statistics rows without player and match type, legs
    // without their team column.
    const QSqlDatabase sdb = SharedDb();
    // The program never works on such a file without upgrading it first.
    ksmtest::SkipRecordsRulesCheck("an older file's tables, without the columns a rebuild writes");
    ExecSql(sdb, QStringLiteral("ALTER TABLE SingleStats DROP COLUMN MatchType"));
    ExecSql(sdb, QStringLiteral("ALTER TABLE SingleStats DROP COLUMN PlayerType"));
    ExecSql(sdb, QStringLiteral("ALTER TABLE SavedLegs DROP COLUMN FTeamId"));
    SwitchToTarget();
    const int newId = ImportMatch(src(), target, played.MatchId);
    ASSERT_GT(newId, 0);
    EXPECT_GT(Count(target, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ?"), {newId}), 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ?"), {newId}),
              2 * played.Legs);
    source.reset();
    EXPECT_EQ(ReadFileBytes(sourcePath), sourceBytes);
}

TEST_F(MatchImportTest, DrawResultGoesToTheLowestOpenMatchOfOneTournamentAndItsWinnerMovesOn) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    SwitchToTarget();
    const int ann = ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int bob = ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const int carl = ksmtest::AddPlayer(QStringLiteral("Carl"), QStringLiteral("Cole"));
    const int dave = ksmtest::AddPlayer(QStringLiteral("Dave"), QStringLiteral("Dunn"));
    // Two draws of 8, every match best of 3 legs.
    for (int t : {1, 2}) {
        ExecSql(target, QStringLiteral("INSERT INTO Tournament (ID, Name, DrawType) VALUES (?, 'Cup', 0)"), {t});
        ExecSql(target, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, Startfrom, "
                                       "BestOfLegs, BestOfSets) VALUES (?, 1, 7, 501, 3, 0)"),
                {t});
    }
    const auto draw = [&](int tournament, int matchNum, bool upper, int player, int matchId, int legs) {
        ExecSql(target, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, MatchId, "
                                       "LegsWon) VALUES (?, ?, ?, ?, ?, ?)"),
                {tournament, matchNum, upper ? 1 : 0, player, matchId, legs});
    };
    // Tournament 2: Ann and Bob both open, but not in one match.
    draw(2, 0, true, ann, 0, 0);
    draw(2, 0, false, carl, 0, 0);
    draw(2, 1, true, bob, 0, 0);
    draw(2, 1, false, dave, 0, 0);
    // Tournament 1: Ann and Bob won their quarter-finals and meet in the first semi-final.
    draw(1, 0, true, ann, 55, 2);
    draw(1, 0, false, carl, 55, 0);
    draw(1, 1, true, bob, 56, 2);
    draw(1, 1, false, dave, 56, 1);
    draw(1, 4, true, ann, 0, 0);
    draw(1, 4, false, bob, 0, 0);

    const int newId = ImportMatch(src(), target, played.MatchId);
    ASSERT_GT(newId, 0);
    const QString rows = QStringLiteral(
        "SELECT TournamentId || ':' || MatchNum || ':' || Playerpos || ':' || PlayerId || ':' || LegsWon || ':' || "
        "MatchId FROM Draw ORDER BY TournamentId, MatchNum, Playerpos DESC");
    const auto row = [](int t, int m, bool upper, int player, int legs, int matchId) {
        return QStringLiteral("%1:%2:%3:%4:%5:%6").arg(t).arg(m).arg(upper ? 1 : 0).arg(player).arg(legs).arg(matchId);
    };
    // Ann won 2-1: the semi-final is stored under the imported match and she
    // stands in the final; the other draw is as it was.
    EXPECT_EQ(Strings(target, rows),
              (QStringList{row(1, 0, true, ann, 2, 55), row(1, 0, false, carl, 0, 55), row(1, 1, true, bob, 2, 56),
                           row(1, 1, false, dave, 1, 56), row(1, 4, true, ann, 2, newId),
                           row(1, 4, false, bob, 1, newId), row(1, 6, true, ann, 0, 0), row(2, 0, true, ann, 0, 0),
                           row(2, 0, false, carl, 0, 0), row(2, 1, true, bob, 0, 0), row(2, 1, false, dave, 0, 0)}));
}

// In a run, each match whose two entrants share an open draw box goes into
// it, though the matches before it met no draw of theirs or filled a box of
// the same entrants: the second of Ann's two wins over Bob takes the other
// tournament's box, the pairs match none.
TEST_F(MatchImportTest, EachMatchOfARunFindsTheOpenBoxOfItsEntrants) {
    const KsmPlayedMatch pairs = PlayPairsMatch();
    const KsmPlayedMatch legs = PlaySinglesLegMatch();
    const KsmPlayedMatch sets = PlaySinglesSetMatch();
    SwitchToTarget();
    // Ann and Bob hold other numbers than the two pairs will.
    ksmtest::AddPlayer(QStringLiteral("Yan"), QStringLiteral("Young"));
    ksmtest::AddPlayer(QStringLiteral("Zoe"), QStringLiteral("Zane"));
    const int ann = ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int bob = ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    for (int t : {1, 2}) {
        ExecSql(target, QStringLiteral("INSERT INTO Tournament (ID, Name, DrawType) VALUES (?, 'Cup', 0)"), {t});
        ExecSql(target, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, Startfrom, "
                                       "BestOfLegs, BestOfSets) VALUES (?, 1, 7, 501, 3, 0)"),
                {t});
        // Ann and Bob meet in the first quarter-final of each.
        for (const auto& [upper, player] : {std::pair{1, ann}, std::pair{0, bob}})
            ExecSql(target, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, MatchId, "
                                           "LegsWon) VALUES (?, 0, ?, ?, 0, 0)"),
                    {t, upper, player});
    }
    const TMatchImportRun run = ImportMatches(src(), target, {pairs.MatchId, legs.MatchId, sets.MatchId});
    ASSERT_EQ(run.Imported, 3);
    EXPECT_TRUE(run.NotLinked.isEmpty());
    const QList<int> ids = Ints(target, QStringLiteral("SELECT ID FROM Matchlog ORDER BY ID"));
    ASSERT_EQ(ids.size(), 3);
    const QString boxOf = QStringLiteral(
        "SELECT group_concat(TournamentId || ':' || MatchNum || ':' || PlayerId || ':' || LegsWon, ' ') FROM "
        "(SELECT * FROM Draw WHERE MatchId = ? ORDER BY TournamentId, MatchNum, Playerpos DESC)");
    const auto box = [](int t, int ann, int bob, int annLegs, int bobLegs) {
        return QStringLiteral("%1:0:%2:%3 %1:0:%4:%5").arg(t).arg(ann).arg(annLegs).arg(bob).arg(bobLegs);
    };
    EXPECT_TRUE(Strings(target, boxOf, {ids[0]}).value(0).isEmpty());
    const QStringList first = Strings(target, boxOf, {ids[1]});
    const QStringList second = Strings(target, boxOf, {ids[2]});
    // The lowest box first: the first tournament's takes the first match.
    EXPECT_EQ(first.value(0), box(1, ann, bob, legs.LeftWon, legs.RightWon));
    EXPECT_EQ(second.value(0), box(2, ann, bob, sets.LeftWon, sets.RightWon));
}

TEST_F(MatchImportTest, PairsMatchReusesAPairInEitherOrderAndMapsPairIds) {
    const KsmPlayedMatch played = PlayPairsMatch();
    SwitchToTarget();
    const int carl = ksmtest::AddPlayer(QStringLiteral("Carl"), QStringLiteral("Cole"));
    const int dave = ksmtest::AddPlayer(QStringLiteral("Dave"), QStringLiteral("Dunn"));
    const int existing = ksmtest::AddPair(dave, carl, QStringLiteral("Dunn/Cole"));

    const int newId = ImportMatch(src(), target, played.MatchId);
    ASSERT_GT(newId, 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Pairs")), 2);
    const int other = Count(target, QStringLiteral("SELECT ID FROM Pairs WHERE ID <> ?"), {existing});
    EXPECT_EQ(Ints(target, QStringLiteral("SELECT DISTINCT PlayerId FROM DartsOut WHERE MatchId = ? ORDER BY "
                                          "PlayerId"),
                   {newId}),
              (QList<int>{existing, other}));
    EXPECT_EQ(Ints(target, QStringLiteral("SELECT DISTINCT FPlayerId FROM SavedLegs WHERE FMatchId = ? ORDER BY "
                                          "FPlayerId"),
                   {newId}),
              (QList<int>{existing, other}));
    const int eve = PlayerIdByName(target, QStringLiteral("Eve Ellis"));
    const int fay = PlayerIdByName(target, QStringLiteral("Fay Ford"));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ? AND PlayerId NOT IN "
                                           "(?, ?, ?, ?)"),
                    {newId, carl, dave, eve, fay}),
              0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ?"), {newId}),
              Count(src(), QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ?"), {played.MatchId}));
}

// A pair this database holds in the other order than the file the match
// comes from: the import reuses it, and each player keeps his own visits
// there and on a full rebuild after it, which changes none of the match's
// rows. Olsen opens every leg of his pair in the file, where he is its
// first player; here Nilsson is.
TEST_F(MatchImportTest, APairReusedInTheOtherOrderKeepsEachPlayersFiguresThroughARebuild) {
    const int olsen = ksmtest::AddPlayer(QStringLiteral("Ola"), QStringLiteral("Olsen"));
    const int nilsson = ksmtest::AddPlayer(QStringLiteral("Nils"), QStringLiteral("Nilsson"));
    const int left = ksmtest::AddPair(olsen, nilsson, QStringLiteral("Olsen/Nilsson"));
    const int right = ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Aas")),
                                       ksmtest::AddPlayer(QStringLiteral("Bo"), QStringLiteral("Berg")),
                                       QStringLiteral("Aas/Berg"));
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FMatchType = mtDoubles;
    setup.FGameType = gtLegMatch;
    setup.FBestOfLegs = 3;
    setup.FSide1Id = left;
    setup.FSide2Id = right;
    int played = 0;
    {
        KsmMatchPlay m(setup);
        played = m.MatchId();
        // Olsen 100, 140, 100 and Nilsson 60, 45, 56 (his checkout); then
        // Olsen 180, 100, 40 (his checkout, 2 darts) and Nilsson 81, 100.
        ASSERT_TRUE(m.PlayLeg({{100, 60, 140, 45, 100, 56}, {26, 26, 26, 26, 26}, 3}));
        ASSERT_TRUE(m.PlayLeg({{180, 81, 100, 100, 40}, {26, 26, 26, 26, 26}, 2}));
        ASSERT_TRUE(m.MatchOver());
    }
    const QString figures = QStringLiteral(
        "SELECT P.Name || ': ' || S.Points || '/' || S.Deror || ' won ' || S.LegsWon || ' tons ' || S.Tons || '/' || "
        "S.TonPlus || '/' || S.Maxs || ' best ' || S.BestShot FROM SingleStats S JOIN Players P ON P.ID = S.PlayerId "
        "WHERE S.MatchId = ? AND P.Name IN ('Ola Olsen', 'Nils Nilsson') ORDER BY P.Name");
    const QString expected = QStringLiteral("Nils Nilsson: 342/15 won 2 tons 1/0/0 best 56\n"
                                            "Ola Olsen: 660/17 won 2 tons 3/1/1 best 40");
    ASSERT_EQ(Strings(SharedDb(), figures, {played}).join(QLatin1Char('\n')), expected);
    SwitchToTarget();
    const int nilssonHere = ksmtest::AddPlayer(QStringLiteral("Nils"), QStringLiteral("Nilsson"));
    const int olsenHere = ksmtest::AddPlayer(QStringLiteral("Ola"), QStringLiteral("Olsen"));
    const int pairHere = ksmtest::AddPair(nilssonHere, olsenHere, QStringLiteral("Nilsson/Olsen"));
    const int newId = ImportMatch(src(), target, played);
    ASSERT_GT(newId, 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPlayerId = ?"),
                    {newId, pairHere}),
              2);
    EXPECT_EQ(Strings(target, figures, {newId}).join(QLatin1Char('\n')), expected);
    const auto matchRows = [&] {
        QStringList all;
        for (const char* sql : {"SELECT * FROM SavedLegs WHERE FMatchId = ? ORDER BY ID",
                                "SELECT * FROM SingleStats WHERE MatchId = ? ORDER BY PlayerId",
                                "SELECT Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchType, LegNum "
                                "FROM DartsOut WHERE MatchId = ? ORDER BY LegNum"}) {
            KsmQuery q(target);
            q.run(QLatin1String(sql), {newId});
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.raw().record().count(); ++c) cells << q.value(c).toString();
                all << cells.join(QLatin1Char('|'));
            }
        }
        return all;
    };
    const QStringList imported = matchRows();
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(matchRows(), imported);
    EXPECT_EQ(Strings(target, figures, {newId}).join(QLatin1Char('\n')), expected);
}

// A six-nations match decided before the last players of the line-ups had
// their turn. A team match comes over as its legs, under the names stored
// in them: its players are not brought over, so it carries no statistics
// or checkouts of theirs, and a full rebuild writes none for it either
// (neither rows of zeros for the players who threw no leg).
TEST_F(MatchImportTest, ASixNationsMatchOverBeforeEveryPlayerThrewComesOverAsARebuildLeavesIt) {
    const auto lineUp = [](const QString& who) {
        QList<int> players;
        for (int i = 1; i <= 5; ++i) players << ksmtest::AddPlayer(who, QString::number(i));
        return ksmtest::AddTeamEntry(who, players);
    };
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FMatchType = mtTeam;
    setup.FGameType = gtSixNations;
    setup.FPlayerType = ptMen;
    setup.FBestOfLegs = 3;
    setup.FSide1Id = lineUp(QStringLiteral("Scotland"));
    setup.FSide2Id = lineUp(QStringLiteral("Ireland"));
    int played = 0;
    {
        KsmMatchPlay m(setup);
        played = m.MatchId();
        ASSERT_TRUE(m.PlayWonLeg(true, 4));
        ASSERT_TRUE(m.PlayWonLeg(true, 5));
        ASSERT_TRUE(m.MatchOver());
    }
    ASSERT_EQ(Count(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ?"), {played}), 4)
        << "the two players a side who threw";
    SwitchToTarget();
    const int newId = ImportMatch(src(), target, played);
    ASSERT_GT(newId, 0);
    const auto matchRows = [&] {
        QStringList all;
        for (const char* sql : {"SELECT * FROM SavedLegs WHERE FMatchId = ? ORDER BY ID",
                                "SELECT * FROM SingleStats WHERE MatchId = ? ORDER BY ID",
                                "SELECT * FROM DartsOut WHERE MatchId = ? ORDER BY ID"}) {
            KsmQuery q(target);
            q.run(QLatin1String(sql), {newId});
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.raw().record().count(); ++c) cells << q.value(c).toString();
                all << cells.join(QLatin1Char('|'));
            }
        }
        return all;
    };
    const QStringList imported = matchRows();
    EXPECT_EQ(imported.size(), 4) << "the four rows of the two legs, no statistics or checkouts";
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(matchRows(), imported);
}

TEST_F(MatchImportTest, CountyMatchCreatesTwoEntriesAndMapsItsPlayers) {
    const KsmPlayedMatch played = PlayCountyMatch();
    SwitchToTarget();
    const int newId = ImportMatch(src(), target, played.MatchId);
    ASSERT_GT(newId, 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM CountyTeam")), 2);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players")), 6);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND (FPlayerId NOT IN "
                                           "(SELECT ID FROM Players) OR FTeamId NOT IN (SELECT ID FROM CountyTeam))"),
                    {newId}),
              0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ?"), {newId}),
              Count(src(), QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ?"), {played.MatchId}));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId = ? AND PlayerId NOT IN "
                                           "(SELECT ID FROM Players)"),
                    {newId}),
              0);
    // A second import makes two more entries.
    ASSERT_GT(ImportMatch(src(), target, played.MatchId), 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM CountyTeam")), 4);
}

TEST_F(MatchImportTest, OneBadMatchAmongGoodOnesIsTakenBackAloneAndNamed) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesSetMatch();
    const KsmPlayedMatch third = PlayPairsMatch();
    SwitchToTarget();
    // Set legs cannot be stored: the second match fails half way, after its
    // Matchlog row and its players were written.
    ExecSql(target, QStringLiteral("CREATE TRIGGER NoSets BEFORE INSERT ON SavedLegs WHEN NEW.FIsSetActive <> 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'no sets'); END"));
    QList<int> tried;
    const TMatchImportRun run = ImportMatches(src(), target, {first.MatchId, second.MatchId, third.MatchId},
                                              [&](int id) { tried << id; });
    EXPECT_EQ(run.Imported, 2);
    EXPECT_EQ(run.ImportedIds, (QList<int>{first.MatchId, third.MatchId}));
    ASSERT_EQ(run.Failures.size(), 1);
    EXPECT_EQ(run.Failures[0].SourceMatchId, second.MatchId);
    EXPECT_TRUE(run.Failures[0].Error.contains(QStringLiteral("no sets"))) << run.Failures[0].Error.toStdString();
    EXPECT_EQ(tried, (QList<int>{first.MatchId, second.MatchId, third.MatchId}));
    // The matches on either side of it are stored whole, nothing of it.
    QStringList titles;
    KsmQuery q(target);
    q.run(QStringLiteral("SELECT Title FROM Matchlog ORDER BY ID"));
    while (q.next())
        titles << q.asString(QStringLiteral("Title"));
    EXPECT_EQ(titles, (QStringList{first.Title, third.Title}));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2 * (first.Legs + third.Legs));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId NOT IN "
                                           "(SELECT ID FROM Matchlog)")),
              0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId NOT IN "
                                           "(SELECT ID FROM Matchlog)")),
              0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players")),
              Count(target, QStringLiteral("SELECT COUNT(DISTINCT PlayerId) FROM SingleStats")));
    EXPECT_EQ(ImportFailedText(run.Failures, [&](int id) { return id == second.MatchId ? second.Title : QString(); },
                               run.Imported),
              QStringLiteral("Import of \"%1\" failed: %2\n2 matches imported.")
                  .arg(second.Title, run.Failures[0].Error));
}

// A run of matches finds its players by name as a single import does: case
// aside, accents counting (the player found takes the names of the file);
// a name no stored player has is added once.
TEST_F(MatchImportTest, ARunFindsPlayersByNameCaseAsideAccentsCounting) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesSetMatch();
    SwitchToTarget();
    const int ann = ksmtest::AddPlayer(QStringLiteral("ANN"), QStringLiteral("archer"));
    ExecSql(target, QStringLiteral("UPDATE Players SET Name = 'ANN ARCHER' WHERE ID = ?"), {ann});
    const int baeker = ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Bäker"));
    const TMatchImportRun run = ImportMatches(src(), target, {first.MatchId, second.MatchId});
    ASSERT_EQ(run.Imported, 2);
    EXPECT_EQ(Ints(target, QStringLiteral("SELECT DISTINCT FPlayerId FROM SavedLegs WHERE FScoreside = 0")),
              QList<int>{ann});
    const QList<int> right = Ints(target, QStringLiteral("SELECT DISTINCT FPlayerId FROM SavedLegs WHERE FScoreside = 1"));
    ASSERT_EQ(right.size(), 1);
    EXPECT_NE(right[0], baeker);
    EXPECT_EQ(Strings(target, QStringLiteral("SELECT Name FROM Players ORDER BY ID")),
              (QStringList{QStringLiteral("Ann Archer"), QStringLiteral("Bob Bäker"), QStringLiteral("Bob Baker")}));
}

// A register whose names another program changed after the program wrote
// them: the run finds the player who now bears a name (the other
// program's rename took the key of his old name away, and his new row has
// none), never a player by the key of a name he no longer has.
TEST_F(MatchImportTest, ARunFindsPlayersAsTheirNamesReadAfterAnotherProgramChangedThem) {
    const KsmPlayedMatch match = PlaySinglesLegMatch();
    SwitchToTarget();
    CreateReadIndexes(target);
    const auto stored = [&](const QString& first, const QString& last) {
        TKsmPlayer p;
        p.SetConnection(target);
        p.FFirstName = first;
        p.FLastName = last;
        EXPECT_TRUE(p.Save(false));
        return p.FId;
    };
    const int ann = stored(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int renamed = stored(QStringLiteral("Bob"), QStringLiteral("Baker"));
    ExecSql(target, QStringLiteral("UPDATE Players SET Name = 'Rob Baker', FirstName = 'Rob' WHERE ID = ?"), {renamed});
    const int bob = ksmtest::AddPlayer(QStringLiteral("BOB"), QStringLiteral("BAKER"));
    ASSERT_EQ(ImportMatches(src(), target, {match.MatchId}).Imported, 1);
    EXPECT_EQ(Ints(target, QStringLiteral("SELECT DISTINCT FPlayerId FROM SavedLegs ORDER BY FScoreside")),
              (QList<int>{ann, bob}));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players")), 3);
    EXPECT_EQ(Strings(target, QStringLiteral("SELECT Name FROM Players WHERE ID = ?"), {renamed}),
              QStringList{QStringLiteral("Rob Baker")});
}

// A match taken back takes back the players, teams and entry numbers it
// added: a later match that names them adds them again, whole.
TEST_F(MatchImportTest, AMatchTakenBackLeavesNothingTheMatchesAfterItFind) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesSetMatch();
    SwitchToTarget();
    ExecSql(target, QStringLiteral("CREATE TRIGGER NoSets BEFORE INSERT ON SavedLegs WHEN NEW.FIsSetActive <> 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'no sets'); END"));
    const TMatchImportRun run = ImportMatches(src(), target, {second.MatchId, first.MatchId});
    EXPECT_EQ(run.ImportedIds, QList<int>{first.MatchId});
    EXPECT_EQ(Strings(target, QStringLiteral("SELECT p.Name || '|' || p.Entry || '|' || t.Name FROM Players p "
                                             "JOIN Teams t ON t.ID = p.Team ORDER BY p.ID")),
              (QStringList{QStringLiteral("Ann Archer|1|Archers"), QStringLiteral("Bob Baker|2|Bakers")}));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name IN ('Archers', 'Bakers')")), 2);
}

// A player or team row refused while a match stores its competitors takes
// that match back alone, with the rows it had added before (its log row,
// the other player and his team); the next match adds them again, whole.
TEST_F(MatchImportTest, ARefusedPlayerOrTeamRowTakesItsMatchBackAlone) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesSetMatch();
    ExecSql(SharedDb(), QStringLiteral("UPDATE Matchlog SET Title = 'Refused' WHERE ID = ?"), {second.MatchId});
    SwitchToTarget();
    const struct {
        const char* table;
        const char* refused;
    } refusals[] = {{"Players", "NEW.Name = 'Bob Baker'"}, {"Teams", "NEW.Name = 'Bakers'"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.table);
        for (const char* table : {"Matchlog", "SavedLegs", "SingleStats", "DartsOut", "Hits", "Players", "Teams"})
            ExecSql(target, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Only while the second match is stored: its log row is written first.
        ExecSql(target, QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON %1 WHEN %2 AND (SELECT Title FROM "
                                       "Matchlog ORDER BY ID DESC LIMIT 1) = 'Refused' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(QLatin1String(r.table), QLatin1String(r.refused)));
        const TMatchImportRun run = ImportMatches(src(), target, {second.MatchId, first.MatchId});
        EXPECT_EQ(run.ImportedIds, QList<int>{first.MatchId});
        ASSERT_EQ(run.Failures.size(), 1);
        EXPECT_TRUE(run.Failures[0].Error.contains(QStringLiteral("refused"))) << run.Failures[0].Error.toStdString();
        EXPECT_EQ(Strings(target, QStringLiteral("SELECT Title FROM Matchlog")), QStringList{first.Title});
        EXPECT_EQ(Strings(target, QStringLiteral("SELECT p.Name || '|' || p.Entry || '|' || t.Name FROM Players p "
                                                 "JOIN Teams t ON t.ID = p.Team ORDER BY p.ID")),
                  (QStringList{QStringLiteral("Ann Archer|1|Archers"), QStringLiteral("Bob Baker|2|Bakers")}));
        EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Teams")), 2);
        ExecSql(target, QStringLiteral("DROP TRIGGER Refuse"));
    }
}

// Every row of the tables an import writes, in id order, as text.
QStringList ImportedRows(const QSqlDatabase& db) {
    QStringList rows;
    for (const char* table : {"Teams", "Players", "Pairs", "Matchlog", "SavedLegs", "SingleStats", "DartsOut", "Hits"}) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table))));
        while (q.next()) {
            QStringList cells{QLatin1String(table)};
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// A player named by several matches of a run, or his team by a player new
// to the run, is stored as when each match is imported alone: again
// whenever another import changed his row or his team's in between (a
// namesake of the file, of another team with other details), and only then
// left as his last import left it.
TEST_F(MatchImportTest, APlayerNamedAgainInARunIsStoredAsEachMatchAloneStoresHim) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesLegMatch();
    const KsmPlayedMatch third = PlaySinglesSetMatch();
    const KsmPlayedMatch fourth = PlaySinglesLegMatch();
    {
        // In the second match Ann is a namesake of the file: "ANN ARCHER" of
        // "ARCHERS" (another short name and division), a row of his own.
        const QSqlDatabase sdb = SharedDb();
        // Each match played its own Ann and Bob: all four name the first.
        const auto moveTo = [&](const QString& name) {
            const int first = Count(sdb, QStringLiteral("SELECT MIN(ID) FROM Players WHERE Name = ?"), {name});
            const QString others = QStringLiteral("(SELECT ID FROM Players WHERE Name = '%1' AND ID <> %2)")
                                       .arg(name).arg(first);
            ExecSql(sdb, QStringLiteral("UPDATE SavedLegs SET FPlayerId = %1 WHERE FPlayerId IN %2").arg(first).arg(others));
            for (const char* table : {"SingleStats", "DartsOut", "Hits"})
                ExecSql(sdb, QStringLiteral("UPDATE %1 SET PlayerId = %2 WHERE PlayerId IN %3")
                                 .arg(QLatin1String(table)).arg(first).arg(others));
            return first;
        };
        const int ann = moveTo(QStringLiteral("Ann Archer"));
        const int bob = moveTo(QStringLiteral("Bob Baker"));
        // In one match `to` plays in the place of `from`: every row of his.
        const auto playsFor = [&](int match, int from, int to) {
            ExecSql(sdb, QStringLiteral("UPDATE SavedLegs SET FPlayerId = ? WHERE FMatchId = ? AND FPlayerId = ?"),
                    {to, match, from});
            for (const char* table : {"SingleStats", "DartsOut", "Hits"})
                ExecSql(sdb, QStringLiteral("UPDATE %1 SET PlayerId = ? WHERE MatchId = ? AND PlayerId = ?")
                                 .arg(QLatin1String(table)),
                        {to, match, from});
        };
        ASSERT_EQ(Count(sdb, QStringLiteral("SELECT COUNT(DISTINCT FPlayerId) FROM SavedLegs")), 2);
        // In the fourth Bob's place plays Cy Cole of Ann's team, new to the
        // run when that team was last stored by Ann.
        ExecSql(sdb, QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Paid, Entry) "
                                    "SELECT 'Cy Cole', 'Cy', 'Cole', Team, 0, 0, 41 FROM Players WHERE ID = ?"),
                {ann});
        const int cy = Count(sdb, QStringLiteral("SELECT MAX(ID) FROM Players"));
        playsFor(fourth.MatchId, bob, cy);
        ExecSql(sdb, QStringLiteral("INSERT INTO Teams (Name, ShortName, County, iDiv) VALUES ('ARCHERS', 'AX', 0, 3)"));
        const int team = Count(sdb, QStringLiteral("SELECT MAX(ID) FROM Teams"));
        ExecSql(sdb, QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Player, Paid, "
                                    "Entry) VALUES ('ANN ARCHER', 'ANN', 'ARCHER', ?, 0, 'X-1', 1, 40)"),
                {team});
        const int namesake = Count(sdb, QStringLiteral("SELECT MAX(ID) FROM Players"));
        playsFor(second.MatchId, ann, namesake);
    }
    SwitchToTarget();
    const QList<int> ids{first.MatchId, second.MatchId, third.MatchId, fourth.MatchId};
    const TMatchImportRun run = ImportMatches(src(), target, ids);
    ASSERT_EQ(run.Imported, 4);
    const QStringList together = ImportedRows(target);
    EXPECT_EQ(Strings(target, QStringLiteral("SELECT p.Name || '|' || ifnull(p.Player, '') || '|' || t.Name || '|' || "
                                             "ifnull(t.ShortName, '') || '|' || ifnull(t.iDiv, '') FROM Players p JOIN Teams t ON t.ID = p.Team "
                                             "WHERE p.Name LIKE 'ann archer'")),
              QStringList{QStringLiteral("Ann Archer||Archers|Arc|0")});
    EXPECT_EQ(Strings(target, QStringLiteral("SELECT DISTINCT FPlayerName || '|' || FCountry FROM SavedLegs "
                                             "WHERE FMatchId = (SELECT MAX(ID) FROM Matchlog) ORDER BY FScoreside")),
              (QStringList{QStringLiteral("Ann Archer|Archers"), QStringLiteral("Cy Cole|Archers")}));
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(DISTINCT Team) FROM Players WHERE Name IN ('Ann Archer', "
                                           "'Cy Cole')")),
              1);

    const QSqlDatabase alone = openSharedDatabase(QStringLiteral("alone.ksm"));
    CreateAllCompetitionTables(alone);
    for (int id : ids) ASSERT_GT(ImportMatch(src(), alone, id), 0);
    EXPECT_EQ(ImportedRows(alone), together);
}

TEST_F(MatchImportTest, MatchesComeInTheOrderGivenAndAMissingOneWritesNothing) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlayPairsMatch();
    SwitchToTarget();
    EXPECT_EQ(ImportMatch(src(), target, 9999), 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Matchlog")), 0);
    const TMatchImportRun run = ImportMatches(src(), target, {second.MatchId, first.MatchId});
    EXPECT_EQ(run.Imported, 2);
    EXPECT_FALSE(run.Failed());
    QStringList titles;
    KsmQuery q(target);
    q.run(QStringLiteral("SELECT Title FROM Matchlog ORDER BY ID"));
    while (q.next())
        titles << q.asString(QStringLiteral("Title"));
    EXPECT_EQ(titles, (QStringList{second.Title, first.Title}));
}

// A run reads the source through one read transaction and keeps the
// temporary storage of both in memory while it stores: both connections
// are left as the run found them, after a run with a failing match too, and
// a run inside a unit the caller holds open is stored or taken back with it.
TEST_F(MatchImportTest, ARunLeavesBothConnectionsAsItFoundThemAndJoinsAnOpenUnit) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesSetMatch();
    const KsmPlayedMatch third = PlayPairsMatch();
    SwitchToTarget();
    const auto tempStore = [this] { return Count(target, QStringLiteral("PRAGMA temp_store")); };
    const int storedAs = tempStore();
    const auto sourceTempStore = [this] { return Count(src(), QStringLiteral("PRAGMA temp_store")); };
    const int readAs = sourceTempStore();
    ExecSql(target, QStringLiteral("CREATE TRIGGER NoSets BEFORE INSERT ON SavedLegs WHEN NEW.FIsSetActive <> 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'no sets'); END"));
    TMatchImportRun run = ImportMatches(src(), target, {first.MatchId, second.MatchId, third.MatchId});
    EXPECT_EQ(run.ImportedIds, (QList<int>{first.MatchId, third.MatchId}));
    EXPECT_EQ(tempStore(), storedAs);
    EXPECT_EQ(sourceTempStore(), readAs);
    // The source holds no transaction: a writer of its copy gets its lock.
    QSqlQuery write(src());
    EXPECT_TRUE(write.exec(QStringLiteral("BEGIN IMMEDIATE"))) << write.lastError().text().toStdString();
    EXPECT_TRUE(write.exec(QStringLiteral("ROLLBACK")));
    ExecSql(target, QStringLiteral("DROP TRIGGER NoSets"));

    const int matches = Count(target, QStringLiteral("SELECT COUNT(*) FROM Matchlog"));
    const int legs = Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs"));
    {
        KsmTransaction open(target);
        run = ImportMatches(src(), target, {second.MatchId});
        EXPECT_EQ(run.ImportedIds, QList<int>{second.MatchId});
        EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), legs + 2 * second.Legs);
        // Not committed: the caller's unit takes the match back.
    }
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Matchlog")), matches);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), legs);
    EXPECT_EQ(tempStore(), storedAs);
    {
        KsmTransaction open(target);
        run = ImportMatches(src(), target, {second.MatchId});
        open.commit();
    }
    EXPECT_EQ(run.ImportedIds, QList<int>{second.MatchId});
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), legs + 2 * second.Legs);
}

TEST(MatchImportTexts, CountTakesMatchOrMatches) {
    EXPECT_EQ(ImportedMatchesText(1), QStringLiteral("1 match successfylly imported"));
    EXPECT_EQ(ImportedMatchesText(3), QStringLiteral("3 matches successfylly imported"));
}

// A match of another database comes to the register player of its
// player's name and suffix: each case's person plays Bob Baker in a match of
// his own, beside the register's namesake. A namesake with another suffix,
// or none where he has one, is another man: a new player gets the match,
// and the register player keeps his suffix and his matches.
TEST_F(MatchImportTest, EachPlayerComesToTheRegisterPlayerOfHisNameAndSuffix) {
    std::vector<std::pair<const KsmIdentityCase*, int>> matches;
    for (const KsmIdentityCase& c : KsmIdentityCases()) {
        const KsmPlayedMatch played = PlaySinglesLegMatch();
        ExecSql(SharedDb(),
                QStringLiteral("UPDATE Players SET FirstName = ?, LastName = ?, Name = ?, Suf = ? WHERE ID = "
                               "(SELECT MAX(ID) FROM Players WHERE Name = 'Ann Archer')"),
                {QString::fromUtf8(c.First), QString::fromUtf8(c.Last), c.Name(), QString::fromUtf8(c.Suffix)});
        matches.emplace_back(&c, played.MatchId);
    }
    SwitchToTarget();
    std::map<const KsmIdentityCase*, int> registered;
    for (const auto& [c, match] : matches)
        registered[c] = SeedPlayer(target, {.Name = c->RegName(), .FirstName = QString::fromUtf8(c->RegFirst),
                                            .LastName = QString::fromUtf8(c->RegLast), .Team = 0, .PlayerType = 0,
                                            .Suf = QString::fromUtf8(c->RegSuffix)});
    QList<int> ids;
    for (const auto& [c, match] : matches) ids << match;
    const TMatchImportRun run = ImportMatches(src(), target, ids);
    ASSERT_EQ(run.Imported, int(ids.size()));
    for (const auto& [c, match] : matches) {
        SCOPED_TRACE(c->What);
        EXPECT_EQ(KsmSuffixesOfName(target, *c), c->SuffixesAfter(c->Same));
        // His statistics of the match name the player who got it: the
        // register's player of his name, or the one added beside him.
        int credited = 0;
        KsmQuery q(target, QStringLiteral("SELECT P.ID, P.Name FROM SingleStats S JOIN Players P ON P.ID = S.PlayerId "
                                          "WHERE S.MatchId IN (SELECT ID FROM Matchlog) ORDER BY P.ID"));
        while (q.next())
            if (KsmNameKey(q.value(1).toString().trimmed()) == KsmNameKey(c->RegName())) credited = q.value(0).toInt();
        if (c->Same) {
            EXPECT_EQ(credited, registered[c]);
        } else {
            EXPECT_GT(credited, registered[c]);
        }
    }
}

// A one-word name a ranking page stored (first name "Firstname", last name
// "Lastname") is the player's name: his match comes to the register's
// player of that name, or to a new player of it, never to a "Firstname
// Lastname" who would take every such player's matches.
TEST_F(MatchImportTest, AOneWordNameARankingPageStoredIsThePlayersName) {
    QList<int> ids;
    for (const QString& name : {QStringLiteral("Pelé"), QStringLiteral("Eusébio")}) {
        ids << PlaySinglesLegMatch().MatchId;
        ExecSql(SharedDb(),
                QStringLiteral("UPDATE Players SET FirstName = 'Firstname', LastName = 'Lastname', Name = ? WHERE ID = "
                               "(SELECT MAX(ID) FROM Players WHERE Name = 'Ann Archer')"),
                {name});
    }
    SwitchToTarget();
    const int pele = SeedPlayer(target, {.Name = QStringLiteral("Pelé"), .FirstName = QStringLiteral("Firstname"),
                                         .LastName = QStringLiteral("Lastname"), .Team = 0, .PlayerType = 0});
    ASSERT_EQ(ImportMatches(src(), target, ids).Imported, 2);
    EXPECT_EQ(Ints(target, QStringLiteral("SELECT ID FROM Players WHERE Name = 'Pelé'")), QList<int>{pele});
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'Eusébio'")), 1);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'Firstname Lastname'")), 0);
    EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE PlayerId = ?"), {pele}), 1);
}

// The members of a team or a pair a match of another database brings in
// are found as a single player is: each case's person plays for Kent in a
// county match and with Dave Dunn in a pairs match of his own, beside the
// register's namesake. The same person's legs and pair go to the register
// player; another man is added beside him, who keeps his suffix.
TEST_F(MatchImportTest, TeamAndPairMembersComeToTheRegisterPlayerOfTheirNameAndSuffix) {
    struct Played {
        const KsmIdentityCase* c;
        bool county;
        int match;
    };
    std::vector<Played> played;
    for (const bool county : {true, false}) {
        for (const KsmIdentityCase& c : KsmIdentityCases()) {
            const KsmPlayedMatch m = county ? PlayCountyMatch() : PlayPairsMatch();
            ExecSql(SharedDb(),
                    QStringLiteral("UPDATE Players SET FirstName = ?, LastName = ?, Name = ?, Suf = ? WHERE ID = "
                                   "(SELECT MAX(ID) FROM Players WHERE Name = ?)"),
                    {QString::fromUtf8(c.First), QString::fromUtf8(c.Last), c.Name(), QString::fromUtf8(c.Suffix),
                     county ? QStringLiteral("Ken Kay 1") : QStringLiteral("Carl Cole")});
            played.push_back({&c, county, m.MatchId});
        }
    }
    SwitchToTarget();
    std::map<const KsmIdentityCase*, int> registered;
    for (const KsmIdentityCase& c : KsmIdentityCases())
        registered[&c] = SeedPlayer(target, {.Name = c.RegName(), .FirstName = QString::fromUtf8(c.RegFirst),
                                             .LastName = QString::fromUtf8(c.RegLast), .Team = 0, .PlayerType = 0,
                                             .Suf = QString::fromUtf8(c.RegSuffix)});
    for (const Played& p : played) {
        SCOPED_TRACE(testing::Message() << p.c->What << (p.county ? " in a county match" : " in a pairs match"));
        ASSERT_GT(ImportMatch(src(), target, p.match), 0);
        // The county match brings him in first; the pairs match finds the
        // same players again.
        EXPECT_EQ(KsmSuffixesOfName(target, *p.c), p.c->SuffixesAfter(p.c->Same));
        int newest = 0;
        KsmQuery q(target, QStringLiteral("SELECT ID, Name FROM Players ORDER BY ID"));
        while (q.next())
            if (KsmNameKey(q.value(1).toString().trimmed()) == KsmNameKey(p.c->RegName())) newest = q.value(0).toInt();
        const int his = p.c->Same ? registered[p.c] : newest;
        EXPECT_EQ(his == registered[p.c], p.c->Same);
        // His legs of the county match, his pair of the pairs match.
        const auto uses = [&](int id) {
            return p.county ? Count(target, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FPlayerId = ?"), {id})
                            : Count(target, QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE Player1 = ? OR Player2 = ?"),
                                    {id, id});
        };
        EXPECT_GT(uses(his), 0);
        if (!p.c->Same) {
            EXPECT_EQ(uses(registered[p.c]), 0);
        }
    }
}

// A match goes into the open box of its two entrants only when its result
// can be that box's: a best of 3 won 2-1 is a result of a best of 3 box, but
// not of a best of 5 (nobody has won it) nor of a best of 1. Otherwise the
// match is stored, the box stays open and the import names it and says why.
TEST_F(MatchImportTest, AMatchGoesOnlyIntoABoxItCanBeTheResultOf) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();  // Ann won 2-1
    SwitchToTarget();
    const int ann = ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int bob = ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const struct {
        int bestOfLegs;
        const char* notLinked;  // empty: linked
    } cases[] = {
        {5, "2-1 is not a possible result of a match played best of 5 legs: the winner needs 3 legs, the loser fewer"},
        {1, "2-1 is not a possible result of a match played best of 1 leg: the winner needs 1 leg, the loser fewer"},
        {3, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.bestOfLegs);
        for (const char* table : {"Draw", "Tourformat", "Tournament", "Matchlog", "SavedLegs", "SingleStats",
                                  "DartsOut", "Hits"})
            ExecSql(target, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        ExecSql(target, QStringLiteral("INSERT INTO Tournament (ID, Name, DrawType) VALUES (1, 'Cup', 0)"));
        ExecSql(target, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, Startfrom, "
                                       "BestOfLegs, BestOfSets) VALUES (1, 1, 7, 501, ?, 0)"),
                {k.bestOfLegs});
        for (const auto& [upper, player] : {std::pair{1, ann}, std::pair{0, bob}})
            ExecSql(target, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, MatchId, "
                                           "LegsWon) VALUES (1, 0, ?, ?, 0, 0)"),
                    {upper, player});
        const TMatchImportRun run = ImportMatches(src(), target, {played.MatchId});
        ASSERT_EQ(run.Imported, 1);
        const int stored = Count(target, QStringLiteral("SELECT MAX(ID) FROM Matchlog"));
        const QStringList box = Strings(target, QStringLiteral("SELECT MatchId || ':' || LegsWon FROM Draw WHERE "
                                                               "MatchNum = 0 ORDER BY Playerpos DESC"));
        if (*k.notLinked == 0) {
            EXPECT_TRUE(run.NotLinked.isEmpty());
            EXPECT_EQ(box, (QStringList{QStringLiteral("%1:2").arg(stored), QStringLiteral("%1:1").arg(stored)}));
            continue;
        }
        EXPECT_EQ(box, (QStringList{QStringLiteral("0:0"), QStringLiteral("0:0")}));
        ASSERT_EQ(run.NotLinked.size(), 1);
        const QString reason = run.NotLinked[0].Reason;
        EXPECT_TRUE(reason.startsWith(QStringLiteral("not linked to the draw \"Cup\" ("))) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(QStringLiteral("): %1; the box was left as it is.").arg(QLatin1String(k.notLinked))))
            << reason.toStdString();
        EXPECT_EQ(Count(target, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE MatchNum > 0")), 0);  // nobody moved on
    }
}

} // namespace
