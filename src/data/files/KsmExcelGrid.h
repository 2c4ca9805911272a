#pragma once
// TMvExcelGrid: a grid sent to a new workbook (data/files/KsmWorkbook.h),
// every cell typed: an integer, a decimal number, a date or a text, each
// with its number format, and the columns as wide as the grid's. The header
// row is the sheet's first row. The file goes to the export folder under the
// caption and the time and is opened with the desktop's program when
// ShowExcel is set; when no program opens it the command says where it is.
//
// Options cover the list windows' variants: a title row above the data,
// how far columns are sent, where a minus sign may stand, texts written
// back into the grid in their cleaned form, widths fitted to the texts, the
// rule that sends the cells beside a merged range empty, and a second grid
// written as a block below the first.

#include "data/base/drtUtils_Dates.h"
#include "data/files/KsmWorkbook.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <QPoint>
#include <QList>

#include <functional>
#include <vector>

class QAbstractItemModel;

// The first and last cell of a range, "A1"-style (equal for one cell).
struct TERange {
    QString First;
    QString Last;
};

enum TExcelCellKind { eckInteger = 0, eckDecimal = 1, eckText = 2, eckDate = 3 };

// Where a minus sign may stand in a number.
enum TExcelMinusRule {
    emrFirstOnly,  // only in front ("-5"; "5-" and "--5" are text)
    emrNone,       // nowhere: a minus sign makes the cell text
    emrOnce,       // once, anywhere among the digits
};

class TMvExcelGrid {
public:
    // ---- properties --------------------------------------------------------
    QAbstractItemModel* Grid = nullptr;  // nothing is exported without one
    QString ExcelCaption = QStringLiteral("Excel Export");  // the file's name and title
    bool ShowExcel = true;                                  // open the written file
    bool ReplaceDot = true;                                 // kept for the windows' settings; not read
    bool Thousandsep = true;                                // integers grouped by thousands
    // Every workbook's one form: the user's short date (WorkbookDateFormat).
    QString CellDateFormat = WorkbookDateFormat(false);
    QString CellDateTimeFormat = WorkbookDateFormat(true);  // dates read with a time of day
    std::function<void(TMvExcelGrid& sender, int rows, int columns)> OnSendToExcel;

    // ---- variants ----------------------------------------------------------
    QString Title;                           // bold 14 pt in A1 above the data (none when empty)
    int SentColumns = -1;                    // grid columns 0 .. SentColumns - 1 are sent (-1: all)
    TExcelMinusRule MinusRule = emrFirstOnly;
    bool WriteBackCleaned = false;           // cleaned texts written back into the grid
    bool FitWidths = false;                  // widths from the texts instead of the grid's
    QString Folder;                          // the export folder unless set
    QLocale Locale;                          // separators of the numbers read
    QString DecimalSeparator;                // the locale's unless set ("." is read as one too)
    int FirstColumn = 0;                     // grid columns before it are not sent; it goes to column A

    // Grid columns that show dates in the window's own form: ReadDate turns
    // each text of them into the moment it shows, which is written as a
    // date (with its time of day when it has one) so the sheet sorts it. A
    // text it cannot read (invalid result) is classified as any other.
    QList<int> DateColumns;
    std::function<QDateTime(const QString& text)> ReadDate;

    // Grid columns of the first grid that hold lists or names (checkouts
    // "101,120", a player called "180"): every cell of them goes as the
    // text it shows, whatever it looks like. A list such as "101,101" would
    // otherwise read as one number with a thousands separator.
    QList<int> TextColumns;

    // Merged ranges. A cell inside a range is sent with the range's text (the
    // model's DisplayRole). With BlankBesideMerged, from the first sheet row
    // of the block (the header row is 0) whose column 0 reads
    // BlankMergedFrom (row 1 when none does, or when BlankMergedFrom is
    // empty) downwards, a cell in grid column 1 or beyond whose left
    // neighbour belongs to a merged range is sent empty, except the cells in
    // BlankMergedKept (x the grid column, y the block row).
    bool BlankBesideMerged = false;
    QString BlankMergedFrom;
    QList<QPoint> BlankMergedKept;

    // A second grid (its header row and rows) written below the first:
    // SecondGap blank rows after the first block's last row, from sheet
    // column SecondColumn (0 = A) on, all of its columns, typed and cleaned as
    // the first.
    QAbstractItemModel* SecondGrid = nullptr;
    int SecondColumn = 4;
    int SecondGap = 2;

    // ---- results -----------------------------------------------------------
    QString FileName() const { return m_fileName; }

    // Writes the workbook (the header row always as text) and opens it when
    // ShowExcel is set. A cell the workbook refuses is left out and the
    // rest written (CellsRefused). Throws std::runtime_error with the reason
    // when the folder or the file cannot be written (nothing is then left or
    // opened); the window's command shows it (GuardWorkbookExport). Nothing
    // written (an empty outcome) without a grid.
    TWorkbookOutcome ExportToExcel();

    // ---- helpers -----------------------------------------------------------
    // A "dd.mm.yyyy" text is a date; any other follows PlainNumberKind.
    static TExcelCellKind ClassifyCell(const QString& Text, const QLocale& Locale = QLocale(),
                                       TExcelMinusRule Minus = emrFirstOnly);
    // The same with the decimal separator D.
    static TExcelCellKind ClassifyCell(const QString& Text, const QString& D, TExcelMinusRule Minus = emrFirstOnly);
    static void StripCarriageReturns(const QString& Text, QString& Result);
    static void CellRange(int Col, int Row, TERange& Range);

private:
    // One grid from sheet row `top` and sheet column `left` on: its header
    // row and rows, grid columns from `first` to before `end`. The longest
    // text line of each sheet column goes into `longest`. False when the
    // workbook refused a cell.
    bool WriteBlock(TKsmWorkbook& book, QAbstractItemModel& grid, int top, int left, int first, int end,
                    bool blankBesideMerged, const QList<int>& textColumns, std::vector<int>& longest);
    QString m_fileName;
};

// The one rule by which every workbook writer tells a number from a text:
// only a plain number is a number, that is digits with a minus sign where
// Minus allows one and at most one decimal separator (D, or the point the
// program's own figures use) between digits (eckInteger, eckDecimal), whose
// whole part has no leading zero ("007" stays as it is shown). Everything else is text: a list of figures
// ("9,9", "101,101", "14,*,21"), a score "3-1", a name. No separator is
// read as grouping thousands, as no list of the program shows one and a
// list of checkouts would otherwise become one large number. Where D is
// ",", the mark that also parts a list's figures, it makes a number only
// with two decimals, as the program shows every figure ("45,67"), so
// "9,9" and "101,120" stay lists in every locale; a column whose lists
// may hold two figures of two digits ("15,18") is named by its window
// (TMvExcelGrid::TextColumns).
TExcelCellKind PlainNumberKind(const QString& Text, const QString& D, TExcelMinusRule Minus = emrFirstOnly);
// The value of a plain number (PlainNumberKind); false for any other text
// and for an integer beyond 32 bits.
bool PlainNumberValue(const QString& Text, const QString& D, TExcelMinusRule Minus, double& Value);

// The digits of Text as an integer, a leading "-" kept; 0 when no digit is
// left. *ok false (and 0) when the value is beyond a 32-bit integer.
int DigitsToInt(const QString& Text, bool* ok = nullptr);
// A "dd.mm.yyyy" text as a date; invalid when it is none ("31.02.2024").
QDate ReadDottedDate(const QString& Text);
