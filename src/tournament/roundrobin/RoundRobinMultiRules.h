#pragma once
// The standings of a round-robin group that meets two or more times. The
// players list is in standings order; every total comes from the matches of
// the linked order of play (RoundRobinOOPRules.h). The widget
// TRoundRobinMulti (tournament/roundrobin/ui/RoundRobinmulti.h) paints the cells and
// turns drops, clicks and keys into the calls below. No database, no settings.

#include "tournament/roundrobin/RoundRobinCells.h"
#include "tournament/roundrobin/RoundRobinKeys.h"
#include "tournament/roundrobin/RoundRobinMatches.h"

#include <QList>
#include <functional>

class TRoundRobinOOPRules;

// What the standings grid and the order-of-play grid share.
class TCustomRoundRobinRules : public TRRGridCells {
public:
    // How many times everybody meets everybody; setting it fires OnRoundsChange.
    int Rounds() const { return m_rounds; }
    void SetRounds(int value);

    // The caption shown above the grid and printed with it.
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);

    int Group = 0;           // group number
    int RoundRobinId = 0;    // the round-robin record
    bool Loading = false;    // the owner fills the group from storage

    std::function<void(TCustomRoundRobinRules& Sender)> OnRoundsChange;

protected:
    virtual void TitleChanged() {}

private:
    int m_rounds = 1;
    QString m_title = QStringLiteral("Title");
};

// One player of the standings: display name and the player's id.
struct TMultiPlayer {
    QString Name;
    TMatches Player;  // FPlayerId holds the id
};

class TRoundRobinMultiRules;
using TOnMultiAddPlayer = std::function<void(TRoundRobinMultiRules& Sender, int APlayerid, int ARow)>;
using TOnMultiPlayerDropped = std::function<void(TRoundRobinMultiRules& Sender, int APlayerid, int APlayertype)>;
using TOnMultiDeletePlayer = std::function<void(TRoundRobinMultiRules& Sender, int APlayer, int ARow, int AGroup,
                                                int ARRId, bool& ADelete)>;

class TRoundRobinMultiRules : public TCustomRoundRobinRules {
public:
    enum Column { colPlayer = 0, colP, colW, colD, colL, colDiff, colPts, colCount };

    TRoundRobinMultiRules();
    ~TRoundRobinMultiRules() override;
    TRoundRobinMultiRules(const TRoundRobinMultiRules&) = delete;
    TRoundRobinMultiRules& operator=(const TRoundRobinMultiRules&) = delete;

    // The linked order of play (null when none); see LinkRoundRobin.
    TRoundRobinOOPRules* OrderOfPlayRules() const { return m_oop; }

    int Maxplayers() const { return m_maxPlayers; }
    void SetMaxplayers(int n);  // above 72 is stored as 72

    int WonPoints = 2;
    int DrawPoints = 1;
    bool PointsPerLeg = false;  // Pts shows legs won plus draw points
    bool PlayBestOf = true;
    int BestOf = 5;
    int PlayerType = 0;  // passed in OnPlayerDropped
    int DropRow = -1;    // row of the last accepted drop; 0 after a refused one

    const QList<TMultiPlayer>& PlayersList() const { return m_players; }
    int PlayerCount() const { return static_cast<int>(m_players.size()); }
    QStringList PlayerNames() const;
    // Id of the player in grid row Row (1..count), else 0.
    int PlayerIdAt(int Row) const;

    // Without Force a full group refuses ("Operation cancelled, group is
    // full !"); else appends (no duplicate check), fires OnAddPlayer(Id, new
    // count) and rewrites the names.
    void AddPlayer(const QString& Name, int Id, bool Force);
    // Row in 1..count: replaces that row's player unless the id is already
    // in the group ("Player exist !"). Any other row: appends when there is
    // room and the id is new. OnAddPlayer(Id, Row) follows a change.
    void InsertPlayerAt(const QString& Name, int Id, int Row);
    int IndexOfPlayerId(int Id) const;  // 0-based, -1 when absent
    bool IsFull() const { return PlayerCount() >= m_maxPlayers; }
    // Row holds a player who has played no match.
    bool CanReplace(int Row) const;
    // Removes every player and empties their rows.
    void ClearAll();
    void RefreshNames();
    // Sorts and writes P, W, D, L, +/- and Pts from the order of play.
    void RefreshStandings();
    TRankKeys BuildRankKeys() const;
    TRankKeys RankGroupMulti() const;
    void SortStandings();

    // Drops of players from a list: whether a drag may end over Row (a row
    // with a player only when he has played nothing), and the drop itself.
    bool AcceptsDropAt(int Row) const;
    void PlayerDropped(int Id, int Row);
    // The Delete key with (ACol, ARow) current.
    void DeleteKey(int ACol, int ARow);

    TOnMultiAddPlayer OnAddPlayer;
    TOnMultiPlayerDropped OnPlayerDropped;
    TOnMultiDeletePlayer OnDeletePlayer;

protected:
    friend void LinkRoundRobin(TRoundRobinMultiRules&, TRoundRobinOOPRules&);
    friend class TRoundRobinOOPRules;
    TRoundRobinOOPRules* m_oop = nullptr;

private:
    TMatchstats StatsOf(int Id) const;
    int HeadToHeadMulti(int Id1, int Id2) const;

    QList<TMultiPlayer> m_players;
    int m_maxPlayers = 72;
};

// Links a standings grid and its order of play both ways; either one
// unlinks itself when it is destroyed.
void LinkRoundRobin(TRoundRobinMultiRules& Standings, TRoundRobinOOPRules& OrderOfPlay);
