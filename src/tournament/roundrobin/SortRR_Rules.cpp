/*
 * Copies the totals of one group out of its cross table into rows and sorts them best first. The
 * first sort puts rows that are level on points and leg difference next to each other, which the
 * pass over neighbours relies on when it asks the group about their own match. The second sort
 * runs only when that pass compared some pair.
 */
#include "tournament/roundrobin/SortRR_Rules.h"

#include <algorithm>
#include <tuple>

TRRStandings GroupStandings(const TRoundRobinRules& group) {
    TRRStandings s;
    const QStringList& headers = group.ColumnHeaders();
    s.Headers << headers.value(0);
    for (int c = group.ColFor(); c <= group.ColPos(); ++c) {
        s.Headers << headers.value(c);
        s.Widths.push_back(group.ColWidth(c));
    }
    for (int r = 1; r <= group.Players(); ++r) {
        const QString name = group.GetPlayerName(r);
        // Slots without a player are skipped, so Rows can be shorter than Players(); Slot keeps
        // the cross table row that HeadToHead needs once sorting has moved things.
        if (name.isEmpty()) continue;
        TRRStanding row;
        row.Name = name;
        row.Id = group.GetPlayerId(r);
        row.Slot = r;
        row.For = group.GetCellInt(group.ColFor(), r);
        row.Ag = group.GetCellInt(group.ColAg(), r);
        row.LD = group.GetCellInt(group.ColLD(), r);
        row.Won = group.GetCellInt(group.ColWon(), r);
        row.Drw = group.GetCellInt(group.ColDrw(), r);
        row.Lost = group.GetCellInt(group.ColLost(), r);
        row.Pts = group.GetCellInt(group.ColPts(), r);
        row.Pos = group.GetCellInt(group.ColPos(), r);
        s.Rows.push_back(row);
    }
    auto& rows = s.Rows;
    const auto byTotals = [](const TRRStanding& a, const TRRStanding& b) {
        return std::tie(a.Pts, a.LD, a.Ag) > std::tie(b.Pts, b.LD, b.Ag);
    };
    std::stable_sort(rows.begin(), rows.end(), byTotals);
    // Written as c + 1 < size() because size() - 1 would wrap around on an empty group.
    for (size_t c = 0; c + 1 < rows.size(); ++c) {
        if (rows[c].Pts != rows[c + 1].Pts || rows[c].LD != rows[c + 1].LD) continue;
        s.Compared = true;
        rows[c].Mark = group.HeadToHead(rows[c].Slot, rows[c + 1].Slot);
        if (rows[c].Mark == 0) rows[c + 1].Mark = 1;
    }
    if (s.Compared)
        std::stable_sort(rows.begin(), rows.end(), [](const TRRStanding& a, const TRRStanding& b) {
            return std::tie(a.Pts, a.LD, a.Ag, a.Mark) > std::tie(b.Pts, b.LD, b.Ag, b.Mark);
        });
    return s;
}
