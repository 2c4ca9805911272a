// The player file import against what a user could do instead: the
// sqlite3 program's .import of the same file followed by the inserts that
// make its teams and players, and a raw insertion of the same rows (the
// file's teams and players put in with one prepared statement each, in one
// transaction), at 1,000, 10,000 and 100,000 players; and a season's
// re-import into a register that holds the file against sqlite3 making the
// same updates and inserts.

#include "BenchBarPaints.h"
#include "BenchEnv.h"
#include "BenchTargets.h"

#include "controls/KsmProgressSteps.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProgressBar>
#include <QSqlQuery>
#include <QStringList>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {
// `n` players of four player types in n/20 teams, every tenth line with a
// short name; every name distinct. The next season's file (`nextSeason`)
// changes a tenth of the lines: every twentieth player is new (another
// first name) and every twentieth, ten lines further, moves to another team.
// With `everyoneMoves`, every player of the file moves to another team.
QString writePlayerFile(const BenchEnv& env, int n, bool nextSeason = false, bool everyoneMoves = false) {
    const QString file = env.path(QStringLiteral("players_%1%2%3.csv")
                                      .arg(n)
                                      .arg(nextSeason ? "_next" : "")
                                      .arg(everyoneMoves ? "_moves" : ""));
    const int teams = qMax(1, n / 20);
    QString text;
    for (int i = 0; i < n; ++i) {
        const bool isNew = nextSeason && i % 20 == 0;
        const bool moves = everyoneMoves || (nextSeason && i % 20 == 10);
        text += QStringLiteral("%1;%2%3;Last%4;Team %5")
                    .arg(i % 4)
                    .arg(isNew ? QStringLiteral("New") : QStringLiteral("First"))
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i * 7919 % 100003, 6, 10, QLatin1Char('0'))
                    .arg((i + (moves ? 1 : 0)) % teams, 5, 10, QLatin1Char('0'));
        if (i % 10 == 0) text += QStringLiteral(";T%1").arg(i % 97, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("\r\n");
    }
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return file;
}

// The CPU time of this process's threads, in seconds.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One import of `file` into a new database; its seconds (wall clock), or -1
// when not every one of `n` players came in. With `timed`, the benchmark's
// clock (paused by the caller) runs during the import alone. `cpu` gets the
// CPU seconds of the import added.
double importOnce(BenchEnv& env, const QString& file, int n, benchmark::State* timed = nullptr,
                  double* cpu = nullptr) {
    int imported = 0;
    double seconds = 0;
    {
        TKsmPlayer p;
        p.SetConnection(env.openShared(QStringLiteral("import.ksm")));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        if (timed) timed->ResumeTiming();
        imported = p.ImportPlayersCsv(file);
        if (timed) timed->PauseTiming();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (cpu) *cpu += processCpuSeconds() - cpuStart;
    }
    env.closeShared();
    return imported == n ? seconds : -1;
}

void ImportKestrum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString file = writePlayerFile(env, n);
    // The growth from a tenth of the size is measured in pairs: each import
    // of a file of 10,000 or 100,000 lines between ten imports of a file of
    // a tenth of its lines, five before it and five after, so that both
    // sizes meet the same moments of the machine, centred on the same
    // moment. Measured apart (the smaller size, shown beside), the two
    // medians are minutes from each other: 10,000 read 11.9 times 1,000 in
    // one run, against a limit of 12, while the lines took no longer; with
    // the ten after the large one, a busy second of either moved the growth
    // of 100,000 between 9.0 and 12.0.
    const bool paired = !g_smoke && n >= 10000;
    const int tenth = n / 10;
    const QString tenthFile = paired ? writePlayerFile(env, tenth) : QString();
    double own = 0, small = 0, ownCpu = 0, smallCpu = 0;
    int smallRuns = 0;
    const auto smallImports = [&](int count) {
        for (int i = 0; paired && i < count; ++i, ++smallRuns) {
            const double tenthSeconds = importOnce(env, tenthFile, tenth, nullptr, &smallCpu);
            if (tenthSeconds < 0) state.SkipWithError("not every player of the smaller file imported");
            small += tenthSeconds;
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        smallImports(5);
        // Each size is timed in the state its own previous import left the
        // process in: every import of the smaller file follows one of its
        // own size, so the larger one follows one untimed import of its
        // own. Right after the smaller ones, the memory the larger import
        // needs was given back to the system (the allocator keeps little
        // of a large block once it is freed) and each page of it was
        // faulted in again: 8,600 faults at 100,000 lines, a third of the
        // import's time on this machine, which the smaller file, its
        // memory kept from its previous run, never met. Imported twice in
        // a row, 100,000 lines took 9.7 times 10,000.
        if (paired && importOnce(env, file, n) < 0) state.SkipWithError("not every player imported");
        const double seconds = importOnce(env, file, n, &state, &ownCpu);
        if (seconds < 0) state.SkipWithError("not every player imported");
        own += seconds;
        smallImports(5);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // At most twice the sqlite3 program doing the whole job, and the growth
    // from the size ten times smaller stays linear.
    const std::string size = std::to_string(n);
    const double runs = double(state.iterations());
    if (paired) {
        state.counters["paired_growth"] = small > 0 ? (own / runs) / (small / smallRuns) : 0;
        state.counters["paired_cpu_growth"] = smallCpu > 0 ? (ownCpu / runs) / (smallCpu / smallRuns) : 0;
    }
    if (n == 100000) {
        DeclareTargets(state, {RatioTarget("PlayerImport/Sqlite3Import/" + size, 2), CounterLimit("paired_growth", 10.5),
                               CounterShown("paired_cpu_growth"), RatioShown("PlayerImport/Kestrum/10000")});
    } else if (paired) {
        DeclareTargets(state, {RatioTarget("PlayerImport/Raw/" + size, 15), CounterLimit("paired_growth", 12),
                               CounterShown("paired_cpu_growth"), RatioShown("PlayerImport/Kestrum/1000"),
                               RatioShown("PlayerImport/Sqlite3Import/" + size)});
    } else {
        DeclareTargets(state, {RatioTarget("PlayerImport/Raw/" + size, 15),
                               RatioShown("PlayerImport/Sqlite3Import/" + size)});
    }
}

// The start of a sqlite3 script that reads the player file %1: in one
// transaction, its lines into a work table, and the index of team names a
// join by name needs.
const QString kSqlite3ReadsTheFile = QStringLiteral(
        "BEGIN;\n"
        "CREATE TABLE ImportLines (PlayerType, FirstName, LastName, Team, Shortname);\n"
        ".mode csv\n"
        ".separator \";\"\n"
        ".import '%1' ImportLines\n"
        "CREATE INDEX ImportTeamNames ON Teams (Name);\n");

// The players of the register the next season's file of `n` lines adds.
int newPlayers(int n) { return (n + 19) / 20; }

// The players the database file `db` holds, read on a connection of its own.
int playersIn(BenchEnv& env, const QString& db) {
    int players = 0;
    {
        QSqlDatabase check = env.openRaw(QStringLiteral("check.ksm"));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS done").arg(db));
        QSqlQuery q(check);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM done.Players"));
        players = q.next() ? q.value(0).toInt() : 0;
    }
    env.closeRaw();
    return players;
}

// The sqlite3 program on a database with the program's tables: the file
// imported into a work table, its teams and players inserted from there
// (entry numbers counted per player type in file order), in one transaction.
void ImportSqlite3(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString file = writePlayerFile(env, n);
    const QByteArray script = (kSqlite3ReadsTheFile + QStringLiteral(
        "INSERT INTO Teams (Name, Shortname, County, iDiv) SELECT Team, MAX(Shortname), 0, 0 FROM ImportLines "
        "GROUP BY Team ORDER BY MIN(rowid);\n"
        "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, Entry) "
        "SELECT L.FirstName || ' ' || L.LastName, L.FirstName, L.LastName, T.ID, L.PlayerType, '', '', '', 0, "
        "row_number() OVER (PARTITION BY L.PlayerType ORDER BY L.rowid) FROM ImportLines AS L "
        "JOIN Teams AS T ON T.Name = L.Team ORDER BY L.rowid;\n"
        "DROP INDEX ImportTeamNames;\n"
        "DROP TABLE ImportLines;\n"
        "COMMIT;\n")).arg(file).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        env.openRaw(QStringLiteral("sqlite3.ksm"));
        env.closeRaw();
        state.ResumeTiming();
        if (!RunSqlite3(env.path(QStringLiteral("sqlite3.ksm")), script)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
        state.PauseTiming();
        if (playersIn(env, env.path(QStringLiteral("sqlite3.ksm"))) != n)
            state.SkipWithError("sqlite3 imported another number of players");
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
// The rows of Players and Teams in which the database files `a` and `b`
// differ, read on a connection of its own.
int rowsApart(BenchEnv& env, const QString& a, const QString& b) {
    int differ = 0;
    {
        QSqlDatabase check = env.openRaw(QStringLiteral("check.ksm"));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS a").arg(a));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS b").arg(b));
        for (const QString& cols : {QStringLiteral("ID, Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, "
                                                   "Suf, Paid, Entry FROM %1.Players"),
                                    QStringLiteral("ID, Name, Shortname, County, iDiv FROM %1.Teams")}) {
            for (const auto& [x, y] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
                QSqlQuery q(check);
                q.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 EXCEPT SELECT %2)")
                           .arg(cols.arg(QLatin1String(x)), cols.arg(QLatin1String(y))));
                differ += q.next() ? q.value(0).toInt() : 1;
            }
        }
    }
    env.closeRaw();
    return differ;
}

// A copy `name` of the register held.ksm, its header as SQLite's own (the
// program masks it when it closes a database).
QString copyOfRegister(const BenchEnv& env, const QString& name) {
    const QString copy = env.path(name);
    QFile::remove(copy);
    QFile::copy(env.path(QStringLiteral("held.ksm")), copy);
    MaskDatabaseHeader(copy, true);
    return copy;
}

// The program's re-import of `next` into a copy `name` of the register; its
// seconds (wall clock), or -1 when the import stored other rows than `n`
// lines make. With `timed`, the benchmark's clock (paused by the caller)
// runs during the import alone. With `longestGap`, the longest time the
// import went without moving its bar (the window paints at each move), to
// its end, raises it.
double programReimport(BenchEnv& env, const QString& name, const QString& next, int n,
                       benchmark::State* timed = nullptr, double* longestGap = nullptr,
                       double* longestHold = nullptr) {
    copyOfRegister(env, name);
    bool stored = false;
    double seconds = 0;
    {
        TKsmPlayer p;
        p.SetConnection(env.openSharedFile(name));
        // On the bar of a shown window, as the register's import runs.
        QWidget window;
        auto* shown = new QProgressBar(&window);
        window.resize(400, 60);
        window.show();
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        double gap = 0;
        TBenchBarPaints paints;
        TKsmRunBar bar(shown, QStringLiteral("the import"));
        const auto moved = [&](int position, int count) {
            const auto now = std::chrono::steady_clock::now();
            gap = std::max(gap, std::chrono::duration<double>(now - last).count());
            last = now;
            bar.Show(position, count);
        };
        if (timed) timed->ResumeTiming();
        const int imported = p.ImportPlayersCsv(next, 0, moved);
        if (timed) timed->PauseTiming();
        paints.End();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gap = std::max(gap, std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count());
        if (longestGap) *longestGap = std::max(*longestGap, gap);
        if (longestHold) *longestHold = std::max(*longestHold, paints.LongestHoldSeconds());
        stored = imported == n &&
                 ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Players")).toInt() == n + newPlayers(n);
    }
    env.closeShared();
    return stored ? seconds : -1;
}

// The register held.ksm: this season's file of `n` lines imported by the
// program. The next season's file.
QString holdRegister(BenchEnv& env, benchmark::State& state, int n) {
    if (importOnce(env, writePlayerFile(env, n), n) < 0) state.SkipWithError("the register was not filled");
    QFile::rename(env.path(QStringLiteral("import.ksm")), env.path(QStringLiteral("held.ksm")));
    return writePlayerFile(env, n, true);
}

// The sqlite3 program on a copy of the same register, doing what the
// program's re-import does, each step by a set statement on an indexed key:
// the next season's file read into a work table by .import; the players'
// names indexed case-blind (the program matches a line to a player by his
// name, case-blind, from the names it reads once an import; the index is
// made and dropped within the script, as the program's names are read
// within its import); each team the file names written once, with the
// short name of its last line that gives one, and new teams inserted; one
// UPDATE ... FROM the work table joined on the name index, writing only the
// players whose row the file changes (the program leaves a row that stands
// as it is); one INSERT of the lines whose name the register lacks, their
// entry numbers following the highest of their type in file order. All in
// one transaction. A run of each on copies of the register, before the
// timing, must leave the same rows.
QByteArray sqlite3ReimportScript(const QString& file) {
    return (kSqlite3ReadsTheFile + QStringLiteral(
        "CREATE INDEX ImportPlayerNames ON Players (Name COLLATE NOCASE);\n"
        "UPDATE Teams SET Name = S.Team, "
        "Shortname = coalesce((SELECT Shortname FROM ImportLines WHERE rowid = S.At), Teams.Shortname) "
        "FROM (SELECT Team, max(CASE WHEN Shortname <> '' THEN rowid END) AS At FROM ImportLines GROUP BY Team) AS S "
        "WHERE Teams.Name = S.Team;\n"
        "INSERT INTO Teams (Name, Shortname, County, iDiv) SELECT Team, MAX(Shortname), 0, 0 FROM ImportLines "
        "WHERE Team NOT IN (SELECT Name FROM Teams) GROUP BY Team ORDER BY MIN(rowid);\n"
        "UPDATE Players SET Name = L.FirstName || ' ' || L.LastName, FirstName = L.FirstName, "
        "LastName = L.LastName, Team = (SELECT ID FROM Teams WHERE Name = L.Team), PlayerType = L.PlayerType "
        "FROM ImportLines AS L WHERE Players.Name = L.FirstName || ' ' || L.LastName COLLATE NOCASE "
        "AND (Players.Name IS NOT L.FirstName || ' ' || L.LastName OR Players.FirstName IS NOT L.FirstName "
        "OR Players.LastName IS NOT L.LastName OR Players.PlayerType IS NOT CAST(L.PlayerType AS INTEGER) "
        "OR Players.Team IS NOT (SELECT ID FROM Teams WHERE Name = L.Team));\n"
        "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, Entry) "
        "SELECT L.FirstName || ' ' || L.LastName, L.FirstName, L.LastName, T.ID, L.PlayerType, NULL, NULL, NULL, 0, "
        "coalesce(M.Top, 0) + row_number() OVER (PARTITION BY L.PlayerType ORDER BY L.rowid) "
        "FROM ImportLines AS L JOIN Teams AS T ON T.Name = L.Team "
        "LEFT JOIN (SELECT PlayerType, MAX(Entry) AS Top FROM Players GROUP BY PlayerType) AS M "
        "ON M.PlayerType = CAST(L.PlayerType AS INTEGER) "
        "WHERE NOT EXISTS (SELECT 1 FROM Players AS P WHERE P.Name = L.FirstName || ' ' || L.LastName COLLATE NOCASE) "
        "ORDER BY L.rowid;\n"
        "DROP INDEX ImportPlayerNames;\n"
        "DROP INDEX ImportTeamNames;\n"
        "DROP TABLE ImportLines;\n"
        "COMMIT;\n")).arg(file).toUtf8();
}

// A season's re-import: the next season's file into a register that holds
// this season's (imported by the program beforehand, copied afresh for each
// import). Nineteen lines in twenty name a player of the register (one in
// twenty of them moves team, the rest stand as they are); one in twenty is a
// new player. The program reads the register's names once, then per line
// finds the player by name, reads his row and writes it only when the file
// changes it, or inserts the new player.
//
// The target is paired: after each timed re-import, the sqlite3 program runs
// its script (sqlite3ReimportScript, below) on a fresh copy of the register,
// so that both meet the same moments of the machine. Measured apart, the
// two medians are minutes from each other: beside a full build, one run read
// 2.13 times sqlite3 while the re-import took no longer than on a quiet
// machine, where it reads about 1.6. PlayerImport/Sqlite3Reimport, beside,
// is the sqlite3 side alone and checks once that both leave the same rows.
void ReimportKestrum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString next = holdRegister(env, state, n);
    const QByteArray script = sqlite3ReimportScript(next);
    const QString sqlite3Db = env.path(QStringLiteral("sqlite3.ksm"));
    double own = 0, reference = 0, longestGap = 0, longestHold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double seconds =
            programReimport(env, QStringLiteral("reimport.ksm"), next, n, &state, &longestGap, &longestHold);
        if (seconds < 0) state.SkipWithError("the re-import stored other rows");
        own += seconds;
        copyOfRegister(env, QStringLiteral("sqlite3.ksm"));
        const auto start = std::chrono::steady_clock::now();
        if (!RunSqlite3(sqlite3Db, script)) state.SkipWithError("sqlite3 failed");
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (playersIn(env, sqlite3Db) != n + newPlayers(n)) state.SkipWithError("sqlite3 stored another number of players");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // At most twice the sqlite3 program making the same updates and inserts,
    // and never half a second without a move of the bar.
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    state.counters["longest_freeze_ms"] = longestGap * 1000;
    // The program, not only its bar: the loop's longest stand, the store at
    // the end included.
    state.counters["longest_hold_ms"] = longestHold * 1000;
    DeclareTargets(state, {CounterLimit("paired_ratio", 2), CounterLimit("longest_freeze_ms", 500),
                           CounterLimit("longest_hold_ms", 500),
                           RatioShown("PlayerImport/Sqlite3Reimport/" + std::to_string(n))});
}

// A re-import whose every line moves its player to another team: every row
// of the register is written, and the import's commit writes them all. The
// longest time the import goes without moving its bar, to its end, at most
// half a second.
void ReimportEveryRow(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    if (importOnce(env, writePlayerFile(env, n), n) < 0) state.SkipWithError("the register was not filled");
    QFile::rename(env.path(QStringLiteral("import.ksm")), env.path(QStringLiteral("held.ksm")));
    const QString moves = writePlayerFile(env, n, false, true);
    double longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool stored = [&] {
            copyOfRegister(env, QStringLiteral("moves.ksm"));
            int imported = 0;
            auto last = std::chrono::steady_clock::now();
            double gap = 0;
            {
                TKsmPlayer p;
                p.SetConnection(env.openSharedFile(QStringLiteral("moves.ksm")));
                last = std::chrono::steady_clock::now();
                state.ResumeTiming();
                imported = p.ImportPlayersCsv(moves, 0, [&](int, int) {
                    const auto now = std::chrono::steady_clock::now();
                    gap = std::max(gap, std::chrono::duration<double>(now - last).count());
                    last = now;
                });
                state.PauseTiming();
            }
            gap = std::max(gap, std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count());
            longestGap = std::max(longestGap, gap);
            const int moved = ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Players AS P JOIN Teams AS T "
                                                                   "ON T.ID = P.Team WHERE T.Name = 'Team ' || "
                                                                   "printf('%05d', (CAST(substr(P.FirstName, 6) AS "
                                                                   "INTEGER) + 1) % (? / 20))"),
                                        {n})
                                  .toInt();
            env.closeShared();
            return imported == n && moved == n;
        }();
        if (!stored) state.SkipWithError("not every player moved");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["longest_freeze_ms"] = longestGap * 1000;
    DeclareTargets(state, {CounterLimit("longest_freeze_ms", 500), RatioShown("PlayerImport/Reimport/" + std::to_string(n))});
}

void ReimportSqlite3(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString next = holdRegister(env, state, n);
    const QByteArray script = sqlite3ReimportScript(next);
    // The same job: the rows both leave, compared once.
    if (programReimport(env, QStringLiteral("program.ksm"), next, n) < 0 ||
        !RunSqlite3(copyOfRegister(env, QStringLiteral("sqlite3.ksm")), script)) {
        state.SkipWithError("a re-import to compare failed");
    } else {
        MaskDatabaseHeader(env.path(QStringLiteral("program.ksm")), true);
        const int differ = rowsApart(env, env.path(QStringLiteral("program.ksm")), env.path(QStringLiteral("sqlite3.ksm")));
        if (differ > 0) {
            std::fprintf(stderr, "the two re-imports left %d rows apart\n", differ);
            state.SkipWithError("sqlite3 and the program left other rows");
        }
    }
    const QString db = env.path(QStringLiteral("sqlite3.ksm"));
    for (auto _ : state) {
        state.PauseTiming();
        copyOfRegister(env, QStringLiteral("sqlite3.ksm"));
        state.ResumeTiming();
        if (!RunSqlite3(db, script)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
        state.PauseTiming();
        if (playersIn(env, db) != n + newPlayers(n)) state.SkipWithError("sqlite3 stored another number of players");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

void RegisterImportBenchmarks() {
    const std::vector<int64_t> sizes =
        g_smoke ? std::vector<int64_t>{50} : std::vector<int64_t>{1000, 10000, 100000};
    // The scripts' work is done in the sqlite3 process, which this
    // process's CPU clock does not see: their iterations are counted by the
    // wall clock, or each would run on until five times its span had passed
    // (a repetition of minutes). The times compared stay the wall times.
    for (int64_t n : sizes) {
        for (auto* b : {benchmark::RegisterBenchmark("PlayerImport/Kestrum", ImportKestrum),
                        benchmark::RegisterBenchmark("PlayerImport/Raw", ImportRaw),
                        benchmark::RegisterBenchmark("PlayerImport/Sqlite3Import", ImportSqlite3)->UseRealTime()}) {
            b->Arg(n)->Unit(benchmark::kMillisecond);
            // A repetition of the larger sizes spans a few seconds, so that
            // its median does not hang on one moment of a busy machine.
            if (g_smoke) b->Iterations(1);
            else if (n >= 10000) b->MinTime(2);
        }
    }
    const int64_t reimport = g_smoke ? 50 : 100000;
    for (auto* b : {benchmark::RegisterBenchmark("PlayerImport/Reimport", ReimportKestrum),
                    benchmark::RegisterBenchmark("PlayerImport/Sqlite3Reimport", ReimportSqlite3)->UseRealTime(),
                    benchmark::RegisterBenchmark("PlayerImport/ReimportEveryRow", ReimportEveryRow)}) {
        b->Arg(reimport)->Unit(benchmark::kMillisecond);
        if (g_smoke) b->Iterations(1);
        else b->MinTime(2);
    }
}
