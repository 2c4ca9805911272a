// The standings and order-of-play grids of a group that meets twice,
// filled, played and reordered through their real clicks, keys and drops.
#include "RRUiUtil.h"
#include "support/KsmDrive.h"
#include "controls/NumEdit.h"
#include "support/TestEnv.h"
#include "tournament/roundrobin/ui/RRResultDialog.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace {

// Drives a linked pair of grids, a standings table and an order of play, with synthesized clicks,
// keys and drops, then checks both the stored data and what the owner callbacks received. SetUp
// builds four players who meet twice, so a test starts from 12 matches in rows 1 to 12, with row 0
// as the header. Results entered in the order of play reach the standings through LinkRoundRobin.
// Both grids are children of the page, which deletes them. Callbacks record their arguments in
// locals, so an empty vector means that nothing was reported.
struct RRMultiGridTest : KsmTestBase {
    QWidget page;
    TRoundRobinMulti* standings = nullptr;
    TRoundRobinOOP* oop = nullptr;

    void SetUp() override {
        KsmTestBase::SetUp();
        page.resize(900, 700);
        standings = new TRoundRobinMulti(&page);
        oop = new TRoundRobinOOP(&page);
        standings->move(10, 30);
        oop->move(420, 30);
        oop->resize(316, 600);
        // The link comes before the players and the fill, because the order of play takes its
        // pairings from the linked standings.
        LinkRoundRobin(*standings, *oop);
        standings->SetTitle(QStringLiteral("Group 1"));
        oop->SetTitle(QStringLiteral("Order of play - Best of 5 legs"));
        oop->SetRounds(2);
        // PlayerCount() is read before the player is added, so the ids run 1 to 4 in list order:
        // Ann 1, Bob 2, Cid 3, Dan 4. The tests rely on these numbers.
        for (const char* name : {"Ann Smith", "Bob Jones", "Cid Smithers", "Dan Brown"})
            standings->AddPlayer(QString::fromLatin1(name), standings->PlayerCount() + 1, false);
        // Needs the rounds and the players to be set first: four players give 4 * 3 / 2 = 6
        // pairings, and two rounds make 12. Rows 1 to 6 are round 1, rows 7 to 12 round 2.
        oop->FillOrderOfPlay();  // 12 matches, 2 v 1 first
        page.show();
        QApplication::processEvents();
    }
    // Types a result for the match in the given row and closes the dialog with OK, or with Cancel
    // when ok is false. The handler is registered before the click, since the click is what opens
    // the dialog.
    void enterResult(int row, const QString& left, const QString& right, bool ok = true) {
        rrui::whenDialogShows<TfrmRRResult>([=](TfrmRRResult& d) {
            EXPECT_EQ(d.windowTitle(), "Edit result...");
            EXPECT_EQ(d.focusWidget(), d.numLeft);
            d.numLeft->setText(left);
            d.numRight->setText(right);
            (ok ? d.cmdOk : d.cmdCancel)->click();
        });
        rrui::click(*oop, TRoundRobinOOP::colRes, row);
    }
};

}  // namespace

TEST_F(RRMultiGridTest, TheResultDialogStoresMirroredResultsAndRefreshesTheStandings) {
    std::vector<int> edit;
    oop->OnEditResult = [&](TRoundRobinOOPRules&, int row, int p, int o, int f, int a, int round) {
        edit = {row, p, o, f, a, round};
    };
    enterResult(1, QStringLiteral("3"), QStringLiteral("1"));  // Bob 3-1 Ann
    // Row 1, player 2 against player 1, legs 3 and 1, round 1.
    EXPECT_EQ(edit, std::vector<int>({1, 2, 1, 3, 1, 1}));
    EXPECT_EQ(oop->Cells(TRoundRobinOOP::colRes, 1), "3\r\n1");
    // Grid row 1 is list index 0. The right list holds the same match seen from Ann's side, so her
    // legs are 1 for and 3 against.
    EXPECT_EQ(oop->RightList()[0].Match.FResult.FLegsFor, 1);
    EXPECT_EQ(oop->RightList()[0].Match.FResult.FLegsAgainst, 3);
    // Bob moves to the first standings row, below the header, with 2 points for the win and a leg
    // difference of 3 - 1 = 2.
    EXPECT_EQ(standings->PlayerIdAt(1), 2);
    EXPECT_EQ(standings->Cells(TRoundRobinMulti::colPts, 1), "2");
    EXPECT_EQ(standings->Cells(TRoundRobinMulti::colDiff, 1), "2");
    // Cancel changes nothing.
    edit.clear();
    enterResult(1, QStringLiteral("0"), QStringLiteral("3"), false);
    EXPECT_TRUE(edit.empty());
    EXPECT_EQ(oop->LeftList()[0].Match.FResult.FLegsFor, 3);
    // The dialog opens on the current legs.
    rrui::whenDialogShows<TfrmRRResult>([](TfrmRRResult& d) {
        EXPECT_EQ(d.numLeft->iValue(), 3);
        EXPECT_EQ(d.numRight->iValue(), 1);
        EXPECT_EQ(d.labNames->text(), "Bob Jones\nAnn Smith");
        EXPECT_EQ(d.numLeft->width(), 30);
        // With a width of 30 and a left edge at width - 50, the field ends 20 pixels before the
        // dialog's right side.
        EXPECT_EQ(d.numLeft->x(), d.width() - 50);
    });
    rrui::click(*oop, TRoundRobinOOP::colRes, 1);
}

TEST_F(RRMultiGridTest, TheResultDialogRefusesResultsTheGroupsFormatCannotGive) {
    std::vector<int> edit;
    oop->OnEditResult = [&](TRoundRobinOOPRules&, int row, int p, int o, int f, int a, int round) {
        edit = {row, p, o, f, a, round};
    };
    // Set inside the handler, because whether the dialog stayed open can be seen only while it is
    // showing. The check reads it straight after the click, so the handler must have run before
    // rrui::click returns.
    bool stayedOpen = false;
    rrui::whenDialogShows<TfrmRRResult>([&](TfrmRRResult& d) {
        d.numLeft->setText(QStringLiteral("3"));
        d.numRight->setText(QStringLiteral("3"));
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        stayedOpen = d.isVisible();
    });
    rrui::click(*oop, TRoundRobinOOP::colRes, 1);  // best of 5 legs, played best of
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(edit.empty());
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("3-3 is not a possible result of a match played best of 5 "
                                                            "legs: the winner needs 3 legs, the loser fewer.")});
    // The refused result must leave the stored match untouched, still at its initial 0-0.
    EXPECT_EQ(oop->LeftList()[0].Match.FResult.FLegsFor, 0);
    EXPECT_EQ(oop->LeftList()[0].Match.FResult.FLegsAgainst, 0);

    // Every leg played: best of 5 ends with five legs between them.
    standings->PlayBestOf = false;
    // 4 + 1 = 5 legs is possible when every leg is played, but not in best of 5, where the winner
    // stops at 3. The switch sits on the standings, yet it governs the dialog opened from the
    // order of play.
    enterResult(1, QStringLiteral("4"), QStringLiteral("1"));
    EXPECT_EQ(edit, std::vector<int>({1, 2, 1, 4, 1, 1}));
}

TEST_F(RRMultiGridTest, NoDialogForAMatchWithTheBye) {
    TMatches a, bye;
    a.FPlayerId = 1;
    bye.FPlayerId = kByeId;
    // AddMatch returns the row of the new match, so the click needs no assumption about where it
    // was placed.
    const int row = oop->AddMatch(a, bye);
    rrui::click(*oop, TRoundRobinOOP::colRes, row);
    // Gives a dialog opened through a queued event the chance to appear before the count is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(prompts().dialogsRun(), 0);
}

TEST_F(RRMultiGridTest, TheHeaderSearchSelectsTheMatchFound) {
    // The answer has to be waiting before the click, which brings up the input prompt.
    prompts().answerInput(true, QStringLiteral("dan v cid"));
    QTest::mouseClick(oop->viewport(), Qt::LeftButton, Qt::NoModifier, oop->SearchButtonRect().center());
    EXPECT_EQ(prompts().records()[0].caption, "Search...");
    EXPECT_EQ(prompts().lastText(), "dan v cid found in line 2\ndan v cid found in line 8");
    EXPECT_EQ(oop->currentIndex().row(), 8);  // the last found stays selected
    prompts().clear();
    rrui::click(*oop, TRoundRobinOOP::colMatches, 0);  // the header outside the button: no search
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(RRMultiGridTest, MatchesDragWithinTheirRoundOnly) {
    std::vector<int> moved;
    oop->OnRowMoved = [&](TRoundRobinOOPRules&, int, int from, int to, int, int p, int o) { moved = {from, to, p, o};
        return true;
    };
    // A real drag needs the platform's drag loop: the drops get what the
    // grid's mouse move hands to QDrag.
    TRoundRobinOOP other;
    // DragRowMimeData hands over a raw pointer, so the test owns the data. The row number is the
    // same 4 as in the accepted drag below, so the refusal has to come from the source grid and
    // not from the row.
    const std::unique_ptr<QMimeData> foreign(other.DragRowMimeData(4));
    EXPECT_FALSE(rrui::dragOver(*oop, *foreign, 0, 2));  // another grid's match
    const std::unique_ptr<QMimeData> row4(oop->DragRowMimeData(4));
    EXPECT_TRUE(rrui::dragOver(*oop, *row4, 0, 2));
    rrui::drop(*oop, *row4, 0, 2);
    // From row 4 to row 2, player 4 against player 2. Both rows lie in round 1, so the move is
    // allowed, and the match is then at list index 1 with the selection on it.
    EXPECT_EQ(moved, std::vector<int>({4, 2, 4, 2}));
    EXPECT_EQ(oop->LeftList()[1].Match.FPlayerId, 4);
    EXPECT_EQ(oop->currentIndex().row(), 2);
    moved.clear();
    const std::unique_ptr<QMimeData> row3(oop->DragRowMimeData(3));
    // Row 3 is in round 1 and row 9 in round 2. The drop itself must refuse this, and the callback
    // must stay silent, which the cleared vector shows.
    rrui::drop(*oop, *row3, 0, 9);
    EXPECT_EQ(prompts().lastText(), "Aborted: Source and destination round is not equal !");
    EXPECT_TRUE(moved.empty());
}

TEST_F(RRMultiGridTest, PlayedMatchesDropFromTheMatchLog) {
    std::vector<int> dropped;
    oop->OnDropFromMatchLog = [&](TRoundRobinOOPRules&, int id, int round) { dropped = {id, round}; };
    // The match log's drag token is 10000 + the match id; the fixture gets the id from it.
    const auto match = rrui::payload(ksm::DragKind::PlayedMatch, 321, 10321);
    EXPECT_TRUE(rrui::dragOver(*oop, *match, 0, 8));
    rrui::drop(*oop, *match, 0, 8);
    // The second number is the round of the target row: row 8 lies in 7 to 12, so round 2.
    EXPECT_EQ(dropped, std::vector<int>({321, 2}));
    // A row without a match (token 10000) or a played match from elsewhere is refused.
    for (const int token : {10000, 0}) {
        const auto bare = rrui::payload(ksm::DragKind::PlayedMatch, 0, token);
        EXPECT_FALSE(rrui::dragOver(*oop, *bare, 0, 8)) << token;
    }
    const auto pool = rrui::payload(ksm::DragKind::PoolEntry, 5);
    EXPECT_FALSE(rrui::dragOver(*oop, *pool, 0, 8));
    // Plain text that happens to read like a match id carries no drag payload and must not be
    // taken for a match.
    QMimeData text;
    text.setText(QStringLiteral("321"));
    EXPECT_FALSE(rrui::dragOver(*oop, text, 0, 8));
}

TEST_F(RRMultiGridTest, PlayersDropOnTheStandingsButNotOverAPlayerWhoPlayed) {
    std::vector<int> dropped;
    standings->PlayerType = 1;
    // The callback's arguments carry no row; the handler reads it from DropRow while the drop is
    // running. Inserting the player is the handler's work, not the grid's.
    standings->OnPlayerDropped = [&](TRoundRobinMultiRules& s, int id, int type) {
        dropped = {id, type, s.DropRow};
        s.InsertPlayerAt(QStringLiteral("Eve"), id, s.DropRow);
    };
    oop->EnterResult(1, 3, 0);  // Bob and Ann have played
    // Looked up after the result is entered, because a result can reorder the standings. The + 1
    // skips the header row.
    const int annRow = standings->IndexOfPlayerId(1) + 1;
    const int danRow = standings->IndexOfPlayerId(4) + 1;
    const auto eve = rrui::payload(ksm::DragKind::PoolEntry, 50);
    EXPECT_FALSE(rrui::dragOver(*standings, *eve, 0, annRow));
    EXPECT_TRUE(rrui::dragOver(*standings, *eve, 0, danRow));
    rrui::drop(*standings, *eve, 0, danRow);
    EXPECT_EQ(dropped, std::vector<int>({50, 1, danRow}));
    EXPECT_EQ(standings->PlayerIdAt(danRow), 50);
    // The bye and an item without an id do nothing.
    dropped.clear();
    // The target row now holds Eve, who has not played, so the refusal must come from the id
    // alone. DropRow is back at 0 after the drop.
    for (int id : {kByeId, 0}) {
        rrui::drop(*standings, *rrui::payload(ksm::DragKind::PoolEntry, id), 0, danRow);
        EXPECT_EQ(standings->DropRow, 0);
    }
    EXPECT_TRUE(dropped.empty());
    EXPECT_FALSE(rrui::dragOver(*standings, *rrui::payload(ksm::DragKind::PlayedMatch, 9), 0, danRow));
}

TEST_F(RRMultiGridTest, DeleteOnANameAsksTheOwner) {
    bool allow = false;
    int asked = 0;
    // The owner decides through the del reference. Since allow is captured by reference, changing
    // it later alters the answer without installing a new handler.
    standings->OnDeletePlayer = [&](TRoundRobinMultiRules&, int, int, int, int, bool& del) {
        ++asked;
        del = allow;
    };
    rrui::click(*standings, 0, 3);
    QTest::keyClick(standings, Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(standings->PlayerCount(), 4);
    allow = true;
    // No second click is made: the name must still be the current cell after a refused deletion.
    // Three players and the header then leave four rows.
    QTest::keyClick(standings, Qt::Key_Delete);
    EXPECT_EQ(standings->PlayerCount(), 3);
    EXPECT_EQ(standings->RowCount(), 4);
}

TEST_F(RRMultiGridTest, PopupItemsAndDoubleClick) {
    QString started;
    oop->OnStartAMatch = [&](TRoundRobinOOPRules&, int row, int, int, int round, const QString& text) {
        started = QStringLiteral("%1 %2 %3").arg(row).arg(round).arg(text);
    };
    // The click makes row 4 current, and the menu items act on the current row.
    rrui::click(*oop, TRoundRobinOOP::colRound, 4);
    drive::Trigger(oop->StartItem());
    EXPECT_EQ(started, "4 1 Dan Brown v Bob Jones");
    // With results in rows 1 to 3, row 4 becomes the first unplayed match, which is as far up as
    // the item may move it.
    oop->EnterResult(1, 3, 0);
    oop->EnterResult(2, 3, 0);
    oop->EnterResult(3, 3, 0);
    drive::Trigger(oop->MoveUpItem());  // row 4 is the first free one: it stays
    EXPECT_EQ(prompts().lastText(), "Dan Brown v Bob Jones moved to row 4");
    EXPECT_EQ(oop->MoveUpItem()->data().toInt(), 1);
    EXPECT_EQ(oop->StartItem()->data().toInt(), 2);

    int dbl = -1;
    oop->OnDblClickMatch = [&](TRoundRobinOOPRules&, int id) { dbl = id; };
    // The id comes first and the row second, so a double click on row 6 must report 88.
    oop->SetMatchId(88, 6);
    QTest::mouseDClick(oop->viewport(), Qt::LeftButton, Qt::NoModifier, rrui::centre(*oop, 0, 6));
    EXPECT_EQ(dbl, 88);
}

TEST_F(RRMultiGridTest, TitlesFollowTheirGridsAndThePicturesShowTheGroup) {
    EXPECT_EQ(oop->TitleLabel()->parentWidget(), &page);
    EXPECT_EQ(oop->TitleLabel()->text(), "Order of play - Best of 5 legs");
    EXPECT_EQ(oop->Title(), "Order of play - Best of 5 legs");
    // QRect::bottom() is the last row inside the rectangle. With the grid at y = 30 the label ends
    // at 28, leaving pixel row 29 free between them.
    EXPECT_EQ(oop->TitleLabel()->geometry().bottom(), oop->y() - 2);
    EXPECT_EQ(oop->TitleLabel()->x(), oop->x());
    oop->move(430, 60);
    EXPECT_EQ(oop->TitleLabel()->geometry().bottom(), 60 - 2);
    EXPECT_EQ(oop->TitleLabel()->width(), oop->width());
    EXPECT_EQ(oop->rowHeight(0), 17);
    EXPECT_EQ(oop->rowHeight(1), 33);

    oop->EnterResult(1, 3, 1);
    oop->EnterResult(2, 2, 2);
    oop->SetMatchId(40, 2);
    standings->SetAutoHeight(false);
    const QImage s = rrui::grab(*standings, QStringLiteral("roundrobin-standings"));
    const QImage o = rrui::grab(*oop, QStringLiteral("roundrobin-orderofplay"));
    rrui::grab(page, QStringLiteral("roundrobin-page"));
    // The played match's row is on the played colour.
    const QPoint inRow2 = oop->viewport()->mapTo(oop, oop->CellRect(2, 2).topLeft() + QPoint(2, 2));
    // The image covers the whole grid while CellRect counts from the viewport, hence the mapping
    // above. Two pixels into the cell keeps the sample off its border.
    EXPECT_EQ(QColor(o.pixel(inRow2)), oop->PlayedColor);
    EXPECT_FALSE(s.isNull());
    standings->SetMaxplayers(8);
    standings->SetAutoHeight(true);
    // The height follows the maximum of eight players, not the four present: eight rows and the
    // header at 17 pixels, plus 4, make 157.
    EXPECT_EQ(standings->height(), 9 * 17 + 4);
}

TEST_F(RRMultiGridTest, HintsAndCursorsFollowTheMouse) {
    const struct {
        QPoint at;
        const char* hint;
        Qt::CursorShape cursor;
    } cases[] = {
        {rrui::centre(*oop, TRoundRobinOOP::colRes, 3), "Click to set match result", Qt::PointingHandCursor},
        {rrui::centre(*oop, TRoundRobinOOP::colMatches, 3), "Press mouse to drag match no a new position",
         Qt::ArrowCursor},
        {oop->SearchButtonRect().center(), "", Qt::PointingHandCursor},
        {rrui::centre(*oop, TRoundRobinOOP::colRound, 3), "", Qt::ArrowCursor},
        {rrui::centre(*oop, TRoundRobinOOP::colMatches, 0), "", Qt::ArrowCursor},
    };
    // The order of the cases matters: places without a hint come after places with one, so a
    // tooltip left over from an earlier cell would fail the test.
    for (const auto& c : cases) {
        QTest::mouseMove(oop->viewport(), c.at);
        EXPECT_EQ(oop->toolTip(), QString::fromLatin1(c.hint)) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(oop->viewport()->cursor().shape(), c.cursor) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(RRMultiGridTest, AnAmpersandInANameIsShownAsItIs) {
    // Names are data in the standings and in the order of play alike.
    const auto pictures = [this](const QString& name) {
        // The grids are locals with the page as parent; they are destroyed on return and leave the
        // page by themselves. The returned images are independent of them.
        TRoundRobinMulti table(&page);
        TRoundRobinOOP order(&page);
        LinkRoundRobin(table, order);
        order.SetRounds(1);
        table.AddPlayer(name, 1, false);
        table.AddPlayer(QStringLiteral("Dan Brown"), 2, false);
        order.FillOrderOfPlay();
        table.resize(400, 200);
        order.resize(316, 200);
        table.show();
        order.show();
        QApplication::processEvents();
        return std::pair{table.grab().toImage(), order.grab().toImage()};
    };
    // If the ampersand were read as a shortcut marker, it would vanish from the drawn text and the
    // two names could look alike.
    const auto amp = pictures(QStringLiteral("Ann&Bo"));
    const auto plain = pictures(QStringLiteral("AnnBo"));
    EXPECT_NE(amp.first, plain.first);
    EXPECT_NE(amp.second, plain.second);
    // Drawing the same name again gives the same picture, so the difference found above comes from
    // the name and not from chance variation in rendering.
    EXPECT_EQ(plain.second, pictures(QStringLiteral("AnnBo")).second);
}

TEST_F(RRMultiGridTest, TheOrderOfPlayHeadersAreShownWhole) {
    const QImage img = rrui::grab(*oop, QStringLiteral("order-of-play"));
    // "Round" in its narrow column: inked inside, its two edges left clear.
    const QRect cell = oop->CellRect(TRoundRobinOOP::colRound, 0);
    const QPoint at = oop->viewport()->mapTo(oop, cell.topLeft());
    // Tells whether pixel column x of the cell holds a dark pixel. Two rows at the top and bottom
    // are skipped so that the cell's borders do not count as text.
    const auto inked = [&](int x) {
        for (int y = 2; y < cell.height() - 2; ++y)
            if (qGray(img.pixel(at.x() + x, at.y() + y)) < 100) return true;
        return false;
    };
    int inkedColumns = 0;
    for (int x = 0; x < cell.width() - 1; ++x) inkedColumns += inked(x) ? 1 : 0;
    // Without this minimum an empty cell would pass the edge check below.
    EXPECT_GT(inkedColumns, 5);
    for (int x : {0, 1, cell.width() - 3, cell.width() - 2}) EXPECT_FALSE(inked(x)) << "column " << x;
}
