// The tournament window's ways to the player list: "Assignment cards...."
// for the whole draw and the box menu's card item for one match.
#include "tournamentwindow/DrawPlayFixture.h"

#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "tournament/lists/ui/drtShowPair.h"
#include "tournament/lists/ui/drtShowp.h"

#include <QMdiSubWindow>
#include <QToolButton>

namespace {

class DrawCardsTest : public DrawPlayTest {
protected:
    // Picks the single-player list windows out of all windows in the MDI area. The dynamic_cast
    // skips the tournament window and a pair list (TfrmShowPr), so an empty result can go together
    // with an open pair list, as the pairs test expects.
    static QList<TfrmShowp*> lists(QMdiArea& area) {
        QList<TfrmShowp*> out;
        for (QMdiSubWindow* s : area.subWindowList())
            if (auto* l = dynamic_cast<TfrmShowp*>(s)) out << l;
        return out;
    }
};

} // namespace

TEST_F(DrawCardsTest, AssignmentCardsOpenTheListOfTheWholeSinglesDraw) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    const int ann = addPlayer("Ann", "Smith"), bo = addPlayer("Bo", "Jones");
    // The list names players that have a team.
    SeedTeam(db, {.Name = "England", .Shortname = "ENG", .County = 0});
    // The players were added before the team existed, so they get it afterwards. The statement has
    // no WHERE and therefore moves every player into the team with the highest Id.
    ExecSql(db, "UPDATE Players SET Team=(SELECT MAX(Id) FROM Teams)");
    addDrawRow(tid, 1, true, ann, "3");
    addDrawRow(tid, 1, false, bo, "3");
    TfrmDraw* w = newWindow();
    EXPECT_FALSE(w->cmdList->isEnabled());
    open(*w, QStringLiteral("Cup"));
    EXPECT_TRUE(w->cmdList->isEnabled());
    w->cmdList->click();
    const QList<TfrmShowp*> open = lists(*area);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->windowTitle(), "Cup - Stored");
    EXPECT_EQ(open[0]->TournamentId(), tid);
    // The two Draw rows of match 1 become one list row, with the upper side in the player column.
    ASSERT_EQ(open[0]->strD.RowCount(), 1);
    EXPECT_EQ(open[0]->strD.Text(0, TfrmShowp::colPlayer), "Smith, Ann");
    EXPECT_EQ(open[0]->strD.Text(0, TfrmShowp::colBoard), "3");
}

TEST_F(DrawCardsTest, PairsDrawOpensThePairList) {
    // The third argument picks the kind of match. The tests here expect 1 to open the pair list, 5
    // to give the triples message and 4 to switch the button off.
    storeTournament(QStringLiteral("Doubles"), dr8, 1);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Doubles"));
    drive::Click(w->cmdList);
    TfrmShowPr* list = nullptr;
    for (QMdiSubWindow* s : area->subWindowList())
        if (auto* l = dynamic_cast<TfrmShowPr*>(s)) list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Doubles - Stored");
    EXPECT_TRUE(lists(*area).isEmpty());
}

TEST_F(DrawCardsTest, TriplesGetTheirMessageAndTeamsOfFourNoCards) {
    storeTournament(QStringLiteral("Threes"), dr8, 5);
    storeTournament(QStringLiteral("Fours"), dr8, 4);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Threes"));
    EXPECT_TRUE(w->cmdList->isEnabled());
    // Counts windows of every type, since lists() would miss a pair list opened by mistake.
    const int before = int(area->subWindowList().size());
    drive::Click(w->cmdList);
    EXPECT_EQ(area->subWindowList().size(), before);  // no list opens
    EXPECT_EQ(prompts().lastText(), "Sorry, no support for triples assignment cards yet !");
    // The same window is used again. Its button was enabled for the triples, so the next check
    // shows that opening the other tournament switches it off.
    open(*w, QStringLiteral("Fours"));
    EXPECT_FALSE(w->cmdList->isEnabled());
    EXPECT_TRUE(lists(*area).isEmpty());
}

TEST_F(DrawCardsTest, BoxMenuCardItemOpensTheListOfThatMatch) {
    const int tid = storeTournament(QStringLiteral("Cup"), dr8);
    const int ann = addPlayer("Ann", "Smith"), bo = addPlayer("Bo", "Jones"), cy = addPlayer("Cy", "Other"),
              di = addPlayer("Di", "More");
    // Match 0 is there as a decoy: with two complete matches in the draw, a row count of 1 shows
    // that the list is limited to the clicked box.
    addDrawRow(tid, 0, true, cy, "1");
    addDrawRow(tid, 0, false, di, "1");
    addDrawRow(tid, 2, true, ann, "7");
    addDrawRow(tid, 2, false, bo, "7");
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Cup"));
    // The answer has to be queued before the click, because the menu is opened and answered while
    // the click is handled.
    answerMenu(5);
    clickPlayer(*w->drawPage->drSheet, 2, ann);
    const QList<TfrmShowp*> open = lists(*area);
    ASSERT_EQ(open.size(), 1);
    ASSERT_EQ(open[0]->strD.RowCount(), 1);
    EXPECT_EQ(open[0]->strD.Cell(0, TfrmShowp::colPlayerId).toInt(), ann);
    EXPECT_EQ(open[0]->strD.Cell(0, TfrmShowp::colOpponentId).toInt(), bo);
    EXPECT_EQ(open[0]->strD.Text(0, TfrmShowp::colBoard), "7");
    EXPECT_FALSE(open[0]->cmdPrint->isEnabled());
}
