#pragma once
// The rules of playing a knock-out draw from its boxes: which boxes belong
// to which group, where a finals box stands in the main draw, why a box's
// match cannot be started and what kind of match it is. Pure rules: no
// database, no widgets.

#include <QString>

#include <vector>

// Group number of every box of a draw (index = box), by the rounds that
// still hold several matches per group; the group finals and the rounds
// after them get 0, and so does every box when groups exceed the first
// round's matches.
std::vector<int> DrawGroupNumbers(int places, int groups);

// Finals box k shows main box k + FinalsOffset(places) (the last 31 matches).
constexpr int FinalsBoxes = 31;
int FinalsOffset(int places);

// The refusal shown for "Start the match" on a box, or empty when it may start.
QString StartRefusal(int matchtype, int playerId1, int playerId2);

struct TClearedMatch;

// The question before a typed result clears later matches: what the result
// changes (`hadWinner`: the box was decided before; `winnerText`: whom the
// new result sends on, empty for nobody), then each cleared match by round,
// number and both sides as shown, with its score when it had one, and who
// leaves it.
QString ClearedMatchesQuestion(const std::vector<TClearedMatch>& cleared, int drawType, bool hadWinner,
                               const QString& winnerText);
// The question before a played or decided match is started again: with the
// later matches its winner reached (`reached`, as a result taken back would
// clear them), which the new match's first stored leg clears.
QString RestartQuestion(const std::vector<TClearedMatch>& reached, int drawType);
// The question before the loser of a decided match (`legs1`-`legs2`) is
// moved on: the result is taken back and the later matches named are cleared.
QString MoveCorrectionQuestion(const QString& entryText, int legs1, int legs2,
                               const std::vector<TClearedMatch>& cleared, int drawType);
// The question before played match `matchText` is assigned to a box; when
// its result gives the box another winner, with the later matches cleared.
QString AssignMatchQuestion(const QString& matchText, const std::vector<TClearedMatch>& cleared, int drawType);

// The question before an entry dropped on a side replaces the entry that
// stands there (`replaced`, in box `text1` v `text2` at `legs1`-`legs2`): the
// box's result goes with it, and the later matches named are cleared.
QString ReplaceEntryQuestion(const QString& replaced, const QString& placed, const QString& text1,
                             const QString& text2, int legs1, int legs2, const std::vector<TClearedMatch>& cleared,
                             int drawType);
// The question before "Remove player from draw" takes `removed` off box
// `text1` v `text2`: its result (`legs1`-`legs2`) and its match
// (`matchId`, 0 none) go, and the later matches he leaves are cleared.
QString RemoveEntryQuestion(const QString& removed, const QString& text1, const QString& text2, int legs1, int legs2,
                            int matchId, const std::vector<TClearedMatch>& cleared, int drawType);
// The question before "Remove all players from current draw".
QString ClearDrawQuestion();
// The question before a random draw replaces the draw.
QString RandomDrawQuestion();
// The question before an entry is moved on from a box whose match is being
// scored: the match no longer decides the box.
QString MoveFromScoredMatchQuestion(const QString& entryText);
// The lines a question gets when a match it changes is being scored in an
// open scoring window (`scored`: those matches' boxes as they stand): its
// result will be stored in the match log but not placed in the draw. Put
// before the question's last line; `question` as it is when none is scored.
QString WithScoredMatches(const QString& question, const std::vector<TClearedMatch>& scored, int drawType);

// The match end's words when the match's box in draw `title` no longer holds
// it: stored in the match log, not placed in the draw, and why.
QString MatchNotPlacedInDraw(const QString& title);

// What deleting a played match does to draw `title`: its box loses the
// result, and the later matches named are cleared.
QString DeletedMatchClears(const QString& title, const std::vector<TClearedMatch>& cleared, int drawType);

// Why a match imported from another database was not linked to box `index`
// of draw `title` that holds both its entries: the box is decided already
// (`legs1`-`legs2`) or holds match `matchId`.
QString ImportNotLinkedReason(const QString& title, int index, int drawType, const QString& text1,
                              const QString& text2, int legs1, int legs2, int matchId);
// The same for an open box whose format the imported match's result
// cannot be a result of: `why` says so (KnockoutResultRefusal).
QString ImportNotLinkedBecause(const QString& title, int index, int drawType, const QString& text1,
                               const QString& text2, const QString& why);

// "Best of sets: %d\r\nBest of legs: %d".
QString GameFormatText(int bestOfSets, int bestOfLegs);

// The vertical scroll position that shows group `group` (1-based) of a draw
// with `groupPlaces` places per group: `topA` and `topB` are the tops of
// boxes groupPlaces/2 - 1 and groupPlaces/2, `top0` and `height0` those of box 0.
int GroupScrollTop(int group, int topA, int topB, int top0, int height0);
