#pragma once
// The one notice of a committed change to the knock-out draws: whoever
// shows a draw (a tournament window, the player pool) subscribes, and the
// stores tell it once the change is committed (never after a rollback), so
// each shows what is stored. The stores name no window: they tell this
// notice, and it calls every subscriber.

#include "platform/KsmMessages.h"

#include <functional>
#include <vector>

// What was committed.
struct TDrawChange {
    int TournamentId = 0;      // the draw changed (0 with a result)
    bool Result = false;       // a played match's score was stored (a leg end, a delete, an import):
    int MatchId = 0;           // its id (0 or less for a practice match)
    int Left = 0, Right = 0;   // its legs (sets), left and right
    bool Deleted = false;      // the tournament itself was deleted
    bool Listed = false;       // a tournament was created, or its list line (name, date, kind) changed
    const void* Origin = nullptr;  // who made the change (a draw's owner, a round robin's group), or none
    // A round robin's group whose results were entered by hand (a cross
    // table, an order of play): its id and group number, 0 otherwise.
    // Whoever shows that group reads it again.
    int RoundRobinId = 0;
    int RoundRobinGroup = 0;
    // The boxes (match indices) whose rows the change wrote, ascending; empty:
    // any box may have changed, and a window reads the whole draw again.
    std::vector<int> Boxes;
};

class TDrawChangeNotice {
public:
    using TListener = std::function<void(const TDrawChange&)>;

    // A subscription lasts while this object lives (not copied, only moved).
    class TSubscription {
    public:
        TSubscription() = default;
        explicit TSubscription(int id) : m_id(id) {}
        TSubscription(TSubscription&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
        TSubscription& operator=(TSubscription&& other) noexcept;
        TSubscription(const TSubscription&) = delete;
        TSubscription& operator=(const TSubscription&) = delete;
        ~TSubscription();

    private:
        int m_id = 0;
    };

    // `listener` is called with every change told from now on.
    [[nodiscard]] static TSubscription Subscribe(TListener listener);
    // Calls every subscriber, the last subscribed first. A subscriber that
    // throws is shown its error in a box, and the others are still called.
    static void Tell(const TDrawChange& change);
};

// A result notice (Result) as the window messages a tournament window takes:
// KM_DRAWRESULT (WParam the match id, LParam the left value in the high and
// the right value in the low 16 bits), then KM_ROUNDROBINRESULT (WParam the
// match id), both sent to `to`. A message the window fails on is shown in a
// box, and the other still goes.
void SendDrawResultMessages(ksm::WindowHandle to, const TDrawChange& change);
