#pragma once
// What a played match's storage does to the knock-out draws that hold it,
// with or without a tournament window open: a leg end, a match deleted from
// the log and a match imported from another database each load the draw
// from the store, plan the result by the draw's own rule (PlanResult, as a
// typed result is planned) and store it through the draw's owner
// (TDrawPlayOwner), inside the unit of the change that caused it. A winner
// moves on, a changed winner clears what the old one reached, the WDF
// ranking points are awarded as a typed result awards them. A window that
// shows the draw only shows what was stored: it is told after the commit
// (TDrawChangeNotice) and reads the rows again.

#include "tournament/knockout/DrawBracket.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A draw's bracket filled from the stored rows of one tournament: its size,
// groups, kinds, round formats and every side with its legs, match, board
// and time. Entry texts are read through the store with the name formats
// given (the tournament window's defaults otherwise).
struct TStoredDraw {
    std::shared_ptr<TDrawSheetDbStore> Store;
    std::unique_ptr<TDrawBracket> Sheet;
    QString Title;
};
// Null Sheet when the tournament does not exist.
TStoredDraw LoadStoredDraw(const QSqlDatabase& db, int tournamentId, int singlesName = snFirstlastShort,
                           int pairsName = pnLastLastShort);

// The ranking points of main-draw box `index` into the WDF table linked to
// the sheet's tournament (none linked: nothing). Run inside the result's unit.
void AwardWdfPointsOfBox(const QSqlDatabase& db, const TDrawBracket& sheet, int index);

// What a played match's result does to one draw that holds it.
struct TDrawResultPlan {
    int TournamentId = 0;
    QString Title;            // the tournament's name
    int DrawType = 0;
    TResultChange Change;     // the box, its legs, the winner, what it clears
};

// Match `matchId` taking `legsA` for entry `entryA` and `legsB` for entry
// `entryB` in every draw box linked to it, planned and stored through each
// draw's owner, with the ranking points, in one unit that joins the
// caller's (the leg end's). A box whose entries are not those two, or whose
// legs already are these (a second notice of the same score), changes
// nothing. Throws DbError; then nothing of it is stored.
void TakeDrawResults(const QSqlDatabase& db, int matchId, int entryA, int legsA, int entryB, int legsB);

// A deleted match: what each box linked to it does when it loses its result
// (planned as the result 0-0: what its winner reached is cleared). Reads only.
std::vector<TDrawResultPlan> PlanUnlinkMatch(const QSqlDatabase& db, int matchId);
// The question before a match is deleted: the draws whose matches the
// delete clears, by round, number and sides. Empty when it clears none.
QString UnlinkMatchQuestion(const std::vector<TDrawResultPlan>& plans);
// The boxes linked to match `matchId` lose its result and the link, and
// what their winners reached is cleared, in one unit with the caller's.
void UnlinkMatchFromDraws(const QSqlDatabase& db, int matchId);

// The result of match `matchId` (the left and right values) told to whoever
// shows a draw or a round robin (TDrawChangeNotice), once the outermost
// transaction on `db` has committed (at once outside one); never after a
// rollback. A subscriber that fails says so in a box, and the others are
// still told.
void NoticeDrawResult(const QSqlDatabase& db, int matchId, int left = 0, int right = 0);

// A match copied in from another database: the first box in which both
// entries stand that is still open (no match linked, no result deciding it;
// lowest match number, then tournament) takes its id, and its result is
// planned and stored as a scorer's result. A box decided by a typed result
// or linked to another match is left as it is, and so is one whose format
// the result cannot be a result of (KnockoutResultRefusal). False when no box took it;
// then `notLinked` (when given) says why, naming the first draw whose box of
// the two was left, or stays empty when no draw has them in one box.
// Only a draw of the match's kind (`loggedMatchType` as Matchlog stores it:
// singles 0, pairs 1) is looked at: a pair's id is no player's, though the
// numbers may be the same.
bool LinkImportedMatch(const QSqlDatabase& db, int loggedMatchType, int leftId, int rightId, int matchId, int legsLeft, int legsRight,
                       QString* notLinked = nullptr);
