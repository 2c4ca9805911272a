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

namespace {
constexpr int kMatch = TBenchLeg::kMatch;
constexpr int kLeft = TBenchLeg::kLeft;
constexpr int kRight = TBenchLeg::kRight;

void prepareMatch(const QSqlDatabase& db) {
    RawExec(db, QStringLiteral("PRAGMA synchronous=OFF"));
    PrepareBenchLegMatch(db);
}

void LegEndKestrum(benchmark::State& state) {
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("legend.ksm"));
    prepareMatch(db);
    TBenchLeg s;
    StoreLegEnd(s.leg, s.left, s.right);  // the statistics rows exist from here on, as in a running match
    for (auto _ : state)
        StoreLegEnd(s.leg, s.left, s.right);  // a failure throws and ends the run
    DeclareTargets(state, {RatioTarget("StoreLegEnd/Raw", 1.3, true)});
}

void LegEndRaw(benchmark::State& state) {
    BenchEnv env;
    // The SavedLegs rows exactly as the program stores them, read back.
    QStringList columns;
    QList<QVariantList> legRows;
    {
        prepareMatch(env.openShared(QStringLiteral("legend.ksm")));
        TBenchLeg s;
        StoreLegEnd(s.leg, s.left, s.right);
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
    env.closeShared();
    QSqlDatabase db = env.openRaw(QStringLiteral("raw.ksm"));
    prepareMatch(db);
    RawExec(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (1, 11)"));
    RawExec(db, QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId) VALUES (1, 22)"));
    const TBenchLeg s;
    QSqlQuery begin(db), commit(db), bestShot(db), findStats(db), addStats(db), dartsOut(db), savedLeg(db), draw(db),
        rr(db), matchlog(db);
    begin.prepare(QStringLiteral("BEGIN IMMEDIATE"));
    commit.prepare(QStringLiteral("COMMIT"));
    bestShot.prepare(QStringLiteral(
        "SELECT COALESCE(BestShot,0) FROM SingleStats WHERE PlayerId=? AND MatchId=? ORDER BY ID LIMIT 1"));
    findStats.prepare(QStringLiteral("SELECT ID FROM SingleStats WHERE PlayerId=? AND MatchId=? ORDER BY ID LIMIT 1"));
    addStats.prepare(QStringLiteral(
        "UPDATE SingleStats SET Points=COALESCE(Points,0)+?, Deror=COALESCE(Deror,0)+?, "
        "LegsPlayed=COALESCE(LegsPlayed,0)+?, LegsWon=COALESCE(LegsWon,0)+?, Tons=COALESCE(Tons,0)+?, "
        "TonPlus=COALESCE(TonPlus,0)+?, Maxs=COALESCE(Maxs,0)+?, BestShot=max(COALESCE(BestShot,0),?) WHERE ID=?"));
    dartsOut.prepare(QStringLiteral("INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, "
                                    "MatchId, MatchType, LegNum) VALUES (?,?,?,?,?,?,?,?,?)"));
    savedLeg.prepare(QStringLiteral("INSERT INTO SavedLegs (%1) VALUES (%2)")
                         .arg(columns.join(QLatin1Char(',')),
                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    draw.prepare(QStringLiteral("UPDATE Draw SET LegsWon=? WHERE MatchId=? AND PlayerId=?"));
    rr.prepare(QStringLiteral("SELECT ID, Player, Opponent FROM RoundRobinPoints WHERE MatchId=? ORDER BY ID LIMIT 1"));
    matchlog.prepare(QStringLiteral("UPDATE Matchlog SET LegSetL=?, LegSetR=? WHERE ID=?"));
    const QString date = DbDateTimeText(s.leg.TheDate);
    for (auto _ : state) {
        begin.exec();
        for (const TLegStatsEntry& e : s.leg.Stats) {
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
        for (const QVariant& v : {QVariant(121), QVariant(17), QVariant(date), QVariant(kLeft), QVariant(501),
                                  QVariant(0), QVariant(kMatch), QVariant(0), QVariant(1)})
            dartsOut.addBindValue(v);
        dartsOut.exec();
        for (const QVariantList& row : legRows) {
            for (const QVariant& v : row) savedLeg.addBindValue(v);
            savedLeg.exec();
        }
        for (const QVariant& v : {QVariant(1), QVariant(kMatch), QVariant(kLeft)}) draw.addBindValue(v);
        draw.exec();
        for (const QVariant& v : {QVariant(0), QVariant(kMatch), QVariant(kRight)}) draw.addBindValue(v);
        draw.exec();
        rr.addBindValue(kMatch);
        rr.exec();
        rr.next();
        rr.finish();
        for (const QVariant& v : {QVariant(1), QVariant(0), QVariant(kMatch)}) matchlog.addBindValue(v);
        matchlog.exec();
        if (!commit.exec()) state.SkipWithError("raw commit failed");
    }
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
