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

// The ranks of values put in order by a quick order (`quickLess` on
// positions, e.g. on collation keys made once per value), on which the
// exact order (`compare` on positions: < 0, 0, > 0) has the last word: each
// value meets its neighbour once in it; values it holds equal share a rank;
// where the quick order put two values otherwise, they are sorted again by
// `compare` alone. `sorted` holds the positions 0 .. n-1 and ends in that
// order; the rank of each position is answered (0 for the first values,
// the last rank for the last).
template <typename QuickLess, typename Compare>
std::vector<qint64> RankInSteps(std::vector<int>& sorted, QuickLess quickLess, Compare compare, TSortWork& work) {
    SortInSteps(sorted, quickLess, work);
    std::vector<qint64> rank(sorted.size());
    const auto giveRanks = [&] {
        qint64 r = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0) {
                const int c = compare(sorted[i - 1], sorted[i]);
                if (c > 0) return false;
                if (c != 0) ++r;
            }
            rank[size_t(sorted[i])] = r;
        }
        return true;
    };
    if (!giveRanks()) {
        SortInSteps(sorted, [&](int a, int b) { return compare(a, b) < 0; }, work);
        giveRanks();
    }
    return rank;
}
