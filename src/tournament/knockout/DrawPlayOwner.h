#pragma once
// The owner of a knock-out draw's writes while it is played: every change
// to the Draw rows of a tournament goes through here, each as one unit of
// the draw store, and the sheet model shows what was stored. A typed or
// clicked result with the later matches it voids, a played match assigned
// to a box, an entry placed, moved on or taken off, boards and times, a
// started match and a scorer's result. The model holds no store and writes
// nothing; the window calls the owner inside its command guard and shows
// what it hands back. A store error throws and leaves the rows as they were.

#include "tournament/knockout/DrawBracket.h"
#include "tournament/knockout/DrawSheet_StoreApi.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A change refused because the stored draw is no longer what the sheet
// shows on the way the change takes (another window, a scorer, the match
// log or an import changed it since the sheet was filled): nothing of it is
// stored, and the window shows the stored draw again.
class TDrawChangedError : public std::runtime_error {
public:
    TDrawChangedError();
};

class TDrawPlayOwner {
public:
    // `sheet` is what a window shows (or a bracket just filled from the store:
    // `sheetIsStored`, which then is the stored draw). With a tournament every
    // change is planned and made on the draw as stored: a bracket the owner
    // loads from the rows `store` reads (ReadStoredDraw). A window's sheet
    // takes no change itself: what the user saw is checked against what is
    // stored, and after the commit the change notice (this owner its origin)
    // names the boxes written, which every window, this owner's own too,
    // draws again from the store. Each change hands back the placements it
    // made (an entry placed, also a winner or an opponent of a bye moved on):
    // the owner stores them within the unit that made them.
    TDrawPlayOwner(TDrawBracket& sheet, std::shared_ptr<TDrawSheetStore> store, bool sheetIsStored = false);
    ~TDrawPlayOwner();
    TDrawPlayOwner(const TDrawPlayOwner&) = delete;
    TDrawPlayOwner& operator=(const TDrawPlayOwner&) = delete;

    TDrawBracket& Sheet() const { return m_sheet; }
    TDrawSheetStore& Store() const { return *m_store; }

    // Runs `work` on the sheet as one unit: the placements it makes and what
    // it stores are kept whole or not at all. Once it commits, whoever shows
    // the draw is told (TDrawChangeNotice, this owner its origin).
    void InOneUnit(const std::function<void()>& work);
    // `work` on the draw as stored, as one unit (the ranking points of a
    // standing result).
    void WithStoredDraw(const std::function<void(const TDrawBracket& stored)>& work);

    // A result planned on the stored draw, for the window to ask about and
    // then store: the box, its legs, its winner and the later matches it
    // clears, named as stored. Legs the stored box holds already plan no
    // clearing (they change nothing).
    struct TResultPlan {
        TResultChange Change;
        // The stored box as planned on: its entries' texts and legs.
        QString Text1, Text2;
        int Legs1 = 0, Legs2 = 0;
        int MatchId = 0;
        bool Decided = false;  // its legs give a winner
        std::shared_ptr<TDrawBracket> Basis;  // the stored draw it was planned on
    };
    // Each plan below first checks that the stored box `index` holds the
    // entries and legs the sheet shows (what the user answered for): else it
    // throws TDrawChangedError, and the window shows the stored draw again.
    // A typed result.
    TResultPlan PlanTypedResult(int index, int legs1, int legs2);
    // "Move player to next match" from a decided box for the side that did
    // not win it: a correction planned as a result (the box keeps no legs).
    // None when the stored box is undecided or `entryId` is its winner: the
    // plain move (MoveOn) stands then.
    std::optional<TResultPlan> PlanMoveOn(int index, int entryId);
    // The box's match started again: what its result (when it has one)
    // clears, as the result 0-0 would.
    TResultPlan PlanRestart(int index);

    // Every change of the draw's entries and results below is checked inside
    // its unit: where the stored box `index` or a later box on its way to the
    // final is not what it was planned on (the sheet for the plain changes,
    // the plan's stored draw for a plan), it throws TDrawChangedError and
    // nothing is stored.

    // A planned result: the later sides it voids are taken off, the box takes
    // both legs (stored by entry) and its winner moves on. Legs the box holds
    // already change nothing (the desk's own moves since stay). `alsoInUnit`
    // runs last in the same unit, on the stored draw (the ranking points).
    using TOnStored = std::function<void(const TDrawBracket& stored)>;
    void EnterResult(const TResultPlan& plan, const TOnStored& alsoInUnit = {});

    // What a played match dropped on a box does.
    enum TAssignAnswer { aaNotForThisBox, aaCancelled, aaIdsDiffer, aaAssigned };
    // Played match `matchId` (shown as `matchText`) for box `index`, read
    // and planned on the stored draw: only a box with both entries takes one
    // (else Kind aaNotForThisBox and nothing to ask). Its stored result must
    // be between the box's two entries (else Kind aaIdsDiffer); it is planned
    // as a typed result, and the question the window asks first names the
    // later matches a new winner clears. Throws TDrawChangedError when the
    // stored box is not what the sheet shows.
    struct TAssignPlan {
        TAssignAnswer Kind = aaNotForThisBox;
        int MatchId = 0;
        TMatchResult Result;
        TResultChange Change;
        QString Question;
        std::shared_ptr<TDrawBracket> Basis;  // the stored draw it was planned on
    };
    TAssignPlan PlanAssign(int index, int matchId, const QString& matchText);
    // The plan carried out with the window's answer to its question: not
    // confirmed, nothing changes (aaCancelled); ids that differ change
    // nothing either (the window says so: IdsDifferText); else its id and each entry's legs are stored with what the
    // change clears and its winner's move, as one unit, and shown.
    TAssignAnswer AssignPlayedMatch(const TAssignPlan& plan, bool confirmed);
    static QString IdsDifferText() { return QStringLiteral("Player ID's does not match !"); }

    // "Remove player from draw" planned on the stored draw: the entry on side
    // `side1` of box `index` leaves it and every later match he stands in on
    // his way (Change.Cleared); the box loses its result and its match link
    // from both rows, and so does each later match he leaves. The window asks
    // first (Ask) with the stored names (Question) when that takes a result,
    // a match or a later match; a bye leaves its side only and asks nothing.
    // Throws TDrawChangedError when the stored box is not what the sheet shows.
    struct TRemovePlan {
        bool Removes = false;  // false: the side is empty, nothing to do
        bool Ask = false;
        int Index = 0;
        bool Side1 = true;
        int EntryId = 0;
        int MatchId = 0;       // the box's match, which the removal unlinks
        QString Text1, Text2;  // the stored box's sides
        int Legs1 = 0, Legs2 = 0;
        TResultChange Change;
        QString Question;
        std::shared_ptr<TDrawBracket> Basis;  // the stored draw it was planned on
    };
    TRemovePlan PlanRemove(int index, bool side1);
    // The plan stored as one unit; nothing when the stored draw changed since.
    void Remove(const TRemovePlan& plan);
    // Planned and stored at once, for callers that have decided already.
    void RemoveEntry(int entryId, int index, bool sideIsPlayer1);
    // The match id the stored box `index` is linked to; 0 none.
    int StoredMatchOf(int index);
    // Every box of the stored draw linked to a match, as the questions name
    // them (the window asks which of them are being scored).
    std::vector<TClearedMatch> LinkedBoxes();
    // An entry moved on from box `index` to its next match as one unit: the
    // plain move of an undecided box (a walkover, a bye). The box lets go of
    // a match it is linked to: that match no longer decides it, and its result
    // is kept in the match log only. A decided box's move is a correction
    // (PlanMoveOn) entered as a result.
    void MoveOn(int index, int entryId);

    // Placements, each one unit with what it moves on (opposite a bye the
    // next round's row too), planned on the stored draw: stored whole or not
    // at all.
    // The entry into the first free first-round side of the stored draw;
    // nothing changes for an entry already in the draw or a full draw (the
    // window says so: AddRefusalText).
    TAddAnswer AddEntry(int entryId);
    // The entries added in turn, as AddEntry adds each, as one unit on one
    // look at the stored draw; `each` hears every entry's answer (after its
    // placements are stored) and says whether to go on.
    void AddEntries(const std::vector<int>& entryIds, const std::function<bool(int entryId, TAddAnswer)>& each);
    // Inside a unit, before many additions: the entries' records read in one
    // pass (singles), for the additions of the unit to take their names from.
    void ReadEntriesAhead(const std::vector<int>& ids);
    // An entry dropped on one side of box `index`, from the player pool
    // (`fromPool`) or from a round-robin group of kind `rrPlayerType`,
    // planned on the stored draw. A drop onto a side that holds another
    // entry is planned as a correction: the box loses its result and match,
    // and what the replaced entry reached from it is cleared (Change); the
    // window asks first (Ask) with the stored names (Question) when that
    // takes a result, a match or a later box. Throws TDrawRefusal when the
    // entry stands elsewhere in the draw, TDrawChangedError when the stored
    // box is not what the sheet shows.
    struct TDropPlan {
        bool Places = false;  // false: the drop puts nothing in
        bool Ask = false;
        bool FromPool = true;
        int Index = 0;
        bool Side1 = true;
        int EntryId = 0;      // as dropped
        int RrPlayerType = 0;
        int Placed = 0;       // the entry that goes in (a bye for another kind)
        int Replaced = 0;     // the entry it takes the place of; 0 none
        int MatchId = 0;      // the stored box's match, which a replacement unlinks
        TResultChange Change; // what a replacement clears
        QString Question;
        std::shared_ptr<TDrawBracket> Basis;  // the stored draw it was planned on
    };
    TDropPlan PlanDrop(bool fromPool, int index, bool side1, int entryId, int rrPlayerType = 0);
    // The plan stored as one unit, with what it moves on and clears.
    void Drop(const TDropPlan& plan);
    // Planned and stored at once, for callers that have decided already.
    void DropPoolEntry(int index, bool side1, int entryId);
    void DropRoundRobinEntry(int index, bool side1, int entryId, int rrPlayerType);
    // A random draw: every stored row of the draw deleted and the first
    // round placed anew from `entries` (two a box, upper first; opposite a
    // bye moved on) on a bracket read from the store, all as one unit.
    // `placedBox` runs after each box.
    void ReplaceFirstRound(const std::vector<int>& entries, const std::function<void(int box)>& placedBox = {});

    // Board and time into the rows of match `matchNum` (the finals sheet
    // passes the main draw's match).
    void SetBoardAndTime(int matchNum, const QString& board, const QString& time);
    // Boards or times of match numbers first .. last (1-based, cut to the
    // draw) as one unit, then shown.
    void SetBoardsOrTimes(int first, int last, const QString& text, bool times);
    // Board and time of one match as a plan of the boards-and-times window
    // gives them.
    struct TMatchBoardTime {
        int Index = 0;
        QString Board, Time;
    };
    // The whole plan as one unit (`stored` after each match, for a progress
    // bar), then shown. Matches outside the draw are skipped.
    void SetBoardsAndTimes(const std::vector<TMatchBoardTime>& plan, const std::function<void()>& stored = {});
    // A started match linked to box `matchNum`.
    void LinkStartedMatch(int matchNum, int matchId);
    // Every row of the tournament deleted and the sheet emptied.
    void ClearDraw();
    // The rows of a tournament being deleted, inside the delete's unit: the
    // tournament's own notice tells whoever shows it.
    void DeleteWithTournament();
    // The first placements of a new draw (its byes), stored with the new
    // tournament on the bracket as it stands; refused (TDrawRefusal) when
    // they break the draw's rules.
    void StoreFirstPlacements(const TPlacements& placements);
    // A draw read from another desk's file, as the rows of this owner's new
    // tournament: the bracket they make is held to the draw's rules before
    // anything is stored (TDrawRefusal names the match that breaks one), then
    // every row is stored, all as one unit.
    void StoreImportedDraw(const std::vector<TImportedDrawRow>& rows);

    // A deleted match's rows that no draw's owner reached (a row outside its
    // draw's boxes, a tournament gone) let go of it and of their legs, in
    // the delete's unit, once every draw that holds it has been planned.
    static void ReleaseUnreachedMatch(TDrawSheetStore& store, int matchId);

private:
    void StorePlacements(const TPlacements& placed);
    // The unit open now wrote the rows of box `index` (or of every box): the
    // notice after its commit names them.
    void Touch(int index) { m_touched.push_back(index); }
    void TouchAll() { m_touchedAll = true; }
    std::vector<int> TouchedBoxes() const;
    // The draw as stored now: read once for the outermost unit open (its
    // changes are made on it as they are stored), or outside one for a plan.
    // The sheet itself when it shows the stored draw, when it was filled from
    // the store, or when nothing can be read back.
    TDrawBracket& Stored();
    std::shared_ptr<TDrawBracket> ReadStored();
    // A placement planned on the stored draw: `change` runs on it and its
    // placements are stored. Run inside the unit.
    void Place(const std::function<TPlacements(TDrawBracket&)>& change);
    // `basis` becomes the stored draw of the unit open now; when the sheet
    // did not show it, the notice names no boxes (its window reads it all).
    void TakeStored(std::shared_ptr<TDrawBracket> basis);
    // Throws TDrawChangedError when the stored box `index` or a later box on
    // its way to the final is not what `planned` shows. Run inside the unit.
    void RefuseChangedDraw(const TDrawBracket& planned, int index) const;
    // Throws TDrawChangedError when box `index` of `stored` does not hold the
    // entries and legs the sheet shows.
    void RefuseUnseenBox(const TDrawBracket& stored, int index) const;
    TResultPlan PlanOn(std::shared_ptr<TDrawBracket> basis, int index, const TResultChange& change) const;

    TDrawBracket& m_sheet;
    std::shared_ptr<TDrawSheetStore> m_store;
    bool m_sheetIsStored = false;
    int m_unitDepth = 0;  // units of this owner open now
    // The stored draw of the unit open now.
    std::shared_ptr<TDrawBracket> m_stored;
    std::vector<int> m_touched;  // boxes the unit open now wrote
    bool m_touchedAll = false;
};
