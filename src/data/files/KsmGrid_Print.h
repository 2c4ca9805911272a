#pragma once
// The shared grid printed on any paged paint device (a printer, a PDF file):
// title lines centred at the top of the first page, the header row repeated
// at the top of every page, and at the bottom of every page the date
// (day.month.year), the time and the page number. Hidden columns are left
// out; the cell styles of the grid (colours, fonts, alignment) are kept.

#include "data/base/KsmGrid.h"

#include <QDateTime>
#include <QFont>
#include <QStringList>

class QPagedPaintDevice;

struct TKsmGridPrintOptions {
    QStringList TitleLines;
    bool Landscape = false;
    // Scales the grid so that its columns fill the page width.
    bool FitToWidth = false;
    QFont Font = QFont(QStringLiteral("Arial"), 10);
    // The date and time of the page footers (now when invalid).
    QDateTime Printed;
};

// Prints the grid; answers the number of pages (0 when the device cannot be
// painted on).
int PrintGrid(const TKsmGridModel& grid, QPagedPaintDevice& device, const TKsmGridPrintOptions& options = {});
