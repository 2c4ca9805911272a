#include "tournament/lists/DrawPlaces_Rules.h"

#include "tournament/ByeEntry.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <algorithm>
#include <unordered_map>

TPlaceGroup LoserPlaces(int places, int index) {
    const int round = RoundOfMatch(places, index);
    if (round == 0) return {};
    const int first = (places >> round) + 1;
    return {first, std::max(first, places >> (round - 1))};
}

std::vector<TPlacedEntry> DrawPlacings(int places, const std::vector<TPlacingRow>& rows) {
    // The last box of every entry, and where its row stands.
    std::unordered_map<int, size_t> lastRow;
    std::vector<int> order;  // entries in the order first met
    for (size_t i = 0; i < rows.size(); ++i) {
        const TPlacingRow& r = rows[i];
        if (r.EntryId <= 0 || IsBye(r.EntryId) || RoundOfMatch(places, r.MatchNum) == 0) continue;
        const auto it = lastRow.find(r.EntryId);
        if (it == lastRow.end()) {
            lastRow.emplace(r.EntryId, i);
            order.push_back(r.EntryId);
        } else if (rows[it->second].MatchNum < r.MatchNum) {
            it->second = i;
        }
    }
    struct TLast {
        size_t Row;
        TPlacedEntry Entry;
    };
    std::vector<TLast> last;
    last.reserve(order.size());
    for (const int id : order) {
        const size_t i = lastRow.at(id);
        last.push_back({i, {id, rows[i].MatchNum, LoserPlaces(places, rows[i].MatchNum)}});
    }
    std::stable_sort(last.begin(), last.end(), [&rows](const TLast& a, const TLast& b) {
        const TPlacingRow& x = rows[a.Row];
        const TPlacingRow& y = rows[b.Row];
        if (a.Entry.Group.First != b.Entry.Group.First) return a.Entry.Group.First < b.Entry.Group.First;
        if (x.MatchNum != y.MatchNum) return x.MatchNum > y.MatchNum;
        if (x.LegsWon != y.LegsWon) return x.LegsWon > y.LegsWon;
        return x.Upper && !y.Upper;
    });
    // The final's first side after that order is its winner, unless both
    // finalists have won as many legs: then the final is still to be played
    // and neither of them is named the winner.
    const auto inFinal = [&](size_t i) { return i < last.size() && last[i].Entry.MatchNum == places - 2; };
    if (inFinal(1) && rows[last[0].Row].LegsWon == rows[last[1].Row].LegsWon)
        last[0].Entry.Group = last[1].Entry.Group = {1, 2};
    else if (inFinal(0))
        last[0].Entry.Group = {1, 1};
    std::vector<TPlacedEntry> out;
    out.reserve(last.size());
    for (const TLast& l : last) out.push_back(l.Entry);
    return out;
}

QString PlaceGroupText(const TPlaceGroup& group) {
    return group.First == group.Last ? QString::number(group.First)
                                     : QStringLiteral("%1-%2").arg(group.First).arg(group.Last);
}
