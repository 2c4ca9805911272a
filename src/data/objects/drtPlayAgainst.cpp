/*
 * Reads another competition database through the connection the caller hands in and turns its
 * matches into plain rows and player records. RecordedMatches gives the matches; each becomes one
 * row through NormalRow, or one row per pair of players through SplitRows. The ids kept in those
 * rows lead back to the players: MatchPlayers takes a match id, PlayersById the two ids of a split
 * row. No state is kept between calls.
 */
#include "data/objects/drtPlayAgainst.h"

#include "data/db/KsmKindSql.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtCheckouts.h"
#include "match/KsmVisitAverage.h"
#include "match/ScGridTypes.h"

namespace {

QString Pair(double a, double b) { return QStringLiteral("%1-%2").arg(a, 0, 'f', 2).arg(b, 0, 'f', 2); }

// The braces fill TRecordedPlayer by position, so its fields must keep the order id, name, last
// name.
TRecordedPlayer FromPlayer(const TKsmPlayer& p) { return {p.FId, p.FName, p.FLastName}; }

} // namespace

QList<TRecordedMatch> RecordedMatches(const QSqlDatabase& db, int startScore) {
    QList<TRecordedMatch> out;
    if (!TableExists(db, QStringLiteral("Matchlog"))) return out;
    KsmQuery q(db);
    // Men to girls; no six-nations or celtic-cup matches; legs at the start score.
    QVariantList values;
    // The bound values follow the order of the conditions in the statement: player types, game
    // types, then the start score.
    const QString players = KindIn(QStringLiteral("PlayerType"), {ptMen, ptWomen, ptBoys, ptGirls}, values);
    const QString games = KindIn(QStringLiteral("Gametype"), {gtSixNations, gtCelticCup}, values);
    values << startScore;
    // One saved leg at the start score is enough to list a match. Matches of the same date come
    // with the higher id first.
    q.run(QStringLiteral("SELECT ID, Title, Gametype, LegSetL, LegsetR FROM Matchlog WHERE %1 "
                         "AND NOT %2 AND ID IN (SELECT DISTINCT FMatchId FROM SavedLegs WHERE "
                         "FGameFormat = ?) ORDER BY TheDate DESC, ID DESC")
              .arg(players, games),
          values);
    while (q.next())
        out.append({q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("Title")),
                    q.asInt(QStringLiteral("Gametype")), q.asInt(QStringLiteral("LegSetL")),
                    q.asInt(QStringLiteral("LegsetR"))});
    return out;
}

bool OffersSplit(const TRecordedMatch& first) { return first.gameType == 3 || first.gameType == 5; }

TRecordedMatchRow NormalRow(const QSqlDatabase& db, const TRecordedMatch& match) {
    TRecordedMatchRow row;
    row.matchId = match.id;
    row.title = match.title;
    row.result = QStringLiteral("%1-%2").arg(match.legSetL).arg(match.legSetR);
    row.legsLeft = match.legSetL;
    row.legsRight = match.legSetR;
    KsmQuery q(db);
    // Points and darts are summed before dividing, so long legs weigh more: 501 in 15 darts and
    // 501 in 30 give 1002 / 45 = 22.27, not the mean of 33.40 and 16.70.
    q.run(QStringLiteral("SELECT SUM(FTotalInLeg) AS iPoints, SUM(FDartsUsed) AS iDarts FROM SavedLegs "
                         "WHERE FMatchId = ? GROUP BY FScoreside ORDER BY FScoreside"),
          {match.id});
    QList<double> averages;
    while (q.next()) {
        const double points = q.asDouble(QStringLiteral("iPoints"));
        const double darts = q.asDouble(QStringLiteral("iDarts"));
        averages << PointsPerDart(points, darts);
    }
    // With stored legs for one side only, the text stays empty, as the figure could not be told to
    // be left or right.
    row.averages = averages.size() == 2 ? Pair(averages[0], averages[1]) : QString();
    return row;
}

bool SplitRows(const QSqlDatabase& db, const TRecordedMatch& match, QList<TRecordedMatchRow>& rows) {
    TKsmCounties counties;
    counties.SetConnection(db);
    counties.LoadMatch(match.id);
    if (!counties.FSide1 || counties.FSide1->FCount == 0) return false;
    for (int i = 0; i < counties.FSide1->FCount; ++i) {
        const TKsmPlayer* l = counties.FSide1->GetPlayer(i);
        // Opponents are paired by their position in the two sides. Without a right player the row
        // keeps id 0, no name and 0 legs.
        const TKsmPlayer* r = counties.FSide2 ? counties.FSide2->GetPlayer(i) : nullptr;
        if (!l) continue;
        TRecordedMatchRow row;
        row.matchId = match.id;
        row.leftId = l->FId;
        row.rightId = r ? r->FId : 0;
        row.title = QStringLiteral("%1 v %2").arg(l->FName, r ? r->FName : QString());
        row.legsLeft = l->FStats.FLegsWon;
        row.legsRight = r ? r->FStats.FLegsWon : 0;
        row.result = QStringLiteral("%1-%2").arg(row.legsLeft).arg(row.legsRight);
        row.averages = Pair(l->FStats.FAverage, r ? r->FStats.FAverage : 0.0);
        // Rows are added behind those already in the list, which is not cleared here.
        rows.append(row);
    }
    return true;
}

bool MatchPlayers(const QSqlDatabase& db, int matchId, TRecordedPlayer& left, TRecordedPlayer& right) {
    TMatchPlayers players;
    LoadMatchPlayers(matchId, db, players);
    if (!players.Player1 || !players.Player2) return false;
    left = FromPlayer(*players.Player1);
    right = FromPlayer(*players.Player2);
    // The ids of the other database: the legs there carry them.
    left.id = players.Player1Id;
    right.id = players.Player2Id;
    return true;
}

bool PlayersById(const QSqlDatabase& db, int leftId, int rightId, TRecordedPlayer& left, TRecordedPlayer& right) {
    TKsmPlayer l, r;
    l.SetConnection(db);
    r.SetConnection(db);
    // Both players load into locals first, so a failure leaves the caller's left and right as they
    // were.
    if (!l.LoadById(leftId, 0, true) || !r.LoadById(rightId, 0, true)) return false;
    left = FromPlayer(l);
    right = FromPlayer(r);
    return true;
}
