// The records a knock-out draw's settings turn into: round spans of every
// size, ranking places and the finals sheet's formats.
#include "tournament/knockout/TournamentRecords_Rules.h"

#include <gtest/gtest.h>

namespace {

// Gives each round a format of its own, so that a row built from a neighbouring round shows up.
// Legs count 3, 5, 7 and so on, and sets alternate 0 and 1; index 2, the third round, gets 7 legs
// and 0 sets.
TRoundBestOf numberedBestOf() {
    TRoundBestOf b;
    for (int r = 0; r < MaxDrawRounds; ++r) {
        b.Legs[r] = 3 + 2 * r;
        b.Sets[r] = r % 2;
    }
    return b;
}

TEST(TournamentRules, RoundSpansOfEverySize) {
    // Eight players make rounds of 4, 2 and 1 matches, numbered through as 1-4, 5-6 and 7. Rows
    // count from 1 but the best-of arrays from 0, so Row(3) carries Legs[2] = 7.
    const TRoundFormats f8 = BuildRoundFormats(7, dr8, 501, numberedBestOf());
    EXPECT_EQ(f8.TournamentId, 7);
    EXPECT_EQ(f8.Startfrom, 501);
    ASSERT_EQ(f8.RowCount, 3);
    EXPECT_EQ(f8.Row(1), (TRoundFormatRow{1, 4, 3, 0}));
    EXPECT_EQ(f8.Row(2), (TRoundFormatRow{5, 6, 5, 1}));
    EXPECT_EQ(f8.Row(3), (TRoundFormatRow{7, 7, 7, 0}));

    const TRoundFormats f64 = BuildRoundFormats(1, dr64, 301, {});
    const int spans64[][2] = {{1, 32}, {33, 48}, {49, 56}, {57, 60}, {61, 62}, {63, 63}};
    ASSERT_EQ(f64.RowCount, 6);
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(f64.Row(r).FormatFrom, spans64[r - 1][0]) << r;
        EXPECT_EQ(f64.Row(r).FormatTo, spans64[r - 1][1]) << r;
    }
    // Every size: rounds follow on without a gap and end in the final.
    for (int t = dr8; t <= dr2048; ++t) {
        const TRoundFormats f = BuildRoundFormats(1, t, 501, numberedBestOf());
        // The draw type counts doublings from 8 players: dr8 is 0 and has 3 rounds, dr2048 is 8
        // and has 11.
        ASSERT_EQ(f.RowCount, 3 + t);
        EXPECT_EQ(f.Row(1).FormatFrom, 1);
        for (int r = 2; r <= f.RowCount; ++r) EXPECT_EQ(f.Row(r).FormatFrom, f.Row(r - 1).FormatTo + 1);
        // A knock-out of n players takes n - 1 matches, as each match puts one player out.
        EXPECT_EQ(f.Row(f.RowCount).FormatTo, DrawSize(t) - 1);
        EXPECT_EQ(f.Row(f.RowCount).BestOfLegs, 3 + 2 * (f.RowCount - 1));
    }
    // One past dr2048: an unknown size gives a record without rows.
    EXPECT_EQ(BuildRoundFormats(1, 9, 501, {}).RowCount, 0);
}

TEST(TournamentRules, RankingPlaces) {
    EXPECT_EQ(RankingPlaceCount(dr8), 4);
    EXPECT_EQ(RankingPlaceCount(dr64), 7);
    // 64 players have 6 rounds and 7 places, one more than the rounds. The same sum would give 11
    // for 1024 players, but the count stops at 10.
    EXPECT_EQ(RankingPlaceCount(dr1024), 10);
    EXPECT_EQ(RankingPlaceCount(dr2048), 10);
    EXPECT_EQ(RankingPlaceCount(-1), 0);
    // The first numbers are the starts of the rounds from the final back to round one. 63 stands
    // twice, told apart by the flag.
    const TRankingPlace expected64[] = {{63, true, 6}, {63, false, 6}, {61, false, 5}, {57, false, 5},
                                        {49, false, 5}, {33, false, 5}, {1, false, 5}};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(RankingPlace(dr64, n), expected64[n - 1]) << n;
    // Place 10 of a 2048 draw starts at match 1537, the third round, after 1024 and 512 matches.
    EXPECT_EQ(RankingPlace(dr2048, 10), (TRankingPlace{2048 + 1 - 512, false, 10}));
    // Places count from 1, so 0 gives an empty place.
    EXPECT_EQ(RankingPlace(dr8, 0), TRankingPlace{});
}

TEST(TournamentRules, FinalsTakeTheLastFiveRounds) {
    // The last five rounds have 16, 8, 4, 2 and 1 matches, renumbered from 1 to 31.
    const TRoundFormats main = BuildRoundFormats(4, dr128, 701, numberedBestOf());
    const TRoundFormats f = FinalsRoundFormats(main);
    EXPECT_EQ(f.TournamentId, 4);
    EXPECT_EQ(f.Startfrom, 701);
    ASSERT_EQ(f.RowCount, 5);
    const int spans[][2] = {{1, 16}, {17, 24}, {25, 28}, {29, 30}, {31, 31}};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(f.Row(r).FormatFrom, spans[r - 1][0]);
        EXPECT_EQ(f.Row(r).FormatTo, spans[r - 1][1]);
        // Main rounds 3 to 7 of a 128-draw.
        EXPECT_EQ(f.Row(r).BestOfLegs, main.Row(r + 2).BestOfLegs);
        EXPECT_EQ(f.Row(r).BestOfSets, main.Row(r + 2).BestOfSets);
    }
}

TEST(TournamentRules, ByeModeOfANewDraw) {
    struct Case {
        int drawType;
        bool onTop, evenly;
        TByeMode mode;
    };
    // Up to dr16 the switches make no difference. From dr32 on, onTop goes before evenly, and with
    // neither set the byes fill from the top.
    const Case cases[] = {
        {dr8, true, true, bmFromTop},       {dr16, true, false, bmFromTop}, {dr16, false, true, bmFromTop},
        {dr32, true, true, bmGroupTop},     {dr64, false, true, bmEvenly},  {dr64, false, false, bmFromTop},
        {dr2048, true, false, bmGroupTop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewDrawByeMode(c.drawType, c.onTop, c.evenly), c.mode) << c.drawType << c.onTop << c.evenly;
    // A 16-draw with 3 byes fills the first three boxes whatever the switches.
    EXPECT_EQ(ByeOrder(16, 1, 3, NewDrawByeMode(dr16, false, true)), (std::vector<int>{0, 1, 2}));
}

TEST(TournamentRules, ListLinePictureAndDetail) {
    struct Case {
        int matchType, playerType, image;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 2, 0}, {0, 3, 1}, {0, 4, 0}, {0, 5, 1},  // singles by player type
        {1, 0, 2}, {2, 4, 2}, {3, 5, 2}, {4, 0, 5}, {5, 6, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TournamentListImage(c.matchType, c.playerType), c.image) << c.matchType << " " << c.playerType;
    EXPECT_EQ(TournamentListDetail(dr64, QStringLiteral("Friday night"), 1),
              QStringLiteral("(64 players) - Description: Friday night (women)"));
    EXPECT_EQ(TournamentPlayerTypeName(4), QStringLiteral("mixed youth"));
    // An unknown type has no name. QString compares a null and an empty string as equal, so either
    // would pass.
    EXPECT_EQ(TournamentPlayerTypeName(9), QString());
}

} // namespace
