// The player file import against a raw insertion of the same rows: the
// file's teams and players put in with one prepared statement each, in one
// transaction (what sqlite3's .import does).

#include "BenchEnv.h"

#include "data/objects/drtObjects_Players.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
// `n` players of four player types in n/20 teams, every tenth line with a
// short name; every name distinct.
QString writePlayerFile(const BenchEnv& env, int n) {
    const QString file = env.path(QStringLiteral("players_%1.csv").arg(n));
    QString text;
    for (int i = 0; i < n; ++i) {
        text += QStringLiteral("%1;First%2;Last%3;Team %4").arg(i % 4).arg(i).arg(i * 7919 % 100003).arg(i % qMax(1, n / 20));
        if (i % 10 == 0) text += QStringLiteral(";T%1").arg(i % 97);
        text += QStringLiteral("\r\n");
    }
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return file;
}

void ImportKestrum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchEnv env;
    const QString file = writePlayerFile(env, n);
    for (auto _ : state) {
        state.PauseTiming();
        int imported = 0;
        {
            TKsmPlayer p;
            p.SetConnection(env.openShared(QStringLiteral("import.ksm")));
            state.ResumeTiming();
            imported = p.ImportPlayersCsv(file);
            state.PauseTiming();
        }
        if (imported != n) state.SkipWithError("not every player imported");
        env.closeShared();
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
    const std::vector<int64_t> sizes = g_smoke ? std::vector<int64_t>{50} : std::vector<int64_t>{1000, 10000};
    for (int64_t n : sizes) {
        auto* k = benchmark::RegisterBenchmark("PlayerImport/Kestrum", ImportKestrum)->Arg(n)->Unit(benchmark::kMillisecond);
        auto* r = benchmark::RegisterBenchmark("PlayerImport/Raw", ImportRaw)->Arg(n)->Unit(benchmark::kMillisecond);
        if (g_smoke) {
            k->Iterations(1);
            r->Iterations(1);
        }
    }
}
