// The match log window over the generated database (10,758 matches, about
// 200,000 stored legs): opened as the main window opens it, and filtered,
// against one raw read of the rows it shows (every logged match, newest
// first, with the points and darts of each side of its legs).

#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "records/ui/drtMatchLog.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLadiesSingles = 2;
constexpr int kMixedPairs = 9;  // no such match in the database

void openData(BenchEnv& env) {
    CopyMatchData(env.path(QStringLiteral("matchlog.ksm")));
    env.openSharedFile(QStringLiteral("matchlog.ksm"));
}

void MatchLogOpen(benchmark::State& state) {
    BenchEnv env;
    openData(env);
    int rows = 0;
    for (auto _ : state) {
        TfrmMatchLog* w = ShowMatchLog(nullptr);
        QCoreApplication::processEvents();
        rows = w->Grid.RowCount();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    DeclareTargets(state, {RatioTarget("MatchLog/RawRead", 2)});
}

void MatchLogRawRead(benchmark::State& state) {
    BenchEnv env;
    openData(env);
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q(SharedDb());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral(
                "SELECT M.ID, M.Title, M.LegSetL, M.LegSetR, M.TheDate, M.MatchType, M.GameType, M.LegFormat, "
                "M.PlayerType, L.Side, L.Points, L.Darts FROM Matchlog AS M LEFT JOIN "
                "(SELECT FMatchId, FScoreside AS Side, SUM(FTotalInLeg) AS Points, SUM(FDartsUsed) AS Darts "
                "FROM SavedLegs GROUP BY FMatchId, FScoreside) AS L ON L.FMatchId=M.ID "
                "ORDER BY M.TheDate DESC, M.ID DESC, L.Side")))
            state.SkipWithError("raw read failed");
        rows = ReadEveryValue(q);
    }
    state.counters["rows"] = rows;
}

// A filter chosen in the open window: the grid reloaded for that category.
void MatchLogFilter(benchmark::State& state) {
    BenchEnv env;
    openData(env);
    TfrmMatchLog* w = ShowMatchLog(nullptr);
    const int category = static_cast<int>(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        w->DoFilter(category);
        QCoreApplication::processEvents();
        rows = w->Grid.RowCount();
    }
    delete w;
    state.counters["rows"] = rows;
    DeclareTargets(state, {TimeLimit(30)});
}

} // namespace

void RegisterMatchLogBenchmarks() {
    auto* o = benchmark::RegisterBenchmark("MatchLog/Open", MatchLogOpen)->Unit(benchmark::kMillisecond);
    auto* r = benchmark::RegisterBenchmark("MatchLog/RawRead", MatchLogRawRead)->Unit(benchmark::kMillisecond);
    auto* f = benchmark::RegisterBenchmark("MatchLog/Filter", MatchLogFilter)
                  ->Arg(kMixedPairs)
                  ->Arg(kLadiesSingles)
                  ->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        o->Iterations(1);
        r->Iterations(1);
        f->Iterations(1);
    } else {
        // Two seconds a repetition, as the other windows measured against a
        // raw read: the ratio spans the machine's drift.
        o->MinTime(2);
        r->MinTime(2);
    }
}
