/*
 * Draws random whole numbers, either directly from a range or through an engine that remembers
 * what it has given out. Both use one shared generator unless the caller passes another. An
 * engine's set of used values and its range size together decide what is still free, and changing
 * a bound resets both.
 */
#include "data/base/randomgen.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace ksm {

namespace {

std::uint32_t clockSeed() {
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return device() ^ static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}

} // namespace

std::mt19937& randomGenerator() {
    static std::mt19937 generator(clockSeed());
    return generator;
}

// Going through randomGenerator() makes the clock seeding happen first, so it cannot overwrite
// this seed later.
void setRandomSeed(std::uint32_t seed) {
    randomGenerator().seed(seed);
}

int randomInt(int low, int high) {
    return randomInt(randomGenerator(), low, high);
}

int randomInt(std::mt19937& generator, int low, int high) {
    // The distribution requires low <= high. A range of one value returns without advancing the
    // generator.
    if (high <= low) return low;
    std::uniform_int_distribution<int> pick(low, high);
    return pick(generator);
}

} // namespace ksm

// ---- TRandomEngine ------------------------------------------------------------

void TRandomEngine::SetMin(int value) {
    if (value == FMin) return;
    FMin = value;
    if (FMax < value) FMax = value;
    Clear();
}

void TRandomEngine::SetMax(int value) {
    if (value == FMax) return;
    FMax = value;
    if (FMin > value) FMin = value;
    Clear();
}

void TRandomEngine::Clear() {
    // Computed in 64 bits because the full int range holds more values than an int can count.
    FRangeSize = static_cast<std::int64_t>(FMax) - FMin + 1;
    FUsed.clear();
}

int TRandomEngine::Next() {
    // Without this check the loop below would never end once each value is used.
    if (NoRepeat && static_cast<std::int64_t>(FUsed.size()) >= FRangeSize) return 0;
    for (;;) {
        const int candidate = FGenerator ? ksm::randomInt(*FGenerator, FMin, FMax) : ksm::randomInt(FMin, FMax);
        if (!NoRepeat) return candidate;
        // A value already in the set is drawn again, so retries grow more frequent as the range
        // fills.
        if (FUsed.insert(candidate).second) return candidate;
    }
}

// ---- TKsmRandomEngine ---------------------------------------------------------

int TKsmRandomEngine::Remaining() const {
    const std::int64_t free = FRangeSize - static_cast<std::int64_t>(FUsed.size());
    return static_cast<int>(std::clamp<std::int64_t>(free, 0, INT_MAX));
}

void TKsmRandomEngine::MarkUsed(int value) {
    // Marks outside the range would make Remaining() too small, as it subtracts the size of the
    // set.
    if (InRange(value)) FUsed.insert(value);
}

void TKsmRandomEngine::MarkUnused(int value) {
    if (InRange(value)) FUsed.erase(value);
}
