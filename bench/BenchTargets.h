#pragma once
// The targets scripts/bench checks. A benchmark declares its own: its median
// time against the median of a reference benchmark of the same run (a
// ratio), or a counter against a limit (a ratio the benchmark pairs run by
// run itself). A pass or fail is never an absolute time: a shared machine
// moves it. A figure in milliseconds, the time a user would notice, is
// shown beside the ratio.
// The declaration travels in the benchmark's label, which Google Benchmark
// writes into its JSON output as "ksm: ..." clauses separated by "|":
//   ref=<run name> [max=<ratio>] [time=cpu]   (no max: the ratio is shown only)
//   shown_ms=<milliseconds> [time=cpu]         (the median shown beside that figure)
//   counter=<name> [max=<value>]
// scripts/bench-ratios reads them and prints one table. A benchmark named
// X beside one named X_Reference is shown as a pair even without a label.

#include <benchmark/benchmark.h>

#include <string>

struct TBenchTarget {
    std::string Clause;
};

// Median time <= maxRatio x the reference's median (real time unless cpu).
TBenchTarget RatioTarget(const std::string& reference, double maxRatio, bool cpu = false);
// The ratio to the reference shown in the table, without a target.
TBenchTarget RatioShown(const std::string& reference, bool cpu = false);
// The median time shown beside `figureMs`, the time a user would notice;
// no pass or fail.
TBenchTarget TimeShown(double figureMs, bool cpu = false);
// Median of the counter <= maxValue.
TBenchTarget CounterLimit(const std::string& counter, double maxValue);
// The counter's median shown, without a target.
TBenchTarget CounterShown(const std::string& counter);

// Sets the label of the running benchmark to the given targets.
void DeclareTargets(benchmark::State& state, std::initializer_list<TBenchTarget> targets);
