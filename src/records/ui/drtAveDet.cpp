/*
 * Shows averages by match in one grid whose columns change with the filter item. RunFilter is the
 * centre: it turns the item into a player type and calls a load routine, which sets m_item, has
 * Grid filled, and then sets the widths, the totals and the record count. Sorting, cell styles,
 * header changes and the Excel export read m_item to know which list the grid holds. Printing and
 * saving append two totals rows to Grid and have to take them off again.
 */
#include "records/ui/drtAveDet.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmGrid_SaveAs.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "records/ui/KsmStatsList.h"
#include "reports/reports.h"
#include "reports/reports_GridPrint.h"
#include "reports/ui/KsmGridPrintUi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QPalette>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum TListKind { lkNone, lkSingles, lkTeam, lkPairs, lkCounty };

// The kinds are not in one run each: 13 and 14 are county lists, 15 and 16 mixed pairs, and 17 and
// 18 county lists again. Item 0, the prompt line, and -1 for no item give lkNone.
TListKind KindOfItem(int item) {
    if (item >= 1 && item <= 4) return lkSingles;
    if (item >= 5 && item <= 8) return lkTeam;
    if ((item >= 9 && item <= 12) || item == 15 || item == 16) return lkPairs;
    if (item == 13 || item == 14 || item == 17 || item == 18) return lkCounty;
    return lkNone;
}

// The position in this list is the item number that KindOfItem, RunFilter and the load routines
// calculate with, so a line added in between would shift the lists after it.
const QStringList kFilterItems = {
    QStringLiteral("[click to change filter]"),  QStringLiteral("Mens singles"),
    QStringLiteral("Ladies singles"),            QStringLiteral("Boys singles"),
    QStringLiteral("Girls singles"),             QStringLiteral("Mens Team/Six Nations"),
    QStringLiteral("Ladies Team/Six Nations"),   QStringLiteral("Boys Team/Six Nations"),
    QStringLiteral("Girls Team/Six Nations"),    QStringLiteral("Mens pairs"),
    QStringLiteral("Ladies pairs"),              QStringLiteral("Boys pairs"),
    QStringLiteral("Girls pairs"),               QStringLiteral("Mens County/Super League"),
    QStringLiteral("Ladies County/Super League"), QStringLiteral("Mixed Youth"),
    QStringLiteral("Mixed Pairs"),               QStringLiteral("Boys County/Super League"),
    QStringLiteral("Girls County/Super League")};

// Each array has one width per column in column order. The team lists use the pairs widths and
// change two of them after the load.
constexpr int kSinglesWidths[sbmFixedCount] = {24, 24, 140, 95, 20, 20, 20, 29, 29, 29, 34, 40, 45, 38};
constexpr int kCountyWidths[cbmColumnCount] = {24, 140, 34, 150, 36, 42, 22, 22, 22, 18, 29, 29, 29, 34, 40, 45, 38};
constexpr int kPairsWidths[pbmColumnCount] = {24, 140, 80, 150, 36, 20, 20, 20, 29, 29, 29, 34, 40, 45, 38};
constexpr int kTotalsWidths[8] = {40, 40, 40, 45, 50, 70, 70, 36};

} // namespace

TfrmAveDet::TfrmAveDet(QWidget* parent) : QMdiSubWindow(parent) {
    const TStatsListFrame frame = BeginStatsList(*this, QStringLiteral("frmAveDet"), QStringLiteral("Averages by match"),
                                                 QStringLiteral("advBar"));
    QWidget* client = frame.Client;
    QVBoxLayout* lay = frame.Layout;
    advBar = frame.Bar;
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    cmdPrint = AddToolButton(advBar, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"), true);
    cmdSaveAs = AddToolButton(advBar, "cmdSaveAs", QStringLiteral("Save as"),
                              QStringLiteral("Save grid contents to a file..."), true);
    cmdExcel = AddToolButton(advBar, "cmdExcel", QStringLiteral("Excel"), QStringLiteral("Send contents of grid to Excel..."),
                             true);
    cmdRefresh = AddToolButton(advBar, "cmdRefresh", QStringLiteral("Refresh"), QStringLiteral("Run query..."), true);
    advBar->addWidget(new QLabel(QStringLiteral("Filter"), advBar));
    cmbFilter = new QComboBox(advBar);
    cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    cmbFilter->addItems(kFilterItems);
    cmbFilter->setMaxVisibleItems(19);
    advBar->addWidget(cmbFilter);
    advBar->addWidget(new QLabel(QStringLiteral("Team filter "), advBar));
    cmbTeam = new QComboBox(advBar);
    cmbTeam->setObjectName(QStringLiteral("cmbTeam"));
    // Stays disabled until a county list has been loaded; RunFilter then fills it with teams of
    // that list's player type.
    cmbTeam->setEnabled(false);
    advBar->addWidget(cmbTeam);
    lay->addWidget(new QLabel(QStringLiteral("All columns can be sorted (asc. or desc. order) by clicking on the column "
                                             "headers. The arrow indicates the sort direction in the sort column"),
                              client));

    Grid.setParent(this);
    Grid.OnCellStyle = [this](int row, int column) { return strGridGetCellStyle(row, column); };
    Grid.SetBanding(QGuiApplication::palette().color(QPalette::ToolTipBase));
    strGrid = AddStatsGrid(frame, Grid, QStringLiteral("strGrid"));
    strGrid->SetSortOnHeaderClick(true);
    strGrid->SetFirstSortDescending(true);
    strGrid->CanSort = [this](int column) { return strGridCanSort(column); };
    // Without mouse tracking the view emits entered only while a button is held down, and the tool
    // tip set below would not follow the pointer.
    strGrid->setMouseTracking(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Totals"), client));
    Totals.setParent(this);
    strTot = new TKsmGridView(client);
    strTot->setObjectName(QStringLiteral("strTot"));
    strTot->setModel(&Totals);
    strTot->verticalHeader()->hide();
    strTot->setFixedHeight(44);
    bottom->addWidget(strTot, 1);
    bottom->addWidget(new QLabel(QStringLiteral(" Printout header "), client));
    txtHeader = new QLineEdit(QStringLiteral("Totals - All singles matches"), client);
    txtHeader->setObjectName(QStringLiteral("txtHeader"));
    bottom->addWidget(txtHeader);
    lay->addLayout(bottom);
    // Sets stCount, which ShowRecordCount needs, and returns the bar that takes the progress bar
    // and the panels.
    stBar = EndStatsList(*this, frame, &stCount);
    // Beside the count, in sight also where the main window is narrower
    // than this one.
    stProgress = new QProgressBar(stBar);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setFixedWidth(150);
    stProgress->setTextVisible(false);
    stProgress->setValue(0);
    stBar->addWidget(stProgress);
    // The two further panels of the bar (600 px centred, 260 px) stay empty.
    for (const int width : {600, 260}) {
        auto* panel = new QLabel(stBar);
        panel->setFixedWidth(width);
        panel->setAlignment(width == 600 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        stBar->addWidget(panel);
    }

    resize(900, 560);

    // These calls come after both views and the count panel exist, because they use all three.
    SetupGrid();
    SetupTotals();
    ShowRecordCount();

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdSaveAs, &QToolButton::clicked, this, [this] { cmdSaveAsClick(); });
    connect(cmdExcel, &QToolButton::clicked, this, [this] { cmdExcelClick(); });
    // Runs the item shown in the filter again. For a county list this is also how a chosen team
    // takes effect, since cmbTeam has no handler of its own here.
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { RunFilter(cmbFilter->currentIndex()); });
    // activated is also emitted when the same item is picked again, so that reads the list anew.
    connect(cmbFilter, &QComboBox::activated, this, [this](int index) { RunFilter(index); });
    // Sorting moves the row numbers along with their rows, so they are written again from the top.
    connect(strGrid, &TKsmGridView::Sorted, this, [this] { Grid.NumberColumn(NumberColumnOfList()); });
    connect(strGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { strGridDblClickCell(index.column()); });
    // The tip is set for each cell entered, with an empty text where no header can be changed, so
    // that it does not linger from the cell before.
    connect(strGrid, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        const int c = index.column();
        const bool rename = m_item >= 1 && m_item <= 4 && c >= sbmDeror && c < Grid.ColumnCount() - 1;
        strGrid->setToolTip(rename ? QStringLiteral("Doubleclick to change column header") : QString());
    });
}

// Within the pairs, items 15 and 16 are the mixed ones: 12 gives the text for all pairs matches,
// 15 the one for mixed pairs.
QString TfrmAveDet::HeaderOfItem(int item) {
    switch (KindOfItem(item)) {
    case lkSingles: return QStringLiteral("Totals - All singles matches");
    case lkTeam: return QStringLiteral("Totals - All team matches");
    case lkPairs:
        return item >= 15 ? QStringLiteral("Totals - Mixed Pairs") : QStringLiteral("Totals - All pairs matches");
    case lkCounty: return QStringLiteral("Totals - All matches");
    case lkNone: break;
    }
    return {};
}

// The singles have the hidden player id as an extra column and keep their row number in sbmNo; the
// other lists have it in column 0.
int TfrmAveDet::NumberColumnOfList() const { return m_item <= 4 ? sbmNo : 0; }

// Gives the grid the singles columns. Apart from the constructor only a singles run calls it; the
// other lists leave the columns to their fill functions.
void TfrmAveDet::SetupGrid() {
    Grid.Reset(sbmFixedCount);
    Grid.SetHeaders(SinglesByMatchHeaders());
    for (int c = 0; c < sbmFixedCount; ++c) Grid.SetColumnWidth(c, kSinglesWidths[c]);
    Grid.SetColumnHidden(sbmId, true);
    strGrid->SyncColumns();
    // The empty list before a filter shows its headers whole ("100+", "140+").
    strGrid->WidenColumnsToContents();
}

void TfrmAveDet::SetupTotals() {
    Totals.Reset(8);
    Totals.SetHeaders(TotalsHeaders());
    for (int c = 0; c < 8; ++c) {
        Totals.SetColumnWidth(c, kTotalsWidths[c]);
        Totals.SetColumnAlignment(c, Qt::AlignCenter);
    }
    Totals.SetRowCount(1);
    strTot->SyncColumns();
}

void TfrmAveDet::ShowTotals(const TByMatchTotals& totals) {
    // Kept for AddTotalsRows, which writes the same totals under the list for a printout or a
    // file.
    m_totals = totals;
    const QStringList row = TotalsRow(totals);
    for (int c = 0; c < row.size(); ++c) Totals.SetCell(0, c, row[c]);
    // A figure wider than its column widens it: a large database's totals
    // are shown whole, never cut short. The columns keep their own widths
    // where the figures fit.
    const QAbstractItemView* view = strTot;
    // The cells are filled before this, as the hint measures their text. A column of 40 grows to
    // 52 for a figure that needs 52 and stays at 40 for one that needs 30; starting from the fixed
    // widths lets it shrink again with the next list. The base class pointer is needed because
    // sizeHintForColumn is protected in QTableView.
    for (int c = 0; c < 8; ++c) Totals.SetColumnWidth(c, std::max(kTotalsWidths[c], view->sizeHintForColumn(c)));
    strTot->SyncColumns();
}

void TfrmAveDet::RunFilter(int item) {
    if (KindOfItem(item) == lkNone) return;
    {
        // The inner block ends the wait cursor as soon as the list is loaded.
        ksm::WaitCursor busy;
        // The player type is the item less the first item of its run: 3 gives singles type 2, 7
        // team type 2 and 14 county type 1. The county run goes on at 17 with type 2, hence item -
        // 15 there.
        switch (item) {
        case 1: case 2: case 3: case 4:
            // The list before may have had other columns, so the singles columns are put back
            // before the fill.
            SetupGrid();
            LoadSingles(item - 1);
            break;
        case 5: case 6: case 7: case 8: LoadTeams(2, item - 5); break;
        case 9: case 10: case 11: case 12: LoadPairs(1, item - 9); break;
        case 13: case 14: LoadCounty(item - 13); break;
        // The mixed lists are the pairs' player types 4 and 5.
        case 15: LoadPairs(1, 4); break;
        case 16: LoadPairs(1, 5); break;
        case 17: case 18: LoadCounty(item - 15); break;
        default: break;
        }
    }
    // A team chosen for this run applies once.
    cmbTeam->setEnabled(false);
    // Has to come after the load, because LoadCounty reads the chosen team from this combo box.
    cmbTeam->setCurrentIndex(-1);
    txtHeader->setText(HeaderOfItem(item));
    // Items 13 and 14 give player types 0 and 1, items 17 and 18 give 2 and 3.
    if (KindOfItem(item) == lkCounty) LoadTeamFilter(item, item <= 14 ? item - 13 : item - 15);
}

void TfrmAveDet::LoadTeamFilter(int /*item*/, int playerType) {
    cmbTeam->setEnabled(true);
    // Emptied first, so the teams of an earlier run do not stay in the list. The first line
    // carries team id 0, which LoadCounty also uses when no team is chosen.
    cmbTeam->clear();
    cmbTeam->addItem(QStringLiteral("<All teams>"), 0);
    for (const auto& [id, name] : CountyTeamsOfType(SharedDb(), playerType)) cmbTeam->addItem(name, id);
    cmbTeam->setCurrentIndex(0);
}

void TfrmAveDet::LoadSingles(int playerType) {
    // Set before the read, since the program is painted during it and the cell styles depend on
    // m_item.
    m_item = playerType + 1;
    // The old totals must not stand beside the new list while it is being read.
    Totals.ClearCells();
    // A national register's singles take seconds: the bar moves from the
    // start and the program is painted along the read; the grid shows its
    // rows once they are all in.
    TSinglesByMatchResult result;
    {
        // The inner block ends the reading state before the columns are set up and an error box
        // can appear. m_reading is handed over here and tested by closeEvent.
        TKsmListRead reading(stProgress, strGrid, m_reading);
        result = FillSinglesByMatch(SharedDb(), playerType, Grid, reading.Report());
    }
    // The widths and the hidden id column are set again after the fill, before the view takes them
    // over in SyncColumns.
    for (int c = 0; c < sbmFixedCount; ++c) Grid.SetColumnWidth(c, kSinglesWidths[c]);
    Grid.SetColumnHidden(sbmId, true);
    // The routine goes on after the message and shows whatever rows and totals the result holds.
    if (result.OldDatabase) ShowError(QStringLiteral("Error: Database to old for showing average pr. match !"));
    m_listRows = result.Players;
    ShowTotals(result.Totals);
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns(1);
    ShowRecordCount();
}

void TfrmAveDet::LoadCounty(int playerType) {
    // The reverse of the step in RunFilter: types 0 and 1 become items 13 and 14, types 2 and 3
    // become 17 and 18.
    m_item = playerType <= 1 ? 13 + playerType : 15 + playerType;
    // Both the first line and an empty combo box, with index -1, give team id 0.
    const int teamId = cmbTeam->currentIndex() > 0 ? cmbTeam->currentData().toInt() : 0;
    TByMatchTotals totals;
    m_listRows = FillCountyByMatch(SharedDb(), playerType, teamId, Grid, totals);
    for (int c = 0; c < cbmColumnCount; ++c) Grid.SetColumnWidth(c, kCountyWidths[c]);
    ShowTotals(totals);
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns();
    ShowRecordCount();
}

void TfrmAveDet::LoadPairs(int /*matchType*/, int playerType) {
    // Types 0 to 3 become items 9 to 12, and the mixed types 4 and 5 become 15 and 16.
    m_item = playerType >= 4 ? 11 + playerType : 9 + playerType;
    TByMatchTotals totals;
    m_listRows = FillPairsByMatch(SharedDb(), playerType, Grid, totals);
    for (int c = 0; c < pbmColumnCount; ++c) Grid.SetColumnWidth(c, kPairsWidths[c]);
    ShowTotals(totals);
    strGrid->SyncColumns();
    // A pair's name, a title or an average wider than its design width is
    // shown whole, as in the other lists.
    strGrid->AutoSizeColumns();
    ShowRecordCount();
}

void TfrmAveDet::LoadTeams(int /*matchType*/, int playerType) {
    m_item = 5 + playerType;
    TByMatchTotals totals;
    m_listRows = FillTeamsByMatch(SharedDb(), playerType, Grid, totals);
    for (int c = 0; c < pbmColumnCount; ++c) Grid.SetColumnWidth(c, kPairsWidths[c]);
    // Team lists share the pairs' columns but use other widths for these two. They have to follow
    // the loop, which would overwrite them.
    Grid.SetColumnWidth(pbmTeam, 34);
    Grid.SetColumnWidth(pbmTitle, 130);
    ShowTotals(totals);
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns();
    ShowRecordCount();
}

// Counts the rows the fill function reported, not those of the grid, so appended totals rows do
// not count as records.
void TfrmAveDet::ShowRecordCount() { stCount->SetCount(m_listRows); }

// The row count is taken before the grid grows: with 25 rows it becomes 27, the word TOTALS goes
// into row 25 and the figures into row 26. Both rows are merged from column 1 on to give the long
// line room.
void TfrmAveDet::AddTotalsRows() {
    const int r = Grid.RowCount();
    Grid.SetRowCount(r + 2);
    Grid.SetCell(r, 1, QStringLiteral("TOTALS"));
    Grid.SetCell(r + 1, 1, TotalsLine(m_totals));
    Grid.MergeRowFrom(r, 1);
    Grid.MergeRowFrom(r + 1, 1);
}

// Undoes AddTotalsRows and may run only once for each call of it, as it removes the last two rows
// whatever they hold. The merged cells are split while their rows still exist.
void TfrmAveDet::RemoveTotalsRows() {
    if (Grid.RowCount() < 2) return;
    Grid.SplitCells(Grid.RowCount() - 1, 1);
    Grid.SplitCells(Grid.RowCount() - 2, 1);
    Grid.SetRowCount(Grid.RowCount() - 2);
}

void TfrmAveDet::cmdPrintClick() {
    TKsmGridPrintSettings settings;
    settings.Title = ProductLine() + QStringLiteral(" - ") + txtHeader->text();
    settings.Orientation = kLandscape;
    // The totals rows are in the grid only while it is printed. They are appended after the list,
    // so the list's own rows keep their positions.
    AddTotalsRows();
    PrintGridWithDialog(Grid, settings);
    RemoveTotalsRows();
}

// The rows are removed once on either path: by the second function when the save fails, by the
// statement below when it succeeds. A second removal would take two rows of the list.
void TfrmAveDet::cmdSaveAsClick() {
    AddTotalsRows();
    // The totals rows go again before a refused write is shown.
    if (GuardCommand([&] { SaveGridAs(Grid, QStringLiteral("Save stats to file as ....")); },
                     [&] { RemoveTotalsRows(); }))
        RemoveTotalsRows();
}

bool TfrmAveDet::SendToExcel(TMvExcelGrid& excel) {
    // A list without rows, or with an empty first name cell, has nothing to export.
    if (Grid.RowCount() == 0 || Grid.Text(0, 1).isEmpty()) return false;
    excel.Grid = &Grid;
    excel.Title = txtHeader->text();
    // The file is named after the list it holds, as its first cell.
    excel.ExcelCaption = excel.Title.trimmed().isEmpty() ? windowTitle() : excel.Title;
    excel.FirstColumn = 1;  // the hidden player id of the singles, the rank of the others
    excel.MinusRule = emrOnce;
    excel.WriteBackCleaned = true;
    excel.FitWidths = true;
    excel.SecondGrid = &Totals;
    excel.SecondColumn = 3;
    excel.SecondGap = 2;
    // Names, titles and the checkout lists go as they read.
    switch (KindOfItem(m_item)) {
    // The last column is found through the column count, not through a fixed index.
    case lkSingles: excel.TextColumns = {sbmName, sbmTeam, Grid.ColumnCount() - 1}; break;
    case lkCounty: excel.TextColumns = {cbmName, cbmTeam, cbmTitle}; break;
    case lkTeam:
    case lkPairs: excel.TextColumns = {pbmName, pbmTeam, pbmTitle}; break;
    case lkNone: break;
    }
    return GuardWorkbookExport([&] { return excel.ExportToExcel(); });
}

void TfrmAveDet::cmdExcelClick() {
    TMvExcelGrid excel;
    SendToExcel(excel);
}

void TfrmAveDet::strGridDblClickCell(int column) {
    // Only the singles lists allow a new header, and only from sbmDeror on, so the columns before
    // it keep their names.
    if (m_item < 1 || m_item > 4 || column < sbmDeror || column >= Grid.ColumnCount() || Grid.IsColumnHidden(column))
        return;
    QString header = Grid.Header(column);
    if (!ksm::prompter().inputText(QStringLiteral("Kestrum"), QStringLiteral("Column header:"), header, 0, false))
        return;
    // The headers are set as a whole list, so a copy is changed in one place and handed back. The
    // new text lasts until the next singles run, when SetupGrid puts the standard headers back.
    QStringList headers = Grid.Headers();
    headers[column] = header;
    Grid.SetHeaders(headers);
}

// County lists sort by every column. In the others a column from sbmFixedCount on, or a hidden
// one, does not sort.
bool TfrmAveDet::strGridCanSort(int column) const {
    if (KindOfItem(m_item) == lkCounty) return true;
    return column < sbmFixedCount && !Grid.IsColumnHidden(column);
}

// Called through Grid.OnCellStyle for single cells. Columns that no case below picks out stay
// left-aligned.
TKsmCellStyle TfrmAveDet::strGridGetCellStyle(int row, int column) const {
    TKsmCellStyle style;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    switch (KindOfItem(m_item)) {
    case lkSingles:
    case lkNone:
        if (column != sbmName && column != sbmTeam) align = Qt::AlignCenter;
        break;
    case lkTeam:
    case lkPairs:
        // The mixed pairs leave the switch here and keep all columns left-aligned.
        if (m_item == 15 || m_item == 16) break;
        if (column == 0 || (column >= 12 && column <= 14)) align = Qt::AlignRight | Qt::AlignVCenter;
        else if ((column >= 4 && column <= 11) || (column == 2 && KindOfItem(m_item) == lkTeam)) align = Qt::AlignCenter;
        break;
    case lkCounty:
        if (column == 0 || (column >= 14 && column <= 16)) align = Qt::AlignRight | Qt::AlignVCenter;
        else if (column >= 4 && column <= 13) align = Qt::AlignCenter;
        // The row test leaves out the appended totals rows: with 25 records, rows 25 and 26 keep
        // the normal font and colour.
        if ((m_item == 13 || m_item == 14) && column == cbmW && row < m_listRows) {
            QFont bold;
            bold.setBold(true);
            style.Font = bold;
            style.Foreground = QColor(Qt::red);
        }
        break;
    }
    style.Alignment = align;
    return style;
}

TfrmAveDet* ShowAveragesByMatchWindow(QMdiArea* area) { return ShowStatsWindow<TfrmAveDet>(area); }

void TfrmAveDet::closeEvent(QCloseEvent* event) {
    // The program is painted during a singles read, so a close can arrive while LoadSingles is
    // still running. The window deletes itself on close, which would take the grid away from under
    // the read, so the close is refused until the read has ended.
    if (m_reading) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
