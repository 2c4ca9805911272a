#pragma once
// The list grid's own print on the report engine: the grid as it stands
// (shown columns at their widths, row heights, merged ranges, bands and
// section headers, cell alignment and bold cells), with the title at the top
// centre of every page, the heading row repeated at the top of every page,
// and the date, time and "page x of y" at the bottom centre. A grid wider
// than the page can be shrunk to the page's width. Sizes are screen pixels
// (96 a inch) as the list windows give them, turned into the printer's dots.

#include "reports/reports.h"

#include <QDateTime>
#include <QString>

class QAbstractItemModel;

struct TKsmGridPrintSettings {
    // One line or several, split at line breaks; the header area grows to hold them.
    QString Title;
    int Orientation = kPortrait;
    bool ShrinkToWidth = true;
    // The date and time of the page footers (now when invalid).
    QDateTime Printed;
    // Pixels.
    int HeaderArea = 48;
    int FooterArea = 43;
    int MarginLeft = 24;
    int MarginRight = 28;
    int ColumnSpacing = 5;  // added to every column's width
    int RowSpacing = 2;     // added to every row's height
    int TitleSpacing = 5;   // between the title and the heading row
    int CellFontPx = 12;
    int TitleFontPx = 16;   // bold
    int FooterFontPx = 13;
    int FixedFontPx = 11;   // the heading row
};

// "dd/MM/yyyy hh:mm:ss - page x of y".
QString GridPrintFooterText(const QDateTime& printed, int page, int pages);

// One whole job on the report's printer (the orientation stays set
// afterwards). Answers the number of pages; the report's errors go on to the
// caller (KsmPrintError when there is no printer).
int PrintGridOnReport(TDartsReport& Report, const QAbstractItemModel& Grid, const TKsmGridPrintSettings& Settings);
