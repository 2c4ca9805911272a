// Team-match sheets on a recording A4 printer at 600 dpi with 150 dots
// unprintable on every side.

#include "data/base/drtUtils_Dates.h"
#include "data/objects/drtObjects_Counties.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "support/KsmPrintedTexts.h"
#include "support/TestEnv.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

class TeamSheets : public KsmTestBase {
protected:
    // Has to stay ahead of the report, which holds its address and must be destroyed first.
    KsmRecordingDevice printer;
    TDartsReport report{&printer};

    // Matches the whole text, case included, and keeps the drawing order. The pointers belong to
    // the recorded page and end with clearPages.
    QList<const KsmDrawOp*> textsOn(int page, const QString& text) const {
        QList<const KsmDrawOp*> out;
        for (const KsmDrawOp& op : printer.page(page).ops)
            if ((op.kind == KsmDrawOp::Text || op.kind == KsmDrawOp::WrappedText) && op.text == text) out << &op;
        return out;
    }
    // The texts drawn right after each "RUNNING SCORE" of a page, up to "Sets".
    QList<QStringList> runningScores(int page) const {
        // Collects one list per heading, with the closing "Sets" included. If "Sets" never came,
        // the list would run on to the end of the page, and the comparison in the test would show
        // the surplus texts.
        QList<QStringList> out;
        const QStringList t = printer.texts(page);
        for (int i = 0; i < t.size(); ++i) {
            if (t[i] != QLatin1String("RUNNING SCORE")) continue;
            QStringList cols;
            for (int k = i + 1; k < t.size(); ++k) {
                cols << t[k];
                if (t[k] == QLatin1String("Sets")) break;
            }
            out << cols;
        }
        return out;
    }
};

// The order-of-play names are lower case, a1 to a16 and b1 to b16, so they cannot be taken for the
// players A1 to A4 in an exact lookup.
TFourTeam FourTeam() {
    TFourTeam t;
    t.Team1 = QStringLiteral("Alpha");
    t.Team2 = QStringLiteral("Beta");
    for (int i = 0; i < 4; ++i) {
        t.Players1[i] = QStringLiteral("A%1").arg(i + 1);
        t.Players2[i] = QStringLiteral("B%1").arg(i + 1);
    }
    // Sixteen names for seventeen legs: the last leg is the tie-break, which has no players
    // assigned in advance.
    for (int k = 0; k < 16; ++k) {
        t.Order1[k] = QStringLiteral("a%1").arg(k + 1);
        t.Order2[k] = QStringLiteral("b%1").arg(k + 1);
    }
    return t;
}

// The sheets of one command (both sides of a match, a nations cup's
// sheets) go out as one job: their pages are numbered on, not each "Page 1".
TEST_F(TeamSheets, SheetsOfOneJobAreNumberedOn) {
    TSixTeam six;
    six.Team1 = QStringLiteral("England");
    six.Team2 = QStringLiteral("Wales");
    // Wrapped as functions so that both kinds of sheet pass through the same checks. The captures
    // are references, so report and six have to outlive the array.
    const std::function<void()> prints[] = {
        [&] { report.PrintFourTeamSheet(FourTeam(), QStringLiteral("7"), 1); },
        [&] { report.PrintSixTeamSheet(six, 0, QStringLiteral("7"), 1); },
    };
    for (const auto& print : prints) {
        printer.clearPages();
        // The page counter lives in the report and runs on from print to print; clearing the
        // recorder does not touch it. Without this reset the second kind of sheet would not start
        // at page 1.
        report.FPageNo = 1;
        print();
        print();
        ASSERT_EQ(printer.pages(), 2);
        // The filtered list has to equal a list of one element, so a missing page line fails as
        // much as a doubled one.
        for (int page = 0; page < 2; ++page)
            EXPECT_EQ(printer.texts(page).filter(QRegularExpression(QStringLiteral("^Page \\d+ - "))),
                      QStringList{QStringLiteral("Page %1 - ").arg(page + 1) +
                                  DayNameDateText(CurrentDateTime().date())})
                << page;
    }
}

TEST_F(TeamSheets, FourTeamSheetMarksStartBoxesByXSide) {
    for (int xside : {1, 2, 0}) {
        SCOPED_TRACE(xside);
        printer.clearPages();
        report.PrintFourTeamSheet(FourTeam(), QStringLiteral("7"), xside);
        ASSERT_EQ(printer.pages(), 1);
        // The height of one table row. The leg numbers below are worked out from it.
        const int d = report.MmToDotsY(7);
        const KsmDrawOp* leg17 = printer.find("17", 0);
        ASSERT_TRUE(leg17);
        // Leg 17 stands 16 rows below leg 1, so this is the top of the first row.
        const int T = leg17->rect.Top - 16 * d;
        // The middle of the printable width divides the two teams' halves of the sheet.
        const int M = (report.FPhysWidth - 2 * report.FOffsetX) / 2;
        const auto xs = textsOn(0, "X");
        // Side 0 means that no side has been chosen, so no start box is marked.
        if (xside == 0) {
            EXPECT_TRUE(xs.isEmpty());
            continue;
        }
        ASSERT_EQ(xs.size(), 16);
        for (const KsmDrawOp* x : xs) {
            // Whole-number division turns a position into its leg: an X at T + 2 * d belongs to
            // leg 3, and one a few dots lower in the same row does too.
            const int leg = (x->rect.Top - T) / d + 1;
            ASSERT_GE(leg, 1);
            ASSERT_LE(leg, 16);  // never the tie-break leg
            const bool firstTeam = x->rect.Left < M;
            // With side 1 the first team starts the odd legs, with side 2 the even ones. For leg 4
            // and side 2 both comparisons on the right are false, hence equal, and the mark has to
            // be on the first team's half.
            EXPECT_EQ(firstTeam, (leg % 2 == 1) == (xside == 1)) << "leg " << leg;
            EXPECT_EQ(x->font.PointSize, 14);
        }
    }
    // Each round clears the recorder, so from here on the checks look at the last sheet printed,
    // the one with side 0.
    EXPECT_TRUE(printer.find("ALPHA vs BETA", 0));
    EXPECT_TRUE(printer.find("Board: 7", 0));
    EXPECT_TRUE(printer.find("1. A1\n2. A2\n3. A3\n4. A4", 0));
    EXPECT_TRUE(printer.find("Order of play", 0));
    EXPECT_TRUE(printer.find("The 17th and final leg must be started under the match Tie-Breaker Rule", 0));
    EXPECT_TRUE(printer.find("Team manager Alpha", 0));
    // The return note stays above the page footer's box.
    const KsmDrawOp* note = printer.find(
        "THIS MATCH SHEET MUST BE RETURNED IMMEDIATELY TO THE CONTROL DESK BY THE BOARD OFFICIAL", 0);
    ASSERT_TRUE(note);
    // The limit lies 100 dots and a further 5 mm above the bottom of the page.
    EXPECT_LE(note->rect.Bottom, report.FPageHeight - 100 - report.MmToDotsY(5));
    EXPECT_TRUE(printer.find("b16", 0));
    // 17 START cells a side and the two boxes under row 17 are silver.
    EXPECT_EQ(printer.ops(0, KsmDrawOp::Fill).size(), 2 * 17 + 2);
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Ended);
}

TEST_F(TeamSheets, NationsCupSheetSizeByPlayerType) {
    struct Case {
        int playerType, players, rows;
    };
    // The number of rows is the square of the number of players: type 1 has 3 players and 9 rows,
    // type 0 has 5 players and 25 rows.
    for (const Case& c : {Case{1, 3, 9}, Case{0, 5, 25}}) {
        SCOPED_TRACE(c.playerType);
        printer.clearPages();
        TSixTeam t;
        t.Team1 = QStringLiteral("Wales");
        t.Team2 = QStringLiteral("Scotland");
        // Both teams get the same names, so the line-up text has to be found twice, once for each
        // team.
        for (int i = 0; i < 5; ++i) t.Players1[i] = t.Players2[i] = QStringLiteral("P%1").arg(i + 1);
        // All 25 places are filled even for the small sheet, so it has to stop at row 9 by its
        // player type and not because the names run out.
        for (int k = 0; k < 25; ++k) t.Order1[k] = t.Order2[k] = QStringLiteral("m%1").arg(k + 1);
        report.PrintSixTeamSheet(t, c.playerType, QStringLiteral("2"), 1);
        ASSERT_EQ(printer.pages(), 1);
        QString lineup;
        // Each line ends with a line break, the last one too. As the lookup compares whole texts,
        // a fourth player on the small sheet would make it fail.
        for (int p = 1; p <= c.players; ++p) lineup += QStringLiteral("%1. P%1\n").arg(p);
        EXPECT_EQ(textsOn(0, lineup).size(), 2);
        EXPECT_TRUE(printer.find(QString::number(c.rows), 0));
        EXPECT_FALSE(printer.find(QString::number(c.rows + 1), 0));
        EXPECT_TRUE(printer.find(QStringLiteral("m%1").arg(c.rows), 0));
        // Every row has one start mark, the last one included, as this sheet has no tie-break leg.
        EXPECT_EQ(textsOn(0, "X").size(), c.rows);
        EXPECT_FALSE(printer.find("Order of play", 0));
        EXPECT_TRUE(printer.findAll("Tie-Breaker").isEmpty());
        EXPECT_TRUE(printer.find("Team manager Scotland", 0));
    }
}

TCountySide Side(const QString& name, int players) {
    // From "Kent" this makes the name "Kent County", the short form "Ken" and players from "Kent
    // Player 1" upwards. Zero players leave the list empty.
    TCountySide s{name + QStringLiteral(" County"), name.left(3), {}};
    for (int i = 1; i <= players; ++i) s.Players << QStringLiteral("%1 Player %2").arg(name).arg(i);
    return s;
}

TEST_F(TeamSheets, CountySheetsOfTwelveArTwoPagesWithTwoRunningScores) {
    report.PrintBlankCountySheets(Side("Kent", 12), Side("Essex", 12));
    ASSERT_EQ(printer.pages(), 2);
    for (int p : {0, 1}) {
        EXPECT_EQ(printer.page(p).metrics.Orientation, kLandscape);
        EXPECT_EQ(textsOn(p, "PLAYER").size(), 12);  // six games, two halves each
    }
    // Games are numbered on across the pages, six to a page. Each list is expected twice because
    // both halves of the sheet carry their own running score.
    const QStringList first{"1", "2", "3", "4", "5", "6", "Sets"};
    const QStringList second{"7", "8", "9", "10", "11", "12", "Sets"};
    EXPECT_EQ(runningScores(0), (QList<QStringList>{first, first}));
    EXPECT_EQ(runningScores(1), (QList<QStringList>{second, second}));
    // The orientation is back as it was.
    EXPECT_EQ(printer.orientation(), kPortrait);
    // The report keeps its own copy of the orientation, which has to go back together with the
    // printer's, or the next sheet would be laid out for the wrong one.
    EXPECT_EQ(report.FOrientation, kPortrait);
}

TEST_F(TeamSheets, CountySideOfFiveIsOnePageWithMarksAndUpperCaseNames) {
    TCountySide home = Side("Kent", 5);
    // Three words, to show that each part of a name goes on its own line in capitals.
    home.Players[0] = QStringLiteral("John Paul Smith");
    report.PrintBlankCountySheets(home, Side("Essex", 5));
    ASSERT_EQ(printer.pages(), 1);
    // The columns follow the number of players: five games give five numbers before "Sets", with
    // no empty sixth column.
    EXPECT_EQ(runningScores(0), (QList<QStringList>{{"1", "2", "3", "4", "5", "Sets"}, {"1", "2", "3", "4", "5", "Sets"}}));
    const KsmDrawOp* name = printer.find("JOHN\nPAUL\nSMITH", 0);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->kind, KsmDrawOp::WrappedText);
    EXPECT_TRUE(printer.find("KEN", 0));
    // Red marks: the AVE mark on each half and one throw-first mark a game.
    const auto marks = printer.ops(0, KsmDrawOp::Ellipse);
    // Each game has two AVE marks, one per half, and one throw-first mark: 5 x 3 = 15.
    ASSERT_EQ(marks.size(), 5 * 3);
    for (const KsmDrawOp* m : marks) EXPECT_EQ(m->fill, QColor(255, 0, 0));
    // Game 1: the away half throws first (its mark right of the middle).
    const int mid = (report.FPhysWidth - 2 * report.FOffsetX) / 2;
    // The marks are listed in drawing order, so index 1 is among the three marks of game 1.
    EXPECT_GE(marks[1]->rect.Left, mid);
    EXPECT_EQ(printer.orientation(), kPortrait);
}

TEST_F(TeamSheets, CountyFromLoadedSidesAndLineups) {
    // The sides and their players are held by unique_ptr and start out empty, so the test has to
    // create each object before filling it.
    TKsmCounties counties;
    counties.FSide1 = std::make_unique<TKsmTeamData>();
    counties.FSide2 = std::make_unique<TKsmTeamData>();
    // Numbers the side: 0 for Kent, then 1 for Essex. It goes into the player names, giving P00
    // and P01 for home, P10 and P11 for away.
    int n = 0;
    for (TKsmTeamData* side : {counties.FSide1.get(), counties.FSide2.get()}) {
        side->FTeam.FDisplayName = n ? QStringLiteral("Essex") : QStringLiteral("Kent");
        // Has to agree with the number of players created below, since the remaining places hold
        // no object.
        side->FCount = 2;
        for (int i = 0; i < 2; ++i) {
            side->FPlayers[i] = std::make_unique<TKsmPlayer>();
            side->FPlayers[i]->FName = QStringLiteral("P%1%2").arg(n).arg(i);
        }
        ++n;
    }
    report.PrintCountyLineups(counties);
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_EQ(printer.page(0).metrics.Orientation, kLandscape);
    // One text block per side: the team's name, an empty line, then one player to a line.
    const KsmDrawOp* home = printer.find("Kent\n\nP00\nP01", 0);
    const KsmDrawOp* away = printer.find("Essex\n\nP10\nP11", 0);
    ASSERT_TRUE(home && away);
    EXPECT_EQ(home->font.PointSize, 36);
    EXPECT_TRUE(home->font.Bold);
    EXPECT_TRUE(away->font.Bold);
    EXPECT_GT(away->rect.Left, home->rect.Left);
    EXPECT_EQ(printer.orientation(), kLandscape);  // the line-ups leave the printer landscape

    printer.clearPages();
    // The same loaded data goes through the other county print. "P10" is a single word already in
    // capitals, so it appears unchanged there.
    report.PrintBlankCountySheets(counties);
    EXPECT_TRUE(printer.find("P10", 0));
}

// Long team and player names keep to their own strips and cells on every
// sheet of a team match and of a county fixture: smaller, wrapped within
// their own half or cut at their end, never over another text and never cut
// off by the edges of their box.
TEST_F(TeamSheets, LongNamesKeepToTheirOwnPlaces) {
    const QString club1 = QStringLiteral("Brontë-Smythe-Åle & Partners Darts Club");
    const QString club2 = QStringLiteral("The Old Königsberg Arms & Ye Olde Pewter");
    const QString player1 = QStringLiteral("Maximilian Schwarzenegger-Habsburg");
    const QString player2 = QStringLiteral("François-Xavier Lindqvist");
    // Looks for a distinctive part of each name and ignores case, because names may be wrapped,
    // shortened or printed in capitals.
    const auto isName = [](const QString& text) {
        for (const char* part : {"Schwarzenegger", "Lindqvist", "Brontë", "Königsberg"})
            if (text.contains(QString::fromUtf8(part), Qt::CaseInsensitive)) return true;
        return false;
    };
    // Examines every page of the sheet just printed. The ASSERT leaves only this lambda, so the
    // sheets after it are still printed and checked.
    const auto expectInPlace = [&](const char* sheet) {
        ASSERT_GE(printer.pages(), 1) << sheet;
        for (int page = 0; page < printer.pages(); ++page) {
            const QStringList wrong = TextsOutOfPlace(printer, page, isName);
            EXPECT_TRUE(wrong.isEmpty()) << sheet << ", page " << page << ":\n"
                                         << wrong.join(QLatin1Char('\n')).toStdString();
        }
    };

    // Both clubs, every player and every name of the order of play long.
    const auto longNamed = [&](auto team) {
        // Works on a copy and is generic, so it serves both team types. The fill calls cover every
        // place of the arrays, however many the type has.
        team.Team1 = club1;
        team.Team2 = club2;
        team.Players1.fill(player1);
        team.Players2.fill(player2);
        team.Order1.fill(player1);
        team.Order2.fill(player2);
        return team;
    };
    report.PrintFourTeamSheet(longNamed(TFourTeam()), QStringLiteral("7"), 1);
    expectInPlace("team of four");
    // Cleared before each sheet, so that a reported page number belongs to the sheet named in the
    // message.
    printer.clearPages();
    report.PrintSixTeamSheet(longNamed(TSixTeam()), 0, QStringLiteral("7"), 1);
    expectInPlace("nations cup");

    // Built by hand because Side would derive short names. The two long player names alternate, so
    // each meets the other above, below and across.
    const TCountySide home{club1, QStringLiteral("BSA"), {player1, player2, player1}};
    const TCountySide away{club2, QStringLiteral("OKA"), {player2, player1, player2}};
    printer.clearPages();
    report.PrintCountyLineups(home, away);
    expectInPlace("line-ups");
    printer.clearPages();
    report.PrintBlankCountySheets(home, away);
    expectInPlace("county sheets");
}

TEST_F(TeamSheets, CountySideWithoutPlayersPrintsHeaderAndFooterOnly) {
    // Default sides have neither names nor players. The document still has to open one page and
    // end properly, without a single game on it.
    report.PrintBlankCountySheets(TCountySide(), TCountySide());
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_FALSE(printer.find("PLAYER", 0));
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Ended);
}

} // namespace
