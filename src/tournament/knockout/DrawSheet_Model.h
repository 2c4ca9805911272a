#pragma once
// A knock-out draw sheet without its window: the boxes of every match laid
// out round by round from left to right, the round and group captions, the
// title and the description, the connecting lines, the sheet's settings and
// its events. The window (tournament/knockout/ui/DrawSheet.h) paints this model; the
// reports read it through GetMatchLabel, GetRoundLabel, GetTitle and
// GetDescription, so none of these needs a widget.
//
// Geometry is in sheet coordinates; Width() and Height() are the bracket's
// extent.

#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/DrawSheet_StoreApi.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// A caption of the sheet: the title, the description, a round or a group.
struct TDrawCaption {
    QString Name;
    QString Text;
    QFont Font;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Transparent = true;
    QString Hint;
    bool ShowHint = false;
    QRect Rect() const { return {Left, Top, Width, Height}; }
};

// A box or caption index outside the sheet.
class TDrawSheetIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// One connecting line: from the right of a box along its middle to the
// left edge of the next match, then up or down to that box's middle.
struct TDrawLine {
    QPoint From, Corner, To;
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
// sheet's owner stores them.
struct TPlacement {
    int Index = 0;
    int EntryId = 0;
    bool Side1 = true;
    bool operator==(const TPlacement&) const = default;
};
using TPlacements = std::vector<TPlacement>;

using TGetBoxClicked = std::function<void(TDrawLabel& sender, int index)>;
using TOnCaptionClick = std::function<void(TDrawCaption& sender)>;

class TDrawSheetModel {
public:
    TDrawSheetModel();
    virtual ~TDrawSheetModel();
    TDrawSheetModel(const TDrawSheetModel&) = delete;
    TDrawSheetModel& operator=(const TDrawSheetModel&) = delete;

    // ---- published properties -------------------------------------------------
    QString Title() const { return GetTitle(); }
    void SetTitle(const QString& text);
    QString GetTitle() const { return m_title.Text; }
    QString Description() const { return GetDescription(); }
    void SetDescription(const QString& text);
    QString GetDescription() const { return m_description.Text; }
    QFont TopFont() const { return m_title.Font; }
    void SetTopFont(const QFont& f);
    QFont DescFont() const { return m_description.Font; }
    void SetDescFont(const QFont& f);
    // Font of the boxes and the round captions.
    QFont Font() const { return m_font; }
    void SetFont(const QFont& f);

    TDrawType DrawType() const { return m_drawType; }
    // Always re-creates the boxes (entries lost) and sets the size's groups.
    void SetDrawType(TDrawType t);
    int Groups() const { return m_groups; }
    void SetGroups(int groups);           // re-creates the boxes
    int LabelHeight() const { return m_labelHeight; }
    void SetLabelHeight(int h);           // even; boxes keep entries and tops
    int LabelWidth() const { return m_labelWidth; }
    void SetLabelWidth(int w);            // even; boxes keep entries
    int Space() const { return m_space; }
    void SetSpace(int s);                 // even; re-creates the boxes
    int WidthSpace() const { return m_widthSpace; }
    void SetWidthSpace(int s);            // re-creates the boxes
    int Topstart() const { return m_topstart; }
    void SetTopstart(int y);              // re-creates the boxes
    bool TopLeft() const { return m_topLeft; }
    void SetTopLeft(bool on);
    QColor Linecolor() const { return m_lineColor; }
    void SetLinecolor(const QColor& c);
    QColor Backcolor() const;             // the first box's score-cell colour
    void SetBackcolor(const QColor& c);
    QColor Color() const { return m_color; }  // the sheet's background
    void SetColor(const QColor& c);
    int Singlesname = snFirstlastShort;  // a TSinglesnameshow value
    int Pairsname = pnLastLastShort;     // a TPairsnameshow value (also triples)
    int TournamentId = 0;
    int Matchtype = 0;    // 0 singles, 1 to 3 pairs kinds, 4 teams of four, 5 triples
    int Playertype = 0;
    int Startfrom = 501;

    // ---- events -------------------------------------------------------------------
    TGetBoxClicked OnClick;
    TOnCaptionClick OnTournamentTitleClick;
    TOnCaptionClick OnDescriptionClick;
    // A played match of the match list dropped on box `index`.
    std::function<void(int index, int matchId, const QString& matchText)> OnDroppedMatch;
    // An entry of the player pool (`extra` unused) or of a round-robin group
    // (`extra`: the group's player kind) dropped on one side of box `index`:
    // the sheet's owner places it (DropPoolEntry, DropRoundRobinEntry) as
    // one unit.
    std::function<void(bool fromPool, int index, bool side1, int entryId, int extra)> OnDroppedEntry;
    TClickPlayerEvent OnClickedPlayer;
    TClickResultEvent OnClickedResult;
    TDrawLabelEvent OnClickBoard;

    // ---- public members -----------------------------------------------------------
    TRoundFormats RoundFormats;
    bool AcceptDrops = true;
    bool Loading = false;  // the owner fills the sheet from stored rows
    int Sessions() const { return m_sessions; }
    void SetSessions(int sessions);  // re-creates the group captions
    int LastClicked = 0;

    // ---- operations ---------------------------------------------------------------
    // Back to a new sheet of 32 places without a tournament.
    void ResetSheet();
    // Empties every box without re-creating it.
    void ClearMatches();

    // The box of match index 0 .. GetHighMatch(); throws TDrawSheetIndexError
    // outside, and nothing changes.
    TDrawLabel& GetMatchLabel(int index);
    const TDrawLabel& GetMatchLabel(int index) const;
    // The caption of round k counted from the final (0 = final); throws
    // TDrawSheetIndexError outside the sheet's rounds.
    TDrawCaption& GetRoundLabel(int k);
    const TDrawCaption& GetRoundLabel(int k) const;
    int GetHighMatch() const { return static_cast<int>(m_boxes.size()) - 1; }
    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    int RoundCount() const { return static_cast<int>(m_roundCaptions.size()); }
    int GroupCaptionCount() const { return static_cast<int>(m_groupCaptions.size()); }
    const TDrawCaption& GetGroupLabel(int g) const;  // throws outside
    TDrawCaption& TitleLabel() { return m_title; }
    const TDrawCaption& TitleLabel() const { return m_title; }
    TDrawCaption& DescriptionLabel() { return m_description; }
    const TDrawCaption& DescriptionLabel() const { return m_description; }
    // MatchId of box `index`, nothing else (no repaint); throws outside.
    void SetMatchId(int index, int matchId);
    // Round captions again, with the current RoundFormats.
    void UpdateRoundCaptions();

    // ---- layout -------------------------------------------------------------------
    int Width() const { return m_width; }    // the bracket's extent
    int Height() const { return m_height; }
    int Places() const { return DrawPlaces(m_drawType); }
    // True while the boxes are being created: no lines are drawn.
    bool LayoutBusy() const { return m_layoutBusy; }
    void CreateMatchBoxes();
    void LayoutBracket(bool moveTops);
    void CreateRoundCaptions();
    void PlaceRoundCaptions();
    void CreateGroupCaptions();
    void CreateDescriptionLabel();
    // The line from box `index` to its next match; none for the final.
    bool LineOf(int index, TDrawLine& line) const;

    // Boxes of round r (1-based) whose rectangles meet the rows top .. bottom:
    // [first, last] indices, found by binary search on the tops; empty
    // (first > last) when none.
    std::pair<int, int> BoxesInRows(int round, int top, int bottom) const;
    // Boxes of round r whose lines to the next round meet the rows top ..
    // bottom, likewise.
    std::pair<int, int> LinesInRows(int round, int top, int bottom) const;
    // The box under a sheet point, or nullptr.
    TDrawLabel* BoxAt(const QPoint& p);

    // ---- entries, results and drops (DrawSheet_Entries.cpp) ---------------------
    // Where entry texts and played results are read; none: texts that need a
    // read stay empty. The sheet writes nothing: its owner (TDrawPlayOwner)
    // stores each change it makes.
    std::shared_ptr<TDrawEntryReader> Reader;

    // The reads of the sheet's reader; without one a cleared record and false
    // (a result of zeros).
    bool LoadPlayerRec(int id, TPlayerRec& rec);
    bool LoadFourPersTeam(int id, TFourPersTeamData& team);
    TMatchResult ReadMatchResult(int matchId);
    // The text of an entry by Matchtype ("bye" for the bye).
    QString EntryText(int entryId);
    // Puts an entry on one side of box `index` (side1 true = Player1) with its
    // round's format; with advance the bye rules move it or its opponent on
    // and the placements are handed back (the moves on first, then this
    // one). Nothing for an index outside the sheet.
    TPlacements PlacePlayer(int entryId, int index, bool side1, int legs, int matchId, bool advance);
    // The same for a singles draw with a record the caller has read.
    TPlacements PlacePlayerRec(const TPlayerRec& rec, int entryId, int index, bool side1, int legs, int matchId,
                               bool advance);
    // Into the first free first-round side (upper before lower, box by box),
    // its placements into `placed` when given. True when it was not added
    // (already in the draw, or the sheet is full).
    bool AddPlayer(int entryId, TPlacements* placed = nullptr);
    // The byes of a new draw on the upper sides, in the order of ByeOrder.
    TPlacements PlaceByes(int count, int groups, int mode);
    // Puts entryId into the next match of box `index`, unless it is there.
    TPlacements MoveToNextMatch(int index, int entryId, bool advance);
    // Moves the winner of a box on (also the box's legs-changed handler).
    virtual void CheckWinner(TDrawLabel& box);
    // Takes an entry off box `index` and every later box (a bye: only that side).
    void RemovePlayer(int entryId, int index, bool sideIsPlayer1);
    // Both legs of box `index` as a typed result (ApplyEditedResult); only
    // with a tournament, no bye in the box and not while loading.
    TPlacements SetResult(int legs1, int legs2, int index);
    // The first box playing match `matchId` gets both legs.
    void SetResultByMatchId(int matchId, int legs1, int legs2);
    // The values of the result dialog shown as PlanResult says.
    TPlacements ApplyEditedResult(int index, int legs1, int legs2);
    // What a result typed for box `index` does (DrawSheet_Results.cpp). When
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
    // Shows a planned result: the cleared sides empty and their matches
    // without result, the box's legs, and the winner moved on (with the bye
    // rules, as any move); hands back the placements of that move.
    TPlacements ApplyResult(const TResultChange& change);
    // Board and time of box `index` shown.
    void ShowBoardAndTime(int index, const QString& board, const QString& time);
    // A played match assigned to the box of `change` (planned by
    // PlanResult): its id shown, then the change as ApplyResult shows it.
    TPlacements ShowPlayedMatch(int matchId, const TResultChange& change);
    // Box `index` painted again (a refused assignment); nothing outside.
    void RepaintBox(int index);
    bool PlaysSets(int index) const;
    TRoundFormatRow GetRoundFormat(int index) const;

    // True (with the error shown) when entryId stands in any box other than
    // on side `side1` of box `index`; index -1 excepts no box. Byes never.
    bool PlayerInDraw(int entryId, int index, bool side1) const;
    // The first first-round box with an empty side, or (false, places / 2).
    std::pair<bool, int> HasEmptySlot() const;
    bool FinalIsSet() const;
    // Marks the first-round boxes whose texts contain `text` (any case) and
    // answers the top (low 16 bits) and group (high 16 bits) of the box to
    // show; 0 without a hit. Earlier marks are cleared first.
    quint32 FindPlayer(const QString& text);

    // Every box takes its own round's format; empty boxes too.
    void ApplyRoundFormats();
    // Finals sheet (32 places): the five rows' formats onto boxes 0 to 30.
    void ApplyFinalsFormats();

    // ---- drops ---------------------------------------------------------------
    enum TDropSource { dsPoolList, dsPlayedMatches, dsRoundRobinGrid };
    // Whether a drag from `source` may end on box `index`.
    bool CanDropOn(TDropSource source, int index) const;
    // An entry of the player pool dropped on one side of a box (id outside
    // 1 .. 999998 goes in as the bye).
    TPlacements DropPoolEntry(int index, bool side1, int entryId);
    // A played match dropped on a box goes to OnDroppedMatch (its owner
    // assigns it).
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
    // True when entryId stands in any box other than on side `side1` of box
    // `index` (no box shown).
    bool EntryStandsElsewhere(int entryId, int index, bool side1) const;

    // Error and confirmation boxes of the sheet.
    static void DrawSheetError(const QString& message);
    // The confirmation box: true for the Yes button.
    static bool Confirm(const QString& caption, const QString& yesText, const QString& message,
                        const QString& noText);

protected:
    // Hooks for the window: an area of the sheet to repaint (a null rect is
    // the whole sheet), the extent changed, TopLeft asks for the corner.
    virtual void SheetRepaint(const QRect& area) { (void)area; }
    virtual void SheetExtentChanged() {}
    virtual void SheetMoveToTopLeft() {}
    // Repaint of one part of a box.
    virtual void BoxRepaint(TDrawLabel& box, TDrawLabelPart part);
    bool Destroying() const { return m_destroying; }

private:
    void WireBox(TDrawLabel& box);
    void RecreateAll();   // boxes, round and group captions, repaint
    int CaptionHeight(const TDrawCaption& c) const { return c.Height; }
    int RoundCaptionHeight() const;
    // The first round's caption top: `top`, or higher where the group
    // captions over the first boxes would otherwise share its line.
    int FirstRoundCaptionTop(int top) const;
    void SetCaptionText(TDrawCaption& c, const QString& text);
    void CreateTitleLabel();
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
    void NotePlacement(int index, int entryId, bool side1) { m_placed.push_back({index, entryId, side1}); }
    // One walk over the boxes for CreateMatchBoxes and LayoutBracket.
    void WalkBoxes(bool create, bool moveTops, int base);

    std::vector<std::unique_ptr<TDrawLabel>> m_boxes;
    std::vector<TDrawCaption> m_roundCaptions;   // k = 0 is the final
    std::vector<TDrawCaption> m_groupCaptions;
    TDrawCaption m_title, m_description;
    QFont m_font;
    QColor m_color;
    QColor m_lineColor = QColor(Qt::black);
    TDrawType m_drawType = dr32;
    int m_groups = 1;
    int m_labelHeight = 30;
    int m_labelWidth = 190;
    int m_space = 20;
    int m_widthSpace = 20;
    int m_topstart = 70;
    bool m_topLeft = false;
    int m_sessions = 1;
    int m_width = 800;
    int m_height = 600;
    bool m_layoutBusy = false;
    bool m_destroying = false;
    TPlacements m_placed;  // of the changes running, outermost first
    int m_collecting = 0;
};
