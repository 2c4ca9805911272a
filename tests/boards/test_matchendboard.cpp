// The end of a match opens the board filled from the scoring window.

#include "X01WindowFixture.h"

#include "controls/cmpScrolltext.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"
#include "match/ui/drtStatistics.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QLineEdit>
#include <QTest>

namespace {

// What the board showed, read off its labels.
struct Shown {
    QString players, legs, legsHeader, ave1, ave2, scroll;
};

// Runs whole matches through the scoring window with typed scores. The hook installed in SetUp
// stands in for the modal display: it fills a real board and keeps its captions in the list that
// the tests check.
class MatchEndBoardTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        // Every darts prompt gets the answer 3, so a leg won in two visits is reported as 6 darts
        // and one won in a single visit as 3.
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
        SeedTeam(db, {.Id = 900, .Name = "Englandia", .Shortname = "ENG"});
        SeedPlayer(db, "Ann", "Lee", {.Id = 1, .Team = 900});
        SeedPlayer(db, "Bob", "Kim", {.Id = 2, .Team = 900});
        // The ID 7 is the one both tests pass as the last argument to configure.
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'A v B', 0, 0)"));
        // The board itself, filled as the match end fills it; not shown modally.
        SetMatchEndBoardShow([this](const TMatchEndBoard& b) {
            // The board lives only for this call, so its captions are copied out before it is
            // destroyed.
            TfrmStats board;
            board.Fill(b);
            shown << Shown{board.blPlayers->Caption(), board.labLegs->Caption(), board.labLegs->Header(),
                           board.blAve1->Caption(),    board.blAve2->Caption(), board.vrScroll->Caption()};
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture goes away.
        SetMatchEndBoardShow({});
        X01WindowTest::TearDown();
    }
    // Enters one visit as a user would, then runs pending events so their effects are in place
    // before the next visit or check.
    static void visit(TfrmMain* w, const QString& score) {
        QTest::keyClicks(w->txtInput, score);
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }
    QList<Shown> shown;
};

} // namespace

TEST_F(MatchEndBoardTest, LegMatchEndOpensTheBoardWithTheMatchFigures) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), true);
    TfrmMain* w = open();
    configure(*w, QStringLiteral("Ann Lee"), QStringLiteral("Bob Kim"), 1, 2, 3, msLeft, 7);
    // From 101 a single visit can win a leg, which keeps the match short.
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(101);
    w->SetTurn(msLeft, false);
    // Ann wins the first leg in two visits; Bob opens the second and checks out 101.
    visit(w, QStringLiteral("60"));
    // Bob's 0 only passes the turn back; Ann's 60 left her 41, which she takes next.
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("41"));
    visit(w, QStringLiteral("101"));
    // At one leg each the match is still open, so the hook must not have run.
    ASSERT_TRUE(shown.isEmpty());
    // Ann opens the third and checks out 101 at once.
    visit(w, QStringLiteral("101"));
    ASSERT_TRUE(w->strScore1->MatchOver);
    ASSERT_EQ(shown.size(), 1);
    const Shown& s = shown.first();
    EXPECT_EQ(s.players, QStringLiteral("ANN LEE * BOB KIM"));
    EXPECT_EQ(s.legs, QStringLiteral("2-1"));
    EXPECT_EQ(s.legsHeader, QStringLiteral("LEGS"));
    EXPECT_EQ(s.ave1, w->VSnitt->Caption());
    EXPECT_EQ(s.ave2, w->HSnitt->Caption());
    // Without this, two empty captions would satisfy the comparison with the window's average.
    EXPECT_FALSE(s.ave1.isEmpty());
    EXPECT_EQ(s.scroll, QStringLiteral(" @ 1st leg Ann Lee (ENG) 6 darts - outshot 41 "
                                       " @ 2nd leg Bob Kim (ENG) 3 darts - outshot 101 "
                                       " @ 3rd leg Ann Lee (ENG) 3 darts - outshot 101 "));
    // The board takes the place of the closing message; the next test covers the opposite setting.
    EXPECT_TRUE(prompts().texts().filter(QStringLiteral("GAME SHOT")).isEmpty());
}

TEST_F(MatchEndBoardTest, WithoutShowStatsTheMatchEndsWithTheMessage) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), false);
    TfrmMain* w = open();
    configure(*w, QStringLiteral("Ann Lee"), QStringLiteral("Bob Kim"), 1, 2, 1, msLeft, 7);
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(101);
    w->SetTurn(msLeft, false);
    visit(w, QStringLiteral("101"));
    ASSERT_TRUE(w->strScore1->MatchOver);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(prompts().texts().filter(QStringLiteral("GAME SHOT AND THE MATCH...")).size(), 1);
}
