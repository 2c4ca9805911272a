#include "records/MatchDetails_Excel.h"

#include "data/db/drtDb.h"
#include "data/files/KsmWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// The first row (grid rows, 0 the headings) whose column 0 reads "Darts"; 1 when none does.
int FirstListRow(const TMatchDetailsSheet& sheet) {
    for (int row = 1; row < sheet.RowCount(); ++row)
        if (sheet.Text(row, 0) == QLatin1String("Darts")) return row;
    return 1;
}

QString DetailsTextFrom(const TMatchDetailsSheet& sheet, int row, int column, int listRow) {
    if (row >= listRow && column >= 1 && sheet.MergeAt(row, column - 1) &&
        !(column == 2 && (row == 1 || row == 2)))
        return {};
    return sheet.Text(row, column);
}

} // namespace

QString DetailsDateSeparator(const QLocale& locale) {
    for (QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace()) return QString(c);
    return QStringLiteral(".");
}

TExcelCellKind ClassifyDetailsCell(const QString& text, const QLocale& locale) {
    const QString dateSep = DetailsDateSeparator(locale);
    if (text.size() == 10 && text.mid(2, 1) == dateSep && text.mid(5, 1) == dateSep) return eckDate;
    return PlainNumberKind(text, locale.decimalPoint(), emrNone);
}

TWorkbookOutcome SendDetailsToExcel(const TMatchDetailsSheet& sheet, const TDetailsExcelOptions& o) {
    if (sheet.RowCount() <= 1 || sheet.Text(1, 0).isEmpty()) return {};
    QString folder = o.Folder;
    if (folder.isEmpty() && !ExportFolder(folder)) throw std::runtime_error(ExportFolderFailedText(folder).toStdString());
    TKsmWorkbook book;
    if (!book.Create(TKsmWorkbook::NewFileName(folder, o.Caption, QDateTime::currentDateTime()), o.Caption))
        throw std::runtime_error(book.Error().toStdString());
    const QString d = o.Locale.decimalPoint();
    const QString dateSep = DetailsDateSeparator(o.Locale);
    const int listRow = FirstListRow(sheet);
    bool refused = false;
    std::vector<int> longest(size_t(sheet.ColumnCount()), 0);
    for (int row = 0; row < sheet.RowCount(); ++row) {
        const int out = row + 1; // below the title row
        for (int col = 0; col < sheet.ColumnCount(); ++col) {
            QString s = DetailsTextFrom(sheet, row, col, listRow);
            s.remove(QLatin1Char('\r'));
            bool written = false;
            // The headings name columns, column 0 names players, teams and
            // sections, and a merged cell holds a name, a heading or a list
            // ("9,9" reads as a decimal where "," marks decimals): text
            // whatever they read.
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
                look.NumberFormat =
                    QStringLiteral("dd") + dateSep + QStringLiteral("mm") + dateSep + QStringLiteral("yyyy");
                refused |= !book.WriteDate(out, col, date, look);
                written = true;
                break;
            }
            case eckText:
                break;
            }
            if (!written) {
                TKsmCellLook look;
                look.NumberFormat = QStringLiteral("@");
                look.LeftAligned = true;
                refused |=
                    s.isEmpty() ? !book.WriteBlank(out, col, look) : !book.WriteText(out, col, s, look);
            }
            for (const QString& line : s.split(QLatin1Char('\n')))
                longest[size_t(col)] = std::max<int>(longest[size_t(col)], int(line.size()));
        }
    }
    TKsmCellLook titleLook;
    titleLook.Bold = true;
    titleLook.FontSize = 14;
    refused |= !book.WriteText(0, 0, o.Title, titleLook);
    for (int col = 0; col < sheet.ColumnCount(); ++col)
        book.SetColumnWidth(col, FittedColumnWidth(longest[size_t(col)]));
    if (!book.Close()) throw std::runtime_error(book.Error().toStdString());
    TWorkbookOutcome outcome;
    outcome.FileName = book.FileName();
    outcome.CellsRefused = refused;
    outcome.NotOpened = o.Show && !OpenWrittenWorkbook(outcome.FileName);
    return outcome;
}
