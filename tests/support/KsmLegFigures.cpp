/*
 * Runs the statistics rebuild on the caller's connection by making it the shared one for that
 * time, and turns each match that fails into a test failure.
 */
#include "support/KsmLegFigures.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtRebuildStats.h"

#include <gtest/gtest.h>

namespace ksmtest {

void DeriveLegFigures(KsmConnection& conn) {
    // The rebuild works on the shared connection: this one meanwhile.
    KsmConnection* shared = SharedConnection();
    SetSharedConnection(&conn);
    try {
        for (const TRebuildFailure& f : RebuildAllStats())
            ADD_FAILURE() << "the figures of match " << f.MatchId << " were not derived: " << f.Reason.toStdString();
    } catch (const DbError& e) {
        ADD_FAILURE() << "the figures of the legs were not derived: " << e.text().toStdString();
    }
    // Reached after a DbError too, since that is caught above.
    SetSharedConnection(shared);
}

} // namespace ksmtest
