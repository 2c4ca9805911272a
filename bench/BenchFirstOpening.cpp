/*
 * Measures first openings by running this same program again as a child process and reading one
 * line of figures from its output. RunFirstOpening is the parent's side and RunFirstOpeningProcess
 * the child's; they share the argument's spelling and the order of the fields in that line, so
 * both must change together. The child finds the opening to run by its kind in a table that
 * AddFirstOpening fills. TFirstOpeningPairs then sets the results against reference times and
 * declares the counters and targets.
 */
#include "BenchFirstOpening.h"

#include "BenchBarPaints.h"
#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// A static inside the function is built at the first call, so openings can be registered while
// other files' globals are still being initialised.
QHash<QString, std::function<int()>>& Openings() {
    static QHash<QString, std::function<int()>> openings;
    return openings;
}

constexpr const char* kArgument = "--first-opening";

// Sorts its own copy. An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3. No
// values give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace

void AddFirstOpening(const QString& kind, const std::function<int()>& open) { Openings().insert(kind, open); }

TFirstOpening RunFirstOpening(const QString& kind, const QString& database) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kArgument), kind, database});
    TFirstOpening r;
    // Every early return hands back the untouched result, whose Ok is still false.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return r;
    // The last line: seconds, first paint of a bar, longest stand, rows, CPU seconds.
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    // Only the last line counts, so whatever the opening itself printed before it does no harm.
    const QList<QByteArray> f = lines.isEmpty() ? QList<QByteArray>() : lines.last().split(' ');
    if (f.size() != 6 || f[0] != "opened") return r;
    r.Seconds = f[1].toDouble();
    r.FirstProgressSeconds = f[2].toDouble();
    r.LongestFreezeSeconds = f[3].toDouble();
    r.Rows = f[4].toInt();
    r.CpuSeconds = f[5].toDouble();
    r.Ok = true;
    return r;
}

bool RunFirstOpeningProcess(int argc, char** argv, int& exitCode) {
    if (argc < 2 || std::strcmp(argv[1], kArgument) != 0) return false;
    // From here the arguments did ask for a first opening: each failure returns true with exit
    // code 1, and success leaves through _Exit.
    exitCode = 1;
    if (argc != 4) return true;
    const auto open = Openings().value(QString::fromLocal8Bit(argv[2]));
    if (!open) return true;
    KsmConnection db(QStringLiteral("ksm_first_opening"));
    QString error;
    if (!db.open(QString::fromLocal8Bit(argv[3]), &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[3], qPrintable(error));
        return true;
    }
    SetSharedConnection(&db);
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = ProcessCpuSeconds();
    int rows = 0;
    double first = 0, freeze = 0;
    {
        // Made right before the opening, since its waits are counted from its construction; End
        // must come before the figures are read, as it adds the last stretch.
        TBenchBarPaints bars;
        rows = open();
        bars.End();
        first = bars.FirstSeconds();
        freeze = bars.LongestFreezeSeconds();
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = ProcessCpuSeconds() - cpuStart;
    std::printf("opened %.6f %.6f %.6f %d %.6f\n", seconds, first, freeze, rows, cpu);
    // _Exit does not flush stdio, so without this the line could be lost in the buffer of the
    // pipe.
    std::fflush(stdout);
    SetSharedConnection(nullptr);
    // The windows and the rest go with the process, as they go at a user's end.
    std::_Exit(0);
}

double TimeSqlite3(const QString& database, const QByteArray& script) {
    QElapsedTimer clock;
    clock.start();
    return RunSqlite3(database, script) ? static_cast<double>(clock.nsecsElapsed()) / 1e9 : -1;
}

void TFirstOpeningPairs::Add(benchmark::State& state, const TFirstOpening& opening, double referenceSeconds,
                             double referenceCpuSeconds) {
    // A reference that failed (-1 from TimeSqlite3) adds no ratio, though the opening still counts
    // in the maxima and the iteration time.
    if (referenceSeconds > 0) m_ratios.push_back(opening.Seconds / referenceSeconds);
    if (referenceCpuSeconds > 0) m_cpuRatios.push_back(opening.CpuSeconds / referenceCpuSeconds);
    // The rows are those of the latest opening, while the two waits below keep the worst of all.
    m_rows = opening.Rows;
    m_first = std::max(m_first, opening.FirstProgressSeconds);
    m_freeze = std::max(m_freeze, opening.LongestFreezeSeconds);
    state.SetIterationTime(opening.Seconds);
}

void TFirstOpeningPairs::Declare(benchmark::State& state) const {
    state.counters["rows"] = m_rows;
    state.counters["paired_ratio"] = Median(m_ratios);
    // Shown: the work of the two processes, without the waits of a busy
    // machine (which moves it too: other work shares the processor's caches).
    if (!m_cpuRatios.empty()) state.counters["paired_cpu_ratio"] = Median(m_cpuRatios);
    state.counters["first_progress_ms"] = m_first * 1000;
    state.counters["longest_freeze_ms"] = m_freeze * 1000;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.5), CounterLimit("first_progress_ms", 1000),
                           CounterLimit("longest_freeze_ms", 500)});
}
