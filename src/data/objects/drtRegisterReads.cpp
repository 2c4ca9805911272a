/*
 * Reads the player and pair lists of one player type into TRegisterLine records and works out
 * where the blind entries' numbers start. Both list functions fill the shared fields through
 * CommonColumns and add their own name columns. Players arrive already sorted by the database,
 * while pairs are sorted here after the read. Nothing is kept between calls.
 */
#include "data/objects/drtRegisterReads.h"

#include "data/base/KsmNameOrder.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"

#include <algorithm>

namespace {
// The columns both lists read; the others are the caller's.
TRegisterLine CommonColumns(const KsmQuery& q) {
    // Each query must name its columns this way; Team is the joined team's name, not the id held
    // in the row.
    TRegisterLine l;
    l.Id = q.asInt(QStringLiteral("ID"));
    l.Entry = q.asInt(QStringLiteral("Entry"));
    l.Paid = q.asBool(QStringLiteral("Paid"));
    l.Team = q.asString(QStringLiteral("Team"));
    return l;
}
} // namespace

// The LEFT JOIN keeps a player whose Team matches no row. PERSONNAME is not built into SQLite, so
// db must be a connection that has it registered.
QList<TRegisterLine> RegisterPlayerLines(const QSqlDatabase& db, int playerType, bool byEntry) {
    // Names in the user's order, as every list of people has them.
    const QString sql =
        QStringLiteral("SELECT P.ID, P.Lastname, P.Firstname, P.Paid, P.Suf, P.Entry, T.Name AS Team, "
                       "T.ShortName AS TeamShort FROM Players AS P LEFT JOIN Teams AS T ON T.ID = P.Team "
                       "WHERE P.PlayerType = ? ORDER BY %1P.Lastname COLLATE PERSONNAME, P.Firstname COLLATE PERSONNAME, "
                       "P.ID")
            .arg(byEntry ? QStringLiteral("P.Entry, ") : QString());
    QList<TRegisterLine> lines;
    KsmQuery q(db);
    q.run(sql, {playerType});
    while (q.next()) {
        TRegisterLine l = CommonColumns(q);
        l.Last1 = q.asString(QStringLiteral("Lastname"));
        l.First1 = q.asString(QStringLiteral("Firstname"));
        l.Suffix = q.asString(QStringLiteral("Suf"));
        l.TeamShort = q.asString(QStringLiteral("TeamShort"));
        lines.append(l);
    }
    return lines;
}

QList<TRegisterLine> RegisterPairLines(const QSqlDatabase& db, int playerType, bool byEntry) {
    QList<TRegisterLine> lines;
    KsmQuery q(db);
    // A player a namesake would read the same as is told apart by his suffix.
    q.run(QStringLiteral("SELECT P.ID, P.Paid, P.Entry, A.Lastname AS Last1, %1 AS First1, "
                         "B.Lastname AS Last2, %2 AS First2, T.Name AS Team FROM Pairs AS P "
                         "LEFT JOIN Players AS A ON A.ID = P.Player1 LEFT JOIN Players AS B ON B.ID = P.Player2 "
                         "LEFT JOIN Teams AS T ON T.ID = P.TeamId WHERE P.PlayerType = ?")
              .arg(NameTellingApartSql(QStringLiteral("A.Firstname"), QStringLiteral("A")),
                   NameTellingApartSql(QStringLiteral("B.Firstname"), QStringLiteral("B"))),
          {playerType});
    while (q.next()) {
        TRegisterLine l = CommonColumns(q);
        l.Last1 = q.asString(QStringLiteral("Last1"));
        l.First1 = q.asString(QStringLiteral("First1"));
        l.Last2 = q.asString(QStringLiteral("Last2"));
        l.First2 = q.asString(QStringLiteral("First2"));
        lines.append(l);
    }
    const auto cmp = [](const QString& a, const QString& b) { return ComparePersonNames(a, b); };
    // The first key that differs decides: with byEntry, entry 2 comes before entry 10 whatever the
    // names, and equal entries fall through to the names. The query gives no order of its own, so
    // the closing id keeps pairs of equal names in a fixed order.
    std::stable_sort(lines.begin(), lines.end(), [&](const TRegisterLine& a, const TRegisterLine& b) {
        if (byEntry && a.Entry != b.Entry) return a.Entry < b.Entry;
        for (const auto& [x, y] : {std::pair{&a.Last1, &b.Last1}, std::pair{&a.First1, &b.First1},
                                   std::pair{&a.Last2, &b.Last2}, std::pair{&a.First2, &b.First2}})
            if (const int c = cmp(*x, *y); c != 0) return c < 0;
        return a.Id < b.Id;
    });
    return lines;
}

int FirstBlindCounter(const QSqlDatabase& db, bool triples) {
    // MAX over an empty table is NULL, and NULL + 1 stays NULL, hence the isNull test. A highest
    // ID of 41 gives 42; one of -5 gives -4, which is raised to 1.
    const QVariant v = ScalarSql(db, triples ? QStringLiteral("SELECT MAX(ID) + 1 FROM Triples")
                                             : QStringLiteral("SELECT MAX(ID) + 1 FROM Pairs"));
    const int n = v.isNull() ? 1 : v.toInt();
    return n < 1 ? 1 : n;
}
