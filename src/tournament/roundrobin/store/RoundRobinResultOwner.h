#pragma once
// The owners of the results typed by hand into a round robin.
//
// A single-round group's: a result entered in the
// group's cross table on the round-robin page and one entered in the group's
// order-of-play window take this one path. Both entrants' cross rows are
// stored as one unit and the group shows the result; when the database
// refuses the write it throws and the group is put back as it was stored,
// so neither window shows a result that is not stored. Once stored, every
// other window that shows the group is told (the group the origin). The windows call it
// inside their command guard, which shows the error.

class TRoundRobinOOPRules;
class TRoundRobinRules;

// The result of the match between the entrants on lines `lineA` and `lineB`
// of `group` in round robin `rrId`: `legsA` won by line A's entrant, `legsB`
// by line B's.
void EnterRoundRobinResult(int rrId, TRoundRobinRules& group, int lineA, int lineB, int legsA, int legsB);

// A multi-round group's: the result typed into row `row` of the group's
// order of play, `leftLegs` won by the row's left entrant and `rightLegs`
// by the right one, is stored as the fixture of the two in the row's round.
// The grid shows nothing of it before: once committed every window that
// shows the group, the one it was typed in too, is told and shows what is
// stored. A refused write throws (the window's command guard shows it) and
// leaves every grid as it was stored. A row without a match, or with the
// bye, stores nothing.
void EnterFixtureResult(const TRoundRobinOOPRules& grid, int row, int leftLegs, int rightLegs);

// A played match from the match log dropped on a multi-round group's order
// of play: `player` won `playerLegs` against `opponent`'s `opponentLegs`.
// Its legs go to the first fixture of the two in `round` (either way round),
// the fixture is tied to the match and moved up to the first match of the
// round still without legs, as one unit (SaveLoggedFixture). The grid shows
// nothing of it before: once committed every window on the group reads it
// from the store. A refused write throws and leaves every grid as stored.
// Row is 0, with nothing stored, when the round has no such fixture.
struct TLoggedMatchPlace {
    int Row = 0;  // the fixture's row when it was dropped
    int To = 0;   // the row it stands on now
};
TLoggedMatchPlace EnterLoggedMatchResult(const TRoundRobinOOPRules& grid, int matchId, int player, int opponent,
                                         int round, int playerLegs, int opponentLegs);
