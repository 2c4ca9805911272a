#pragma once
// Random whole numbers from a range, optionally without repeating a value
// until the range is used up.
//
// All engines draw from the program's one random-number generator. It is
// seeded once per run (from the clock and the system's entropy source), so
// engines made one after another never replay each other's values; tests fix
// the sequence with ksm::setRandomSeed.

#include <cstdint>
#include <random>
#include <unordered_set>

namespace ksm {

// The program's one generator, seeded at its first use.
std::mt19937& randomGenerator();
// Restarts the generator from `seed`: the same seed gives the same draws.
void setRandomSeed(std::uint32_t seed);
// A uniformly distributed value of [low, high]; low when high < low.
int randomInt(int low, int high);
// The same from another generator.
int randomInt(std::mt19937& generator, int low, int high);

} // namespace ksm

class TRandomEngine {
  public:
    TRandomEngine() = default;
    virtual ~TRandomEngine() = default;
    TRandomEngine(const TRandomEngine&) = delete;
    TRandomEngine& operator=(const TRandomEngine&) = delete;

    // Callers switch it on before drawing a random order.
    bool NoRepeat = false;
    // The generator drawn from: the program's one unless a caller hands its
    // own (a draw run off the UI thread keeps to a generator of its own).
    // The caller keeps it alive while the engine draws.
    void SetGenerator(std::mt19937* generator) { FGenerator = generator; }

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // A new bound starts a fresh range (every value free); the same bound
    // again keeps the marks. The other bound follows so that Min <= Max.
    void SetMin(int value);
    void SetMax(int value);

    // The next value of [Min, Max]. With NoRepeat every value comes once;
    // then 0, which can also be a real value of a range holding it, so
    // callers stop after as many draws as the range holds.
    int Next();

  protected:
    // Every value of the range free again.
    void Clear();
    bool InRange(int value) const { return FRangeSize > 0 && value >= FMin && value <= FMax; }

    // The values marked as used; only marked values take room, so a wide
    // range costs nothing until it is drawn from.
    std::unordered_set<int> FUsed;
    std::int64_t FRangeSize = 0;
    std::mt19937* FGenerator = nullptr;
    int FMin = 0;
    int FMax = 0;
};

// The engine with its free count, a public reset and marks set by hand (to
// reserve places before drawing the rest).
class TKsmRandomEngine : public TRandomEngine {
  public:
    // The number of values still free.
    int Remaining() const;
    void Reset() { Clear(); }
    // Marks `value` as drawn. A value outside the range or one already
    // marked is left alone, so the free count always matches the marks.
    void MarkUsed(int value);
    // Frees `value` again; a value outside the range or one not marked is
    // left alone.
    void MarkUnused(int value);
};
