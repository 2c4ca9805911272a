// "Add to draw" in the player pool of the tournament window: 2048 players of
// the register put into the empty first round of a 2048 draw, each
// placement stored as its Draw row, on a database file on the local disk
// (full syncs, as the program runs). The clock runs from the click on "Add to
// draw" until the window has painted; the sheet's paints in that time are
// counted (target: one, at the end) and so are the file syncs. Target: at
// most 8 times the reference, paired add by add (2 s, shown).
//
// BM_AddPlayers2048_Reference: the same 2048 Draw rows inserted with plain
// statements in one transaction on the same disk.

#include "BenchEnv.h"
#include "BenchSyncs.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/ui/drtDraw.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// The target: a ratio to the plain inserts of the same run; the 2 s a user
// would notice is shown beside it.
constexpr double kAddMaxRatio = 8;

int Places() { return g_smoke ? 32 : 2048; }
TDrawType DrawTypeOfPlaces() { return g_smoke ? dr32 : dr2048; }

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void FillRegister(const QSqlDatabase& db, int players) {
    InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("INSERT INTO Teams (Name, ShortName) VALUES ('Harbour Arms', 'HAR')"));
        for (int i = 1; i <= players; ++i)
            ExecSql(db,
                    QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry) "
                                   "VALUES (?, ?, ?, 1, 0, ?)"),
                    {QStringLiteral("First%1 Last%1").arg(i), QStringLiteral("First%1").arg(i),
                     QStringLiteral("Last%1").arg(i), i});
        KeyRegisterNames(db);
    });
}

int StoreTournament(const QSqlDatabase& db) {
    TKsmTournaments t(db);
    t.FName = QStringLiteral("Ksm Open 2026");
    t.FDescription = QStringLiteral("Singles");
    t.FDrawType = DrawTypeOfPlaces();
    t.FGroups = std::max(1, Places() / 32);
    t.FSessions = 1;
    TRoundBestOf bestOf;
    bestOf.Legs.fill(5);
    return TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, t.FDrawType, 501, bestOf), {}, {});
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The reference's work: the Draw rows of every place inserted with one
// prepared statement in one transaction, on a database of its own beside
// the program's.
class PlainInserts {
public:
    explicit PlainInserts(BenchEnv& env) : m_db(env.openRaw(QStringLiteral("raw.ksm"))), m_insert(m_db) {
        m_insert.prepare(
            QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId) VALUES (?, ?, ?, ?)"));
    }
    void Clear() { RawExec(m_db, QStringLiteral("DELETE FROM Draw")); }
    void Insert() {
        RawExec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        for (int p = 0; p < Places(); ++p) {
            m_insert.addBindValue(1);
            m_insert.addBindValue(p / 2);
            m_insert.addBindValue(p % 2 == 0 ? 1 : 0);
            m_insert.addBindValue(p + 1);
            if (!m_insert.exec()) std::abort();
        }
        RawExec(m_db, QStringLiteral("COMMIT"));
    }

private:
    QSqlDatabase m_db;
    QSqlQuery m_insert;
};

// Each add is paired with the reference's inserts right after it, so that
// both meet the same moments of the machine (and of its disk): measured
// apart, a run beside a full build read 7.5 times the reference against
// 7.0 on a quiet machine.
void BM_AddPlayers2048(benchmark::State& state) {
    InstallSyncCounter();
    BenchEnv env;
    const QSqlDatabase db = env.openShared(QStringLiteral("draw.ksm"));
    FillRegister(db, Places());
    const int tid = StoreTournament(db);
    std::unique_ptr<TfrmDraw> w(new TfrmDraw(nullptr));
    w->show();
    Settle();
    PaintCounter counter;
    w->drawPage->drSheet->viewport()->installEventFilter(&counter);
    int paints = 0, rows = 0;
    long syncs = 0;
    PlainInserts reference(env);
    double own = 0, referenceSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ExecSql(db, QStringLiteral("DELETE FROM Draw WHERE TournamentId=?"), {tid});
        w->lstTournaments->setCurrentRow(0);
        w->lstTournamentsDblClick();
        w->cmdAdd->click();
        TfrmTourplayers* pool = TournamentPool();
        if (!pool || pool->EntryCount() != Places() + 1) {
            state.SkipWithError("the pool does not list the register");
            break;
        }
        Settle();
        const int paintsBefore = counter.paints;
        const long syncsBefore = SyncCount();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        pool->cmdAll->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        own += SecondsSince(start);
        paints = counter.paints - paintsBefore;
        syncs = SyncCount() - syncsBefore;
        rows = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId=?"), {tid}).toInt();
        reference.Clear();
        const auto referenceStart = std::chrono::steady_clock::now();
        reference.Insert();
        referenceSeconds += SecondsSince(referenceStart);
        state.ResumeTiming();
    }
    CloseTournamentPool();
    state.counters["draw_rows"] = rows;
    state.counters["sheet_paints"] = paints;
    state.counters["syncs"] = static_cast<double>(syncs);
    state.counters["target_ms"] = 2000;
    state.counters["paired_ratio"] = referenceSeconds > 0 ? own / referenceSeconds : 0;
    DeclareTargets(state, {CounterLimit("paired_ratio", kAddMaxRatio), RatioShown("BM_AddPlayers2048_Reference"),
                           TimeShown(2000), CounterLimit("sheet_paints", 1)});
}
BENCHMARK(BM_AddPlayers2048)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddPlayers2048_Reference(benchmark::State& state) {
    InstallSyncCounter();
    BenchEnv env;
    PlainInserts reference(env);
    for (auto _ : state) {
        state.PauseTiming();
        reference.Clear();
        state.ResumeTiming();
        reference.Insert();
    }
}
BENCHMARK(BM_AddPlayers2048_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
