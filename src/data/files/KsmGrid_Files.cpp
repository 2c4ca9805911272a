/*
 * Turns a grid into CSV, HTML or an .xlsx sheet and reads CSV back. For CSV and HTML one function
 * builds the whole text in memory and a thin saver hands it to WriteTextFile; the sheet is filled
 * cell by cell in a workbook that Close finishes. Hidden columns are treated by format: CSV keeps
 * them unless SkipHidden is set, HTML drops them, the sheet writes them and then hides them.
 * Loading checks the split text first and refills the grid last, because the refill begins by
 * resetting it.
 */
#include "data/files/KsmGrid_Files.h"

#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmTextFile.h"
#include "data/files/KsmWorkbook.h"
#include "platform/KsmDurable.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString CellText(const TKsmGridModel& grid, int row, int column) {
    return grid.Text(row, column);
}

// The reason from WriteWholeFile reaches the caller only when error is given. Both texts go in
// through a single arg call, so a file name that holds "%2" is not taken for a placeholder.
bool WriteTextFile(const QString& fileName, const QString& text, QString* error) {
    QString why;
    if (ksm::WriteWholeFile(fileName, text.toUtf8(), &why)) return true;
    if (error) *error = QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, why);
    return false;
}

// The last line gets its "\r\n" too. Fields are quoted against the separator they are joined with,
// so "a,b" stays one field under "," and needs no quotes under ";".
QString JoinCsvLine(const QStringList& fields, QChar separator) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields) quoted << KsmQuoteField(f, QString(separator));
    return quoted.join(separator) + QStringLiteral("\r\n");
}

// Excel refuses []:*?/\ in a sheet name and more than 31 characters. A
// long name is cut in its title, not at its end: a closing number ("Open
// singles-Group 12") tells one group's sheet from the next, so it stays.
QString SheetName(const QString& name) {
    constexpr int kMaxSheetName = 31;
    QString n = name.trimmed();
    for (QChar& c : n)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    if (n.size() > kMaxSheetName) {
        // The tail is an optional dash, an optional word of up to eight characters and the closing
        // digits. A 40-character name ending in "-Group 12" keeps that tail of 9 and the first 31
        // - 9 = 22 characters. A tail of 31 or more would leave no room for the title and is not
        // kept apart.
        static const QRegularExpression numbered(QStringLiteral("(\\s*-?\\s*(?:\\b\\w{1,8}\\s*)?\\d+)$"));
        const QRegularExpressionMatch m = numbered.match(n);
        const QString tail = m.hasMatch() && m.captured(1).size() < kMaxSheetName ? m.captured(1) : QString();
        n = n.left(kMaxSheetName - tail.size()).trimmed() + tail;
    }
    // Excel takes no empty sheet name, so a blank one is replaced.
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

} // namespace

// ---- CSV ----------------------------------------------------------------------------

QString GridToCsv(const TKsmGridModel& grid, const TKsmCsvOptions& options) {
    QString text;
    const int columns = grid.ColumnCount();
    // Header and cells are filtered by the same test, which keeps them aligned. The footer is not
    // written at all, so a file read back does not gain it as a data row.
    const auto skip = [&](int c) { return options.SkipHidden && grid.IsColumnHidden(c); };
    if (options.HeaderRow) {
        QStringList h;
        for (int c = 0; c < columns; ++c)
            if (!skip(c)) h << grid.Header(c);
        text += JoinCsvLine(h, options.Separator);
    }
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < columns; ++c)
            if (!skip(c)) fields << CellText(grid, r, c);
        text += JoinCsvLine(fields, options.Separator);
    }
    return text;
}

void GridFromCsv(TKsmGridModel& grid, const QString& text, const TKsmCsvOptions& options) {
    const QList<KsmDelimitedLine> lines = KsmSplitDelimited(text, QString(options.Separator));
    int columns = 0;
    // The header line counts towards the width as well: lines of 3, 5 and 4 fields give 5 columns.
    for (const KsmDelimitedLine& l : lines) columns = std::max(columns, int(l.fields.size()));
    grid.Reset(columns);
    int first = 0;
    // Without HeaderRow the first line is data and the rows start at 0. The check for lines comes
    // first because first() needs one.
    if (options.HeaderRow && !lines.isEmpty()) {
        grid.SetHeaders(lines.first().fields);
        first = 1;
    }
    for (int i = first; i < lines.size(); ++i) {
        QVariantList cells;
        for (const QString& f : lines[i].fields) cells << f;
        grid.AppendRow(cells);
    }
}

bool SaveGridCsv(const TKsmGridModel& grid, const QString& fileName, const TKsmCsvOptions& options,
                 QString* error) {
    return WriteTextFile(fileName, GridToCsv(grid, options), error);
}

bool LoadGridCsv(TKsmGridModel& grid, const QString& fileName, const TKsmCsvOptions& options, QString* error) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QString text = KsmDecodeTextFile(f.readAll());
    // A quote never closed would shift every cell after it: such a file is
    // refused by its line and the grid stays as it was.
    for (const KsmDelimitedLine& line : KsmSplitDelimited(text, QString(options.Separator)))
        if (line.brokenQuote) {
            if (error) *error = QStringLiteral("Line %1 of %2: a quote is not closed.").arg(line.lineNo).arg(fileName);
            return false;
        }
    // GridFromCsv splits the text once more; the pass above only looks for a broken quote, so the
    // grid is not touched before the whole file is accepted.
    GridFromCsv(grid, text, options);
    return true;
}

// ---- HTML ---------------------------------------------------------------------------

QString GridToHtml(const TKsmGridModel& grid, const QString& title) {
    // Header, rows and footer all run over this one list, so their cells stay under each other.
    QList<int> shown;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (!grid.IsColumnHidden(c)) shown << c;
    const auto row = [&](const QString& tag, const std::function<QString(int)>& text) {
        QString line = QStringLiteral("<tr>");
        // Escaping happens here, so the callers pass raw texts. Tag and text are filled in by one
        // arg call, which leaves a cell that shows "%1" as it is.
        for (int c : shown) line += QStringLiteral("<%1>%2</%1>").arg(tag, text(c).toHtmlEscaped());
        return line + QStringLiteral("</tr>\n");
    };
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                  "</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n")
                       .arg(title.toHtmlEscaped());
    html += QStringLiteral("<thead>\n") + row(QStringLiteral("th"), [&](int c) { return grid.Header(c); }) +
            QStringLiteral("</thead>\n<tbody>\n");
    for (int r = 0; r < grid.RowCount(); ++r)
        html += row(QStringLiteral("td"), [&](int c) { return CellText(grid, r, c); });
    html += QStringLiteral("</tbody>\n");
    if (grid.HasFooter())
        html += QStringLiteral("<tfoot>\n") + row(QStringLiteral("td"), [&](int c) { return grid.Footer(c); }) +
                QStringLiteral("</tfoot>\n");
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

bool SaveGridHtml(const TKsmGridModel& grid, const QString& fileName, const QString& title, QString* error) {
    return WriteTextFile(fileName, GridToHtml(grid, title), error);
}

// ---- xlsx ---------------------------------------------------------------------------

namespace {

// A figure shown with its sign ("+3"): the plain number after the "+".
bool XlsxSignedFigure(const QString& text, double& value) {
    // A digit has to follow the "+" and emrNone allows no minus after it, so "+3" gives 3 while
    // "+", "+-3" and "+3-" are refused.
    return text.size() > 1 && text.front() == QLatin1Char('+') && text[1].isDigit() &&
           PlainNumberValue(text.mid(1), QStringLiteral("."), emrNone, value);
}

// A column of figures a window shows with their signs ("+3", "0", "-1", a
// leg difference): one of them carries a "+" and every other text of it is
// a plain number. Its figures go as numbers whose format shows the sign as
// the window does.
bool XlsxSignedColumn(const TKsmGridModel& grid, int column) {
    // Empty cells decide nothing. "+3", "", "-1" make a signed column; "0", "-1" do not, for want
    // of a "+". Neither do "+3", "n/a", and there "+3" goes as text, since PlainNumberValue takes
    // no "+".
    bool plus = false;
    for (int r = 0; r < grid.RowCount(); ++r) {
        const QString text = CellText(grid, r, column);
        double value = 0;
        if (text.isEmpty()) continue;
        if (XlsxSignedFigure(text, value)) plus = true;
        else if (!PlainNumberValue(text, QStringLiteral("."), emrFirstOnly, value)) return false;
    }
    return plus;
}

// "+0;-0;0" for whole figures, "+0.00;-0.00;0.00" for two decimals.
QString XlsxSignedFormat(const QString& text) {
    // Decimals are counted from the text: "1.25" has size 4 and its point at 1, so 4 - 1 - 1 = 2
    // zeros. The three parts of the format serve positive, negative and zero values in that order.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString figure = point < 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(text.size() - point - 1, '0');
    return QStringLiteral("+%1;-%1;%1").arg(figure);
}

} // namespace

bool SaveGridXlsx(const TKsmGridModel& grid, const QString& fileName, const QString& sheetName, QString* error,
                  const QList<int>& textColumns) {
    TKsmWorkbook book;
    if (!book.Create(fileName, QString(), SheetName(sheetName))) {
        if (error) *error = book.Error();
        return false;
    }
    TKsmCellLook bold;
    bold.Bold = true;
    // A width of 0 means that no text was seen; such a column is given no width at the end.
    std::vector<double> widths(size_t(std::max(grid.ColumnCount(), 0)), 0);
    const auto fit = [&](int column, const QString& text, bool isBold) {
        int longest = 0;
        // A text of several lines counts by its longest one: "ab\nabcd" counts 4.
        for (const QString& line : text.split(QLatin1Char('\n'))) longest = std::max<int>(longest, int(line.size()));
        widths[size_t(column)] = std::max(widths[size_t(column)], FittedColumnWidth(longest, 11, isBold));
    };
    // An empty text leaves neither a cell nor a width. asText overrides the number rule; the
    // headers need it so that a column headed "2024" keeps a text there.
    const auto put = [&](int row, int column, const QString& text, const TKsmCellLook& look, bool asText = false) {
        double number = 0;
        if (text.isEmpty()) return;
        fit(column, text, look.Bold);
        if (!asText && PlainNumberValue(text, QStringLiteral("."), emrFirstOnly, number))
            book.WriteNumber(row, column, number, look);
        else
            book.WriteText(row, column, text, look);
    };
    // Sheet rows count from 0; without headers the data starts in that row.
    int top = 0;
    if (!grid.Headers().isEmpty()) {
        for (int c = 0; c < grid.ColumnCount(); ++c) put(0, c, grid.Header(c), bold, true);
        top = 1;
    }
    // Cells go in column by column, because the sign rule is settled for a whole column before its
    // first cell is written.
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const bool asText = textColumns.contains(c);
        const bool signedFigures = !asText && XlsxSignedColumn(grid, c);
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QString text = CellText(grid, r, c);
            double number = 0;
            // The tests also fetch the value: "+3" is read by the first, "0" and "-1" by the
            // second. Empty cells fall through to put, which skips them.
            if (signedFigures && !text.isEmpty() &&
                (XlsxSignedFigure(text, number) || PlainNumberValue(text, QStringLiteral("."), emrFirstOnly, number))) {
                TKsmCellLook look;
                look.NumberFormat = XlsxSignedFormat(text.startsWith(QLatin1Char('+')) ? text.mid(1) : text);
                book.WriteNumber(top + r, c, number, look);
                fit(c, text, false);
            } else {
                put(top + r, c, text, {}, asText);
            }
        }
    }
    // The footer stands right below the data: with headers and 5 rows that is sheet row 6, counted
    // from 0. Its plain figures go as bold numbers.
    if (grid.HasFooter())
        for (int c = 0; c < grid.ColumnCount(); ++c) put(top + grid.RowCount(), c, grid.Footer(c), bold);
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        // A hidden column's values are already in the sheet, so they can be seen again once the
        // column is unhidden in Excel.
        if (grid.IsColumnHidden(c)) book.HideColumn(c);
        else if (widths[size_t(c)] > 0) book.SetColumnWidth(c, widths[size_t(c)]);
    }
    // Success is known only after Close, so the result of the whole export hangs on it.
    if (book.Close()) return true;
    if (error) *error = book.Error();
    return false;
}
