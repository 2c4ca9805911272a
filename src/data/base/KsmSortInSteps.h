#pragma once
// A sort of many rows that tells how far it has come as it goes, so that a
// caller can move a bar and let the program paint between its steps: the
// positions are sorted in short runs, then merged pass by pass, and the work
// is told after each run and each merge. Positions the comparison holds
// equal come in no particular order: where their order matters, the
// comparison ends on the position itself (the order a stable sort gives).

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

// `done` of `of` of a sort's work; called now and then.
using TSortSteps = std::function<void(qint64 done, qint64 of)>;

// The work of a sort of several parts, told as it goes.
class TSortWork {
public:
    TSortWork(const TSortSteps& steps, qint64 of) : m_steps(steps), m_of(std::max<qint64>(of, 1)) {}
    void Add(qint64 units) {
        m_done += units;
        if (m_steps) m_steps(std::min(m_done, m_of), m_of);
    }

private:
    const TSortSteps& m_steps;
    qint64 m_of;
    qint64 m_done = 0;
};

constexpr qint64 kSortRun = 256;

// The units SortInSteps tells on `n` positions: the runs sorted, each merge
// pass, and one more pass for what the caller does with the result.
inline qint64 SortUnits(qint64 n) {
    qint64 passes = 0;
    for (qint64 width = kSortRun; width < n; width *= 2) ++passes;
    return n * (passes + 2);
}

template <typename Less> void SortInSteps(std::vector<int>& v, Less less, TSortWork& work) {
    const qint64 n = qint64(v.size());
    for (qint64 lo = 0; lo < n; lo += kSortRun) {
        const qint64 hi = std::min(lo + kSortRun, n);
        std::sort(v.begin() + lo, v.begin() + hi, less);
        work.Add(hi - lo);
    }
    std::vector<int> merged(v.size());
    for (qint64 width = kSortRun; width < n; width *= 2) {
        for (qint64 lo = 0; lo < n; lo += 2 * width) {
            const qint64 mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(v.begin() + lo, v.begin() + mid, v.begin() + mid, v.begin() + hi, merged.begin() + lo, less);
            work.Add(hi - lo);
        }
        v.swap(merged);
    }
}
