/*
 * Runs the queries behind the lists of a knock-out draw and copies each row into a plain struct
 * returned by value. The first-round rows and the player list take the draw size from the caller
 * and keep the matches numbered below half of it. The placings look the size up themselves, gather
 * one row per box a player stands in, and leave the ranking to DrawPlacings. Each function opens
 * its own KsmQuery and shares no state with the others, so they can be called in any order.
 */
#include "reports/reports_DrawListsData.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"
#include "tournament/ByeEntry.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QHash>

QList<TDrawFirstRoundEntry> ReadDrawFirstRound(const QSqlDatabase& db, int tournamentId, int drawSize) {
    QList<TDrawFirstRoundEntry> rows;
    KsmQuery q(db);
    // The inner SELECT looks in the same match for the row at another Playerpos, so a full match
    // comes back as two rows, each naming the other's player as Opp. With drawSize 64 the matches
    // 0 to 31 are read.
    q.run(QStringLiteral("SELECT D.MatchNum, D.PlayerId, D.Board, D.BTime, "
                         "(SELECT PlayerId FROM Draw WHERE TournamentId=D.TournamentId AND Playerpos<>D.Playerpos "
                         "AND MatchNum=D.MatchNum) AS Opp FROM Draw AS D WHERE D.MatchNum<? "
                         "AND D.TournamentId=? ORDER BY D.MatchNum, D.Playerpos"),
          {drawSize / 2, tournamentId});
    while (q.next()) {
        TDrawFirstRoundEntry e;
        e.MatchNum = q.asInt(QStringLiteral("MatchNum"));
        e.PlayerId = q.asInt(QStringLiteral("PlayerId"));
        e.Opp = q.asInt(QStringLiteral("Opp"));
        e.Board = q.asString(QStringLiteral("Board"));
        e.BTime = q.asString(QStringLiteral("BTime"));
        rows << e;
    }
    return rows;
}

QList<TDrawListPlayer> ReadDrawListPlayers(const QSqlDatabase& db, int tournamentId, int drawSize, bool Pairs) {
    // Names in the user's order, as every list of people has them.
    // A namesake's first name is followed by his suffix, which tells the two apart.
    const QString columns =
        QStringLiteral("SELECT P.Lastname, %1 AS Firstname, P.Id, P.Entry, (SELECT Name FROM Teams WHERE ID=P.Team) "
                       "AS Team FROM Players AS P WHERE P.ID IN ")
            .arg(NameTellingApartSql(QStringLiteral("P.Firstname"), QStringLiteral("P")));
    // The numbers are column positions: 1 Lastname, 2 Firstname, 3 Id. Changing the column order
    // in the SELECT above changes the sorting too.
    const QString order = QStringLiteral(" ORDER BY 1 COLLATE PERSONNAME, 2 COLLATE PERSONNAME, 3");
    const QString drawn = QStringLiteral("(SELECT PlayerId FROM Draw WHERE TournamentId=? AND MatchNum<?)");
    KsmQuery q(db);
    // In a pairs draw the Draw rows hold pair ids, so the players are fetched through Pairs, once
    // for Player1 and once for Player2. UNION drops equal rows, which lists a player standing in
    // two pairs once. The drawn subquery occurs twice, so its two values are bound twice, in the
    // same order.
    if (Pairs)
        q.run(columns + QStringLiteral("(SELECT Player1 FROM Pairs WHERE ID IN ") + drawn + QStringLiteral(") UNION ") +
                  columns + QStringLiteral("(SELECT Player2 FROM Pairs WHERE ID IN ") + drawn + QStringLiteral(")") +
                  order,
              {tournamentId, drawSize / 2, tournamentId, drawSize / 2});
    else
        q.run(columns + drawn + order, {tournamentId, drawSize / 2});
    QList<TDrawListPlayer> players;
    while (q.next()) {
        TDrawListPlayer p;
        p.Lastname = q.asString(QStringLiteral("Lastname"));
        p.Firstname = q.asString(QStringLiteral("Firstname"));
        p.Id = q.asInt(QStringLiteral("Id"));
        p.Entry = q.asInt(QStringLiteral("Entry"));
        p.Team = q.asString(QStringLiteral("Team"));
        players << p;
    }
    return players;
}

QList<TDrawResultEntry> ReadDrawResults(const QSqlDatabase& db, int tournamentId, bool Pairs) {
    const int places = DrawSize(ScalarSql(db, QStringLiteral("SELECT DrawType FROM Tournament WHERE ID=?"),
                                          {tournamentId}, -1)
                                    .toInt());
    // Pairs' names are joined as text ("||"): "+" would add them as numbers.
    // A namesake is told apart by his suffix.
    const QString named = NameTellingApartSql(QStringLiteral("X.Name"), QStringLiteral("X"));
    // One arg() call fills both %1 marks of the pairs text, as QString::arg replaces every
    // occurrence of the lowest-numbered mark.
    const QString name =
        Pairs ? QStringLiteral("SELECT (SELECT %1 FROM Players AS X WHERE X.ID=P.Player1) || '-' || "
                               "(SELECT %1 FROM Players AS X WHERE X.ID=P.Player2) AS Name, P.Displayname AS Team, ")
                    .arg(named)
              : QStringLiteral("SELECT %1 AS Name, (SELECT Name FROM Teams WHERE ID=P.Team) AS Team, ")
                    .arg(NameTellingApartSql(QStringLiteral("P.Name"), QStringLiteral("P")));
    // The inner join is what leaves out Draw rows whose PlayerId matches no player or pair.
    const QString joined = Pairs ? QStringLiteral("FROM Draw AS D INNER JOIN Pairs AS P ON D.PlayerId=P.Id ")
                                 : QStringLiteral("FROM Draw AS D INNER JOIN Players AS P ON D.PlayerId=P.Id ");
    KsmQuery q(db);
    q.run(name + QStringLiteral("D.PlayerId, D.MatchNum, D.Playerpos, D.LegsWon ") + joined +
              QStringLiteral("WHERE D.TournamentId=? AND D.PlayerId<? ORDER BY D.MatchNum, (D.Playerpos <> 0) DESC, D.ID"),
          {tournamentId, kByeId});
    // A player who reached three rounds gives three placing rows but a single entry, which holds
    // the name and team under the id.
    std::vector<TPlacingRow> rows;
    QHash<int, TDrawResultEntry> entries;
    while (q.next()) {
        const int id = q.asInt(QStringLiteral("PlayerId"));
        rows.push_back({id, q.asInt(QStringLiteral("MatchNum")), q.asInt(QStringLiteral("Playerpos")) != 0,
                        q.asInt(QStringLiteral("LegsWon"))});
        // The 0 and the empty group only hold the place; the match number and group are filled in
        // once DrawPlacings has answered.
        if (!entries.contains(id))
            entries.insert(id, {q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("Team")), 0, {}});
    }
    QList<TDrawResultEntry> out;
    // The result keeps the order DrawPlacings returns, not that of the query or of the hash, which
    // has none.
    for (const TPlacedEntry& placed : DrawPlacings(places, rows)) {
        TDrawResultEntry e = entries.value(placed.EntryId);
        e.MatchNum = placed.MatchNum;
        e.Group = placed.Group;
        out << e;
    }
    return out;
}
