#pragma once
// The grid's sort stated pair by pair, as the tests' measure of the order
// TKsmGridModel::Sort and SortOrder give: a stable sort of the rows whose
// comparison takes the keys in turn, puts a blank (nothing, or only spaces)
// after every value in either direction and a cell a date or numbers
// column cannot read after those it can, and otherwise asks
// TKsmGridModel::CompareAs, reversed for a descending key.

#include "data/base/KsmGrid.h"

#include <QList>
#include <QVariant>

#include <algorithm>
#include <numeric>
#include <vector>

namespace ksmtest {

inline int ReferenceTier(TKsmSortStyle style, const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return 2;
    if (style == ssDate && !TKsmGridModel::ReadDate(v)) return 1;
    // A number comes before "x", which no numbers column reads.
    if (style == ssNumeric && TKsmGridModel::CompareAs(ssNumeric, v, QStringLiteral("x")) >= 0) return 1;
    return 0;
}

// The positions of the rows in the order the keys give them.
inline std::vector<int> ReferenceOrder(const std::vector<TKsmSortValues>& keys) {
    size_t n = 0;
    for (const TKsmSortValues& k : keys) n = std::max(n, k.Values.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto at = [](const TKsmSortValues& k, int row) {
        return size_t(row) < k.Values.size() ? k.Values[size_t(row)] : QVariant();
    };
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        for (const TKsmSortValues& k : keys) {
            const QVariant a = at(k, l), b = at(k, r);
            const int ta = ReferenceTier(k.Style, a), tb = ReferenceTier(k.Style, b);
            if (ta != tb) return ta < tb;
            if (ta == 2) continue;
            const int c = TKsmGridModel::CompareAs(k.Style, a, b);
            if (c != 0) return k.Ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return order;
}

// The keys of a grid's columns, as its sort by `keys` reads them.
inline std::vector<TKsmSortValues> GridKeys(const TKsmGridModel& grid, const QList<TKsmSortKey>& keys) {
    std::vector<TKsmSortValues> values;
    for (const TKsmSortKey& k : keys) {
        TKsmSortValues v{{}, grid.SortStyle(k.Column), k.Ascending};
        for (int r = 0; r < grid.RowCount(); ++r) v.Values.push_back(grid.Cell(r, k.Column));
        values.push_back(std::move(v));
    }
    return values;
}

} // namespace ksmtest
