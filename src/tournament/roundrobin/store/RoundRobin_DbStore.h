#pragma once
// The round robins of a competition database: their settings (RoundRobin),
// who stands on which line of which group (RoundRobinLines), and results and
// scheduled matches (RoundRobinPoints). A single round robin (Rounds 1)
// stores each cross-table result as two cross rows addressed by lines; a
// multi-round one stores every scheduled match as one fixture row addressed
// by its two entrants and its round, its Line being the match's place in the
// order of play. Every routine works on the shared connection; every change
// that writes several rows is stored whole or not at all. Database errors
// throw DbError.

#include "tournament/roundrobin/RoundRobinMatches.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TRoundRobinOOPRules;

// One RoundRobin row.
struct TRoundRobinData {
    int Id = 0;
    QString Title;
    int Playertype = 0;
    int Groups = 0;       // number of groups
    int Players = 0;      // most entrants a group may hold
    int Drawtype = 0;     // 0 Singles, 1 Pairs, 2 Mixed Pairs, 3 Team of 4
    int BestOf = 0;
    QDateTime TheDate;
    int PtsWin = 0;
    int PtsDraw = 0;
    bool Pointsprleg = false;
    bool Bolegs = false;  // "Play best of"
    int WDFtype = -1;
    int Startfrom = 501;
    int Rounds = 1;       // 1 single round robin, 2 to 8 multi-round

    // Back to the values of a new object; the two flags stay.
    void Clear();
    void SetStartfrom(int v) { Startfrom = v; }
    void SetRounds(int v) { Rounds = v; }
};

// The text of the list's first line.
QString RoundRobinListPrompt();

// Every round robin, newest first (by creation time).
QList<TRoundRobinData> LoadRoundRobinRows();
// One round robin; Id 0 when there is no such row.
TRoundRobinData LoadRoundRobinRow(int id);

// Inserts a round robin with every setting but WDFtype, Header and Footer
// (TheDate now when invalid); returns the new id.
int InsertRoundRobin(const TRoundRobinData& d);

// Stores an edited round robin and, in the same transaction, drops what no
// longer fits: with fewer groups the lines and results of the dropped
// groups; with fewer players in a single round robin the lines and cross
// rows above the new count; with fewer players in a multi-round one the
// lines above the count and the fixtures of the entrants on them; with fewer
// rounds the fixtures of the dropped rounds.
void UpdateRoundRobin(const TRoundRobinData& d, int oldGroups, int oldPlayers, int oldRounds);

// The tables DeleteRows may touch.
enum class TRRTable { RoundRobin, Lines, Points };
// Deletes the rows of one table whose key column (ID for the settings, RRid
// for the others) is `id`.
void DeleteRows(TRRTable table, int id);
// What 1: the settings row; 2: its lines; 3: its points; any other value all
// three in one transaction. RRpos and Toss rows stay.
void DeleteRoundRobin(int id, int what);
// An entrant taken out of a single round robin: his lines and, in every
// group he stood in, the cross rows written for him and those written
// against his line.
void DeleteRoundRobinPlayer(int rrId, int entrant);
// An entrant taken out of a multi-round group: the group's fixtures in which
// he plays and his lines.
void DeleteRoundRobinGroupPlayer(int entrant, int rrId, int group);

// ---- lines and cross rows ----------------------------------------------------------

struct TRRLine {
    int Player = 0;
    int Line = 0;
};
// The lines of a group, by line.
QList<TRRLine> LoadGroupLines(int rrId, int group);
// Inserts or updates the row of (rrId, group, line).
void SaveGroupLine(int entrant, int line, int group, int rrId);
// A random placing: each group's entrants in their new order on lines 1..n
// and the group's lines above n deleted; all groups in one transaction.
void SaveGroupOrders(int rrId, const QList<QList<int>>& groupEntrants);

struct TRRCrossRow {
    int Matchnum = 0;  // the opponent's line
    int LegFor = 0;
};
// The cross rows of the entrant on `line`, by Matchnum.
QList<TRRCrossRow> LoadCrossRows(int rrId, int group, int entrant, int line);
// One cross row, inserted or updated, with the flags of this match (won,
// lost, drawn) as a fixture row has them.
void SaveGroupResult(int rrId, int entrant, int line, int group, int matchnum, int legFor, int legAg);

// ---- fixtures ----------------------------------------------------------------------

bool IsOrderOfPlayEmpty(int rrId, int group);
// Stores the group's fixtures in list order (Line = place + 1), keeping
// existing rows (with their MatchId) where entrants and round match. One
// transaction.
void SaveOrderOfPlay(const QList<TMatches>& left, const QList<TMatches>& right, int group, int rrId);
struct TRRFixtureRow {
    int Player = 0, Opponent = 0, Round = 0, LegFor = 0, LegAg = 0, MatchId = 0, Line = 0;
};
QList<TRRFixtureRow> LoadFixtureRows(int rrId, int group);
// Fills an order of play linked to standings from the group's fixture rows;
// nothing without standings or rows.
void LoadOrderOfPlay(TRoundRobinOOPRules& grid);
// Inserts or updates the fixture of (player, opponent, round) with its flags.
// When the legs stored change, whoever shows the group is told after the
// commit (NoticeRoundRobinGroup, `origin` the grid that shows them already).
bool SaveFixtureResult(int line, int group, int rrId, int player, int opponent, int legFor, int legAg, int round,
                       const void* origin = nullptr);
// A played match from the match log entered on fixture line `line`
// (`player` against `opponent` in `round`, the legs as the line has them):
// its legs stored, the fixture tied to match `matchId` and the line moved to
// `to` (nothing moves when it is `line`), as one unit. Every window on the
// group, the one it was dropped on too, is told after the commit.
void SaveLoggedFixture(int rrId, int group, int line, int to, int player, int opponent, int round, int legFor,
                       int legAg, int matchId);
// Renumbers the group's order of play for a match moved from line `from` to
// `to`; nothing unless both are 1 or more. One transaction; the other
// windows on the group are told after the commit (`origin` shows it already).
void MoveOrderOfPlayLine(int rrId, int group, int from, int to, int player, int opponent,
                         const void* origin = nullptr);
// The running score of a scored match (the leg end): the first
// RoundRobinPoints row that carries match MatchId gets LegFor/LegAg :=
// LeftValue/RightValue when its Player is the left entrant and its Opponent
// the right one, mirrored when the row has them the other way round; a row
// with other entrants stays as it is. The values are legs won, or sets won in
// set play. Nothing happens for a match id of 0 or less (fixture rows
// without a match hold 0) or when no row carries the match.
void UpdateRoundRobinLegs(int MatchId, int LeftEntrantId, int RightEntrantId, int LeftValue, int RightValue);
// Ties a scored match to its fixture (the entrants in either order); false,
// with nothing written, when the round has no such fixture.
bool LinkRoundRobinMatch(int matchId, int player, int opponent, int rrId, int group, int round);
// Shows the stored result of a match in an order of play linked to standings.
void RefreshOrderOfPlayMatch(TRoundRobinOOPRules& grid, int matchId);
// Shows the stored legs and match ids of an order of play linked to
// standings in place (what the user has open on it stays) and ranks the
// standings by them. False, with nothing changed, when the stored fixtures
// are not the grid's matches line by line (the group changed elsewhere):
// the caller reads the group again whole.
bool ShowStoredFixtures(TRoundRobinOOPRules& grid);

// Results of group `group` of round robin `rrId` were entered by hand:
// every window that shows the group is told (TDrawChangeNotice, the change's
// RoundRobinId and RoundRobinGroup) once the outermost transaction on the
// shared connection has committed (at once outside one), never after a
// rollback. `origin` is the grid that shows the change already, or none.
void NoticeRoundRobinGroup(int rrId, int group, const void* origin);

// The flags of a stored result (a cross row or a fixture row): won, lost,
// drawn (level legs, at least one played) and points, of this match alone.
struct TFixtureFlags {
    int Won = 0, Lost = 0, Draws = 0, Points = 0;
};
TFixtureFlags FixtureFlags(int legFor, int legAg);

// ---- entrants ----------------------------------------------------------------------

// The entrant's player type and (out) the entrant kind the scorer takes.
int GetEntrantPlayerType(int rrType, int entrant, int& kind);
// The display text of an entrant in the page's styles ("NOT FOUND" when
// nothing applies).
QString RoundRobinEntryName(int rrType, int entrant, int singlesStyle, int pairsStyle);
