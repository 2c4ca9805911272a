#pragma once
// What a user sees of a wait: the paints of the progress bars of the
// program, watched for the life of the object (one wait). The first is the
// moment the user sees the wait is under way; the longest time between two
// (or from the last to the end of the wait) is the longest the window stood
// still. Shown beside a wait's ratio as `first_progress_ms` and
// `longest_freeze_ms`.
//
// Beside the bar, the event loop's turns: the longest time the loop did not
// turn (from the start to its first turn, between two, from the last to
// the end), shown as `longest_hold_ms`. A wait that repaints its bar alone
// holds everything else the loop carries meanwhile: another window
// uncovered stays unpainted, a notice waits; its bar moving is no proof that
// the program is painted.

#include <QObject>

#include <chrono>

class TBenchBarPaints : public QObject {
public:
    TBenchBarPaints();
    ~TBenchBarPaints() override;
    // The wait is over: the time since the last paint counts as a freeze.
    void End();
    double FirstSeconds() const { return m_first; }
    double LongestFreezeSeconds() const { return m_longest; }
    double LongestHoldSeconds() const { return m_longestHold; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;
    // The loop turned (its dispatcher woke for a round of events).
    void Turned();
    Clock::time_point m_start, m_last, m_lastTurn;
    bool m_painted = false, m_ended = false;
    double m_first = 0, m_longest = 0, m_longestHold = 0;
    QMetaObject::Connection m_turns;
};

// The counters of the slowest of a benchmark's waits.
struct TBenchWaitFigures {
    double FirstSeconds = 0, LongestFreezeSeconds = 0, LongestHoldSeconds = 0;
    void Add(const TBenchBarPaints& wait);
};
