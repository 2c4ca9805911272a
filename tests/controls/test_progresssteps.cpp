// A run that holds the event loop and moves a bar: its window is painted
// whole as the run starts (the place of the question just answered among
// it, which only the window system knows); a run that lets the events
// through leaves the window's paints to them.

#include "ControlsTestUtil.h"
#include "controls/KsmProgressSteps.h"
#include "support/KsmDrive.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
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

// A run that writes in one unit has the program painted along it while the
// timers wait: what a window does on a timer is not stored inside the run.
TEST_F(ProgressSteps, ARunHoldingTimersHasTheProgramPaintedButNoTimerFires) {
    Window w;
    TKsmProgressSteps::SetStepMs(0);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    TKsmProgressSteps steps(w.bar, 40, TKsmProgressSteps::kPaintHoldingTimers);
    // The events waiting as the run is made had their turn, before its unit.
    EXPECT_GE(ticks, 1);
    const int before = ticks;
    PaintCount list(w.list);
    QElapsedTimer run;
    run.start();
    // The window system asks to close the window during the run (its
    // request waits in its queue among the user's input).
    drive::CloseFromTitleBar(&w.top);
    // At least two of the window's updates, however slowly a loaded machine
    // runs the steps.
    for (int i = 1; run.elapsed() < 150 || i <= 100; ++i) {
        if (i % 50 == 0) w.list->update();
        steps.Show(i % 40);
    }
    timer.stop();
    TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
    EXPECT_EQ(ticks, before) << "a timer fired inside the run";
    EXPECT_GE(list.paints, 1) << "the window was not painted along the run";
    EXPECT_TRUE(w.top.isVisible()) << "the window closed inside the run";
    // After the run it closes when asked.
    drive::CloseFromTitleBar(&w.top);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.top.isVisible());
}

// A close the run holds was ignored without a word: the bar says why, in
// words, until the run ends, and then shows what it showed before. The
// close comes as the window system hands it over (the title bar's close
// button): it waited in the queue with the user's input, which the run's
// paints left there, and was never answered. A key or a click made during
// the run is not made (it could start a command inside the run's unit).
TEST_F(ProgressSteps, ACloseHeldDuringARunIsAnsweredOnTheBar) {
    Window w;
    w.bar->setTextVisible(false);
    const QString format = w.bar->format();
    TKsmProgressSteps::SetStepMs(0);
    {
        TKsmProgressSteps steps(w.bar, 40, TKsmProgressSteps::kPaintHoldingTimers, QStringLiteral("the import"));
        steps.Show(1);
        EXPECT_FALSE(w.bar->isTextVisible()) << "nothing to say before a close is asked for";
        drive::CloseFromTitleBar(&w.top);
        steps.Show(2);
        EXPECT_TRUE(w.top.isVisible());
        EXPECT_TRUE(w.bar->isTextVisible());
        EXPECT_EQ(w.bar->text(), QStringLiteral("Not closed: the import is still running."));
        steps.Show(3);
        EXPECT_EQ(w.bar->text(), QStringLiteral("Not closed: the import is still running."));
    }
    TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
    EXPECT_FALSE(w.bar->isTextVisible());
    EXPECT_EQ(w.bar->format(), format);
    // The close was answered, not left to close the window after the run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.top.isVisible());
}
