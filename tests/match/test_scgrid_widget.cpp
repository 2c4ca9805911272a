/*
 * Drives the score grid as a real widget: messages, key presses and clicks go in, and the tests
 * read back rows, fonts, painted pixels, linked labels and the dialog that asks how many darts a
 * checkout took. A visit goes through EnterScore, which may wait for that dialog, and then shows
 * in the table model and the labels. Some messages and the Return key are posted and not handled
 * at once, so those tests run the event loop before they check. Dialog answers are installed
 * before the visit that needs them.
 */
#include "controls/THLabel.h"
#include "match/KmMessages.h"
#include "match/ui/ScGrid.h"
#include "support/TestEnv.h"
#include "support/KsmDialogScript.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace {

// Several rounds are run because handling one posted event can post another, as KM_ENTERSCORE does
// with the Return key.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

int RedPixels(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Counts strong red alone: an edge pixel half blended with white, such as 255, 128,
            // 128, fails the limit of 90.
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++n;
        }
    return n;
}

} // namespace

class ScGridWidgetTest : public KsmTestBase {
protected:
};

TEST_F(ScGridWidgetTest, EnterScoreMessageTypesTheScoreAndPressesReturn) {
    TScoreGrid grid;
    // The edit has no parent, so the test owns it and can delete it below to see the grid drop its
    // pointer.
    auto* edit = new QLineEdit;
    grid.SetInputScore(edit);
    QSignalSpy returns(edit, &QLineEdit::returnPressed);

    ksm::SendMessage(grid.handle(), KM_ENTERSCORE, 0, 140);
    EXPECT_EQ(edit->text(), QStringLiteral("140"));
    EXPECT_EQ(returns.count(), 0);  // the Return key is posted
    Settle();
    EXPECT_EQ(returns.count(), 1);

    // Here the message itself is posted too, so the event loop must deliver it first and then the
    // Return key it leads to.
    ksm::PostMessage(grid.handle(), KM_ENTERSCORE, 0, 60);
    Settle();
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
    EXPECT_EQ(returns.count(), 2);

    // A closed edit is dropped; without one the message is ignored.
    delete edit;
    EXPECT_EQ(grid.InputScore(), nullptr);
    ksm::SendMessage(grid.handle(), KM_ENTERSCORE, 0, 100);
    Settle();
    EXPECT_EQ(grid.CurrentPos, 0);
}

TEST_F(ScGridWidgetTest, DartsDialogShowsThePicturesThatCanFinish) {
    struct Case {
        int min;
        QList<int> lefts;  // x of the 1-, 2- and 3-dart pictures, -1 hidden
    };
    // The pictures that remain move towards the middle of the 107 pixel width: two stand at 21 and
    // 54, a single one at 37. With a minimum of 4 none is left.
    const Case cases[] = {{1, {3, 37, 71}}, {2, {-1, 21, 54}}, {3, {-1, -1, 37}}, {4, {-1, -1, -1}}};
    for (const Case& c : cases) {
        TfrmNumDarts dlg;
        dlg.SetMinimum(c.min);
        EXPECT_EQ(dlg.size(), QSize(107, 92));
        EXPECT_TRUE(dlg.CancelButton()->isDefault());
        EXPECT_EQ(dlg.CancelButton()->geometry(), QRect(4, 61, 99, 23));
        for (int d = 1; d <= 3; ++d) {
            QToolButton* pic = dlg.Picture(d);
            const int x = c.lefts[d - 1];
            // The dialog isn't shown in this loop, so isVisible() would be false for its children;
            // isVisibleTo() tells whether the picture would appear with the dialog.
            EXPECT_EQ(pic->isVisibleTo(&dlg), x >= 0) << c.min << "/" << d;
            if (x >= 0) {
                EXPECT_EQ(pic->pos(), QPoint(x, 23)) << c.min << "/" << d;
            }
        }
    }
    TfrmNumDarts dlg;
    dlg.SetMinimum(2);
    dlg.show();
    QTest::mouseClick(dlg.Picture(2), Qt::LeftButton);
    EXPECT_EQ(dlg.Answer(), 2);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(ScGridWidgetTest, DartsDialogKeys) {
    struct Case {
        int min;
        int key;
        Qt::KeyboardModifiers mod;
        bool onButton;  // the key goes to the focused Cancel button
        int answer;
        bool closed;
    };
    // Digits come from both key blocks and go to the dialog or to its Cancel button, where they
    // must have the same effect. An answer of 0 means that no number was chosen, whether the
    // dialog is still open or was cancelled.
    const Case cases[] = {
        {2, Qt::Key_1, Qt::NoModifier, false, 0, false},      // below the minimum: ignored
        {2, Qt::Key_2, Qt::NoModifier, false, 2, true},
        {1, Qt::Key_1, Qt::KeypadModifier, false, 1, true},
        {3, Qt::Key_2, Qt::KeypadModifier, true, 0, false},
        {3, Qt::Key_3, Qt::NoModifier, true, 3, true},
        {4, Qt::Key_3, Qt::NoModifier, false, 3, true},       // 3 always
        {1, Qt::Key_Return, Qt::NoModifier, true, 0, true},   // Cancel is the default button
        {1, Qt::Key_Escape, Qt::NoModifier, false, 0, true},
        {1, Qt::Key_4, Qt::NoModifier, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.min << " key " << c.key);
        TfrmNumDarts dlg;
        dlg.SetMinimum(c.min);
        dlg.show();
        QTest::keyClick(c.onButton ? static_cast<QWidget*>(dlg.CancelButton()) : &dlg, static_cast<Qt::Key>(c.key),
                        c.mod);
        EXPECT_EQ(dlg.Answer(), c.answer);
        EXPECT_EQ(!dlg.isVisible(), c.closed);
        // The result is checked after a close alone, since an open dialog hasn't got one yet.
        if (c.closed) {
            EXPECT_EQ(dlg.result(), c.answer > 0 ? QDialog::Accepted : QDialog::Rejected);
        }
    }
}

TEST_F(ScGridWidgetTest, CheckoutAsksWithTheDartsDialog) {
    TScoreGrid left, right;
    left.SetOpponentGrid(&right);
    right.SetOpponentGrid(&left);
    int shown = 0, minSeen = 0;
    left.OnDartsUsedShow = [&](TScoreGridRules&) { ++shown; };

    // The handler runs inside EnterScore while the checkout waits, so DartsDialog() must give this
    // dialog here and null once the visit is done.
    AnswerEveryDialog<TfrmNumDarts>(prompts(), [&](TfrmNumDarts& d) {
        minSeen = d.Minimum();
        EXPECT_EQ(left.DartsDialog(), &d);
        d.show();
        QTest::keyClick(&d, Qt::Key_1);
    });
    left.PointsLeft = 32;
    ASSERT_TRUE(left.EnterScore(32, 3, false, -1));
    EXPECT_EQ(minSeen, 1);
    EXPECT_EQ(shown, 1);
    // The 1 chosen in the dialog replaces the 3 darts passed to EnterScore.
    EXPECT_EQ(left.TotalDarts, 1);
    EXPECT_EQ(left.LegsWon, 1);
    EXPECT_EQ(left.DartsDialog(), nullptr);

    // The score import answers through KM_DARTSCHOICE, which closes the dialog.
    AnswerEveryDialog<TfrmNumDarts>(prompts(), [&](TfrmNumDarts& d) {
        d.show();
        // The choice is posted to the grid, not to the dialog, so the grid has to pass it on while
        // its own call to EnterScore is still waiting.
        ksm::PostMessage(left.handle(), KM_DARTSCHOICE, 0, 2);
        // Fifty rounds at most, so a choice that doesn't arrive fails the check below instead of
        // hanging the test.
        for (int i = 0; i < 50 && d.isVisible(); ++i) QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    });
    left.PointsLeft = 60;
    ASSERT_TRUE(left.EnterScore(60, 3, false, -1));
    // One dart from the first leg and two from this one.
    EXPECT_EQ(left.TotalDarts, 3);

    // Return cancels: the visit is taken back.
    AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) {
        d.show();
        QTest::keyClick(d.CancelButton(), Qt::Key_Return);
    });
    left.PointsLeft = 60;
    EXPECT_FALSE(left.EnterScore(60, 3, false, -1));
    EXPECT_EQ(left.PointsLeft, 60);
    EXPECT_EQ(left.TotalDarts, 3);
    EXPECT_EQ(left.LegsWon, 2);
}

TEST_F(ScGridWidgetTest, LinkedLabelsShowTheStatistics) {
    // A default-constructed QLocale holds the current default, kept here to be put back at the
    // end.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TScoreGrid g;
    THLabel avg, player, tons, darts;
    g.SetShowAverage(&avg);
    g.SetPlayerLabel(&player);
    g.SetShowTons(&tons);
    g.SetShowDartsInLeg(&darts);
    {
        // A label that closes before the grid must be unlinked, or the next label update would
        // write through a dangling pointer.
        THLabel gone;
        g.SetShowLegs(&gone);
    }
    EXPECT_EQ(g.ShowLegs(), nullptr);

    g.SetPlayerName(QStringLiteral("Bo"));
    EXPECT_EQ(player.Caption(), QStringLiteral("Bo"));
    player.SetCaption(QStringLiteral("kept"));
    g.SetPlayerName(QStringLiteral("Bo"));  // the same name leaves the label alone
    EXPECT_EQ(player.Caption(), QStringLiteral("kept"));

    g.AutoplayOn = true;
    for (int s : {100, 100, 100}) ASSERT_TRUE(g.EnterScore(s, 3, false, -1));
    EXPECT_EQ(darts.Caption(), QStringLiteral("9"));
    for (int s : {100, 101}) ASSERT_TRUE(g.EnterScore(s, 3, false, -1));
    EXPECT_EQ(avg.Caption(), QStringLiteral("33,40"));  // 501 in 15 darts, the German decimal mark
    EXPECT_EQ(tons.Caption(), QStringLiteral("5"));
    EXPECT_EQ(darts.Caption(), QStringLiteral("0"));    // the next leg
    // The visits refresh the labels from the grid, which replaces the text set by hand above.
    EXPECT_EQ(player.Caption(), QStringLiteral("Bo"));
    g.SetShow3dartAverage(true);
    EXPECT_EQ(avg.Caption(), QStringLiteral("100,20"));
    QLocale::setDefault(old);
}

TEST_F(ScGridWidgetTest, RowsAndFontFollowTheSize) {
    TScoreGrid g;
    EXPECT_EQ(g.size(), QSize(284, 356));
    EXPECT_EQ(g.VisibleRows(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    g.resize(284, 306);
    g.SetVisibleRows(5);
    // 306 / 5 is 61 rounded down, less 1 makes 60; with four rows it is 76 less 1, so 75.
    EXPECT_EQ(g.rowHeight(0), 60);
    EXPECT_EQ(g.font().pointSize(), 49);
    g.SetVisibleRows(4);
    EXPECT_EQ(g.rowHeight(0), 75);
    EXPECT_EQ(g.font().pointSize(), 50);
    // The width follows the scroll bar of the running style, which differs between platforms, so
    // it is worked out here and not written as a number.
    const int colWidth = (284 - g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g) - 1) / 2 - 2;
    EXPECT_EQ(g.columnWidth(0), colWidth);
    EXPECT_EQ(g.columnWidth(1), colWidth);
    EXPECT_TRUE(g.font().styleStrategy() & QFont::PreferAntialias);

    // The sixth visit needs one row more than the five shown, and the current cell must follow it
    // to index 5.
    for (int s : {60, 60, 60, 60, 60, 60}) ASSERT_TRUE(g.EnterScore(s, 3, false, -1));
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.model()->rowCount(), 6);
    EXPECT_EQ(g.currentIndex().row(), 5);
    EXPECT_EQ(g.columnWidth(1), colWidth);  // kept when the rows grow
    QFont f = g.font();
    f.setItalic(true);
    g.setFont(f);
    EXPECT_EQ(g.columnWidth(0), colWidth);  // and when the font changes
}

// Visible rows raised and set back (5 -> 8 -> 5): the rows the larger number
// added go again, so the grid shows its rows whole without a scroll bar;
// the rows a leg's visits fill stay.
TEST_F(ScGridWidgetTest, FewerVisibleRowsAgainDropTheEmptyRowsTheMoreAdded) {
    const struct {
        int visits;
        int rowsAfter;
    } cases[] = {{0, 5}, {3, 5}, {6, 6}, {7, 7}};
    // The expected count is the larger of 5 and the number of visits. Seven visits of 40 take 280
    // of the 501, so no leg ends and clears the rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visits);
        TScoreGrid g;
        g.resize(284, 306);
        g.show();
        for (int v = 0; v < c.visits; ++v) ASSERT_TRUE(g.EnterScore(40, 3, false, -1));
        QList<QString> scores;
        for (int r = 0; r < g.RowCount(); ++r) scores << g.Cells(0, r) + QLatin1Char('/') + g.Cells(1, r);
        for (const int rows : {8, 5}) {
            g.SetVisibleRows(rows);
            g.UpdateLayout();
            Settle();
        }
        EXPECT_EQ(g.VisibleRows(), 5);
        EXPECT_EQ(g.RowCount(), c.rowsAfter);
        EXPECT_EQ(g.model()->rowCount(), c.rowsAfter);
        for (int r = 0; r < scores.size(); ++r) EXPECT_EQ(g.Cells(0, r) + QLatin1Char('/') + g.Cells(1, r), scores[r]) << r;
        // With six or seven filled rows the grid holds more than it shows, so a whole view without
        // a scroll bar is expected for five alone.
        if (c.rowsAfter == 5) {
            EXPECT_FALSE(g.verticalScrollBar()->isVisible());
            // The fifth row shows whole; there is no sixth.
            EXPECT_LE(g.rowViewportPosition(4) + g.rowHeight(4), g.viewport()->height());
        }
    }
}

// A visit that needs a new row inserts it: the model is not reset, the rows
// keep their height and the cells show what the grid holds.
TEST_F(ScGridWidgetTest, AVisitIntoANewRowInsertsItWithoutAReset) {
    TScoreGrid g;
    g.resize(284, 306);
    g.SetVisibleRows(5);
    const int height = g.rowHeight(0);
    // The spies start after the layout is set, so row changes made by the setup aren't counted.
    QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(g.model(), &QAbstractItemModel::rowsInserted);
    for (int s : {60, 60, 60, 60, 60, 45, 26}) ASSERT_TRUE(g.EnterScore(s, 3, false, -1));
    EXPECT_EQ(resets.count(), 0);
    // The first five visits use rows that are already there; the 45 and the 26 add rows 5 and 6.
    // Argument 1 of rowsInserted is the first new row.
    ASSERT_EQ(inserts.count(), 2);
    EXPECT_EQ(inserts[0][1].toInt(), 5);
    EXPECT_EQ(inserts[1][1].toInt(), 6);
    EXPECT_EQ(g.model()->rowCount(), 7);
    EXPECT_EQ(g.rowHeight(6), height);
    for (int r = 0; r < 7; ++r) {
        // Cells takes the column first and then the row, the model index the other way round.
        EXPECT_EQ(g.model()->index(r, 0).data(), g.Cells(0, r)) << r;
        EXPECT_EQ(g.model()->index(r, 1).data(), g.Cells(1, r)) << r;
    }
    EXPECT_EQ(g.model()->index(6, 1).data().toString(), QStringLiteral("130"));
}

TEST_F(ScGridWidgetTest, PaintsAWhiteScoreColourRed) {
    TScoreGrid g;
    g.resize(284, 306);
    g.UpdateLayout();
    g.SetScoreColor(QColor(255, 255, 255));
    ASSERT_TRUE(g.EnterScore(60, 3, false, -1));
    ASSERT_TRUE(g.EnterScore(45, 3, false, -1));  // the current cell, with the red dot
    const QImage img = g.grab().toImage();
    const QRect score0 = g.visualRect(g.model()->index(0, 0));
    const QRect left0 = g.visualRect(g.model()->index(0, 1));
    // Row 0 isn't the current one and has no dot, so the red found there comes from the digits.
    EXPECT_GT(RedPixels(img, score0), 20);
    EXPECT_EQ(RedPixels(img, left0), 0);
    const QRect score1 = g.visualRect(g.model()->index(1, 0));
    // The square has 9 by 9 = 81 pixels and starts 3 pixels in from the cell's left edge; about
    // half of it must be red.
    EXPECT_GT(RedPixels(img, QRect(score1.left() + 3, score1.center().y() - 4, 9, 9)), 40);  // the dot

    g.SetScoreColor(QColor(0, 128, 0));
    EXPECT_EQ(RedPixels(g.grab().toImage(), score0), 0);
}

TEST_F(ScGridWidgetTest, ClickOnAScoreOpensTheCorrection) {
    TScoreGrid g;
    QLineEdit edit;
    g.SetInputScore(&edit);
    g.show();
    ASSERT_TRUE(g.EnterScore(100, 3, false, -1));
    ASSERT_TRUE(g.EnterScore(60, 3, false, -1));
    QStringList order;
    g.OnClickCell = [&](TScoreGridRules&, int r, int c) { order << QStringLiteral("click %1 %2").arg(r).arg(c); };
    g.OnCorrectedScore = [&](TScoreGridRules&, int s, int, int r) {
        order << QStringLiteral("corrected %1 %2").arg(s).arg(r);
    };
    auto click = [&](int row, int col) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(row, col)).center());
    };

    prompts().answerInput(true, QStringLiteral("80"));
    click(0, 0);
    // The correction is finished before the click is reported, and its event carries the old
    // score, 100, with the row.
    EXPECT_EQ(order, (QStringList{"corrected 100 0", "click 0 0"}));
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("80"));
    // 501 - 80 - 60 = 361, so the correction also reaches the points left after the later visit.
    EXPECT_EQ(g.PointsLeft, 361);
    EXPECT_EQ(g.Row(), 0);

    order.clear();
    prompts().clear();
    click(1, 1);  // a points-left cell: no correction
    g.AllowEdit = false;
    // With editing off, a click on a score is still reported but opens no input.
    click(1, 0);
    EXPECT_EQ(order, (QStringList{"click 1 1", "click 1 0"}));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(ScGridWidgetTest, HeaderLabelScalesWithoutStackingAndReportsCaptionChanges) {
    THLabel label;
    QFont f = label.font();
    f.setPointSize(20);
    label.setFont(f);
    label.ScaleFontBy(0.7);
    label.ScaleFontBy(0.7);
    // The scale applies to the label's own font, so 20 * 0.7 stays 14 after the second call;
    // stacking would give 9.8.
    EXPECT_DOUBLE_EQ(label.CaptionFont().pointSizeF(), 14.0);
    label.ScaleFontBy(0);  // ignored
    EXPECT_DOUBLE_EQ(label.FontScale(), 0.7);

    QSignalSpy changes(&label, &THLabel::captionChanged);
    label.SetCaption(QStringLiteral("100"));
    label.SetCaption(QStringLiteral("100"));
    EXPECT_EQ(changes.count(), 1);
}
