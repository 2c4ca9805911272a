// The floating scoreboard and its link to the scoring windows.

#include "X01LegEndFixture.h"
#include "support/KsmDrive.h"

#include "controls/cmpKsmLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "match/drtFloat_Rules.h"
#include "match/ui/drtFloat.h"

#include <QScreen>

// Tests the floating scoreboard from three directions: the plain rules for names and average
// sizes, the pixels its labels really draw, and its traffic with the scoring windows. Most tests
// open a match window, trigger its menu item for the board and then read the board through the
// window's Float(). Names go into Match() before the board is shown, while visits and column
// commands go to the scoring window afterwards and are checked on the board. A board can outlive
// its link to a window, so the fixture looks for leftover boards itself before the base teardown
// runs.
TEST(FloatRules, NamesAndAverageSizes) {
    EXPECT_EQ(FloatName(QStringLiteral("van der Berg")), QStringLiteral("van der BERG"));
    // The prefix comes out in lower case even when it was typed with a capital; the rest goes to
    // upper case.
    EXPECT_EQ(FloatName(QStringLiteral("Van den Bosch")), QStringLiteral("van den BOSCH"));
    EXPECT_EQ(FloatName(QStringLiteral("van Gerwen")), QStringLiteral("van GERWEN"));
    EXPECT_EQ(FloatName(QStringLiteral("Savan")), QStringLiteral("SAVAN")) << "only at the start";
    // The prefix has to be a word of its own: without a space after it, the letters belong to the
    // surname and are raised with it.
    EXPECT_EQ(FloatName(QStringLiteral("Vanderpool")), QStringLiteral("VANDERPOOL"));
    // The kind follows the length of the text: an average of 100 or more has a digit more before
    // the point and gets the kind with the smaller font.
    EXPECT_EQ(FloatAverageKind(QStringLiteral("100.20")), 3);
    EXPECT_EQ(FloatAverageKind(QStringLiteral("33.40")), 4);
    // The size is a share of the label's width, cut down to a whole pixel: 130 * 0.2074 = 26.96
    // gives 26, and 130 * 0.2444 = 31.77 gives 31 for the shorter text.
    EXPECT_EQ(FloatAverageFontSize(130, 3), 26);
    EXPECT_EQ(FloatAverageFontSize(130, 4), 31);
}

class X01FloatTest : public X01LegEndTest {
protected:
    void TearDown() override {
        // A detached board is no longer reachable through any window's Float(), so the boards are
        // found among the top-level widgets by class name.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("TfrmFloat")) delete top;
        X01LegEndTest::TearDown();
    }
    // Returns what the window holds as its board after the events have run, which may be null, so
    // callers assert it before use.
    static TfrmFloat* showBoard(TfrmMain* w) {
        drive::Trigger(w->mnuShowFloat);
        QApplication::processEvents();
        return w->Float();
    }
};

namespace {

// Where a label's caption is drawn: the pixels that change when the caption
// is taken away (its marker, border and background stay as they are).
QRect CaptionInk(TKsmLabel* l) {
    const QImage with = l->grab().toImage();
    const QString caption = l->Caption();
    l->SetLoading(true);  // no fitting while the caption is away
    l->SetCaption(QString());
    const QImage without = l->grab().toImage();
    // The caption goes back while fitting is still off, so the label is not refitted by the
    // measurement.
    l->SetCaption(caption);
    l->SetLoading(false);
    // Starts as a null rectangle, which a union ignores, so the result is the bounding box of the
    // changed pixels; it stays empty when nothing was drawn.
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

TEST_F(X01FloatTest, CaptionsStandWholeInsideTheirRowsAndClearOfTheMarker) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    w->Match().LeftFullName = QStringLiteral("Bartholomew");
    w->Match().RightFullName = QStringLiteral("van der Voort");
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(501);
    w->SetTurn(msLeft, false);
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->labPlayer1->Arrow()) << "the left side opened the leg";
    for (TKsmLabel* l : {b->labPlayer1, b->labPlayer2, b->labRest1, b->labRest2, b->sets1, b->sets2}) {
        SCOPED_TRACE(l->objectName().toStdString() + " \"" + l->Caption().toStdString() + "\"");
        ASSERT_FALSE(l->Caption().isEmpty());
        const QRect ink = CaptionInk(l);
        ASSERT_FALSE(ink.isEmpty());
        // One clear row inside the border above and below the caption.
        EXPECT_GE(ink.top(), 2);
        // At a height of 40 the rows are 0 to 39, so a bottom of 37 at most leaves row 38 clear
        // and row 39 to the border.
        EXPECT_LE(ink.bottom(), l->height() - 3);
        EXPECT_GE(ink.left(), 2);
        // The names keep clear of the marker at their right end.
        const int right = l == b->labPlayer1 || l == b->labPlayer2 ? l->width() - 24 : l->width() - 3;
        // At a width of 200 a name may reach column 176, which leaves 23 columns for the marker;
        // the other labels may reach 197.
        EXPECT_LE(ink.right(), right);
    }
}

// Names too long for the board even at the least size its fitting allows
// are drawn from their start and cut once at their end, clear of the
// marker and of the points beside them, from the board's first showing; an
// "&" of a name shows as itself.
TEST_F(X01FloatTest, ALongNameIsCutOnceAtItsEndClearOfTheMarkerAndThePoints) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    w->Match().LeftFullName = QStringLiteral("Fairweather & Brontë-Smythe of Ålesund");
    w->Match().RightFullName = QStringLiteral("Müller-Lüdenscheidt-Featherstonehaugh");
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(501);
    w->SetTurn(msRight, false);
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    for (TKsmLabel* l : {b->labPlayer1, b->labPlayer2}) {
        SCOPED_TRACE(l->objectName().toStdString() + " \"" + l->Caption().toStdString() + "\"");
        const QRect ink = CaptionInk(l);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 2);
        EXPECT_LE(ink.right(), l->width() - 24) << "under the marker or the points";
        const QString shown = l->ShownCaption();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Without its final ellipsis the shown text must be a prefix of the whole caption, which
        // rules out a cut at the start or in the middle and a second ellipsis.
        EXPECT_TRUE(l->Caption().startsWith(shown.chopped(1))) << shown.toStdString();
    }
    const QString left = b->labPlayer1->ShownCaption();
    EXPECT_TRUE(left.startsWith(QStringLiteral("FAIRWEATHER & B"))) << left.toStdString();
    // With accelerator characters on, the "&" would be taken as a mnemonic mark instead of being
    // drawn.
    EXPECT_FALSE(b->labPlayer1->ShowAccelChar());
}

TEST_F(X01FloatTest, BoardFitsNamesAndSizesAverages) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->windowTitle(), QStringLiteral("FLOATWIN"));
    EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("float"), false));

    const int size = b->labPlayer1->font().pixelSize();
    b->labPlayer1->SetCaption(QStringLiteral("AN EXTREMELY LONG NAME THAT NEVER FITS ANY BOARD AT ALL"));
    const int shrunk = b->labPlayer1->font().pixelSize();
    EXPECT_LT(shrunk, size);
    int least = size;
    // Each step is cut to a whole pixel, so the loop must do the same: 39 goes 37, 35, 33, 31, 29,
    // 27, 25, 23, while a single multiplication by 0.95 to the eighth would give 25.
    for (int step = 0; step < 8; ++step) least = static_cast<int>(least * 0.95);
    EXPECT_GE(shrunk, least) << "at most 8 steps of 5 %";
    b->labPlayer2->SetCaption(QStringLiteral("AL"));
    EXPECT_EQ(b->labPlayer2->font().pixelSize(), size) << "a short name does not grow";

    b->aveL->SetCaption(QStringLiteral("100.20"));
    b->aveR->SetCaption(QStringLiteral("33.40"));
    EXPECT_EQ(b->aveL->font().pixelSize(), static_cast<int>(b->aveL->width() * 0.2074));
    EXPECT_EQ(b->aveR->font().pixelSize(), static_cast<int>(b->aveR->width() * 0.2444));
    EXPECT_LT(b->aveL->font().pixelSize(), b->aveR->font().pixelSize());
}

TEST_F(X01FloatTest, DartsColumnTogglesBackAndVisitsFillTheBoard) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    w->Match().LeftFullName = QStringLiteral("van der Berg");
    w->Match().RightFullName = QStringLiteral("Ivanov");
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->labPlayer1->Caption() == QStringLiteral("van der BERG"));
    EXPECT_EQ(b->labPlayer2->Caption(), QStringLiteral("IVANOV"));
    EXPECT_FALSE(b->labLegs->isVisibleTo(b)) << "leg play: no legs column";
    EXPECT_EQ(b->labSets->Caption(), QStringLiteral("LEGS"));
    // Taken before the first toggle, so that the second one can be shown to restore both the width
    // and the position of the names.
    const int width = b->width(), names = b->labPlayer1->x();
    const bool wDarts = RegBool(true, QStringLiteral("Settings"), QStringLiteral("WDarts"), true);
    // The command goes to the scoring window, which passes it on to its board; 5 toggles the darts
    // column.
    ksm::SendMessage(w->handle(), KM_FLOATCOMMAND, 0, 5);
    EXPECT_TRUE(b->dartsL->isVisibleTo(b));
    EXPECT_GT(b->width(), width);
    EXPECT_LT(b->dartsL->x(), b->labPlayer1->x());
    ksm::SendMessage(w->handle(), KM_FLOATCOMMAND, 0, 5);
    EXPECT_EQ(b->width(), width);
    EXPECT_EQ(b->labPlayer1->x(), names);
    // Two toggles must leave the stored setting as it was read before them.
    EXPECT_EQ(RegBool(true, QStringLiteral("Settings"), QStringLiteral("WDarts"), true), wDarts);

    visit(w, QStringLiteral("60"));
    // The leg starts from 101 here, so 60 leaves 41 and the throw passes to the right side.
    EXPECT_EQ(b->labRest1->Caption(), QStringLiteral("41"));
    EXPECT_TRUE(b->arrow2->isVisibleTo(b));
    EXPECT_FALSE(b->arrow1->isVisibleTo(b));
    EXPECT_EQ(b->sets1->Caption(), w->txtVlegs->Caption());
}

// The board opens at the right edge of the screen's work area; widened by
// its averages or its darts column (and narrowed again) it keeps that right
// edge, growing to the left instead of running off the screen.
TEST_F(X01FloatTest, TheBoardKeepsItsRightEdgeOnTheScreenAsItsColumnsShow) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->screen());
    const QRect work = b->screen()->availableGeometry();
    // The sum is one past the last column; QRect::right() would be one less and not match x plus
    // width below.
    const int right = work.x() + work.width();
    EXPECT_EQ(b->x() + b->width(), right);
    // lParam 4 shows or hides the averages, 5 the darts.
    for (const int command : {4, 5, 4, 5, 5, 4}) {
        const int before = b->width();
        ksm::SendMessage(w->handle(), KM_FLOATCOMMAND, 0, command);
        QApplication::processEvents();
        // Without a change of width the check of the right edge would pass even if the command did
        // nothing.
        EXPECT_NE(b->width(), before) << "command " << command;
        EXPECT_EQ(b->x() + b->width(), right) << "command " << command << ", width " << b->width();
    }
}

// The marker of the side to throw stands out on any desktop: drawn over
// black (where no compositor makes the board's background see-through) it
// shows its arrow on a light ground of its own.
TEST_F(X01FloatTest, TheTurnMarkerIsSeenWithoutACompositor) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    visit(w, QStringLiteral("60"));
    ASSERT_TRUE(b->arrow2->isVisibleTo(b));
    QImage desktop(b->size(), QImage::Format_ARGB32);
    desktop.fill(Qt::black);
    // Wherever the board paints nothing the image stays black, so light pixels can only come from
    // the board itself.
    b->render(&desktop);
    const QRect marker(b->arrow2->mapTo(b, QPoint(0, 0)), b->arrow2->size());
    int light = 0, dark = 0;
    for (int y = marker.top(); y <= marker.bottom(); ++y)
        for (int x = marker.left(); x <= marker.right(); ++x) {
            const int grey = qGray(desktop.pixel(x, y));
            // Greys from 60 to 160, such as the smoothed edges of the arrow, count for neither
            // side.
            if (grey > 160) ++light;
            else if (grey < 60) ++dark;
        }
    const int area = marker.width() * marker.height();
    // For a marker of 20 by 20 the area is 400, so more than 100 light and more than 20 dark
    // pixels are needed.
    EXPECT_GT(light, area / 4) << "the marker's ground";
    EXPECT_GT(dark, area / 20) << "the arrow";
}

TEST_F(X01FloatTest, ClosingByKeyboardTellsTheWindowWhichCanOpenItAgain) {
    TfrmMain* w = openMatch(gtLegMatch, 5, 0);
    TfrmFloat* b = showBoard(w);
    ASSERT_TRUE(b);
    QTest::keyClick(b, Qt::Key_Escape);
    QApplication::processEvents();
    // Processing events does not by itself carry out deferred deletions outside a running event
    // loop, so they are sent explicitly before the link is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->Float());
    TfrmFloat* again = showBoard(w);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isVisible());
    drive::Trigger(w->mnuHideFloat);
    EXPECT_FALSE(w->Float());
    EXPECT_FALSE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("float"), true));
}

TEST_F(X01FloatTest, ANewWindowDetachesTheBoardAndClosingItLeavesTheOthers) {
    TfrmMain* first = openMatch(gtLegMatch, 5, 0);
    // A QPointer turns null when its board is destroyed, which lets the test tell a board that is
    // merely detached from one that is gone.
    QPointer<TfrmFloat> detached = showBoard(first);
    ASSERT_TRUE(detached);
    TfrmMain* second = openMatch(gtLegMatch, 5, 0);
    EXPECT_FALSE(first->Float()) << "the second window's creation takes the board away";
    ASSERT_TRUE(detached);
    EXPECT_TRUE(detached->isVisible()) << "it stays on screen";
    // The caption is kept from before the visit, since a detached board should go on showing its
    // last value.
    const QString rest = detached->labRest1->Caption();
    visit(first, QStringLiteral("60"));
    EXPECT_EQ(detached->labRest1->Caption(), rest) << "no longer filled";

    QPointer<TfrmFloat> own = showBoard(second);
    ASSERT_TRUE(own);
    detached->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(detached);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isVisible());
    // Closing the detached board must not clear the link of the window that now has a board of its
    // own.
    EXPECT_EQ(second->Float(), own.data());
}
