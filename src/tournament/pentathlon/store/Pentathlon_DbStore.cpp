/*
 * Reads and writes pentathlon events, their lines and their points through one database
 * connection. Lines and points are kept in separate tables, tied by event id and line number, so
 * methods that remove a line or an event delete from each table inside one transaction. Setting a
 * cell or a line tries an update first and inserts only when no row was hit.
 */
#include "tournament/pentathlon/store/Pentathlon_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Players.h"

TPentathlonDbStore::TPentathlonDbStore(const QSqlDatabase& db) : m_db(db) {}

void TPentathlonDbStore::WritePoints(int pentId, int playerId, int col, int line, int points) {
    InTransaction(m_db, [&] {
        KsmQuery update(m_db);
        // The player is written along with the points, so a cell that already exists takes over
        // whoever is on the line now.
        update.run(QStringLiteral("UPDATE Pentpoints SET PlayerId=?, Points=? WHERE PentId=? AND Line=? AND Col=?"),
                   {playerId, points, pentId, line, col});
        // Leaves only the lambda; the insert is skipped because the row was there.
        if (update.rowsAffected() > 0) return;
        ExecSql(m_db, QStringLiteral("INSERT INTO Pentpoints (PentId, PlayerId, Line, Col, Points) VALUES (?, ?, ?, ?, ?)"),
                {pentId, playerId, line, col, points});
    });
}

std::vector<TPentPoints> TPentathlonDbStore::LoadPoints(int pentId) {
    std::vector<TPentPoints> points;
    KsmQuery q(m_db);
    q.run(QStringLiteral("SELECT Line, Col, Points, PlayerId FROM Pentpoints WHERE PentId=? ORDER BY Line, Col"), {pentId});
    while (q.next())
        points.push_back({q.asInt(QStringLiteral("Line")), q.asInt(QStringLiteral("Col")),
                          q.asInt(QStringLiteral("Points")), q.asInt(QStringLiteral("PlayerId"))});
    return points;
}

std::vector<TPentLine> TPentathlonDbStore::LoadLines(int pentId) {
    std::vector<TPentLine> lines;
    KsmQuery q(m_db);
    q.run(QStringLiteral("SELECT Line, PlayerId FROM Pentlines WHERE PentId=? ORDER BY Line"), {pentId});
    while (q.next()) lines.push_back({q.asInt(QStringLiteral("Line")), q.asInt(QStringLiteral("PlayerId"))});
    return lines;
}

void TPentathlonDbStore::SetLine(int pentId, int playerId, int line) {
    InTransaction(m_db, [&] {
        KsmQuery update(m_db);
        // Changes the player alone: points already stored for the line are not touched.
        update.run(QStringLiteral("UPDATE Pentlines SET PlayerId=? WHERE PentId=? AND Line=?"), {playerId, pentId, line});
        if (update.rowsAffected() > 0) return;
        ExecSql(m_db, QStringLiteral("INSERT INTO Pentlines (PentId, Line, PlayerId) VALUES (?, ?, ?)"),
                {pentId, line, playerId});
    });
}

void TPentathlonDbStore::ClearLine(int pentId, int line) {
    InTransaction(m_db, [&] {
        ExecSql(m_db, QStringLiteral("DELETE FROM Pentlines WHERE PentId=? AND Line=?"), {pentId, line});
        // Without this the old points would come back through LoadPoints and appear beside the
        // next player put on the line.
        ExecSql(m_db, QStringLiteral("DELETE FROM Pentpoints WHERE PentId=? AND Line=?"), {pentId, line});
    });
}

int TPentathlonDbStore::AddPentathlon(const QString& title, const QDateTime& theDate) {
    KsmQuery q(m_db);
    q.run(QStringLiteral("INSERT INTO Pent (Title, TheDate) VALUES (?, ?)"), {title, DbDateTimeText(theDate)});
    // The new key is what the other tables use as PentId.
    return static_cast<int>(q.lastInsertId());
}

void TPentathlonDbStore::DeletePentathlon(int pentId) {
    // One transaction for all three tables, so a failure cannot leave points or lines behind for
    // an event that is gone.
    InTransaction(m_db, [&] {
        ExecSql(m_db, QStringLiteral("DELETE FROM Pentlines WHERE PentId=?"), {pentId});
        ExecSql(m_db, QStringLiteral("DELETE FROM Pent WHERE ID=?"), {pentId});
        ExecSql(m_db, QStringLiteral("DELETE FROM Pentpoints WHERE PentId=?"), {pentId});
    });
}

bool TPentathlonDbStore::SaveTitle(const QString& title, int pentId) {
    KsmQuery q(m_db);
    q.run(QStringLiteral("UPDATE Pent SET Title=? WHERE ID=?"), {title, pentId});
    // No row hit means that no event has this id.
    return q.rowsAffected() > 0;
}

QString TPentathlonDbStore::PlayerName(int playerId) {
    TKsmPlayer player;
    player.SetConnection(m_db);
    return player.LoadById(playerId, 0, true) ? player.FName : QString();
}
