/*
 * Both prints do their work inside the job given to PrintAfterDialog, so a cancelled dialog loads
 * nothing and a failure reaches the error box.
 */
#include "reports/ui/drtOrderOfPlay.h"

#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Counties.h"
#include "reports/drtMatchSheets.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"

bool PrintCountyOrderOfPlay(const QString& Title, int HomeEntryId, int AwayEntryId, bool AsList) {
    // Here true offers landscape; the result tells only whether the dialog was accepted, so a
    // failed print still returns true.
    return PrintAfterDialog(true, [&](KsmReportDevice& device) {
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
    return PrintAfterDialog(false, [&](KsmReportDevice& device) {
        // The device as first argument selects another overload, so this does not recurse.
        PrintNationsCupSheets(device, Title, BoardText, PlayerType, HomeEntryId, AwayEntryId);
    });
}
