#pragma once
// How a long read tells its caller how far it has come: a position of a
// count, called now and then from within the read (the caller may repaint
// there, and must not use the read's connection). A read of several parts
// counts each part in thousandths of its own length, so that a part that
// learns its length only as it goes still moves the bar evenly.

#include <QtGlobal>

#include <algorithm>
#include <functional>

using TKsmProgress = std::function<void(int Position, int Count)>;

class TKsmStagedProgress {
public:
    static constexpr int kPerStage = 1000;

    // `stages` parts; reports 0 of the whole at once.
    TKsmStagedProgress(const TKsmProgress& progress, int stages) : m_progress(progress), m_stages(std::max(stages, 1)) {
        if (m_progress) m_progress(0, Count());
    }
    int Count() const { return m_stages * kPerStage; }
    // `done` of `of` in part `stage` (0-based). Goes on only when the
    // position moves: a read of a million rows calls it for each of them.
    void Report(int stage, qint64 done, qint64 of) {
        if (!m_progress) return;
        const qint64 part = of > 0 ? std::clamp<qint64>(done * kPerStage / of, 0, kPerStage) : 0;
        const int position = static_cast<int>(std::min<qint64>(stage * qint64(kPerStage) + part, Count()));
        if (position == m_position) return;
        m_position = position;
        m_progress(position, Count());
    }
    // The whole read done.
    void Done() {
        if (m_progress) m_progress(Count(), Count());
    }

private:
    TKsmProgress m_progress;
    int m_stages;
    int m_position = 0;
};
