#include "records/MatchDetails_Excel.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/drtDb.h"
#include "data/files/KsmWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <vector>

namespace {

bool IsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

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
    if (text.isEmpty()) return eckText;
    const QString d = locale.decimalPoint();
    const QString t = locale.groupSeparator();
    const QString dateSep = DetailsDateSeparator(locale);
    if (text.size() == 10 && text.mid(2, 1) == dateSep && text.mid(5, 1) == dateSep) return eckDate;
    bool integer = true, decimal = true;
    int decimals = 0, minus = 0, lastT = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        const bool digit = IsDigit(text[i]);
        if (!digit) integer = false;
        if (ch == QLatin1String("-")) ++minus;
        if (digit) continue;
        if (ch == d) {
            ++decimals;
        } else if (!t.isEmpty() && ch == t) {
            const int pos = i + 1;
            if (pos == 1 || (lastT > 0 && pos - lastT < 3)) decimal = false;
            lastT = pos;
        } else {
            decimal = false;
        }
    }
    if (minus > 1 || decimals > 1) return eckText;
    return integer ? eckInteger : decimal ? eckDecimal : eckText;
}

bool SendDetailsToExcel(const TMatchDetailsSheet& sheet, const TDetailsExcelOptions& o, QString* fileName) {
    if (fileName) fileName->clear();
    if (sheet.RowCount() <= 1 || sheet.Text(1, 0).isEmpty()) return false;
    QString folder = o.Folder;
    if (folder.isEmpty() && !ExportFolder(folder)) {
        ShowError(
            QStringLiteral("Cannot create the export folder \"%1\".").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    TKsmWorkbook book;
    if (!book.Create(TKsmWorkbook::NewFileName(folder, o.Caption, QDateTime::currentDateTime()), o.Caption)) {
        ShowError(book.Error());
        return false;
    }
    const QString d = o.Locale.decimalPoint();
    const QString t = o.Locale.groupSeparator();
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
            switch (ClassifyDetailsCell(s, o.Locale)) {
            case eckInteger:
            case eckDecimal: {
                TKsmCellLook look;
                if (s.contains(d)) {
                    QString plain = s;
                    if (!t.isEmpty() && t != d) plain.remove(t);
                    plain.replace(d, QStringLiteral("."));
                    bool ok = false;
                    const double value = plain.toDouble(&ok);
                    if (!ok) break;
                    look.NumberFormat = QStringLiteral("0") + d + QStringLiteral("00");
                    refused |= !book.WriteNumber(out, col, value, look);
                } else {
                    bool ok = false;
                    const int value = DigitsToInt(s, &ok);
                    refused |= !book.WriteNumber(out, col, ok ? value : 0, look);
                }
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
    if (refused) ShowInfo(QStringLiteral("Error in grid data !"));
    if (!book.Close()) {
        ShowError(book.Error());
        return false;
    }
    if (fileName) *fileName = book.FileName();
    if (o.Show) OpenWrittenWorkbook(book.FileName());
    return true;
}
