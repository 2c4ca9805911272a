/*
 * Connects the match controller's storage hooks to the statistics functions and the shared
 * database connection. RunAsOne supplies the transaction, and the hooks that throw are meant to
 * run inside its work, where an exception ends the whole unit.
 */
#include "match/ui/KsmMatchStorage.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSingleStats.h"
#include "match/KsmMatchController.h"
#include "data/ui/KsmCommandGuard.h"

#include <exception>

void BindSharedMatchStorage(KsmMatchController& m) {
    // Guarded on its own, for a visit stored alone: a failure becomes the returned false.
    // StoreVisit makes the same write unguarded, so that its exception reaches the enclosing unit.
    m.RecordVisit = [](TScoreGridRules& grid, int playerId, int score, int darts, bool adjust) {
        return GuardCommand([&] { RecordVisitStats(grid, playerId, score, darts, 0, 0, 0, adjust); });
    };
    m.StoreVisit = [](TScoreGridRules& grid, int playerId, int score, int darts, bool adjust) {
        RecordVisitStats(grid, playerId, score, darts, 0, 0, 0, adjust);
    };
    // Inside the unit of its checkout visit; a failure throws and fails that unit.
    m.StoreLeg = [&m](const TLegEndRecord& leg) {
        QVector<TLegStatsEntry> credited;
        StoreLegEnd(leg, m.Left(), m.Right(), &credited);
        return credited;
    };
    // A failure throws: the unit of the undo is rolled back and the guard shows it.
    m.DeleteLegsFrom = [](int matchId, int legNum) {
        ::DeleteLegsFrom(matchId, legNum);
        return true;
    };
    m.TakeBackCredits = [](int matchId, const QVector<TStatsCredit>& credits) {
        TakeBackStatsCredits(matchId, credits);
    };
    m.RunAsOne = [](const std::function<bool()>& work) {
        // Set only after the commit has returned; refused work, an exception or a failed commit
        // all report false.
        bool done = false;
        GuardCommand([&] {
            KsmTransaction tx(SharedDb());
            if (!work()) {
                tx.rollback();
                return;
            }
            tx.commit();
            done = true;
        });
        return done;
    };
}
