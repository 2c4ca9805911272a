#pragma once
// The full statistics rebuild: every derived figure of the database
// recomputed from the stored legs: the running visit classes of SavedLegs,
// the DartsOut rows of singles, pairs and team legs, and the SingleStats rows.
//
// The whole run is one unit of work on the shared connection; each match
// runs in a savepoint of its own, so a match that fails is left with every
// row it had while the run goes on. Only players still in the register are
// credited, and a checkout keeps the time it was stored with.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// Told (position, count) before each match: position 0 first (again
// between the steps that read a whole table before the first match, the
// count 0 while it is not known yet), then the match's number from 1, and
// (count, count) between the steps that store the run at its end.
using TRebuildProgress = std::function<void(int Position, int Count)>;
// Called on the caller's thread about every tenth of a second while the run
// cannot tell its progress: inside the statements that read a whole table
// before the first match, and while the run is stored at its end on a
// thread of its own. It may repaint the bar, but must not use the database
// nor run the event loop (whatever the loop delivers may read the database
// meanwhile).
using TRebuildRepaint = std::function<void()>;

// A match the rebuild left as it was: its id, how the match log shows it
// (its number in the list of all matches and its title) and the
// database's words for why.
struct TRebuildFailure {
    int MatchId = 0;
    QString Reason;
    int LogNumber = 0;
    QString Title;
    bool operator==(const TRebuildFailure&) const = default;
};

// Deletes the SingleStats rows with negative darts or points, then, match
// by match in id order, recounts the visit classes of its legs and runs its
// worker (cricket and unknown kinds are skipped: their singles, pairs and
// team checkouts go, as do those of matches no longer logged, whose legs
// are recounted). A match whose recount or worker fails is left with all
// its rows, its legs' too, and returned with its reason, in id order; the run
// goes on and shows nothing: the command tells the user once, after the
// run. Any other error rolls the whole run back and is thrown (DbError):
// the database is as before.
QList<TRebuildFailure> RebuildAllStats(const TRebuildProgress& Progress = {}, const TRebuildRepaint& Repaint = {});

// What the user reads of the matches a run left out: "Stats rebuilt, except
// the matches No 3, No 7 of the match log, left as they were !" ("the match
// No 3 ..., left as it was !" for one) and, below it, one line per match
// with its number, its title and the reason.
QString RebuildFailureText(const QList<TRebuildFailure>& Failed);

// ---- the workers of one match ----------------------------------------------------
// Each recounts the visit classes of the match's legs, then replaces the
// match's singles, pairs and team DartsOut rows (a leg's
// checkout keeps the time it was stored with; one the match lacked takes
// TheDate) and the SingleStats rows of its players. A player no longer in
// the register gets neither; a pair's checkouts carry the pair and stay.
// A row that already holds what it would be written with is left untouched.
// All of it or nothing; database errors reach the caller.

// One player a side: figures summed over the side's legs.
void RebuildSinglesMatchStats(int MatchId, const QDateTime& TheDate);
// County, super league and celtic cup: a side fields several players one
// after the other; each player's row sums the legs he threw, all his runs.
void RebuildCountyMatchStats(int MatchId, const QDateTime& TheDate);
// Pairs: figures from the legs (visits alternate within the pair); each
// player is credited with every leg his pair won.
void RebuildPairsMatchStats(int MatchId, const QDateTime& TheDate);
// Team of four: figures from the players' SingleStats rows, best checkouts
// and checkout rows from the legs.
void RebuildTeamMatchStats(int MatchId, const QDateTime& TheDate);
// Six nations: figures from the legs by the nations play order.
void RebuildNationsMatchStats(int MatchId, const QDateTime& TheDate);

// The id of the player of team entry TeamEntryId who played leg LegNum for
// side Side (0 left, 1 right): by the team play order, or the recorded
// deciding-leg player for a leg above 16. 0 when there is none.
int TeamLegPlayerId(int LegNum, int TeamEntryId, int MatchId, int Side);
