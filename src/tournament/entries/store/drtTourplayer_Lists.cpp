#include "tournament/entries/store/drtTourplayer_Lists.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"
#include "tournament/ByeEntry.h"

#include <QVariantList>

namespace {

// The clauses every list shares: type, team, and the entries already placed.
struct TClauses {
    QString Sql;
    QVariantList Values;
};

TClauses Filters(int playerType, const QString& teamColumn, int teamId, TPoolTarget target, int id) {
    TClauses c;
    if (playerType >= 0) {
        c.Sql += QStringLiteral(" AND P.PlayerType = ?");
        c.Values << playerType;
    }
    if (teamId > 0) {
        c.Sql += QStringLiteral(" AND P.%1 = ?").arg(teamColumn);
        c.Values << teamId;
    }
    if (id > 0) {
        c.Sql += target == TPoolTarget::RoundRobin
                     ? QStringLiteral(" AND P.ID NOT IN (SELECT Player FROM RoundRobinLines WHERE RRid = ?)")
                     : QStringLiteral(" AND P.ID NOT IN (SELECT PlayerId FROM Draw WHERE TournamentId = ? "
                                      "AND PlayerId <> ?)");
        c.Values << id;
        if (target != TPoolTarget::RoundRobin) c.Values << kByeId;
    }
    return c;
}

// A member's name, told apart from a namesake's by his suffix.
QString MemberName(const QString& name, const char* column) {
    return QStringLiteral("(SELECT %1 FROM Players AS X WHERE X.ID = P.%2)")
        .arg(NameTellingApartSql(name, QStringLiteral("X")), QLatin1String(column));
}

QString FullName(const char* column) { return MemberName(QStringLiteral("X.FirstName || ' ' || X.LastName"), column); }

QString ShortName(const char* column) {
    return MemberName(QStringLiteral("substr(X.FirstName, 1, 1) || '.' || X.LastName"), column);
}

// Entries "Display - a/b/..." from the query's columns.
QList<TPoolEntry> Read(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const QString& display,
                       const QStringList& parts, bool withType) {
    QList<TPoolEntry> entries;
    KsmQuery q(db);
    q.run(sql, values);
    while (q.next()) {
        QStringList names;
        for (const QString& p : parts) names << q.asString(p);
        TPoolEntry e;
        e.Text = q.asString(display) + QStringLiteral(" - ") + names.join(QLatin1Char('/'));
        e.Id = q.asInt(QStringLiteral("PlID"));
        if (withType) e.PlayerType = q.asInt(QStringLiteral("PlayerType"), -1);
        entries << e;
    }
    return entries;
}

} // namespace

QList<TPoolEntry> LoadPoolSingles(const QSqlDatabase& db, int playerType, TPoolTarget target, int id, int teamId) {
    const TClauses c = Filters(playerType, QStringLiteral("Team"), teamId, target, id);
    // SQLite puts each line together ("Last, First - Team", " Suffix" when
    // there is one) and the three values are read by their place: a
    // national register's pool lists some 90,000 players, and four values
    // fetched by name and joined here for each was most of its wait.
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT P.ID, P.PlayerType, IFNULL(P.LastName, '') || ', ' || IFNULL(P.FirstName, '') || "
                         "' - ' || IFNULL(T.Name, '') || CASE WHEN IFNULL(P.Suf, '') = '' THEN '' ELSE ' ' || P.Suf END "
                         "FROM Players AS P INNER JOIN Teams AS T ON P.Team = T.ID WHERE 1 = 1%1 "
                         "ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID")
              .arg(c.Sql),
          c.Values);
    QList<TPoolEntry> entries;
    while (q.next()) entries.append(TPoolEntry{q.asString(2), q.asInt(0), q.asInt(1, -1)});
    return entries;
}

QList<TPoolEntry> LoadPoolPairs(const QSqlDatabase& db, int playerType, TPoolTarget target, int id, int teamId) {
    const TClauses c = Filters(playerType, QStringLiteral("TeamID"), teamId, target, id);
    const QString sql = QStringLiteral("SELECT P.ID AS PlID, P.DisplayName, P.PlayerType, %1 AS Player1, %2 AS Player2 "
                                       "FROM Pairs AS P WHERE 1 = 1%3 ORDER BY P.DisplayName COLLATE PERSONNAME, P.ID")
                            .arg(FullName("Player1"), FullName("Player2"), c.Sql);
    return Read(db, sql, c.Values, QStringLiteral("DisplayName"), {QStringLiteral("Player1"), QStringLiteral("Player2")},
                true);
}

QList<TPoolEntry> LoadPoolTeams(const QSqlDatabase& db, int playerType, TPoolTarget target, int id, int teamId) {
    const TClauses c = Filters(playerType, QStringLiteral("TeamID"), teamId, target, id);
    QStringList names;
    for (const char* col : {"Player1", "Player2", "Player3", "Player4"})
        names << QStringLiteral("%1 AS P%2").arg(MemberName(QStringLiteral("X.Name"), col)).arg(names.size() + 1);
    const QString sql = QStringLiteral("SELECT P.ID AS PlID, P.Display, P.PlayerType, %1 FROM FourPersTeam AS P "
                                       "WHERE 1 = 1%2 ORDER BY P.TeamName COLLATE PERSONNAME, P.ID")
                            .arg(names.join(QStringLiteral(", ")), c.Sql);
    return Read(db, sql, c.Values, QStringLiteral("Display"),
                {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")}, true);
}

QList<TPoolEntry> LoadPoolTriples(const QSqlDatabase& db, bool fullNames, int teamId, int playerType) {
    QString where;
    QVariantList values;
    if (playerType == 0 || playerType == 1) {
        where = QStringLiteral("P.PlayerType = ?");
        values << playerType;
    } else {
        where = QStringLiteral("P.ID > 0");
    }
    if (teamId > 0) {
        where += QStringLiteral(" AND P.TeamID = ?");
        values << teamId;
    } else {
        where += QStringLiteral(" AND P.TeamID > 0");
    }
    const auto name = fullNames ? FullName : ShortName;
    const QString sql = QStringLiteral("SELECT P.ID AS PlID, %1 AS Player1, %2 AS Player2, %3 AS Player3, P.DisplayName "
                                       "FROM Triples AS P WHERE %4 ORDER BY P.DisplayName COLLATE PERSONNAME, P.ID")
                            .arg(name("Player1"), name("Player2"), name("Player3"), where);
    return Read(db, sql, values, QStringLiteral("DisplayName"),
                {QStringLiteral("Player1"), QStringLiteral("Player2"), QStringLiteral("Player3")}, false);
}

namespace {

// Which entry table (and its team column) a pool's team filter reads, and
// whether it keeps to the player type; nothing where the kind and type have
// no filter.
struct TTeamFilterSource {
    QString Table;
    QString Column;
    bool Filtered = true;
};

std::optional<TTeamFilterSource> TeamFilterSource(int playerType, int kind) {
    const int a = playerType;
    switch (kind) {
    case 0: case 5: case 10:
        if (a == 5) return TTeamFilterSource{QStringLiteral("Players"), QStringLiteral("Team"), false};
        if (a < 0 || a > 3) return std::nullopt;
        return TTeamFilterSource{QStringLiteral("Players"), QStringLiteral("Team"), true};
    case 1: case 3: case 11: case 12:
        if (!((a >= 0 && a <= 3) || a == 5)) return std::nullopt;
        return TTeamFilterSource{QStringLiteral("Pairs"), QStringLiteral("TeamID"), true};
    case 4: case 13:
        return TTeamFilterSource{QStringLiteral("FourPersTeam"), QStringLiteral("TeamID"), true};
    case 15:
        return TTeamFilterSource{QStringLiteral("Triples"), QStringLiteral("TeamID"), a <= 1};
    default:
        return std::nullopt;
    }
}

} // namespace

bool PoolHasTeamFilter(int playerType, int kind) {
    return TeamFilterSource(playerType, kind).has_value();
}

std::optional<QList<TPoolTeam>> LoadPoolTeamFilter(const QSqlDatabase& db, int playerType, int kind) {
    const std::optional<TTeamFilterSource> source = TeamFilterSource(playerType, kind);
    if (!source) return std::nullopt;
    const QString& table = source->Table;
    const QString& column = source->Column;
    const bool filtered = source->Filtered;
    const int a = playerType;
    // Table and column names are constants of TeamFilterSource. A singles
    // pool asks each team whether it has a player of the type, through the
    // register's index of players with a team (its condition, "Team > 0",
    // is said so that SQLite may use it), instead of reading every player;
    // the other entry tables are short and are read whole.
    const QString type = filtered ? QStringLiteral(" AND E.PlayerType = ?") : QString();
    const QString has = table == QLatin1String("Players")
                            ? QStringLiteral("EXISTS (SELECT 1 FROM %2 AS E WHERE E.%1 = T.ID AND E.%1 > 0%3)")
                            : QStringLiteral("T.ID IN (SELECT DISTINCT E.%1 FROM %2 AS E WHERE 1 = 1%3)");
    const QString sql =
        QStringLiteral("SELECT T.ID, T.Name FROM Teams AS T WHERE %1 ORDER BY T.Name COLLATE PERSONNAME, T.ID")
            .arg(has.arg(column, table, type));
    QList<TPoolTeam> teams;
    KsmQuery q(db);
    if (filtered) q.run(sql, {a});
    else q.run(sql);
    while (q.next()) teams << TPoolTeam{q.asString(QStringLiteral("Name")), q.asInt(QStringLiteral("ID"))};
    return teams;
}
