/*
 * Reads what the stats page shows, with SELECT statements only and no state kept between calls.
 * The kinds read for a chosen tournament go into ReadTournamentStats, which turns the match type
 * into the logged kind through LoggedMatchKind and lists the sides of the draw. The MatchId and
 * PlayerId of such a row are then the key with which ReadStatsLegs fetches that side's legs.
 */
#include "tournament/knockout/store/TournamentStats_DbStore.h"

#include "data/db/KsmSql.h"
#include "match/ScGridTypes.h"

QList<TStatsTournamentLine> ReadStatsTournaments(const QSqlDatabase& db) {
    QList<TStatsTournamentLine> lines;
    KsmQuery q(db);
    // ID as the last sort key keeps tournaments of the same date and name in a fixed order.
    q.run(QStringLiteral("SELECT ID, Name, Description FROM Tournament ORDER BY TheDate DESC, Name, ID"));
    while (q.next())
        lines.append({q.asString(QStringLiteral("Name")) + QStringLiteral(" - ") +
                          q.asString(QStringLiteral("Description")),
                      q.asInt(QStringLiteral("ID"))});
    return lines;
}

TStatsTournamentKinds ReadStatsTournamentKinds(const QSqlDatabase& db, int tournamentId) {
    TStatsTournamentKinds kinds;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT MatchType, Playertype, DrawType FROM Tournament WHERE ID=?"), {tournamentId});
    if (q.next()) {
        kinds.MatchType = q.asInt(QStringLiteral("MatchType"));
        kinds.PlayerType = q.asInt(QStringLiteral("Playertype"));
        kinds.DrawType = q.asInt(QStringLiteral("DrawType"));
    }
    return kinds;
}

int LoggedMatchKind(int tournamentMatchType) {
    switch (tournamentMatchType) {
    case 0: return 0;
    case 1:
    case 2:
    case 3: return 1;
    case 4: return 2;
    // An unlisted type ends here as well; ReadTournamentStats answers -1 with no rows and runs no
    // query.
    default: return -1;
    }
}

std::vector<TStatsRow> ReadTournamentStats(const QSqlDatabase& db, int tournamentId,
                                           const TStatsTournamentKinds& kinds) {
    std::vector<TStatsRow> rows;
    const int logged = LoggedMatchKind(kinds.MatchType);
    if (logged < 0) return rows;
    // SQLite divides integers to integers: the average is a real division,
    // 0 without darts. The upper side (Playerpos true) first.
    KsmQuery q(db);
    // Won is the highest FLegsWon or FSetsWon among the side's saved legs, not a sum. The average
    // divides the sums over all legs, so 501 points with 15 darts give 33.4; NULLIF turns a dart
    // sum of 0 into NULL and COALESCE makes that 0. The join leaves out boxes without a logged
    // match. The values bind by position: the game type, the two name cases, then the three
    // filters.
    q.run(QStringLiteral(
              "SELECT D.MatchId, D.MatchNum, D.PlayerId, M.GameType, "
              "CASE WHEN M.GameType=? "
              "THEN (SELECT MAX(FLegsWon) FROM SavedLegs WHERE FMatchId=D.MatchId AND FPlayerId=D.PlayerId) "
              "ELSE (SELECT MAX(FSetsWon) FROM SavedLegs WHERE FMatchId=D.MatchId AND FPlayerId=D.PlayerId) "
              "END AS Won, "
              "(SELECT COALESCE(1.0 * SUM(FTotalInLeg) / NULLIF(SUM(FDartsUsed), 0), 0) FROM SavedLegs "
              "WHERE FMatchId=D.MatchId AND FPlayerId=D.PlayerId) AS Ave, "
              "CASE M.Matchtype "
              "WHEN ? THEN (SELECT Name FROM Players WHERE ID=D.PlayerId) "
              "WHEN ? THEN (SELECT (SELECT LastName FROM Players WHERE ID=X.Player1) || '/' || "
              "(SELECT LastName FROM Players WHERE ID=X.Player2) FROM Pairs AS X WHERE X.ID=D.PlayerId) "
              "ELSE (SELECT Display FROM FourPersTeam WHERE ID=D.PlayerId) END AS Player "
              "FROM Draw AS D JOIN Matchlog AS M ON D.MatchId=M.ID "
              "WHERE D.TournamentId=? AND M.PlayerType=? AND M.Matchtype=? "
              "ORDER BY D.MatchNum, (D.Playerpos <> 0) DESC, D.ID"),
          {gtLegMatch, mtSingles, mtDoubles, tournamentId, kinds.PlayerType, logged});
    while (q.next()) {
        TStatsRow r;
        r.MatchId = q.asInt(QStringLiteral("MatchId"));
        r.MatchNum = q.asInt(QStringLiteral("MatchNum"));
        r.PlayerId = q.asInt(QStringLiteral("PlayerId"));
        r.GameType = q.asInt(QStringLiteral("GameType"));
        r.Won = q.asInt(QStringLiteral("Won"));
        r.Ave = q.asDouble(QStringLiteral("Ave"));
        r.Player = q.asString(QStringLiteral("Player"));
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<TStatsLeg> ReadStatsLegs(const QSqlDatabase& db, int matchId, int playerId) {
    std::vector<TStatsLeg> legs;
    KsmQuery q(db);
    // The player is bound before the match, the reverse of the function's parameters. ID settles
    // the order of rows with the same leg number.
    q.run(QStringLiteral("SELECT FDartsUsed, FLegNum, FPointsLeft FROM SavedLegs WHERE FPlayerId=? AND FMatchId=? "
                         "ORDER BY FLegNum, ID"),
          {playerId, matchId});
    while (q.next())
        legs.push_back({q.asInt(QStringLiteral("FLegNum")), q.asInt(QStringLiteral("FDartsUsed")),
                        q.asInt(QStringLiteral("FPointsLeft"))});
    return legs;
}
