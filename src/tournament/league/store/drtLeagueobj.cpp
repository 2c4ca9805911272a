/*
 * Keeps one league's fields as a working copy of its row in Leagues. Load fills them from the row,
 * a caller changes them, and Save writes them back and sets FId. Passing that FId to the next Save
 * updates the same row instead of adding another.
 */
#include "tournament/league/store/drtLeagueobj.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Base.h"

bool TKsmLeague::Ready() const { return KsmConnectionReady(FConnection, true); }

void TKsmLeague::Clear() {
    FDivisions = 1;
    FExtra.clear();
    FName.clear();
    FId = 0;
    FCounty = 0;
}

bool TKsmLeague::Load(int id) {
    // Cleared before the connection is checked, so a failed Load leaves an empty league with FId
    // 0, not the values of the league loaded before.
    Clear();
    if (!Ready()) return false;
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT ID, Name, Divisions, County, Extra, dDate FROM Leagues WHERE ID = ?"), {id});
    if (!q.next()) return false;
    FId = q.asInt(QStringLiteral("ID"));
    FName = q.asString(QStringLiteral("Name"));
    FDivisions = q.asInt(QStringLiteral("Divisions"));
    FCounty = q.asInt(QStringLiteral("County"));
    FExtra = q.asString(QStringLiteral("Extra"));
    FDate = QDateTime::fromString(q.asString(QStringLiteral("dDate")), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return true;
}

int TKsmLeague::Save(int id) {
    if (!Ready()) return 0;
    if (FName.size() > MaxNameLength)
        throw DbError(QStringLiteral("The league name is longer than %1 characters.").arg(MaxNameLength));
    // Only the written text is cut to the limit; FExtra itself keeps its full length.
    const QString extra = FExtra.left(MaxExtraLength);
    InTransaction(FConnection, [&] {
        // An id whose row has been deleted counts as new: the league is inserted and FId changes
        // from the id passed in to the new row's.
        const bool exists =
            id > 0 && ScalarSql(FConnection, QStringLiteral("SELECT ID FROM Leagues WHERE ID = ?"), {id}).isValid();
        if (exists) {
            ExecSql(FConnection,
                    QStringLiteral("UPDATE Leagues SET Name = ?, Divisions = ?, Extra = ?, County = ? WHERE ID = ?"),
                    {FName, FDivisions, extra, FCounty, id});
            FId = id;
        } else {
            KsmQuery q(FConnection);
            q.run(QStringLiteral("INSERT INTO Leagues (Name, Divisions, Extra, County) VALUES (?, ?, ?, ?)"),
                  {FName, FDivisions, extra, FCounty});
            FId = static_cast<int>(q.lastInsertId());
        }
    });
    return FId;
}

bool TKsmLeague::Delete(int id) {
    if (!Ready()) return false;
    ExecSql(FConnection, QStringLiteral("DELETE FROM Leagues WHERE ID = ?"), {id});
    return true;
}
