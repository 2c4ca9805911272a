// The round-robin group tables and schedules on either face.

#include "reports/reports_RRPages.h"

#include "platform/KsmRound.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"

#include <QColor>
#include <QVector>
#include <algorithm>
#include <functional>

namespace {

// Draws round-robin cross tables and schedules through the engine interface that printer and
// preview share. Column widths are worked out first, then one set of rectangles, a row of cells,
// is filled from the grid and moved down the page. Moving it past the content bottom breaks the
// page, so the rectangles and the engine's page number, title and content area change together
// while drawing. The entry methods of the two faces prepare the page and draw the first header;
// the drawing functions add the later headers and each footer, the last one included.
const QColor kSilver(192, 192, 192);

// The width of the sheet the rows may take: the printer's offsets or the
// preview's margins left out on both sides, where the rows are centred.
int UsableWidth(KsmReportEngine& E) {
    // Positions count from the printable edge, not the paper's. With a sheet of 1000 dots, offsets
    // of 20 and rows 600 wide, the usable width is 960 and the rows start at 180, which is 200 on
    // the paper and leaves 200 on the right.
    int margins = 2 * E.OffsetX();
    if (const auto* preview = dynamic_cast<const TKsmCanvas*>(&E))
        margins = preview->MarginLeft() + preview->MarginRight();
    return E.SheetWidth() - margins;
}

// The row of rectangles a page is laid out in, moved down row by row.
class TRowRects {
public:
    // The engine's content top and offsets must be set before this runs: the columns' left and
    // right edges are worked out here once. Widths adding up to more than the usable width give a
    // negative start.
    TRowRects(KsmReportEngine& E, const QList<int>& Widths, int RowHeight) : E(E), m_height(RowHeight) {
        int total = 0;
        for (int w : Widths) total += w;
        // Centred on the sheet: the printer's offsets or the preview's margins on both sides.
        int x = (UsableWidth(E) - total) / 2;
        for (int w : Widths) {
            m_start << KsmRect(x, E.FContentTop, x + w, E.FContentTop + RowHeight);
            x += w;
        }
        // The drawing code changes edges in r; m_start keeps the laid-out ones for Reset.
        r = m_start;
    }

    KsmRect& operator[](int i) { return r[i]; }
    int size() const { return int(r.size()); }
    int Height() const { return m_height; }

    // Every rectangle down by Step, keeping the row height; a new page when
    // rectangle 0 then reaches the content bottom.
    void Advance(int Step) {
        // The move comes before the check, so the rectangles then stand where the next row goes.
        // Rectangle 0 can speak for the whole row because all of them share top and bottom.
        Move(Step);
        if (r[0].Bottom >= E.FContentBottom) PageBreak();
    }
    // Down by Step, no page check.
    void Move(int Step) {
        for (KsmRect& k : r) {
            k.Top += Step;
            k.Bottom = k.Top + m_height;
        }
    }
    // After row Row of a grid: 1.3 rows below the header, one row otherwise.
    void AdvanceAfter(int Row) { Advance(Row == 0 ? ksm::RoundToInt(1.3 * m_height) : m_height); }
    // The footer is drawn while FPageNo and the canvas still belong to the finished page; the
    // header comes after both have moved on. Only tops and bottoms are reset, so a column widened
    // or narrowed by the caller stays so on the new page.
    void PageBreak() {
        E.DrawPageFooter();
        ++E.FPageNo;
        ToTop();
        E.NewPage();
        E.DrawPageHeader();
    }
    void ToTop() {
        for (KsmRect& k : r) {
            k.Top = E.FContentTop;
            k.Bottom = k.Top + m_height;
        }
    }
    // The rectangles keep their old height until the next move or return to the top.
    void SetHeight(int h) { m_height = h; }
    // Back to the laid-out widths at the top of the content.
    void Reset(int RowHeight) {
        m_height = RowHeight;
        r = m_start;
        ToTop();
    }

private:
    KsmReportEngine& E;
    int m_height;
    QVector<KsmRect> m_start;
    QVector<KsmRect> r;
};

// The name column: its laid-out width, or wider where a name needs it and
// the sheet has room beside the other columns (`others`). A name wider than
// that is fitted to its cell when drawn.
int NameColumnWidth(KsmReportEngine& E, const QStringList& names, int laidOut, int others) {
    // Measured in the 10 pt regular font the names are drawn in; that font stays set on return.
    E.SetCanvasFont(10, fsRegular);
    int need = 0;
    for (const QString& n : names) need = std::max(need, E.TextWidth(E.CellText(n)));
    need += E.MmX(1);
    const int room = UsableWidth(E) - others;
    // The laid-out width is the floor, even where the room is less. With 55 laid out and a need of
    // 70, a room of 60 gives 60 and a room of 40 gives 55.
    return std::max(laidOut, std::min(need, room));
}

// One set of widths serves all groups: the first grid, which must exist, decides the number and
// kind of columns, while the names of all grids decide the name column. With 4 players, columns 1
// to 4 are cross columns and those from 5 on are totals.
QList<int> TableWidths(KsmReportEngine& E, const QList<const TRoundRobinRules*>& Grids, const TRRTableWidths& W) {
    const TRoundRobinRules& G = *Grids.first();
    QList<int> widths;
    int others = 0;
    for (int c = 0; c < G.ColCount(); ++c) {
        const double mm = c == 0 ? W.Name : (c <= G.Players() ? W.Cross : W.Totals);
        widths << E.MmX(mm);
        if (c > 0) others += widths.last();
    }
    QStringList names;
    for (const TRoundRobinRules* g : Grids)
        for (int r = 1; r < g->RowCount(); ++r) names << g->GetPlayerName(r);
    widths[0] = NameColumnWidth(E, names, widths[0], others);
    return widths;
}

// The rectangle a number or heading is drawn in: a right-aligned one keeps
// a millimetre clear of the next column, so two headings ("DRW", "LOST")
// never run together.
KsmRect TextRect(KsmReportEngine& E, KsmRect r, int align) {
    if (align == kAlignRight) r.Right -= E.MmX(1);
    return r;
}

void DrawTableRows(KsmReportEngine& E, const TRoundRobinRules& G, TRowRects& rects, const QString& Corner) {
    // A grid with more columns than the first one loses the surplus, since there are no rectangles
    // for them.
    const int cols = qMin(G.ColCount(), rects.size());
    const auto alignOf = [&G](int c) { return c == 0 ? kAlignLeft : (c <= G.Players() ? kAlignCenter : kAlignRight); };
    // The headings after the first share one size: the smallest any of them
    // needs to fit its column ("LOST" no smaller than "PTS").
    double headSize = 9;
    for (int c = 1; c < cols; ++c) {
        // Each heading is measured from 9 pt again, in the same narrowed rectangle it is drawn in.
        // If one needs 7.5 pt and the others fit at 9, all are drawn at 7.5. A font sized in
        // pixels has no point size to compare and is passed over.
        E.SetCanvasFont(9, fsBold);
        KsmFont f;
        E.CutCellText(TextRect(E, rects[c], alignOf(c)).Width(), G.Cells(c, 0), true, &f);
        if (f.PixelHeight == 0) headSize = std::min(headSize, f.PointSize);
    }
    for (int r = 0; r < G.RowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const int align = alignOf(c);
            if (r == 0) {
                E.SetCanvasFont(c == 0 ? 10 : headSize, fsBold);
                E.FillRect(rects[c], kSilver);
                E.DrawCutCellText(TextRect(E, rects[c], align), c == 0 && !Corner.isEmpty() ? Corner : G.Cells(c, r),
                                     align, true);
                continue;
            }
            E.SetCanvasFont(10, fsRegular);
            // Row r and column r are the same player, so the cell is filled and gets no text.
            if (c == r && c >= 1 && c <= G.Players()) {
                E.FillRect(rects[c], kSilver);
                continue;
            }
            // A row without a name gets no text but still takes its height and its silver diagonal
            // cell, so the rows below keep their places.
            if (G.GetPlayerName(r).isEmpty()) continue;
            E.DrawCutCellText(TextRect(E, rects[c], align), G.Cells(c, r), align, false);
        }
        rects.AdvanceAfter(r);
    }
}

} // namespace

TRRTableWidths RRTableWidths(bool AllGroups, bool Wide) {
    if (AllGroups && Wide) return {46, 5, 8};
    return {55, 5, 9};
}

void DrawRRTablePages(KsmReportEngine& E, const QList<const TRoundRobinRules*>& Grids, const TRRTableWidths& Widths,
                      bool AllGroups) {
    // Without grids nothing is drawn here, not even the footer.
    if (Grids.isEmpty()) return;
    const int rowHeight = E.MmY(4);
    TRowRects rects(E, TableWidths(E, Grids, Widths), rowHeight);
    E.SetCanvasFont(11, fsRegular);
    for (int k = 0; k < Grids.size(); ++k) {
        const TRoundRobinRules& G = *Grids.at(k);
        DrawTableRows(E, G, rects, AllGroups ? QStringLiteral("GROUP %1").arg(k + 1) : QString());
        if (!AllGroups) break;
        // One blank row between groups, moved without a page check because the test below decides
        // about the break.
        rects.Move(rowHeight);
        if (k + 1 < Grids.size()) {
            // Estimates where the next group would end, allowing 1.3 dots more than the height for
            // each row. With 5 rows of 16 dots and a bottom at 500 that is 586.5, so a content
            // bottom of 586 starts a new page. A group too long for one page is still broken
            // between rows by Advance.
            const double needed = Grids.at(k + 1)->RowCount() * (rowHeight + 1.3) + rects[0].Bottom;
            if (!(E.FContentBottom > needed)) rects.PageBreak();
        }
    }
    E.DrawPageFooter();
}

void DrawRRSchedulePages(KsmReportEngine& E, const QList<const TRoundRobinMultiRules*>& Grids) {
    if (Grids.isEmpty()) return;
    const TRoundRobinMultiRules& first = *Grids.first();
    // Rectangle 0 holds the row number and rectangle 1 the name, so grid column c is drawn in
    // rectangle c + 1. A grid of 7 columns gives 8 rectangles.
    QList<int> widths{E.MmX(8), E.MmX(64)};
    for (int c = 1; c < first.ColCount(); ++c) widths << E.MmX(8);
    {
        QStringList names;
        for (const TRoundRobinMultiRules* g : Grids) names << g->PlayerNames();
        int others = 0;
        for (int i = 0; i < widths.size(); ++i)
            if (i != 1) others += widths[i];
        widths[1] = NameColumnWidth(E, names, widths[1], others);
    }
    const int rowHeight = E.MmY(4);
    TRowRects rects(E, widths, rowHeight);
    for (int k = 0; k < Grids.size(); ++k) {
        const TRoundRobinMultiRules& G = *Grids.at(k);
        const QStringList names = G.PlayerNames();
        const int cols = qMin(G.ColCount(), rects.size() - 1);
        // Standings.
        for (int r = 0; r < G.RowCount(); ++r) {
            for (int c = 0; c < cols; ++c) {
                if (r == 0) {
                    E.SetCanvasFont(c == 0 ? 10 : 9, fsBold);
                    if (c == 0) E.FillRect(rects[0], kSilver);
                    E.FillRect(rects[c + 1], kSilver);
                    const int align = c == 0 ? kAlignLeft : kAlignRight;
                    E.DrawCutCellText(TextRect(E, rects[c + 1], align), G.Cells(c, r), align, true);
                    continue;
                }
                if (c == 0) {
                    // Done once, at the first player: the narrower number column then holds for
                    // the remaining standings and the order of play, until Reset restores it for
                    // the next group.
                    if (r == 1) rects[0].Right -= E.MmX(2);
                    E.SetCanvasFont(8, fsRegular);
                    E.DrawCellText(rects[0], QString::number(r), kAlignRight, false);
                    E.SetCanvasFont(10, fsRegular);
                    // A row beyond the list of names gets an empty name instead of reading out of
                    // range.
                    E.DrawCutCellText(rects[1], names.value(r - 1), kAlignLeft, false);
                    continue;
                }
                E.SetCanvasFont(10, fsRegular);
                E.DrawCutCellText(TextRect(E, rects[c + 1], kAlignRight), G.Cells(c, r), kAlignRight, false);
            }
            rects.AdvanceAfter(r);
        }
        // The order of play.
        if (const TRoundRobinOOPRules* oop = G.OrderOfPlayRules(); oop && rects.size() >= 8) {
            // The condition asks for 8 rectangles because the match lines use numbers 4, 6 and 7
            // for the result and the round.
            E.SetCanvasFont(9, fsRegular);
            // Set before the advance, which applies the new height and leaves a 3 mm gap below the
            // standings.
            rects.SetHeight(E.MmY(3));
            // The match line runs 12 mm into the columns beside the names.
            rects[1].Right += E.MmX(12);
            rects.Advance(E.MmY(3));
            for (int m = 1; m < oop->RowCount(); ++m) {
                QString a, b;
                const TMatches* match = oop->GetMatch(m, a, b);
                // A row without a match takes no line, but the numbers follow the rows: if row 3
                // has none, 4 comes after 2.
                if (!match) continue;
                E.FillRect(rects[0], kSilver);
                E.SetCanvasFont(8, fsRegular);
                E.DrawCellText(rects[0], QString::number(m), kAlignRight, false);
                E.DrawCutCellText(rects[1], a + QStringLiteral(" v ") + b, kAlignLeft, false);
                // At 0-0 the result stays blank; one leg for either side is enough to show it.
                if (match->FResult.FLegsFor + match->FResult.FLegsAgainst > 0)
                    E.DrawCellText(rects[4],
                                   QStringLiteral("%1-%2").arg(match->FResult.FLegsFor).arg(match->FResult.FLegsAgainst),
                                   kAlignCenter, false);
                E.DrawCellText(rects[6], QStringLiteral("Round"), kAlignCenter, false);
                E.DrawCellText(rects[7], QString::number(match->FRound), kAlignCenter, false);
                E.SetCanvasFont(9, fsRegular);
                rects.Advance(E.MmY(3));
            }
        }
        if (k + 1 < Grids.size()) {
            E.DrawPageFooter();
            ++E.FPageNo;
            // Changed after the old group's footer and before the new group's header, so each is
            // drawn under its own group's title.
            E.FTitle = Grids.at(k + 1)->Title();
            rects.Reset(rowHeight);
            E.NewPage();
            E.DrawPageHeader();
        }
    }
    E.DrawPageFooter();
}

// ---- the print face ---------------------------------------------------------------------------------

namespace {

// Orientation and metrics of a round-robin page, then the job.
void PrintRRJob(TDartsReport& R, int Orientation, const std::function<void()>& Pages) {
    // Offsets and content area must be ready before Pages runs, because the row rectangles are
    // built from them and not laid out again later.
    R.PreparePages(Orientation);
    R.ReadPhysicalOffset();
    R.ComputeContentArea();
    R.FPageNo = 1;
    R.SetCanvasFont(11, fsRegular);
    R.RunJob([&] {
        R.DrawPageHeader();
        Pages();
    });
}

} // namespace

void TDartsReport::PrintRRGroupTable(const TRoundRobinRules& Grid) {
    PrintRRJob(*this, kPortrait, [&] { DrawRRTablePages(*this, {&Grid}, RRTableWidths(false, false), false); });
}

void TDartsReport::PrintRRGroupTableWide(const TRoundRobinRules& Grid) {
    PrintRRJob(*this, kLandscape, [&] { DrawRRTablePages(*this, {&Grid}, RRTableWidths(false, true), false); });
}

void TDartsReport::PrintRRGroupTables(const QList<const TRoundRobinRules*>& Grids) {
    PrintRRJob(*this, kPortrait, [&] { DrawRRTablePages(*this, Grids, RRTableWidths(true, false), true); });
}

void TDartsReport::PrintRRGroupTablesWide(const QList<const TRoundRobinRules*>& Grids) {
    PrintRRJob(*this, kLandscape, [&] { DrawRRTablePages(*this, Grids, RRTableWidths(true, true), true); });
}

void TDartsReport::PrintRRSchedule(const TRoundRobinMultiRules& Grid) {
    PrintRRJob(*this, kPortrait, [&] { DrawRRSchedulePages(*this, {&Grid}); });
}

void TDartsReport::PrintRRSchedules(const QList<const TRoundRobinMultiRules*>& Grids) {
    // The first header is drawn before the schedules start, and they set titles from the second
    // group on, so the first title has to be set here.
    if (!Grids.isEmpty()) FTitle = Grids.first()->Title();
    PrintRRJob(*this, kPortrait, [&] { DrawRRSchedulePages(*this, Grids); });
}

// ---- the preview face -----------------------------------------------------------------------------------

namespace {

void PreviewRRPages(TKsmCanvas& C, KsmOrientation Orientation, const std::function<void()>& Pages) {
    if (!C.FPreview) return;
    // Orientation comes before the page size is read, so that the layout works with the turned
    // page.
    C.FPreview->setOrientation(Orientation);
    C.ReadPageSize();
    C.SetContentTop(20);
    C.RunPages([&] {
        C.SetCanvasFont(11, fsRegular);
        C.DrawPageHeader();
        Pages();
    });
}

} // namespace

void TKsmCanvas::DrawRRGroupTable(const TRoundRobinRules& Grid) {
    PreviewRRPages(*this, kPortrait, [&] { DrawRRTablePages(*this, {&Grid}, RRTableWidths(false, false), false); });
}

void TKsmCanvas::DrawRRGroupTableWide(const TRoundRobinRules& Grid) {
    PreviewRRPages(*this, kLandscape, [&] { DrawRRTablePages(*this, {&Grid}, RRTableWidths(false, true), false); });
}

void TKsmCanvas::DrawRRGroupTables(const QList<const TRoundRobinRules*>& Grids) {
    PreviewRRPages(*this, kPortrait, [&] { DrawRRTablePages(*this, Grids, RRTableWidths(true, false), true); });
}

void TKsmCanvas::DrawRRGroupTablesWide(const QList<const TRoundRobinRules*>& Grids) {
    PreviewRRPages(*this, kLandscape, [&] { DrawRRTablePages(*this, Grids, RRTableWidths(true, true), true); });
}

void TKsmCanvas::DrawRRSchedule(const TRoundRobinMultiRules& Grid) {
    PreviewRRPages(*this, kPortrait, [&] { DrawRRSchedulePages(*this, {&Grid}); });
}

void TKsmCanvas::DrawRRSchedules(const QList<const TRoundRobinMultiRules*>& Grids) {
    // Checked here as well, so that without a page store the title is left as it was.
    if (!FPreview) return;
    if (!Grids.isEmpty()) FTitle = Grids.first()->Title();
    PreviewRRPages(*this, kPortrait, [&] { DrawRRSchedulePages(*this, Grids); });
}
