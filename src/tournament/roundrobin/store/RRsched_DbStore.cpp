/*
 * Keeps the row order of a group in RRpos and the toss, board and time of its matches in Toss. A
 * save first looks for the row by its key, then updates it by ID or inserts it, with lookup and
 * write inside one transaction. The Toss saves share TossRowId, which makes sure there is a row to
 * update, so toss and board or time can be stored in either order.
 */
#include "tournament/roundrobin/store/RRsched_DbStore.h"

#include "data/db/KsmSql.h"

namespace {

// The ID of the match's Toss row, adding an empty one when there is none.
QVariant TossRowId(const QSqlDatabase& db, int rrId, int group, int player, int opponent) {
    // Should a match have several rows, the lowest ID is the one edited; LoadToss sorts the same
    // way, so it reads back the row that was saved.
    const QVariant id = ScalarSql(
        db, QStringLiteral("SELECT ID FROM Toss WHERE RRId=? AND iGroup=? AND Player=? AND Opponent=? ORDER BY ID"),
        {rrId, group, player, opponent});
    if (id.isValid() && !id.isNull()) return id;
    ExecSql(db,
            QStringLiteral("INSERT INTO Toss (RRId, iGroup, Tossval, Player, Opponent, Board, sTime) "
                           "VALUES (?, ?, 0, ?, ?, '', '')"),
            {rrId, group, player, opponent});
    // last_insert_rowid() belongs to the connection, so this must run on the same db directly
    // after the insert, before anything else inserts.
    return ScalarSql(db, QStringLiteral("SELECT last_insert_rowid()"));
}

void StoreTossValue(const QSqlDatabase& db, int rrId, int group, int player, int opponent, int tossval) {
    const QVariant id = TossRowId(db, rrId, group, player, opponent);
    ExecSql(db, QStringLiteral("UPDATE Toss SET Tossval=? WHERE ID=?"), {tossval, id});
}

} // namespace

QList<TRRposEntry> LoadRowOrder(int rrId, int group) {
    QList<TRRposEntry> out;
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT Line, Player, Opponent FROM RRpos WHERE RRId=? AND RRGroup=? ORDER BY Line, ID"),
               {rrId, group});
    while (q.next()) out.append({q.asInt(QStringLiteral("Line")), q.asInt(QStringLiteral("Player")),
                                 q.asInt(QStringLiteral("Opponent"))});
    return out;
}

void SaveRowOrder(int rrId, int group, const QList<TRRposEntry>& rows) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // Only the lines named in rows are touched; other stored lines of the group stay as they
        // are.
        for (const TRRposEntry& e : rows) {
            const QVariant id = ScalarSql(
                db, QStringLiteral("SELECT ID FROM RRpos WHERE RRId=? AND RRGroup=? AND Line=? ORDER BY ID"),
                {rrId, group, e.Line});
            if (id.isValid() && !id.isNull())
                ExecSql(db, QStringLiteral("UPDATE RRpos SET Player=?, Opponent=? WHERE ID=?"),
                        {e.Player, e.Opponent, id});
            else
                ExecSql(db,
                        QStringLiteral("INSERT INTO RRpos (RRId, RRGroup, Player, Opponent, Line) VALUES (?, ?, ?, ?, ?)"),
                        {rrId, group, e.Player, e.Opponent, e.Line});
        }
    });
}

std::optional<TTossRow> LoadToss(int rrId, int group, int player, int opponent) {
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT Tossval, Board, sTime FROM Toss WHERE RRId=? AND iGroup=? AND Player=? "
                              "AND Opponent=? ORDER BY ID"),
               {rrId, group, player, opponent});
    if (!q.next()) return std::nullopt;
    return TTossRow{q.asInt(QStringLiteral("Tossval")), q.asString(QStringLiteral("Board")),
                    q.asString(QStringLiteral("sTime"))};
}

void SaveTossValue(int rrId, int group, int player, int opponent, int tossval) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] { StoreTossValue(db, rrId, group, player, opponent, tossval); });
}

void SaveBoardTime(int rrId, int group, int player, int opponent, const QString& board, const QString& time) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        const QVariant id = TossRowId(db, rrId, group, player, opponent);
        // Tossval is left out, so a start stored earlier survives; a row just added by TossRowId
        // keeps its 0.
        ExecSql(db, QStringLiteral("UPDATE Toss SET Board=?, sTime=? WHERE ID=?"),
                {board.left(RRBoardTimeLength), time.left(RRBoardTimeLength), id});
    });
}

void SaveTossValues(int rrId, int group, const QList<TRRschedRow>& rows) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // FirstId is stored as Player and SecondId as Opponent. The order matters: the same two
        // entrants the other way round are a different Toss row.
        for (const TRRschedRow& row : rows)
            if (row.TakesResult()) StoreTossValue(db, rrId, group, row.FirstId, row.SecondId, row.Tossval);
    });
}

void LoadTossValues(int rrId, int group, QList<TRRschedRow>& rows) {
    for (TRRschedRow& row : rows) {
        if (!row.TakesResult()) continue;
        const auto stored = LoadToss(rrId, group, row.FirstId, row.SecondId);
        // Leaving the row alone here is what lets values already set in the grid outlive a match
        // with no Toss row.
        if (!stored) continue;
        row.Tossval = stored->Tossval;
        row.Board = stored->Board;
        row.Time = stored->Time;
    }
}
