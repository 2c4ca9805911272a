#pragma once
// A knock-out draw sheet without its window: it holds a bracket
// (DrawBracket.h) of the stored draw and lays its boxes out round by round
// from left to right, with the round and group captions, the title and the
// description, the connecting lines, the sheet's settings and its events.
// The rules of the draw stay the bracket's: the sheet shows what its owner
// stored. The window (tournament/knockout/ui/DrawSheet.h) paints this model;
// the reports read it through Bracket(), GetRoundLabel, GetTitle and
// GetDescription, so none of these needs a widget.
//
// Geometry is in sheet coordinates; Width() and Height() are the bracket's
// extent.

#include "tournament/knockout/DrawBracket.h"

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

// One connecting line: from the right of a box along its middle to the
// left edge of the next match, then up or down to that box's middle.
struct TDrawLine {
    QPoint From, Corner, To;
};

using TGetBoxClicked = std::function<void(TDrawLabel& sender, int index)>;
using TOnCaptionClick = std::function<void(TDrawCaption& sender)>;

class TDrawSheetModel : private TDrawBracketView {
public:
    TDrawSheetModel();
    virtual ~TDrawSheetModel();
    TDrawSheetModel(const TDrawSheetModel&) = delete;
    TDrawSheetModel& operator=(const TDrawSheetModel&) = delete;

    // The boxes with their entries, results and formats, as placed from the
    // stored draw.
    TDrawBracket& Bracket() { return m_bracket; }
    const TDrawBracket& Bracket() const { return m_bracket; }
    // Reads of the bracket that the layout, the paint and the prints make
    // box by box.
    TDrawLabel& GetMatchLabel(int index) { return m_bracket.GetMatchLabel(index); }
    const TDrawLabel& GetMatchLabel(int index) const { return m_bracket.GetMatchLabel(index); }
    int GetHighMatch() const { return m_bracket.GetHighMatch(); }
    int BoxCount() const { return m_bracket.BoxCount(); }
    TDrawType DrawType() const { return m_bracket.DrawType(); }
    int Groups() const { return m_bracket.Groups(); }
    int Places() const { return m_bracket.Places(); }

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
    int Sessions() const { return m_sessions; }
    void SetSessions(int sessions);  // re-creates the group captions
    // Whether placing a name fits the boxes' width to it (singles narrow,
    // pairs wide); a window redrawing a few boxes keeps its widths.
    bool FitsBoxWidths = true;
    int LastClicked = 0;

    // ---- operations ---------------------------------------------------------------
    // Back to a new sheet of 32 places without a tournament.
    void ResetSheet();
    // The caption of round k counted from the final (0 = final); throws
    // TDrawSheetIndexError outside the sheet's rounds.
    TDrawCaption& GetRoundLabel(int k);
    const TDrawCaption& GetRoundLabel(int k) const;
    int RoundCount() const { return static_cast<int>(m_roundCaptions.size()); }
    int GroupCaptionCount() const { return static_cast<int>(m_groupCaptions.size()); }
    const TDrawCaption& GetGroupLabel(int g) const;  // throws outside
    TDrawCaption& TitleLabel() { return m_title; }
    const TDrawCaption& TitleLabel() const { return m_title; }
    TDrawCaption& DescriptionLabel() { return m_description; }
    const TDrawCaption& DescriptionLabel() const { return m_description; }
    // Round captions again, with the current RoundFormats.
    void UpdateRoundCaptions();

    // ---- layout -------------------------------------------------------------------
    int Width() const { return m_width; }    // the bracket's extent
    int Height() const { return m_height; }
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

    // Marks the first-round boxes whose texts contain `text` (any case) and
    // answers the top (low 16 bits) and group (high 16 bits) of the box to
    // show; 0 without a hit. Earlier marks are cleared first.
    quint32 FindPlayer(const QString& text);

protected:
    // Hooks for the window: an area of the sheet to repaint (a null rect is
    // the whole sheet), the extent changed, TopLeft asks for the corner.
    virtual void SheetRepaint(const QRect& area) { (void)area; }
    virtual void SheetExtentChanged() {}
    virtual void SheetMoveToTopLeft() {}
    // Repaint of one part of a box.
    virtual void BoxRepaint(TDrawLabel& box, TDrawLabelPart part);

private:
    // What the bracket tells its view: new boxes are laid out with their
    // captions, a changed box is painted, the texts fit the boxes' width.
    void BoxesRecreated() override;
    void BoxChanged(TDrawLabel& box, TDrawLabelPart part) override { BoxRepaint(box, part); }
    void TextsWantWidth(bool pairsText) override;
    // The bracket's new boxes dressed, wired and laid out.
    void LayOutNewBoxes();
    void WireBox(TDrawLabel& box);
    void RecreateAll();   // boxes, round and group captions, repaint
    int CaptionHeight(const TDrawCaption& c) const { return c.Height; }
    int RoundCaptionHeight() const;
    // The first round's caption top: `top`, or higher where the group
    // captions over the first boxes would otherwise share its line.
    int FirstRoundCaptionTop(int top) const;
    void SetCaptionText(TDrawCaption& c, const QString& text);
    void CreateTitleLabel();
    // One walk over the boxes for CreateMatchBoxes and LayoutBracket.
    void WalkBoxes(bool create, bool moveTops, int base);

    TDrawBracket m_bracket;
    std::vector<TDrawCaption> m_roundCaptions;   // k = 0 is the final
    std::vector<TDrawCaption> m_groupCaptions;
    TDrawCaption m_title, m_description;
    QFont m_font;
    QColor m_color;
    QColor m_lineColor = QColor(Qt::black);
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
};
