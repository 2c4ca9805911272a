/*
 * Both tests take the higher of the two counts and refuse as soon as it equals the new target; a
 * best-of of 0 is never refused.
 */
#include "match/KsmFormatChange.h"

#include "match/ScGridRules.h"

#include <algorithm>

bool RefusesLegFormat(int bestOfLegs, int legsLeft, int legsRight) {
    return bestOfLegs > 0 && std::max(legsLeft, legsRight) >= TScoreGridRules::LegMatchNeed(bestOfLegs);
}

bool RefusesSetFormat(int bestOfSets, int setsLeft, int setsRight) {
    return bestOfSets > 0 && std::max(setsLeft, setsRight) >= TScoreGridRules::MajorityOf(bestOfSets);
}
