/*
 * Keeps the cross table of one group and works out its totals and ranking. Leg results go into
 * m_data, Recalculate turns them into cells, and StoreTotals reads the totals back from the cells
 * into m_data, where BuildRankKeys and RankGroup use them. After SetLegs or DeletePlayer a caller
 * therefore runs Recalculate first and UpdatePositions second; SetResult does both itself. A slot
 * with id 0 is free.
 */
#include "tournament/roundrobin/RoundRobinRules.h"

#include "data/base/drtUtils_Boxes.h"

#include <algorithm>

namespace {

// Totals columns after the cross cells: header and width.
struct TotalsColumn {
    const char* header;
    int width;
};
// The order must match ColFor to ColPos, since SetPlayers puts entry i into column n + 1 + i: with
// 3 players FOR is column 4 and POS column 11.
constexpr TotalsColumn kTotals[] = {{"FOR", 30}, {"AG", 30},   {"LD", 30},  {"WON", 33},
                                    {"DRW", 33}, {"LOST", 33}, {"PTS", 31}, {"POS", 31}};

}  // namespace

QString LegDifferenceText(int legDifference) {
    return legDifference > 0 ? QStringLiteral("+%1").arg(legDifference) : QString::number(legDifference);
}

TRoundRobinRules::TRoundRobinRules() { SetPlayers(3); }

void TRoundRobinRules::SetPlayers(int V) {
    m_players = std::clamp(V, 3, RRMaxSlots);
    const int n = m_players;
    SetColCount(n + 9);
    SetRowCount(n + 1);
    QStringList headers{QStringLiteral("Player")};
    SetColWidth(0, 200);
    for (int c = 1; c <= n; ++c) {
        headers << QString::number(c);
        SetColWidth(c, 18);
    }
    for (int i = 0; i < 8; ++i) {
        headers << QString::fromLatin1(kTotals[i].header);
        SetColWidth(n + 1 + i, kTotals[i].width);
    }
    SetColumnHeaders(headers);
    // Drops the names and ids too, so the Recalculate at the end finds no filled slot and leaves
    // the totals at "0".
    ClearResults();
    for (int r = 1; r <= n; ++r) {
        SetCells(0, r, QString());
        for (int c = 1; c < ColCount(); ++c)
            SetCells(c, r, c == r ? QString() : QStringLiteral("0"));
    }
    Recalculate();
}

// PTS follows at once, but the POS cells keep their ranks until UpdatePositions runs.
void TRoundRobinRules::SetWonPoints(int v) {
    m_wonPoints = v;
    Recalculate();
}

void TRoundRobinRules::SetDrawPoints(int v) {
    m_drawPoints = v;
    Recalculate();
}

void TRoundRobinRules::SetPointsPerLeg(bool Value) {
    PointsPerLeg = Value;
    if (Value) Recalculate();
}

int TRoundRobinRules::AddPlayer(const QString& Name, int Id, int Row) {
    // A row within the group skips the duplicate check and overwrites the slot; results already
    // stored for it stay and count for the new player.
    int row = IsSlot(Row) ? Row : 0;
    if (row == 0) {
        if (HasPlayer(Id)) {
            if (OnPlayerExist) OnPlayerExist(*this);
            if (ShowMessages) ShowMessage(QStringLiteral("Insert aborted. Player exist in group !"));
            return 0;
        }
        for (int r = 1; r <= m_players && row == 0; ++r)
            if (m_data.PlayerId[r] == 0) row = r;
        if (row == 0) {
            if (OnGroupFull) OnGroupFull(*this);
            if (ShowMessages) ShowMessage(QStringLiteral("ERROR: Group is full !"));
            return 0;
        }
    }
    m_data.TPlData[row] = Name;
    m_data.PlayerId[row] = Id;
    Recalculate();
    if (OnPlayerInserted) OnPlayerInserted(*this, row, PlayerCount());
    return row;
}

void TRoundRobinRules::DeletePlayer(int Row) {
    // Checked against the array size, so a slot above m_players is emptied too; it has no cells to
    // reset, hence the IsSlot test at the end.
    if (Row < 1 || Row > RRMaxSlots) return;
    m_data.TPlData[Row].clear();
    m_data.PlayerId[Row] = 0;
    m_data.Points[Row] = m_data.LegsFor[Row] = m_data.LegsAgainst[Row] = m_data.LegDiff[Row] = 0;
    m_data.Position[Row] = m_data.Won[Row] = m_data.Lost[Row] = m_data.Drawn[Row] = 0;
    for (int i = 0; i <= RRMaxSlots; ++i) {
        m_data.Results[i][Row] = 0;
        m_data.Results[Row][i] = 0;
    }
    // Recalculate skips a slot without an id, so the old totals would stay visible if they were
    // not reset here.
    if (IsSlot(Row)) ClearTotalsCells(Row);
}

void TRoundRobinRules::ClearTotalsCells(int r) {
    for (int c = ColFor(); c <= ColPos(); ++c)
        SetCells(c, r, QStringLiteral("0"));
}

void TRoundRobinRules::SetLegs(int ARow, int ACol, int ALegs) {
    if (!IsSlot(ARow) || !IsSlot(ACol)) return;
    // The opponent's legs are a separate entry with the indexes swapped, so storing a 3:1 takes
    // two calls.
    m_data.Results[ACol][ARow] = ALegs;
}

void TRoundRobinRules::SetResult(int ACol, int ARow, int AValue, int AOppValue) {
    if (!IsSlot(ARow) || !IsSlot(ACol)) return;
    m_data.Results[ACol][ARow] = AValue;
    m_data.Results[ARow][ACol] = AOppValue;
    Recalculate();
    UpdatePositions();
}

void TRoundRobinRules::Recalculate() {
    const int n = m_players;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            if (c != r) SetCellInt(c, r, m_data.Results[c][r]);
    // BestOf 4 gives 3 legs for a win and 2 for a draw: 3:1 is won by one side, 2:2 is a draw for
    // both.
    const int winAt = BestOf / 2 + 1;
    const int drawAt = BestOf / 2;
    for (int j = 1; j <= n; ++j) {
        if (m_data.PlayerId[j] <= 0) continue;
        int legsFor = 0, legsAg = 0, won = 0, drawn = 0, lost = 0;
        for (int l = 1; l <= n; ++l) {
            const int mine = m_data.Results[l][j], theirs = m_data.Results[j][l];
            legsFor += mine;
            legsAg += theirs;
            if (l == j) continue;
            if (mine > 0 && mine >= winAt) ++won;
            // An unplayed 0 is no draw, also where BestOf div 2 is 0.
            if (m_draw && mine > 0 && mine == drawAt) ++drawn;
            if (mine < theirs) ++lost;
        }
        const int ld = legsFor - legsAg;
        int pts = won * m_wonPoints + (m_draw ? drawn * m_drawPoints : 0);
        // Replaces the win and draw points altogether: matches with 3 and 1 legs give 4 points,
        // whatever their outcome.
        if (PointsPerLeg) pts = legsFor;
        SetCellInt(ColFor(), j, legsFor);
        SetCellInt(ColAg(), j, legsAg);
        SetCells(ColLD(), j, LegDifferenceText(ld));
        SetCellInt(ColWon(), j, won);
        SetCellInt(ColDrw(), j, drawn);
        SetCellInt(ColLost(), j, lost);
        SetCellInt(ColPts(), j, pts);
    }
    for (int r = 1; r <= n; ++r)
        SetCells(0, r, m_data.TPlData[r]);
    StoreTotals();
}

void TRoundRobinRules::StoreTotals() {
    for (int r = 1; r <= m_players; ++r) {
        if (m_data.PlayerId[r] <= 0) continue;
        m_data.Points[r] = GetCellInt(ColPts(), r);
        m_data.LegsFor[r] = GetCellInt(ColFor(), r);
        m_data.LegsAgainst[r] = GetCellInt(ColAg(), r);
        // The cell may hold "+5", so GetCellInt has to accept a leading plus.
        m_data.LegDiff[r] = GetCellInt(ColLD(), r);
        m_data.Won[r] = GetCellInt(ColWon(), r);
        m_data.Drawn[r] = GetCellInt(ColDrw(), r);
        m_data.Lost[r] = GetCellInt(ColLost(), r);
        // The rank itself is kept in the POS cell alone.
        m_data.Position[r] = r;
    }
}

// Ignores PointsPerLeg, so the ranking has a key that still rests on wins and draws when PTS holds
// legs.
int TRoundRobinRules::MatchPoints(int r) const {
    return m_data.Won[r] * m_wonPoints + (m_draw ? m_data.Drawn[r] * m_drawPoints : 0);
}

TRankKeys TRoundRobinRules::BuildRankKeys() const {
    TRankKeys keys;
    // From the last slot to the first: players whose keys are equal then
    // come out of the walk from the end in slot order.
    for (int r = m_players; r >= 1; --r) {
        const int points = PointsPerLeg ? 0 : m_data.Points[r];
        // The last field makes fewer matches the higher key: 3 played gives 997, 5 played gives
        // 995, and the higher key is the better one.
        keys.push_back({{points, MatchPoints(r), LegDiffKey(m_data.LegDiff[r]), 1000 - MatchesPlayed(r)}, r});
    }
    SortRankKeys(keys);
    return keys;
}

int TRoundRobinRules::HeadToHead(int ARow1, int ARow2) const {
    if (!IsSlot(ARow1) || !IsSlot(ARow2)) return 0;
    return m_data.Results[ARow2][ARow1] > m_data.Results[ARow1][ARow2] ? 1 : 0;
}

// Second stage: walks the first-stage order from the best down, marks one of two neighbours level
// on points and leg difference by their direct match, and sorts again with that mark as the last
// field. Matches played are no field here and act just through the order in which the keys are
// pushed.
TRankKeys TRoundRobinRules::RankGroup() const {
    struct Record {
        // won holds match points, not a number of wins, and mylegs is a mark of 0 or 1, not a leg
        // count.
        int slot, player, pts, diff, mylegs, won, played;
    };
    std::vector<Record> recs;
    const TRankKeys first = BuildRankKeys();
    for (auto it = first.rbegin(); it != first.rend(); ++it) {
        const int r = it->Object;
        if (m_data.PlayerId[r] <= 0) continue;
        recs.push_back({r, m_data.PlayerId[r], it->Fields[0], m_data.LegDiff[r], 0, it->Fields[1], it->Fields[3]});
    }
    size_t i = 0;
    // Written as i + 1 because size() - 1 would wrap around on an empty list.
    while (i + 1 < recs.size()) {
        Record& a = recs[i];
        Record& b = recs[i + 1];
        if (a.pts == b.pts && a.diff == b.diff && b.player != a.player && b.player > 0) {
            a.mylegs = HeadToHead(a.slot, b.slot);
            // If a won the direct match, b is still compared with the player after it. Otherwise b
            // takes the mark and the pair is closed: of level players A, B, C where B beat A, the
            // next comparison starts at C.
            if (a.mylegs == 1) {
                ++i;
            } else {
                b.mylegs = 1;
                i += 2;
            }
        } else {
            ++i;
        }
    }
    TRankKeys result;
    // Worst first, so that equal final keys keep the order of the first stage.
    for (auto it = recs.rbegin(); it != recs.rend(); ++it)
        result.push_back({{it->pts, it->won, LegDiffKey(it->diff), it->mylegs}, it->player});
    SortRankKeys(result);
    return result;
}

// Needs the totals of a fresh Recalculate. Ranks run 1, 2, 3 without shared places, and an empty
// slot keeps the POS text it had.
void TRoundRobinRules::UpdatePositions() {
    const TRankKeys keys = RankGroup();
    int pos = 0;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (it->Object <= 0) continue;
        const int r = RowOfPlayer(it->Object);
        if (r > 0) SetCellInt(ColPos(), r, ++pos);
    }
}

QString TRoundRobinRules::GetPlayerName(int Index) const {
    return IsSlot(Index) ? m_data.TPlData[Index] : QString();
}

int TRoundRobinRules::GetPlayerId(int Row) const { return IsSlot(Row) ? m_data.PlayerId[Row] : 0; }

// Free slots hold id 0, so asking for 0 returns the first free row.
int TRoundRobinRules::RowOfPlayer(int Id) const {
    for (int r = 1; r <= m_players; ++r)
        if (m_data.PlayerId[r] == Id) return r;
    return -1;
}

bool TRoundRobinRules::IsGroupFull() const {
    for (int r = 1; r <= m_players; ++r)
        if (m_data.PlayerId[r] == 0) return false;
    return true;
}

int TRoundRobinRules::PlayerCount() const {
    int n = 0;
    for (int r = 1; r <= m_players; ++r)
        if (m_data.PlayerId[r] > 0) ++n;
    return n;
}

// Looks at the totals of the last Recalculate, so legs set through SetLegs alone go unnoticed
// until then.
bool TRoundRobinRules::NoResults() const {
    for (int r = 1; r <= m_players; ++r)
        if (m_data.PlayerId[r] > 0 && m_data.LegsFor[r] > 0) return false;
    return true;
}

// Reads the leg results directly. Legs on either side are enough, so a 3:0 counts for both
// players, while 0:0 counts as not played.
int TRoundRobinRules::MatchesPlayed(int Row) const {
    if (!IsSlot(Row)) return 0;
    int n = 0;
    for (int c = 1; c <= m_players; ++c)
        if (c != Row && (m_data.Results[c][Row] != 0 || m_data.Results[Row][c] != 0)) ++n;
    return n;
}

int TRoundRobinRules::GetDrawCount(int Row) const { return IsSlot(Row) ? m_data.Drawn[Row] : 0; }

void TRoundRobinRules::ClearResults() { m_data = TRoundData(); }

int TRoundRobinRules::AutoHeight(int lineWidth) const {
    return (m_players + 1) * (DefaultRowHeight() + lineWidth) + 4;
}

int TRoundRobinRules::AutoWidth(int lineWidth) const {
    int totals = 0;
    for (const TotalsColumn& t : kTotals)
        totals += t.width;
    // With 3 players, the widths from SetPlayers and lines of 1: 18 * 3 + 200 + 251 + 2 + 9 + 4 =
    // 520. Column 1 stands for every cross column.
    return ColWidth(1) * m_players + ColWidth(0) + totals + 2 + (m_players + 6) * lineWidth + 4;
}

// A cross cell reacts when both slots are filled; names and totals also fire for an empty slot,
// with id 0. LD and DRW have no event.
void TRoundRobinRules::CellClicked(int ACol, int ARow) {
    if (ARow == 0) {
        if (ACol == ColPos() && OnSortPosClick) OnSortPosClick(*this);
        return;
    }
    if (!IsSlot(ARow)) return;
    const int id = m_data.PlayerId[ARow];
    if (ACol == 0) {
        if (OnPlayerClicked) OnPlayerClicked(*this, ARow, id, m_data.TPlData[ARow]);
    } else if (ACol <= m_players) {
        if (ACol != ARow && OnLegColumnClicked && id > 0 && m_data.PlayerId[ACol] > 0)
            OnLegColumnClicked(*this, ACol, ARow, GetCellInt(ACol, ARow), GetCellInt(ARow, ACol), id,
                               m_data.PlayerId[ACol], ARow, ACol, m_data.Drawn[ARow], m_data.Drawn[ACol]);
    } else if (ACol == ColFor()) {
        if (OnLegsForClicked) OnLegsForClicked(*this, m_data.LegsFor[ARow], ARow, id);
    } else if (ACol == ColAg()) {
        if (OnLegsAgainstClicked) OnLegsAgainstClicked(*this, m_data.LegsAgainst[ARow], ARow, id);
    } else if (ACol == ColWon()) {
        if (OnWonClicked) OnWonClicked(*this, m_data.Won[ARow], ARow, id);
    } else if (ACol == ColLost()) {
        if (OnLostClicked) OnLostClicked(*this, m_data.Lost[ARow], ARow, id);
    } else if (ACol == ColPts()) {
        if (OnPointsClicked) OnPointsClicked(*this, m_data.Points[ARow], ARow, id);
    } else if (ACol == ColPos()) {
        if (OnPosClicked) OnPosClicked(*this, m_data.Position[ARow], ARow, id);
    }
}

void TRoundRobinRules::DeleteKey(int ACol, int ARow) {
    if (ACol != 0 || !IsSlot(ARow) || Cells(0, ARow).isEmpty() || !OnDeletePlayer) return;
    // Fires before the slot is emptied, so the owner can still read the player's name and results.
    // The other players' POS cells stay as they are until UpdatePositions runs.
    OnDeletePlayer(*this, ARow, Group, m_data.PlayerId[ARow]);
    DeletePlayer(ARow);
    Recalculate();
}
