// A run that holds the event loop and moves a bar: its window is painted
// whole as the run starts (the place of the question just answered among
// it, which only the window system knows); a run that lets the events
// through leaves the window's paints to them.

#include "ControlsTestUtil.h"
#include "controls/KsmProgressSteps.h"

#include <QEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Counts the paints of one widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Window {
    Window() {
        top.resize(300, 120);
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(list = new QWidget);
        layout->addWidget(bar = new QProgressBar);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        QCoreApplication::processEvents();
    }
    QWidget top;
    QWidget* list;
    QProgressBar* bar;
};

} // namespace

class ProgressSteps : public KsmTestBase {};

TEST_F(ProgressSteps, AHeldRunPaintsItsWindowAsItStartsAndOnlyThen) {
    Window w;
    // Nothing is marked for painting: the place a closed question leaves is
    // known to the window system, not to the widgets.
    PaintCount list(w.list);
    TKsmProgressSteps steps(w.bar, 40);
    EXPECT_GE(list.paints, 1) << "the waiting place is painted without the event loop";
    EXPECT_EQ(w.bar->maximum(), 40);
    EXPECT_EQ(w.bar->value(), 0);
    // Within the step the bar stands and nothing else is painted.
    const int painted = list.paints;
    steps.Show(10);
    EXPECT_EQ(list.paints, painted);
    EXPECT_EQ(w.bar->value(), 0);
}

TEST_F(ProgressSteps, ARunThatLetsTheEventsThroughLeavesTheWindowToThem) {
    Window w;
    PaintCount list(w.list);
    TKsmProgressSteps steps(w.bar, 40, TKsmProgressSteps::kPaintWindows);
    EXPECT_EQ(list.paints, 0);
    EXPECT_TRUE(w.bar->isVisible());
}
