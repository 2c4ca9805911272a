/*
 * Checks where the scoring window puts its panels and labels, and that what it paints reaches the
 * screen. The tests open a window, give it two players with configure() and compare its widgets
 * with rectangles worked out again from the client size, or change a setting, a caption or the
 * active child window and look at the result. Settings are written before the window opens,
 * because it takes them up then. The expected values repeat the window's own factors and
 * truncation, so a change to that arithmetic has to be made here as well.
 */
#include "X01WindowFixture.h"
#include "support/KsmDrive.h"

#include "app/drtMdiMain.h"
#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "settings/keys/MatchSettings.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

namespace {
// Truncates toward zero, as the layout does: 522 * 0.275 = 143.55 gives 143, where rounding would
// give 144 and miss by a pixel.
int T(double v) { return static_cast<int>(v); }
} // namespace

// For the 800 x 522 client the strip is 143 high, a statistics panel 55 wide and a grid panel 300,
// which leaves 800 - 110 - 600 = 90 for the middle. The 1100 x 700 client gives 192, 75, 412 and
// 126.
TEST_F(X01WindowTest, LayoutFollowsTheClientSize) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    // Starts at 0, so the first pass asks for a positive row height and the second for taller rows
    // than the first had.
    int rowHeight = 0;
    for (const QSize client : {QSize(800, 522), QSize(1100, 700)}) {
        setClientSize(*w, client);
        ASSERT_EQ(w->ClientSize(), client);
        const int cw = client.width(), ch = client.height();
        const int sb = w->stBar->height();
        const int topH = T(ch * 0.275);
        const int statsW = T(cw / 14.481);
        const int gridW = T(cw * 0.375);
        const int gridH = ch - sb - topH;
        SCOPED_TRACE(cw);
        EXPECT_EQ(w->panTop->geometry(), QRect(0, 0, cw, topH));
        EXPECT_EQ(w->stBar->geometry(), QRect(0, ch - sb, cw, sb));
        EXPECT_EQ(w->panDataLeft->geometry(), QRect(0, topH, statsW, gridH));
        EXPECT_EQ(w->panDataRight->geometry(), QRect(cw - statsW, topH, statsW, gridH));
        EXPECT_EQ(w->panScoreL->geometry(), QRect(statsW, topH, gridW, gridH));
        EXPECT_EQ(w->panScoreR->geometry(), QRect(cw - statsW - gridW, topH, gridW, gridH));
        EXPECT_EQ(w->strScore1->geometry(), QRect(6, 6, gridW - 12, gridH - 12));
        // The grids lay out their rows for the new size.
        EXPECT_GT(w->strScore2->verticalHeader()->defaultSectionSize(), rowHeight);
        rowHeight = w->strScore2->verticalHeader()->defaultSectionSize();
        // The middle panel between the grid panels, the arrows in its corners.
        const int midW = cw - 2 * statsW - 2 * gridW;
        EXPECT_EQ(w->panMiddle->geometry(), QRect(statsW + gridW, topH, midW, gridH));
        // The arrow's side is odd and at least 33. Both clients give odd values at once, 800 / 24
        // = 33 and 1100 / 24 = 45; a width of 816 would give 34 and be raised to 35.
        int n = cw / 24;
        if (n % 2 == 0) ++n;
        n = std::max(n, 33);
        EXPECT_EQ(w->Arrow1->geometry(), QRect(2, 2, n, n));
        EXPECT_EQ(w->arrow2->geometry(), QRect(midW - 2 - n, 2, n, n));
        EXPECT_EQ(w->Arrow1->pixmap().size(), QSize(n, n));
        // Entry box under the arrows.
        EXPECT_EQ(w->txtInput->geometry(), QRect((midW - statsW) / 2, 2 + n + 1, statsW, T(ch / 15.29)));
        EXPECT_EQ(w->txtInput->font().pointSize(), T(cw / 39.6));
        // Player labels: half the width each, 3 pixels above the strip's bottom.
        const int ph = T(topH * 0.3333);
        // The two clients cover both sides of the floor of 20: ph = 47 gives 18, so 20 applies,
        // while ph = 63 gives 25, which stands.
        const int phh = std::max(20, T(ph / 2.5));
        EXPECT_EQ(w->labPlayerL->BodyGeometry(), QRect(2, topH - 3 - ph, cw / 2 - 3, ph));
        EXPECT_EQ(w->labPlayerR->BodyGeometry(), QRect(2 + cw / 2 - 3 + 1, topH - 3 - ph, cw / 2 - 3, ph));
        EXPECT_EQ(w->labPlayerL->HeaderHeight(), phh);
        EXPECT_EQ(w->labPlayerL->HeaderFont().pointSize(), std::max(10, T(0.45 * T(ph / 1.4))));
        // Legs labels either side of the middle.
        const int legsW = T(cw / 8.5);
        const int legsH = topH - T(topH / 2.7) - 22;
        const QRect vl = w->txtVlegs->BodyGeometry(), hl = w->txtHlegs->BodyGeometry();
        EXPECT_EQ(vl.size(), QSize(legsW, legsH));
        // QRect::right() is the last pixel inside, so right() + 1 is the outer edge. At a width of
        // 800 the left label ends at 399 and the right one starts at 401.
        EXPECT_EQ(vl.right() + 1, cw / 2 - 1);
        EXPECT_EQ(hl.left(), cw / 2 + 1);
        // Large averages, the right one 4 pixels from the strip's right edge.
        const QRect av = w->VSnitt->BodyGeometry(), hv = w->HSnitt->BodyGeometry();
        EXPECT_EQ(av.width(), T(cw / 5.21));
        EXPECT_EQ(av.height(), T(ch * 0.2554) - ph - phh - w->labPlayerL->LabelSpacing() - av.top() - 4);
        EXPECT_EQ(hv.size(), av.size());
        EXPECT_EQ(hv.right() + 1, cw - 4);
        // Checkout panels at the foot of their grids.
        const QRect g = w->strScore1->geometry();
        // bottom() is the grid's last row, so this top leaves two rows of the grid free below the
        // panel. At a width of 800 the panel is 288 - 22 = 266 wide.
        EXPECT_EQ(w->panShotL->geometry(), QRect(g.left() + 2, g.bottom() - 1 - w->panShotL->height(),
                                                 g.width() - 22, w->panShotL->height()));
        // Statistics labels stacked down each panel.
        const int extent = w->txtVDarts->HeaderExtent();
        // Seven labels share the panel. Header extent, body and 2 pixels add up to gridH / 7, so
        // each label starts one such step below the one before and the seventh is 6 steps down.
        const int lh = gridH / 7 - extent - 2;
        EXPECT_EQ(w->txtVDarts->BodyGeometry(), QRect(2, extent + 3, statsW - 4, lh));
        EXPECT_EQ(w->txtHtons->BodyGeometry(), QRect(2, extent + 3 + lh + extent + 2, statsW - 4, lh));
        EXPECT_EQ(w->txtBshotV->BodyGeometry().top(), extent + 3 + 6 * (lh + extent + 2));
    }
}

// Set play puts the sets labels next to the middle and the legs labels outside them in a smaller
// size. With a client 800 wide and a strip 143 high, the sets label is 94 x 69 and the legs label
// 79 x 55.
TEST_F(X01WindowTest, SetPlayPlacesSetsAndLegsLabels) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 3, msLeft, 1);
    TKsmSetupGame setup;
    setup.SetStartScore(301);
    setup.SetGameType(gtSetMatch);
    setup.SetBestOfSets(5);
    setup.SetBestOfLegs(3);
    setup.SetPlayerType(ptWomen);
    w->ApplyFormat(setup);
    EXPECT_TRUE(w->strScore2->SetActive);
    EXPECT_EQ(w->strScore2->StartPoints, 301);
    EXPECT_EQ(w->strScore1->BestOfSets, 5);
    EXPECT_EQ(w->strScore1->PlayerType, ptWomen);
    w->LayoutWindow();
    const int cw = w->ClientSize().width();
    const int topH = w->panTop->height();
    const int setsW = T(cw / 8.5), setsH = topH - T(topH / 2.7) - 22;
    const QRect vs = w->Vsets->BodyGeometry(), hs = w->Hsets->BodyGeometry();
    EXPECT_TRUE(w->Vsets->isVisible());
    EXPECT_EQ(w->Vsets->Header(), QStringLiteral("SETS"));
    // vs.top() stands in its own expected rectangle, so this line checks the left edge and the
    // size and leaves the top open.
    EXPECT_EQ(vs, QRect(cw / 2 - 2 - setsW, vs.top(), setsW, setsH));
    EXPECT_EQ(hs.left(), cw / 2 + 2);
    const QRect vl = w->txtVlegs->BodyGeometry(), hl = w->txtHlegs->BodyGeometry();
    EXPECT_EQ(vl.size(), QSize(T(setsW * 0.85), T(setsH * 0.8)));
    EXPECT_EQ(vl.right() + 1, vs.left() - 1);
    EXPECT_EQ(hl.left(), hs.right() + 2);
    // County play with the county counters shown: beside the averages, at their top and height.
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->GameType = gtCounty;
    w->txtScoreL->show();
    w->txtScoreR->show();
    // Called after the game type is set and the counters are shown, since the header text and the
    // places checked below belong to that state.
    w->ShowSetsLabels(true, true);
    EXPECT_EQ(w->Hsets->Header(), QStringLiteral("GAMES"));
    const QRect av = w->VSnitt->BodyGeometry(), hv = w->HSnitt->BodyGeometry();
    const QRect sl = w->txtScoreL->BodyGeometry(), sr = w->txtScoreR->BodyGeometry();
    EXPECT_EQ(sl.width(), T(w->txtVlegs->BodyGeometry().width() * 0.8));
    EXPECT_EQ(sl.top(), av.top());
    EXPECT_EQ(sl.height(), av.height());
    EXPECT_EQ(sl.left(), av.right() + 2);
    EXPECT_EQ(sr.right() + 1, hv.left() - 1);
    // Averages hidden: the counters take the averages' places.
    w->ShowAverages(false);
    // av and hv were read before the averages were hidden, so they still hold the places the
    // counters must take, outer edge to outer edge.
    EXPECT_EQ(w->txtScoreL->BodyGeometry().left(), av.left());
    EXPECT_EQ(w->txtScoreR->BodyGeometry().right(), hv.right());
    w->ShowSetsLabels(false, false);
    EXPECT_FALSE(w->Vsets->isVisible());
}

// With the strip at the bottom the order down the window is grid panels from y = 0, then the
// strip, then the status bar. They meet without a gap, as bottom() + 1 of one is the y of the
// next.
TEST_F(X01WindowTest, StripAtTheBottom) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("toppanel"), false);
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    EXPECT_FALSE(w->TopPanelAtTop());
    const int statusTop = w->stBar->y();
    EXPECT_EQ(w->panTop->geometry().bottom() + 1, statusTop);
    EXPECT_EQ(w->panScoreL->y(), 0);
    EXPECT_EQ(w->panScoreR->y(), 0);
    EXPECT_EQ(w->panMiddle->y(), 0);
    EXPECT_EQ(w->panScoreL->geometry().bottom() + 1, w->panTop->y());
    // The menu item puts it back and stores the choice.
    drive::Trigger(w->mnuAlignTop);
    EXPECT_EQ(w->panTop->y(), 0);
    EXPECT_EQ(w->panScoreL->y(), w->panTop->height());
    // In both reads the last argument is the opposite of the expected value, so getting it back
    // unchanged would fail the test.
    EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("toppanel"), false));
    drive::Trigger(w->mnuAlignBottom);
    EXPECT_FALSE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("toppanel"), true));
}

// The case without a stored value has to come first, because a value written by one case stays for
// the next. 7 lies outside the modes 0 to 2 and falls back to 0.
TEST_F(X01WindowTest, StatisticsPanelModes) {
    struct Case {
        int stored;  // -99: not stored
        int mode;
    } cases[] = {{-99, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 0}};
    for (const Case& c : cases) {
        if (c.stored != -99) WriteRegInt(QStringLiteral("Align"), QStringLiteral("StatsPanels"), c.stored);
        TfrmMain* w = open();
        configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(w->StatsPanelsMode(), c.mode);
        const int cw = w->ClientSize().width();
        const int gw = w->panScoreL->width(), sw = w->panDataLeft->width();
        const int topH = w->panTop->height();
        switch (c.mode) {
        case 0:
            EXPECT_EQ(w->panScoreL->x(), sw);
            EXPECT_EQ(w->panScoreR->x(), cw - sw - gw);
            EXPECT_TRUE(w->panDataLeft->isVisible());
            break;
        case 1:
            // Mode 1 turns the order round: the grid panels go to the outer edges and the
            // statistics panels stand inside them.
            EXPECT_EQ(w->panScoreL->x(), 0);
            EXPECT_EQ(w->panScoreR->x(), cw - gw - 1);
            EXPECT_EQ(w->panDataLeft->geometry(), QRect(gw + 1, topH + 1, sw, w->stBar->y() - topH));
            EXPECT_EQ(w->panDataRight->x(), cw - gw - 1 - sw);
            EXPECT_TRUE(w->panDataRight->isVisible());
            // The middle panel lies between the statistics panels.
            EXPECT_EQ(w->panMiddle->x(), gw + 1 + sw);
            break;
        case 2:
            // Mode 2 hides the statistics panels and leaves the grid panels at the outer edges,
            // where mode 1 has them too.
            EXPECT_FALSE(w->panDataLeft->isVisible());
            EXPECT_FALSE(w->panDataRight->isVisible());
            EXPECT_EQ(w->panScoreL->x(), 0);
            EXPECT_EQ(w->panScoreR->x(), cw - gw - 1);
            break;
        }
        // Deleted here so that the next case opens a new window, which takes up the newly written
        // value.
        delete w;
    }
}

TEST_F(X01WindowTest, StatisticsPanelsStayPaintedThroughResizes) {
    // What the screen holds (the work area's backing store) must be what the
    // window paints afresh: no stale pixels where the panels stand.
    QMdiArea area;
    area.resize(1300, 900);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    TfrmMain* w = open(&area);
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    const QSize design = w->ClientSize();
    // The design size comes first and last, so the panels are also compared after the window has
    // been resized and brought back.
    for (const QSize client : {design, QSize(1000, 640), QSize(860, 560), design}) {
        setClientSize(*w, client);
        // Gives the event loop time to deliver the paints; the screen grab below could otherwise
        // catch the state before the resize.
        QTest::qWait(20);
        const QImage onScreen = area.screen()->grabWindow(area.winId()).toImage();
        // grab() has the widgets paint themselves again. Images of different pixel formats compare
        // as unequal, so the fresh one is first brought to the format of the screen image.
        const QImage fresh = area.grab().toImage().convertToFormat(onScreen.format());
        ASSERT_FALSE(onScreen.isNull());
        for (QWidget* p : {static_cast<QWidget*>(w->panDataLeft), static_cast<QWidget*>(w->panDataRight)}) {
            ASSERT_TRUE(p->isVisible() && !p->isHidden()) << p->objectName().toStdString();
            const QRect r(p->mapTo(&area, QPoint(0, 0)), p->size());
            EXPECT_TRUE(onScreen.copy(r) == fresh.copy(r))
                << p->objectName().toStdString() << " at " << client.width() << "x" << client.height();
        }
    }
}

// A maximised scoring window left for another child window and taken up
// again: its statistics panels are painted again, not left showing what
// the work area held before (the work area holds its painting back while
// it switches a maximised child, and the panels were laid out meanwhile).
TEST_F(X01WindowTest, StatisticsPanelsArePaintedAfterSwitchingWindows) {
    auto mainWindow = std::make_unique<TfrmMDImain>(QStringList{});
    mainWindow->resize(1066, 666);
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    ASSERT_FALSE(mainWindow->startFailed());
    // Scoring windows open maximised (the preference).
    ksm::setting::ShowMaximizedScoreSheet.write(true);
    TfrmMain* w = open(mainWindow->mdiArea());
    configure(*w, QStringLiteral("Ann Archer"), QStringLiteral("Bob Baker"), 1, 2, 5, msLeft, 1);
    ASSERT_TRUE(w->isMaximized());
    drive::Trigger(mainWindow->MenuItem(QStringLiteral("mnuAve")));
    QApplication::processEvents();
    // The scoring window must really have lost its place to the other child, or the menu click
    // below would switch nothing and the test would prove nothing.
    ASSERT_NE(mainWindow->mdiArea()->activeSubWindow(), w);
    drive::OpenMenu(mainWindow->mnuMdiWindows,
                    [&](QMenu* menu) { drive::ClickMenuItem(menu, QStringLiteral("1 Ann Archer v Bob Baker")); });
    QApplication::processEvents();
    ASSERT_EQ(mainWindow->mdiArea()->activeSubWindow(), w);
    QTest::qWait(20);
    QMdiArea* area = mainWindow->mdiArea();
    const QImage onScreen = mainWindow->screen()->grabWindow(mainWindow->winId()).toImage();
    const QImage fresh = mainWindow->grab().toImage().convertToFormat(onScreen.format());
    for (TBgPanel* p : {w->panDataLeft, w->panDataRight}) {
        // A widget whose updates stay switched off does not repaint, so matching pixels now would
        // not help at the next change of score.
        EXPECT_TRUE(p->updatesEnabled()) << p->objectName().toStdString();
        const QRect r(p->mapTo(mainWindow.get(), QPoint(0, 0)), p->size());
        // A panel reaching past the viewport would be compared with pixels that are not its own,
        // so it must lie wholly inside.
        ASSERT_TRUE(area->viewport()->rect().contains(QRect(p->mapTo(area->viewport(), QPoint(0, 0)), p->size())));
        EXPECT_TRUE(onScreen.copy(r) == fresh.copy(r)) << p->objectName().toStdString();
    }
}

// The labels of a pair share their look: what a wide caption forces on one side is applied to the
// other, so several checks set one side and read its partner.
TEST_F(X01WindowTest, LabelsFitTheirCaptions) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    // 100 tons: both tons labels shrink to 0.7 of their font.
    w->strScore1->Tons = 99;
    w->strScore1->UpdateLabels();
    EXPECT_EQ(w->txtVTons->FontScale(), 1.0);
    w->strScore1->Tons = 100;
    w->strScore1->UpdateLabels();
    EXPECT_EQ(w->txtVTons->Caption(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(w->txtVTons->FontScale(), 0.7);
    EXPECT_DOUBLE_EQ(w->txtHtons->FontScale(), 0.7);
    // 100 legs: 0.63 for both legs labels.
    w->txtHlegs->SetCaption(QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(w->txtVlegs->FontScale(), 0.63);
    EXPECT_DOUBLE_EQ(w->txtHlegs->FontScale(), 0.63);
    // A legs caption too wide widens both, the left one keeping its right edge.
    const QRect before = w->txtVlegs->BodyGeometry();
    w->txtVlegs->SetCaption(QStringLiteral("12345678901234567890"));
    const QRect after = w->txtVlegs->BodyGeometry();
    EXPECT_GT(after.width(), before.width());
    EXPECT_EQ(after.right(), before.right());
    EXPECT_EQ(w->txtHlegs->BodyGeometry().width(), after.width());
    // An average too wide for its label widens both; the right one keeps 4 pixels to the edge.
    w->HSnitt->SetCaption(QStringLiteral("123456789012345678901234567890.00"));
    EXPECT_EQ(w->VSnitt->BodyGeometry().width(), w->HSnitt->BodyGeometry().width());
    EXPECT_GT(w->VSnitt->BodyGeometry().width(), T(w->ClientSize().width() / 5.21));
    EXPECT_EQ(w->HSnitt->BodyGeometry().right() + 1, w->panTop->width() - 4);
    // A long name shrinks to fit and the other name follows a smaller font.
    const int full = w->labPlayerR->font().pointSize();
    w->strScore1->SetPlayerName(QStringLiteral("Bartholomew Maximilian Fitzgerald-Montgomery"));
    EXPECT_EQ(w->labPlayerL->Caption(), QStringLiteral("BARTHOLOMEW MAXIMILIAN FITZGERALD-MONTGOMERY"));
    EXPECT_LT(w->labPlayerL->font().pointSize(), full);
    EXPECT_EQ(w->labPlayerR->font().pointSize(), w->labPlayerL->font().pointSize());
}

// In the main window at its first size the window opens at its own default
// size; every statistics header ("Best shot" the longest) is read whole on
// both panels, and a wide window keeps the headers' full size.
TEST_F(X01WindowTest, StatisticsHeadersAreWholeAtTheDefaultSize) {
    auto mainWindow = std::make_unique<TfrmMDImain>(QStringList{});
    mainWindow->resize(1066, 666);
    mainWindow->show();
    QApplication::processEvents();
    ASSERT_FALSE(mainWindow->startFailed());
    TfrmMain* w = open(mainWindow->mdiArea());
    configure(*w, QStringLiteral("Chloé Marie-Thérèse Dubois"), QStringLiteral("Yuri Vasnetsov & Sons"), 1, 2, 5,
              msLeft, 1);
    // Measures each header in the label's own header font against the label's width. Labels with
    // an empty header are skipped, as they have nothing to cut off.
    const auto headersWhole = [&](const char* when) {
        for (TBgPanel* panel : {w->panDataLeft, w->panDataRight})
            for (THLabel* l : panel->findChildren<THLabel*>()) {
                if (l->Header().isEmpty()) continue;
                EXPECT_LE(QFontMetrics(l->HeaderFont()).horizontalAdvance(l->Header()), l->width())
                    << when << ": " << l->Header().toStdString() << " in " << panel->objectName().toStdString();
            }
    };
    // If this header were empty the loop would skip it, and if it were renamed the hardest case
    // might be gone, so its text is fixed first.
    ASSERT_EQ(w->txtBshotV->Header(), QStringLiteral("Best shot"));
    headersWhole("default size");
    setClientSize(*w, QSize(1600, 900));
    headersWhole("wide");
    // The same window was laid out at its default size just before, so any shrinking of the header
    // font done there must be undone here.
    EXPECT_EQ(w->txtBshotH->HeaderFont().pixelSize(), TfrmMain::kLabelHeaderPixels);
}

// Two matches in one work area must keep their state apart: a plays legs with the left side to
// throw, b plays sets with the right side to throw, and the labels, arrows and layout of both are
// read.
TEST_F(X01WindowTest, TwoWindowsSideBySideInTheMainWindow) {
    auto mainWindow = std::make_unique<TfrmMDImain>(QStringList{});
    mainWindow->show();
    QApplication::processEvents();
    ASSERT_FALSE(mainWindow->startFailed());
    TfrmMain* a = open(mainWindow->mdiArea());
    TfrmMain* b = open(mainWindow->mdiArea());
    configure(*a, QStringLiteral("Anna Berg"), QStringLiteral("Carl Dahl"), 1, 2, 5, msLeft, 1);
    configure(*b, QStringLiteral("Eva Falk"), QStringLiteral("Gus Holm"), 3, 4, 7, msRight, 2);
    // The second plays sets.
    TKsmSetupGame sets;
    sets.SetStartScore(501);
    sets.SetGameType(gtSetMatch);
    sets.SetBestOfSets(5);
    sets.SetBestOfLegs(5);
    b->ApplyFormat(sets);
    // The text is built from the grid, so ApplyFormat() has to run first: it replaces the best of
    // 7 legs from configure() with 5 sets of 5 legs.
    b->ShowMatchFormat(MatchFormatText(*b->strScore1));
    mainWindow->mdiArea()->tileSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(mainWindow->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(ksm::WindowRegistry::childrenByTag(mainWindow->handle(), KM_TAG_X01).size(), 2);
    EXPECT_EQ(a->labBestOf->text(), QStringLiteral("Best of 5 legs."));
    EXPECT_EQ(b->labBestOf->text(), QStringLiteral("Best of 5 sets, 5 legs."));
    EXPECT_TRUE(b->Vsets->isVisible());
    EXPECT_FALSE(a->Vsets->isVisible());
    EXPECT_EQ(a->ArrowTag(msLeft), 1);
    EXPECT_EQ(b->ArrowTag(msRight), 1);
    EXPECT_TRUE(b->labPlayerR->Marker());
    for (TfrmMain* w : {a, b}) {
        // Each laid out for its own client.
        EXPECT_EQ(w->panTop->width(), w->ClientSize().width());
        EXPECT_EQ(w->stBar->geometry().bottom() + 1, w->ClientSize().height());
        const QImage shot = w->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // grab() returns device pixels while size() counts logical ones: at a ratio of 2, a window
        // 800 wide gives an image 1600 wide.
        EXPECT_EQ(shot.size(), w->size() * shot.devicePixelRatio());
        // Pictures are saved only when this variable is set. The handle in the name keeps the two
        // windows' files apart.
        const QByteArray dir = qgetenv("KSM_GRAB_DIR");
        if (!dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/x01_%1.png").arg(w->handle()));
    }
    if (!qgetenv("KSM_GRAB_DIR").isEmpty())
        mainWindow->grab().save(QString::fromLocal8Bit(qgetenv("KSM_GRAB_DIR")) + QStringLiteral("/main.png"));
    // Closing the windows: the flag stays while one is open.
    QPointer<TfrmMain> pa(a), pb(b);
    closeAndFree(a);
    EXPECT_TRUE(pa.isNull());
    EXPECT_TRUE(GetRecoveryFlag());
    closeAndFree(b);
    EXPECT_TRUE(pb.isNull());
    EXPECT_FALSE(GetRecoveryFlag());
}
