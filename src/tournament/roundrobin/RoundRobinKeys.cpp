/*
 * Turns ranking fields into padded text for display, while sorting compares the numbers
 * themselves.
 */
#include "tournament/roundrobin/RoundRobinKeys.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

QString FormatKeyField(int value) {
    // Widened first, because the absolute value of the lowest int does not fit an int.
    const QString digits = QStringLiteral("%1").arg(std::abs(static_cast<long long>(value)), 4, 10, QChar('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString TRankKey::Text() const {
    QStringList parts;
    for (int f : Fields)
        parts << FormatKeyField(f);
    return parts.join(QChar('@'));
}

// +3 gives 1003 and -3 gives 497, so a negative difference sorts below 0.
int LegDiffKey(int legDiff) { return legDiff >= 0 ? legDiff + 1000 : 500 - std::abs(legDiff); }

void SortRankKeys(TRankKeys& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TRankKey& a, const TRankKey& b) { return a.Fields < b.Fields; });
}
