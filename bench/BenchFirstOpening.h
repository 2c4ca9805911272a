#pragma once
// A window's first opening in a process of its own, as a user meets it
// after a start: the fonts, the collator and the statements of the read are
// all new to the process (a second opening in the same process costs two
// thirds of the first). The benchmark binary runs itself again as
// `--first-opening <kind> <database>`; that process opens the database as
// the program does, times the opening of the window of `kind` until it is
// laid out and painted, watching its bars (BenchBarPaints.h), and prints
// the figures for the benchmark that started it.

#include <QString>

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

// What one first opening measured. Ok is false when the process failed.
struct TFirstOpening {
    bool Ok = false;
    double Seconds = 0;
    // The CPU time of the process's threads in the same span: its work,
    // without the waits a busy machine adds.
    double CpuSeconds = 0;
    double FirstProgressSeconds = 0;
    double LongestFreezeSeconds = 0;
    int Rows = 0;
};

// The opening of `kind` on the shared connection: shows the window (or the
// reference), lets it paint and answers the rows it shows. Registered with
// the benchmarks, before main reads its arguments.
void AddFirstOpening(const QString& kind, const std::function<int()>& open);

// Runs this binary as a new process for the first opening of `kind` on the
// database file `database`.
TFirstOpening RunFirstOpening(const QString& kind, const QString& database);

// In main: when the arguments ask for a first opening, runs it, prints its
// figures and answers true with the process's exit code in `exitCode`.
bool RunFirstOpeningProcess(int argc, char** argv, int& exitCode);

// The wall time of the sqlite3 program running `script` on `database`, its
// output thrown away; a negative time when it fails.
double TimeSqlite3(const QString& database, const QByteArray& script);

// The openings of a benchmark, each paired with its reference's seconds:
// the benchmark's time is the openings', and its targets are the median of
// the pairs' ratios (1.5 at most), the latest first paint of a bar (a
// second) and the longest stand of the window (half a second). A process's
// start on a busy machine now and then waits a burst of the machine out:
// in a ratio of sums one such pair moved the whole repetition (0.49 to 1.44
// for the same openings); the median of the pairs' own ratios passes it by.
class TFirstOpeningPairs {
public:
    void Add(benchmark::State& state, const TFirstOpening& opening, double referenceSeconds,
             double referenceCpuSeconds = 0);
    // The counters and targets, once the openings are done.
    void Declare(benchmark::State& state) const;

private:
    std::vector<double> m_ratios, m_cpuRatios;
    double m_first = 0, m_freeze = 0;
    int m_rows = 0;
};
