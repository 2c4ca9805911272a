#include "data/objects/drtPlayerListRead.h"

#include "data/base/drtUtils_Constants.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtPlayerListOrder.h"

#include <iterator>
#include <vector>

void ReadPlayerList(const QSqlDatabase& db, KsmSmallPlayerItems& items, int playerFilter, int searchField,
                    const QString& searchText, int teamFilter, const TKsmProgress& progress) {
    items.clear();
    if (!KsmConnectionReady(db, true)) return;
    QString sql;
    QVariantList values;
    if (!PlayerListStatement(playerFilter, searchField, searchText, teamFilter, false, sql, values)) return;
    // Two parts: the rows in the order of their ids (which tell how far the
    // read has come), then the list's order.
    TKsmStagedProgress steps(progress, 2);
    const qint64 lastId = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players")).toLongLong();
    std::vector<TPersonNameSortKey> keys;
    KsmSmallPlayerItems read;
    {
        KsmNativeStatement q(db, sql + QStringLiteral(" ORDER BY P.ID"));
        q.query(values);
        while (q.next()) {
            // Each value taken as the list's query takes it (its text as
            // QtSql gives it), so that the lines are the same.
            const QVariant last = q.value(2), first = q.value(1);
            const qint64 id = q.integer(0);
            keys.push_back({last, first, id});
            read.append({PlayerListLine(last.toString(), first.toString(), q.value(6).toString(), q.value(3).toString()),
                         TKsmPlayerSmall{q.asInt(4), q.asInt(0), q.asInt(5)}});
            steps.Report(0, id, lastId);
        }
    }
    const std::vector<int> order =
        PersonNameOrder(keys, [&steps](qint64 done, qint64 of) { steps.Report(1, done, of); });
    items.reserve(read.size());
    for (int at : order) items.append(std::move(read[at]));
    steps.Done();
}

void ReadPlayersFiltered(KsmSmallPlayerItems& items, int searchField, int listPosition, const QString& searchText,
                         int teamFilter, const TKsmProgress& progress) {
    items.clear();
    if (listPosition < 0 || listPosition >= int(std::size(PlayerTypeOrder))) return;
    ReadPlayerList(SharedDb(), items, PlayerTypeOrder[listPosition], searchField, searchText, teamFilter, progress);
}
