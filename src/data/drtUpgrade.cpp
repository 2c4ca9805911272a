/*
 * Reports success for every connection without reading or changing it.
 */
#include "data/drtUpgrade.h"

bool UpgradeDatabase(const QSqlDatabase& db) {
    Q_UNUSED(db);
    return true;
}
