#pragma once
// What the tournament window and its list view hand to the report engine:
// a print plan names the report entry and carries every argument and
// report setting of one print, preview or Excel export. The window builds
// the plan after its dialogs have been answered; the plan runner executes
// it, and tests put their own runner in place to see each plan.

#include "reports/reports_TeamSheets.h"
#include "tournament/roundrobin/RRPrintRules.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QAbstractItemModel;
class TDrawSheetModel;
class TRoundRobinRules;
class TRoundRobinMultiRules;

enum class TDrawReportEntry {
    DrawSheet,           // PrintDrawSheet: one bracket
    GroupDrawSheet,      // PrintGroupDrawSheet: a bracket per group
    DrawResults,         // PrintDrawResults
    FourTeamSheets,      // PrintFourTeamSheet, once per record
    DrawPlayerList,      // PrintDrawPlayerList: the alphabetical list
    PreviewDrawSheet,    // the preview window's PreviewDrawSheet
    PreviewDrawResults,  // the preview window's PreviewDrawResults
    PentathlonGrid,      // the pentathlon grid's own print
    ListViewGrid,        // PrintListViewGrid
    ListViewExcel,       // the list view's grid to a workbook
    AlphaListExcel,      // the alphabetical list to a workbook
    OrderOfPlayGrid,     // PrintOrderOfPlayGrid: a group's order of play
    OrderOfPlayExcel,    // the order of play to a workbook
    PentathlonExcel,     // the pentathlon sheet to a workbook
    WdfDrawExcel,        // the WDF cup draw's current grid to a workbook
    WdfTableGrid,        // PrintWdfTableGrid: the open WDF table
    WdfTableExcel,       // the open WDF table to a workbook
    RRStandingsGrid,     // PrintRRStandingsGrid: a group's sorted standings
    RRPages,             // a round robin's group tables or schedules (RREntry) on paper
    PreviewRRPages,      // the same pages in the preview window
};

// Which sheet of the tournament window a draw-sheet entry prints or previews.
enum class TDrawSheetChoice { Main = 0, Finals = 1 };

struct TDrawPrintPlan {
    TDrawReportEntry Entry = TDrawReportEntry::DrawSheet;

    // ---- the report -------------------------------------------------------
    bool DrawSheetFlag = false;  // CreateDartsReport's flag: reads the background-picture position
    bool Landscape = false;      // the orientation set for the print (the previous one restored after)
    bool FitToPage = false;      // a grid's own print fitted to the page
    QString Title;
    QString JobTitle;
    QString Footer;
    bool Upper = false;
    bool OverrideFont = false;
    int FontSize = 0;

    // ---- the entry's arguments -------------------------------------------
    TDrawSheetChoice Sheet = TDrawSheetChoice::Main;
    const TDrawSheetModel* SheetModel = nullptr;  // draw-sheet entries: valid while the runner runs
    int Groups = 1;
    bool MultiGroup = false;   // print: the groups differ from standard; preview: the group flag
    int FirstPage = 0;         // 0 and 0: every page
    int LastPage = 0;
    int MatchesPerPage = 0;    // first-round matches on a group-sheet page
    int TournamentId = 0;
    int DrawSize = 0;
    int Sessions = 0;
    QString BoardText;         // team sheets
    int Starter = 0;           // team sheets: the side that throws first in odd games
    std::array<TFourTeam, 2> TeamSheets{};
    const QAbstractItemModel* Grid = nullptr;  // grid entries: valid while the runner runs
    // A grid sent to a workbook: its columns of names and lists, each cell
    // written as the text it shows (a team "1880", a player "007").
    QList<int> TextColumns;
    // Round-robin pages: which page, group `Group` (from 1) or all groups,
    // read from the grids that are valid while the runner runs.
    TRRPrintEntry RREntry = TRRPrintEntry::GroupTable;
    int Group = 1;
    QList<const TRoundRobinRules*> RRGroups;
    QList<const TRoundRobinMultiRules*> RRSchedules;
};

// Runs a plan: the runner in place, else the program's own (prints on the
// program's printer, opens a preview window or writes a workbook).
void RunDrawPrintPlan(const TDrawPrintPlan& plan);
using TDrawPrintRunner = std::function<void(const TDrawPrintPlan&)>;
// An empty runner restores the program's own.
void SetDrawPrintRunner(TDrawPrintRunner runner);
