#pragma once
// While it lives, the program's timers wait, but those of the window that
// asks now (a question put inside a run's unit, on the shared connection).
// A question runs an event loop of its own: without the hold, a scoring
// window's computer opponent or a refresh would store its rows inside the
// run's unit, and an answer that takes the run back would take them with
// it. A timer held is not lost: the system's timers repeat until stopped,
// so each one comes again once the hold is over.

#include <QObject>

class TKsmTimerHold : public QObject {
public:
    TKsmTimerHold();
    ~TKsmTimerHold() override;
    TKsmTimerHold(const TKsmTimerHold&) = delete;
    TKsmTimerHold& operator=(const TKsmTimerHold&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override;
};
