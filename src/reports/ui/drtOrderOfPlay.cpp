#include "reports/ui/drtOrderOfPlay.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Counties.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "reports/drtMatchSheets.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrinterDevice.h"

bool PrintOnChosenPrinter(bool Landscape, const std::function<void(KsmReportDevice&)>& Print) {
    ksm::PrintRequest request;
    request.landscape = Landscape;
    if (!ksm::printServices().choosePrinter(request)) return false;
    KsmPrinterDevice printer(ksm::programPrinter());
    try {
        Print(printer);
    } catch (const KsmPrintError& e) {
        ShowError(e.text());
    }
    return true;
}

bool PrintCountyOrderOfPlay(const QString& Title, int HomeEntryId, int AwayEntryId, bool AsList) {
    return PrintOnChosenPrinter(true, [&](KsmReportDevice& device) {
        TKsmCounties counties;
        counties.SetConnection(SharedDb());
        counties.FSide1->Load(HomeEntryId, ttCountyTeam, true);
        counties.FSide2->Load(AwayEntryId, ttCountyTeam, true);
        auto report = CreateDartsReport(&device, false);
        report->FTitle = Title;
        report->FFooter = ProductLine();
        if (AsList)
            report->PrintCountyLineups(counties);
        else
            report->PrintBlankCountySheets(counties);
    });
}

bool PrintNationsCupSheets(const QString& Title, const QString& BoardText, int PlayerType, int HomeEntryId,
                           int AwayEntryId) {
    return PrintOnChosenPrinter(false, [&](KsmReportDevice& device) {
        PrintNationsCupSheets(device, Title, BoardText, PlayerType, HomeEntryId, AwayEntryId);
    });
}
