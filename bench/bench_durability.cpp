// What a stored leg costs on the disk. StoreLegEnd on the connection as the
// program opens it (synchronous=EXTRA with the rollback journal kept between
// commits: the journal, the database and the journal's zeroed header are
// flushed, so a reported leg survives a power cut) against the journal
// deleted at each commit with its folder flushed (as durable, the file made
// and removed at each commit), synchronous=FULL with a deleted journal (the
// folder is not flushed: not durable) and OFF (nothing is flushed). Real
// time: the disk is measured, not the CPU; the temp folder must lie on a real
// disk for the figures to mean anything.

#include "BenchEnv.h"
#include "BenchLeg.h"

#include <benchmark/benchmark.h>

namespace {

// `synchronous` and `journal` empty: the connection's own setting.
void StoreLegEndOnDisk(benchmark::State& state, const char* synchronous, const char* journal) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("durable.ksm"));
    if (*synchronous) RawExec(db, QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(synchronous)));
    if (*journal) RawExec(db, QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(journal)));
    PrepareBenchLegMatch(db);
    TBenchLeg s;
    StoreLegEnd(s.leg, s.left, s.right);
    for (auto _ : state)
        StoreLegEnd(s.leg, s.left, s.right);  // a failure throws and ends the run
}

} // namespace

BENCHMARK_CAPTURE(StoreLegEndOnDisk, Extra, "", "")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreLegEndOnDisk, ExtraJournalDeleted, "", "DELETE")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreLegEndOnDisk, Full, "FULL", "DELETE")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreLegEndOnDisk, Off, "OFF", "")->UseRealTime()->Unit(benchmark::kMicrosecond);
