// The picture panel: a new colour repaints the panel around the children
// that fill their own background, and the screen then shows the colour
// everywhere the panel shows.

#include "ControlsTestUtil.h"
#include "controls/TBgPanel.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>

namespace {

class PaintLog : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

QColor OnScreen(QWidget& top, QPoint at) {
    return top.screen()->grabWindow(top.winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

} // namespace

class BgPanelTest : public KsmTestBase {};

TEST_F(BgPanelTest, ANewColourLeavesChildrenThatFillTheirBackgroundAlone) {
    TBgPanel panel;
    panel.resize(200, 100);
    panel.SetColor(QColor(0, 0, 255));
    auto* filled = new QWidget(&panel);
    filled->setGeometry(10, 10, 80, 50);
    filled->setAutoFillBackground(true);
    QPalette pal = filled->palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 0));
    filled->setPalette(pal);
    auto* clear = new QWidget(&panel);  // paints nothing: the panel shows through
    clear->setGeometry(110, 10, 80, 50);
    panel.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    PaintLog panelLog, filledLog;
    panel.installEventFilter(&panelLog);
    filled->installEventFilter(&filledLog);

    panel.SetColor(QColor(255, 0, 0));
    QApplication::processEvents();

    EXPECT_EQ(filledLog.painted, QRegion()) << "the child is not painted again";
    EXPECT_EQ(panelLog.painted, QRegion(panel.rect()) - filled->geometry());
    EXPECT_EQ(OnScreen(panel, {5, 5}), QColor(255, 0, 0));
    EXPECT_EQ(OnScreen(panel, {150, 30}), QColor(255, 0, 0)) << "under the child that paints nothing";
    EXPECT_EQ(OnScreen(panel, {50, 30}), QColor(0, 255, 0));
}
