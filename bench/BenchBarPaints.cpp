#include "BenchBarPaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>

#include <algorithm>

TBenchBarPaints::TBenchBarPaints() : m_start(Clock::now()), m_last(m_start) {
    QCoreApplication::instance()->installEventFilter(this);
}

TBenchBarPaints::~TBenchBarPaints() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void TBenchBarPaints::End() {
    if (m_ended) return;
    m_ended = true;
    const auto now = Clock::now();
    const double gap = std::chrono::duration<double>(now - m_last).count();
    // A wait that never painted its bar stood still from its start to its end.
    if (!m_painted) m_first = gap;
    m_longest = std::max(m_longest, gap);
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
}
