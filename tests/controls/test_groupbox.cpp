// The group box drawn from solid fills looks as the style draws it: the
// same frame, shade and title to within a level of colour, on a plain
// window and on a panel of another colour; where the colour under it is
// not known the style draws it.

#include "ControlsTestUtil.h"
#include "controls/KsmGroupBox.h"

#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

struct BoxCase {
    const char* name;
    QString title;
    bool checkable;
    QColor ground;  // invalid: the window's own colour
};

// The box in a window of its own, the window's ground set when given.
template <class Box>
QImage Render(const BoxCase& c, QStyle* style) {
    QWidget window;
    SetStyleAndGround(window, style, c.ground);
    auto* box = new Box(c.title, &window);
    box->setStyle(style);
    box->setCheckable(c.checkable);
    box->setGeometry(4, 4, 220, 160);
    return window.grab(QRect(0, 0, 228, 168)).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class GroupBoxTest : public FusionStyleTest {};

TEST_F(GroupBoxTest, TheBoxLooksAsTheStyleDrawsIt) {
    ASSERT_TRUE(fusion);
    const BoxCase cases[] = {
        {"titled", QStringLiteral("Players"), false, {}},
        {"untitled", QString(), false, {}},
        {"checkable", QStringLiteral("Options"), true, {}},
        {"dark ground", QStringLiteral("Players"), false, QColor(40, 60, 90)},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage styled = Render<QGroupBox>(c, fusion.get());
        const QImage filled = Render<KsmGroupBox>(c, fusion.get());
        ASSERT_EQ(styled.size(), filled.size());
        // Only the style's rounded corners, 3 by 3 pixels each, are square.
        EXPECT_LE(PixelsApart(styled, filled, 1), 4 * 3 * 3) << "the frame differs";
        EXPECT_GT(PixelsApart(styled, filled, 1), 0) << "the style drew it, not the fills";
        // and the frame is drawn at all: a box of the ground alone is far off
        QImage bare(styled.size(), QImage::Format_RGB32);
        bare.fill(styled.pixel(1, 1));
        EXPECT_GT(PixelsApart(styled, bare, 1), 400);
    }
}

TEST_F(GroupBoxTest, ABoxOnAPageThatTheTabsPaintIsLeftToTheStyle) {
    ASSERT_TRUE(fusion);
    const auto render = [&](QGroupBox* box) {
        QTabWidget tabs;
        tabs.setStyle(fusion.get());
        auto* page = new QWidget;
        box->setParent(page);
        box->setStyle(fusion.get());
        box->setTitle(QStringLiteral("Sound"));
        box->setGeometry(4, 4, 200, 120);
        tabs.addTab(page, QStringLiteral("General"));
        tabs.resize(240, 180);
        tabs.show();
        return tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(PixelsApart(render(new QGroupBox), render(new KsmGroupBox), 0), 0);
}
