// The match log window over the generated database (10,758 matches, about
// 200,000 stored legs): opened as the main window opens it, and filtered,
// each against one raw read of the rows it shows (the logged matches of the
// category, newest first, with the points and darts of each side of their
// legs). The 30 ms a filter took on a quiet machine is shown beside its
// ratio.

#include "BenchBarPaints.h"
#include "BenchEnv.h"
#include "BenchFirstOpening.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "match/ScGridTypes.h"
#include "records/ui/drtMatchLog.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

constexpr int kLadiesSingles = 2;
constexpr int kMixedPairs = 9;  // no such match in the database
// A filter's target against its raw read: a category with matches (the
// grid filled) and one without (the window's own work alone, against a read
// of a tenth of a millisecond).
double FilterMaxRatio(int category) { return category == kLadiesSingles ? 5 : 30; }

void openData(BenchEnv& env) {
    CopyMatchData(env.path(QStringLiteral("matchlog.ksm")));
    env.openSharedFile(QStringLiteral("matchlog.ksm"));
}

int RawLogRead(benchmark::State& state, const QString& where, const QVariantList& values);

// The window opened, each opening paired with a raw read of its rows right
// after it, so that both meet the same moments of the machine. Measured
// apart, the two medians are minutes from each other: beside a full build
// one run read 2.2 times the raw read, which had run at a quiet moment,
// while the window took no longer than on a quiet machine, where it reads
// about 1.6.
void MatchLogOpen(benchmark::State& state) {
    BenchEnv env;
    openData(env);
    int rows = 0;
    double own = 0, reference = 0;
    TBenchWaitFigures wait;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TfrmMatchLog* w = nullptr;
        {
            TBenchBarPaints bar;
            w = ShowMatchLog(nullptr);
            QCoreApplication::processEvents();
            bar.End();
            wait.Add(bar);
        }
        rows = w->Grid.RowCount();
        state.PauseTiming();
        own += SecondsSince(start);
        delete w;
        const auto referenceStart = std::chrono::steady_clock::now();
        RawLogRead(state, QString(), {});
        reference += SecondsSince(referenceStart);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    state.counters["first_progress_ms"] = wait.FirstSeconds * 1000;
    state.counters["longest_freeze_ms"] = wait.LongestFreezeSeconds * 1000;
    DeclareTargets(state, {CounterLimit("paired_ratio", 2), RatioShown("MatchLog/RawRead"),
                           CounterLimit("first_progress_ms", 1000), CounterLimit("longest_freeze_ms", 500)});
}

// The statement of the raw read: every match, or those of `where`, with
// the sums of each side of their legs.
QString RawLogSql(const QString& where) {
    return QStringLiteral(
               "SELECT M.ID, M.Title, M.LegSetL, M.LegSetR, M.TheDate, M.MatchType, M.GameType, M.LegFormat, "
               "M.PlayerType, L.Side, L.Points, L.Darts FROM Matchlog AS M LEFT JOIN "
               "(SELECT FMatchId, FScoreside AS Side, SUM(FTotalInLeg) AS Points, SUM(FDartsUsed) AS Darts "
               "FROM SavedLegs %1 GROUP BY FMatchId, FScoreside) AS L ON L.FMatchId=M.ID %2 "
               "ORDER BY M.TheDate DESC, M.ID DESC, L.Side")
        .arg(where.isEmpty() ? QString()
                             : QStringLiteral("WHERE FMatchId IN (SELECT ID FROM Matchlog AS M %1)").arg(where),
             where);
}

// The first opening of the log in a process of its own, as a user meets it
// after a start, paired opening by opening with the sqlite3 program
// printing the same rows with the same sums (RawLogSql) from the same file,
// the two in a random order: the program's own read, the grid made of its
// rows and the window painted against the engine's read and the printing
// of every row.
void MatchLogFirstOpening(benchmark::State& state) {
    BenchEnv env;
    const QString file = env.path(QStringLiteral("matchlog.ksm"));
    CopyMatchData(file);
    const QByteArray script = RawLogSql(QString()).toUtf8() + ";\n";
    std::mt19937 order(1);
    TFirstOpeningPairs pairs;
    for (auto _ : state) {
        TFirstOpening opening;
        double sqlite3 = 0;
        if (order() % 2) {
            opening = RunFirstOpening(QStringLiteral("matchlog"), file);
            sqlite3 = TimeSqlite3(file, script);
        } else {
            sqlite3 = TimeSqlite3(file, script);
            opening = RunFirstOpening(QStringLiteral("matchlog"), file);
        }
        if (!opening.Ok || sqlite3 < 0) {
            state.SkipWithError("the first opening or sqlite3 failed");
            break;
        }
        pairs.Add(state, opening, sqlite3);
    }
    pairs.Declare(state);
}

// The rows of the log read raw: every match, or those of one player type
// and match type, with the sums of their legs.
int RawLogRead(benchmark::State& state, const QString& where, const QVariantList& values) {
    QSqlQuery q(SharedDb());
    q.setForwardOnly(true);
    q.prepare(RawLogSql(where));
    for (const QVariant& v : values + values) q.addBindValue(v);
    if (!q.exec()) state.SkipWithError("raw read failed");
    return ReadEveryValue(q);
}

void MatchLogRawRead(benchmark::State& state) {
    BenchEnv env;
    openData(env);
    int rows = 0;
    for (auto _ : state) rows = RawLogRead(state, QString(), {});
    state.counters["rows"] = rows;
}

// The player type and match type of a filter measured here.
QVariantList FilterKinds(int category) {
    return category == kLadiesSingles ? QVariantList{int(ptWomen), int(mtSingles)}
                                      : QVariantList{int(ptMixedPairs), int(mtDoubles)};
}

// The raw read of the rows a filter shows.
void MatchLogFilterRaw(benchmark::State& state) {
    BenchEnv env;
    openData(env);
    const QVariantList kinds = FilterKinds(static_cast<int>(state.range(0)));
    int rows = 0;
    for (auto _ : state) rows = RawLogRead(state, QStringLiteral("WHERE M.PlayerType = ? AND M.MatchType = ?"), kinds);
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
    DeclareTargets(state, {RatioTarget("MatchLog/FilterRaw/" + std::to_string(category), FilterMaxRatio(category)),
                           TimeShown(30)});
}

} // namespace

void RegisterMatchLogBenchmarks() {
    AddFirstOpening(QStringLiteral("matchlog"), [] {
        TfrmMatchLog* w = ShowMatchLog(nullptr);
        QCoreApplication::processEvents();
        return w->Grid.RowCount();
    });
    // A few openings a repetition: each is seconds of a national log.
    benchmark::RegisterBenchmark("MatchLog/FirstOpening", MatchLogFirstOpening)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(g_smoke ? 1 : 3);
    auto* o = benchmark::RegisterBenchmark("MatchLog/Open", MatchLogOpen)->Unit(benchmark::kMillisecond);
    auto* r = benchmark::RegisterBenchmark("MatchLog/RawRead", MatchLogRawRead)->Unit(benchmark::kMillisecond);
    auto* f = benchmark::RegisterBenchmark("MatchLog/Filter", MatchLogFilter)
                  ->Arg(kMixedPairs)
                  ->Arg(kLadiesSingles)
                  ->Unit(benchmark::kMillisecond);
    auto* fr = benchmark::RegisterBenchmark("MatchLog/FilterRaw", MatchLogFilterRaw)
                   ->Arg(kMixedPairs)
                   ->Arg(kLadiesSingles)
                   ->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        o->Iterations(1);
        r->Iterations(1);
        f->Iterations(1);
        fr->Iterations(1);
    } else {
        // Two seconds a repetition, as the other windows measured against a
        // raw read: the ratio spans the machine's drift.
        o->MinTime(2);
        r->MinTime(2);
    }
}
