#pragma once
// The board of a cricket match between two sides: each side's count of marks
// on 20 down to 15 and the bull, the points beyond three marks, which side
// throws, darts per leg and legs won. Counts change one mark at a time; a
// side that has closed every target and is level or ahead on points has a
// game shot, which the caller confirms (or not) before a leg is counted.

#include <array>

namespace ksm {

constexpr int kCricketTargetCount = 7;
constexpr int kCricketMarksToClose = 3;
// The marks still open on an empty board: 7 targets x 3 marks x 2 sides.
constexpr int kCricketOpenMarks = kCricketTargetCount * kCricketMarksToClose * 2;

enum TCricketSide { csLeft = 0, csRight = 1 };

// What a recorded change did.
struct TCricketChange {
    bool refused = false;   // a mark beyond three on a target both sides closed
    bool gameShot = false;  // the side may win the leg now
};

class TCricketBoard {
public:
    // The target at a position 0..6 (20, 19, 18, 17, 16, 15, 25 for the bull),
    // and the position of a target (-1 for none).
    static int Target(int index);
    static int IndexOf(int target);
    static int Other(int side) { return side == csLeft ? csRight : csLeft; }

    int Count(int side, int index) const { return m_count[side][index]; }
    // The marks shown (at most three) and whether the target is closed.
    int Marks(int side, int index) const;
    bool Closed(int side, int index) const { return Marks(side, index) == kCricketMarksToClose; }
    bool ClosedAll(int side) const;
    // Both sides closed the target: no more points on it.
    bool Dead(int index) const { return Closed(csLeft, index) && Closed(csRight, index); }
    int Points(int side, int index) const;
    int TotalPoints(int side) const;
    int Hits(int side) const;
    int Left() const;

    // One mark more or less for a side on the target at `index`. A count
    // never goes below 0; a mark beyond three on a dead target is refused.
    TCricketChange Add(int side, int index);
    TCricketChange Remove(int side, int index);

    // Who throws, darts of this leg and legs won.
    int Throwing() const { return m_throwing; }
    int Darts(int side) const { return m_darts[side]; }
    int Legs(int side) const { return m_legs[side]; }
    // End of a visit: the thrower gets three darts and the other side throws.
    void EndVisit();
    // The throw goes to `side` without counting darts.
    void HandTo(int side) { m_throwing = side; }
    // The side won the leg (after its game shot was confirmed).
    void WinLeg(int side) { ++m_legs[side]; }
    // An empty board with darts at 0; the side to start follows the legs
    // played: the left side after an even number, the right after an odd one.
    void NewLeg();
    // A new match: no legs won, an empty board, the left side throws.
    void Clear();

private:
    TCricketChange Record(int side, int index, int count, bool increase);

    std::array<std::array<int, kCricketTargetCount>, 2> m_count{};
    std::array<int, 2> m_darts{};
    std::array<int, 2> m_legs{};
    int m_throwing = csLeft;
};

} // namespace ksm
