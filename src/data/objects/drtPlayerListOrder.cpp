#include "data/objects/drtPlayerListOrder.h"

#include "data/base/KsmNameOrder.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <algorithm>
#include <optional>
#include <cstring>

namespace {

// The engine's classes of values, in the order it sorts them.
enum TValueClass { vcNone, vcNumber, vcText, vcBytes };

TValueClass ClassOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return vcNone;
    switch (v.typeId()) {
    case QMetaType::QString: return vcText;
    case QMetaType::QByteArray: return vcBytes;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt: return vcNumber;
    default: return vcText;
    }
}

bool IsWhole(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

template <typename T> int Order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// One value of a column as the sort sees it.
struct TValue {
    TValueClass Class = vcNone;
    const QVariant* Value = nullptr;
};

class TValueOrder {
public:
    int Compare(const TValue& a, const TValue& b) const {
        if (a.Class != b.Class) return a.Class < b.Class ? -1 : 1;
        switch (a.Class) {
        case vcNone: return 0;
        case vcNumber:
            if (IsWhole(*a.Value) && IsWhole(*b.Value)) return Order(a.Value->toLongLong(), b.Value->toLongLong());
            return Order(a.Value->toDouble(), b.Value->toDouble());
        case vcText:
            return m_names.Compare(*static_cast<const QString*>(a.Value->constData()),
                                   *static_cast<const QString*>(b.Value->constData()));
        case vcBytes: {
            const QByteArray x = a.Value->toByteArray(), y = b.Value->toByteArray();
            const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
            return c != 0 ? (c < 0 ? -1 : 1) : Order(x.size(), y.size());
        }
        }
        return 0;
    }

    // The collation key of a text value.
    QCollatorSortKey Key(const QVariant& text) const {
        return m_names.Key(*static_cast<const QString*>(text.constData()));
    }

private:
    TPersonNameOrder m_names;
};

// The distinct values of one column, each key's value found among them.
struct TColumn {
    std::vector<TValue> Distinct;
    std::vector<int> OfKey;  // key -> its value in Distinct
    std::vector<int> Rank;   // key -> the place of its value, equal values equal
};

TColumn Collect(const std::vector<TPersonNameSortKey>& keys, const QVariant TPersonNameSortKey::*column) {
    TColumn c;
    c.OfKey.reserve(keys.size());
    // Texts repeat (a register holds many Smiths): each is sorted once.
    QHash<QString, int> texts;
    int none = -1;
    for (const TPersonNameSortKey& key : keys) {
        const QVariant& value = key.*column;
        const TValueClass cls = ClassOf(value);
        int at = -1;
        if (cls == vcText) {
            const QString& text = *static_cast<const QString*>(value.constData());
            const auto it = texts.constFind(text);
            if (it != texts.constEnd()) {
                at = *it;
            } else {
                at = int(c.Distinct.size());
                texts.insert(text, at);
                c.Distinct.push_back({cls, &value});
            }
        } else if (cls == vcNone && none >= 0) {
            at = none;
        } else {
            at = int(c.Distinct.size());
            c.Distinct.push_back({cls, &value});
            if (cls == vcNone) none = at;
        }
        c.OfKey.push_back(at);
    }
    return c;
}

void Rank(TColumn& c, const TValueOrder& order, TSortWork& work) {
    // The texts are put in order on their collation keys, made once for
    // each distinct name: a comparison of two names builds their keys
    // anew, and a national register's sort took a fifth of its opening.
    // Making them is told as it goes: a national register's names take a
    // few hundred milliseconds.
    std::vector<std::optional<QCollatorSortKey>> keys(c.Distinct.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (c.Distinct[i].Class == vcText) keys[i] = order.Key(*c.Distinct[i].Value);
        if (i % 1024 == 1023) work.Add(1024);
    }
    work.Add(qint64(keys.size() % 1024));
    std::vector<int> sorted(c.Distinct.size());
    for (int i = 0; i < int(sorted.size()); ++i) sorted[i] = i;
    // Values the order holds equal (two spellings of one name in other
    // cases) share a place, so that the next column decides between them.
    const std::vector<qint64> place = RankInSteps(
        sorted,
        [&](int a, int b) {
            if (keys[size_t(a)] && keys[size_t(b)]) return keys[size_t(a)]->compare(*keys[size_t(b)]) < 0;
            return order.Compare(c.Distinct[size_t(a)], c.Distinct[size_t(b)]) < 0;
        },
        [&](int a, int b) { return order.Compare(c.Distinct[size_t(a)], c.Distinct[size_t(b)]); }, work);
    work.Add(qint64(sorted.size()));
    c.Rank.reserve(c.OfKey.size());
    for (int at : c.OfKey) c.Rank.push_back(int(place[size_t(at)]));
}

} // namespace

std::vector<int> PersonNameOrder(const std::vector<TPersonNameSortKey>& keys, const TSortSteps& steps) {
    TColumn last = Collect(keys, &TPersonNameSortKey::LastName);
    TColumn first = Collect(keys, &TPersonNameSortKey::FirstName);
    const qint64 n = qint64(keys.size());
    // Each column's keys made, its values sorted and ranked; then the rows.
    const qint64 lastValues = qint64(last.Distinct.size()), firstValues = qint64(first.Distinct.size());
    TSortWork work(steps, lastValues + SortUnits(lastValues) + firstValues + SortUnits(firstValues) + n);
    const TValueOrder order;
    Rank(last, order, work);
    Rank(first, order, work);
    std::vector<int> positions(keys.size());
    for (int i = 0; i < int(positions.size()); ++i) positions[i] = i;
    // Whole numbers from here: one quick step.
    std::sort(positions.begin(), positions.end(), [&](int a, int b) {
        if (last.Rank[a] != last.Rank[b]) return last.Rank[a] < last.Rank[b];
        if (first.Rank[a] != first.Rank[b]) return first.Rank[a] < first.Rank[b];
        return keys[a].Id < keys[b].Id;
    });
    work.Add(n);
    return positions;
}
