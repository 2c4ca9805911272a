#include "match/ui/KsmMatchStorage.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/stats/drtCheckouts.h"
#include "data/stats/drtSingleStats.h"
#include "match/KsmMatchController.h"

#include <exception>

void BindSharedMatchStorage(KsmMatchController& m) {
    m.RecordVisit = [](TScoreGridRules& grid, int playerId, int score, int darts, bool adjust) {
        try {
            RecordVisitStats(grid, playerId, score, darts, 0, 0, 0, adjust);
            return true;
        } catch (const DbError& e) {
            ShowError(e.text());
            return false;
        }
    };
    m.StoreVisit = [](TScoreGridRules& grid, int playerId, int score, int darts, bool adjust) {
        RecordVisitStats(grid, playerId, score, darts, 0, 0, 0, adjust);
    };
    m.DeleteLegsFrom = [](int matchId, int legNum) { return ::DeleteLegsFrom(matchId, legNum); };
    m.TakeBackCredits = [](int matchId, const QVector<TStatsCredit>& credits) {
        TakeBackStatsCredits(matchId, credits);
    };
    m.RunAsOne = [](const std::function<bool()>& work) {
        try {
            KsmTransaction tx(SharedDb());
            if (!work()) {
                tx.rollback();
                return false;
            }
            tx.commit();
            return true;
        } catch (const DbError& e) {
            ShowError(e.text());
            return false;
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
            return false;
        }
    };
}
