// Where windows open: the fitting rule itself, the main window's client
// area fitting every child window it shows, and the match set-up wizard's
// size and resize rule.

#include "WalkHarness.h"

#include "data/ui/KsmWindowPlacement.h"
#include "match/ui/drtMatchWiz.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

struct FitCase {
    const char* what;
    QRect frame;
    QSize minimum;
    QRect expected;
};

const QRect kArea(0, 0, 800, 600);

} // namespace

TEST(WindowPlacement, FitsAFrameIntoTheArea) {
    const FitCase cases[] = {
        {"inside: unchanged", {10, 20, 300, 200}, {100, 100}, {10, 20, 300, 200}},
        {"past the right edge: moved left", {700, 20, 300, 200}, {100, 100}, {500, 20, 300, 200}},
        {"past the bottom: moved up", {10, 500, 300, 200}, {100, 100}, {10, 400, 300, 200}},
        {"above and left of the area: moved in", {-50, -30, 300, 200}, {100, 100}, {0, 0, 300, 200}},
        {"larger than the area: shrunk to it", {100, 100, 1000, 900}, {100, 100}, {0, 0, 800, 600}},
        {"its minimum above the area: title bar in sight", {300, 200, 1000, 900}, {900, 700}, {0, 0, 900, 700}},
        {"wider only: shrunk in width, kept in height", {50, 50, 900, 300}, {200, 100}, {0, 50, 800, 300}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(ksm::FitRectInside(c.frame, c.minimum, kArea), c.expected) << c.what;
}

namespace {

struct ChildCase {
    const char* what;
    QPoint at;        // where the window asks to be, from the area's bottom right
    QSize size;       // the size it gives itself after it was added
    QSize minimum;    // its client's least size
};

class ChildPlacement : public WindowWalk {};

} // namespace

// A window that sizes or places itself after the area placed it still opens
// inside the area, shrunk where its minimum allows.
TEST_F(ChildPlacement, ChildWindowsOpenInsideTheClientArea) {
    const QSize area = Main().mdiArea()->viewport()->size();
    const ChildCase cases[] = {
        {"placed near the bottom right corner", {-100, -100}, {400, 300}, {50, 50}},
        {"larger than the area", {-area.width(), -area.height()}, area + QSize(200, 300), {50, 50}},
        {"larger than the area with a large minimum", {-area.width(), -area.height()}, area + QSize(200, 300),
         area - QSize(100, 100)},
    };
    for (const ChildCase& c : cases) {
        auto* client = new QLabel(QString::fromLatin1(c.what));
        client->setMinimumSize(c.minimum);
        QMdiSubWindow* sub = Main().mdiArea()->addSubWindow(client);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(c.size);
        sub->move(QPoint(area.width(), area.height()) + c.at);
        sub->show();
        Settle();
        const QRect inside(QPoint(0, 0), area);
        EXPECT_TRUE(inside.contains(sub->geometry())) << c.what;
        EXPECT_GE(client->width(), c.minimum.width()) << c.what;
        EXPECT_GE(client->height(), c.minimum.height()) << c.what;
        sub->close();
        Settle();
    }
}

namespace {

TfrmConfigMatch* OpenWizard(WindowWalk& walk) {
    walk.Menu(QStringLiteral("M1_1"));
    WindowWalk::Settle();
    return qobject_cast<TfrmConfigMatch*>(walk.NewestChild());
}

} // namespace

// The wizard opens with its design client area, centred in the main
// window's client area, with "Start the match" in sight.
TEST_F(ChildPlacement, WizardOpensAtItsDesignSizeCentred) {
    TfrmConfigMatch* wiz = OpenWizard(*this);
    ASSERT_TRUE(wiz);
    EXPECT_EQ(wiz->widget()->size(), QSize(440, 331));
    const QRect area = Main().mdiArea()->viewport()->rect();
    EXPECT_LE(std::abs(wiz->geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(wiz->geometry().center().y() - area.center().y()), 1);
    EXPECT_TRUE(wiz->widget()->rect().contains(wiz->cmdStart->geometry()));
}

// Made narrower by hand, the wizard moves "Start the match" in: 4 pixels
// from the right edge. Made lower, its client area grows back to the
// button's bottom + 5.
TEST_F(ChildPlacement, WizardKeepsStartInSightWhenResized) {
    TfrmConfigMatch* wiz = OpenWizard(*this);
    ASSERT_TRUE(wiz);
    QWidget* client = wiz->widget();
    wiz->resize(wiz->width() - 150, wiz->height());
    Settle();
    EXPECT_EQ(client->width(), 440 - 150);
    EXPECT_EQ(wiz->cmdStart->geometry().right() + 1, client->width() - 4);

    wiz->resize(wiz->width(), wiz->height() - 60);
    Settle();
    const QRect start = wiz->cmdStart->geometry();
    EXPECT_EQ(client->height(), std::max(331 - 60, start.bottom() + 1 + 5));
    EXPECT_TRUE(client->rect().contains(start));
}
