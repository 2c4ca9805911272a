#pragma once
// Rounding as the program's stored figures and shown values expect it.

#include <cmath>

namespace ksm {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -1.5 -> -2); never a negative zero. Anything not finite gives 0.
inline double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return 0.0;
    return std::nearbyint(x) + 0.0;  // + 0.0 turns -0 into 0
}

// The same, as an int: pixel positions and sizes on pages and screens.
inline int RoundToInt(double x) { return int(RoundHalfEven(x)); }

} // namespace ksm
