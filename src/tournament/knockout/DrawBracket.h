#pragma once
// A knock-out draw as its rules see it: the boxes of every match with their
// entries, legs, formats, boards, times and match links, and what placing an
// entry, a result, a move on, a removal or a drop does to them. No layout,
// captions or fonts: the draw's owner (TDrawPlayOwner) plans every change on
// a bracket read from the store, and the laid-out sheet a window draws
// (TDrawSheetModel) holds a bracket of the stored rows and lays out its boxes.

#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/DrawSheet_StoreApi.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A box or caption index outside the sheet.
class TDrawSheetIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A change the draw's rules refuse (an entry that stands elsewhere in the
// draw, a place nobody sent the entry to): nothing is stored, and the
// window's command guard shows the words.
class TDrawRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A later match that a result's new winner empties: the side that the way
// from the corrected match reaches loses its entry, and the match loses its
// result (legs and match id of both sides).
struct TClearedMatch {
    int Index = 0;        // match index
    bool Side1 = true;    // the side that loses its entry (true: the upper)
    int EntryId = 0;      // the entry taken off
    int NewEntryId = 0;   // the new winner who takes that side instead; 0 none
    QString Text1, Text2; // both sides as the box showed them
    int Legs1 = 0, Legs2 = 0;
    int MatchId = 0;      // the match the box was linked to (it may be scored now)
    QString NewText;      // the text of NewEntryId, when there is one
    // The text of the entry that leaves the match.
    QString LeaverText() const { return Side1 ? Text1 : Text2; }
};

// What a result typed for one box does to the draw.
struct TResultChange {
    int Index = -1;  // the box; -1 outside the sheet
    int Legs1 = 0, Legs2 = 0;
    int Winner = 0;  // the entry the result moves on; 0 none
    // Later matches emptied, from the next match towards the final; none
    // when the result keeps the winner (or the next match was still empty).
    std::vector<TClearedMatch> Cleared;
};

// A side an entry was placed on by a change that moves entries on (an
// advancing placement, a winner or the opponent of a bye moved on): each
// such change hands its placements back, in the order made, and the
// bracket's owner stores them.
struct TPlacement {
    int Index = 0;
    int EntryId = 0;
    bool Side1 = true;
    bool operator==(const TPlacement&) const = default;
};
using TPlacements = std::vector<TPlacement>;

// What adding an entry to the first free first-round side came to.
enum class TAddAnswer { Added, InDraw, Full };
// The words of a refused addition; empty for an added one.
QString AddRefusalText(TAddAnswer answer);

// Whoever shows a bracket's boxes (the laid-out sheet): told when the boxes
// are made anew, when a change touched one, and when the entry texts placed
// want wider or narrower boxes. A bracket without a view tells nobody.
class TDrawBracketView {
public:
    virtual void BoxesRecreated() = 0;
    virtual void BoxChanged(TDrawLabel& box, TDrawLabelPart part) = 0;
    virtual void TextsWantWidth(bool pairsText) = 0;

protected:
    ~TDrawBracketView() = default;
};

class TDrawBracket {
public:
    TDrawBracket();
    ~TDrawBracket();
    TDrawBracket(const TDrawBracket&) = delete;
    TDrawBracket& operator=(const TDrawBracket&) = delete;

    TDrawType DrawType() const { return m_drawType; }
    // Always re-creates the boxes (entries lost) and sets the size's groups.
    void SetDrawType(TDrawType t);
    int Groups() const { return m_groups; }
    void SetGroups(int groups);  // re-creates the boxes
    int Places() const { return DrawPlaces(m_drawType); }

    int Singlesname = snFirstlastShort;  // a TSinglesnameshow value
    int Pairsname = pnLastLastShort;     // a TPairsnameshow value (also triples)
    int TournamentId = 0;
    int Matchtype = 0;    // 0 singles, 1 to 3 pairs kinds, 4 teams of four, 5 triples
    int Playertype = 0;
    int Startfrom = 501;
    TRoundFormats RoundFormats;
    bool AcceptDrops = true;
    bool Loading = false;  // the owner fills the bracket from stored rows

    // The box of match index 0 .. GetHighMatch(); throws TDrawSheetIndexError
    // outside, and nothing changes.
    TDrawLabel& GetMatchLabel(int index);
    const TDrawLabel& GetMatchLabel(int index) const;
    int GetHighMatch() const { return static_cast<int>(m_boxes.size()) - 1; }
    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    // MatchId of box `index`, nothing else (no repaint); throws outside.
    void SetMatchId(int index, int matchId);
    // Empties every box without re-creating it.
    void ClearMatches();
    // The boxes of the draw type made anew (entries lost), told to the view.
    void RecreateBoxes();
    // The view told of every change to the boxes; nullptr for none. The view
    // outlives its bracket or takes itself off first.
    void SetView(TDrawBracketView* view) { m_view = view; }

    // ---- entries and results (DrawBracket_Entries.cpp) ---------------------------
    // Where entry texts and played results are read; none: texts that need a
    // read stay empty. The bracket writes nothing: its owner stores each
    // change it makes.
    std::shared_ptr<TDrawEntryReader> Reader;

    // The reads of the reader; without one a cleared record and false (a
    // result of zeros).
    bool LoadPlayerRec(int id, TPlayerRec& rec);
    bool LoadFourPersTeam(int id, TFourPersTeamData& team);
    TMatchResult ReadMatchResult(int matchId);
    // The text of an entry by Matchtype ("bye" for the bye).
    QString EntryText(int entryId);
    // Puts an entry on one side of box `index` (side1 true = Player1) with its
    // round's format; with advance the bye rules move it or its opponent on
    // and the placements are handed back (the moves on first, then this
    // one). Nothing for an index outside the bracket.
    TPlacements PlacePlayer(int entryId, int index, bool side1, int legs, int matchId, bool advance);
    // The same for a singles draw with a record the caller has read.
    TPlacements PlacePlayerRec(const TPlayerRec& rec, int entryId, int index, bool side1, int legs, int matchId,
                               bool advance);
    // Into the first free first-round side (upper before lower, box by box),
    // its placements into `placed` when given. Nothing changes for an entry
    // already in the draw or a full draw.
    TAddAnswer AddPlayer(int entryId, TPlacements* placed = nullptr);
    // The entries added in turn as AddPlayer adds each, on one look at the
    // draw: a long list costs one pass over the boxes, not one per entry.
    // `each` gets every entry's answer with its placements and says whether
    // to go on; it must not change the bracket.
    using TAddEach = std::function<bool(int entryId, TAddAnswer answer, const TPlacements& placed)>;
    void AddPlayers(const std::vector<int>& entryIds, const TAddEach& each);
    // The byes of a new draw on the upper sides, in the order of ByeOrder.
    TPlacements PlaceByes(int count, int groups, int mode);
    // Puts entryId into the next match of box `index`, unless it is there.
    TPlacements MoveToNextMatch(int index, int entryId, bool advance);
    // Moves the winner of a box on (also the box's legs-changed handler).
    void CheckWinner(TDrawLabel& box);
    // Takes an entry off box `index` and every later box (a bye: only that side).
    void RemovePlayer(int entryId, int index, bool sideIsPlayer1);
    // What taking the entry on side `side1` of box `index` off the draw does:
    // the box loses its result and its match (Index, no legs, no winner),
    // and each later match the entry stands in on its way loses him, its
    // result and its match (Cleared, from the next match on). A bye leaves
    // its side only. Index -1 for an empty side or a box outside the sheet.
    TResultChange PlanRemoval(int index, bool side1) const;
    // Carries out a planned removal of `entryId` from side `side1`.
    void ApplyRemoval(const TResultChange& change, int entryId, bool side1);
    // Both legs of box `index` as a typed result (ApplyEditedResult); only
    // with a tournament, no bye in the box and not while loading.
    TPlacements SetResult(int legs1, int legs2, int index);
    // The first box playing match `matchId` gets both legs.
    void SetResultByMatchId(int matchId, int legs1, int legs2);
    // The values of the result dialog shown as PlanResult says.
    TPlacements ApplyEditedResult(int index, int legs1, int legs2);
    // What a result typed for box `index` does (DrawBracket_Results.cpp). When
    // it gives the next match's side another entry than the one standing
    // there, that entry goes, and so does everything reached from the voided
    // match on the way to the final: each later side it fed and each result
    // on that way. A result that keeps the winner changes only its own box.
    TResultChange PlanResult(int index, int legs1, int legs2) const;
    // The winner the legs of box `index` give (no bye in the box); 0 while
    // the match is undecided.
    int DecidedWinner(int index) const;
    // What moving `entryId` on from box `index` does when the box's match is
    // decided for the other side: a correction of that result, planned as
    // PlanResult plans one (the box keeps no legs, the winner's way is
    // cleared and the moved entry takes its first side). None when the box
    // is undecided (a walkover, a bye) or the entry is its winner: the plain
    // move stands then.
    std::optional<TResultChange> PlanMove(int index, int entryId) const;
    // Carries out a planned result: the cleared sides empty and their
    // matches without result, the box's legs, and the winner moved on (with
    // the bye rules, as any move); hands back the placements of that move.
    TPlacements ApplyResult(const TResultChange& change);
    // Board and time of box `index`.
    void ShowBoardAndTime(int index, const QString& board, const QString& time);
    // A played match assigned to the box of `change` (planned by
    // PlanResult): its id, then the change as ApplyResult makes it.
    TPlacements ShowPlayedMatch(int matchId, const TResultChange& change);
    // Box `index` painted again (a refused assignment); nothing outside.
    void RepaintBox(int index);
    bool PlaysSets(int index) const;
    TRoundFormatRow GetRoundFormat(int index) const;

    // True when entryId stands in any box other than on side `side1` of box
    // `index`; index -1 excepts no box. Byes never.
    bool EntryStandsElsewhere(int entryId, int index, bool side1) const;
    // The first first-round box with an empty side, or (false, places / 2).
    std::pair<bool, int> HasEmptySlot() const;
    bool FinalIsSet() const;

    // Every box takes its own round's format; empty boxes too.
    void ApplyRoundFormats();
    // Finals sheet (32 places): the five rows' formats onto boxes 0 to 30.
    void ApplyFinalsFormats();

    // ---- drops ---------------------------------------------------------------
    enum TDropSource { dsPoolList, dsPlayedMatches, dsRoundRobinGrid };
    // Whether a drag from `source` may end on box `index`.
    bool CanDropOn(TDropSource source, int index) const;
    // An entry of the player pool dropped on one side of a box (id outside
    // 1 .. 999998 goes in as the bye); nothing for an entry that stands
    // elsewhere in the draw (the owner refuses that drop first).
    TPlacements DropPoolEntry(int index, bool side1, int entryId);
    // An entry of a round-robin group of kind `rrPlayerType`.
    TPlacements DropRoundRobinEntry(int index, bool side1, int entryId, int rrPlayerType);
    // The entry a drop puts in: the pool's id (any id outside 1 .. 999998
    // as the bye), a round-robin entry of another kind as the bye; 0 when
    // the drop places nothing (a round-robin entry on a triples draw).
    int DroppedEntry(bool fromPool, int entryId, int rrPlayerType) const;
    // What putting `entryId` on side `side1` of box `index` does when that
    // side holds another entry: the box's result goes (no legs, no match),
    // and whatever the replaced entry reached from it is cleared as a
    // corrected result clears it (opposite a bye the new entry takes that
    // way at once). None when the side is empty or holds `entryId`.
    std::optional<TResultChange> PlanReplace(int index, bool side1, int entryId) const;

private:
    // The boxes of the draw type, numbered and wired to the rules (a legs
    // change moves its winner on).
    void CreateBoxes();
    void BoxRepaint(TDrawLabel& box, TDrawLabelPart part) {
        if (m_view) m_view->BoxChanged(box, part);
    }
    void FitBoxWidth(bool pairsText) {
        if (m_view) m_view->TextsWantWidth(pairsText);
    }

    std::vector<std::unique_ptr<TDrawLabel>> m_boxes;
    TDrawType m_drawType = dr32;
    int m_groups = 1;
    bool m_destroying = false;
    TDrawBracketView* m_view = nullptr;

    // A result of box `index` that moves `winner` on (0: nobody), and the
    // later sides and results it voids.
    TResultChange PlanWinner(int index, int legs1, int legs2, int winner) const;
    // Runs `work` and hands back the placements it made; nested changes
    // (a move on inside a placement) add theirs to the outer one's.
    TPlacements Collect(const std::function<void()>& work);
    // The later sides a change clears emptied, and their matches without
    // result.
    void ClearLaterMatches(const TResultChange& change);
    // An entry dropped on one side of box `index`: a replaced entry's result
    // and way go first (PlanReplace); false when it stands elsewhere.
    bool DropEntry(int index, bool side1, int id, const QString& text);
    // Puts the entry on the empty side of first-round box `index` with the
    // bye rules; hands back the placements made.
    TPlacements PlaceOnFreeSide(int index, int side, int entryId);
    void NotePlacement(int index, int entryId, bool side1) { m_placed.push_back({index, entryId, side1}); }

    TPlacements m_placed;  // of the changes running, outermost first
    int m_collecting = 0;
};

// Stored rows placed on a bracket as they stand (no winner moved, nothing
// stored), each match's board and time from its first row; `placed` runs
// after each row (a progress bar). The one fill of a bracket from its rows,
// for the tournament window as for the draw's owner.
void PlaceStoredRows(TDrawBracket& bracket, const std::vector<TDrawRow>& rows, bool singles,
                     const std::function<void(int done)>& placed = {});

// The first rule of a knock-out draw that the bracket breaks, in words that
// name the match and the entry: every entrant of a later match stands in the
// match that feeds his place and did not lose it, and nobody stands twice in
// one round. Empty when the draw keeps them all.
QString DrawRuleFault(const TDrawBracket& bracket);

// A bracket filled from a stored draw as its store read it, entry texts by
// the name formats given; `reader` reads the texts.
std::unique_ptr<TDrawBracket> LoadBracket(const TStoredDrawRows& draw, std::shared_ptr<TDrawEntryReader> reader,
                                          int singlesName, int pairsName);
