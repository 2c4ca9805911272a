// The rebuild of the singles statistics (one statement the program makes)
// against one plain INSERT..SELECT doing the same job, on a generated
// database of stored legs.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtSingleStats.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
// About `legRows` SavedLegs rows: singles matches of 3 to 6 legs, two rows
// per leg, the winner's with no points left.
void fillLegs(const QSqlDatabase& db, int legRows) {
    RawExec(db, QStringLiteral("BEGIN"));
    QSqlQuery match(db), leg(db);
    match.prepare(QStringLiteral("INSERT INTO Matchlog (ID, MatchType) VALUES (?, 0)"));
    leg.prepare(QStringLiteral(
        "INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPointsLeft, FTotalPoints, "
        "FTotalDarts, FTons, FTonPlus, FMaximums, FHighestOutshot) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    int rows = 0;
    for (int m = 1; rows < legRows; ++m) {
        match.addBindValue(m);
        match.exec();
        const int legs = 3 + m % 4;
        const int players[2] = {1 + m % 200, 1 + (m * 7 + 3) % 200};
        for (int l = 1; l <= legs; ++l)
            for (int side = 0; side < 2; ++side) {
                const bool won = (l + m + side) % 2 == 0;
                leg.addBindValue(m);
                leg.addBindValue(l);
                leg.addBindValue(side);
                leg.addBindValue(players[side]);
                leg.addBindValue(won ? 0 : 40 + l);
                leg.addBindValue(l * 501 - (won ? 0 : 40));
                leg.addBindValue(l * 17 + side);
                leg.addBindValue(l % 3);
                leg.addBindValue(l % 2);
                leg.addBindValue(l % 5 == 0 ? 1 : 0);
                leg.addBindValue(won ? 60 + m % 100 : 0);
                leg.exec();
                ++rows;
            }
    }
    RawExec(db, QStringLiteral("COMMIT"));
}

void RebuildKestrum(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("rebuild.ksm"));
    fillLegs(db, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RawExec(db, QStringLiteral("DELETE FROM SingleStats"));
        state.ResumeTiming();
        RebuildSingleStats();
    }
    state.counters["rows"] = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SingleStats")).toDouble();
    DeclareTargets(state, {RatioTarget("StatsRebuild/Raw/" + std::to_string(state.range(0)), 3)});
}

// The same job as a plain tool would write it: one INSERT..SELECT of its
// own (each singles match without statistics, the last leg's row of each
// side, the legs each player won), run raw on the same file in one
// transaction. Checked once to leave the rows the rebuild leaves.
const QString kRawRebuild = QStringLiteral(
    "WITH Last AS (SELECT FMatchId, MAX(FLegNum) AS LegNum FROM SavedLegs GROUP BY FMatchId), "
    "Won AS (SELECT FMatchId, FPlayerId, COUNT(*) AS N FROM SavedLegs WHERE FPointsLeft = 0 "
    "GROUP BY FMatchId, FPlayerId) "
    "INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot) "
    "SELECT L.FMatchId, COALESCE(L.FPlayerId, 0), COALESCE(L.FTotalPoints, 0), COALESCE(L.FTotalDarts, 0), "
    "L.FLegNum, COALESCE(W.N, 0), COALESCE(L.FTons, 0), COALESCE(L.FTonPlus, 0), COALESCE(L.FMaximums, 0), "
    "COALESCE(L.FHighestOutshot, 0) FROM Matchlog AS M JOIN Last ON Last.FMatchId = M.ID "
    "JOIN SavedLegs AS L ON L.FMatchId = M.ID AND L.FLegNum = Last.LegNum "
    "LEFT JOIN Won AS W ON W.FMatchId = L.FMatchId AND W.FPlayerId = L.FPlayerId "
    "WHERE M.MatchType = 0 AND NOT EXISTS (SELECT 1 FROM SingleStats WHERE MatchId = M.ID) "
    "ORDER BY L.FMatchId, L.FScoreside, L.ID");

const QString kStatsRows = QStringLiteral(
    "SELECT MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot FROM SingleStats");

void RebuildRaw(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("rebuild.ksm"));
    fillLegs(db, static_cast<int>(state.range(0)));
    // The same rows as the rebuild's, checked once.
    RebuildSingleStats();
    RawExec(db, QStringLiteral("CREATE TEMP TABLE Given AS ") + kStatsRows);
    RawExec(db, QStringLiteral("DELETE FROM SingleStats"));
    RawExec(db, kRawRebuild);
    const int apart = ScalarSql(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM (%1 EXCEPT SELECT * FROM temp.Given))"
                                                   " + (SELECT COUNT(*) FROM (SELECT * FROM temp.Given EXCEPT %1))")
                                        .arg(kStatsRows))
                          .toInt();
    if (apart > 0) state.SkipWithError("the raw statement and the rebuild leave other rows");
    RawExec(db, QStringLiteral("DROP TABLE temp.Given"));
    for (auto _ : state) {
        state.PauseTiming();
        RawExec(db, QStringLiteral("DELETE FROM SingleStats"));
        state.ResumeTiming();
        RawExec(db, QStringLiteral("BEGIN"));
        RawExec(db, kRawRebuild);
        RawExec(db, QStringLiteral("COMMIT"));
    }
    state.counters["rows"] = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SingleStats")).toDouble();
}
} // namespace

void RegisterRebuildBenchmarks() {
    const std::vector<int64_t> sizes = g_smoke ? std::vector<int64_t>{200} : std::vector<int64_t>{10000, 100000};
    for (int64_t n : sizes) {
        auto* k = benchmark::RegisterBenchmark("StatsRebuild/Kestrum", RebuildKestrum)->Arg(n)->Unit(benchmark::kMillisecond);
        auto* r = benchmark::RegisterBenchmark("StatsRebuild/Raw", RebuildRaw)->Arg(n)->Unit(benchmark::kMillisecond);
        if (g_smoke) {
            k->Iterations(1);
            r->Iterations(1);
        }
    }
}
