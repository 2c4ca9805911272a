// Player lists of a national register (10,000 and 100,000 players in 200
// teams): the player register opened on its singles list, and the player
// pool of a tournament window opened with "Add" on a 2048 draw (registers
// of 1,000, 9,000 and 90,000). Each against what a user would compare it
// with: the same rows read with plain SQL into a QStringListModel and shown
// in a bare QListView. The clock runs from the command until the window has
// laid out and painted its list.

#include "BenchBarPaints.h"
#include "BenchEnv.h"
#include "BenchFirstOpening.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "records/drtRegKinds.h"
#include "records/ui/drtRegPlayers.h"
#include "tournament/ByeEntry.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/ui/drtDraw.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QSqlQuery>
#include <QStringListModel>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int kTeams = 200;

int Players(const benchmark::State& state) { return g_smoke ? 300 : static_cast<int>(state.range(0)); }

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Men of 200 teams; last names repeat across teams so that the order by
// last name, first name interleaves the ids.
void FillRegister(const QSqlDatabase& db, int players) {
    InTransaction(db, [&] {
        QSqlQuery team(db);
        team.prepare(QStringLiteral("INSERT INTO Teams (Name, ShortName, County) VALUES (?, ?, 0)"));
        for (int t = 1; t <= kTeams; ++t) {
            team.addBindValue(QStringLiteral("Club %1").arg(t, 3, 10, QLatin1Char('0')));
            team.addBindValue(QStringLiteral("C%1").arg(t % 100));
            if (!team.exec()) std::abort();
        }
        const int firstTeam = ScalarSql(db, QStringLiteral("SELECT MIN(ID) FROM Teams WHERE Name LIKE 'Club %'")).toInt();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry, Suf) "
                                 "VALUES (?, ?, ?, ?, 0, ?, ?)"));
        for (int i = 1; i <= players; ++i) {
            const QString first = QStringLiteral("First%1").arg(i % 997);
            const QString last = QStringLiteral("Surname%1").arg((i * 7919) % (players / 3 + 1));
            q.addBindValue(first + QLatin1Char(' ') + last);
            q.addBindValue(first);
            q.addBindValue(last);
            q.addBindValue(firstTeam + i % kTeams);
            q.addBindValue(i);
            q.addBindValue(i % 50 == 0 ? QStringLiteral("Jr") : QString());
            if (!q.exec()) std::abort();
        }
        KeyRegisterNames(db);
    });
}

// The reference: rows of `sql` (last name, first name, team, suffix) as the
// lines "Last, First - Team Suffix", after the lines `first`, in a
// QStringListModel shown in a QListView (of one line height when `uniform`).
struct TReferenceList {
    std::unique_ptr<QStringListModel> Model;
    std::unique_ptr<QListView> View;
};
TReferenceList MakeReferenceList(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                                 const QStringList& first = {}, bool uniform = false) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) std::abort();
    QStringList lines = first;
    while (q.next()) {
        QString line = q.value(0).toString() + QStringLiteral(", ") + q.value(1).toString() + QStringLiteral(" - ") +
                       q.value(2).toString();
        const QString suffix = q.value(3).toString();
        if (!suffix.isEmpty()) line += QLatin1Char(' ') + suffix;
        lines << line;
    }
    TReferenceList list{std::make_unique<QStringListModel>(lines), std::make_unique<QListView>()};
    list.View->setUniformItemSizes(uniform);
    list.View->setModel(list.Model.get());
    list.View->resize(300, 500);
    list.View->show();
    Settle();
    return list;
}

// The same shown and closed; `shownNs`, when given, takes the time until
// the list is shown, without its closing.
void ShowReferenceList(const QSqlDatabase& db, const QString& sql, const QVariantList& values, int& rows,
                       const QStringList& first = {}, bool uniform = false, qint64* shownNs = nullptr) {
    QElapsedTimer clock;
    clock.start();
    const TReferenceList list = MakeReferenceList(db, sql, values, first, uniform);
    if (shownNs) *shownNs = clock.nsecsElapsed();
    rows = list.Model->rowCount();
}

// ---- the player register --------------------------------------------------------------

// The men of the register by name, as its window lists them.
QString RegisterReferenceSql() {
    return QStringLiteral("SELECT P.LastName, P.FirstName, T.Name, P.Suf FROM Players AS P "
                          "INNER JOIN Teams AS T ON P.Team=T.ID WHERE P.PlayerType=0 "
                          "ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
}

// Each opening of the register is paired with a showing of the reference
// list right after it, as the pool's are (below): measured apart, one run
// beside a full build read 1.27 times the reference at 10,000 players and
// 0.83 at 100,000.
void RegisterWindow(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("register.ksm"));
    FillRegister(db, Players(state));
    int rows = 0;
    double own = 0, reference = 0;
    TBenchWaitFigures wait;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TBenchBarPaints bar;
        std::unique_ptr<TfrmRegPl> w(OpenRegisterWindow(nullptr, 0, 0, 0, rkSingles));
        Settle();
        own += static_cast<double>(clock.nsecsElapsed());
        bar.End();
        wait.Add(bar);
        state.PauseTiming();
        rows = w->lstPlayers->count();
        w.reset();
        Settle();
        qint64 referenceNs = 0;
        int referenceRows = 0;
        ShowReferenceList(db, RegisterReferenceSql(), {}, referenceRows, {}, false, &referenceNs);
        reference += static_cast<double>(referenceNs);
        Settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    // The window is shown before its list is read, and its bar moves while
    // the rows are read, ordered and their lines made and measured.
    state.counters["first_progress_ms"] = wait.FirstSeconds * 1000;
    state.counters["longest_freeze_ms"] = wait.LongestFreezeSeconds * 1000;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.3),
                           RatioShown("PlayerLists/RegisterReference/" + std::to_string(state.range(0))),
                           CounterLimit("first_progress_ms", 1000), CounterLimit("longest_freeze_ms", 500)});
}

// The register's first opening on its singles list in a process of its own,
// as a user meets it after a start, on the national generator's register
// (91,000 men in 5,000 teams, the database of the national benchmarks),
// paired opening by opening with the reference list shown first in a
// process of its own, the two in a random order.
void RegisterFirstOpening(benchmark::State& state) {
    BenchEnv env;
    const QString file = env.path(QStringLiteral("register.ksm"));
    CopyMatchData(file);
    std::mt19937 order(1);
    TFirstOpeningPairs pairs;
    for (auto _ : state) {
        TFirstOpening opening, list;
        if (order() % 2) {
            opening = RunFirstOpening(QStringLiteral("register"), file);
            list = RunFirstOpening(QStringLiteral("register-reference"), file);
        } else {
            list = RunFirstOpening(QStringLiteral("register-reference"), file);
            opening = RunFirstOpening(QStringLiteral("register"), file);
        }
        if (!opening.Ok || !list.Ok) {
            state.SkipWithError("a first opening failed");
            break;
        }
        if (opening.Rows != list.Rows) {
            state.SkipWithError("the reference shows other rows than the register");
            break;
        }
        pairs.Add(state, opening, list.Seconds, list.CpuSeconds);
    }
    pairs.Declare(state);
}

void RegisterReference(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("register.ksm"));
    FillRegister(db, Players(state));
    int rows = 0;
    for (auto _ : state) ShowReferenceList(db, RegisterReferenceSql(), {}, rows);
    state.counters["rows"] = rows;
}

// ---- the tournament's player pool ------------------------------------------------------

int StoreTournament(const QSqlDatabase& db) {
    TKsmTournaments t(db);
    t.FName = QStringLiteral("National Open");
    t.FDescription = QStringLiteral("Singles");
    t.FDrawType = dr2048;
    t.FGroups = 64;
    t.FSessions = 1;
    TRoundBestOf bestOf;
    bestOf.Legs.fill(5);
    return TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, t.FDrawType, 501, bestOf), {}, {});
}

// The men not yet in the draw, by name: the rows of the pool's list.
QString PoolReferenceSql() {
    return QStringLiteral("SELECT P.LastName, P.FirstName, T.Name, P.Suf FROM Players AS P "
                          "INNER JOIN Teams AS T ON P.Team=T.ID WHERE P.PlayerType=0 AND P.ID NOT IN "
                          "(SELECT PlayerId FROM Draw WHERE TournamentId=? AND PlayerId<>?) "
                          "ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
}

// Each opening of the pool is paired with a showing of the reference list
// (PoolReference below) on the same database, made right after it: the
// target is the ratio of their sums. This machine's speed moves by a
// third from one second to the next, so that medians of the two taken
// seconds apart crossed at random, at any repetition length.
void PoolWindow(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("pool.ksm"));
    FillRegister(db, Players(state));
    const int tid = StoreTournament(db);
    std::unique_ptr<TfrmDraw> w(new TfrmDraw(nullptr));
    w->show();
    Settle();
    w->lstTournaments->setCurrentRow(0);
    w->lstTournamentsDblClick();
    Settle();
    int rows = 0;
    double own = 0, reference = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        w->cmdAdd->click();
        Settle();
        own += static_cast<double>(clock.nsecsElapsed());
        state.PauseTiming();
        TfrmTourplayers* pool = TournamentPool();
        rows = pool ? pool->EntryCount() : 0;
        CloseTournamentPool();
        Settle();
        qint64 referenceNs = 0;
        int referenceRows = 0;
        ShowReferenceList(db, PoolReferenceSql(), {tid, kByeId}, referenceRows, {kByeText}, true, &referenceNs);
        reference += static_cast<double>(referenceNs);
        Settle();
        state.ResumeTiming();
        if (referenceRows != rows) {
            state.SkipWithError("the reference shows other rows than the pool");
            break;
        }
    }
    state.counters["rows"] = rows;
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.3),
                           RatioShown("PlayerLists/PoolReference/" + std::to_string(state.range(0)))});
}

// The pool's list has one line height (its items are alike), so the
// reference's view has too: the same rows (the men not yet in the draw, by
// name) and the same texts, the bye line first. A reference that measured
// every line did more than the pool.
void PoolReference(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("pool.ksm"));
    FillRegister(db, Players(state));
    const int tid = StoreTournament(db);
    int rows = 0;
    for (auto _ : state) ShowReferenceList(db, PoolReferenceSql(), {tid, kByeId}, rows, {kByeText}, true);
    state.counters["rows"] = rows;
}

void Sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> sizes, double minSeconds = 0) {
    for (int n : sizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond);
    if (g_smoke) b->Iterations(1);
    else if (minSeconds > 0) b->MinTime(minSeconds);
}

} // namespace

void RegisterListBenchmarks() {
    AddFirstOpening(QStringLiteral("register"), [] {
        TfrmRegPl* w = OpenRegisterWindow(nullptr, 0, 0, 0, rkSingles);
        Settle();
        return w->lstPlayers->count();
    });
    AddFirstOpening(QStringLiteral("register-reference"), [] {
        static TReferenceList list;
        list = MakeReferenceList(SharedDb(), RegisterReferenceSql(), {});
        return list.Model->rowCount();
    });
    // Eight pairs a repetition, for the median of their ratios (a second
    // each of a national register, a tenth of the club's).
    benchmark::RegisterBenchmark("PlayerLists/RegisterFirstOpening", RegisterFirstOpening)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(g_smoke ? 1 : 8);
    // A register of 100,000 takes a second: a repetition of one or two
    // openings left its ratio to the moment of a busy machine; two seconds
    // a repetition span its drift. The pool's repetitions span two seconds
    // too, and each opening of the pool is paired with its reference.
    Sizes(benchmark::RegisterBenchmark("PlayerLists/Register", RegisterWindow), {10000, 100000}, 2);
    Sizes(benchmark::RegisterBenchmark("PlayerLists/RegisterReference", RegisterReference), {10000, 100000}, 2);
    Sizes(benchmark::RegisterBenchmark("PlayerLists/Pool", PoolWindow), {1000, 9000, 90000}, 2);
    Sizes(benchmark::RegisterBenchmark("PlayerLists/PoolReference", PoolReference), {1000, 9000, 90000}, 2);
}
