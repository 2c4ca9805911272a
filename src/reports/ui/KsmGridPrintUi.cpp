/*
 * Asks for the printer first, then draws the grid as a report on the caller's device or the
 * program's printer.
 */
#include "reports/ui/KsmGridPrintUi.h"

#include "reports/ui/KsmPrintRunner.h"

bool PrintGridWithDialog(const QAbstractItemModel& Grid, TKsmGridPrintSettings Settings, KsmReportDevice* Device) {
    ksm::PrintRequest request;
    request.landscape = Settings.Orientation == kLandscape;
    const auto print = [&](KsmReportDevice& device) {
        // Read here, not earlier: the dialog has by now put its choice into request.
        Settings.Orientation = request.landscape ? kLandscape : kPortrait;
        TDartsReport report(&device);
        PrintGridOnReport(report, Grid, Settings);
    };
    if (!Device) return PrintAfterDialog(request, print);
    return RunAfterPrintDialog(request, [&] { print(*Device); });
}
