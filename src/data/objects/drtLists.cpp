/*
 * Reads and writes the register's lists and single values through statements on the shared
 * connection. A list routine empties the caller's items, directly or through TKsmList, and appends
 * one line per row with the row's id or a loaded object behind it. Typed texts go in as bound
 * values, and only column expressions and checked table names are put into the SQL itself. Writes
 * that need several statements run in one transaction, so a failure part way leaves the tables as
 * they were.
 */
#include "data/objects/drtLists.h"

#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/objects/drtObjects_Util.h"
#include "data/objects/drtPlayerIdentity.h"
#include "data/db/drtUtils.h"
#include "data/stats/MatchLog_Store.h"
#include "tournament/pentathlon/store/Pentathlon_DbStore.h"

#include <QVariantList>

namespace {

constexpr int kListPositions = 6;  // entries of PlayerTypeOrder

// A type outside the table gives no marker. That covers the -1 which poolLine passes when the row
// has no usable player type.
QString suffixOfType(int playerType) {
    return playerType >= 0 && playerType < WomenSuffixes.size() ? WomenSuffixes[playerType] : QString();
}

// The player pool's rows: name parts, suffix, player type, team name.
std::unique_ptr<KsmQuery> openPool(int playerType, const QString& teamFilter) {
    // An INNER JOIN, so a player whose team has no Teams row is not in the pool. Playertype is
    // selected for the marker in poolLine and for the small item objects.
    QString sql =
        QStringLiteral("SELECT P.ID AS PlID, P.FirstName, P.LastName, P.Suf, P.Playertype, "
                       "T.Name AS TeamName FROM Players AS P INNER JOIN Teams AS T ON P.Team=T.ID WHERE ");
    QVariantList values;
    if (playerType != -1) {
        sql += QStringLiteral("P.Playertype=?");
        values << playerType;
    } else {
        // Gives the WHERE a condition of its own, so that the team filter below can be added with
        // AND in both cases. Rows with an ID of 0 or less stay out of the list of every type.
        sql += QStringLiteral("P.ID>0");
    }
    // Both an empty text and "*" mean every team here. FillPlayersOfType has no such case for "*"
    // and searches for it as text.
    if (!teamFilter.isEmpty() && teamFilter != QStringLiteral("*")) {
        sql += QStringLiteral(" AND T.Name LIKE ? ESCAPE '\\'");
        values << LikeBeginsWith(teamFilter);
    }
    // The ID comes last so that two players with the same name keep the same order each time the
    // list is filled.
    sql += QStringLiteral(" ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
    auto q = NewQuery();
    q->run(sql, values);
    return q;
}

// Builds one line from the current row of openPool. The marker is added only in the list of every
// type: Jane Smith of Kent reads "Smith, Jane (W) - Kent" there and "Smith, Jane - Kent" in the
// list of her own type. The suffix goes behind the team and only when there is one, so no line
// ends in a stray blank.
QString poolLine(const KsmQuery& q, int playerType) {
    const QString marker =
        playerType == -1 ? suffixOfType(q.asInt(QStringLiteral("Playertype"), -1)) : QString();
    QString line = q.asString(QStringLiteral("LastName")) + QStringLiteral(", ") +
                   q.asString(QStringLiteral("FirstName")) + marker + QStringLiteral(" - ") +
                   q.asString(QStringLiteral("TeamName"));
    const QString suffix = q.asString(QStringLiteral("Suf"));
    if (!suffix.isEmpty()) line += QLatin1Char(' ') + suffix;
    return line;
}

}  // namespace

// ---- players, pairs and teams -------------------------------------------------------

void FillPlayersByTeam(KsmItems& items, int teamId) {
    items.clear();
    // The LEFT JOIN keeps a player whose team has no Teams row, with NULL as TeamName; an INNER
    // JOIN as in FillPlayersOfType would drop him from the list.
    QString sql = QStringLiteral("SELECT P.ID AS PlID, P.FirstName, P.LastName, P.Suf, T.Name AS TeamName "
                                 "FROM Players AS P LEFT JOIN Teams AS T ON P.Team=T.ID ");
    QVariantList values;
    // Without this condition the statement has no WHERE at all, so a team id of 0 or less lists
    // the whole register.
    if (teamId > 0) {
        sql += QStringLiteral("WHERE P.Team=? ");
        values << teamId;
    }
    sql += QStringLiteral("ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
    auto q = NewQuery();
    q->run(sql, values);
    while (q->next())
        items.append(
            {PlayerListLine(q->asString(QStringLiteral("LastName")), q->asString(QStringLiteral("FirstName")),
                            q->asString(QStringLiteral("TeamName")), q->asString(QStringLiteral("Suf"))),
             q->asInt(QStringLiteral("PlID"))});
}

void FillPlayersOfType(KsmItems& items, int playerType, const QString& teamFilter) {
    items.clear();
    // The list is already empty at this point, so an unknown type shows no players instead of
    // those of the previous choice. The -1 that means every type in FillPlayerPool is refused here
    // too.
    if (playerType < 0 || playerType > 3) return;
    QString sql =
        QStringLiteral("SELECT P.ID AS PlID, P.FirstName, P.LastName, P.Suf, T.Name AS TeamName "
                       "FROM Players AS P INNER JOIN Teams AS T ON P.Team=T.ID WHERE P.Playertype=?");
    QVariantList values{playerType};
    if (!teamFilter.isEmpty()) {
        sql += QStringLiteral(" AND T.Name LIKE ? ESCAPE '\\'");
        values << LikeBeginsWith(teamFilter);
    }
    sql += QStringLiteral(" ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
    auto q = NewQuery();
    q->run(sql, values);
    while (q->next())
        items.append(
            {PlayerListLine(q->asString(QStringLiteral("LastName")), q->asString(QStringLiteral("FirstName")),
                            q->asString(QStringLiteral("TeamName")), q->asString(QStringLiteral("Suf"))),
             q->asInt(QStringLiteral("PlID"))});
}

void FillPlayerPool(KsmItems& items, int playerType, const QString& teamFilter) {
    items.clear();
    auto q = openPool(playerType, teamFilter);
    while (q->next())
        items.append({poolLine(*q, playerType), q->asInt(QStringLiteral("PlID"))});
}

void FillPlayerPool(KsmSmallPlayerItems& items, int playerType, const QString& teamFilter) {
    items.clear();
    auto q = openPool(playerType, teamFilter);
    while (q->next()) {
        // Only the id and the player type are filled in; the other fields of the object keep their
        // defaults, so code that needs more has to load the player by FId.
        TKsmPlayerSmall small;
        small.FId = q->asInt(QStringLiteral("PlID"));
        small.FPlayerType = q->asInt(QStringLiteral("Playertype"));
        items.append({poolLine(*q, playerType), small});
    }
}

void FillPlayersFiltered(KsmItems& items, int searchField, int listPosition, const QString& searchText,
                         int teamFilter) {
    items.clear();
    // Guards the index into PlayerTypeOrder: positions 0 to 5 are valid, and a combo box without a
    // selection (-1) gives an empty list. The overload below keeps the same rule.
    if (listPosition < 0 || listPosition >= kListPositions) return;
    TKsmList(SharedDb())
        .FillPlayers(items, PlayerTypeOrder[listPosition], searchField, searchText, teamFilter);
}

void FillPlayersFiltered(KsmSmallPlayerItems& items, int searchField, int listPosition,
                         const QString& searchText, int teamFilter) {
    items.clear();
    if (listPosition < 0 || listPosition >= kListPositions) return;
    TKsmList(SharedDb())
        .FillPlayers(items, PlayerTypeOrder[listPosition], searchField, searchText, teamFilter);
}

void FillPairsList(bool fullNames, KsmItems& items, int playerType) {
    // Each pair's two names come from subselects, not joins, so a pair stays in the list even when
    // one of its players has no row any more. The name expression is built once on the alias X and
    // arg() puts it into both subselects, where X stands for Player1 in one and for Player2 in the
    // other.
    items.clear();
    // A player a namesake would read the same as is told apart by his suffix.
    const QString name = NameTellingApartSql(
        fullNames ? QStringLiteral("X.Name") : QStringLiteral("substr(X.FirstName,1,1) || '.' || X.LastName"),
        QStringLiteral("X"));
    const QString sql =
        QStringLiteral(
            "SELECT P.ID AS PlID, (SELECT %1 FROM Players AS X WHERE X.ID=P.Player1) AS Player1, "
            "(SELECT %1 FROM Players AS X WHERE X.ID=P.Player2) AS Player2, P.TeamName, P.DisplayName "
            "FROM Pairs AS P WHERE P.Playertype=? ORDER BY P.DisplayName COLLATE PERSONNAME, P.ID")
            .arg(name);
    auto q = NewQuery();
    q->run(sql, {playerType});
    // The three texts are passed to a single arg() call, which replaces the markers in one pass.
    // With chained calls a display name that contains "%2" would be taken for a marker.
    while (q->next())
        items.append(
            {QStringLiteral("%1 - %2/%3")
                 .arg(q->asString(QStringLiteral("DisplayName")), q->asString(QStringLiteral("Player1")),
                      q->asString(QStringLiteral("Player2"))),
             q->asInt(QStringLiteral("PlID"))});
}

void FillTeamNames(KsmItems& items, int teamKind, bool addSelectLine) {
    // Turns the caller's kind into the filter number FillTeams works with: 0 stays 0, 1 becomes 4,
    // and 2 or any other value becomes 5.
    const int filter = teamKind == 0 ? 0 : teamKind == 1 ? 4 : 5;
    TKsmList(SharedDb()).FillTeams(items, filter, addSelectLine, false);
}

void FillTeamEntries(KsmItems& items, int playerType, int players, int listKind, bool fullFirstNames) {
    items.clear();
    TKsmList(SharedDb()).FillTeamEntries(items, listKind, playerType, players, fullFirstNames, false);
}

// The order matters here: check the texts, open the transaction, rename the copies of the old
// name, save the row, store the kind, commit, and only then reload the object. Leaving before the
// commit, by the return for id 0 or by an exception, undoes the renames too.
int SaveTeamFromDialog(TTeam& team, int teamId, const QString& name, const QString& shortName, int kind) {
    const QString typed = name.trimmed();
    const QString shortText = shortName.trimmed();
    // Checked on the trimmed texts and before the transaction starts, so a name such as " A " (one
    // character left) is refused with no statement run.
    if (typed.length() < 2 || shortText.isEmpty())
        throw DbError(QStringLiteral("Save aborted. Team name or short name too short or blank !"));
    // Only a name of several words is capitalised: "north east" becomes "North East", while a
    // single word such as "KSC" is stored as typed.
    const QString newName = typed.contains(QLatin1Char(' ')) ? TKsmUtil::CapitaliseName(typed) : typed;
    const QSqlDatabase db = SharedDb();
    // The team must work on the connection the transaction is opened on; on another one its
    // statements would not be rolled back with the rest.
    team.SetConnection(db);
    KsmTransaction tx(db);
    if (teamId > 0) {
        // An invalid value means that there is no row with this id, and then there is no old name
        // to carry over. The rename has to come before Save, which writes the new name into the
        // row.
        const QVariant stored = ScalarSql(db, QStringLiteral("SELECT Name FROM Teams WHERE ID=?"), {teamId});
        if (stored.isValid() && TKsmUtil::CapitaliseName(stored.toString()) != typed) {
            team.FName = newName;
            team.RenameCascade(teamId);
        }
    }
    // An edit keeps the division the row has.
    const int target = teamId > 0 ? teamId : TTeam::FindIdByName(db, newName);
    // For id 0 the target is the existing team of that name, because Save edits that one. When no
    // row is found, FDiv stays as the caller set it and goes into the new team.
    const QVariant division = ScalarSql(db, QStringLiteral("SELECT iDiv FROM Teams WHERE ID=?"), {target});
    if (division.isValid()) team.FDiv = division.toInt();
    // Limits the kind to what Teams.County may hold: -1 becomes 0 and 5 becomes 2. StoreKind below
    // gets the limited value, not the argument.
    team.FCounty = qBound(0, kind, 2);
    const int id = team.Save(teamId, newName, shortText, false);
    if (id == 0) return 0;  // rolled back, renames included
    // Save writes the class only into a new row; the dialog's choice counts for an edit too.
    TTeam::StoreKind(db, id, team.FCounty);
    tx.commit();
    // Reloaded after the commit, so the caller's object shows the row as stored, including the
    // capitalised name and the kept division.
    team.FLoadId = id;
    team.Load(false);
    return id;
}

// ---- county teams -------------------------------------------------------------------

std::unique_ptr<TKsmTeamData> LoadCountyTeam(int id) {
    auto team = std::make_unique<TKsmTeamData>();
    team->SetConnection(SharedDb());
    team->Load(id, ttCountyTeam, true);
    return team;
}

QString GetCountyTeamName(int id) {
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT DisplayName FROM CountyTeam WHERE ID=?"), {id});
    return q->next() ? q->asString(QStringLiteral("DisplayName")) : QStringLiteral("NOT FOUND");
}

// ---- matches --------------------------------------------------------------------------

int AddMatchLog(const QString& title, int matchType, int legFormat, const QDateTime& theDate, int playerType,
                int gameType) {
    // The date is turned into the database's text form before it is stored, and fields of the new
    // match not set here keep their defaults.
    TNewLoggedMatch m;
    m.Title = title;
    m.TheDate = DbDateTimeText(theDate);
    m.MatchType = matchType;
    m.LegFormat = legFormat;
    m.PlayerType = playerType;
    m.GameType = gameType;
    m.Comments = QStringLiteral("0-0");
    return AddLoggedMatch(SharedDb(), m);
}

QString GetMatchTitle(int id) {
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT Title FROM Matchlog WHERE ID=?"), {id});
    return q->next() ? q->asString(QStringLiteral("Title")) : QStringLiteral("No match found !");
}

int GetMatchGameType(int id) {
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT GameType FROM Matchlog WHERE ID=?"), {id});
    return q->next() ? q->asInt(QStringLiteral("GameType")) : 0;
}

void SetMatchTitle(int id, const QString& title) { SetLoggedMatchTitle(SharedDb(), id, title); }

void SetMatchLogFormat(int id, int gameType, int left, int right) {
    SetLoggedMatchFormat(SharedDb(), id, gameType, left, right);
}

// ---- tournaments and pentathlons -------------------------------------------------------

void LoadTournamentTypes(int id, TMatchlogdata& data) {
    // Cleared before the query, so an unknown id leaves three zeros and not the types of the
    // tournament read before.
    data.Clear();
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT MatchType, DrawType, Playertype FROM Tournament WHERE ID=?"), {id});
    if (!q->next()) return;
    data.MatchType = q->asInt(QStringLiteral("MatchType"));
    data.DrawType = q->asInt(QStringLiteral("DrawType"));
    data.PlayerType = q->asInt(QStringLiteral("Playertype"));
}

void FillTournamentList(KsmTournamentItems& items) {
    items.clear();
    const QSqlDatabase db = SharedDb();
    // The ids are read to the end before the first tournament is loaded, so the statements of Load
    // do not run in the middle of this query. Each tournament costs a Load of its own, which makes
    // the list slower as tournaments are added.
    QList<int> ids;
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT ID FROM Tournament ORDER BY TheDate DESC, Name COLLATE NOCASE, ID"));
    while (q->next())
        ids << q->asInt(QStringLiteral("ID"));
    if (ids.isEmpty()) {
        // The placeholder line carries a real object as well, so a caller can use the object of
        // any line without a null check. Its default-constructed QSqlDatabase is invalid, so it
        // cannot be used to load anything.
        auto none = std::make_shared<TKsmTournaments>(QSqlDatabase());
        none->SetName(QStringLiteral("<no tournament in database>"));
        items.append({none->FName, none});
        return;
    }
    for (int id : ids) {
        auto t = std::make_shared<TKsmTournaments>(db);
        t->SetId(id);
        t->Load(id);
        items.append({t->FName, t});
    }
}

void FillPentathlonList(KsmItems& items, bool addSelectLine) {
    items.clear();
    // Pentathlon ids come from the table, so a caller can tell this line from a choice by its
    // object 0.
    if (addSelectLine) items.append({QStringLiteral("<select from list>"), 0});
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT ID, Title FROM Pent ORDER BY Title COLLATE NOCASE, ID"));
    while (q->next())
        items.append({q->asString(QStringLiteral("Title")), q->asInt(QStringLiteral("ID"))});
}

int AddPentathlon(const QString& title, const QDateTime& theDate) {
    return TPentathlonDbStore(SharedDb()).AddPentathlon(title, theDate);
}

// ---- attendance -----------------------------------------------------------------------

bool LoadAttendance(TKsmAttendance& attendance) {
    auto q = NewQuery();
    // The row with the lowest ID counts, and SaveAttendance picks its row the same way, so what
    // was saved is what is read back even if the table has more rows.
    q->run(QStringLiteral("SELECT Day1, Day2, Venue FROM Attendance ORDER BY ID LIMIT 1"));
    if (!q->next()) return false;
    attendance.FDay1 = q->asInt(QStringLiteral("Day1"));
    attendance.FDay2 = q->asInt(QStringLiteral("Day2"));
    attendance.FVenue = q->asString(QStringLiteral("Venue"));
    return true;
}

void SaveAttendance(const TKsmAttendance& attendance) {
    const QSqlDatabase db = SharedDb();
    // The look for a row and the write that depends on it share one transaction. A row is inserted
    // only into an empty table, so repeated saves update the same row and do not add one each
    // time.
    InTransaction(db, [&] {
        const QVariant first = ScalarSql(db, QStringLiteral("SELECT ID FROM Attendance ORDER BY ID LIMIT 1"));
        if (first.isValid())
            ExecSql(db, QStringLiteral("UPDATE Attendance SET Day1=?, Day2=?, Venue=? WHERE ID=?"),
                    {attendance.FDay1, attendance.FDay2, attendance.FVenue, first});
        else
            ExecSql(db, QStringLiteral("INSERT INTO Attendance (Day1, Day2, Venue) VALUES (?, ?, ?)"),
                    {attendance.FDay1, attendance.FDay2, attendance.FVenue});
    });
}

// ---- page headers and footers ---------------------------------------------------------

const QStringList HeaderFooterTables{QStringLiteral("Tournament"), QStringLiteral("RoundRobin")};

namespace {
// The table name as the program has it; DbError for any other.
QString headerFooterTable(const QString& table) {
    // A table name cannot be a bound value, so it has to be put into the SQL text. The spelling
    // from the list is returned, not the caller's: "roundrobin" gives "RoundRobin", and no text
    // from outside reaches the statement.
    for (const QString& t : HeaderFooterTables)
        if (t.compare(table, Qt::CaseInsensitive) == 0) return t;
    throw DbError(QStringLiteral("Table %1 has no page header and footer").arg(table));
}
}  // namespace

std::unique_ptr<THeadfoot> LoadHeaderFooter(int id, const QString& table) {
    const QString name = headerFooterTable(table);
    // The object is created before the query, so the caller gets one with empty texts, not a null
    // pointer, when the row is missing.
    auto result = std::make_unique<THeadfoot>();
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT Header, Footer FROM %1 WHERE ID=?").arg(name), {id});
    if (q->next()) {
        result->FHeader = q->asString(QStringLiteral("Header"));
        result->FFooter = q->asString(QStringLiteral("Footer"));
    }
    return result;
}

// Each text is bound behind a flag that says whether it counts. With the header "Final" and an
// empty footer the flags are true and false: Header becomes "Final" and Footer is set to its own
// old value. An empty text therefore cannot be used to remove a stored one.
bool SaveHeaderFooter(int id, const QString& table, const QString& header, const QString& footer) {
    const QString name = headerFooterTable(table);
    const QSqlDatabase db = SharedDb();
    // Looked up separately so that a missing row gives false, while an existing row gives true
    // even when both texts are empty and nothing changes.
    if (!ScalarSql(db, QStringLiteral("SELECT ID FROM %1 WHERE ID=?").arg(name), {id}).isValid())
        return false;
    // One statement: an empty text keeps what is stored.
    ExecSql(db,
            QStringLiteral("UPDATE %1 SET Header = CASE WHEN ? THEN ? ELSE Header END, "
                           "Footer = CASE WHEN ? THEN ? ELSE Footer END WHERE ID=?")
                .arg(name),
            {!header.isEmpty(), header, !footer.isEmpty(), footer, id});
    return true;
}

// ---- nations play order -----------------------------------------------------------------

TNationPair GetNationPlayorder(int matchNo, int playerType) {
    // If a game has several rows for the player type, the one with the lowest ID is used, so the
    // answer does not depend on the order in which the database finds them.
    auto q = NewQuery();
    q->run(QStringLiteral("SELECT Player1, Player2 FROM NationPlayorder WHERE MatchNo=? AND Playertype=? "
                          "ORDER BY ID LIMIT 1"),
           {matchNo, playerType});
    if (!q->next()) return {};
    return {q->asInt(QStringLiteral("Player1")), q->asInt(QStringLiteral("Player2"))};
}
