/*
 * Shows a tournament draw in a scrolling view and turns mouse presses and drops on it into calls
 * to its owner. Boxes, captions and lines are laid out in sheet coordinates, while Qt delivers
 * events in viewport coordinates: handlers add ScrollOffset to a position, and repaint requests
 * subtract it. Painting is limited to the rounds and rows that touch the area to be redrawn. A
 * drop is decoded by ReadDrop, checked against the bracket and handed to a callback, and the
 * dialogs only return what was entered, so nothing is stored here.
 */
#include "tournament/knockout/ui/DrawSheet.h"

#include "platform/KsmDragPayload.h"
#include "platform/KsmPrompter.h"
#include "tournament/knockout/ui/DrawSheet_Dialogs.h"
#include "tournament/knockout/ui/DrawSheet_Lines.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QToolTip>

TDrawSheet::TDrawSheet(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, move events would come only while a button is held, and mouseMoveEvent
    // could not keep the cursor and the box hints up to date.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole exposed area itself, inside and outside the bracket, so Qt need
    // not clear it first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAcceptDrops(true);
    resize(800, 600);
    UpdateScrollBars();
}

TDrawSheet::~TDrawSheet() = default;

const TDrawLabelPainter& TDrawSheet::Painter() {
    // The painter is kept between calls and rebuilt when the sheet's font has changed. A returned
    // reference is good only until a call that finds another font.
    if (!m_painter || m_painterFont != Font()) {
        m_painterFont = Font();
        m_painter = std::make_unique<TDrawLabelPainter>(m_painterFont);
    }
    return *m_painter;
}

// The sheet point shown in the viewport's top left corner.
QPoint TDrawSheet::ScrollOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TDrawSheet::ScrollToSheetPoint(const QPoint& p) {
    // A scroll bar limits the value to its range, so after a change of extent UpdateScrollBars has
    // to run before this.
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

void TDrawSheet::UpdateScrollBars() {
    const QSize view = viewport()->size();
    // The range is the part of the sheet that does not fit: a width of 1000 in a view of 800
    // scrolls from 0 to 200. A sheet smaller than the view gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, Width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, Height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

QRect TDrawSheet::CaptionRect(const TDrawCaption& c) const {
    // The width is that of the text, not of the label, so presses and tooltips beside a short
    // title do not count as on it. An empty text still gets a width of 1.
    const QFontMetrics fm(c.Font);
    return QRect(c.Left, c.Top, std::max(1, fm.horizontalAdvance(c.Text)), c.Height);
}

// ---- painting -----------------------------------------------------------------

void TDrawSheet::PaintCaption(QPainter& p, const TDrawCaption& c, const QRect& area) {
    // A caption is never wider than its text or its own width; measuring
    // the text is left for captions near the area.
    if (c.Top > area.bottom() || c.Top + c.Height <= area.top() || c.Left > area.right()) return;
    // The text may be wider than the label's own width; the larger of the two keeps it from being
    // cut off.
    const QRect r(c.Left, c.Top, std::max(c.Width, CaptionRect(c).width()), c.Height);
    if (!r.intersects(area)) return;
    p.setFont(c.Font);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, c.Text);
}

void TDrawSheet::PaintLines(QPainter& p, const QRect& area) {
    // A connecting line needs two boxes and the one they lead to, so fewer than three boxes have
    // none.
    if (LayoutBusy() || Bracket().Loading || BoxCount() < 3) return;
    const QColor color = Linecolor();
    const int places = Places();
    // The last round is left out: each line runs from a box of round r towards round r + 1.
    for (int r = 1; r < RoundCount(); ++r) {
        const TDrawLabel& head = GetMatchLabel(RoundFirstIndex(places, r));
        const TDrawLabel& next = GetMatchLabel(RoundFirstIndex(places, r + 1));
        // The lines of a round lie between the right edge of its boxes and the left edge of the
        // next round's, so the round is skipped when that gap misses the area.
        if (head.Left + head.Width + 1 > area.right() || next.Left < area.left()) continue;
        const auto [first, last] = LinesInRows(r, area.top(), area.bottom());
        for (int i = first; i <= last; ++i) {
            TDrawLine line;
            if (!LineOf(i, line)) continue;
            // Each line is an elbow: level from the box to the corner, then upright to the height
            // of its target.
            ksm::HLine(p, line.From.x(), line.Corner.x(), line.From.y(), color);
            ksm::VLine(p, line.Corner.x(), line.Corner.y(), line.To.y(), color);
        }
    }
}

void TDrawSheet::PaintSheet(QPainter& p, const QRect& area) {
    // Reset before the early return, so a call during a layout change leaves the count at 0 and
    // not at that of the paint before.
    m_lastPaintedBoxes = 0;
    if (LayoutBusy()) return;
    p.fillRect(area.intersected(QRect(0, 0, Width(), Height())), Color());
    PaintCaption(p, TitleLabel(), area);
    PaintCaption(p, DescriptionLabel(), area);
    // Round and group captions are numbered from 0, the rounds of boxes below from 1.
    for (int k = 0; k < RoundCount(); ++k) PaintCaption(p, GetRoundLabel(k), area);
    for (int g = 0; g < GroupCaptionCount(); ++g) PaintCaption(p, GetGroupLabel(g), area);

    const TDrawLabelPainter& painter = Painter();
    const int places = Places();
    for (int r = 1; r <= RoundCount(); ++r) {
        const TDrawLabel& head = GetMatchLabel(RoundFirstIndex(places, r));
        // The first box of a round stands for the column of all its boxes. With Left 100 and Width
        // 50 it covers columns 100 to 149, so an area starting at 150 no longer touches it, hence
        // the <=.
        if (head.Left > area.right() || head.Left + head.Width <= area.left()) continue;
        const auto [first, last] = BoxesInRows(r, area.top(), area.bottom());
        for (int i = first; i <= last; ++i) {
            painter.Paint(p, GetMatchLabel(i));
            ++m_lastPaintedBoxes;
        }
    }
    PaintLines(p, area);
}

void TDrawSheet::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const QPoint offset = ScrollOffset();
    // From here on the painter takes sheet coordinates, and the exposed area is moved to match.
    // With an offset of (100, 50) the viewport point (10, 10) shows the sheet point (110, 60).
    p.translate(-offset);
    const QRect area = e->rect().translated(offset);
    // Beyond the bracket's extent the viewport shows the sheet's colour.
    for (const QRect& r : QRegion(area).subtracted(QRect(0, 0, Width(), Height()))) p.fillRect(r, Color());
    PaintSheet(p, area);
}

void TDrawSheet::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The new view size changes how far the sheet can scroll.
    UpdateScrollBars();
}

// The whole viewport is redrawn instead of shifting its pixels; paintEvent reads the new offset
// from the scroll bars.
void TDrawSheet::scrollContentsBy(int, int) { viewport()->update(); }

// ---- repaint hooks ----------------------------------------------------------------

void TDrawSheet::SheetRepaint(const QRect& area) {
    // A null rectangle asks for the whole view; any other is in sheet coordinates and is moved
    // into the viewport's.
    if (area.isNull()) viewport()->update();
    else viewport()->update(area.translated(-ScrollOffset()));
}

void TDrawSheet::SheetExtentChanged() {
    UpdateScrollBars();
    viewport()->update();
}

// Moves the widget within its parent and leaves the scroll position alone.
void TDrawSheet::SheetMoveToTopLeft() { move(0, 0); }

void TDrawSheet::BoxRepaint(TDrawLabel& box, TDrawLabelPart part) {
    if (part == dlWhole) {
        SheetRepaint(box.Rect());
        return;
    }
    // A change of one score redraws just its cell: dlScore1 is cell 0, any other part cell 1.
    SheetRepaint(Painter().ScoreCellRect(box, part == dlScore1 ? 0 : 1));
}

// ---- mouse ---------------------------------------------------------------------

void TDrawSheet::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const QPoint at = e->position().toPoint() + ScrollOffset();
    // The captions are tested before the boxes, so a press where both lie goes to the caption. A
    // callback that is not set is skipped, but the press is still used up.
    if (CaptionRect(TitleLabel()).contains(at)) {
        if (OnTournamentTitleClick) OnTournamentTitleClick(TitleLabel());
    } else if (CaptionRect(DescriptionLabel()).contains(at)) {
        if (OnDescriptionClick) OnDescriptionClick(DescriptionLabel());
    } else if (TDrawLabel* box = BoxAt(at)) {
        // The box takes the press itself: no standard press or click follows.
        box->LeftPress(at.x() - box->Left, at.y() - box->Top);
    }
    // Accepted even when nothing was hit, so a left press does not travel on to the parent widget.
    e->accept();
}

void TDrawSheet::mouseReleaseEvent(QMouseEvent* e) {
    // The press was the box's whole click: the release ends nothing.
    if (e->button() == Qt::LeftButton) e->accept();
    else QAbstractScrollArea::mouseReleaseEvent(e);
}

void TDrawSheet::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint() + ScrollOffset();
    // Starts from the arrow on each move, so the hand disappears as soon as the mouse leaves a
    // part that asks for it.
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (TDrawLabel* box = BoxAt(at)) {
        // The hint depends on the column within the box. It is kept on the box because the tooltip
        // event, which comes later, reads it from there.
        const TDrawLabelHint hint = box->HintAt(at.x() - box->Left, Painter().WWidth());
        box->Hint = hint.Hint;
        if (hint.HandCursor) cursor = Qt::PointingHandCursor;
    }
    viewport()->setCursor(cursor);
    QAbstractScrollArea::mouseMoveEvent(e);
}

bool TDrawSheet::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QPoint at = help->pos() + ScrollOffset();
        QString hint;
        if (CaptionRect(TitleLabel()).contains(at) && TitleLabel().ShowHint) hint = TitleLabel().Hint;
        else if (CaptionRect(DescriptionLabel()).contains(at) && DescriptionLabel().ShowHint)
            hint = DescriptionLabel().Hint;
        else if (const TDrawLabel* box = BoxAt(at); box && box->ShowHint)
            hint = box->Hint;
        // Over a spot without a hint, a tooltip still showing from the last one is taken away.
        if (hint.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), hint, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

// ---- drag and drop -----------------------------------------------------------------

std::optional<TDrawSheet::TDropData> TDrawSheet::ReadDrop(const QMimeData* data) {
    static constexpr std::pair<ksm::DragKind, TDrawBracket::TDropSource> kinds[] = {
        {ksm::DragKind::PoolEntry, TDrawBracket::dsPoolList},
        {ksm::DragKind::PlayedMatch, TDrawBracket::dsPlayedMatches},
        {ksm::DragKind::RoundRobinEntry, TDrawBracket::dsRoundRobinGrid},
    };
    // The kinds are tried in the table's order and the first payload that can be read decides the
    // source. A drag of another kind gives nullopt, which the handlers ignore.
    for (const auto& [kind, source] : kinds)
        if (const auto payload = ksm::ReadDragPayload(data, kind))
            return TDropData{source, payload->Id, payload->Extra, payload->Text};
    return std::nullopt;
}

void TDrawSheet::dragEnterEvent(QDragEnterEvent* e) {
    // Entering the sheet needs only a known payload and a tournament; whether a certain box takes
    // it is decided on each move.
    if (ReadDrop(e->mimeData()) && Bracket().TournamentId != 0) e->acceptProposedAction();
    else e->ignore();
}

void TDrawSheet::dragMoveEvent(QDragMoveEvent* e) {
    const auto drop = ReadDrop(e->mimeData());
    const TDrawLabel* box = BoxAt(e->position().toPoint() + ScrollOffset());
    if (drop && box && Bracket().CanDropOn(drop->Source, box->Index)) e->acceptProposedAction();
    else e->ignore();
}

void TDrawSheet::dropEvent(QDropEvent* e) {
    const auto drop = ReadDrop(e->mimeData());
    const QPoint at = e->position().toPoint() + ScrollOffset();
    TDrawLabel* box = BoxAt(at);
    // The box is tested again at the point of release. A refused drop is ignored and calls
    // nothing.
    if (!drop || !box || !Bracket().AcceptDrops || !Bracket().CanDropOn(drop->Source, box->Index)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The upper half is side 1, its middle row included: in a box 40 high the offsets 0 to 20 give
    // side 1, and 21 onwards side 2.
    const bool side1 = at.y() - box->Top <= box->Height / 2;
    const int index = box->Index;
    // The sheet's owner places a dropped entry, and stores it as one unit.
    switch (drop->Source) {
    case TDrawBracket::dsPoolList:
        // The first argument tells the two sources of entries apart: true for the pool list, false
        // for the round robin grid, which also passes on its extra value.
        if (OnDroppedEntry) OnDroppedEntry(true, index, side1, drop->Id, 0);
        break;
    case TDrawBracket::dsPlayedMatches:
        // A match goes to the box as a whole, so the half it was dropped on is not passed on.
        if (OnDroppedMatch) OnDroppedMatch(index, drop->Id, drop->Text);
        break;
    case TDrawBracket::dsRoundRobinGrid:
        if (OnDroppedEntry) OnDroppedEntry(false, index, side1, drop->Id, drop->Extra);
        break;
    }
}

// ---- dialogs of a match box -------------------------------------------------------

int TDrawSheet::MatchMenu(int matchtype, const QString& matchText, const QString& entryText) {
    // No tournament and a dismissed dialog give the same answer, so the caller has one cancel case
    // to handle.
    if (Bracket().TournamentId == 0) return TfrmMatchMenu::CancelAnswer;
    TfrmMatchMenu dialog(matchtype, matchText, entryText, this);
    if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return TfrmMatchMenu::CancelAnswer;
    return dialog.Answer();
}

bool TDrawSheet::AskBoardAndTime(int index, QString& board, QString& time) {
    // GetHighMatch is itself a valid index, hence > and not >=. On every false return board and
    // time keep the caller's values.
    if (Bracket().TournamentId == 0 || index < 0 || index > GetHighMatch()) return false;
    const TDrawLabel& box = GetMatchLabel(index);
    // A box with a bye has no match to play, so it gets neither a board and time nor, in
    // AskResult, a result.
    if (box.HasBye()) return false;
    TfrmBoardTime dialog(box.Board(), box.Time(), this);
    if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return false;
    board = dialog.Board();
    time = dialog.Time();
    return true;
}

bool TDrawSheet::AskResult(int index, int focusSide, int& legs1, int& legs2) {
    if (Bracket().TournamentId == 0 || index < 0 || index > GetHighMatch()) return false;
    const TDrawLabel& box = GetMatchLabel(index);
    if (box.HasBye()) return false;
    // A best of sets of 0 tells the dialog that this match is not played in sets, whatever number
    // the box holds.
    TfrmEditResult dialog(box.Player1(), box.Player2(), box.Legs1(), box.Legs2(), focusSide, box.BestOfLegs, Bracket().PlaysSets(index) ? box.BestOfSets : 0,
                          this);
    if (ksm::prompter().runDialog(dialog) != QDialog::Accepted) return false;
    // The legs are written only after the dialog was accepted; on false the caller's values stand.
    legs1 = dialog.Legs1();
    legs2 = dialog.Legs2();
    return true;
}
