// A result on a stored knock-out draw of 2,048 places, with zero, one and two
// tournament windows open on it: a result typed at the desk (planned on the
// stored draw by its owner and stored as one unit) and a leg ended in a
// scoring window (the leg end plans it the same way), each followed by every
// open window showing the stored draw again.
//
// BM_DrawResult2048/<windows>: the clock runs from the result until every
// open window has shown it. The reference is paired result by result: one
// read of the draw's rows with their players (what any plan on the stored
// draw must read), the same rows written with plain statements (both sides'
// legs and the winner's row in the next match, in one transaction), and each
// open window's read of the two boxes written, the least a window must read
// to show the change. Target: at most 12 times the reference, paired.
#include "BenchEnv.h"
#include "BenchTargets.h"

#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/stats/drtLegEnd.h"
#include "match/ScGridRules.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/ui/drtDraw.h"

#include <QApplication>
#include <QListWidget>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kResultMaxRatio = 12;

int Places() { return g_smoke ? 32 : 2048; }
TDrawType DrawTypeOfPlaces() { return g_smoke ? dr32 : dr2048; }

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A register of one player a place, drawn into the first round, best of 5.
int StoreFilledDraw(const QSqlDatabase& db) {
    int tid = 0;
    InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO Teams (Name, ShortName) VALUES ('Harbour Arms', 'HAR')"));
        for (int i = 1; i <= Places(); ++i)
            ExecSql(db,
                    QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry) "
                                   "VALUES (?, ?, ?, 1, 0, ?)"),
                    {QStringLiteral("First%1 Last%1").arg(i), QStringLiteral("First%1").arg(i),
                     QStringLiteral("Last%1").arg(i), i});
        KeyRegisterNames(db);
        TKsmTournaments t(db);
        t.FName = QStringLiteral("Ksm Open 2026");
        t.FDescription = QStringLiteral("Singles");
        t.FDrawType = DrawTypeOfPlaces();
        t.FGroups = std::max(1, Places() / 32);
        t.FSessions = 1;
        TRoundBestOf bestOf;
        bestOf.Legs.fill(5);
        std::vector<TDrawPlacement> placements;
        for (int p = 0; p < Places(); ++p) placements.push_back({p / 2, p % 2 == 0, p + 1});
        tid = TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, t.FDrawType, 501, bestOf), {},
                                                      placements);
    });
    return tid;
}

// The reference's work on a copy of the draw's rows of its own.
class PlainResult {
public:
    explicit PlainResult(BenchEnv& env) : m_db(env.openRaw(QStringLiteral("raw.ksm"))) {
        RawExec(m_db, QStringLiteral("INSERT INTO Teams (Name, ShortName) VALUES ('Harbour Arms', 'HAR')"));
        RawExec(m_db, QStringLiteral("BEGIN"));
        QSqlQuery player(m_db), row(m_db);
        player.prepare(QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry) "
                                      "VALUES (?, ?, ?, 1, 0, ?)"));
        row.prepare(QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId) VALUES (1, ?, ?, ?)"));
        for (int p = 0; p < Places(); ++p) {
            player.addBindValue(QStringLiteral("First%1 Last%1").arg(p + 1));
            player.addBindValue(QStringLiteral("First%1").arg(p + 1));
            player.addBindValue(QStringLiteral("Last%1").arg(p + 1));
            player.addBindValue(p + 1);
            if (!player.exec()) std::abort();
            row.addBindValue(p / 2);
            row.addBindValue(p % 2 == 0 ? 1 : 0);
            row.addBindValue(p + 1);
            if (!row.exec()) std::abort();
        }
        RawExec(m_db, QStringLiteral("COMMIT"));
    }
    // Box `box` planned on the draw read once, decided 3-1 for its upper
    // entry, and `windows` reads of the boxes written.
    void Result(int box, int windows) {
        {
            QSqlQuery read(m_db);
            if (!read.exec(QStringLiteral("SELECT D.*, P.*, T.Name FROM Draw AS D LEFT JOIN Players AS P ON "
                                          "P.ID = D.PlayerId LEFT JOIN Teams AS T ON T.ID = P.Team WHERE "
                                          "D.TournamentId = 1 ORDER BY D.MatchNum, D.Playerpos DESC")))
                std::abort();
            ReadEveryValue(read);
        }
        RawExec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery legs(m_db);
        legs.prepare(QStringLiteral("UPDATE Draw SET LegsWon = ? WHERE TournamentId = 1 AND MatchNum = ? AND Playerpos = ?"));
        for (const auto& [won, upper] : {std::pair{3, 1}, std::pair{1, 0}}) {
            legs.addBindValue(won);
            legs.addBindValue(box);
            legs.addBindValue(upper);
            if (!legs.exec()) std::abort();
        }
        QSqlQuery next(m_db);
        next.prepare(QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId) VALUES (1, ?, ?, ?)"));
        next.addBindValue(Places() / 2 + box / 2);
        next.addBindValue(box % 2 == 0 ? 1 : 0);
        next.addBindValue(2 * box + 1);
        if (!next.exec()) std::abort();
        RawExec(m_db, QStringLiteral("COMMIT"));
        for (int w = 0; w < windows; ++w) {
            QSqlQuery read(m_db);
            read.prepare(QStringLiteral("SELECT D.*, P.*, T.Name FROM Draw AS D LEFT JOIN Players AS P ON "
                                        "P.ID = D.PlayerId LEFT JOIN Teams AS T ON T.ID = P.Team WHERE "
                                        "D.TournamentId = 1 AND D.MatchNum IN (?, ?) ORDER BY D.MatchNum, "
                                        "D.Playerpos DESC"));
            read.addBindValue(box);
            read.addBindValue(Places() / 2 + box / 2);
            if (!read.exec()) std::abort();
            ReadEveryValue(read);
        }
    }
    void Undo() {
        RawExec(m_db, QStringLiteral("UPDATE Draw SET LegsWon = 0"));
        RawExec(m_db, QStringLiteral("DELETE FROM Draw WHERE MatchNum >= ") + QString::number(Places() / 2));
    }

private:
    QSqlDatabase m_db;
};

void BM_DrawResult2048(benchmark::State& state) {
    const int windowCount = static_cast<int>(state.range(0));
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("draw.ksm"));
    const int tid = StoreFilledDraw(db);
    std::vector<std::unique_ptr<TfrmDraw>> windows;
    for (int i = 0; i < windowCount; ++i) {
        windows.emplace_back(new TfrmDraw(nullptr));
        windows.back()->show();
        windows.back()->lstTournaments->setCurrentRow(0);
        windows.back()->lstTournamentsDblClick();
    }
    Settle();
    PlainResult reference(env);
    const int matchId = AddMatchLog(QStringLiteral("First2 Last2 v First1 Last1"), 1, 501, CurrentDateTime(), 0, 0);
    double own = 0, referenceSeconds = 0;
    int box = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int typedBox = box++ % (Places() / 2);
        const int scoredBox = box++ % (Places() / 2);
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        owner.LinkStartedMatch(scoredBox, matchId);
        Settle();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        // Typed at the desk, as the window plans and stores it.
        owner.EnterResult(owner.PlanTypedResult(typedBox, 3, 1));
        QCoreApplication::processEvents();
        // A leg ended in a scoring window: the lower side's third leg.
        TScoreGridRules left, right;
        left.MatchId = right.MatchId = matchId;
        left.GameType = right.GameType = gtLegMatch;
        left.PlayerId = 2 * scoredBox + 2;
        right.PlayerId = 2 * scoredBox + 1;
        left.LegsWon = 3;
        right.LegsWon = 1;
        RecordLegScore(left, right);
        QCoreApplication::processEvents();
        state.PauseTiming();
        own += SecondsSince(start);
        // Both boxes back to undecided for the next round of the loop.
        ExecSql(db, QStringLiteral("UPDATE Draw SET LegsWon = 0, MatchId = 0 WHERE TournamentId = ? AND MatchNum < ?"),
                {tid, Places() / 2});
        ExecSql(db, QStringLiteral("DELETE FROM Draw WHERE TournamentId = ? AND MatchNum >= ?"), {tid, Places() / 2});
        reference.Undo();
        const auto referenceStart = std::chrono::steady_clock::now();
        reference.Result(typedBox, windowCount);
        reference.Result(scoredBox, windowCount);
        referenceSeconds += SecondsSince(referenceStart);
        state.ResumeTiming();
    }
    windows.clear();
    state.counters["paired_ratio"] = referenceSeconds > 0 ? own / referenceSeconds : 0;
    DeclareTargets(state, {CounterLimit("paired_ratio", kResultMaxRatio), TimeShown(500)});
}
BENCHMARK(BM_DrawResult2048)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
