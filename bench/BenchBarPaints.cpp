#include "BenchBarPaints.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>

#include <algorithm>

TBenchBarPaints::TBenchBarPaints() : m_start(Clock::now()), m_last(m_start), m_lastTurn(m_start) {
    QCoreApplication::instance()->installEventFilter(this);
    // Every round of the loop, a nested one and a program's own call to
    // process the waiting events included, starts with the dispatcher's
    // awake (on the thread of the windows).
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        m_turns = QObject::connect(loop, &QAbstractEventDispatcher::awake, this, [this] { Turned(); },
                                   Qt::DirectConnection);
}

TBenchBarPaints::~TBenchBarPaints() {
    QObject::disconnect(m_turns);
    QCoreApplication::instance()->removeEventFilter(this);
}

void TBenchBarPaints::Turned() {
    if (m_ended) return;
    const auto now = Clock::now();
    m_longestHold = std::max(m_longestHold, std::chrono::duration<double>(now - m_lastTurn).count());
    m_lastTurn = now;
}

void TBenchBarPaints::End() {
    if (m_ended) return;
    m_ended = true;
    const auto now = Clock::now();
    const double gap = std::chrono::duration<double>(now - m_last).count();
    // A wait that never painted its bar stood still from its start to its end.
    if (!m_painted) m_first = gap;
    m_longest = std::max(m_longest, gap);
    m_longestHold = std::max(m_longestHold, std::chrono::duration<double>(now - m_lastTurn).count());
}

bool TBenchBarPaints::eventFilter(QObject* watched, QEvent* event) {
    if (!m_ended && event->type() == QEvent::Paint && qobject_cast<QProgressBar*>(watched)) {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double>(now - m_last).count();
        if (!m_painted) m_first = gap;
        m_painted = true;
        m_longest = std::max(m_longest, gap);
        m_last = now;
    }
    return false;
}

void TBenchWaitFigures::Add(const TBenchBarPaints& wait) {
    FirstSeconds = std::max(FirstSeconds, wait.FirstSeconds());
    LongestFreezeSeconds = std::max(LongestFreezeSeconds, wait.LongestFreezeSeconds());
    LongestHoldSeconds = std::max(LongestHoldSeconds, wait.LongestHoldSeconds());
}
