#pragma once
// The set-up dialog of a new knock-out tournament laid out by draw size:
// the caption of each round box, the group choices with the one that makes
// groups of 32 places, the bye limit and the sessions arrows that skip 3.
// Pure rules: the dialog shows what they say.

#include <QString>

#include <vector>

// Caption of round box `round` (1-based) of a draw type: always "Round 1";
// "Round 2" when three or more rounds follow it; else the round's
// name. Each followed by " - Best of "; empty beyond the draw's rounds.
QString SetupRoundCaption(int drawType, int round);

struct TGroupChoice {
    int Count = 1;
    QString Text;  // "1 group", "2 groups" ...
    bool operator==(const TGroupChoice&) const = default;
};
// The group choices of a draw type; none for 8 and 16 (one group, box disabled).
std::vector<TGroupChoice> SetupGroupChoices(int drawType);
// The preselected group count: groups of 32 places, 1 below 64 places.
int SetupDefaultGroups(int drawType);

// Most byes of a draw: half its places.
int SetupByeLimit(int drawType);

// The sessions count after an arrow: 1, 2 and 4, never 3; kept within 1 to 4.
int SetupNextSessions(int current, bool up);
