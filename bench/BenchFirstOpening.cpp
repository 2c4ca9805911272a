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

namespace {

QHash<QString, std::function<int()>>& Openings() {
    static QHash<QString, std::function<int()>> openings;
    return openings;
}

constexpr const char* kArgument = "--first-opening";

} // namespace

void AddFirstOpening(const QString& kind, const std::function<int()>& open) { Openings().insert(kind, open); }

TFirstOpening RunFirstOpening(const QString& kind, const QString& database) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kArgument), kind, database});
    TFirstOpening r;
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return r;
    // The last line: seconds, first paint of a bar, longest stand, rows.
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> f = lines.isEmpty() ? QList<QByteArray>() : lines.last().split(' ');
    if (f.size() != 5 || f[0] != "opened") return r;
    r.Seconds = f[1].toDouble();
    r.FirstProgressSeconds = f[2].toDouble();
    r.LongestFreezeSeconds = f[3].toDouble();
    r.Rows = f[4].toInt();
    r.Ok = true;
    return r;
}

bool RunFirstOpeningProcess(int argc, char** argv, int& exitCode) {
    if (argc < 2 || std::strcmp(argv[1], kArgument) != 0) return false;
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
    int rows = 0;
    double first = 0, freeze = 0;
    {
        TBenchBarPaints bars;
        rows = open();
        bars.End();
        first = bars.FirstSeconds();
        freeze = bars.LongestFreezeSeconds();
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("opened %.6f %.6f %.6f %d\n", seconds, first, freeze, rows);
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

void TFirstOpeningPairs::Add(benchmark::State& state, const TFirstOpening& opening, double referenceSeconds) {
    m_own += opening.Seconds;
    m_reference += referenceSeconds;
    m_rows = opening.Rows;
    m_first = std::max(m_first, opening.FirstProgressSeconds);
    m_freeze = std::max(m_freeze, opening.LongestFreezeSeconds);
    state.SetIterationTime(opening.Seconds);
}

void TFirstOpeningPairs::Declare(benchmark::State& state) const {
    state.counters["rows"] = m_rows;
    state.counters["paired_ratio"] = m_reference > 0 ? m_own / m_reference : 0;
    state.counters["first_progress_ms"] = m_first * 1000;
    state.counters["longest_freeze_ms"] = m_freeze * 1000;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.5), CounterLimit("first_progress_ms", 1000),
                           CounterLimit("longest_freeze_ms", 500)});
}
