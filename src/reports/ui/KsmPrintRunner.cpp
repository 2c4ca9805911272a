#include "reports/ui/KsmPrintRunner.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/KsmReportDevice.h"
#include "reports/ui/KsmPrinterDevice.h"

#include <exception>

bool RunPrintJob(const std::function<void()>& job) {
    try {
        job();
        return true;
    } catch (const DbError& e) {
        ShowError(e.text());
    } catch (const KsmPrintError& e) {
        ShowError(e.text());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

bool RunAfterPrintDialog(ksm::PrintRequest& request, const std::function<void()>& job) {
    if (!ksm::printServices().choosePrinter(request)) return false;
    RunPrintJob(job);
    return true;
}

bool PrintOnProgramPrinter(const std::function<void(KsmReportDevice&)>& print) {
    return RunPrintJob([&] {
        KsmPrinterDevice printer(ksm::programPrinter());
        print(printer);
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
