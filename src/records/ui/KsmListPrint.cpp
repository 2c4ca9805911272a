/*
 * Asks for a printer, then has the caller's function fill one report on the program's printer.
 */
#include "records/ui/KsmListPrint.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/KsmReportDevice.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrinterDevice.h"

bool PrintListOnReport(const QString& title, const std::function<void(TDartsReport&)>& print) {
    ksm::PrintRequest request;
    if (!ksm::printServices().choosePrinter(request)) return false;
    KsmPrinterDevice device(ksm::programPrinter());
    try {
        // The report is destroyed at the end of the try block, before the device it prints on.
        auto report = CreateDartsReport(&device, false);
        report->FTitle = title;
        report->FFooter = ProductLine();
        print(*report);
    } catch (const KsmPrintError& e) {
        ShowError(e.text());
    }
    // A failed print also returns true, since only a cancelled dialog counts as false.
    return true;
}
