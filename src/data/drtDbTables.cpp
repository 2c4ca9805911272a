/*
 * Takes a connection and returns without running any statement on it.
 */
#include "data/drtDbTables.h"

void CreateAllCompetitionTables(const QSqlDatabase& db) { Q_UNUSED(db); }
