#pragma once
// One leg of a singles leg match (match 1, players 11 and 22), won by the
// left side in 17 darts with a checkout of 121: what the leg-end benchmarks
// store.

#include "data/stats/drtLegEnd.h"
#include "match/ScGridRules.h"

#include <QSqlDatabase>

struct TBenchLeg {
    static constexpr int kMatch = 1;
    static constexpr int kLeft = 11;
    static constexpr int kRight = 22;

    TScoreGridRules left, right;
    TLegEndRecord leg;
    TBenchLeg();
};

// The leg's match row and both players' draw rows, written raw.
void PrepareBenchLegMatch(const QSqlDatabase& db);
