// The grid reports: a window's grid printed as a table, the header row as
// the heading. Each member is a table of widths, gaps, alignments and fonts
// run through one page loop. The centred members centre the table on the
// paper and fill the heading silver; the fixed-layout members start at a
// left margin, fill nothing and make the heading bold only when asked.
//
// The grid is read through the item model: printed row 0 is the horizontal
// header, printed row r > 0 is model row r - 1. A centred member prints the
// text the grid displays for a cell (DisplayRole: a cell inside a merged
// range shows the range's text), a fixed-layout member the stored text
// (EditRole).

#include "reports/reports.h"

#include "platform/KsmGridRoles.h"
#include "platform/KsmRound.h"

#include <QAbstractItemModel>
#include <QColor>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QColor kHeadingFill(192, 192, 192);

struct GridLayout {
    int orientation = kPortrait;
    // Called once the printer has taken (or refused) the orientation, before
    // the rectangles are laid out: a layout that depends on it fills its
    // widths there.
    std::function<void(TDartsReport&, struct GridLayout&)> onPrepared;
    // Widths in dots, when set taking the place of widthsMm.
    std::vector<int> widthsDots;
    // Printed column whose rectangle starts at its predecessor's left edge
    // instead of after it (-1: none).
    int sharesLeftEdge = -1;
    // Fixed layout: the table starts leftMm from the paper's edge, with the
    // gap after each column from gapsMm (the last one repeating).
    double leftMm = 0;
    std::vector<double> gapsMm;
    bool boldHeading = true;
    double jobFontSize = 11;
    double gapMm = 2;
    bool plusOne = true;              // "+ 1" in the centring
    double headSize0 = 10;            // heading size of column 0
    double headSize = 9;              // of the other heading cells
    bool wrapped = false;             // word-wrapped cells in 6 mm heading rows
    bool skipEmptyData = false;       // empty data cells are not drawn
    std::vector<int> columns;         // grid column of each printed column
    std::vector<double> widthsMm;     // one per printed column
    std::vector<int> align;           // one per printed column (data rows)
    std::vector<int> headAlign;       // one per printed column (heading row)
};

QString HeadingText(const QAbstractItemModel& grid, int column) {
    return grid.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString CellText(const QAbstractItemModel& grid, int row, int column, int role) {
    return grid.data(grid.index(row, column), role).toString();
}

// Printed columns 0 .. n-1 mapped to grid columns 0 .. n-1, as far as the
// width table reaches: a wider grid prints the table's columns only.
void TakeColumns(GridLayout& l, int gridColumns) {
    const int n = std::min<int>(gridColumns, int(l.widthsMm.size()));
    l.widthsMm.resize(std::max(n, 0));
    l.columns.clear();
    for (int c = 0; c < n; ++c) l.columns.push_back(c);
}

// A fixed layout whose widths are taken from a window's grid (widthsDots)
// is narrowed, every column in proportion, where it would run past the
// paper's right margin (as far from the edge as the left one): a wide log
// would otherwise lose its last columns off the paper. The cells' texts
// are then drawn smaller where they no longer fit.
void FitFixedWidthsToPaper(TDartsReport& r, GridLayout& l) {
    if (l.widthsDots.empty()) return;
    const int left = r.MmToDotsX(l.leftMm) - r.FOffsetX;
    const int limit = std::min(r.FPhysWidth - r.MmToDotsX(l.leftMm) - r.FOffsetX, r.FPageWidth);
    // The table's right edge as PrintGridTable lays it out, and the part of
    // it that the widths make.
    const auto rightEdge = [&](double factor) {
        int x = left, right = left, prevLeft = left;
        for (size_t c = 0; c < l.widthsDots.size(); ++c) {
            if (int(c) == l.sharesLeftEdge && c > 0) x = prevLeft;
            prevLeft = x;
            right = std::max(right, x + int(l.widthsDots[c] * factor));
            x += int(l.widthsDots[c] * factor) + r.MmToDotsX(l.gapsMm[std::min(c, l.gapsMm.size() - 1)]);
        }
        return right;
    };
    const int full = rightEdge(1.0);
    if (full <= limit) return;
    const int fixedPart = rightEdge(0.0) - left;  // the gaps alone
    const double factor = double(limit - left - fixedPart) / double(full - left - fixedPart);
    if (factor <= 0) return;
    for (int& w : l.widthsDots) w = int(w * factor);
}

void PrintGridTable(TDartsReport& r, const QAbstractItemModel& grid, const GridLayout& l0) {
    r.PreparePages(l0.orientation);
    GridLayout l = l0;
    if (l.onPrepared) l.onPrepared(r, l);
    const bool fixed = l.leftMm > 0;
    const int h = fixed ? r.MmToDotsX(4) : r.MmToDotsY(4);
    const int headH = l.wrapped ? r.MmToDotsY(6) : h;
    // Below the heading: 1.3 rows, or 1.3 dots past a 6 mm heading.
    const int headStep = l.wrapped ? ksm::RoundToInt(r.MmToDotsY(6) + 1.3) : l.boldHeading ? ksm::RoundToInt(h * 1.3) : h;
    const int g = r.MmToDotsX(l.gapMm);
    const int n = int(l.columns.size());

    std::vector<KsmRect> rects(static_cast<size_t>(n));
    const auto width = [&](int c) {
        return l.widthsDots.empty() ? r.MmToDotsX(l.widthsMm[size_t(c)]) : l.widthsDots[size_t(c)];
    };
    int sum = 0;
    for (int c = 0; c < n; ++c) sum += width(c);
    int x = fixed ? r.MmToDotsX(l.leftMm) - r.FOffsetX
                  : (r.FPhysWidth + (l.plusOne ? 1 : 0) - sum - g * std::max(n - 1, 0) - 2 * r.FOffsetX) / 2;
    for (int c = 0; c < n; ++c) {
        const int w = width(c);
        if (c == l.sharesLeftEdge && c > 0) x = rects[size_t(c - 1)].Left;
        rects[size_t(c)] = KsmRect(x, r.FContentTop, x + w, r.FContentTop + headH);
        const double gap = !fixed ? l.gapMm : l.gapsMm[std::min(size_t(c), l.gapsMm.size() - 1)];
        x += w + (fixed ? r.MmToDotsX(gap) : g);
    }
    const int textRole = fixed ? Qt::EditRole : Qt::DisplayRole;

    // Every model row is a data row: a window keeps its footer outside the
    // rows (TKsmGridModel::SetFooter), so none is dropped here.
    const int rows = grid.rowCount() + 1;
    r.FPageNo = 1;
    r.SetCanvasFont(l.jobFontSize, fsRegular);
    r.RunJob([&] {
        r.DrawPageHeader();
        for (int row = 0; row < rows; ++row) {
            const bool heading = row == 0;
            for (int c = 0; c < n; ++c) {
                const int gc = l.columns[size_t(c)];
                if (gc < 0) continue;  // a rectangle kept for its place only
                const QString text = heading ? HeadingText(grid, gc) : CellText(grid, row - 1, gc, textRole);
                KsmRect cell = rects[size_t(c)];
                const bool bold = heading && l.boldHeading;
                if (fixed) {
                    r.SetCanvasFont(bold ? l.headSize : 10, bold ? fsBold : fsRegular);
                } else if (heading) {
                    r.SetCanvasFont(c == 0 ? l.headSize0 : l.headSize, fsBold);
                    r.FillRect(KsmRect(cell.Left, cell.Top, cell.Right + g, cell.Bottom), kHeadingFill);
                } else {
                    r.SetCanvasFont(10, fsRegular);
                    if (l.skipEmptyData && text.isEmpty()) continue;
                }
                const int a = heading ? l.headAlign[size_t(c)] : l.align[size_t(c)];
                // A single line too wide for its cell (a long team name) is
                // drawn smaller rather than cut or run into the next column.
                if (l.wrapped)
                    r.DrawWrappedText(cell, text, a, bold);
                else
                    r.DrawFittedCellText(cell, text, a);
            }
            const int step = heading ? headStep : h;
            for (KsmRect& rc : rects) {
                rc.Top += step;
                rc.Bottom = rc.Top + h;
            }
            // A page ends once its rows reach the content bottom; a page is
            // only begun for a row that follows, never left empty at the end.
            if (n > 0 && rects[0].Bottom >= r.FContentBottom && row + 1 < rows) {
                r.DrawPageFooter();
                ++r.FPageNo;
                for (KsmRect& rc : rects) {
                    rc.Top = r.FContentTop;
                    rc.Bottom = rc.Top + h;
                }
                r.NewPage();
                r.DrawPageHeader();
            }
        }
        r.DrawPageFooter();
    });
}

} // namespace

void TDartsReport::PrintLegStatsGrid(const QAbstractItemModel& Grid, bool BoldHeading) {
    GridLayout l;
    l.leftMm = 10;
    l.gapsMm = {2, 3, 2, 2, 2, 2};
    l.boldHeading = BoldHeading;
    l.jobFontSize = 12;
    l.headSize = 12;
    l.widthsMm = {9, 11, 48, 28, 17, 37, 15};
    TakeColumns(l, Grid.columnCount());
    const std::vector<int> a = {kAlignRight, kAlignRight, kAlignLeft, kAlignLeft, kAlignLeft, kAlignLeft,
                                kAlignRight};
    l.align.assign(a.begin(), a.begin() + long(l.columns.size()));
    l.headAlign = l.align;
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintMatchLogGrid(const QAbstractItemModel& Grid, bool BoldHeading) {
    // The widths follow the grid's columns: pixels / 2.4 mm on landscape
    // paper, / 3.2 when the printer stays in portrait, so the log fits
    // either way. Column 2 (the names) starts with column 1, which the log
    // keeps narrow for its marker.
    GridLayout l;
    l.orientation = kLandscape;
    l.leftMm = 10;
    l.gapsMm = {5, 0, 7, 2};
    l.sharesLeftEdge = 2;
    l.boldHeading = BoldHeading;
    l.jobFontSize = 11;
    l.headSize = 11;
    l.widthsMm.assign(10, 0);
    TakeColumns(l, Grid.columnCount());
    for (size_t c = 0; c < l.columns.size(); ++c)
        l.align.push_back(c == 0 ? kAlignRight : c == 2 ? kAlignLeft : kAlignCenter);
    l.headAlign = l.align;
    l.onPrepared = [&Grid](TDartsReport& r, GridLayout& layout) {
        const double divisor = r.PrinterIsLandscape() ? 2.4 : 3.2;
        layout.widthsDots.clear();
        for (int c : layout.columns) {
            const double px = Grid.headerData(c, Qt::Horizontal, ksm::GridColumnWidthRole).toDouble();
            layout.widthsDots.push_back(c == 2 ? r.MmToDotsY(px / divisor) : r.MmToDotsX(px / divisor));
        }
        FitFixedWidthsToPaper(r, layout);
    };
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintAveragesGrid(const QAbstractItemModel& Grid, bool BoldHeading) {
    GridLayout l;
    l.leftMm = 7;
    l.gapsMm = {3, 3, 2};
    l.boldHeading = BoldHeading;
    l.jobFontSize = 10;
    l.headSize = 9;
    l.widthsMm = {11, 45, 13, 12, 12, 13, 11, 10, 10, 10, 10, 10};
    TakeColumns(l, Grid.columnCount());
    for (size_t c = 0; c < l.columns.size(); ++c)
        l.align.push_back(c == 0 ? kAlignRight : c == 1 ? kAlignLeft : c == 2 ? kAlignCenter : kAlignRight);
    l.headAlign = l.align;
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintListViewGrid(const QAbstractItemModel& Grid) {
    GridLayout l;
    l.widthsMm = {10, 19, 59, 59, 9, 11, 9};
    TakeColumns(l, Grid.columnCount());
    const std::vector<int> a = {kAlignRight, kAlignLeft, kAlignLeft, kAlignLeft, kAlignCenter, kAlignCenter,
                                kAlignCenter};
    l.align.assign(a.begin(), a.begin() + long(l.columns.size()));
    l.headAlign = l.align;
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintRRStandingsGrid(const QAbstractItemModel& Grid) {
    GridLayout l;
    l.gapMm = 0;
    l.plusOne = false;
    l.skipEmptyData = true;
    for (int c = 0; c < Grid.columnCount(); ++c) {
        l.columns.push_back(c);
        l.widthsMm.push_back(c == 0 ? 5 : c == 1 ? 55 : 9);
        l.align.push_back(c == 0 ? kAlignCenter : c == 1 ? kAlignLeft : kAlignRight);
    }
    l.headAlign = l.align;
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintOrderOfPlayGrid(const QAbstractItemModel& Grid) {
    // Grid column 5 is never printed: up to six grid columns its rectangle
    // stays empty, past six it has none.
    static const std::vector<double> widths = {10, 50, 6, 50, 7, 8, 5, 5, 14, 9};
    static const std::vector<int> first = {kAlignRight, kAlignLeft, kAlignRight, kAlignLeft, kAlignRight};
    GridLayout l;
    const int gridColumns = Grid.columnCount();
    const int rects = std::min<int>(gridColumns > 6 ? gridColumns - 1 : gridColumns, int(widths.size()));
    for (int c = 0; c < rects; ++c) {
        const int gc = gridColumns > 6 && c >= 5 ? c + 1 : c;
        l.columns.push_back(gc == 5 ? -1 : gc);
        l.align.push_back(c < 5 ? first[size_t(c)] : kAlignCenter);
    }
    l.widthsMm.assign(widths.begin(), widths.begin() + std::max(rects, 0));
    l.headAlign = l.align;
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintWdfTableGrid(const QAbstractItemModel& Grid) {
    GridLayout l;
    l.jobFontSize = 10;
    l.headSize0 = 9;
    l.headSize = 7;
    l.wrapped = true;
    l.widthsMm = {37, 12, 12, 12, 12, 10, 10, 12, 12, 12, 10, 8};
    TakeColumns(l, Grid.columnCount());
    const size_t n = l.columns.size();
    for (size_t c = 0; c < n; ++c) {
        l.headAlign.push_back(c == 0 ? kAlignLeft : kAlignCenter);
        l.align.push_back(c == 0 ? kAlignLeft : c + 2 >= n ? kAlignRight : kAlignCenter);
    }
    PrintGridTable(*this, Grid, l);
}

void TDartsReport::PrintSingleAveragesGrid(const QAbstractItemModel& Grid) {
    GridLayout l;
    l.jobFontSize = 10;
    l.headSize0 = 10;
    l.headSize = 10;
    l.wrapped = true;
    l.widthsMm = {10, 52, 40, 15, 45};
    TakeColumns(l, Grid.columnCount());
    const std::vector<int> a = {kAlignRight, kAlignLeft, kAlignLeft, kAlignRight, kAlignCenter};
    l.align.assign(a.begin(), a.begin() + long(l.columns.size()));
    l.headAlign = l.align;
    PrintGridTable(*this, Grid, l);
}
