// A leg end stored through StoreLegEnd against the same statements run raw:
// the reads and writes StoreLegEnd sends to SQLite in one transaction,
// without savepoints, each statement prepared once. Both databases run with
// synchronous=OFF so the CPU, not the disk, is compared.

#include "BenchEnv.h"
#include "BenchLeg.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {
constexpr int kMatch = TBenchLeg::kMatch;
constexpr int kLeft = TBenchLeg::kLeft;
constexpr int kRight = TBenchLeg::kRight;

void prepareMatch(const QSqlDatabase& db) {
    RawExec(db, QStringLiteral("PRAGMA synchronous=OFF"));
    PrepareBenchLegMatch(db);
}

// The SavedLegs columns (but ID) and rows of the leg StoreLegEnd stored
// last on the shared database, as it stored them.
void ReadStoredLeg(QStringList& columns, QList<QVariantList>& legRows) {
    QSqlQuery q(SharedDb());
    q.exec(QStringLiteral("SELECT * FROM SavedLegs ORDER BY ID"));
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i) != QLatin1String("ID")) columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList v;
        for (const QString& c : columns) v << q.value(c);
        legRows << v;
    }
}

// StoreLegEnd's statements run raw on `db`, each prepared once.
class RawLegEnd {
public:
    RawLegEnd(const QSqlDatabase& db, const QStringList& columns, QList<QVariantList> legRows)
        : m_legRows(std::move(legRows)), begin(db), commit(db), bestShot(db), findStats(db), addStats(db),
          dartsOut(db), savedLeg(db), draw(db), rr(db), matchlog(db) {
        prepareMatch(db);
        RawExec(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (1, 11)"));
        RawExec(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (1, 22)"));
        begin.prepare(QStringLiteral("BEGIN IMMEDIATE"));
        commit.prepare(QStringLiteral("COMMIT"));
        bestShot.prepare(QStringLiteral(
            "SELECT COALESCE(BestShot,0) FROM SingleStats WHERE PlayerId=? AND MatchId=? ORDER BY ID LIMIT 1"));
        findStats.prepare(
            QStringLiteral("SELECT ID FROM SingleStats WHERE PlayerId=? AND MatchId=? ORDER BY ID LIMIT 1"));
        addStats.prepare(QStringLiteral(
            "UPDATE SingleStats SET Points=COALESCE(Points,0)+?, Deror=COALESCE(Deror,0)+?, "
            "LegsPlayed=COALESCE(LegsPlayed,0)+?, LegsWon=COALESCE(LegsWon,0)+?, Tons=COALESCE(Tons,0)+?, "
            "TonPlus=COALESCE(TonPlus,0)+?, Maxs=COALESCE(Maxs,0)+?, BestShot=max(COALESCE(BestShot,0),?) WHERE ID=?"));
        dartsOut.prepare(QStringLiteral("INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, "
                                        "PlayerType, MatchId, MatchType, LegNum) VALUES (?,?,?,?,?,?,?,?,?)"));
        savedLeg.prepare(QStringLiteral("INSERT INTO SavedLegs (%1) VALUES (%2)")
                             .arg(columns.join(QLatin1Char(',')),
                                  QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        // The match stands in no draw: the leg end only looks for its boxes.
        draw.prepare(QStringLiteral("SELECT DISTINCT TournamentId FROM Draw WHERE MatchId = ?"));
        rr.prepare(
            QStringLiteral("SELECT ID, Player, Opponent FROM RoundRobinPoints WHERE MatchId=? ORDER BY ID LIMIT 1"));
        matchlog.prepare(QStringLiteral("UPDATE Matchlog SET LegSetL=?, LegSetR=? WHERE ID=?"));
        m_date = DbDateTimeText(m_s.leg.TheDate);
    }

    // One leg end; false when its transaction was not stored.
    bool run() {
        begin.exec();
        for (const TLegStatsEntry& e : m_s.leg.Stats) {
            if (e.BestShot > 0) {  // the best shot an undo would put back
                bestShot.addBindValue(e.PlayerId);
                bestShot.addBindValue(kMatch);
                bestShot.exec();
                bestShot.next();
                bestShot.finish();
            }
            findStats.addBindValue(e.PlayerId);
            findStats.addBindValue(kMatch);
            findStats.exec();
            findStats.next();
            const QVariant id = findStats.value(0);
            findStats.finish();
            for (const QVariant& v : {QVariant(e.Score), QVariant(e.Deror), QVariant(e.LegsPlayed),
                                      QVariant(e.LegsWon), QVariant(0), QVariant(0), QVariant(0),
                                      QVariant(e.BestShot), id})
                addStats.addBindValue(v);
            addStats.exec();
        }
        for (const QVariant& v : {QVariant(121), QVariant(17), QVariant(m_date), QVariant(kLeft), QVariant(501),
                                  QVariant(0), QVariant(kMatch), QVariant(0), QVariant(1)})
            dartsOut.addBindValue(v);
        dartsOut.exec();
        for (const QVariantList& row : m_legRows) {
            for (const QVariant& v : row) savedLeg.addBindValue(v);
            savedLeg.exec();
        }
        draw.addBindValue(kMatch);
        draw.exec();
        while (draw.next()) {
        }
        draw.finish();
        rr.addBindValue(kMatch);
        rr.exec();
        rr.next();
        rr.finish();
        for (const QVariant& v : {QVariant(1), QVariant(0), QVariant(kMatch)}) matchlog.addBindValue(v);
        matchlog.exec();
        return commit.exec();
    }

private:
    const TBenchLeg m_s;
    QList<QVariantList> m_legRows;
    QString m_date;
    QSqlQuery begin, commit, bestShot, findStats, addStats, dartsOut, savedLeg, draw, rr, matchlog;
};

qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Each leg end StoreLegEnd stores is paired with one run raw right after it,
// on a database of its own: the target is the ratio of their CPU sums. The
// two rows apart moved by a quarter from one repetition to the next, so
// that the ratio of their medians read 0.80x in one full run and 1.38x in
// the next, with the code unchanged.
void LegEndKestrum(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("legend.ksm"));
    prepareMatch(db);
    TBenchLeg s;
    StoreLegEnd(s.leg, s.left, s.right);  // the statistics rows exist from here on, as in a running match
    QStringList columns;
    QList<QVariantList> legRows;
    ReadStoredLeg(columns, legRows);
    RawLegEnd raw(env.openRaw(QStringLiteral("raw.ksm")), columns, legRows);
    double own = 0, reference = 0;
    for (auto _ : state) {
        const qint64 t0 = ThreadCpuNs();
        StoreLegEnd(s.leg, s.left, s.right);  // a failure throws and ends the run
        own += double(ThreadCpuNs() - t0);
        state.PauseTiming();
        const qint64 r0 = ThreadCpuNs();
        const bool stored = raw.run();
        reference += double(ThreadCpuNs() - r0);
        state.ResumeTiming();
        if (!stored) {
            state.SkipWithError("raw commit failed");
            break;
        }
    }
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.3), RatioShown("StoreLegEnd/Raw", true)});
}

// The raw leg end alone, for the table.
void LegEndRaw(benchmark::State& state) {
    BenchEnv env;
    QStringList columns;
    QList<QVariantList> legRows;
    {
        prepareMatch(env.openShared(QStringLiteral("legend.ksm")));
        TBenchLeg s;
        StoreLegEnd(s.leg, s.left, s.right);
        ReadStoredLeg(columns, legRows);
    }
    env.closeShared();
    RawLegEnd raw(env.openRaw(QStringLiteral("raw.ksm")), columns, legRows);
    for (auto _ : state)
        if (!raw.run()) state.SkipWithError("raw commit failed");
}
} // namespace

void RegisterLegEndBenchmarks() {
    auto* k = benchmark::RegisterBenchmark("StoreLegEnd/Kestrum", LegEndKestrum)->Unit(benchmark::kMicrosecond);
    auto* r = benchmark::RegisterBenchmark("StoreLegEnd/Raw", LegEndRaw)->Unit(benchmark::kMicrosecond);
    if (g_smoke) {
        k->Iterations(1);
        r->Iterations(1);
    }
}
