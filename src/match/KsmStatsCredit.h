#pragma once
// One credit to a player's statistics of a match: a visit, the corrected
// score of a row, or a player's figures of a finished leg. The match keeps
// the credits each undo entry caused, so that undoing the entry takes back
// exactly what it gave and to whom.

#include "match/ScGridTypes.h"

struct TStatsCredit {
    TScoreside Side = ssLeft;  // the grid the credit belongs to
    int PlayerId = 0;
    int Score = 0;  // negative: a visit taken back
    int Deror = 0;
    int LegsPlayed = 0;
    int LegsWon = 0;
    int BestShot = 0;  // a checkout offered as the best shot; 0 none
    // The stored best shot before the credit (filled when BestShot is above
    // 0 and the credit was stored): an undo of the checkout puts it back.
    int BestBefore = 0;

    friend bool operator==(const TStatsCredit&, const TStatsCredit&) = default;
};
