#include "X01LegEndFixture.h"

#include "controls/KsmClickLabel.h"

// Undo in a running match: the grids step back and every player's statistics
// of the match hold exactly what the visits and legs left on the grids credit
// him; an undo into the previous leg also deletes that leg's stored rows.
// And a leg end that cannot be stored takes its checkout back.

TEST_F(X01LegEndTest, UndoKeepsTheBestCheckoutOfAPlainVisitButNotOfItsOwnCheckout) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    leftWinsLeg(w, 2);  // 20, then the checkout of 81
    ASSERT_EQ(statsRow(1), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 81"));
    ASSERT_EQ(w->Match().ThrowingSide, msRight);
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("60"));
    ASSERT_EQ(statsRow(1), QStringLiteral("points 161 darts 9 played 1 won 1 tons 0/0/0 best 81"));

    undoKey(w);  // the visit of 60
    EXPECT_EQ(statsRow(1), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 81"));
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    undoKey(w);  // the right side's 0
    EXPECT_EQ(statsRow(2), QStringLiteral("points 0 darts 3 played 1 won 0 tons 0/0/0 best 0"));
    ASSERT_EQ(w->Match().UndoLParam(), 2);

    undoKey(w);  // the checkout: back into the first leg
    EXPECT_EQ(statsRow(1), QStringLiteral("points 20 darts 3 played 0 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(statsRow(2), QStringLiteral("points 0 darts 3 played 0 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut")), 0);
    EXPECT_EQ(w->strScore1->PointsLeft, 81);
    EXPECT_EQ(w->strScore1->LegsWon, 0);
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->txtLwatL->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    // The match log keeps the score until the next leg end writes it.
    EXPECT_EQ(matchlog("LegSetL"), 1);

    visit(w, QStringLiteral("81"));
    EXPECT_EQ(statsRow(1), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 81"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    EXPECT_EQ(matchlog("LegSetL"), 1);
}

TEST_F(X01LegEndTest, UndoAfterTheMatchWinningCheckoutReopensTheLastLeg) {
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    leftWinsLeg(w, 1);
    visit(w, QStringLiteral("0"));  // the right side opens the second leg
    visit(w, QStringLiteral("61"));
    visit(w, QStringLiteral("0"));
    TUndo left, right;
    w->strScore1->SaveUndo(left);
    w->strScore2->SaveUndo(right);
    const QString statsLeft = statsRow(1), statsRight = statsRow(2);
    visit(w, QStringLiteral("40"));
    ASSERT_TRUE(w->strScore1->MatchOver);
    ASSERT_EQ(matchlog("LegSetL"), 2);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 4);

    undoKey(w);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FLegNum=2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut")), 1);
    TUndo leftNow, rightNow;
    w->strScore1->SaveUndo(leftNow);
    w->strScore2->SaveUndo(rightNow);
    // As before the checkout; only the turn flags follow the side to throw.
    leftNow.MyTurnToThrow = left.MyTurnToThrow;
    rightNow.MyTurnToThrow = right.MyTurnToThrow;
    EXPECT_EQ(leftNow, left);
    EXPECT_EQ(rightNow, right);
    EXPECT_FALSE(w->strScore1->MatchOver);
    EXPECT_EQ(statsRow(1), statsLeft);
    EXPECT_EQ(statsRow(2), statsRight);
    EXPECT_EQ(matchlog("LegSetL"), 2);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
}

TEST_F(X01LegEndTest, AFailedDeletionOfTheLastLegChangesNothing) {
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    leftWinsLeg(w, 2);
    TUndo left;
    w->strScore1->SaveUndo(left);
    const QString stats = statsRow(1);
    const int entries = static_cast<int>(w->Match().SideStack.size());
    failOn("DELETE", "DartsOut");
    prompts().clear();

    undoKey(w);

    ASSERT_EQ(prompts().texts().size(), 1);  // the database's own words, shown once by the guard
    EXPECT_EQ(prompts().lastText(), QStringLiteral("The database refused the command.\n\nDetails: refused by test"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut")), 1);
    TUndo now;
    w->strScore1->SaveUndo(now);
    EXPECT_EQ(now, left);
    EXPECT_EQ(statsRow(1), stats);
    EXPECT_EQ(w->Match().SideStack.size(), entries);

    stopFailing("DELETE", "DartsOut");
    undoKey(w);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 0);
    EXPECT_EQ(w->strScore1->LegsWon, 0);
}

TEST_F(X01LegEndTest, AnUndoIntoTheLastLegStoresItsRestorePointWithTheDeletion) {
    // A crash between deleting the leg and rewriting the snapshot would
    // resume a leg that is no longer stored: both are one change.
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    leftWinsLeg(w, 2);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    failOn("INSERT", "Restore");
    failOn("UPDATE", "Restore");
    prompts().clear();

    undoKey(w);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DartsOut")), 1);
    EXPECT_EQ(w->strScore1->LegsWon, 1);
    ASSERT_FALSE(prompts().texts().isEmpty());
    EXPECT_TRUE(prompts().texts().join(QLatin1Char('\n')).contains(QStringLiteral("refused by test")));

    stopFailing("INSERT", "Restore");
    stopFailing("UPDATE", "Restore");
    undoKey(w);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 0);
    EXPECT_EQ(w->strScore1->LegsWon, 0);
}

TEST_F(X01LegEndTest, ALegThatCannotBeStoredTakesItsCheckoutBack) {
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    TfrmMain* w = openMatch(gtLegMatch, 1, 0);
    visit(w, QStringLiteral("20"));
    visit(w, QStringLiteral("0"));
    const QString stats = statsRow(1);
    TUndo left;
    w->strScore1->SaveUndo(left);
    failOn("UPDATE", "Matchlog");  // the last write of the leg end
    prompts().clear();

    visit(w, QStringLiteral("81"));

    // One clear message, nothing of the leg stored, the board as it was.
    ASSERT_EQ(prompts().texts().size(), 1);
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("Error: The leg could not be stored !")));
    for (const char* table : {"SavedLegs", "DartsOut"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    EXPECT_EQ(statsRow(1), stats);
    EXPECT_EQ(statsRow(2), QStringLiteral("points 0 darts 3 played 0 won 0 tons 0/0/0 best 0"));
    TUndo now;
    w->strScore1->SaveUndo(now);
    EXPECT_EQ(now, left);
    EXPECT_FALSE(w->strScore1->MatchOver);
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(w->stPanels[4]->text().isEmpty());
    EXPECT_TRUE(boards.isEmpty());
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(w->ArrowTag(msLeft), 1);

    // Entered again once the database takes it, the match ends as usual.
    stopFailing("UPDATE", "Matchlog");
    visit(w, QStringLiteral("81"));
    EXPECT_TRUE(w->strScore1->MatchOver);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 2);
    EXPECT_EQ(statsRow(1), QStringLiteral("points 101 darts 6 played 1 won 1 tons 0/0/0 best 81"));
    EXPECT_EQ(boards.size(), 1);
}

TEST_F(X01LegEndTest, AWonMatchTakesNoVisitUntilItsWinningCheckoutIsUndone) {
    // 2-1 in a best of 3: a score typed then must not open a fourth leg nor
    // reach the stored figures.
    TfrmMain* w = openMatch(gtLegMatch, 3, 0);
    leftWinsLeg(w, 1);
    visit(w, QStringLiteral("101"));  // the right side opens and wins the second leg
    leftWinsLeg(w, 2);
    ASSERT_TRUE(w->strScore1->MatchOver);
    ASSERT_EQ(w->strScore1->LegsWon, 2);
    ASSERT_EQ(w->strScore2->LegsWon, 1);
    TUndo left, right;
    w->strScore1->SaveUndo(left);
    w->strScore2->SaveUndo(right);
    const QString statsLeft = statsRow(1), statsRight = statsRow(2);
    const QString history = w->stPanels[4]->text();
    const int entries = static_cast<int>(w->Match().SideStack.size());

    for (const char* score : {"60", "0", "101"}) {
        visit(w, QString::fromLatin1(score));
        TUndo leftNow, rightNow;
        w->strScore1->SaveUndo(leftNow);
        w->strScore2->SaveUndo(rightNow);
        EXPECT_EQ(leftNow, left) << score;
        EXPECT_EQ(rightNow, right) << score;
        EXPECT_EQ(statsRow(1), statsLeft) << score;
        EXPECT_EQ(statsRow(2), statsRight) << score;
        EXPECT_EQ(w->stPanels[4]->text(), history) << score;
        EXPECT_EQ(w->Match().SideStack.size(), entries) << score;
        EXPECT_TRUE(w->txtInput->text().isEmpty()) << score;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 6);
    EXPECT_EQ(matchlog("LegSetL"), 2);

    // Undo reopens the last leg, which then takes visits again.
    undoKey(w);
    EXPECT_FALSE(w->strScore1->MatchOver);
    EXPECT_EQ(w->strScore1->LegsWon, 1);
    EXPECT_EQ(w->strScore1->PointsLeft, 81);
    visit(w, QStringLiteral("81"));
    EXPECT_TRUE(w->strScore1->MatchOver);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 6);
}

TEST_F(X01LegEndTest, UndoIntoThePreviousLegMarksItsOpenerAndTakesItsDartsOutOfTheHistory) {
    TfrmMain* w = openMatch(gtLegMatch, 0, 0);
    struct Step {
        const char* what;
        std::function<void()> play;  // ends with the checkout of the leg
        bool leftOpened;             // of the leg the checkout ended
        QString historyBefore;       // the darts history before that checkout
        QString historyAfter;
    };
    const Step steps[] = {
        {"the left side's leg", [w] { leftWinsLeg(w, 2); }, true, QString(), QStringLiteral("6")},
        {"the right side's leg",
         [w] {
             visit(w, QStringLiteral("20"));  // the right side opens
             visit(w, QStringLiteral("0"));
             visit(w, QStringLiteral("0"));
             visit(w, QStringLiteral("101"));  // the left side checks out in its second visit
         },
         false, QStringLiteral("6"), QStringLiteral("6,6")},
    };
    for (const Step& s : steps) {
        s.play();
        ASSERT_EQ(w->stPanels[4]->text(), s.historyAfter) << s.what;
        ASSERT_EQ(w->labPlayerL->Marker(), !s.leftOpened) << s.what << ": the next leg's opener";

        undoKey(w);  // back into the leg just won
        ASSERT_EQ(w->strScore1->PointsLeft, 101 - (s.leftOpened ? 20 : 0)) << s.what;
        EXPECT_EQ(w->labPlayerL->Marker(), s.leftOpened) << s.what;
        EXPECT_EQ(w->labPlayerR->Marker(), !s.leftOpened) << s.what;
        EXPECT_EQ(w->stPanels[4]->text(), s.historyBefore) << s.what;

        // The checkout entered again counts its leg once.
        visit(w, QString::number(w->strScore1->PointsLeft));
        EXPECT_EQ(w->stPanels[4]->text(), s.historyAfter) << s.what;
        EXPECT_EQ(w->labPlayerL->Marker(), !s.leftOpened) << s.what;
    }
}
