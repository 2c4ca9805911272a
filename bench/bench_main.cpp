// main() of the benchmark binaries: an offscreen QApplication, then every
// benchmark named on the command line (all by default). `--smoke` runs each
// on its smallest size (scripts/test).
#include "BenchEnv.h"

#include "controls/KsmLateIconStyle.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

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
    // The program's style, as its windows meet it (main.cpp).
    QApplication::setStyle(new KsmLateIconStyle);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
