// The order-of-play window's cards and team sheets: one row's assignment
// card or team-of-four sheets from the row's print button, and every
// match row's card from "All cards". Each goes through the print dialog.

#include "tournament/roundrobin/ui/drtRRsched.h"

#include "data/base/drtUtils_Program.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmWaitCursor.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"
#include "tournament/lists/ui/DrawListCards_Print.h"
#include "tournament/roundrobin/ui/drtRRsched_Cards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

namespace {

bool PrintDialogAccepted() {
    ksm::PrintRequest request;
    return ksm::printServices().choosePrinter(request) && ksm::printServices().printerInstalled();
}

} // namespace

TCardJob TfrmRRsched::CardJob(const TCardList& cards) const {
    TCardJob job;
    job.Kind = m_type == 0 ? TCardKind::Singles : TCardKind::Pairs;
    job.PrintTwo = chkTwo->isChecked();
    job.Caption = m_cardTitle;
    job.Footer = txtFooter->text();
    job.Cards = cards;
    job.Header = TCardHeader{txtHeader->text(), advFont->currentText(), advFsize->currentText()};
    job.Picture = m_picture;
    job.JobTitle = RRJobTitle(windowTitle());
    return job;
}

TRRCardTexts TfrmRRsched::CardTexts() const { return TRRCardTexts{txtFormat->text(), m_group}; }

void TfrmRRsched::PrintRowCard(int row) {
    if (row < 0 || row >= m_rows.size() || m_rows[row].IsBye()) return;
    if (m_type == 3) {
        PrintRowTeamSheets(row);
        return;
    }
    if (m_type < 0 || m_type > 2 || !PrintDialogAccepted()) return;
    TCardList cards;
    if (!AddRRCardEntry(cards, m_type, m_rows[row], CardTexts())) return;
    PrintCardJob(CardJob(cards));
}

void TfrmRRsched::cmdPrintAllClick() {
    if (m_type < 0 || m_type > 2 || !PrintDialogAccepted()) return;
    int matchRows = 0;
    for (const TRRschedRow& r : m_rows)
        if (!r.IsBye()) ++matchRows;
    if (matchRows < 2) return;
    ksm::WaitCursor busy;
    PrintCardJob(CardJob(RRCardEntries(m_type, m_rows, CardTexts())));
}

void TfrmRRsched::PrintRowTeamSheets(int row) {
    if (!PrintDialogAccepted()) return;
    // The sheets read the teams: inside the job, so a failing read is shown like a failing printer.
    PrintOnProgramPrinter([&](KsmReportDevice& device) {
        // One report for the row's sheets: they go out as one job, numbered on.
        auto report = CreateDartsReport(&device, false);
        report->FTitle = stBar->currentMessage();
        report->FFooter = ProductLine();
        for (const TRRTeamSheet& sheet : RRTeamSheets(m_rows[row])) {
            report->FJobTitle = sheet.JobTitle;
            report->PrintFourTeamSheet(sheet.Team, sheet.Extra, 1);
        }
    });
}
