#pragma once
// A written workbook read back for the tests: unpacked with TKsmZip (the
// entry names of a workbook are unique without their folders) and its
// sheet, shared strings and styles parsed.

#include <QAbstractItemModel>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QUrl>
#include <QString>
#include <QStringList>

struct XlsxCell {
    QString type;     // "s" shared string, "n" (or empty) number, "str"/"inlineStr" other texts
    QString value;    // the raw <v>
    QString text;     // the string a shared-string cell refers to
    bool formula = false;
    int style = 0;
    QString numberFormat;  // the format code of its style ("General" when none)
    bool bold = false;
    double fontSize = 11;
    QString fontColor;     // "FFFF0000" for red, empty when automatic
    QStringList borders;   // edges with a border: "left", "top", "right", "bottom"
    bool wrap = false;     // the text wraps in its cell (its line breaks show)
};

struct XlsxSheet {
    bool ok = false;
    QString error;
    QMap<QString, XlsxCell> cells;     // by "A1" name
    QMap<int, double> widths;          // by column counted from 1
    QMap<int, bool> hiddenColumns;
    QMap<int, double> rowHeights;      // by row counted from 1
    QString title;                     // the workbook's title property
    bool anyFormula = false;
    QString dimension;                 // <dimension ref="A1:E10">

    bool isNumber(const QString& cell) const;
    double number(const QString& cell) const;
    // A shared string's text (empty for other cells).
    QString string(const QString& cell) const;
};

// Reads `file` (unpacking it into `folder`).
XlsxSheet ReadXlsx(const QString& file, const QString& folder);

// Catches the files the program asks the desktop to open (installed with
// QDesktopServices::setUrlHandler for "file").
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    QStringList files;
public slots:
    void open(const QUrl& url) { files << url.toLocalFile(); }
};

// A workbook as a spreadsheet library reads it: the first sheet's cells
// through python3's openpyxl, a reader of its own that shares nothing with
// the writer. Each filled cell by "A1" name: its kind ("n" a number, "d" a
// date, "s" a text) and its value as text (a number as Python prints it,
// "99" or "27.83"), its number format, the widths set on columns and the
// merged ranges. ok false with the reason when no python3 with openpyxl
// is found (scripts/deps.sh installs it) or the file cannot be read.
struct OpenpyxlSheet {
    bool ok = false;
    QString error;
    QMap<QString, QPair<QString, QString>> cells;
    QMap<QString, QString> formats;  // each filled cell's number format ("General" when none)
    QMap<QString, double> widths;    // the columns given a width, by letter ("A")
    QStringList merged;              // the merged ranges ("A4:B4"), sorted

    QString kind(const QString& cell) const { return cells.value(cell).first; }
    QString value(const QString& cell) const { return cells.value(cell).second; }
    bool isText(const QString& cell, const QString& text) const { return kind(cell) == "s" && value(cell) == text; }
};
OpenpyxlSheet ReadWithOpenpyxl(const QString& file);

// Fails the test where the sheet does not read as the window's grid shows
// it: its header row at sheet row `top` (counted from 0) as text, and each
// cell of its rows below by the kind of its column in `kinds` (one letter a
// grid column from column A on): 's' the text the grid shows, 'n' a number
// of the figure it shows (its "," or "." read as the decimal mark), 'd' a
// date, ' ' not looked at. An empty grid cell is an empty sheet cell.
void ExpectSheetShowsGrid(const OpenpyxlSheet& sheet, const QAbstractItemModel& grid, int top, const QString& kinds);
