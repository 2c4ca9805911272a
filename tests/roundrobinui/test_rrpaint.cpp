// The gradient of header and diagonal cells.
#include "tournament/roundrobin/ui/RoundRobinPaint.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(RRPaint, GradientBandsStepWithHalvesToEven) {
    QImage img(4, 64, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        rrpaint::DrawGradient(p, QColor(255, 255, 255), QColor(192, 192, 192), false, img.rect(), 32);
    }
    // 32 bands of 2 (+1 overlapping) pixels: band n starts at 2n.
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(img.pixel(0, 2)), QColor(253, 253, 253));  // 255 + round(-63/32) = 255 - 2
    EXPECT_EQ(QColor(img.pixel(0, 32)), QColor(223, 223, 223));  // 255 + round(-31.5): -32, half to even
    EXPECT_EQ(QColor(img.pixel(0, 63)), QColor(194, 194, 194));
    QImage flat(3, 3, QImage::Format_RGB32);
    {
        QPainter p(&flat);
        rrpaint::DrawGradient(p, Qt::red, QColor(), true, flat.rect(), 0);
    }
    EXPECT_EQ(QColor(flat.pixel(2, 2)), QColor(Qt::red));
}
