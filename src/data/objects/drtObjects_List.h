#pragma once
// Lists of the register for list and combo boxes: leagues, the entries of
// the team tables, players, teams and the names of the team groups. Each
// line carries an object: the row id, or for players a small item object or
// a full player.

#include "data/objects/drtObjects_Util.h"

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class TKsmPlayer;

// A light item object for player lists.
struct TKsmPlayerSmall {
    int FPlayerType = 0;
    int FId = 0;
    int FTeamId = 0;
    bool operator==(const TKsmPlayerSmall&) const = default;
};
Q_DECLARE_METATYPE(TKsmPlayerSmall)

// A line of a player list with its small item object.
struct KsmSmallPlayerItem {
    QString text;
    TKsmPlayerSmall object;
};
using KsmSmallPlayerItems = QList<KsmSmallPlayerItem>;

// A line of a player list with a full player (the list shares ownership).
struct KsmPlayerItem {
    QString text;
    std::shared_ptr<TKsmPlayer> object;
};
using KsmPlayerItems = QList<KsmPlayerItem>;

// Which team table TKsmList::FillTeamEntries lists.
enum TTeamListKind : unsigned char {
    tlTeamsOfFour = 0,  // FourPersTeam without a fifth player
    tlTeamsOfFive = 1,  // FourPersTeam with a fifth player (triples for odd player types)
    tlCelticCup = 2,    // CountyTeam, team type 6
    tlCounty = 3,       // CountyTeam, team type 3
    tlSuperLeague = 4,  // CountyTeam, team type 5
    tlPairs = 5,        // Pairs
    tlTriples = 6,      // Triples
};

// The value a typed filter is bound to in "LIKE ? ESCAPE '\'": the text
// with "\", "%" and "_" escaped, followed by "%" (names that begin with it).
QString LikeBeginsWith(const QString& text);

// Fills lists from the register on the connection it is given. Every fill
// clears its list first. Without an open connection the leagues, team-entry
// and player fills leave the list empty; the team fill lets the database
// error through. Statements that fail throw DbError.
class TKsmList {
public:
    explicit TKsmList(const QSqlDatabase& db) : FConnection(db) {}

    // "<select league from list>" (object 0), then every league, newest first.
    void FillLeagues(KsmItems& items);

    // The entries of a team table (TTeamListKind) of a player type (all for
    // a negative one). `players` above 0 keeps the county-table entries of
    // that squad size and shows it behind the name ("Kent(4)"); the other
    // tables have no squad size and ignore it. Lines are "name - A. Smith/
    // B. Jones" (first names in full on request), or only the name in upper
    // case with `upperCaseNamesOnly`. Object: the entry's id.
    void FillTeamEntries(KsmItems& items, int kind, int playerType, int players, bool fullFirstNames,
                         bool upperCaseNamesOnly);

    // Players of a player filter (0..7) and team filter (0..6) whose team
    // name (search field 0) or last name (search field 1) begins with the
    // search text, ordered by last and first name; players without a Teams
    // row are left out. Lines "Smith, John - Kent Jr" (no team part for the
    // team "No Team"). Filters out of range list nothing.
    // Object: the player id.
    void FillPlayers(KsmItems& items, int playerFilter, int searchField, const QString& searchText,
                     int teamFilter);
    // The same lines, each with a small item object (type, id, team).
    void FillPlayers(KsmSmallPlayerItems& items, int playerFilter, int searchField, const QString& searchText,
                     int teamFilter);
    // Full player objects (name parts, suffix, team name and short name, id,
    // entry); each line's text is the player id.
    void FillPlayers(KsmPlayerItems& items, int playerFilter, int searchField, const QString& searchText,
                     int teamFilter);

    // The teams of a team filter (0..6; out of range: none), by name, with
    // "<select team from list>" (object 0) first on request; names in upper
    // case on request. Object: the team id.
    void FillTeams(KsmItems& items, int teamFilter, bool addSelectItem, bool upperCase);

    // "Teams-Country", "BICC County", "Super League": the county classes 0,
    // 1, 2 of Teams.County (object = that class).
    static void FillTeamFilterNames(KsmItems& items);

    // Player lists own their objects; clearing the list frees them.
    static void FreePlayerObjects(KsmPlayerItems& items) { items.clear(); }
    static void FreeSmallPlayerObjects(KsmSmallPlayerItems& items) { items.clear(); }

private:
    // The player rows as a query positioned before the first row; null when
    // the connection is not open or a filter is out of range.
    std::unique_ptr<KsmQuery> openPlayers(int playerFilter, int searchField, const QString& searchText,
                                          int teamFilter);

    QSqlDatabase FConnection;
};

// The line of a player row of TKsmList::FillPlayers.
QString PlayerListLine(const QString& lastName, const QString& firstName, const QString& teamName,
                       const QString& suffix);
// True for a team name that stands for no team ("No Team" in any case) or none.
bool IsNoTeamName(const QString& teamName);
