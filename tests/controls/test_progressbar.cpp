// The progress bar that keeps the style's picture of an empty bar looks as
// the style draws it, in every size and colour it is shown in one after
// the other; a bar with progress the style draws as it comes.

#include "ControlsTestUtil.h"
#include "controls/KsmProgressBar.h"

#include <QStyle>
#include <QStyleFactory>
#include <memory>

namespace {

struct BarCase {
    const char* name;
    QSize size;
    int maximum;
    int value;      // -1: reset
    QColor ground;  // invalid: the window's own colour
};

// The bar in a window of its own (the window's ground set when given).
template <class Bar>
QImage RenderBar(const BarCase& c, QStyle* style) {
    QWidget window;
    SetStyleAndGround(window, style, c.ground);
    auto* bar = new Bar(&window);
    bar->setStyle(style);
    bar->setTextVisible(false);
    bar->setRange(0, c.maximum);
    if (c.value >= 0) bar->setValue(c.value);
    bar->setGeometry(4, 4, c.size.width(), c.size.height());
    return window.grab(QRect(0, 0, c.size.width() + 8, c.size.height() + 8))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ProgressBarTest : public FusionStyleTest {};

TEST_F(ProgressBarTest, TheBarLooksAsTheStyleDrawsItInEverySizeAndColour) {
    ASSERT_TRUE(fusion);
    // Twice over: the second round is drawn from what the first one kept.
    const BarCase cases[] = {
        {"reset", {291, 23}, 100, -1, {}},
        {"at its start", {291, 23}, 40, 0, {}},
        {"wider", {400, 23}, 100, -1, {}},
        {"taller", {291, 40}, 100, -1, {}},
        {"on a dark window", {291, 23}, 100, -1, QColor(40, 60, 90)},
        {"with progress", {291, 23}, 40, 25, {}},
        {"full", {291, 23}, 40, 40, {}},
    };
    for (int round = 0; round < 2; ++round)
        for (const BarCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? " again" : ""));
            const QImage styled = RenderBar<QProgressBar>(c, fusion.get());
            const QImage kept = RenderBar<KsmProgressBar>(c, fusion.get());
            ASSERT_EQ(styled.size(), kept.size());
            EXPECT_EQ(PixelsApart(styled, kept, 1), 0);
            // and the bar is drawn at all: the ground alone is far off
            QImage bare(styled.size(), QImage::Format_RGB32);
            bare.fill(styled.pixel(1, 1));
            EXPECT_GT(PixelsApart(styled, bare, 1), c.size.width());
        }
}
