#pragma once
// The order of play of a round-robin group that meets two or more times:
// the fixtures of the linked standings' players by the circle method,
// repeated round by round with the sides swapped, each match with its result
// and round. Row r of the grid is entry r - 1 of both lists. The widget
// TRoundRobinOOP (tournament/roundrobin/ui/RoundRobinmulti.h) paints it and runs the
// result dialog; no database, no settings.

#include "tournament/ByeEntry.h"
#include "tournament/roundrobin/RoundRobinMultiRules.h"

#include <QList>
#include <functional>

// One side of a match row: the player's display name and his side.
struct TMatchEntry {
    QString Name;
    TMatches Match;
};

class TRoundRobinOOPRules;
using TOnEditResult = std::function<void(TRoundRobinOOPRules& Sender, int ARow, int APlayer, int AOpponent, int AFor,
                                         int AAgainst, int ARound)>;
using TOnShowPlayers = std::function<void(TRoundRobinOOPRules& Sender, const QList<TMatchEntry>& ALeft,
                                          const QList<TMatchEntry>& ARight, int AGroup, int AId)>;
// False when the move could not be stored: the owner has then put the
// stored order back.
using TOnRowMoved = std::function<bool(TRoundRobinOOPRules& Sender, int AId, int AFrom, int ATo, int AGroup,
                                       int APlayer, int AOpponent)>;
using TOnDropFromMatchLog = std::function<void(TRoundRobinOOPRules& Sender, int AMatchId, int ARound)>;
using TOnStartAMatch = std::function<void(TRoundRobinOOPRules& Sender, int ARow, int APlayer, int AOpponent,
                                          int ARound, const QString& AText)>;
using TOnDblClickMatch = std::function<void(TRoundRobinOOPRules& Sender, int AMatchId)>;
using TOnResultsClick = std::function<void(TRoundRobinOOPRules& Sender, int ARow, int AFor, int AAgainst)>;
using TOnTypedResult = std::function<void(TRoundRobinOOPRules& Sender, int ARow, int ALeftLegs, int ARightLegs)>;

// What a search found: the rows in order and one report line per row.
struct TMatchSearch {
    QList<int> Rows;
    QStringList Lines;
};

class TRoundRobinOOPRules : public TCustomRoundRobinRules {
public:
    enum Column { colMatches = 0, colRes, colRound, colCount };

    TRoundRobinOOPRules();
    ~TRoundRobinOOPRules() override;
    TRoundRobinOOPRules(const TRoundRobinOOPRules&) = delete;
    TRoundRobinOOPRules& operator=(const TRoundRobinOOPRules&) = delete;

    // The linked standings (null when none); see LinkRoundRobin.
    TRoundRobinMultiRules* StandingsRules() const { return m_standings; }

    int MatchCount() const { return static_cast<int>(m_left.size()); }
    const QList<TMatchEntry>& LeftList() const { return m_left; }
    const QList<TMatchEntry>& RightList() const { return m_right; }
    // Row 1..count holds a match.
    bool IsMatchRow(int ARow) const { return ARow >= 1 && ARow <= MatchCount(); }

    // Rebuilds the order of play from the standings' players (at least 2).
    void FillOrderOfPlay();
    // Appends a stored match; the names come from the standings by player id
    // ("Left" and "Right" without standings). Returns the number of matches.
    int AddMatch(const TMatches& Left, const TMatches& Right);
    // Sets the legs of the first match of ARound between the two players in
    // either orientation; APlayer and AOpponent come back as the row's left
    // and right ids. Fires OnEditResult; returns the row, 0 when none.
    int SetMatchResult(int& APlayer, int& AOpponent, int ARound, int APlayerLegs, int AOpponentLegs);
    // The row of the first match of ARound between the two players in either
    // orientation, 0 when none; ATurned says AOpponent plays on its left.
    int FindMatchRow(int APlayer, int AOpponent, int ARound, bool& ATurned) const;
    void SetMatchId(int AMatchId, int ARow);
    bool HasMatchId(int AMatchId) const;
    // Removes every match of AId; the grid keeps at least its first two rows.
    void RemovePlayerMatches(int AId);
    // Removes every match (the group is read again from the records).
    void ClearMatches();
    // Match Index (1-based): its names and its left side; null beyond the last.
    const TMatches* GetMatch(int Index, QString& ALeft, QString& ARight) const;
    TMatchstats GetPlayerStats(int AId) const;
    TMatchstats GetHeadToHead(int AId1, int AId2) const;
    // Moves the match of ARow up to the first match of its round that has no
    // legs yet; returns the row it then has (ARow when it stays), 0 when the
    // round has no such match, -1 when the move could not be stored.
    int MoveToFirstFreeSlot(int ARow);
    // The row MoveToFirstFreeSlot would move a played ARow to, nothing moved:
    // the first earlier match of its round without legs, else ARow.
    int FirstFreeSlotBefore(int ARow) const;

    // A match of the grid dropped on row ATo: moved when both rows belong to
    // the same round, else "Aborted: Source and destination round is not
    // equal !". True when it moved and the move was stored.
    bool MoveMatch(int AFrom, int ATo);
    // A played match dropped from the match log on row ATo.
    void DropFromMatchLog(int AMatchId, int ATo);
    // A result may be entered: a match row without the bye on either side.
    bool CanEditResult(int ARow) const;
    // The result entered in the dialog. A grid whose owner stores results
    // (OnTypedResult) hands them over and shows nothing itself: the owner
    // has them shown from the store once stored (ShowStoredResult), so a
    // refused write leaves the row as it was. A grid of its own sets both
    // sides mirrored, fires OnEditResult and refreshes the standings.
    void EnterResult(int ARow, int ALeftLegs, int ARightLegs);
    // The stored legs and match id of row ARow shown, nothing fired; the
    // owner refreshes the standings once every row is shown.
    void ShowStoredResult(int ARow, int ALeftLegs, int ARightLegs, int AMatchId);
    // The search of the header: one name, or two split at " v ".
    TMatchSearch FindMatches(const QString& AText) const;
    // Asks for the names ("Search..."), selects every row found and reports
    // them in one box, or "Not found!".
    void RunSearch();
    // The popup's two items for the current row.
    void MoveSelectedMatchUp(int ARow);
    void StartSelectedMatch(int ARow);
    // Left name + " v " + right name.
    QString MatchText(int ARow) const;

    TOnEditResult OnEditResult;
    TOnShowPlayers OnShowPlayers;
    TOnRowMoved OnRowMoved;
    TOnDropFromMatchLog OnDropFromMatchLog;
    TOnStartAMatch OnStartAMatch;
    TOnDblClickMatch OnDblClickMatch;
    TOnResultsClick OnResultsClick;  // never fired
    TOnTypedResult OnTypedResult;

protected:
    // The widget selects a row found by the search.
    virtual void SelectRow(int /*ARow*/) {}

private:
    friend void LinkRoundRobin(TRoundRobinMultiRules&, TRoundRobinOOPRules&);
    friend class TRoundRobinMultiRules;

    void WriteRow(int ARow);
    void WriteAllRows();
    void MoveRowTo(int AFrom, int ATo);
    QString NameOf(int AId, const QString& fallback) const;

    TRoundRobinMultiRules* m_standings = nullptr;
    QList<TMatchEntry> m_left;
    QList<TMatchEntry> m_right;
};
