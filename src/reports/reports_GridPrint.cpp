/*
 * Prints an item model as a ruled table through the report engine. The layout is settled before
 * the job starts: column widths give one shrink factor, the factor gives row heights and cell
 * fonts, and the row heights give the page breaks. The job then draws title, heading row, rows and
 * footer page by page. Paging and drawing share the same row height function, so a row lands where
 * the page breaks assumed.
 */
#include "reports/reports_GridPrint.h"

#include "platform/KsmGridRoles.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kScreenDpi = 96.0;
const QColor kGridLine(128, 128, 128);
const QColor kFixedFill(0xE0, 0xE0, 0xE0);

struct TGridPage {
    int FirstRow = 0;  // model rows FirstRow .. LastRow - 1
    int LastRow = 0;
};

// Only the horizontal part counts. Right is tested before centre, and a cell without an alignment
// goes left.
int ToAlign(const QVariant& v) {
    const Qt::Alignment a = v.isValid() ? Qt::Alignment(v.toInt()) : Qt::AlignLeft;
    if (a & Qt::AlignRight) return kAlignRight;
    if (a & Qt::AlignHCenter) return kAlignCenter;
    return kAlignLeft;
}

} // namespace

QString GridPrintFooterText(const QDateTime& printed, int page, int pages) {
    return QStringLiteral("%1 %2 - page %3 of %4")
        .arg(printed.toString(QStringLiteral("dd/MM/yyyy")), printed.toString(QStringLiteral("hh:mm:ss")))
        .arg(page)
        .arg(pages);
}

// Answers at least 1: a grid without rows still prints a page with title, heading row and footer.
int PrintGridOnReport(TDartsReport& r, const QAbstractItemModel& grid, const TKsmGridPrintSettings& s) {
    // Must come before the resolution and page size are read, as the whole layout is computed from
    // them.
    r.PreparePages(s.Orientation);
    // Without a resolution a pixel becomes one dot.
    const double dpiX = r.FPixelsX > 0 ? r.FPixelsX : kScreenDpi;
    const double dpiY = r.FPixelsY > 0 ? r.FPixelsY : kScreenDpi;
    const auto dotsX = [&](double px) { return int(std::lround(px * dpiX / kScreenDpi)); };
    const auto dotsY = [&](double px) { return int(std::lround(px * dpiY / kScreenDpi)); };

    // Shown columns and their widths in pixels.
    std::vector<int> columns;
    // Runs parallel to columns, which holds model column numbers; hidden columns are in neither,
    // so a position here is not a model column.
    std::vector<double> widths;
    double total = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.headerData(c, Qt::Horizontal, ksm::GridColumnHiddenRole).toBool()) continue;
        const QVariant w = grid.headerData(c, Qt::Horizontal, ksm::GridColumnWidthRole);
        const double px = (w.isValid() ? w.toInt() : 64) + s.ColumnSpacing;
        columns.push_back(c);
        widths.push_back(px);
        total += px;
    }
    const int left = dotsX(s.MarginLeft);
    // At least 1, so that wide margins cannot turn the shrink factor zero or negative.
    const int available = std::max(r.FPageWidth - left - dotsX(s.MarginRight), 1);
    double scale = 1.0;
    // Only ever shrinks: a table of 6250 dots in 5000 available gets 0.8, while a narrower one
    // keeps 1.0. Without ShrinkToWidth a wide table runs on past the right margin.
    if (s.ShrinkToWidth && total > 0 && dotsX(total) > available) scale = available / (dotsX(total) * 1.0);
    std::vector<int> xs{left};  // left edge of each shown column, and the table's right edge
    {
        // The position is summed unrounded so that rounding errors do not add up: from 0, three
        // widths of 10.4 dots end at 10, 21 and 31. Neighbouring cells share an edge.
        double x = left;
        for (double w : widths) {
            x += w * dpiX / kScreenDpi * scale;
            xs.push_back(int(std::lround(x)));
        }
    }
    // The shrink factor applies to heights too, keeping the table's proportions: 18 pixels plus 2
    // of spacing at 600 dots an inch and 0.8 make 100 dots.
    const auto rowDots = [&](int px) { return std::max(1, int(std::lround((px + s.RowSpacing) * dpiY / kScreenDpi * scale))); };
    const auto rowHeight = [&](int row) {
        const QVariant h = grid.headerData(row, Qt::Vertical, ksm::GridRowHeightRole);
        return rowDots(h.isValid() ? h.toInt() : 18);
    };
    const int headingHeight = rowDots(18);

    // Pages: the body between the header and footer areas; a row that does
    // not fit goes to the next page (a page holds at least one row).
    // Title lines (one a line break) in the header area, which grows when
    // they need more room.
    const QStringList titleLines = s.Title.split(QLatin1Char('\n'));
    const int titleLinePx = int(std::lround(s.TitleFontPx * 1.25));
    // With the default settings one title line needs 20 + 5 pixels and the area stays 48; three
    // lines need 65 and push the body down.
    const int headerPx = std::max(s.HeaderArea, int(titleLines.size()) * titleLinePx + s.TitleSpacing);
    const int bodyTop = dotsY(headerPx);
    const int bodyBottom = std::max(r.FPageHeight - dotsY(s.FooterArea), bodyTop + 1);
    const int firstRowTop = bodyTop + headingHeight;
    std::vector<TGridPage> pages;
    {
        TGridPage page;
        int y = firstRowTop;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const int h = rowHeight(row);
            // The second test keeps a row taller than the body on the page it starts, where
            // breaking would only leave an empty page behind. With room for 250 dots and rows of
            // 100, rows 0 and 1 fit and row 2 opens the next page.
            if (y + h > bodyBottom && row > page.FirstRow) {
                page.LastRow = row;
                pages.push_back(page);
                // LastRow is only a placeholder until the next break or the end of the loop sets
                // it.
                page = TGridPage{row, row};
                y = firstRowTop;
            }
            y += h;
        }
        page.LastRow = grid.rowCount();
        pages.push_back(page);
    }
    const int pageCount = int(pages.size());
    // Read once, so that the footers of a long job all show the same time.
    const QDateTime printed = s.Printed.isValid() ? s.Printed : QDateTime::currentDateTime();
    const double pt = 72.0 / kScreenDpi;  // points a pixel

    // A null index marks a heading cell, which has no model item to ask for colour, font or
    // alignment.
    const auto drawCell = [&](const KsmRect& rect, const QString& text, const QModelIndex* index, bool fixed) {
        QColor fill = fixed ? kFixedFill : QColor();
        bool bold = false;
        int align = kAlignLeft;
        if (index) {
            const QVariant bg = index->data(Qt::BackgroundRole);
            if (bg.canConvert<QColor>() && bg.value<QColor>().isValid()) fill = bg.value<QColor>();
            const QVariant f = index->data(Qt::FontRole);
            // Only the weight is taken from the model's font; the size comes from the settings.
            bold = f.isValid() && f.value<QFont>().bold();
            align = ToAlign(index->data(Qt::TextAlignmentRole));
        }
        if (fill.isValid()) r.FillRect(rect, fill);
        // Drawn after the fill, which would otherwise paint over the lines.
        r.DrawFrameRect(rect, 1, kGridLine);
        r.SetCanvasFont((fixed ? s.FixedFontPx : s.CellFontPx) * pt * scale, fixed || bold ? fsBold : fsRegular);
        // Keeps text off the grid lines by at least one dot, however small the factor.
        const int inset = std::max(1, dotsX(2 * scale));
        const KsmRect inner(rect.Left + inset, rect.Top, rect.Right - inset, rect.Bottom);
        if (text.contains(QLatin1Char('\n'))) r.DrawWrappedText(inner, text, align, false);
        else r.DrawCellText(inner, text, align, false);
    };

    r.FPageNo = 1;
    r.RunJob([&] {
        for (int p = 0; p < pageCount; ++p) {
            // The first page needs no NewPage; FPageNo moves on together with each later one.
            if (p > 0) {
                r.NewPage();
                ++r.FPageNo;
            }
            // Title at the top centre.
            const int titleBottom = std::max(bodyTop - dotsY(s.TitleSpacing), 1);
            // Centres the block of lines in the space above the heading row; a block too tall for
            // it starts at the paper's top.
            int lineTop = std::max(0, (titleBottom - int(titleLines.size()) * dotsY(titleLinePx)) / 2);
            for (const QString& line : titleLines) {
                // Title and footer fonts leave out the shrink factor, as their lines have the full
                // page width.
                r.SetCanvasFont(s.TitleFontPx * pt, fsBold);
                r.DrawCellText(KsmRect(0, lineTop, r.FPageWidth, lineTop + dotsY(titleLinePx)), line, kAlignCenter,
                               false);
                lineTop += dotsY(titleLinePx);
            }
            // The heading row.
            for (size_t i = 0; i < columns.size(); ++i)
                drawCell(KsmRect(xs[i], bodyTop, xs[i + 1], bodyTop + headingHeight),
                         grid.headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString(), nullptr, true);
            // The rows of the page.
            int y = firstRowTop;
            for (int row = pages[size_t(p)].FirstRow; row < pages[size_t(p)].LastRow; ++row) {
                const int h = rowHeight(row);
                for (size_t i = 0; i < columns.size(); ++i) {
                    const QModelIndex index = grid.index(row, columns[i]);
                    const QVariant span = index.data(ksm::GridSpanRole);
                    // A valid but empty span marks a covered cell; the range's first cell draws
                    // over its place.
                    if (span.isValid() && span.toSize().isEmpty()) continue;  // inside a merged range
                    int right = xs[i + 1];
                    int bottom = y + h;
                    if (span.isValid()) {
                        // The width counts model columns, hidden ones included: a range of three
                        // from column 2 with column 3 hidden ends at the right edge of column 4.
                        const QSize sz = span.toSize();
                        // The range's shown columns, and its rows (on this page).
                        size_t last = i;
                        while (last + 1 < columns.size() && columns[last + 1] < columns[i] + sz.width()) ++last;
                        right = xs[last + 1];
                        for (int k = 1; k < sz.height() && row + k < pages[size_t(p)].LastRow; ++k) bottom += rowHeight(row + k);
                    }
                    drawCell(KsmRect(xs[i], y, right, bottom), index.data(Qt::DisplayRole).toString(), &index, false);
                }
                // Moves on by this row's own height, even where a merged cell reached further
                // down.
                y += h;
            }
            // Date, time and page at the bottom centre.
            r.SetCanvasFont(s.FooterFontPx * pt, fsRegular);
            r.DrawCellText(KsmRect(0, bodyBottom, r.FPageWidth, r.FPageHeight),
                           GridPrintFooterText(printed, p + 1, pageCount), kAlignCenter, false);
        }
    });
    return pageCount;
}
