#pragma once
// The owner of a single-round group's results: a result entered in the
// group's cross table on the round-robin page and one entered in the group's
// order-of-play window take this one path. Both entrants' cross rows are
// stored as one unit and the group shows the result; when the database
// refuses the write it throws and the group is put back as it was stored,
// so neither window shows a result that is not stored. Once stored, every
// other window that shows the group is told (the group the origin). The windows call it
// inside their command guard, which shows the error.

class TRoundRobinRules;

// The result of the match between the entrants on lines `lineA` and `lineB`
// of `group` in round robin `rrId`: `legsA` won by line A's entrant, `legsB`
// by line B's.
void EnterRoundRobinResult(int rrId, TRoundRobinRules& group, int lineA, int lineB, int legsA, int legsB);
