// The TOTAL STATS page of team and nations matches, the team lines of a
// leg, the resume print and a match without legs.
#include "ScoreSheetsFixture.h"

#include "reports/reports.h"

namespace {

// The texts of the TOTAL STATS table rows that start with a name, each
// joined with its figures: "Leo Lamb 1 | 37.12 | 4 | 2 | ...".
QStringList tableRows(const KsmRecordingDevice& printer, int page, const QStringList& names) {
    // The lookup relies on the order in which the page's texts were recorded: a row's figures must
    // directly follow its name.
    const QStringList texts = printer.texts(page);
    QStringList rows;
    for (const QString& name : names) {
        // Takes the first text equal to the whole name, so "Leo Lamb 1" is not found inside a
        // longer text.
        const qsizetype i = texts.indexOf(name);
        // Seven texts make a row: the name and its six figures, Ave, LP, LW, Tons, Ton+ and 180. A
        // name that is not there gives a "missing" row, which keeps the result parallel to the
        // names asked for.
        rows << (i < 0 ? QStringLiteral("missing ") + name : texts.mid(i, 7).join(QStringLiteral(" | ")));
    }
    return rows;
}

TEST_F(ScoreSheetsTest, ATeamMatchEndsWithItsTotalStatsPage) {
    const KsmPlayedMatch m = PlayTeamOfFourMatch();
    printSheets(m.MatchId);
    // Seventeen leg pages and the totals page. Page indexes start at 0, so the totals are at index
    // 17 while their printed number is 18.
    ASSERT_EQ(printer.pages(), 18);
    EXPECT_EQ(printer.pageOf(QStringLiteral("TOTAL STATS")), 17);
    EXPECT_TRUE(printer.find(QStringLiteral("9-8"), 17));
    EXPECT_EQ(printer.findAll(QStringLiteral("Page 18 - ")).size(), 1);
    // Leg 5 (page 5) names its players by the play order: the second Lion
    // against the second Tiger.
    EXPECT_TRUE(printer.find(QStringLiteral("Leo Lamb 2"), 4));
    EXPECT_TRUE(printer.find(QStringLiteral("Tom Tate 2"), 4));
    EXPECT_TRUE(printer.find(QStringLiteral("Lions"), 4));

    // Leg 1: the two players' lines. Leg 17: both teams first, then the
    // deciding players by their places in the teams.
    QStringList first;
    // Keeps what stands before the first " * ", the name, and drops the figures.
    for (const QString& line : textsAt(0, 8)) first << line.section(QStringLiteral(" * "), 0, 0);
    EXPECT_EQ(first, (QStringList{"Leo Lamb 1", "Tom Tate 2"}));
    const QStringList last = textsAt(16, 8);
    // Stops the test here if the count differs, since the checks below index four lines.
    ASSERT_EQ(last.size(), 4);
    EXPECT_TRUE(last[0].startsWith(QStringLiteral("Lions * Total stats Ave: "))) << last[0].toStdString();
    EXPECT_TRUE(last[1].startsWith(QStringLiteral("Tigers * "))) << last[1].toStdString();
    EXPECT_TRUE(last[2].startsWith(QStringLiteral("Leo Lamb 3 * "))) << last[2].toStdString();
    EXPECT_TRUE(last[3].startsWith(QStringLiteral("Tom Tate 4 * "))) << last[3].toStdString();
    // The team's line counts the whole match, 9 legs won of 17, not just the deciding leg.
    EXPECT_TRUE(last[0].endsWith(QStringLiteral(" - Legs Played: 17 Won: 9"))) << last[0].toStdString();
}

TEST_F(ScoreSheetsTest, OnlyPlayerIsBoldInTheHeadingRow) {
    const KsmPlayedMatch m = PlayTeamOfFourMatch();
    TDartsReport report(&printer);
    // Prints the totals alone, without the leg pages, so the table is on page index 0.
    report.PrintMatchTotals(m.MatchId);
    ASSERT_EQ(printer.pages(), 1);
    const KsmDrawOp* player = printer.find(QStringLiteral("Player"));
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->font.Bold);
    for (const char* heading : {"Ave", "LP", "LW", "Tons", "Ton+", "180"}) {
        const KsmDrawOp* op = printer.find(QString::fromLatin1(heading));
        ASSERT_TRUE(op) << heading;
        EXPECT_FALSE(op->font.Bold) << heading;
        EXPECT_EQ(op->align, kAlignRight) << heading;
    }
    // The name column's heading is checked for its count as well, because the find above looks at
    // one heading only.
    EXPECT_EQ(printer.findAll(QStringLiteral("Player")).size(), 2);  // a heading above each team
    EXPECT_FALSE(printer.find(QStringLiteral("Leo Lamb 1"))->font.Bold);
    // Eight players, both teams.
    EXPECT_FALSE(tableRows(printer, 0, {"Leo Lamb 4", "Tom Tate 4", "Lions", "Tigers"}).join(QString()).contains(
        QStringLiteral("missing")));
}

TEST_F(ScoreSheetsTest, APlayerWithoutDartsAveragesZero) {
    // A team match stopped after its first leg: the other players threw nothing.
    TSetupValues s = singlesSetup();
    // Turns the singles setup into a team match; the sides set below are then team entries instead
    // of single players.
    s.FMatchType = mtTeam;
    s.FGameType = gtTeam;
    s.FBestOfLegs = 17;
    QList<int> lions, tigers;
    for (int i = 1; i <= 4; ++i) {
        lions << ksmtest::AddPlayer(QStringLiteral("Lee"), QStringLiteral("Lion %1").arg(i));
        tigers << ksmtest::AddPlayer(QStringLiteral("Ty"), QStringLiteral("Tiger %1").arg(i));
    }
    // The entry takes the player ids in list order, so the first of each list is the team's first
    // player.
    s.FSide1Id = ksmtest::AddTeamEntry(QStringLiteral("Lions"), lions);
    s.FSide2Id = ksmtest::AddTeamEntry(QStringLiteral("Tigers"), tigers);
    KsmMatchPlay m(s);
    // The left side wins the one leg in three visits: 501 points in 9 darts average 55.67, the
    // figure expected for Lee Lion 1, with one leg played and one won.
    ASSERT_TRUE(m.PlayWonLeg(true, 3));
    TDartsReport report(&printer);
    report.PrintMatchTotals(m.MatchId());
    const QStringList rows = tableRows(printer, 0, {"Lee Lion 1", "Lee Lion 2"});
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Lee Lion 1 | 55.67 | 1 | 1"))) << rows[0].toStdString();
    // With no darts thrown there is nothing to divide by, and the row must still be printed, with
    // an average of 0.00 and five zero counts.
    EXPECT_EQ(rows[1], QStringLiteral("Lee Lion 2 | 0.00 | 0 | 0 | 0 | 0 | 0"));
    // The page gives the score reached so far, also for a match that is not over.
    EXPECT_TRUE(printer.find(QStringLiteral("1-0")));
}

TEST_F(ScoreSheetsTest, NationsTotalsListThePlayersOfTheirTeamSize) {
    for (bool women : {true, false}) {
        // Recorded pages add up over the passes, so without this the second pass would not find
        // exactly one page.
        printer.clearPages();
        const KsmPlayedMatch m = PlaySixNationsMatch(women);
        TDartsReport report(&printer);
        report.PrintMatchTotals(m.MatchId);
        ASSERT_EQ(printer.pages(), 1);
        const QString who = women ? QStringLiteral("Woman") : QStringLiteral("Man");
        const int perSide = women ? 3 : 5;
        // Runs to 5 for the women too, so that their places 4 and 5 are checked to be absent: a
        // name must be found exactly when its number is within the team size.
        for (int n = 1; n <= 5; ++n)
            for (const char* nation : {"Eng", "Wal"}) {
                const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(nation), who).arg(n);
                EXPECT_EQ(printer.find(name) != nullptr, n <= perSide) << name.toStdString();
            }
        EXPECT_TRUE(printer.find(women ? QStringLiteral("6-3") : QStringLiteral("17-8")));
        EXPECT_TRUE(printer.find(QStringLiteral("England")));
        EXPECT_TRUE(printer.find(QStringLiteral("Wales")));
    }
}

TEST_F(ScoreSheetsTest, NationsLegsNameTheirPlayersAndLines) {
    const KsmPlayedMatch m = PlaySixNationsMatch(true);
    printSheets(m.MatchId);
    // Nine leg pages and the totals page, which is therefore at index 9.
    ASSERT_EQ(printer.pages(), 10);  // a team match type: the TOTAL STATS page follows
    EXPECT_EQ(printer.pageOf(QStringLiteral("TOTAL STATS")), 9);
    EXPECT_TRUE(printer.find(QStringLiteral("6-3"), 9));
    const QStringList lines = textsAt(0, 8);
    // A leg of this match has one line for each of its two players and none for the teams, unlike
    // the deciding leg of a team of four.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" * Total stats Ave: ")));
    // The prefix ends before the player's number, so the check holds whichever player of the
    // nation throws the first leg.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Eng Woman ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Wal Woman ")));
}

TEST_F(ScoreSheetsTest, AMatchWithoutLegsPrintsNothing) {
    // No match is stored under this id. The call must return false and show one message, and it
    // must do so before a document is begun, so that no empty job reaches the printer.
    EXPECT_FALSE(PrintMatchSheets(424242, QStringLiteral("T"), QString(), mslScoreSheets, printer));
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Match not found in database !")});
    EXPECT_EQ(printer.documents(), 0);
    EXPECT_EQ(printer.pages(), 0);
}

TEST_F(ScoreSheetsTest, TheResumePrintsOnePageUnderTheMatchTitle) {
    const KsmPlayedMatch m = PlayTeamOfFourMatch();
    // The title comes from the caller and not from the stored match, whose own teams are Lions and
    // Tigers.
    PrintMatchResume(m.MatchId, QStringLiteral("Team A vs Team B"), printer);
    EXPECT_EQ(printer.documents(), 1);
    ASSERT_EQ(printer.pages(), 1);
    // The job title is the match title without its spaces and without the "vs" between the sides.
    EXPECT_EQ(printer.jobTitle(), QStringLiteral("TeamATeamB"));
    EXPECT_TRUE(printer.find(QStringLiteral("Team A vs Team B")));
    EXPECT_TRUE(printer.find(QStringLiteral("TOTAL STATS")));
    EXPECT_EQ(printer.findAll(QStringLiteral("Kestrum v.2.7 - ")).size(), 1);
    // Ampersand, slash and backslash are dropped along with the spaces, leaving just the letters.
    EXPECT_EQ(MatchResumeJobTitle(QStringLiteral("A & B / C\\D")), QStringLiteral("ABCD"));
}

} // namespace
