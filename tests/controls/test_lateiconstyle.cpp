// The program's style: the arrow of a menu bar too narrow for its menus is
// read when first drawn, and drawn as the style draws it.

#include "ControlsTestUtil.h"
#include "controls/KsmLateIconStyle.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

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
