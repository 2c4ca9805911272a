#include "reports/reports_DrawListsData.h"

#include "data/db/KsmSql.h"
#include "tournament/ByeEntry.h"

QList<TDrawFirstRoundEntry> ReadDrawFirstRound(const QSqlDatabase& db, int tournamentId, int drawSize) {
    QList<TDrawFirstRoundEntry> rows;
    KsmQuery q(db);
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
    const QString columns = QStringLiteral(
        "SELECT P.Lastname, P.Firstname, P.Id, P.Entry, (SELECT Name FROM Teams WHERE ID=P.Team) AS Team "
        "FROM Players AS P WHERE P.ID IN ");
    const QString order = QStringLiteral(" ORDER BY 1 COLLATE PERSONNAME, 2 COLLATE PERSONNAME, 3");
    const QString drawn = QStringLiteral("(SELECT PlayerId FROM Draw WHERE TournamentId=? AND MatchNum<?)");
    KsmQuery q(db);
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
    // Pairs' names are joined as text ("||"): "+" would add them as numbers.
    const QString name =
        Pairs ? QStringLiteral("SELECT (SELECT Name FROM Players WHERE ID=P.Player1) || '-' || "
                               "(SELECT Name FROM Players WHERE ID=P.Player2) AS Name, P.Displayname AS Team, "
                               "D.MatchNum FROM Draw AS D INNER JOIN Pairs AS P ON D.PlayerId=P.Id ")
              : QStringLiteral("SELECT P.Name, (SELECT Name FROM Teams WHERE ID=P.Team) AS Team, D.MatchNum "
                               "FROM Draw AS D INNER JOIN Players AS P ON D.PlayerId=P.Id ");
    KsmQuery q(db);
    q.run(name + QStringLiteral("WHERE D.TournamentId=? AND D.PlayerId<? "
                                "AND D.PlayerId NOT IN (SELECT PlayerId FROM Draw WHERE "
                                "TournamentId=D.TournamentId AND MatchNum > D.MatchNum "
                                "AND PlayerId IS NOT NULL) "
                                "ORDER BY D.MatchNum DESC, D.LegsWon DESC"),
          {tournamentId, kByeId});
    QList<TDrawResultEntry> rows;
    while (q.next()) {
        TDrawResultEntry e;
        e.Name = q.asString(QStringLiteral("Name"));
        e.Team = q.asString(QStringLiteral("Team"));
        e.MatchNum = q.asInt(QStringLiteral("MatchNum"));
        rows << e;
    }
    return rows;
}
