// The player file import against what a user could do instead: the
// sqlite3 program's .import of the same file followed by the inserts that
// make its teams and players, and a raw insertion of the same rows (the
// file's teams and players put in with one prepared statement each, in one
// transaction), at 1,000, 10,000 and 100,000 players.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {
// `n` players of four player types in n/20 teams, every tenth line with a
// short name; every name distinct.
QString writePlayerFile(const BenchEnv& env, int n) {
    const QString file = env.path(QStringLiteral("players_%1.csv").arg(n));
    QString text;
    for (int i = 0; i < n; ++i) {
        text += QStringLiteral("%1;First%2;Last%3;Team %4")
                    .arg(i % 4)
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i * 7919 % 100003, 6, 10, QLatin1Char('0'))
                    .arg(i % qMax(1, n / 20), 5, 10, QLatin1Char('0'));
        if (i % 10 == 0) text += QStringLiteral(";T%1").arg(i % 97, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("\r\n");
    }
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return file;
}

// One import of `file` into a new database; its seconds (wall clock), or -1
// when not every one of `n` players came in. With `timed`, the benchmark's
// clock (paused by the caller) runs during the import alone.
double importOnce(BenchEnv& env, const QString& file, int n, benchmark::State* timed = nullptr) {
    int imported = 0;
    double seconds = 0;
    {
        TKsmPlayer p;
        p.SetConnection(env.openShared(QStringLiteral("import.ksm")));
        const auto start = std::chrono::steady_clock::now();
        if (timed) timed->ResumeTiming();
        imported = p.ImportPlayersCsv(file);
        if (timed) timed->PauseTiming();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    env.closeShared();
    return imported == n ? seconds : -1;
}

void ImportKestrum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString file = writePlayerFile(env, n);
    // The growth from a tenth of the size is measured in pairs: after each
    // import of the largest file, ten imports of a file of a tenth of its
    // lines, so that both sizes meet the same moments of the machine.
    // Measured apart (PlayerImport/Kestrum/10000, shown beside), the two
    // medians are minutes from each other.
    const bool paired = n == 100000;
    const int tenth = n / 10;
    const QString tenthFile = paired ? writePlayerFile(env, tenth) : QString();
    double own = 0, small = 0;
    int smallRuns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double seconds = importOnce(env, file, n, &state);
        if (seconds < 0) state.SkipWithError("not every player imported");
        own += seconds;
        for (int i = 0; paired && i < 10; ++i, ++smallRuns) {
            const double tenthSeconds = importOnce(env, tenthFile, tenth);
            if (tenthSeconds < 0) state.SkipWithError("not every player of the smaller file imported");
            small += tenthSeconds;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // At most twice the sqlite3 program doing the whole job, and the growth
    // from the size ten times smaller stays linear.
    const std::string size = std::to_string(n);
    if (paired) {
        state.counters["paired_growth"] = small > 0 ? (own / double(state.iterations())) / (small / smallRuns) : 0;
        DeclareTargets(state, {RatioTarget("PlayerImport/Sqlite3Import/" + size, 2), CounterLimit("paired_growth", 10.5),
                               RatioShown("PlayerImport/Kestrum/10000")});
    } else if (n == 10000) {
        DeclareTargets(state, {RatioTarget("PlayerImport/Raw/" + size, 15), RatioTarget("PlayerImport/Kestrum/1000", 12),
                               RatioShown("PlayerImport/Sqlite3Import/" + size)});
    } else {
        DeclareTargets(state, {RatioTarget("PlayerImport/Raw/" + size, 15),
                               RatioShown("PlayerImport/Sqlite3Import/" + size)});
    }
}

// The sqlite3 program on a database with the program's tables: the file
// imported into a work table, its teams and players inserted from there
// (entry numbers counted per player type in file order), in one transaction.
void ImportSqlite3(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString file = writePlayerFile(env, n);
    const QByteArray script = QStringLiteral(
        "BEGIN;\n"
        "CREATE TABLE ImportLines (PlayerType, FirstName, LastName, Team, Shortname);\n"
        ".mode csv\n"
        ".separator \";\"\n"
        ".import '%1' ImportLines\n"
        "CREATE INDEX ImportTeamNames ON Teams (Name);\n"
        "INSERT INTO Teams (Name, Shortname, County, iDiv) SELECT Team, MAX(Shortname), 0, 0 FROM ImportLines "
        "GROUP BY Team ORDER BY MIN(rowid);\n"
        "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, Entry) "
        "SELECT L.FirstName || ' ' || L.LastName, L.FirstName, L.LastName, T.ID, L.PlayerType, '', '', '', 0, "
        "row_number() OVER (PARTITION BY L.PlayerType ORDER BY L.rowid) FROM ImportLines AS L "
        "JOIN Teams AS T ON T.Name = L.Team ORDER BY L.rowid;\n"
        "DROP INDEX ImportTeamNames;\n"
        "DROP TABLE ImportLines;\n"
        "COMMIT;\n").arg(file).toUtf8();
    int players = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.openRaw(QStringLiteral("sqlite3.ksm"));
        env.closeRaw();
        state.ResumeTiming();
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), env.path(QStringLiteral("sqlite3.ksm"))});
        p.write(script);
        p.closeWriteChannel();
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
        state.PauseTiming();
        {
            QSqlDatabase db = env.openRaw(QStringLiteral("check.ksm"));
            RawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS done").arg(env.path(QStringLiteral("sqlite3.ksm"))));
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT COUNT(*) FROM done.Players"));
            players = q.next() ? q.value(0).toInt() : 0;
        }
        env.closeRaw();
        if (players != n) state.SkipWithError("sqlite3 imported another number of players");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void ImportRaw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString file = writePlayerFile(env, n);
    for (auto _ : state) {
        state.PauseTiming();
        QSqlDatabase db = env.openRaw(QStringLiteral("raw.ksm"));
        state.ResumeTiming();
        {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            RawExec(db, QStringLiteral("BEGIN"));
            QSqlQuery team(db), player(db);
            team.prepare(QStringLiteral("INSERT INTO Teams (Name, ShortName, County, iDiv) VALUES (?, ?, 0, 0)"));
            player.prepare(QStringLiteral(
                "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, "
                "Entry) VALUES (?, ?, ?, ?, ?, '', '', '', 0, ?)"));
            QHash<QString, int> teams;
            QHash<int, int> entries;
            for (const QString& line : lines) {
                const QStringList f = line.split(QLatin1Char(';'));
                int teamId = teams.value(f[3]);
                if (teamId == 0) {
                    team.addBindValue(f[3]);
                    team.addBindValue(f.value(4));
                    team.exec();
                    teamId = team.lastInsertId().toInt();
                    teams.insert(f[3], teamId);
                }
                const int type = f[0].toInt();
                player.addBindValue(f[1] + QLatin1Char(' ') + f[2]);
                player.addBindValue(f[1]);
                player.addBindValue(f[2]);
                player.addBindValue(teamId);
                player.addBindValue(type);
                player.addBindValue(++entries[type]);
                if (!player.exec()) state.SkipWithError("raw insert failed");
            }
            RawExec(db, QStringLiteral("COMMIT"));
        }
        state.PauseTiming();
        db = QSqlDatabase();
        env.closeRaw();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
} // namespace

void RegisterImportBenchmarks() {
    const std::vector<int64_t> sizes =
        g_smoke ? std::vector<int64_t>{50} : std::vector<int64_t>{1000, 10000, 100000};
    for (int64_t n : sizes) {
        for (auto* b : {benchmark::RegisterBenchmark("PlayerImport/Kestrum", ImportKestrum),
                        benchmark::RegisterBenchmark("PlayerImport/Raw", ImportRaw),
                        benchmark::RegisterBenchmark("PlayerImport/Sqlite3Import", ImportSqlite3)}) {
            b->Arg(n)->Unit(benchmark::kMillisecond);
            // A repetition of the larger sizes spans a few seconds, so that
            // its median does not hang on one moment of a busy machine.
            if (g_smoke) b->Iterations(1);
            else if (n >= 10000) b->MinTime(2);
        }
    }
}
