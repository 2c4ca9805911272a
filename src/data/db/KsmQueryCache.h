#pragma once
// Prepared statements kept per connection, keyed by their SQL text, so a
// statement run again (a leg end, a line of an import) is not parsed again.
// The cache is bounded; a connection's statements are dropped when it
// closes, when the schema changes through a query of ours, and when the
// connection behind a name turns out to be another one.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// A prepared query for `sql` on `db`. The one kept in the cache when it is
// free (`cached` true), else a fresh one (a query still iterating while the
// same statement runs again inside its loop gets its own). A statement that
// does not prepare comes back with its error in lastError() and is not kept.
std::shared_ptr<QSqlQuery> AcquirePreparedQuery(const QSqlDatabase& db, const QString& sql, bool* cached,
                                                bool* prepared);
// Hands a query back: its statement is reset (finish), which frees the
// read lock or statement it held, exactly as when a query of its own dies.
void ReleasePreparedQuery(const QString& connectionName, const QString& sql, const std::shared_ptr<QSqlQuery>& q);
// Drops every kept statement of the connection (close, schema change).
void ForgetPreparedQueries(const QString& connectionName);
// True when running `sql` may change the schema (the kept statements of the
// connection are then dropped after it ran).
bool ChangesSchema(const QString& sql);
// The number of statements kept for the connection (for tests).
int PreparedQueryCount(const QString& connectionName);
