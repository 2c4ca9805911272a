// What the walk's geometry cannot see: texts and pictures that are there
// but do not stand out from the colour behind them.

#include "match/ui/ScGrid.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The mean lightness of the picture's drawn pixels.
int InkLightness(const QImage& picture) {
    long sum = 0, count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() < 200) continue;
            sum += c.lightness();
            ++count;
        }
    return count ? static_cast<int>(sum / count) : -1;
}

} // namespace

// The darts question takes the scoring window's colours: its pictures and
// its title are drawn in an ink that stands out from any of them.
TEST(DartsQuestionLegibility, PicturesAndTitleStandOutFromTheBackground) {
    const struct {
        const char* what;
        QColor background;
    } cases[] = {
        {"black", Qt::black},
        {"the scoring window's middle panel", QColor(40, 40, 40)},
        {"navy", QColor(0, 0, 128)},
        {"white", Qt::white},
        {"light grey", QColor(240, 240, 240)},
        {"the wizard's grey", QColor(0xB4, 0xBA, 0xC5)},
    };
    constexpr int kContrast = 100;  // of 255 in lightness
    for (const auto& c : cases) {
        TfrmNumDarts dialog;
        dialog.SetBackground(c.background);
        const int back = c.background.lightness();
        for (int darts = 1; darts <= 3; ++darts) {
            const QImage picture = dialog.Picture(darts)->icon().pixmap(32, 32).toImage();
            const int ink = InkLightness(picture);
            ASSERT_GE(ink, 0) << c.what;
            EXPECT_GE(std::abs(ink - back), kContrast) << c.what << ", " << darts << " darts: ink " << ink;
        }
        const auto* title = dialog.findChild<QLabel*>();
        ASSERT_TRUE(title);
        EXPECT_GE(std::abs(title->palette().color(QPalette::WindowText).lightness() - back), kContrast)
            << c.what << ": the title";
    }
}
