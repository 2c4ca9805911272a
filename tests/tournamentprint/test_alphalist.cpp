// The alphabetical list of a draw's people sent to Excel, and the two
// sheets of a four-player team match.

#include "PrintFixture.h"
#include "tournamentwindow/TournamentRows.h"

#include "tournament/lists/DrawPrint_Rules.h"
#include "tournament/knockout/ui/DrawSheet_Dialogs.h"
#include "tournament/ui/drtDraw_Print.h"
#include "support/KsmDialogScript.h"
#include "support/KsmLocaleScope.h"
#include "support/KsmSeeds.h"

#include <QAction>
#include <QRadioButton>
#include <QToolButton>

// Plants players, teams and draw rows in a database, opens the tournament in a TfrmDraw window and
// drives a print command as a user would, by menu or by a click on a match box. What the command
// hands on is recorded in plans, and the tests compare its entry, its grid rows and its fields.
// The rows go in before open(), so that the window shows them. Two tests go on to the written
// file: writtenWorkbook runs the menu command and returns the sheet as openpyxl reads it.
class AlphaList : public PrintTest {};

// Of the 32 first-round matches of a 64 draw, each of the two groups holds 16. Match 19 therefore
// lies in group 19 / 16 + 1 = 2, while matches 0 to 2 lie in group 1.
TEST_F(AlphaList, SinglesDrawSortsByLastNameWithGroupBoardTimeAndSession) {
    const int tid = storeTournament(QStringLiteral("Open"), dr64, 0, 2);
    // Match 19 (number 20) in group 2; match 0 against the bye.
    const int zed = addPlayer(QStringLiteral("Zed"), QStringLiteral("Adams"), 0, 12);
    // The small "b" is deliberate. A plain character sort would put "baker" after "Dune"; the
    // expected list ignores case and then lets the first names decide, amy before Bob.
    const int amy = addPlayer(QStringLiteral("amy"), QStringLiteral("baker"), 0, 3);
    const int bob = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"), 0, 4);
    const int cid = addPlayer(QStringLiteral("Cid"), QStringLiteral("Cole"), 0, 5);
    const int dan = addPlayer(QStringLiteral("Dan"), QStringLiteral("Dune"), 0, 6);
    addDrawRow(tid, 19, true, zed, QStringLiteral("7"), QStringLiteral("11:30"));
    addDrawRow(tid, 19, false, amy, QStringLiteral("7"), QStringLiteral("11:30"));
    addDrawRow(tid, 0, true, bob, QStringLiteral("1"), QStringLiteral("10:00"));
    addDrawRow(tid, 0, false, kByeId, QStringLiteral("1"), QStringLiteral("10:00"));
    // First-round matches are 0 to 31, so match 32 opens the second round. Bob has two rows but
    // gets one line, and it carries this later match, board 9 at 13:15, not his bye on board 1.
    addDrawRow(tid, 32, true, bob, QStringLiteral("9"), QStringLiteral("13:15"));
    // Cid has a bye and no later match, so there is no real board or time to give: BYE stands in
    // both columns in place of the stored 2 and 10:00.
    addDrawRow(tid, 1, true, cid, QStringLiteral("2"), QStringLiteral("10:00"));
    addDrawRow(tid, 1, false, kByeId, QStringLiteral("2"), QStringLiteral("10:00"));
    // Dan's box has no second row. A missing opponent is not a bye, so his own board 3 and time
    // 10:30 are listed.
    addDrawRow(tid, 2, true, dan, QStringLiteral("3"), QStringLiteral("10:30"));
    TfrmDraw* w = newWindow();
    EXPECT_FALSE(w->cmdSortPrint->isEnabled());  // no tournament: nothing to list
    EXPECT_TRUE(plans.isEmpty());
    open(*w, QStringLiteral("Open"));
    // The workbook is offered and the draw sheet prints.
    EXPECT_TRUE(w->cmdSortPrint->isEnabled());
    EXPECT_TRUE(w->mnuAExcel->isEnabled());
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel);
    // An ASSERT, because the lines below index plans[0] and must not run on an empty list.
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].Plan.Entry, TDrawReportEntry::AlphaListExcel);
    // The first row is the heading. Entry numbers are padded to four digits, 12 becoming "0012",
    // and the bye itself gets no line, which leaves five lines for five players.
    const QList<QStringList> expected{
        {"Entry", "Lastname", "Firstname", "Team", "Group", "Board", "Time", "Session"},
        {"0012", "Adams", "Zed", "", "2", "7", "11:30", "0"},
        {"0003", "baker", "amy", "", "2", "7", "11:30", "0"},
        {"0004", "Baker", "Bob", "", "1", "9", "13:15", "0"},
        {"0005", "Cole", "Cid", "", "1", "BYE", "BYE", "0"},
        {"0006", "Dune", "Dan", "", "1", "3", "10:30", "0"},
    };
    EXPECT_EQ(plans[0].GridRows, expected);
    w->close();
}

// Two players of one name read apart by their suffix; a player whose name
// no other shares is listed as before.
TEST_F(AlphaList, NamesakesAreToldApartByTheirSuffix) {
    const int tid = storeTournament(QStringLiteral("Open"), dr8, 0);
    const int klaus = addPlayer(QStringLiteral("Klaus"), QStringLiteral("Weiß"), 0, 1);
    const int second = addPlayer(QStringLiteral("Klaus"), QStringLiteral("Weiß"), 0, 2);
    const int cid = addPlayer(QStringLiteral("Cid"), QStringLiteral("Cole"), 0, 3);
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'II' WHERE ID = ?"), {second});
    // Cid gets a suffix although nobody shares his name. The expected "Cole, Cid" without "Sr"
    // shows that a suffix alone is not enough to be listed.
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'Sr' WHERE ID = ?"), {cid});
    addDrawRow(tid, 0, true, klaus, QStringLiteral("1"), QStringLiteral("10:00"));
    addDrawRow(tid, 0, false, second, QStringLiteral("1"), QStringLiteral("10:00"));
    addDrawRow(tid, 1, true, cid, QStringLiteral("2"), QStringLiteral("10:00"));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel);
    ASSERT_EQ(plans.size(), 1);
    QStringList names;
    // mid(1) drops the heading row; columns 1 and 2 are the last and first name. The suffix is
    // looked for behind the first name, as in "Klaus II".
    for (const QStringList& row : plans[0].GridRows.mid(1)) names << row.value(1) + QStringLiteral(", ") + row.value(2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Cole, Cid"), QStringLiteral("Weiß, Klaus"),
                                  QStringLiteral("Weiß, Klaus II")}));
    w->close();
}

// One draw row with a pair's id becomes two lines, each player sorted by their own last name, so
// Xu comes before Young although Young is named first in the pair. Group, Board and Time stay
// empty in spite of the stored board 4 and 10:00, and the last heading is blank. The team appears
// as "Darts Club", not as "DC".
TEST_F(AlphaList, PairsListBothPlayersWithEntryNamesAndTeamOnly) {
    const int tid = storeTournament(QStringLiteral("Pairs"), dr8, 1);
    const int team = SeedTeam(db, "Darts Club", QStringLiteral("DC"));
    // C++ does not fix which of the two addPlayer calls runs first, so the players' ids may fall
    // either way. The test relies on the entry numbers 1 and 2 only.
    const int p = addPair(addPlayer(QStringLiteral("Ann"), QStringLiteral("Young"), team, 1),
                          addPlayer(QStringLiteral("Bea"), QStringLiteral("Xu"), 0, 2));
    addDrawRow(tid, 0, true, p, QStringLiteral("4"), QStringLiteral("10:00"));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Pairs"));
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel);
    ASSERT_EQ(plans.size(), 1);
    const QList<QStringList> expected{
        {"Entry", "Lastname", "Firstname", "Team", "Group", "Board", "Time", ""},
        {"0002", "Xu", "Bea", "", "", "", "", ""},
        {"0001", "Young", "Ann", "Darts Club", "", "", "", ""},
    };
    EXPECT_EQ(plans[0].GridRows, expected);
    w->close();
}

// The refusal comes after the menu item is chosen: the user gets a message and no plan is made.
TEST_F(AlphaList, TriplesDrawGivesError) {
    storeTournament(QStringLiteral("Triples"), dr8, 5);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Triples"));
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel);
    EXPECT_TRUE(plans.isEmpty());
    EXPECT_EQ(prompts().lastText(), "Error !");
    w->close();
}

TEST_F(AlphaList, TeamMatchSheetsSwapTheTeamsAndFollowThePlayOrder) {
    QList<int> red, blue;
    for (int i = 1; i <= 4; ++i) {
        // First and last names together tell player and side, "R1 Red" or "B4 Blue", so a swapped
        // team or a wrong leg shows at once in the texts compared below.
        red << addPlayer(QStringLiteral("R%1").arg(i), QStringLiteral("Red"));
        blue << addPlayer(QStringLiteral("B%1").arg(i), QStringLiteral("Blue"));
    }
    // Returns the new team's id by reading the highest one, which holds only while nothing else is
    // inserted in between. TeamName is the same 'T' for both teams, so the names expected on the
    // sheets can come only from Display.
    const auto addTeam = [&](const QList<int>& p, const QString& display) {
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, Player5, PlayerType, "
                                   "TeamName, Display) VALUES (?, ?, ?, ?, 0, 0, 'T', ?)"),
                {p[0], p[1], p[2], p[3], display});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    };
    const int t1 = addTeam(red, QStringLiteral("Red Arrows"));
    const int t2 = addTeam(blue, QStringLiteral("Blue Birds"));
    const int tid = storeTournament(QStringLiteral("Team cup"), dr8, 4);
    addDrawRow(tid, 0, true, t1, QStringLiteral("3"), QStringLiteral("14:30"));
    addDrawRow(tid, 0, false, t2, QStringLiteral("3"), QStringLiteral("14:30"));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Team cup"));
    // The box menu's last item prints the sheets of the match.
    AnswerEveryDialog<QDialog>(prompts(), [](QDialog& d) {
        // The answer has to be in place before the box is clicked, since the click brings up the
        // menu. Other dialogs are answered with Rejected.
        if (auto* m = dynamic_cast<TfrmMatchMenu*>(&d)) {
            m->rbItems[5]->setChecked(true);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    TDrawLabel& box = w->drawPage->drSheet->GetMatchLabel(0);
    // The box gets the same board and time as the stored rows, so BoardText reads alike whichever
    // of the two it is made from.
    box.SetBoard(QStringLiteral("3"));
    box.SetTime(QStringLiteral("14:30"));
    ClickDrawBox(*w->drawPage->drSheet, box.Index, t1, false);
    ASSERT_EQ(plans.size(), 1);
    const TDrawPrintPlan& p = plans[0].Plan;
    EXPECT_EQ(p.Entry, TDrawReportEntry::FourTeamSheets);
    EXPECT_EQ(p.Title, "Team cup");
    EXPECT_EQ(p.BoardText, "3  Time: 14:30");
    EXPECT_EQ(p.Starter, 1);
    // One plan carries both sheets. On the second the teams change places, so its Team1, Players1
    // and Order1 belong to the Blue Birds.
    const TFourTeam& first = p.TeamSheets[0];
    const TFourTeam& second = p.TeamSheets[1];
    EXPECT_EQ(first.Team1, "Red Arrows");
    EXPECT_EQ(first.Team2, "Blue Birds");
    EXPECT_EQ(second.Team1, "Blue Birds");
    EXPECT_EQ(second.Team2, "Red Arrows");
    EXPECT_EQ(first.Players1[0], "R1 Red");
    EXPECT_EQ(first.Players2[3], "B4 Blue");
    // Leg 1 pairs team 1's player 1 with team 2's player 2; leg 3 players 3 and 4.
    EXPECT_EQ(first.Order1[0], "R1 Red");
    EXPECT_EQ(first.Order2[0], "B2 Blue");
    EXPECT_EQ(first.Order1[2], "R3 Red");
    EXPECT_EQ(first.Order2[2], "B4 Blue");
    // The second sheet is not the first with its columns exchanged. The leg pattern is applied
    // again after the swap: leg 1 is R1 against B2 on the first sheet, but B1 against R2 here.
    EXPECT_EQ(second.Order1[0], "B1 Blue");
    EXPECT_EQ(second.Order2[0], "R2 Red");
    for (const QString& name : first.Order1) EXPECT_FALSE(name.isEmpty());

    // With the print dialog refused, the method returns false and adds no plan, so the count stays
    // at the one from the click.
    printer->answerDialog(false);
    EXPECT_FALSE(w->PrintFourTeamMatchSheets(QStringLiteral("T"), QString(), t1, t2));
    EXPECT_EQ(plans.size(), 1);
    w->close();
}

// The alphabetical list's workbook, read back through openpyxl, shows the
// list as it is made: a last name "007", a team "1880" and the entry "0012"
// as their texts.
TEST_F(AlphaList, TheWorkbookKeepsNamesAndEntriesAsShown) {
    const int tid = storeTournament(QStringLiteral("Open"), dr64, 0, 2);
    const int team = SeedTeam(db, QStringLiteral("1880"), QStringLiteral("1880"));
    // Last name, team and entry all look like figures. Stored as numbers in the workbook they
    // would read 7, 1880 and 12, and the leading zeros would be gone.
    const int bond = addPlayer(QStringLiteral("James"), QStringLiteral("007"), team, 12);
    const int bob = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"), 0, 4);
    addDrawRow(tid, 0, true, bond, QStringLiteral("1"), QStringLiteral("10:00"));
    addDrawRow(tid, 0, false, bob, QStringLiteral("1"), QStringLiteral("10:00"));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel);
    ASSERT_EQ(plans.size(), 1);
    ASSERT_EQ(plans[0].GridRows.size(), 3);
    EXPECT_EQ(plans[0].GridRows[1].mid(0, 4), (QStringList{"0012", "007", "James", "1880"}));
    TKsmGridModel listed;
    // The plan's rows are put in a grid model because ExpectSheetShowsGrid compares a sheet with a
    // grid.
    FillGrid(listed, plans[0].GridRows);
    // This runs the menu command a second time; the rows to compare with were taken from the first
    // run.
    const OpenpyxlSheet x = writtenWorkbook([&] { drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel); });
    // The letters are openpyxl's cell types for the columns from the left: Entry, Lastname,
    // Firstname and Team as text (s), Group and Board as numbers (n). Time and Session have no
    // letter.
    ExpectSheetShowsGrid(x, listed, 0, QStringLiteral("ssssnn"));
    w->close();
}

// Under a German reader's locale the list and its workbook put Çelik and
// Öztürk under C and O, before Weiß; the workbook's columns are as wide as
// their longest texts, so no name is cut.
TEST_F(AlphaList, TheWorkbookListsNamesInTheUsersOrderInColumnsThatHoldThem) {
    // Must be a named object that lives to the end of the test, since the list is sorted while the
    // menu command runs. By bare character codes Ç and Ö come after Z, which would put both names
    // behind Weiß.
    const KsmLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const int tid = storeTournament(QStringLiteral("Open"), dr64, 0, 2);
    // With 31 characters the team name is far longer than its heading "Team", so a column sized by
    // the heading would cut it.
    const int team = SeedTeam(db, QStringLiteral("Sportfreunde Gelsenkirchen-Buer"), QStringLiteral("SGB"));
    const int weiss = addPlayer(QStringLiteral("Jürgen"), QStringLiteral("Weiß"), team, 3);
    const int celik = addPlayer(QStringLiteral("Mehmet"), QStringLiteral("Çelik"), team, 4);
    const int oeztuerk = addPlayer(QStringLiteral("Ayşe"), QStringLiteral("Öztürk-Schimmelpfennig"), team, 5);
    const int adams = addPlayer(QStringLiteral("Tom"), QStringLiteral("Adams"), team, 6);
    // Neither the draw order nor the entry numbers 3 to 6 match the expected order, so only a real
    // sort by name can pass.
    addDrawRow(tid, 0, true, weiss, QStringLiteral("1"), QStringLiteral("10:00"));
    addDrawRow(tid, 0, false, celik, QStringLiteral("1"), QStringLiteral("10:00"));
    addDrawRow(tid, 1, true, oeztuerk, QStringLiteral("2"), QStringLiteral("10:00"));
    addDrawRow(tid, 1, false, adams, QStringLiteral("2"), QStringLiteral("10:00"));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    const OpenpyxlSheet x = writtenWorkbook([&] { drive::ChooseFromMenu(w->cmdSortPrint, w->mnuAExcel); });
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    // Row 1 of the sheet holds the headings and column B the last names, so the four players stand
    // in B2 to B5.
    EXPECT_EQ((QStringList{x.value("B2"), x.value("B3"), x.value("B4"), x.value("B5")}),
              (QStringList{"Adams", "Çelik", "Öztürk-Schimmelpfennig", "Weiß"}));
    // Each column holds its longest text (a width counts characters of the default font).
    for (const auto& [column, text] : {std::pair{"B", "Öztürk-Schimmelpfennig"}, std::pair{"C", "Firstname"},
                                       std::pair{"D", "Sportfreunde Gelsenkirchen-Buer"}})
        EXPECT_GE(x.widths.value(QString::fromLatin1(column)), QString::fromUtf8(text).size()) << column;
    w->close();
}
