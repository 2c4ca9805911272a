// The team records: team of four (TRevertData) and six nations
// (TRevertDataNat), whole matches and up to a leg.

#include "data/stats/drtMatchStats.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtMatchStats_Parts.h"
#include "data/stats/drtSavedLegs.h"

#include <algorithm>

using namespace ksm::matchstats;

namespace {

// Players of a team-of-four entry who play: the first four (a fifth is the
// reserve, who plays no leg).
constexpr int kPlayingFour = 4;

// The team entry `id` with its players.
void loadEntry(TKsmTeamData& team, int id) {
    team.SetConnection(SharedDb());
    // Six-nations entries come through here as well, so both kinds of match load with the same
    // team type.
    team.Load(id, ttFourPersTeam, true);
}

// Player number n (from 1) of the entry; null when the entry has none.
const TKsmPlayer* playerNo(const TKsmTeamData& team, int n) {
    // Numbers count from 1 and GetPlayer from 0, so number 1 is index 0. Number 0, which numberOf
    // gives for a player it does not find, ends as null here.
    return n >= 1 && n <= team.FCount ? team.GetPlayer(n - 1) : nullptr;
}

// The number (1 to `count`) of the entry's player with that id; 0 when none.
int numberOf(const TKsmTeamData& team, int playerId, int count) {
    // An id still at 0, as when no deciding player is recorded, must not be searched for; the
    // answer 0 then matches no player number.
    if (playerId <= 0) return 0;
    for (int n = 1; n <= std::min(count, team.FCount); ++n)
        if (team.GetPlayer(n - 1)->FId == playerId) return n;
    return 0;
}

// The ids of the entry's first `count` players.
QSet<int> playerIds(const TKsmTeamData& team, int count) {
    QSet<int> ids;
    for (int n = 1; n <= std::min(count, team.FCount); ++n)
        ids.insert(team.GetPlayer(n - 1)->FId);
    return ids;
}

// Checkout texts of the players 1..count of both entries (slots first[side]
// + n - 1) and of both teams (teamSlot[side]).
template <int N>
void fillCheckoutTexts(TTeamMatchStats<N>& Data, int MatchId, const TKsmTeamData (&teams)[2], int count,
                       const int (&first)[2], const int (&teamSlot)[2]) {
    const TCheckoutRows rows(MatchId);
    // Both sets are built before the loop because each side's text needs the other side's players
    // too: their wins become "*" entries in it.
    const QSet<int> ids[2] = {playerIds(teams[0], count), playerIds(teams[1], count)};
    for (int side : {0, 1}) {
        for (int n = 1; n <= std::min(count, teams[side].FCount); ++n) {
            const TCheckoutTexts t = rows.ForPlayer(teams[side].GetPlayer(n - 1)->FId);
            // For a team of four the right side starts at slot 5, so its player 3 lands in 5 + 3 -
            // 1 = 7.
            Data.CheckoutText[first[side] + n - 1] = t.Checkouts;
            Data.DartsText[first[side] + n - 1] = t.Darts;
        }
        const TCheckoutTexts t = rows.ForSide(ids[side], ids[1 - side]);
        Data.CheckoutText[teamSlot[side]] = t.Checkouts;
        Data.DartsText[teamSlot[side]] = t.Darts;
    }
}

// The side's running totals of the last row into `last` and of the row
// before it into `beforeLast`.
template <int N>
void fillSideTotals(TTeamMatchStats<N>& Data, const QList<TBackupRec>& rows, int beforeLast, int last) {
    // Needs at least one row, so callers return on an empty list first. The last row is taken as
    // the right side's and the one before it as the left side's.
    SetRunningTotals(Data, last, rows.last());
    // With a single row the left slot keeps its cleared values.
    if (rows.size() > 1) SetRunningTotals(Data, beforeLast, rows[rows.size() - 2]);
}

// The first row of a side; the first row at all when the side has none.
const TBackupRec& firstRowOf(const QList<TBackupRec>& rows, TScoreside side) {
    // The result refers into the caller's list, which must stay alive and unchanged while it is
    // used. The fallback needs a list that is not empty.
    for (const TBackupRec& r : rows)
        if (r.FScoreside == side) return r;
    return rows.first();
}

// The leg filter's side: 1 the left, 0 the right.
int filterSide(int side) { return side == 0 ? 1 : 0; }

TScoreside scoreSide(int side) { return side == 0 ? ssLeft : ssRight; }

} // namespace

// ---- team of four ------------------------------------------------------------------

void FillRevertData(int MatchId, TRevertData& Data) {
    // The team totals and first-nine figures below are added up with +=, so they rely on this
    // reset.
    Data = TRevertData();
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId, 0);
    if (rows.isEmpty()) return;
    TKsmTeamData teams[2];
    const int first[2] = {1, 5};
    const int teamSlot[2] = {0, 9};
    for (int side : {0, 1}) {
        TKsmTeamData& team = teams[side];
        // In a team-of-four match FPlayerId of a stored row serves as the id of the team entry;
        // the first row gives the left entry, the last row the right one.
        loadEntry(team, (side == 0 ? rows.first() : rows.last()).FPlayerId);
        // Must come before the loop below, which reads each player's FStats for this match.
        team.LoadMatchStats(MatchId);
        (side == 0 ? Data.LeftTeamName : Data.RightTeamName) = ShortName(team.FTeam.FName);
        const int t = teamSlot[side];
        Data.Names[t] = ShortName(team.FTeam.FDisplayName);
        for (int i = 0; i < std::min(kPlayingFour, team.FCount); ++i) {
            const TKsmPlayerStats& s = team.GetPlayer(i)->FStats;
            const int slot = first[side] + i;
            Data.Points[slot] = s.FPoints;
            Data.Darts[slot] = s.FDarts;
            Data.LegsPlayed[slot] = s.FLegsPlayed;
            Data.LegsWon[slot] = s.FLegsWon;
            Data.Tons[slot] = s.FTons;
            Data.TonPlus[slot] = s.FTonPlus;
            Data.Maxs[slot] = s.FMaxs;
            // The team slot is the sum of its playing four, not the running totals of the stored
            // rows as in the up-to-leg variant.
            Data.Points[t] += s.FPoints;
            Data.Darts[t] += s.FDarts;
            Data.LegsPlayed[t] += s.FLegsPlayed;
            Data.LegsWon[t] += s.FLegsWon;
            Data.Tons[t] += s.FTons;
            Data.TonPlus[t] += s.FTonPlus;
            Data.Maxs[t] += s.FMaxs;
        }
    }

    // The deciding leg's players as numbers within their teams.
    const bool deciding = rows.last().FLegNum == 17;
    // Both stay 0 unless leg 17 was played; no player number then equals decidingNo, and the
    // filters leave the deciding leg out.
    int decidingId[2] = {0, 0};
    int decidingNo[2] = {0, 0};
    if (deciding) {
        TKsmTeamOrder order(SharedDb());
        order.LoadFromMatchLog(MatchId);
        // After LoadFromMatchLog these two fields are used as player ids, although LoadPlayOrder
        // leaves numbers within the team in them. numberOf turns the ids into numbers.
        decidingId[0] = order.FPlayer1No;
        decidingId[1] = order.FPlayer2No;
        for (int side : {0, 1})
            decidingNo[side] = numberOf(teams[side], decidingId[side], kPlayingFour);
    }

    fillCheckoutTexts(Data, MatchId, teams, kPlayingFour, first, teamSlot);

    for (int n = 1; n <= kPlayingFour; ++n)
        for (int side : {0, 1}) {
            const int slot = first[side] + n - 1;
            // The flag is true for at most one number a side, so leg 17 is credited to its
            // deciding player and not to his team-mates.
            const QList<int> legs = BuildTeamLegFilter(n, MatchId, filterSide(side),
                                                       deciding && decidingNo[side] == n, decidingId[side]);
            // Each visit counts for the player and his team at once: a leg opening with 60, 100
            // and 45 adds 205 points and 9 darts to both slots.
            AddFirstNine(Data, slot, teamSlot[side], RowsOfLegs(rows, scoreSide(side), legs));
            if (const TKsmPlayer* p = playerNo(teams[side], n)) Data.Names[slot] = ShortName(p->FName);
        }
}

void FillRevertDataUpToLeg(int MatchId, int LastLeg, TRevertData& Data) {
    Data = TRevertData();
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId, LastLeg);
    if (rows.isEmpty()) return;
    const TMatchType type = rows.first().FMatchType;
    if (type == mtSingles) {
        // Singles need no team entries: names and figures come straight from the last two rows,
        // left into slot 1 and right into slot 2.
        fillSideTotals(Data, rows, 1, 2);
        return;
    }
    // Any other kind of match leaves the record cleared.
    if (type != mtTeam) return;
    Data.LeftTeamName = ShortName(rows.first().FPlayerName);
    Data.RightTeamName = ShortName(rows.last().FPlayerName);
    fillSideTotals(Data, rows, 0, 9);

    const int leg = rows.last().FLegNum;
    TKsmTeamData teams[2];
    for (int side : {0, 1})
        loadEntry(teams[side], firstRowOf(rows, scoreSide(side)).FPlayerId);
    TKsmTeamOrder order(SharedDb());
    int numbers[2] = {0, 0};
    int decidingId[2] = {0, 0};
    if (leg < 17) {
        // Up to leg 16 the fixed play order tells who plays; the deciding leg has no such entry
        // here and takes its players from the match log.
        order.LoadPlayOrder(leg, 0, TKsmTeamOrder::TeamOfFourOrder);
        numbers[0] = order.FPlayer1No;
        numbers[1] = order.FPlayer2No;
    } else {
        order.LoadFromMatchLog(MatchId);
        decidingId[0] = order.FPlayer1No;
        decidingId[1] = order.FPlayer2No;
        for (int side : {0, 1})
            numbers[side] = numberOf(teams[side], decidingId[side], kPlayingFour);
    }
    for (int side : {0, 1}) {
        const int n = numbers[side];
        // A side whose player cannot be determined keeps its team totals and gets no player
        // figures.
        if (n < 1 || n > kPlayingFour) continue;
        // Gives the same slots as the whole-match builder: player 3 is slot 3 on the left and 3 +
        // 4 = 7 on the right.
        const int slot = n + side * 4;
        if (const TKsmPlayer* p = playerNo(teams[side], n)) Data.Names[slot] = ShortName(p->FName);
        // The filter may name legs after LastLeg; they add nothing, since the rows were already
        // read only up to that leg.
        const QList<int> legs = BuildTeamLegFilter(n, MatchId, filterSide(side), leg == 17, decidingId[side]);
        AddPlayerLegs(Data, slot, RowsOfLegs(rows, scoreSide(side), legs));
    }
}

// ---- six nations -------------------------------------------------------------------

void FillRevertDataNat(int MatchId, TRevertDataNat& Data) {
    Data = TRevertDataNat();
    TKsmMatchlog log(SharedDb());
    log.Load(MatchId, false);
    // Set before the check for stored legs, so a match without any still reports its player type.
    Data.PlayerType = log.FPlayerType;
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId, 0);
    if (rows.isEmpty()) return;
    TKsmTeamData teams[2];
    // Six-nations rows give the entry's id in FTeamId, unlike the team-of-four rows, where
    // FPlayerId is used.
    loadEntry(teams[0], rows.first().FTeamId);
    loadEntry(teams[1], rows.last().FTeamId);
    Data.LeftTeamName = ShortName(teams[0].FTeam.FDisplayName);
    Data.RightTeamName = ShortName(teams[1].FTeam.FDisplayName);
    const int first[2] = {1, 6};
    const int teamSlot[2] = {0, 11};
    // Covers five players a side whatever the player type, while the figures below stop at
    // perSide.
    fillCheckoutTexts(Data, MatchId, teams, 5, first, teamSlot);
    // The team slots take their totals from the last two rows, so the loop below adds only
    // first-nine figures to them.
    fillSideTotals(Data, rows, 0, 11);

    const int perSide = NationPlayersPerSide(Data.PlayerType);
    for (int n = 1; n <= perSide; ++n)
        for (int side : {0, 1}) {
            const int slot = first[side] + n - 1;
            if (const TKsmPlayer* p = playerNo(teams[side], n)) {
                Data.Names[slot] = ShortName(p->FName);
                Data.PlayerIds[slot] = p->FId;
            }
            Data.SetsWon[slot] = 0;
            // Filtered once, because both the leg totals and the first nine are built from the
            // same rows.
            const QList<TBackupRec> legs =
                RowsOfLegs(rows, scoreSide(side), BuildNationLegFilter(n, MatchId, filterSide(side)));
            AddPlayerLegs(Data, slot, legs);
            AddFirstNine(Data, slot, teamSlot[side], legs);
        }
}

void FillRevertDataNatUpToLeg(int MatchId, int PlayerType, int LastLeg, TRevertDataNat& Data) {
    Data = TRevertDataNat();
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId, LastLeg);
    if (rows.isEmpty()) return;
    Data.PlayerType = PlayerType;
    Data.LeftTeamName = ShortName(rows.first().FPlayerName);
    Data.RightTeamName = ShortName(rows.last().FPlayerName);
    fillSideTotals(Data, rows, 0, 11);

    TKsmTeamData teams[2];
    loadEntry(teams[0], rows.first().FTeamId);
    loadEntry(teams[1], rows.last().FTeamId);
    TKsmTeamOrder order(SharedDb());
    // Picks the pairing of the last included leg, not of LastLeg itself, which may be 0 for the
    // whole match.
    order.LoadPlayOrder(rows.last().FLegNum, PlayerType, TKsmTeamOrder::SixNationsOrder);
    const int numbers[2] = {order.FPlayer1No, order.FPlayer2No};
    for (int side : {0, 1}) {
        const int n = numbers[side];
        if (n < 1 || n > 5) continue;
        // Five slots a side: player 2 is slot 2 on the left and 2 + 5 = 7 on the right.
        const int slot = n + side * 5;
        if (const TKsmPlayer* p = playerNo(teams[side], n)) {
            Data.Names[slot] = ShortName(p->FName);
            Data.PlayerIds[slot] = p->FId;
        }
        Data.SetsWon[slot] = 0;
        // The numbers above follow the PlayerType passed in, while the leg filter goes by the
        // match's own type, so the caller must pass the type of this match. First-nine figures and
        // checkout texts stay empty in this variant.
        AddPlayerLegs(Data, slot, RowsOfLegs(rows, scoreSide(side), BuildNationLegFilter(n, MatchId, filterSide(side))));
    }
}
