// A new tournament of 2048 places stored with its first round: from the
// set-up values to the Tournament row, its 11 format and 10 ranking-point
// rows, 48 byes placed evenly in the groups and 2000 players of the register
// added one by one, every placement stored as its Draw row, all in one
// transaction. The register is ready before the clock runs; the rows of a
// run are removed outside the clock. The reference inserts the same rows
// raw; the target is a ratio to it, the two run interleaved (the program
// also makes the draw: about 5.2 times on a busy machine).

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 2000;
constexpr int kByes = 48;
constexpr int kGroups = 64;

void FillRegister(const QSqlDatabase& db) {
    RawExec(db, QStringLiteral("PRAGMA synchronous=OFF"));
    InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO Teams (Name, ShortName) VALUES ('Harbour Arms', 'HAR')"));
        for (int i = 1; i <= kPlayers; ++i)
            ExecSql(db,
                    QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry) "
                                   "VALUES (?, ?, ?, 1, 0, ?)"),
                    {QStringLiteral("First%1 Last%1").arg(i), QStringLiteral("First%1").arg(i),
                     QStringLiteral("Last%1").arg(i), i});
        KeyRegisterNames(db);
    });
}

void ClearTournaments(const QSqlDatabase& db) {
    for (const char* table : {"Draw", "Tourformat", "WDFPoints", "Tournament"})
        RawExec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

// The tournament, its formats, ranking points, byes and the players added
// one by one, every placement stored, all in one transaction.
void GenerateAndStore(const QSqlDatabase& db, TTournamentDbStore& records,
                      const std::shared_ptr<TDrawSheetDbStore>& draw) {
    TRoundBestOf bestOf;
    bestOf.Legs.fill(5);
    TRankingPoints points{};
    for (int n = 0; n < MaxRankingPlaces; ++n) points[n] = 20 - n;
    TDrawSheetModel sheet;
    InTransaction(db, [&] {
        TKsmTournaments t(db);
        t.FName = QStringLiteral("Ksm Open 2026");
        t.FDescription = QStringLiteral("Singles");
        t.FDrawType = dr2048;
        t.FGroups = kGroups;
        t.FSessions = 1;
        const TRoundFormats formats = BuildRoundFormats(0, dr2048, 501, bestOf);
        std::vector<TDrawPlacement> byes;
        for (const int index : ByeOrder(DrawSize(dr2048), kGroups, kByes, bmEvenly))
            byes.push_back({index, true, kByeId});
        const int id = records.CreateTournament(t, formats, points, byes);

        sheet.Bracket().Reader = draw;
        sheet.Bracket().SetDrawType(dr2048);
        sheet.Bracket().SetGroups(kGroups);
        sheet.Bracket().TournamentId = id;
        sheet.Bracket().RoundFormats = records.LoadTourFormat(id);
        sheet.Bracket().ApplyRoundFormats();
        sheet.Bracket().PlaceByes(kByes, kGroups, bmEvenly);
        // Each placement the sheet hands back is stored, as the draw's owner stores it.
        TPlacements placed;
        for (int p = 1; p <= kPlayers; ++p) {
            placed.clear();
            sheet.Bracket().AddPlayer(p, &placed);
            for (const TPlacement& at : placed) draw->StorePlacedEntry(id, at.Index, at.Side1, at.EntryId);
        }
    });
}

const char* const kTables[] = {"Tournament", "Tourformat", "WDFPoints", "Draw"};

void BM_GenerateAndStore2048(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("records.ksm"));
    FillRegister(db);
    TTournamentDbStore records(db);
    auto draw = std::make_shared<TDrawSheetDbStore>(db);
    int rows = 0;
    for (auto _ : state) {
        GenerateAndStore(db, records, draw);
        state.PauseTiming();
        rows = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw")).toInt();
        ClearTournaments(db);
        state.ResumeTiming();
    }
    state.counters["draw_rows"] = rows;
    DeclareTargets(state, {RatioTarget("BM_GenerateAndStore2048_Reference", 7)});
}
BENCHMARK(BM_GenerateAndStore2048)->Unit(benchmark::kMillisecond);

// One table's rows as the generation stored them, without their ids.
struct TableRows {
    QString insert;
    std::vector<QVariantList> rows;
};

// The same rows inserted raw: one generation is run and read back outside
// the clock; the clock runs while a plain connection inserts those rows
// (prepared statements, one transaction, synchronous=OFF on both sides).
void BM_GenerateAndStore2048_Reference(benchmark::State& state) {
    BenchEnv env;
    std::vector<TableRows> tables;
    {
        const QSqlDatabase db = env.openShared(QStringLiteral("records.ksm"));
        FillRegister(db);
        TTournamentDbStore records(db);
        GenerateAndStore(db, records, std::make_shared<TDrawSheetDbStore>(db));
        for (const char* table : kTables) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)))) std::abort();
            TableRows t;
            QStringList names, marks;
            const QSqlRecord columns = q.record();
            for (int c = 0; c < columns.count(); ++c) {
                if (columns.fieldName(c).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;
                names << columns.fieldName(c);
                marks << QStringLiteral("?");
            }
            t.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(QLatin1String(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            while (q.next()) {
                QVariantList values;
                for (int c = 0; c < columns.count(); ++c)
                    if (columns.fieldName(c).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                        values << q.value(c);
                t.rows.push_back(values);
            }
            tables.push_back(t);
        }
        env.closeShared();
    }
    const QSqlDatabase raw = env.openRaw(QStringLiteral("raw.ksm"));
    RawExec(raw, QStringLiteral("PRAGMA synchronous=OFF"));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        RawExec(raw, QStringLiteral("BEGIN IMMEDIATE"));
        for (const TableRows& t : tables) {
            QSqlQuery q(raw);
            q.prepare(t.insert);
            for (const QVariantList& values : t.rows) {
                for (const QVariant& v : values) q.addBindValue(v);
                if (!q.exec()) std::abort();
                ++rows;
            }
        }
        RawExec(raw, QStringLiteral("COMMIT"));
        state.PauseTiming();
        for (const char* table : kTables) RawExec(raw, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GenerateAndStore2048_Reference)->Unit(benchmark::kMillisecond);

} // namespace
