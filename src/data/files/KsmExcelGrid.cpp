/*
 * Writes a grid's header and rows, and optionally a second grid below it, to a new workbook file.
 * ExportToExcel settles the folder, the column range and the widths, and has WriteBlock send each
 * grid. WriteBlock picks a date, number, text or blank for each cell, with the free functions
 * judging the text by its form and then converting it; text that fails conversion is sent as text.
 * Failures of the folder or the file are thrown, while refused cells only set a flag in the
 * outcome. With WriteBackCleaned the export also changes the source grid.
 */
#include "data/files/KsmExcelGrid.h"

#include "data/db/drtDb.h"
#include "data/files/KsmWorkbook.h"
#include "platform/KsmGridRoles.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Number formats in the workbook's own notation: "," groups thousands and
// "." marks the decimals whatever the writer's locale; the reader shows
// them with its own separators.
const QString kThousandsFormat = QStringLiteral("#,##0");
const QString kDecimalFormat = QStringLiteral("0.00");
const QString kTextFormat = QStringLiteral("@");

} // namespace

// Joins the ASCII digits and skips every other character, so "1.234" gives 1234. Only a minus at
// the very start makes the result negative. Text without digits gives 0 with ok still true; a
// value outside the int range gives 0 with ok false.
int DigitsToInt(const QString& Text, bool* ok) {
    if (ok) *ok = true;
    qint64 value = 0;
    bool any = false;
    for (QChar c : Text) {
        if (!c.isDigit() || c.unicode() > '9') continue;
        any = true;
        value = value * 10 + (c.unicode() - '0');
        // One more than the int maximum must pass, because "-2147483648" is negated only after the
        // loop. Stopping beyond it also keeps the 64-bit value from overflowing on long digit
        // runs.
        if (value > qint64(std::numeric_limits<int>::max()) + 1) break;
    }
    const bool negative = Text.startsWith(QLatin1Char('-'));
    if (negative) value = -value;
    if (!any) return 0;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        if (ok) *ok = false;
        return 0;
    }
    return int(value);
}

QDate ReadDottedDate(const QString& Text) {
    if (Text.size() != 10 || Text[2] != QLatin1Char('.') || Text[5] != QLatin1Char('.')) return {};
    bool d = false, m = false, y = false;
    const int day = Text.mid(0, 2).toInt(&d);
    const int month = Text.mid(3, 2).toInt(&m);
    const int year = Text.mid(6, 4).toInt(&y);
    // toInt also accepts a sign, so "+1.02.2024" would pass without this check of every digit
    // position.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!Text[i].isDigit() || Text[i].unicode() > '9') return {};
    if (!d || !m || !y) return {};
    // QDate turns out invalid for an impossible day such as 31.02.2024, and callers must test for
    // that.
    return QDate(year, month, day);
}

// Decides by form alone whether a text is an integer, a decimal or plain text; the size of the
// number is not checked here. D is the decimal separator, but "." is accepted beside it. One
// foreign character makes the whole text eckText.
TExcelCellKind PlainNumberKind(const QString& Text, const QString& D, TExcelMinusRule Minus) {
    if (Text.isEmpty() || D.isEmpty()) return eckText;
    int minusCount = 0, minusPositions = 0, decimals = 0;
    int digitsBefore = 0, digitsAfter = 0;  // around the decimal separator
    bool listMark = false;                  // the separator read is the "," that also parts a list
    for (qsizetype i = 0; i < Text.size();) {
        const QChar c = Text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            ++(decimals ? digitsAfter : digitsBefore);
            ++i;
        } else if (c == QLatin1Char('-')) {
            ++minusCount;
            // Adds up one-based positions: a single leading minus gives 1, while a minus further
            // on or a second one gives at least 2. That lets emrFirstOnly be tested with one
            // comparison.
            minusPositions += int(i) + 1;
            ++i;
        } else if (c == QLatin1Char('.') || Text.mid(i, D.size()) == D) {
            ++decimals;
            listMark = c == QLatin1Char(',');
            // D may be longer than one character, so the whole separator is stepped over.
            i += c == QLatin1Char('.') ? 1 : D.size();
        } else {
            return eckText;
        }
    }
    const bool badMinus = Minus == emrFirstOnly ? minusPositions > 1
                          : Minus == emrNone    ? minusCount > 0
                                                : minusCount > 1;
    // At least one digit must precede the separator: ".5" and a lone "-" stay text.
    if (badMinus || decimals > 1 || digitsBefore == 0) return eckText;
    // A whole part with a leading zero ("007", "0012") is a code or a name: as
    // a number it would lose its zeros.
    const QString whole = Text.startsWith(QLatin1Char('-')) ? Text.mid(1) : Text;
    // The second character must be a digit too, so "0" and "0.50" still count as numbers.
    if (whole.size() > 1 && whole[0] == QLatin1Char('0') && whole[1].isDigit()) return eckText;
    if (decimals == 0) return eckInteger;
    // Where "," marks the decimals it also parts the figures of a list
    // ("9,9", "101,120"), so it makes a number only in the form every figure
    // of the program has: two decimals ("45,67").
    if (listMark) return digitsAfter == 2 ? eckDecimal : eckText;
    // A trailing separator, as in "5.", leaves the text as text.
    return digitsAfter > 0 ? eckDecimal : eckText;
}

// Value may be used only when the result is true.
bool PlainNumberValue(const QString& Text, const QString& D, TExcelMinusRule Minus, double& Value) {
    switch (PlainNumberKind(Text, D, Minus)) {
    case eckInteger: {
        bool ok = false;
        // A figure too large for int, such as "3000000000", fails here, and WriteBlock then sends
        // it as text.
        Value = DigitsToInt(Text, &ok);
        return ok;
    }
    case eckDecimal: {
        bool ok = false;
        Value = QString(Text).replace(D, QStringLiteral(".")).toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

TExcelCellKind TMvExcelGrid::ClassifyCell(const QString& Text, const QLocale& Locale, TExcelMinusRule Minus) {
    return ClassifyCell(Text, Locale.decimalPoint(), Minus);
}

TExcelCellKind TMvExcelGrid::ClassifyCell(const QString& Text, const QString& d, TExcelMinusRule Minus) {
    // Only the length and the two dots are checked, so "12.34.5678" is classed as a date as well;
    // ReadDottedDate rejects it later and the cell goes out as text.
    if (Text.size() == 10 && Text[2] == QLatin1Char('.') && Text[5] == QLatin1Char('.')) return eckDate;
    return PlainNumberKind(Text, d, Minus);
}

void TMvExcelGrid::StripCarriageReturns(const QString& Text, QString& Result) {
    Result = Text;
    Result.remove(QLatin1Char('\r'));
}

// The range covers a single cell, so both ends carry the same name.
void TMvExcelGrid::CellRange(int Col, int Row, TERange& Range) {
    Range.First = ExcelCellName(Col, Row);
    Range.Last = Range.First;
}

TWorkbookOutcome TMvExcelGrid::ExportToExcel() {
    // Cleared first, so an export that throws does not leave the name of an earlier file behind.
    m_fileName.clear();
    if (!Grid) return {};
    const QAbstractItemModel& grid = *Grid;
    const int rows = grid.rowCount() + 1;  // the header row first
    const int columns = grid.columnCount();
    // The handler runs before the title, folder and column settings are read, so it can still
    // change them for this export. The counts it receives include the header row.
    if (OnSendToExcel) OnSendToExcel(*this, rows, columns);

    QString folder = Folder;
    if (folder.isEmpty() && !ExportFolder(folder)) throw std::runtime_error(ExportFolderFailedText(folder).toStdString());
    TKsmWorkbook book;
    if (!book.Create(TKsmWorkbook::NewFileName(folder, ExcelCaption, QDateTime::currentDateTime()), ExcelCaption))
        throw std::runtime_error(book.Error().toStdString());

    // A title takes sheet row 0 and moves the first block down by one.
    const int top = Title.isEmpty() ? 0 : 1;
    bool refused = false;
    if (top) {
        TKsmCellLook look;
        look.Bold = true;
        look.FontSize = 14;
        refused |= !book.WriteText(0, 0, Title, look);
    }
    const int first = std::clamp(FirstColumn, 0, columns);
    // SentColumns is the end of the range, not a count: with 6 columns, FirstColumn 1 and
    // SentColumns 4, grid columns 1 to 3 land in sheet columns 0 to 2. A negative value means up
    // to the last column.
    const int sent = SentColumns < 0 ? columns : std::clamp(SentColumns, first, columns);
    // Longest line per sheet column, shared by both blocks so that a column they both fill fits
    // the longer text. The title is not measured.
    std::vector<int> longest;
    refused |= !WriteBlock(book, *Grid, top, 0, first, sent, BlankBesideMerged, TextColumns, longest);
    if (SecondGrid) {
        // With a title, 10 data rows and a gap of 2 this is 1 + 11 + 2 = 14: the first block fills
        // rows 1 to 11, and rows 12 and 13 stay empty.
        const int secondTop = top + rows + std::max(SecondGap, 0);
        refused |= !WriteBlock(book, *SecondGrid, secondTop, std::max(SecondColumn, 0), 0, SecondGrid->columnCount(),
                               false, {}, longest);
    }
    for (int j = first; j < sent; ++j) {
        const int col = j - first;
        const bool hidden = grid.headerData(j, Qt::Horizontal, ksm::GridColumnHiddenRole).toBool();
        const int px = hidden ? 0 : grid.headerData(j, Qt::Horizontal, ksm::GridColumnWidthRole).toInt();
        // The width comes either from the longest text sent or from the grid's own pixel width,
        // where 72 pixels give 12. Hidden columns get 0 in both cases.
        if (FitWidths)
            book.SetColumnWidth(col, hidden ? 0 : FittedColumnWidth(size_t(col) < longest.size() ? longest[size_t(col)] : 0));
        else
            book.SetColumnWidth(col, px > 0 ? px * 1.2 / 7.2 : 0);
    }
    // Columns only the second block fills are fitted to it.
    for (int col = std::max(sent - first, 0); FitWidths && col < int(longest.size()); ++col)
        if (longest[size_t(col)] > 0) book.SetColumnWidth(col, FittedColumnWidth(longest[size_t(col)]));
    // The file must be closed before its name is published and before it is opened for viewing.
    if (!book.Close()) throw std::runtime_error(book.Error().toStdString());
    m_fileName = book.FileName();
    TWorkbookOutcome outcome;
    outcome.FileName = m_fileName;
    outcome.CellsRefused = refused;
    outcome.NotOpened = ShowExcel && !OpenWrittenWorkbook(m_fileName);
    return outcome;
}

// Sends grid columns first to end - 1 with the block's upper left corner at sheet cell (top,
// left). Block row 0 is the header, so block row i shows model row i - 1. Returns false when the
// workbook refused at least one cell, but still goes through the rest.
bool TMvExcelGrid::WriteBlock(TKsmWorkbook& book, QAbstractItemModel& grid, int top, int left, int first, int end,
                              bool blankBesideMerged, const QList<int>& textColumns, std::vector<int>& longest) {
    const int rows = grid.rowCount() + 1;  // the header row first
    const QString d = DecimalSeparator.isEmpty() ? Locale.decimalPoint() : DecimalSeparator;
    // Only ever grows, so the lengths measured for an earlier block survive.
    if (longest.size() < size_t(left + std::max(end - first, 0))) longest.resize(size_t(left + std::max(end - first, 0)), 0);
    const auto inRange = [&](int i, int j) {
        return i > 0 && j >= 0 && grid.data(grid.index(i - 1, j), ksm::GridSpanRole).isValid();
    };
    // The block row from which cells beside a merged range go empty.
    int blankFrom = 1;
    // Looks in the first grid column for the row showing BlankMergedFrom. Without a match
    // blankFrom stays 1, and blanking applies from the first data row.
    if (blankBesideMerged && !BlankMergedFrom.isEmpty())
        for (int i = 1; i < rows; ++i)
            if (grid.data(grid.index(i - 1, 0), Qt::DisplayRole).toString() == BlankMergedFrom) {
                blankFrom = i;
                break;
            }
    bool refused = false;
    for (int i = 0; i < rows; ++i) {
        for (int j = first; j < end; ++j) {
            const int row = top + i, col = left + j - first;
            const QModelIndex index = i > 0 ? grid.index(i - 1, j) : QModelIndex();
            const QString raw = i == 0 ? grid.headerData(j, Qt::Horizontal, Qt::DisplayRole).toString()
                                       : grid.data(index, Qt::DisplayRole).toString();
            QString s;
            StripCarriageReturns(raw, s);
            // A cell is emptied when its left neighbour belongs to a merged range. BlankMergedKept
            // lists the exceptions as (grid column, block row), with the header counted as row 0.
            const bool blanked = blankBesideMerged && i >= blankFrom && j >= 1 && inRange(i, j - 1) &&
                                 !BlankMergedKept.contains(QPoint(j, i));
            if (blanked) s.clear();
            // A caption names its column ("180", "2024") and a list or name
            // column keeps what it shows: neither is a figure to sum.
            const bool asText = i == 0 || textColumns.contains(j);
            const TExcelCellKind kind = asText ? eckText : ClassifyCell(s, d, MinusRule);
            bool written = false;
            QString back = s;
            // ReadDate is asked only for the listed date columns and takes precedence over the
            // kind found above. If it returns an invalid date, the cell is treated like any other.
            const QDateTime shown = !asText && !s.isEmpty() && ReadDate && DateColumns.contains(j) ? ReadDate(s)
                                                                                                   : QDateTime();
            if (shown.isValid()) {
                TKsmCellLook look;
                // Midnight counts as a date without a time.
                const bool timed = shown.time() != QTime(0, 0);
                look.NumberFormat = timed ? CellDateTimeFormat : CellDateFormat;
                refused |= timed ? !book.WriteDateTime(row, col, shown, look) : !book.WriteDate(row, col, shown.date(), look);
                written = true;
            } else if (kind == eckInteger || kind == eckDecimal) {
                double value = 0;
                // Stays false when the conversion fails, which leads to the text branch below.
                written = PlainNumberValue(s, d, MinusRule, value);
                if (written) {
                    TKsmCellLook look;
                    if (kind == eckDecimal) look.NumberFormat = kDecimalFormat;
                    else if (Thousandsep) look.NumberFormat = kThousandsFormat;
                    refused |= !book.WriteNumber(row, col, value, look);
                    back = QString(s).replace(QLatin1Char('.'), d);  // the locale's decimal separator
                }
            } else if (kind == eckDate) {
                const QDate date = ReadDottedDate(s);
                if (date.isValid()) {
                    TKsmCellLook look;
                    look.NumberFormat = CellDateFormat;
                    refused |= !book.WriteDate(row, col, date, look);
                    written = true;
                }
            }
            if (!written) {
                TKsmCellLook look;
                look.NumberFormat = kTextFormat;
                // The text format keeps a spreadsheet from reading entries such as "007" as
                // numbers. Headers, text columns and failed numbers or dates all end up here.
                refused |= s.isEmpty() ? !book.WriteBlank(row, col, look) : !book.WriteText(row, col, s, look);
            }
            // A cell sent with its range's text or sent empty keeps its own text in the grid.
            const bool ownText = !blanked && grid.data(index, Qt::EditRole).toString() == raw;
            // Puts the cleaned text, without carriage returns and with the decimal separator in
            // use, back into the source grid.
            if (WriteBackCleaned && i > 0 && back != raw && ownText) grid.setData(index, back, Qt::EditRole);
            // Measured line by line, since a cell with several lines needs only the width of its
            // longest one.
            for (const QString& line : s.split(QLatin1Char('\n')))
                longest[size_t(col)] = std::max<int>(longest[size_t(col)], int(line.size()));
        }
    }
    return !refused;
}
