/*
 * Checks the rules of a knock-out draw in which countries enter several players, from the size of
 * the draw to the finished lines. The sizing and line helpers are tested as plain functions.
 * Single attempts are then driven with a fixed generator, either by placing byes and drawing
 * players or by filling Lines by hand and running the bye check. RunWdfDraw is tested as a whole,
 * repeating attempts until one passes, the limit is reached or the stop flag is up. Countries,
 * lines and seeds count from 1, the vectors holding them from 0.
 */
#include "support/TestEnv.h"
#include "tournament/wdf/WdfDraw.h"

#include <QSet>

#include <map>
#include <tuple>

namespace {

class WdfDrawRules : public KsmTestBase {};

QStringList CountryNames(int teams) {
    QStringList names;
    for (int k = 1; k <= teams; ++k) names << QStringLiteral("Land%1").arg(k);
    return names;
}

// Every country once in each group: the groups its players and byes hold.
std::map<int, QList<int>> GroupsOfPlayers(const std::vector<TWdfLine>& lines) {
    // Byes and empty lines are left out, and a group met twice is listed twice. A country without
    // a player has no key, so callers must check the size of the map too.
    std::map<int, QList<int>> groups;
    for (const TWdfLine& l : lines)
        if (!l.IsBye() && !l.Player.isEmpty()) groups[l.Team] << l.Group;
    return groups;
}

} // namespace

TEST_F(WdfDrawRules, SizingGivesDrawAndByes) {
    struct Case {
        int teams, perTeam, draw, byes;
    };
    // 25 countries of 4 are 100 players, so the draw is 128 with 28 byes. 8 players still get a
    // draw of 16 and 8 byes, while 16 players fill it exactly.
    for (const Case& c : {Case{25, 4, 128, 28}, Case{31, 4, 128, 4}, Case{8, 1, 16, 8}, Case{8, 2, 16, 0},
                          Case{64, 4, 256, 0}, Case{17, 1, 32, 15}, Case{33, 2, 128, 62}}) {
        TWdfSettings s{4, c.teams, c.perTeam};
        EXPECT_EQ(s.DrawSize(), c.draw) << c.teams << "x" << c.perTeam;
        EXPECT_EQ(s.Byes(), c.byes) << c.teams << "x" << c.perTeam;
    }
    EXPECT_EQ(WdfDrawSize(0), 0);
    EXPECT_EQ(WdfDrawSize(257), 0);
}

TEST_F(WdfDrawRules, PlayersPerTeamStepsOverOneTwoFour) {
    EXPECT_EQ(WdfStepPlayersPerTeam(1, true), 4);  // 3 is raised to 4
    EXPECT_EQ(WdfStepPlayersPerTeam(4, false), 2);
    EXPECT_EQ(WdfStepPlayersPerTeam(2, false), 1);
    EXPECT_EQ(WdfStepPlayersPerTeam(2, true), 4);
    EXPECT_EQ(WdfStepPlayersPerTeam(4, true), 4);
    EXPECT_EQ(WdfStepPlayersPerTeam(1, false), 1);
}

TEST_F(WdfDrawRules, ByesPerCountryAreDealtFromCountryOne) {
    std::mt19937 g(1);
    // The arguments are draw size, countries, groups and byes. 28 byes give each of 25 countries
    // one and leave 3, which go to countries 1, 2 and 3.
    TWdfDrawAttempt a(128, 25, 4, 28, CountryNames(25), g);
    const std::vector<int> byes = a.ByesPerTeam();
    ASSERT_EQ(byes.size(), 25u);
    for (int k = 1; k <= 25; ++k) EXPECT_EQ(byes[static_cast<size_t>(k - 1)], k <= 3 ? 2 : 1) << k;
}

TEST_F(WdfDrawRules, SeedLinesAndBracketOrder) {
    std::vector<int> seeds;
    for (int k = 1; k <= 8; ++k) seeds.push_back(SeedLine(k, 16));
    EXPECT_EQ(seeds, (std::vector<int>{1, 16, 9, 8, 5, 12, 13, 4}));
    EXPECT_EQ(BracketSeedOrder(8), (std::vector<int>{1, 8, 5, 4, 3, 6, 7, 2}));
    EXPECT_EQ(BracketSeedOrder(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(BracketSeedOrder(4), (std::vector<int>{1, 4, 3, 2}));
    // Every line of a bracket holds exactly one seed.
    const std::vector<int> order = BracketSeedOrder(32);
    EXPECT_EQ(QSet<int>(order.begin(), order.end()).size(), 32);
    EXPECT_EQ(GroupOfLine(1, 128, 4), 1);
    EXPECT_EQ(GroupOfLine(32, 128, 4), 1);
    EXPECT_EQ(GroupOfLine(33, 128, 4), 2);
    EXPECT_EQ(GroupOfLine(128, 128, 4), 4);
    EXPECT_EQ(GroupOfLine(9, 16, 2), 2);
}

TEST_F(WdfDrawRules, FewByesStandNextToTheFirstSeeds) {
    // 31 countries of 4: 124 players, 128 lines, 4 byes in 4 groups.
    std::mt19937 g(3);
    TWdfDrawAttempt a(128, 31, 4, 4, CountryNames(31), g);
    a.PlaceWdfByes();
    QList<int> byeLines;
    for (int l = 1; l <= 128; ++l)
        if (a.IsByeLine(l)) byeLines << l;
    EXPECT_EQ(byeLines, (QList<int>{2, 63, 66, 127}));
    a.DoWdfDraw();
    for (int seed : {1, 2, 3, 4}) {
        const int l = SeedLine(seed, 128);
        EXPECT_EQ(a.Lines[static_cast<size_t>(l - 1)].Team, seed);
        EXPECT_TRUE(a.Lines[static_cast<size_t>(WdfPartnerLine(l) - 1)].IsBye()) << seed;
        EXPECT_EQ(a.Lines[static_cast<size_t>(WdfPartnerLine(l) - 1)].Team, seed) << seed;
    }
}

TEST_F(WdfDrawRules, ManyByesAreSharedOverTheGroupsNextToTheirSeeds) {
    // 28 byes in 4 groups of 32 lines: 7 each, beside bracket seeds 1..7.
    std::mt19937 g(3);
    TWdfDrawAttempt a(128, 25, 4, 28, CountryNames(25), g);
    a.PlaceWdfByes();
    const std::vector<int> order = BracketSeedOrder(32);
    for (int group = 1; group <= 4; ++group) {
        int count = 0;
        for (int l = (group - 1) * 32 + 1; l <= group * 32; ++l) count += a.IsByeLine(l) ? 1 : 0;
        EXPECT_EQ(count, 7) << group;
        for (int j = 0; j < 7; ++j)
            EXPECT_TRUE(a.IsByeLine(WdfPartnerLine((group - 1) * 32 + order[static_cast<size_t>(j)])));
    }
}

TEST_F(WdfDrawRules, SuccessfulDrawHasEveryCountryOnceInEachGroup) {
    const TWdfSettings settings{4, 25, 4};
    for (std::uint32_t seed : {7u, 2026u}) {
        const TWdfDrawResult r = RunWdfDraw(settings, CountryNames(25), seed);
        ASSERT_TRUE(r.Success) << seed;
        EXPECT_GE(r.Attempts, 1);
        EXPECT_TRUE(r.Log.isEmpty());
        ASSERT_EQ(r.Lines.size(), 128u);
        const auto groups = GroupsOfPlayers(r.Lines);
        ASSERT_EQ(groups.size(), 25u);
        for (const auto& [team, list] : groups) {
            QList<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (QList<int>{1, 2, 3, 4})) << team;
        }
        // Each line's group is the group of its position; the seeds stand on their lines.
        for (int l = 1; l <= 128; ++l) {
            const TWdfLine& line = r.Lines[static_cast<size_t>(l - 1)];
            EXPECT_FALSE(line.Player.isEmpty()) << l;
            EXPECT_EQ(line.Group, GroupOfLine(l, 128, 4)) << l;
        }
        for (int k = 1; k <= 8; ++k) {
            const TWdfLine& line = r.Lines[static_cast<size_t>(SeedLine(k, 128) - 1)];
            EXPECT_EQ(line.Player, QStringLiteral("Land%1 A").arg(k));
            EXPECT_EQ(line.Seed, k);
        }
        ASSERT_EQ(r.ByesPerTeam.size(), 25u);
        int total = 0;
        for (int k = 1; k <= 25; ++k) {
            // The same limit as in CheckWdfByes: country 1 may lead another country by one bye,
            // not by two. The total of 28 is 128 lines less 100 players.
            EXPECT_LT(r.ByesPerTeam[0] - r.ByesPerTeam[static_cast<size_t>(k - 1)], 2) << k;
            total += r.ByesPerTeam[static_cast<size_t>(k - 1)];
        }
        EXPECT_EQ(total, 28);
    }
    // A fixed seed gives one fixed draw.
    const TWdfDrawResult a = RunWdfDraw(settings, CountryNames(25), 7);
    const TWdfDrawResult b = RunWdfDraw(settings, CountryNames(25), 7);
    ASSERT_EQ(a.Lines.size(), b.Lines.size());
    for (size_t i = 0; i < a.Lines.size(); ++i) EXPECT_EQ(a.Lines[i].Player, b.Lines[i].Player);
}

TEST_F(WdfDrawRules, CountryShortOfByesFailsTheAttempt) {
    std::mt19937 g(5);
    TWdfDrawAttempt a(16, 8, 2, 4, CountryNames(8), g);
    // A filled draw by hand: country 1 has two byes, country 3 none.
    for (int l = 1; l <= 16; ++l) a.Lines[static_cast<size_t>(l - 1)] = {QStringLiteral("P"), (l + 1) / 2, 0, 1};
    for (int l : {2, 4}) a.Lines[static_cast<size_t>(l - 1)] = {QStringLiteral("bye"), 1, 0, 1};
    a.Lines[5] = {QStringLiteral("bye"), 0, 0, 1};  // line 6 takes its partner's country (3)
    a.Lines[10] = {QString(), 0, 0, 2};             // line 11 empty
    a.FillWdfByeTeams();
    EXPECT_EQ(a.Lines[5].Team, 3);
    QString report;
    std::vector<int> byes;
    // Country 1 with its 2 byes sets the measure: countries with 0 are reported, country 3 with 1
    // is not. Empty lines are listed ahead of the countries.
    EXPECT_FALSE(a.CheckWdfByes(report, byes));
    EXPECT_EQ(byes, (std::vector<int>{2, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(report, QStringLiteral("TEAMS WITH TOO FEW BYES:\r\nPlayer missing in line 11\r\n"
                                     "Team 2 too few byes\r\nTeam 4 too few byes\r\nTeam 5 too few byes\r\n"
                                     "Team 6 too few byes\r\nTeam 7 too few byes\r\nTeam 8 too few byes\r\n"));
    // Even byes pass.
    a.Lines[10].Player = QStringLiteral("P");
    for (int l : {2, 4}) a.Lines[static_cast<size_t>(l - 1)].Team = 2 * l;  // countries 4 and 8
    // Countries 3, 4 and 8 now have one bye and country 1 has none, so nobody is two behind it.
    // The report is replaced, not extended, and keeps its heading on success.
    EXPECT_TRUE(a.CheckWdfByes(report, byes));
    EXPECT_EQ(report, QStringLiteral("TEAMS WITH TOO FEW BYES:\r\n"));
}

TEST_F(WdfDrawRules, MissingPlayersFailEveryAttemptAndTheLastReportStays) {
    // Four players per country in two groups: each country places only two
    // of them, so half the lines stay empty in every attempt.
    const TWdfSettings settings{2, 8, 4};
    const TWdfDrawResult r = RunWdfDraw(settings, CountryNames(8), 11);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Attempts, kWdfMaxAttempts);
    ASSERT_GE(r.Log.size(), 3);
    EXPECT_EQ(r.Log[0], QStringLiteral("Attempt: 250"));
    EXPECT_EQ(r.Log[1], QStringLiteral("TEAMS WITH TOO FEW BYES:"));
    EXPECT_TRUE(r.Log[2].startsWith(QStringLiteral("Player missing in line "))) << r.Log[2].toStdString();
    // 8 x 4 players make a draw of 32, of which 8 x 2 are placed. The count of 16 also shows that
    // the log holds one attempt, not all of them.
    EXPECT_EQ(r.Log.filter(QStringLiteral("Player missing")).size(), 16);
}

TEST_F(WdfDrawRules, CountriesWithFewerPlayersThanGroupsRunOutOfLines) {
    // One player per country in four groups: 16 lines hold the 8 seeds and
    // their byes, and no country finds a line for its other three players.
    std::mt19937 g(9);
    TWdfDrawAttempt a(16, 8, 4, 8, CountryNames(8), g);
    a.DoWdfDraw();
    // 8 countries with 3 unplaced players each: a failed player is recorded and the draw goes on
    // with the next one.
    EXPECT_EQ(a.Errors.size(), 24);
    EXPECT_TRUE(a.Errors.contains(QStringLiteral("ERROR: Failed to allocate a place in the draw for player B, team 1")))
        << a.Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WdfDrawRules, StopFlagEndsTheRunBetweenAttempts) {
    std::atomic_bool stop{true};
    const TWdfDrawResult r = RunWdfDraw(TWdfSettings{2, 8, 4}, CountryNames(8), 1, &stop);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Attempts, 0);
}

TEST_F(WdfDrawRules, DuplicateOpponentsAreReportedFromBothSides) {
    // Country 1 meets country 2 on lines 1-2 and 5-6, country 3 on 3-4.
    std::vector<TWdfLine> lines(8);
    const int teams[] = {1, 2, 1, 3, 1, 2, 2, 0};
    for (int l = 0; l < 8; ++l) lines[static_cast<size_t>(l)] = {QStringLiteral("P"), teams[l], 0, 1};
    lines[7] = {QStringLiteral("bye"), 2, 0, 1};
    const QStringList report = CheckDuplicateOpponents(lines, 3);
    EXPECT_EQ(report, (QStringList{QStringLiteral("Team 1 - Duplicate opponent team 2 in line 5"),
                                   QStringLiteral("Team 2 - Duplicate opponent team 1 in line 6"), QString(),
                                   QStringLiteral("1 match(es) with duplicates")}));
    // The third match becomes 3 against 2, so no pairing repeats and even the summary line is
    // gone.
    lines[4].Team = 3;
    lines[5].Team = 2;
    EXPECT_TRUE(CheckDuplicateOpponents(lines, 3).isEmpty());
}

TEST_F(WdfDrawRules, SetupLinesNameEveryPlayerAndFillWithByes) {
    QStringList names = CountryNames(9);
    names[1] = QStringLiteral("Wales");
    const std::vector<TWdfLine> lines = WdfSetupLines(TWdfSettings{2, 9, 2}, names);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0].Player, QStringLiteral("1 - Land1 A"));
    EXPECT_EQ(lines[0].Seed, 1);
    EXPECT_EQ(lines[1].Player, QStringLiteral("1 - Land1 B"));
    EXPECT_EQ(lines[1].Seed, 0);
    EXPECT_EQ(lines[2].Player, QStringLiteral("2 - Wales A"));
    EXPECT_EQ(lines[2].Team, 2);
    // Each country takes two lines, so country 9 starts at index (9 - 1) * 2 = 16. The 18 players
    // end at index 17 and 14 byes fill the rest of the 32.
    EXPECT_EQ(lines[16].Player, QStringLiteral("9 - Land9 A"));
    EXPECT_EQ(lines[16].Seed, 0);  // only countries 1..8 are seeded
    EXPECT_TRUE(lines[18].IsBye());
    EXPECT_TRUE(lines[31].IsBye());
}
