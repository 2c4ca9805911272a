#pragma once
// The list grid's own print as a window's print command runs it: the print
// dialog first, then the grid on the printer chosen.

#include "reports/reports_GridPrint.h"

class KsmReportDevice;
class QAbstractItemModel;

// The print dialog (offering the settings' orientation), then the grid in
// the orientation chosen on `device`, or on the program's printer when
// none is given. False when the dialog was cancelled; a printer that
// refuses the job is reported in an error box (KsmPrintRunner).
bool PrintGridWithDialog(const QAbstractItemModel& Grid, TKsmGridPrintSettings Settings,
                         KsmReportDevice* Device = nullptr);
