/*
 * Holds the arithmetic of a knock-out bracket whose boxes are numbered from 0, round by round,
 * with the final last. Rounds, next matches, groups and bye positions are all derived from that
 * numbering by halving, so the number of places has to be a power of two. Rounds count up from 1
 * at the first round, but names and captions count down to 0 at the final, and callers must
 * convert between the two. Nothing is stored between calls.
 */
#include "tournament/knockout/DrawSheet_Rules.h"
#include "data/base/drtUtils_Text.h"

#include <algorithm>

namespace {

// Indexed by distance from the final; RoundName and RoundShortName check the range before reading.
const char* const kRoundNames[MaxDrawRounds] = {
    "Final", "Semi-finals", "Quarter-finals", "Last 16", "Last 32", "Last 64",
    "Last 128", "Last 256", "Last 512", "Last 1024", "Last 2048"};
const char* const kRoundShortNames[MaxDrawRounds] = {
    "F", "SF", "QF", "L16", "L32", "L64", "L128", "L256", "L512", "L1024", "L2048"};

} // namespace

// The range check comes first, so the shift never sees a negative or oversized ordinal. Ordinal 2
// gives 8 << 2 = 32 places.
int DrawSize(int drawTypeOrdinal) { return IsDrawType(drawTypeOrdinal) ? 8 << drawTypeOrdinal : 0; }
bool IsDrawType(int drawTypeOrdinal) { return drawTypeOrdinal >= dr8 && drawTypeOrdinal <= dr2048; }
int DrawPlaces(TDrawType t) { return DrawSize(t); }
// The smallest draw, 8 places, takes three rounds, and each doubling adds one.
int DrawRounds(TDrawType t) { return t + 3; }
int DrawBoxes(TDrawType t) { return DrawPlaces(t) - 1; }
int DrawLastIndex(TDrawType t) { return DrawPlaces(t) - 2; }
// One group per 32 places: 128 places give 4, while 8 and 16 divide to 0 and are raised to 1.
int DrawDefaultGroups(TDrawType t) { return std::max(1, DrawPlaces(t) / 32); }

// With 32 places, rounds 1, 2 and 3 start at 0, 16 and 24. `round` must be at least 1, or the
// shift count is negative.
int RoundFirstIndex(int places, int round) { return places - (places >> (round - 1)); }
int RoundMatchCount(int places, int round) { return places >> round; }

// Returns 0 for an index outside the draw. The loop ends because the round after the final would
// start at places - 1, beyond any accepted index.
int RoundOfMatch(int places, int index) {
    if (places < 2 || index < 0 || index > places - 2) return 0;
    int r = 1;
    while (index >= RoundFirstIndex(places, r + 1)) ++r;
    return r;
}

QString RoundName(int k) {
    return k >= 0 && k < MaxDrawRounds ? QString::fromLatin1(kRoundNames[k]) : QString();
}

QString RoundShortName(int k) {
    return k >= 0 && k < MaxDrawRounds ? QString::fromLatin1(kRoundShortNames[k]) : QString();
}

// Match numbers start at 1, indices at 0. Match 31 of 32 places is index 30 in round 5, and 5 - 5
// = 0 names the final.
QString GetRoundShortName(int matchNumber, TDrawType t) {
    const int places = DrawPlaces(t);
    const int r = RoundOfMatch(places, matchNumber - 1);
    return r == 0 ? QString() : RoundShortName(DrawRounds(t) - r);
}

// Neighbouring boxes feed one match: with 32 places, 4 and 5 both lead to 18, as player 1 and
// player 2. The final, 30, would lead to 31 and so has no next match.
std::optional<TNextMatch> NextMatch(int places, int index) {
    if (places < 4 || index < 0 || index > places - 2) return std::nullopt;
    const int next = places / 2 + index / 2;
    if (next > places - 2) return std::nullopt;
    return TNextMatch{next, index % 2 == 0 ? dsPlayer1 : dsPlayer2};
}

// Sets take precedence over legs when both are given. Best of 5 needs 3; a format of 0 still needs
// 1.
int WinningThreshold(int bestOfLegs, int bestOfSets) {
    const int bestOf = bestOfSets > 0 ? bestOfSets : std::max(0, bestOfLegs);
    return bestOf / 2 + 1;
}

int BoxWinnerSide(int bestOfLegs, int bestOfSets, int legs1, int legs2) {
    const int need = WinningThreshold(bestOfLegs, bestOfSets);
    if (legs1 >= need) return 0;
    if (legs2 >= need) return 1;
    return -1;
}

int BoxWinner(int bestOfLegs, int bestOfSets, int id1, int legs1, int id2, int legs2) {
    const int side = BoxWinnerSide(bestOfLegs, bestOfSets, legs1, legs2);
    return side < 0 ? 0 : (side == 0 ? id1 : id2);
}

TRoundFormatRow TRoundFormats::Row(int n) const {
    return n >= 1 && n <= MaxDrawRounds ? Rows[n - 1] : TRoundFormatRow();
}

void TRoundFormats::SetRow(int n, const TRoundFormatRow& row) {
    if (n >= 1 && n <= MaxDrawRounds) Rows[n - 1] = row;
}

// Ranges are inclusive and hold match numbers from 1. Where two overlap, the earlier row wins;
// without a match a default row is returned.
TRoundFormatRow GetRoundFormat(const TRoundFormats& formats, int index) {
    const int number = index + 1;
    for (const TRoundFormatRow& row : formats.Rows)
        if (row.FormatFrom <= number && number <= row.FormatTo) return row;
    return {};
}

QString RoundFormatSuffix(const TRoundFormatRow& row) {
    if (row.BestOfSets <= 0) return QStringLiteral(" - Best of %1").arg(LegsText(row.BestOfLegs));
    return QStringLiteral(" - Best of %1,%2").arg(SetsText(row.BestOfSets), LegsText(row.BestOfLegs));
}

QString RoundCaptionText(int k, const TRoundFormats& formats) {
    QString text = RoundName(k);
    // Rows run from the first round, k from the final: with 5 rows the final reads row 5 and k = 4
    // reads row 1.
    const int row = formats.RowCount - k;
    // A round without a row of its own shows its name alone.
    if (formats.TournamentId > 0 && row >= 1 && row <= MaxDrawRounds)
        text += RoundFormatSuffix(formats.Row(row));
    return text;
}

int GroupMatchesPerGroup(int places, int groups) { return places / std::max(1, groups) / 2; }

int GroupOfFirstRoundMatch(int places, int groups, int index) {
    const int m = GroupMatchesPerGroup(places, groups);
    if (m < 1 || index < 0 || index >= places / 2) return 0;
    return index / m + 1;
}

// Each round halves a group's matches. With 32 places in 4 groups, round 3 has one per group, so
// index 25 is in group 2; from round 4 on groups meet and the answer is 0.
int GroupOfMatch(int places, int groups, int index) {
    const int round = RoundOfMatch(places, index);
    if (round == 0) return 0;
    const int perGroup = GroupMatchesPerGroup(places, groups) >> (round - 1);
    if (perGroup < 1) return 0;
    return (index - RoundFirstIndex(places, round)) / perGroup + 1;
}

// Entry k is the match, counted from 1 within its group, that takes the group's next bye. Only
// these three group sizes have a table.
std::vector<int> EvenByeTable(int m) {
    switch (m) {
    case 8: return {1, 8, 5, 4, 3, 6, 7, 2};
    case 16: return {1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2};
    case 32:
        return {1, 32, 17, 16, 25, 9, 24, 8, 5, 21, 12, 28, 13, 20, 29, 4,
                2, 30, 19, 14, 27, 11, 22, 6, 7, 23, 10, 26, 15, 18, 31, 3};
    default: return {};
    }
}

std::vector<int> ByeOrder(int places, int groups, int count, int mode) {
    std::vector<int> order;
    count = std::min(count, places / 2);
    if (count <= 0) return order;
    // The return above also covers places / 2 being 0, which would give clamp an upper bound below
    // its lower one.
    groups = std::clamp(groups, 1, places / 2);
    const int m = GroupMatchesPerGroup(places, groups);
    if (mode != bmEvenly && mode != bmGroupTop) {
        for (int i = 0; i < count; ++i) order.push_back(i);
        return order;
    }
    // With no more byes than groups, each goes to the top match of its own group, starting from
    // the first.
    if (count <= groups) {
        for (int g = 0; g < count; ++g) order.push_back(g * m);
        return order;
    }
    std::vector<int> table;
    if (mode == bmEvenly) {
        table = EvenByeTable(m);
        if (table.empty()) return order;
    } else {
        // On top of each group: the k-th bye takes the group's k-th match,
        // for as many matches as the group has.
        for (int k = 1; k <= m; ++k) table.push_back(k);
    }
    // The first groups take the remainder: 10 byes in 4 groups split 3, 3, 2, 2. With 8 matches
    // per group and bmEvenly, the second group's byes fall on boxes 8, 15 and 12.
    for (int g = 0; g < groups; ++g) {
        const int inGroup = count / groups + (g < count % groups ? 1 : 0);
        for (int k = 0; k < inGroup && k < static_cast<int>(table.size()); ++k)
            order.push_back(g * m + table[k] - 1);
    }
    return order;
}
