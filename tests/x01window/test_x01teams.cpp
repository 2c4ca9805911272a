#include "X01LegEndFixture.h"
#include "support/KsmSeeds.h"

#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "match/KsmCountyBoard.h"
#include "match/ui/drtViewCountyStats.h"

// Leg ends of pairs, team and county matches: whom each leg is credited to,
// and who plays the next leg or set.

class X01SidesTest : public X01LegEndTest {
protected:
    // Both sides pairs: the left pair 100 of players 11 and 12, the right 200 of 21 and 22.
    TfrmMain* openPairs(int legs, int startScore) {
        // The pairs and their players stand in the register, as every scored match's do.
        for (int id : {11, 12, 21, 22}) addPlayer(id, QStringLiteral("Pair"), QStringLiteral("P%1").arg(id));
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, DisplayName) VALUES "
                                   "(100, 11, 12, 0, 'P11/P12'), (200, 21, 22, 0, 'P21/P22')"));
        logMatchAs(mtDoubles, gtLegMatch);
        TfrmMain* w = openMatch(gtLegMatch, legs, 0);
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            const bool left = g == w->strScore1;
            g->MatchType = mtDoubles;
            g->PlayerId = left ? 100 : 200;
            g->PairPlayer1 = left ? 11 : 21;
            g->PairPlayer2 = left ? 12 : 22;
            g->SetGameFormat(startScore);
        }
        return w;
    }
    // A team match of 17 legs: Lions (entry 1000, players 11..14) against
    // Tigers (2000, players 21..24), the entries and play order loaded.
    // `first` names every player's first name when it is given.
    TfrmMain* openTeams(const QString& lions = QStringLiteral("Lions"), const QString& tigers = QStringLiteral("Tigers"),
                        const QString& first = {}) {
        for (int i = 1; i <= 4; ++i) {
            addPlayer(10 + i, first.isEmpty() ? QStringLiteral("Lion") : first, QStringLiteral("L%1").arg(i));
            addPlayer(20 + i, first.isEmpty() ? QStringLiteral("Tiger") : first, QStringLiteral("T%1").arg(i));
        }
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, Player5, "
                                   "PlayerType, TeamName, Display) VALUES (1000, 11, 12, 13, 14, 0, 0, ?, ?), "
                                   "(2000, 21, 22, 23, 24, 0, 0, ?, ?)"),
                {lions, lions, tigers, tigers});
        logMatchAs(mtTeam, gtTeam);
        TfrmMain* w = openMatch(gtLegMatch, 17, 0);
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            g->GameType = gtTeam;
            g->MatchType = mtTeam;
            g->PlayerId = g == w->strScore1 ? 1000 : 2000;
            g->SetPlayerName(g == w->strScore1 ? lions : tigers);
        }
        w->LoadTeamLegPlayers(TKsmTeamOrder::TeamOfFourOrder);
        return w;
    }
    void addPlayer(int id, const QString& first, const QString& last) {
        // The fixture's register player of this id gives way to the test's own.
        ExecSql(db, QStringLiteral("DELETE FROM Players WHERE ID = ?"), {id});
        SeedPlayer(db, first, last, {.Id = id, .PlayerType = 0});
    }
    // A county match of `sets` sets of one leg from 101: Kent's first player
    // (31) on the left, to throw first, Essex's (41) on the right. The
    // players of both county teams stand in the register, as those of every
    // county team do (a member of a team cannot be deleted).
    TfrmMain* openCounty(int sets, bool perSetStats) {
        for (int i = 1; i <= 5; ++i) {
            addPlayer(30 + i, QStringLiteral("First"), QStringLiteral("Kent%1").arg(i));
            addPlayer(40 + i, QStringLiteral("First"), QStringLiteral("Essex%1").arg(i));
        }
        TfrmMain* w = openMatch(gtLegMatch, 1, 0);
        TKsmSetupGame setup;
        setup.SetStartScore(101);
        setup.SetGameType(gtCounty);
        setup.SetMatchType(mtSingles);
        setup.SetBestOfLegs(1);
        setup.SetBestOfSets(sets);
        setup.SetPlayerType(ptMen);
        w->ApplyFormat(setup);
        w->Match().LeftCountyTeam = countyTeam(3, QStringLiteral("Kent"));
        w->Match().RightCountyTeam = countyTeam(4, QStringLiteral("Essex"));
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            const bool left = g == w->strScore1;
            g->SetGameFormat(101);
            g->PlayerCountry = left ? QStringLiteral("Kent") : QStringLiteral("Essex");
            g->PlayerId = left ? 31 : 41;
            g->PerSetStats = perSetStats;
        }
        w->SetTurn(msLeft, false);
        return w;
    }
    // The county team of the five register players 10 * base + 1 .. 5 ("<Name> n") openCounty seeds.
    static std::shared_ptr<TKsmTeamData> countyTeam(int base, const QString& name) {
        auto team = std::make_shared<TKsmTeamData>();
        team->FCount = 5;
        for (int i = 0; i < 5; ++i) {
            TKsmPlayer* p = team->GetPlayer(i);
            p->FId = base * 10 + i + 1;
            p->FLastName = name + QString::number(i + 1);
            p->FName = QStringLiteral("First ") + p->FLastName;
        }
        return team;
    }
};

TEST_F(X01SidesTest, PairsCheckoutGoesToItsThrowerAndLeavesTheGridCounters) {
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    TfrmMain* w = openPairs(1, 161);
    w->Match().RegisterDoubles = true;
    visit(w, QStringLiteral("21"));   // row 0 of the left pair: player 11
    visit(w, QStringLiteral("0"));    // row 0 of the right pair: player 21
    visit(w, QStringLiteral("140"));  // row 1, the checkout: player 12
    ASSERT_TRUE(w->strScore1->MatchOver);

    EXPECT_EQ(statsRow(12), QStringLiteral("points 140 darts 3 played 1 won 1 tons 0/1/0 best 140"));
    EXPECT_EQ(statsRow(11), QStringLiteral("points 21 darts 3 played 1 won 1 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(21), QStringLiteral("points 0 darts 3 played 1 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(22), QStringLiteral("points 0 darts 0 played 1 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(100), QStringLiteral("none"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId=100 AND Outshot=140")), 1);
    // The grid shows the checkout as the ton-plus visit its rows hold.
    EXPECT_EQ(w->strScore1->TonPlus, 1);
    EXPECT_EQ(w->txtVTonPlus->Caption(), QStringLiteral("1"));
    // No throws-on-double box in pairs: the board follows at once.
    EXPECT_TRUE(w->panHitsond->isHidden());
    EXPECT_EQ(boards.size(), 1);
}

TEST_F(X01SidesTest, PairsUndoLowersThePartnerWhoThrewAndNoPairRow) {
    TfrmMain* w = openPairs(3, 101);
    visit(w, QStringLiteral("101"));  // row 0: a checkout by player 11
    EXPECT_EQ(statsRow(11), QStringLiteral("points 101 darts 3 played 1 won 1 tons 1/0/0 best 101"));
    EXPECT_EQ(statsRow(12), QStringLiteral("points 0 darts 0 played 1 won 1 tons 0/0/0 best 0"));
    ASSERT_EQ(w->Match().ThrowingSide, msRight);
    visit(w, QStringLiteral("0"));   // 21
    visit(w, QStringLiteral("20"));  // 11
    visit(w, QStringLiteral("0"));   // 22
    visit(w, QStringLiteral("60"));  // 12
    ASSERT_EQ(statsRow(12), QStringLiteral("points 60 darts 3 played 1 won 1 tons 0/0/0 best 0"));

    undoKey(w);

    EXPECT_EQ(statsRow(12), QStringLiteral("points 0 darts 0 played 1 won 1 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(11), QStringLiteral("points 121 darts 6 played 1 won 1 tons 1/0/0 best 101"));
    for (int pair : {100, 200}) EXPECT_EQ(statsRow(pair), QStringLiteral("none")) << pair;
}

TEST_F(X01SidesTest, TeamMatchCreditsTheTwoPlayersOfEachLegAndShowsTheNext) {
    TfrmMain* w = openTeams();
    // Leg 1 pairs the first Lion with the second Tiger.
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(1) Lion L1"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(2) Tiger T2"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Lions v Tigers"));
    EXPECT_EQ(w->Match().LeftFullName, QStringLiteral("L1"));

    leftWinsLeg(w, 1);
    EXPECT_EQ(statsRow(11), QStringLiteral("points 101 darts 3 played 1 won 1 tons 1/0/0 best 101"));
    EXPECT_EQ(statsRow(22), QStringLiteral("points 0 darts 0 played 1 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(1000), QStringLiteral("none"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId=11 AND LegNum=1")), 1);
    // Leg 2: the second Lion against the first Tiger.
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(2) Lion L2"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(1) Tiger T1"));
    EXPECT_EQ(w->Match().RightFullName, QStringLiteral("T1"));

    ASSERT_EQ(w->Match().ThrowingSide, msRight);
    visit(w, QStringLiteral("40"));  // T1
    visit(w, QStringLiteral("60"));  // L2
    visit(w, QStringLiteral("61"));  // T1 checks out
    EXPECT_EQ(statsRow(21), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 61"));
    EXPECT_EQ(statsRow(12), QStringLiteral("points 60 darts 3 played 1 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId=21 AND LegNum=2")), 1);
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(3) Lion L3"));

    // Undoing the checkout brings the players of leg 2 back, and their figures.
    undoKey(w);
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(2) Lion L2"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(1) Tiger T1"));
    EXPECT_EQ(statsRow(21), QStringLiteral("points 40 darts 3 played 0 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(12), QStringLiteral("points 60 darts 3 played 0 won 0 tons 0/0/0 best 0"));
    visit(w, QStringLiteral("61"));
    EXPECT_EQ(statsRow(21), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 61"));
}

// Each side's banner names its team above the grid: a long team name is
// drawn smaller until it fits the banner, at the window's first size and
// after it is made narrower, never cut at its ends.
TEST_F(X01SidesTest, ALongTeamNameFitsItsBannerInsteadOfBeingCut) {
    TfrmMain* w = openTeams(QStringLiteral("The King's Arms & Co Sint-Niklaas Darts Team"),
                            QStringLiteral("Ålesund & District Darts Club Association"));
    for (const QSize client : {QSize(784, 522), QSize(640, 480)}) {
        setClientSize(*w, client);
        for (THLabel* banner : {w->labPlayerL, w->labPlayerR}) {
            SCOPED_TRACE(banner->Caption().toStdString() + " at " + std::to_string(client.width()));
            EXPECT_TRUE(banner->Caption().contains(QStringLiteral("DARTS"))) << "the team's name is on the banner";
            // The caption's room: the label less its 2-pixel edges and the turn marker's 12 pixels.
            EXPECT_LE(QFontMetrics(banner->CaptionFont()).horizontalAdvance(banner->Caption()), banner->width() - 16);
            EXPECT_GE(banner->CaptionFont().pointSize(), 6);
        }
    }
}

// Above each banner the strip names the leg's player; the legs boxes and the
// format line lie over its inner end. A long name is drawn whole beside
// them, at every size of the window, never under them.
TEST_F(X01SidesTest, ALongPlayerNameAboveTheBannerKeepsClearOfTheLegsBoxes) {
    TfrmMain* w = openTeams(QStringLiteral("The King's Arms & Co Sint-Niklaas Darts Team"),
                            QStringLiteral("Ålesund & District Darts Club Association"),
                            QStringLiteral("François-Xavier Lindqvist-Åkerström"));
    for (const QSize client : {QSize(784, 522), QSize(640, 480), QSize(1200, 800)}) {
        setClientSize(*w, client);
        for (THLabel* banner : {w->labPlayerL, w->labPlayerR}) {
            SCOPED_TRACE(banner->Header().toStdString() + " at " + std::to_string(client.width()));
            ASSERT_TRUE(banner->Header().contains(QStringLiteral(") François-Xavier Lindqvist-Åkerström ")));
            const QRect room = banner->HeaderTextRect();
            const int text = QFontMetrics(banner->HeaderPaintFont()).horizontalAdvance(banner->Header());
            EXPECT_LE(text, room.width() - 4) << "the whole name is drawn";
            // The text as drawn, centred in its room, on the strip's panel.
            const QRect drawn = QRect(room.center().x() - text / 2, room.top(), text, room.height()).translated(banner->pos());
            for (QWidget* box : std::initializer_list<QWidget*>{w->txtVlegs, w->txtHlegs, w->Vsets, w->Hsets, w->labBestOf})
                if (box->isVisibleTo(w->panTop)) {
                    EXPECT_FALSE(drawn.intersects(box->geometry()))
                        << box->objectName().toStdString() << " lies over the name";
                }
        }
    }
}

TEST_F(X01SidesTest, CountyMatchBringsInTheNextPlayersAfterEachSet) {
    TfrmMain* w = openCounty(5, true);

    leftWinsLeg(w, 1);  // set 1
    EXPECT_EQ(statsRow(31), QStringLiteral("points 101 darts 3 played 1 won 1 tons 1/0/0 best 101"));
    EXPECT_EQ(w->strScore1->PlayerId, 32);
    EXPECT_EQ(w->strScore2->PlayerId, 42);
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(2) Kent"));
    EXPECT_EQ(w->txtLwatL->Caption(), QStringLiteral("0"));

    leftWinsLeg(w, 1);  // set 2
    EXPECT_EQ(statsRow(32), QStringLiteral("points 101 darts 3 played 1 won 1 tons 1/0/0 best 101"));
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(3) Kent"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(3) Essex"));
    EXPECT_EQ(w->strScore1->PlayerName(), QStringLiteral("First Kent3"));
    EXPECT_EQ(w->strScore2->PlayerName(), QStringLiteral("First Essex3"));
    EXPECT_EQ(w->strScore1->PlayerId, 33);
    EXPECT_EQ(w->strScore2->PlayerId, 43);
    EXPECT_EQ(w->Match().RightFullName, QStringLiteral("Essex3"));

    // With Settings\Name the last names are the captions.
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("Name"), true);
    leftWinsLeg(w, 1);  // set 3: every set of a county match is played
    EXPECT_EQ(w->strScore1->PlayerName(), QStringLiteral("Kent4"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(4) Essex"));
    leftWinsLeg(w, 1);
    EXPECT_EQ(w->strScore1->PlayerId, 35);
    if (w->CountyBoard()) w->CountyBoard()->close();
    QApplication::processEvents();
    leftWinsLeg(w, 1);  // the last set: the players stay
    EXPECT_TRUE(w->strScore1->MatchOver);
    EXPECT_EQ(w->strScore1->PlayerId, 35);
    ASSERT_TRUE(w->CountyBoard()) << "the board of the last set still opens";
    EXPECT_EQ(w->CountyBoard()->vrScroll->Caption(), QString()) << "no next pairing after the last set";
    EXPECT_EQ(statsRow(35), QStringLiteral("points 101 darts 3 played 1 won 1 tons 1/0/0 best 101"));
}

TEST_F(X01SidesTest, CountyRowsHoldTheSidesMatchFiguresWhenTheGridsShowEachSetOnly) {
    // The grids' figures start again with each set's players, or run on;
    // the stored rows are the same either way: the side's running match
    // figures, as the statistics rebuild recounts them and the viewer,
    // printed sheets and match totals read them.
    for (bool perSet : {false, true}) {
        SCOPED_TRACE(perSet ? "figures per set" : "figures per match");
        for (const char* table : {"SavedLegs", "DartsOut", "SingleStats"})
            ExecSql(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        TfrmMain* w = openCounty(3, perSet);
        for (int visits : {1, 2, 1}) {
            leftWinsLeg(w, visits);
            if (w->CountyBoard()) w->CountyBoard()->close();
            QApplication::processEvents();
        }
        ASSERT_TRUE(w->strScore1->MatchOver);
        // What the grid shows follows the setting: the last set or the match.
        EXPECT_EQ(w->strScore1->Tons, perSet ? 1 : 2);
        EXPECT_EQ(w->strScore1->TotalPoints, perSet ? 101 : 303);

        const auto rows = [&] {
            QStringList out;  // joined: a failure prints the rows
            KsmQuery q(db);
            q.run(QStringLiteral("SELECT FLegNum, FScoreside, FTotalPoints, FTotalDarts, FTons, FTonPlus, "
                                 "FMaximums, FHighestOutshot, FBestLeg FROM SavedLegs WHERE FMatchId=7 "
                                 "ORDER BY FLegNum, FScoreside"));
            while (q.next()) {
                QStringList r;
                for (int i = 0; i < 9; ++i) r << q.value(i).toString();
                out << r.join(QLatin1Char(' '));
            }
            return out.join(QStringLiteral(" | ")).toStdString();
        };
        // leg side points darts tons ton-plus 180s best-shot best-leg
        const std::string expected = "1 0 101 3 1 0 0 101 3 | 1 1 0 0 0 0 0 0 0 | "
                                     "2 0 202 9 1 0 0 101 3 | 2 1 0 6 0 0 0 0 0 | "
                                     "3 0 303 12 2 0 0 101 3 | 3 1 0 6 0 0 0 0 0";
        EXPECT_EQ(rows(), expected);
        RecountVisitClasses(db);
        EXPECT_EQ(rows(), expected) << "the rebuild's recount keeps every row";
    }
}

TEST(CountyBoardRules, NextPairingText) {
    const struct {
        int played, bestOf;
        const char* text;
    } cases[] = {
        {1, 5, "A v B"}, {4, 5, "A v B"}, {5, 5, ""}, {6, 5, ""}, {12, 20, "A v B"}, {13, 20, "MATCH END"},
        {19, 20, "MATCH END"}, {0, 5, "MATCH END"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextCountyMatchText(c.played, c.bestOf, QStringLiteral("A"), QStringLiteral("B")),
                  QString::fromUtf8(c.text))
            << c.played << " of " << c.bestOf;
    EXPECT_EQ(CountyBoardScrollText(QStringLiteral("MATCH END")),
              QStringLiteral("NEXT MATCH: MATCH END     NEXT MATCH: MATCH END"));
    EXPECT_EQ(CountyBoardScrollText(QStringLiteral("A v B")), QString()) << "too short to name a pairing";
}

TEST_F(X01SidesTest, TheDecidingLegOfATeamMatchGoesToTheChosenPlayers) {
    TfrmMain* w = openTeams();
    // 8 legs all after 16: the third Lion and the fourth Tiger were chosen.
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
        g->LegNum = 16;
        g->LegsWon = 8;
        g->PairPlayer1 = g == w->strScore1 ? 13 : 24;
        g->PairPlayer2 = g == w->strScore1 ? 24 : 13;
    }
    w->Match().PlayOrder->FPlayer1No = w->Match().PlayOrder->FPlayer2No = 0;
    SaveTieBreakPlayers(13, 24, 7, 1000, 2000);

    visit(w, QStringLiteral("41"));  // the third Lion
    visit(w, QStringLiteral("60"));  // the fourth Tiger
    visit(w, QStringLiteral("60"));  // the third Lion wins the match
    ASSERT_TRUE(w->strScore1->MatchOver);

    EXPECT_EQ(statsRow(13), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 60"));
    EXPECT_EQ(statsRow(24), QStringLiteral("points 60 darts 3 played 1 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId=13 AND LegNum=17")), 1);
    EXPECT_EQ(matchlog("LegSetL"), 9);
    for (int entry : {1000, 2000}) EXPECT_EQ(statsRow(entry), QStringLiteral("none")) << entry;
}
