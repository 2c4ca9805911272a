/*
 * Keeps, for a match and player, how many darts were thrown at a double and how many hit it, in
 * table Hits. Adding and setting share one helper that looks up the Legnum 1 row, then inserts or
 * updates it; only setting checks its input first. Reading prefers that same row, while deletion
 * runs on the connection the caller passes.
 */
#include "data/stats/drtHits.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtRecordedPlayers.h"

#include <stdexcept>

namespace {

// Adds to (add) or replaces (!add) the counters of the Legnum 1 row.
void WriteThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits, bool add) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // Should several Legnum 1 rows exist, the lowest ID is written, the same one
        // ReadThrowsOnDouble picks.
        const QVariant id = ScalarSql(db, QStringLiteral("SELECT ID FROM Hits WHERE MatchId=? AND PlayerId=? AND Legnum=1 "
                                                         "ORDER BY ID LIMIT 1"),
                                      {MatchId, PlayerId});
        // With 5 throws and 1 hit stored, passing 3 and 1 gives 8 and 2 when adding, 3 and 1 when
        // replacing. COALESCE is needed because NULL plus a number stays NULL in SQL.
        if (id.isNull())
            ExecSql(db, QStringLiteral("INSERT INTO Hits (MatchId,PlayerId,Legnum,ThrowsOnDouble,Hits) VALUES (?,?,1,?,?)"),
                    {MatchId, PlayerId, Throws, Hits});
        else if (add)
            ExecSql(db, QStringLiteral("UPDATE Hits SET ThrowsOnDouble=COALESCE(ThrowsOnDouble,0)+?, "
                                       "Hits=COALESCE(Hits,0)+? WHERE ID=?"),
                    {Throws, Hits, id});
        else
            ExecSql(db, QStringLiteral("UPDATE Hits SET ThrowsOnDouble=?,Hits=? WHERE ID=?"), {Throws, Hits, id});
    });
}

} // namespace

void AddThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits) {
    WriteThrowsOnDouble(MatchId, PlayerId, Throws, Hits, true);
}

// Both checks come before the write, so a refusal leaves the stored row as it was; 2 hits from 2
// throws pass, 3 from 2 do not.
void SetThrowsOnDouble(int MatchId, int PlayerId, int Throws, int Hits) {
    // A deleted player's counters would count for nobody the register knows.
    if (!PlayerInRegister(PlayerId, SharedDb()))
        throw std::runtime_error(QStringLiteral("The throws on double cannot be saved: %1 is no longer in the register.")
                                     .arg(DeletedPlayerInMessage(MatchId, PlayerId, SharedDb()))
                                     .toStdString());
    // Every hit on a double is a throw at one.
    if (Hits > Throws)
        throw std::runtime_error(QStringLiteral("The throws on double cannot be saved: %1 hits on a double are more "
                                                "than the %2 throws at a double.")
                                     .arg(Hits)
                                     .arg(Throws)
                                     .toStdString());
    WriteThrowsOnDouble(MatchId, PlayerId, Throws, Hits, false);
}

TThrowsOnDouble ReadThrowsOnDouble(int MatchId, int PlayerId) {
    TThrowsOnDouble result;
    // The CASE sorts Legnum 1 first whatever its ID: of ID 10 with Legnum 3 and ID 12 with Legnum
    // 1, ID 12 is read.
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT ThrowsOnDouble,Hits FROM Hits WHERE MatchId=? AND PlayerId=? "
                              "ORDER BY CASE WHEN Legnum=1 THEN 0 ELSE 1 END,ID LIMIT 1"),
               {MatchId, PlayerId});
    // Without a row Found stays false, which tells missing counters from a stored 0 and 0.
    if (q.next()) {
        result.Found = true;
        result.Throws = q.asInt(QStringLiteral("ThrowsOnDouble"));
        result.Hits = q.asInt(QStringLiteral("Hits"));
    }
    return result;
}

void DeleteHitsOfMatch(const QSqlDatabase& db, int MatchId) {
    ExecSql(db, QStringLiteral("DELETE FROM Hits WHERE MatchId=?"), {MatchId});
}
