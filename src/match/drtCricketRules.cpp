/*
 * Stores only the raw mark counts of a cricket leg and works out closed targets, points and open
 * marks from them on demand. Add and Remove both pass through Record, which changes one count and
 * reports a refusal or a game shot. No leg is counted there; WinLeg has to come before NewLeg,
 * because the starter is picked from the legs won.
 */
#include "match/drtCricketRules.h"

#include <algorithm>

namespace ksm {

namespace {
constexpr std::array<int, kCricketTargetCount> kTargets{20, 19, 18, 17, 16, 15, 25};
}

int TCricketBoard::Target(int index) {
    return index >= 0 && index < kCricketTargetCount ? kTargets[index] : 0;
}

int TCricketBoard::IndexOf(int target) {
    const auto it = std::find(kTargets.begin(), kTargets.end(), target);
    return it == kTargets.end() ? -1 : static_cast<int>(it - kTargets.begin());
}

int TCricketBoard::Marks(int side, int index) const {
    return std::min(m_count[side][index], kCricketMarksToClose);
}

bool TCricketBoard::ClosedAll(int side) const {
    for (int i = 0; i < kCricketTargetCount; ++i)
        if (!Closed(side, i)) return false;
    return true;
}

int TCricketBoard::Points(int side, int index) const {
    const int beyond = m_count[side][index] - kCricketMarksToClose;
    // Five marks on 20 are two beyond closing, so 40 points; three or fewer give 0.
    return beyond > 0 ? Target(index) * beyond : 0;
}

int TCricketBoard::TotalPoints(int side) const {
    int sum = 0;
    for (int i = 0; i < kCricketTargetCount; ++i) sum += Points(side, i);
    return sum;
}

int TCricketBoard::Hits(int side) const {
    int sum = 0;
    for (int n : m_count[side]) sum += n;
    return sum;
}

int TCricketBoard::Left() const {
    int open = kCricketOpenMarks;
    for (int side : {csLeft, csRight})
        for (int i = 0; i < kCricketTargetCount; ++i) open -= Marks(side, i);
    return open;
}

TCricketChange TCricketBoard::Add(int side, int index) {
    return Record(side, index, m_count[side][index] + 1, true);
}

TCricketChange TCricketBoard::Remove(int side, int index) {
    return Record(side, index, m_count[side][index] - 1, false);
}

TCricketChange TCricketBoard::Record(int side, int index, int count, bool increase) {
    TCricketChange r;
    if (side != csLeft && side != csRight) return r;
    if (index < 0 || index >= kCricketTargetCount) return r;
    // Removing a mark from an empty target asks for -1 and stores 0.
    const int n = std::max(count, 0);
    // Both sides closed the target before this mark: it scores nothing.
    if (increase && n > kCricketMarksToClose && Dead(index)) {
        r.refused = true;
        return r;
    }
    m_count[side][index] = n;
    // Level points are enough. This also runs after a removal, so taking back a surplus mark can
    // still report a game shot.
    r.gameShot = Closed(side, index) && ClosedAll(side) && TotalPoints(side) >= TotalPoints(Other(side));
    return r;
}

void TCricketBoard::EndVisit() {
    // The darts are booked before the switch, while m_throwing still names the side that threw.
    m_darts[m_throwing] += 3;
    m_throwing = Other(m_throwing);
}

void TCricketBoard::NewLeg() {
    m_count = {};
    m_darts = {};
    m_throwing = (m_legs[csLeft] + m_legs[csRight]) % 2 == 0 ? csLeft : csRight;
}

void TCricketBoard::Clear() {
    // The legs go first, so that NewLeg sees an even total of 0 and lets the left side start.
    m_legs = {};
    NewLeg();
}

} // namespace ksm
