#include "data/stats/drtRebuildStats.h"

#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/db/KsmTempStorage.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtMatchStats.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "match/ScGridText.h"
#include "platform/KsmWaitCursor.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The cricket game type: its legs are not X01 legs.
constexpr int kCricketGameType = 8;

// The checkout of a won leg: its last visit.
int checkoutOf(const TBackupRec& row) {
    const QList<int> visits = GridTextScoreValues(row.GridText);
    return visits.isEmpty() ? 0 : visits.last();
}

bool won(const TBackupRec& row) { return row.FPointsLeft == 0; }

// A stored date as the database keeps dates (DbDateTimeText of the value
// read). A text already so is that text: reading it as local time and back
// asked the time zone file each time, twice a checkout at a national
// register's size.
QString storedDateText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString& t = *static_cast<const QString*>(value.constData());
        const auto digits = [&](int from, int n) {
            int v = 0;
            for (int i = from; i < from + n; ++i) {
                if (!t[i].isDigit() || t[i].unicode() > '9') return -1;
                v = v * 10 + (t[i].unicode() - '0');
            }
            return v;
        };
        if (t.size() == 19 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-') && t[10] == QLatin1Char(' ') &&
            t[13] == QLatin1Char(':') && t[16] == QLatin1Char(':')) {
            const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
            const int h = digits(11, 2), mi = digits(14, 2), sec = digits(17, 2);
            if (y > 0 && QDate(y, mo, d).isValid() && h >= 0 && h < 24 && mi >= 0 && mi < 60 && sec >= 0 && sec < 60)
                return t;
        }
    }
    return DbDateTimeText(DbDateTimeValue(value));
}

// The register as the rebuild credits it: only a player still in it gets
// statistics and checkouts (a deleted player's went with him). The rebuild
// changes no player: each is read once for the whole run.
class Register {
public:
    explicit Register(const QSqlDatabase& db)
        : m_read(db, QStringLiteral("SELECT PlayerType FROM Players WHERE ID = ?")) {}
    bool has(int playerId) { return typeOf(playerId).has_value(); }
    // The player's type, nothing for one no longer in the register.
    std::optional<int> typeOf(int playerId) {
        if (playerId <= 0) return std::nullopt;
        auto it = m_types.find(playerId);
        if (it != m_types.end()) return *it;
        KsmNativeStatement& q = m_read.query({playerId});
        std::optional<int> type;
        if (q.next()) type = int(q.integer(0));
        while (q.next()) {
        }
        return *m_types.insert(playerId, type);
    }

private:
    KsmNativeStatement m_read;
    QHash<int, std::optional<int>> m_types;
};

// What the run keeps from one match to the next: its statements, prepared
// once, and the register.
struct RunState {
    explicit RunState(const QSqlDatabase& db) : legs(db), checkouts(db), stats(db), reg(db) {}
    TSavedLegsRecount legs;
    TMatchCheckouts checkouts;
    TMatchStatsRows stats;
    Register reg;
};

// One match being rebuilt: its legs (visit classes recounted), the
// checkouts and statistics rows the worker wants, and the times its
// checkouts were stored with. A leg's checkout keeps the time it was stored
// with, a leg without one takes the match's date.
class MatchWork {
public:
    MatchWork(RunState& run, int matchId, const QString& matchDate)
        : m_run(run), m_matchId(matchId), m_matchDate(matchDate) {
        rows = run.legs.RecountMatch(matchId);
        for (const auto& [leg, when] : run.checkouts.Read(matchId))
            if (!m_times.contains(leg))
                if (const QString text = storedDateText(when); !text.isEmpty()) m_times.insert(leg, text);
    }
    Register& reg() { return m_run.reg; }
    // The DartsOut row of a won leg of `playerId` (a pair's id for a pairs leg).
    void checkout(const TBackupRec& row, int playerId, int matchType, int playerType) {
        m_checkouts.append({playerId, row.FDartsUsed, checkoutOf(row), row.FGameFormat, matchType, playerType,
                            row.FLegNum, m_times.value(row.FLegNum, m_matchDate)});
    }
    void stats(const TSingleStatsDelta& row) { m_stats.append(row); }
    // Writes what changed.
    void store() {
        m_run.checkouts.Store(m_matchId, m_checkouts);
        m_run.stats.Replace(m_matchId, m_stats);
    }

    QList<TBackupRec> rows;

private:
    RunState& m_run;
    int m_matchId;
    QString m_matchDate;
    QHash<int, QString> m_times;
    QList<TCheckoutRow> m_checkouts;
    QList<TSingleStatsDelta> m_stats;
};

// One leg of a singles or county side credited to `run`: the checkout row
// (for a player still in the register) and a leg won when it was won,
// darts, one leg played and the points. Returns the checkout (0 for a lost leg).
int creditLeg(TSingleStatsDelta& run, const TBackupRec& row, MatchWork& work) {
    int checkout = 0;
    if (won(row)) {
        checkout = checkoutOf(row);
        if (const std::optional<int> type = work.reg().typeOf(row.FPlayerId))
            work.checkout(row, row.FPlayerId, mtSingles, *type);
        run.LegsWon += 1;
    }
    run.Deror += row.FDartsUsed;
    run.LegsPlayed += 1;
    run.Points += row.FTotalInLeg;
    return checkout;
}

QList<TBackupRec> sideRows(const QList<TBackupRec>& rows, int side) {
    QList<TBackupRec> picked;
    for (const TBackupRec& r : rows)
        if (static_cast<int>(r.FScoreside) == side) picked << r;
    return picked;
}

// The SingleStats row of a slot of a team record.
template <typename Record>
TSingleStatsDelta slotRow(const Record& d, int matchId, int slot) {
    TSingleStatsDelta r;
    r.MatchId = matchId;
    r.PlayerId = d.PlayerIds[slot];
    r.LegsPlayed = d.LegsPlayed[slot];
    r.LegsWon = d.LegsWon[slot];
    r.Deror = d.Darts[slot];
    r.Points = d.Points[slot];
    r.Tons = d.Tons[slot];
    r.TonPlus = d.TonPlus[slot];
    r.Maxs = d.Maxs[slot];
    r.BestShot = d.BestCheckouts[slot];
    return r;
}

// The player of `team` who played leg `leg` for side `side` (0 left); for a
// leg above 16 the recorded deciding-leg player of that side.
int teamLegPlayer(const TKsmTeamData& team, int leg, int side, const int (&decidingIds)[2]) {
    if (leg > 16) return decidingIds[side];
    TKsmTeamOrder order(SharedDb());
    order.LoadPlayOrder(leg, 0, TKsmTeamOrder::TeamOfFourOrder);
    const int n = side == 0 ? order.FPlayer1No : order.FPlayer2No;
    const TKsmPlayer* p = n >= 1 && n <= team.FCount ? team.GetPlayer(n - 1) : nullptr;
    return p ? p->FId : 0;
}

// The recorded deciding-leg players of a team match (left, right).
void decidingPlayers(int matchId, int (&ids)[2]) {
    TKsmTeamOrder order(SharedDb());
    order.LoadFromMatchLog(matchId);
    ids[0] = order.FPlayer1No;
    ids[1] = order.FPlayer2No;
}

enum class Worker { None, Singles, County, Pairs, Team, Nations };

Worker workerOf(int matchType, int gameType) {
    if (gameType == kCricketGameType) return Worker::None;
    switch (matchType) {
    case mtSingles: {
        // Celtic-cup sides field one player per set, as county sides do.
        const auto t = static_cast<TGameType>(gameType);
        return IsCountyType(t) ? Worker::County : Worker::Singles;
    }
    case mtDoubles: return Worker::Pairs;
    case mtTeam:
        if (gameType == gtTeam) return Worker::Team;
        if (gameType == gtSixNations) return Worker::Nations;
        return Worker::None;
    default: return Worker::None;
    }
}

struct MatchToDo {
    int Id = 0;
    Worker Kind = Worker::None;
    QString TheDate;  // as the database keeps dates
};

QList<MatchToDo> matchesToDo(const QSqlDatabase& db, const std::function<void()>& between) {
    KsmNativeStatement q(db, QStringLiteral("SELECT ID, MatchType, GameType, TheDate FROM Matchlog "
                                            "WHERE ID BETWEEN ? AND ? ORDER BY ID"));
    QList<MatchToDo> list;
    for (const auto& [first, last] : ValueRanges(db, QStringLiteral("Matchlog"), QStringLiteral("ID"), 10000)) {
        q.query({first, last});
        while (q.next())
            list.append({int(q.integer(0)), workerOf(int(q.integer(1)), int(q.integer(2))), storedDateText(q.value(3))});
        if (between) between();
    }
    return list;
}

// ---- the workers, on the legs of one match ----------------------------------------

void singlesWorker(MatchWork& work) {
    const QList<TBackupRec>& rows = work.rows;
    for (int side : {0, 1}) {
        const QList<TBackupRec> legs = sideRows(rows, side);
        if (legs.isEmpty() || !work.reg().has(legs.first().FPlayerId)) continue;
        TSingleStatsDelta s;
        s.MatchId = legs.first().FMatchId;
        s.PlayerId = legs.first().FPlayerId;
        for (const TBackupRec& row : legs) {
            s.BestShot = std::max(s.BestShot, row.FHighestOutshot);
            creditLeg(s, row, work);
        }
        s.Tons = legs.last().FTons;
        s.TonPlus = legs.last().FTonPlus;
        s.Maxs = legs.last().FMaximums;
        work.stats(s);
    }
}

void countyWorker(MatchWork& work, int MatchId) {
    const QList<TBackupRec>& rows = work.rows;
    // Every player's runs of legs summed: a player who comes back later in
    // the match adds his second run to his first.
    QList<int> order;
    QHash<int, TSingleStatsDelta> players;
    for (int side : {0, 1}) {
        const QList<TBackupRec> legs = sideRows(rows, side);
        if (legs.isEmpty()) continue;
        TSingleStatsDelta run;
        int earlierTons = 0, earlierTonPlus = 0, earlierMaxs = 0;
        const auto closeRun = [&] {
            auto it = players.find(run.PlayerId);
            if (it == players.end()) {
                order << run.PlayerId;
                players.insert(run.PlayerId, run);
            } else {
                TSingleStatsDelta& p = *it;
                p.LegsPlayed += run.LegsPlayed;
                p.LegsWon += run.LegsWon;
                p.Deror += run.Deror;
                p.Points += run.Points;
                p.Tons += run.Tons;
                p.TonPlus += run.TonPlus;
                p.Maxs += run.Maxs;
                p.BestShot = std::max(p.BestShot, run.BestShot);
            }
            earlierTons += run.Tons;
            earlierTonPlus += run.TonPlus;
            earlierMaxs += run.Maxs;
        };
        for (qsizetype i = 0; i < legs.size(); ++i) {
            const TBackupRec& row = legs[i];
            if (i == 0 || row.FPlayerId != run.PlayerId) {
                if (i > 0) closeRun();
                run = TSingleStatsDelta();
                run.MatchId = MatchId;
                run.PlayerId = row.FPlayerId;
            }
            run.BestShot = std::max(run.BestShot, creditLeg(run, row, work));
            run.Tons = row.FTons - earlierTons;
            run.TonPlus = row.FTonPlus - earlierTonPlus;
            run.Maxs = row.FMaximums - earlierMaxs;
        }
        closeRun();
    }
    // A deleted player's runs still count for the side's running totals above.
    for (int id : order)
        if (work.reg().has(id)) work.stats(players.value(id));
}

void pairsWorker(MatchWork& work, int MatchId) {
    TPairStats s;
    FillPairStatsFromLegs(MatchId, s);
    // Each player of a pair is credited with every leg his pair won, as the
    // leg end credits the thrower and his partner: a row's own count holds
    // the legs of the set under way only, and a partner who threw no visit
    // has no row of his own to read it from.
    int legsWon[2] = {0, 0};
    for (const TBackupRec& row : work.rows) {
        if (!won(row)) continue;
        legsWon[row.FScoreside == ssRight ? 1 : 0] += 1;
        // The pair's player type: the left pair's second, the right pair's
        // first player's. The row carries the pair, whose checkouts stay
        // when one of its players leaves the register.
        const int typeOf = row.FScoreside == ssRight ? s.Ids[3] : s.Ids[2];
        work.checkout(row, row.FPlayerId, mtDoubles, work.reg().typeOf(typeOf).value_or(0));
    }
    for (int slot = 1; slot <= 4; ++slot) {
        if (!work.reg().has(s.Ids[slot])) continue;
        TSingleStatsDelta r;
        r.MatchId = MatchId;
        r.PlayerId = s.Ids[slot];
        r.LegsPlayed = s.LegsPlayed;
        r.LegsWon = legsWon[slot <= 2 ? 0 : 1];
        r.Deror = s.Darts[slot];
        r.Points = s.Points[slot];
        r.Tons = s.Tons[slot];
        r.TonPlus = s.TonPlus[slot];
        r.Maxs = s.Maxs[slot];
        r.BestShot = s.BestCheckouts[slot];
        work.stats(r);
    }
}

void teamWorker(MatchWork& work, int MatchId) {
    TRevertData d;
    FillRevertData(MatchId, d);
    int deciding[2] = {0, 0};
    decidingPlayers(MatchId, deciding);
    QHash<int, std::shared_ptr<TKsmTeamData>> entries;
    const auto entry = [&](int id) -> const TKsmTeamData& {
        auto& e = entries[id];
        if (!e) {
            e = std::make_shared<TKsmTeamData>();
            e->SetConnection(SharedDb());
            e->Load(id, ttFourPersTeam, true);
        }
        return *e;
    };
    TKsmTeamOrder order(SharedDb());
    for (const TBackupRec& row : work.rows) {
        const int side = row.FScoreside == ssRight ? 1 : 0;
        const int playerId = teamLegPlayer(entry(row.FPlayerId), row.FLegNum, side, deciding);
        int slot = 0;
        if (row.FLegNum <= 16) {
            order.LoadPlayOrder(row.FLegNum, 0, TKsmTeamOrder::TeamOfFourOrder);
            const int n = side == 0 ? order.FPlayer1No : order.FPlayer2No;
            if (n >= 1 && n <= 4) {
                slot = side * 4 + n;
                d.PlayerIds[slot] = playerId;
            }
        } else if (playerId > 0) {
            // The deciding-leg player counts only as one of the side's players of the first 16 games.
            for (int n = 1; n <= 4; ++n)
                if (d.PlayerIds[side * 4 + n] == playerId) slot = side * 4 + n;
        }
        if (!won(row)) continue;
        if (slot > 0) d.BestCheckouts[slot] = std::max(d.BestCheckouts[slot], checkoutOf(row));
        if (const std::optional<int> type = work.reg().typeOf(playerId)) work.checkout(row, playerId, mtTeam, *type);
    }
    for (int slot = 1; slot <= 8; ++slot)
        if (work.reg().has(d.PlayerIds[slot])) work.stats(slotRow(d, MatchId, slot));
}

void nationsWorker(MatchWork& work, int MatchId) {
    TRevertDataNat d;
    FillRevertDataNat(MatchId, d);
    for (const TBackupRec& row : work.rows) {
        const int side = row.FScoreside == ssRight ? 1 : 0;
        const TNationPair pair = GetNationPlayorder(row.FLegNum, d.PlayerType);
        const int n = side == 0 ? pair.Player1 : pair.Player2;
        if (n < 1 || n > 5 || !won(row)) continue;
        const int slot = n + side * 5;
        d.BestCheckouts[slot] = std::max(d.BestCheckouts[slot], checkoutOf(row));
        if (const std::optional<int> type = work.reg().typeOf(d.PlayerIds[slot]))
            work.checkout(row, d.PlayerIds[slot], mtTeam, *type);
    }
    // A line-up player who threw no leg (the match was decided, or left,
    // before his turn came) took no part in it: the leg end credits only the
    // two players of each leg, so the scorer stores no row for him, and a
    // row of zeros would count a match he never threw in.
    for (int slot = 1; slot <= 10; ++slot)
        if (d.LegsPlayed[slot] > 0 && work.reg().has(d.PlayerIds[slot])) work.stats(slotRow(d, MatchId, slot));
}

// Rebuilds one match: its legs' visit classes, then the worker of its kind
// (a match of no kind rebuilt loses its singles, pairs and team checkouts).
void rebuildMatch(RunState& run, int matchId, Worker kind, const QString& matchDate) {
    MatchWork work(run, matchId, matchDate);
    switch (kind) {
    case Worker::Singles: singlesWorker(work); break;
    case Worker::County: countyWorker(work, matchId); break;
    case Worker::Pairs: pairsWorker(work, matchId); break;
    case Worker::Team: teamWorker(work, matchId); break;
    case Worker::Nations: nationsWorker(work, matchId); break;
    case Worker::None: break;
    }
    work.store();
}

void rebuildOne(int MatchId, const QDateTime& TheDate, Worker kind) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        RunState run(db);
        rebuildMatch(run, MatchId, kind, DbDateTimeText(TheDate));
    });
}

} // namespace

// ---- workers ------------------------------------------------------------------------

void RebuildSinglesMatchStats(int MatchId, const QDateTime& TheDate) { rebuildOne(MatchId, TheDate, Worker::Singles); }
void RebuildCountyMatchStats(int MatchId, const QDateTime& TheDate) { rebuildOne(MatchId, TheDate, Worker::County); }
void RebuildPairsMatchStats(int MatchId, const QDateTime& TheDate) { rebuildOne(MatchId, TheDate, Worker::Pairs); }
void RebuildTeamMatchStats(int MatchId, const QDateTime& TheDate) { rebuildOne(MatchId, TheDate, Worker::Team); }
void RebuildNationsMatchStats(int MatchId, const QDateTime& TheDate) { rebuildOne(MatchId, TheDate, Worker::Nations); }

int TeamLegPlayerId(int LegNum, int TeamEntryId, int MatchId, int Side) {
    TKsmTeamData team;
    team.SetConnection(SharedDb());
    team.Load(TeamEntryId, ttFourPersTeam, true);
    int deciding[2] = {0, 0};
    if (LegNum > 16) decidingPlayers(MatchId, deciding);
    return teamLegPlayer(team, LegNum, Side == 1 ? 1 : 0, deciding);
}

// ---- the whole rebuild --------------------------------------------------------------

QList<TRebuildFailure> RebuildAllStats(const TRebuildProgress& Progress, const TRebuildRepaint& Repaint) {
    ksm::WaitCursor busy;
    const QSqlDatabase db = SharedDb();
    QList<TRebuildFailure> failed;
    // Each match's savepoint copies the pages it changes; on file storage
    // that copy was written to a temporary file at every match, and the
    // larger the register the more pages each match copied (16 times the
    // writes for 10 times the matches).
    const TTempStorageInMemory memory(db);
    KsmTransaction run(db);
    int count = 0;  // the matches, once read
    {
        // Told before each read of a whole table too: at a national
        // register's size each takes a few hundred milliseconds, in which
        // the engine's ticks have the bar repainted.
        QElapsedTimer sinceRepaint;
        sinceRepaint.start();
        std::optional<KsmEngineTicks> reading;
        if (Repaint)
            reading.emplace(db, [&] {
                if (sinceRepaint.elapsed() < 100) return;
                sinceRepaint.restart();
                Repaint();
            });
        // The reads and deletes over whole tables run a range of rows at a
        // time, the caller told between them: one pass over a national
        // register's table held the program most of a second, its bar
        // alone repainted.
        const auto between = [&] {
            if (Progress) Progress(0, count);
        };
        between();
        DeleteNegativeSingleStats(between);
        const QList<MatchToDo> matches = matchesToDo(db, between);
        count = static_cast<int>(matches.size());
        between();
        RunState state(db);
        if (!matches.isEmpty()) {
            // Legs of matches the log no longer holds get their visit
            // classes recounted too; nothing else of them is rebuilt.
            // Each step over a whole table takes a few hundred milliseconds
            // at a national register's size: the caller is told again
            // between them, so that its window keeps being painted.
            QSet<int> logged;
            logged.reserve(count);
            for (const MatchToDo& m : matches) logged.insert(m.Id);
            const QList<int> legMatches = SavedLegMatchIds(db, between);
            for (int id : legMatches)
                if (!logged.contains(id)) state.legs.RecountMatch(id);
            between();
            // Checkouts no worker writes again go: those of matches the log
            // no longer holds here.
            DeleteUnloggedCheckouts(between);
        }
        reading.reset();
        // The pages the run writes out as it goes (it outgrows the
        // connection's cache) are synced along it, a step every quarter of
        // a second, and not all at the commit. (Each sync is a wait of its
        // own on a busy disk: synced more often, the run took longer.)
        QElapsedTimer sinceSync;
        sinceSync.start();
        for (int i = 0; i < count; ++i) {
            const MatchToDo& m = matches[i];
            if (Progress) Progress(i + 1, count);
            if (sinceSync.elapsed() >= 250) {
                SyncWrittenPages(db);
                sinceSync.restart();
            }
            // Each match in a savepoint of its own, its legs' visit classes
            // recounted there too: one that fails is left with every row it
            // had and handed back with its reason; the run goes on. No box
            // here: the run holds its transaction open, and the command
            // reports once at the end.
            try {
                KsmTransaction unit(db);
                rebuildMatch(state, m.Id, m.Kind, m.TheDate);
                unit.commit();
            } catch (const DbError& e) {
                failed << TRebuildFailure{m.Id, e.text(), 0, QString()};
            }
        }
        if (!failed.isEmpty()) {
            // Named as the match log names them.
            const QHash<int, TMatchLogName> names = MatchLogNames(db);
            for (TRebuildFailure& f : failed) {
                const TMatchLogName name = names.value(f.MatchId);
                f.LogNumber = name.No;
                f.Title = name.Title;
            }
        }
    }
    // The whole run is stored at once. Its pages are written out and synced
    // first, in steps the caller is told between (a damaged national file's
    // commit synced hundreds of megabytes in one step, over a second in
    // which the program stood still); the commit is then left to end the
    // journal, on a thread of its own while the caller keeps its bar
    // painted. The journal of such a run (hundreds of megabytes) is cut
    // back after the commit, in steps the caller is told between too: cut
    // by the commit, it held the program past half a second on a busy disk.
    const auto stored = [&] {
        if (Progress) Progress(count, count);
    };
    stored();
    SyncWrittenPages(db);
    stored();
    WriteOutUnit(db);
    stored();
    SyncWrittenPages(db);
    stored();
    KsmJournalCut journal(db);
    run.commitWhile(Repaint);
    journal.Cut(stored);
    return failed;
}

QString RebuildFailureText(const QList<TRebuildFailure>& Failed) {
    QStringList numbers;
    QStringList lines;
    for (const TRebuildFailure& f : Failed) {
        const QString no = QStringLiteral("No %1").arg(f.LogNumber);
        numbers << no;
        // The reason on one line: the database's words follow its cause.
        const QString reason = f.Reason.simplified();
        const QString title = f.Title.trimmed();
        lines << (title.isEmpty() ? QStringLiteral("%1: %2").arg(no, reason)
                                  : QStringLiteral("%1, %2: %3").arg(no, title, reason));
    }
    const QString head = Failed.size() == 1
                             ? QStringLiteral("Stats rebuilt, except the match %1 of the match log, left as it was !")
                             : QStringLiteral("Stats rebuilt, except the matches %1 of the match log, left as they "
                                              "were !");
    return head.arg(numbers.join(QStringLiteral(", "))) + QStringLiteral("\r\n\r\n") +
           lines.join(QStringLiteral("\r\n"));
}
