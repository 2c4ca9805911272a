// A round robin of one group of 64 entrants, played home and away, gets
// its order of play: the 4,032 fixtures generated and stored in one unit of
// work, as the round-robin page's "OOP" button does it, on disk. Against the
// same durable job done plainly (RoundRobinFill/Raw): the same fixture rows,
// read back from one fill outside the clock, inserted on disk by one
// prepared statement in one transaction, on a connection that syncs as the
// program's does. The round robin and its 64 lines are stored before the
// clock runs; the fixtures are removed outside it.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "tournament/roundrobin/RoundRobinMultiRules.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kEntrants = 64;

// The round robin and its lines stored in the shared database of `env`,
// and the page's rules ready to fill its order of play.
struct TRoundRobinFill {
    TRoundRobinMultiRules Standings;
    TRoundRobinOOPRules Order;
};

std::unique_ptr<TRoundRobinFill> prepareRoundRobin(BenchEnv& env) {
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

    auto fill = std::make_unique<TRoundRobinFill>();
    TRoundRobinMultiRules& standings = fill->Standings;
    TRoundRobinOOPRules& order = fill->Order;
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
    return fill;
}

void RoundRobinFillDisk(benchmark::State& state) {
    BenchEnv env;
    const auto fill = prepareRoundRobin(env);
    int fixtures = 0;
    for (auto _ : state) {
        fill->Order.FillOrderOfPlay();
        state.PauseTiming();
        fixtures = ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints")).toInt();
        RawExec(SharedDb(), QStringLiteral("DELETE FROM RoundRobinPoints"));
        state.ResumeTiming();
    }
    state.counters["fixtures"] = fixtures;
    DeclareTargets(state, {RatioTarget("RoundRobinFill/Raw", 3)});
}

void RoundRobinFillRaw(benchmark::State& state) {
    BenchEnv env;
    // The rows one fill stores, without their ids.
    QString insert;
    std::vector<QVariantList> rows;
    {
        prepareRoundRobin(env)->Order.FillOrderOfPlay();
        QSqlQuery q(SharedDb());
        if (!q.exec(QStringLiteral("SELECT * FROM RoundRobinPoints ORDER BY ID"))) std::abort();
        const QSqlRecord columns = q.record();
        QStringList names, marks;
        for (int c = 0; c < columns.count(); ++c) {
            if (columns.fieldName(c).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;
            names << columns.fieldName(c);
            marks << QStringLiteral("?");
        }
        insert = QStringLiteral("INSERT INTO RoundRobinPoints (%1) VALUES (%2)")
                     .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        while (q.next()) {
            QVariantList values;
            for (int c = 0; c < columns.count(); ++c)
                if (columns.fieldName(c).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) values << q.value(c);
            rows.push_back(values);
        }
        env.closeShared();
    }
    const QSqlDatabase raw = env.openRaw(QStringLiteral("raw.ksm"));
    // As durable as the program's connection: the same syncs and journal.
    RawExec(raw, QStringLiteral("PRAGMA synchronous=EXTRA"));
    RawExec(raw, QStringLiteral("PRAGMA journal_mode=PERSIST"));
    int written = 0;
    for (auto _ : state) {
        written = 0;
        RawExec(raw, QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery q(raw);
        q.prepare(insert);
        for (const QVariantList& values : rows) {
            for (const QVariant& v : values) q.addBindValue(v);
            if (!q.exec()) std::abort();
            ++written;
        }
        RawExec(raw, QStringLiteral("COMMIT"));
        state.PauseTiming();
        RawExec(raw, QStringLiteral("DELETE FROM RoundRobinPoints"));
        state.ResumeTiming();
    }
    state.counters["fixtures"] = written;
}

} // namespace

void RegisterRoundRobinBenchmarks() {
    auto* d = benchmark::RegisterBenchmark("RoundRobinFill/Disk", RoundRobinFillDisk)->Unit(benchmark::kMillisecond);
    auto* m = benchmark::RegisterBenchmark("RoundRobinFill/Raw", RoundRobinFillRaw)->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        d->Iterations(1);
        m->Iterations(1);
    }
}
