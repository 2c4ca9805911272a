// Scroll bars drawn in bands look as the style draws them whole: no seam
// where one band meets the next, in either direction, at either end of
// their range and with the slider across a band's edge. Only a pixel or
// two of an antialiased corner may be shaded a little otherwise.

#include "ControlsTestUtil.h"
#include "controls/KsmBandedScrollBar.h"

#include <QImage>
#include <QScrollBar>
#include <QTableView>


namespace {

QImage Picture(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

class BandedScrollBarTest : public KsmTestBase {};

TEST_F(BandedScrollBarTest, ABandedBarLooksAsTheStyleDrawsItWhole) {
    QTableView banded, plain;
    ksm::DrawScrollBarsInBands(&banded);
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        int value;
    } const cases[] = {
        {Qt::Vertical, {17, 301}, 0},   {Qt::Vertical, {17, 301}, 47},   {Qt::Vertical, {17, 301}, 100},
        {Qt::Horizontal, {333, 17}, 0}, {Qt::Horizontal, {333, 17}, 61}, {Qt::Horizontal, {333, 17}, 100},
        {Qt::Vertical, {17, 20}, 50},   {Qt::Horizontal, {31, 17}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orientation == Qt::Vertical ? "vertical " : "horizontal ")
                                        << c.size.width() << "x" << c.size.height() << " at " << c.value);
        const bool vertical = c.orientation == Qt::Vertical;
        QScrollBar* a = vertical ? banded.verticalScrollBar() : banded.horizontalScrollBar();
        QScrollBar* b = vertical ? plain.verticalScrollBar() : plain.horizontalScrollBar();
        for (QScrollBar* bar : {a, b}) {
            bar->setRange(0, 100);
            bar->setPageStep(20);
            bar->setValue(c.value);
            bar->resize(c.size);
        }
        ASSERT_NE(a->style(), b->style());
        const QImage pa = Picture(*a), pb = Picture(*b);
        ASSERT_EQ(pa.size(), pb.size());
        // A seam would differ along the bar's whole width.
        const PictureDifference d = ComparePictures(pa, pb);
        EXPECT_LE(d.pixels, 4);
        EXPECT_LE(d.most, 32);
    }
}
