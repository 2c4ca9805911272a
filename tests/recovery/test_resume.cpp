// The crash snapshot written by the X01 window and a new window rebuilt
// from it; the picker of interrupted matches.

#include "RecoveryFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "data/stats/drtRestore.h"
#include "match/ui/drtFloat.h"
#include "match/ui/drtRestorePrev.h"
#include "support/KsmDialogScript.h"
#include "data/base/randomgen.h"
#include "data/db/drtDb.h"
#include "match/autoplay.h"

#include <QAction>
#include <QMenu>

#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

namespace {

// The picker once it is up: `act` runs on it, then it closes as act left it.
void onPicker(const std::function<void(TfrmRestorePrev&)>& act) { WhenDialogShows<TfrmRestorePrev>(act); }

// Turns a grid into the text a snapshot would hold, so that two windows' grids can be compared as
// plain strings.
QString cells(const TScoreGridRules& g) {
    TBackupRec r;
    TScoreGridRules::SaveToBackup(g, r);
    return r.GridText;
}

} // namespace

class ResumeTest : public RecoveryTest {};

// Plays three legs and part of a fourth, notes what the window shows, then compares a window
// rebuilt from the snapshot with those notes. Stopping in mid-leg keeps the thrower (right) apart
// from the side that opened the leg (left), so mixing the two up is noticed.
TEST_F(ResumeTest, LegMatchComesBackAsItWas) {
    // Right started the match, so the left side opens legs 2 and 4.
    TfrmMain* w = openMatch(11, msRight);
    for (int leg = 1; leg <= 3; ++leg) {
        // Each leg: the opener throws 180, 180, 141 and wins.
        const bool leftOpens = w->Match().ThrowingSide == msLeft;
        // Opener and opponent alternate, the opponent scoring 0, so the opener is on 501 - 180 -
        // 180 = 141 when the loop ends and the next visit wins the leg.
        for (int score : {180, 180}) {
            visit(w, score);
            visit(w, 0);
        }
        visit(w, 141);
        ASSERT_EQ(w->strScore1->LegsWon + w->strScore2->LegsWon, leg);
        // Legs won by their opener: the left side has leg 2, so 2 / 2 = 1. The right side has 1
        // after leg 1 and (3 + 1) / 2 = 2 after leg 3.
        EXPECT_EQ((leftOpens ? w->strScore1 : w->strScore2)->LegsWon, leftOpens ? leg / 2 : (leg + 1) / 2);
    }
    ASSERT_EQ(w->Match().ThrowingSide, msLeft) << "the left side opens leg 4";
    for (int score : {60, 45, 100}) {
        visit(w, score);
        // The right side answers the first two visits but not the 100, which leaves it to throw.
        // The left side is then on 501 - 205 = 296 and the right on 501 - 52 = 449.
        if (score != 100) visit(w, 26);
    }
    // Left: three visits, right: two; the right side throws next.
    ASSERT_EQ(w->Match().ThrowingSide, msRight);
    // Taken before the resume, since the new window is measured against these values and not
    // against constants.
    const QString leftCells = cells(*w->strScore1), rightCells = cells(*w->strScore2);
    const int leftPoints = w->strScore1->PointsLeft, rightPoints = w->strScore2->PointsLeft;
    const QString legsL = w->txtVlegs->Caption(), legsR = w->txtHlegs->Caption();
    const QString aveL = w->VSnitt->Caption(), aveR = w->HSnitt->Caption();
    // A checkout of another match. If the resumed window gathered checkouts without regard to the
    // match, this 5 would turn up beside the three nines expected in the panel below.
    ExecSql(db, QStringLiteral("INSERT INTO DartsOut (MatchId, Deror, Outshot) VALUES (99, 5, 0)"));

    // Another window meanwhile changes the program-wide player type.
    CurrentPlayerType = ptBoys;
    TfrmMain* r = resumed();
    EXPECT_EQ(cells(*r->strScore1), leftCells);
    EXPECT_EQ(cells(*r->strScore2), rightCells);
    EXPECT_EQ(r->strScore1->PointsLeft, leftPoints);
    EXPECT_EQ(r->strScore2->PointsLeft, rightPoints);
    EXPECT_EQ(r->txtVlegs->Caption(), legsL);
    EXPECT_EQ(r->txtHlegs->Caption(), legsR);
    EXPECT_EQ(r->VSnitt->Caption(), aveL);
    EXPECT_EQ(r->HSnitt->Caption(), aveR);
    EXPECT_EQ(r->Match().ThrowingSide, msRight);
    // The arrow follows the side to throw, while the marker checked next stays with the side that
    // opened the leg.
    EXPECT_EQ(r->ArrowTag(msRight), 1);
    EXPECT_TRUE(r->labPlayerL->Marker()) << "the left side opened leg 4";
    EXPECT_FALSE(r->labPlayerR->Marker());
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Ann Lee v Bob Ray")) << "names, not the stored title";
    EXPECT_EQ(r->Match().MatchTitle, QStringLiteral("Ann Lee v Bob Ray"));
    EXPECT_EQ(r->strScore1->PlayerType, ptMen) << "the window's own player type";
    EXPECT_EQ(r->stPanels[4]->text(), QStringLiteral("9,9,9")) << "the three checkouts of match 7";

    // The resumed window plays on: the right side's visit is its own.
    visit(r, 100);
    // The visit must be taken from the restored 449, leaving 349, and must pass the throw back to
    // the left side.
    EXPECT_EQ(r->strScore2->PointsLeft, rightPoints - 100);
    EXPECT_EQ(r->Match().ThrowingSide, msLeft);
}

// Resuming a match that is already decided must show its end again, yet neither grid nor database
// may take a further visit.
TEST_F(ResumeTest, AFinishedMatchResumesOverAndTakesNoVisit) {
    TfrmMain* w = openMatch(3, msLeft);
    // Left wins both legs: 180, 180, 141 in the leg it opens and in the next.
    for (int score : {180, 0, 180, 0, 141, 0, 180, 0, 180, 0, 141}) visit(w, score);
    ASSERT_EQ(w->strScore1->LegsWon, 2);
    ASSERT_TRUE(w->Match().MatchOver());
    // Joins stored sums and counts into one string, so a single comparison after the refused
    // visits covers statistics, saved legs and the snapshot itself.
    const auto figures = [&] {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(scalar(QStringLiteral("SELECT SUM(Points) FROM SingleStats WHERE MatchId=7")))
            .arg(scalar(QStringLiteral("SELECT SUM(Deror) FROM SingleStats WHERE MatchId=7")))
            .arg(scalar(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=7")))
            .arg(scalar(QStringLiteral("SELECT PointsLeftL + PointsLeftR FROM Restore WHERE MatchId=7")));
    };
    const QString stored = figures();
    // Drops the messages of the live match, so the count of one below concerns the resumed window
    // alone.
    prompts().clear();

    TfrmMain* r = resumed();
    EXPECT_TRUE(r->Match().MatchOver());
    EXPECT_EQ(r->txtVlegs->Caption(), QStringLiteral("2"));
    // The end as the live window showed it (no board registered: the message), once.
    EXPECT_EQ(prompts().texts().filter(QStringLiteral("GAME SHOT AND THE MATCH...")).size(), 1)
        << prompts().texts().join(QLatin1Char('|')).toStdString();

    const QString cellsL = cells(*r->strScore1), cellsR = cells(*r->strScore2);
    for (int score : {60, 100}) visit(r, score);
    EXPECT_EQ(figures(), stored) << "no visit reaches the stored figures";
    EXPECT_EQ(cells(*r->strScore1), cellsL);
    EXPECT_EQ(cells(*r->strScore2), cellsR);
    // Both grids stand at a fresh 501 after the last leg. A visit that got through would show
    // here, 60 leaving 441.
    EXPECT_EQ(r->strScore1->PointsLeft, 501);
    EXPECT_EQ(r->strScore2->PointsLeft, 501);
}

// The live window undoes the winning checkout and enters it again, with its state recorded after
// both steps. The resumed window then takes the same two steps and must reach the same two states.
TEST_F(ResumeTest, UndoReopensAResumedFinishedMatchAsItReopensItLive) {
    TfrmMain* w = openMatch(3, msLeft);
    for (int score : {180, 0, 180, 0, 141, 0, 180, 0, 180, 0, 141}) visit(w, score);
    ASSERT_TRUE(w->Match().MatchOver());
    // Goes through the minus key in the input field, as a scorer would, and lets pending events
    // run before the state is read.
    const auto undo = [](TfrmMain* x) {
        QTest::keyClick(x->txtInput, Qt::Key_Minus);
        QApplication::processEvents();
    };
    // Everything an undo changes: both grids, the window and the stored rows.
    const auto state = [&](TfrmMain* x) {
        QStringList s;
        // The casts give both grids one element type, which the braced list needs for the loop to
        // deduce it.
        for (const TScoreGridRules* g : {static_cast<const TScoreGridRules*>(x->strScore1),
                                         static_cast<const TScoreGridRules*>(x->strScore2)}) {
            s << cells(*g);
            for (int v : {g->PointsLeft, g->CurrentPos, g->LegsWon, g->SetsWon, g->LegNum, g->TotalPoints,
                          g->TotalDarts, g->DartsUsed, g->TotalInLeg, g->Tons, g->TonPlus, g->Maximums, g->BestLeg,
                          g->HighestOutshot, int(g->MatchOver)})
                s << QString::number(v);
        }
        s << QString::number(x->Match().ThrowingSide) << x->txtVlegs->Caption() << x->VSnitt->Caption()
          << x->HSnitt->Caption() << x->stPanels[4]->text();
        KsmQuery q(db);
        // Sorted by player so that the rows join in the same order on each call; otherwise equal
        // contents could give unequal strings.
        q.run(QStringLiteral("SELECT PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot "
                             "FROM SingleStats WHERE MatchId=7 ORDER BY PlayerId"));
        while (q.next())
            for (int i = 0; i < 9; ++i) s << q.value(i).toString();
        for (const char* sql : {"SELECT COUNT(*) FROM SavedLegs WHERE FMatchId=7",
                                "SELECT COUNT(*) FROM DartsOut WHERE MatchId=7",
                                "SELECT PointsLeftL FROM Restore WHERE MatchId=7",
                                "SELECT PointsLeftR FROM Restore WHERE MatchId=7",
                                "SELECT LegSetL FROM Matchlog WHERE ID=7"})
            s << QString::number(scalar(QString::fromLatin1(sql)));
        return s.join(QLatin1Char('|'));
    };
    // Live: the undo of the winning checkout, then the checkout again.
    undo(w);
    // Has to be taken now: the state includes rows of the shared database, which the next visit
    // and the resumed window change.
    const QString reopened = state(w);
    ASSERT_FALSE(w->Match().MatchOver());
    visit(w, 141);
    ASSERT_TRUE(w->Match().MatchOver());
    const QString finished = state(w);

    // The 141 entered again has ended the match once more, so this resume starts from a finished
    // match and not from the reopened one.
    TfrmMain* r = resumed();
    undo(r);
    EXPECT_EQ(state(r), reopened);
    visit(r, 141);
    EXPECT_EQ(state(r), finished) << "the match ends again as it ended live";
}

// Follows the one snapshot row through a visit by each side and an undo: 441 left for the left
// side, 401 for the right, then 501 again. The row count of 1 shows that the row is replaced and
// not added to.
TEST_F(ResumeTest, SnapshotFollowsVisitsCorrectionsAndUndo) {
    TfrmMain* w = openMatch(3, msLeft);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Restore")), 0);
    visit(w, 60);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PointsLeftL FROM Restore WHERE MatchId=7")), 441);
    visit(w, 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PointsLeftR FROM Restore WHERE MatchId=7")), 401);
    w->UndoKey();
    QApplication::processEvents();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PointsLeftR FROM Restore WHERE MatchId=7")), 501);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Restore")), 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Title FROM Restore")).toString(), QStringLiteral("Ann Lee v Bob Ray"));

    // A women's match keeps its own player type whatever the next start sets.
    w->strScore1->PlayerType = w->strScore2->PlayerType = ptWomen;
    CurrentPlayerType = ptMen;
    // This visit writes the snapshot again. The grids say women and the program-wide type says
    // men, so the stored value tells which of the two was used.
    visit(w, 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Playertype FROM Restore WHERE MatchId=7")), static_cast<int>(ptWomen));
    TfrmMain* r = resumed();
    EXPECT_EQ(r->strScore1->PlayerType, ptWomen);
    EXPECT_EQ(r->strScore2->PlayerType, ptWomen);
}

// Plants values in a real snapshot that the narrow fields cannot hold. Cut to 16 bits the id 70000
// would return as 4464, and cut to 8 bits the row count 300 would return as 44, below the bound
// checked here.
TEST_F(ResumeTest, WholeValuesComeBack) {
    TRestorePoint p;
    TfrmMain* w = openMatch(3, msLeft);
    visit(w, 60);
    ASSERT_TRUE(ReadRestorePoint(db, 7, p));
    p.Left.FPlayerId = 70000;
    p.Left.FRowCount = 300;
    WriteRestorePoint(db, p);
    TfrmMain* r = resumed();
    EXPECT_EQ(r->strScore1->PlayerId, 70000);
    EXPECT_GE(r->strScore1->RowCount(), 255);
}

TEST_F(ResumeTest, PickerDeletesAtOnceAndCancelResumesNothing) {
    // No snapshot: the message, no picker.
    EXPECT_EQ(PickInterruptedMatch(), 0);
    // With an empty table the result is 0 and the user gets a message; no picker script has been
    // set up at this point.
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No matches in the database !"));

    TfrmMain* w = openMatch(3, msLeft);
    visit(w, 60);
    prompts().clear();
    prompts().answerButton(0);  // Yes to the delete question
    // Set up before PickInterruptedMatch is called, because the script runs while that call has
    // the dialog open.
    onPicker([&](TfrmRestorePrev& p) {
        ASSERT_EQ(p.lstMatches->count(), 1);
        EXPECT_FALSE(p.cmdStart->isEnabled());
        EXPECT_TRUE(p.lstMatches->item(0)->text().endsWith(QStringLiteral("-Ann Lee v Bob Ray")));
        drive::ClickItem(p.lstMatches, p.lstMatches->item(0));
        EXPECT_TRUE(p.cmdStart->isEnabled());
        QTest::keyClick(p.lstMatches, Qt::Key_Delete);
        EXPECT_EQ(p.lstMatches->count(), 0);
        EXPECT_FALSE(p.cmdStart->isEnabled()) << "nothing to resume after a deletion";
        // Counted while the picker is still up, so the deletion cannot depend on how the dialog is
        // closed afterwards.
        EXPECT_EQ(ScalarSql(SharedDb(), QStringLiteral("SELECT COUNT(*) FROM Restore")).toInt(), 0);
    });
    EXPECT_EQ(PickInterruptedMatch(), 0);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Delete selected match from backup ?"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Restore")), 0);
}

// A double click picks the match without the start button. After one visit of 60 the new window
// must have 441 left on the left side and the right side to throw.
TEST_F(ResumeTest, DoubleClickResumesInANewWindow) {
    TfrmMain* w = openMatch(3, msLeft);
    visit(w, 60);
    QMdiArea area;
    // Must be set before the resume, which is when the floating board is opened.
    RegBool(false, QStringLiteral("Settings"), QStringLiteral("float"), true);
    onPicker([](TfrmRestorePrev& p) {
        drive::DoubleClickItem(p.lstMatches, p.lstMatches->item(0));
    });
    ASSERT_TRUE(ResumeInterruptedMatch(&area));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto* r = qobject_cast<TfrmMain*>(area.subWindowList().first());
    ASSERT_TRUE(r);
    windows << r;
    EXPECT_EQ(r->strScore1->PointsLeft, 441);
    EXPECT_EQ(r->Match().ThrowingSide, msRight);
    ASSERT_TRUE(r->Float()) << "Settings\\float opens the board with the resume";
    EXPECT_TRUE(r->Float()->isVisible());
    delete r->Float();

    // Cancel opens nothing.
    onPicker([](TfrmRestorePrev& p) { p.cmdCancel->click(); });
    EXPECT_FALSE(ResumeInterruptedMatch(&area));
    // Still the window of the first resume and no second one.
    EXPECT_EQ(area.subWindowList().size(), 1);
}

// A match against the computer's "Default autoplay", its program killed
// while the computer was to throw: the resumed window plays it again with
// its template, the computer throws for the right side, and a double click
// on its icon stops it.
TEST_F(ResumeTest, TheComputerOpponentComesBackWithItsTemplateAndThrows) {
    ASSERT_EQ(CreateAutoplayDatabase(), 1);
    {
        // Lives in its own block so that the connection object is gone before a window uses the
        // templates.
        KsmConnection c(QStringLiteral("tpl"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        CreateAutoplayTable(c.database());
        CreateAutoplayScTable(c.database());
    }
    TfrmMain* w = openMatch(3, msLeft);
    ASSERT_EQ(w->mnuAutoplay->actions().size(), 1);
    drive::Trigger(w->mnuAutoplay->actions()[0]);
    // After the left side's visit the turn passes to the computer on the right, and this visit
    // also leaves the snapshot that the resume reads.
    visit(w, 60);
    ASSERT_TRUE(w->apAutoplay->Enabled()) << "the computer's turn";
    // The program dies here: its window goes without a word.
    w->apAutoplay->SetEnabled(false);
    // The old window stays in this process, so its computer player is switched off by hand;
    // otherwise it could still throw beside the resumed one.
    w->apAutoplay->SetActive(false);

    TfrmMain* r = resumed();
    EXPECT_TRUE(r->Match().ComputerActive);
    EXPECT_EQ(r->stPanels[0]->text(), QStringLiteral("Autoplay ON"));
    EXPECT_EQ(r->stPanels[1]->text(), QStringLiteral("Default autoplay"));
    EXPECT_EQ(r->AutoplayImage(), 1);
    EXPECT_TRUE(r->mnuAutoplay->actions()[0]->isChecked());
    ASSERT_TRUE(r->apAutoplay->Enabled()) << "the right side throws next";
    EXPECT_EQ(r->apAutoplay->Scores().size(), 7);
    // A fixed seed makes the computer's throw the same on each run. Throw is then called directly,
    // so the test does not wait for the computer's own timing.
    ksm::setRandomSeed(5);
    r->apAutoplay->Throw();
    QApplication::processEvents();
    EXPECT_EQ(r->strScore2->CurrentPos, 1);
    EXPECT_EQ(r->Match().ThrowingSide, msLeft);
    // The next snapshot keeps the computer; the icon stops it.
    drive::DoubleClick(r->AutoplayIcon);
    EXPECT_FALSE(r->Match().ComputerActive);
    EXPECT_EQ(r->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
    // Writes a snapshot after the computer was stopped, so the next resume reads a state in which
    // it is off.
    visit(r, 45);
    TfrmMain* again = resumed();
    EXPECT_FALSE(again->Match().ComputerActive) << "stopped, it stays stopped";
}
