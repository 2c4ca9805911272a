// The draw's alphabetical player list on the test printer: letters and
// their page rule, the singles columns (group, board, time, session, byes)
// and the pairs list.
#include "DrawListPrintFixture.h"
#include "support/KsmLocaleScope.h"

#include <QRegularExpression>

namespace {

// Prints the alphabetical player list of seeded draws on a recording printer and checks texts,
// order, columns and page positions. Each test seeds players and draw rows, runs
// PrintDrawPlayerList with the tournament, its groups, places and sessions, and then reads the
// recorded operations back. A player is found by a label made of the four-digit entry number, last
// name and first name, and lineOf gathers the cells that share its top edge. Recorded pages stay
// on the printer until cleared, which matters when one test prints more than once.
class PlayerListPrint : public DrawListPrintTest {};

} // namespace

// Covers three cases: a bye with the next match already filled, a bye with no next match yet, and
// an ordinary first match. In a draw of 8, matches 0 to 3 are the first round, and the winners of
// 0 and 1 meet in match 4.
TEST_F(PlayerListPrint, ByeShowsNextMatchOrBye) {
    const int wales = team("Wales");
    const int t = tournament(0);
    const int ann = player("Smith", "Ann", wales, 7);
    const int bob = player("Jones", "Bob", wales, 12);
    const int cid = player("Brown", "Cid", wales, 3);
    const int dan = player("Black", "Dan", wales, 4);
    draw(t, 0, true, ann, 0, "5", "10:00");
    draw(t, 0, false, 999999, 0, "5", "10:00");
    draw(t, 1, true, 999999);
    draw(t, 1, false, bob);
    draw(t, 2, true, cid, 0, "3", "11:30");
    draw(t, 2, false, dan, 0, "3", "11:30");
    draw(t, 4, true, ann, 0, "9", "12:15");  // Ann's match after her bye

    TDartsReport report(&printer);
    report.PrintDrawPlayerList(t, 1, 8, 1);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    // Ann's line takes board 9 and 12:15 from match 4, not board 5 and 10:00 from the bye match
    // she does not play.
    EXPECT_EQ(lineOf("0007-Smith,Ann"), (QStringList{"0007-Smith,Ann", "Wales", "Group 1", "Board 9", "Time: 12:15"}));
    // Bob has no row in match 4, so BYE fills both the board and the time cell.
    EXPECT_EQ(lineOf("0012-Jones,Bob"), (QStringList{"0012-Jones,Bob", "Wales", "Group 1", "BYE", "BYE"}));
    EXPECT_EQ(lineOf("0003-Brown,Cid"), (QStringList{"0003-Brown,Cid", "Wales", "Group 1", "Board 3", "Time: 11:30"}));
    // One session: no session cell; the time at 138.8 mm.
    const KsmDrawOp* time = printer.find("Time: 11:30");
    const KsmDrawOp* name = printer.find("0003-Brown,Cid");
    // Comparing distances from the name column at 3.8 mm cancels the left margin. Each position is
    // converted to dots on its own, so the rounding matches the printed one.
    EXPECT_EQ(time->rect.Left - name->rect.Left, report.MmToDotsX(138.8) - report.MmToDotsX(3.8));
}

TEST_F(PlayerListPrint, SessionsSplitTheGroups) {
    const int t = tournament(0, 1);  // 16 players, 4 groups of 2 matches
    QList<int> ids;
    for (int m = 0; m < 8; ++m) {
        // Entry number m + 1 ties the label to the match: P4 prints as 0005 and sits in match 4.
        // With 2 matches to a group that is group 4 / 2 + 1 = 3, and with 2 groups to a session it
        // falls in session 2.
        const int p = player(QStringLiteral("P%1").arg(m), "X", 0, m + 1);
        draw(t, m, true, p, 0, "1", "10:00");
        draw(t, m, false, player(QStringLiteral("Q%1").arg(m), "Y"), 0, "1", "10:00");
    }
    TDartsReport report(&printer);
    report.PrintDrawPlayerList(t, 4, 16, 2);
    EXPECT_TRUE(lineOf("0001-P0,X").contains("Session 1"));
    EXPECT_TRUE(lineOf("0003-P2,X").contains("Group 2"));
    EXPECT_TRUE(lineOf("0003-P2,X").contains("Session 1"));
    EXPECT_TRUE(lineOf("0005-P4,X").contains("Group 3"));
    EXPECT_TRUE(lineOf("0005-P4,X").contains("Session 2"));
    EXPECT_TRUE(lineOf("0008-P7,X").contains("Session 2"));
}

// The entry numbers run against the expected order of Allen and adams, so sorting by number would
// fail. A case-sensitive sort would put adams behind Cole and break the order too.
TEST_F(PlayerListPrint, NamesSortWithoutCaseUnderOneLetter) {
    const int t = tournament(0);
    draw(t, 0, true, player("Allen", "Al", 0, 1));
    draw(t, 0, false, player("adams", "ed", 0, 2));
    draw(t, 1, true, player("Baker", "Bo", 0, 3));
    draw(t, 1, false, player("Cole", "Cy", 0, 4));
    TDartsReport report(&printer);
    report.PrintDrawPlayerList(t, 1, 8, 1);
    const QStringList texts = printer.texts(0);
    // Both spellings share one heading; a second "A" would mean that the lower-case name had
    // opened a group of its own.
    EXPECT_EQ(texts.count("A"), 1);
    const int a = texts.indexOf("A");
    const int adams = texts.indexOf("0002-adams,ed");
    const int allen = texts.indexOf("0001-Allen,Al");
    const int b = texts.indexOf("B");
    const int baker = texts.indexOf("0003-Baker,Bo");
    EXPECT_TRUE(a < adams && adams < allen && allen < b && b < baker) << texts.join("|").toStdString();
    EXPECT_EQ(printer.find("A")->font.PointSize, 15);
    EXPECT_TRUE(printer.find("A")->font.Bold);
}

// Under a German or English reader's locale Çelik stands under C, Ødegaard
// and Öztürk under O beside Oberg (one O group), all before Weiß, as the
// reader looks for them.
TEST_F(PlayerListPrint, NamesSortAndGroupInTheUsersLanguage) {
    const int t = tournament(0);
    draw(t, 0, true, player(QStringLiteral("Weiß"), QStringLiteral("Jürgen"), 0, 1));
    draw(t, 0, false, player(QStringLiteral("Çelik"), "Mehmet", 0, 2));
    draw(t, 1, true, player(QStringLiteral("Öztürk"), QStringLiteral("Ayşe"), 0, 3));
    draw(t, 1, false, player("Cole", "Cy", 0, 4));
    draw(t, 2, true, player(QStringLiteral("Ødegaard"), "Ola", 0, 5));
    draw(t, 2, false, player("Oberg", "Max", 0, 6));
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        // The locale must be in place before the report sorts the names, and it covers one pass of
        // the loop.
        const KsmLocaleScope scope(locale);
        // Without this, page 0 would still be the one printed under the previous locale.
        printer.clearPages();
        TDartsReport report(&printer);
        report.PrintDrawPlayerList(t, 1, 8, 1);
        // Keeps the headings, a single capital letter, and the player labels, four digits and a
        // dash. Cells such as group and board drop out, so the whole order can be compared at
        // once.
        static const QRegularExpression listed(QStringLiteral("^(\\p{Lu}|\\d{4}-.*)$"));
        QStringList texts;
        for (const QString& text : printer.texts(0))
            if (listed.match(text).hasMatch()) texts << text;
        EXPECT_EQ(texts, (QStringList{"C", QStringLiteral("0002-Çelik,Mehmet"), "0004-Cole,Cy", "O", "0006-Oberg,Max",
                                      QStringLiteral("0005-Ødegaard,Ola"), QStringLiteral("0003-Öztürk,Ayşe"), "W",
                                      QStringLiteral("0001-Weiß,Jürgen")}))
            << locale.name().toStdString();
    }
}

TEST_F(PlayerListPrint, NewLetterNearThePageFootStartsAPageThatRepeatsIt) {
    const int t = tournament(0, 4);  // 128 places
    // Enough "A" names to fill the first page, then one "B".
    int m = 0;
    for (int i = 0; i < 75; ++i) {
        // Two players fill each match, the even one in the true position: m = 5 lands in match 2,
        // position false. The zero-padded names A00 to A74 keep alphabetical and numeric order the
        // same.
        draw(t, m / 2, m % 2 == 0, player(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), "X", 0, i));
        ++m;
    }
    draw(t, m / 2, m % 2 == 0, player("Bz", "Y", 0, 99));
    TDartsReport report(&printer);
    report.PrintDrawPlayerList(t, 1, 128, 1);
    ASSERT_GE(printer.pages(), 2);
    // Every line of a page ends above the content bottom.
    for (int p = 0; p < printer.pages(); ++p)
        for (const KsmDrawOp* op : printer.ops(p, KsmDrawOp::Text)) {
            // Entry numbers here stay below 100, so the padded player labels start with 00 while
            // the letter headings do not.
            if (!op->text.startsWith("00")) continue;
            EXPECT_LT(op->rect.Bottom, report.FContentBottom) << op->text.toStdString();
        }
    // The second page starts with the letter again, 2 mm above the content top.
    const QStringList second = printer.texts(1);
    // Either letter may open the second page, since that depends on how many lines fit on the
    // first.
    const int firstLetter = second.indexOf(QRegularExpression("^[AB]$"));
    ASSERT_GE(firstLetter, 0);
    const KsmDrawOp* letter = printer.find(second.at(firstLetter), 1);
    EXPECT_EQ(letter->rect.Top, report.FContentTop - report.FOffsetY - report.MmToDotsY(2));
    // The heading "B" and the first B line are on the same page.
    EXPECT_EQ(printer.pageOf("B"), printer.pageOf("0099-Bz,Y"));
}

TEST_F(PlayerListPrint, PairsListBothPlayersWithoutGroupColumns) {
    const int wales = team("Wales");
    const int eng = team("England");
    const int t = tournament(1);
    // In a pairs draw the row's player id is the id of the Pairs record, and the report has to
    // reach both players through it.
    const int p1 = pair(player("Young", "Yan", wales, 1), player("Cole", "Cy", eng, 2), "Y/C");
    const int p2 = pair(player("Moss", "Mo", wales, 3), player("Hill", "Hu", eng, 4), "M/H");
    draw(t, 0, true, p1, 0, "4", "10:00");
    draw(t, 0, false, p2, 0, "4", "10:00");
    TDartsReport report(&printer);
    report.PrintDrawPlayerList(t, 1, 8, 2);
    // Two sessions, a board and a time are all given, yet the full line holds only name and
    // country.
    EXPECT_EQ(lineOf("0002-Cole,Cy"), (QStringList{"0002-Cole,Cy", "England"}));
    EXPECT_EQ(lineOf("0001-Young,Yan"), (QStringList{"0001-Young,Yan", "Wales"}));
    const QStringList texts = printer.texts(0);
    // Partners are sorted apart by last name: Cole and Young form one pair, but Hill and Moss from
    // the other stand between them.
    EXPECT_LT(texts.indexOf("0002-Cole,Cy"), texts.indexOf("0004-Hill,Hu"));
    EXPECT_LT(texts.indexOf("0004-Hill,Hu"), texts.indexOf("0003-Moss,Mo"));
    EXPECT_LT(texts.indexOf("0003-Moss,Mo"), texts.indexOf("0001-Young,Yan"));
}

TEST_F(PlayerListPrint, NoJobForAnEmptyDrawOrAnUnknownType) {
    const int empty = tournament(0);
    const int teams = tournament(2);
    // This draw has a real player in it, so only its match type can keep it from printing.
    draw(teams, 0, true, player("A", "B"));
    TDartsReport report(&printer);
    report.PrintDrawPlayerList(empty, 1, 8, 1);
    report.PrintDrawPlayerList(teams, 1, 8, 1);
    // Returning early is not enough if a job was already begun: no document may be started, or the
    // printer would put out an empty one.
    EXPECT_EQ(printer.documents(), 0);
    EXPECT_EQ(printer.state(), KsmRecordingDevice::NoJob);
}
