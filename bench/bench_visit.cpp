// A visit in the X01 scoring window, from the Return in the entry box to the
// grid repainted on screen (offscreen platform): the typed score goes in,
// the events the window has queued run, and the paint of the grid is part
// of the time. Each leg is 40 visits a side (scores of 12 from 501), so
// rows 1 to 40 of both grids are measured; the leg is set up again outside
// the clock.
//
// BM_VisitRepaint: a practice match (no match id): nothing is stored, the
// time is the screen's. Its figure (manual time) is the 95th percentile of
// the worst row over every leg run, on the clock; target: at most 3 times
// the reference's, paired visit by visit in the same run (4 ms at every row
// on a quiet machine, shown). The UI thread's CPU time of the same visits
// is a counter (a loaded machine adds to the clock, not to it).
// KSM_BENCH_ROWS=1 prints every row's figures.
// BM_VisitRepaint_Reference: the same two cells of each row marked for
// repainting on the same grid and painted, nothing else.
//
// BM_VisitStored: a logged match on a database file on the local disk
// (full syncs, as the program runs): the visit's statistics row and the
// crash-recovery row are stored too. Its figure is the 95th percentile of
// every visit; target: at most 4 times its reference's (16 ms, one frame,
// on a quiet machine, shown). The syncs of each visit
// are counted. BM_VisitStored_Reference: the same two rows written with
// plain statements in one transaction on the same disk.

#include "BenchEnv.h"
#include "BenchSyncs.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/db/drtUtils.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/stats/drtRestore.h"
#include "match/ui/ScGrid.h"
#include "match/ui/drtMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 40;     // visits a side in one leg
constexpr int kScore = 12;    // 501 - 40 x 12 = 21 left
constexpr int kMatchId = 7;
// The targets: a ratio to the reference of the same run. The 4 ms of a
// repaint and the 16 ms (one frame) of a stored visit are shown beside
// them: a loaded machine moves those, not the ratios. A stored visit is the
// window's whole visit (its repaint too) where the reference only writes
// the rows, and it syncs the file 5 times where the reference syncs 4: on
// a disk whose syncs are slow it reads 1.25 times the reference, on one
// whose syncs are quick about 3 times (the window's own work).
constexpr double kRepaintMaxRatio = 3;
constexpr double kStoredMaxRatio = 4;

int Legs(int full) { return g_smoke ? 1 : full; }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread in ms: what a visit costs the UI thread, without
// the time other work on a shared machine takes from it.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Paint events of a grid's viewport.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The scoring window of a best-of-5 leg match, shown at its design size.
struct Window {
    std::unique_ptr<TfrmMain> w{new TfrmMain(nullptr)};
    PaintCounter counter;

    explicit Window(int matchId) {
        TKsmSetupGame setup;
        setup.SetStartScore(501);
        setup.SetGameType(gtLegMatch);
        setup.SetMatchType(mtSingles);
        setup.SetBestOfLegs(5);
        setup.SetPlayerType(ptMen);
        w->ResetMatch();
        w->ApplyFormat(setup);
        w->strScore1->SetPlayerName(QStringLiteral("Ann Able"));
        w->strScore1->PlayerId = 1;
        w->strScore2->SetPlayerName(QStringLiteral("Bob Baker"));
        w->strScore2->PlayerId = 2;
        w->Match().MatchTitle = QStringLiteral("Ann Able v Bob Baker");
        w->ShowMatchTitle();
        w->LayoutPlayerLabels();
        w->SetStartingSide(msLeft);
        w->strScore1->MatchId = w->strScore2->MatchId = matchId;
        w->ShowMatchFormat(MatchFormatText(*w->strScore1));
        w->show();
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->viewport()->installEventFilter(&counter);
        Settle();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // A new leg, left to throw, as after a reset; not timed.
    void NewLeg() {
        KsmMatchController& m = w->Match();
        m.LeftUndoStack.clear();
        m.RightUndoStack.clear();
        m.SideStack.clear();
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->NewLeg();
        m.ThrowingSide = msLeft;
        w->SetTurn(msLeft, false);
        Settle();
    }
    // One visit: Return in the entry box, then the event loop until the
    // window has painted. Returns the time; `painted` says whether the grid
    // that took the visit was painted in it.
    double Visit(bool& painted, double* cpuMs = nullptr) {
        w->txtInput->setText(QString::number(kScore));
        const int before = counter.paints;
        const double c0 = ThreadCpuMs();
        const Clock::time_point t0 = Clock::now();
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QCoreApplication::processEvents();
        const Clock::time_point t1 = Clock::now();
        if (cpuMs) *cpuMs = ThreadCpuMs() - c0;
        painted = counter.paints > before;
        return Ms(t1 - t0);
    }
};

// The floor of a visit's screen work on `win`: the two cells of row `row` of
// the grid of visit `v` set, marked for repainting and painted. Its
// milliseconds.
double ReferenceRepaint(Window& win, int v) {
    TScoreGrid* g = v % 2 == 0 ? win.w->strScore1 : win.w->strScore2;
    const int row = v / 2;
    if (row >= g->RowCount()) g->SetRowCount(row + 1);
    g->SetCells(0, row, QString::number(kScore));
    g->SetCells(1, row, QString::number(501 - (row + 1) * kScore));
    const QAbstractItemModel* model = g->model();
    const Clock::time_point t0 = Clock::now();
    g->viewport()->update(g->visualRect(model->index(row, 0)) | g->visualRect(model->index(row, 1)));
    QCoreApplication::processEvents();
    return Ms(Clock::now() - t0);
}

// The 95th percentile of the worst row.
double WorstRow(const std::vector<std::vector<double>>& samples, int* worstRow = nullptr) {
    double worst = 0;
    for (size_t r = 0; r < samples.size(); ++r) {
        const double p95 = Percentile(samples[r], 0.95);
        if (p95 > worst) {
            worst = p95;
            if (worstRow) *worstRow = static_cast<int>(r) + 1;
        }
    }
    return worst;
}

// Runs `legs` legs; samples[row] holds every visit's time at that row, cpu[row]
// the UI thread's CPU time of each. With `reference`, each visit is paired
// with the reference's repaint of the same row on that window (reference[row]),
// the two in turn first, so that both meet the same moments of the machine.
std::vector<std::vector<double>> RunLegs(Window& win, int legs, int& unpainted, std::vector<std::vector<double>>& cpu,
                                         Window* referenceWin = nullptr,
                                         std::vector<std::vector<double>>* reference = nullptr) {
    std::vector<std::vector<double>> samples(kRows);
    cpu.assign(kRows, {});
    if (reference) reference->assign(kRows, {});
    for (int leg = 0; leg < legs; ++leg) {
        win.NewLeg();
        if (referenceWin) referenceWin->NewLeg();
        for (int v = 0; v < 2 * kRows; ++v) {
            const size_t row = static_cast<size_t>(v / 2);
            const bool referenceFirst = referenceWin && (leg + v) % 2 == 1;
            if (referenceFirst) (*reference)[row].push_back(ReferenceRepaint(*referenceWin, v));
            bool painted = false;
            double c = 0;
            samples[row].push_back(win.Visit(painted, &c));
            cpu[row].push_back(c);
            if (!painted) ++unpainted;
            if (referenceWin && !referenceFirst) (*reference)[row].push_back(ReferenceRepaint(*referenceWin, v));
        }
    }
    return samples;
}

// The target is paired visit by visit: each visit's row is repainted on a
// second window as the reference repaints it, right before or after it.
// Measured apart (BM_VisitRepaint_Reference, shown), the two worst rows were
// taken minutes from each other, and a busy moment of either moved their
// ratio past its limit (3.64 once) while the visits took no longer.
void BM_VisitRepaint(benchmark::State& state) {
    BenchEnv env;
    env.openShared(QStringLiteral("practice.ksm"));
    // The reference's window first: the visits' window is shown last and
    // stays the active one, as when it stands alone.
    Window referenceWin(0);
    Window win(0);
    for (auto _ : state) {
        int unpainted = 0;
        std::vector<std::vector<double>> cpu, reference;
        const auto samples = RunLegs(win, Legs(20), unpainted, cpu, &referenceWin, &reference);
        double all50 = 0, worstCpu = 0;
        int worstRow = 0;
        std::vector<double> all;
        const double worst = WorstRow(samples, &worstRow);
        for (int r = 0; r < kRows; ++r) {
            worstCpu = std::max(worstCpu, Percentile(cpu[static_cast<size_t>(r)], 0.95));
            all.insert(all.end(), samples[static_cast<size_t>(r)].begin(), samples[static_cast<size_t>(r)].end());
        }
        all50 = Percentile(all, 0.5);
        if (qEnvironmentVariableIsSet("KSM_BENCH_ROWS"))
            for (int r = 0; r < kRows; ++r)
                std::fprintf(stderr, "row %d p50 %.2f p95 %.2f cpu p50 %.2f p95 %.2f reference p95 %.2f\n", r + 1,
                             Percentile(samples[static_cast<size_t>(r)], 0.5),
                             Percentile(samples[static_cast<size_t>(r)], 0.95),
                             Percentile(cpu[static_cast<size_t>(r)], 0.5), Percentile(cpu[static_cast<size_t>(r)], 0.95),
                             Percentile(reference[static_cast<size_t>(r)], 0.95));
        state.SetIterationTime(worst / 1000.0);
        state.counters["p95_worst_row_ms"] = worst;
        state.counters["paired_ratio"] = worst / std::max(WorstRow(reference), 1e-6);
        state.counters["cpu_p95_worst_row_ms"] = worstCpu;
        state.counters["worst_row"] = worstRow;
        state.counters["p95_row1_ms"] = Percentile(samples[0], 0.95);
        state.counters["p95_row6_ms"] = Percentile(samples[5], 0.95);
        state.counters["p95_row40_ms"] = Percentile(samples[kRows - 1], 0.95);
        state.counters["p50_ms"] = all50;
        state.counters["unpainted_visits"] = unpainted;
        state.counters["target_ms"] = 4;
    }
    DeclareTargets(state, {CounterLimit("paired_ratio", kRepaintMaxRatio), RatioShown("BM_VisitRepaint_Reference"),
                           TimeShown(4), CounterLimit("unpainted_visits", 0)});
}
BENCHMARK(BM_VisitRepaint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of the same screen work: each row's two cells marked and painted.
void BM_VisitRepaint_Reference(benchmark::State& state) {
    BenchEnv env;
    env.openShared(QStringLiteral("practice.ksm"));
    Window win(0);
    for (auto _ : state) {
        std::vector<std::vector<double>> samples(kRows);
        for (int leg = 0; leg < Legs(20); ++leg) {
            win.NewLeg();
            for (int v = 0; v < 2 * kRows; ++v) samples[static_cast<size_t>(v / 2)].push_back(ReferenceRepaint(win, v));
        }
        const double worst = WorstRow(samples);
        state.SetIterationTime(worst / 1000.0);
        state.counters["p95_worst_row_ms"] = worst;
    }
}
BENCHMARK(BM_VisitRepaint_Reference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void PrepareLoggedMatch(const QSqlDatabase& db) {
    RawExec(db, QStringLiteral("INSERT INTO Matchlog (ID, MatchType, GameType, Title) VALUES (%1, 0, 0, "
                               "'Ann Able v Bob Baker')")
                    .arg(kMatchId));
}

// The reference's visit: the statistics row updated and the restore row
// rewritten with the values the window writes, in one transaction.
class TRawVisitWriter {
public:
    explicit TRawVisitWriter(const QSqlDatabase& db) : m_db(db), m_stats(db), m_restore(db) {
        PrepareLoggedMatch(db);
        RawExec(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, "
                                   "Tons, TonPlus, Maxs, BestShot) VALUES (%1, 1, 0, 0, 0, 0, 0, 0, 0, 0)")
                        .arg(kMatchId));
        RawExec(db, QStringLiteral("INSERT INTO Restore (MatchId, Title, ScoreL, ScoreR) VALUES (%1, 't', '', '')")
                        .arg(kMatchId));
        m_stats.prepare(QStringLiteral("UPDATE SingleStats SET Points=Points+?, Deror=Deror+? WHERE MatchId=? AND "
                                       "PlayerId=?"));
        m_restore.prepare(QStringLiteral("UPDATE Restore SET ScoreL=?, ScoreR=?, PointsL=?, PointsR=?, MatchDate=? "
                                         "WHERE MatchId=?"));
        for (int r = 0; r < kRows; ++r) m_grid += QStringLiteral("12;%1;").arg(501 - (r + 1) * kScore);
    }
    // The milliseconds of visit `v`.
    double Store(int v) {
        const Clock::time_point t0 = Clock::now();
        RawExec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        m_stats.addBindValue(kScore);
        m_stats.addBindValue(3);
        m_stats.addBindValue(kMatchId);
        m_stats.addBindValue(1);
        if (!m_stats.exec()) std::abort();
        m_restore.addBindValue(m_grid);
        m_restore.addBindValue(m_grid);
        m_restore.addBindValue(v * kScore);
        m_restore.addBindValue(v * kScore);
        m_restore.addBindValue(QStringLiteral("2026-01-01 10:00:00"));
        m_restore.addBindValue(kMatchId);
        if (!m_restore.exec()) std::abort();
        RawExec(m_db, QStringLiteral("COMMIT"));
        return Ms(Clock::now() - t0);
    }

private:
    QSqlDatabase m_db;
    QSqlQuery m_stats, m_restore;
    QString m_grid;
};

void BM_VisitStored(benchmark::State& state) {
    InstallSyncCounter();
    BenchEnv env;
    PrepareLoggedMatch(env.openShared(QStringLiteral("logged.ksm")));
    Window win(kMatchId);
    // Each visit is paired with a visit of the reference on a file of its
    // own beside it, so that both meet the same moments of the disk: the
    // target is the ratio of their 95th percentiles in one run. Run apart,
    // the two figures moved with the other writers of the machine.
    TRawVisitWriter raw(env.openRaw(QStringLiteral("raw.ksm")));
    for (auto _ : state) {
        std::vector<double> all, reference;
        std::vector<double> syncs;
        for (int leg = 0; leg < Legs(4); ++leg) {
            win.NewLeg();
            for (int v = 0; v < 2 * kRows; ++v) {
                bool painted = false;
                const long before = SyncCount();
                all.push_back(win.Visit(painted));
                syncs.push_back(static_cast<double>(SyncCount() - before));
                reference.push_back(raw.Store(static_cast<int>(reference.size())));
            }
        }
        const double p95 = Percentile(all, 0.95);
        state.SetIterationTime(p95 / 1000.0);
        state.counters["p95_ms"] = p95;
        state.counters["p50_ms"] = Percentile(all, 0.5);
        state.counters["paired_ratio"] = p95 / std::max(Percentile(reference, 0.95), 1e-6);
        state.counters["syncs_per_visit"] = Percentile(syncs, 0.5);
        state.counters["syncs_per_visit_max"] = Percentile(syncs, 1.0);
        state.counters["target_ms"] = 16;
    }
    DeclareTargets(state, {CounterLimit("paired_ratio", kStoredMaxRatio), RatioShown("BM_VisitStored_Reference"),
                           TimeShown(16), CounterShown("syncs_per_visit")});
    const int rows = ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Restore WHERE MatchId=?"), {kMatchId})
                         .toInt();
    if (rows != 1) state.SkipWithError("the visits left no restore row");
}
BENCHMARK(BM_VisitStored)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The same two rows per visit, written raw: the statistics row updated and
// the restore row rewritten with the values the window writes, one
// transaction, on the same disk.
void BM_VisitStored_Reference(benchmark::State& state) {
    InstallSyncCounter();
    BenchEnv env;
    TRawVisitWriter raw(env.openRaw(QStringLiteral("raw.ksm")));
    for (auto _ : state) {
        std::vector<double> all;
        std::vector<double> syncs;
        for (int v = 0; v < Legs(4) * 2 * kRows; ++v) {
            const long before = SyncCount();
            all.push_back(raw.Store(v));
            syncs.push_back(static_cast<double>(SyncCount() - before));
        }
        const double p95 = Percentile(all, 0.95);
        state.SetIterationTime(p95 / 1000.0);
        state.counters["p95_ms"] = p95;
        state.counters["p50_ms"] = Percentile(all, 0.5);
        state.counters["syncs_per_visit"] = Percentile(syncs, 0.5);
    }
}
BENCHMARK(BM_VisitStored_Reference)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
