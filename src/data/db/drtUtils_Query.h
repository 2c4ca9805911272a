#pragma once
// The query factory and statement runners on the shared connection.

#include "data/db/KsmSql.h"

#include <QString>
#include <memory>

// ---- database access on the shared connection --------------------------------
std::unique_ptr<KsmQuery> NewQuery();
void ExecuteSql(const QString& sql, std::initializer_list<QVariant> values = {});
// Runs a statement that returns rows and hands back the open query.
std::unique_ptr<KsmQuery> OpenRecordset(const QString& sql, std::initializer_list<QVariant> values = {});
