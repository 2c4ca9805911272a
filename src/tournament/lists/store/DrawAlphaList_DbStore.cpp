/*
 * Builds the alphabetical list in two reads that are joined in memory by player id. For singles,
 * ReadFirstRoundSides first collects each player's first-round match; then the query from
 * PeopleSql returns the people in name order, and every person found in that hash gets group,
 * board, time and session. For pairs the hash stays empty, so those fields keep their defaults. A
 * player whose opponent is the bye costs one more query, in TakeNextMatch.
 */
#include "tournament/lists/store/DrawAlphaList_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Util.h"
#include "data/objects/drtPlayerIdentity.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QHash>

namespace {

// A player's place in the first round, held by player id until his register row comes up in name
// order.
struct TFirstRoundSide {
    int MatchNum = 0;
    int Opponent = 0;
    QString Board;
    QString Time;
};

// The first-round rows of the draw by player, each with its opponent.
QHash<int, TFirstRoundSide> ReadFirstRoundSides(const QSqlDatabase& db, int tournamentId, int firstRoundMatches) {
    QHash<int, TFirstRoundSide> sides;
    KsmQuery q(db);
    // Opp is the entry in the other position of the same match. The outer order by MatchNum and ID
    // decides which row is kept when a player occurs twice.
    q.run(QStringLiteral("SELECT D.PlayerId, D.MatchNum, D.Board, D.BTime, "
                         "(SELECT PlayerId FROM Draw WHERE TournamentId=D.TournamentId AND Playerpos<>D.Playerpos "
                         "AND MatchNum=D.MatchNum ORDER BY ID LIMIT 1) AS Opp "
                         "FROM Draw AS D WHERE D.MatchNum<? AND D.TournamentId=? ORDER BY D.MatchNum, D.ID"),
          {firstRoundMatches, tournamentId});
    while (q.next()) {
        const int id = q.asInt(QStringLiteral("PlayerId"));
        // Rows without a real id are passed over, and for a repeated player the row with the
        // lowest match number wins.
        if (id <= 0 || sides.contains(id)) continue;
        sides.insert(id, {q.asInt(QStringLiteral("MatchNum")), q.asInt(QStringLiteral("Opp")),
                          q.asString(QStringLiteral("Board")), q.asString(QStringLiteral("BTime"))});
    }
    return sides;
}

// A player drawn against the bye: board and time of his next match, "BYE" while it has none.
void TakeNextMatch(const QSqlDatabase& db, int tournamentId, int playerId, int matchNum, TAlphaListRow& row) {
    // Set before the query so that the text stands when no later match is found; a found row
    // overwrites both fields.
    row.Board = row.Time = QStringLiteral("BYE");
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT Board, BTime FROM Draw WHERE TournamentId=? AND PlayerId=? AND MatchNum>? "
                         "ORDER BY MatchNum, ID LIMIT 1"),
          {tournamentId, playerId, matchNum});
    if (q.next()) {
        row.Board = q.asString(QStringLiteral("Board"));
        row.Time = q.asString(QStringLiteral("BTime"));
    }
}

// The text for singles has two placeholders, tournament and match limit. The text for pairs
// repeats them for Player2, so it has four. The caller's value list must follow any change here.
QString PeopleSql(int matchType) {
    const QString columns =
        QStringLiteral("SELECT P.LastName, P.FirstName, P.ID, P.Entry, P.Suf, %1 AS Namesake, "
                       "(SELECT Name FROM Teams WHERE ID=P.Team) AS Team FROM Players AS P WHERE P.ID IN ")
            .arg(HasNamesakeSql(QStringLiteral("P")));
    // The id comes last so that people with equal names still have a fixed order.
    const QString order = QStringLiteral(" ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID");
    if (matchType == 0)
        return columns + QStringLiteral("(SELECT PlayerId FROM Draw WHERE TournamentId=? AND MatchNum<?)") + order;
    // Both players of every pair of the first round.
    return columns +
           QStringLiteral("(SELECT Player1 FROM Pairs WHERE ID IN (SELECT PlayerId FROM Draw WHERE TournamentId=? "
                          "AND MatchNum<?) UNION SELECT Player2 FROM Pairs WHERE ID IN (SELECT PlayerId FROM Draw "
                          "WHERE TournamentId=? AND MatchNum<?))") +
           order;
}

} // namespace

std::optional<std::vector<TAlphaListRow>> ReadAlphaListRows(const QSqlDatabase& db, const TAlphaListDraw& draw) {
    if (draw.MatchType != 0 && draw.MatchType != 1 && draw.MatchType != 3) return std::nullopt;
    // First-round matches are numbered from 0, so a draw of 32 has them at 0 to 15 and the queries
    // test for below 16.
    const int half = draw.DrawSize / 2;
    const bool singles = draw.MatchType == 0;
    QHash<int, TFirstRoundSide> sides;
    if (singles) sides = ReadFirstRoundSides(db, draw.TournamentId, half);
    std::vector<TAlphaListRow> rows;
    KsmQuery q(db);
    QVariantList values{draw.TournamentId, half};
    // The pairs query names the draw once for each of the two players, so the same two values are
    // bound again.
    if (!singles) values << draw.TournamentId << half;
    q.run(PeopleSql(draw.MatchType), values);
    while (q.next()) {
        TAlphaListRow row;
        const int id = q.asInt(QStringLiteral("ID"));
        // Entry 7 becomes "0007"; a number longer than four digits is not cut.
        row.Entry = QStringLiteral("%1").arg(q.asInt(QStringLiteral("Entry")), 4, 10, QLatin1Char('0'));
        row.LastName = q.asString(QStringLiteral("LastName"));
        // Two players of one name read the same: the suffix tells them
        // apart, as on the draw sheet.
        row.FirstName = NameTellingApart(q.asString(QStringLiteral("FirstName")), q.asString(QStringLiteral("Suf")),
                                         q.asBool(QStringLiteral("Namesake")));
        row.Team = q.asString(QStringLiteral("Team"));
        const auto it = sides.constFind(id);
        if (it != sides.constEnd()) {
            // The group follows the first-round match, also when board and time are replaced by
            // those of the next match below.
            row.Group = GroupOfMatch(draw.DrawSize, draw.Groups, it->MatchNum);
            row.Board = it->Board;
            row.Time = it->Time;
            if (IsBye(it->Opponent)) TakeNextMatch(db, draw.TournamentId, id, it->MatchNum, row);
            // Needs row.Group, so it must come after the group has been set.
            row.Session = TKsmUtil::SessionOfGroup(draw.Groups, row.Group, draw.Sessions);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
