#include "data/stats/drtHits.h"

#include "data/db/KsmSql.h"

void AddThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        const QVariant id = ScalarSql(db, QStringLiteral("SELECT ID FROM Hits WHERE MatchId=? AND PlayerId=? AND Legnum=1 "
                                                         "ORDER BY ID LIMIT 1"),
                                      {MatchId, PlayerId});
        if (id.isNull())
            ExecSql(db, QStringLiteral("INSERT INTO Hits (MatchId,PlayerId,Legnum,ThrowsOnDouble,Hits) VALUES (?,?,1,?,?)"),
                    {MatchId, PlayerId, Throws, Hits});
        else
            ExecSql(db, QStringLiteral("UPDATE Hits SET ThrowsOnDouble=COALESCE(ThrowsOnDouble,0)+?, "
                                       "Hits=COALESCE(Hits,0)+? WHERE ID=?"),
                    {Throws, Hits, id});
    });
}
