// The shared pieces of the match statistics records, the leg filters, the
// score-sheet row count and the singles and pairs records.

#include "data/stats/drtMatchStats.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtMatchStats_Parts.h"
#include "data/stats/drtSavedLegs.h"
#include "data/objects/drtRecordedPlayers.h"
#include "match/ScGridText.h"
#include "match/drtRules.h"

#include <QStringList>
#include <algorithm>

namespace ksm::matchstats {

QList<int> Visits(const TBackupRec& Row) { return GridTextScoreValues(Row.GridText); }

void CountClass(int Score, qint32& Tons, qint32& TonPlus, qint32& Maxs) {
    switch (VisitClassOf(Score)) {
    case vcTon: ++Tons; break;
    case vcTonPlus: ++TonPlus; break;
    case vcMaximum: ++Maxs; break;
    case vcNone: break;
    }
}

qsizetype FirstNineCount(const QList<int>& Visits) { return std::min<qsizetype>(3, Visits.size()); }

QString ShortName(const QString& Name) { return Name.left(MatchStatsNameLength); }

TLegFigures FiguresOfLegs(const QList<TBackupRec>& Rows) {
    TLegFigures f;
    for (const TBackupRec& r : Rows) {
        f.Darts += r.FDartsUsed;
        f.Points += r.FTotalInLeg;
        f.LegsPlayed += 1;
        if (r.FPointsLeft == 0) f.LegsWon += 1;
        for (int v : Visits(r)) CountClass(v, f.Tons, f.TonPlus, f.Maxs);
    }
    return f;
}

TCheckoutRows::TCheckoutRows(int MatchId) : m_rows(MatchCheckoutRows(MatchId, SharedDb())) {
    const QSqlDatabase db = SharedDb();
    // Pairs and team legs name a pair or an entry, never a deleted player.
    // Most matches have none: their legs are not read.
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT DISTINCT FPlayerId FROM SavedLegs WHERE FMatchId=? AND FMatchType=? "
                         "AND FPointsLeft=0 AND FPlayerId>0 "
                         "AND NOT EXISTS (SELECT 1 FROM Players WHERE Players.ID=SavedLegs.FPlayerId)"),
          {MatchId, static_cast<int>(mtSingles)});
    QSet<int> deleted;
    while (q.next()) deleted.insert(q.value(0).toInt());
    if (deleted.isEmpty()) return;
    for (const TBackupRec& leg : SavedLegsOfMatch(db, MatchId, 0)) {
        if (leg.FMatchType != mtSingles || leg.FPointsLeft != 0 || !deleted.contains(leg.FPlayerId)) continue;
        const auto at = std::find_if(m_rows.begin(), m_rows.end(),
                                     [&](const TShotDarts& r) { return r.LegNum >= leg.FLegNum; });
        if (at != m_rows.end() && at->LegNum == leg.FLegNum) continue;  // its row is still there
        const QList<int> visits = Visits(leg);
        m_rows.insert(at, {leg.FDartsUsed, visits.isEmpty() ? 0 : visits.last(), leg.FPlayerId, QString(),
                           leg.FLegNum});
    }
}

namespace {
// Entries joined by ",": "40,*,121".
TCheckoutTexts joined(const QStringList& checkouts, const QStringList& darts) {
    return {checkouts.join(QLatin1Char(',')), darts.join(QLatin1Char(','))};
}
} // namespace

TCheckoutTexts TCheckoutRows::ForPlayer(int PlayerId) const {
    QStringList checkouts, darts;
    for (const TShotDarts& r : m_rows) {
        const bool his = r.WinnerId == PlayerId;
        checkouts << (his ? QString::number(r.Checkout) : QStringLiteral("*"));
        darts << (his ? QString::number(r.Darts) : QStringLiteral("*"));
    }
    return joined(checkouts, darts);
}

TCheckoutTexts TCheckoutRows::ForSide(const QSet<int>& Own, const QSet<int>& Others) const {
    QStringList checkouts, darts;
    for (const TShotDarts& r : m_rows) {
        if (Own.contains(r.WinnerId)) {
            checkouts << QString::number(r.Checkout);
            darts << QString::number(r.Darts);
        } else if (Others.contains(r.WinnerId)) {
            checkouts << QStringLiteral("*");
            darts << QStringLiteral("*");
        }
    }
    return joined(checkouts, darts);
}

int TCheckoutRows::CountWonBy(int PlayerId) const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [&](const TShotDarts& r) { return r.WinnerId == PlayerId; }));
}

QList<TBackupRec> RowsOfSide(const QList<TBackupRec>& Rows, TScoreside Side, int PlayerId) {
    QList<TBackupRec> picked;
    for (const TBackupRec& r : Rows)
        if (r.FScoreside == Side && r.FPlayerId == PlayerId) picked << r;
    return picked;
}

QList<TBackupRec> RowsOfLegs(const QList<TBackupRec>& Rows, TScoreside Side, const QList<int>& Legs) {
    QList<TBackupRec> picked;
    for (const TBackupRec& r : Rows)
        if (r.FScoreside == Side && Legs.contains(r.FLegNum)) picked << r;
    return picked;
}

} // namespace ksm::matchstats

using namespace ksm::matchstats;

int NationPlayersPerSide(int PlayerType) { return PlayerType % 2 == 0 ? 5 : 3; }

// ---- leg filters --------------------------------------------------------------------

QList<int> BuildTeamLegFilter(int PlayerNo, int MatchId, int Side, bool DecidingLegPlayed, int DecidingPlayerId) {
    TKsmTeamOrder order(SharedDb());
    QList<int> legs;
    for (int game = 1; game <= 16; ++game) {
        order.LoadPlayOrder(game, 0, TKsmTeamOrder::TeamOfFourOrder);
        if ((Side == 1 ? order.FPlayer1No : order.FPlayer2No) == PlayerNo) legs << game;
    }
    if (DecidingLegPlayed && DecidingPlayerId > 0) {
        order.LoadFromMatchLog(MatchId);
        if ((Side == 1 ? order.FPlayer1No : order.FPlayer2No) == DecidingPlayerId) legs << 17;
    }
    return legs;
}

QList<int> BuildNationLegFilter(int PlayerNo, int MatchId, int Side) {
    TKsmMatchlog log(SharedDb());
    log.Load(MatchId, false);
    TKsmTeamOrder order(SharedDb());
    QList<int> legs;
    // The longest nations order has 25 games; a shorter one has no rows beyond its last.
    for (int game = 1; game <= 25; ++game) {
        order.LoadPlayOrder(game, log.FPlayerType, TKsmTeamOrder::SixNationsOrder);
        if ((Side == 1 ? order.FPlayer1No : order.FPlayer2No) == PlayerNo && PlayerNo > 0) legs << game;
    }
    return legs;
}

int ScoreSheetDartRows(int MatchId) {
    int most = MaxSavedLegDarts(SharedDb(), MatchId);
    if (most > 1) most = (most + 2) / 3 * 3;
    return std::clamp(most, 9, 63);
}

// ---- singles ------------------------------------------------------------------------

void FillSinglesStats(int MatchId, int LastLeg, TSinglesStats& Stats) {
    Stats = TSinglesStats();
    const QSqlDatabase db = SharedDb();
    const QList<TBackupRec> rows = SavedLegsOfMatch(db, MatchId, LastLeg);
    if (rows.isEmpty()) return;
    Stats.SetPlay = rows.first().FIsSetActive;
    Stats.MatchId = rows.first().FMatchId;
    const TCheckoutRows checkouts(MatchId);

    // The right player from the last row, the left one from the row before it.
    for (int i : {1, 0}) {
        const qsizetype at = rows.size() - 2 + i;
        if (at < 0) continue;
        const TBackupRec& row = rows[at];
        Stats.PlayerIds[i] = row.FPlayerId;
        const TCheckoutTexts texts = checkouts.ForPlayer(row.FPlayerId);
        Stats.CheckoutText[i] = texts.Checkouts;
        Stats.DartsText[i] = texts.Darts;
        TKsmPlayer player;
        player.SetConnection(db);
        const bool found = player.LoadById(row.FPlayerId, 0, true);
        if (found) {
            player.LoadMatchStats(row.FPlayerId, MatchId);
            Stats.Points[i] = player.FStats.FPoints;
            Stats.Darts[i] = player.FStats.FDarts;
            Stats.Tons[i] = player.FStats.FTons;
            Stats.TonPlus[i] = player.FStats.FTonPlus;
            Stats.Maxs[i] = player.FStats.FMaxs;
        } else {
            // A deleted player's statistics rows went with him; his legs
            // stay and hold his figures, as the printed match shows them.
            const TLegFigures legs = FiguresOfLegs(RowsOfSide(rows, row.FScoreside, row.FPlayerId));
            Stats.Points[i] = legs.Points;
            Stats.Darts[i] = legs.Darts;
            Stats.Tons[i] = legs.Tons;
            Stats.TonPlus[i] = legs.TonPlus;
            Stats.Maxs[i] = legs.Maxs;
            Stats.NotInRegister[i] = row.FPlayerId > 0;
        }
        Stats.Names[i] = RecordedPlayerName(row.FPlayerId, found, player.FName);
        Stats.Teams[i] = player.FTeam.FDisplayName.isEmpty() ? player.FTeam.FName : player.FTeam.FDisplayName;
        Stats.SetsWon[i] = row.FSetsWon;
        Stats.GameType = row.FGameType;
        Stats.LegsWon[i] = Stats.SetPlay ? checkouts.CountWonBy(row.FPlayerId) : row.FLegsWon;
    }
    LoadDoubleHitPercent(MatchId, Stats.PlayerIds[0], Stats.PlayerIds[1], Stats.CheckoutPercent[0],
                         Stats.CheckoutPercent[1], db);
    Stats.LegsPlayed = rows.last().FLegNum;

    // First nine of each side by its own rows, so a leg stored for one side
    // only does not move the other side's legs.
    for (const TBackupRec& row : rows) {
        const int at = row.FScoreside == ssRight ? 3 : 2;
        const QList<int> visits = Visits(row);
        for (qsizetype v = 0; v < FirstNineCount(visits); ++v) {
            Stats.Darts[at] += 3;
            Stats.Points[at] += visits[v];
            CountClass(visits[v], Stats.Tons[at], Stats.TonPlus[at], Stats.Maxs[at]);
        }
    }
}

// ---- pairs --------------------------------------------------------------------------

namespace {

// The pair of one side (Left: from the first row, else from the last) with
// its team, players, names and ids; slots 0, 1, 2 or 5, 3, 4.
void fillPairSide(TPairStats& Stats, TKsmPairs& Pair, const TBackupRec& Row, bool Left) {
    Pair.SetConnection(SharedDb());
    Pair.Load(Row.FPlayerId);
    const int side = Left ? 0 : 1;
    const int pairSlot = Left ? 0 : 5;
    const int first = Left ? 1 : 3;
    Stats.TeamNames[side] = Pair.FTeam.FName;
    Stats.TeamDisplayNames[side] = Pair.FTeam.FDisplayName;
    Stats.Ids[pairSlot] = Row.FPlayerId;
    for (int p = 0; p < 2; ++p) {
        const TKsmPlayer& player = *Pair.GetPlayer(p);
        Stats.Names[first + p] = player.FName;
        Stats.PlayerNames[first + p] = player.FName;
        Stats.Ids[first + p] = player.FId;
    }
}

// The first and the last row of a pairs match: both pairs, their texts and
// the legs played.
void fillPairSides(TPairStats& Stats, const QList<TBackupRec>& Rows, TKsmPairs& Left, TKsmPairs& Right) {
    fillPairSide(Stats, Left, Rows.first(), true);
    fillPairSide(Stats, Right, Rows.last(), false);
    Stats.LegsPlayed = Rows.last().FLegNum;
}

// The slot of visit i of a row: the leg's throwers in turn, as the row
// names them; a row that names none (or players the pair no longer holds)
// was opened by the pair's first player.
int visitSlot(const TPairStats& Stats, const TBackupRec& Row, qsizetype i) {
    const int first = Row.FScoreside == ssRight ? 3 : 1;
    const bool reversed = Row.FPairPlayer1 > 0 && Row.FPairPlayer2 > 0 &&
                          Row.FPairPlayer1 == Stats.Ids[size_t(first + 1)] &&
                          Row.FPairPlayer2 == Stats.Ids[size_t(first)];
    return first + int((i + (reversed ? 1 : 0)) % 2);
}

// Each pair player's figures from the visits of Rows: the leg's throwers
// take turns (visitSlot); the checkout counts only the darts it took.
void addPairLegFigures(TPairStats& Stats, const QList<TBackupRec>& Rows) {
    for (const TBackupRec& row : Rows) {
        const QList<int> visits = Visits(row);
        for (qsizetype i = 0; i < visits.size(); ++i) {
            const int slot = visitSlot(Stats, row, i);
            Stats.Darts[slot] += 3;
            Stats.Points[slot] += visits[i];
            CountClass(visits[i], Stats.Tons[slot], Stats.TonPlus[slot], Stats.Maxs[slot]);
            // The checkout visit: its thrower's best, and only the darts he used.
            if (i == visits.size() - 1 && row.FPointsLeft == 0) {
                Stats.BestCheckouts[slot] = std::max(Stats.BestCheckouts[slot], visits[i]);
                if (row.FDartsUsed % 3 != 0) Stats.Darts[slot] += -3 + row.FDartsUsed % 3;
            }
        }
    }
}

} // namespace

void FillPairStats(int MatchId, int LastLeg, TPairStats& Stats) {
    Stats = TPairStats();
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId, LastLeg);
    if (rows.isEmpty()) return;
    TKsmPairs pairs[2];
    fillPairSides(Stats, rows, pairs[0], pairs[1]);
    const TCheckoutRows checkouts(MatchId);
    for (int side : {0, 1}) {
        TKsmPairs& pair = pairs[side];
        const TCheckoutTexts texts = checkouts.ForPlayer(Stats.Ids[side == 0 ? 0 : 5]);
        Stats.CheckoutText[side] = texts.Checkouts;
        Stats.DartsText[side] = texts.Darts;
        pair.LoadMatchStats(MatchId);
        const int pairSlot = side == 0 ? 0 : 5;
        const int first = side == 0 ? 1 : 3;
        const auto put = [&Stats](int slot, const TKsmPlayerStats& s) {
            Stats.Points[slot] = s.FPoints;
            Stats.Darts[slot] = s.FDarts;
            Stats.Tons[slot] = s.FTons;
            Stats.TonPlus[slot] = s.FTonPlus;
            Stats.Maxs[slot] = s.FMaxs;
        };
        put(first, pair.FPlayer1.FStats);
        put(first + 1, pair.FPlayer2.FStats);
        put(pairSlot, pair.FStats);
        Stats.Names[pairSlot] = pair.FTeam.FDisplayName;
    }
    // Up to a leg: the players' rows hold the whole match, the legs hold
    // each visit; a leg's page counts the legs up to it, as a singles page does.
    if (LastLeg > 0) {
        for (int slot = 0; slot < 6; ++slot) {
            Stats.Points[slot] = Stats.Darts[slot] = 0;
            Stats.Tons[slot] = Stats.TonPlus[slot] = Stats.Maxs[slot] = 0;
        }
        addPairLegFigures(Stats, rows);
        for (const auto& [pairSlot, first] : {std::pair{0, 1}, std::pair{5, 3}}) {
            Stats.Points[pairSlot] = Stats.Points[first] + Stats.Points[first + 1];
            Stats.Darts[pairSlot] = Stats.Darts[first] + Stats.Darts[first + 1];
            Stats.Tons[pairSlot] = Stats.Tons[first] + Stats.Tons[first + 1];
            Stats.TonPlus[pairSlot] = Stats.TonPlus[first] + Stats.TonPlus[first + 1];
            Stats.Maxs[pairSlot] = Stats.Maxs[first] + Stats.Maxs[first + 1];
        }
        Stats.BestCheckouts = TPairStats().BestCheckouts;
    }
    Stats.LegsWon[5] = rows.last().FLegsWon;
    Stats.SetsWon[5] = rows.last().FSetsWon;
    if (rows.size() > 1) {
        Stats.LegsWon[0] = rows[rows.size() - 2].FLegsWon;
        Stats.SetsWon[0] = rows[rows.size() - 2].FSetsWon;
    }
    for (const TBackupRec& row : rows) {
        const int side = row.FScoreside == ssRight ? 1 : 0;
        const QList<int> visits = Visits(row);
        for (qsizetype i = 0; i < visits.size(); ++i) {
            const int slot = visitSlot(Stats, row, i);
            Stats.SetsWon[slot] = row.FSetsWon;
            Stats.LegsWon[slot] = row.FLegsWon;
            if (i < 3) {
                Stats.FirstNinePoints[side] += visits[i];
                Stats.FirstNineDarts[side] += 3;
            }
        }
    }
}

void FillPairStatsFromLegs(int MatchId, TPairStats& Stats) {
    Stats = TPairStats();
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId, 0);
    if (rows.isEmpty()) return;
    TKsmPairs pairs[2];
    fillPairSides(Stats, rows, pairs[0], pairs[1]);
    // The legs and sets a pair won are both its players': a partner who
    // threw no visit of a leg (his pair checked out in its first visit)
    // still won it, as the leg end credits him.
    for (const TBackupRec& row : rows) {
        const int first = row.FScoreside == ssRight ? 3 : 1;
        for (int slot : {first, first + 1}) {
            Stats.SetsWon[slot] = row.FSetsWon;
            Stats.LegsWon[slot] = row.FLegsWon;
        }
    }
    addPairLegFigures(Stats, rows);
}
