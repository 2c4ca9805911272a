// The program's style: the arrow of a menu bar too narrow for its menus is
// read when first drawn, and drawn as the style draws it; the frame of a tab
// widget's pages is drawn as the style draws it, on this thread alone.

#include "ControlsTestUtil.h"
#include "controls/KsmLateIconStyle.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

class LateIconStyleTest : public KsmTestBase {
protected:
    void TearDown() override {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
        KsmTestBase::TearDown();
    }

    // A bar made while `style` is the program's style, `width` wide.
    static QImage Bar(QStyle* style, int width, bool* arrowShown) {
        QApplication::setStyle(style);  // the application owns it
        QMenuBar bar;
        for (const char* m : {"&File", "&Edit", "&Tools", "&Downloads", "&View", "&Settings", "&Info"})
            bar.addMenu(QLatin1String(m))->addAction(QStringLiteral("x"));
        bar.resize(width, bar.sizeHint().height());
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
        const auto* arrow = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        *arrowShown = arrow && arrow->isVisible();
        return bar.grab().toImage();
    }
};

TEST_F(LateIconStyleTest, AMenuBarLooksAsItsStyleDrawsIt) {
    for (const int width : {140, 700}) {
        SCOPED_TRACE(width);
        bool plainArrow = false, lateArrow = false;
        const QImage plain = Bar(QStyleFactory::create(QStringLiteral("fusion")), width, &plainArrow);
        const QImage late = Bar(new KsmLateIconStyle(QStyleFactory::create(QStringLiteral("fusion"))), width, &lateArrow);
        EXPECT_EQ(lateArrow, width < 300);
        EXPECT_EQ(plainArrow, lateArrow);
        EXPECT_EQ(late, plain);
    }
}

namespace {

// This thread's waits so far (its voluntary context switches): a wait on
// another thread's work is one.
long WaitsSoFar() {
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLong();
    return -1;
}

// `w` shown, and its picture as it paints itself with the waits that cost.
QImage Painted(QWidget& w, long* waits) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    const long before = WaitsSoFar();
    const QImage picture = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    *waits = WaitsSoFar() - before;
    return picture;
}

// A tab widget of `size` as it paints itself in `style` (its tab bar and
// page in the application's), and the waits its painting cost.
QImage TabWidget(QStyle* style, QSize size, long* waits) {
    QTabWidget tabs;
    tabs.setStyle(style);
    tabs.addTab(new QWidget, QStringLiteral("Singles"));
    tabs.addTab(new QWidget, QStringLiteral("Pairs"));
    tabs.resize(size);
    return Painted(tabs, waits);
}

} // namespace

// The frame is as tall as the window: the raster engine handed its edges to
// its thread pool in pieces and waited for each, and on a busy machine every
// wait lasted until a processor was free. The program's style paints the
// same pixels without a wait.
TEST_F(LateIconStyleTest, ATabWidgetLooksAsItsStyleDrawsItAndPaintsWithoutWaitingOnOtherThreads) {
    ASSERT_GE(WaitsSoFar(), 0) << "the system tells no thread's waits";
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    KsmLateIconStyle late(QStyleFactory::create(QStringLiteral("fusion")));
    for (const QSize size : {QSize(300, 60), QSize(640, 480), QSize(900, 1000)}) {
        SCOPED_TRACE(size.height());
        long plainWaits = 0, lateWaits = 0;
        const QImage own = TabWidget(plain.get(), size, &plainWaits);
        const QImage banded = TabWidget(&late, size, &lateWaits);
        EXPECT_EQ(banded, own);
        EXPECT_LE(lateWaits, 2) << "in the style's own frame it waited " << plainWaits << " times";
    }
}

TEST_F(LateIconStyleTest, TheArrowIsTheStylesOwnWhenAskedFor) {
    KsmLateIconStyle style(QStyleFactory::create(QStringLiteral("fusion")));
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(which));
        const QIcon own = style.baseStyle()->standardIcon(which);
        QIcon late = style.standardIcon(which);
        EXPECT_FALSE(late.isNull());
        EXPECT_EQ(late.availableSizes(), own.availableSizes());
        EXPECT_EQ(late.pixmap(16).toImage(), own.pixmap(16).toImage());
        // A copy changed apart keeps the arrow.
        QIcon changed = late;
        changed.addPixmap(QPixmap(8, 8));
        EXPECT_EQ(late.pixmap(16).toImage(), own.pixmap(16).toImage());
    }
}

} // namespace
