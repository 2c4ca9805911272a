// Resuming pairs, team and county matches: each side comes back with the
// players of the leg or set under way, and the visits after the resume are
// credited to them.

#include "RecoveryFixture.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtRestore.h"
#include "match/ui/drtMatchStart.h"
#include "match/ui/drtViewCountyStats.h"
#include "match/ui/drtFloat.h"
#include "controls/cmpKsmLabel.h"
#include "match/ui/drtRestorePrev.h"
#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"

#include <QListWidget>
#include <QMdiArea>
#include <QSqlRecord>
#include <vector>

namespace {

// The side ids name rows of the table that fits the match: Pairs for doubles, FourPersTeam for
// teams, CountyTeam for county matches, plain players for singles. Matches counted in legs alone
// pass 0 sets. A start of 101 lets one visit win a leg.
TKsmSetupGame MatchSetup(TGameType game, TMatchType type, int legs, int sets, int side1, int side2, int start = 501) {
    TKsmSetupGame s;
    s.SetStartScore(start);
    s.SetGameType(game);
    s.SetMatchType(type);
    s.SetBestOfLegs(legs);
    s.SetBestOfSets(sets);
    s.SetPlayerType(ptMen);
    s.SetSide1Id(side1);
    s.SetSide2Id(side2);
    return s;
}

} // namespace

// The tests play part of a match in one window, resume it from the database by its id and go on in
// the window that resumed() returns. points() then reads from the statistics rows which player a
// visit was credited to.
class ResumeSidesTest : public RecoveryTest {
protected:
    // Players base*10+1 .. base*10+n named "<first> <last>n".
    void addPlayers(int base, int n, const QString& first, const QString& last) {
        // Base 1 with n = 2 gives ids 11 "Left1" and 12 "Left2". Two neighbouring bases stay apart
        // up to n = 10: an eleventh player of base 1 would get 21, the first id of base 2.
        for (int i = 1; i <= n; ++i) addPlayer(base * 10 + i, first, last + QString::number(i));
    }
    int points(int player, int matchId) {
        return scalar(QStringLiteral("SELECT Points FROM SingleStats WHERE MatchId=? AND PlayerId=?"), {matchId, player});
    }
};

// The players take turns 11, 21, 12, 22 and then 11 again. The resume comes after the third visit,
// so the resumed window has to know which partner is next in each pair, not just which side
// throws.
TEST_F(ResumeSidesTest, PairsResumeAsPairsAndCreditTheirPlayers) {
    addPlayers(1, 2, QStringLiteral("Al"), QStringLiteral("Left"));
    addPlayers(2, 2, QStringLiteral("Bo"), QStringLiteral("Right"));
    // The pairs' ids, 100 and 200, lie outside those of the players, 11 to 22, which lets the last
    // check tell points credited to a pair from points credited to a person.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, TeamName, DisplayName) VALUES "
                               "(100, 11, 12, 0, 'L', 'Lefts'), (200, 21, 22, 0, 'R', 'Rights')"));
    TfrmMain* w = start(MatchSetup(gtLegMatch, mtDoubles, 3, 0, 100, 200));
    const int id = w->strScore1->MatchId;
    for (int s : {60, 0, 45}) visit(w, s);  // 11, 21, 12
    ASSERT_EQ(points(12, id), 45);

    TfrmMain* r = resumed(id);
    EXPECT_EQ(r->strScore1->MatchType, mtDoubles);
    EXPECT_EQ(r->strScore1->PairPlayer1, 11);
    EXPECT_EQ(r->strScore2->PairPlayer2, 22);
    EXPECT_EQ(r->labPlayerL->Header(), QStringLiteral("A.Left1/A.Left2"));
    EXPECT_EQ(r->windowTitle(), QStringLiteral("A.Left1/A.Left2 v B.Right1/B.Right2"));
    EXPECT_EQ(r->Match().RightFullName, QStringLiteral("Right1/Right2"));
    ASSERT_EQ(r->Match().ThrowingSide, msRight);
    visit(r, 26);   // the right pair's second visit: its second player
    visit(r, 100);  // the left pair's third: its first player again
    EXPECT_EQ(points(22, id), 26);
    // 60 from before the resume plus 100 after it: the resumed window adds to the player's stored
    // row and does not start it anew.
    EXPECT_EQ(points(11, id), 160);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE MatchId=? AND PlayerId IN (100, 200)"), {id}),
              0);
}

// Best of 17 needs nine legs to win, so six legs leave the match open whoever took them. The
// expected players of leg 7 are loaded from the play order instead of being written down here.
TEST_F(ResumeSidesTest, TeamMatchResumedInLegSevenShowsAndCreditsThatLegsPlayers) {
    addPlayers(1, 4, QStringLiteral("Lion"), QStringLiteral("L"));
    addPlayers(2, 4, QStringLiteral("Tiger"), QStringLiteral("T"));
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, Player5, PlayerType, "
                               "TeamName, Display) VALUES (1000, 11, 12, 13, 14, 0, 0, 'Lions', 'Lions'), "
                               "(2000, 21, 22, 23, 24, 0, 0, 'Tigers', 'Tigers')"));
    TfrmMain* w = start(MatchSetup(gtTeam, mtTeam, 17, 0, 1000, 2000, 101));
    const int id = w->strScore1->MatchId;
    // Six legs, each won by its opener with one visit.
    for (int leg = 1; leg <= 6; ++leg) visit(w, 101);
    // LegNum stands at 6 when six legs are done and the seventh is under way, whereas
    // LoadPlayOrder below is asked for leg 7.
    ASSERT_EQ(w->strScore1->LegNum, 6);
    TKsmTeamOrder order(db);
    order.LoadPlayOrder(7, 0, TKsmTeamOrder::TeamOfFourOrder);
    // Player numbers count from 1 and lead to the ids made by addPlayers: number 3 means 13 on the
    // left and 23 on the right. A 0 would give 10 or 20, ids that no player here has.
    ASSERT_GT(order.FPlayer1No, 0);
    const int leftPlayer = 10 + order.FPlayer1No, rightPlayer = 20 + order.FPlayer2No;
    // Has to be read before the next visit, which passes the throw to the other side.
    const bool leftFirst = w->Match().ThrowingSide == msLeft;
    visit(w, 20);
    const QString headerL = w->labPlayerL->Header(), headerR = w->labPlayerR->Header();
    ASSERT_EQ(headerL, QStringLiteral("(%1) Lion L%1").arg(order.FPlayer1No));

    TfrmMain* r = resumed(id);
    EXPECT_EQ(r->labPlayerL->Header(), headerL);
    EXPECT_EQ(r->labPlayerR->Header(), headerR);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Lions v Tigers"));
    EXPECT_EQ(r->Match().LeftFullName, QStringLiteral("L%1").arg(order.FPlayer1No));
    ASSERT_TRUE(r->Match().PlayOrder);
    EXPECT_EQ(r->Match().PlayOrder->FPlayer2No, order.FPlayer2No);
    // The opener threw the 20 before the resume, so the next visit belongs to the opponent. That
    // player may have points from an earlier leg, hence the comparison with the amount before.
    const int before = points(leftFirst ? rightPlayer : leftPlayer, id);
    visit(r, 40);
    EXPECT_EQ(points(leftFirst ? rightPlayer : leftPlayer, id), before + 40) << "the visit goes to leg 7's player";
}

// The resume takes place inside set 2, where players 32 and 42 are on. A window that brought back
// the team but fell back to its first player would show 31 and 41, and fail.
TEST_F(ResumeSidesTest, CountyMatchResumesWithTheSetsPlayersCountersAndLegsAgainstTheThrow) {
    RegBool(false, QStringLiteral("Showlegs"), QStringLiteral("ShowTL"), true);
    addPlayers(3, 5, QStringLiteral("Kent"), QStringLiteral("K"));
    addPlayers(4, 5, QStringLiteral("Essex"), QStringLiteral("E"));
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (ID, Player1, Player2, Player3, Player4, Player5, Players, "
                               "PlayerType, TeamName, DisplayName, TeamID) VALUES "
                               "(300, 31, 32, 33, 34, 35, 5, 0, 'Kent', 'Kent', 1), "
                               "(400, 41, 42, 43, 44, 45, 5, 0, 'Essex', 'Essex', 2)"));
    TfrmMain* w = start(MatchSetup(gtCounty, mtSingles, 1, 5, 300, 400, 101));
    const int id = w->strScore1->MatchId;
    ASSERT_EQ(w->Match().ThrowingSide, msLeft);
    visit(w, 0);
    visit(w, 101);  // the right side wins set 1 against the throw
    ASSERT_EQ(w->strScore2->SetsWon, 1);
    ASSERT_EQ(w->strScore1->PlayerId, 32);
    TfrmCstats* board = w->CountyBoard();
    ASSERT_TRUE(board) << "the board of set 1";
    EXPECT_EQ(board->txtPlayer2->Caption(), QStringLiteral("ESSEX E1"));
    EXPECT_EQ(board->txtPlayer2->Header(), QStringLiteral("Essex"));
    EXPECT_EQ(board->txtLeg2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(board->bs2->Caption(), QStringLiteral("101"));
    board->close();
    visit(w, 20);
    // Who opens set 2 is not assumed: the side to throw next is taken from the live window, and
    // the resumed one must agree. It also decides whether 32 or 42 gets the visit after the
    // resume.
    const int side = w->Match().ThrowingSide;
    const QString countL = w->txtScoreL->Caption(), countR = w->txtScoreR->Caption();
    const QString lwatR = w->txtLwatR->Caption();

    TfrmMain* r = resumed(id);
    EXPECT_EQ(r->strScore1->PlayerId, 32);
    EXPECT_EQ(r->strScore2->PlayerId, 42);
    EXPECT_EQ(r->strScore1->TeamId, 300);
    EXPECT_EQ(r->labPlayerL->Header(), QStringLiteral("(2) Kent"));
    EXPECT_EQ(r->strScore2->PlayerName(), QStringLiteral("Essex E2"));
    EXPECT_EQ(r->Match().RightFullName, QStringLiteral("E2"));
    ASSERT_TRUE(r->Match().LeftCountyTeam);
    EXPECT_EQ(r->Match().LeftCountyTeam->FId, 300);
    // isVisibleTo(r) asks whether the label would show if r did, so the answer does not depend on
    // r itself being on the screen.
    EXPECT_TRUE(r->txtScoreL->isVisibleTo(r));
    EXPECT_EQ(r->txtScoreL->Caption(), countL);
    EXPECT_EQ(r->txtScoreR->Caption(), countR);
    // The right side took set 1 after the left had opened it, which is one leg against the throw.
    // Fixing the live value at 1 keeps the next line from passing on two equally wrong captions.
    EXPECT_EQ(lwatR, QStringLiteral("1"));
    EXPECT_EQ(r->txtLwatR->Caption(), lwatR);
    EXPECT_EQ(r->txtLwatL->Caption(), QStringLiteral("0"));
    // The resumed set goes on with its players.
    ASSERT_EQ(r->Match().ThrowingSide, side);
    const int next = side == msLeft ? 32 : 42;
    const int before = points(next, id);
    visit(r, 30);
    EXPECT_EQ(points(next, id), before + 30);
}

// The visits fall left, right, left: 180 is a maximum and 100 a ton for the left, 140 a ton-plus
// for the right. The snapshot is then spoiled with 0, 5 and 0, so the expected ones cannot come
// from it.
TEST_F(ResumeSidesTest, SinglesTakeTheirCountsFromTheMatchStatistics) {
    TfrmMain* w = openMatch(3, msLeft);
    visit(w, 180);
    visit(w, 140);
    visit(w, 100);
    TRestorePoint p;
    ASSERT_TRUE(ReadRestorePoint(db, 7, p));
    // A snapshot whose counts went astray: the statistics rows hold the match's.
    p.Left.FMaximums = 0;
    p.Right.FTonPlus = 0;
    p.Left.FTons = 5;
    WriteRestorePoint(db, p);
    TfrmMain* r = resumed(7);
    EXPECT_EQ(r->strScore1->Maximums, 1);
    EXPECT_EQ(r->strScore1->Tons, 1);
    EXPECT_EQ(r->strScore2->TonPlus, 1);
    EXPECT_EQ(r->txtVMax->Caption(), QStringLiteral("1"));
}

TEST_F(ResumeSidesTest, AScoreImportKeepsTheCountyBoardClosed) {
    addPlayers(3, 2, QStringLiteral("Kent"), QStringLiteral("K"));
    addPlayers(4, 2, QStringLiteral("Essex"), QStringLiteral("E"));
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (ID, Player1, Player2, Players, PlayerType, TeamName, "
                               "DisplayName, TeamID) VALUES (300, 31, 32, 2, 0, 'Kent', 'Kent', 1), "
                               "(400, 41, 42, 2, 0, 'Essex', 'Essex', 2)"));
    TfrmMain* w = start(MatchSetup(gtCounty, mtSingles, 1, 3, 300, 400, 101));
    const QString path = tempPath(QStringLiteral("county.sce"));
    // After the header line the file gives the left side a three-dart checkout of 101 and the
    // right side no visit at all. With one leg to the set, this single leg wins set 1.
    WriteFileBytes(path, "h\nL,101,@3 darts\nR,\n");
    ASSERT_TRUE(w->ImportScores(path)) << prompts().lastText().toStdString();
    ASSERT_EQ(w->strScore1->SetsWon, 1);
    EXPECT_EQ(w->strScore1->PlayerId, 32) << "the next set's players come in";
    EXPECT_FALSE(w->CountyBoard()) << "no board while the import runs";
    // Typed, the next set opens the board again.
    if (w->Match().ThrowingSide == msRight) visit(w, 0);
    visit(w, 101);
    EXPECT_TRUE(w->CountyBoard());
}

TEST_F(ResumeSidesTest, AStartOpensTheFloatingBoardWhenItIsSwitchedOn) {
    TfrmMain* off = start(MatchSetup(gtLegMatch, mtSingles, 3, 0, 1, 2));
    EXPECT_FALSE(off->Float());
    // The setting changes between two starts of the same setup, so it is the one difference
    // between the window without a floating board and the window with it.
    RegBool(false, QStringLiteral("Settings"), QStringLiteral("float"), true);
    TfrmMain* on = start(MatchSetup(gtLegMatch, mtSingles, 3, 0, 1, 2));
    ASSERT_TRUE(on->Float());
    EXPECT_TRUE(on->Float()->isVisible());
    EXPECT_EQ(on->Float()->labPlayer1->Caption(), QStringLiteral("LEE"));
    delete on->Float();
}

// A pairs, team or county match played live to its end, reopened by an undo
// of the winning checkout and ended again; then the same match resumed from
// the picker and undone: everything the undo changes must be as live.
namespace {

// The visits are listed as thrown, both sides mixed, and the last must be the one that wins the
// match: the test takes back() as the checkout to repeat. A null lwat means that the live window
// alone gives the expected value.
struct UndoCase {
    const char* name;
    TGameType game;
    TMatchType type;
    int legs, sets;
    // The visits, the last one the winning checkout.
    std::vector<int> visits;
    // The legs won against the throw at the end, "left/right", where checked.
    const char* lwat = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UndoCase; without it a failing case would be printed as raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

QString gridCells(const TScoreGridRules& g) {
    TBackupRec r;
    TScoreGridRules::SaveToBackup(g, r);
    return r.GridText;
}

} // namespace

class ResumedUndoTest : public ResumeSidesTest, public testing::WithParamInterface<UndoCase> {
protected:
    // Everything an undo or a checkout changes: both grids, the window, and
    // every stored row of the match (but dates).
    std::string state(TfrmMain* x, int id) {
        QStringList s;
        for (const TScoreGrid* g : {x->strScore1, x->strScore2}) {
            s << gridCells(*g) << g->PlayerName();
            for (int v : {g->PointsLeft, g->CurrentPos, g->LegsWon, g->SetsWon, g->LegNum, g->TotalPoints,
                          g->TotalDarts, g->DartsUsed, g->TotalInLeg, g->Tons, g->TonPlus, g->Maximums, g->BestLeg,
                          g->HighestOutshot, int(g->MatchOver), g->PlayerId, g->PairPlayer1, g->PairPlayer2,
                          g->TeamId, int(g->MyTurnToThrow)})
                s << QString::number(v);
        }
        const KsmMatchController& m = x->Match();
        s << QString::number(m.ThrowingSide) << m.LeftFullName << m.RightFullName;
        if (m.PlayOrder) s << QString::number(m.PlayOrder->FPlayer1No) << QString::number(m.PlayOrder->FPlayer2No);
        for (const THLabel* l : {x->labPlayerL, x->labPlayerR}) s << l->Caption() << l->Header();
        for (const THLabel* l : {x->txtVlegs, x->txtHlegs, x->Vsets, x->Hsets, x->VSnitt, x->HSnitt,
                                       x->txtVTons, x->txtHtons, x->txtVMax, x->txtHmax, x->txtLwatL, x->txtLwatR,
                                       x->txtScoreL, x->txtScoreR})
            s << l->Caption();
        s << x->stPanels[4]->text();
        // Each row becomes name=value pairs. Columns with "Date" anywhere in the name are left
        // out, and so is the one called exactly ID, since a row deleted and stored again may get a
        // new one. PlayerId and MatchId are still compared.
        const auto rows = [&](const char* sql) {
            KsmQuery q(db);
            q.run(QString::fromLatin1(sql), {id});
            while (q.next()) {
                const QSqlRecord rec = q.raw().record();
                QStringList row;
                for (int i = 0; i < rec.count(); ++i)
                    if (!rec.fieldName(i).contains(QLatin1String("Date"), Qt::CaseInsensitive) &&
                        rec.fieldName(i).compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                        row << rec.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
                s << row.join(QLatin1Char(','));
            }
        };
        rows("SELECT * FROM SingleStats WHERE MatchId=? ORDER BY PlayerId");
        rows("SELECT * FROM DartsOut WHERE MatchId=? ORDER BY LegNum, ID");
        rows("SELECT * FROM SavedLegs WHERE FMatchId=? ORDER BY ID");
        rows("SELECT * FROM Restore WHERE MatchId=?");
        rows("SELECT * FROM Matchlog WHERE ID=?");
        return s.join(QLatin1Char('\n')).toStdString();
    }
    // The minus key in the input field is the undo; pending events are worked off before the
    // caller reads the window.
    static void undo(TfrmMain* x) {
        QTest::keyClick(x->txtInput, Qt::Key_Minus);
        QApplication::processEvents();
    }
};

// The live window supplies the expected texts: one after its undo, one after the repeated
// checkout. The resumed window goes through the same two steps on the same stored match, so it is
// held to what live play does.
TEST_P(ResumedUndoTest, UndoReopensAResumedFinishedMatchAsItReopensItLive) {
    const UndoCase& c = GetParam();
    RegBool(false, QStringLiteral("Showlegs"), QStringLiteral("ShowTL"), true);
    addPlayers(1, 5, QStringLiteral("Al"), QStringLiteral("Left"));
    addPlayers(2, 5, QStringLiteral("Bo"), QStringLiteral("Right"));
    // Pairs, teams of four and county teams share the ids 100 and 200, so one MatchSetup call
    // serves each case.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, TeamName, DisplayName) VALUES "
                               "(100, 11, 12, 0, 'L', 'Lefts'), (200, 21, 22, 0, 'R', 'Rights')"));
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, Player5, PlayerType, "
                               "TeamName, Display) VALUES (100, 11, 12, 13, 14, 15, 0, 'Lions', 'Lions'), "
                               "(200, 21, 22, 23, 24, 25, 0, 'Tigers', 'Tigers')"));
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (ID, Player1, Player2, Player3, Player4, Player5, Players, "
                               "PlayerType, TeamName, DisplayName, TeamID) VALUES "
                               "(100, 11, 12, 13, 14, 15, 5, 0, 'Kent', 'Kent', 1), "
                               "(200, 21, 22, 23, 24, 25, 5, 0, 'Essex', 'Essex', 2)"));
    TfrmMain* w = start(MatchSetup(c.game, c.type, c.legs, c.sets, 100, 200, 101));
    const int id = w->strScore1->MatchId;
    ASSERT_GT(id, 0);
    for (int s : c.visits) visit(w, s);
    ASSERT_TRUE(w->Match().MatchOver());
    const int checkout = c.visits.back();

    // Live: the undo of the winning checkout, then the checkout again.
    undo(w);
    ASSERT_FALSE(w->Match().MatchOver());
    const std::string reopened = state(w, id);
    visit(w, checkout);
    ASSERT_TRUE(w->Match().MatchOver());
    const std::string finished = state(w, id);
    const QString lwat = w->txtLwatL->Caption() + QLatin1Char('/') + w->txtLwatR->Caption();

    QMdiArea area;
    // Armed before ResumeInterruptedMatch, which brings up the picker. A failing ASSERT in the
    // lambda leaves just the lambda, not the test.
    WhenDialogShows<TfrmRestorePrev>([](TfrmRestorePrev& picker) {
        ASSERT_EQ(picker.lstMatches->count(), 1);
        drive::DoubleClickItem(picker.lstMatches, picker.lstMatches->item(0));
    });
    ASSERT_TRUE(ResumeInterruptedMatch(&area));
    ASSERT_EQ(area.subWindowList().size(), 1);
    auto* r = qobject_cast<TfrmMain*>(area.subWindowList().first());
    ASSERT_TRUE(r);
    windows << r;
    QApplication::processEvents();
    ASSERT_TRUE(r->Match().MatchOver());
    // The end shows the legs won against the throw as live: a county
    // side its county team's, as the stored legs give them.
    EXPECT_EQ(r->txtLwatL->Caption() + QLatin1Char('/') + r->txtLwatR->Caption(), lwat);
    if (c.lwat) {
        // In the county cases the left side opens set 1 and wins it with 101. The right opens set
        // 2 with 0 and the left checks out 101 against the throw. The left opens set 3 itself, so
        // the count is 1 for the left and 0 for the right.
        EXPECT_EQ(lwat, QString::fromLatin1(c.lwat));
    }

    undo(r);
    EXPECT_FALSE(r->Match().MatchOver());
    EXPECT_EQ(state(r, id), reopened);
    visit(r, checkout);
    EXPECT_EQ(state(r, id), finished) << "the match ends again as it ended live";
}

// A case's name ends the test's name, so it must be unique and made of letters and digits. The
// Pairs visits run from 101: 60 by player 11, 0, then 41 by 12 ends leg 1. The right side opens
// leg 2 with 0, and 51 by 11, 0 and 50 by 12 end it.
INSTANTIATE_TEST_SUITE_P(
    Sides, ResumedUndoTest,
    testing::Values(
        // Leg 2's checkout by the second player of the left pair (an odd
        // row), above his best shot of leg 1.
        UndoCase{"Pairs", gtLegMatch, mtDoubles, 3, 0, {60, 0, 41, 0, 51, 0, 50}},
        // Three legs of the left team, each by that leg's player.
        UndoCase{"TeamOfFour", gtTeam, mtTeam, 5, 0, {101, 0, 101, 60, 20, 41}},
        // The same in a six-nations match, by its own play order.
        UndoCase{"SixNations", gtSixNations, mtTeam, 5, 0, {101, 0, 101, 60, 20, 41}},
        // Three sets of one leg, each with its own pair of players.
        UndoCase{"County", gtCounty, mtSingles, 1, 3, {101, 0, 101, 60, 20, 41}, "1/0"},
        UndoCase{"SuperLeague", gtSuperLeague, mtSingles, 1, 3, {101, 0, 101, 60, 20, 41}, "1/0"}),
    [](const testing::TestParamInfo<UndoCase>& i) { return std::string(i.param.name); });
