/*
 * Writes a match details sheet to a workbook in one pass over its cells, sending each as merged
 * text, number, date, plain text or blank and noting the longest line per column and per merged
 * range. Widths are set only after that pass, because they depend on the texts of all rows. A
 * refused cell only raises a flag and the pass goes on, while a failing folder, create or close
 * throws. The file is opened only after Close has succeeded.
 */
#include "records/MatchDetails_Excel.h"

#include "data/base/drtUtils_Dates.h"
#include "data/db/drtDb.h"
#include "data/files/KsmWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// The longest line of a text, in characters.
int DetailsLongestLine(const QString& text) {
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) longest = std::max<int>(longest, int(line.size()));
    return longest;
}

} // namespace

QString DetailsDateSeparator(const QLocale& locale) {
    // The first character that is neither letter nor space decides: "dd.MM.yy" gives "." and
    // "M/d/yy" gives "/". A format without one falls back to ".".
    for (QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace()) return QString(c);
    return QStringLiteral(".");
}

TExcelCellKind ClassifyDetailsCell(const QString& text, const QLocale& locale) {
    const QString dateSep = DetailsDateSeparator(locale);
    // "05.03.2024" passes with "." at indexes 2 and 5; "5.3.2024" is too short and goes on to the
    // number rule.
    if (text.size() == 10 && text.mid(2, 1) == dateSep && text.mid(5, 1) == dateSep) return eckDate;
    return PlainNumberKind(text, locale.decimalPoint(), emrNone);
}

TWorkbookOutcome SendDetailsToExcel(const TMatchDetailsSheet& sheet, const TDetailsExcelOptions& o) {
    // RowCount includes the heading row, so 1 means there is no data row.
    if (sheet.RowCount() <= 1 || sheet.Text(1, 0).isEmpty()) return {};
    QString folder = o.Folder;
    if (folder.isEmpty() && !ExportFolder(folder)) throw std::runtime_error(ExportFolderFailedText(folder).toStdString());
    TKsmWorkbook book;
    if (!book.Create(TKsmWorkbook::NewFileName(folder, o.Caption, QDateTime::currentDateTime()), o.Caption))
        throw std::runtime_error(book.Error().toStdString());
    const QString d = o.Locale.decimalPoint();
    bool refused = false;
    std::vector<int> longest(size_t(sheet.ColumnCount()), 0);
    struct TMergedText {
        int First, Last, Characters;
    };
    std::vector<TMergedText> merged;
    TKsmCellLook textLook;
    textLook.NumberFormat = QStringLiteral("@");
    textLook.LeftAligned = true;
    for (int row = 0; row < sheet.RowCount(); ++row) {
        const int out = row + 1; // below the title row
        for (int col = 0; col < sheet.ColumnCount(); ++col) {
            QString s = sheet.Text(row, col);
            s.remove(QLatin1Char('\r'));
            // A merged cell goes as the window shows it: one cell over its
            // columns holding its text (a name, a heading or a list) once.
            if (const TDetailsMerge* m = row > 0 ? sheet.MergeAt(row, col) : nullptr; m && m->Count > 1) {
                // The last column is inclusive and kept inside the sheet: first 1 and count 2 give
                // 2.
                const int last = std::min(m->First + m->Count, sheet.ColumnCount()) - 1;
                refused |= !book.MergeText(out, col, last, s, textLook);
                merged.push_back({col, last, DetailsLongestLine(s)});
                // Together with the loop's own step this continues behind the range; otherwise the
                // covered columns would be written again with the same text.
                col = last;
                continue;
            }
            // Stays false when the number cannot be read or the date is not valid, so that such a
            // cell is still written as text below.
            bool written = false;
            // The headings name columns and column 0 names players, teams
            // and sections: text whatever they read.
            const bool asText = row == 0 || col == 0 || sheet.MergeAt(row, col);
            const TExcelCellKind kind = asText ? eckText : ClassifyDetailsCell(s, o.Locale);
            switch (kind) {
            case eckInteger:
            case eckDecimal: {
                double value = 0;
                if (!PlainNumberValue(s, d, emrNone, value)) break;
                TKsmCellLook look;
                if (kind == eckDecimal) look.NumberFormat = QStringLiteral("0.00");
                refused |= !book.WriteNumber(out, col, value, look);
                written = true;
                break;
            }
            case eckDate: {
                const QDate date(s.mid(6, 4).toInt(), s.mid(3, 2).toInt(), s.mid(0, 2).toInt());
                if (!date.isValid()) break;
                TKsmCellLook look;
                look.NumberFormat = WorkbookDateFormat(false, o.Locale);
                refused |= !book.WriteDate(out, col, date, look);
                written = true;
                break;
            }
            case eckText:
                break;
            }
            if (!written)
                refused |= s.isEmpty() ? !book.WriteBlank(out, col, textLook) : !book.WriteText(out, col, s, textLook);
            // Merged texts never get here, so a long list does not widen its first column alone.
            longest[size_t(col)] = std::max(longest[size_t(col)], DetailsLongestLine(s));
        }
    }
    std::vector<double> widths(longest.size());
    for (size_t col = 0; col < longest.size(); ++col) widths[col] = FittedColumnWidth(longest[col]);
    // A merged text that its columns cannot hold widens the last of them.
    for (const TMergedText& m : merged) {
        // With 20 of room and 26 needed the last column grows by 6. The widths change in place, so
        // a later merged text already counts that gain.
        double room = 0;
        for (int col = m.First; col <= m.Last; ++col) room += widths[size_t(col)];
        const double needed = FittedColumnWidth(m.Characters);
        if (needed > room) widths[size_t(m.Last)] += needed - room;
    }
    TKsmCellLook titleLook;
    titleLook.Bold = true;
    titleLook.FontSize = 14;
    refused |= !book.WriteText(0, 0, o.Title, titleLook);
    for (int col = 0; col < sheet.ColumnCount(); ++col) book.SetColumnWidth(col, widths[size_t(col)]);
    if (!book.Close()) throw std::runtime_error(book.Error().toStdString());
    TWorkbookOutcome outcome;
    outcome.FileName = book.FileName();
    outcome.CellsRefused = refused;
    // Set only when opening was asked for and failed; the written file remains either way.
    outcome.NotOpened = o.Show && !OpenWrittenWorkbook(outcome.FileName);
    return outcome;
}
