// Playing a knock-out draw from the tournament window: starting a box's
// match in a scoring window, results arriving after each leg and typed in,
// winners moving on with their rows, clearing, reloading, group numbers,
// searching, and the boards, times and sessions other windows send.
#include "DrawPlayFixture.h"
#include "support/KsmDrive.h"

#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "records/ui/drtShow.h"
#include "support/KsmPlayedMatches.h"
#include "tournament/knockout/ui/drtConfigDraw.h"
#include "support/KsmDialogScript.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Adds four stored players to the base fixture. Googletest builds a new object for each test, so
// ids from one test are not seen by another.
class DrawPlayWindowTest : public DrawPlayTest {
protected:
    // The ids stay 0 until addFour() has run, and 0 is also what the tests below read from an
    // empty place in a box. Call addFour() before passing one of them to addDrawRow().
    int ann = 0, bo = 0, cy = 0, di = 0;
    // The ids come from the database rather than being fixed numbers, so the checks compare with
    // these members instead of literals.
    void addFour() {
        ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
        bo = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
        cy = addPlayer(QStringLiteral("Cy"), QStringLiteral("Day"));
        di = addPlayer(QStringLiteral("Di"), QStringLiteral("Fox"));
    }
};

} // namespace

// Each of the three clicks meets a different reason to refuse. Box 0 of the cup holds just Ann,
// box 1 pairs Bo with the bye id, and box 0 of the second draw has both sides filled, so there the
// match type 5 is what stops the start.
TEST_F(DrawPlayWindowTest, StartIsRefusedForMissingSidesByesAndTriples) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    const int triples = storeTournament(QStringLiteral("Threes"), dr8, 5);
    addFour();
    addDrawRow(tid, 0, true, ann);
    addDrawRow(tid, 1, true, bo);
    addDrawRow(tid, 1, false, kByeId);
    addDrawRow(triples, 0, true, ann);
    addDrawRow(triples, 0, false, bo);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    // One menu answer serves all three clicks below. It has to be set before them because the menu
    // opens while the click is being handled.
    answerMenu(2);
    clickPlayer(*w->drawPage->drSheet, 0, ann);
    clickPlayer(*w->drawPage->drSheet, 1, bo);
    open(*w, QStringLiteral("Threes"));
    clickPlayer(*w->drawPage->drSheet, 0, ann);
    // The whole list is compared, so the order of the clicks matters and an extra prompt would
    // fail the test too.
    EXPECT_EQ(prompts().texts(), (QStringList{QStringLiteral("Sorry, match not playable. One player is missing"),
                                              QStringLiteral("Sorry, a \"bye\" match is not playable :)"),
                                              QStringLiteral("Sorry, no support for triples matches yet !")}));
    // A refusal has to come before anything is created: neither a scoring window nor a logged
    // match may be left behind.
    EXPECT_TRUE(scorers().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matchlog")), 0);
}

// Follows one match id from the scoring window to the box on the sheet, to the Draw rows and to
// the Matchlog, and then tries a restart with the window open and again with it gone.
TEST_F(DrawPlayWindowTest, StartOpensTheScorerLogsTheMatchAndStoresItsId) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8, 0, 5);
    addFour();
    addDrawRow(tid, 0, true, ann);
    addDrawRow(tid, 0, false, bo);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    startFromBox(*w, 0);
    ASSERT_EQ(scorers().size(), 1);
    TfrmMain* m = scorers().first();
    // Looks for this text anywhere in the log, so other prompts raised while starting do not
    // matter here.
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("Who starts the match ?")));
    // The id is read from the scorer and then used as the reference for the sheet and both tables,
    // so the three cannot drift apart unnoticed.
    const int id = m->strScore1->MatchId;
    EXPECT_GT(id, 0);
    EXPECT_EQ(m->Match().MatchTitle, QStringLiteral("Ann Lee v Bo Kay"));
    EXPECT_EQ(m->strScore1->PlayerId, ann);
    EXPECT_EQ(m->strScore2->PlayerId, bo);
    EXPECT_EQ(m->strScore1->GameType, gtLegMatch);
    EXPECT_EQ(m->strScore1->BestOfLegs, 5);
    EXPECT_EQ(m->strScore1->GameFormat(), 501);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).MatchId, id);
    // A match is stored as two rows, one per side, and both must carry the id. That is why the
    // same number is expected twice.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchId FROM Draw WHERE TournamentId = ? AND MatchNum = 0"), {tid}),
              (QStringList{QString::number(id), QString::number(id)}));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Title FROM Matchlog WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Ann Lee v Bo Kay"));

    // Restarting while its scorer is open is refused after the Yes.
    prompts().clear();
    // The prompt log was emptied just above, so the exact list compared below holds what this one
    // click raises and nothing from the first start.
    answerMenu(2);
    // Yes answers the first question alone. The refusal follows it, and the number of scorers must
    // still be 1 afterwards.
    prompts().answerButton(0);  // "Yes"
    clickPlayer(*w->drawPage->drSheet, 0, ann);
    EXPECT_EQ(prompts().texts(),
              (QStringList{QStringLiteral("This match is in progress or has been played.\r\nDo you want to restart "
                                          "this match ?"),
                           QStringLiteral("This match is in progress. Close the score sheet window before you restart "
                                          "the match !")}));
    EXPECT_EQ(scorers().size(), 1);
    // Once closed, the restart logs a new match.
    delete m;
    // The pointer m dangles from here on, so the rest of the test looks at the sheet and no longer
    // at the window.
    prompts().clear();
    answerMenu(2);
    // The two answers are used in the order they are queued: first the restart question, then the
    // question of who starts. Swapping them would answer the wrong prompt.
    prompts().answerButton(0);  // "Yes"
    prompts().answerButton(0);  // "Left side"
    clickPlayer(*w->drawPage->drSheet, 0, ann);
    // A greater id shows that the restart added a new log entry instead of taking up the old one.
    EXPECT_GT(w->drawPage->drSheet->GetMatchLabel(0).MatchId, id);
}

// Starts a best of 3 sets with 5 legs, then a plain best of 6 legs, and compares how the two
// scoring windows are set up.
TEST_F(DrawPlayWindowTest, FormatsOfTheStartedWindow) {
    const int sets = storeTournament(QStringLiteral("Sets"), dr8, 0, 5, 3);
    const int six = storeTournament(QStringLiteral("Six"), dr8, 0, 6);
    addFour();
    for (const int tid : {sets, six}) {
        addDrawRow(tid, 0, true, ann);
        addDrawRow(tid, 0, false, bo);
    }
    // Stored before either match starts and left alone afterwards, so the tie-break button being
    // hidden in one window and shown in the other comes from the formats and not from the setting.
    RegBool(false, QStringLiteral("Settings"), QStringLiteral("Tiebreaklegs"), true);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Sets"));
    startFromBox(*w, 0);
    TfrmMain* m = scorers().last();
    EXPECT_EQ(m->strScore1->GameType, gtSetMatch);
    EXPECT_EQ(m->strScore1->BestOfSets, 3);
    EXPECT_EQ(m->strScore2->BestOfSets, 3);
    EXPECT_EQ(m->strScore1->BestOfLegs, 5);
    EXPECT_TRUE(m->strScore1->SetActive);
    EXPECT_TRUE(m->cmdTieOn->isHidden());

    open(*w, QStringLiteral("Six"));
    startFromBox(*w, 0);
    // The first scorer has not been closed, so the newest one has to be taken from the end of the
    // list. From here m points to the second window.
    m = scorers().last();
    EXPECT_EQ(m->strScore1->GameType, gtLegMatch);  // not premier league
    EXPECT_EQ(m->strScore1->BestOfLegs, 6);
    EXPECT_FALSE(m->cmdTieOn->isHidden());
    EXPECT_EQ(m->cmdTieOn->text(), QStringLiteral("Tie-break: Off"));
    // The button is offered but starts unpressed, in step with its text, even though the setting
    // is on.
    EXPECT_FALSE(m->cmdTieOn->isChecked());
}

// The entrant in a pairs draw is the id of a Pairs row, not of a player. The short display name
// goes to the label, while the header and the match title are built from the full names of the two
// players.
TEST_F(DrawPlayWindowTest, PairsShowTheirNamesAndHeaders) {
    const int tid = storeTournament(QStringLiteral("Pairs"), dr8, 1);
    addFour();
    const auto pair = [this](const QString& name, int a, int b) {
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamName, DisplayName) "
                                   "VALUES (?, ?, 0, '', ?)"),
                {a, b, name});
        // The highest id is the row just inserted, since nothing else adds pairs in between.
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Pairs")).toInt();
    };
    const int p1 = pair(QStringLiteral("Lee/Kay"), ann, bo);
    const int p2 = pair(QStringLiteral("Day/Fox"), cy, di);
    addDrawRow(tid, 0, true, p1);
    addDrawRow(tid, 0, false, p2);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Pairs"));
    startFromBox(*w, 0);
    TfrmMain* m = scorers().last();
    EXPECT_EQ(m->strScore1->MatchType, mtDoubles);
    EXPECT_EQ(m->labPlayerL->Caption().toLower(), QStringLiteral("lee/kay"));  // the label shows capitals
    EXPECT_EQ(m->labPlayerL->Header(), QStringLiteral("Ann Lee/Bo Kay"));
    EXPECT_EQ(m->labPlayerR->Header(), QStringLiteral("Cy Day/Di Fox"));
    EXPECT_EQ(m->Match().MatchTitle, QStringLiteral("Ann Lee/Bo Kay v Cy Day/Di Fox"));
    // The scorer also keeps the single players behind the pair. One member is checked on each
    // side: the first on the left and the second on the right.
    EXPECT_EQ(m->strScore1->PairPlayer1, ann);
    EXPECT_EQ(m->strScore2->PairPlayer2, di);
}

// The draw holds team ids, but the headers name the one player from each team whose turn it is
// according to the play order.
TEST_F(DrawPlayWindowTest, TeamsOfFourShowTheirFirstPlayersInTheHeaders) {
    const int tid = storeTournament(QStringLiteral("Fours"), dr8, 4);
    // Adds four players who share the team's name as first name and have P1 to P4 as last names.
    // The number in a header can then be compared directly with the player it belongs to.
    const auto team = [this](const QString& name) {
        QList<int> ids;
        for (int i = 1; i <= 4; ++i) ids << addPlayer(name, QStringLiteral("P%1").arg(i));
        ExecSql(db,
                QStringLiteral("INSERT INTO FourPersTeam (PlayerType, TeamName, Display, Player1, Player2, Player3, "
                               "Player4) VALUES (0, ?, ?, ?, ?, ?, ?)"),
                {name + QStringLiteral(" Club"), name, ids[0], ids[1], ids[2], ids[3]});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    };
    const int t1 = team(QStringLiteral("Kent"));
    const int t2 = team(QStringLiteral("Essex"));
    addDrawRow(tid, 0, true, t1);
    addDrawRow(tid, 0, false, t2);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Fours"));
    startFromBox(*w, 0);
    TfrmMain* m = scorers().last();
    // The lines below read through PlayOrder, so the test must stop here if it is not set.
    ASSERT_TRUE(m->Match().PlayOrder);
    // The numbers are taken from the window's own play order instead of being assumed, so the test
    // holds whichever players come first. If the left number is 1, the header reads "(1) Kent P1"
    // and LeftFullName is "P1".
    const int n1 = m->Match().PlayOrder->FPlayer1No;
    const int n2 = m->Match().PlayOrder->FPlayer2No;
    EXPECT_EQ(m->strScore1->MatchType, mtTeam);
    EXPECT_EQ(m->labPlayerL->Header(), QStringLiteral("(%1) Kent P%1").arg(n1));
    EXPECT_EQ(m->labPlayerR->Header(), QStringLiteral("(%1) Essex P%1").arg(n2));
    // The grid keeps the team's id as its entrant even though the header shows a single player.
    EXPECT_EQ(m->strScore1->PlayerId, t1);
    EXPECT_EQ(m->Match().MatchTitle, QStringLiteral("Kent v Essex"));
    EXPECT_EQ(m->Match().LeftFullName, QStringLiteral("P%1").arg(n1));
}

// Results arrive after every leg, but the winner moves on only when the match is decided. In a
// best of 5 that is the third leg: at 2-1 the next box must still be empty, and at 3-1 Ann stands
// in it.
TEST_F(DrawPlayWindowTest, LegEndsShowOnTheSheetAndTheWinnerMovesOnWithHisRow) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8, 0, 5);
    addFour();
    addDrawRow(tid, 0, true, ann);
    addDrawRow(tid, 0, false, bo);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    startFromBox(*w, 0);
    TfrmMain* m = scorers().last();
    // This reference is read again after each leg without being fetched anew, so the test relies
    // on the sheet updating its labels in place.
    const TDrawLabel& box = w->drawPage->drSheet->GetMatchLabel(0);
    // The two numbers are the running score, left then right, and not the legs gained by this
    // call.
    endLeg(*m, 1, 0);
    EXPECT_EQ(box.Legs1(), 1);
    endLeg(*m, 1, 1);
    EXPECT_EQ(box.Legs2(), 1);
    endLeg(*m, 2, 1);
    // In a draw of eight, matches 0 to 3 are the first round, 4 and 5 the semi-finals and 6 the
    // final. The winner of match 0 goes to the upper side of match 4.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).PlayerId1, 0);
    endLeg(*m, 3, 1);
    EXPECT_EQ(box.Legs1(), 3);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).PlayerId1, ann);
    // One row is expected: the winner's, with Playerpos 1 for the upper side. The lower side of
    // match 4 has no row until its entrant is known.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? AND "
                                  "MatchNum = 4"),
                   {tid}),
              QStringList{QStringLiteral("4 1 %1").arg(ann)});

    // Match 0 and an id no box carries change nothing.
    ksm::SendMessage(w->handle(), KM_DRAWRESULT, 0, ksm::MakeLParam(9, 9));
    // The score 9-9 differs from the 3-1 on the sheet, so a message that reached this box by
    // mistake would show in the checks below.
    ksm::SendMessage(w->handle(), KM_DRAWRESULT, 4242, ksm::MakeLParam(9, 9));
    EXPECT_EQ(box.Legs1(), 3);
    EXPECT_EQ(box.Legs2(), 1);
}

// The result has to be assigned by player id and not by left or right, because the scorer's sides
// may be the reverse of the box's.
TEST_F(DrawPlayWindowTest, ASwappedScorerStillMovesTheRightEntrantOn) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8, 0, 5);
    addFour();
    addDrawRow(tid, 1, true, ann);
    addDrawRow(tid, 1, false, bo);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    startFromBox(*w, 1);
    TfrmMain* m = scorers().last();
    // "Swap sides" before the first visit: the left grid now holds Bo.
    std::swap(m->strScore1->PlayerId, m->strScore2->PlayerId);
    // From here the first number belongs to Bo, who now has the left grid but is still the lower
    // entrant in the box.
    endLeg(*m, 1, 0);
    endLeg(*m, 2, 1);
    endLeg(*m, 3, 1);  // Bo wins 3-1 on the left
    const TDrawLabel& box = w->drawPage->drSheet->GetMatchLabel(1);
    // The 3-1 on the scorer reads 1-3 in the box, since Ann remains its upper entrant there.
    EXPECT_EQ(box.Legs1(), 1);
    EXPECT_EQ(box.Legs2(), 3);
    // Match 1 has an odd index, so its winner takes the lower side of match 4. The upper side
    // stays empty for the winner of match 0, and the stored row has Playerpos 0.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).PlayerId2, bo);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(4).PlayerId1, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Playerpos, PlayerId FROM Draw WHERE TournamentId = ? AND MatchNum = 4"),
                   {tid}),
              QStringList{QStringLiteral("0 %1").arg(bo)});
}

// No scoring window is used here. The legs typed in must reach both rows of the match, and the
// winner must get a row in the next round, all from one click.
TEST_F(DrawPlayWindowTest, ATypedResultIsStoredWholeWithTheWinnersRow) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8, 0, 5);
    addFour();
    addDrawRow(tid, 2, true, cy);
    addDrawRow(tid, 2, false, di);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    // The 1 and the 3 are the legs for the upper and the lower side. They come back below as the
    // LegsWon of Cy and Di.
    answerMenu(0, 1, 3);
    clickResult(*w->drawPage->drSheet, 2, di);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(5).PlayerId1, di);
    // Sorting by Playerpos downwards puts the upper side first within a match. Di's new row in
    // match 5 starts with 0 legs, so the 3 he won in match 2 is not carried along.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, PlayerId, LegsWon FROM Draw WHERE TournamentId = ? ORDER BY "
                                  "MatchNum, Playerpos DESC"),
                   {tid}),
              (QStringList{QStringLiteral("2 %1 1").arg(cy), QStringLiteral("2 %1 3").arg(di),
                           QStringLiteral("5 %1 0").arg(di)}));
}

// Plays the whole draw in one sitting, so each later round depends on the rows and labels that
// earlier results produced.
TEST_F(DrawPlayWindowTest, AnEightDrawIsPlayedToItsFinalThroughScoringWindows) {
    const int tid = storeTournament(QStringLiteral("Eight"), dr8, 0, 3);
    QList<int> players;
    for (int i = 0; i < 8; ++i) players << addPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("Q%1").arg(i));
    // Two neighbours share a match and the even one is the upper side. Players 0 and 1 meet in
    // match 0, and players 6 and 7 in match 3.
    for (int i = 0; i < 8; ++i) addDrawRow(tid, i / 2, i % 2 == 0, players[i]);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Eight"));
    // Every match: the upper side wins 2-0.
    for (int index = 0; index <= 6; ++index) {
        const TDrawLabel& box = w->drawPage->drSheet->GetMatchLabel(index);
        // For the later rounds this proves that both winners have moved on. Without them the start
        // would be refused and the scorer taken below would be the wrong one.
        ASSERT_GT(box.PlayerId1, 0) << index;
        ASSERT_GT(box.PlayerId2, 0) << index;
        startFromBox(*w, index);
        TfrmMain* m = scorers().last();
        endLeg(*m, 1, 0);
        // In a best of 3 the second leg decides the match, so the winner moves on here.
        endLeg(*m, 2, 0);
    }
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(6).Legs1(), 2);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(6).PlayerId1, players[0]);
    // With the upper side winning throughout, the first round leaves players 0, 2, 4 and 6. Player
    // 0 then beats 2, and 4 beats 6, so 0 meets 4 in the final.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(6).PlayerId2, players[4]);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchNum = 6 AND LegsWon = 2"),
                    {tid}),
              1);
    // Four first-round matches, two semi-finals and the final make 7 logged matches.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matchlog")), 7);
}

// Match 32 opens the second round of a draw of 64. It appears on the main sheet as label 32 and on
// the finals sheet as label 0, so both views of the same rows can be checked.
TEST_F(DrawPlayWindowTest, ClearEmptiesTheMainSheetAndItsRows) {
    const int tid = storeTournament(QStringLiteral("Big"), dr64);
    addFour();
    addDrawRow(tid, 32, true, ann);
    addDrawRow(tid, 32, false, bo);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Big"));
    // Makes sure the finals sheet showed Ann before clearing. Otherwise the 0 expected later would
    // prove nothing.
    ASSERT_EQ(w->drawPage->drFinals->GetMatchLabel(0).PlayerId1, ann);
    prompts().answerButton(0);  // "Clear"
    w->cmdClear->click();
    EXPECT_EQ(prompts().texts().first(),
              QStringLiteral("Delete all players from the draw in this tournament ?\r\n(The tournament will not be "
                             "deleted)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid}), 0);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(32).PlayerId1, 0);
    // The finals show the stored draw too: nobody stands in it now.
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).PlayerId1, 0);
    // Clearing removes the entrants but keeps the format of the match.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(32).BestOfLegs, 5);
}

// Groups are numbered from 1, and 0 means that a match belongs to none. The numbers must be right
// on a newly created draw and again after the group count is edited.
TEST_F(DrawPlayWindowTest, GroupNumbersAfterCreatingAndRegrouping) {
    TfrmDraw* w = newWindow();
    // The dialog runs inside the click on cmdNew, so its answer must be in place beforehand. It is
    // accepted only if OK is enabled; otherwise the draw size check after the click fails.
    AnswerEveryDialog<TfrmNewTournament>(prompts(), [](TfrmNewTournament& dlg) {
        dlg.txtTourname->setText(QStringLiteral("Sixty-four"));
        drive::Choose(dlg.cmbNumPlayers, dr64);
        return dlg.cmdOk->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    prompts().answerButton(0);
    w->cmdNew->click();
    ASSERT_EQ(w->drawPage->drSheet->DrawType(), dr64);
    ASSERT_EQ(w->drawPage->drSheet->Groups(), 2);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).Group, 1);
    // Of the 32 first-round matches each of the two groups has 16, so match 16 is the first of
    // group 2.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(16).Group, 2);
    // Match 59 is the last quarter-final and still counts to a group. From 60 on, where the
    // semi-finals begin, there is none.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(59).Group, 2);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(60).Group, 0);

    AnswerEveryDialog<TfrmNewTournament>(prompts(), [](TfrmNewTournament& dlg) {
        drive::Choose(dlg.cmbGroups, 1);  // 4 groups
        return int(QDialog::Accepted);
    });
    w->cmdEdit->click();
    ASSERT_EQ(w->drawPage->drSheet->Groups(), 4);
    for (int g = 0; g < 4; ++g) {
        // With four groups there are 8 first-round matches in each. For g = 2 the first and last
        // are 16 and 23, both in group 3.
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(g * 8).Group, g + 1);
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(g * 8 + 7).Group, g + 1);
    }
}

TEST_F(DrawPlayWindowTest, ChoosingAGroupScrollsToIt) {
    storeTournament(QStringLiteral("Big"), dr64);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Big"));
    // The window and sheet are kept small so that the draw does not fit and the scroll bar has a
    // range. With everything in view there would be nothing to scroll.
    w->resize(600, 400);
    w->drawPage->drSheet->resize(500, 300);
    ASSERT_EQ(w->cmbGroup->count(), 2);
    // The user picks the group with the keys, as on any drop-down list.
    ASSERT_TRUE(w->cmbGroup->isEnabled());
    QTest::keyClick(w->cmbGroup, Qt::Key_Down);
    ASSERT_EQ(w->cmbGroup->currentIndex(), 1);
    const TDrawSheet& s = *w->drawPage->drSheet;
    // Distance from the first box to box 16, plus the gap between boxes 15 and 16, limited by the
    // end of the scroll range. If the tops were 100, 1000 and 1080 for boxes 0, 15 and 16 and a
    // box were 50 high, this would give 980 + 80 - 50 = 1010.
    const int expected = std::min(s.verticalScrollBar()->maximum(),
                                  (s.GetMatchLabel(16).Top - s.GetMatchLabel(0).Top) + s.GetMatchLabel(16).Top -
                                      s.GetMatchLabel(15).Top - s.GetMatchLabel(0).Height);
    EXPECT_EQ(s.verticalScrollBar()->value(), expected);
    // Rules out that the limit pulled the target down to 40, which is where group 1 is shown. The
    // two choices could not be told apart then.
    EXPECT_GT(expected, 40);
    QTest::keyClick(w->cmbGroup, Qt::Key_Up);
    ASSERT_EQ(w->cmbGroup->currentIndex(), 0);
    EXPECT_EQ(s.verticalScrollBar()->value(), 40);
}

TEST_F(DrawPlayWindowTest, SearchRefusesAnEmptyTextAndScrollsToTheHit) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr32);
    addFour();
    // Box 15 is the last of the first round in a draw of 32, and Di is on its lower side, so the
    // search has to look past the upper entrants.
    addDrawRow(tid, 15, false, di);
    TfrmDraw* w = newWindow();
    // Search is offered before a draw is open, and says there is none.
    ASSERT_TRUE(w->cmdSearch->isEnabled());
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    EXPECT_EQ(prompts().texts().last(), QStringLiteral("Search aborted. No draw loaded !"));
    open(*w, QStringLiteral("Cup"));
    // The input box is confirmed with an empty text, which is not the same as cancelling it.
    prompts().answerInput(true, QString());
    w->cmdSearch->click();
    EXPECT_EQ(prompts().texts().last(), QStringLiteral("ERROR: Blank searchstring not allowed !"));
    prompts().answerInput(true, QStringLiteral("nobody"));
    w->cmdSearch->click();
    EXPECT_EQ(prompts().texts().last(), QStringLiteral("Player not found in draw"));
    // Scrolls away from the top first, so the 0 expected at the end has to come from the search.
    w->drawPage->drSheet->verticalScrollBar()->setValue(200);
    // The stored name is "Fox", so finding it this way also shows that capitals do not matter.
    prompts().answerInput(true, QStringLiteral("FOX"));
    w->cmdSearch->click();
    EXPECT_TRUE(w->drawPage->drSheet->GetMatchLabel(15).SearchHit());
    EXPECT_EQ(w->drawPage->drSheet->verticalScrollBar()->value(), 0); // no groups: the top
}

// Boards and times arrive as a range of match numbers counted from 1, while labels and MatchNum
// count from 0. Rows that are absent are added, and those present are updated.
TEST_F(DrawPlayWindowTest, SetBoardWritesBothRowsOfEachMatchInRange) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    addFour();
    addDrawRow(tid, 4, true, ann);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    // The last match comes first in the pair and the first match second: 5 to 8, which is labels 4
    // to 7. A draw of eight ends at label 6.
    ksm::SendMessage(w->handle(), KM_SETBOARD, ksm::MakeLParam(8, 5), 0, QStringLiteral("B7"));
    for (int i = 4; i <= 6; ++i)
        EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(i).Board(), QStringLiteral("B7")) << i;
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(3).Board(), QStringLiteral("0"));
    // Matches 5 to 7 exist (8 is past the draw): six rows, five of them appended.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND Board = 'B7'"), {tid}), 6);
    // Ann's own row must have been updated and still name her, not been replaced by an empty one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchNum = 4 AND "
                                   "PlayerId = ? AND Board = 'B7'"),
                    {tid, ann}),
              1);
    // First match 2 and last match 1 make an empty range, so no time may be written.
    ksm::SendMessage(w->handle(), KM_SETTIME, ksm::MakeLParam(1, 2), 0, QStringLiteral("12:00"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE BTime = '12:00'")), 0);
    ksm::SendMessage(w->handle(), KM_SETTIME, ksm::MakeLParam(2, 1), 0, QStringLiteral("12:00"));
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(1).Time(), QStringLiteral("12:00"));
    // Matches 1 and 2 with two sides each give four rows, though none was stored for them before.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE BTime = '12:00'")), 4);
}

// The same range as in the test above, but in a draw of 16 all four matches exist. No rows are
// stored beforehand, so all eight have to be added, with the upper side as Playerpos 1.
TEST_F(DrawPlayWindowTest, SetBoardOfAFullRangeWritesEightRows) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr16);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    ksm::SendMessage(w->handle(), KM_SETBOARD, ksm::MakeLParam(8, 5), 0, QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos FROM Draw WHERE TournamentId = ? AND Board = '3' "
                                  "ORDER BY MatchNum, Playerpos DESC"),
                   {tid}),
              (QStringList{"4 1", "4 0", "5 1", "5 0", "6 1", "6 0", "7 1", "7 0"}));
}

TEST_F(DrawPlayWindowTest, SessionsMessageStoresTheTournamentsSessions) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr32);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    ksm::SendMessage(w->handle(), KM_SETSESSIONS, 0, 4);
    EXPECT_EQ(w->drawPage->drSheet->Sessions(), 4);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Sessions FROM Tournament WHERE ID = ?"), {tid}).toInt(), 4);
    // The name is read back to show that storing the sessions leaves the rest of the tournament's
    // record alone.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM Tournament WHERE ID = ?"), {tid}).toString(),
              QStringLiteral("Cup"));
}

TEST_F(DrawPlayWindowTest, ReloadShowsTheStoredRowsAgain) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    addFour();
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    // Written straight to the database after the draw was opened, so the sheet cannot show it
    // until it reloads.
    addDrawRow(tid, 3, false, cy);
    w->drawPage->drSheet->GetMatchLabel(0).PlayerId1 = 77; // stale
    w->cmdRefresh->click();
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(3).PlayerId2, cy);
    // The reload must also empty places that have no stored row, and not just fill in those that
    // do.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(0).PlayerId1, 0);
}

TEST_F(DrawPlayWindowTest, ViewScoresheetsOpensTheMatchInTheViewer) {
    // This must come first, because it stores the two players whose ids are looked up below.
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    // The helper returns the number a query yields, so it serves here to read an id and not to
    // count.
    const int annId = count(QStringLiteral("SELECT ID FROM Players WHERE Name='Ann Archer'"));
    const int bobId = count(QStringLiteral("SELECT ID FROM Players WHERE Name='Bob Baker'"));
    addDrawRow(tid, 0, true, annId, QStringLiteral("0"), played.MatchId, 2);
    addDrawRow(tid, 0, false, bobId, QStringLiteral("0"), played.MatchId, 1);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    answerMenu(3);
    clickPlayer(*w->drawPage->drSheet, 0, annId);
    TfrmShow* viewer = nullptr;
    // The viewer opens as a window inside the area, so it is found by type among the others there.
    // The cast gives null for widgets of another class.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* v = qobject_cast<TfrmShow*>(sub->widget())) viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->MatchId(), played.MatchId);
    // The rows above give Ann 2 legs and Bob 1, which agrees with the three legs in the viewer.
    EXPECT_EQ(viewer->LegCount(), 3);
    EXPECT_EQ(viewer->LegPosition(), 1);
    EXPECT_EQ(viewer->windowTitle(), played.Title);
}
