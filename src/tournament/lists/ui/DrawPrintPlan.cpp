/*
 * Carries out a finished print plan. RunDrawPrintPlan passes the plan to the runner in place if
 * there is one, else to RunOwn, which picks by plan.Entry one of three ways out: a report on the
 * program's printer, a preview window or a workbook. The helpers borrow the grids, sheet models
 * and round-robin rules the plan points to and free none of them, so the caller has to keep those
 * alive for the run. The runner in place is the only state kept between calls.
 */
#include "tournament/lists/ui/DrawPrintPlan.h"

#include "data/files/KsmExcelGrid.h"
#include "data/ui/KsmCommandGuard.h"
#include "reports/reports.h"
#include "reports/reports_GridPrint.h"
#include "reports/ui/KsmPrintRunner.h"
#include "reports/ui/drtPreview.h"

#include <QLocale>

namespace {

// The runner lives in a function-local static, so it is built empty on the first call, even when
// that call comes from another static's initialisation. It is returned by reference because
// SetDrawPrintRunner assigns through it.
TDrawPrintRunner& PrintPlanRunner() {
    static TDrawPrintRunner runner;
    return runner;
}

// Goes past PrintPlanReport and builds a plain TDartsReport, so of the plan's settings only Title,
// Landscape and FitToPage count here. Without a grid it returns before the printer is asked for.
void PrintPentathlonGrid(const TDrawPrintPlan& plan) {
    if (!plan.Grid) return;
    PrintOnProgramPrinter([&plan](KsmReportDevice& device) {
        TDartsReport report(&device);
        TKsmGridPrintSettings s;
        s.Title = plan.Title;
        s.Orientation = plan.Landscape ? kLandscape : kPortrait;
        s.ShrinkToWidth = plan.FitToPage;
        PrintGridOnReport(report, *plan.Grid, s);
    });
}

// The plan's report on the program's printer, set up as the plan says.
void PrintPlanReport(const TDrawPrintPlan& plan, const std::function<void(TDartsReport&)>& print) {
    PrintOnProgramPrinter([&](KsmReportDevice& device) {
        auto report = CreateDartsReport(&device, plan.DrawSheetFlag);
        report->FTitle = plan.Title;
        report->FFooter = plan.Footer;
        // An empty job title leaves FJobTitle as CreateDartsReport set it up.
        if (!plan.JobTitle.isEmpty()) report->FJobTitle = plan.JobTitle;
        report->FUpperCase = plan.Upper;
        report->FOwnFontSize = plan.OverrideFont;
        // The size is copied only with the override on, so the plan's default of 0 does not
        // replace the report's own size.
        if (plan.OverrideFont) report->FFontSize = plan.FontSize;
        // Comes last: the print method has to find every setting above already in place.
        print(*report);
    });
}

// fitWidths: a grid no window shows (its columns keep the default width) gets
// columns as wide as their texts.
void ExportGrid(const TDrawPrintPlan& plan, const QString& caption, bool thousands, bool fitWidths = false) {
    if (!plan.Grid) return;
    TMvExcelGrid excel;
    excel.FitWidths = fitWidths;
    // The exporter's field takes a non-const model while the plan holds a const one. The cast
    // holds only as long as the export just reads the model.
    excel.Grid = const_cast<QAbstractItemModel*>(plan.Grid);
    excel.ExcelCaption = caption;
    excel.Thousandsep = thousands;
    excel.ShowExcel = true;
    excel.TextColumns = plan.TextColumns;
    GuardWorkbookExport([&] { return excel.ExportToExcel(); });
}

// A preview window of its own, shown before it is filled; it frees itself
// when closed.
TfrmPreview* NewPreview() {
    // Has no parent, so WA_DeleteOnClose is what frees it. Callers use the returned pointer at
    // once and must not keep it, since closing the window ends its life.
    auto* preview = new TfrmPreview();
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

void PrintRRPages(TDartsReport& report, const TDrawPrintPlan& plan) {
    // Group counts from 1 and the lists from 0, so group 3 reads index 2. With four groups, Group
    // 0 gives -1 and Group 5 gives 4; both fail the range tests, and a one-group entry then calls
    // no print method. Tables and schedules are tested apart because a plan may fill just one of
    // the lists.
    const int i = plan.Group - 1;
    const bool oneTable = i >= 0 && i < plan.RRGroups.size();
    const bool oneSchedule = i >= 0 && i < plan.RRSchedules.size();
    switch (plan.RREntry) {
    case TRRPrintEntry::GroupTable: if (oneTable) report.PrintRRGroupTable(*plan.RRGroups[i]); break;
    case TRRPrintEntry::GroupTableWide: if (oneTable) report.PrintRRGroupTableWide(*plan.RRGroups[i]); break;
    case TRRPrintEntry::GroupTables: report.PrintRRGroupTables(plan.RRGroups); break;
    case TRRPrintEntry::GroupTablesWide: report.PrintRRGroupTablesWide(plan.RRGroups); break;
    case TRRPrintEntry::Schedule: if (oneSchedule) report.PrintRRSchedule(*plan.RRSchedules[i]); break;
    case TRRPrintEntry::Schedules: report.PrintRRSchedules(plan.RRSchedules); break;
    }
}

void PreviewRRPages(const TDrawPrintPlan& plan) {
    // True for GroupTable, GroupTableWide and Schedule. The preview gets the whole list in either
    // case and learns from this flag whether one group is meant.
    const bool oneGroup = plan.RREntry != TRRPrintEntry::GroupTables && plan.RREntry != TRRPrintEntry::GroupTablesWide &&
                          plan.RREntry != TRRPrintEntry::Schedules;
    if (plan.RREntry == TRRPrintEntry::Schedule || plan.RREntry == TRRPrintEntry::Schedules)
        NewPreview()->PreviewRRSchedule(plan.Group, plan.RRSchedules, plan.Title, oneGroup);
    else
        NewPreview()->PreviewRRGroupTables(plan.Group, plan.RRGroups, plan.Title, oneGroup);
}

// Entries that need a sheet model or a grid do nothing when the pointer is null. The switch names
// every TDrawReportEntry value and has no default, so a compiler can warn when a new entry is
// added without a case.
void RunOwn(const TDrawPrintPlan& plan) {
    switch (plan.Entry) {
    case TDrawReportEntry::PentathlonGrid: PrintPentathlonGrid(plan); break;
    case TDrawReportEntry::DrawSheet:
        if (plan.SheetModel)
            PrintPlanReport(plan, [&plan](TDartsReport& report) {
                report.PrintDrawSheet(*plan.SheetModel, plan.Groups, plan.MultiGroup, plan.FirstPage, plan.LastPage);
            });
        break;
    case TDrawReportEntry::GroupDrawSheet:
        if (plan.SheetModel)
            PrintPlanReport(plan, [&plan](TDartsReport& report) {
                report.PrintGroupDrawSheet(*plan.SheetModel, plan.Groups, plan.MatchesPerPage, plan.MultiGroup,
                                           plan.FirstPage, plan.LastPage);
            });
        break;
    case TDrawReportEntry::DrawResults:
        // Needs no pointer test: the report is given the tournament id, not a model.
        PrintPlanReport(plan, [&plan](TDartsReport& report) { report.PrintDrawResults(plan.TournamentId); });
        break;
    case TDrawReportEntry::DrawPlayerList:
        PrintPlanReport(plan, [&plan](TDartsReport& report) {
            report.PrintDrawPlayerList(plan.TournamentId, plan.Groups, plan.DrawSize, plan.Sessions);
        });
        break;
    case TDrawReportEntry::PreviewDrawSheet:
        if (plan.SheetModel)
            NewPreview()->PreviewDrawSheet(*plan.SheetModel, plan.Upper, plan.OverrideFont, plan.FontSize, plan.Groups,
                                           plan.MultiGroup, plan.Sheet == TDrawSheetChoice::Finals, plan.JobTitle);
        break;
    case TDrawReportEntry::PreviewDrawResults:
        NewPreview()->PreviewDrawResults(plan.TournamentId, plan.Title, plan.JobTitle);
        break;
    case TDrawReportEntry::FourTeamSheets:
        PrintPlanReport(plan, [&plan](TDartsReport& report) {
            // TeamSheets is a fixed array of two, so both records are printed on the same report,
            // one after the other.
            for (const TFourTeam& sheet : plan.TeamSheets) report.PrintFourTeamSheet(sheet, plan.BoardText, plan.Starter);
        });
        break;
    case TDrawReportEntry::ListViewGrid:
        if (plan.Grid) PrintPlanReport(plan, [&plan](TDartsReport& report) { report.PrintListViewGrid(*plan.Grid); });
        break;
    // The one export that turns Thousandsep on.
    case TDrawReportEntry::ListViewExcel: ExportGrid(plan, QStringLiteral("Ksm Excel Export"), true); break;
    case TDrawReportEntry::AlphaListExcel: ExportGrid(plan, QStringLiteral("Excel Export"), false, true); break;
    case TDrawReportEntry::OrderOfPlayGrid:
        if (plan.Grid)
            PrintPlanReport(plan, [&plan](TDartsReport& report) { report.PrintOrderOfPlayGrid(*plan.Grid); });
        break;
    case TDrawReportEntry::OrderOfPlayExcel: ExportGrid(plan, plan.Title, false); break;
    case TDrawReportEntry::PentathlonExcel:
        ExportGrid(plan, plan.Title, false);
        break;
    case TDrawReportEntry::WdfTableGrid:
        if (plan.Grid)
            PrintPlanReport(plan, [&plan](TDartsReport& report) { report.PrintWdfTableGrid(*plan.Grid); });
        break;
    case TDrawReportEntry::WdfTableExcel: ExportGrid(plan, plan.Title, false); break;
    case TDrawReportEntry::WdfDrawExcel: ExportGrid(plan, QStringLiteral("Excel Export"), false); break;
    case TDrawReportEntry::RRStandingsGrid:
        if (plan.Grid)
            PrintPlanReport(plan, [&plan](TDartsReport& report) { report.PrintRRStandingsGrid(*plan.Grid); });
        break;
    case TDrawReportEntry::RRPages:
        PrintPlanReport(plan, [&plan](TDartsReport& report) { PrintRRPages(report, plan); });
        break;
    case TDrawReportEntry::PreviewRRPages: PreviewRRPages(plan); break;
    }
}

} // namespace

void RunDrawPrintPlan(const TDrawPrintPlan& plan) {
    // A runner in place takes over completely: RunOwn is not called as well, so no printer, window
    // or workbook is touched here.
    if (PrintPlanRunner()) PrintPlanRunner()(plan);
    else RunOwn(plan);
}

// There is one slot and no stack: a new runner replaces the previous one, and whoever sets it has
// to clear it again.
void SetDrawPrintRunner(TDrawPrintRunner runner) { PrintPlanRunner() = std::move(runner); }
