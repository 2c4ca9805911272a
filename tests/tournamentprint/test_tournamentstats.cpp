// The "Tournament stats" page: the tournament combo box, the rows of a
// stored draw's played matches, leg and set columns, and the cell colours.

#include "PrintFixture.h"

#include "tournament/knockout/ui/drtDraw_Stats.h"

#include <QComboBox>
#include <QLabel>

// Stores tournaments, matches and legs straight in the test database, opens the draw window and
// reads the statistics page's grid model. Show takes the path a user takes: it picks the
// tournament's combo line and clicks the show button, which fills the grid and the label. Each
// played match becomes two neighbouring rows, one for each side, with five fixed columns followed
// by one for each leg or set. Rows must be stored before the window is opened, or the list and the
// combo box refilled by hand.
class TournamentStats : public PrintTest {
protected:
    // Chooses the combo line of tournament `name` and shows it.
    static void Show(TTournamentStatsPage& page, const QString& name) {
        const int i = page.cmdTour->findText(name + QStringLiteral(" - Stored"));
        ASSERT_GE(i, 1);
        drive::Choose(page.cmdTour, i);
        drive::Click(page.cmdShowStats);
    }
    // Walks all the model's columns, so a comparison with a list also catches a missing or surplus
    // column.
    static QStringList Headers(const TKsmGridModel& g) {
        QStringList h;
        for (int c = 0; c < g.ColumnCount(); ++c) h << g.Header(c);
        return h;
    }
};

TEST_F(TournamentStats, ComboListsTournamentsAndThePlaceholderOnlyClears) {
    TfrmDraw* w = newWindow();
    TTournamentStatsPage& page = *w->statsPage;
    ASSERT_EQ(page.cmdTour->count(), 1);
    EXPECT_EQ(page.cmdTour->itemText(0), "<No tournament in database>");

    storeTournament(QStringLiteral("Spring"), dr8);
    // The tournament was written to the database while the window was already open, so its list
    // and combo box have to be filled again.
    w->FillTournamentList();
    page.FillTournamentCombo();
    ASSERT_EQ(page.cmdTour->count(), 2);
    EXPECT_EQ(page.cmdTour->itemText(0), "<Select tournament - Click the refresh button to open>");
    EXPECT_EQ(page.cmdTour->itemText(1), "Spring - Stored");
    EXPECT_EQ(page.cmdTour->currentIndex(), 0);

    // Old content is planted in the grid and the label, otherwise a click that does nothing would
    // pass as clearing them.
    page.Grid.SetCell(0, 2, QStringLiteral("left over"));
    page.labTour->setText(QStringLiteral("x"));
    drive::Click(page.cmdShowStats);
    EXPECT_EQ(page.labTour->text(), "No tournament loaded");
    // A cleared grid keeps one blank row and the five fixed columns, so its row count is 1 and not
    // 0.
    EXPECT_EQ(page.Grid.RowCount(), 1);
    EXPECT_EQ(page.Grid.ColumnCount(), 5);
    EXPECT_EQ(page.Grid.Text(0, 2), "");

    // A deleted tournament leaves the combo box.
    prompts().answerButton(0);
    // The answer to the question is queued above, before the key press that raises it. No refill
    // follows here, since deleting in the window must update the combo box by itself.
    drive::ClickRow(w->lstTournaments, 0);
    drive::Key(w->lstTournaments, Qt::Key_Delete);
    EXPECT_EQ(page.cmdTour->count(), 1);
    w->close();
}

TEST_F(TournamentStats, LegMatchShowsWonLegsDartsAndColoursTheResult) {
    const int tid = storeTournament(QStringLiteral("Legs"), dr8);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int b = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const int c = addPlayer(QStringLiteral("Cid"), QStringLiteral("Cole"));
    const int d = addPlayer(QStringLiteral("Dan"), QStringLiteral("Dune"));
    // Match 1: Ann beats Bob 3-1 (best of 5), Bob wins leg 2.
    const int m1 = addMatch(0);
    addDrawRow(tid, 0, true, a, QStringLiteral("1"), QStringLiteral("10:00"), m1, 3);
    addDrawRow(tid, 0, false, b, QStringLiteral("1"), QStringLiteral("10:00"), m1, 1);
    // After the leg number come the legs and sets won so far, then the points scored, the darts
    // thrown and the points left. Scored and left add up to 501, as in 301 + 200 for Bob, and a
    // leg's winner has 0 left. The won legs are a running count, so Ann's stays at 1 in leg 2,
    // which she loses.
    addLeg(m1, a, 1, 1, 0, 501, 15, 0);
    addLeg(m1, b, 1, 0, 0, 301, 15, 200);
    addLeg(m1, a, 2, 1, 0, 401, 18, 100);
    addLeg(m1, b, 2, 1, 0, 501, 18, 0);
    addLeg(m1, a, 3, 2, 0, 501, 21, 0);
    addLeg(m1, b, 3, 1, 0, 441, 21, 60);
    addLeg(m1, a, 4, 3, 0, 501, 12, 0);
    addLeg(m1, b, 4, 1, 0, 201, 12, 300);
    // Match 2: Dune beats Cole 3-0.
    const int m2 = addMatch(0);
    addDrawRow(tid, 1, true, c, QStringLiteral("2"), QStringLiteral("10:00"), m2, 0);
    addDrawRow(tid, 1, false, d, QStringLiteral("2"), QStringLiteral("10:00"), m2, 3);
    for (int leg = 1; leg <= 3; ++leg) {
        addLeg(m2, c, leg, 0, 0, 300, 15, 201);
        addLeg(m2, d, leg, leg, 0, 501, 15, 0);
    }
    TfrmDraw* w = newWindow();
    TTournamentStatsPage& page = *w->statsPage;
    Show(page, QStringLiteral("Legs"));
    const TKsmGridModel& g = page.Grid;
    EXPECT_EQ(page.labTour->text(), "Legs - Stored");
    ASSERT_EQ(g.RowCount(), 4);
    // The longest match sets the number of leg columns: match 1 has four legs, so Leg 4 appears
    // although match 2 ended after three.
    EXPECT_EQ(Headers(g), (QStringList{"No", "M", "Player", "Res.", "Ave", "Leg 1", "Leg 2", "Leg 3", "Leg 4"}));
    EXPECT_EQ(g.Cell(0, 0).toInt(), 1);
    // The first round of an 8-draw is the quarter-final, shown here in short form.
    EXPECT_EQ(g.Text(0, 1), "QF");
    EXPECT_EQ(g.Text(0, 2), "Ann Archer");
    EXPECT_EQ(g.Text(1, 2), "Bob Baker");
    EXPECT_EQ(g.Cell(0, 3).toInt(), 3);
    EXPECT_EQ(g.Cell(1, 3).toInt(), 1);
    // The average is all points over all darts, 1904 / 66, or about 28.85. It is neither the mean
    // of the leg averages nor a figure for three darts.
    EXPECT_DOUBLE_EQ(g.Cell(0, 4).toDouble(), (501.0 + 401 + 501 + 501) / (15 + 18 + 21 + 12));
    // A leg cell holds the darts thrown, and only in the row of the side that won the leg. Leg 2
    // is therefore blank for Ann and 18 for Bob.
    EXPECT_EQ(g.Text(0, 5), "15");
    EXPECT_EQ(g.Text(0, 6), "");
    EXPECT_EQ(g.Text(0, 7), "21");
    EXPECT_EQ(g.Text(0, 8), "12");
    EXPECT_EQ(g.Text(1, 5), "");
    EXPECT_EQ(g.Text(1, 6), "18");
    EXPECT_EQ(g.Cell(2, 0).toInt(), 2);
    EXPECT_EQ(g.Text(2, 2), "Cid Cole");

    // Colours: the first match's rows on $66FFFF, the second's not; the
    // winner's result green, the loser's red, white bold text.
    EXPECT_EQ(page.strGridGetCellColor(0, 2).Background, Tc(0x66FFFF));
    EXPECT_EQ(page.strGridGetCellColor(1, 2).Background, Tc(0x66FFFF));
    // No background value means the page leaves the cell's colour to the grid.
    EXPECT_FALSE(page.strGridGetCellColor(2, 2).Background.has_value());
    EXPECT_FALSE(page.strGridGetCellColor(3, 2).Background.has_value());
    EXPECT_EQ(page.strGridGetCellColor(0, 3).Background, Tc(0x33CC33));
    EXPECT_EQ(page.strGridGetCellColor(1, 3).Background, Tc(0x0000FF));
    EXPECT_EQ(page.strGridGetCellColor(1, 3).Foreground, QColor(Qt::white));
    EXPECT_TRUE(page.strGridGetCellColor(1, 3).Font->bold());
    EXPECT_EQ(page.strGridGetCellColor(2, 3).Background, Tc(0x0000FF));
    // The winner's green depends on the row: 0x33CC33 on the tinted rows of match 1, 0x008000 on
    // the plain ones of match 2. The loser's red is the same on both.
    EXPECT_EQ(page.strGridGetCellColor(3, 3).Background, Tc(0x008000));
    // A leg cell that holds a dart count takes the same green as its row's winning result.
    EXPECT_EQ(page.strGridGetCellColor(0, 5).Background, Tc(0x33CC33));
    EXPECT_EQ(page.strGridGetCellColor(3, 5).Background, Tc(0x008000));
    EXPECT_EQ(page.strGridGetCellColor(0, 6).Background, Tc(0x66FFFF));  // an empty leg cell keeps the row colour
    w->close();
}

TEST_F(TournamentStats, SetMatchShowsTheAverageOfEachSet) {
    const int tid = storeTournament(QStringLiteral("Sets"), dr8, 0, 0, 3, 3);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int b = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const int m = addMatch(0, 1);
    // In a match of sets the stored result counts sets, here 2-0, and the Res. column shows it
    // unchanged.
    addDrawRow(tid, 0, true, a, QStringLiteral("1"), QStringLiteral("10:00"), m, 2);
    addDrawRow(tid, 0, false, b, QStringLiteral("1"), QStringLiteral("10:00"), m, 0);
    // Set 1: legs 1 and 2 (the second wins it); set 2: legs 3 and 4.
    addLeg(m, a, 1, 1, 0, 501, 15, 0);
    // The fifth argument is the sets won so far. Ann's rises to 1 with leg 2 and to 2 with leg 4,
    // and these steps mark where a set ends.
    addLeg(m, a, 2, 2, 1, 501, 21, 0);
    addLeg(m, a, 3, 1, 1, 400, 20, 101);
    addLeg(m, a, 4, 2, 2, 501, 12, 0);
    addLeg(m, b, 1, 0, 0, 300, 15, 201);
    addLeg(m, b, 2, 0, 0, 300, 21, 201);
    addLeg(m, b, 3, 1, 0, 501, 20, 0);
    addLeg(m, b, 4, 1, 0, 300, 12, 201);
    TfrmDraw* w = newWindow();
    Show(*w->statsPage, QStringLiteral("Sets"));
    const TKsmGridModel& g = w->statsPage->Grid;
    ASSERT_EQ(g.RowCount(), 2);
    // Set columns take the place of the leg columns from column 5 on, so four legs give only two
    // columns.
    EXPECT_EQ(g.Header(5), "Set 1");
    EXPECT_EQ(g.Header(6), "Set 2");
    EXPECT_EQ(g.Cell(0, 3).toInt(), 2);
    // A set's average joins its legs before dividing: (501 + 501) / (15 + 21) for set 1 and (400 +
    // 501) / (20 + 12) for set 2.
    EXPECT_DOUBLE_EQ(g.Cell(0, 5).toDouble(), 1002.0 / 36);
    EXPECT_DOUBLE_EQ(g.Cell(0, 6).toDouble(), 901.0 / 32);
    // The sets count both sides' sets: the loser's legs split there too.
    EXPECT_DOUBLE_EQ(g.Cell(1, 5).toDouble(), 600.0 / 36);
    // Bob never wins a set, so his own count shows no boundary. His legs must still split after
    // leg 2, giving (501 + 300) / (20 + 12) here.
    EXPECT_DOUBLE_EQ(g.Cell(1, 6).toDouble(), 801.0 / 32);
    w->close();
}

TEST_F(TournamentStats, PairsAndMixedPairsListTheTwoLastNames) {
    for (const int matchType : {1, 3}) {
        SCOPED_TRACE(matchType);
        // Both rounds of the loop use the same database, so the match type goes into the name to
        // let Show find the right tournament.
        const QString name = QStringLiteral("Pairs %1").arg(matchType);
        const int tid = storeTournament(name, dr8, matchType);
        const int p1 = addPair(addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer")),
                               addPlayer(QStringLiteral("Amy"), QStringLiteral("Ames")));
        const int p2 = addPair(addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker")),
                               addPlayer(QStringLiteral("Ben"), QStringLiteral("Bell")));
        const int m = addMatch(1);
        addDrawRow(tid, 0, true, p1, QStringLiteral("1"), QStringLiteral("10:00"), m, 3);
        addDrawRow(tid, 0, false, p2, QStringLiteral("1"), QStringLiteral("10:00"), m, 0);
        // The legs of a pair are stored under the pair's ID, not under those of its two players.
        addLeg(m, p1, 1, 1, 0, 501, 15, 0);
        addLeg(m, p2, 1, 0, 0, 0, 0, 501);
        TfrmDraw* w = newWindow();
        Show(*w->statsPage, name);
        const TKsmGridModel& g = w->statsPage->Grid;
        ASSERT_EQ(g.RowCount(), 2);
        EXPECT_EQ(g.Text(0, 2), "Archer/Ames");
        EXPECT_EQ(g.Text(1, 2), "Baker/Bell");
        // This side has neither points nor darts, and the average must come out as 0 rather than
        // as a division by zero.
        EXPECT_DOUBLE_EQ(g.Cell(1, 4).toDouble(), 0.0);  // no darts: 0
        w->close();
    }
}

TEST_F(TournamentStats, TeamsListByDisplayNameAndTriplesListNothing) {
    const int team = storeTournament(QStringLiteral("Teams"), dr8, 4);
    const int triples = storeTournament(QStringLiteral("Triples"), dr8, 5);
    // The teams have no players and share the TeamName 'T', so the names expected in the grid can
    // only come from Display.
    const auto addTeam = [&](const QString& display) {
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                                   "Display) VALUES (0, 0, 0, 0, 0, 'T', ?)"),
                {display});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    };
    const int red = addTeam(QStringLiteral("Red Arrows"));
    const int blue = addTeam(QStringLiteral("Blue Birds"));
    const int m = addMatch(2);
    addDrawRow(team, 0, true, red, QStringLiteral("1"), QStringLiteral("10:00"), m, 9);
    addDrawRow(team, 0, false, blue, QStringLiteral("1"), QStringLiteral("10:00"), m, 7);
    addLeg(m, red, 1, 1, 0, 501, 18, 0);
    addLeg(m, blue, 1, 0, 0, 400, 18, 101);
    const int t = addMatch(1);
    // The triples tournament gets a played match with a leg, so its empty grid does not come from
    // a lack of results.
    addDrawRow(triples, 0, true, red, QStringLiteral("1"), QStringLiteral("10:00"), t, 1);
    addLeg(t, red, 1, 1, 0, 501, 18, 0);
    TfrmDraw* w = newWindow();
    Show(*w->statsPage, QStringLiteral("Teams"));
    const TKsmGridModel& g = w->statsPage->Grid;
    ASSERT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Text(0, 2), "Red Arrows");
    EXPECT_EQ(g.Text(1, 2), "Blue Birds");
    // Teams is shown first on purpose: the grid and the label are filled at this point, so the
    // checks below also prove that they are cleared.
    Show(*w->statsPage, QStringLiteral("Triples"));
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.Text(0, 2), "");
    EXPECT_EQ(w->statsPage->labTour->text(), "No tournament loaded");
    w->close();
}
