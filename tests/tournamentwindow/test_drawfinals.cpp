// The finals sheet of a draw of 64 places and more: filled from the main
// draw's last 31 matches, boards and starts on a finals box done on the main
// draw's match, and results of matches shown on both sheets.
#include "DrawPlayFixture.h"

#include "match/KmMessages.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"
#include "tournament/ByeEntry.h"
#include "tournament/entries/ui/drtTourplayer.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Each test stores a tournament and usually its Draw rows, opens a window on it, and compares
// boxes of the finals sheet with the main sheet, the scorers or the stored rows. One mapping runs
// through the numbers: a finals box is the main match number less the draw's places plus 32, so in
// a draw of 64 match 33 is box 1. Clicks go through scripted menu and dialog answers, which have
// to be in place before the click that asks for them. The class adds nothing to its fixture; it
// gives these tests their own suite name.
class DrawFinalsTest : public DrawPlayTest {};

// What a sheet shows of each of its boxes: entries, names and legs.
QStringList SheetLines(const TDrawSheet& finals) {
    // The box number leads each line, so a failed list comparison names the box that differs.
    // GetHighMatch is the last valid index, hence the inclusive loop. Boards, times and match ids
    // are left out, so two sheets differing only in those compare as equal. It works for the main
    // sheet as well as the finals.
    QStringList lines;
    for (int k = 0; k <= finals.GetHighMatch(); ++k) {
        const TDrawLabel& b = finals.GetMatchLabel(k);
        lines << QStringLiteral("%1: %2 %3 %4 - %5 %6 %7")
                     .arg(k)
                     .arg(b.PlayerId1)
                     .arg(b.Player1())
                     .arg(b.Legs1())
                     .arg(b.PlayerId2)
                     .arg(b.Player2())
                     .arg(b.Legs2());
    }
    return lines;
}

} // namespace

TEST_F(DrawFinalsTest, FinalsBoxesShowTheMainDrawsLastMatches) {
    struct Case {
        int drawType, mainMatch, finalsBox;
    };
    // Main match and the finals box it must fill. 64 places: 32 - (64 - 32) = 0 and 62 - 32 = 30,
    // the first and last of the 31 boxes. 2048 places: 2016 - (2048 - 32) = 0, the same rule in a
    // far larger draw.
    const Case cases[] = {{dr64, 32, 0}, {dr64, 62, 30}, {dr2048, 2016, 0}};
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    for (const Case& c : cases) {
        // Two cases share a draw type, so the match number is part of the name too; the window is
        // opened by name and has to find this pass's tournament.
        const QString name = QStringLiteral("T%1-%2").arg(c.drawType).arg(c.mainMatch);
        const int tid = storeTournament(name, c.drawType);
        addDrawRow(tid, c.mainMatch, true, a, QStringLiteral("9"));
        // The lower row carries 2 legs, the value Legs2 must show; the upper row keeps its
        // default.
        addDrawRow(tid, c.mainMatch, false, b, QStringLiteral("9"), 0, 2);
        TfrmDraw* w = newWindow();
        open(*w, name);
        const TDrawLabel& box = w->drawPage->drFinals->GetMatchLabel(c.finalsBox);
        EXPECT_EQ(box.PlayerId1, a) << name.toStdString();
        EXPECT_EQ(box.PlayerId2, b) << name.toStdString();
        EXPECT_EQ(box.Legs2(), 2) << name.toStdString();
        EXPECT_EQ(box.Board(), QStringLiteral("9")) << name.toStdString();
        delete w;
    }
}

TEST_F(DrawFinalsTest, BoardsOfOneRowMatchesAndOfFinalsBoxesGoToTheMainMatch) {
    const int tid = storeTournament(QStringLiteral("Open"), dr128);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    // With 128 places the finals start at match 96, so 96, 97 and 99 are boxes 0, 1 and 3. Matches
    // 96 and 97 have one row each, lower then upper, so a board read from just one fixed side
    // would be lost for one of them.
    addDrawRow(tid, 96, false, a, QStringLiteral("4"));  // a match with its lower row only
    addDrawRow(tid, 97, true, b, QStringLiteral("5"));
    addDrawRow(tid, 99, true, addPlayer(QStringLiteral("Cy"), QStringLiteral("Day")));
    addDrawRow(tid, 99, false, addPlayer(QStringLiteral("Di"), QStringLiteral("Eve")));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).Board(), QStringLiteral("4"));
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(1).Board(), QStringLiteral("5"));

    // The answer is registered before the click, as the dialog is opened and closed while the
    // click is being handled.
    AnswerEveryDialog<TfrmBoardTime>(prompts(), [](TfrmBoardTime& dlg) {
        dlg.txtBoard->setText(QStringLiteral("12"));
        dlg.txtTime->setText(QStringLiteral("14:40"));
        return int(QDialog::Accepted);
    });
    // The reference is taken before the click and read again after it, so the label has to be
    // updated in place; a sheet that replaced its labels would leave it dangling.
    TDrawLabel& box = w->drawPage->drFinals->GetMatchLabel(3);
    ClickDrawBoard(*w->drawPage->drFinals, 3);
    // The condition names no match, so a row of any other match that took board 12 would add a
    // second line. DISTINCT folds the two rows of match 99 into one.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT MatchNum, Board, BTime FROM Draw WHERE TournamentId = ? AND "
                                  "Board = '12'"),
                   {tid}),
              QStringList{QStringLiteral("99 12 14:40")});
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(99).Board(), QStringLiteral("12"));
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(99).Time(), QStringLiteral("14:40"));
    EXPECT_EQ(box.Board(), QStringLiteral("12"));
}

TEST_F(DrawFinalsTest, RemovingOnTheFinalsOnlyInforms) {
    const int tid = storeTournament(QStringLiteral("Open"), dr64);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    addDrawRow(tid, 40, true, a);
    addDrawRow(tid, 40, false, b);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    answerMenu(0);
    // Box 8 is main match 40, as 40 - 32 = 8. Menu entry 0 asks for the removal; the checks below
    // want one message, the player still in the box and both rows still stored.
    clickPlayer(*w->drawPage->drFinals, 8, a);
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("A player can not be removed from the finals. Remove the player from the "
                                         "draw instead !")});
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(8).PlayerId1, a);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid}), 2);
}

TEST_F(DrawFinalsTest, AFinalsStartPlaysTheMainMatchBothShare) {
    const int tid = storeTournament(QStringLiteral("Open"), dr64, 0, 7);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    // The same two players also meet in match 3, so a start that looked its match up by players
    // instead of by number could pick the wrong one. The check that box 3 keeps MatchId 0 catches
    // that.
    addDrawRow(tid, 3, true, a);
    addDrawRow(tid, 3, false, b);
    addDrawRow(tid, 33, true, a);
    addDrawRow(tid, 33, false, b);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    w->drawPage->pgDraw->setCurrentWidget(w->drawPage->tbFinals);
    answerMenu(2);
    prompts().answerButton(0);  // "Left side"
    clickPlayer(*w->drawPage->drFinals, 1, a);
    // The assertion guards the next line, which takes the last scorer and would fail on an empty
    // list.
    ASSERT_EQ(scorers().size(), 1);
    TfrmMain* m = scorers().last();
    const int id = m->strScore1->MatchId;
    EXPECT_EQ(m->strScore1->BestOfLegs, 7);  // the last 32's format
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(1).MatchId, id);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(33).MatchId, id);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(3).MatchId, 0);
    // A count of 2 means that both rows of match 33, upper and lower, carry the id of the started
    // match.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchId = ? AND MatchNum = 33"),
                    {tid, id}),
              2);
    // Its legs reach both sheets, whichever page shows: both show the stored draw.
    endLeg(*m, 1, 0);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(33).Legs1(), 1);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(1).Legs1(), 1);
    // The second leg ends with the main sheet in front, so the finals have to be refreshed while
    // their page is hidden.
    w->drawPage->pgDraw->setCurrentWidget(w->drawPage->tbDrawM);
    endLeg(*m, 2, 0);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(33).Legs1(), 2);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(1).Legs1(), 2);
}

TEST_F(DrawFinalsTest, AMatchStartedOnTheFirstBoxOfTheLast32ReachesFinalsBoxZero) {
    const int tid = storeTournament(QStringLiteral("Open"), dr64, 0, 5);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    addDrawRow(tid, 32, true, a);
    addDrawRow(tid, 32, false, b);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    // Here the start is made on the main sheet and has to travel the other way. 32 - 32 gives box
    // 0, the lowest index, which code treating zero as "no box" would skip.
    startFromBox(*w, 32);
    TfrmMain* m = scorers().last();
    const int id = m->strScore1->MatchId;
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).MatchId, id);
    w->drawPage->pgDraw->setCurrentWidget(w->drawPage->tbFinals);
    endLeg(*m, 1, 2);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).Legs2(), 2);
    // Restarting it from the finals asks first.
    prompts().clear();
    // The list of prompts was emptied just before, so the comparison below sees the restart
    // question alone and none of the texts from the first start. Menu entry 2 is the start entry
    // used on the finals in the other tests too.
    answerMenu(2);
    prompts().answerButton(1);  // "Cancel"
    clickPlayer(*w->drawPage->drFinals, 0, a);
    EXPECT_EQ(prompts().texts(),
              QStringList{QStringLiteral("This match is in progress or has been played.\r\nDo you want to restart "
                                         "this match ?")});
}

TEST_F(DrawFinalsTest, ATypedResultOnTheFinalsIsStoredThroughTheMainMatch) {
    const int tid = storeTournament(QStringLiteral("Open"), dr64, 0, 5);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    addDrawRow(tid, 34, true, a);
    addDrawRow(tid, 34, false, b);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Open"));
    // Menu entry 0 with a typed score of 3 to 2. In a best of 5, 3 legs decide the match, so the
    // winner also has to move on.
    answerMenu(0, 3, 2);
    clickResult(*w->drawPage->drFinals, 2, a);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(34).Legs1(), 3);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(2).Legs1(), 3);
    // The winner of match 34 goes to 32 + 34 / 2 = 49, and takes the upper place because 34 is
    // even. On the finals that is box 49 - 32 = 17, so one typed result changes two boxes on each
    // sheet.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(49).PlayerId1, a);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(17).PlayerId1, a);
    // Descending Playerpos puts the upper row first within a match. The third line is the row
    // created for the winner in match 49, still with 0 legs; the loser gets none.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, PlayerId, LegsWon FROM Draw WHERE TournamentId = ? ORDER BY "
                                  "MatchNum, Playerpos DESC"),
                   {tid}),
              (QStringList{QStringLiteral("34 %1 3").arg(a), QStringLiteral("34 %1 2").arg(b),
                           QStringLiteral("49 %1 0").arg(a)}));
}

TEST_F(DrawFinalsTest, TheMatchLogOpensAStoredDrawWithItsFinalsAndGroups) {
    const int tid = storeTournament(QStringLiteral("Stored"), dr64, 0, 9);
    // A second tournament is stored, so the window must choose by the id it is given and not by
    // there being just one.
    storeTournament(QStringLiteral("Other"), dr8);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay"));
    addDrawRow(tid, 32, true, a, QStringLiteral("2"));
    addDrawRow(tid, 32, false, b, QStringLiteral("2"));
    TfrmDraw* w = TfrmDraw::OpenStoredTournament(area.get(), tid);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->drawPage->drSheet->Bracket().TournamentId, tid);
    EXPECT_EQ(w->drawPage->drSheet->Title(), QStringLiteral("Stored"));
    EXPECT_TRUE(w->drawPage->FinalsShown());
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).PlayerId1, a);
    EXPECT_EQ(w->drawPage->drFinals->GetMatchLabel(0).BestOfLegs, 9);
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(32).Board(), QStringLiteral("2"));
    // The second round of 64 places is matches 32 to 47. Match 40 is the first of its lower half
    // and so belongs to group 2 of the two groups the combo box lists.
    EXPECT_EQ(w->drawPage->drSheet->GetMatchLabel(40).Group, 2);
    EXPECT_EQ(w->cmbGroup->count(), 2);
    prompts().clear();
    answerMenu(2);
    prompts().answerButton(0);
    // The start made from a finals box checks that the format read from the store, best of 9,
    // reaches the scorer and not just the label.
    clickPlayer(*w->drawPage->drFinals, 0, a);
    ASSERT_FALSE(scorers().isEmpty());
    EXPECT_EQ(scorers().last()->strScore1->BestOfLegs, 9);
}

// "Add to draw" of the pool in one window, another window showing the same
// draw: both windows' sheets show what a window opened afterwards shows,
// whether the run reached the finals' matches (entries moving on past
// byes) or stayed in the first round beside finals matches already played.
TEST_F(DrawFinalsTest, AddToDrawLeavesEveryFinalsSheetShowingTheStoredDraw) {
    struct Case {
        const char* name;
        bool byesAhead;  // byes in the first boxes the run fills
    };
    for (const Case c : {Case{"reaches the finals", true}, Case{"stays in the first round", false}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const int tid = storeTournament(name, dr64);
        const int team = SeedTeam(db, QStringLiteral("England %1").arg(tid), QStringLiteral("E%1").arg(tid));
        // Two entries already through to the second round, against byes; a
        // finals box (main match 40) shows them.
        const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee %1").arg(tid));
        const int b = addPlayer(QStringLiteral("Bo"), QStringLiteral("Kay %1").arg(tid));
        // The winners of 16 and 17 both go on to 32 + 16 / 2 = 40, a in the upper place and b in
        // the lower, which is finals box 8.
        addDrawRow(tid, 16, true, a);
        addDrawRow(tid, 16, false, kByeId);
        addDrawRow(tid, 17, true, b);
        addDrawRow(tid, 17, false, kByeId);
        addDrawRow(tid, 40, true, a);
        addDrawRow(tid, 40, false, b);
        if (c.byesAhead) {
            // With a bye waiting in matches 0 and 1, the players placed opposite move straight on,
            // both to match 32. That makes the run write rows the finals show; without the byes it
            // stays below match 32.
            addDrawRow(tid, 0, true, kByeId);
            addDrawRow(tid, 1, true, kByeId);
        }
        for (int i = 0; i < 6; ++i) addPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("New %1-%2").arg(tid).arg(i));
        // The pool lists players of a team: every player of the register.
        ExecSql(db, QStringLiteral("UPDATE Players SET Team = ?"), {team});
        TfrmDraw* adding = newWindow();
        open(*adding, name);
        TfrmDraw* other = newWindow();
        open(*other, name);
        ASSERT_TRUE(adding->drawPage->FinalsShown());
        QTest::mouseClick(adding->cmdAdd, Qt::LeftButton);
        TfrmTourplayers* pool = TournamentPool();
        ASSERT_NE(pool, nullptr);
        int listed = 0;
        for (int r = 0; r < pool->EntryCount(); ++r) listed += IsBye(pool->EntryId(r)) ? 0 : 1;
        // At least 6 and not exactly 6: the update above puts the whole register into the team, so
        // the second pass also lists the players added in the first.
        ASSERT_GE(listed, 6);
        const auto sheets = [](TfrmDraw& w) {
            return SheetLines(*w.drawPage->drSheet) + SheetLines(*w.drawPage->drFinals);
        };
        // A run refused on its third stored row leaves the draw and both
        // windows as they were, its entries still listed.
        const QStringList storedBefore = rows(QStringLiteral("SELECT * FROM Draw ORDER BY ID"));
        const QStringList shownBefore = sheets(*adding);
        // The trigger refuses an insert once the tournament holds two rows more than now. With
        // byes ahead 8 rows are stored, so the limit is 10: two inserts pass and the third fails.
        // ABORT undoes the failing statement alone, so the two earlier rows vanish only if the
        // whole run is rolled back. The limit is written into the text because SQLite allows no
        // bound parameters in a trigger.
        ExecSql(db, QStringLiteral("CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON Draw WHEN (SELECT COUNT(*) "
                                   "FROM Draw WHERE TournamentId = NEW.TournamentId) >= %1 BEGIN SELECT "
                                   "RAISE(ABORT, 'the disk is full'); END")
                        .arg(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {tid})
                                 .toInt() + 2));
        prompts().clear();
        QTest::mouseClick(pool->cmdAll, Qt::LeftButton);
        // Pending events are delivered before the checks, so that work the click left in the queue
        // is done in both windows.
        QApplication::processEvents();
        EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("the disk is full"))) << prompts().lastText().toStdString();
        // The whole table is compared, column by column and across tournaments, so a changed value
        // counts as much as a leftover row.
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Draw ORDER BY ID")), storedBefore);
        EXPECT_EQ(sheets(*adding), shownBefore) << "the window that added";
        EXPECT_EQ(sheets(*other), shownBefore) << "the other window";
        int stillListed = 0;
        for (int r = 0; r < pool->EntryCount(); ++r) stillListed += IsBye(pool->EntryId(r)) ? 0 : 1;
        EXPECT_EQ(stillListed, listed);
        // The trigger has to go before the second run, which would be refused as well, and before
        // the next pass creates one of the same name.
        ExecSql(db, QStringLiteral("DROP TRIGGER refuse_third"));

        QTest::mouseClick(pool->cmdAll, Qt::LeftButton);
        QApplication::processEvents();
        // Matches below 32 are the first round. A player who moved on past a bye has a further row
        // from match 32 up, and counting the first round alone counts each player once.
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchNum < 32 "
                                               "AND PlayerId NOT IN (?, ?, ?)"),
                            {tid, a, b, kByeId})
                      .toInt(),
                  listed)
            << "every listed player placed";
        // Two rows when both byes sent their opponents on to match 32, none when the run stayed in
        // the first round. This proves that each case took the path its name says.
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchNum = 32"),
                            {tid})
                      .toInt(),
                  c.byesAhead ? 2 : 0);
        CloseTournamentPool();

        // This window is opened after the run and so reads the stored draw; its sheets are the
        // standard for the two windows that had to follow the change while open.
        TfrmDraw* fresh = newWindow();
        open(*fresh, name);
        const QStringList stored = SheetLines(*fresh->drawPage->drFinals);
        EXPECT_TRUE(stored.contains(QStringLiteral("8: %1 %2 0 - %3 %4 0")
                                        .arg(a)
                                        .arg(fresh->drawPage->drFinals->GetMatchLabel(8).Player1())
                                        .arg(b)
                                        .arg(fresh->drawPage->drFinals->GetMatchLabel(8).Player2())));
        // The expected line above takes its names from this same label, so it would also match
        // with blank names; this check rules that out.
        EXPECT_FALSE(fresh->drawPage->drFinals->GetMatchLabel(8).Player1().isEmpty());
        EXPECT_EQ(SheetLines(*adding->drawPage->drFinals), stored) << "the window that added";
        EXPECT_EQ(SheetLines(*other->drawPage->drFinals), stored) << "the other window";
        // The names the run placed are those of the draw read afresh.
        const QStringList main = SheetLines(*fresh->drawPage->drSheet);
        EXPECT_EQ(SheetLines(*adding->drawPage->drSheet), main) << "the window that added";
        EXPECT_EQ(SheetLines(*other->drawPage->drSheet), main) << "the other window";
        delete fresh;
        delete other;
        delete adding;
    }
}
