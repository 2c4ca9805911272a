// What the printouts of a saved match get: the legs as record pairs, the
// names of each layout, the report texts and the nations-cup line-ups.

#include "MatchStatsFixture.h"
#include "support/KsmRecordsRules.h"

#include "data/objects/drtObjects_Util.h"
#include "reports/drtMatchSheets.h"
#include "data/stats/drtPlayerDelete.h"

namespace {

// Supplies a singles match whose stored names, row order and set counts differ from what a
// printout should show, so a value taken from the wrong place is noticed.
class MatchSheetsTest : public MatchStatsTest {
protected:
    // Both stay 0 until nineLegs has run, so call it before comparing ids.
    int left = 0, right = 0;

    // A singles match of nine legs, each leg's right row stored first.
    int nineLegs(int skipRightOfLeg = 0) {
        // Only the left player gets a team, which gives the team name lookup something to find.
        left = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), addTeam(QStringLiteral("Wales")));
        right = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
        const int m = addMatch(0, 1);
        for (int leg = 1; leg <= 9; ++leg) {
            // Legs count from 1, so the default 0 skips none. With 4, that leg has a left row
            // alone and the match 17 rows.
            if (leg != skipRightOfLeg)
                addLeg({.match = m, .leg = leg, .side = 1, .player = right, .visits = {60}, .setsWon = leg / 3,
                        .gameType = 1, .name = QStringLiteral("stored right")});
            // The sides count sets differently, leg / 4 here and leg / 3 on the right, so in leg 9
            // they hold 2 and 3 and cannot be mistaken for each other.
            addLeg({.match = m, .leg = leg, .side = 0, .player = left, .visits = {100}, .setsWon = leg / 4,
                    .gameType = 1, .name = QStringLiteral("stored left")});
        }
        return m;
    }
};

TEST_F(MatchSheetsTest, NineLegsGiveEighteenRecordsLeftFirstInEveryLeg) {
    ksmtest::SkipRecordsRulesCheck("legs written for the sheets alone, without their visit classes and statistics rows");
    const int m = nineLegs();
    TMatchSheetJob job;
    ASSERT_TRUE(PrepareMatchSheets(m, QStringLiteral("Final"), QStringLiteral("Round 2"), mslDetailed, job));
    ASSERT_EQ(job.Legs.size(), 18);
    EXPECT_EQ(job.HighIndex(), 17);
    for (int i = 0; i < 18; ++i) {
        // Two records make a leg: indexes 6 and 7 both give leg 4.
        EXPECT_EQ(job.Legs[i].LegNum, i / 2 + 1) << i;
        // Left must come first although its row was stored second, so the order cannot rest on the
        // row ids.
        EXPECT_EQ(job.Legs[i].PlayerId, i % 2 == 0 ? left : right) << i;
    }
    // The name comes from the register; the leg itself holds "stored left".
    EXPECT_EQ(job.Legs[0].PlayerName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(job.Legs[0].TeamName, QStringLiteral("Wales"));
    // Record 17 is the right side of leg 9, so 9 / 3 = 3; the left row would give 2.
    EXPECT_EQ(job.Legs[17].SetsWon, 3);  // a set match keeps its sets
    EXPECT_EQ(job.Title, QStringLiteral("Final Round 2"));
    // Only these 16 characters are compared, so the rest of the footer may vary.
    EXPECT_EQ(job.Footer.left(16), QStringLiteral("Kestrum v.2.7 - "));
    EXPECT_EQ(job.FirstMatchType, 0);
    EXPECT_EQ(job.GameType, gtSetMatch);
}

TEST_F(MatchSheetsTest, AMissingSideGetsAnEmptyRecordAndLaterLegsKeepTheirRows) {
    ksmtest::SkipRecordsRulesCheck("a leg with one side missing, as a damaged match has");
    const int m = nineLegs(4);
    const QVector<TStreamRec> legs = ReadMatchSheetLegs(m, mslDetailed);
    ASSERT_EQ(legs.size(), 18);
    // Leg 4 fills indexes 6 and 7, and 7 is the right side that was never stored. The filler keeps
    // the leg number but has no player and no grid.
    EXPECT_EQ(legs[7].LegNum, 4);
    EXPECT_EQ(legs[7].PlayerId, 0);
    EXPECT_EQ(legs[7].GridText, QString());
    // Without the filler, leg 5 would begin at index 7 and each later side would be read as the
    // other one.
    for (int i = 8; i < 18; ++i) {
        EXPECT_EQ(legs[i].LegNum, i / 2 + 1) << i;
        EXPECT_EQ(legs[i].PlayerId, i % 2 == 0 ? left : right) << i;
    }
}

TEST_F(MatchSheetsTest, APlayerDeletedSinceIsPrintedUnderTheStandInName) {
    ksmtest::SkipRecordsRulesCheck("legs written for the sheets alone, without their visit classes and statistics rows");
    const int m = nineLegs();
    ASSERT_EQ(TKsmUtil::DeletePlayer(right, SharedDb()), 1);
    // Both layouts are read because they can take names from different places, as the team test
    // below shows.
    for (int layout : {mslScoreSheets, mslDetailed}) {
        const QVector<TStreamRec> legs = ReadMatchSheetLegs(m, layout);
        ASSERT_EQ(legs.size(), 18) << layout;
        EXPECT_EQ(legs[0].PlayerName, QStringLiteral("Ann Lee")) << layout;
        EXPECT_EQ(legs[1].PlayerName, QStringLiteral("(deleted player)")) << layout;
        // The leg keeps the id it was stored with, though the register no longer has that player.
        EXPECT_EQ(legs[1].PlayerId, right) << layout;
        EXPECT_EQ(legs[1].TeamName, QString()) << layout;
    }
}

TEST_F(MatchSheetsTest, JobTitleAndAMatchWithoutLegs) {
    // Spaces, the "vs" between the teams and the closing number are dropped; the next title loses
    // its "v", dash, ampersand and plus sign as well.
    EXPECT_EQ(MatchSheetJobTitle(QStringLiteral("Team A vs Team B 2")), QStringLiteral("TeamATeamB"));
    EXPECT_EQ(MatchSheetJobTitle(QStringLiteral("Kent v Essex - R&D+1")), QStringLiteral("KentEssexRD"));
    TMatchSheetJob job;
    // No match has this id: the call returns false, shows one message and leaves the job without
    // legs.
    EXPECT_FALSE(PrepareMatchSheets(424242, QStringLiteral("T"), QString(), mslScoreSheets, job));
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Match not found in database !")});
    EXPECT_TRUE(job.Legs.isEmpty());
}

TEST_F(MatchSheetsTest, TeamLegsNameThePlayerOfTheGameOnlyOnTheScoreSheets) {
    ksmtest::SkipRecordsRulesCheck("legs written for the sheets alone, without their statistics rows");
    const QList<int> l = addPlayers(QStringLiteral("L"), 4);
    const QList<int> r = addPlayers(QStringLiteral("R"), 4);
    const int le = addEntry(QStringLiteral("Lions"), l);
    const int re = addEntry(QStringLiteral("Tigers"), r);
    const int m = addMatch(2, 2);
    for (int leg = 1; leg <= 5; ++leg) {
        // The player id is that of the team entry, so the leg alone does not say who threw; that
        // has to come from the line-up and the leg number.
        addLeg({.match = m, .leg = leg, .side = 0, .player = le, .team = le, .visits = {60}, .matchType = 2,
                .gameType = 2, .name = QStringLiteral("Lions stored")});
        addLeg({.match = m, .leg = leg, .side = 1, .player = re, .team = re, .visits = {60}, .matchType = 2,
                .gameType = 2, .name = QStringLiteral("Tigers stored")});
    }
    const QVector<TStreamRec> sheets = ReadMatchSheetLegs(m, mslScoreSheets);
    ASSERT_EQ(sheets.size(), 10);
    // Game 5: player 2 against player 2.
    EXPECT_EQ(sheets[8].PlayerName, QStringLiteral("L 2"));
    EXPECT_EQ(sheets[9].PlayerName, QStringLiteral("R 2"));
    // This is the entry's display name, not its TeamName, which would read "Lions team".
    EXPECT_EQ(sheets[8].TeamName, QStringLiteral("Lions"));
    EXPECT_EQ(sheets[8].MatchType, mtTeam);
    const QVector<TStreamRec> detailed = ReadMatchSheetLegs(m, mslDetailed);
    // The detailed layout shows the name stored with the leg, even for a game whose player can be
    // worked out.
    EXPECT_EQ(detailed[8].PlayerName, QStringLiteral("Lions stored"));
    EXPECT_EQ(detailed[9].PlayerName, QStringLiteral("Tigers stored"));
}

TEST_F(MatchSheetsTest, PairsLegsShowBothLastNames) {
    ksmtest::SkipRecordsRulesCheck("legs written for the sheets alone, without their statistics rows");
    const QList<int> p = addPlayers(QStringLiteral("P"), 4);
    const int a = addPair(p[0], p[1], QStringLiteral("A"));
    const int b = addPair(p[2], p[3], QStringLiteral("B"));
    const int m = addMatch(1);
    // Leg 1 carries match type 3 inside a match logged as type 1, while leg 2 carries type 1, so
    // both kinds of row are read in one call.
    addLeg({.match = m, .side = 0, .player = a, .visits = {60}, .matchType = 3});
    addLeg({.match = m, .side = 1, .player = b, .visits = {60}, .matchType = 3});
    // Leg 2 has no right row, so its empty record makes up the four.
    addLeg({.match = m, .leg = 2, .side = 0, .player = a, .visits = {60}, .matchType = 1});
    const QVector<TStreamRec> legs = ReadMatchSheetLegs(m, mslDetailed);
    ASSERT_EQ(legs.size(), 4);
    EXPECT_EQ(legs[0].MatchType, mtDoubles);
    // The last names are the numbers addPlayers gave, hence "1/2" for the first two players.
    EXPECT_EQ(legs[2].PlayerName, QStringLiteral("1/2"));
    EXPECT_EQ(legs[2].TeamName, QStringLiteral("Pair team"));
    EXPECT_EQ(legs[0].PlayerName, QString());  // match type 3 rows keep what was stored
}

TEST_F(MatchSheetsTest, NationsCupLineUpsForWomenSwapTheTeamsOnTheSecondSheet) {
    // Five are registered a side, more than line up, so the test can see that the fourth is left
    // out.
    const QList<int> h = addPlayers(QStringLiteral("H"), 5, 1);
    const QList<int> a = addPlayers(QStringLiteral("A"), 5, 1);
    const int he = addEntry(QStringLiteral("Home"), h, 1);
    const int ae = addEntry(QStringLiteral("Away"), a, 1);
    const auto sheets = NationsCupSheets(QStringLiteral("Cup final 2024"), 1, he, ae);
    // The spaces go and the sheet's number is added at the end: "Cupfinal2024" and 1.
    EXPECT_EQ(sheets[0].JobTitle, QStringLiteral("Cupfinal20241"));
    EXPECT_EQ(sheets[1].JobTitle, QStringLiteral("Cupfinal20242"));
    const TSixTeam& first = sheets[0].Team;
    const TSixTeam& second = sheets[1].Team;
    EXPECT_EQ(first.Team1, QStringLiteral("Home"));
    EXPECT_EQ(second.Team1, QStringLiteral("Away"));
    EXPECT_EQ(first.Players1[2], QStringLiteral("H 3"));
    // Index 3 is the fourth place, empty although the entry holds "H 4".
    EXPECT_EQ(first.Players1[3], QString());  // three players a team
    EXPECT_EQ(second.Players2[0], QStringLiteral("H 1"));
    // Game 4 of three a side: player 2 against player 1; nine games only.
    EXPECT_EQ(first.Order1[3], QStringLiteral("H 2"));
    EXPECT_EQ(first.Order2[3], QStringLiteral("A 1"));
    // The order is worked out again after the swap, not mirrored: game 4 is H 2 against A 1 on the
    // first sheet, but A 2 against H 1 here.
    EXPECT_EQ(second.Order1[3], QStringLiteral("A 2"));
    EXPECT_EQ(second.Order2[3], QStringLiteral("H 1"));
    // Index 8 is the ninth and last game, so index 9 must be empty.
    EXPECT_FALSE(first.Order1[8].isEmpty());
    EXPECT_EQ(first.Order1[9], QString());
    EXPECT_EQ(NationsCupTitle, QStringLiteral("NATIONS CUP"));
}

} // namespace
