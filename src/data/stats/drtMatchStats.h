#pragma once
// The figures of each participant of one saved match, gathered from the
// stored legs, the SingleStats rows and the checkouts for the match details
// view, the score sheets and the statistics rebuild: one record per kind of
// match (singles, pairs, team of four, six nations).
//
// Slots run left side's totals, left participants, right participants,
// right side's totals. A visit of 100 to 139 is a ton, 140 to 179 a
// ton-plus, 180 a maximum. First nine: the first three visits of each leg
// (fewer when the leg had fewer), 3 darts each. Checkout texts hold one
// entry per won leg of the match in leg order, the participant's value or
// "*", joined by ","; a match without won legs gives empty texts.
//
// Every builder clears its whole record first and reads the shared
// connection; database errors reach the caller. A missing team, pair or
// player gives empty names and zero figures.

#include "match/ScGridTypes.h"

#include <QList>
#include <QString>
#include <array>

// The longest name the team records keep.
constexpr int MatchStatsNameLength = 50;

// A singles match: index 0 the left, 1 the right player; 2 and 3 their
// first-nine figures (points, darts, tons, ton-plus, maximums).
struct TSinglesStats {
    std::array<QString, 4> Names;
    std::array<QString, 4> Teams;  // the team's display name, else its name
    std::array<qint32, 4> Points{};
    std::array<qint32, 4> Darts{};
    std::array<qint32, 4> Tons{};
    std::array<qint32, 4> TonPlus{};
    std::array<qint32, 4> Maxs{};
    std::array<qint32, 4> LegsWon{};
    std::array<qint32, 4> SetsWon{};
    std::array<QString, 2> DartsText;
    std::array<QString, 2> CheckoutText;
    std::array<qint32, 2> PlayerIds{};
    // A player since deleted from the register: his figures are those of
    // his stored legs, and what only his own rows held (the throws at a
    // double) is not known.
    std::array<bool, 2> NotInRegister{};
    std::array<float, 2> CheckoutPercent{};  // darts at a double that hit, x 100
    qint32 LegsPlayed = 0;                   // the last leg included
    TGameType GameType = gtLegMatch;         // of the last leg
    bool SetPlay = false;                    // FIsSetActive of the first leg
    qint32 MatchId = 0;
};

// A pairs match: slot 0 the left pair, 1 and 2 its players, 3 and 4 the
// right pair's players, 5 the right pair. Per-pair fields: 0 left, 1 right.
struct TPairStats {
    std::array<qint32, 6> Points{};
    std::array<qint32, 6> Darts{};
    std::array<qint32, 2> FirstNinePoints{};
    std::array<qint32, 2> FirstNineDarts{};
    std::array<qint32, 6> Tons{};
    std::array<qint32, 6> TonPlus{};
    std::array<qint32, 6> Maxs{};
    std::array<qint32, 6> LegsWon{};
    std::array<qint32, 6> SetsWon{};
    std::array<QString, 6> Names;        // 0 and 5 the pairs' display names
    std::array<QString, 6> PlayerNames;  // 1 to 4 only
    qint32 LegsPlayed = 0;
    std::array<QString, 2> TeamNames;
    std::array<QString, 2> TeamDisplayNames;
    std::array<QString, 2> DartsText;
    std::array<QString, 2> CheckoutText;
    std::array<qint32, 6> Ids{};  // 0 and 5 the pair ids, 1 to 4 the players'
    std::array<qint32, 6> BestCheckouts{};
};

// The figures of a team record with N slots.
template <int N>
struct TTeamMatchStats {
    std::array<qint32, N> Points{};
    std::array<qint32, N> Darts{};
    std::array<qint32, N> Tons{};
    std::array<qint32, N> TonPlus{};
    std::array<qint32, N> Maxs{};
    std::array<qint32, N> LegsPlayed{};
    std::array<qint32, N> FirstNinePoints{};
    std::array<qint32, N> FirstNineDarts{};
    std::array<qint32, N> LegsWon{};
    std::array<qint32, N> SetsWon{};
    std::array<QString, N> Names;  // at most MatchStatsNameLength characters
    QString LeftTeamName;
    QString RightTeamName;
    std::array<QString, N> DartsText;
    std::array<QString, N> CheckoutText;
    std::array<qint32, N> BestCheckouts{};
    std::array<qint32, N> PlayerIds{};
};

// A team-of-four match: slot 0 the left team, 1 to 4 its players, 5 to 8 the
// right team's, 9 the right team. A singles match up to a leg uses slot 1
// (left) and 2 (right). Best checkouts and player ids are the rebuild's.
struct TRevertData : TTeamMatchStats<10> {};

// A six-nations match: slot 0 the left team, 1 to 5 its players, 6 to 10 the
// right team's, 11 the right team; three a side use 1 to 3 and 6 to 8.
struct TRevertDataNat : TTeamMatchStats<12> {
    qint32 PlayerType = 0;
};

// Players a side in a six-nations match of the player type: 5 for an even
// type, 3 for an odd one.
int NationPlayersPerSide(int PlayerType);

// ---- builders ----------------------------------------------------------------------

// A singles match up to leg LastLeg (0: all).
void FillSinglesStats(int MatchId, int LastLeg, TSinglesStats& Stats);
// A pairs match up to leg LastLeg (0: all), the players' figures from their
// SingleStats rows.
void FillPairStats(int MatchId, int LastLeg, TPairStats& Stats);
// A pairs match computed from the stored legs: visits alternate between the
// leg's two throwers as its rows name them (FPairPlayer1 opening), or
// between the pair's first and second player where a row names none; the
// legs and sets won are the pair's, for both its players.
void FillPairStatsFromLegs(int MatchId, TPairStats& Stats);
// A whole team-of-four match, the players' figures from their SingleStats
// rows. A reserve (fifth) player plays no leg and has no slot.
void FillRevertData(int MatchId, TRevertData& Data);
// A singles match up to leg LastLeg (0: all), or the two players of the last
// included leg of a team-of-four match with their figures up to that leg.
void FillRevertDataUpToLeg(int MatchId, int LastLeg, TRevertData& Data);
// A whole six-nations match, figures computed from the stored legs.
void FillRevertDataNat(int MatchId, TRevertDataNat& Data);
// The two players of the last included leg (LastLeg, 0: all) of a
// six-nations match of player type PlayerType.
void FillRevertDataNatUpToLeg(int MatchId, int PlayerType, int LastLeg, TRevertDataNat& Data);

// ---- leg filters --------------------------------------------------------------------

// The legs player number PlayerNo of a team-of-four side plays (Side 1 the
// left, 0 the right): his games of the play order and, when DecidingLegPlayed
// and the match's recorded deciding-leg player of that side is
// DecidingPlayerId, leg 17.
QList<int> BuildTeamLegFilter(int PlayerNo, int MatchId, int Side, bool DecidingLegPlayed, int DecidingPlayerId);
// The legs player number PlayerNo of a six-nations side plays (Side 1 the
// left, 0 the right) by the play order of the match's player type.
QList<int> BuildNationLegFilter(int PlayerNo, int MatchId, int Side);

// ---- small figures ------------------------------------------------------------------

// The rows of darts a leg column of the detailed match report needs: the
// most darts of any leg rounded up to a multiple of 3, within 9 to 63.
int ScoreSheetDartRows(int MatchId);
