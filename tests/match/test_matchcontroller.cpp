/*
 * Drives a match controller over two score grids that are linked as opponents, and checks whose
 * turn it is, who is credited with visits and legs, and what an undo puts back. The controller
 * does its outside work, such as recording a visit, deleting stored legs or naming team players,
 * through callbacks, which the tests fill with lambdas that note the call or fail on purpose. In
 * the undo tests a visit enters through EnterVisit, the grid reports back through its events, and
 * the credit is kept with the undo entry so that a later Undo can return it. Most other tests set
 * the grid fields directly and ask the controller for one decision.
 */
#include "data/base/drtUtils_Settings.h"
#include "match/KsmMatchController.h"
#include "match/drtRules.h"
#include "support/TestEnv.h"

class MatchControllerTest : public KsmTestBase {
protected:
    TScoreGridRules L, R;
    // Declared after the grids and so destroyed before them, since it is built on both.
    std::unique_ptr<KsmMatchController> m;

    // The left pair 11 and 12 of a 101 leg with one visit of 60 in row 0
    // (rows alternate: row 0 Player1, row 1 Player2).
    bool leftPairAfterOneVisit() {
        L.PairPlayer1 = 11;
        L.PairPlayer2 = 12;
        L.AutoplayOn = true;
        // The format has to be set before the visit: it puts the points left at 101, so that 60
        // leaves 41.
        L.SetGameFormat(101);
        return L.EnterScore(60, 3, false, -1);
    }

    void SetUp() override {
        KsmTestBase::SetUp();
        // The link is needed in both directions, because each grid knows just its own opponent.
        L.SetOpponentGrid(&R);
        R.SetOpponentGrid(&L);
        m = std::make_unique<KsmMatchController>(L, R);
    }
};

TEST_F(MatchControllerTest, FreshStateAndReset) {
    EXPECT_EQ(m->ThrowingSide, msLeft);
    EXPECT_EQ(m->MatchTitle, QStringLiteral("Player A v Player B"));
    EXPECT_EQ(m->LeftSoundName, QStringLiteral("Player1"));
    EXPECT_EQ(m->RightSoundName, QStringLiteral("Player2"));
    EXPECT_EQ(m->ImportDarts, -1);

    QList<bool> told;
    m->OnUndoAvailable = [&](bool available) { told << available; };
    L.AutoplayOn = R.AutoplayOn = true;
    ASSERT_TRUE(L.EnterScore(60, 3, false, -1));
    m->ThrowingSide = m->LastSide = msRight;
    // The stacks are filled by hand, without a real visit behind them, which is enough for
    // UndoAvailable to become true.
    m->SideStack << false << true;
    m->LeftUndoStack << TUndo{};
    m->RightUndoStack << TUndo{};
    EXPECT_TRUE(m->UndoAvailable());
    m->ResetMatch();
    EXPECT_EQ(m->ThrowingSide, msLeft);
    EXPECT_EQ(m->LastSide, msLeft);
    EXPECT_TRUE(m->SideStack.isEmpty());
    EXPECT_TRUE(m->LeftUndoStack.isEmpty());
    EXPECT_TRUE(m->RightUndoStack.isEmpty());
    EXPECT_EQ(L.TotalPoints, 0);
    EXPECT_EQ(L.PointsLeft, L.StartPoints);
    // One report, with false, and it comes from ResetMatch: putting entries on the stacks by hand
    // tells nobody.
    EXPECT_EQ(told, QList<bool>{false});
}

TEST_F(MatchControllerTest, LegOpenerFollowsTheRules) {
    // Leg matches count legs by LegNum; set play by the legs and sets won.
    struct Case {
        TGameType type;
        int leftLegs, rightLegs, leftSets, rightSets, legNum;
        bool leftStarted;
        bool leftOpens;
    } cases[] = {
        {gtLegMatch, 0, 0, 0, 0, 0, true, true},   // leg 1
        {gtLegMatch, 1, 0, 0, 0, 1, true, false},  // leg 2
        {gtLegMatch, 1, 1, 0, 0, 2, false, false}, // leg 3, right started
        {gtSetMatch, 0, 0, 1, 0, 0, true, false},  // set 2 leg 1: the other side
        {gtSetMatch, 1, 0, 1, 1, 5, false, true},  // set 3 leg 2, right started
        {gtCounty, 2, 1, 0, 0, 0, true, false},    // set 1 leg 4
    };
    // An even count of finished legs gives the leg to the side that started the match, an odd
    // count to the other. In a leg match the count is LegNum: 1 with left started means right
    // opens. In set play it is sets plus legs won: 1+1 sets and 1 leg make 3, so with right
    // started the left opens. The county row has LegNum 0 but 2+1 legs, which shows that LegNum
    // does not count there.
    for (const Case& c : cases) {
        L.GameType = R.GameType = c.type;
        L.LegsWon = c.leftLegs;
        R.LegsWon = c.rightLegs;
        L.SetsWon = c.leftSets;
        R.SetsWon = c.rightSets;
        L.LegNum = c.legNum;
        L.StartedMatch = c.leftStarted;
        EXPECT_EQ(m->LeftOpensLeg(), c.leftOpens) << int(c.type) << " " << c.legNum;
    }
}

TEST_F(MatchControllerTest, TurnSetStartAndSoundPrefixes) {
    EXPECT_EQ(m->ToggleThrowingSide(), msRight);
    EXPECT_EQ(m->ToggleThrowingSide(), msLeft);
    EXPECT_TRUE(m->NoVisitInLeg());
    R.AutoplayOn = true;
    // The visit is on the right grid alone, so NoVisitInLeg has to look at both sides.
    ASSERT_TRUE(R.EnterScore(45, 3, false, -1));
    EXPECT_FALSE(m->NoVisitInLeg());

    L.PlayerId = 5;
    R.PlayerId = 9;
    m->RememberSetStart();
    EXPECT_EQ(m->SetStartLeftId, 5);
    EXPECT_EQ(m->SetStartRightId, 9);

    // One prefix is stored and the other four are not, so the checks below cover both the stored
    // value and the defaults.
    WriteRegString(QStringLiteral("Settings"), QStringLiteral("Legend"), QStringLiteral("leg_"));
    m->ReadSoundPrefixes();
    EXPECT_EQ(m->ScorePrefix, QStringLiteral("an_"));
    EXPECT_EQ(m->RestPrefix, QStringLiteral("yr_"));
    EXPECT_EQ(m->LegEndPrefix, QStringLiteral("leg_"));
    EXPECT_EQ(m->SetEndPrefix, QStringLiteral("gls_"));
    EXPECT_EQ(m->MatchEndPrefix, QStringLiteral("gsm"));
}

TEST_F(MatchControllerTest, TeamVisitsGoToThePlayOrderPlayerAndTheDecidingLegToPairPlayer1) {
    // The first number belongs to the left side and the second to the right. The lambda below
    // captures the pair by reference, so later assignments change what the controller reads.
    std::pair<int, int> order{2, 3};
    m->PlayOrderNumbers = [&] { return order; };
    // The ids show both side and number: 203 is number 3 of the right team. Number 0 has no
    // player.
    m->TeamPlayer = [](int number, bool left) { return number == 0 ? 0 : (left ? 100 : 200) + number; };
    for (TScoreGridRules* g : {&L, &R}) {
        g->GameType = gtTeam;
        g->PairPlayer1 = g == &L ? 11 : 21;
    }
    EXPECT_EQ(m->CreditedPlayer(msLeft, 0, false), 102);
    EXPECT_EQ(m->CreditedPlayer(msRight, 1, false), 203);
    // The checkout uses the order of the leg just finished, kept at the leg end.
    m->BeforeLegEnd(msLeft);
    order = {4, 1};
    EXPECT_EQ(m->CreditedPlayer(msLeft, 0, true), 102);
    EXPECT_EQ(m->CreditedPlayer(msLeft, 0, false), 104);
    // The deciding leg (both numbers 0): every visit to PairPlayer1.
    order = {0, 0};
    EXPECT_EQ(m->CreditedPlayer(msLeft, 3, false), 11);
    EXPECT_EQ(m->CreditedPlayer(msRight, 0, false), 21);
    // Keeps {0, 0} this time, so the checkout of the deciding leg falls back to PairPlayer1 as its
    // visits do.
    m->BeforeLegEnd(msRight);
    EXPECT_EQ(m->CreditedPlayer(msRight, 0, true), 21);
    // Six nations credit alike; singles the grid's player.
    L.GameType = gtSixNations;
    order = {5, 6};
    EXPECT_EQ(m->CreditedPlayer(msLeft, 0, false), 105);
    L.GameType = gtLegMatch;
    L.PlayerId = 9;
    EXPECT_EQ(m->CreditedPlayer(msLeft, 1, false), 9);
}

TEST_F(MatchControllerTest, UndoIntoTheLastLegChangesNothingWhenItsRowsCannotBeDeleted) {
    L.AutoplayOn = R.AutoplayOn = true;  // no darts question
    L.SetGameFormat(101);
    R.SetGameFormat(101);
    m->OnUndoAvailable = [](bool) {};
    // The base fixture leaves the grid events unset, so the leg end is connected to the controller
    // here.
    L.OnBeforeLegEnd = [&](TScoreGridRules&) { m->BeforeLegEnd(msLeft); };
    R.OnBeforeLegEnd = [&](TScoreGridRules&) { m->BeforeLegEnd(msRight); };
    QList<std::pair<int, int>> deletes;
    bool deleteWorks = false;
    // Notes each request and answers with deleteWorks, so the same undo can first be refused and
    // then be let through.
    m->DeleteLegsFrom = [&](int match, int leg) {
        deletes << std::pair{match, leg};
        return deleteWorks;
    };
    L.MatchId = R.MatchId = 3;
    // Left goes from 101 to 40, right scores nothing, and left checks out with 40. The leg is
    // over, so the next undo has to cross a leg end.
    m->EnterVisit(61);
    m->EnterVisit(0);
    m->EnterVisit(40);
    ASSERT_EQ(L.LegsWon, 1);
    // The value 2 marks an undo that goes back into the finished leg; it is handed to Undo as it
    // is.
    ASSERT_EQ(m->UndoLParam(), 2);
    const int sides = static_cast<int>(m->SideStack.size());
    m->Undo(2);
    // The rows are asked for with match 3 and leg 1, the leg being reopened. The refusal has to
    // come before grids or stacks are touched.
    EXPECT_EQ(deletes, (QList<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(L.LegsWon, 1);
    EXPECT_EQ(m->SideStack.size(), sides);
    deleteWorks = true;
    m->Undo(m->UndoLParam());
    EXPECT_EQ(L.LegsWon, 0);
    EXPECT_EQ(L.PointsLeft, 40);
    EXPECT_EQ(R.PointsLeft, 101);
    // The right side's visit of 0 still takes up a row, so its position is 1 although its points
    // left are back at 101.
    EXPECT_EQ(R.CurrentPos, 1);
    // A marker without a known LParam is only popped.
    const int before = static_cast<int>(m->LeftUndoStack.size());
    m->Undo(7);
    EXPECT_EQ(m->LeftUndoStack.size(), before);
}

TEST_F(MatchControllerTest, PairsCheckoutGoesToTheThrowerOfItsRow) {
    L.MatchType = R.MatchType = mtDoubles;
    // Row 0 by Player1, row 1 (the checkout) by Player2.
    ASSERT_TRUE(leftPairAfterOneVisit());
    // SetCurrentCell takes the row first, whereas Cells takes the column first. Here the cursor
    // stands on row 1, the second player's.
    L.SetCurrentCell(1, 0);
    // In pairs the two ids are the thrower of the checkout and his partner, not winner and loser
    // as in singles.
    EXPECT_EQ(m->LegWinnerPlayers(msLeft), (std::pair<int, int>{12, 11}));
    L.SetCurrentCell(0, 0);
    EXPECT_EQ(m->LegWinnerPlayers(msLeft), (std::pair<int, int>{11, 12}));
    // Singles: the sides' ids, the winner's first.
    L.MatchType = R.MatchType = mtSingles;
    L.PlayerId = 1;
    R.PlayerId = 2;
    EXPECT_EQ(m->LegWinnerPlayers(msRight), (std::pair<int, int>{2, 1}));
}

TEST_F(MatchControllerTest, FinalLegNoticeOnlyWhenTheNextLegDecides) {
    struct Case {
        TGameType type;
        int bestOf, left, right;
        bool bull, expected;
    } cases[] = {
        {gtLegMatch, 5, 2, 2, true, true},   {gtLegMatch, 5, 3, 1, true, false},
        {gtLegMatch, 5, 1, 1, true, false},  {gtLegMatch, 5, 2, 2, false, false},
        {gtLegMatch, 0, 2, 2, true, false},  {gtPremier, 5, 2, 2, true, false},
        {gtLegMatch, 3, 1, 1, true, true},
    };
    // The notice needs both sides to stand one leg short of winning: 2-2 in best of 5, 1-1 in best
    // of 3. At 3-1 the match is already won, and at 1-1 in best of 5 one more leg decides nothing.
    // Without a fixed number of legs, in gtPremier, or with BullNotice off there is no notice even
    // at 2-2.
    for (const Case& c : cases) {
        L.GameType = R.GameType = c.type;
        L.BestOfLegs = R.BestOfLegs = c.bestOf;
        L.LegsWon = c.left;
        R.LegsWon = c.right;
        m->BullNotice = c.bull;
        EXPECT_EQ(m->FinalLegNotice(), c.expected) << c.bestOf << ' ' << c.left << '-' << c.right << ' ' << c.bull;
    }
}

TEST_F(MatchControllerTest, DartsHistoryKeepsTheLast39Legs) {
    QString history;
    // The result is fed back in each round, as the text is the whole state. 45 legs with room for
    // 39 push out the 6 oldest, so the list starts at 7.
    for (int leg = 1; leg <= 45; ++leg) history = KsmMatchController::AppendDartsHistory(history, leg);
    const QStringList values = history.split(QLatin1Char(','));
    ASSERT_EQ(values.size(), 39);
    EXPECT_EQ(values.first(), QStringLiteral("7"));
    EXPECT_EQ(values.last(), QStringLiteral("45"));
    // An empty history must not leave a comma in front of the first value.
    EXPECT_EQ(KsmMatchController::AppendDartsHistory(QString(), 17), QStringLiteral("17"));
}

TEST_F(MatchControllerTest, AReopenedLegLeavesTheDartsHistory) {
    const struct {
        const char* history;
        const char* left;
    } cases[] = {{"", ""}, {"17", ""}, {"6,17", "6"}, {"6,12,17", "6,12"}};
    // The last value goes together with the comma before it, so "6,12,17" becomes "6,12". A single
    // value has no comma and leaves an empty text, and an empty history stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(KsmMatchController::DropLastDarts(QString::fromLatin1(c.history)), QString::fromLatin1(c.left))
            << c.history;
}

TEST_F(MatchControllerTest, MatchEndShowsTheBoardTheMessageOrWaitsForTheBox) {
    using C = KsmMatchController;
    struct Case {
        bool registerDoubles, boxOpen, showStats;
        TGameType type;
        C::TMatchEndShow expected;
    } cases[] = {
        {false, false, true, gtCounty, C::mesMessage},      {false, false, true, gtSuperLeague, C::mesBoard},
        {false, false, true, gtCelticCup, C::mesBoard},     {false, false, false, gtLegMatch, C::mesMessage},
        {true, true, true, gtLegMatch, C::mesWaitForBox},   {true, true, false, gtCounty, C::mesWaitForBox},
        // No box was opened at the winning checkout (pairs, the computer's checkout).
        {true, false, true, gtLegMatch, C::mesBoard},       {true, false, true, gtCounty, C::mesMessage},
    };
    // An open box comes first: the match end waits for it whatever the game type and showStats
    // say. Otherwise the board shows if showStats is on and the game is not a county match, and
    // the message in the remaining cases. With registerDoubles set but no box open there is
    // nothing to wait for, so the same choice is made as without it.
    for (const Case& c : cases)
        EXPECT_EQ(C::MatchEndShow(c.registerDoubles, c.boxOpen, c.showStats, c.type), c.expected)
            << c.registerDoubles << c.boxOpen << c.showStats << c.type;
}

// ---- statistics credits and the undo unit -------------------------------------------

class MatchUndoTest : public MatchControllerTest {
protected:
    QList<TStatsCredit> recorded;
    // One entry for each call, so the tests can tell a single call with three credits from three
    // calls.
    QList<QVector<TStatsCredit>> takenBack;
    bool recordWorks = true;

    void SetUp() override {
        MatchControllerTest::SetUp();
        for (TScoreGridRules* g : {&L, &R}) {
            g->AutoplayOn = true;  // no darts question
            g->SetGameFormat(101);
            g->MatchId = 3;
        }
        L.PlayerId = 1;
        R.PlayerId = 2;
        m->OnUndoAvailable = [](bool) {};
        // Stands in for the statistics store. A false result means that nothing was stored, and
        // the controller must then keep no credit for the visit.
        m->RecordVisit = [this](TScoreGridRules& g, int player, int score, int darts, bool) {
            if (!recordWorks) return false;
            TStatsCredit c;
            c.Side = g.SidePos;
            c.PlayerId = player;
            c.Score = score;
            c.Deror = darts;
            recorded << c;
            return true;
        };
        m->TakeBackCredits = [this](int matchId, const QVector<TStatsCredit>& credits) {
            // Both grids carry MatchId 3, so another number here would mean the id was lost on its
            // way through the controller.
            EXPECT_EQ(matchId, 3);
            takenBack << credits;
        };
        m->DeleteLegsFrom = [](int, int) { return true; };
        // The recorded credit copies its side from SidePos, so without this line the right grid's
        // credits would not be marked as the right side's.
        R.SidePos = ssRight;
        for (TScoreGridRules* g : {&L, &R}) {
            // Taken as a local and captured by value, so each closure keeps the number of its own
            // side after the loop has moved on.
            const int side = g == &L ? msLeft : msRight;
            g->OnScoreEntered = [this, side](TScoreGridRules&, int score) { m->ScoreEntered(side, score); };
            g->OnBeforeLegEnd = [this, side](TScoreGridRules&) { m->BeforeLegEnd(side); };
        }
    }
    // Builds the credit of a plain visit. The fields for a whole leg keep their defaults, so the
    // comparison also notices leg figures that slipped into a visit's credit.
    static TStatsCredit credit(TScoreside side, int player, int score, int darts) {
        TStatsCredit c;
        c.Side = side;
        c.PlayerId = player;
        c.Score = score;
        c.Deror = darts;
        return c;
    }
};

TEST_F(MatchUndoTest, EachUndoTakesBackWhatItsEntryCreditedToWhom) {
    for (TScoreGridRules* g : {&L, &R}) g->MatchType = mtDoubles;
    L.PairPlayer1 = 11;
    L.PairPlayer2 = 12;
    R.PairPlayer1 = 21;
    R.PairPlayer2 = 22;
    m->EnterVisit(60);  // left row 0: the first player
    m->EnterVisit(0);   // right row 0
    m->EnterVisit(26);  // left row 1: the second player
    ASSERT_EQ(recorded.size(), 3);

    // Entries come back in reverse order: first the 26 of player 12, which puts the left side back
    // to 101 - 60 = 41, then the right side's visit.
    m->Undo(m->UndoLParam());
    ASSERT_EQ(takenBack.size(), 1);
    EXPECT_EQ(takenBack[0], QVector<TStatsCredit>{credit(ssLeft, 12, 26, 3)});
    EXPECT_EQ(L.PointsLeft, 41);
    m->Undo(m->UndoLParam());
    // A visit of 0 has a credit too, because its three darts count.
    EXPECT_EQ(takenBack.last(), QVector<TStatsCredit>{credit(ssRight, 21, 0, 3)});

    // A credit that could not be stored is not taken back.
    recordWorks = false;
    m->EnterVisit(0);
    recordWorks = true;
    takenBack.clear();
    // The undo still has to clear the visit from the grid, but TakeBackCredits must not be called
    // for it at all.
    m->Undo(m->UndoLParam());
    EXPECT_TRUE(takenBack.isEmpty());
    EXPECT_EQ(R.CurrentPos, 0);
}

TEST_F(MatchUndoTest, UndoIntoTheLastLegTakesBackTheLegFiguresOfBothSides) {
    // The figures of a whole leg, one credit for each side. KeepLegCredits attaches them to the
    // undo entry of the checkout while the leg end is being handled.
    const TStatsCredit won{ssLeft, 1, 0, -1, 1, 1, 81, 40};
    const TStatsCredit lost{ssRight, 2, 0, 0, 1, 0, 0, 0};
    L.OnLegEnd = [&](TScoreGridRules&, int, int, int, int, int, const QDateTime&, const TBackupRec&,
                     const TBackupRec&) { m->KeepLegCredits({won, lost}); };
    QList<std::pair<int, int>> deletes;
    m->DeleteLegsFrom = [&](int match, int leg) {
        deletes << std::pair{match, leg};
        return true;
    };
    // 20 leaves 81 for the left side, so the third visit below is the checkout.
    m->EnterVisit(20);
    m->EnterVisit(0);
    m->EnterVisit(81);
    ASSERT_EQ(L.LegsWon, 1);
    bool intoPrevious = false;
    m->OnUndone = [&](bool into) { intoPrevious = into; };

    // A single undo reopens the leg; no separate step is needed for the leg figures.
    ASSERT_TRUE(m->Undo(m->UndoLParam()));

    EXPECT_EQ(deletes, (QList<std::pair<int, int>>{{3, 1}}));
    // The credits of both sides go back in one call, although the loser's belong to the other side
    // than the undone visit.
    ASSERT_EQ(takenBack.size(), 1);
    // The checkout's visit and the winner's leg figures, then the loser's.
    EXPECT_EQ(takenBack[0], (QVector<TStatsCredit>{won, credit(ssLeft, 1, 81, 3), lost}));
    EXPECT_TRUE(intoPrevious);
    EXPECT_EQ(L.LegsWon, 0);
    EXPECT_EQ(L.PointsLeft, 81);
}

TEST_F(MatchUndoTest, AnUndoWhoseUnitFailsLeavesGridsStacksAndCreditsAsTheyWere) {
    // These four visits leave two kinds of undo on top of each other: the 45 is a plain one, and
    // the 81 below it crosses the leg end.
    m->EnterVisit(20);
    m->EnterVisit(0);
    m->EnterVisit(81);  // the leg ends
    m->EnterVisit(45);  // right opens the next leg
    struct Case {
        const char* what;
        // The runner gets the whole work of an undo as a function and returns whether it was
        // stored as one unit.
        std::function<bool(const std::function<bool()>&)> runner;
        std::function<void()> restorePoint;
    };
    const Case cases[] = {
        {"the commit fails after the work",
         [](const std::function<bool()>& work) {
             // The work itself goes through here and only the result says no, so the controller
             // has to put back state it has already changed.
             work();
             return false;
         },
         {}},
        {"the restore point cannot be written",
         [](const std::function<bool()>& work) {
             // The exception of the restore point passes through the work into the runner, which
             // turns it into a plain false.
             try {
                 return work();
             } catch (const std::runtime_error&) {
                 return false;
             }
         },
         [] { throw std::runtime_error("disk full"); }},
    };
    for (const Case& c : cases) {
        for (int undo = 0; undo < 2; ++undo) {  // a plain undo, then one into the last leg
            m->RunAsOne = c.runner;
            m->WriteRestorePoint = c.restorePoint;
            // A full copy of both grids, so that a field left half restored shows in the
            // comparison and not just points or legs.
            TUndo left, right;
            L.SaveUndo(left);
            R.SaveUndo(right);
            const auto sides = m->SideStack;
            const qsizetype leftStack = m->LeftUndoStack.size(), rightStack = m->RightUndoStack.size();
            // The credits must survive on the stacks as well: without them the repeated undo would
            // have nothing to return to the statistics.
            const QVector<TStatsCredit> leftCredits = m->TopCredits(msLeft);
            const QVector<TStatsCredit> rightCredits = m->TopCredits(msRight);

            EXPECT_FALSE(m->Undo(m->UndoLParam())) << c.what;

            TUndo leftAfter, rightAfter;
            L.SaveUndo(leftAfter);
            R.SaveUndo(rightAfter);
            EXPECT_EQ(leftAfter, left) << c.what;
            EXPECT_EQ(rightAfter, right) << c.what;
            EXPECT_EQ(m->SideStack, sides) << c.what;
            EXPECT_EQ(m->LeftUndoStack.size(), leftStack) << c.what;
            EXPECT_EQ(m->RightUndoStack.size(), rightStack) << c.what;
            EXPECT_EQ(m->TopCredits(msLeft), leftCredits) << c.what;
            EXPECT_EQ(m->TopCredits(msRight), rightCredits) << c.what;

            // Stored, the same undo goes through.
            m->RunAsOne = {};
            m->WriteRestorePoint = {};
            ASSERT_TRUE(m->Undo(m->UndoLParam()));
            EXPECT_EQ(m->SideStack.size(), sides.size() - 1);
        }
        // Back to the state the next case starts from.
        m->EnterVisit(81);
        m->EnterVisit(45);
    }
}

TEST_F(MatchUndoTest, ACheckoutWhoseLegCannotBeStoredIsTakenBackAtOnce) {
    // Reports a leg that could not be stored. The controller sees the flag once the grid has
    // finished with the leg end, and then takes the visit back.
    L.OnLegEnd = [&](TScoreGridRules&, int, int, int, int, int, const QDateTime&, const TBackupRec&,
                     const TBackupRec&) { m->LegEndFailed = true; };
    m->EnterVisit(20);
    m->EnterVisit(0);
    TUndo before;
    L.SaveUndo(before);
    const KsmMatchController::TVisitResult r = m->EnterVisit(81);
    EXPECT_FALSE(r.accepted);
    EXPECT_FALSE(r.legEnded);
    // The flag has to be cleared, or the next visit would look like a failed leg end as well.
    EXPECT_FALSE(m->LegEndFailed);
    EXPECT_EQ(m->ThrowingSide, msLeft);
    TUndo after;
    L.SaveUndo(after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(L.GameShot);
    // The opponent's grid must not have moved on to a next leg either.
    EXPECT_EQ(R.LegNum, 0);
    // The checkout's credit went back with it.
    ASSERT_EQ(takenBack.size(), 1);
    EXPECT_EQ(takenBack[0], QVector<TStatsCredit>{credit(ssLeft, 1, 81, 3)});
    // Entered again with the leg stored, the leg ends.
    L.OnLegEnd = {};
    // The same 81 is accepted from the same state, which shows that the refusal left nothing
    // behind.
    EXPECT_TRUE(m->EnterVisit(81).legEnded);
    EXPECT_EQ(L.LegsWon, 1);
}

// ---- team and county players -------------------------------------------------------------

TEST_F(MatchControllerTest, PlayOrderOfTheLegNowPlayed) {
    struct Case {
        TGameType type;
        TPlayerType playerType;
        int bestOf, legNum, leftWon, rightWon;
        int expected;
    } cases[] = {
        {gtTeam, ptMen, 17, 0, 0, 0, 1},         {gtTeam, ptMen, 17, 15, 8, 7, 16},
        {gtTeam, ptMen, 17, 16, 8, 8, 0},        // the deciding leg keeps its players
        {gtSixNations, ptMen, 25, 8, 5, 3, 9},   {gtSixNations, ptMen, 25, 24, 12, 12, 25},
        {gtSixNations, ptMen, 25, 20, 13, 7, 0}, // decided
        {gtSixNations, ptMen, 0, 20, 14, 6, 21}, // all 25 legs are played
        {gtSixNations, ptMen, 0, 25, 14, 11, 0}, // beyond the fixed legs
        {gtSixNations, ptWomen, 0, 8, 4, 4, 9},  {gtSixNations, ptWomen, 0, 9, 5, 4, 0},
        {gtLegMatch, ptMen, 5, 1, 1, 0, 0},
    };
    // LegNum counts the finished legs, so the leg now played is LegNum + 1, and 0 means that no
    // play order applies. Best of 17 at 8-8 gives 0 for a team match, while six nations at 12-12
    // in best of 25 still has its leg 25. With BestOfLegs 0 the number of legs is fixed at 25 for
    // men and 9 for women, and a lead does not end the match: 14-6 gives leg 21.
    for (const Case& c : cases) {
        L.GameType = R.GameType = c.type;
        // Set on the left grid alone, so the answer has to come from there.
        L.PlayerType = c.playerType;
        L.BestOfLegs = R.BestOfLegs = c.bestOf;
        L.LegNum = R.LegNum = c.legNum;
        L.LegsWon = c.leftWon;
        R.LegsWon = c.rightWon;
        EXPECT_EQ(m->PlayOrderLeg(), c.expected) << c.type << ' ' << c.bestOf << ' ' << c.legNum;
    }
}

TEST_F(MatchControllerTest, CountyPlayersChangeWhileSetsRemain) {
    L.BestOfSets = 5;
    // After set 4 of 5 another set can follow, so the players change; from set 5 on they stay.
    for (int played = 1; played <= 6; ++played) EXPECT_EQ(m->CountyPlayersChange(played), played < 5) << played;
}

TEST_F(MatchControllerTest, DecidingLegOfATeamMatchGoesToItsStoredPlayers) {
    std::pair<int, int> stored{31, 42};
    m->DecidingLegPlayers = [&] { return stored; };
    for (TScoreGridRules* g : {&L, &R}) {
        g->GameType = gtTeam;
        g->BestOfLegs = 17;
        // The record is made with the deciding leg already counted, hence 17 of 17. LegNum 16,
        // used further down, is the leg before it.
        g->LegNum = 17;
    }
    // The dialog gives each grid its own player first and the other side's second.
    L.PairPlayer1 = R.PairPlayer2 = 5;
    L.PairPlayer2 = R.PairPlayer1 = 6;
    // The winner's id comes first, so the stored pair 31 and 42 is turned round when the right
    // side wins.
    EXPECT_EQ(m->LegWinnerPlayers(msLeft), (std::pair<int, int>{31, 42}));
    EXPECT_EQ(m->LegWinnerPlayers(msRight), (std::pair<int, int>{42, 31}));
    // Zeros mean that no players are stored. The winner's own grid then gives both ids, which
    // works because each grid names its own player first.
    stored = {0, 0};
    EXPECT_EQ(m->LegWinnerPlayers(msLeft), (std::pair<int, int>{5, 6}));
    EXPECT_EQ(m->LegWinnerPlayers(msRight), (std::pair<int, int>{6, 5}));
    // Any earlier leg: the play order of the leg just finished.
    m->PlayOrderNumbers = [] { return std::pair<int, int>{2, 3}; };
    m->TeamPlayer = [](int number, bool left) { return (left ? 100 : 200) + number; };
    // Has to follow the two assignments above, because this call reads the order and keeps it for
    // the leg winner.
    m->BeforeLegEnd(msRight);
    L.LegNum = R.LegNum = 16;
    EXPECT_EQ(m->LegWinnerPlayers(msRight), (std::pair<int, int>{203, 102}));
}

// The record a leg end stores, for each kind of leg and both ways of
// crediting: the X01 window credits every leg, the test scorer singles only.
TEST_F(MatchControllerTest, LegEndRecordCreditsByTheKindOfLeg) {
    using C = KsmMatchController;
    // Pairs: the left pair 11 and 12 (row 0, the checkout, by Player1), the right pair 21 and 22.
    ASSERT_TRUE(leftPairAfterOneVisit());
    // Puts the cursor on row 0, which makes player 11 the one who checked out in the pairs rows
    // below.
    L.SetCurrentCell(0, 0);
    R.PairPlayer1 = 21;
    R.PairPlayer2 = 22;
    L.PlayerId = 5;
    R.PlayerId = 6;
    // Team legs: the play order of the leg just finished names players 2 and 3.
    m->PlayOrderNumbers = [] { return std::pair<int, int>{2, 3}; };
    m->TeamPlayer = [](int number, bool left) { return (left ? 100 : 200) + number; };
    // The order is kept once for the whole table; the team rows then find 102 on the left and 203
    // on the right.
    m->BeforeLegEnd(msLeft);

    const QVector<TLegStatsEntry> none;
    // For team and six nations legs the game type goes before the match type, so a six nations leg
    // in doubles is still credited to one player a side. In pairs the outshot stays with player 5
    // of the winner's record, not with the thrower 11. With lcSinglesOnly a team leg has no
    // statistics and falls back to player 5 too.
    struct Case {
        TGameType type;
        TMatchType matchType;
        C::TLegCredits credits;
        QVector<TLegStatsEntry> stats;
        int outPlayer;
    } cases[] = {
        {gtLegMatch, mtSingles, C::lcEveryLeg, SinglesLegStats(ssLeft, 5, 6, 17, 121), 5},
        {gtLegMatch, mtSingles, C::lcSinglesOnly, SinglesLegStats(ssLeft, 5, 6, 17, 121), 5},
        {gtLegMatch, mtDoubles, C::lcEveryLeg, PairsLegStats(ssLeft, 11, 12, 11, 21, 22, 17, 121), 5},
        {gtLegMatch, mtDoubles, C::lcSinglesOnly, none, 5},
        {gtTeam, mtSingles, C::lcEveryLeg, SinglesLegStats(ssLeft, 102, 203, 17, 121), 102},
        {gtSixNations, mtDoubles, C::lcEveryLeg, SinglesLegStats(ssLeft, 102, 203, 17, 121), 102},
        {gtTeam, mtSingles, C::lcSinglesOnly, none, 5},
    };
    TBackupRec own, opp;
    // The leg number of the result is taken from the winner's record, since the other one has none
    // set.
    own.FLegNum = 4;
    own.FPlayerId = 5;
    opp.FPlayerId = 6;
    const QDateTime when(QDate(2024, 3, 9), QTime(20, 15));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ' ' << c.matchType << ' ' << c.credits);
        L.GameType = R.GameType = c.type;
        L.MatchType = R.MatchType = c.matchType;
        L.PlayerType = ptWomen;
        const TLegEndRecord leg = m->LegEndRecord(msLeft, 77, 17, 121, 501, when, own, opp, c.credits);
        EXPECT_EQ(leg.Stats, c.stats);
        EXPECT_EQ(leg.OutPlayerId, c.outPlayer);
        EXPECT_EQ(leg.MatchId, 77);
        EXPECT_EQ(leg.Deror, 17);
        EXPECT_EQ(leg.Outshot, 121);
        EXPECT_EQ(leg.LegFormat, 501);
        EXPECT_EQ(leg.MatchType, c.matchType);
        EXPECT_EQ(leg.PlayerType, ptWomen);
        EXPECT_EQ(leg.LegNum, 4);
        EXPECT_EQ(leg.TheDate, when);
        EXPECT_EQ(leg.Winner.FPlayerId, 5);
        EXPECT_EQ(leg.Loser.FPlayerId, 6);
    }
    // The right side's leg: its figures on the right, its player first.
    L.GameType = R.GameType = gtLegMatch;
    L.MatchType = R.MatchType = mtSingles;
    // The two records are given from the winner's point of view, so they change places when the
    // right side wins.
    const TLegEndRecord right = m->LegEndRecord(msRight, 77, 12, 40, 501, when, opp, own);
    EXPECT_EQ(right.Stats, SinglesLegStats(ssRight, 6, 5, 12, 40));
    EXPECT_EQ(right.OutPlayerId, 6);
}
