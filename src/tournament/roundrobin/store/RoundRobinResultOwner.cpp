#include "tournament/roundrobin/store/RoundRobinResultOwner.h"

#include "data/db/KsmSql.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

void EnterRoundRobinResult(int rrId, TRoundRobinRules& group, int lineA, int lineB, int legsA, int legsB) {
    // Results[c][r] holds the legs line r's entrant won against line c's.
    const int wasA = group.Data().Results[lineB][lineA], wasB = group.Data().Results[lineA][lineB];
    group.SetResult(lineB, lineA, legsA, legsB);
    try {
        InTransaction(SharedDb(), [&] {
            SaveGroupResult(rrId, group.GetPlayerId(lineA), lineA, group.Group, lineB, legsA, legsB);
            SaveGroupResult(rrId, group.GetPlayerId(lineB), lineB, group.Group, lineA, legsB, legsA);
            // Other windows on this group show it too; this group shows it already.
            NoticeRoundRobinGroup(rrId, group.Group, &group);
        });
    } catch (...) {
        group.SetResult(lineB, lineA, wasA, wasB);
        throw;
    }
}

void EnterFixtureResult(const TRoundRobinOOPRules& grid, int row, int leftLegs, int rightLegs) {
    if (!grid.CanEditResult(row)) return;
    const TMatches& left = grid.LeftList()[row - 1].Match;
    const TMatches& right = grid.RightList()[row - 1].Match;
    // No origin: the grid it was typed in reads it from the store as the others do.
    SaveFixtureResult(row, grid.Group, grid.RoundRobinId, left.FPlayerId, right.FPlayerId, leftLegs, rightLegs,
                      left.FRound, nullptr);
}

TLoggedMatchPlace EnterLoggedMatchResult(const TRoundRobinOOPRules& grid, int matchId, int player, int opponent,
                                         int round, int playerLegs, int opponentLegs) {
    bool turned = false;
    const int row = grid.FindMatchRow(player, opponent, round, turned);
    if (row <= 0) return {};
    const TMatches& left = grid.LeftList()[row - 1].Match;
    const TMatches& right = grid.RightList()[row - 1].Match;
    // Once played, the match takes the place of the round's first one still to play.
    const int to = grid.FirstFreeSlotBefore(row);
    SaveLoggedFixture(grid.RoundRobinId, grid.Group, row, to, left.FPlayerId, right.FPlayerId, round,
                      turned ? opponentLegs : playerLegs, turned ? playerLegs : opponentLegs, matchId);
    return {row, to};
}
