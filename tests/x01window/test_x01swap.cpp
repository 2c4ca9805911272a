// Swapping the sides before the first visit, and the deciding leg of a
// team match with the players chosen for it.

#include "X01LegEndFixture.h"

#include "data/objects/drtObjects_Teams.h"
#include "match/ui/drtFinalTeamLeg.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

// Adds team entries and the swap itself to the leg-end fixture. The checks follow a swap to the
// statistics, because a visit has to be credited to whoever stands on that side afterwards.
class X01SwapTest : public X01LegEndTest {
protected:
    void addPlayer(int id, const QString& first, const QString& last) {
        // The fixture's register player of this id gives way to the test's own.
        ExecSql(db, QStringLiteral("DELETE FROM Players WHERE ID = ?"), {id});
        SeedPlayer(db, first, last, {.Id = id, .PlayerType = 0});
    }
    // Lions (entry 1000, players 11..14) against Tigers (2000, 21..24), 17 legs of 101.
    TfrmMain* openTeams() {
        // Gives ids 11 to 14 to the Lions and 21 to 24 to the Tigers; i = 3, for example, makes
        // Lion L3 player 13 and Tiger T3 player 23.
        for (int i = 1; i <= 4; ++i) {
            addPlayer(10 + i, QStringLiteral("Lion"), QStringLiteral("L%1").arg(i));
            addPlayer(20 + i, QStringLiteral("Tiger"), QStringLiteral("T%1").arg(i));
        }
        ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, Player5, "
                                   "PlayerType, TeamName, Display) VALUES (1000, 11, 12, 13, 14, 0, 0, 'Lions', "
                                   "'Lions'), (2000, 21, 22, 23, 24, 0, 0, 'Tigers', 'Tigers')"));
        // The stored match is turned into a team match before the window opens on it.
        logMatchAs(mtTeam, gtTeam);
        TfrmMain* w = openMatch(gtLegMatch, 17, 0);
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            const bool left = g == w->strScore1;
            g->GameType = gtTeam;
            g->MatchType = mtTeam;
            g->PlayerId = left ? 1000 : 2000;
            g->SetPlayerName(left ? QStringLiteral("Lions") : QStringLiteral("Tigers"));
            // The four team places count up from here: 11, 12, 13, 14 on the left and 21, 22, 23,
            // 24 on the right, matching the inserted entries.
            const int first = left ? 11 : 21;
            g->TeamPlayer1 = first;
            g->TeamPlayer2 = first + 1;
            g->TeamPlayer3 = first + 2;
            g->TeamPlayer4 = first + 3;
        }
        w->labPlayerL->SetCaption(QStringLiteral("Lions"));
        w->labPlayerR->SetCaption(QStringLiteral("Tigers"));
        // Comes last, when both grids carry their entry and players. It brings up the first leg's
        // players, such as "(1) Lion L1" in the left header.
        w->LoadTeamLegPlayers(TKsmTeamOrder::TeamOfFourOrder);
        return w;
    }
    // Lets the given side win with a single 101. If the other side is to throw, it first scores 0,
    // so the helper works whoever opens the leg.
    static void winLeg(TfrmMain* w, int side) {
        if (w->Match().ThrowingSide != side) visit(w, QStringLiteral("0"));
        visit(w, QStringLiteral("101"));
    }
    void swap(TfrmMain* w) {
        // Button 0 agrees to the swap and button 1 cancels it. The answer is queued before the
        // click because the question appears during it.
        prompts().answerButton(0);
        w->cmdSwitch->click();
        EXPECT_EQ(prompts().lastText(), QStringLiteral("Swap side ?"));
    }
};

TEST_F(X01SwapTest, SinglesSwapMovesNamesIdsSoundsAndTheStoredTitle) {
    addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    // Every value differs between the sides, so one that stayed behind in the swap would be
    // noticed.
    w->Match().LeftSoundName = QStringLiteral("ann.wav");
    w->Match().RightSoundName = QStringLiteral("bob.wav");
    w->Match().LeftFullName = QStringLiteral("Lee");
    w->Match().RightFullName = QStringLiteral("Ray");
    w->labPlayerL->setProperty("Tag", 1);
    w->labPlayerR->setProperty("Tag", 2);

    // A cancelled question must leave the sides as they were.
    prompts().answerButton(1);  // Cancel
    w->SwapSides();
    EXPECT_EQ(w->strScore1->PlayerId, 1);

    // Remembered before the swap, since the same text is expected on the left label afterwards.
    const QString bob = w->labPlayerR->Caption();
    swap(w);
    EXPECT_EQ(w->strScore1->PlayerId, 2);
    EXPECT_EQ(w->strScore2->PlayerId, 1);
    EXPECT_EQ(w->strScore1->PlayerName(), QStringLiteral("Bob"));
    EXPECT_EQ(w->labPlayerL->Caption(), bob);
    EXPECT_EQ(w->labPlayerL->property("Tag").toInt(), 2);
    EXPECT_EQ(w->Match().LeftSoundName, QStringLiteral("bob.wav"));
    EXPECT_EQ(w->Match().RightFullName, QStringLiteral("Lee"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bob Ray v Ann Lee"));
    // The new title has to reach the match's stored row as well as the window.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Title FROM Matchlog WHERE ID=7")).toString(),
              QStringLiteral("Bob Ray v Ann Lee"));
    visit(w, QStringLiteral("60"));  // the left side: now Bob
    // The points go to player 2, so the statistics follow the id that moved to the left grid and
    // not the side's first occupant.
    EXPECT_EQ(stat(2, "Points"), 60);
    EXPECT_EQ(stat(1, "Points"), 0);
    // With a visit entered the sides can no longer be swapped, and the button is gone. isVisibleTo
    // asks about the button itself, whether or not the window is on screen.
    EXPECT_FALSE(w->cmdSwitch->isVisibleTo(w));
}

TEST_F(X01SwapTest, PairsSwapMovesThePairPlayers) {
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
        const bool left = g == w->strScore1;
        g->MatchType = mtDoubles;
        g->PlayerId = left ? 100 : 200;
        // Four different player ids show that both members of a pair move together with the pair's
        // own id.
        g->PairPlayer1 = left ? 11 : 21;
        g->PairPlayer2 = left ? 12 : 22;
    }
    w->labPlayerL->SetHeader(QStringLiteral("A.One/A.Two"));
    w->labPlayerR->SetHeader(QStringLiteral("B.One/B.Two"));
    swap(w);
    EXPECT_EQ(w->strScore1->PairPlayer1, 21);
    EXPECT_EQ(w->strScore2->PairPlayer2, 12);
    EXPECT_EQ(w->strScore1->PlayerId, 200);
    // In pairs the title is put together from the headers, which were exchanged too.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("B.One/B.Two v A.One/A.Two"));
    visit(w, QStringLiteral("45"));
    // The first visit of the left pair belongs to its first player, who is 21 after the swap.
    EXPECT_EQ(stat(21, "Points"), 45);
    EXPECT_EQ(stat(11, "Points"), 0);
}

TEST_F(X01SwapTest, TeamSwapMovesTheTeamsAndShowsTheLegsPlayersAgain) {
    TfrmMain* w = openTeams();
    ASSERT_EQ(w->labPlayerL->Header(), QStringLiteral("(1) Lion L1"));
    swap(w);
    EXPECT_EQ(w->strScore1->PlayerId, 2000);
    EXPECT_EQ(w->strScore1->TeamPlayer1, 21);
    EXPECT_EQ(w->Match().LeftTeam->FId, 2000);
    // The order of play stays with the side while the teams change places. Leg 1 takes the left
    // team's first player and the right team's second, so L1 and T2 give way to T1 and L2.
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(1) Tiger T1"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(2) Lion L2"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tigers v Lions"));
    EXPECT_EQ(w->Match().LeftFullName, QStringLiteral("T1"));
    visit(w, QStringLiteral("40"));
    EXPECT_EQ(stat(21, "Points"), 40);
    EXPECT_EQ(stat(11, "Points"), 0);
}

TEST_F(X01SwapTest, DecidingLegOfATeamMatchGoesToTheChosenPlayers) {
    TfrmMain* w = openTeams();
    int dialogs = 0;
    const QString lions = w->labPlayerL->Caption();
    // Answers the question for the deciding players. The boxes count from 0, so chkL[2] is the
    // third Lion, player 13, and chkR[3] the fourth Tiger, player 24. The result is 1 if OK became
    // available after both choices and 2 otherwise.
    AnswerEveryDialog<TfrmFinalTeamLeg>(prompts(), [&](TfrmFinalTeamLeg& d) {
        ++dialogs;
        EXPECT_EQ(d.grpLeft->title(), lions);
        EXPECT_EQ(d.txtR[3]->text(), QStringLiteral("Tiger T4"));
        d.chkL[2]->click();
        d.chkR[3]->click();
        return d.cmdOk->isEnabled() ? 1 : 2;
    });
    // Odd legs go to the left and even ones to the right, which makes 8 each after 16 and leaves
    // the 17th to decide.
    for (int leg = 1; leg <= 16; ++leg) winLeg(w, leg % 2 ? msLeft : msRight);
    ASSERT_EQ(w->strScore1->LegsWon, 8);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("The score is now 8 legs all. There will be a deciding leg !")));
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("(3) Lion L3"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("(4) Tiger T4"));
    // The chosen players are put in the first pair place of each grid, and the visits below are
    // credited to them.
    EXPECT_EQ(w->strScore1->PairPlayer1, 13);
    EXPECT_EQ(w->strScore2->PairPlayer1, 24);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TeamMatchLog WHERE MatchId=7 AND Player1=13 AND Player2=24")),
              1);
    // Both have points from earlier legs, so the deciding leg is measured as an increase.
    const int l3 = stat(13, "Points"), t4 = stat(24, "Points");
    visit(w, QStringLiteral("41"));
    visit(w, QStringLiteral("60"));
    // The sum is compared because it does not matter here who opened the leg: 41 + 60 adds 101
    // either way.
    EXPECT_EQ(stat(13, "Points") + stat(24, "Points"), l3 + t4 + 101);
    // Whoever threw the 41 now finishes with 60, since 41 + 60 = 101. The checks below accept a
    // winner on either side.
    visit(w, QStringLiteral("60"));
    EXPECT_TRUE(w->strScore1->MatchOver || w->strScore2->MatchOver);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE LegNum=17 AND PlayerId IN (13, 24)")), 1);
}
