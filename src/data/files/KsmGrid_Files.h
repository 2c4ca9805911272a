#pragma once
// The shared grid written to and read from files: CSV (RFC 4180, UTF-8;
// read back with the Windows-1252 fallback of every text file), an HTML
// table with every text escaped, and an .xlsx sheet. The CSV routines share
// the quoting and splitting of data/files/KsmTextFile.h with the player and
// pair files. Every writer takes all columns, hidden ones included, so a
// file read back gives the same grid, and writes its file whole or not at
// all: a write the disk refuses leaves the file that was there as it was,
// and its error reads "Cannot write file ...: " with the reason in words
// ("the disk is full").

#include "data/base/KsmGrid.h"

#include <QString>

struct TKsmCsvOptions {
    QChar Separator = QLatin1Char(',');
    bool HeaderRow = true;  // the first line holds the column headers
    bool SkipHidden = false;  // hidden columns left out (a file for people, not for reading back)
};

// The grid as CSV text: lines end with "\r\n", a field is quoted only when it
// holds the separator, a quote or a line break.
QString GridToCsv(const TKsmGridModel& grid, const TKsmCsvOptions& options = {});
// The grid refilled from CSV text: as many columns as the widest line; with
// HeaderRow the first line gives the headers. Check boxes and buttons stay
// the caller's to set.
void GridFromCsv(TKsmGridModel& grid, const QString& text, const TKsmCsvOptions& options = {});
// The same through a file. False (and the error text) when it cannot be
// written or read; the grid is left as it was on a failed read.
bool SaveGridCsv(const TKsmGridModel& grid, const QString& fileName, const TKsmCsvOptions& options = {},
                 QString* error = nullptr);
bool LoadGridCsv(TKsmGridModel& grid, const QString& fileName, const TKsmCsvOptions& options = {},
                 QString* error = nullptr);

// An HTML page holding the grid as one table (headers, rows, footer); hidden
// columns are left out, every text is escaped.
QString GridToHtml(const TKsmGridModel& grid, const QString& title = {});
bool SaveGridHtml(const TKsmGridModel& grid, const QString& fileName, const QString& title = {},
                  QString* error = nullptr);

// An .xlsx workbook of one sheet named `sheetName` (characters Excel refuses
// are replaced, the name cut to 31): the header row in bold and as text,
// then the rows. A cell is a number by the rule of every workbook
// (PlainNumberKind, "." the decimal mark the grids show), except in
// `textColumns`, whose names and lists go as the text they show; every
// other cell is a string (never a formula, whatever it begins with). A
// column of figures shown with their signs ("+3", "0", "-1") goes as
// numbers whose format shows the sign. Each shown column is as wide as its
// longest text.
bool SaveGridXlsx(const TKsmGridModel& grid, const QString& fileName, const QString& sheetName,
                  QString* error = nullptr, const QList<int>& textColumns = {});
