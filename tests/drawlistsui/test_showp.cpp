// The player list window of a singles draw: rows and groups, the toss by
// hand and for all matches, paid flags, the close guard, row removal, and
// the single-match view.
#include "ShowListFixture.h"
#include "support/KsmDrive.h"

#include "data/base/randomgen.h"
#include "tournament/knockout/DrawSheet_Label.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

using W = TfrmShowp;

TEST_F(ShowListTest, EmptyFirstRoundGivesEmptyListWithBoardTimeOrderEnabled) {
    const int tid = tournament(dr16);
    // A draw of 16 has 8 first-round matches, numbered 0 to 7, so match 9 belongs to the second
    // round and must not appear in the list.
    drawRow(tid, 9, true, player("Late", "Only"));
    auto* w = openList(tid, dr16);
    EXPECT_EQ(w->strD.RowCount(), 0);
    EXPECT_TRUE(w->cmdBt->isEnabled());
    EXPECT_TRUE(w->CanClose());
    EXPECT_EQ(w->txtHeader->text(), "Open");
    EXPECT_EQ(w->txtFooter->text(), "Please return card to the control desk");
}

TEST_F(ShowListTest, ListShowsMatchesByesGroupsAndHidesIdColumns) {
    const int tid = tournament(dr32, 2);
    ExecSql(db, "UPDATE Tournament SET Header='Stored head' WHERE Id=?", {tid});
    const int a = player("Ann", "Smith", 4, true), b = player("Bob", "Jones", 7);
    drawRow(tid, 9, true, a, "5", "19:30");
    drawRow(tid, 9, false, b, "5", "19:30");
    // drawRow() leaves Paid out of its INSERT, so the flag is set here. Bob's row stays as
    // inserted, which gives one ticked and one unticked box in the same list row.
    ExecSql(db, "UPDATE Draw SET Paid=1 WHERE PlayerId=?", {a});
    // Match 2: the lower side has a bye; no next opponent yet.
    const int c = player("Cy", "Alone", 2);
    drawRow(tid, 2, true, c);
    drawRow(tid, 2, false, kByeId);
    auto* w = openList(tid, dr32, 2);

    EXPECT_EQ(w->txtHeader->text(), "Stored head");
    ASSERT_EQ(w->strD.RowCount(), 2);
    // Ordered by board and time: the bye row ("0", "00:00") first.
    EXPECT_EQ(w->strD.Text(0, W::colPlayer), "Alone, Cy");
    EXPECT_EQ(w->strD.Text(0, W::colOpponent), "bye");
    // Draw stores kByeId for this side, while the list row is expected to carry 0 as the
    // opponent's id.
    EXPECT_EQ(w->strD.Cell(0, W::colOpponentId).toInt(), 0);
    // The group is the match number divided by the matches per group, plus 1. Here openList()
    // passes 32 / 2 / 2 = 8, so match 2 gives 2 / 8 + 1 = 1 and match 9 below gives 9 / 8 + 1 = 2.
    EXPECT_EQ(w->strD.Cell(0, W::colGroup).toInt(), 1);
    EXPECT_EQ(w->strD.Text(1, W::colNo), "2");
    EXPECT_EQ(w->strD.Text(1, W::colPlayer), "Smith, Ann");
    // Besides its text, the player cell carries an integer: the match number plus 1, so 10 for
    // match 9. It differs from colNo, which is the position in the list, and the toss test uses it
    // to get back to the Draw rows.
    EXPECT_EQ(w->strD.Ints(1, W::colPlayer), 10);
    EXPECT_TRUE(w->strD.IsChecked(1, W::colPaid));
    EXPECT_FALSE(w->strD.IsChecked(1, W::colOpponentPaid));
    EXPECT_EQ(w->strD.Text(1, W::colOpponent), "Jones, Bob");
    EXPECT_EQ(w->strD.Cell(1, W::colEntry).toInt(), 4);
    EXPECT_EQ(w->strD.Cell(1, W::colOpponentEntry).toInt(), 7);
    EXPECT_EQ(w->strD.Text(1, W::colBoard), "5");
    EXPECT_EQ(w->strD.Text(1, W::colTime), "19:30");
    EXPECT_EQ(w->strD.Cell(1, W::colGroup).toInt(), 2);  // 8 first-round matches a group
    // Best of 3 comes from the Tourformat row for matches 1 to 16 that tournament() inserts. Later
    // rounds would read best of 5.
    EXPECT_EQ(w->strD.Text(1, W::colFormat), "Best of 3 legs.");
    EXPECT_EQ(w->strD.ButtonCaption(1, W::colPrint), "Card");
    EXPECT_EQ(w->strD.Text(1, W::colStart), "N");
    // The loop relies on the column order: everything from colPlayerId up to ColumnCount has to be
    // hidden. A visible column added behind colPlayerId makes this fail.
    for (int c2 = W::colPlayerId; c2 < W::ColumnCount; ++c2) EXPECT_TRUE(w->strDView->isColumnHidden(c2)) << c2;
}

TEST_F(ShowListTest, SixteenDrawShowsNoGroupsAndEachListKeepsItsOwnDrawType) {
    const int big = tournament(dr64, 2), small = tournament(dr16);
    match(big, 20, "A", "B");
    match(small, 3, "C", "D");
    auto* w64 = openList(big, dr64, 2);
    // The smaller list is opened second on purpose. If the draw type were shared between windows,
    // the refresh of the first list would work with dr16 and lose its group. With its own type
    // kept, match 20 gives 20 / 16 + 1 = 2.
    auto* w16 = openList(small, dr16);
    EXPECT_EQ(w16->strD.Text(0, W::colGroup), "");
    w64->cmdRefresh->click();
    ASSERT_EQ(w64->strD.RowCount(), 1);
    EXPECT_EQ(w64->strD.Cell(0, W::colGroup).toInt(), 2);  // 16 first-round matches a group
}

TEST_F(ShowListTest, TossByHandIsStoredReadBackAndCleared) {
    const int tid = tournament(dr16);
    match(tid, 1, "A", "B");
    auto* w = openList(tid, dr16);
    // The choices of the toss cell are 0 for "N", 1 for "L" and 2 for "R". starts() returns the
    // upper side first, so "L" reads {1, 0} and "R" reads {0, 1}. Both Draw rows are written on
    // each change, otherwise switching from "L" to "R" would leave two starters.
    drive::ChooseInCell(w->strDView, w->strDView->model()->index(0, W::colStart), 1);  // "L"
    EXPECT_EQ(starts(tid, 1), (QList<int>{1, 0}));
    drive::ChooseInCell(w->strDView, w->strDView->model()->index(0, W::colStart), 2);  // "R"
    EXPECT_EQ(starts(tid, 1), (QList<int>{0, 1}));
    // A second window has to get the toss from table Draw, so this shows that the choice was
    // stored and not merely displayed.
    auto* again = openList(tid, dr16);
    EXPECT_EQ(again->strD.Text(0, W::colStart), "R");
    drive::ChooseInCell(again->strDView, again->strDView->model()->index(0, W::colStart), 0);  // "N"
    EXPECT_EQ(starts(tid, 1), (QList<int>{0, 0}));
}

TEST_F(ShowListTest, TossAllAsksOnceTossedAndStoresEveryRow) {
    const int tid = tournament(dr16);
    match(tid, 0, "A", "B", "1");
    match(tid, 1, "C", "D", "2");
    const int e = player("E", "Bye");
    // A match against a bye is tossed like the others: the loop below expects "L" or "R" for it,
    // and a Start value in the bye's own Draw row too.
    drawRow(tid, 2, true, e, "3");
    drawRow(tid, 2, false, kByeId, "3");
    auto* w = openList(tid, dr16);
    ASSERT_EQ(w->strD.RowCount(), 3);
    // The seed makes the run repeatable. The checks accept either side for each row, so they do
    // not depend on which values it draws.
    ksm::setRandomSeed(7);
    prompts().answerButton(1);  // "Random"
    w->cmdToss->click();
    EXPECT_EQ(prompts().lastText(), "Toss by team (WDF Europe and World Cup) or normal random toss ?");
    for (int row = 0; row < 3; ++row) {
        const QString s = w->strD.Text(row, W::colStart);
        ASSERT_TRUE(s == "L" || s == "R") << row;
        // Takes the match number from the cell's integer (match number plus 1), so the comparison
        // with Draw holds whatever order the rows are in.
        const int m = w->strD.Ints(row, W::colPlayer) - 1;
        EXPECT_EQ(starts(tid, m), s == "L" ? (QList<int>{1, 0}) : (QList<int>{0, 1})) << row;
    }
    // Tossed already: "Cancel" leaves everything as it is.
    const QString before = w->strD.Text(0, W::colStart);
    // Earlier prompts are dropped so that the count of 1 below proves that cancelling the warning
    // also skips the team or random question. In this dialog button 1 is "Cancel", whereas in the
    // one before it was "Random".
    prompts().clear();
    prompts().answerButton(1);
    w->cmdToss->click();
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().startsWith("Toss has already been done on at least one match."));
    EXPECT_EQ(w->strD.Text(0, W::colStart), before);
}

TEST_F(ShowListTest, PaidTickChangesEveryDrawRowOfThatPlayerAndCopyTakesTheRegister) {
    const int tid = tournament(dr16);
    const int a = player("Ann", "Smith", 0, false), b = player("Bob", "Jones", 0, true);
    drawRow(tid, 1, true, a);
    drawRow(tid, 1, false, b);
    // Match 8 is in the second round of a draw of 16, so it is not listed. The tick in the single
    // visible row must still reach it, which is why 2 Draw rows are counted below.
    drawRow(tid, 8, true, a);
    auto* w = openList(tid, dr16);
    w->strDView->ToggleCheck(w->strD.index(0, W::colPaid));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Draw WHERE PlayerId=? AND Paid=1", {a}), 2);

    // By now Draw says the opposite of the register for both players: Ann is paid in Draw but not
    // in the register, Bob the other way round. The copy therefore has to clear one flag and set
    // the other.
    prompts().answerButton(0);  // "Yes"
    w->cmdPaid->click();
    EXPECT_EQ(prompts().lastText(), "\"Paid\" setting done !");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Draw WHERE PlayerId=? AND Paid=1", {a}), 0);
    EXPECT_FALSE(w->strD.IsChecked(0, W::colPaid));
    EXPECT_TRUE(w->strD.IsChecked(0, W::colOpponentPaid));
}

TEST_F(ShowListTest, OneMatchViewShowsTheBoxAndItsTossButtonDoesNothing) {
    const int tid = tournament(dr32, 2);
    const int a = player("Ann", "Smith", 3), b = player("Bob", "Jones", 5, true);
    drawRow(tid, 9, true, a, "4", "20:15");
    drawRow(tid, 9, false, b, "4", "20:15");
    ExecSql(db, "UPDATE Draw SET Paid=1 WHERE PlayerId=?", {b});
    // Playerpos 0 is the lower side, so its Start flag must show as "R".
    ExecSql(db, "UPDATE Draw SET Start=1 WHERE Playerpos=0 AND MatchNum=9");
    TDrawLabel box;
    box.Index = 9;
    box.PlayerId1 = a;
    box.PlayerId2 = b;
    // The box holds names as "Ann Smith", while a list read from the database shows "Smith, Ann".
    // The checks below can thus tell that the names come from the box, while board, time and toss
    // come from the Draw rows.
    box.SetPlayer1(QStringLiteral("Ann Smith"));
    box.SetPlayer2(QStringLiteral("Bob Jones"));
    box.BestOfLegs = 5;
    box.Group = 2;
    // openList() is not used here, so no matches per group are set. The group shown is the one
    // given in the box.
    auto* w = new TfrmShowp(area.get());
    w->show();
    w->OpenMatchCard(tid, box, QStringLiteral("Open"), dr32);
    ASSERT_EQ(w->strD.RowCount(), 1);
    EXPECT_EQ(w->strD.Text(0, W::colPlayer), "Ann Smith");
    EXPECT_EQ(w->strD.Text(0, W::colOpponent), "Bob Jones");
    EXPECT_EQ(w->strD.Cell(0, W::colEntry).toInt(), 3);
    EXPECT_TRUE(w->strD.IsChecked(0, W::colOpponentPaid));
    EXPECT_EQ(w->strD.Text(0, W::colBoard), "4");
    EXPECT_EQ(w->strD.Text(0, W::colTime), "20:15");
    EXPECT_EQ(w->strD.Cell(0, W::colGroup).toInt(), 2);
    EXPECT_EQ(w->strD.Text(0, W::colStart), "R");
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_FALSE(w->cmdRefresh->isEnabled());
    EXPECT_FALSE(w->cmdPaid->isEnabled());
    EXPECT_FALSE(w->actFourCards->isVisible());
    w->cmdToss->click();
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(w->strD.Text(0, W::colStart), "R");
}

TEST_F(ShowListTest, EditingRulesDeleteKeyAndBoardTimeOrder) {
    const int tid = tournament(dr16);
    match(tid, 0, "A", "B", "2", "19:00");
    match(tid, 1, "C", "D", "1", "20:00");
    match(tid, 2, "E", "F", "1", "19:00");
    auto* w = openList(tid, dr16);
    // These are the columns whose cells may open an editor. The row number, the paid tick, the
    // entry and the card button must refuse one.
    for (int c : {W::colPlayer, W::colOpponent, W::colBoard, W::colTime, W::colGroup, W::colStart})
        EXPECT_TRUE(w->strDCanEditCell(0, c)) << c;
    for (int c : {W::colNo, W::colPaid, W::colEntry, W::colPrint}) EXPECT_FALSE(w->strDCanEditCell(0, c)) << c;

    // The list loads in board and time order already, so another sort comes first to give the
    // button something to undo. Board counts before time: E (1, 19:00), C (1, 20:00), A (2,
    // 19:00).
    w->strD.Sort(W::colPlayer, false);
    w->cmdBt->click();
    EXPECT_EQ(w->strD.Text(0, W::colPlayer), "Up, E");
    EXPECT_EQ(w->strD.Text(1, W::colPlayer), "Up, C");
    EXPECT_EQ(w->strD.Text(2, W::colPlayer), "Up, A");

    // The Delete key acts on the current row, so one has to be set first. It takes the row out of
    // the list alone: the three matches keep their 3 * 2 = 6 Draw rows.
    w->strDView->setCurrentIndex(w->strD.index(1, W::colPlayer));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(w->strDView, &del);
    EXPECT_EQ(w->strD.RowCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Draw WHERE TournamentId=?", {tid}), 6);
}

TEST_F(ShowListTest, ClosesOnceNothingRuns) {
    const int tid = tournament(dr16);
    match(tid, 0, "A", "B");
    // A QPointer turns null once its object is destroyed, so the test can look at the window after
    // closing without touching freed memory.
    QPointer<TfrmShowp> w = openList(tid, dr16);
    EXPECT_TRUE(w->CanClose());
    w->cmdClose->click();
    // Deferred deletion waits for the event loop, which does not run between these lines. The
    // pending delete events are delivered by hand, or the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
