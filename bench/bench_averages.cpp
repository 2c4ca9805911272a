// "Averages by match" opened on the men's singles of the generated
// database (1,000 players, 10,758 matches) against one raw join that reads
// the same statistics rows: every men's singles row with its player, team
// and match, every column read.

#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "records/ui/drtAveDet.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMensSingles = 1;

void AveragesWindow(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("averages.ksm")));
    env.openSharedFile(QStringLiteral("averages.ksm"));
    int rows = 0;
    for (auto _ : state) {
        auto* w = new TfrmAveDet;
        w->show();
        w->RunFilter(kMensSingles);
        QCoreApplication::processEvents();
        rows = w->Grid.RowCount();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    DeclareTargets(state, {RatioTarget("AveragesByMatch/RawJoin", 5)});
}

void AveragesRawJoin(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("averages.ksm")));
    const QSqlDatabase db = env.openSharedFile(QStringLiteral("averages.ksm"));
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral(
                "SELECT S.PlayerId, P.Name, T.Name, S.MatchId, S.Points, S.Deror, S.LegsPlayed, S.LegsWon, S.Tons, "
                "S.TonPlus, S.Maxs FROM SingleStats AS S JOIN Matchlog AS M ON M.ID=S.MatchId "
                "JOIN Players AS P ON P.ID=S.PlayerId LEFT JOIN Teams AS T ON T.ID=P.Team "
                "WHERE M.MatchType=0 AND P.PlayerType=0 ORDER BY S.PlayerId, S.MatchId")))
            state.SkipWithError("raw join failed");
        const int columns = q.record().count();
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}

} // namespace

void RegisterAveragesBenchmarks() {
    auto* w = benchmark::RegisterBenchmark("AveragesByMatch/Window", AveragesWindow)->Unit(benchmark::kMillisecond);
    auto* r = benchmark::RegisterBenchmark("AveragesByMatch/RawJoin", AveragesRawJoin)->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        w->Iterations(1);
        r->Iterations(1);
    }
}
