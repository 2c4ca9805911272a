#pragma once
// Checkout lists from table DartsOut (one row per won leg): the rankings
// of fewest darts and highest checkouts, the checkouts of one match, the
// summary of a finished match for the statistics board, and small look-ups
// of a recorded match.

#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/ScGridTypes.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// ---- rankings --------------------------------------------------------------------

enum TDartsOutRankingKind {
    rkFewestDarts = 0,      // DartsOut.Deror, fewest first, one leg format
    rkHighestCheckout = 1,  // DartsOut.Outshot, highest first, every leg format
};

// Columns of the ranking grid.
enum TDartsOutRankingColumn {
    rcRank = 0,  // from 1; equal values rank in date order
    rcValue = 1,
    rcName = 2,       // the player, or "first-second" of a pair
    rcTeam = 3,
    rcMatchType = 4,  // "Singles", "Pairs", "Team"
    rcDate = 5,
    rcLegFormat = 6,
    rcDartsOutId = 7,
    rcMatchId = 8,
    rcLegNum = 9,
    rcColumnCount = 10,
};

// The grid filled with the checkouts of player type `playerType` ranked by
// `kind`: singles and team legs under the player's name and team, pairs
// legs under both names joined by "-" and the pair's team name. A kind
// other than the two leaves the grid empty.
void FillDartsOutRanking(int legFormat, int playerType, int kind, TKsmGridModel& grid,
                         const QSqlDatabase& db = SharedDb());

// ---- checkouts of one match ------------------------------------------------------------

// One won leg of a match.
struct TShotDarts {
    int Darts = 0;
    int Checkout = 0;
    int WinnerId = 0;    // a player id, a Pairs id for a pairs leg
    QString WinnerName;  // at most 50 characters
    int LegNum = 0;      // MatchCheckoutRows only
};
using TShotDartsArr = std::vector<TShotDarts>;

// The longest winner name kept.
constexpr int MaxWinnerNameLength = 50;

// The match's won legs in leg order: "John Smith (ENG)" for a player,
// "Ann Lee/Bo Kim(ESS)" for a pair (without a team short name no brackets).
void LoadCheckouts(int matchId, TShotDartsArr& checkouts, const QSqlDatabase& db = SharedDb());

// The match's won legs in leg order without names (WinnerName empty), each
// with its leg number.
TShotDartsArr MatchCheckoutRows(int matchId, const QSqlDatabase& db = SharedDb());

// The English ordinal suffix of a number: "st", "nd", "rd", "th" (11th to 13th).
QString OrdinalSuffix(int n);

// " @ 1st leg John Smith (ENG) 15 darts - outshot 40 " for each won leg.
QString CheckoutSummaryText(const TShotDartsArr& checkouts);

// ---- legs won against the throw ---------------------------------------------------------

// What a side's "LWAT" label shows, as the stored legs give it: in a
// county-type match (countyTeam set) its county team's legs won against
// the throw over the whole match, or with statistics per set (perSet) those
// of the set's player (playerId); else those of the player or pair.
int SideLegsWonAgainstThrow(int matchId, int playerId, const TKsmTeamData* countyTeam, bool perSet,
                            const QSqlDatabase& db = SharedDb());

// ---- end-of-match summary -------------------------------------------------------------

// What the scoring window shows when its match ends: its labels' captions
// and the grids' values the board takes.
struct TMatchEndSource {
    int MatchId = 0;  // the left grid's match
    TGameType GameType = gtLegMatch;
    int PlayerType = 0;
    bool PerSetStats = false;  // the left grid's labels hold the current set only
    QString labPlayerL, labPlayerR;
    QString PlayerCountryL, PlayerCountryR;  // the grids' team names
    QString txtVTons, txtHtons;
    QString txtVTonPlus, txtHtonplus;
    QString txtVMax, txtHmax;
    QString txtLwatL, txtLwatR;
    QString VSnitt, HSnitt;  // averages
    QString txtVlegs, txtHlegs;
    bool VsetsVisible = false;  // set play
    QString Vsets, Hsets, VsetsHeader;
    // The county entries of a county match (may be null).
    const TKsmTeamData* LeftCountyTeam = nullptr;
    const TKsmTeamData* RightCountyTeam = nullptr;
};

// What the end-of-match statistics board shows, by its labels.
struct TMatchEndBoard {
    QString blPlayers;  // "NAME 1 * NAME 2"
    QString labLegs;
    QString labLegsHeader = QStringLiteral("LEGS");
    QString txtCountylegs;
    bool txtCountylegsVisible = false;
    bool txtCountylegsHeaderVisible = true;
    QString blAve1, blAve2;
    QString txtTon1, txtTon2;
    QString txtTonPl1, txtTonpl2;
    QString txtMax1, txtMax2;
    QString labLW1, labLw2;
    bool LwatVisible = true;
    QString vrScroll;  // the checkout summary
    TShotDartsArr Checkouts;
};

// The board's record for a finished match, from the window's figures and
// the stored match (the county totals with per-set statistics).
TMatchEndBoard BuildMatchEndStats(const TMatchEndSource& window, const QSqlDatabase& db = SharedDb());

// The statistics board registers here how it shows a record (modally).
using TMatchEndBoardShow = std::function<void(const TMatchEndBoard&)>;
void SetMatchEndBoardShow(TMatchEndBoardShow show);
// Builds the record and shows it on the board; false when no board is
// registered (the record is then only built).
bool ShowMatchEndStats(const TMatchEndSource& window);

// ---- recorded matches -----------------------------------------------------------------

// The match log row without the first-leg format, on the shared connection
// (its FId stays 0 when there is no such row).
std::unique_ptr<TKsmMatchlog> LoadMatchlog(int matchId);

// The match log and, for a singles match, both players of a match of
// another database; the players are moved to the shared connection and
// their teams found there by name or added.
struct TMatchPlayers {
    std::unique_ptr<TKsmPlayer> Player1;
    std::unique_ptr<TKsmPlayer> Player2;
    int MatchId = 0;
    int Player1Id = 0;
    int Player2Id = 0;
    std::unique_ptr<TKsmMatchlog> Matchlog;
};
// Players stay unset for a match that is not a singles match, has no
// stored legs, or whose player is missing from that database.
void LoadMatchPlayers(int matchId, const QSqlDatabase& db, TMatchPlayers& players);

// The darts of the match's `count` newest checkouts, oldest first.
QList<int> NewestCheckoutDarts(const QSqlDatabase& db, int matchId, int count);
