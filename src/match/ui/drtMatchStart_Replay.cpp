// The replay opponent of a play-against start (mode 5).
#include "match/ui/drtMatchStart.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/files/drtLegsFile.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/stats/drtRecordedLegs.h"
#include "match/KmMessages.h"
#include "match/autoplaybig.h"
#include "match/drtMatchStart.h"
#include "match/ui/KsmOpponents.h"
#include "match/ui/drtMain.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/DisplaySettings.h"

namespace {

// Which legs the recorded opponent throws, and its title.
TRecordedLegsQuery ReplayQuery(const TKsmSetupGame& setup, QString& title) {
    const TKsmMatchAgainst& a = setup.FMatchAgainst;
    TRecordedLegsQuery q;
    q.matchId = a.FMatchId;
    q.pair = a.FAllMatches;
    q.startScore = setup.FStartScore;
    // Sides 1, 2 and 4 replace the caller's title, while side 3 keeps it. Side 3 passes on the two
    // opponent ids only with FAllMatches set, and side 4 drops both the match and the pair
    // restriction.
    switch (a.FSide) {
    case 1:
    case 2:
        title = a.FOpponentName;
        q.playerId = a.FOpponentId1;
        q.secondPlayerId = a.FOpponentId2;
        break;
    case 3:
        if (a.FAllMatches) {
            q.playerId = a.FOpponentId1;
            q.secondPlayerId = a.FOpponentId2;
        }
        break;
    case 4:
        q.pair = false;
        q.matchId = 0;
        title = QStringLiteral("Playing against all players");
        break;
    default: break;
    }
    // This is worked out after the switch because side 4 clears pair there. Side 3 with
    // FAllMatches set gives pair true and allPlayers false; without it, pair is false, allPlayers
    // is true and the match id still applies.
    q.allPlayers = (a.FSide == 3 || a.FSide == 4) && !q.pair;
    return q;
}

} // namespace

bool LoadReplayOpponent(TAutoplay& list, TAutoplayer& replay, TScoreGridRules* grid, const TKsmSetupGame& setup,
                        const QString& leftName, const QString& rightName) {
    QString title = leftName + QLatin1Char('-') + rightName;
    const TRecordedLegsQuery q = ReplayQuery(setup, title);
    replay.PlayerTitle = title;
    // The grid changes hands before the legs are loaded, so the failure branch has to hand it back
    // with false, or the score-list opponent would stay without it.
    HandOpponentGrid(list, replay, grid, true);
    replay.BackgroundColour = ksm::setting::StatsHeaderBack.stored().value_or(-1);
    if (!LoadRecordedLegs(replay, setup.FMatchAgainst.FConnectionString, q)) {
        ShowError(QStringLiteral("Autoplay stopped. No records in selected match."));
        replay.Tag = 0;
        HandOpponentGrid(list, replay, grid, false);
        return false;
    }
    return true;
}

bool PrepareReplay(TfrmMain& w, const TKsmSetupGame& setup) {
    TAutoplayer& ap = *w.apAutoplayBig;
    const KsmMatchController& m = w.Match();
    if (!LoadReplayOpponent(*w.apAutoplay, ap, w.strScore2, setup, m.LeftFullName, m.RightFullName)) return false;
    // The legs go through a leg file, which the user can play again later.
    QString error;
    GuardCommand([&] {
        const QString file = ReplayLegsFileName(AutoplayFolder(), CurrentDateTime());
        // A failed save skips the load. When either step returns false its error text is shown,
        // and the replay message below is still sent.
        if (!SaveLegsFile(ap, file, &error) || !LoadLegsFile(ap, file, &error)) ShowError(error);
    });
    ksm::SendMessage(w.handle(), KM_STARTREPLAY, 0, 0);
    return true;
}
