/*
 * Works out who throws first in each row of a draw list, and which rows go on which assignment
 * card page. TossAllRows first collects the keys taking part, then goes down the rows once, so a
 * team toss depends on the rows above it.
 */
#include "tournament/lists/DrawList_Rules.h"

#include "data/base/randomgen.h"

#include <algorithm>

namespace {

struct TTossKey {
    int Key = 0;
    int Count = 0;  // first throws given to this key so far
};

int FindKey(const std::vector<TTossKey>& keys, int key) {
    const auto it = std::find_if(keys.begin(), keys.end(), [key](const TTossKey& k) { return k.Key == key; });
    return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

} // namespace

std::vector<QString> TossAllRows(const std::vector<TListTossRow>& rows, TTossMode mode) {
    std::vector<QString> out(rows.size());
    if (rows.size() < 2) return out;

    std::vector<TTossKey> keys;
    auto add = [&](int key) {
        // By team, a key is kept once so that all its rows share one count. At random the counts
        // are not read, so repeats do no harm.
        if (mode == TTossMode::Random || FindKey(keys, key) < 0) keys.push_back({key, 0});
    };
    for (const TListTossRow& r : rows) {
        if (r.HasPlayer) add(r.PlayerKey);
        if (r.HasOpponent) add(r.OpponentKey);
    }

    for (size_t i = 0; i < rows.size(); ++i) {
        const TListTossRow& r = rows[i];
        if (!r.HasPlayer || !r.HasOpponent) continue;
        const int kp = FindKey(keys, r.PlayerKey);
        const int ko = FindKey(keys, r.OpponentKey);
        if (kp < 0 || ko < 0) continue;
        bool opponentFirst;
        // The team with fewer first throws so far gets this one; equal counts are drawn. If team 5
        // got the first of two rows against team 7, the counts are 1 and 0, and team 7 throws
        // first in the second.
        if (mode == TTossMode::Team && keys[ko].Count != keys[kp].Count)
            opponentFirst = keys[ko].Count < keys[kp].Count;
        else
            opponentFirst = ksm::randomInt(0, 99) % 2 == 1;
        out[i] = opponentFirst ? QStringLiteral("R") : QStringLiteral("L");
        ++keys[opponentFirst ? ko : kp].Count;
    }
    return out;
}

int CardTossCode(const QString& start) {
    if (start == QLatin1String("L")) return 1;
    if (start == QLatin1String("R")) return 2;
    return 0;
}

int CardPageCount(int rows, bool oneCardPerPlayer) {
    // Five rows at two a page give (5 + 1) / 2 = 3 pages.
    return std::max(1, oneCardPerPlayer ? rows : (rows + 1) / 2);
}

TCardRowRange CardRowsOfPages(int from, int to, int rows, bool oneCardPerPlayer) {
    if (oneCardPerPlayer) return {from, std::min(to, rows)};
    // Pages 2 to 3 of five rows start at row 3 and end at min(6, 5) = 5.
    return {2 * from - 1, std::min(2 * to, rows)};
}
