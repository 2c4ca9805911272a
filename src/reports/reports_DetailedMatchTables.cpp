// The team tables of the detailed match report: what each row of the county,
// pair and nations tables says, gathered from the stores (drawing them is
// TDartsReport::PrintDetailedMatch's).
#include "reports/reports_DetailedMatch.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtMatchStats.h"
#include "data/stats/drtSingleStats.h"
#include "match/ScGridText.h"

#include <array>

namespace {

// BLEG's place in a pair or nations row.
constexpr int kBestLegCell = 9;

QString num(int v) { return QString::number(v); }
QString twoDecimals(double v) { return AverageText(v); }  // the user's decimal mark

TDetailedColumn player() { return {QStringLiteral("PLAYER"), 0, kAlignLeft}; }

// The columns from AVE on that the pair and nations tables share.
QList<TDetailedColumn> statsColumns() {
    return {{QStringLiteral("AVE"), 1.8, kAlignRight},  {QStringLiteral("DARTS"), 2, kAlignRight},
            {QStringLiteral("POINTS"), 2.2, kAlignRight}, {QStringLiteral("TONS"), 1.8, kAlignRight},
            {QStringLiteral("TON+"), 1.6, kAlignRight},   {QStringLiteral("180"), 1.6, kAlignRight},
            {QStringLiteral("BLEG"), 2, kAlignRight},     {QStringLiteral("HOUT"), 2, kAlignRight}};
}

// A player's cells from AVE on, as his statistics row of the match stores
// them (all 0 without a row).
QStringList storedStats(int MatchId, int PlayerId) {
    const TSetBoardStats s = LoadSetBoardStats(MatchId, PlayerId);
    return {DetailedPointsPerDart(s.Points, s.Deror), num(s.Deror), num(s.Points), num(s.Tons),
            num(s.TonPlus), num(s.Maxs), num(s.BestLeg), num(s.BestShot)};
}

// The fewest darts of the legs each player of a pair (Side 0 left, 1 right)
// finished, 0 when none. A pairs checkout row carries the pair's id, which
// may equal some player's id: looking a player up there would show another
// side's legs. The legs tell who finished: the pair's visits alternate, its
// first player opening.
std::array<int, 2> pairBestLegs(const QVector<TStreamRec>& Legs, int Side) {
    std::array<int, 2> best{0, 0};
    for (qsizetype i = Side; i < Legs.size(); i += 2) {
        TFakeGrid g;
        SplitVisits(g, Legs.at(i).GridText);
        if (g.Lefts.isEmpty() || g.Lefts.last() != QLatin1String("0") || g.Scores.isEmpty()) continue;
        int& b = best[std::size_t((g.Scores.size() - 1) % 2)];
        const int darts = Legs.at(i).DartsUsed;
        if (darts > 0 && (b == 0 || darts < b)) b = darts;
    }
    return best;
}

QString winLoss(bool won) { return won ? QStringLiteral("W") : QStringLiteral("L"); }

} // namespace

TDetailedTeamTables DetailedCountyTables(int MatchId) {
    TDetailedTeamTables t;
    t.Columns = {player(),
                 {QStringLiteral("W/L"), 1.8, kAlignCenter},
                 {QStringLiteral("LEGS"), 1.8, kAlignCenter},
                 {QStringLiteral("AVE"), 1.8, kAlignRight},
                 {QStringLiteral("TONAV"), 2.2, kAlignRight},
                 {QStringLiteral("DARTS"), 2, kAlignRight},
                 {QStringLiteral("POINTS"), 2.2, kAlignRight},
                 {QStringLiteral("TONS"), 1.8, kAlignRight},
                 {QStringLiteral("TON+"), 1.6, kAlignRight},
                 {QStringLiteral("180"), 1.6, kAlignRight},
                 {QStringLiteral("BLEG"), 2, kAlignRight},
                 {QStringLiteral("HOUT"), 2, kAlignRight}};
    TKsmCounties counties;
    counties.SetConnection(SharedDb());
    counties.LoadMatch(MatchId);
    for (const TKsmTeamData* side : {counties.FSide1.get(), counties.FSide2.get()}) {
        TDetailedTeam team;
        team.Heading = side->FTeam.FName;
        for (int i = 0; i < qBound(0, side->FCount, TKsmTeamData::MaxPlayers); ++i) {
            const TKsmPlayer* p = side->GetPlayer(i);
            if (!p) continue;
            const TKsmPlayerStats& s = p->FStats;
            team.Rows << QStringList{p->FName,        winLoss(s.FWon),          num(s.FLegsPlayed),
                                     twoDecimals(s.FAverage), twoDecimals(s.FTonPoints), num(s.FDarts),
                                     num(s.FPoints),  num(s.FTons),             num(s.FTonPlus),
                                     num(s.FMaxs),    num(s.FBestLeg),          num(s.FHighOut)};
        }
        t.Teams << team;
    }
    return t;
}

TDetailedTeamTables DetailedPairTables(int MatchId, const QVector<TStreamRec>& Legs) {
    TPairStats ps;
    FillPairStats(MatchId, 0, ps);
    const bool sets = ps.SetsWon[0] > 0 || ps.SetsWon[5] > 0;
    const int count = sets ? ps.SetsWon[0] + ps.SetsWon[5] : ps.LegsPlayed;
    TDetailedTeamTables t;
    t.Columns = {player(), {QStringLiteral("W/L"), 1.8, kAlignCenter},
                 {sets ? QStringLiteral("SETS") : QStringLiteral("LEGS"), 1.8, kAlignCenter}};
    t.Columns << statsColumns();
    for (int side : {0, 1}) {
        const int pairSlot = side == 0 ? 0 : 5;
        const int first = side == 0 ? 1 : 3;
        const int won = sets ? ps.SetsWon[pairSlot] : ps.LegsWon[pairSlot];
        const std::array<int, 2> bestLegs = pairBestLegs(Legs, side);
        TDetailedTeam team;
        team.Heading = ps.Names[pairSlot];
        for (int slot = first; slot < first + 2; ++slot) {
            QStringList row = QStringList{ps.PlayerNames[slot], winLoss(won * 2 > count), num(count)} +
                              storedStats(MatchId, ps.Ids[slot]);
            row[kBestLegCell] = num(bestLegs[std::size_t(slot - first)]);
            team.Rows << row;
        }
        t.Teams << team;
    }
    return t;
}

TDetailedTeamTables DetailedNationsTables(int MatchId) {
    TRevertDataNat nat;
    FillRevertDataNat(MatchId, nat);
    TDetailedTeamTables t;
    t.Columns = {player(), {QStringLiteral("WON"), 1.8, kAlignCenter}, {QStringLiteral("LOST"), 1.8, kAlignCenter}};
    t.Columns << statsColumns();
    const int perSide = NationPlayersPerSide(nat.PlayerType);
    for (int side : {0, 1}) {
        const int first = side == 0 ? 1 : 6;
        TDetailedTeam team;
        team.Heading = side == 0 ? nat.LeftTeamName : nat.RightTeamName;
        for (int slot = first; slot < first + perSide; ++slot)
            team.Rows << (QStringList{nat.Names[slot], num(nat.LegsWon[slot]),
                                      num(nat.LegsPlayed[slot] - nat.LegsWon[slot])} +
                          storedStats(MatchId, nat.PlayerIds[slot]));
        t.Teams << team;
    }
    return t;
}
