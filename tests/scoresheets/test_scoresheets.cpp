// The leg pages of the match score sheets.
#include "ScoreSheetsFixture.h"

#include "reports/reports.h"

namespace {

TEST_F(ScoreSheetsTest, OnePageALegNumberedInOrderWithTheJobTitleOfTheMatch) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    printSheets(m.MatchId, m.Title);
    ASSERT_EQ(printer.pages(), 3);
    EXPECT_EQ(printer.jobTitle(), QStringLiteral("AnnArcherBobBaker"));
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(printer.page(page).metrics.Orientation, kPortrait);
        EXPECT_EQ(printer.findAll(QStringLiteral("Page %1 - ").arg(page + 1)).size(), 1) << page;
        EXPECT_TRUE(printer.find(QStringLiteral("Ann Archer"), page)) << page;
        EXPECT_TRUE(printer.find(QStringLiteral("Bakers"), page)) << page;
        EXPECT_TRUE(printer.find(m.Title + QLatin1Char(' '), page)) << page;  // title and empty subtitle
    }
    // No TOTAL STATS for singles; the legs won after each leg.
    EXPECT_FALSE(printer.find(QStringLiteral("TOTAL STATS")));
    EXPECT_EQ(textsAt(2, 32), (QStringList{"2", "1"}));
}

TEST_F(ScoreSheetsTest, VisitsRowsDartsCounterAndTheWinnersDarts) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    printSheets(m.MatchId);
    // Leg 1: Ann opens and checks out in her fifth visit with 2 darts.
    const QList<const KsmDrawOp*> scores = column(0, kLeftScore);
    ASSERT_EQ(scores.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(scores[i]->rect.Top, kFirstRowTop + i * kRow) << i;
        EXPECT_EQ(scores[i]->rect.Height(), kRow) << i;
        EXPECT_EQ(scores[i]->align, kAlignRight);
        EXPECT_TRUE(scores[i]->font.Bold);
    }
    EXPECT_EQ(scores[0]->text, QStringLiteral("115"));
    EXPECT_EQ(scores[4]->text, QStringLiteral("41"));
    EXPECT_EQ(column(0, kRightScore).size(), 4);
    EXPECT_EQ(dartsCounters(0), (QStringList{"3", "3", "6", "6", "9", "9", "12", "12", "15", "15"}));
    const KsmDrawOp* counter = printer.find(QStringLiteral("3"), 0);
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->rect.Left, kLeftDarts);
    EXPECT_EQ(counter->align, kAlignRight);

    // "%d darts" under the finisher's columns on the row below his last visit.
    const KsmDrawOp* ann = printer.find(QStringLiteral("14 darts"), 0);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->rect, KsmRect(kLeftScore, kFirstRowTop + 5 * kRow, kLeftRestRight, kFirstRowTop + 6 * kRow));
    EXPECT_EQ(ann->font.PointSize, 20);
    EXPECT_EQ(ann->align, kAlignCenter);
    const KsmDrawOp* bob = printer.find(QStringLiteral("18 darts"), 1);
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->rect.Left, kRightScore);
    // The centre line of every leg page.
    EXPECT_EQ(printer.ops(1, KsmDrawOp::Line).size() > 0, true);
}

TEST_F(ScoreSheetsTest, ALegWithoutACheckoutPrintsNoDartsLine) {
    TStreamRec l, r;
    l.LegNum = r.LegNum = 1;
    l.PlayerName = QStringLiteral("Left");
    r.PlayerName = QStringLiteral("Right");
    l.GridText = QStringLiteral("100;401;60;341;");
    r.GridText = QStringLiteral("45;456;");
    l.DartsUsed = 6;
    r.DartsUsed = 3;
    TDartsReport report(&printer);
    report.PrintMatchScoresheets({l, r}, 0, mtSingles);
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_TRUE(printer.findAll(QStringLiteral(" darts")).isEmpty());
    EXPECT_EQ(column(0, kLeftScore).size(), 2);
    EXPECT_EQ(column(0, kRightScore).size(), 1);
}

TEST_F(ScoreSheetsTest, LegsAloneInALegMatchSetsAndLegsInSetAndCountyMatches) {
    struct Case {
        const char* name;
        KsmPlayedMatch (*play)();
        QStringList firstLeg;
    } cases[] = {
        {"legs", PlaySinglesLegMatch, {"1", "0"}},
        {"sets", PlaySinglesSetMatch, {"0 - (1)", "0 - (0)"}},
        {"county", PlayCountyMatch, {"0 - (1)", "0 - (0)"}},
    };
    for (const Case& c : cases) {
        printer.clearPages();
        const KsmPlayedMatch m = c.play();
        printSheets(m.MatchId);
        EXPECT_EQ(textsAt(0, 32), c.firstLeg) << c.name;
    }
    // The county match's second leg wins Kent the first game.
    EXPECT_EQ(textsAt(1, 32), (QStringList{"1 - (0)", "0 - (0)"}));
}

// Super league and celtic cup matches are played in sets (one a pairing of
// players) while their sheets show the legs alone: each leg shows the legs
// each side won in its set, also the leg that ends a set (whose legs are
// stored back at 0 for the next set), so a set of one leg shows 1 under its
// winner.
TEST_F(ScoreSheetsTest, SetsOfTeamMatchesShowTheLegsWonInTheSet) {
    using Legs = QStringList;
    struct Case {
        const char* name;
        TGameType type;
        int bestOfLegs;
        QList<bool> leftWins;  // the winner of each leg
        QList<Legs> shown;     // the legs under the two names on each leg's page
    } cases[] = {
        {"super league, sets of 1 leg", gtSuperLeague, 1, {true, false, true}, {{"1", "0"}, {"0", "1"}, {"1", "0"}}},
        {"super league, sets of 3 legs",
         gtSuperLeague,
         3,
         {true, true, false, true, false, true, false, true},
         {{"1", "0"}, {"2", "0"}, {"0", "1"}, {"1", "1"}, {"1", "2"}, {"1", "0"}, {"1", "1"}, {"2", "1"}}},
        {"celtic cup, sets of 1 leg", gtCelticCup, 1, {false, false, true}, {{"0", "1"}, {"0", "1"}, {"1", "0"}}},
    };
    int entries = 0;
    const auto entry = [&entries] {
        QList<int> players;
        const QString club = QStringLiteral("Club %1").arg(++entries);
        for (int i = 1; i <= 3; ++i) players << ksmtest::AddPlayer(QStringLiteral("P%1").arg(i), club);
        return ksmtest::AddCountyEntry(club, players);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSetupValues s;
        s.FStartScore = 501;
        s.FMatchType = mtSingles;
        s.FGameType = c.type;
        s.FBestOfLegs = c.bestOfLegs;
        s.FBestOfSets = 3;
        s.FSide1Id = entry();
        s.FSide2Id = entry();
        KsmMatchPlay m(s);
        for (const bool left : c.leftWins) ASSERT_TRUE(m.PlayWonLeg(left, 5));
        EXPECT_TRUE(m.MatchOver());
        printer.clearPages();
        printSheets(m.MatchId());
        ASSERT_EQ(printer.pages(), int(c.shown.size()));
        for (int leg = 0; leg < int(c.shown.size()); ++leg)
            EXPECT_EQ(textsAt(leg, 32), c.shown[leg]) << "leg " << leg + 1;
    }
}

TEST_F(ScoreSheetsTest, ALongLegContinuesUnderARepeatedHeader) {
    // 22 visits on the left: 21 rows fit above the foot of page 1.
    KsmMatchPlay m(singlesSetup());
    KsmLegVisits leg;
    for (int i = 0; i < 21; ++i) leg.Left << 20, leg.Right << 20;
    leg.Left << 81;
    ASSERT_TRUE(m.PlayLeg(leg));
    printSheets(m.MatchId());
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_EQ(column(0, kLeftScore).size(), 21);
    EXPECT_EQ(column(0, kLeftScore).last()->rect.Top, kFirstRowTop + 20 * kRow);
    EXPECT_EQ(column(0, kRightScore).size(), 21);
    const QList<const KsmDrawOp*> rest = column(1, kLeftScore);
    ASSERT_EQ(rest.size(), 1);
    EXPECT_EQ(rest[0]->text, QStringLiteral("81"));
    EXPECT_EQ(rest[0]->rect.Top, kFirstRowTop);
    EXPECT_EQ(dartsCounters(1), (QStringList{"66", "66"}));
    for (int page : {0, 1}) {
        EXPECT_TRUE(printer.find(QStringLiteral("Al One"), page)) << page;
        EXPECT_TRUE(printer.find(QStringLiteral("Bo Two"), page)) << page;
        EXPECT_EQ(textsAt(page, 32), (QStringList{"1", "0"})) << page;
    }
    EXPECT_EQ(printer.findAll(QStringLiteral("Al One * Ave: ")).size(), 2);  // every page of the leg
    EXPECT_TRUE(printer.find(QStringLiteral("66 darts"), 1));
}

TEST_F(ScoreSheetsTest, ALegOfExactlyAPageBreaksAfterItsLastRow) {
    KsmMatchPlay m(singlesSetup());
    KsmLegVisits leg;
    for (int i = 0; i < 20; ++i) leg.Left << 20, leg.Right << 20;
    leg.Left << 101;
    ASSERT_TRUE(m.PlayLeg(leg));
    printSheets(m.MatchId());
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_EQ(column(0, kLeftScore).size(), 21);
    EXPECT_TRUE(column(1, kLeftScore).isEmpty());
    // The darts line and the statistics block under the repeated header.
    const KsmDrawOp* darts = printer.find(QStringLiteral("63 darts"));
    ASSERT_TRUE(darts);
    EXPECT_EQ(printer.pageOf(QStringLiteral("63 darts")), 1);
    EXPECT_EQ(darts->rect.Top, kFirstRowTop);
    EXPECT_TRUE(printer.find(QStringLiteral("Al One"), 1));
    EXPECT_EQ(textsAt(1, 8).size(), 2);
    EXPECT_EQ(printer.findAll(QStringLiteral("Page 2 - ")).size(), 1);
}

TEST_F(ScoreSheetsTest, SinglesLinesWithTheLocalesDecimalSeparator) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    printSheets(m.MatchId);
    // Leg 1: Ann 501 in 14 darts with four tons, Bob 104 in four visits.
    EXPECT_EQ(textsAt(0, 8), (QStringList{"Ann Archer * Ave: 35,79 TotAve: 35,79 Tons: 4 Ton+: 0 Max: 0",
                                          "Bob Baker * Ave: 8,67 TotAve: 8,67 Tons: 0 Ton+: 0 Max: 0"}));
    const KsmDrawOp* line = printer.find(textsAt(0, 8).first(), 0);
    EXPECT_TRUE(line->font.Bold);
    EXPECT_EQ(line->align, kAlignCenter);
    EXPECT_EQ(line->rect.Top, 7016 - 300 - 780 - 10);  // the block's top, its first line at the middle
}

TEST_F(ScoreSheetsTest, PairsLinesInTheirOrderAndMissingData) {
    const KsmPlayedMatch m = PlayPairsMatch();
    printSheets(m.MatchId);
    QStringList names;
    for (const QString& line : textsAt(0, 8)) names << line.section(QStringLiteral(" * "), 0, 0);
    EXPECT_EQ(names, (QStringList{"Carl Cole", "Dave Dunn", "Eve Ellis", "Fay Ford", "Cole/Dunn", "Ellis/Ford"}));
    EXPECT_TRUE(textsAt(0, 8)[0].contains(QStringLiteral(" * Total stats Ave: ")));

    // A leg checked out in the first visit: only its thrower has darts.
    printer.clearPages();
    TSetupValues s = pairsSetup();
    s.FStartScore = 101;
    KsmMatchPlay quick(s);
    ASSERT_TRUE(quick.PlayWonLeg(true, 1));
    printSheets(quick.MatchId());
    const QStringList lines = textsAt(0, 8);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Gus Grey * Total stats Ave: 33.67 ")));
    EXPECT_EQ(lines.mid(1, 3), (QStringList{"DATA MISSING !", "DATA MISSING !", "DATA MISSING !"}));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Grey/Hunt * ")));
    EXPECT_EQ(lines[5], QStringLiteral("DATA MISSING !"));
}

TEST_F(ScoreSheetsTest, PairsLinesCountUpToTheirLeg) {
    // Both maximums in leg 2, one by each player of the left pair.
    KsmMatchPlay play(pairsSetup(3));
    ASSERT_TRUE(play.PlayWonLeg(true, 6));
    KsmLegVisits leg2{{180, 180, 141}, {26, 26}};
    if (!play.LeftOpens()) leg2.Right << 26;
    ASSERT_TRUE(play.PlayLeg(leg2));
    ASSERT_TRUE(play.MatchOver());
    printSheets(play.MatchId());

    const auto maxOf = [](const QString& line) { return line.section(QStringLiteral("Max: "), 1); };
    const auto tonPlusOf = [](const QString& line) { return line.section(QStringLiteral("Ton+: "), 1).section(' ', 0, 0); };
    struct Case {
        int page;
        QStringList maxs;     // Gus, Hal, Ian, Jo, Grey/Hunt, Ives/Judd
        QString gusTonPlus;
    };
    for (const Case& c : {Case{0, {"0", "0", "0", "0", "0", "0"}, "0"}, Case{1, {"1", "1", "0", "0", "2", "0"}, "1"}}) {
        const QStringList lines = textsAt(c.page, 8);
        ASSERT_EQ(lines.size(), 6) << "page " << c.page;
        QStringList maxs;
        for (const QString& line : lines) maxs << maxOf(line);
        EXPECT_EQ(maxs, c.maxs) << "page " << c.page;
        EXPECT_EQ(tonPlusOf(lines[0]), c.gusTonPlus) << "page " << c.page;
    }
    // Leg 1: Gus threw visits 1, 3 and 5 of 6 (five of 92, the checkout 41).
    EXPECT_TRUE(textsAt(0, 8)[0].startsWith(QStringLiteral("Gus Grey * Total stats Ave: 30.67 "))) << textsAt(0, 8)[0].toStdString();
}

} // namespace

TEST_F(ScoreSheetsTest, CountyLegLinesShowEachPlayersOwnFigures) {
    // The rows hold each side's running match figures; under a player's
    // name a leg's lines show his own legs only. Ken Kay 2 threw no ton in
    // game 2, where Ken Kay 1 threw four in game 1.
    const KsmPlayedMatch m = PlaySuperLeagueIndividualStats();
    printSheets(m.MatchId);
    ASSERT_EQ(printer.pages(), 3);
    const struct {
        int page;
        QString left;
    } cases[] = {
        {0, QStringLiteral("Ken Kay 1 * Ave: 33.40 TotAve: 33.40 Tons: 4 Ton+: 0 Max: 0")},
        {1, QStringLiteral("Ken Kay 2 * Ave: 18.56 TotAve: 18.56 Tons: 0 Ton+: 0 Max: 0")},
        {2, QStringLiteral("Ken Kay 3 * Ave: 8.67 TotAve: 8.67 Tons: 0 Ton+: 0 Max: 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(textsAt(c.page, 8).size(), 2);
        EXPECT_EQ(textsAt(c.page, 8).first(), c.left);
    }
    EXPECT_EQ(textsAt(2, 8).last(), QStringLiteral("Ed East 3 * Ave: 33.40 TotAve: 33.40 Tons: 4 Ton+: 0 Max: 0"));
}
