/*
 * Ranks the players of a group and writes their totals into the grid. The totals are counted
 * afresh from the matches of the linked order of play whenever they are needed, so no running
 * totals are kept here. A refresh builds a first ranking by points and leg difference, settles
 * ties between neighbours by their meetings, moves the players into that order and then writes one
 * row each. Player i of the list belongs to grid row i + 1, since row 0 holds the headers.
 */
#include "tournament/roundrobin/RoundRobinMultiRules.h"

#include "data/base/drtUtils_Boxes.h"
#include "tournament/roundrobin/RoundRobinFixtures.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"

#include <algorithm>

void TCustomRoundRobinRules::SetRounds(int value) {
    m_rounds = value;
    if (OnRoundsChange) OnRoundsChange(*this);
}

void TCustomRoundRobinRules::SetTitle(const QString& title) {
    m_title = title;
    TitleChanged();
}

// Former partners are released first. Otherwise an old partner would keep a pointer that the
// destructors, which clear only the current partner's, would leave dangling.
void LinkRoundRobin(TRoundRobinMultiRules& Standings, TRoundRobinOOPRules& OrderOfPlay) {
    if (Standings.m_oop && Standings.m_oop != &OrderOfPlay) Standings.m_oop->m_standings = nullptr;
    if (OrderOfPlay.m_standings && OrderOfPlay.m_standings != &Standings) OrderOfPlay.m_standings->m_oop = nullptr;
    Standings.m_oop = &OrderOfPlay;
    OrderOfPlay.m_standings = &Standings;
}

TRoundRobinMultiRules::TRoundRobinMultiRules() {
    SetColCount(colCount);
    SetRowCount(2);
    const int widths[colCount] = {196, 24, 24, 24, 24, 28, 28};
    for (int c = 0; c < colCount; ++c)
        SetColWidth(c, widths[c]);
    SetColumnHeaders({QStringLiteral("Player"), QStringLiteral("P"), QStringLiteral("W"), QStringLiteral("D"),
                      QStringLiteral("L"), QStringLiteral("+/-"), QStringLiteral("Pts")});
}

TRoundRobinMultiRules::~TRoundRobinMultiRules() {
    if (m_oop) m_oop->m_standings = nullptr;
}

// Capped because RoundRobinPairings gives no rounds for a larger group.
void TRoundRobinMultiRules::SetMaxplayers(int n) { m_maxPlayers = std::min(n, RRMaxGroupPlayers); }

QStringList TRoundRobinMultiRules::PlayerNames() const {
    QStringList names;
    for (const TMultiPlayer& p : m_players)
        names << p.Name;
    return names;
}

int TRoundRobinMultiRules::PlayerIdAt(int Row) const {
    return (Row >= 1 && Row <= PlayerCount()) ? m_players[Row - 1].Player.FPlayerId : 0;
}

void TRoundRobinMultiRules::AddPlayer(const QString& Name, int Id, bool Force) {
    if (m_maxPlayers > 0 && PlayerCount() >= m_maxPlayers && !Force) {
        ShowMessage(QStringLiteral("Operation cancelled, group is full !"));
        return;
    }
    TMultiPlayer p;
    p.Name = Name;
    p.Player.FPlayerId = Id;
    m_players.append(p);
    // The grid grows before the callback, so a handler already finds the new player's row, though
    // the name is written only afterwards.
    if (RowCount() < PlayerCount() + 1) SetRowCount(PlayerCount() + 1);
    if (OnAddPlayer) OnAddPlayer(*this, Id, PlayerCount());
    RefreshNames();
}

void TRoundRobinMultiRules::InsertPlayerAt(const QString& Name, int Id, int Row) {
    if (IndexOfPlayerId(Id) >= 0) {
        // Also when appending: a player twice in a group would meet himself.
        ShowMessage(QStringLiteral("Player exist !"));
        return;
    }
    if (Row >= 1 && Row <= PlayerCount()) {
        m_players[Row - 1].Name = Name;
        // Resets the whole record, so nothing of the replaced player stays behind the new id.
        m_players[Row - 1].Player = TMatches();
        m_players[Row - 1].Player.FPlayerId = Id;
    } else {
        if (PlayerCount() >= m_maxPlayers) return;
        TMultiPlayer p;
        p.Name = Name;
        p.Player.FPlayerId = Id;
        m_players.append(p);
    }
    if (OnAddPlayer) OnAddPlayer(*this, Id, Row);
    RefreshNames();
}

int TRoundRobinMultiRules::IndexOfPlayerId(int Id) const {
    for (int i = 0; i < PlayerCount(); ++i)
        if (m_players[i].Player.FPlayerId == Id) return i;
    return -1;
}

// Reads the P cell as last written, so the answer is as fresh as the latest RefreshStandings; an
// empty cell counts as no match played.
bool TRoundRobinMultiRules::CanReplace(int Row) const {
    return Row >= 1 && Row <= PlayerCount() && GetCellInt(colP, Row) == 0;
}

void TRoundRobinMultiRules::ClearAll() {
    // Runs from the last row up, so that removing a player never shifts one still to be visited;
    // the grid keeps its row count.
    for (int r = PlayerCount(); r >= 1; --r) {
        for (int c = 0; c < colCount; ++c)
            SetCells(c, r, QString());
        m_players.removeAt(r - 1);
    }
}

void TRoundRobinMultiRules::RefreshNames() {
    if (RowCount() < PlayerCount() + 1) SetRowCount(PlayerCount() + 1);
    for (int r = 1; r <= PlayerCount(); ++r)
        SetCells(colPlayer, r, m_players[r - 1].Name);
}

TMatchstats TRoundRobinMultiRules::StatsOf(int Id) const {
    if (!m_oop) {
        TMatchstats s;
        s.FPlayerId = Id;
        return s;
    }
    return m_oop->GetPlayerStats(Id);
}

int TRoundRobinMultiRules::HeadToHeadMulti(int Id1, int Id2) const {
    if (!m_oop) return 0;
    const TMatchstats h = m_oop->GetHeadToHead(Id1, Id2);
    return h.FLegsFor > h.FLegsAgainst ? 1 : 0;
}

void TRoundRobinMultiRules::RefreshStandings() {
    if (m_players.isEmpty() || !m_oop) {
        CellsChanged();
        return;
    }
    // Sorting comes first because the rows below are written by list position.
    SortStandings();
    for (int r = 1; r <= PlayerCount(); ++r) {
        const TMatchstats s = StatsOf(m_players[r - 1].Player.FPlayerId);
        SetCellInt(colP, r, s.FPlayed);
        SetCellInt(colW, r, s.FWon);
        SetCellInt(colD, r, s.FDrawn);
        SetCellInt(colL, r, s.FLost);
        SetCellInt(colDiff, r, s.FLegDiff);
        // With the default points, 3 wins and 1 draw show 3 * 2 + 1 = 7; with PointsPerLeg, 12
        // legs won and 1 draw show 13.
        SetCellInt(colPts, r, PointsPerLeg ? s.FLegsFor + s.FDrawn * DrawPoints : s.FWon * WonPoints + s.FDrawn * DrawPoints);
    }
    RefreshNames();
}

TRankKeys TRoundRobinMultiRules::BuildRankKeys() const {
    TRankKeys keys;
    // From the last player to the first: players whose keys are equal then
    // come out of the walk from the end in the order of the list.
    for (int i = PlayerCount() - 1; i >= 0; --i) {
        const int id = m_players[i].Player.FPlayerId;
        const TMatchstats s = StatsOf(id);
        // A player with 6 points, +4 legs and 3 matches gets 6, 6, 1004, 997; the last field puts
        // whoever has played less ahead on a tie.
        keys.push_back({{s.FPoints, s.FPoints, LegDiffKey(s.FLegDiff), 1000 - s.FPlayed}, id});
    }
    SortRankKeys(keys);
    return keys;
}

TRankKeys TRoundRobinMultiRules::RankGroupMulti() const {
    struct Record {
        int id = 0, points = 0, diff = 0, won = 0, mark = 0, played = 0;
    };
    std::vector<Record> recs;
    const TRankKeys first = BuildRankKeys();
    for (auto it = first.rbegin(); it != first.rend(); ++it) {
        Record rec;
        if (IndexOfPlayerId(it->Object) >= 0) {
            const TMatchstats s = StatsOf(it->Object);
            rec = {it->Object, s.FPoints, s.FLegDiff, s.FWon, 0, 1000 - s.FPlayed};
        }
        recs.push_back(rec);
    }
    for (size_t j = 0; j + 1 < recs.size(); ++j) {
        Record& a = recs[j];
        Record& b = recs[j + 1];
        const bool newId = a.id > 0 && (j == 0 || recs[j - 1].id != a.id);
        if (newId && b.points == a.points && b.diff == a.diff && b.id > 0 && b.id != a.id) {
            // Take two players on 6 points and +4: if the second won more of their meetings, the
            // first keeps mark 0 and the second gets 1, so the final keys 6, 1004, 0 and 6, 1004,
            // 1 put the second ahead.
            a.mark = HeadToHeadMulti(a.id, b.id);
            if (a.mark == 0) b.mark = 1;
        }
    }
    TRankKeys result;
    // Worst first, so that equal final keys keep the order of the first stage.
    for (auto it = recs.rbegin(); it != recs.rend(); ++it)
        result.push_back({{it->points, LegDiffKey(it->diff), it->mark}, it->id});
    SortRankKeys(result);
    return result;
}

void TRoundRobinMultiRules::SortStandings() {
    const TRankKeys keys = RankGroupMulti();
    int next = 0;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        // Looked up again on each pass, since a move shifts positions; an index below next means
        // that player is already placed.
        const int from = IndexOfPlayerId(it->Object);
        if (it->Object <= 0 || from < 0 || from < next) continue;
        m_players.move(from, next++);
    }
}

bool TRoundRobinMultiRules::AcceptsDropAt(int Row) const {
    if (Row >= 1 && Row <= PlayerCount()) return CanReplace(Row);
    return true;
}

void TRoundRobinMultiRules::PlayerDropped(int Id, int Row) {
    DropRow = 0;
    if (Id < 1 || IsBye(Id)) return;
    // Set before the callback, so the handler can read the target row.
    DropRow = Row;
    if (OnPlayerDropped) OnPlayerDropped(*this, Id, PlayerType);
}

void TRoundRobinMultiRules::DeleteKey(int ACol, int ARow) {
    if (ACol != 0 || ARow < 1 || ARow > PlayerCount() || !OnDeletePlayer) return;
    bool del = false;
    // The handler decides through del and must leave the player list alone, since ARow is used
    // again below.
    OnDeletePlayer(*this, m_players[ARow - 1].Player.FPlayerId, ARow, Group, RoundRobinId, del);
    if (!del) return;
    m_players.removeAt(ARow - 1);
    // The header and one body row stay, so the last body row is emptied rather than deleted.
    if (RowCount() > 2)
        DeleteRow(ARow);
    else
        for (int c = 0; c < colCount; ++c)
            SetCells(c, ARow, QString());
    RefreshStandings();
    RefreshNames();
}
