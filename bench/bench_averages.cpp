// "Averages by match" opened on the men's singles of the generated
// database (1,000 players, 10,758 matches) against the statements its
// figures need run raw (AveragesByMatch/RawJoin): the matches and set
// matches won of each player from his legs, the players' names and teams,
// every men's singles statistics row with its match (the sums, the legs
// matches won and each match's average) and the checkouts above 99, each
// read with plain SQL and every value read, as the window reads them; the
// window also makes its rows, sorts and numbers them and shows them.
//
// "Averages" (the career figures of every player) on the same database and
// on one twice its size (every player, statistics, checkout and doubles row
// again under new ids), against one grouped read of each table giving the
// same rows in the best plan SQLite has for them (AveragesCareer/Reference);
// the window also makes, sorts and shows its rows.

#include "BenchBarPaints.h"
#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "records/Averages_DbStore.h"
#include "records/ui/drtAveDet.h"
#include "records/ui/drtAverages.h"
#include "match/ScGridTypes.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>
#include <set>

namespace {

constexpr int kMensSingles = 1;  // the category line
constexpr int kMen = 0;          // its player type
constexpr int kAllPlayers = 5;  // the category line "All"

void AveragesWindow(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("averages.ksm")));
    env.openSharedFile(QStringLiteral("averages.ksm"));
    int rows = 0;
    TBenchWaitFigures wait;
    for (auto _ : state) {
        auto* w = new TfrmAveDet;
        w->show();
        {
            TBenchBarPaints bar;
            w->RunFilter(kMensSingles);
            QCoreApplication::processEvents();
            bar.End();
            wait.Add(bar);
        }
        rows = w->Grid.RowCount();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["first_progress_ms"] = wait.FirstSeconds * 1000;
    state.counters["longest_freeze_ms"] = wait.LongestFreezeSeconds * 1000;
    // The program, not only its bar: at a national register's size the
    // list's block of cells once grew inside one row's append and held
    // every window for more than half a second.
    state.counters["longest_hold_ms"] = wait.LongestHoldSeconds * 1000;
    DeclareTargets(state, {RatioTarget("AveragesByMatch/RawJoin", 4), CounterLimit("first_progress_ms", 1000),
                           CounterLimit("longest_freeze_ms", 500), CounterLimit("longest_hold_ms", 500)});
}

// The statements the window's figures need, on plain SQL: the county game
// types (3, 5, 6) left out by ranges, as the window does, and the bound
// values of the men's singles.
void AveragesRawJoin(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("averages.ksm")));
    const QSqlDatabase db = env.openSharedFile(QStringLiteral("averages.ksm"));
    const QVariantList counties{mtSingles, gtCounty, gtCounty, gtSuperLeague, gtSuperLeague, gtCelticCup,
                                gtCelticCup, kMen};
    struct Statement {
        const char* sql;
        QVariantList values;
    };
    const Statement statements[] = {
        // The matches of each player and game type, from his legs.
        {"SELECT FPlayerId, FGameType, COUNT(*) FROM (SELECT DISTINCT FPlayerId, FGameType, FMatchId FROM SavedLegs "
         "WHERE FMatchType=? AND (FGameType<? OR (FGameType>? AND FGameType<?) OR (FGameType>? AND FGameType<?) "
         "OR FGameType>?) AND FPlayerId IN (SELECT ID FROM Players WHERE PlayerType=?)) GROUP BY FPlayerId, FGameType",
         counties},
        // The set matches won: the leg that brought his sets to the winning number.
        {"SELECT FPlayerId, COUNT(DISTINCT FMatchId) FROM SavedLegs WHERE FMatchType=? AND FGameType=? "
         "AND FSetsWon*2-1=FBestOfSets AND FPlayerId IN (SELECT ID FROM Players WHERE PlayerType=?) GROUP BY FPlayerId",
         {mtSingles, gtSetMatch, kMen}},
        {"SELECT P.ID, P.Name, T.Name FROM Players AS P LEFT JOIN Teams AS T ON T.ID=P.Team WHERE P.PlayerType=?",
         {kMen}},
        // Every statistics row with its match: sums, legs matches won, averages.
        {"SELECT S.PlayerId, S.Points, S.Deror, S.Tons, S.TonPlus, S.Maxs, "
         "(M.GameType IN (?,?) AND S.LegsWon>S.LegsPlayed/2.0) FROM SingleStats AS S "
         "JOIN Matchlog AS M ON M.ID=S.MatchId JOIN Players AS P ON P.ID=S.PlayerId "
         "WHERE M.MatchType=? AND P.PlayerType=? ORDER BY S.PlayerId, S.MatchId, S.ID",
         {gtLegMatch, gtPremier, mtSingles, kMen}},
        // The checkouts above 99 of each player.
        {"SELECT PlayerId, group_concat(Outshot) FROM DartsOut WHERE PlayerId IN "
         "(SELECT ID FROM Players WHERE PlayerType=?) AND Outshot>99 GROUP BY PlayerId",
         {kMen}},
    };
    int rows = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(statements); ++i) {
            const Statement& s = statements[i];
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QLatin1String(s.sql));
            for (const QVariant& v : s.values) q.addBindValue(v);
            if (!q.exec()) {
                state.SkipWithError("a raw statement failed");
                break;
            }
            const int read = ReadEveryValue(q);
            if (i == 2) rows = read;  // the players
        }
    }
    state.counters["players"] = rows;
}

// The generated database, at `copies` 2 with every player and his
// statistics, checkout and doubles rows once more under new ids.
void CareerData(BenchEnv& env, int copies, const QString& name = QStringLiteral("career.ksm")) {
    const QString file = env.path(name);
    CopyMatchData(file);
    const QSqlDatabase db = env.openSharedFile(name);
    if (copies < 2) return;
    constexpr int kOffset = 1000000;
    InTransaction(db, [&] {
        for (const char* table : {"Players", "SingleStats", "DartsOut", "Hits"}) {
            QStringList columns, values;
            KsmQuery info(db, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
            while (info.next()) {
                const QString c = info.asString(QStringLiteral("name"));
                const bool players = qstrcmp(table, "Players") == 0;
                if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 && !players) continue;
                columns << c;
                const bool moved = c.compare(QLatin1String("PlayerId"), Qt::CaseInsensitive) == 0 ||
                                   c.compare(QLatin1String("MatchId"), Qt::CaseInsensitive) == 0 ||
                                   (players && c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0);
                values << (moved ? QStringLiteral("%1+%2").arg(c).arg(kOffset) : c);
            }
            ExecSql(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                            .arg(QLatin1String(table), columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        }
    });
}

// The reference: every player's figures from one grouped read of each table,
// in the best plan SQLite has for them: the statistics grouped by player
// before they meet the players (grouped after the join, every row was
// joined first, half as long again), and the checkouts read in the table's
// own order (NOT INDEXED): walked by an index, each row is a jump into the
// table.
const char* const kCareerReference =
    "SELECT S.PlayerId, P.Name, T.Shortname, S.Points, S.Deror, S.LegsPlayed, S.LegsWon, S.Tons, S.TonPlus, "
    "S.Maxs, S.BestShot, D.BestLeg, H.Throws, H.Hit "
    "FROM (SELECT PlayerId, SUM(Points) AS Points, SUM(Deror) AS Deror, SUM(LegsPlayed) AS LegsPlayed, "
    "SUM(LegsWon) AS LegsWon, SUM(Tons) AS Tons, SUM(TonPlus) AS TonPlus, SUM(Maxs) AS Maxs, "
    "MAX(BestShot) AS BestShot FROM SingleStats WHERE Deror>0 AND Points>0 GROUP BY PlayerId) AS S "
    "JOIN Players AS P ON P.ID=S.PlayerId JOIN Teams AS T ON T.ID=P.Team "
    "LEFT JOIN (SELECT PlayerId, MIN(Deror) AS BestLeg FROM DartsOut NOT INDEXED WHERE Deror>0 "
    "AND MatchType IN (0,2,3) GROUP BY PlayerId) AS D ON D.PlayerId=S.PlayerId "
    "LEFT JOIN (SELECT PlayerId, SUM(ThrowsOnDouble) AS Throws, SUM(Hits) AS Hit FROM Hits GROUP BY PlayerId) AS H "
    "ON H.PlayerId=S.PlayerId";

std::set<int> ReferencePlayers(const QSqlDatabase& db) {
    std::set<int> ids;
    QSqlQuery q(db);
    if (!q.exec(QLatin1String(kCareerReference))) std::abort();
    while (q.next()) ids.insert(q.value(0).toInt());
    return ids;
}

// One grouped read of the reference, every value read; its rows, or -1.
int ReadReference(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QLatin1String(kCareerReference))) return -1;
    return ReadEveryValue(q);
}

// The target against the reference is paired: after each timed opening of
// the window, the reference reads the same database on the same connection,
// so that both meet the same moments of the machine. Measured apart, the
// two medians are minutes from each other: beside a full build, one run read
// 2.35 times the reference, which had run at a quiet moment, while the
// window took no longer than on a quiet machine, where it reads about 1.5.
void CareerWindow(benchmark::State& state) {
    BenchEnv env;
    const int copies = static_cast<int>(state.range(0));
    // The growth is paired too: beside the database twice the size, each
    // iteration also opens the window on the club's (career1.ksm).
    const QString single = QStringLiteral("career1.ksm"), main = QStringLiteral("career.ksm");
    if (copies > 1) CareerData(env, 1, single);
    CareerData(env, copies, main);
    int rows = 0;
    std::set<int> listed;
    double own = 0, reference = 0, singleOwn = 0;
    TBenchWaitFigures wait;
    // The opening timed; its bar's paints go to `figures` when given.
    const auto openWindow = [](TBenchWaitFigures* figures) {
        const auto start = std::chrono::steady_clock::now();
        auto* w = new TfrmAve;
        w->show();
        {
            TBenchBarPaints bar;
            w->LoadAverages(kAllPlayers);
            QCoreApplication::processEvents();
            bar.End();
            if (figures) figures->Add(bar);
        }
        return std::pair{w, SecondsSince(start)};
    };
    for (auto _ : state) {
        auto [w, seconds] = openWindow(&wait);
        state.PauseTiming();
        own += seconds;
        rows = w->Grid.RowCount();
        listed.clear();
        for (int r = 0; r < rows; ++r) listed.insert(w->Grid.Cell(r, cacId).toInt());
        delete w;
        const auto referenceStart = std::chrono::steady_clock::now();
        if (ReadReference(SharedDb()) < 0) state.SkipWithError("grouped read failed");
        reference += SecondsSince(referenceStart);
        if (copies > 1) {
            env.openSharedFile(single);
            auto [singleWindow, singleSeconds] = openWindow(nullptr);
            delete singleWindow;
            singleOwn += singleSeconds;
            env.openSharedFile(main);
        }
        state.ResumeTiming();
    }
    // The window lists the players the reference reads.
    if (listed != ReferencePlayers(SharedDb())) state.SkipWithError("the window and the reference list other players");
    state.counters["rows"] = rows;
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    state.counters["first_progress_ms"] = wait.FirstSeconds * 1000;
    state.counters["longest_freeze_ms"] = wait.LongestFreezeSeconds * 1000;
    const std::string shown = "AveragesCareer/Reference/" + std::to_string(copies);
    if (copies == 1)
        DeclareTargets(state, {CounterLimit("paired_ratio", 2), RatioShown(shown), CounterLimit("first_progress_ms", 1000),
                               CounterLimit("longest_freeze_ms", 500)});
    else {
        // twice the players and rows: about twice the time, never four times
        state.counters["paired_growth"] = singleOwn > 0 ? own / singleOwn : 0;
        DeclareTargets(state, {CounterLimit("paired_ratio", 2), RatioShown(shown), CounterLimit("paired_growth", 2.6),
                               RatioShown("AveragesCareer/Window/1"), CounterLimit("first_progress_ms", 1000),
                               CounterLimit("longest_freeze_ms", 500)});
    }
}

// The reference alone, for the table.
void CareerReference(benchmark::State& state) {
    BenchEnv env;
    CareerData(env, static_cast<int>(state.range(0)));
    const QSqlDatabase db = SharedDb();
    int rows = 0;
    for (auto _ : state) {
        rows = ReadReference(db);
        if (rows < 0) state.SkipWithError("grouped read failed");
    }
    state.counters["rows"] = rows;
}

} // namespace

void RegisterAveragesBenchmarks() {
    auto* w = benchmark::RegisterBenchmark("AveragesByMatch/Window", AveragesWindow)->Unit(benchmark::kMillisecond);
    auto* r = benchmark::RegisterBenchmark("AveragesByMatch/RawJoin", AveragesRawJoin)->Unit(benchmark::kMillisecond);
    auto* cw = benchmark::RegisterBenchmark("AveragesCareer/Window", CareerWindow)->Arg(1)->Arg(2);
    auto* cr = benchmark::RegisterBenchmark("AveragesCareer/Reference", CareerReference)->Arg(1)->Arg(2);
    cw->Unit(benchmark::kMillisecond);
    cr->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        w->Iterations(1);
        r->Iterations(1);
        cw->Iterations(1);
        cr->Iterations(1);
    } else {
        // A few hundred milliseconds a repetition left the ratio to the
        // moment; two seconds span the machine's drift.
        w->MinTime(2);
        r->MinTime(2);
        cw->MinTime(2);
        cr->MinTime(2);
    }
}
