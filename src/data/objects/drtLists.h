#pragma once
// List queries on the shared connection: players, pairs, teams and team
// entries for the register, wizard and tournament windows, and single values
// of the match log, county teams, tournaments, pentathlons, attendance, page
// headers and footers and the nations play order. The routines that put
// these lists into widgets are in data/ui/drtListsUi.h.
//
// Typed filters are bound values ("O'" finds O'Hara; "%" finds only names
// that begin with "%"). Failing statements throw DbError.

#include "data/objects/drtObjects_List.h"

#include <QDateTime>
#include <QString>
#include <memory>

class THeadfoot;
class TKsmTeamData;
class TKsmTournaments;
class TTeam;

// ---- players, pairs and teams -------------------------------------------------------

// The players of a team (all players for a team id of 0 or less) by last
// name: "Smith, John - Kent Jr"; no team part for "No Team" or a team that
// has no Teams row. Object: the player id.
void FillPlayersByTeam(KsmItems& items, int teamId);
// The players of a player type (0..3; any other type lists nothing) whose
// team name begins with the team filter (none when empty): "Smith, John -
// Kent", and " Jr" behind for a player with a suffix, so that namesakes are
// told apart where a side is picked. Players without a Teams row are left out.
void FillPlayersOfType(KsmItems& items, int playerType, const QString& teamFilter);
// The player pool: players of a type (every type for -1, women and girls
// then marked " (W)") whose team name begins with the team filter (none
// when empty or "*"): "Smith, Jane (W) - Kent Jr". Object: the player id.
void FillPlayerPool(KsmItems& items, int playerType, const QString& teamFilter);
// The same lines, each with a small item object (player type and id).
void FillPlayerPool(KsmSmallPlayerItems& items, int playerType, const QString& teamFilter);
// TKsmList::FillPlayers on the shared connection with the player filter of
// the list position (PlayerTypeOrder; out of range lists nothing).
void FillPlayersFiltered(KsmItems& items, int searchField, int listPosition, const QString& searchText,
                         int teamFilter);
void FillPlayersFiltered(KsmSmallPlayerItems& items, int searchField, int listPosition,
                         const QString& searchText, int teamFilter);
// The pairs of a player type by display name: "Smiths - John Smith/Ann
// Smith", or with initials "Smiths - J.Smith/A.Smith". Object: the pair id.
void FillPairsList(bool fullNames, KsmItems& items, int playerType);
// Team names as stored: kind 0 teams and countries, 1 counties, any other
// all teams; "<select team from list>" first on request. Object: the team id.
void FillTeamNames(KsmItems& items, int teamKind, bool addSelectLine);
// TKsmList::FillTeamEntries for a list kind (TTeamListKind), without upper-casing.
void FillTeamEntries(KsmItems& items, int playerType, int players, int listKind, bool fullFirstNames);

// Stores a team as the team dialog gives it. The name is trimmed; a name
// shorter than 2 characters or an empty short name stores nothing and throws
// DbError "Save aborted. Team name or short name too short or blank !" (the
// dialog's command shows it). A
// name with a blank is capitalised ("north east" -> "North East"). A team id
// above 0 edits that row, and when its stored name, capitalised, is not the
// new name, the stored copies of the old name are renamed first; id 0 edits
// the team of that name (any case) or adds one; an edited team keeps its
// division. Name, short name and kind (Teams.County 0..2) are stored
// together with the renames, or nothing is.
// `team` (on the shared connection) is loaded from the row. Returns its id.
int SaveTeamFromDialog(TTeam& team, int teamId, const QString& name, const QString& shortName, int kind);

// ---- county teams -------------------------------------------------------------------

// CountyTeam row `id` with its players on the shared connection (an empty
// entry when there is no such row).
std::unique_ptr<TKsmTeamData> LoadCountyTeam(int id);
// The display name of CountyTeam row `id`; "NOT FOUND" when there is none.
QString GetCountyTeamName(int id);

// ---- matches --------------------------------------------------------------------------

// The match log's own writers (data/stats/MatchLog_Store) on the shared
// connection, by the names the scoring windows use.
// Appends a Matchlog row (comments "0-0") and returns its id.
int AddMatchLog(const QString& title, int matchType, int legFormat, const QDateTime& theDate, int playerType,
                int gameType);
// The title of a logged match; "No match found !" when there is none.
QString GetMatchTitle(int id);
// The game type of a logged match; 0 when there is none.
int GetMatchGameType(int id);
void SetMatchTitle(int id, const QString& title);
// A format change's game type and score (legs or sets of each side) in the
// match log. Throws DbError, so that it fails the change it is part of.
void SetMatchLogFormat(int id, int gameType, int left, int right);
// ---- tournaments and pentathlons -------------------------------------------------------

// The match type, draw type and player type of a tournament.
struct TMatchlogdata {
    int MatchType = 0;
    int DrawType = 0;
    int PlayerType = 0;
    void Clear() { *this = TMatchlogdata(); }
};
// Clears `data` and fills it from tournament `id` when it exists.
void LoadTournamentTypes(int id, TMatchlogdata& data);

// A line of the tournament list with its loaded tournament (shared ownership).
struct KsmTournamentItem {
    QString text;
    std::shared_ptr<TKsmTournaments> object;
};
using KsmTournamentItems = QList<KsmTournamentItem>;
// Every tournament, newest first, then by name, each loaded on the shared
// connection. Without tournaments the one line "<no tournament in
// database>" whose tournament has no connection.
void FillTournamentList(KsmTournamentItems& items);

// The pentathlons by title, "<select from list>" (object 0) first on
// request. Object: the pentathlon id.
void FillPentathlonList(KsmItems& items, bool addSelectLine);
// Appends a Pent row through the pentathlon store and returns its id.
int AddPentathlon(const QString& title, const QDateTime& theDate);

// ---- attendance -----------------------------------------------------------------------

// The attendance of an event: Saturday, Sunday and the venue.
class TKsmAttendance {
public:
    int FDay1 = 0;  // Saturday
    int FDay2 = 0;  // Sunday
    QString FVenue;
};
// Reads the one Attendance row; false, with nothing changed, when there is none.
bool LoadAttendance(TKsmAttendance& attendance);
// Writes the one Attendance row (appended when the table is empty).
void SaveAttendance(const TKsmAttendance& attendance);

// ---- page headers and footers ---------------------------------------------------------

// The tables whose rows carry a page header and footer: "Tournament" and
// "RoundRobin". Any other table name is refused with DbError.
extern const QStringList HeaderFooterTables;
// The header and footer of row `id`; empty texts when the row is missing.
std::unique_ptr<THeadfoot> LoadHeaderFooter(int id, const QString& table);
// Writes the header and the footer of row `id`, each only when it is not
// empty. False when the row is missing.
bool SaveHeaderFooter(int id, const QString& table, const QString& header, const QString& footer);

// ---- nations play order -----------------------------------------------------------------

// The two players (positions in the team) of game `matchNo` of a nations
// match in the play order of the player type (0 five a side, 1 three a
// side); (0, 0) when the game has no row.
struct TNationPair {
    int Player1 = 0;
    int Player2 = 0;
    bool operator==(const TNationPair&) const = default;
};
TNationPair GetNationPlayorder(int matchNo, int playerType);
