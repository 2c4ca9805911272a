#pragma once
// The knock-out draw shared by every knock-out part of the program: draw
// sizes, match numbering, sides, where a winner goes, the winning threshold,
// round names and formats, groups and the order in which a new draw gets its
// byes. Pure rules: no database, no widgets.
//
// A match is addressed by its match index counted from 0 (final = places - 2);
// round formats and short round names use the match number, index + 1.

#include "tournament/ByeEntry.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// Draw sizes; stored as the ordinal (8 places shifted left by it).
enum TDrawType { dr8, dr16, dr32, dr64, dr128, dr256, dr512, dr1024, dr2048 };

constexpr int MaxDrawRounds = 11;    // rounds of the largest draw
constexpr int FourPersDefaultLegs = 17;  // a team-of-four box without a format plays best of 17

// ---- size table -------------------------------------------------------------
// Places of a draw type given as its stored ordinal; 0 outside 0 to 8.
int DrawSize(int drawTypeOrdinal);
bool IsDrawType(int drawTypeOrdinal);
int DrawPlaces(TDrawType t);         // 8 ... 2048
int DrawRounds(TDrawType t);         // 3 ... 11
int DrawBoxes(TDrawType t);          // matches: places - 1
int DrawLastIndex(TDrawType t);      // places - 2, the final
// Groups set with the size: 1, or one per 32 places from 64 places on.
int DrawDefaultGroups(TDrawType t);

// ---- rounds (r = 1 is the first round) --------------------------------------
int RoundFirstIndex(int places, int round);   // places - places / 2^(round-1)
int RoundMatchCount(int places, int round);   // places / 2^round
// Round of a match index; 0 outside 0 .. places - 2.
int RoundOfMatch(int places, int index);
// Round name counted back from the final (0 "Final", 1 "Semi-finals" ...);
// empty outside 0 .. 10.
QString RoundName(int k);
QString RoundShortName(int k);   // "F", "SF", "QF", "L16" ... "L2048"
// Short round name of a match number (1-based); empty outside 1 .. places - 1.
QString GetRoundShortName(int matchNumber, TDrawType t);

// ---- sides and the next match -----------------------------------------------
enum TDrawSide { dsPlayer1 = 0, dsPlayer2 = 1 };  // upper, lower half of a box

struct TNextMatch {
    int Index = 0;
    TDrawSide Side = dsPlayer1;
    bool operator==(const TNextMatch&) const = default;
};
// Where the winner of match `index` goes; none for the final or an index
// outside the draw.
std::optional<TNextMatch> NextMatch(int places, int index);

// Legs (sets when bestOfSets > 0) that win a match; 1 when both are 0.
int WinningThreshold(int bestOfLegs, int bestOfSets);
// The one rule for who wins a knock-out box at legs1 : legs2 (sets in set
// play): the side that reaches WinningThreshold, id1 when both do; 0 when
// neither does. A box without a format is won by the first leg.
int BoxWinner(int bestOfLegs, int bestOfSets, int id1, int legs1, int id2, int legs2);
// The same rule by side: 0 the upper side, 1 the lower, -1 while neither has
// won (a match still played, or not begun).
int BoxWinnerSide(int bestOfLegs, int bestOfSets, int legs1, int legs2);

// ---- round formats ----------------------------------------------------------
struct TRoundFormatRow {
    int FormatFrom = 0;  // first and last match number of the round (1-based)
    int FormatTo = 0;
    int BestOfLegs = 0;
    int BestOfSets = 0;  // 0: the match is played in legs only
    bool operator==(const TRoundFormatRow&) const = default;
};

// The formats of a tournament's rounds; row 1 is the first round, row
// RowCount the final.
struct TRoundFormats {
    int TournamentId = 0;  // 0: no formats loaded
    int RowCount = 0;
    int Startfrom = 0;
    std::array<TRoundFormatRow, MaxDrawRounds> Rows{};  // Rows[0] is row 1

    // Row n (1-based); an empty row outside 1 .. 11.
    TRoundFormatRow Row(int n) const;
    void SetRow(int n, const TRoundFormatRow& row);  // ignored outside 1 .. 11
    void Clear() { *this = TRoundFormats(); }
    bool operator==(const TRoundFormats&) const = default;
};

// Format of match index `index`: the first row whose match numbers hold
// index + 1; all zero when none does.
TRoundFormatRow GetRoundFormat(const TRoundFormats& formats, int index);
// " - Best of 5 legs" or " - Best of 3 sets,5 legs".
QString RoundFormatSuffix(const TRoundFormatRow& row);
// Caption over round k (0 = final): the round name, with the suffix of row
// RowCount - k when formats are loaded and that row exists.
QString RoundCaptionText(int k, const TRoundFormats& formats);

// ---- groups -----------------------------------------------------------------
// First-round matches per group (places / groups / 2; groups below 1 count as 1).
int GroupMatchesPerGroup(int places, int groups);
// Group (1-based) of a first-round match; 0 outside the first round.
int GroupOfFirstRoundMatch(int places, int groups, int index);
// Group of any match index by the rule above; 0 for none.
int GroupOfMatch(int places, int groups, int index);

// ---- byes of a new draw -----------------------------------------------------
enum TByeMode { bmFromTop = 0, bmEvenly = 1, bmGroupTop = 2 };
// The first-round match indices that receive the byes, in placing order.
// The count is limited to places / 2, the most the set-up dialog offers:
// every first-round match then holds one bye and keeps one side for an
// entry. Fewer indices than asked come back only beyond that limit, or in
// "evenly" for a group size without an order table; the caller says so.
std::vector<int> ByeOrder(int places, int groups, int count, int mode);
// The order table of "evenly" for groups of m first-round matches (8, 16,
// 32); empty for any other m.
std::vector<int> EvenByeTable(int m);
