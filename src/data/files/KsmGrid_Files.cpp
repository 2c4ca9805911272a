#include "data/files/KsmGrid_Files.h"

#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmTextFile.h"
#include "data/files/KsmWorkbook.h"
#include "platform/KsmDurable.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

QString CellText(const TKsmGridModel& grid, int row, int column) {
    return grid.Text(row, column);
}

bool WriteTextFile(const QString& fileName, const QString& text, QString* error) {
    QString why;
    if (ksm::WriteWholeFile(fileName, text.toUtf8(), &why)) return true;
    if (error) *error = QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, why);
    return false;
}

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
        static const QRegularExpression numbered(QStringLiteral("(\\s*-?\\s*(?:\\b\\w{1,8}\\s*)?\\d+)$"));
        const QRegularExpressionMatch m = numbered.match(n);
        const QString tail = m.hasMatch() && m.captured(1).size() < kMaxSheetName ? m.captured(1) : QString();
        n = n.left(kMaxSheetName - tail.size()).trimmed() + tail;
    }
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

} // namespace

// ---- CSV ----------------------------------------------------------------------------

QString GridToCsv(const TKsmGridModel& grid, const TKsmCsvOptions& options) {
    QString text;
    const int columns = grid.ColumnCount();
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
    for (const KsmDelimitedLine& l : lines) columns = std::max(columns, int(l.fields.size()));
    grid.Reset(columns);
    int first = 0;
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
    GridFromCsv(grid, text, options);
    return true;
}

// ---- HTML ---------------------------------------------------------------------------

QString GridToHtml(const TKsmGridModel& grid, const QString& title) {
    QList<int> shown;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (!grid.IsColumnHidden(c)) shown << c;
    const auto row = [&](const QString& tag, const std::function<QString(int)>& text) {
        QString line = QStringLiteral("<tr>");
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

bool SaveGridXlsx(const TKsmGridModel& grid, const QString& fileName, const QString& sheetName, QString* error,
                  const QList<int>& textColumns) {
    TKsmWorkbook book;
    if (!book.Create(fileName, QString(), SheetName(sheetName))) {
        if (error) *error = book.Error();
        return false;
    }
    TKsmCellLook bold;
    bold.Bold = true;
    const auto put = [&](int row, int column, const QString& text, const TKsmCellLook& look, bool asText = false) {
        double number = 0;
        if (text.isEmpty()) return;
        if (!asText && PlainNumberValue(text, QStringLiteral("."), emrFirstOnly, number))
            book.WriteNumber(row, column, number, look);
        else
            book.WriteText(row, column, text, look);
    };
    int top = 0;
    if (!grid.Headers().isEmpty()) {
        for (int c = 0; c < grid.ColumnCount(); ++c) put(0, c, grid.Header(c), bold, true);
        top = 1;
    }
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColumnCount(); ++c) put(top + r, c, CellText(grid, r, c), {}, textColumns.contains(c));
    if (grid.HasFooter())
        for (int c = 0; c < grid.ColumnCount(); ++c) put(top + grid.RowCount(), c, grid.Footer(c), bold);
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (grid.IsColumnHidden(c)) book.HideColumn(c);
    if (book.Close()) return true;
    if (error) *error = book.Error();
    return false;
}
