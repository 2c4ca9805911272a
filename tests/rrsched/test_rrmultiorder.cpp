// The order of play of a multi-round group on the Round Robin page: matches
// started from the grid and linked to their fixtures, leg ends reaching the
// grid at once, the refusal of a new order after a played match, deleting an
// entrant, and logged matches dropped on the grid.
#include "support/KsmCompetitionDbTest.h"

#include "controls/valuespin.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/stats/drtLegEnd.h"
#include "match/KmMessages.h"
#include "match/ui/ScGrid.h"
#include "match/ui/drtMain.h"
#include "records/MatchLog_Rules.h"
#include "roundrobinui/RRUiUtil.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "tournament/roundrobin/ui/RRResultDialog.h"
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/roundrobin/ui/drtDlgRR.h"
#include "tournament/ui/drtDraw.h"
#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "support/KsmRecordsRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QPointer>
#include <QSqlRecord>
#include <QToolButton>

#include <memory>

namespace {

class RRMultiOrderTest : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<QMdiArea> area;
    QPointer<TfrmDraw> tournament;
    int rrId = 0;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO Teams (ID, Name, Shortname) VALUES (1, 'No Team', '')"));
        for (int id = 1; id <= 6; ++id)
            SeedPlayer(db, QStringLiteral("P%1").arg(id), QStringLiteral("L%1").arg(id),
                       {.Id = id, .Team = 1, .PlayerType = 0});
        area = std::make_unique<QMdiArea>();
        area->resize(1400, 900);
        area->show();
        tournament = new TfrmDraw(area.get());
        tournament->show();
        AnswerEveryDialog<TfrmDlgRR>(prompts(), [](TfrmDlgRR& d) {
            d.txtTitle->setText(QStringLiteral("League"));
            d.spGroups->setValue(1);
            d.spRounds->StepUp();  // two rounds
            d.spMaxPlayers->setValue(6);
            d.spBestOf->setValue(5);
            return int(QDialog::Accepted);
        });
        page()->cmdNewRR->click();
        rrId = page()->ShownId();
        for (int e = 1; e <= 4; ++e) SaveGroupLine(e, e, 1, rrId);
        page()->ReloadRoundRobinList();
        EXPECT_TRUE(page()->ChooseRoundRobin(rrId));
    }
    void TearDown() override {
        // Scoring windows opened by a test go with it.
        for (TfrmMain* m : scorers()) delete m;
        area.reset();
        KsmCompetitionDbTest::TearDown();
    }
    TRoundRobinPage* page() { return tournament->rrPage; }
    TRoundRobinOOP* order() { return page()->OrderGrids().value(0); }
    int scalar(const QString& sql, const QVariantList& values = {}) { return count(sql, values); }
    static QList<TfrmMain*> scorers() {
        QList<TfrmMain*> out;
        for (const ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmMain")))
            if (auto* m = dynamic_cast<TfrmMain*>(ksm::WindowRegistry::find(h))) out << m;
        return out;
    }
    static void endLeg(TfrmMain& m, int left, int right) {
        m.strScore1->LegsWon = left;
        m.strScore2->LegsWon = right;
        RecordLegScore(*m.strScore1, *m.strScore2);
    }
    // A match of the match log dropped on line `row` of the order of play, as the log's drag hands it over.
    static void dropLoggedMatch(TRoundRobinOOP& o, int matchId, int row) {
        const auto data = rrui::payload(ksm::DragKind::PlayedMatch, matchId, MatchLogDragToken(matchId));
        o.scrollTo(o.model()->index(row, 1));
        rrui::drop(o, *data, 1, row);
    }
    // A second tournament window showing the same round robin; none when
    // it cannot choose it.
    QPointer<TfrmDraw> openSecondWindow() {
        QPointer<TfrmDraw> w = new TfrmDraw(area.get());
        w->show();
        if (w->rrPage->ChooseRoundRobin(rrId)) return w;
        delete w.data();
        return nullptr;
    }
    // The index of the last match of round 1 in the order of play.
    static int lastOfRoundOne(const TRoundRobinOOP& o) {
        int last = 0;
        for (int i = 0; i < o.MatchCount(); ++i)
            if (o.LeftList()[i].Match.FRound == 1) last = i;
        return last;
    }
    // The round robin's stored fixtures, in the order they were made.
    QString storedFixtures() {
        return ScalarSql(db, QStringLiteral("SELECT group_concat(Player || '-' || Opponent || ':' || LegFor || '-' || "
                                            "LegAg || '@' || Line || '#' || ifnull(MatchId, 0), ' ') FROM (SELECT * FROM "
                                            "RoundRobinPoints WHERE RRid=? ORDER BY ID)"),
                         {rrId})
            .toString();
    }
    // A logged match of `type` with its first leg's sides.
    int logMatch(int type, int left, int right, int legsL, int legsR) {
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (Title, Matchtype, LegFormat, PlayerType, GameType, LegSetL, "
                                   "LegsetR) VALUES ('Logged', ?, 501, 0, 0, ?, ?)"),
                {type, legsL, legsR});
        const int id = scalar(QStringLiteral("SELECT MAX(ID) FROM Matchlog"));
        ksmtest::SkipRecordsRulesCheck("a logged match's first leg as bare rows naming its sides, for the sides alone");
        for (int side = 0; side < 2; ++side)
            ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FPlayerId, FLegNum, FScoreside) VALUES (?, ?, 1, ?)"),
                    {id, side == 0 ? left : right, side});
        return id;
    }
};

TEST_F(RRMultiOrderTest, LoadingAGroupStoresItsFixtures) {
    ASSERT_TRUE(order());
    EXPECT_EQ(order()->MatchCount(), 12);  // 6 pairings, twice
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND Groupnum=1"), {rrId}), 12);
}

TEST_F(RRMultiOrderTest, StartedMatchIsLinkedAndItsLegEndsReachTheGridAtOnce) {
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    const int left = o->LeftList()[0].Match.FPlayerId, right = o->RightList()[0].Match.FPlayerId;
    const int round = o->LeftList()[0].Match.FRound;
    const int before = scorers().size();
    o->StartSelectedMatch(1);
    ASSERT_EQ(scorers().size(), before + 1);
    TfrmMain* m = scorers().last();
    const int matchId = scalar(QStringLiteral("SELECT MAX(ID) FROM Matchlog"));
    ASSERT_GT(matchId, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MatchId FROM RoundRobinPoints WHERE RRid=? AND Player=? AND Opponent=? "
                                    "AND Round=?"),
                     {rrId, left, right, round}),
              matchId);
    EXPECT_TRUE(o->HasMatchId(matchId));
    EXPECT_EQ(m->strScore1->BestOfLegs, 5);

    endLeg(*m, 1, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegFor FROM RoundRobinPoints WHERE MatchId=?"), {matchId}), 1);
    EXPECT_EQ(o->LeftList()[0].Match.FResult.FLegsFor, 1);
    endLeg(*m, 2, 1);
    EXPECT_EQ(o->LeftList()[0].Match.FResult.FLegsFor, 2);
    EXPECT_EQ(o->RightList()[0].Match.FResult.FLegsFor, 1);

    // A new order of play is refused for a group with a played match.
    prompts().clear();
    page()->OopButtons().last()->click();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Order of play is already set for group 1.\r\nYou are not allowed to "
                                                  "set order of player after\r\none or more matches has been played."));
}

// A result typed in the order of play of one tournament window shows at once
// in a second window on the same round robin, its standings ranked by it;
// the window it was typed in keeps what it shows, and a result typed in the
// second comes back the other way.
TEST_F(RRMultiOrderTest, AResultTypedInOneWindowShowsInAnotherOnTheSameRoundRobin) {
    QPointer<TfrmDraw> second = openSecondWindow();
    ASSERT_TRUE(second);
    TRoundRobinOOP* first = order();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second->rrPage->OrderGrids().value(0));
    ASSERT_EQ(first->MatchText(2), second->rrPage->OrderGrids()[0]->MatchText(2));
    struct Typed {
        TfrmDraw* in;
        int row;
        const char* legs[2];
    };
    const Typed typed[] = {{tournament, 1, {"3", "1"}}, {second, 2, {"0", "3"}}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.in == tournament ? "typed in the first window" : "typed in the second window");
        drive::ClickTab(t.in->pg1, t.in->tbRR);
        TRoundRobinOOP* grid = t.in->rrPage->OrderGrids()[0];
        rrui::whenDialogShows<TfrmRRResult>([&](TfrmRRResult& d) {
            d.numLeft->setText(QLatin1String(t.legs[0]));
            d.numRight->setText(QLatin1String(t.legs[1]));
            d.cmdOk->click();
        });
        rrui::click(*grid, TRoundRobinOOP::colRes, t.row);
        const int left = grid->LeftList()[t.row - 1].Match.FPlayerId;
        const int right = grid->RightList()[t.row - 1].Match.FPlayerId;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegFor * 10 + LegAg FROM RoundRobinPoints WHERE RRid=? AND Player=? "
                                        "AND Opponent=?"),
                         {rrId, left, right}),
                  QString::fromLatin1(t.legs[0]).toInt() * 10 + QString::fromLatin1(t.legs[1]).toInt());
        const int winner = QString::fromLatin1(t.legs[0]).toInt() > 1 ? left : right;
        for (TfrmDraw* w : {tournament.data(), second.data()}) {
            SCOPED_TRACE(w == tournament ? "the first window" : "the second window");
            TRoundRobinOOP* o = w->rrPage->OrderGrids()[0];
            TRoundRobinMulti* s = w->rrPage->MultiGroups()[0];
            EXPECT_EQ(o->Cells(TRoundRobinOOP::colRes, t.row),
                      QStringLiteral("%1\r\n%2").arg(QLatin1String(t.legs[0]), QLatin1String(t.legs[1])));
            const int at = s->IndexOfPlayerId(winner) + 1;
            EXPECT_EQ(s->Cells(TRoundRobinMulti::colW, at), QStringLiteral("1"));
            EXPECT_EQ(s->Cells(TRoundRobinMulti::colP, at), QStringLiteral("1"));
        }
    }
    // Both results stand side by side in both windows.
    for (TfrmDraw* w : {tournament.data(), second.data()})
        EXPECT_EQ(w->rrPage->OrderGrids()[0]->Cells(TRoundRobinOOP::colRes, 1), QStringLiteral("3\r\n1"));
    delete second.data();
}

// A result typed into the order of play shows once it is stored. One the
// database refuses (a full disk) is told in a box, and the grid, its
// standings and the stored rows keep the result stored before it.
TEST_F(RRMultiOrderTest, ARefusedTypedResultLeavesTheGridShowingTheStoredResult) {
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    const auto type = [&](const char* left, const char* right) {
        rrui::whenDialogShows<TfrmRRResult>([&](TfrmRRResult& d) {
            // Each box opens on the stored legs, selected: typing replaces them.
            QTest::keyClicks(d.numLeft, QLatin1String(left));
            QTest::keyClicks(d.numRight, QLatin1String(right));
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        });
        rrui::click(*o, TRoundRobinOOP::colRes, 1);
    };
    const auto stored = [&] { return storedFixtures(); };
    const int left = o->LeftList()[0].Match.FPlayerId;
    TRoundRobinMulti* s = page()->MultiGroups()[0];
    type("3", "1");
    ASSERT_EQ(o->Cells(TRoundRobinOOP::colRes, 1), QStringLiteral("3\r\n1"));
    ASSERT_EQ(s->Cells(TRoundRobinMulti::colW, s->IndexOfPlayerId(left) + 1), QStringLiteral("1"));
    const QString before = stored();
    ASSERT_TRUE(before.contains(QStringLiteral(":3-1@1"))) << before.toStdString();

    ExecSql(db, QStringLiteral("CREATE TRIGGER NoResults BEFORE UPDATE ON RoundRobinPoints "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    prompts().clear();
    type("0", "3");
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("disk full"))) << prompts().lastText().toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(o->Cells(TRoundRobinOOP::colRes, 1), QStringLiteral("3\r\n1"));
    EXPECT_EQ(o->LeftList()[0].Match.FResult.FLegsFor, 3);
    EXPECT_EQ(o->RightList()[0].Match.FResult.FLegsFor, 1);
    const int at = s->IndexOfPlayerId(left) + 1;
    EXPECT_EQ(s->Cells(TRoundRobinMulti::colW, at), QStringLiteral("1"));
    EXPECT_EQ(s->Cells(TRoundRobinMulti::colL, at), QStringLiteral("0"));
}

// A match started from the grid's menu opens in the area of the tournament
// window, as every child window of the main window does.
TEST_F(RRMultiOrderTest, AMatchStartedFromTheGridOpensInTheTournamentsArea) {
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    const QModelIndex first = o->model()->index(1, TRoundRobinOOP::colMatches);
    drive::ClickCell(o, first);
    const int before = scorers().size();
    QMenu* menu = drive::ContextMenu(o, first);
    ASSERT_TRUE(menu);
    drive::ClickMenuItem(menu, QStringLiteral("Start selected match"));
    ASSERT_EQ(scorers().size(), before + 1);
    EXPECT_EQ(scorers().last()->mdiArea(), area.get());
    EXPECT_FALSE(scorers().last()->isWindow());
}

TEST_F(RRMultiOrderTest, ResultMessageRefreshesOnlyGridsHoldingTheMatch) {
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    const int left = o->LeftList()[0].Match.FPlayerId, right = o->RightList()[0].Match.FPlayerId;
    // A fixture linked the other way round: its Opponent plays on the left.
    ExecSql(db, QStringLiteral("UPDATE RoundRobinPoints SET MatchId=77 WHERE RRid=? AND Player=? AND Opponent=? AND "
                               "Round=?"),
            {rrId, left, right, o->LeftList()[0].Match.FRound});
    o->SetMatchId(77, 1);
    UpdateRoundRobinLegs(77, right, left, 2, 0);  // the left side of the scorer won 2
    ksm::SendMessage(tournament->handle(), KM_ROUNDROBINRESULT, 0, 0);
    EXPECT_EQ(o->RightList()[0].Match.FResult.FLegsFor, 0) << "match 0 refreshes nothing";
    ksm::SendMessage(tournament->handle(), KM_ROUNDROBINRESULT, 77, 0);
    EXPECT_EQ(o->RightList()[0].Match.FResult.FLegsFor, 2);
    EXPECT_EQ(o->LeftList()[0].Match.FResult.FLegsFor, 0);
}

TEST_F(RRMultiOrderTest, DeletingAnEntrantAfterConfirmationRemovesHisMatches) {
    TRoundRobinMulti* s = page()->MultiGroups().value(0);
    ASSERT_TRUE(s);
    const int row = s->IndexOfPlayerId(2) + 1;
    ASSERT_GT(row, 0);
    prompts().answerButton(1);  // Cancel
    s->DeleteKey(0, row);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND (Player=2 OR Opponent=2)"),
                     {rrId}),
              6);
    prompts().answerButton(0);  // Yes
    s->DeleteKey(0, row);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND (Player=2 OR Opponent=2)"),
                     {rrId}),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RoundRobinLines WHERE RRid=? AND Player=2"), {rrId}), 0);
    for (int i = 0; i < order()->MatchCount(); ++i) {
        EXPECT_NE(order()->LeftList()[i].Match.FPlayerId, 2);
        EXPECT_NE(order()->RightList()[i].Match.FPlayerId, 2);
    }
}

TEST_F(RRMultiOrderTest, DroppedLoggedMatchEntersItsResultAndLinksIt) {
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    // The last match of round 1 holds the players 'a' and 'b'.
    const int last = lastOfRoundOne(*o);
    ASSERT_GT(last, 0);
    const int a = o->LeftList()[last].Match.FPlayerId, b = o->RightList()[last].Match.FPlayerId;
    const int matchId = logMatch(0, b, a, 3, 1);  // logged the other way round
    dropLoggedMatch(*o, matchId, last + 1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Result saved to row %1\r\nRow moved to first available (1).").arg(last + 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE MatchId=? AND Round=1"), {matchId}), 1);
    EXPECT_TRUE(o->HasMatchId(matchId));
    EXPECT_EQ(o->LeftList()[0].Match.FPlayerId, a);
    EXPECT_EQ(o->LeftList()[0].Match.FResult.FLegsFor, 1);
    EXPECT_EQ(o->RightList()[0].Match.FResult.FLegsFor, 3);

    // A match between players who do not meet in that round.
    const int stranger = logMatch(0, 5, 6, 3, 0);
    dropLoggedMatch(*o, stranger, last + 1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Match not found !"));
    // A pairs match on a singles round robin does nothing.
    prompts().clear();
    const int pairs = logMatch(1, a, b, 3, 0);
    dropLoggedMatch(*o, pairs, last + 1);
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE MatchId=?"), {pairs}), 0);
}

// A logged match dropped on the order of play shows once stored, in the
// window it was dropped on and in a second one on the same round robin,
// moved up to the first free match of its round. One the database refuses
// (a full disk) is told in a box and shows nowhere: the grids, their
// standings and the stored rows stay as they were.
TEST_F(RRMultiOrderTest, ADroppedLoggedMatchShowsOnceStoredInEveryWindowAndARefusedOneNowhere) {
    QPointer<TfrmDraw> second = openSecondWindow();
    ASSERT_TRUE(second);
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    const int last = lastOfRoundOne(*o);
    ASSERT_GT(last, 0);
    const int a = o->LeftList()[last].Match.FPlayerId, b = o->RightList()[last].Match.FPlayerId;
    const auto stored = [&] { return storedFixtures(); };
    const auto shown = [](TfrmDraw* w) {
        QStringList rows;
        const TRoundRobinOOP* g = w->rrPage->OrderGrids()[0];
        for (int i = 0; i < g->MatchCount(); ++i)
            rows << QStringLiteral("%1-%2:%3-%4#%5")
                        .arg(g->LeftList()[i].Match.FPlayerId)
                        .arg(g->RightList()[i].Match.FPlayerId)
                        .arg(g->LeftList()[i].Match.FResult.FLegsFor)
                        .arg(g->RightList()[i].Match.FResult.FLegsFor)
                        .arg(g->LeftList()[i].Match.FMatchId);
        return rows.join(QLatin1Char(' '));
    };
    const auto wins = [&](TfrmDraw* w, int player) {
        TRoundRobinMulti* s = w->rrPage->MultiGroups()[0];
        return s->Cells(TRoundRobinMulti::colW, s->IndexOfPlayerId(player) + 1);
    };
    const QString storedBefore = stored(), shownBefore = shown(tournament);
    const QString winsBefore[] = {wins(tournament, b), wins(second, b)};
    ASSERT_EQ(shown(second), shownBefore);

    const int matchId = logMatch(0, b, a, 3, 1);  // b won, logged the other way round
    ExecSql(db, QStringLiteral("CREATE TRIGGER NoResults BEFORE UPDATE ON RoundRobinPoints "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    prompts().clear();
    dropLoggedMatch(*o, matchId, last + 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("disk full"))) << prompts().lastText().toStdString();
    EXPECT_EQ(stored(), storedBefore);
    for (TfrmDraw* w : {tournament.data(), second.data()}) {
        SCOPED_TRACE(w == tournament ? "the window it was dropped on" : "the second window");
        EXPECT_EQ(shown(w), shownBefore);
        EXPECT_EQ(wins(w, b), winsBefore[w == tournament ? 0 : 1]);
    }

    ExecSql(db, QStringLiteral("DROP TRIGGER NoResults"));
    dropLoggedMatch(*o, matchId, last + 1);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Result saved to row %1\r\nRow moved to first available (1).").arg(last + 1));
    EXPECT_TRUE(stored().contains(QStringLiteral("%1-%2:1-3@1#%3").arg(a).arg(b).arg(matchId))) << stored().toStdString();
    for (TfrmDraw* w : {tournament.data(), second.data()}) {
        SCOPED_TRACE(w == tournament ? "the window it was dropped on" : "the second window");
        EXPECT_TRUE(shown(w).startsWith(QStringLiteral("%1-%2:1-3#%3 ").arg(a).arg(b).arg(matchId)))
            << shown(w).toStdString();
        EXPECT_EQ(wins(w, b), QStringLiteral("1"));
    }
    EXPECT_EQ(shown(second), shown(tournament));
    delete second.data();
}

// A match moved up in the order of play shows its new place in a second
// window; a move the database refuses puts the stored order back.
TEST_F(RRMultiOrderTest, AMovedMatchReachesEveryWindowAndARefusedMoveIsPutBack) {
    QPointer<TfrmDraw> second = openSecondWindow();
    ASSERT_TRUE(second);
    TRoundRobinOOP* o = order();
    ASSERT_TRUE(o);
    // The first match of round 1 played, so that its second one can move up.
    ExecSql(db, QStringLiteral("UPDATE RoundRobinPoints SET LegFor=3, LegAg=0 WHERE RRid=? AND Line=1"), {rrId});
    ASSERT_TRUE(page()->ChooseRoundRobin(rrId));
    o = order();
    ASSERT_EQ(o->LeftList()[1].Match.FRound, 1);
    const auto moveUp = [&](int row) {
        drive::ClickCell(o, o->model()->index(row, TRoundRobinOOP::colMatches));
        QMenu* menu = drive::ContextMenu(o, o->model()->index(row, TRoundRobinOOP::colMatches));
        ASSERT_TRUE(menu);
        drive::ClickMenuItem(menu, QStringLiteral("Move selected match up to first available space"));
    };
    const QString before = o->MatchText(2);
    const QString third = o->MatchText(3);
    ASSERT_EQ(o->LeftList()[2].Match.FRound, 1);
    // Row 2 is played elsewhere on paper: row 3 then moves up to it.
    ExecSql(db, QStringLiteral("UPDATE RoundRobinPoints SET LegFor=3, LegAg=2 WHERE RRid=? AND Line=3"), {rrId});
    ASSERT_TRUE(page()->ChooseRoundRobin(rrId));
    o = order();
    ASSERT_TRUE(second->rrPage->ChooseRoundRobin(rrId));

    ExecSql(db, QStringLiteral("CREATE TRIGGER NoMoves BEFORE UPDATE OF Line ON RoundRobinPoints "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    prompts().clear();
    moveUp(3);
    // The error, and no word of a move.
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("disk full"))) << prompts().lastText().toStdString();
    EXPECT_EQ(order()->MatchText(2), before);
    EXPECT_EQ(order()->MatchText(3), third);

    ExecSql(db, QStringLiteral("DROP TRIGGER NoMoves"));
    o = order();
    moveUp(3);
    for (TfrmDraw* w : {tournament.data(), second.data()}) {
        SCOPED_TRACE(w == tournament ? "the window it was moved in" : "the second window");
        EXPECT_EQ(w->rrPage->OrderGrids()[0]->MatchText(2), third);
        EXPECT_EQ(w->rrPage->OrderGrids()[0]->MatchText(3), before);
    }
    delete second.data();
}

} // namespace
