// The knock-out draw rules: sizes, numbering, next match, threshold,
// formats, names, groups and the order of the byes of a new draw.
#include "support/TestEnv.h"

#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <vector>

namespace {

class DrawRulesTest : public KsmTestBase {};

TEST_F(DrawRulesTest, SizeTableOfAllNineTypes) {
    struct Row { TDrawType t; int places, rounds, boxes, last, groups; };
    const Row rows[] = {
        {dr8, 8, 3, 7, 6, 1},          {dr16, 16, 4, 15, 14, 1},       {dr32, 32, 5, 31, 30, 1},
        {dr64, 64, 6, 63, 62, 2},      {dr128, 128, 7, 127, 126, 4},   {dr256, 256, 8, 255, 254, 8},
        {dr512, 512, 9, 511, 510, 16}, {dr1024, 1024, 10, 1023, 1022, 32}, {dr2048, 2048, 11, 2047, 2046, 64},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.places);
        EXPECT_EQ(DrawPlaces(r.t), r.places);
        EXPECT_EQ(DrawRounds(r.t), r.rounds);
        EXPECT_EQ(DrawBoxes(r.t), r.boxes);
        EXPECT_EQ(DrawLastIndex(r.t), r.last);
        EXPECT_EQ(DrawDefaultGroups(r.t), r.groups);
        // The register's tournament row reads the same rule.
        EXPECT_EQ(TKsmTournaments::DrawSize(r.t), r.places);
    }
    for (int bad : {-1, 9, 100}) {
        EXPECT_EQ(DrawSize(bad), 0);
        EXPECT_EQ(TKsmTournaments::DrawSize(bad), 0);
    }
}

TEST_F(DrawRulesTest, RoundSpansByMatchNumber) {
    struct Span { int places, round, from, to; };  // match numbers, 1-based
    const Span spans[] = {
        {8, 1, 1, 4},    {8, 2, 5, 6},    {8, 3, 7, 7},
        {64, 1, 1, 32},  {64, 2, 33, 48}, {64, 3, 49, 56}, {64, 4, 57, 60}, {64, 5, 61, 62}, {64, 6, 63, 63},
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(testing::Message() << s.places << " round " << s.round);
        EXPECT_EQ(RoundFirstIndex(s.places, s.round), s.from - 1);
        EXPECT_EQ(RoundMatchCount(s.places, s.round), s.to - s.from + 1);
        for (int n = s.from; n <= s.to; ++n) EXPECT_EQ(RoundOfMatch(s.places, n - 1), s.round);
    }
    EXPECT_EQ(RoundOfMatch(8, -1), 0);
    EXPECT_EQ(RoundOfMatch(8, 7), 0);
}

TEST_F(DrawRulesTest, NextMatchAndSide) {
    const std::vector<TNextMatch> dr8 = {{4, dsPlayer1}, {4, dsPlayer2}, {5, dsPlayer1},
                                         {5, dsPlayer2}, {6, dsPlayer1}, {6, dsPlayer2}};
    for (int i = 0; i < 6; ++i) {
        const auto next = NextMatch(8, i);
        ASSERT_TRUE(next.has_value()) << i;
        EXPECT_EQ(*next, dr8[i]) << i;
    }
    EXPECT_FALSE(NextMatch(8, 6).has_value());  // the final
    EXPECT_FALSE(NextMatch(8, 7).has_value());
    EXPECT_FALSE(NextMatch(8, -1).has_value());
    EXPECT_EQ(NextMatch(2048, 2045)->Index, 2046);
    EXPECT_FALSE(NextMatch(2048, 2046).has_value());
}

TEST_F(DrawRulesTest, WinningThreshold) {
    struct Case { int legs, sets, need; };
    const Case cases[] = {{5, 0, 3}, {5, 3, 2}, {0, 3, 2}, {0, 0, 1}, {3, 0, 2}, {7, -1, 4}, {-3, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(WinningThreshold(c.legs, c.sets), c.need) << c.legs << "/" << c.sets;
}

TEST_F(DrawRulesTest, BoxWinnerReachesTheThresholdUpperSideFirst) {
    struct Case { int legs, sets, legs1, legs2, winner; };
    const Case cases[] = {
        {5, 0, 3, 1, 11}, {5, 0, 1, 3, 22}, {5, 0, 2, 2, 0},  // best of 5 legs
        {5, 3, 2, 0, 11}, {5, 3, 1, 2, 22}, {5, 3, 1, 1, 0},  // sets count in set play
        {0, 0, 1, 0, 11}, {0, 0, 0, 2, 22}, {0, 0, 0, 0, 0},  // no format: the first leg wins
        {3, 0, 2, 2, 11},                                     // both reached: the upper side
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxWinner(c.legs, c.sets, 11, c.legs1, 22, c.legs2), c.winner)
            << c.legs << "/" << c.sets << " " << c.legs1 << ":" << c.legs2;
}

// Formats as the tournament window fills them: row 1 first round, row
// RowCount the final, each covering its round's match numbers.
TRoundFormats FormatsFor(TDrawType t, int legs, int sets = 0) {
    TRoundFormats f;
    f.TournamentId = 7;
    f.RowCount = DrawRounds(t);
    f.Startfrom = 501;
    const int places = DrawPlaces(t);
    for (int r = 1; r <= f.RowCount; ++r)
        f.SetRow(r, {RoundFirstIndex(places, r) + 1, RoundFirstIndex(places, r) + RoundMatchCount(places, r),
                     legs + 2 * (r - 1), sets});
    return f;
}

TEST_F(DrawRulesTest, FormatOfAMatch) {
    const TRoundFormats f = FormatsFor(dr2048, 3);
    const TRoundFormatRow final = GetRoundFormat(f, 2046);
    EXPECT_EQ(final, f.Row(11));
    EXPECT_EQ(final.FormatFrom, 2047);
    EXPECT_EQ(final.BestOfLegs, 23);
    EXPECT_EQ(GetRoundFormat(f, 0), f.Row(1));
    EXPECT_EQ(GetRoundFormat(f, 1023), f.Row(1));
    EXPECT_EQ(GetRoundFormat(f, 1024), f.Row(2));
    EXPECT_EQ(GetRoundFormat(f, 2047), TRoundFormatRow());  // past the final: no row
    EXPECT_EQ(GetRoundFormat(TRoundFormats(), 0), TRoundFormatRow());
    EXPECT_EQ(f.Row(0), TRoundFormatRow());
    EXPECT_EQ(f.Row(12), TRoundFormatRow());
}

TEST_F(DrawRulesTest, ShortNamesOfMatchNumbers) {
    struct Case { int number; TDrawType t; const char* name; };
    const Case cases[] = {
        {1, dr2048, "L2048"}, {1024, dr2048, "L2048"}, {1025, dr2048, "L1024"}, {2047, dr2048, "F"},
        {1, dr8, "QF"}, {4, dr8, "QF"}, {5, dr8, "SF"}, {6, dr8, "SF"}, {7, dr8, "F"},
        {0, dr8, ""}, {8, dr8, ""}, {-3, dr32, ""}, {31, dr32, "F"}, {17, dr32, "L16"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRoundShortName(c.number, c.t), QString::fromLatin1(c.name)) << c.number;
    EXPECT_EQ(RoundName(10), "Last 2048");
    EXPECT_EQ(RoundName(11), "");
}

TEST_F(DrawRulesTest, RoundCaptionsWithAndWithoutFormats) {
    TRoundFormats legs = FormatsFor(dr32, 5);
    // Row RowCount - k belongs to round k: the final is row 5.
    legs.SetRow(5, {31, 31, 5, 0});
    EXPECT_EQ(RoundCaptionText(0, legs), "Final - Best of 5 legs");
    TRoundFormats sets = legs;
    sets.SetRow(4, {29, 30, 5, 3});
    EXPECT_EQ(RoundCaptionText(1, sets), "Semi-finals - Best of 3 sets,5 legs");
    // Without a tournament the names stand alone.
    TRoundFormats none = legs;
    none.TournamentId = 0;
    EXPECT_EQ(RoundCaptionText(4, none), "Last 32");
    // Fewer rows than rounds: a round without a row shows its name alone.
    TRoundFormats few = legs;
    few.RowCount = 3;
    EXPECT_EQ(RoundCaptionText(2, few), "Quarter-finals - Best of 5 legs");
    EXPECT_EQ(RoundCaptionText(3, few), "Last 16");
    EXPECT_EQ(RoundCaptionText(4, few), "Last 32");
}

TEST_F(DrawRulesTest, GroupsOfTheDraw) {
    // dr64 with 2 groups: group 2 starts at 16, 40, 52, 58, 61; the final
    // belongs to no group.
    const int starts[] = {16, 40, 52, 58, 61};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(GroupOfMatch(64, 2, RoundFirstIndex(64, r)), 1) << r;
        EXPECT_EQ(GroupOfMatch(64, 2, starts[r - 1]), 2);
        EXPECT_EQ(GroupOfMatch(64, 2, starts[r - 1] - 1), 1);
    }
    EXPECT_EQ(GroupOfMatch(64, 2, 62), 0);
    EXPECT_EQ(GroupOfFirstRoundMatch(64, 2, 15), 1);
    EXPECT_EQ(GroupOfFirstRoundMatch(64, 2, 16), 2);
    EXPECT_EQ(GroupOfFirstRoundMatch(64, 2, 32), 0);  // not a first-round match
    EXPECT_EQ(GroupOfMatch(2048, 64, 2046), 0);
    EXPECT_EQ(GroupOfMatch(2048, 64, 1023), 64);
}

TEST_F(DrawRulesTest, ByeOrderOfANewDraw) {
    struct Case { int places, groups, count, mode; std::vector<int> order; };
    const Case cases[] = {
        {64, 2, 3, bmFromTop, {0, 1, 2}},
        {64, 4, 3, bmFromTop, {0, 1, 2}},
        {64, 2, 5, bmEvenly, {0, 15, 8, 16, 31}},
        {128, 4, 2, bmEvenly, {0, 16}},
        {128, 4, 2, bmGroupTop, {0, 16}},
        {64, 2, 0, bmEvenly, {}},
        {64, 2, -2, bmFromTop, {}},
        {64, 2, 5, bmGroupTop, {0, 1, 2, 16, 17}},
        {32, 2, 3, bmEvenly, {0, 7, 8}},                 // m = 8
        {64, 1, 3, bmEvenly, {0, 31, 16}},                // m = 32
        {64, 8, 9, bmEvenly, {}},                         // m = 4: no table, nothing placed
        {64, 8, 5, bmEvenly, {0, 4, 8, 12, 16}},          // up to one per group needs no table
        {8, 1, 10, bmFromTop, {0, 1, 2, 3}},              // never more than places / 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.places << "/" << c.groups << "/" << c.count << "/" << c.mode);
        EXPECT_EQ(ByeOrder(c.places, c.groups, c.count, c.mode), c.order);
    }
    EXPECT_EQ(EvenByeTable(32).size(), 32u);
    EXPECT_EQ(EvenByeTable(32)[16], 2);  // not the recursive bracket order
}

TEST_F(DrawRulesTest, GroupTopBeyondSixteenByesUsesTheGroupsNextMatches) {
    // Groups of 64 places (m = 32) with 20 byes each: the 17th to 20th byes
    // take the 17th to 20th matches of the group; none is lost.
    const std::vector<int> order = ByeOrder(128, 2, 40, bmGroupTop);
    ASSERT_EQ(order.size(), 40u);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(order[k], k);
        EXPECT_EQ(order[20 + k], 32 + k);
    }
}

} // namespace
