// The tournament window's prints, previews, results and alphabetical lists
// and the list view commands. Each command answers its dialogs, then hands
// a print plan (DrawPrintPlan.h) to the plan runner.

#include "tournament/ui/drtDraw_Print.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/objects/drtObjects_Util.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmWaitCursor.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/lists/DrawPrint_Rules.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "tournament/lists/ui/drtListView.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/ui/drtDraw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

// The second argument is a comma-separated list of what to remove, so the commas in it are
// separators. "Open A/B" becomes "OpenAB".
QString DrawJobTitle(const QString& text) { return TKsmUtil::RemoveSubstrings(text, QStringLiteral(" ,&,/,\\")); }

// Loads both entries once and builds the two sheets from them by swapping their roles, so the
// second sheet needs no further team loading. The play order is read again for each leg of each
// sheet.
std::array<TFourTeam, 2> FourTeamMatchSheets(int teamId1, int teamId2) {
    TKsmTeamData entries[2];
    for (int i : {0, 1}) {
        entries[i].SetConnection(SharedDb());
        entries[i].Load(i == 0 ? teamId1 : teamId2, ttFourPersTeam, true);
    }
    // Player numbers count from 1 while GetPlayer counts from 0. A number outside 1 to 4, one
    // beyond the entry's FCount or a missing player gives an empty name, so a short team leaves
    // blanks on the sheet instead of reading past its players.
    const auto name = [](const TKsmTeamData& entry, int n) {
        const TKsmPlayer* p = n >= 1 && n <= 4 && n <= entry.FCount ? entry.GetPlayer(n - 1) : nullptr;
        return p ? p->FName : QString();
    };
    TKsmTeamOrder order(SharedDb());
    std::array<TFourTeam, 2> sheets;
    for (int s : {0, 1}) {
        const TKsmTeamData& team1 = entries[s];
        // For s = 0 the pair is entries 0 and 1, for s = 1 it is entries 1 and 0.
        const TKsmTeamData& team2 = entries[1 - s];
        TFourTeam& t = sheets[size_t(s)];
        t.Team1 = team1.FTeam.FDisplayName;
        t.Team2 = team2.FTeam.FDisplayName;
        for (int n = 1; n <= 4; ++n) {
            t.Players1[size_t(n - 1)] = name(team1, n);
            t.Players2[size_t(n - 1)] = name(team2, n);
        }
        for (int leg = 1; leg <= 16; ++leg) {
            // Each call refills the same order object, so both numbers must be used before the
            // next leg is loaded. The player type is that of the sheet's own first team, which on
            // the second sheet is the entry of teamId2.
            order.LoadPlayOrder(leg, team1.FPlayerType, TKsmTeamOrder::TeamOfFourOrder);
            t.Order1[size_t(leg - 1)] = name(team1, order.FPlayer1No);
            t.Order2[size_t(leg - 1)] = name(team2, order.FPlayer2No);
        }
    }
    return sheets;
}

void FillAlphaListGrid(TKsmGridModel& grid, const std::vector<TAlphaListRow>& rows) {
    QStringList headers{QStringLiteral("Entry"), QStringLiteral("Lastname"), QStringLiteral("Firstname"),
                        QStringLiteral("Team"),  QStringLiteral("Group"),    QStringLiteral("Board"),
                        QStringLiteral("Time"),  QString()};
    // The grid gets its eight columns and its row count before any cell is written; the headers
    // follow last, because the loop decides the text of the eighth.
    grid.Reset(int(headers.size()));
    grid.SetRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TAlphaListRow& row = rows[size_t(r)];
        grid.SetCell(r, 0, row.Entry);
        grid.SetCell(r, 1, row.LastName);
        grid.SetCell(r, 2, row.FirstName);
        grid.SetCell(r, 3, row.Team);
        // A row without a group leaves columns 4 to 7 unwritten. One row with a group is enough to
        // name the last column "Session" for the whole list; otherwise its header stays empty.
        if (row.Group >= 1) {
            grid.SetCell(r, 4, row.Group);
            grid.SetCell(r, 5, row.Board);
            grid.SetCell(r, 6, row.Time);
            grid.SetCell(r, 7, row.Session);
            headers[7] = QStringLiteral("Session");
        }
    }
    grid.SetHeaders(headers);
}

// ---- the window's commands -------------------------------------------------------------

namespace {

const QString kNoResults = QStringLiteral("Sorry, the results can only be printed when all matches are completed !");

// What every report of the window gets: footer and, for draw sheets, the print options.
TDrawPrintPlan Plan(TDrawReportEntry entry) {
    TDrawPrintPlan plan;
    plan.Entry = entry;
    plan.Footer = ProductLine();
    return plan;
}

} // namespace

// Builds the two drop-down menus, wires the commands and sets their first state. It is meant to
// run once per window: a second call would connect every lambda again and run each command twice
// per click. The widgets it uses, drawPage and mnuListView among them, must exist by then.
void TfrmDraw::ConnectPrintCommands() {
    mnuAlph = new QMenu(this);
    mnuAlph->setObjectName(QStringLiteral("mnuAlph"));
    mnuPrintA = mnuAlph->addAction(QStringLiteral("Print alpha list of players"));
    mnuPrintA->setObjectName(QStringLiteral("mnuPrintA"));
    mnuAExcel = mnuAlph->addAction(QStringLiteral("Export alpha list to Excel"));
    mnuAExcel->setObjectName(QStringLiteral("mnuAExcel"));
    cmdSortPrint->setMenu(mnuAlph);
    // With InstantPopup a press opens the menu at once, so the button needs no click handler of
    // its own.
    cmdSortPrint->setPopupMode(QToolButton::InstantPopup);
    mnuList = new QMenu(this);
    mnuList->setObjectName(QStringLiteral("mnuList"));
    mnuPrintList = mnuList->addAction(QStringLiteral("Print results from draw"));
    mnuPrintList->setObjectName(QStringLiteral("mnuPrintList"));
    mnuPrevList = mnuList->addAction(QStringLiteral("Print preview results from draw"));
    mnuPrevList->setObjectName(QStringLiteral("mnuPrevList"));
    cmdListe->setMenu(mnuList);
    cmdListe->setPopupMode(QToolButton::InstantPopup);
    // The menu items stay enabled throughout; whether they can be reached depends on their
    // buttons, which UpdatePrintCommands switches. mnuListView has no such button, so its handler
    // checks the selected line itself.
    mnuPrintA->setEnabled(true);
    mnuAExcel->setEnabled(true);
    mnuPrintList->setEnabled(true);
    mnuPrevList->setEnabled(true);
    mnuListView->setEnabled(true);

    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdPrintPrview, &QToolButton::clicked, this, [this] { cmdPrintPrviewClick(); });
    connect(mnuPrintA, &QAction::triggered, this, [this] { mnuPrintAClick(); });
    connect(mnuAExcel, &QAction::triggered, this, [this] { mnuAExcelClick(); });
    connect(mnuPrintList, &QAction::triggered, this, [this] { mnuPrintListClick(); });
    connect(mnuPrevList, &QAction::triggered, this, [this] { mnuPrevListClick(); });
    connect(mnuListView, &QAction::triggered, this, [this] { mnuListViewClick(); });
    connect(drawPage->cmdListView, &QToolButton::clicked, this, [this] { cmdListViewClick(); });
    connect(pg1, &QTabWidget::currentChanged, this, [this] { UpdatePrintCommands(); });
    connect(drawPage->pgDraw, &QTabWidget::currentChanged, this, [this] { UpdatePrintCommands(); });
    UpdatePrintCommands();
}

void TfrmDraw::UpdatePrintCommands() {
    // An id above 0 on the main sheet's bracket counts as an open tournament. The finals sheet is
    // not asked, so the commands follow the main sheet whichever tab is in front.
    const bool open = MainSheet().Bracket().TournamentId > 0;
    // Print and preview stay enabled on every page: where a page has nothing
    // to print they only run their dialog.
    cmdPrint->setEnabled(true);
    cmdPrintPrview->setEnabled(true);
    cmdSortPrint->setEnabled(open);
    cmdListe->setEnabled(open);
    drawPage->cmdListView->setEnabled(open);
}

// ---- draw sheets ------------------------------------------------------------------------

void TfrmDraw::cmdPrintClick() {
    ksm::PrintRequest request;
    // The printer dialog comes before any look at the page, so cancelling it ends the command on
    // every page. On a page that is neither the draw nor the pentathlon nothing more happens
    // afterwards.
    if (!ksm::printServices().choosePrinter(request)) return;
    QWidget* page = pg1->currentWidget();
    const bool upper = chkUpper->isChecked();
    const bool ownFont = chkFont->isChecked();
    const int fontSize = spFont->AsInteger();
    if (page == tbDraw) {
        // Tab 1 of the inner pages is the finals sheet. It is printed as a plain bracket and skips
        // the choice by places and groups below, which concerns the main sheet.
        if (drawPage->pgDraw->currentIndex() == 1) {
            PrintSheet(FinalsSheet(), upper, ownFont, fontSize, FinalsSheet().Groups(), false);
            return;
        }
        const int places = DrawPlaces(MainSheet().DrawType());
        const int groups = MainSheet().Groups();
        const bool multi = IsMultiGroup(places, groups);
        switch (MainSheetPrintKind(places, groups)) {
        case TSheetPrintKind::Bracket:
            PrintSheet(MainSheet(), upper, ownFont, fontSize, groups, multi);
            break;
        case TSheetPrintKind::GroupSheet:
            PrintGroupSheet(MainSheet(), upper, ownFont, fontSize, groups, multi);
            break;
        case TSheetPrintKind::Nothing: break;
        }
    } else if (page == tbPenth) {
        TDrawPrintPlan plan = Plan(TDrawReportEntry::PentathlonGrid);
        plan.Landscape = true;
        plan.FitToPage = true;
        plan.Title = pentPage->cmbPent->currentText();
        // The plan holds the address of the page's own grid, so the report prints what the page
        // currently shows.
        plan.Grid = &pentPage->Sheet;
        RunDrawPrintPlan(plan);
    }
}

namespace {

// The settings every draw-sheet print hands to its report.
TDrawPrintPlan SheetPlan(TDrawReportEntry entry, const TDrawSheet& sheet, bool upper, bool overrideFont, int fontSize,
                         int groups, bool multiGroup, bool finals) {
    // Plan supplies the report kind and the footer; the rest is filled in here, so PrintSheet and
    // PrintGroupSheet differ only in their report kind and paging. The sheet is kept as a pointer
    // and must outlive the run of the plan.
    TDrawPrintPlan plan = Plan(entry);
    plan.DrawSheetFlag = true;
    plan.Landscape = true;
    plan.JobTitle = DrawJobTitle(sheet.Title());
    plan.OverrideFont = overrideFont;
    plan.FontSize = fontSize;
    plan.Upper = upper;
    plan.Title = sheet.Title() + QStringLiteral(" - ") + sheet.Description();
    plan.Sheet = finals ? TDrawSheetChoice::Finals : TDrawSheetChoice::Main;
    plan.SheetModel = &sheet;
    plan.Groups = groups;
    plan.MultiGroup = multiGroup;
    plan.TournamentId = sheet.Bracket().TournamentId;
    plan.DrawSize = DrawPlaces(sheet.DrawType());
    return plan;
}

// The "Pages" dialog from 1 to `pages`; the chosen range into the plan.
void AskPages(TDrawPrintPlan& plan, int pages) {
    ksm::PageRangeRequest range;
    range.pages = pages;
    ksm::printServices().choosePageRange(range);
    plan.FirstPage = range.fromPage;
    plan.LastPage = range.toPage;
}

} // namespace

// Prints a sheet as a bracket. The sheet counts as the finals when it is the very object
// FinalsSheet() returns, so callers must pass that reference and not a copy.
void TfrmDraw::PrintSheet(TDrawSheet& sheet, bool upper, bool overrideFont, int fontSize, int groups,
                          bool multiGroup) {
    if (!ksm::printServices().printerInstalled()) return;
    TDrawPrintPlan plan = SheetPlan(TDrawReportEntry::DrawSheet, sheet, upper, overrideFont, fontSize, groups,
                                    multiGroup, &sheet == &FinalsSheet());
    // A page count of 0 skips the dialog and leaves the plan's first and last page at their
    // defaults.
    if (const int pages = BracketPrintPages(plan.DrawSize); pages > 0) AskPages(plan, pages);
    RunDrawPrintPlan(plan);
}

// Works like PrintSheet for group sheets, but the page count depends on the number of groups as
// well as the draw size, and the report is also told how many matches go on a page.
void TfrmDraw::PrintGroupSheet(TDrawSheet& sheet, bool upper, bool overrideFont, int fontSize, int groups,
                               bool multiGroup) {
    if (!ksm::printServices().printerInstalled()) return;
    TDrawPrintPlan plan = SheetPlan(TDrawReportEntry::GroupDrawSheet, sheet, upper, overrideFont, fontSize,
                                    groups, multiGroup, &sheet == &FinalsSheet());
    if (const int pages = GroupSheetPages(plan.DrawSize, groups); pages > 0) AskPages(plan, pages);
    plan.MatchesPerPage = GroupMatchesPerPage(plan.DrawSize, groups);
    RunDrawPrintPlan(plan);
}

// ---- results ------------------------------------------------------------------------------

void TfrmDraw::PrintDrawResults() {
    // Does not look at whether the final is set; mnuPrintListClick checks that before calling, and
    // any new caller has to do the same.
    ksm::PrintRequest request;
    if (!ksm::printServices().choosePrinter(request)) return;
    if (!ksm::printServices().printerInstalled()) return;
    TDrawPrintPlan plan = Plan(TDrawReportEntry::DrawResults);
    plan.Title = MainSheet().Title() + QStringLiteral("-") + MainSheet().Description();
    plan.TournamentId = MainSheet().Bracket().TournamentId;
    RunDrawPrintPlan(plan);
}

void TfrmDraw::mnuPrintListClick() {
    if (!MainSheet().Bracket().FinalIsSet()) {
        ShowInfo(kNoResults);
        return;
    }
    PrintDrawResults();
}

// Needs a finished draw just as the printed results do, but asks for no printer, since the plan
// goes to the preview report.
void TfrmDraw::mnuPrevListClick() {
    if (!MainSheet().Bracket().FinalIsSet()) {
        ShowInfo(kNoResults);
        return;
    }
    TDrawPrintPlan plan = Plan(TDrawReportEntry::PreviewDrawResults);
    plan.TournamentId = MainSheet().Bracket().TournamentId;
    plan.Title = MainSheet().Title() + QStringLiteral(" - ") + MainSheet().Description();
    plan.JobTitle = DrawJobTitle(MainSheet().Title());
    RunDrawPrintPlan(plan);
}

// ---- team match sheets ----------------------------------------------------------------------

bool TfrmDraw::PrintFourTeamMatchSheets(const QString& title, const QString& boardText, int teamId1, int teamId2) {
    // The result is false when the printer dialog is cancelled or the guarded load fails, and true
    // once the plan has been handed to the runner. True therefore does not tell whether paper came
    // out.
    ksm::PrintRequest request;
    if (!ksm::printServices().choosePrinter(request)) return false;
    TDrawPrintPlan plan = Plan(TDrawReportEntry::FourTeamSheets);
    plan.Title = title;
    plan.BoardText = boardText;
    plan.Starter = 1;
    // The sheets are read from the database inside the guard and before the plan runs, so a failed
    // load ends the command without printing half-filled sheets.
    if (!GuardCommand([&] {
        plan.TeamSheets = FourTeamMatchSheets(teamId1, teamId2);
    }))
        return false;
    RunDrawPrintPlan(plan);
    return true;
}

// ---- previews ---------------------------------------------------------------------------------

void TfrmDraw::cmdPrintPrviewClick() {
    // On the draw page the inner tab decides which sheet is shown. From any other page the main
    // sheet is previewed, provided a tournament is loaded.
    if (pg1->currentWidget() == tbDraw) {
        PreviewDraw(drawPage->pgDraw->currentIndex());
    } else if (MainSheet().Bracket().TournamentId < 1) {
        ShowInfo(QStringLiteral("Preview of draw sheets only available when a drawsheet is loaded !"));
    } else {
        PreviewDraw(0);
    }
}

// Only page 1 means the finals; any other value shows the main sheet. The wait cursor lives until
// the method returns and so covers the whole run of the plan.
void TfrmDraw::PreviewDraw(int page) {
    ksm::WaitCursor busy;
    const bool finals = page == 1;
    const TDrawSheet& sheet = finals ? FinalsSheet() : MainSheet();
    // These places come from the main sheet and serve only its group flag. The size the report
    // gets is taken further down from the sheet being shown, since the finals can have a draw size
    // of their own.
    const int places = DrawPlaces(MainSheet().DrawType());
    TDrawPrintPlan plan = Plan(TDrawReportEntry::PreviewDrawSheet);
    plan.JobTitle = DrawJobTitle(MainSheet().Title());
    plan.Upper = chkUpper->isChecked();
    plan.OverrideFont = chkFont->isChecked();
    plan.FontSize = spFont->AsInteger();
    plan.Sheet = finals ? TDrawSheetChoice::Finals : TDrawSheetChoice::Main;
    plan.SheetModel = &sheet;
    plan.Groups = finals ? 1 : MainSheet().Groups();
    plan.MultiGroup = finals ? false : PreviewGroupFlag(places, MainSheet().Groups());
    plan.TournamentId = sheet.Bracket().TournamentId;
    plan.DrawSize = DrawPlaces(sheet.DrawType());
    RunDrawPrintPlan(plan);
}

// ---- the alphabetical list ----------------------------------------------------------------------

void TfrmDraw::mnuPrintAClick() {
    // Both conditions are tested before the dialog, so nobody is asked for a printer when there is
    // no tournament or no printer to use.
    if (MainSheet().Bracket().TournamentId <= 0 || !ksm::printServices().printerInstalled()) return;
    ksm::PrintRequest request;
    if (!ksm::printServices().choosePrinter(request)) return;
    TDrawPrintPlan plan = Plan(TDrawReportEntry::DrawPlayerList);
    plan.Title = MainSheet().Title() + QStringLiteral(" - ") + MainSheet().Description();
    plan.JobTitle = DrawJobTitle(MainSheet().Title() + QStringLiteral("-") + MainSheet().Description());
    plan.TournamentId = MainSheet().Bracket().TournamentId;
    plan.Groups = MainSheet().Groups();
    plan.DrawSize = DrawPlaces(MainSheet().DrawType());
    plan.Sessions = MainSheet().Sessions();
    RunDrawPrintPlan(plan);
}

void TfrmDraw::mnuAExcelClick() {
    if (MainSheet().Bracket().TournamentId <= 0) return;
    ksm::WaitCursor busy;
    // A list the store cannot make and a database error both say "Error !".
    std::optional<std::vector<TAlphaListRow>> rows;
    // The rows are assigned last, so a failure in any earlier step leaves the optional without a
    // value. An empty list is different: it has a value, passes the check below and is exported
    // with headers alone.
    ReadQuietly([&] {
        TMatchlogdata types;
        // Match type and draw type are loaded by tournament id, while groups and sessions come
        // from the sheet on screen.
        LoadTournamentTypes(MainSheet().Bracket().TournamentId, types);
        TAlphaListDraw draw;
        draw.TournamentId = MainSheet().Bracket().TournamentId;
        draw.MatchType = types.MatchType;
        draw.DrawSize = DrawSize(types.DrawType);
        // A sheet with 0 groups is read as one group; 4 groups stay 4.
        draw.Groups = std::max(1, MainSheet().Groups());
        draw.Sessions = MainSheet().Sessions();
        rows = ReadAlphaListRows(SharedDb(), draw);
    });
    if (!rows) {
        ShowError(QStringLiteral("Error !"));
        return;
    }
    TKsmGridModel strWeb;
    FillAlphaListGrid(strWeb, *rows);
    TDrawPrintPlan plan = Plan(TDrawReportEntry::AlphaListExcel);
    // The plan only points to strWeb, which lives until this method returns, so the runner must be
    // done with the grid by then.
    plan.Grid = &strWeb;
    plan.TextColumns = {0, 1, 2, 3};  // the entry as shown ("0012"), the names and the team
    RunDrawPrintPlan(plan);
}

// ---- list view ---------------------------------------------------------------------------------

void TfrmDraw::mnuListViewClick() {
    // Works on the line selected in the list, which need not be the tournament that is open. No
    // selection, or a line whose id is not above 0, does nothing.
    const TKsmTournaments* line = SelectedTournament();
    if (!line || line->FId <= 0) return;
    ::ShowListView(mdiArea(), line->FId, line->FDrawType, line->FDescription, line->FName, line->FMatchType);
}

void TfrmDraw::cmdListViewClick() {
    // Opens the same view as mnuListViewClick, but takes its values from the main sheet, so it
    // shows the open tournament whatever line is selected.
    if (MainSheet().Bracket().TournamentId <= 0) return;
    ::ShowListView(mdiArea(), MainSheet().Bracket().TournamentId, MainSheet().DrawType(), MainSheet().Description(),
                   MainSheet().Title(), MainSheet().Bracket().Matchtype);
}
