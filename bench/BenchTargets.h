#pragma once
// The targets scripts/bench checks. A benchmark declares its own: its median
// time against the median of a reference benchmark of the same run (a
// ratio), or against a limit in milliseconds, or a counter against a limit.
// The declaration travels in the benchmark's label, which Google Benchmark
// writes into its JSON output as "ksm: ..." clauses separated by "|":
//   ref=<run name> [max=<ratio>] [time=cpu]   (no max: the ratio is shown only)
//   max_ms=<milliseconds> [time=cpu]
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
// Median time <= maxMs milliseconds.
TBenchTarget TimeLimit(double maxMs, bool cpu = false);
// Median of the counter <= maxValue.
TBenchTarget CounterLimit(const std::string& counter, double maxValue);
// The counter's median shown, without a target.
TBenchTarget CounterShown(const std::string& counter);

// Sets the label of the running benchmark to the given targets.
void DeclareTargets(benchmark::State& state, std::initializer_list<TBenchTarget> targets);
