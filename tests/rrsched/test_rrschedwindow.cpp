// The order-of-play window of a single-round group, opened from the round
// robin page of a tournament window in a main area on a fresh competition
// database: dealt rows, moves, toss, boards and times, results into the
// cross table and RoundRobinPoints, the check with the tournament window and
// the matches started from a row, with the stored rows checked.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmPdfTools.h"
#include "support/KsmPrintedRows.h"
#include "data/base/drtUtils_Program.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"
#include "excelexport/XlsxReadBack.h"

#include "controls/KsmGridView.h"
#include "controls/NumEdit.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "match/KmMessages.h"
#include "match/ui/ScGrid.h"
#include "match/ui/drtMain.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/roundrobin/ui/drtDlgRR.h"
#include "tournament/ui/drtDraw.h"
#include "tournament/roundrobin/ui/drtRRsched.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/ui/drtPreview.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPrinter>
#include <QRegularExpression>

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QFile>
#include <QSqlRecord>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class RRschedWindowTest : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<QMdiArea> area;
    QPointer<TfrmDraw> tournament;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO Teams (ID, Name, Shortname) VALUES (1, 'No Team', '')"));
        for (int id = 1; id <= 12; ++id)
            SeedPlayer(db, QStringLiteral("P%1").arg(id), QStringLiteral("L%1").arg(id),
                       {.Id = id, .Team = 1, .PlayerType = 0});
        area = std::make_unique<QMdiArea>();
        area->resize(1400, 900);
        area->show();
    }
    void TearDown() override {
        SetDrawPrintRunner({});
        ksm::setPrintServices(nullptr);
        ksm::programPrinter().setOutputFileName(QString());
        // Scoring windows opened by a test go with it.
        for (TfrmMain* m : scorers()) delete m;
        area.reset();
        KsmCompetitionDbTest::TearDown();
    }
    TRoundRobinPage* page() { return tournament->rrPage; }
    // Print: a click on the print button shows the group menu, then its item.
    void printFromMenu(const QString& item) {
        drive::Click(page()->cmdPrintRR);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, page()->mnuRRgroup) << "Print shows no group menu";
        drive::ClickMenuItem(menu, item);
    }
    // Preview: the item of the preview button's drop-down menu.
    void previewFromMenu(const QString& item) {
        drive::OpenMenu(page()->mnuPrevRR, [&item](QMenu* m) { drive::ClickMenuItem(m, item); });
    }
    // A tournament window with a new single round robin of `players` lines
    // holding entrants 1..filled (a line of `gap` left empty).
    int newRoundRobin(int players, int filled, int bestOf = 5, int gap = 0, const QString& title = "Club night",
                      int type = TfrmDlgRR::rtSingles) {
        if (!tournament) {
            tournament = new TfrmDraw(area.get());
            tournament->show();
        }
        AnswerEveryDialog<TfrmDlgRR>(prompts(), [=](TfrmDlgRR& d) {
            d.txtTitle->setText(title);
            d.cmbType->setCurrentIndex(type);
            d.spGroups->setValue(1);
            d.spMaxPlayers->setValue(players);
            d.spBestOf->setValue(bestOf);
            return int(QDialog::Accepted);
        });
        page()->cmdNewRR->click();
        const int id = page()->ShownId();
        for (int line = 1, e = 1; e <= filled; ++line) {
            if (line == gap) continue;
            SaveGroupLine(e++, line, 1, id);
        }
        page()->ReloadRoundRobinList();
        EXPECT_TRUE(page()->ChooseRoundRobin(id));
        return id;
    }
    static QList<TfrmRRsched*> orderWindows() {
        QList<TfrmRRsched*> out;
        for (const ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmRRsched")))
            if (auto* w = dynamic_cast<TfrmRRsched*>(ksm::WindowRegistry::find(h))) out << w;
        return out;
    }
    TfrmRRsched* openOrder() {
        const int before = orderWindows().size();
        page()->OopButtons().value(0)->click();
        const QList<TfrmRRsched*> all = orderWindows();
        return all.size() > before ? all.last() : nullptr;
    }
    static QStringList column(TfrmRRsched& w, int col) {
        QStringList out;
        for (int r = 0; r < w.Grid().RowCount(); ++r) out << w.Grid().Text(r, col);
        return out;
    }
    int row(TfrmRRsched& w, int lineA, int lineB) {
        for (int r = 0; r < w.Rows().size(); ++r)
            if (w.Rows()[r].FirstLine == lineA && w.Rows()[r].SecondLine == lineB) return r;
        return -1;
    }
    void answerResult(int left, int right) {
        AnswerEveryDialog<TfrmMatchResult>(prompts(), [=](TfrmMatchResult& d) {
            d.L1->setIValue(left);
            d.L2->setIValue(right);
            return int(QDialog::Accepted);
        });
    }
    static QList<TfrmMain*> scorers() {
        QList<TfrmMain*> out;
        for (const ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmMain")))
            if (auto* m = dynamic_cast<TfrmMain*>(ksm::WindowRegistry::find(h))) out << m;
        return out;
    }
};

TEST_F(RRschedWindowTest, ThreeEntrantsGiveThreeMatchesAndThreeByeRows) {
    newRoundRobin(4, 3);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Order of play"));
    ASSERT_EQ(w->Grid().RowCount(), 6);
    EXPECT_EQ(column(*w, TfrmRRsched::colGame), (QStringList{"1", "2", "3", "4", "5", "6"}));
    int byes = 0;
    for (int r = 0; r < 6; ++r) {
        const bool bye = w->Grid().Text(r, TfrmRRsched::colPlayer2) == QStringLiteral("bye");
        byes += bye;
        EXPECT_EQ(w->Grid().HasButton(r, TfrmRRsched::colPrint), !bye) << r;
        EXPECT_EQ(w->Grid().HasButton(r, TfrmRRsched::colStartMatch), !bye) << r;
        EXPECT_EQ(w->strGrid->CanEdit(r, TfrmRRsched::colBoard), !bye) << r;
        EXPECT_EQ(w->Grid().Text(r, TfrmRRsched::colStart), bye ? QString() : QStringLiteral("N")) << r;
        EXPECT_FALSE(w->strGrid->CanEdit(r, TfrmRRsched::colPlayer1));
        EXPECT_FALSE(w->strGrid->CanEdit(r, TfrmRRsched::colLL));
    }
    EXPECT_EQ(byes, 3);
    EXPECT_EQ(w->Grid().ButtonCaption(0, TfrmRRsched::colPrint), QStringLiteral("Assignment card"));
    EXPECT_EQ(w->txtFormat->text(), QStringLiteral("Best of 5 legs"));
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("Club night"));
    EXPECT_TRUE(w->panCard->isVisibleTo(w));
    // The toss skips the bye rows and stores match rows only.
    ksm::setRandomSeed(7);
    drive::Click(w->cmdToss);
    for (int r = 0; r < 6; ++r)
        if (w->Grid().Text(r, TfrmRRsched::colPlayer2) == QStringLiteral("bye")) {
            EXPECT_TRUE(w->Grid().Text(r, TfrmRRsched::colStart).isEmpty());
        }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Toss")), QStringList{"3"});
}

// At its opening size the card's texts and the buttons of the grid show
// their captions whole, with a title holding "&" and best of 11 legs.
TEST_F(RRschedWindowTest, CardTextsAndGridButtonsAreShownWhole) {
    newRoundRobin(4, 3, 11, 0, QStringLiteral("Darts & Dragons League & Cup"));
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    QApplication::processEvents();
    fits::SaveShot(w, QStringLiteral("order-of-play"));
    ASSERT_EQ(w->txtFormat->text(), QStringLiteral("Best of 11 legs"));
    ASSERT_EQ(w->txtHeader->text(), QStringLiteral("Darts & Dragons League & Cup"));
    // A round robin of singles prints cards: their commands are shown.
    for (QWidget* card : {static_cast<QWidget*>(w->cmdPic), static_cast<QWidget*>(w->cmdClearpic),
                          static_cast<QWidget*>(w->cmdPrintAll), static_cast<QWidget*>(w->chkTwo)})
        EXPECT_TRUE(card->isVisible()) << card->objectName().toStdString();
    for (QLineEdit* e : {w->txtHeader, w->txtFooter, w->txtFormat}) {
        EXPECT_TRUE(e->isVisible()) << e->objectName().toStdString();
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 10)
            << e->objectName().toStdString() << ": " << e->text().toStdString();
    }
    const QFontMetrics fm(w->strGrid->font());
    for (int col : {int(TfrmRRsched::colPrint), int(TfrmRRsched::colStartMatch)}) {
        const QString caption = w->Grid().ButtonCaption(0, col);
        ASSERT_FALSE(caption.isEmpty()) << col;
        EXPECT_GE(w->strGrid->columnWidth(col), fm.horizontalAdvance(caption) + 6) << caption.toStdString();
    }
}

TEST_F(RRschedWindowTest, TooFewEntrantsOpenNothing) {
    newRoundRobin(4, 2);
    EXPECT_FALSE(openOrder());
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Too few players filled in. 3 players are the minimum number !"));
}

TEST_F(RRschedWindowTest, AnEmptyLineStillPairsAndTakesNoResult) {
    const int id = newRoundRobin(5, 3, 5, 3);  // lines 1, 2, 4 filled
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Rows().size(), 6);  // 4 lines: 3 rounds of 2 matches
    const int r = row(*w, 3, 1) >= 0 ? row(*w, 3, 1) : row(*w, 1, 3);
    ASSERT_GE(r, 0);
    const int col = w->Rows()[r].FirstLine == 3 ? TfrmRRsched::colPlayer1 : TfrmRRsched::colPlayer2;
    EXPECT_TRUE(w->Grid().Text(r, col).isEmpty());
    answerResult(3, 1);
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colLL));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Result not saved. Player not found in group !"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND Matchnum>0"), {id}),
              QStringList{"0"});
}

TEST_F(RRschedWindowTest, MovedRowsAreStoredAndComeBackOnReopening) {
    const int id = newRoundRobin(5, 5);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Rows().size(), 15);  // 5 rounds of 2 matches and a bye row
    const QStringList before = column(*w, TfrmRRsched::colPlayer1);
    w->MoveRow(4, 1);  // row 5 onto row 2
    QStringList expected = before;
    expected.move(4, 1);
    EXPECT_EQ(column(*w, TfrmRRsched::colPlayer1), expected);
    EXPECT_EQ(w->Grid().Text(1, TfrmRRsched::colGame), QStringLiteral("2"));
    EXPECT_EQ(w->Grid().Text(4, TfrmRRsched::colGame), QStringLiteral("5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RRpos WHERE RRid=? AND RRGroup=1"), {id}), QStringList{"15"});
    const QStringList second = column(*w, TfrmRRsched::colPlayer2);
    w->close();
    TfrmRRsched* again = openOrder();
    ASSERT_TRUE(again);
    EXPECT_EQ(column(*again, TfrmRRsched::colPlayer1), expected);
    EXPECT_EQ(column(*again, TfrmRRsched::colPlayer2), second);
}

TEST_F(RRschedWindowTest, TossOfSixLinesBalancesTheLaterRows) {
    const int id = newRoundRobin(6, 6);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    ksm::setRandomSeed(11);
    drive::Click(w->cmdToss);
    QMap<int, int> starts;  // entrant -> starts
    for (const TRRschedRow& r : w->Rows()) {
        ASSERT_NE(r.Tossval, rtNone);
        starts[r.Tossval == rtLeft ? r.FirstId : r.SecondId]++;
    }
    // 15 matches over 6 entrants: nobody gets more than one start above another.
    int lo = 99, hi = 0;
    for (int e = 1; e <= 6; ++e) {
        lo = std::min(lo, starts.value(e));
        hi = std::max(hi, starts.value(e));
    }
    EXPECT_LE(hi - lo, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Toss WHERE RRId=? AND Tossval IN (1, 2)"), {id}),
              QStringList{"15"});
    // A second toss asks first; Cancel keeps everything.
    const QList<TRRschedRow> kept = w->Rows();
    prompts().answerButton(1);
    drive::Click(w->cmdToss);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Toss has already been done on at least one match.\r\nAre you sure you want to toss again ?"));
    for (int r = 0; r < kept.size(); ++r) EXPECT_EQ(w->Rows()[r].Tossval, kept[r].Tossval);
}

TEST_F(RRschedWindowTest, StartChoiceStoresAtOnceBoardOnlyWithEnter) {
    const int id = newRoundRobin(4, 4);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    const TRRschedRow first = w->Rows()[0];
    drive::ChooseInCell(w->strGrid, w->strGrid->model()->index(0, TfrmRRsched::colStart), 1);  // "L"
    EXPECT_EQ(rows(QStringLiteral("SELECT Tossval FROM Toss WHERE RRId=? AND iGroup=1 AND Player=? AND Opponent=?"),
                   {id, first.FirstId, first.SecondId}),
              QStringList{"1"});

    // A board typed and left by a click into the next cell stores nothing.
    w->strGrid->setFocus();
    const QModelIndex board = w->Grid().index(0, TfrmRRsched::colBoard);
    w->strGrid->setCurrentIndex(board);
    w->strGrid->edit(board);
    auto* editor = w->strGrid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Board 7"));
    w->strGrid->setCurrentIndex(w->Grid().index(0, TfrmRRsched::colTime));
    EXPECT_EQ(rows(QStringLiteral("SELECT Board FROM Toss WHERE RRId=? AND Player=?"), {id, first.FirstId}),
              QStringList{""});
    // With Enter it is stored, cut to 20 characters.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
    w->strGrid->setCurrentIndex(board);
    w->strGrid->edit(board);
    editor = w->strGrid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Board 7 by the window at the back"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate closes the editor queued
    EXPECT_EQ(rows(QStringLiteral("SELECT Board FROM Toss WHERE RRId=? AND Player=?"), {id, first.FirstId}),
              QStringList{"Board 7 by the windo"});
    // Reopened, start and board come back.
    w->close();
    TfrmRRsched* again = openOrder();
    ASSERT_TRUE(again);
    const int r = row(*again, first.FirstLine, first.SecondLine);
    ASSERT_GE(r, 0);
    EXPECT_EQ(again->Grid().Text(r, TfrmRRsched::colStart), QStringLiteral("L"));
    EXPECT_EQ(again->Grid().Text(r, TfrmRRsched::colBoard), QStringLiteral("Board 7 by the windo"));
}

// A board typed into its cell as a person types it is stored when the edit
// ends with Enter (or Tab, on to the time); ended any other way (a click
// into another row, or into the same row's time, Escape) the cell goes back
// to what is stored: the grid (which the order of play prints) and the
// window opened again show only what is stored.
TEST_F(RRschedWindowTest, ABoardTypedIntoItsCellIsStoredOrGoesBack) {
    const int id = newRoundRobin(4, 4);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    const auto openEditor = [](TfrmRRsched* w) -> QLineEdit* {
        for (QLineEdit* e : w->strGrid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisibleTo(w->strGrid)) return e;
        return nullptr;
    };
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    struct Case {
        const char* how;
        std::function<void(TfrmRRsched*, int row, QLineEdit*)> end;
        bool kept;
    };
    const Case cases[] = {
        {"a click into another row",
         [](TfrmRRsched* w, int row, QLineEdit*) {
             drive::ClickCell(w->strGrid, w->Grid().index(row == 0 ? 1 : 0, TfrmRRsched::colGame));
         },
         false},
        {"a click into the same row's time",
         [](TfrmRRsched* w, int row, QLineEdit*) {
             drive::ClickCell(w->strGrid, w->Grid().index(row, TfrmRRsched::colTime));
         },
         false},
        {"Escape", [](TfrmRRsched*, int, QLineEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }, false},
        {"Enter", [](TfrmRRsched*, int, QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }, true},
        {"Tab", [&](TfrmRRsched* w, int, QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Tab);
             settle();
             // On in the time cell, left with Escape.
             if (QLineEdit* time = openEditor(w)) QTest::keyClick(time, Qt::Key_Escape);
         },
         true},
    };
    ASSERT_GE(w->Rows().size(), int(std::size(cases)));
    QList<std::pair<TRRschedRow, QString>> expected;
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        const TRRschedRow match = w->Rows()[row];
        ASSERT_FALSE(match.IsBye());
        const QString typed = QStringLiteral("Board %1").arg(row + 1);
        drive::DoubleClickCell(w->strGrid, w->Grid().index(row, TfrmRRsched::colBoard));
        QLineEdit* editor = openEditor(w);
        ASSERT_TRUE(editor) << c.how;
        QTest::keyClicks(editor, typed);
        c.end(w, row, editor);
        settle();
        const QString shown = c.kept ? typed : QString();
        EXPECT_EQ(w->Grid().Text(row, TfrmRRsched::colBoard), shown) << c.how;
        EXPECT_EQ(rows(QStringLiteral("SELECT Board FROM Toss WHERE RRId=? AND iGroup=1 AND Player=? AND Opponent=?"),
                       {id, match.FirstId, match.SecondId})
                      .value(0),
                  shown)
            << c.how;
        expected.append({match, shown});
    }
    w->close();
    TfrmRRsched* again = openOrder();
    ASSERT_TRUE(again);
    for (const auto& [match, board] : expected) {
        const int r = row(*again, match.FirstLine, match.SecondLine);
        ASSERT_GE(r, 0);
        EXPECT_EQ(again->Grid().Text(r, TfrmRRsched::colBoard), board);
    }
}

// A board or time typed into its cell shows whole: its column widens to it
// ("20:15" in the Time column sized to its header at opening is no "20…").
TEST_F(RRschedWindowTest, TypedBoardAndTimeShowWhole) {
    newRoundRobin(4, 4);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    const struct {
        int column;
        const char* text;
    } typed[] = {{TfrmRRsched::colTime, "20:15"}, {TfrmRRsched::colBoard, "Board 12"},
                 {TfrmRRsched::colTime, "Sat 20:15 - 21:00"}};
    for (const auto& t : typed) {
        const QModelIndex cell = w->Grid().index(1, t.column);
        drive::TypeInCell(w->strGrid, cell, QString::fromUtf8(t.text));
        ASSERT_EQ(w->Grid().Text(1, t.column), QString::fromUtf8(t.text));
        EXPECT_TRUE(fits::CellFits(w->strGrid, cell))
            << t.text << ": column " << t.column << " is " << w->strGrid->columnWidth(t.column) << " wide, needs "
            << fits::CellNeed(w->strGrid, cell);
    }
}

TEST_F(RRschedWindowTest, ResultGoesIntoTheCrossTableAndTheStore) {
    const int id = newRoundRobin(5, 5);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    int r = row(*w, 2, 5);
    bool swapped = false;
    if (r < 0) {
        r = row(*w, 5, 2);
        swapped = true;
    }
    ASSERT_GE(r, 0);
    // 3-1 for line 2.
    answerResult(swapped ? 1 : 3, swapped ? 3 : 1);
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colLL));
    EXPECT_EQ(rows(QStringLiteral("SELECT Line, Matchnum, LegFor, LegAg FROM RoundRobinPoints WHERE RRid=? AND "
                                  "Matchnum>0 ORDER BY Line"),
                   {id}),
              (QStringList{"2 5 3 1", "5 2 1 3"}));
    EXPECT_EQ(w->Grid().Text(r, TfrmRRsched::colLL), swapped ? QStringLiteral("1") : QStringLiteral("3"));
    EXPECT_EQ(w->Grid().Text(r, TfrmRRsched::colLR), swapped ? QStringLiteral("3") : QStringLiteral("1"));
    EXPECT_EQ(w->Grid().CellStyle(r, TfrmRRsched::colLL).Background, QColor(Qt::yellow));
    EXPECT_EQ(page()->Groups()[0]->Data().Results[5][2], 3);  // legs of line 2 against line 5

    // After a refresh of the same round robin the rebuilt group takes the next result.
    page()->cnmdRefreshRR->click();
    const int other = row(*w, 1, 2) >= 0 ? row(*w, 1, 2) : row(*w, 2, 1);
    ASSERT_GE(other, 0);
    answerResult(3, 0);
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(other, TfrmRRsched::colLR));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND Matchnum>0"), {id}),
              QStringList{"4"});
    EXPECT_GT(page()->Groups()[0]->Data().Results[2][1] + page()->Groups()[0]->Data().Results[1][2], 0);
}

// A result typed in one tournament window (its order of play or its cross
// table) shows at once in a second window on the same round robin: its
// cross table, its standings and its own order of play, without a refresh.
TEST_F(RRschedWindowTest, AResultTypedInOneWindowShowsInEveryWindowOfTheGroup) {
    const int id = newRoundRobin(5, 5);
    TfrmRRsched* firstOrder = openOrder();
    ASSERT_TRUE(firstOrder);
    QPointer<TfrmDraw> first = tournament;
    QPointer<TfrmDraw> second = new TfrmDraw(area.get());
    second->show();
    ASSERT_TRUE(second->rrPage->ChooseRoundRobin(id));
    tournament = second;
    TfrmRRsched* secondOrder = openOrder();
    ASSERT_TRUE(secondOrder);
    tournament = first;
    // Legs of line a against line b as an order-of-play window shows them.
    const auto shown = [&](TfrmRRsched& w, int a, int b) {
        if (const int r = row(w, a, b); r >= 0)
            return w.Grid().Text(r, TfrmRRsched::colLL) + "-" + w.Grid().Text(r, TfrmRRsched::colLR);
        const int r = row(w, b, a);
        return r < 0 ? QStringLiteral("none")
                     : w.Grid().Text(r, TfrmRRsched::colLR) + "-" + w.Grid().Text(r, TfrmRRsched::colLL);
    };
    // Wins and place of lines 1..5.
    const auto totals = [](TRoundRobin& g) {
        QStringList out;
        for (int line = 1; line <= 5; ++line)
            out << g.Cells(g.ColWon(), line) + " won, place " + g.Cells(g.ColPos(), line);
        return out;
    };
    struct Typed {
        const char* where;
        int a, b, legsA, legsB;
    };
    const Typed typed[] = {{"first order of play", 2, 5, 3, 1}, {"second cross table", 1, 2, 3, 0},
                           {"second order of play", 4, 5, 0, 3}, {"first cross table", 2, 5, 1, 3}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.where);
        const QString where = QLatin1String(t.where);
        TfrmDraw* in = where.startsWith(QStringLiteral("first")) ? first : second;
        if (where.endsWith(QStringLiteral("order of play"))) {
            TfrmRRsched* w = in == first ? firstOrder : secondOrder;
            const bool swapped = row(*w, t.a, t.b) < 0;
            const int r = swapped ? row(*w, t.b, t.a) : row(*w, t.a, t.b);
            ASSERT_GE(r, 0);
            answerResult(swapped ? t.legsB : t.legsA, swapped ? t.legsA : t.legsB);
            drive::ClickCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colLL));
        } else {
            drive::ClickTab(in->pg1, in->tbRR);
            TRoundRobin* g = in->rrPage->Groups()[0];
            answerResult(t.legsA, t.legsB);
            drive::ClickCell(g, g->model()->index(t.a, t.b));  // row a, column b
        }
        const QString legs = QStringLiteral("%1-%2").arg(t.legsA).arg(t.legsB);
        for (TfrmDraw* w : {first.data(), second.data()}) {
            SCOPED_TRACE(w == first ? "first window" : "second window");
            TRoundRobin* g = w->rrPage->Groups()[0];
            EXPECT_EQ(QStringLiteral("%1-%2").arg(g->Data().Results[t.b][t.a]).arg(g->Data().Results[t.a][t.b]), legs);
            EXPECT_EQ(g->Cells(t.b, t.a), QString::number(t.legsA));
            EXPECT_EQ(totals(*g), totals(*first->rrPage->Groups()[0]));
            EXPECT_EQ(shown(w == first ? *firstOrder : *secondOrder, t.a, t.b), legs);
        }
    }
    // Line 5 ends with its two wins, first in both windows.
    for (TfrmDraw* w : {first.data(), second.data()})
        EXPECT_EQ(totals(*w->rrPage->Groups()[0]).value(4), QStringLiteral("2 won, place 1"));
    delete second.data();
}

// A result the database refuses half way (the second entrant's row) is
// stored by neither window: nothing is left in RoundRobinPoints, and the
// cross table and the order of play show the group as it is stored,
// whether the result was entered in the order of play or in the cross table.
TEST_F(RRschedWindowTest, ARefusedResultLeavesBothWindowsAsStored) {
    const int id = newRoundRobin(5, 5);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    const int r = row(*w, 2, 5) >= 0 ? row(*w, 2, 5) : row(*w, 5, 2);
    ASSERT_GE(r, 0);
    const int second = w->Rows()[r].SecondId;
    ExecSql(db, QStringLiteral("CREATE TRIGGER NoSecond BEFORE INSERT ON RoundRobinPoints WHEN NEW.Player = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(second));
    TRoundRobin* group = page()->Groups()[0];
    const QString shownLL = w->Grid().Text(r, TfrmRRsched::colLL), shownLR = w->Grid().Text(r, TfrmRRsched::colLR);
    const auto expectAsStored = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND Matchnum>0"), {id}),
                  QStringList{"0"});
        EXPECT_EQ(group->Data().Results[5][2], 0);
        EXPECT_EQ(group->Data().Results[2][5], 0);
        EXPECT_EQ(group->Cells(5, 2), QStringLiteral("0"));
        EXPECT_EQ(group->Cells(group->ColWon(), 2), QStringLiteral("0"));
        EXPECT_TRUE(group->NoResults());
        EXPECT_EQ(w->Grid().Text(r, TfrmRRsched::colLL), shownLL);
        EXPECT_EQ(w->Grid().Text(r, TfrmRRsched::colLR), shownLR);
        EXPECT_EQ(w->Rows()[r].LegsFirst + w->Rows()[r].LegsSecond, 0);
    };

    // In the order-of-play window.
    answerResult(3, 1);
    prompts().clear();
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colLL));
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("refused"))) << prompts().lastText().toStdString();
    expectAsStored("order of play");

    // In the cross table of the round-robin page: line 2 against line 5.
    drive::ClickTab(tournament->pg1, tournament->tbRR);
    prompts().clear();
    drive::ClickCell(group, group->model()->index(2, 5));
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("refused"))) << prompts().lastText().toStdString();
    expectAsStored("cross table");

    // Once the database takes it, both show the one stored result.
    ExecSql(db, QStringLiteral("DROP TRIGGER NoSecond"));
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colLL));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE RRid=? AND Matchnum>0"), {id}),
              QStringList{"2"});
    EXPECT_EQ(group->Data().Results[5][2] + group->Data().Results[2][5], 4);
}

TEST_F(RRschedWindowTest, AnotherRoundRobinShownClosesTheWindowAtTheResultClick) {
    const int first = newRoundRobin(4, 4);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    QPointer<TfrmRRsched> guard(w);
    newRoundRobin(4, 3, 5, 0, QStringLiteral("Other"));
    ASSERT_NE(page()->ShownId(), first);
    answerResult(3, 0);
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(0, TfrmRRsched::colLL));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The original Round Robin is no longer active, the \"OOP\" window will now be closed !"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE Matchnum>0")), QStringList{"0"});
}

TEST_F(RRschedWindowTest, ClosedTournamentWindowRefusesResultsAndStoresNoToss) {
    newRoundRobin(4, 4);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    delete tournament.data();
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(0, TfrmRRsched::colLL));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("The \"Tournament/Round Robin\" parent screen has been closed.\r\nPlease close this "
                             "window and reopen it from the \"Tournament\" screen\r\nif you want to add or edit "
                             "results."));
    ksm::setRandomSeed(3);
    drive::Click(w->cmdToss);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Toss")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE Matchnum>0")), QStringList{"0"});
}

TEST_F(RRschedWindowTest, StartedMatchTakesTheGroupsBestOfAndTheStart) {
    struct Case {
        int bestOf, expected;
    };
    for (const Case c : {Case{4, 0}, Case{5, 5}}) {
        newRoundRobin(4, 4, c.bestOf, 0, QStringLiteral("Best of %1").arg(c.bestOf));
        TfrmRRsched* w = openOrder();
        ASSERT_TRUE(w);
        drive::ChooseInCell(w->strGrid, w->strGrid->model()->index(0, TfrmRRsched::colStart), 2);  // "R"
        const int before = scorers().size();
        const int id = w->StartRowMatch(0);
        EXPECT_GT(id, 0);
        ASSERT_EQ(scorers().size(), before + 1);
        TfrmMain* m = scorers().last();
        EXPECT_EQ(m->strScore1->BestOfLegs, c.expected) << c.bestOf;
        EXPECT_FALSE(prompts().texts().contains(QStringLiteral("Who starts the match ?")));  // "R" decided who starts
        // Nothing ties the match to the round robin.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE MatchId=?"), {id}),
                  QStringList{"0"});
        // A bye row or a row without both entrants starts nothing.
        w->close();
    }
}

// The tournament window is a child window of the main window's area: the
// order of play its page opens, and a match started from a row of it, are
// child windows of that same area, not windows of their own.
TEST_F(RRschedWindowTest, OrderOfPlayAndItsMatchOpenInTheTournamentsArea) {
    newRoundRobin(4, 4);
    const int before = orderWindows().size();
    drive::Click(page()->OopButtons().value(0));
    ASSERT_EQ(orderWindows().size(), before + 1);
    TfrmRRsched* w = orderWindows().last();
    EXPECT_EQ(w->mdiArea(), area.get());
    EXPECT_FALSE(w->isWindow());
    drive::ChooseInCell(w->strGrid, w->strGrid->model()->index(0, TfrmRRsched::colStart), 1);  // "L"
    const int scoring = scorers().size();
    drive::ClickCell(w->strGrid, w->strGrid->model()->index(0, TfrmRRsched::colStartMatch));
    ASSERT_EQ(scorers().size(), scoring + 1);
    EXPECT_EQ(scorers().last()->mdiArea(), area.get());
    EXPECT_FALSE(scorers().last()->isWindow());
}

TEST_F(RRschedWindowTest, CardSettingsAreStoredAndRead) {
    const int id = newRoundRobin(4, 4);
    RegBool(false, QStringLiteral("Settings"), QStringLiteral("PrintTwo"), true);
    WriteRegString(QStringLiteral("Settings"), QStringLiteral("FooterGfx"), tempPath(QStringLiteral("gone.png")));
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->chkTwo->isChecked());
    EXPECT_EQ(w->chkTwo->text(), QStringLiteral("Print one card pr player"));
    EXPECT_EQ(w->txtFooter->text(), QStringLiteral("Please return card to the control desk"));
    EXPECT_EQ(w->advFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(w->advFsize->currentText(), QStringLiteral("26"));
    QString gfx;
    ReadRegString(QStringLiteral("Settings"), QStringLiteral("FooterGfx"), gfx);
    EXPECT_TRUE(gfx.isEmpty());  // the file is gone
    w->txtHeader->setText(QStringLiteral("Finals night"));
    w->txtFooter->setText(QStringLiteral("Back to the desk"));
    w->cmdSaveH->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Header, Footer FROM RoundRobin WHERE ID=?"), {id}),
              QStringList{"Finals night Back to the desk"});
    // A file that is no picture is refused and changes nothing.
    const QString bad = tempPath(QStringLiteral("not.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text");
    f.close();
    w->LoadCardPicture(bad);
    EXPECT_EQ(prompts().records().size(), 1);
    ReadRegString(QStringLiteral("Settings"), QStringLiteral("FooterGfx"), gfx);
    EXPECT_TRUE(gfx.isEmpty());
    EXPECT_TRUE(w->CardPicture().isNull());
    const QString good = tempPath(QStringLiteral("logo.png"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(good));
    w->LoadCardPicture(good);
    EXPECT_FALSE(w->CardPicture().isNull());
    ReadRegString(QStringLiteral("Settings"), QStringLiteral("FooterGfx"), gfx);
    EXPECT_EQ(gfx, good);
    drive::Click(w->cmdClearpic);
    ReadRegString(QStringLiteral("Settings"), QStringLiteral("FooterGfx"), gfx);
    EXPECT_TRUE(gfx.isEmpty());
    w->chkTwo->click();
    EXPECT_FALSE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("PrintTwo"), true));
}

} // namespace

namespace {

TEST_F(RRschedWindowTest, PrintMenuChoosesTheEntryByTheFirstGroupsSize) {
    // The pages themselves are the next test's: here each print is only recorded.
    ksm::installScriptedPrintServices();
    QList<TDrawPrintPlan> plans;
    SetDrawPrintRunner([&plans](const TDrawPrintPlan& plan) { plans << plan; });
    struct Case {
        int players;
        TRRPrintEntry entry;
    };
    for (const Case c : {Case{16, TRRPrintEntry::GroupTable}, Case{17, TRRPrintEntry::GroupTableWide}}) {
        newRoundRobin(c.players, 3, 5, 0, QStringLiteral("Size %1").arg(c.players));
        printFromMenu(QStringLiteral("Group 1"));
        ASSERT_FALSE(plans.isEmpty());
        EXPECT_EQ(plans.last().RREntry, c.entry) << c.players;
    }
    // The mouse on the preview button, then its group. A shown round robin
    // of one group offers no "All groups" item.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(page()->mnuPrevRR, &enter);
    EXPECT_EQ(page()->PreviewTag(), 100);
    previewFromMenu(QStringLiteral("Group 1"));
    ASSERT_EQ(plans.size(), 3);
    const TDrawPrintPlan& one = plans.last();
    EXPECT_EQ(one.Entry, TDrawReportEntry::PreviewRRPages);  // a preview
    EXPECT_EQ(one.Group, 1);
    EXPECT_EQ(one.RREntry, TRRPrintEntry::GroupTableWide);
    EXPECT_EQ(page()->PreviewTag(), 0);
    EXPECT_EQ(plans[0].Entry, TDrawReportEntry::RRPages);
    EXPECT_EQ(plans[0].Title, QStringLiteral("Size 16"));
    EXPECT_EQ(plans[0].JobTitle, QStringLiteral("Size16"));
    EXPECT_EQ(plans[1].RREntry, TRRPrintEntry::GroupTableWide);
    EXPECT_EQ(plans[2].Entry, TDrawReportEntry::PreviewRRPages);
    EXPECT_EQ(plans[2].RREntry, TRRPrintEntry::GroupTableWide);
    EXPECT_EQ(plans[2].RRGroups.size(), 1);
    QCoreApplication::sendEvent(page()->cmdPrintRR, &enter);
    printFromMenu(QStringLiteral("Group 1"));
    ASSERT_EQ(plans.size(), 4);
    EXPECT_EQ(plans.last().Entry, TDrawReportEntry::RRPages);  // no preview
    EXPECT_TRUE(page()->cmdPrintRR->isEnabled());
    EXPECT_TRUE(page()->mnuPrevRR->isEnabled());
}

// The print and preview commands for real: the group table on the program's
// printer (here a PDF file) after the print dialog, and a preview window of
// its own holding the page.
TEST_F(RRschedWindowTest, GroupTablePrintsAndPreviewsForReal) {
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    SetDrawPrintRunner({});
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QString file = tempPath(QStringLiteral("rr.pdf"));
    printer.setOutputFileName(file);
    newRoundRobin(8, 5, 5, 0, QStringLiteral("Club & night"));
    ASSERT_TRUE(page()->cmdPrintRR->isEnabled());
    ASSERT_TRUE(page()->mnuPrevRR->isEnabled());

    // A cancelled print dialog prints nothing.
    services.answerDialog(false);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(page()->cmdPrintRR, &enter);
    printFromMenu(QStringLiteral("Group 1"));
    EXPECT_FALSE(QFile::exists(file));

    printFromMenu(QStringLiteral("Group 1"));
    ASSERT_GT(QFile(file).size(), 0);
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Club & night"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("L5"))) << text.toStdString();
    }
    printer.setOutputFileName(QString());

    QCoreApplication::sendEvent(page()->mnuPrevRR, &enter);
    previewFromMenu(QStringLiteral("Group 1"));
    TfrmPreview* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(top)) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->prtPre->PageCount(), 1);
    EXPECT_EQ(preview->prtPre->Pages().Title, QStringLiteral("Clubnight"));
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Print match sheet" of a team-of-four row on the program's printer (a PDF
// file): an undecided start prints both sheets, each team once on the left,
// as one job, so the file holds both pages; a decided start prints the one
// sheet of the team that starts.
TEST_F(RRschedWindowTest, TeamSheetsOfOneRowPrintAsOneJob) {
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (ID, Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                               "Display, TeamID) VALUES (1, 1, 2, 3, 4, 0, 'Reds', 'Reds', 1), "
                               "(2, 5, 6, 7, 8, 0, 'Blues', 'Blues', 1), (3, 9, 10, 11, 12, 0, 'Greens', 'Greens', 1)"));
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    newRoundRobin(3, 3, 17, 0, QStringLiteral("Team night"), TfrmDlgRR::rtTeamOfFour);
    TfrmRRsched* w = openOrder();
    ASSERT_NE(w, nullptr);
    // Teams print match sheets, no cards: the card commands are not shown.
    for (QWidget* card : {static_cast<QWidget*>(w->cmdPic), static_cast<QWidget*>(w->cmdClearpic),
                          static_cast<QWidget*>(w->cmdPrintAll), static_cast<QWidget*>(w->chkTwo)})
        EXPECT_FALSE(card->isVisible()) << card->objectName().toStdString();
    int r = 0;
    while (r < w->Grid().RowCount() && w->Rows()[r].IsBye()) ++r;
    ASSERT_LT(r, w->Grid().RowCount());
    ASSERT_EQ(w->Grid().ButtonCaption(r, TfrmRRsched::colPrint), QStringLiteral("Print match sheet"));
    ASSERT_EQ(w->Grid().Text(r, TfrmRRsched::colStart), QStringLiteral("N"));
    const QString first = w->Grid().Text(r, TfrmRRsched::colPlayer1);
    const QString second = w->Grid().Text(r, TfrmRRsched::colPlayer2);
    ASSERT_TRUE(QStringList({"Reds", "Blues", "Greens"}).contains(first)) << first.toStdString();

    struct Case {
        int start;  // the entry of the "Start" list: 0 "N", 1 "L", 2 "R"
        QStringList leftTeams;
    };
    for (const Case& c : {Case{0, {first, second}}, Case{1, {first}}, Case{2, {second}}}) {
        const QString file = tempPath(QStringLiteral("sheets%1.pdf").arg(c.start));
        printer.setOutputFileName(file);
        drive::ChooseInCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colStart), c.start);
        const int dialogs = services.requests().size();
        drive::ClickCell(w->strGrid, w->strGrid->model()->index(r, TfrmRRsched::colPrint));
        EXPECT_EQ(services.requests().size(), dialogs + 1) << "one print dialog for the command";
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << c.start;
        const QString bytes = QString::fromLatin1(pdf.readAll());
        EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), c.leftTeams.size())
            << "start " << c.start;
        EXPECT_TRUE(prompts().texts().isEmpty()) << prompts().texts().join(QLatin1Char('|')).toStdString();
        // Each page's headline names its left team first.
        for (int page = 1; page <= c.leftTeams.size(); ++page) {
            const QString text = RunPdfTool(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
            if (text.isEmpty()) continue;
            // The headline writes the names in capitals: "REDS vs BLUES".
            const QString left = c.leftTeams[page - 1].toUpper();
            const QString right = (c.leftTeams[page - 1] == first ? second : first).toUpper();
            ASSERT_TRUE(text.contains(left) && text.contains(right))
                << left.toStdString() << " / " << right.toStdString() << "\n" << text.toStdString();
            EXPECT_LT(text.indexOf(left), text.indexOf(right)) << "start " << c.start << ", page " << page;
        }
    }
}

// The order of play on the program's printer (a PDF file) after the print
// dialog, and to a workbook that is read back.
TEST_F(RRschedWindowTest, OrderOfPlayPrintsAndGoesToExcel) {
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    SetDrawPrintRunner({});
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const QString file = tempPath(QStringLiteral("oop.pdf"));
    printer.setOutputFileName(file);
    newRoundRobin(4, 3);
    TfrmRRsched* w = openOrder();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    ASSERT_TRUE(w->cmdXl->isEnabled());
    services.answerDialog(false);
    w->cmdPrint->click();
    EXPECT_FALSE(QFile::exists(file));
    w->cmdPrint->click();
    ASSERT_GT(QFile(file).size(), 0);
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("L3"))) << text.toStdString();
    }
    // One printed row for each listed row, in the window's order, and
    // nothing more (the print column and the row's "Start" button are
    // never printed).
    QList<int> printedColumns;
    for (int c = 0; c < w->Grid().ColumnCount(); ++c)
        if (c != TfrmRRsched::colPrint && c != TfrmRRsched::colStartMatch && !w->Grid().IsColumnHidden(c))
            printedColumns << c;
    ExpectPrintedRowsAsListed(file, w->Grid(), printedColumns, ProductLine());

    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    w->cmdXl->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    const XlsxSheet sheet = ReadXlsx(opened.files.first(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_FALSE(sheet.anyFormula);
    QStringList texts;
    for (const XlsxCell& c : sheet.cells) texts << c.text;
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("L3"))) << texts.join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

// A row's card button and "All cards" hand their cards to the printer after
// the print dialog; a cancelled dialog prints nothing.
TEST_F(RRschedWindowTest, CardButtonsPrintOneRowOrEveryMatchRow) {
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    QList<TCardJob> jobs;
    SetCardSink([&](const TCardJob& job) { jobs << job; });
    newRoundRobin(4, 3);
    TfrmRRsched* w = openOrder();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->cmdPrintAll->isEnabled());
    int match = -1;
    int matchRows = 0;
    for (int r = 0; r < w->Grid().RowCount(); ++r)
        if (w->Grid().Text(r, TfrmRRsched::colPlayer2) != QStringLiteral("bye")) {
            if (match < 0) match = r;
            ++matchRows;
        }
    ASSERT_GE(match, 0);

    services.answerDialog(false);
    w->PrintRowCard(match);
    EXPECT_TRUE(jobs.isEmpty());

    w->txtHeader->setText(QStringLiteral("Finals night"));
    w->PrintRowCard(match);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].Kind, TCardKind::Singles);
    EXPECT_EQ(jobs[0].Cards.PlayerNames.size(), 1);
    EXPECT_EQ(jobs[0].Cards.PlayerNames[0], w->Grid().Text(match, TfrmRRsched::colPlayer1) + QStringLiteral(", ") +
                                                 jobs[0].Cards.PlayerTeams[0]);
    EXPECT_EQ(jobs[0].Header.Text, QStringLiteral("Finals night"));
    EXPECT_EQ(jobs[0].Footer, QStringLiteral("Please return card to the control desk"));
    EXPECT_EQ(jobs[0].JobTitle, QStringLiteral("Orderofplay"));

    w->cmdPrintAll->click();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[1].Cards.PlayerNames.size(), matchRows);
    SetCardSink({});
}

} // namespace

namespace {

// The order of play's workbook, read back through openpyxl, names the
// players as the window does: a player called "007" or "1880" is that name,
// not a figure.
TEST_F(RRschedWindowTest, TheWorkbookKeepsPlayersNamedWithDigitsAsNames) {
    SetDrawPrintRunner({});
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = '007' WHERE ID = 1"));
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = '1880' WHERE ID = 2"));
    newRoundRobin(4, 3);
    TfrmRRsched* w = openOrder();
    ASSERT_NE(w, nullptr);
    const QStringList names = column(*w, TfrmRRsched::colPlayer1) + column(*w, TfrmRRsched::colPlayer2);
    ASSERT_TRUE(names.contains(QStringLiteral("007"))) << names.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(names.contains(QStringLiteral("1880"))) << names.join(QLatin1Char('|')).toStdString();
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    drive::Click(w->cmdXl);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.files.size(), 1);
    ExpectSheetShowsGrid(ReadWithOpenpyxl(opened.files.first()), w->Grid(), 0, QStringLiteral(" s s"));
}

} // namespace
