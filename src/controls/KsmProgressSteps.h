#pragma once
// A progress bar moved on by a run that lets no events through: made before
// the run opens its unit, it hands the waiting events (but the user's) their
// turn once and paints the window, then the bar is repainted there and then,
// but not more often than the eye follows. A
// styled bar's paint costs as much as a screenful of rows (the style hands
// its stripes to other threads and waits for them, which on a busy machine
// is a wait of its own), so a run of a few hundred rows that repainted it
// at every tenth spent more time on its bar than on its rows. A run shorter
// than one step never shows its bar move.
//
// A long read of a window (seconds on a national register) asks for the
// whole program to be painted: with `kPaintWindows` each step hands the
// paints, timers and notices waiting in the event loop their turn (a read
// within one step, as most are, costs no paint at all). The user's keys and clicks wait until the read is
// done, as they did while it held the loop; the bar's owner must not be
// reloaded from a notice while its read is running.
//
// A run that writes inside one unit on the shared connection asks for
// `kPaintHoldingTimers`: the program is painted along it as with
// kPaintWindows, but the timers wait, the user's keys and clicks made
// during it are not made (the window system counts its close requests among
// them, so they cannot be left waiting), and a window the window system
// asks to close stays open, so that nothing
// another window does on a timer or as it closes (a computer opponent's
// visit, a refresh, a match saved) is stored inside the run's unit and
// taken back with it. A close so held is answered on the bar in words (what
// runs, and that the window closes once it is done) until the run ends.
// The events waiting when the run is made get their turn once, before the
// run opens its unit.

#include <QElapsedTimer>
#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

class TKsmProgressSteps {
public:
    static constexpr int kStepMs = 100;
    // kPaintInsideUnit: as kPaintHoldingTimers for a bar made once its
    // run's unit is open (it shows only when the run proves long): even its
    // first paint lets no timer through.
    enum TPaint { kPaintBar, kPaintWindows, kPaintHoldingTimers, kPaintInsideUnit };

    // Sets the bar to 0 of `maximum` and shows it (kPaintWindows), or paints
    // the bar's window (kPaintBar, kPaintHoldingTimers). `running` names the
    // run for a close it holds ("the import").
    TKsmProgressSteps(QProgressBar* bar, int maximum, TPaint paint = kPaintBar,
                      const QString& running = QStringLiteral("a run"));
    // The bar's own text is put back.
    ~TKsmProgressSteps();
    TKsmProgressSteps(const TKsmProgressSteps&) = delete;
    TKsmProgressSteps& operator=(const TKsmProgressSteps&) = delete;
    // The words a held close is answered with on the bar.
    static QString CloseHeldText(const QString& running);
    // Shows `position` when the bar was last painted at least a step ago.
    void Show(int position);
    // The same where a run learns its length as it goes (a new maximum).
    void Show(int position, int maximum);
    // Paints the bar's window now, whatever the step: a window the window
    // system has not shown yet is waited for a step at most.
    void PaintNow();
    // A window shown just now is painted as PaintNow does at the run's first
    // step: a long read shows the window from its first step on, while a
    // read shorter than a step (a club's register) is not held up by a
    // paint of the window before it.
    void PaintNowAtFirstStep() { m_paintNowAtFirstStep = true; }
    // The same with the first step counted from `since` (the command that
    // opened the window): the window's making and showing are part of the
    // wait the user sees, and on a busy machine they alone take a step.
    void PaintNowAtFirstStep(const QElapsedTimer& since) {
        m_paintNowAtFirstStep = true;
        if (since.isValid()) m_shown = since;
    }
    // The step of every bar from now on (a test lets every position through).
    static void SetStepMs(int ms);
    static int StepMs() { return s_stepMs; }

private:
    void Paint();
    void PaintStep();
    void SayCloseHeld();

    QProgressBar* m_bar;
    TPaint m_paint;
    QString m_running;
    bool m_closeHeld = false;
    bool m_paintNowAtFirstStep = false;
    QString m_format;
    bool m_textVisible = true;
    QElapsedTimer m_shown;
    static int s_stepMs;
};

// The bar of a run that tells (position, count) to its end and stores its
// work in one unit (a window's player import): each step shown as
// TKsmProgressSteps shows it with kPaintHoldingTimers (the program painted
// along the run, its timers and closes held, a held close answered on the
// bar in words naming `running`), the end (position at count) painted at
// once each time it is told, also again while the run stores its unit.
class TKsmRunBar {
public:
    TKsmRunBar(QProgressBar* bar, const QString& running);
    void Show(int position, int count);

private:
    QProgressBar* m_bar;
    TKsmProgressSteps m_steps;
};

// A window's list read with the program painted along it: while it lives
// the window's `busy` flag is set (the window refuses to close), `view`
// paints no half-filled list and the bar follows the read (Report, with
// kPaintWindows); afterwards the view paints again and the bar stands at 0.
class TKsmListRead {
public:
    TKsmListRead(QProgressBar* bar, QWidget* view, bool& busy);
    ~TKsmListRead();
    TKsmListRead(const TKsmListRead&) = delete;
    TKsmListRead& operator=(const TKsmListRead&) = delete;
    // The read's progress: `position` of `count`.
    std::function<void(int position, int count)> Report();

private:
    QProgressBar* m_bar;
    QWidget* m_view;
    bool& m_busy;
    TKsmProgressSteps m_steps;
};
