// The marquee and its timer: ticking, scrolling in both directions, the text
// and edge pictures, painting and tear-down.

#include "ControlsTestUtil.h"
#include "controls/cmpScrolltext.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>

namespace {

// A marquee of fixed size and colours, so that the tests can name exact pixels: 200 wide makes
// column 199 the last one, and the edge fades from black to white unless a test changes the font
// colour.
class ScrolltextTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        s.resize(200, 30);
        s.SetColor(QColor(0, 0, 0));
        s.SetFontColor(QColor(255, 255, 255));
    }
    TKsmScrolltext s;
};

} // namespace

TEST_F(ScrolltextTest, TicksOnlyWhileActiveAndAtItsInterval) {
    EXPECT_EQ(s.Interval(), 50);
    EXPECT_FALSE(s.Active());
    EXPECT_FALSE(s.Timer()->Ticking());
    s.SetInterval(20);
    // An interval alone starts nothing; the ticks also need SetActive(true).
    EXPECT_FALSE(s.Timer()->Ticking());
    s.SetActive(true);
    EXPECT_TRUE(s.Timer()->Ticking());
    EXPECT_EQ(s.Timer()->Interval(), 20u);
    const int x = s.TextX();
    // The text position is the proof that real ticks arrive: qWaitFor runs the event loop until it
    // changes, for 5 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.TextX() != x; }, 5000));
    s.SetActive(false);
    EXPECT_FALSE(s.Timer()->Ticking());
    // Interval 0 stops the ticks even while active.
    s.SetInterval(0);
    s.SetActive(true);
    EXPECT_FALSE(s.Timer()->Ticking());
    // A negative interval is stored as 0. The marquee is still active here, so the positive
    // interval set next starts the ticks again without another SetActive call.
    s.SetInterval(-5);
    EXPECT_EQ(s.Interval(), 0);
    s.SetInterval(30);
    EXPECT_TRUE(s.Timer()->Ticking());
    // Both timer types tick.
    s.SetThreaded(false);
    EXPECT_FALSE(s.Threaded());
    EXPECT_TRUE(s.Timer()->Ticking());
}

TEST_F(ScrolltextTest, TimerWithoutReceiverOrDisabledMakesNoTicks) {
    TKsmTimer t;
    EXPECT_EQ(t.Interval(), 1000u);
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.Ticking());  // nothing listens
    int ticks = 0;
    QObject receiver;
    // Connecting a receiver is all that changes between the two Ticking checks: the timer is
    // enabled from the start but ticks only once something listens to OnTimer.
    QObject::connect(&t, &TKsmTimer::OnTimer, &receiver, [&] { ++ticks; });
    EXPECT_TRUE(t.Ticking());
    t.SetInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 5000));
    t.SetEnabled(false);
    EXPECT_FALSE(t.Ticking());
}

TEST_F(ScrolltextTest, ScrollsAndWrapsInBothDirections) {
    s.SetCaption(QStringLiteral("@ 1st leg John Smith"));
    // The picture is wider than the marquee, so this is negative: the position at which the
    // picture's right end meets the marquee's right edge. TextX moves between it and 0.
    const int end = s.width() - s.TextPicture().width();
    ASSERT_LT(end, 0);
    s.SetPixelStep(7);
    s.SetScrollDirection(sdRightToLeft);
    EXPECT_EQ(s.TextX(), 0);
    s.Tick();
    EXPECT_EQ(s.TextX(), -7);
    int ticks = 1;
    // The limit of 10000 ends the loop with a failed count if the text does not come back to 0.
    while (s.TextX() != 0 && ticks < 10000) {
        s.Tick();
        ++ticks;
    }
    // This is -end / 7 rounded up. With an end of -500 it gives 506 / 7 = 72: after 71 ticks the
    // text is at -497, and the 72nd would pass the end, so it goes back to 0. Landing exactly on
    // the end wraps as well.
    EXPECT_EQ(ticks, (-end + 6) / 7);  // back to the start once past the end

    s.SetScrollDirection(sdLeftToRight);
    // Changing the direction also moves the text to that direction's starting point, here the far
    // end.
    EXPECT_EQ(s.TextX(), end);
    s.Tick();
    EXPECT_EQ(s.TextX(), end + 7);
    while (s.TextX() < 0 - 7) s.Tick();
    // The loop above stops at the first position of -7 or more, from which a step of 7 reaches 0
    // or passes it. That step wraps to the end, so 0 is not shown in this direction.
    s.Tick();
    EXPECT_EQ(s.TextX(), end);

    // A disabled marquee stands still.
    s.setEnabled(false);
    s.Tick();
    EXPECT_EQ(s.TextX(), end);
}

TEST_F(ScrolltextTest, EmptyCaptionGivesAPlainPictureTwoWidthsWide) {
    s.SetCaption(QString());
    const QImage& t = s.TextPicture();
    EXPECT_EQ(t.width(), 2 * s.width());
    EXPECT_EQ(t.height(), s.height());
    for (int x = 0; x < t.width(); x += 7)
        for (int y = 0; y < t.height(); y += 5) ASSERT_EQ(t.pixelColor(x, y), QColor(0, 0, 0));
    s.SetCaption(QStringLiteral("WWW"));
    // The 400 is two marquee widths, one blank stretch before the text and one after it, so the
    // text can scroll fully in and fully out.
    EXPECT_EQ(s.TextPicture().width(), QFontMetrics(s.font()).horizontalAdvance(QStringLiteral("WWW")) + 400);
}

TEST_F(ScrolltextTest, EdgeLinesFadeFromTheBackground) {
    // MulDiv rounding: 7 x 255 / 14 = 127.5 gives 128.
    EXPECT_EQ(TKsmScrolltext::EdgeColour(Qt::black, Qt::white, 7, 15), QColor(128, 128, 128));
    // The change of 127.5 is rounded to 128 and then taken from 255, which gives 127. Rounding the
    // finished colour instead would give 128.
    EXPECT_EQ(TKsmScrolltext::EdgeColour(Qt::white, Qt::black, 7, 15), QColor(127, 127, 127));
    EXPECT_EQ(TKsmScrolltext::EdgeColour(Qt::black, Qt::white, 14, 15), QColor(255, 255, 255));
    // An edge one pixel wide would divide by width - 1 = 0; it gives the starting colour instead.
    EXPECT_EQ(TKsmScrolltext::EdgeColour(QColor(10, 20, 30), Qt::white, 0, 1), QColor(10, 20, 30));

    const QColor black(0, 0, 0), white(255, 255, 255);
    // The right edge mirrors the left: column 192 is 199 - 7, so it has the same half-way grey as
    // column 7. Column 15 is the first one past a 15 pixel edge and has the full font colour.
    struct Case {
        int edgeWidth;
        TEdgeStyle style;
        int column;
        QColor expected;
    } cases[] = {
        {15, esBoth, 0, black},         {15, esBoth, 7, QColor(128, 128, 128)}, {15, esBoth, 15, white},
        {15, esBoth, 199, black},       {15, esBoth, 192, QColor(128, 128, 128)}, {15, esLeft, 199, white},
        {15, esRight, 0, white},        {15, esRight, 199, black},              {0, esBoth, 0, white},
        {0, esBoth, 199, white},        {1, esBoth, 0, black},                  {1, esBoth, 1, white},
        {1, esBoth, 199, black},        {1, esBoth, 198, white},
    };
    for (const Case& c : cases) {
        s.SetEdgeWidth(c.edgeWidth);
        s.SetEdgeStyle(c.style);
        EXPECT_EQ(s.EdgePicture().pixelColor(c.column, 10), c.expected)
            << "edge " << c.edgeWidth << " style " << c.style << " column " << c.column;
    }
}

TEST_F(ScrolltextTest, LettersShowTheEdgePictureEvenInGreen) {
    const QColor green(0, 255, 0);
    s.SetFontColor(green);
    QFont f = s.font();
    f.setPixelSize(24);
    s.setFont(f);
    s.SetCaption(QStringLiteral("HHHHHHHHHH"));
    // One step of a whole width from the start: the letters begin at the left edge.
    s.SetScrollDirection(sdRightToLeft);
    // The blank stretch before the text is one marquee width, so a single step of 200 puts the
    // first letter at column 0, where the edge is faded.
    s.SetPixelStep(s.width());
    s.Tick();
    ASSERT_EQ(s.TextX(), -s.width());
    // A QImage made from a size and format starts with undefined pixels, so render must paint each
    // pixel that is read below.
    QImage img(s.size(), QImage::Format_ARGB32);
    s.render(&img);
    int full = 0, faded = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 20; x < 120; ++x) full += img.pixelColor(x, y) == green;
        const QColor c = img.pixelColor(2, y);
        // Above 0 leaves out the background and below 60 leaves out the full font colour, so only
        // pixels of a letter in the fade are counted.
        faded += c.green() > 0 && c.green() < 60;
    }
    EXPECT_GT(full, 20);   // the font colour in the middle
    EXPECT_GT(faded, 0);   // dark green where the letters reach the faded end
    EXPECT_EQ(img.pixelColor(150, 1), QColor(0, 0, 0));  // background between
}

TEST_F(ScrolltextTest, DestroyingAnActiveMarqueeStopsItsTimerAtOnce) {
    auto* form = new QWidget;
    auto* m = new TKsmScrolltext(form);
    m->SetInterval(1);
    m->SetActive(true);
    // QPointer turns null when its object is destroyed. It is checked before events are processed
    // again, so the timer must go together with the marquee and not by a delayed delete.
    QPointer<TKsmTimer> timer = m->Timer();
    ASSERT_TRUE(timer->Ticking());
    form->show();
    QApplication::processEvents();
    delete form;
    EXPECT_TRUE(timer.isNull());
    QApplication::processEvents();  // no tick reaches the freed marquee
}
