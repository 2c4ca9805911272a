/*
 * Runs SQL on the connection from SharedDb(), directly or through a query object the caller owns.
 */
#include "data/db/drtUtils_Query.h"

// ---- database ---------------------------------------------------------------

std::unique_ptr<KsmQuery> NewQuery() { return std::make_unique<KsmQuery>(SharedDb()); }

void ExecuteSql(const QString& sql, std::initializer_list<QVariant> values) { ExecSql(SharedDb(), sql, values); }

// Each call makes a new query, so nested recordsets don't replace one another.
std::unique_ptr<KsmQuery> OpenRecordset(const QString& sql, std::initializer_list<QVariant> values) {
    auto q = NewQuery();
    q->run(sql, values);
    return q;
}
