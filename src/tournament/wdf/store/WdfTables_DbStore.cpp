/*
 * Reads and writes the ranking tables through SQL on one database connection. Where several rows
 * match a table and team, looking up a single line takes the lowest ID, so that reading and
 * writing points hit the same row. The Line numbers give the grid order: loading renumbers them,
 * inserting creates a line or takes one over, and removing closes the gap. Operations made of
 * several statements that write run inside InTransaction, while single statements run alone.
 */
#include "tournament/wdf/store/WdfTables_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"

namespace {

TWdfTableRow tableOf(const KsmQuery& q) {
    TWdfTableRow t;
    t.Id = q.asInt(QStringLiteral("ID"));
    t.Title = q.asString(QStringLiteral("Title"));
    t.Playertype = q.asInt(QStringLiteral("Playertype"));
    t.RRId = q.asInt(QStringLiteral("RRId"));
    return t;
}

// Shared by LoadLines and LoadLine; lineOf reads these columns by name, so a column added to
// TWdfColumn must be added here too.
const QString kLineColumns = QStringLiteral("Team, Line, TKo, P1, P2, S1, S2, S3, S4, RR, RRBonus, Bonus");

TWdfLineRow lineOf(const KsmQuery& q) {
    TWdfLineRow l;
    l.Team = q.asInt(QStringLiteral("Team"));
    l.Line = q.asInt(QStringLiteral("Line"));
    // Relies on the enum running without gaps from 0 to wcBonus, so that the index is both the
    // column and the array slot.
    for (int c = 0; c < WdfColumnCount; ++c) l.Points[c] = q.asInt(WdfColumnName(static_cast<TWdfColumn>(c)));
    return l;
}

}  // namespace

TWdfTablesDbStore::TWdfTablesDbStore(const QSqlDatabase& db) : m_db(db) {}

std::vector<TWdfTableRow> TWdfTablesDbStore::LoadTables() {
    std::vector<TWdfTableRow> out;
    KsmQuery q(m_db, QStringLiteral("SELECT ID, Title, Playertype, RRId FROM Wdf ORDER BY TheDate DESC, ID DESC"));
    while (q.next()) out.push_back(tableOf(q));
    return out;
}

std::optional<TWdfTableRow> TWdfTablesDbStore::LoadTable(int wdfId) {
    KsmQuery q(m_db, QStringLiteral("SELECT ID, Title, Playertype, RRId FROM Wdf WHERE ID = ?"), {wdfId});
    if (!q.next()) return std::nullopt;
    return tableOf(q);
}

int TWdfTablesDbStore::InsertTable(const QString& title, int kind) {
    // RRId 0 means that no round robin is assigned yet.
    KsmQuery q(m_db, QStringLiteral("INSERT INTO Wdf (Title, Playertype, RRId) VALUES (?, ?, 0)"), {title, kind});
    return static_cast<int>(q.lastInsertId());
}

void TWdfTablesDbStore::RenameTable(int wdfId, const QString& title) {
    ExecSql(m_db, QStringLiteral("UPDATE Wdf SET Title = ? WHERE ID = ?"), {title, wdfId});
}

void TWdfTablesDbStore::DeleteTable(int wdfId) {
    ExecSql(m_db, QStringLiteral("DELETE FROM Wdf WHERE ID = ?"), {wdfId});
}

// Expects a real round-robin id, because a new table stores 0 in RRId.
int TWdfTablesDbStore::FindTableOfRoundRobin(int rrId) {
    return ScalarSql(m_db, QStringLiteral("SELECT ID FROM Wdf WHERE RRId = ? ORDER BY ID LIMIT 1"), {rrId}, 0)
        .toInt();
}

std::vector<TWdfLineRow> TWdfTablesDbStore::LoadLines(int wdfId) {
    // The row ids are kept beside the lines, because Line may hold gaps or duplicates before the
    // renumbering and cannot identify a row.
    std::vector<std::pair<int, TWdfLineRow>> rows;  // row id, line
    {
        // The block ends the query before the updates on the same table begin.
        KsmQuery q(m_db, QStringLiteral("SELECT ID, %1 FROM WdfLines WHERE Wdfid = ? ORDER BY Line, ID").arg(kLineColumns),
                   {wdfId});
        while (q.next()) rows.emplace_back(q.asInt(QStringLiteral("ID")), lineOf(q));
    }
    std::vector<TWdfLineRow> out;
    InTransaction(m_db, [&] {
        int r = 0;
        for (auto& [id, line] : rows) {
            line.Line = ++r;
            ExecSql(m_db, QStringLiteral("UPDATE WdfLines SET Line = ? WHERE ID = ?"), {r, id});
            out.push_back(line);
        }
    });
    return out;
}

bool TWdfTablesDbStore::SetLinePoints(int wdfId, int teamId, TWdfColumn column, int points) {
    const int id = ScalarSql(m_db, QStringLiteral("SELECT ID FROM WdfLines WHERE Wdfid = ? AND Team = ? ORDER BY ID LIMIT 1"),
                             {wdfId, teamId}, 0)
                       .toInt();
    if (id <= 0) return false;
    // A column name cannot be a bound value, so it goes into the statement text, taken from the
    // enum.
    ExecSql(m_db, QStringLiteral("UPDATE WdfLines SET %1 = ? WHERE ID = ?").arg(WdfColumnName(column)), {points, id});
    return true;
}

std::optional<TWdfLineRow> TWdfTablesDbStore::LoadLine(int wdfId, int teamId) {
    KsmQuery q(m_db,
               QStringLiteral("SELECT %1 FROM WdfLines WHERE Wdfid = ? AND Team = ? ORDER BY ID LIMIT 1").arg(kLineColumns),
               {wdfId, teamId});
    if (!q.next()) return std::nullopt;
    return lineOf(q);
}

bool TWdfTablesDbStore::InsertLine(int wdfId, int teamId, int line) {
    if (teamId == 0 || line < 1) return false;
    InTransaction(m_db, [&] {
        const int id = ScalarSql(m_db, QStringLiteral("SELECT ID FROM WdfLines WHERE Wdfid = ? AND Line = ? ORDER BY ID LIMIT 1"),
                                 {wdfId, line}, 0)
                           .toInt();
        if (id <= 0) {
            ExecSql(m_db,
                    QStringLiteral("INSERT INTO WdfLines (Wdfid, Team, Line, TKo, P1, P2, S1, S2, S3, S4, RR, RRBonus, "
                                   "Bonus) VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                    {wdfId, teamId, line});
            // Leaves only the lambda; the function still returns true.
            return;
        }
        // The line changes country: the row shows zeros, and so does the store.
        ExecSql(m_db,
                QStringLiteral("UPDATE WdfLines SET Team = ?, TKo = 0, P1 = 0, P2 = 0, S1 = 0, S2 = 0, S3 = 0, S4 = 0, "
                               "RR = 0, RRBonus = 0, Bonus = 0 WHERE ID = ?"),
                {teamId, id});
    });
    return true;
}

void TWdfTablesDbStore::RemoveLine(int wdfId, int teamId) {
    InTransaction(m_db, [&] {
        const auto line = LoadLine(wdfId, teamId);
        ExecSql(m_db, QStringLiteral("DELETE FROM WdfLines WHERE Wdfid = ? AND Team = ?"), {wdfId, teamId});
        if (line)
            ExecSql(m_db, QStringLiteral("UPDATE WdfLines SET Line = Line - 1 WHERE Wdfid = ? AND Line > ?"),
                    {wdfId, line->Line});
    });
}

std::vector<std::pair<int, QString>> TWdfTablesDbStore::CandidateTeams(int wdfId) {
    std::vector<std::pair<int, QString>> out;
    // A country with a line in another table still qualifies, since the inner query looks at this
    // table only.
    KsmQuery q(m_db, QStringLiteral("SELECT ID, Name FROM Teams WHERE County = 0 AND ID NOT IN "
                                    "(SELECT Team FROM WdfLines WHERE Wdfid = ?) ORDER BY Name COLLATE PERSONNAME, ID"),
               {wdfId});
    while (q.next()) out.emplace_back(q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("Name")));
    return out;
}

int TWdfTablesDbStore::TournamentTable(int tournamentId) {
    if (tournamentId <= 0) return 0;
    return ScalarSql(m_db, QStringLiteral("SELECT WDFTable FROM Tournament WHERE ID = ?"), {tournamentId}, 0).toInt();
}

bool TWdfTablesDbStore::SetTournamentTable(int tournamentId, int wdfId) {
    return TKsmTournaments::SaveWdfTable(m_db, tournamentId, wdfId);
}

int TWdfTablesDbStore::RoundRobinWdfType(int rrId) {
    return ScalarSql(m_db, QStringLiteral("SELECT WDFtype FROM RoundRobin WHERE ID = ?"), {rrId}, 0).toInt();
}

void TWdfTablesDbStore::AssignRoundRobin(int wdfId, int rrId, int wdfType) {
    // A failure in either update must undo both: the table names the round robin, and the type
    // tells which columns its standings use.
    InTransaction(m_db, [&] {
        ExecSql(m_db, QStringLiteral("UPDATE Wdf SET RRId = ? WHERE ID = ?"), {rrId, wdfId});
        ExecSql(m_db, QStringLiteral("UPDATE RoundRobin SET WDFtype = ? WHERE ID = ?"), {wdfType, rrId});
    });
}
