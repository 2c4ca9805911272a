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

#include "data/stats/drtLegEnd.h"
#include "match/ScGridRules.h"

#include <benchmark/benchmark.h>

namespace {

// One leg of a singles leg match, won by the left side in 17 darts.
struct DurableLeg {
    TScoreGridRules left, right;
    TLegEndRecord leg;
    DurableLeg() {
        left.MatchId = right.MatchId = 1;
        left.PlayerId = 11;
        right.PlayerId = 22;
        left.LegsWon = 1;
        left.LegNum = right.LegNum = 1;
        left.GameType = right.GameType = gtLegMatch;
        leg.Stats = SinglesLegStats(ssLeft, 11, 22, 17, 121);
        leg.OutPlayerId = 11;
        leg.MatchId = 1;
        leg.Deror = 17;
        leg.Outshot = 121;
        leg.LegFormat = 501;
        leg.LegNum = 1;
        leg.TheDate = QDateTime::currentDateTime();
        TScoreGridRules::SaveToBackup(left, leg.Winner);
        TScoreGridRules::SaveToBackup(right, leg.Loser);
    }
};

// `synchronous` and `journal` empty: the connection's own setting.
void StoreLegEndOnDisk(benchmark::State& state, const char* synchronous, const char* journal) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("durable.ksm"));
    if (*synchronous) RawExec(db, QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(synchronous)));
    if (*journal) RawExec(db, QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(journal)));
    RawExec(db, QStringLiteral("INSERT INTO Matchlog (ID, MatchType, GameType) VALUES (1, 0, 0)"));
    RawExec(db, QStringLiteral("INSERT INTO Draw (MatchId, PlayerId) VALUES (1, 11)"));
    RawExec(db, QStringLiteral("INSERT INTO Draw (MatchId, PlayerId) VALUES (1, 22)"));
    DurableLeg s;
    StoreLegEnd(s.leg, s.left, s.right);
    for (auto _ : state)
        if (!StoreLegEnd(s.leg, s.left, s.right)) state.SkipWithError("leg end failed");
}

} // namespace

BENCHMARK_CAPTURE(StoreLegEndOnDisk, Extra, "", "")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreLegEndOnDisk, ExtraJournalDeleted, "", "DELETE")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreLegEndOnDisk, Full, "FULL", "DELETE")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreLegEndOnDisk, Off, "OFF", "")->UseRealTime()->Unit(benchmark::kMicrosecond);
