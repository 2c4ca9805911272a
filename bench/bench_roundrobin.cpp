// A round robin of one group of 64 entrants, played home and away, gets
// its order of play: the 4,032 fixtures generated and stored in one unit of
// work, as the round-robin page's "OOP" button does it. On disk against the
// same fill of a database in memory (a file on /dev/shm, where a sync costs
// nothing). The round robin and its 64 lines are stored before the clock
// runs; the fixtures are removed outside it.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "tournament/roundrobin/RoundRobinMultiRules.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntrants = 64;

void fillRoundRobin(benchmark::State& state, const QString& base) {
    BenchEnv env(base);
    env.openShared(QStringLiteral("roundrobin.ksm"));
    const int entrants = g_smoke ? 8 : kEntrants;
    TRoundRobinData d;
    d.Title = QStringLiteral("Club league");
    d.Groups = 1;
    d.Players = entrants;
    d.BestOf = 5;
    d.Rounds = 2;  // home and away: the multi-round layout
    const int id = InsertRoundRobin(d);
    QList<int> ids;
    for (int p = 1; p <= entrants; ++p) ids << p;
    SaveGroupOrders(id, {ids});

    TRoundRobinMultiRules standings;
    TRoundRobinOOPRules order;
    LinkRoundRobin(standings, order);
    standings.SetMaxplayers(entrants);
    standings.RoundRobinId = order.RoundRobinId = id;
    standings.Group = order.Group = 1;
    standings.Loading = true;  // the lines are stored already
    for (int p : ids) standings.AddPlayer(QStringLiteral("Entrant %1").arg(p), p, true);
    standings.Loading = false;
    order.SetRounds(d.Rounds);
    // As the page stores what the grid shows.
    order.OnShowPlayers = [](TRoundRobinOOPRules&, const QList<TMatchEntry>& left, const QList<TMatchEntry>& right,
                             int group, int rrId) {
        QList<TMatches> l, r;
        for (const TMatchEntry& e : left) l << e.Match;
        for (const TMatchEntry& e : right) r << e.Match;
        SaveOrderOfPlay(l, r, group, rrId);
    };
    int fixtures = 0;
    for (auto _ : state) {
        order.FillOrderOfPlay();
        state.PauseTiming();
        fixtures = ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints")).toInt();
        RawExec(SharedDb(), QStringLiteral("DELETE FROM RoundRobinPoints"));
        state.ResumeTiming();
    }
    state.counters["fixtures"] = fixtures;
}

void RoundRobinFillDisk(benchmark::State& state) {
    fillRoundRobin(state, QString());
    DeclareTargets(state, {RatioTarget("RoundRobinFill/Memory", 3)});
}

void RoundRobinFillMemory(benchmark::State& state) { fillRoundRobin(state, QStringLiteral("/dev/shm")); }

} // namespace

void RegisterRoundRobinBenchmarks() {
    auto* d = benchmark::RegisterBenchmark("RoundRobinFill/Disk", RoundRobinFillDisk)->Unit(benchmark::kMillisecond);
    auto* m = benchmark::RegisterBenchmark("RoundRobinFill/Memory", RoundRobinFillMemory)->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        d->Iterations(1);
        m->Iterations(1);
    }
}
