#pragma once
// An .xlsx workbook of one sheet, written whole or not at all: the grid
// export, the match export and the grids' "Save as" write through it. Formats
// are made once per distinct look and shared by the cells that use it.
// Cells are written typed (number, date, string); a string is never a
// formula, whatever it begins with.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The look of a cell; the defaults write no format.
struct TKsmCellLook {
    QString NumberFormat;
    double FontSize = 0;  // 0: the sheet's default
    bool Bold = false;
    int FontColor = -1;  // 0xRRGGBB; -1: automatic
    bool LeftAligned = false;
    // Thin borders on these edges.
    bool BorderLeft = false, BorderTop = false, BorderRight = false, BorderBottom = false;
    // The text wraps in its cell: its line breaks show. A text written with
    // a line break wraps whatever the look says.
    bool Wrap = false;

    QString Key() const;
};

class TKsmWorkbook {
public:
    TKsmWorkbook() = default;
    ~TKsmWorkbook();
    TKsmWorkbook(const TKsmWorkbook&) = delete;
    TKsmWorkbook& operator=(const TKsmWorkbook&) = delete;

    // folder/<base> yyyy-mm-dd hh.mm.ss.xlsx, with " (2)", " (3)", ... before
    // the extension while that name is taken. Base is cut to what a file
    // name may hold ("Export" when nothing is left).
    static QString NewFileName(const QString& folder, const QString& base, const QDateTime& when);

    // Starts the workbook at fileName with Title as its title property (none
    // when empty) and one sheet, named `sheetName` ("Sheet1" when empty).
    // False (and Error()) when the file cannot be created or libxlsxwriter
    // cannot be loaded with every function it needs.
    bool Create(const QString& fileName, const QString& title, const QString& sheetName = {});
    QString FileName() const { return m_fileName; }
    QString Error() const { return m_error; }

    // Rows and columns are counted from 0. Each answers false when the cell
    // is refused (a text longer than a cell holds, a place off the sheet).
    // A text of several lines (a wrapped list) wraps in its cell, and its
    // row is made high enough for its lines: a spreadsheet fits no row to a
    // merged cell by itself.
    bool WriteNumber(int row, int column, double value, const TKsmCellLook& look = {});
    bool WriteText(int row, int column, const QString& text, const TKsmCellLook& look = {});
    // The cells of a row from firstColumn to lastColumn joined into one that
    // holds the text once, as a window shows a merged cell; the covered
    // cells carry the look (their borders) and no value.
    bool MergeText(int row, int firstColumn, int lastColumn, const QString& text, const TKsmCellLook& look = {});
    bool WriteDate(int row, int column, const QDate& date, const TKsmCellLook& look = {});
    // A date with its time of day (seconds kept).
    bool WriteDateTime(int row, int column, const QDateTime& when, const TKsmCellLook& look = {});
    // A blank cell carrying the look (borders, format).
    bool WriteBlank(int row, int column, const TKsmCellLook& look);
    // Width in characters of the default font; 0 hides the column.
    void SetColumnWidth(int column, double width);
    // Hides the column at the default width (shown again, it has that).
    void HideColumn(int column);
    // Height in points.
    void SetRowHeight(int row, double height);

    // Writes the file: it is written beside its place and takes the place
    // (replacing a file there) only when written whole. False (and Error(),
    // with the reason in words: "the disk is full") when it cannot be
    // written; nothing of it is then left, and a file it was to replace
    // stays as it was.
    bool Close();

private:
    lxw_format* Format(const TKsmCellLook& look);
    // The look of a text: wrapped when it holds a line break, and its row
    // raised to its lines.
    TKsmCellLook TextLook(int row, const QString& text, const TKsmCellLook& look);

    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<QString, lxw_format*> m_formats;
    std::map<int, double> m_rowHeights;  // the heights rows were given, in points
    QString m_fileName;
    QString m_placeName;  // the file it replaces (a link's target), or makes
    QString m_partName;   // where libxlsxwriter writes until the workbook is whole
    QString m_error;
};

// What a workbook export hands its command: the file it wrote and what the
// user is to be told of it (GuardWorkbookExport, data/ui/KsmCommandGuard.h).
// A file that cannot be written is no outcome: the export throws.
struct TWorkbookOutcome {
    QString FileName;           // empty: nothing was sent (no grid, nothing to write)
    bool CellsRefused = false;  // the workbook refused a cell; the rest is written
    bool NotOpened = false;     // it was to be opened and no program took it

    bool Written() const { return !FileName.isEmpty(); }
};

// Opens a written workbook with the desktop's program. True when a program
// took it; otherwise the command tells the user where the file lies
// (WorkbookNotOpenedText), so the export is not lost.
bool OpenWrittenWorkbook(const QString& fileName);
// "No program opened the workbook. It was written to:" and the path.
QString WorkbookNotOpenedText(const QString& fileName);
// "Cannot create the export folder ..." for `folder`.
QString ExportFolderFailedText(const QString& folder);

// The letters of a column counted from 1: 1 A, 26 Z, 27 AA, 52 AZ, 53 BA.
QString ExcelColumnLetters(int column);
// "A1"-style name of a cell counted from 0 (column 0, row 0 is A1).
QString ExcelCellName(int column, int row);
// The width a column needs for its longest text in a font of `pointSize`
// points (bold a little wider), in characters of the default font.
double FittedColumnWidth(int characters, double pointSize = 11, bool bold = false);
