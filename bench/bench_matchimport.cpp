// The same matches into registers of two sizes (MatchImport/LargerRegister)
// show that the import's name lookups do not grow with the register.
//
// 1,000 matches of the generated database imported into an empty database
// on disk, against a raw copy of the same rows into another empty database:
// the players and teams the matches name, and the matches' Matchlog,
// SavedLegs, SingleStats, DartsOut and Hits rows, each read from the source
// and inserted by one prepared statement per table, in one transaction.

#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/stats/MatchImport_Store.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

int matchesToImport() { return g_smoke ? 20 : 1000; }

QList<int> importIds() {
    QList<int> ids;
    for (int id = 1; id <= matchesToImport(); ++id) ids << id;
    return ids;
}

void MatchImportKestrum(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    QString error;
    if (!source.Open(env.path(QStringLiteral("source.ksm")), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QList<int> ids = importIds();
    TMatchImportRun run;
    for (auto _ : state) {
        state.PauseTiming();
        env.openShared(QStringLiteral("target.ksm"));
        state.ResumeTiming();
        run = ImportMatches(source.Database(), SharedDb(), ids);
        state.PauseTiming();
        if (run.Imported != ids.size()) state.SkipWithError("not every match imported");
        env.closeShared();
        state.ResumeTiming();
    }
    state.counters["matches"] = run.Imported;
    DeclareTargets(state, {RatioTarget("MatchImport/RawCopy", 10)});
}

// Copies the rows of `sql` (read from `from`) into `table` of `to`, every
// column by name, with one prepared statement.
int copyRows(const QSqlDatabase& from, const QSqlDatabase& to, const QString& table, const QString& sql) {
    QSqlQuery read(from);
    read.setForwardOnly(true);
    if (!read.exec(sql)) return -1;
    const QSqlRecord rec = read.record();
    QStringList columns, marks;
    for (int c = 0; c < rec.count(); ++c) {
        columns << rec.fieldName(c);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(to);
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    int rows = 0;
    while (read.next()) {
        for (int c = 0; c < rec.count(); ++c) insert.addBindValue(read.value(c));
        if (!insert.exec()) return -1;
        ++rows;
    }
    return rows;
}

void MatchImportRawCopy(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    if (!source.Open(env.path(QStringLiteral("source.ksm")))) {
        state.SkipWithError("source not opened");
        return;
    }
    const QSqlDatabase from = source.Database();
    const QString last = QString::number(matchesToImport());
    const QString players = QStringLiteral(
        "(SELECT PlayerId FROM SingleStats WHERE MatchId<=%1 UNION SELECT FPlayerId FROM SavedLegs "
        "WHERE FMatchId<=%1 AND FMatchType<>1)").arg(last);
    const struct {
        const char* table;
        QString sql;
    } copies[] = {
        {"Teams", QStringLiteral("SELECT Name, Shortname, County, iDiv FROM Teams WHERE ID IN "
                                 "(SELECT Team FROM Players WHERE ID IN %1)").arg(players)},
        {"Players", QStringLiteral("SELECT Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, "
                                   "Entry FROM Players WHERE ID IN %1").arg(players)},
        {"Pairs", QStringLiteral("SELECT Player1, Player2, PlayerType, TeamName, DisplayName, TeamID, Paid, Entry "
                                 "FROM Pairs WHERE ID IN (SELECT FPlayerId FROM SavedLegs WHERE FMatchId<=%1 AND "
                                 "FMatchType=1)").arg(last)},
        {"Matchlog", QStringLiteral("SELECT * FROM Matchlog WHERE ID<=%1 ORDER BY ID").arg(last)},
        {"SavedLegs", QStringLiteral("SELECT * FROM SavedLegs WHERE FMatchId<=%1 ORDER BY ID").arg(last)},
        {"SingleStats", QStringLiteral("SELECT * FROM SingleStats WHERE MatchId<=%1 ORDER BY ID").arg(last)},
        {"DartsOut", QStringLiteral("SELECT * FROM DartsOut WHERE MatchId<=%1 ORDER BY ID").arg(last)},
        {"Hits", QStringLiteral("SELECT * FROM Hits WHERE MatchId<=%1 ORDER BY ID").arg(last)},
    };
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.openShared(QStringLiteral("target.ksm"));
        state.ResumeTiming();
        {
            const QSqlDatabase to = SharedDb();
            RawExec(to, QStringLiteral("BEGIN IMMEDIATE"));
            rows = 0;
            for (const auto& c : copies) {
                const int n = copyRows(from, to, QLatin1String(c.table), c.sql);
                if (n < 0) state.SkipWithError("raw copy failed");
                rows += n;
            }
            RawExec(to, QStringLiteral("COMMIT"));
        }
        state.PauseTiming();
        env.closeShared();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// A target database with `players` registered players of names the
// imported matches do not use (their lengths spread as a register's are),
// closed again; its file name.
QString registerOf(BenchEnv& env, int players) {
    const QString name = QStringLiteral("register_%1.ksm").arg(players);
    RawExec(env.openShared(name),
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                           "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Paid, Entry) "
                           "SELECT 'Reg' || I || ' Member' || (I * 7919 % 100003), 'Reg' || I, "
                           "'Member' || (I * 7919 % 100003), 0, I % 2, 0, I FROM N")
                .arg(players));
    env.closeShared();
    return name;
}

// The same matches imported into a register of the club's size and into
// one ten times larger, both in each iteration: the import finds its
// players by name, and the larger register may cost it at most 1.3 times.
void MatchImportGrowth(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    if (!source.Open(env.path(QStringLiteral("source.ksm")))) {
        state.SkipWithError("source not opened");
        return;
    }
    const int small = MatchDataFigures().Players + MatchDataFigures().Ladies;
    const QString registers[2] = {registerOf(env, small), registerOf(env, 10 * small)};
    const QList<int> ids = importIds();
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            state.PauseTiming();
            const QString target = QStringLiteral("target.ksm");
            QFile::remove(env.path(target));
            QFile::copy(env.path(registers[i]), env.path(target));
            env.openSharedFile(target);
            const auto start = std::chrono::steady_clock::now();
            if (i == 1) state.ResumeTiming();
            const TMatchImportRun run = ImportMatches(source.Database(), SharedDb(), ids);
            if (i == 1) state.PauseTiming();
            seconds[i] += SecondsSince(start);
            if (run.Imported != ids.size()) state.SkipWithError("not every match imported");
            env.closeShared();
            state.ResumeTiming();
        }
    }
    state.counters["paired_growth"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
    DeclareTargets(state, {CounterLimit("paired_growth", 1.3), RatioShown("MatchImport/Kestrum")});
}

} // namespace

void RegisterMatchImportBenchmarks() {
    auto* k = benchmark::RegisterBenchmark("MatchImport/Kestrum", MatchImportKestrum)->Unit(benchmark::kMillisecond);
    auto* r = benchmark::RegisterBenchmark("MatchImport/RawCopy", MatchImportRawCopy)->Unit(benchmark::kMillisecond);
    auto* g = benchmark::RegisterBenchmark("MatchImport/LargerRegister", MatchImportGrowth)->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        k->Iterations(1);
        r->Iterations(1);
        g->Iterations(1);
    }
}
