#include "data/stats/drtRebuildStats.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtMatchStats.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "match/ScGridText.h"
#include "platform/KsmWaitCursor.h"

#include <QHash>
#include <algorithm>
#include <memory>

namespace {

// The cricket game type: its legs are not X01 legs.
constexpr int kCricketGameType = 8;

// The checkout of a won leg: its last visit.
int checkoutOf(const TBackupRec& row) {
    const QList<int> visits = GridTextScoreValues(row.GridText);
    return visits.isEmpty() ? 0 : visits.last();
}

bool won(const TBackupRec& row) { return row.FPointsLeft == 0; }

// Player types by player id, read once per match.
class PlayerTypes {
public:
    int of(int playerId) {
        if (playerId <= 0) return 0;
        auto it = m_types.find(playerId);
        if (it != m_types.end()) return *it;
        TKsmPlayer player;
        player.SetConnection(SharedDb());
        player.LoadById(playerId, 0, true);
        return *m_types.insert(playerId, player.FPlayerType);
    }

private:
    QHash<int, int> m_types;
};

// The DartsOut row of a won leg of `playerId`.
void insertCheckout(const TBackupRec& row, int playerId, int matchType, int playerType, const QDateTime& date) {
    InsertDartsOut(playerId, row.FMatchId, row.FDartsUsed, checkoutOf(row), row.FGameFormat, matchType, playerType,
                   row.FLegNum, date);
}

// One leg of a singles or county side credited to `run`: the checkout row
// and a leg won when it was won, darts, one leg played and the points.
// Returns the checkout (0 for a lost leg).
int creditLeg(TSingleStatsDelta& run, const TBackupRec& row, PlayerTypes& types, const QDateTime& date) {
    int checkout = 0;
    if (won(row)) {
        checkout = checkoutOf(row);
        insertCheckout(row, row.FPlayerId, 0, types.of(row.FPlayerId), date);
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
    PlayerTypes types;
    for (int side : {0, 1}) {
        const QList<TBackupRec> legs = sideRows(rows, side);
        if (legs.isEmpty()) continue;
        TSingleStatsDelta s;
        s.MatchId = MatchId;
        s.PlayerId = legs.first().FPlayerId;
        for (const TBackupRec& row : legs) {
            s.BestShot = std::max(s.BestShot, row.FHighestOutshot);
            creditLeg(s, row, types, TheDate);
        }
        s.Tons = legs.last().FTons;
        s.TonPlus = legs.last().FTonPlus;
        s.Maxs = legs.last().FMaximums;
        ReplaceSingleStats(s);
    }
}

void RebuildCountyMatchStats(int MatchId, const QDateTime& TheDate) {
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId);
    PlayerTypes types;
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
            run.BestShot = std::max(run.BestShot, creditLeg(run, row, types, TheDate));
            run.Tons = row.FTons - earlierTons;
            run.TonPlus = row.FTonPlus - earlierTonPlus;
            run.Maxs = row.FMaximums - earlierMaxs;
        }
        closeRun();
    }
    for (int id : order)
        ReplaceSingleStats(players.value(id));
}

void RebuildPairsMatchStats(int MatchId, const QDateTime& TheDate) {
    TPairStats s;
    FillPairStatsFromLegs(MatchId, s);
    PlayerTypes types;
    for (const TBackupRec& row : SavedLegsOfMatch(SharedDb(), MatchId)) {
        if (!won(row)) continue;
        // The pair's player type: the left pair's second, the right pair's first player's.
        const int typeOf = row.FScoreside == ssRight ? s.Ids[3] : s.Ids[2];
        insertCheckout(row, row.FPlayerId, mtDoubles, types.of(typeOf), TheDate);
    }
    for (int slot = 1; slot <= 4; ++slot) {
        if (s.Ids[slot] <= 0) continue;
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
    int deciding[2] = {0, 0};
    decidingPlayers(MatchId, deciding);
    PlayerTypes types;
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
        insertCheckout(row, playerId, mtTeam, types.of(playerId), TheDate);
    }
    for (int slot = 1; slot <= 8; ++slot)
        if (d.PlayerIds[slot] > 0) ReplaceSingleStats(slotRow(d, MatchId, slot));
}

void RebuildNationsMatchStats(int MatchId, const QDateTime& TheDate) {
    TRevertDataNat d;
    FillRevertDataNat(MatchId, d);
    PlayerTypes types;
    for (const TBackupRec& row : SavedLegsOfMatch(SharedDb(), MatchId)) {
        const int side = row.FScoreside == ssRight ? 1 : 0;
        const TNationPair pair = GetNationPlayorder(row.FLegNum, d.PlayerType);
        const int n = side == 0 ? pair.Player1 : pair.Player2;
        if (n < 1 || n > 5 || !won(row)) continue;
        const int slot = n + side * 5;
        d.BestCheckouts[slot] = std::max(d.BestCheckouts[slot], checkoutOf(row));
        insertCheckout(row, d.PlayerIds[slot], mtTeam, types.of(d.PlayerIds[slot]), TheDate);
    }
    for (int slot = 1; slot <= 10; ++slot)
        if (d.PlayerIds[slot] > 0) ReplaceSingleStats(slotRow(d, MatchId, slot));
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
            for (int type : {mtSingles, mtDoubles, mtTeam})
                DeleteDartsOutOfType(type);
        }
        for (int i = 0; i < count; ++i) {
            const MatchToDo& m = matches[i];
            if (Progress) Progress(i + 1, count);
            // Each match in a savepoint of its own.
            const auto runInUnit = [&] {
                KsmTransaction unit(db);
                runWorker(m);
                unit.commit();
            };
            if (m.Kind != Worker::Pairs && m.Kind != Worker::Team) {
                runInUnit();
                continue;
            }
            // A pairs or team match that fails is left out and handed back
            // with its reason; the run goes on. No box here: the run holds
            // its transaction open, and the command reports once at the end.
            try {
                runInUnit();
            } catch (const DbError& e) {
                failed << TRebuildFailure{m.Id, e.text()};
            }
        }
    });
    return failed;
}

QString RebuildFailureText(const QList<TRebuildFailure>& Failed) {
    QStringList ids;
    QStringList reasons;
    for (const TRebuildFailure& f : Failed) {
        ids << QString::number(f.MatchId);
        reasons << QStringLiteral("Match %1: %2").arg(f.MatchId).arg(f.Reason);
    }
    return QStringLiteral("Stats rebuilt, except the %1 %2 !\r\n\r\n%3")
        .arg(ids.size() == 1 ? QStringLiteral("match") : QStringLiteral("matches"), ids.join(QStringLiteral(", ")),
             reasons.join(QStringLiteral("\r\n")));
}
