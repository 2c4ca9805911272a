#pragma once
// Brings an opened database file to the current schema.
#include <QSqlDatabase>

// Adds every missing table and column and runs the one-time fix-ups, in one
// transaction; then the template database's tables. False (after the error
// was shown) when the upgrade failed and the file was left as it was.
bool UpgradeDatabase(const QSqlDatabase& db);
