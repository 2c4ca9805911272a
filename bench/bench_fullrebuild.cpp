// The full statistics rebuild (menu Rebuild) on a copy of the club's
// database against the sqlite3 program doing the same job on another copy:
// the running visit classes of every stored leg recounted from its grid
// text and written where they change, then the statistics and checkout rows
// of every singles and pairs match made again from its legs (a pair's
// players credited with the visits they threw in turn), each written where
// it changes. The team matches' rows, whose players follow their stored
// team entries' order of play, are the program's own (read from its copy
// once, before the timing) and written the same way by the script; the
// generated team legs name no stored team entry, so there are none.
//
// Paired run by run: each iteration times the program on a fresh copy, then
// the script on another, so both meet the same moments of a busy machine.
// FullRebuild/Sqlite3, beside, is the script alone and checks once that
// both leave the same rows. The rebuild's wait is shown beside its ratio:
// the first call of its progress and the longest time between two calls
// (the window repaints at those calls).

#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtRebuildStats.h"

#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// The tables the script reads the pairs and team matches' rows from: the
// program's rows of those matches, attached as `given`.
const QString kGivenRows = QStringLiteral("given.ksm");

// The script. %1: the file of the given rows.
const QString kScript = QStringLiteral(
    "BEGIN;\n"
    "ATTACH DATABASE '%1' AS given;\n"
    // Every score of every grid text: the pieces between ';' before an '@'
    // (split as a JSON array), the first of each two a score (an empty
    // piece none). I: the piece's place, counted from 1.
    "CREATE TEMP TABLE Visits AS SELECT L.ID AS Id, J.key + 1 AS I, CAST(J.value AS INTEGER) AS Score"
    " FROM SavedLegs AS L, json_each('[\"' || replace(replace(replace(substr(L.GridText, 1,"
    " instr(L.GridText || '@', '@') - 1), '\\', '\\\\'), '\"', '\\\"'), ';', '\",\"') || '\"]') AS J"
    " WHERE J.key % 2 = 0 AND J.value <> '';\n"
    "CREATE INDEX temp.VisitsLeg ON Visits (Id, I);\n"
    // The running classes of each side of each match.
    "CREATE TEMP TABLE Classes AS SELECT ID,"
    " SUM(T) OVER W AS Tons, SUM(P) OVER W AS TonPlus, SUM(M) OVER W AS Maxs FROM ("
    "  SELECT L.ID, L.FMatchId, L.FLegNum, L.FScoreside,"
    "  COALESCE(SUM(V.Score >= 100 AND V.Score < 140), 0) AS T, COALESCE(SUM(V.Score >= 140 AND V.Score < 180), 0) AS P,"
    "  COALESCE(SUM(V.Score = 180), 0) AS M FROM SavedLegs AS L LEFT JOIN Visits AS V ON V.Id = L.ID GROUP BY L.ID)"
    " WINDOW W AS (PARTITION BY FMatchId, FScoreside = 1 ORDER BY FLegNum, FScoreside, ID);\n"
    "UPDATE SavedLegs SET FTons = C.Tons, FTonPlus = C.TonPlus, FMaximums = C.Maxs FROM Classes AS C"
    " WHERE SavedLegs.ID = C.ID AND (FTons IS NOT C.Tons OR FTonPlus IS NOT C.TonPlus OR FMaximums IS NOT C.Maxs);\n"
    // The singles matches (not cricket, not county, super league or celtic cup).
    "CREATE TEMP TABLE Singles AS SELECT ID, TheDate FROM Matchlog WHERE Matchtype = 0 AND GameType NOT IN (3, 5, 6, 8);\n"
    // The pairs matches (not cricket): the left pair of the first leg row,
    // the right pair of the last, their players in slots 1, 2 (left) and 3,
    // 4 (right), and the legs played (the last row's leg).
    "CREATE TEMP TABLE PairsMatches AS SELECT ID, TheDate FROM Matchlog WHERE Matchtype = 1 AND GameType <> 8;\n"
    "CREATE TEMP TABLE PairSides AS SELECT M.ID AS MatchId,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum, FScoreside, ID LIMIT 1) AS LeftPair,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum DESC, FScoreside DESC, ID DESC LIMIT 1)"
    "  AS RightPair,"
    " (SELECT FLegNum FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum DESC, FScoreside DESC, ID DESC LIMIT 1)"
    "  AS LegsPlayed FROM PairsMatches AS M WHERE EXISTS (SELECT 1 FROM SavedLegs WHERE FMatchId = M.ID);\n"
    "CREATE TEMP TABLE PairSlots AS"
    " SELECT MatchId, 1 AS Slot, P.Player1 AS PlayerId, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = LeftPair"
    " UNION ALL SELECT MatchId, 2, P.Player2, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = LeftPair"
    " UNION ALL SELECT MatchId, 3, P.Player1, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = RightPair"
    " UNION ALL SELECT MatchId, 4, P.Player2, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = RightPair;\n"
    // Each visit of a pairs leg to its thrower's slot: the pair's first and
    // second player in turn; a checkout visit counts only the darts used.
    "CREATE TEMP TABLE PairVisits AS SELECT MatchId,"
    " CASE WHEN FScoreside = 1 THEN 3 ELSE 1 END + (row_number() OVER (PARTITION BY Leg ORDER BY I) - 1) % 2 AS Slot,"
    " Score, FLegNum, FScoreside, Leg, FLegsWon, Out, FDartsUsed FROM (SELECT L.FMatchId AS MatchId, V.I, V.Score,"
    " L.FLegNum, L.FScoreside, L.ID AS Leg, L.FLegsWon, L.FDartsUsed,"
    " L.FPointsLeft = 0 AND V.I = (SELECT MAX(I) FROM Visits WHERE Id = L.ID) AS Out"
    " FROM PairsMatches AS M JOIN SavedLegs AS L ON L.FMatchId = M.ID JOIN Visits AS V ON V.Id = L.ID);\n"
    "CREATE INDEX temp.PairVisitsSlot ON PairVisits (MatchId, Slot, FLegNum, FScoreside, Leg);\n"
    "CREATE TEMP TABLE PairFigures AS SELECT MatchId, Slot, SUM(Score) AS Points,"
    " SUM(CASE WHEN Out AND FDartsUsed % 3 <> 0 THEN FDartsUsed % 3 ELSE 3 END) AS Deror,"
    " SUM(Score >= 100 AND Score < 140) AS Tons, SUM(Score >= 140 AND Score < 180) AS TonPlus,"
    " SUM(Score = 180) AS Maxs, max(0, MAX(CASE WHEN Out THEN Score ELSE 0 END)) AS BestShot,"
    " (SELECT P.FLegsWon FROM PairVisits AS P WHERE P.MatchId = V.MatchId AND P.Slot = V.Slot"
    "  ORDER BY P.FLegNum DESC, P.FScoreside DESC, P.Leg DESC LIMIT 1) AS LegsWon"
    " FROM PairVisits AS V GROUP BY MatchId, Slot;\n"
    // Each side's row: its first leg's player, if still registered.
    "CREATE TEMP TABLE WantedStats AS SELECT * FROM (SELECT S.FMatchId AS MatchId,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum, ID LIMIT 1) AS PlayerId,"
    " SUM(S.FTotalInLeg) AS Points, SUM(S.FDartsUsed) AS Deror, COUNT(*) AS LegsPlayed,"
    " SUM(S.FPointsLeft = 0) AS LegsWon, max(0, COALESCE(MAX(S.FHighestOutshot), 0)) AS BestShot,"
    " (SELECT FTons FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum DESC, ID DESC LIMIT 1) AS Tons,"
    " (SELECT FTonPlus FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum DESC, ID DESC LIMIT 1) AS TonPlus,"
    " (SELECT FMaximums FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum DESC, ID DESC LIMIT 1) AS Maxs, NULL AS PlayerType, NULL AS MatchType"
    " FROM SavedLegs AS S JOIN Singles ON Singles.ID = S.FMatchId WHERE S.FScoreside IN (0, 1)"
    " GROUP BY S.FMatchId, S.FScoreside) WHERE PlayerId IN (SELECT ID FROM Players)"
    // Each pair player's row, if still registered.
    " UNION ALL SELECT S.MatchId, S.PlayerId, COALESCE(F.Points, 0), COALESCE(F.Deror, 0), S.LegsPlayed,"
    " COALESCE(F.LegsWon, 0), COALESCE(F.BestShot, 0), COALESCE(F.Tons, 0), COALESCE(F.TonPlus, 0),"
    " COALESCE(F.Maxs, 0), NULL, NULL FROM PairSlots AS S LEFT JOIN PairFigures AS F"
    " ON F.MatchId = S.MatchId AND F.Slot = S.Slot WHERE S.PlayerId IN (SELECT ID FROM Players)"
    " UNION ALL SELECT MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, BestShot, Tons, TonPlus, Maxs,"
    " PlayerType, MatchType FROM given.SingleStats;\n"
    // A row that already is as wanted stays; the others are written again.
    "CREATE TEMP TABLE StatsToWrite AS SELECT * FROM WantedStats AS W WHERE NOT EXISTS (SELECT 1 FROM SingleStats AS T"
    " WHERE T.MatchId = W.MatchId AND T.PlayerId = W.PlayerId AND T.Points IS W.Points AND T.Deror IS W.Deror"
    " AND T.LegsPlayed IS W.LegsPlayed AND T.LegsWon IS W.LegsWon AND T.Tons IS W.Tons AND T.TonPlus IS W.TonPlus"
    " AND T.Maxs IS W.Maxs AND T.BestShot IS W.BestShot AND T.PlayerType IS W.PlayerType"
    " AND T.MatchType IS W.MatchType)"
    " OR (SELECT COUNT(*) FROM SingleStats AS T WHERE T.MatchId = W.MatchId AND T.PlayerId = W.PlayerId) <> 1;\n"
    "DELETE FROM SingleStats WHERE (MatchId, PlayerId) IN (SELECT MatchId, PlayerId FROM StatsToWrite);\n"
    "INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot,"
    " PlayerType, MatchType) SELECT MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs,"
    " BestShot, PlayerType, MatchType FROM StatsToWrite ORDER BY MatchId, PlayerId;\n"
    // The checkouts: one a won leg of a registered player, with the time its
    // leg's checkout was stored with (else the match's date).
    "CREATE TEMP TABLE Times AS SELECT MatchId, LegNum, TheDate FROM DartsOut AS D WHERE MatchType IN (0, 1, 2)"
    " AND ID = (SELECT MIN(ID) FROM DartsOut WHERE MatchId = D.MatchId AND LegNum = D.LegNum AND MatchType IN (0, 1, 2)"
    " AND TheDate IS NOT NULL AND TheDate <> '');\n"
    "CREATE INDEX temp.TimesLeg ON Times (MatchId, LegNum);\n"
    "CREATE TEMP TABLE WantedOut AS SELECT L.FPlayerId AS PlayerId, L.FDartsUsed AS Deror,"
    " (SELECT Score FROM Visits WHERE Id = L.ID ORDER BY I DESC LIMIT 1) AS Outshot, L.FGameFormat AS LegFormat,"
    " 0 AS MatchType, P.PlayerType AS PlayerType, L.FLegNum AS LegNum,"
    " COALESCE((SELECT TheDate FROM Times WHERE MatchId = L.FMatchId AND LegNum = L.FLegNum), Singles.TheDate) AS TheDate,"
    " L.FMatchId AS MatchId, L.ID AS Leg FROM SavedLegs AS L JOIN Singles ON Singles.ID = L.FMatchId"
    " JOIN Players AS P ON P.ID = L.FPlayerId WHERE L.FPointsLeft = 0"
    // A pair's won leg: the pair's row, of the player type of the left
    // pair's second player or the right pair's first.
    " UNION ALL SELECT L.FPlayerId, L.FDartsUsed, (SELECT Score FROM Visits WHERE Id = L.ID ORDER BY I DESC LIMIT 1),"
    " L.FGameFormat, 1, COALESCE((SELECT P.PlayerType FROM PairSlots AS S JOIN Players AS P ON P.ID = S.PlayerId"
    "  WHERE S.MatchId = L.FMatchId AND S.Slot = CASE WHEN L.FScoreside = 1 THEN 3 ELSE 2 END), 0), L.FLegNum,"
    " COALESCE((SELECT TheDate FROM Times WHERE MatchId = L.FMatchId AND LegNum = L.FLegNum), M.TheDate),"
    " L.FMatchId, L.ID FROM SavedLegs AS L JOIN PairsMatches AS M ON M.ID = L.FMatchId WHERE L.FPointsLeft = 0"
    " UNION ALL SELECT PlayerId, Deror, Outshot, LegFormat, MatchType, PlayerType, LegNum, TheDate, MatchId, ID"
    " FROM given.DartsOut;\n"
    // A match whose checkouts already are these stays; a match that should
    // have none loses those it has.
    "CREATE INDEX temp.WantedOutMatch ON WantedOut (MatchId);\n"
    "CREATE TEMP TABLE OutToWrite AS SELECT ID AS MatchId FROM Matchlog AS M"
    " WHERE (SELECT group_concat(Row, '|') FROM (SELECT quote(LegNum) || quote(PlayerId) || quote(Deror)"
    "  || quote(Outshot) || quote(LegFormat) || quote(MatchType) || quote(PlayerType) || quote(TheDate) AS Row"
    "  FROM WantedOut WHERE MatchId = M.ID ORDER BY Row))"
    " IS NOT (SELECT group_concat(Row, '|') FROM (SELECT quote(LegNum) || quote(PlayerId) || quote(Deror)"
    "  || quote(Outshot) || quote(LegFormat) || quote(MatchType) || quote(PlayerType) || quote(TheDate)"
    "  || CASE WHEN Comments IS NULL THEN '' ELSE '!' END AS Row FROM DartsOut"
    "  WHERE MatchId = M.ID AND MatchType IN (0, 1, 2) ORDER BY Row));\n"
    "DELETE FROM DartsOut WHERE MatchType IN (0, 1, 2) AND MatchId IN (SELECT MatchId FROM OutToWrite);\n"
    "INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchId, MatchType, LegNum)"
    " SELECT Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchId, MatchType, LegNum FROM WantedOut"
    " WHERE MatchId IN (SELECT MatchId FROM OutToWrite) ORDER BY MatchId, Leg;\n"
    "COMMIT;\n");

// The program's rebuild on the file `path` (a copy of the club's database);
// its seconds, the seconds to its first progress and the longest time
// between two; -1 seconds when it failed or left a match out.
struct TRebuildRun {
    double Seconds = -1, FirstProgress = 0, LongestGap = 0;
};

TRebuildRun rebuildOnce(BenchEnv& env, const QString& name, benchmark::State* timed = nullptr) {
    TRebuildRun run;
    env.openSharedFile(name);
    const auto start = Clock::now();
    auto last = start;
    bool first = true;
    if (timed) timed->ResumeTiming();
    bool ok = false;
    try {
        ok = RebuildAllStats([&](int, int) {
                 const auto now = Clock::now();
                 const double gap = std::chrono::duration<double>(now - last).count();
                 if (first) run.FirstProgress = gap;
                 first = false;
                 run.LongestGap = std::max(run.LongestGap, gap);
                 last = now;
             }).isEmpty();
    } catch (const DbError&) {
        ok = false;
    }
    if (timed) timed->PauseTiming();
    run.Seconds = SecondsSince(start);
    run.LongestGap = std::max(run.LongestGap, SecondsSince(last));
    env.closeShared();
    MaskDatabaseHeader(env.path(name), true);
    if (!ok) run.Seconds = -1;
    return run;
}

// The given rows: the program's rows of the pairs and team matches, after
// a rebuild of the copy at the path `rebuilt`, into a file of their own.
void writeGivenRows(BenchEnv& env, const QString& rebuilt) {
    QFile::remove(env.path(kGivenRows));
    {
        QSqlDatabase db = env.openRaw(kGivenRows);
        RawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS r").arg(rebuilt));
        RawExec(db, QStringLiteral("DROP TABLE IF EXISTS main.SingleStats"));
        RawExec(db, QStringLiteral("DROP TABLE IF EXISTS main.DartsOut"));
        const QString others = QStringLiteral("(SELECT ID FROM r.Matchlog WHERE NOT (Matchtype = 0 AND GameType NOT IN "
                                              "(3, 5, 6, 8)) AND NOT (Matchtype = 1 AND GameType <> 8))");
        RawExec(db, QStringLiteral("CREATE TABLE main.SingleStats AS SELECT * FROM r.SingleStats WHERE MatchId IN %1 "
                                   "ORDER BY ID").arg(others));
        RawExec(db, QStringLiteral("CREATE TABLE main.DartsOut AS SELECT * FROM r.DartsOut WHERE MatchId IN %1 AND "
                                   "MatchType IN (0, 1, 2) ORDER BY ID").arg(others));
        RawExec(db, QStringLiteral("DETACH DATABASE r"));
    }
    env.closeRaw();
}

QByteArray script(const BenchEnv& env) { return kScript.arg(env.path(kGivenRows)).toUtf8(); }

// Rows of SavedLegs, SingleStats and DartsOut the two files do not share
// (ids aside for the two rewritten tables).
int rowsApart(BenchEnv& env, const QString& a, const QString& b) {
    int differ = 0;
    {
        QSqlDatabase check = env.openRaw(QStringLiteral("check.ksm"));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS a").arg(a));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS b").arg(b));
        for (const QString& cols :
             {QStringLiteral("ID, FTons, FTonPlus, FMaximums FROM %1.SavedLegs"),
              QStringLiteral("MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot, "
                             "PlayerType, MatchType FROM %1.SingleStats"),
              QStringLiteral("PlayerId, Deror, Outshot, LegFormat, MatchType, PlayerType, LegNum, TheDate, MatchId, "
                             "Comments FROM %1.DartsOut")}) {
            for (const auto& [x, y] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
                QSqlQuery q(check);
                q.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 EXCEPT SELECT %2)")
                           .arg(cols.arg(QLatin1String(x)), cols.arg(QLatin1String(y))));
                const int n = q.next() ? q.value(0).toInt() : 1;
                if (n > 0) std::fprintf(stderr, "%d rows of %s only in %s\n", n, qPrintable(cols.arg(QLatin1String(x))), x);
                differ += n;
            }
        }
    }
    env.closeRaw();
    return differ;
}

void FullRebuildKestrum(benchmark::State& state) {
    BenchEnv env;
    const QString mine = QStringLiteral("rebuild.ksm"), theirs = QStringLiteral("sqlite3.ksm");
    CopyMatchData(env.path(mine));
    if (rebuildOnce(env, mine).Seconds < 0) state.SkipWithError("the rebuild failed");
    writeGivenRows(env, env.path(mine));
    const QByteArray sql = script(env);
    double own = 0, reference = 0, firstProgress = 0, longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CopyMatchData(env.path(mine));
        const TRebuildRun run = rebuildOnce(env, mine, &state);
        if (run.Seconds < 0) state.SkipWithError("the rebuild failed");
        own += run.Seconds;
        firstProgress = std::max(firstProgress, run.FirstProgress);
        longestGap = std::max(longestGap, run.LongestGap);
        CopyMatchData(env.path(theirs));
        const auto start = Clock::now();
        if (!RunSqlite3(env.path(theirs), sql)) state.SkipWithError("sqlite3 failed");
        reference += SecondsSince(start);
        state.ResumeTiming();
    }
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    state.counters["first_progress_ms"] = firstProgress * 1000;
    state.counters["longest_freeze_ms"] = longestGap * 1000;
    DeclareTargets(state, {CounterLimit("paired_ratio", 2), CounterLimit("first_progress_ms", 1000),
                           CounterLimit("longest_freeze_ms", 500), RatioShown("FullRebuild/Sqlite3")});
}

void FullRebuildSqlite3(benchmark::State& state) {
    BenchEnv env;
    const QString mine = QStringLiteral("rebuild.ksm"), theirs = QStringLiteral("sqlite3.ksm");
    CopyMatchData(env.path(mine));
    if (rebuildOnce(env, mine).Seconds < 0) state.SkipWithError("the rebuild failed");
    writeGivenRows(env, env.path(mine));
    const QByteArray sql = script(env);
    // The same job: the rows both leave, compared once.
    CopyMatchData(env.path(theirs));
    if (!RunSqlite3(env.path(theirs), sql)) {
        state.SkipWithError("sqlite3 failed");
    } else if (const int differ = rowsApart(env, env.path(mine), env.path(theirs)); differ > 0) {
        std::fprintf(stderr, "the two rebuilds left %d rows apart\n", differ);
        state.SkipWithError("sqlite3 and the program left other rows");
    }
    for (auto _ : state) {
        state.PauseTiming();
        CopyMatchData(env.path(theirs));
        state.ResumeTiming();
        if (!RunSqlite3(env.path(theirs), sql)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
    }
}

} // namespace

void RegisterFullRebuildBenchmarks() {
    for (auto* b : {benchmark::RegisterBenchmark("FullRebuild/Kestrum", FullRebuildKestrum),
                    benchmark::RegisterBenchmark("FullRebuild/Sqlite3", FullRebuildSqlite3)}) {
        b->Unit(benchmark::kMillisecond);
        if (g_smoke) b->Iterations(1);
    }
}
