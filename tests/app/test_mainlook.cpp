// The main window's painted background and its owner-drawn menus.

#include "MainWindowFixture.h"
#include "app/cmpUmMenu.h"
#include "platform/KsmFontFamilies.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStatusBar>

namespace {

// Clips the rectangle to the image first, since pixelColor() is only valid inside it. A rectangle
// wholly outside gives an empty loop and 0, so a count of 0 can also mean that nothing was looked
// at.
int Count(const QImage& img, const QRect& r, const std::function<bool(const QColor&)>& match) {
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) n += match(img.pixelColor(x, y));
    return n;
}

// The fill is needed: a QImage made from a size alone starts with undefined pixels.
QImage Blank(int w, int h, const QColor& c = Qt::white) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Adds nothing to the fixture. TEST_F takes the suite name from the class, so these tests get a
// name of their own.
class MainLookTest : public MainWindowTest {};

} // namespace

TEST_F(MainLookTest, BackgroundBandsLinesLogoTitleAndLinks) {
    auto w = start();
    // The window starts maximised by default, and a size set in that state would not be the one it
    // shows.
    w->setWindowState(Qt::WindowNoState);
    w->resize(900, 650);
    // Lets the resize reach the MDI area before any geometry is read from it.
    QApplication::processEvents();
    ASSERT_FALSE(w->imgLogo.isNull());
    const QSize client = w->BackgroundClientSize();
    const int ch = client.height();
    // The x where the logo begins, and where the lines must stop: a client 900 wide with a logo
    // 200 wide gives 692, so pixel 691 still has the line's colour and 693 does not.
    const int right = client.width() - w->imgLogo.width() - 8;
    const QImage img = w->mdiArea()->viewport()->grab().toImage();
    // Rows are given as distances from the bottom of the client area, so they hold for any height
    // the window really gets.
    const struct {
        int y;
        QColor colour;
    } rows[] = {{ch - 50, {251, 252, 4}}, {ch - 48, {232, 127, 8}}, {ch - 45, {251, 252, 4}},
                {ch - 43, {64, 64, 64}},  {ch - 40, {232, 127, 8}}, {ch - 38, {251, 252, 4}},
                {ch - 35, {232, 127, 8}}};
    for (const auto& r : rows) {
        // The client height can exceed the grabbed viewport's. With a viewport 40 pixels shorter,
        // the rows at ch - 40, ch - 38 and ch - 35 fall outside the image and are skipped.
        if (r.y >= img.height()) continue;  // under the status bar
        EXPECT_EQ(img.pixelColor(5, r.y), r.colour) << r.y;
        EXPECT_EQ(img.pixelColor(right - 1, r.y), r.colour) << r.y;
        EXPECT_NE(img.pixelColor(right + 1, r.y), r.colour) << r.y;
    }
    EXPECT_EQ(img.pixelColor(5, ch - 44), w->WindowColour);  // between the lines
    // The logo 1:1 above the status bar, 8 pixels from the right.
    const int logoTop = ch - w->imgLogo.height() - w->statusBar()->height() - 15;
    // The same offset of 20 on both sides proves position and scale at once: a shifted or
    // stretched logo would put another of its pixels here.
    EXPECT_EQ(img.pixelColor(right + 20, logoTop + 20), w->imgLogo.pixelColor(20, 20));
    // The links in grey at the top left, the title in dark grey above the bands.
    const auto grey = [](const QColor& c) { return c == QColor(160, 160, 164); };
    // Link n is looked for in the 16 rows from 10 + 16n, so the last one in rows 58 to 73.
    // Smoothed glyph edges blend into the background, so only a minimum of pure grey pixels is
    // asked for.
    for (int link = 0; link < 4; ++link) EXPECT_GT(Count(img, QRect(10, 10 + 16 * link, 90, 16), grey), 5) << link;
    EXPECT_EQ(Count(img, QRect(100, 0, 300, 80), grey), 0);
    const auto dark = [](const QColor& c) { return c == QColor(64, 64, 64); };
    EXPECT_GT(Count(img, QRect(3, ch - 67, 400, 16), dark), 10);
}

// Compares the viewport before and after a scroll at the same coordinates: lines, links and logo
// must be where they were, although the child window's content has moved.
TEST_F(MainLookTest, BackgroundStaysInPlaceWhileTheAreaScrolls) {
    auto w = start();
    w->setWindowState(Qt::WindowNoState);
    w->resize(700, 500);
    QApplication::processEvents();
    auto* child = new QWidget;
    QMdiSubWindow* sub = w->mdiArea()->addSubWindow(child);
    sub->resize(200, 150);
    sub->show();
    QApplication::processEvents();  // the area fits a window into it as it opens
    sub->move(150, 900);            // then dragged far below: the area gets a scroll bar
    QApplication::processEvents();
    QScrollBar* bar = w->mdiArea()->verticalScrollBar();
    // Without a scroll range the setValue() below would do nothing, and the comparison would hold
    // without testing anything.
    ASSERT_GT(bar->maximum(), 0);
    const int ch = w->BackgroundClientSize().height();
    const int right = w->BackgroundClientSize().width() - w->imgLogo.width() - 8;
    const QImage before = w->mdiArea()->viewport()->grab().toImage();
    // A scroll repaints the whole area, not only the strip it uncovers.
    struct PaintLog : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            // The event is only noted; returning true would swallow it and the viewport would not
            // paint.
            return false;
        }
    } log;
    QWidget* viewport = w->mdiArea()->viewport();
    // The filter is in place for the scroll alone. grab() paints the viewport too, so both grabs
    // must stay outside the stretch between installing and removing it.
    viewport->installEventFilter(&log);
    bar->setValue(bar->maximum() / 2);
    // Repaints wait in the event queue; the log stays empty until they are delivered.
    QApplication::processEvents();
    viewport->removeEventFilter(&log);
    EXPECT_TRUE(log.painted.contains(viewport->rect())) << log.painted.boundingRect().height();
    const QImage after = w->mdiArea()->viewport()->grab().toImage();
    EXPECT_EQ(after.pixelColor(5, ch - 48), QColor(232, 127, 8));
    EXPECT_EQ(after.copy(QRect(0, 0, 100, 80)), before.copy(QRect(0, 0, 100, 80)));
    const int logoTop = ch - w->imgLogo.height() - w->statusBar()->height() - 15;
    EXPECT_EQ(after.pixelColor(right + 20, logoTop + 20), w->imgLogo.pixelColor(20, 20));
}

TEST_F(MainLookTest, GradientFillStripesRoundHalfToEven) {
    QImage img = Blank(4, 10);
    QPainter p(&img);
    // With zero stripes the fill returns false and must leave the image untouched.
    EXPECT_FALSE(TUmMenu::MenuGradientFill(p, img.rect(), 0, 0, QColor(10, 10, 10), QColor(0, 0, 0)));
    EXPECT_EQ(Count(img, img.rect(), [](const QColor& c) { return c != Qt::white; }), 0);
    // Four stripes on 10 pixels end at 2.5, 5, 7.5 and 10, which round half to even as 2, 5, 8 and
    // 10; rounding halves up would give 3 for the first. The shades from 0 towards 10 take the
    // same four values, so the last stripe has the full first colour and the pure second colour
    // never appears.
    EXPECT_TRUE(TUmMenu::MenuGradientFill(p, img.rect(), 4, 0, QColor(10, 10, 10), QColor(0, 0, 0)));
    p.end();
    // Stripes 0-2, 2-5, 5-8, 8-10 in 2, 5, 8, 10: the first already one step on.
    const int expected[10] = {2, 2, 5, 5, 5, 8, 8, 8, 10, 10};
    for (int y = 0; y < 10; ++y) EXPECT_EQ(img.pixelColor(1, y).red(), expected[y]) << y;
    // Direction 1: the same stripes side by side.
    QImage wide = Blank(10, 3);
    QPainter q(&wide);
    TUmMenu::MenuGradientFill(q, wide.rect(), 4, 1, QColor(10, 10, 10), QColor(0, 0, 0));
    q.end();
    for (int x = 0; x < 10; ++x) EXPECT_EQ(wide.pixelColor(x, 1).red(), expected[x]) << x;
}

// The windows' Arial text is drawn in the family the system puts in Arial's
// place: the same face, and the same pixels, as a font asked for "Arial".
TEST_F(MainLookTest, TheArialFamilyDrawsWhatArialDraws) {
    for (const auto& [points, bold] : {std::pair{10, false}, std::pair{11, true}, std::pair{7, false}}) {
        SCOPED_TRACE(points);
        QFont asked(QStringLiteral("Arial"), points), ours(ArialFamily(), points);
        asked.setBold(bold);
        ours.setBold(bold);
        // QFontInfo tells the family really used, where QFont::family() would only repeat the one
        // asked for.
        EXPECT_EQ(QFontInfo(ours).family(), QFontInfo(asked).family());
        const auto draw = [](const QFont& f) {
            QImage img = Blank(200, 30);
            QPainter p(&img);
            p.setFont(f);
            p.drawText(img.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("-Add player(s) 180"));
            return img;
        };
        EXPECT_EQ(draw(ours), draw(asked));
    }
}

TEST_F(MainLookTest, MeasuringAnItemWithHintAndShortcut) {
    QFont f(QStringLiteral("Arial"));
    // A size in pixels keeps the measurements independent of the screen's resolution.
    f.setPixelSize(12);
    QFont bold = f;
    bold.setBold(true);
    const QFontMetrics b(bold);
    const QFontMetrics r(f);
    const QString hint = QStringLiteral("All legs in database\r\nsorted from lowest to highest");
    const QSize s = TUmMenu::MeasureMenuItem(f, QStringLiteral("Legs"), QStringLiteral("Ctrl+L"), hint, false, false);
    // The expected box is measured with a bare line feed, while the hint passed in has a carriage
    // return as well: the pair must count as one line break and add no width.
    const QRect hintBox =
        r.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("All legs in database\nsorted from lowest to highest"));
    // Caption and shortcut share one bold line with 8 pixels between them. At 24 and 40 pixels
    // they need 72; beside a hint 150 wide the hint decides, and the item becomes 158 wide.
    const int captionWidth = b.horizontalAdvance(QStringLiteral("Legs")) + b.horizontalAdvance(QStringLiteral("Ctrl+L")) + 8;
    EXPECT_EQ(s.width(), std::max(captionWidth, hintBox.width()) + 8);
    EXPECT_EQ(s.height(), hintBox.height() + b.height() + 8);
    EXPECT_GT(hintBox.height(), r.height());  // two lines
    // A check mark and images widen it; a separator has no caption line.
    EXPECT_EQ(TUmMenu::MeasureMenuItem(f, QStringLiteral("Legs"), QStringLiteral("Ctrl+L"), hint, true, true).width(),
              s.width() + 36);
    // For the caption "-" the hint is the heading's text, so the height is one regular line plus
    // 8, with no bold line added.
    EXPECT_EQ(TUmMenu::MeasureMenuItem(f, QStringLiteral("-"), QString(), QStringLiteral("Stats"), false, false).height(),
              r.height() + 8);
}

TEST_F(MainLookTest, DrawingItemsAndHeadingsInTheMenuColours) {
    TUmMenu style;
    ksm::MenuColours c;
    // Each part has a colour of its own, and the two gradients use separate channels, so one drawn
    // in place of another shows at once.
    c.ItemColor = QColor(250, 250, 250);
    c.GradientStart = QColor(100, 0, 0);
    c.GradientEnd = QColor(200, 0, 0);
    c.LowerGradientStart = QColor(0, 0, 100);
    c.LowerGradientEnd = QColor(0, 0, 200);
    c.SeparatorColor = QColor(0, 200, 0);
    c.LineColor = QColor(1, 2, 3);
    c.FontColor = QColor(9, 9, 9);
    style.SetColours(c);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    // Measured in bold, as the caption is drawn; this height tells which pixels belong to the
    // upper band and which to the lower.
    const int captionHeight = QFontMetrics([&] { QFont b = f; b.setBold(true); return b; }()).height();
    const QRect rect(0, 0, 200, 50);
    TUmMenu::TItem item;
    item.caption = QStringLiteral("Legs");
    item.hint = QStringLiteral("All legs");

    QImage plain = Blank(200, 50);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&plain);
        style.DrawMenuItem(p, rect, f, item, false);
    }
    // x = 150 lies right of the short caption, so the pixel shows the fill and not a letter.
    EXPECT_EQ(plain.pixelColor(150, 5), QColor(250, 250, 250));
    EXPECT_GT(Count(plain, QRect(4, 2, 60, captionHeight), [](const QColor& x) { return x == QColor(9, 9, 9); }), 5);

    item.selected = true;
    QImage selected = Blank(200, 50);
    {
        QPainter p(&selected);
        style.DrawMenuItem(p, rect, f, item, false);
    }
    // The upper band red, the lower blue, framed in the line colour.
    EXPECT_GT(selected.pixelColor(150, 3).red(), 99);
    EXPECT_EQ(selected.pixelColor(150, 3).blue(), 0);
    EXPECT_GT(selected.pixelColor(150, captionHeight + 10).blue(), 99);
    EXPECT_EQ(selected.pixelColor(150, captionHeight + 10).red(), 0);
    EXPECT_EQ(selected.pixelColor(100, 0), QColor(1, 2, 3));

    QImage heading = Blank(200, 30);
    {
        QPainter p(&heading);
        style.DrawSeparatorItem(p, QRect(0, 0, 200, 30), f, QStringLiteral("Stats"), false);
    }
    // In a heading 30 high the separator colour is followed by the line in row 28 and one row of
    // the item colour in row 29. The text is therefore counted in rows 0 to 26 only.
    EXPECT_EQ(heading.pixelColor(150, 5), QColor(0, 200, 0));
    EXPECT_EQ(heading.pixelColor(150, 28), QColor(1, 2, 3));
    EXPECT_EQ(heading.pixelColor(150, 29), QColor(250, 250, 250));
    EXPECT_GT(Count(heading, QRect(4, 0, 60, 27), [](const QColor& x) { return x == QColor(9, 9, 9); }), 5);
}

TEST_F(MainLookTest, TheMainMenusTakeTheLookHintsAndColours) {
    auto w = start();
    QAction* legs = w->MenuItem(QStringLiteral("Legs1"));
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->statusTip(), QStringLiteral("All legs in database\r\nsorted from lowest to highest"));
    // A separator that keeps its text: that text is what is drawn as the heading.
    QAction* heading = w->MenuItem(QStringLiteral("N9"));
    EXPECT_TRUE(heading->isSeparator());
    EXPECT_EQ(heading->text(), QStringLiteral("Stats"));
    QMenu* view = nullptr;
    for (QAction* top : w->menuBar()->actions())
        if (top->objectName() == QLatin1String("View1")) view = top->menu();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->style(), w->MenuStyle());
    // A native menu bar is drawn by the desktop, which would bypass the style.
    EXPECT_FALSE(w->menuBar()->isNativeMenuBar());
    EXPECT_EQ(w->MenuStyle()->Colours().FontColor, w->mnuMain.FontColor);
    // Each item is as high as its caption and hint, each heading as its hint.
    view->ensurePolished();
    // Uses the menu's own font and the shortcut in its native spelling, as the menu does. Only
    // heights are compared, because QMenu gives the items of a column one common width.
    const QSize legsSize = TUmMenu::MeasureMenuItem(view->font(), QStringLiteral("Legs"),
                                                    legs->shortcut().toString(QKeySequence::NativeText),
                                                    legs->statusTip(), false, false);
    EXPECT_EQ(view->actionGeometry(legs).height(), legsSize.height());
    EXPECT_EQ(view->actionGeometry(heading).height(),
              TUmMenu::MeasureMenuItem(view->font(), QStringLiteral("-"), QString(), QStringLiteral("Stats"), false,
                                       false)
                  .height());
}

// Works on a bare menu without the main window: the style is attached by hand, and the shortcut is
// set on the action itself.
TEST_F(MainLookTest, AnItemOwningItsKeyStillShowsItsHint) {
    QMenu menu;
    TUmMenu style;
    QAction* legs = menu.addAction(QStringLiteral("Legs"));
    legs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    legs->setStatusTip(QStringLiteral("All legs in database\r\nsorted from lowest to highest"));
    QAction* plain = menu.addAction(QStringLiteral("Averages"));
    style.Attach(menu);
    // The menu is never shown, so it must be polished by hand before its font and item geometry
    // are read.
    menu.ensurePolished();
    const QString key = legs->shortcut().toString(QKeySequence::NativeText);
    EXPECT_EQ(menu.actionGeometry(legs).height(),
              TUmMenu::MeasureMenuItem(menu.font(), QStringLiteral("Legs"), key, legs->statusTip(), false, false)
                  .height());
    // The item without hint or key must stay lower, which shows that the extra height comes from
    // the hint and is not given to all items.
    EXPECT_GT(menu.actionGeometry(legs).height(), menu.actionGeometry(plain).height());
}
