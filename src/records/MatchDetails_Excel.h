#pragma once
// The match details sheet sent to a new workbook (data/files/KsmWorkbook.h):
// the caption's title in bold 14 pt in A1, the headings and rows below it,
// each cell typed by ClassifyDetailsCell (the headings and column 0, where
// names and headings stand, as text) and the columns fitted to their texts
// afterwards. Line breaks of wrapped lists are kept, carriage returns
// dropped.
//
// Merged cells go as the window shows them: one merged range over the
// same columns holding the text once (a name, a heading or a list, always
// as text); the cells it covers hold nothing of their own. A merged text
// its columns cannot hold widens the last of them.

#include "data/files/KsmExcelGrid.h"
#include "records/MatchDetails_Rules.h"

#include <QLocale>
#include <QString>

// Ten characters with the locale's date separator at positions 3 and 6
// (counted from 1) are a date whatever else they hold; any other text
// follows the rule of every workbook (PlainNumberKind, with the locale's
// decimal separator; a minus sign makes the cell text): only a plain number
// is a number, a list of figures ("9,9", "101,101") is text.
TExcelCellKind ClassifyDetailsCell(const QString& text, const QLocale& locale = QLocale());
// The date separator of the locale's short date format ("." for de_DE, "/" for en_US).
QString DetailsDateSeparator(const QLocale& locale);


struct TDetailsExcelOptions {
    QString Caption;  // the file's name and title property (what it holds: the match)
    QString Title;    // A1
    QString Folder;   // the export folder unless set
    QLocale Locale;   // separators of the numbers and dates read
    bool Show = true; // open the written file
};

// Writes the workbook and opens it when options.Show is set. Nothing is
// written (an empty outcome) unless the sheet has a row below the headings
// and its cell (1, 0) holds text. A cell the workbook refuses is left out and
// the rest written (CellsRefused). Throws std::runtime_error with the reason
// when the folder or the file cannot be written; the command shows it.
TWorkbookOutcome SendDetailsToExcel(const TMatchDetailsSheet& sheet, const TDetailsExcelOptions& options);
