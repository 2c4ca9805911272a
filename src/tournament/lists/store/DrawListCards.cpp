/*
 * Collects what an assignment card prints from two sources: the register, read through
 * LoadCardSide once for each side, and the list row, whose board, time, format and group are
 * copied as they are. The session and the toss code are derived from the row's group and start
 * letter.
 */
#include "tournament/lists/store/DrawListCards.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"
#include "data/objects/drtObjects_Util.h"
#include "tournament/lists/DrawList_Rules.h"

namespace {

// Found separates a missing register record from one whose fields are empty; the opponent's "N/A"
// depends on it.
struct TCardSide {
    bool Found = false;
    QString Name;
    QString Team;
    int Entry = 0;
};

TCardSide LoadCardSide(const QSqlDatabase& db, int playerId) {
    TCardSide side;
    if (playerId <= 0) return side;
    KsmQuery q(db);
    // The left join keeps a player whose team has no Teams row; an inner join would make him look
    // unknown.
    q.run(QStringLiteral("SELECT P.Name, P.Entry, P.Suf, %1 AS Namesake, T.Name AS TeamName FROM Players AS P "
                         "LEFT JOIN Teams AS T ON T.Id=P.Team WHERE P.Id=?")
              .arg(HasNamesakeSql(QStringLiteral("P"))),
          {playerId});
    if (!q.next()) return side;
    side.Found = true;
    side.Name = NameTellingApart(q.asString("Name"), q.asString("Suf"), q.asBool("Namesake"));
    side.Team = q.asString("TeamName");
    side.Entry = q.asInt("Entry");
    return side;
}

} // namespace

int CardSession(int sessions, int groups, int group) {
    // The test keeps a tournament without sessions out of the group calculation and gives 0
    // instead.
    return sessions > 0 ? TKsmUtil::SessionOfGroup(groups, group, sessions) : 0;
}

TSinglesCardData LoadSinglesCardData(const QSqlDatabase& db, const TCardRowInput& row, int sessions, int groups) {
    const TCardSide player = LoadCardSide(db, row.PlayerId);
    const TCardSide opponent = LoadCardSide(db, row.OpponentId);
    TSinglesCardData card;
    card.PlayerRegName = player.Name;
    card.OpponentRegName = opponent.Name;
    card.PlayerName = player.Name + ", " + player.Team;
    card.PlayerTeam = player.Team;
    card.PlayerEntry = QString::number(player.Entry);
    card.OpponentName = opponent.Found ? opponent.Name + ", " + opponent.Team : QStringLiteral("N/A");
    // Without this test an unknown opponent would print entry "0" instead of an empty text.
    if (opponent.Found) {
        card.OpponentTeam = opponent.Team;
        card.OpponentEntry = QString::number(opponent.Entry);
    }
    card.Board = row.Board;
    card.Time = row.Time;
    card.Format = row.Format;
    card.Group = row.Group;
    card.Session = CardSession(sessions, groups, row.Group);
    card.Toss = CardTossCode(row.Start);
    return card;
}
