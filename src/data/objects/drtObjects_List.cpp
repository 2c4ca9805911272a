/*
 * Turns rows of the register into lines for list and combo boxes, each paired with a row id or a
 * player object. A fill empties its list, picks constant SQL pieces by index from the tables at
 * the top, adds the typed or numeric filters as bound values, runs the statement and appends a
 * line per row. The three player fills share one statement builder: two read only the columns
 * their lines and small objects need, the third reads whole rows. Index checks come before a table
 * is touched, because an index arrives as a plain int.
 */
#include "data/objects/drtObjects_List.h"

#include "data/db/KsmKindSql.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtPlayerListRead.h"
#include "data/objects/drtPlayerIdentity.h"
#include "match/ScGridTypes.h"

#include <QStringList>
#include <QVariantList>

namespace {

// One team table of TKsmList::FillTeamEntries.
struct TeamListDef {
    // Table, condition and column names are pasted into the SQL text, not bound, so they must stay
    // constants of this table and never come from input.
    const char* table;
    const char* condition;  // a constant condition, in parentheses
    const char* nameColumn;
    int players;        // player columns shown
    bool hasSquadSize;  // the table has the column Players
    // A condition with a "?" needs a type of 0 or above here, because FillTeamEntries binds the
    // value only then; with -1 the condition must hold no placeholder.
    int teamType;       // the entries' TeamType (a TGameType), -1 for any
};

// The rows stand in the order of TTeamListKind, which indexes them: tlCounty = 3 takes the fourth
// row. A kind added to one has to be added at the same place in the other.
constexpr TeamListDef kTeamLists[] = {
    {"FourPersTeam", "((F.Player5=0) OR (F.Player5 IS NULL))", "Display", 4, false, -1},
    {"FourPersTeam", "(F.Player5>0)", "Display", 5, false, -1},
    {"CountyTeam", "(F.Teamtype=?)", "DisplayName", 6, true, gtCelticCup},
    {"CountyTeam", "(F.Teamtype=?)", "DisplayName", 5, true, gtCounty},
    {"CountyTeam", "(F.Teamtype=?)", "DisplayName", 5, true, gtSuperLeague},
    {"Pairs", "(0=0)", "DisplayName", 2, false, -1},
    {"Triples", "(0=0)", "DisplayName", 3, false, -1},
};
// Teams of five for an odd player type (and for all types): the entries
// without a fourth and fifth player, shown with three players.
constexpr const char* kTeamsOfThree =
    "((F.Player4=0 OR F.Player4 IS NULL) AND (F.Player5=0 OR F.Player5 IS NULL))";

// Player filters of FillPlayers by index: the player types listed, or (none
// given) every player of a known type.
const std::initializer_list<int> kPlayerFilters[] = {
    {ptMen}, {ptWomen}, {ptBoys}, {ptGirls}, {ptMen, ptWomen}, {ptBoys, ptGirls}, {}, {},
};
// Team filters of FillPlayers by index.
const char* const kPlayerTeamFilters[] = {
    " AND P.Team IN (SELECT ID FROM Teams WHERE County IN (0,2))",
    " AND P.Team IN (SELECT ID FROM Teams WHERE County=1 AND iDiv<6)",
    " AND P.Team IN (SELECT ID FROM Teams WHERE County=1 AND iDiv=7)",
    " AND P.Team IN (SELECT ID FROM Teams WHERE County=1 AND iDiv=6)",
    " AND P.Team IN (SELECT ID FROM Teams WHERE County=1)",
    "",
    " AND P.Team IN (SELECT ID FROM Teams WHERE County=2)",
};
// Team filters of FillTeams by index (the same groups).
const char* const kTeamFilters[] = {
    "County IN (0,2)",
    "County=1 AND iDiv NOT IN (6,7)",
    "County=1 AND iDiv=7",
    "County=1 AND iDiv=6",
    "County=1",
    "0=0",
    "County=2",
};

// The bound is deduced from the array itself, so a row added to a filter table widens its accepted
// range without another change.
template <class T, size_t N> constexpr bool inRange(const T (&)[N], int i) {
    return i >= 0 && static_cast<size_t>(i) < N;
}

QString latin(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The backslash is escaped as well, since it is the escape character itself: 5%_a becomes 5\%\_a%.
// An empty text gives a lone "%".
QString LikeBeginsWith(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // The closing "%" is added after the loop, so it stays a wildcard while those typed by the
    // user are matched literally.
    return escaped + QLatin1Char('%');
}

bool IsNoTeamName(const QString& teamName) {
    return teamName.isEmpty() || teamName.toUpper() == QStringLiteral("NO TEAM");
}

// The suffix follows the team, or the first name directly where there is no team: Smith, John, "No
// Team" and Jr give "Smith, John Jr".
QString PlayerListLine(const QString& lastName, const QString& firstName, const QString& teamName,
                       const QString& suffix) {
    QString line;
    // The 6 is the room for the separators: two characters for the comma, three for the dash and
    // one before the suffix.
    line.reserve(lastName.size() + firstName.size() + teamName.size() + suffix.size() + 6);
    line += lastName;
    line += QStringLiteral(", ");
    line += firstName;
    if (!IsNoTeamName(teamName)) {
        line += QStringLiteral(" - ");
        line += teamName;
    }
    if (!suffix.isEmpty()) {
        line += QLatin1Char(' ');
        line += suffix;
    }
    return line;
}

// ---- leagues ----------------------------------------------------------------------

void TKsmList::FillLeagues(KsmItems& items) {
    items.clear();
    if (!KsmConnectionReady(FConnection, true)) return;
    KsmQuery q(FConnection);
    // Leagues of the same date are ordered by the higher id first, so the order does not change
    // between fills.
    q.run(QStringLiteral("SELECT ID, Name FROM Leagues ORDER BY dDate DESC, ID DESC"));
    // Added after the query has run, so neither a closed connection nor a failing statement leaves
    // a list holding just this line.
    items.append({QStringLiteral("<select league from list>"), 0});
    while (q.next())
        items.append({q.asString(QStringLiteral("Name")), q.asInt(QStringLiteral("ID"))});
}

// ---- entries of the team tables ----------------------------------------------------

void TKsmList::FillTeamEntries(KsmItems& items, int kind, int playerType, int players, bool fullFirstNames,
                               bool upperCaseNamesOnly) {
    items.clear();
    if (!KsmConnectionReady(FConnection, true) || !inRange(kTeamLists, kind)) return;
    const TeamListDef& def = kTeamLists[kind];
    QString condition = latin(def.condition);
    int shown = def.players;
    // In C++ -1 % 2 is -1, so comparing with 0 rather than 1 lets the "all types" value -1 take
    // this branch along with the odd types.
    if (kind == tlTeamsOfFive && playerType % 2 != 0) {
        condition = latin(kTeamsOfThree);
        shown = 3;
    }
    // A squad size given for a table without the column Players is dropped here; otherwise the
    // condition below would name a column that does not exist.
    const bool bySquad = def.hasSquadSize && players > 0;

    // The alias X has to match the one in the subselects below. The short form turns "John" into
    // "J.".
    const QString nameOf =
        fullFirstNames ? QStringLiteral("X.FirstName") : QStringLiteral("substr(X.FirstName,1,1) || '.'");
    QStringList sql{QStringLiteral("SELECT F.ID,")};
    // Each player is a subselect of its own, so a place with no matching player gives a null and
    // the entry stays in the list; an inner join would drop the whole entry. The second arg call
    // fills both %2 marks, giving Player1 AS P1 and so on.
    for (int i = 1; i <= shown; ++i)
        sql << QStringLiteral("(SELECT %1 FROM Players AS X WHERE X.ID=F.Player%2) AS P%2,")
                   .arg(NameTellingApartSql(nameOf + QStringLiteral(" || ' ' || X.LastName"), QStringLiteral("X")))
                   .arg(i);
    const QString nameColumn = latin(def.nameColumn);
    sql << QStringLiteral("F.TeamName, F.%1 AS EntryName").arg(nameColumn);
    sql << QStringLiteral("FROM %1 AS F WHERE").arg(latin(def.table));
    // Values must be appended in the order their placeholders appear: player type, team type,
    // squad size. For tlCounty with player type 2 and 4 players the list is 2, gtCounty, 4.
    QVariantList values;
    if (playerType >= 0) {
        sql << QStringLiteral("F.PlayerType=? AND");
        values << playerType;
    }
    sql << condition;
    if (def.teamType >= 0) values << def.teamType;
    if (bySquad) {
        sql << QStringLiteral("AND F.Players=?");
        values << players;
    }
    // The id settles entries equal in both names, so their order is fixed.
    sql << QStringLiteral("ORDER BY F.%1 COLLATE PERSONNAME, F.TeamName COLLATE PERSONNAME, F.ID").arg(nameColumn);

    KsmQuery q(FConnection);
    q.run(sql.join(QLatin1Char(' ')), values);
    while (q.next()) {
        const QString name = q.asString(QStringLiteral("EntryName"));
        const int id = q.asInt(QStringLiteral("ID"));
        if (upperCaseNamesOnly) {
            items.append({name.toUpper(), id});
            continue;
        }
        // Gaps before the last player are kept, so that the places stay readable: A, empty, C,
        // empty gives "A//C".
        QStringList names;
        for (int i = 1; i <= shown; ++i)
            names << q.asString(QStringLiteral("P%1").arg(i));
        // Places a squad leaves empty at its end are not shown.
        while (!names.isEmpty() && names.last().isEmpty())
            names.removeLast();
        QString line = name;
        if (bySquad) line += QStringLiteral("(%1)").arg(players);
        line += QStringLiteral(" - ") + names.join(QLatin1Char('/'));
        items.append({line, id});
    }
}

// ---- players ------------------------------------------------------------------------

// A list of lines reads only what its lines show: every column of a
// register of 100,000 players took a quarter of the time of its list.
bool PlayerListStatement(int playerFilter, int searchField, const QString& searchText, int teamFilter,
                         bool wholePlayers, QString& sql, QVariantList& values) {
    // Checked before sql and values are changed, so a false return leaves the caller's variables
    // as they were.
    if (!inRange(kPlayerFilters, playerFilter) || !inRange(kPlayerTeamFilters, teamFilter)) return false;
    // Players has a Name column too, so the team's name is returned as TName; reading "Name" from
    // a whole row gives the player's.
    sql = wholePlayers ? QStringLiteral("SELECT P.*, T.Name AS TName, T.Shortname AS TShortName")
                       : QStringLiteral("SELECT P.ID, P.FirstName, P.LastName, P.Suf, P.PlayerType, P.Team, "
                                        "T.Name AS TName");
    // The condition 0=0 is always true and lets each filter below be appended with a leading AND.
    sql += QStringLiteral(" FROM Players AS P INNER JOIN Teams AS T ON P.Team=T.ID WHERE 0=0");
    values.clear();
    const std::initializer_list<int>& types = kPlayerFilters[playerFilter];
    if (types.size() > 0) {
        sql += QStringLiteral(" AND ") + KindIn(QStringLiteral("P.Playertype"), types, values);
    } else {
        // Filters 6 and 7 have empty type lists and both end here, which leaves out rows with a
        // type below ptMen or none.
        sql += QStringLiteral(" AND P.Playertype>=?");
        values << ptMen;
    }
    // These filters hold no placeholder, so they can stand between the type condition and the
    // search without shifting the bound values.
    sql += latin(kPlayerTeamFilters[teamFilter]);
    // An empty text adds no condition, as LIKE '%' would still drop rows whose column is null. A
    // search field other than 0 or 1 is ignored and the list stays unfiltered by text.
    if (!searchText.isEmpty() && (searchField == 0 || searchField == 1)) {
        sql += searchField == 0 ? QStringLiteral(" AND T.Name LIKE ? ESCAPE '\\'")
                                : QStringLiteral(" AND P.LastName LIKE ? ESCAPE '\\'");
        values << LikeBeginsWith(searchText);
    }
    return true;
}

namespace {
// The player rows by last name, first name and id.
std::unique_ptr<KsmQuery> queryPlayers(const QSqlDatabase& db, int playerFilter, int searchField,
                                       const QString& searchText, int teamFilter, bool wholePlayers) {
    if (!KsmConnectionReady(db, true)) return nullptr;
    QString sql;
    QVariantList values;
    if (!PlayerListStatement(playerFilter, searchField, searchText, teamFilter, wholePlayers, sql, values))
        return nullptr;
    // PlayerListStatement ends within its WHERE clause, so the order can simply be appended.
    sql += QStringLiteral(" ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
    auto q = std::make_unique<KsmQuery>(db);
    q->run(sql, values);
    return q;
}
}  // namespace

// Reads the narrow set of columns. A fill that needs more, such as Entry or the team's short name,
// has to call queryPlayers with wholePlayers set.
std::unique_ptr<KsmQuery> TKsmList::openPlayers(int playerFilter, int searchField, const QString& searchText,
                                                int teamFilter) {
    return queryPlayers(FConnection, playerFilter, searchField, searchText, teamFilter, false);
}

namespace {
QString playerLine(const KsmQuery& q) {
    return PlayerListLine(q.asString(QStringLiteral("LastName")), q.asString(QStringLiteral("FirstName")),
                          q.asString(QStringLiteral("TName")), q.asString(QStringLiteral("Suf")));
}
}  // namespace

void TKsmList::FillPlayers(KsmItems& items, int playerFilter, int searchField, const QString& searchText,
                           int teamFilter) {
    items.clear();
    auto q = openPlayers(playerFilter, searchField, searchText, teamFilter);
    if (!q) return;
    while (q->next())
        items.append({playerLine(*q), q->asInt(QStringLiteral("ID"))});
}

void TKsmList::FillPlayers(KsmSmallPlayerItems& items, int playerFilter, int searchField,
                           const QString& searchText, int teamFilter) {
    FreeSmallPlayerObjects(items);
    auto q = openPlayers(playerFilter, searchField, searchText, teamFilter);
    if (!q) return;
    while (q->next()) {
        // The values follow the field order of TKsmPlayerSmall: type, id, team. All three are
        // ints, so a swapped pair would still compile.
        const TKsmPlayerSmall small{q->asInt(QStringLiteral("PlayerType")), q->asInt(QStringLiteral("ID")),
                                    q->asInt(QStringLiteral("Team"))};
        items.append({playerLine(*q), small});
    }
}

void TKsmList::FillPlayers(KsmPlayerItems& items, int playerFilter, int searchField,
                           const QString& searchText, int teamFilter) {
    FreePlayerObjects(items);
    // Whole rows are needed here, because Name, Entry and TShortName are missing from the narrow
    // statement.
    auto q = queryPlayers(FConnection, playerFilter, searchField, searchText, teamFilter, true);
    if (!q) return;
    while (q->next()) {
        auto p = std::make_shared<TKsmPlayer>();
        p->SetConnection(FConnection);
        p->FName = q->asString(QStringLiteral("Name"));
        p->FFirstName = q->asString(QStringLiteral("FirstName"));
        p->FLastName = q->asString(QStringLiteral("LastName"));
        p->FSuffix = q->asString(QStringLiteral("Suf"));
        p->FTeam.FName = q->asString(QStringLiteral("TName"));
        p->FTeam.FShortName = q->asString(QStringLiteral("TShortName"));
        p->FTeam.FId = q->asInt(QStringLiteral("Team"));
        p->FTeam.FLoadId = p->FTeam.FId;
        p->FId = q->asInt(QStringLiteral("ID"));
        p->FEntry = q->asInt(QStringLiteral("Entry"));
        p->FPlayerType = q->asInt(QStringLiteral("PlayerType"));
        // Braced values are evaluated from left to right, so the id is read before p is moved
        // away; the text must stay in front of the object.
        items.append({QString::number(p->FId), std::move(p)});
    }
}

// ---- teams --------------------------------------------------------------------------

void TKsmList::FillTeams(KsmItems& items, int teamFilter, bool addSelectItem, bool upperCase) {
    items.clear();
    if (addSelectItem) items.append({QStringLiteral("<select team from list>"), 0});
    // Tested after the select line is added, so an unknown filter still leaves that line when it
    // was asked for.
    if (!inRange(kTeamFilters, teamFilter)) return;
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT ID, Name, ShortName FROM Teams WHERE %1 ORDER BY Name COLLATE PERSONNAME, ID")
              .arg(latin(kTeamFilters[teamFilter])));
    while (q.next()) {
        const QString name = q.asString(QStringLiteral("Name"));
        // Upper case is applied after the database has sorted, so it does not affect the order.
        items.append({upperCase ? name.toUpper() : name, q.asInt(QStringLiteral("ID"))});
    }
}

void TKsmList::FillTeamFilterNames(KsmItems& items) {
    items = {{QStringLiteral("Teams-Country"), 0},
             {QStringLiteral("BICC County"), 1},
             {QStringLiteral("Super League"), 2}};
}
