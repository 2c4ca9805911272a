// main() of bench_data, the benchmarks of the data layer (scripts/bench
// prints their ratios). `--smoke` runs each one once on the smallest sizes,
// without any timing check (scripts/test).

#include "BenchEnv.h"
#include "BenchFirstOpening.h"

#include "controls/KsmLateIconStyle.h"
#include "platform/KsmScriptedPrompter.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

void RegisterImportBenchmarks();
void RegisterRebuildBenchmarks();
void RegisterFullRebuildBenchmarks();
void RegisterLegEndBenchmarks();
void RegisterStartBenchmarks();
void RegisterAveragesBenchmarks();
void RegisterMatchLogBenchmarks();
void RegisterMatchImportBenchmarks();
void RegisterRoundRobinBenchmarks();
void RegisterListBenchmarks();

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            g_smoke = true;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(n, args.data());
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Ksm"));
    // The program's style, as its windows meet it (main.cpp): the windows and
    // their references are measured under it.
    QApplication::setStyle(new KsmLateIconStyle);
    ksm::installScriptedPrompter();
    RegisterImportBenchmarks();
    RegisterRebuildBenchmarks();
    RegisterFullRebuildBenchmarks();
    RegisterLegEndBenchmarks();
    RegisterStartBenchmarks();
    RegisterAveragesBenchmarks();
    RegisterMatchLogBenchmarks();
    RegisterMatchImportBenchmarks();
    RegisterRoundRobinBenchmarks();
    RegisterListBenchmarks();
    // A first opening runs in a process of its own (BenchFirstOpening.h).
    if (int code = 0; RunFirstOpeningProcess(n, args.data(), code)) return code;
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
