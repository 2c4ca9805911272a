#include "reports/ui/KsmPrintRunner.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/KsmReportDevice.h"
#include "reports/ui/KsmPrinterDevice.h"
#include "data/ui/KsmCommandGuard.h"

#include <exception>

bool RunPrintJob(const std::function<void()>& job) {
    return GuardCommand(job);
}

bool RunAfterPrintDialog(ksm::PrintRequest& request, const std::function<void()>& job) {
    if (!ksm::printServices().choosePrinter(request)) return false;
    RunPrintJob(job);
    return true;
}

bool PrintOnProgramPrinter(const std::function<void(KsmReportDevice&)>& print) {
    return RunPrintJob([&] {
        KsmPrinterDevice printer(ksm::programPrinter());
        // Every document of the command goes out as one job.
        printer.holdDocuments();
        try {
            print(printer);
        } catch (...) {
            // What ended before the failure is printed, as its report chose;
            // the failure itself is what the user is told.
            try {
                printer.printHeld();
            } catch (...) {
            }
            throw;
        }
        printer.printHeld();
    });
}

bool PrintAfterDialog(ksm::PrintRequest& request, const std::function<void(KsmReportDevice&)>& print) {
    if (!ksm::printServices().choosePrinter(request)) return false;
    PrintOnProgramPrinter(print);
    return true;
}

bool PrintAfterDialog(bool landscape, const std::function<void(KsmReportDevice&)>& print) {
    ksm::PrintRequest request;
    request.landscape = landscape;
    return PrintAfterDialog(request, print);
}
