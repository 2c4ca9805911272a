/*
 * Builds the clauses of a benchmark's label as text: each helper returns one clause, and
 * DeclareTargets joins them and sets the result on the running benchmark.
 */
#include "BenchTargets.h"

#include <cstdio>

namespace {
// %g drops trailing zeros and keeps six significant digits: 8 gives "8", 2.6 gives "2.6".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

TBenchTarget RatioTarget(const std::string& reference, double maxRatio, bool cpu) {
    return {"ref=" + reference + " max=" + number(maxRatio) + (cpu ? " time=cpu" : "")};
}

TBenchTarget RatioShown(const std::string& reference, bool cpu) {
    return {"ref=" + reference + (cpu ? " time=cpu" : "")};
}

TBenchTarget TimeShown(double figureMs, bool cpu) {
    return {"shown_ms=" + number(figureMs) + (cpu ? " time=cpu" : "")};
}

TBenchTarget CounterLimit(const std::string& counter, double maxValue) {
    return {"counter=" + counter + " max=" + number(maxValue)};
}

TBenchTarget CounterShown(const std::string& counter) { return {"counter=" + counter}; }

// Call it once with all targets, since SetLabel replaces an earlier label. Two clauses give "ksm:
// counter=a max=2 | ref=b".
void DeclareTargets(benchmark::State& state, std::initializer_list<TBenchTarget> targets) {
    std::string label = "ksm:";
    bool first = true;
    for (const TBenchTarget& t : targets) {
        label += (first ? " " : " | ") + t.Clause;
        first = false;
    }
    state.SetLabel(label);
}
