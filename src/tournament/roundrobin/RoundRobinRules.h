#pragma once
// One group of a single-round round robin as a cross table: every player of
// the group against every other, the totals of legs, wins, draws, losses and
// points, and the position after ranking. The rules keep the names, ids and
// leg results in memory and write the cells; the widget TRoundRobin
// (tournament/roundrobin/ui/RoundRobin.h) paints them and turns clicks and keys into the
// calls below. Nothing here touches a database or the settings: the owner
// loads the group and stores what changes.

#include "tournament/roundrobin/RoundRobinCells.h"
#include "tournament/roundrobin/RoundRobinKeys.h"

#include <array>
#include <functional>

constexpr int RRMaxSlots = 32;

// A leg difference as the totals show it: "+5", "0", "-3".
QString LegDifferenceText(int legDifference);

// The state of one group. Slots count from 1; index 0 is never a slot.
struct TRoundData {
    std::array<QString, RRMaxSlots + 1> TPlData{};
    // Results[c][r]: legs won by the player of slot r against the player of
    // slot c (shown in cell column c, row r).
    std::array<std::array<int, RRMaxSlots + 1>, RRMaxSlots + 1> Results{};
    // Copies of the totals columns taken at each recalculation.
    std::array<int, RRMaxSlots + 1> PlayerId{};
    std::array<int, RRMaxSlots + 1> Points{};
    std::array<int, RRMaxSlots + 1> LegsFor{};
    std::array<int, RRMaxSlots + 1> LegsAgainst{};
    std::array<int, RRMaxSlots + 1> LegDiff{};
    std::array<int, RRMaxSlots + 1> Position{};  // holds the slot number
    std::array<int, RRMaxSlots + 1> Won{};
    std::array<int, RRMaxSlots + 1> Lost{};
    std::array<int, RRMaxSlots + 1> Drawn{};
};

class TRoundRobinRules;
using TOnLegColumnClicked = std::function<void(TRoundRobinRules& Sender, int ACol, int ARow, int AValue,
                                               int AOppValue, int AId, int AOpponent, int ARowPl1, int ARowPl2,
                                               int ADraw1, int ADraw2)>;
using TOnPlayerClicked = std::function<void(TRoundRobinRules& Sender, int ARow, int AId, const QString& SName)>;
// The value of a total (FOR, AG, WON, LOST, PTS, POS), the row and the slot's id.
using TOnTotalClicked = std::function<void(TRoundRobinRules& Sender, int AValue, int ARow, int AId)>;
using TOnRRNotify = std::function<void(TRoundRobinRules& Sender)>;
using TOnRRDeletePlayer = std::function<void(TRoundRobinRules& Sender, int ARow, int AGroup, int AId)>;
using TOnPlayerInserted = std::function<void(TRoundRobinRules& Sender, int ARow, int APlayers)>;

class TRoundRobinRules : public TRRGridCells {
public:
    TRoundRobinRules();

    // Number of slots, clamped to 3..32; setting it lays the grid out again
    // (headers, widths, every cell "0" but the diagonal, results cleared).
    int Players() const { return m_players; }
    void SetPlayers(int V);

    int WonPoints() const { return m_wonPoints; }
    void SetWonPoints(int v);  // recalculates
    int DrawPoints() const { return m_drawPoints; }
    void SetDrawPoints(int v);  // recalculates
    // Draws are counted (DRW column and draw points).
    bool Draw() const { return m_draw; }
    void SetDraw(bool on) { m_draw = on; }
    QString FloatFormat = QStringLiteral("%.2f");  // formats nothing

    // Set by the owner, no side effects.
    int BestOf = 5;             // legs of a match: won with BestOf div 2 + 1, drawn with BestOf div 2
    bool ShowMessages = true;   // the two messages of AddPlayer are shown
    int Group = 1;              // passed in OnDeletePlayer
    int PlayerType = 0;         // for the owner
    bool PointsPerLeg = false;  // written through SetPointsPerLeg
    bool PlayBestOf = true;     // for the owner's result dialog
    int RoundRobinId = 0;       // for the owner

    // Column numbers of the totals for the current size.
    int ColFor() const { return m_players + 1; }
    int ColAg() const { return m_players + 2; }
    int ColLD() const { return m_players + 3; }
    int ColWon() const { return m_players + 4; }
    int ColDrw() const { return m_players + 5; }
    int ColLost() const { return m_players + 6; }
    int ColPts() const { return m_players + 7; }
    int ColPos() const { return m_players + 8; }

    // Row in 1..Players: the player goes into that slot unchecked. Row 0 (or
    // a row the group does not have): a player already in the group is
    // refused ("Insert aborted. Player exist in group !"), else he takes the
    // first free slot; a full group refuses him ("ERROR: Group is full !").
    // The messages only with ShowMessages. Returns the row, 0 when refused.
    int AddPlayer(const QString& Name, int Id, int Row);
    // Empties slot Row: name, id, totals and all of his results (his row and
    // his column), so the others stop counting them at once. The caller
    // recalculates.
    void DeletePlayer(int Row);
    // Legs won by the player of slot ARow against slot ACol; no recalculation.
    void SetLegs(int ARow, int ACol, int ALegs);
    // Cell (ACol, ARow) := AValue, its mirror := AOppValue, recalculates and ranks.
    void SetResult(int ACol, int ARow, int AValue, int AOppValue);
    void Recalculate();
    void StoreTotals();
    void UpdatePositions();

    // First-stage keys of every slot (empty ones too), sorted ascending.
    TRankKeys BuildRankKeys() const;
    // Final keys of the filled slots, sorted ascending; the best player is
    // the last; each key's object is a player id.
    TRankKeys RankGroup() const;
    // 1 when the player of slot ARow1 won more legs against the player of
    // slot ARow2 than the other way round, else 0.
    int HeadToHead(int ARow1, int ARow2) const;

    QString GetPlayerName(int Index) const;
    int GetPlayerId(int Row) const;
    int RowOfPlayer(int Id) const;  // -1 when absent
    bool HasPlayer(int Id) const { return RowOfPlayer(Id) > 0; }
    bool IsGroupFull() const;
    int PlayerCount() const;
    bool NoResults() const;
    int MatchesPlayed(int Row) const;
    int GetDrawCount(int Row) const;
    // Empties the state (names, results, ids, totals); the cells stay.
    void ClearResults();
    void SetPointsPerLeg(bool Value);

    const TRoundData& Data() const { return m_data; }

    // Height and width that Autosize gives with grid lines of lineWidth.
    int AutoHeight(int lineWidth) const;
    int AutoWidth(int lineWidth) const;

    // What a left click on a cell does (the widget calls it).
    void CellClicked(int ACol, int ARow);
    // The Delete key with (ACol, ARow) current.
    void DeleteKey(int ACol, int ARow);

    TOnLegColumnClicked OnLegColumnClicked;
    TOnPlayerClicked OnPlayerClicked;
    TOnTotalClicked OnLegsForClicked;
    TOnTotalClicked OnLegsAgainstClicked;
    TOnTotalClicked OnWonClicked;
    TOnTotalClicked OnLostClicked;
    TOnTotalClicked OnPointsClicked;
    TOnTotalClicked OnPosClicked;
    TOnRRNotify OnSortPosClick;
    TOnRRNotify OnGroupFull;
    TOnRRNotify OnPlayerExist;
    TOnRRDeletePlayer OnDeletePlayer;
    TOnPlayerInserted OnPlayerInserted;

private:
    bool IsSlot(int r) const { return r >= 1 && r <= m_players; }
    int MatchPoints(int r) const;
    void ClearTotalsCells(int r);

    TRoundData m_data;
    int m_players = 3;
    int m_wonPoints = 1;
    int m_drawPoints = 0;
    bool m_draw = false;
};
