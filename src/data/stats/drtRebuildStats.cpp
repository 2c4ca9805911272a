#include "data/stats/drtRebuildStats.h"

#include "data/db/KsmSql.h"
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

#include <QHash>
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

// The register as the rebuild credits it: only a player still in it gets
// statistics and checkouts (a deleted player's went with him). Read once
// per player and match.
class Register {
public:
    bool has(int playerId) { return typeOf(playerId).has_value(); }
    // The player's type, nothing for one no longer in the register.
    std::optional<int> typeOf(int playerId) {
        if (playerId <= 0) return std::nullopt;
        auto it = m_types.find(playerId);
        if (it != m_types.end()) return *it;
        const QVariant type =
            ScalarSql(SharedDb(), QStringLiteral("SELECT PlayerType FROM Players WHERE ID = ?"), {playerId});
        return *m_types.insert(playerId, type.isValid() ? std::optional<int>(type.toInt()) : std::nullopt);
    }

private:
    QHash<int, std::optional<int>> m_types;
};

// The singles, pairs and team checkouts a match had before the rebuild,
// taken off to be written again: each leg's checkout keeps the time it was
// stored with, a leg without one takes the match's date.
class StoredCheckouts {
public:
    StoredCheckouts(int matchId, const QDateTime& matchDate) : m_matchDate(matchDate) {
        KsmQuery q(SharedDb());
        q.run(QStringLiteral("SELECT LegNum, TheDate FROM DartsOut WHERE MatchId = ? AND MatchType IN (?, ?, ?) "
                             "ORDER BY ID"),
              {matchId, int(mtSingles), int(mtDoubles), int(mtTeam)});
        while (q.next()) {
            const int leg = q.asInt(0);
            const QDateTime when = DbDateTimeValue(q.value(1));
            if (when.isValid() && !m_times.contains(leg)) m_times.insert(leg, when);
        }
        for (int type : {mtSingles, mtDoubles, mtTeam})
            DeleteDartsOutOfType(type, matchId);
    }
    QDateTime timeOf(int leg) const { return m_times.value(leg, m_matchDate); }

private:
    QDateTime m_matchDate;
    QHash<int, QDateTime> m_times;
};

// The DartsOut row of a won leg of `playerId` (a pair's id for a pairs leg).
void insertCheckout(const TBackupRec& row, int playerId, int matchType, int playerType,
                    const StoredCheckouts& times) {
    InsertDartsOut(playerId, row.FMatchId, row.FDartsUsed, checkoutOf(row), row.FGameFormat, matchType, playerType,
                   row.FLegNum, times.timeOf(row.FLegNum));
}

// One leg of a singles or county side credited to `run`: the checkout row
// (for a player still in the register) and a leg won when it was won,
// darts, one leg played and the points. Returns the checkout (0 for a lost leg).
int creditLeg(TSingleStatsDelta& run, const TBackupRec& row, Register& reg, const StoredCheckouts& times) {
    int checkout = 0;
    if (won(row)) {
        checkout = checkoutOf(row);
        if (const std::optional<int> type = reg.typeOf(row.FPlayerId))
            insertCheckout(row, row.FPlayerId, mtSingles, *type, times);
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
    QDateTime TheDate;
};

QList<MatchToDo> matchesToDo(const QSqlDatabase& db) {
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, MatchType, GameType, TheDate FROM Matchlog ORDER BY ID"));
    QList<MatchToDo> list;
    while (q.next())
        list.append({q.asInt(QStringLiteral("ID")),
                     workerOf(q.asInt(QStringLiteral("MatchType")), q.asInt(QStringLiteral("GameType"))),
                     DbDateTimeValue(q.value(QStringLiteral("TheDate")))});
    return list;
}

void runWorker(const MatchToDo& m) {
    switch (m.Kind) {
    case Worker::Singles: RebuildSinglesMatchStats(m.Id, m.TheDate); break;
    case Worker::County: RebuildCountyMatchStats(m.Id, m.TheDate); break;
    case Worker::Pairs: RebuildPairsMatchStats(m.Id, m.TheDate); break;
    case Worker::Team: RebuildTeamMatchStats(m.Id, m.TheDate); break;
    case Worker::Nations: RebuildNationsMatchStats(m.Id, m.TheDate); break;
    case Worker::None: break;
    }
}

} // namespace

// ---- workers ------------------------------------------------------------------------

void RebuildSinglesMatchStats(int MatchId, const QDateTime& TheDate) {
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId);
    const StoredCheckouts times(MatchId, TheDate);
    Register reg;
    for (int side : {0, 1}) {
        const QList<TBackupRec> legs = sideRows(rows, side);
        if (legs.isEmpty() || !reg.has(legs.first().FPlayerId)) continue;
        TSingleStatsDelta s;
        s.MatchId = MatchId;
        s.PlayerId = legs.first().FPlayerId;
        for (const TBackupRec& row : legs) {
            s.BestShot = std::max(s.BestShot, row.FHighestOutshot);
            creditLeg(s, row, reg, times);
        }
        s.Tons = legs.last().FTons;
        s.TonPlus = legs.last().FTonPlus;
        s.Maxs = legs.last().FMaximums;
        ReplaceSingleStats(s);
    }
}

void RebuildCountyMatchStats(int MatchId, const QDateTime& TheDate) {
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId);
    const StoredCheckouts times(MatchId, TheDate);
    Register reg;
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
            run.BestShot = std::max(run.BestShot, creditLeg(run, row, reg, times));
            run.Tons = row.FTons - earlierTons;
            run.TonPlus = row.FTonPlus - earlierTonPlus;
            run.Maxs = row.FMaximums - earlierMaxs;
        }
        closeRun();
    }
    // A deleted player's runs still count for the side's running totals above.
    for (int id : order)
        if (reg.has(id)) ReplaceSingleStats(players.value(id));
}

void RebuildPairsMatchStats(int MatchId, const QDateTime& TheDate) {
    TPairStats s;
    FillPairStatsFromLegs(MatchId, s);
    const StoredCheckouts times(MatchId, TheDate);
    Register reg;
    for (const TBackupRec& row : SavedLegsOfMatch(SharedDb(), MatchId)) {
        if (!won(row)) continue;
        // The pair's player type: the left pair's second, the right pair's
        // first player's. The row carries the pair, whose checkouts stay
        // when one of its players leaves the register.
        const int typeOf = row.FScoreside == ssRight ? s.Ids[3] : s.Ids[2];
        insertCheckout(row, row.FPlayerId, mtDoubles, reg.typeOf(typeOf).value_or(0), times);
    }
    for (int slot = 1; slot <= 4; ++slot) {
        if (!reg.has(s.Ids[slot])) continue;
        TSingleStatsDelta r;
        r.MatchId = MatchId;
        r.PlayerId = s.Ids[slot];
        r.LegsPlayed = s.LegsPlayed;
        r.LegsWon = s.LegsWon[slot];
        r.Deror = s.Darts[slot];
        r.Points = s.Points[slot];
        r.Tons = s.Tons[slot];
        r.TonPlus = s.TonPlus[slot];
        r.Maxs = s.Maxs[slot];
        r.BestShot = s.BestCheckouts[slot];
        ReplaceSingleStats(r);
    }
}

void RebuildTeamMatchStats(int MatchId, const QDateTime& TheDate) {
    TRevertData d;
    FillRevertData(MatchId, d);
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId);
    const StoredCheckouts times(MatchId, TheDate);
    int deciding[2] = {0, 0};
    decidingPlayers(MatchId, deciding);
    Register reg;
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
    for (const TBackupRec& row : rows) {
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
        if (const std::optional<int> type = reg.typeOf(playerId)) insertCheckout(row, playerId, mtTeam, *type, times);
    }
    for (int slot = 1; slot <= 8; ++slot)
        if (reg.has(d.PlayerIds[slot])) ReplaceSingleStats(slotRow(d, MatchId, slot));
}

void RebuildNationsMatchStats(int MatchId, const QDateTime& TheDate) {
    TRevertDataNat d;
    FillRevertDataNat(MatchId, d);
    const StoredCheckouts times(MatchId, TheDate);
    Register reg;
    for (const TBackupRec& row : SavedLegsOfMatch(SharedDb(), MatchId)) {
        const int side = row.FScoreside == ssRight ? 1 : 0;
        const TNationPair pair = GetNationPlayorder(row.FLegNum, d.PlayerType);
        const int n = side == 0 ? pair.Player1 : pair.Player2;
        if (n < 1 || n > 5 || !won(row)) continue;
        const int slot = n + side * 5;
        d.BestCheckouts[slot] = std::max(d.BestCheckouts[slot], checkoutOf(row));
        if (const std::optional<int> type = reg.typeOf(d.PlayerIds[slot]))
            insertCheckout(row, d.PlayerIds[slot], mtTeam, *type, times);
    }
    for (int slot = 1; slot <= 10; ++slot)
        if (reg.has(d.PlayerIds[slot])) ReplaceSingleStats(slotRow(d, MatchId, slot));
}

int TeamLegPlayerId(int LegNum, int TeamEntryId, int MatchId, int Side) {
    TKsmTeamData team;
    team.SetConnection(SharedDb());
    team.Load(TeamEntryId, ttFourPersTeam, true);
    int deciding[2] = {0, 0};
    if (LegNum > 16) decidingPlayers(MatchId, deciding);
    return teamLegPlayer(team, LegNum, Side == 1 ? 1 : 0, deciding);
}

// ---- the whole rebuild --------------------------------------------------------------

QList<TRebuildFailure> RebuildAllStats(const TRebuildProgress& Progress) {
    ksm::WaitCursor busy;
    const QSqlDatabase db = SharedDb();
    QList<TRebuildFailure> failed;
    InTransaction(db, [&] {
        DeleteNegativeSingleStats();
        const QList<MatchToDo> matches = matchesToDo(db);
        const int count = static_cast<int>(matches.size());
        if (Progress) Progress(0, count);
        if (!matches.isEmpty()) {
            RecountVisitClasses(db);
            // Checkouts no worker writes again go: those of matches the log
            // no longer holds here, those of matches of no kind rebuilt below.
            for (int type : {mtSingles, mtDoubles, mtTeam})
                DeleteUnloggedDartsOutOfType(type);
        }
        for (int i = 0; i < count; ++i) {
            const MatchToDo& m = matches[i];
            if (Progress) Progress(i + 1, count);
            if (m.Kind == Worker::None) {
                for (int type : {mtSingles, mtDoubles, mtTeam})
                    DeleteDartsOutOfType(type, m.Id);
                continue;
            }
            // Each match in a savepoint of its own: one that fails is left
            // with every row it had and handed back with its reason; the run
            // goes on. No box here: the run holds its transaction open, and
            // the command reports once at the end.
            try {
                KsmTransaction unit(db);
                runWorker(m);
                unit.commit();
            } catch (const DbError& e) {
                failed << TRebuildFailure{m.Id, e.text(), 0, QString()};
            }
        }
        if (failed.isEmpty()) return;
        // Named as the match log names them.
        const QHash<int, TMatchLogName> names = MatchLogNames(db);
        for (TRebuildFailure& f : failed) {
            const TMatchLogName name = names.value(f.MatchId);
            f.LogNumber = name.No;
            f.Title = name.Title;
        }
    });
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
