#include "reports/ui/KsmGridPrintUi.h"

#include "data/base/drtUtils_Boxes.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/ui/KsmPrinterDevice.h"

#include <memory>

bool PrintGridWithDialog(const QAbstractItemModel& Grid, TKsmGridPrintSettings Settings, KsmReportDevice* Device) {
    ksm::PrintRequest request;
    request.landscape = Settings.Orientation == kLandscape;
    if (!ksm::printServices().choosePrinter(request)) return false;
    Settings.Orientation = request.landscape ? kLandscape : kPortrait;
    std::unique_ptr<KsmPrinterDevice> own;
    if (!Device) {
        own = std::make_unique<KsmPrinterDevice>(ksm::programPrinter());
        Device = own.get();
    }
    TDartsReport report(Device);
    try {
        PrintGridOnReport(report, Grid, Settings);
    } catch (const KsmPrintError& e) {
        ShowError(e.text());
    }
    return true;
}
