// The rebuild of the singles statistics against a raw insert of the rows it
// gives, on a generated database of stored legs.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtSingleStats.h"

#include <QSqlQuery>
#include <QVariantList>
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

void RebuildRaw(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("rebuild.ksm"));
    fillLegs(db, static_cast<int>(state.range(0)));
    RebuildSingleStats();
    // The rows the rebuild gives, in its order.
    std::vector<QVariantList> rows;
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, "
                              "BestShot FROM SingleStats ORDER BY ID"));
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < 10; ++i) r << q.value(i);
            rows.push_back(r);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        RawExec(db, QStringLiteral("DELETE FROM SingleStats"));
        state.ResumeTiming();
        RawExec(db, QStringLiteral("BEGIN"));
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, "
                                   "Tons, TonPlus, Maxs, BestShot) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        for (const QVariantList& r : rows) {
            for (const QVariant& v : r) ins.addBindValue(v);
            ins.exec();
        }
        RawExec(db, QStringLiteral("COMMIT"));
    }
    state.counters["rows"] = static_cast<double>(rows.size());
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
