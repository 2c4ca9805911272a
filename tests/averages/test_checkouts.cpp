// Checkout rankings, the checkouts of one match, the end-of-match summary
// and the look-ups of recorded matches.
#include "AveragesFixture.h"
#include "support/KsmRecordsRules.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmConnection.h"
#include "data/stats/drtCheckouts.h"

namespace {

// Adds rows for checkouts and pairs to the averages fixture, so that the rankings and names can be
// tested without playing a leg.
class CheckoutsTest : public AveragesTest {
protected:
    // What player means depends on matchType: with 1 it is the id of a Pairs row, otherwise that
    // of a player. The darts go into Deror.
    int addCheckout(int player, int darts, int outshot, const QString& date, int legFormat = 501, int playerType = 0,
                    int matchType = 0, int match = 1, int leg = 1) {
        return insert(QStringLiteral("INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, "
                                     "MatchId, MatchType, LegNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {outshot, darts, date, player, legFormat, playerType, match, matchType, leg});
    }
    // The team's name is stored in the row beside its id, so a pair can carry a name with team id
    // 0.
    int addPair(int p1, int p2, int team, const QString& teamName) {
        return insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, TeamName, Paid, Entry) "
                                     "VALUES (?, ?, 0, ?, ?, 1, 0)"),
                      {p1, p2, team, teamName});
    }
    // Collecting a whole column lets a test compare the order and the number of rows in one step.
    QStringList column(const TKsmGridModel& grid, int c) {
        QStringList r;
        for (int i = 0; i < grid.RowCount(); ++i)
            r << grid.Text(i, c);
        return r;
    }
};

// ---- rankings -------------------------------------------------------------------------

TEST_F(CheckoutsTest, FewestDartsRankOneLegFormatOldestFirst) {
    const int eng = addTeam(QStringLiteral("England"), QStringLiteral("ENG"));
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int bo = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    // This pair has a team name but no team id, so the Essex expected below can come from nowhere
    // but the name stored with the pair.
    const int pair = addPair(ann, bo, 0, QStringLiteral("Essex"));
    addCheckout(john, 10, 40, QStringLiteral("2013-01-01 10:00:00"));
    const int nine = addCheckout(john, 9, 141, QStringLiteral("2013-03-01 10:00:00"), 501, 0, 0, 4, 2);
    addCheckout(pair, 9, 120, QStringLiteral("2013-02-01 10:00:00"), 501, 0, 1);
    addCheckout(777, 10, 32, QStringLiteral("2012-12-01 10:00:00"));                 // not in the register
    // This row and the next two have 6, 8 and 0 darts. All of them lie below 9, so a filter that
    // let one through would put it at the top of the ranking.
    addCheckout(john, 6, 170, QStringLiteral("2013-01-05 10:00:00"), 301);             // another format
    addCheckout(john, 8, 100, QStringLiteral("2013-01-05 10:00:00"), 501, 1);          // another player type
    addCheckout(john, 0, 100, QStringLiteral("2013-01-05 10:00:00"));                  // no darts counted

    TKsmGridModel grid;
    FillDartsOutRanking(501, 0, rkFewestDarts, grid, db);
    EXPECT_EQ(grid.ColumnCount(), 10);
    // Ranks simply count on, also between equal values. The two nines stand in the order February,
    // March, and the two tens in the order December 2012, January 2013.
    EXPECT_EQ(column(grid, rcRank), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(grid, rcValue), (QStringList{"9", "9", "10", "10"}));
    // The third row belongs to player 777, who has no register entry. The checkout keeps its rank
    // and merely shows an empty name and team.
    EXPECT_EQ(column(grid, rcName), (QStringList{"Ann Lee-Bo Kim", "John Smith", "", "John Smith"}));
    EXPECT_EQ(column(grid, rcTeam), (QStringList{"Essex", "England", "", "England"}));
    EXPECT_EQ(column(grid, rcMatchType), (QStringList{"Pairs", "Singles", "Singles", "Singles"}));
    EXPECT_EQ(grid.Text(1, rcDate), QStringLiteral("2013-03-01 10:00:00"));
    EXPECT_EQ(grid.Text(1, rcLegFormat), QStringLiteral("501"));
    // The second row is the March checkout, stored with match 4 and leg 2. The ids are read as
    // cell values, not as text, so that a row can be traced back to its leg.
    EXPECT_EQ(grid.Cell(1, rcDartsOutId).toInt(), nine);
    EXPECT_EQ(grid.Cell(1, rcMatchId).toInt(), 4);
    EXPECT_EQ(grid.Cell(1, rcLegNum).toInt(), 2);
}

TEST_F(CheckoutsTest, HighestCheckoutsRankEveryLegFormat) {
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int pair = addPair(ann, john, 0, QString());
    addCheckout(john, 12, 167, QStringLiteral("2013-01-01 10:00:00"), 501);
    addCheckout(pair, 15, 170, QStringLiteral("2013-02-01 10:00:00"), 701, 0, 1);
    addCheckout(john, 3, 170, QStringLiteral("2013-03-01 10:00:00"), 301, 0, 2);
    TKsmGridModel grid;
    // The 501 passed here does not filter this ranking: the 701 and 301 checkouts are listed too.
    // The two 170s stand oldest first, although the later one took 3 darts and the earlier one 15.
    FillDartsOutRanking(501, 0, rkHighestCheckout, grid, db);
    EXPECT_EQ(column(grid, rcValue), (QStringList{"170", "170", "167"}));
    EXPECT_EQ(column(grid, rcName), (QStringList{"Ann Lee-John Smith", "John Smith", "John Smith"}));
    EXPECT_EQ(column(grid, rcMatchType), (QStringList{"Pairs", "Team", "Singles"}));

    // A ranking kind that is neither of the two above leaves no rows, and the three rows from the
    // call before have to go.
    FillDartsOutRanking(501, 0, 2, grid, db);
    EXPECT_EQ(grid.RowCount(), 0);
}

// ---- checkouts of one match -----------------------------------------------------------

TEST_F(CheckoutsTest, CheckoutsCarryTheWinnersNames) {
    const int eng = addTeam(QStringLiteral("England"), QStringLiteral("ENG"));
    const int ess = addTeam(QStringLiteral("Essex"), QStringLiteral("ESS"));
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int bo = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"));
    // Sixty letters are longer than the 50 characters a winner's name may have, so the surname and
    // the brackets are cut off together with the last ten letters.
    const int longName = addPlayer(QString(60, QLatin1Char('a')), QStringLiteral("Z"));
    const int pair = addPair(ann, bo, ess, QStringLiteral("Essex"));
    const int plain = addPair(bo, ann, 0, QString());
    // Stored out of leg order.
    addCheckout(john, 15, 40, QStringLiteral("2013-01-01"), 501, 0, 0, 1, 2);
    // Leg 1 is stored after leg 2 but has to come first in the list, so index 0 holds 12 darts and
    // the 81.
    addCheckout(john, 12, 81, QStringLiteral("2013-01-01"), 501, 0, 0, 1, 1);
    addCheckout(777, 18, 2, QStringLiteral("2013-01-01"), 501, 0, 0, 1, 3);
    addCheckout(longName, 9, 84, QStringLiteral("2013-01-01"), 501, 0, 0, 1, 4);
    addCheckout(pair, 21, 32, QStringLiteral("2013-01-01"), 501, 0, 1, 2, 1);
    addCheckout(plain, 21, 32, QStringLiteral("2013-01-01"), 501, 0, 1, 2, 2);
    addCheckout(999, 21, 32, QStringLiteral("2013-01-01"), 501, 0, 1, 2, 3);

    TShotDartsArr c;
    LoadCheckouts(1, c);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].Darts, 12);
    EXPECT_EQ(c[0].Checkout, 81);
    EXPECT_EQ(c[0].WinnerId, john);
    EXPECT_EQ(c[0].WinnerName, QStringLiteral("John Smith (ENG)"));
    EXPECT_EQ(c[1].WinnerName, QStringLiteral("John Smith (ENG)"));
    // An unknown player leaves the name parts and the team's short name empty, while the space and
    // the brackets between them stay.
    EXPECT_EQ(c[2].WinnerName, QStringLiteral(" ()"));
    EXPECT_EQ(c[3].WinnerName, QString(50, QLatin1Char('a')));

    LoadCheckouts(2, c);
    ASSERT_EQ(c.size(), 3u);
    // A pair is joined with a slash, and its brackets follow without a space. They disappear when
    // the pair has no team, and an unknown pair leaves just the slash.
    EXPECT_EQ(c[0].WinnerName, QStringLiteral("Ann Lee/Bo Kim(ESS)"));
    EXPECT_EQ(c[1].WinnerName, QStringLiteral("Bo Kim/Ann Lee"));
    EXPECT_EQ(c[2].WinnerName, QStringLiteral("/"));

    // Match 3 has no checkouts, so the three entries of match 2 have to be cleared.
    LoadCheckouts(3, c);
    EXPECT_TRUE(c.empty());
    // Winners that cannot be found must not bring up a message to the user.
    EXPECT_TRUE(prompts().records().isEmpty());
}

// The last two digits decide before the last one: 11, 12 and 13 take th, and so do 111 to 113,
// whereas 21, 101 and 122 follow their last digit.
TEST(Ordinals, FollowEnglish) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"},
                 {22, "nd"}, {23, "rd"}, {101, "st"}, {111, "th"}, {112, "th"}, {113, "th"}, {122, "nd"}};
    for (const auto& c : cases)
        EXPECT_EQ(OrdinalSuffix(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(CheckoutSummary, ListsEveryLegWithItsOrdinal) {
    // The 23 entries are identical, so the leg numbers in the text can come from nothing but the
    // place in the list. 23 is enough to pass the teens and reach 21st, 22nd and 23rd.
    TShotDartsArr c(23, TShotDarts{15, 40, 1, QStringLiteral("John Smith (ENG)")});
    const QString text = CheckoutSummaryText(c);
    EXPECT_TRUE(text.startsWith(QStringLiteral(" @ 1st leg John Smith (ENG) 15 darts - outshot 40  @ 2nd leg ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" @ 11th leg ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" @ 21st leg ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" @ 22nd leg ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" @ 23rd leg John Smith (ENG) 15 darts - outshot 40 ")));
    EXPECT_FALSE(text.contains(QStringLiteral("21th")));
    EXPECT_TRUE(CheckoutSummaryText({}).isEmpty());
}

// ---- end-of-match summary ------------------------------------------------------------

TMatchEndSource windowOf(int match) {
    // Left and right differ in each pair of figures, so two swapped fields would show on the
    // board. The figures are plain text, as a window displays them, and are not backed by stored
    // legs.
    TMatchEndSource w;
    w.MatchId = match;
    w.labPlayerL = QStringLiteral("John Smith");
    w.labPlayerR = QStringLiteral("Ann Lee");
    w.PlayerCountryL = QStringLiteral("Kent");
    w.PlayerCountryR = QStringLiteral("Essex");
    w.txtVTons = QStringLiteral("4");
    w.txtHtons = QStringLiteral("2");
    w.txtVTonPlus = QStringLiteral("3");
    w.txtHtonplus = QStringLiteral("1");
    w.txtVMax = QStringLiteral("1");
    w.txtHmax = QStringLiteral("0");
    w.txtLwatL = QStringLiteral("1");
    w.txtLwatR = QStringLiteral("0");
    w.VSnitt = QStringLiteral("25.33");
    w.HSnitt = QStringLiteral("20.10");
    w.txtVlegs = QStringLiteral("3");
    w.txtHlegs = QStringLiteral("1");
    w.Vsets = QStringLiteral("2");
    w.Hsets = QStringLiteral("0");
    w.VsetsHeader = QStringLiteral("SETS");
    return w;
}

TEST_F(CheckoutsTest, MatchSummaryOfALegMatchTakesTheWindowsFigures) {
    const int eng = addTeam(QStringLiteral("England"), QStringLiteral("ENG"));
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), eng);
    addCheckout(john, 15, 40, QStringLiteral("2013-01-01"), 501, 0, 0, 5, 1);
    addCheckout(ann, 18, 16, QStringLiteral("2013-01-01"), 501, 0, 0, 5, 2);

    const TMatchEndBoard b = BuildMatchEndStats(windowOf(5));
    // Pointers to members let one loop check the text fields, and the expected text in the message
    // tells which of them failed.
    const struct {
        QString TMatchEndBoard::*label;
        const char* text;
    } labels[] = {{&TMatchEndBoard::blPlayers, "JOHN SMITH * ANN LEE"},
                  {&TMatchEndBoard::labLegs, "3-1"},
                  {&TMatchEndBoard::labLegsHeader, "LEGS"},
                  {&TMatchEndBoard::blAve1, "25.33"},
                  {&TMatchEndBoard::blAve2, "20.10"},
                  {&TMatchEndBoard::txtTon1, "4"},
                  {&TMatchEndBoard::txtTon2, "2"},
                  {&TMatchEndBoard::txtTonPl1, "3"},
                  {&TMatchEndBoard::txtTonpl2, "1"},
                  {&TMatchEndBoard::txtMax1, "1"},
                  {&TMatchEndBoard::txtMax2, "0"},
                  {&TMatchEndBoard::labLW1, "1"},
                  {&TMatchEndBoard::labLw2, "0"}};
    for (const auto& l : labels)
        EXPECT_EQ(b.*l.label, QString::fromLatin1(l.text)) << l.text;
    EXPECT_TRUE(b.LwatVisible);
    EXPECT_FALSE(b.txtCountylegsVisible);
    // The entries come from the checkouts stored for match 5. Each begins and ends with a space,
    // which is why two spaces stand between them.
    EXPECT_EQ(b.vrScroll, QStringLiteral(" @ 1st leg John Smith (ENG) 15 darts - outshot 40 "
                                         " @ 2nd leg Ann Lee (ENG) 18 darts - outshot 16 "));

    TMatchEndSource sets = windowOf(5);
    // The same window now shows its sets, 2-0, in place of its legs, 3-1, and the header changes
    // with them.
    sets.VsetsVisible = true;
    const TMatchEndBoard s = BuildMatchEndStats(sets);
    EXPECT_EQ(s.labLegs, QStringLiteral("2-0"));
    EXPECT_EQ(s.labLegsHeader, QStringLiteral("SETS"));
}

TEST_F(CheckoutsTest, CountyMatchWithPerSetStatisticsShowsMatchTotals) {
    const int kent = addTeam(QStringLiteral("Kent"), QStringLiteral("KEN"));
    const int essex = addTeam(QStringLiteral("Essex"), QStringLiteral("ESS"));
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Able"), kent);
    const int b = addPlayer(QStringLiteral("Bea"), QStringLiteral("Bell"), kent);
    const int c = addPlayer(QStringLiteral("Cat"), QStringLiteral("Cole"), essex);
    const int d = addPlayer(QStringLiteral("Dot"), QStringLiteral("Dale"), essex);
    const int reserve = addPlayer(QStringLiteral("Res"), QStringLiteral("Erve"), kent);
    // Three places each: the third game's player returns in the third slot.
    const auto entry = [&](int team, const QString& name, int p1, int p2) {
        return insert(QStringLiteral("INSERT INTO CountyTeam (TeamID, TeamName, PlayerType, Players, Teamtype, "
                                     "Player1, Player2, Player3, iDiv, iMatch) VALUES (?, ?, 0, 3, 3, ?, ?, ?, 0, 0)"),
                      {team, name, p1, p2, reserve});
    };
    const int e1 = entry(kent, QStringLiteral("Kent"), a, b);
    const int e2 = entry(essex, QStringLiteral("Essex"), c, d);
    // Set 1: Ann v Cat (Ann wins against the throw), set 2: Bea v Dot
    // (Dot wins against the throw), set 3: Ann again v Cat (on her throw).
    addLeg({.match = 6, .leg = 1, .side = 0, .player = a, .darts = 15, .pointsLeft = 0, .setsWon = 1, .team = e1});
    // Equal darts make leg 1 a win against the throw for Kent, as leg 2 does for Essex with 18
    // against 18. In leg 3 Ann needs 12 against 11, which does not count, so each side ends with
    // one.
    addLeg({.match = 6, .leg = 1, .side = 1, .player = c, .darts = 15, .team = e2});
    addLeg({.match = 6, .leg = 2, .side = 0, .player = b, .darts = 18, .team = e1});
    addLeg({.match = 6, .leg = 2, .side = 1, .player = d, .darts = 18, .pointsLeft = 0, .setsWon = 1, .team = e2});
    addLeg({.match = 6, .leg = 3, .side = 0, .player = a, .darts = 12, .pointsLeft = 0, .setsWon = 2, .team = e1});
    addLeg({.match = 6, .leg = 3, .side = 1, .player = c, .darts = 11, .setsWon = 1, .team = e2});
    const auto stats = [&](int player, int points, int darts, int tons, int tonPlus, int maxs) {
        insert(QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, "
                              "TonPlus, Maxs) VALUES (6, ?, ?, ?, 2, 1, ?, ?, ?)"),
               {player, points, darts, tons, tonPlus, maxs});
    };
    // Her 27 darts are the 15 and 12 of legs 1 and 3. Counting the row once for each of her games
    // would double her points and tons.
    stats(a, 1002, 27, 3, 2, 1);  // both of Ann's sets in one row
    stats(b, 300, 18, 1, 0, 0);
    stats(c, 700, 27, 2, 1, 0);
    stats(d, 501, 18, 0, 1, 1);

    TKsmTeamData left, right;
    // The connection has to be set before Load, which reads the entry and its players through it.
    left.SetConnection(db);
    right.SetConnection(db);
    left.Load(e1, ttCountyTeam, false);
    right.Load(e2, ttCountyTeam, false);

    TMatchEndSource w = windowOf(6);
    w.GameType = gtCounty;
    w.PlayerType = ptMen;
    w.PerSetStats = true;
    w.VsetsVisible = true;
    // The source keeps pointers to the two team objects, so they have to live until the last board
    // has been built.
    w.LeftCountyTeam = &left;
    w.RightCountyTeam = &right;
    // The addLeg helper does not write the game type, so it is set for the stored legs together,
    // after the last of them has gone in.
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FGameType = 3"));
    setThreeDartAverage(true);

    const TMatchEndBoard board = BuildMatchEndStats(w);
    EXPECT_EQ(board.blPlayers, QStringLiteral("KENT * ESSEX"));
    EXPECT_EQ(board.txtTon1, QStringLiteral("4"));  // Ann counted once, in two slots
    // The ton-plus figures show where the numbers come from: the window says 3 and 1, the
    // statistics rows add up to 2 + 0 and 1 + 1. For the tons both sources give 4 and 2.
    EXPECT_EQ(board.txtTonPl1, QStringLiteral("2"));
    EXPECT_EQ(board.txtMax1, QStringLiteral("1"));
    EXPECT_EQ(board.txtTon2, QStringLiteral("2"));
    EXPECT_EQ(board.txtTonpl2, QStringLiteral("2"));
    EXPECT_EQ(board.txtMax2, QStringLiteral("1"));
    // Kent has 1002 + 300 points in 27 + 18 darts, and Essex 700 + 501 in the same number.
    EXPECT_EQ(board.blAve1, QStringLiteral("86.80"));   // 1302 / 45 x 3
    EXPECT_EQ(board.blAve2, QStringLiteral("80.07"));   // 1201 / 45 x 3
    EXPECT_EQ(board.labLW1, QStringLiteral("1"));
    EXPECT_EQ(board.labLw2, QStringLiteral("1"));
    // This still comes from the window's sets; the county match changes the header to RESULT.
    EXPECT_EQ(board.labLegs, QStringLiteral("2-0"));
    EXPECT_EQ(board.labLegsHeader, QStringLiteral("RESULT"));
    EXPECT_TRUE(board.txtCountylegsVisible);
    EXPECT_FALSE(board.txtCountylegsHeaderVisible);
    // Kent won legs 1 and 3 and Essex leg 2, which makes 2-1 in games, a different figure from the
    // window's 2-0.
    EXPECT_EQ(board.txtCountylegs, QStringLiteral("2-1"));

    // Without per-set statistics the window's figures stand; boys get no
    // games total.
    w.PerSetStats = false;
    w.PlayerType = ptBoys;
    // The rows in the database are unchanged, so the 25.33 instead of 86.80 is due to the switch
    // in the source alone.
    const TMatchEndBoard plain = BuildMatchEndStats(w);
    EXPECT_EQ(plain.txtTon1, QStringLiteral("4"));
    EXPECT_EQ(plain.blAve1, QStringLiteral("25.33"));
    EXPECT_FALSE(plain.txtCountylegsVisible);
}

TEST_F(CheckoutsTest, ShowMatchEndStatsHandsTheRecordToTheBoard) {
    // As long as no show function is set there is nobody to take the board, and the call reports
    // that with false.
    EXPECT_FALSE(ShowMatchEndStats(windowOf(1)));
    QString shown;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { shown = b.blPlayers; });
    EXPECT_TRUE(ShowMatchEndStats(windowOf(1)));
    // The function set above holds a reference to the local string, so it has to be taken out
    // before the test returns.
    SetMatchEndBoardShow({});
    EXPECT_EQ(shown, QStringLiteral("JOHN SMITH * ANN LEE"));
}

// ---- recorded matches ------------------------------------------------------------------

TEST_F(CheckoutsTest, MatchlogLookUps) {
    const int id = addMatch(QStringLiteral("Final"), QStringLiteral("2013-05-01 20:00:00"), 0, 0, 3);
    auto log = LoadMatchlog(id);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->FId, id);
    EXPECT_EQ(log->FTitle, QStringLiteral("Final"));
    EXPECT_EQ(log->FPlayerType, 3);
    // An unknown id gives a record with id 0 and not a null pointer, so a caller has to test FId.
    EXPECT_EQ(LoadMatchlog(id + 1)->FId, 0);
}

// Puts a second database file with its own connection beside the fixture's one, to test how the
// players of a match recorded elsewhere are brought over.
class OtherDatabaseTest : public CheckoutsTest {
protected:
    // The connection gets a name of its own because Qt keeps connections by name, and reusing the
    // name of the fixture's connection would replace it. The tables can be created once the file
    // is open.
    void SetUp() override {
        CheckoutsTest::SetUp();
        const QString path = tempPath(QStringLiteral("other.ksm"));
        CreateEmptySqliteFile(path);
        other = std::make_unique<KsmConnection>(QStringLiteral("ksm_test_other"));
        ASSERT_TRUE(other->open(path));
        odb = other->database();
        CreateAllCompetitionTables(odb);
    }
    void TearDown() override {
        // Qt expects no copy of a QSqlDatabase to be left when its connection is removed, so the
        // handle is emptied before its owner goes.
        odb = QSqlDatabase();
        other.reset();
        CheckoutsTest::TearDown();
    }
    // Does for the other database what insert does for the fixture's own, and returns the id of
    // the new row.
    int insertOther(const QString& sql, const QVariantList& values) {
        KsmQuery q(odb);
        q.run(sql, values);
        return static_cast<int>(q.lastInsertId());
    }
    // A match of the other database: Northside's John (left) against Westfield's Ann.
    int addOtherMatch(int matchType) {
        ksmtest::SkipRecordsRulesCheck("legs of another database written for their players alone, without visits, "
                                       "results or statistics rows");
        const int north = SeedTeam(odb, {.Name = "Northside", .Shortname = "NSD", .County = 1, .iDiv = 6});
        const int west = SeedTeam(odb, {.Name = "Westfield", .Shortname = "WFD", .County = 1, .iDiv = 5});
        john = SeedPlayer(odb, "John", "Smith", {.Team = north, .PlayerType = 0});
        ann = SeedPlayer(odb, "Ann", "Lee", {.Team = west, .PlayerType = 0});
        const int match = insertOther(QStringLiteral("INSERT INTO Matchlog (Title, Matchtype, PlayerType) "
                                                     "VALUES ('Recorded', ?, 0)"), {matchType});
        // In each leg the right side is stored before the left, so the players have to be assigned
        // by side. The best-of-legs figure is written to the legs and not to the Matchlog row.
        for (int leg = 1; leg <= 2; ++leg) {
            insertOther(QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FBestOfLegs) "
                                       "VALUES (?, ?, 1, ?, 3)"), {match, leg, ann});
            insertOther(QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FBestOfLegs) "
                                       "VALUES (?, ?, 0, ?, 3)"), {match, leg, john});
        }
        return match;
    }

    std::unique_ptr<KsmConnection> other;
    QSqlDatabase odb;
    int john = 0, ann = 0;
};

TEST_F(OtherDatabaseTest, SinglesPlayersComeOverWithTheirTeams) {
    // The same team in capitals, with another short name and division 2 instead of 6, shows which
    // fields the import matches, replaces or keeps.
    const int northHere = addTeam(QStringLiteral("NORTHSIDE"), QStringLiteral("NSX"), 2);
    const int match = addOtherMatch(0);
    TMatchPlayers mp;
    LoadMatchPlayers(match, odb, mp);
    ASSERT_TRUE(mp.Matchlog);
    EXPECT_EQ(mp.Matchlog->FTitle, QStringLiteral("Recorded"));
    EXPECT_EQ(mp.Matchlog->FBestOfLegs, 3);  // loaded with the first leg's format
    EXPECT_EQ(mp.MatchId, match);
    ASSERT_TRUE(mp.Player1);
    ASSERT_TRUE(mp.Player2);
    // The id is still the one from the other database, while the player object itself works on the
    // connection of this one.
    EXPECT_EQ(mp.Player1Id, john);
    EXPECT_EQ(mp.Player1->FName, QStringLiteral("John Smith"));
    EXPECT_EQ(mp.Player2Id, ann);
    EXPECT_EQ(mp.Player1->Connection().connectionName(), db.connectionName());

    // Northside exists here: it keeps its division; Westfield is added with its own.
    EXPECT_EQ(mp.Player1->FTeam.FId, northHere);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT iDiv FROM Teams WHERE ID = ?"), {northHere}).toInt(), 2);
    // The short name is taken over from the other database, NSD in place of NSX, in contrast to
    // the division, which stays as it was here.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT ShortName FROM Teams WHERE ID = ?"), {northHere}).toString(),
              QStringLiteral("NSD"));
    // The team gets a new id when it is added here, so it is looked up by name and not by its id
    // in the other database.
    const int west = TTeam::FindIdByName(db, QStringLiteral("Westfield"));
    ASSERT_GT(west, 0);
    EXPECT_EQ(mp.Player2->FTeam.FId, west);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT iDiv FROM Teams WHERE ID = ?"), {west}).toInt(), 5);
    // Nothing of the other database was changed.
    EXPECT_EQ(ScalarSql(odb, QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'NORTHSIDE'")).toInt(), 0);
}

TEST_F(OtherDatabaseTest, PlayersStayUnsetOutsideSinglesWithLegs) {
    // A pairs match has legs but no single players to bring over. Its log is still loaded, whereas
    // the match id stays 0.
    const int pairs = addOtherMatch(1);
    TMatchPlayers mp;
    LoadMatchPlayers(pairs, odb, mp);
    ASSERT_TRUE(mp.Matchlog);
    EXPECT_EQ(mp.Matchlog->FMatchType, 1);
    EXPECT_FALSE(mp.Player1);
    EXPECT_FALSE(mp.Player2);
    EXPECT_EQ(mp.MatchId, 0);

    // This is a singles match, so it is the absence of legs alone that leaves the players unset.
    const int noLegs = insertOther(QStringLiteral("INSERT INTO Matchlog (Title, Matchtype) VALUES ('Empty', 0)"), {});
    LoadMatchPlayers(noLegs, odb, mp);
    EXPECT_FALSE(mp.Player1);
    EXPECT_EQ(mp.Player1Id, 0);
    // Neither call may have added teams to this database, although the legs of the pairs match
    // belong to a Westfield player.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'Westfield'")).toInt(), 0);
}

} // namespace
