/*
 * Carries the score of a match into the draw boxes linked to it, and takes it out again when the
 * match is unlinked. Boxes are found by the match id in their Draw rows; each draw is then loaded
 * from the database, the legs are matched to the box's sides by entry id, and TDrawPlayOwner
 * writes the change inside a transaction. An import first links an open box and then takes the
 * same path as any other result. The Plan functions only read, so that a question can be put
 * before anything changes. Listeners are told through a callback that waits for the commit.
 */
#include "tournament/knockout/store/DrawResult_DbStore.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/MatchResult_Rules.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "tournament/knockout/store/TournamentStats_DbStore.h"
#include "tournament/wdf/store/WdfPoints_DbStore.h"

#include <QStringList>

#include <algorithm>

namespace {

// The tournaments whose draws link a box to match `matchId`.
std::vector<int> TournamentsOfMatch(const QSqlDatabase& db, int matchId) {
    std::vector<int> ids;
    KsmQuery q(db);
    // Both rows of a box can carry the match id, so DISTINCT keeps a tournament from being handled
    // twice.
    q.run(QStringLiteral("SELECT DISTINCT TournamentId FROM Draw WHERE MatchId = ? ORDER BY TournamentId"), {matchId});
    while (q.next()) ids.push_back(q.value(0).toInt());
    return ids;
}

// The legs of box `box` from the entries' values: false when the box's
// entries are not the match's two.
bool LegsOfBox(const TDrawLabel& box, int entryA, int legsA, int entryB, int legsB, int& legs1, int& legs2) {
    // The match may list its entries in the other order than the box. With entry 12 on 3 legs and
    // entry 7 on 1, a box with 7 on its upper side gets 1 : 3. When the pair differs, legs1 and
    // legs2 are left untouched.
    if (box.PlayerId1 == entryA && box.PlayerId2 == entryB) {
        legs1 = legsA;
        legs2 = legsB;
        return true;
    }
    if (box.PlayerId1 == entryB && box.PlayerId2 == entryA) {
        legs1 = legsB;
        legs2 = legsA;
        return true;
    }
    return false;
}

// Each box of the loaded draw linked to `matchId`, in match order.
std::vector<int> BoxesOfMatch(const TDrawBracket& sheet, int matchId) {
    std::vector<int> boxes;
    // GetHighMatch is itself a valid index, hence <=. The indices are collected before the caller
    // changes the draw, so unlinking a box in the caller's loop does not disturb the list.
    for (int i = 0; i <= sheet.GetHighMatch(); ++i)
        if (sheet.GetMatchLabel(i).MatchId == matchId) boxes.push_back(i);
    return boxes;
}

// The change of box `index` when match `matchId` stands at these legs; none
// (Index -1) when it changes nothing there.
TResultChange PlanBox(const TDrawBracket& sheet, int index, int entryA, int legsA, int entryB, int legsB) {
    const TDrawLabel& box = sheet.GetMatchLabel(index);
    int legs1 = 0, legs2 = 0;
    if (box.HasBye() || !LegsOfBox(box, entryA, legsA, entryB, legsB, legs1, legs2)) return {};
    // A second notice of the same score (a resumed match ended again) leaves
    // whatever the desk has done since.
    if (box.Legs1() == legs1 && box.Legs2() == legs2) return {};
    return sheet.PlanResult(index, legs1, legs2);
}

// The plans of every draw holding the match, each from its stored draw.
template <class PlanOne>
std::vector<TDrawResultPlan> PlanEach(const QSqlDatabase& db, int matchId, PlanOne planOne) {
    std::vector<TDrawResultPlan> plans;
    // Id 0 stands for no match; searching for it would find boxes that were never linked.
    if (matchId <= 0) return plans;
    for (int tid : TournamentsOfMatch(db, matchId)) {
        TStoredDraw draw = LoadStoredDraw(db, tid);
        if (!draw.Sheet) continue;
        // Nothing is written between the plans, so each box is planned on the draw as stored, not
        // on the outcome of the plan before it.
        for (int index : BoxesOfMatch(*draw.Sheet, matchId)) {
            TResultChange change = planOne(*draw.Sheet, index);
            if (change.Index < 0) continue;
            plans.push_back({tid, draw.Title, static_cast<int>(draw.Sheet->DrawType()), std::move(change)});
        }
    }
    return plans;
}

} // namespace

TStoredDraw LoadStoredDraw(const QSqlDatabase& db, int tournamentId, int singlesName, int pairsName) {
    TStoredDraw draw;
    // Draw rows can outlive their tournament. A missing tournament, like a draw that cannot be
    // read back, leaves Sheet null, which callers must test before using it.
    if (tournamentId <= 0 || !ScalarSql(db, QStringLiteral("SELECT 1 FROM Tournament WHERE ID = ?"), {tournamentId})
                                  .isValid())
        return draw;
    draw.Store = std::make_shared<TDrawSheetDbStore>(db);
    const std::optional<TStoredDrawRows> rows = draw.Store->ReadStoredDraw(tournamentId);
    if (!rows) return draw;
    draw.Title = rows->Title;
    draw.Sheet = LoadBracket(*rows, draw.Store, singlesName, pairsName);
    return draw;
}

void AwardWdfPointsOfBox(const QSqlDatabase& db, const TDrawBracket& sheet, int index) {
    if (sheet.TournamentId <= 0 || index < 0 || index > sheet.GetHighMatch()) return;
    const TDrawLabel& b = sheet.GetMatchLabel(index);
    TKsmTournament t(db);
    t.Id = sheet.TournamentId;
    // The points follow the legs that stand in the given sheet at the time of the call, so it has
    // to be passed with the result already in it.
    t.AwardWdfPoints(DrawPlaces(sheet.DrawType()), sheet.Matchtype,
                     {b.Index, b.PlayerId1, b.PlayerId2, b.Legs1(), b.Legs2(), b.BestOfLegs, b.BestOfSets});
}

void TakeDrawResults(const QSqlDatabase& db, int matchId, int entryA, int legsA, int entryB, int legsB) {
    if (matchId <= 0) return;
    InTransaction(db, [&] {
        for (int tid : TournamentsOfMatch(db, matchId)) {
            TStoredDraw draw = LoadStoredDraw(db, tid);
            if (!draw.Sheet) continue;
            TDrawPlayOwner owner(*draw.Sheet, draw.Store, true);
            // Planned on the draw as the earlier boxes left it.
            for (int index : BoxesOfMatch(*draw.Sheet, matchId)) {
                // PlanBox only decides whether the box is to change; its plan is dropped and the
                // owner makes the one that is written. Passing this test also means the entries
                // match, which is why the return value of LegsOfBox below needs no check.
                if (PlanBox(*draw.Sheet, index, entryA, legsA, entryB, legsB).Index < 0) continue;
                int legs1 = 0, legs2 = 0;
                LegsOfBox(draw.Sheet->GetMatchLabel(index), entryA, legsA, entryB, legsB, legs1, legs2);
                owner.EnterResult(owner.PlanTypedResult(index, legs1, legs2),
                                  [&](const TDrawBracket& stored) { AwardWdfPointsOfBox(db, stored, index); });
            }
        }
    });
}

std::vector<TDrawResultPlan> PlanUnlinkMatch(const QSqlDatabase& db, int matchId) {
    return PlanEach(db, matchId, [](const TDrawBracket& sheet, int index) {
        // A bye's box has no result to take back; its link alone goes.
        if (sheet.GetMatchLabel(index).HasBye()) {
            TResultChange none;
            // The index must be set, because PlanEach drops a change whose index is negative.
            none.Index = index;
            return none;
        }
        // Taking a result back is planned as a score of 0 : 0, the same score UnlinkMatchFromDraws
        // enters.
        return sheet.PlanResult(index, 0, 0);
    });
}

QString UnlinkMatchQuestion(const std::vector<TDrawResultPlan>& plans) {
    QStringList parts;
    for (const TDrawResultPlan& p : plans)
        if (!p.Change.Cleared.empty()) parts << DeletedMatchClears(p.Title, p.Change.Cleared, p.DrawType);
    if (parts.isEmpty()) return {};
    return parts.join(QStringLiteral("\r\n"));
}

void UnlinkMatchFromDraws(const QSqlDatabase& db, int matchId) {
    if (matchId <= 0) return;
    InTransaction(db, [&] {
        // Read before the loop releases the boxes: afterwards the query would no longer find these
        // tournaments by the match id.
        const std::vector<int> tournaments = TournamentsOfMatch(db, matchId);
        if (!tournaments.empty()) NoticeDrawResult(db, matchId);
        for (int tid : tournaments) {
            TStoredDraw draw = LoadStoredDraw(db, tid);
            if (!draw.Sheet) continue;
            TDrawPlayOwner owner(*draw.Sheet, draw.Store, true);
            for (int index : BoxesOfMatch(*draw.Sheet, matchId)) {
                // The result goes back first, then the link is set to 0. A bye's box skips the
                // first step and loses its link alone.
                if (!draw.Sheet->GetMatchLabel(index).HasBye())
                    owner.EnterResult(owner.PlanTypedResult(index, 0, 0),
                                      [&](const TDrawBracket& stored) { AwardWdfPointsOfBox(db, stored, index); });
                owner.LinkStartedMatch(index, 0);
            }
        }
        TDrawSheetDbStore store(db);
        // Runs even when no tournament was found, and picks up rows the loop passed over, such as
        // those of a draw that could not be loaded.
        TDrawPlayOwner::ReleaseUnreachedMatch(store, matchId);
    });
}

bool LinkImportedMatch(const QSqlDatabase& db, int loggedMatchType, int leftId, int rightId, int matchId, int legsLeft, int legsRight,
                       QString* notLinked) {
    if (notLinked) notLinked->clear();
    if (matchId <= 0) return false;
    QString firstLeft;
    bool linked = false;
    InTransaction(db, [&] {
        for (const TDrawSheetDbStore::TOpenBox& at : TDrawSheetDbStore(db).FindBoxesOfPair(leftId, rightId)) {
            // The boxes were sought by the two ids alone, and a player and a pair can have the
            // same number, so the kind of match must agree as well.
            if (LoggedMatchKind(at.TournamentMatchType) != loggedMatchType) continue;
            // Planned on the draw as stored: only an open box takes the match.
            TStoredDraw draw = LoadStoredDraw(db, at.TournamentId);
            if (!draw.Sheet || at.MatchNum < 0 || at.MatchNum > draw.Sheet->GetHighMatch()) continue;
            const TDrawLabel& box = draw.Sheet->GetMatchLabel(at.MatchNum);
            if (box.HasBye()) continue;
            // A box that has a match or a winner is closed. The search goes on to the next one,
            // and only the first reason met is kept for the caller.
            if (box.MatchId > 0 || draw.Sheet->DecidedWinner(at.MatchNum) > 0) {
                if (firstLeft.isEmpty())
                    firstLeft = ImportNotLinkedReason(draw.Title, at.MatchNum, static_cast<int>(draw.Sheet->DrawType()),
                                                      box.Player1(), box.Player2(), box.Legs1(), box.Legs2(),
                                                      box.MatchId);
                continue;
            }
            // The match must be a result of the box's own format: a best of 3
            // won 1-2 is no result of a best of 5, and would stand in the box
            // as played with nobody moved on.
            if (const QString refusal = KnockoutResultRefusal(box.BestOfLegs, box.BestOfSets, legsLeft, legsRight);
                !refusal.isEmpty()) {
                if (firstLeft.isEmpty())
                    firstLeft = ImportNotLinkedBecause(draw.Title, at.MatchNum, static_cast<int>(draw.Sheet->DrawType()),
                                                       box.Player1(), box.Player2(), refusal);
                continue;
            }
            // The link must be stored before the result is taken, since TakeDrawResults finds its
            // boxes by the match id in the rows.
            TDrawPlayOwner(*draw.Sheet, draw.Store, true).LinkStartedMatch(at.MatchNum, matchId);
            TakeDrawResults(db, matchId, leftId, legsLeft, rightId, legsRight);
            NoticeDrawResult(db, matchId, legsLeft, legsRight);
            linked = true;
            // Leaves the lambda at the first box that takes the match, so one call links at most
            // one box.
            return;
        }
    });
    // A reason is passed on only when no box took the match. False with an empty text means that
    // no box got as far as a refusal, for example because none of this kind holds the pair.
    if (!linked && notLinked) *notLinked = firstLeft;
    return linked;
}

void NoticeDrawResult(const QSqlDatabase& db, int matchId, int left, int right) {
    // The values are captured by copy because the callback can run after this function has
    // returned. Waiting for the commit lets a listener that reloads the draw read the stored
    // result.
    KsmTransaction::afterCommit(db, [matchId, left, right] {
        TDrawChange change;
        change.Result = true;
        change.MatchId = matchId;
        change.Left = left;
        change.Right = right;
        TDrawChangeNotice::Tell(change);
    });
}
