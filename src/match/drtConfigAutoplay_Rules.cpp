/*
 * Moves a checkout value one step, clamps it to the limits, then walks on past values
 * IsValidOutshot rejects.
 */
#include "match/drtConfigAutoplay_Rules.h"

#include "match/drtRules.h"

#include <algorithm>

namespace {
constexpr int kLowestCheckout = 20;
constexpr int kHighestCheckout = 170;
}

int NextCheckoutStep(int value, bool up) {
    int v = std::clamp(value + (up ? 1 : -1), kLowestCheckout, kHighestCheckout);
    while (!IsValidOutshot(v, false)) v += up ? 1 : -1;
    return v;
}
