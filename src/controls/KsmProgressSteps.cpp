#include "controls/KsmProgressSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <QThread>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <utility>

int TKsmProgressSteps::s_stepMs = TKsmProgressSteps::kStepMs;

void TKsmProgressSteps::SetStepMs(int ms) { s_stepMs = ms; }

TKsmProgressSteps::TKsmProgressSteps(QProgressBar* bar, int maximum, TPaint paint, const QString& running)
    : m_bar(bar), m_paint(paint), m_running(running) {
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    m_shown.start();
    if (m_paint == kPaintWindows) {
        m_bar->show();
        return;
    }
    if (m_paint == kPaintInsideUnit) {
        m_bar->show();
        Paint();
        return;
    }
    // A run that holds the loop paints nothing but its bar. Before it holds
    // it, the window system's events waiting now get their turn once (the
    // question that started the run was just taken off the screen and its
    // place is only known there), and the window is painted whole: else the
    // question would stand over the window until the run ends, as if it
    // still asked. The run's unit is not open yet, so nothing it writes can
    // meet what a timer or notice does here.
    if (m_paint == kPaintHoldingTimers) m_bar->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QWidget* window = m_bar->window();
    if (window->isVisible()) window->repaint();
}

TKsmProgressSteps::~TKsmProgressSteps() {
    if (!m_closeHeld || !m_bar) return;
    m_bar->setFormat(m_format);
    m_bar->setTextVisible(m_textVisible);
}

QString TKsmProgressSteps::CloseHeldText(const QString& running) {
    return QStringLiteral("Not closed: %1 is still running.").arg(running);
}

void TKsmProgressSteps::SayCloseHeld() {
    if (m_closeHeld) return;
    m_closeHeld = true;
    m_format = m_bar->format();
    m_textVisible = m_bar->isTextVisible();
    m_bar->setFormat(CloseHeldText(m_running));
    m_bar->setTextVisible(true);
    m_bar->update();
}

void TKsmProgressSteps::Show(int position) {
    if (m_shown.elapsed() < s_stepMs) return;
    m_bar->setValue(position);
    PaintStep();
}

void TKsmProgressSteps::Show(int position, int maximum) {
    if (m_shown.elapsed() < s_stepMs) return;
    if (m_bar->maximum() != maximum) m_bar->setRange(0, maximum);
    m_bar->setValue(position);
    PaintStep();
}

void TKsmProgressSteps::PaintStep() {
    if (std::exchange(m_paintNowAtFirstStep, false)) {
        PaintNow();
        return;
    }
    Paint();
    m_shown.restart();
}

void TKsmProgressSteps::PaintNow() {
    QWidget* window = m_bar->window();
    QElapsedTimer waited;
    waited.start();
    while (window->isVisible() && window->windowHandle() && !window->windowHandle()->isExposed() &&
           waited.elapsed() < s_stepMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    Paint();
    m_shown.restart();
}

namespace {
// Whether `e` is the user's doing (a key, a click, a turn of the wheel, a
// touch, a drop, a shortcut): the window system's own events, a close
// request among them, are not.
bool IsUserInput(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// While a run's unit is open, a window the window system asks to close
// stays open: its closing could ask, store or take a window away inside
// the run. The user closes it again once the run is done.
// A close is not refused without a word: `held` says so where the run's
// bar stands. The window system counts its close request among the user's
// input (under X11 the title bar's close button is such a request), so the
// run's paints cannot leave the user's input waiting in the queue, or the
// close would wait there with it, unanswered: what the user types or clicks
// during the run is not made (a key or a click must not run a command
// inside the run's unit), as a close is not.
class TCloseHold : public QObject {
public:
    explicit TCloseHold(std::function<void()> held) : m_held(std::move(held)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TCloseHold() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (IsUserInput(e)) return true;
        if (e->type() != QEvent::Close) return false;
        e->ignore();
        m_held();
        return true;
    }

private:
    std::function<void()> m_held;
};
} // namespace

void TKsmProgressSteps::Paint() {
    if (m_paint == kPaintBar) {
        m_bar->repaint();
        return;
    }
    // The bar's own paint is among the events handed through.
    m_bar->update();
    if (m_paint == kPaintHoldingTimers || m_paint == kPaintInsideUnit) {
        const TCloseHold closes([this] { SayCloseHeld(); });
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        // The words of a close held just now are painted with the rest.
        if (m_closeHeld) QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TKsmRunBar::TKsmRunBar(QProgressBar* bar, const QString& running)
    : m_bar(bar), m_steps(bar, 1, TKsmProgressSteps::kPaintHoldingTimers, running) {}

void TKsmRunBar::Show(int position, int count) {
    if (position < count) {
        m_steps.Show(position, std::max(count, 1));
        return;
    }
    m_bar->setRange(0, std::max(count, 1));
    m_bar->setValue(m_bar->maximum());
    m_steps.PaintNow();
}

namespace {
// Set before the bar is first painted: the view shows no half-filled list.
QProgressBar* Holding(QProgressBar* bar, QWidget* view, bool& busy) {
    busy = true;
    if (view) view->setUpdatesEnabled(false);
    return bar;
}
} // namespace

TKsmListRead::TKsmListRead(QProgressBar* bar, QWidget* view, bool& busy)
    : m_bar(bar), m_view(view), m_busy(busy), m_steps(Holding(bar, view, busy), 1, TKsmProgressSteps::kPaintWindows) {}

TKsmListRead::~TKsmListRead() {
    m_busy = false;
    if (m_view) m_view->setUpdatesEnabled(true);
    if (m_bar) m_bar->setValue(0);
}

std::function<void(int, int)> TKsmListRead::Report() {
    return [this](int position, int count) { m_steps.Show(position, count); };
}
