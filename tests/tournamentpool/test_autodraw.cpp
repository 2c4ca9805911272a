// The random redraw of a knock-out draw: the current first round listed with
// byes seeded, the shuffled new order around the seeded rows, the bye rows'
// check boxes, and replacing the stored draw as one change (a failing write
// leaves rows and sheet as they were).
#include "support/KsmTextFits.h"
#include "PoolFixture.h"
#include "reports/KsmRecordingDevice.h"

#include "controls/KsmGridView.h"
#include "data/base/randomgen.h"
#include "platform/KsmPrintServices.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "support/KsmDialogScript.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <algorithm>

namespace {

// Each test fills the first round through the draw's owner, lets the dialog read it through that
// same owner, then compares two views of the result: DrawRows() for the stored rows and
// FirstRound() for the sheet. Both must agree after a successful insert, and both must be
// unchanged after a cancelled or failed one.
class AutoDrawTest : public PoolFixture {
protected:
    // Ids in creation order: players[i] is shown as "P<i> Last<i>", which the text checks rely on.
    QList<int> players;

    void SetUp() override {
        PoolFixture::SetUp();
        const int eng = AddTeam(QStringLiteral("England"));
        for (int i = 0; i < 8; ++i) players << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("Last%1").arg(i), eng);
        // Needs the tournament row made by the base SetUp. Eight places give first-round matches 0
        // to 3, second-round matches 4 and 5, and match 6 as the last.
        SetDrawType(dr8);
    }
    // Fills the first round through the draw's owner: `ids` upper, lower,
    // box by box (0 = leave empty).
    void Fill(const QList<int>& ids) {
        // Index 5, for example, goes to box 2, lower side. A skipped 0 stores nothing, so that
        // side stays empty.
        for (int i = 0; i < ids.size(); ++i)
            if (ids[i] != 0) play->DropPoolEntry(i / 2, i % 2 == 0, ids[i]);
    }
    QList<int> DoneIds(const TfrmAutoDraw& d) { return d.NewOrderIds(); }
    // Takes its list by value, so the caller keeps the drawn order while the sorted copy shows
    // whether the same ids are present, none lost or doubled.
    static QList<int> Sorted(QList<int> l) {
        std::sort(l.begin(), l.end());
        return l;
    }
    // Sends a real mouse click, unlike Draw.SetChecked(), so the grid's own click handling is
    // tested. The window must be exposed first for the cell to have a usable rectangle, and
    // visualRect() is in viewport coordinates, hence the click on the viewport. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void ClickCheck(TfrmAutoDraw& d, int row) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const QRect r = d.strDraw->visualRect(d.Draw.index(row, TfrmAutoDraw::colSeeded));
        QTest::mouseClick(d.strDraw->viewport(), Qt::LeftButton, {}, r.center());
    }
};

// Every header and a long name with accents and "&" are shown whole.
TEST_F(AutoDrawTest, HeadersAndLongNamesAreShownWhole) {
    const int club = AddTeam(QStringLiteral("Darts & Dragons"));
    const int chloe = AddPlayer(QStringLiteral("Chloé Marie-Thérèse"), QStringLiteral("Dubois-Lefèvre & Fils"), club);
    // The bye takes row 0, so the long name lands in row 1, the row measured below.
    Fill({kByeId, chloe, players[1], players[2], players[3], players[4], players[5], players[6]});
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    d.show();
    // Lets the pending show and layout events run before widths are measured.
    QApplication::processEvents();
    for (int c = 0; c < d.Draw.ColumnCount(); ++c) {
        if (d.strDraw->isColumnHidden(c)) continue;
        EXPECT_TRUE(fits::HeaderFits(d.strDraw, c)) << d.Draw.Header(c).toStdString();
        EXPECT_TRUE(fits::CellFits(d.strDraw, d.Draw.index(1, c))) << d.Draw.Text(1, c).toStdString();
    }
}

TEST_F(AutoDrawTest, LoadsTheFirstRoundWithByesSeededAndCountsThem) {
    Fill({kByeId, players[0], players[1], players[2], players[3], players[4], players[5], players[6]});
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    // The window hands over the captions it shows over the draw.
    d.SheetTitle = sheet.Title();
    d.SheetDescription = sheet.Description();
    d.LoadDraw();
    ASSERT_EQ(d.Draw.RowCount(), 8);
    EXPECT_EQ(d.Draw.Text(0, TfrmAutoDraw::colPlayer), QStringLiteral("bye"));
    EXPECT_TRUE(d.Draw.IsChecked(0));
    EXPECT_EQ(d.Draw.Text(1, TfrmAutoDraw::colPlayer), QStringLiteral("P0 Last0"));
    // Row numbers are places in the draw: the bye in row 0 shifts the players by one, so row 7
    // holds players[6], and the shown number is the row plus one.
    EXPECT_EQ(d.Draw.Cell(7, TfrmAutoDraw::colId).toInt(), players[6]);
    EXPECT_EQ(d.Draw.Text(7, TfrmAutoDraw::colNo), QStringLiteral("8"));
    EXPECT_FALSE(d.Draw.IsChecked(1));
    EXPECT_TRUE(d.strDraw->isColumnHidden(TfrmAutoDraw::colId));
    EXPECT_EQ(d.txtTournament->text(), QStringLiteral("Spring Open"));
    EXPECT_EQ(d.txtDesc->text(), QStringLiteral("Singles"));
    EXPECT_EQ(d.stBar->currentMessage(), QStringLiteral("1 seeded or non moveable players in this draw"));
    // There is nothing to insert until a new order has been drawn.
    EXPECT_FALSE(d.cmdInsert->isEnabled());

    // The look: shaded rows of every other match, seeded rows bold, byes blue, others red.
    EXPECT_TRUE(d.Draw.index(1, 2).data(Qt::BackgroundRole).isValid());
    // Two rows make one match: row 1 belongs to match 0 and is shaded, row 2 opens match 1 and is
    // not.
    EXPECT_FALSE(d.Draw.index(2, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(d.Draw.index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(d.Draw.index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // Row 3 holds a player, so checking it gives a seeded row that is not a bye.
    d.Draw.SetChecked(3, true);
    EXPECT_EQ(d.Draw.index(3, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(d.Draw.index(3, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(d.Draw.index(3, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

TEST_F(AutoDrawTest, EveryRowCheckedGivesTheCurrentOrderPlusTheEmptyStartRow) {
    Fill(players);
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    for (int r = 0; r < 8; ++r) d.Draw.SetChecked(r, true);
    d.cmdDraw->click();
    // With every row fixed nothing is left to shuffle, and the new order keeps one extra empty row
    // whose id reads as 0. The list therefore has nine ids, not eight.
    EXPECT_EQ(DoneIds(d), players + QList<int>{0});
    EXPECT_EQ(d.Done.Text(8, TfrmAutoDraw::colNo), QStringLiteral("9"));
    EXPECT_TRUE(d.cmdInsert->isEnabled());
}

TEST_F(AutoDrawTest, NoRowCheckedShufflesEveryEntryOnceInTheSeedsOrder) {
    Fill(players);
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    ksm::setRandomSeed(4711);
    d.cmdDraw->click();
    const QList<int> first = DoneIds(d);
    // Compared sorted, since the test asks only that the result is a permutation of the entries,
    // not which one the generator yields.
    EXPECT_EQ(Sorted(first), Sorted(players));
    // The first draw has moved the generator on, so the seed must be set again to repeat the same
    // order.
    ksm::setRandomSeed(4711);
    d.cmdDraw->click();
    EXPECT_EQ(DoneIds(d), first) << "the same seed, the same draw";

    // Seeded rows keep their places, the rest is shuffled around them.
    d.Draw.SetChecked(2, true);
    d.Draw.SetChecked(5, true);
    d.cmdDraw->click();
    const QList<int> seeded = DoneIds(d);
    // Guards the index reads below, and shows that a partly seeded draw has no extra empty row.
    ASSERT_EQ(seeded.size(), 8);
    EXPECT_EQ(seeded[2], players[2]);
    EXPECT_EQ(seeded[5], players[5]);
    EXPECT_EQ(Sorted(seeded), Sorted(players));
}

TEST_F(AutoDrawTest, UncheckingAByeRowLeavesItCheckedAndTheCountUnchanged) {
    Fill({players[0], kByeId, players[1], players[2], players[3], players[4], players[5], players[6]});
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    // Row 1 is the bye, on the lower side of match 0. It was checked on loading, and the click
    // must not clear it.
    ClickCheck(d, 1);
    EXPECT_TRUE(d.Draw.IsChecked(1));
    EXPECT_EQ(d.stBar->currentMessage(), QStringLiteral("1 seeded or non moveable players in this draw"));
    ClickCheck(d, 2);
    EXPECT_TRUE(d.Draw.IsChecked(2));
    // The bye plus the newly checked row 2 make two.
    EXPECT_EQ(d.stBar->currentMessage(), QStringLiteral("2 seeded or non moveable players in this draw"));
}

TEST_F(AutoDrawTest, CancelOnTheQuestionClosesWithoutChange) {
    Fill(players);
    const QStringList before = DrawRows();
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    d.cmdDraw->click();
    // The answer is queued before the click, because the question is asked and answered while
    // click() runs. Index 1 is "Cancel" in the button list checked below.
    prompts().answerButton(1);
    d.cmdInsert->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("This operation can not be undone. Insert new draw ?"));
    EXPECT_EQ(prompts().records().last().buttons, (QStringList{"Insert", "Cancel"}));
    EXPECT_EQ(DrawRows(), before);
    EXPECT_EQ(FirstRound(), players);
}

TEST_F(AutoDrawTest, InsertReplacesEveryStoredRowAndByesMoveTheirOpponentsOn) {
    Fill({kByeId, players[0], players[1], players[2], players[3], players[4], players[5], players[6]});
    // Match 5 is outside the first round, so its board row shows later that the insert clears the
    // whole stored draw and not just matches 0 to 3.
    store->StoreBoardAndTime(tid, 5, QStringLiteral("3"), QStringLiteral("19:30"));  // a later round
    // The opponent of the bye in match 0 has already been moved to the upper side of match 4.
    ASSERT_TRUE(DrawRows().contains(QStringLiteral("4:U:%1").arg(players[0])));
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    ksm::setRandomSeed(99);
    d.cmdDraw->click();
    const QList<int> order = DoneIds(d);
    // The bye keeps place 0, so order[1] is its opponent, whoever was drawn there.
    ASSERT_EQ(order[0], kByeId) << "the bye is seeded";
    prompts().answerButton(0);
    d.cmdInsert->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.cmdInsert->isEnabled());

    QStringList expected;
    // Built in the order DrawRows() sorts by, match first and upper before lower: i = 5 gives
    // "2:L:" and the id order[5].
    for (int i = 0; i < 8; ++i) expected << QStringLiteral("%1:%2:%3").arg(i / 2).arg(i % 2 ? "L" : "U").arg(order[i]);
    expected << QStringLiteral("4:U:%1").arg(order[1]);  // the bye's opponent moved on
    EXPECT_EQ(DrawRows(), expected);
    // The board stored for match 5 is gone with the old rows.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE Board = '3'")).toInt(), 0);
    EXPECT_EQ(FirstRound(), order);
}

TEST_F(AutoDrawTest, AFailingDeleteLeavesRowsAndSheetAsTheyWereAndShowsTheError) {
    Fill(players);
    const QStringList before = DrawRows();
    // Created after Fill, so the old draw is stored before deletes start to fail. The trigger's
    // message must reach the user, as checked at the end.
    ExecSql(db, QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Draw BEGIN SELECT RAISE(ABORT, 'draw locked'); END"));
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    ksm::setRandomSeed(1);
    d.cmdDraw->click();
    // If the new order equalled the old one, the unchanged rows and sheet below would prove
    // nothing.
    ASSERT_NE(DoneIds(d), players);
    prompts().answerButton(0);
    d.cmdInsert->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(DrawRows(), before);
    EXPECT_EQ(FirstRound(), players);
    EXPECT_EQ(sheet.GetMatchLabel(0).Player1(), QStringLiteral("P0 Last0"));
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("draw locked")));
}

TEST_F(AutoDrawTest, AFailingPlacementTakesTheDeleteBackToo) {
    Fill(players);
    // Gives the last match board rows too, so the rollback has more to restore than the first
    // round.
    store->StoreBoardAndTime(tid, 6, QStringLiteral("1"), QStringLiteral("20:00"));
    const QStringList before = DrawRows();
    // Deletes still work here. Only storing players[7] fails, so the old rows are already gone
    // when the error comes and must be brought back.
    ExecSql(db, QStringLiteral("CREATE TRIGGER nope BEFORE INSERT ON Draw WHEN NEW.PlayerId = %1 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(players[7]));
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    // No seed is needed: players[7] has to be stored again wherever it lands, so the trigger fires
    // for any order.
    d.cmdDraw->click();
    prompts().answerButton(0);
    d.cmdInsert->click();
    EXPECT_EQ(DrawRows(), before);
    EXPECT_EQ(FirstRound(), players);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw WHERE Board = '1'")).toInt(), 2);
}

TEST_F(AutoDrawTest, TheCommandRefusesADrawWithAnEmptySideAndReloadsAfterANewDraw) {
    // The 0 at index 3 leaves the lower side of match 1 empty.
    Fill({players[0], players[1], players[2], 0, players[4], players[5], players[6], players[7]});
    int runs = 0, reloads = 0;
    // Stands in for the user in each dialog the command opens, and counts them in runs.
    AnswerEveryDialog<TfrmAutoDraw>(prompts(), [&](TfrmAutoDraw& d) {
        ++runs;
        d.cmdDraw->click();
        prompts().answerButton(0);
        d.cmdInsert->click();
        return d.result();
    });
    EXPECT_EQ(RandomDrawCommand(*play, nullptr, [&] { ++reloads; }), QDialog::Rejected);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Sorry, all players must be filled inn to do a random draw !"));
    // The refusal comes before any dialog is opened.
    EXPECT_EQ(runs, 0);

    // Fills the gap left at index 3: box 1, lower side.
    play->DropPoolEntry(1, false, players[3]);
    EXPECT_EQ(RandomDrawCommand(*play, nullptr, [&] { ++reloads; }), QDialog::Accepted);
    EXPECT_EQ(runs, 1);
    // The counter covers both calls, so 1 also shows that the refused call did not reload.
    EXPECT_EQ(reloads, 1);
}

TEST_F(AutoDrawTest, AnEntryWithAnEmptyTextStillGetsARowOfItsOwn) {
    // A pair without a display name shows an empty text; it must not be
    // overwritten by the next entry of the new order.
    sheet.Bracket().Matchtype = 1;
    // Pair i joins players i and i + 1, with pair 7 wrapping round to player 0. Only pair 3 has no
    // display name.
    QList<int> pairs;
    for (int i = 0; i < 8; ++i)
        pairs << AddPair(players[i], players[(i + 1) % 8], i == 3 ? QString() : QStringLiteral("Pair %1").arg(i), 0);
    Fill(pairs);
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.LoadDraw();
    ASSERT_EQ(d.Draw.Cell(3, TfrmAutoDraw::colId).toInt(), pairs[3]);
    EXPECT_EQ(d.Draw.Text(3, TfrmAutoDraw::colPlayer), QString());
    // Several seeds put the textless pair at different places. An overwritten entry would show as
    // a missing id in the sorted comparison.
    for (int seed = 1; seed <= 5; ++seed) {
        ksm::setRandomSeed(quint32(seed));
        d.cmdDraw->click();
        EXPECT_EQ(Sorted(DoneIds(d)), Sorted(pairs)) << seed;
    }
}

TEST_F(AutoDrawTest, PrintsEachGridWithItsTitleLines) {
    Fill(players);
    ksm::ScriptedPrintServices& printer = ksm::installScriptedPrintServices();
    // Only the first print dialog is cancelled; the second click goes through, which makes two
    // requests in all.
    printer.answerDialog(false);
    KsmRecordingDevice device;
    TfrmAutoDraw d;
    d.SetOwner(play.get());
    d.PrintDevice = &device;
    d.LoadDraw();
    // Set after LoadDraw, which fills this field itself. The printed title lines must come from
    // the field's current text.
    d.txtDesc->setText(QStringLiteral("Main draw"));
    d.cmdPrintO->click();  // the print dialog cancelled: nothing printed
    EXPECT_EQ(device.documents(), 0);
    d.cmdPrintO->click();
    EXPECT_EQ(printer.requests().size(), 2);
    ASSERT_EQ(device.state(), KsmRecordingDevice::Ended);
    EXPECT_TRUE(device.find(QStringLiteral("Main draw"), 0)) << "the title lines at the top";
    EXPECT_TRUE(device.find(QStringLiteral("Original draw"), 0));
}

TEST_F(AutoDrawTest, RoundRobinModeShufflesTheLinesThePageGave) {
    // No owner is set and LoadDraw is not called: in this mode the rows come from AddDrawRow.
    TfrmAutoDraw d;
    d.SetRoundRobinMode(QStringLiteral("Spring league"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Randomize Round Robin"));
    EXPECT_EQ(d.labTour->text(), QStringLiteral("Title"));
    EXPECT_EQ(d.txtTournament->text(), QStringLiteral("Spring league"));
    EXPECT_TRUE(d.txtDesc->isHidden());
    EXPECT_EQ(d.labDesc->text(), QStringLiteral("Seeded players will not be affected by the random draw"));
    d.AddDrawRow(QStringLiteral("A"), 11);
    d.AddDrawRow(QString(), 12);  // an entry shown without a text
    // The last argument marks the row as seeded, so id 13 must still be at index 2 after the
    // shuffle.
    d.AddDrawRow(QStringLiteral("C"), 13, true);
    d.AddDrawRow(QStringLiteral("D"), 14);
    int inserts = 0;
    // In this mode the insert button only raises this signal and shows no prompt; acting on the
    // new order is left to the receiver.
    QObject::connect(&d, &TfrmAutoDraw::InsertRequested, [&] { ++inserts; });
    d.cmdDraw->click();
    const QList<int> ids = d.NewOrderIds();
    EXPECT_EQ(Sorted(ids), (QList<int>{11, 12, 13, 14}));
    EXPECT_EQ(ids[2], 13);
    d.cmdInsert->click();
    EXPECT_EQ(inserts, 1);
    EXPECT_TRUE(prompts().records().isEmpty()) << "the page asks its own question";
}

} // namespace
