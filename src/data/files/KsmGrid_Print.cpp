/*
 * Paints a grid page by page onto a paged device and counts the pages. The layout is worked out in
 * screen pixels and the painter scales it, so the grid's column widths can be used directly.
 * PrintGrid settles columns, scale and row height first; then its header, row and footer steps
 * share y, the next free position, and page. When a row would reach into the footer line, the page
 * gets its footer, a new one is begun and the header is repeated.
 */
#include "data/files/KsmGrid_Print.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

// Column widths are screen pixels; the page is laid out in them and scaled.
constexpr double kScreenDpi = 96.0;

// Columns and Widths run in parallel: one index names a grid column and its width. All lengths are
// unscaled, and both heights are replaced once the font is known.
struct TPrintLayout {
    QList<int> Columns;   // shown columns
    QList<int> Widths;    // their widths
    int TotalWidth = 0;
    int RowHeight = 18;
    int LineHeight = 16;  // a title or footer line
};

// The order matters: the fill first, the frame over it, then box and text in the cell's own
// colour. The painter has no brush set, so drawRect leaves the fill visible. style may be null;
// font and black then apply.
void DrawCell(QPainter& p, const QRect& r, const QString& text, Qt::Alignment align, const TKsmCellStyle* style,
              bool hasCheck, bool checked, const QFont& font) {
    if (style && style->Background) p.fillRect(r, *style->Background);
    p.setPen(Qt::gray);
    p.drawRect(r);
    p.setFont(style && style->Font ? *style->Font : font);
    p.setPen(style && style->Foreground ? *style->Foreground : QColor(Qt::black));
    QRect inner = r.adjusted(3, 0, -3, 0);
    if (hasCheck) {
        // An 18-pixel row gives a box of 18 - 6 = 12, and higher rows keep it at 12. The box is
        // centred when alone; with a text it moves to the left edge and the text starts after it.
        const int side = std::min(r.height() - 6, 12);
        QRect box(0, 0, side, side);
        box.moveCenter(r.center());
        if (!text.isEmpty()) {
            box.moveLeft(r.left() + 3);
            inner.setLeft(box.right() + 4);
        }
        p.drawRect(box);
        if (checked) {
            p.drawLine(box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2));
            p.drawLine(box.topRight() + QPoint(-2, 2), box.bottomLeft() + QPoint(2, -2));
        }
    }
    if (!text.isEmpty()) p.drawText(inner, int(align) | Qt::TextSingleLine, text);
}

} // namespace

int PrintGrid(const TKsmGridModel& grid, QPagedPaintDevice& device, const TKsmGridPrintOptions& options) {
    // The orientation has to be set before painting begins, as the page's width and height are
    // read for the layout below.
    device.setPageOrientation(options.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&device)) return 0;

    TPrintLayout layout;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        if (grid.IsColumnHidden(c)) continue;
        layout.Columns << c;
        layout.Widths << grid.ColumnWidth(c);
        layout.TotalWidth += grid.ColumnWidth(c);
    }
    // A 1200 dpi device gives 1200 / 96 = 12.5 dots a pixel. FitToWidth takes the ratio of the
    // widths instead: 9000 dots for 600 pixels give 15. It enlarges a narrow grid as well as
    // shrinking a wide one, and the check for a positive total avoids a division by zero when no
    // column is shown.
    double scale = device.logicalDpiX() / kScreenDpi;
    if (options.FitToWidth && layout.TotalWidth > 0) scale = double(device.width()) / layout.TotalWidth;
    p.scale(scale, scale);
    const int pageWidth = int(device.width() / scale);
    const int pageHeight = int(device.height() / scale);

    QFont font = options.Font;
    // A pixel size is needed because the painter already scales: a point size would be converted
    // by the device's resolution and then enlarged again.
    font.setPixelSize(std::max(8, QFontInfo(options.Font).pixelSize()));
    p.setFont(font);
    layout.RowHeight = std::max(18, int(QFontMetrics(font).height() + 4));
    layout.LineHeight = layout.RowHeight;
    // Centres the grid; one wider than the page starts at the left edge instead of at a negative
    // offset.
    const int left = std::max(0, (pageWidth - layout.TotalWidth) / 2);
    const int footerTop = pageHeight - layout.LineHeight;

    // Taken once, so all pages bear the same time however long the printing lasts.
    const QDateTime when = options.Printed.isValid() ? options.Printed : QDateTime::currentDateTime();
    int page = 1;
    int y = 0;
    const auto footer = [&] {
        // Cells leave their own font and pen in the painter, so both are set again here.
        p.setFont(font);
        p.setPen(Qt::black);
        const QRect line(0, footerTop, pageWidth, layout.LineHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, when.toString(QStringLiteral("dd.MM.yyyy")));
        p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, when.toString(QStringLiteral("hh:mm")));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(page));
    };
    const auto header = [&] {
        int x = left;
        QFont bold = font;
        bold.setBold(true);
        for (int i = 0; i < layout.Columns.size(); ++i) {
            const QRect r(x, y, layout.Widths[i], layout.RowHeight);
            TKsmCellStyle s;
            s.Background = QColor(0xE0, 0xE0, 0xE0);
            s.Font = bold;
            DrawCell(p, r, grid.Header(layout.Columns[i]), Qt::AlignCenter, &s, false, false, font);
            x += layout.Widths[i];
        }
        y += layout.RowHeight;
    };

    // Title lines, first page only.
    QFont titleFont = font;
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    for (const QString& t : options.TitleLines) {
        p.drawText(QRect(0, y, pageWidth, layout.LineHeight), Qt::AlignHCenter | Qt::AlignVCenter, t);
        y += layout.LineHeight;
    }
    if (!options.TitleLines.isEmpty()) y += layout.LineHeight / 2;
    header();

    // r is the grid row, or -1 for the footer row, which has no cell style or check box and takes
    // the column's alignment. For a data row CellStyle must supply an Alignment, as it is
    // dereferenced here.
    const auto row = [&](const std::function<QString(int)>& text, int r) {
        int x = left;
        for (int i = 0; i < layout.Columns.size(); ++i) {
            const int c = layout.Columns[i];
            const QRect rect(x, y, layout.Widths[i], layout.RowHeight);
            if (r >= 0) {
                const TKsmCellStyle s = grid.CellStyle(r, c);
                DrawCell(p, rect, text(c), *s.Alignment, &s, grid.HasCheckBox(r, c), grid.IsChecked(r, c), font);
            } else {
                DrawCell(p, rect, text(c), grid.ColumnAlignment(c), nullptr, false, false, font);
            }
            x += layout.Widths[i];
        }
        y += layout.RowHeight;
    };
    // The grid's footer counts as one more row, so it can move to a new page like the others.
    const int rows = grid.RowCount() + (grid.HasFooter() ? 1 : 0);
    for (int r = 0; r < rows; ++r) {
        // With footerTop 980 and rows of 20, a row at 960 ends at 980 and stays, while one at 961
        // moves on. footer() must come before newPage and ++page, since it draws on the old page
        // with the old number.
        if (y + layout.RowHeight > footerTop) {
            footer();
            device.newPage();
            ++page;
            y = 0;
            header();
        }
        if (r < grid.RowCount()) row([&](int c) { return grid.Text(r, c); }, r);
        else row([&](int c) { return grid.Footer(c); }, -1);
    }
    // The loop closes only the pages that are full, so the last one is closed here. A grid without
    // rows still gives one page.
    footer();
    p.end();
    return page;
}
