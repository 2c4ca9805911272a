/*
 * Lists the average of each stored player and match row and leads from a row to its match. Run
 * passes the chosen category to LoadSingleAverages, which fills the grid from the shared database
 * and then fits columns and window to the text. The first column carries the match id, which a
 * double click hands to the viewer, so its values must survive sorting. Print and the workbook
 * export use the grid as it stands, the export through a member set up once in the constructor.
 */
#include "records/ui/drtAvesingle.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/ui/KsmWindowPlacement.h"
#include "platform/KsmWaitCursor.h"
#include "records/Averages_DbStore.h"
#include "records/MatchLog_Rules.h"
#include "records/ui/KsmStatsList.h"
#include "records/ui/drtShow.h"
#include "reports/reports.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Starting widths in column order; WidenColumnsToContents enlarges them where headers or figures
// need more room.
constexpr int kAveSingleWidths[sacColumnCount] = {34, 176, 129, 50, 114};
constexpr quint32 kAveSingleOddRow = 10742015;
} // namespace

TfrmAvesingle::TfrmAvesingle(QWidget* parent) : QMdiSubWindow(parent) {
    const TStatsListFrame frame = BeginStatsList(*this, QStringLiteral("frmAvesingle"), QStringLiteral("Single averages"),
                                                 QStringLiteral("advBar"));
    advBar = frame.Bar;
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    cmdPrintA = AddToolButton(advBar, "cmdPrintA", QStringLiteral("Print"), QStringLiteral("Print"), true);
    advBar->addWidget(new QLabel(QStringLiteral("Filter"), advBar));
    cmbFilter = new QComboBox(advBar);
    cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    cmbFilter->addItems({QStringLiteral("<all categories>"), QStringLiteral("Men's"), QStringLiteral("Ladies"),
                         QStringLiteral("Boys"), QStringLiteral("Girls")});
    advBar->addWidget(cmbFilter);
    cmdExcelA = AddToolButton(advBar, "cmdExcelA", QStringLiteral("Excel"), QStringLiteral("Send contents of grid to Excel..."),
                              true);
    cmdFilter = AddToolButton(advBar, "cmdFilter", QStringLiteral("Run"), QStringLiteral("Run query..."), true);

    Grid.setParent(this);
    Grid.Reset(sacColumnCount);
    Grid.SetHeaders(SingleAverageHeaders());
    Grid.SetFooter(QStringList(sacColumnCount, QString()));  // a footer row that stays empty
    for (int c = 0; c < sacColumnCount; ++c) Grid.SetColumnWidth(c, kAveSingleWidths[c]);
    Grid.SetBanding(ColorFromTColor(kAveSingleOddRow), Qt::white);
    strGrid = AddStatsGrid(frame, Grid, QStringLiteral("strGrid"));
    strGrid->SetSortOnHeaderClick(true);
    // The list is empty until run: its headers are shown whole already.
    strGrid->WidenColumnsToContents();
    stBar = EndStatsList(*this, frame, &stCount);
    resize(560, 480);

    // The exporter keeps a pointer to Grid. Both are members, and Grid is declared first, so it
    // outlives the exporter.
    mvExcel.Grid = &Grid;
    mvExcel.ExcelCaption = QStringLiteral("Excel Export");
    mvExcel.Thousandsep = true;
    mvExcel.ShowExcel = true;
    mvExcel.ReplaceDot = false;
    // The match dates go as dates with their time, so the sheet sorts them.
    mvExcel.DateColumns = {sacDate};
    mvExcel.TextColumns = {sacPlayer, sacTeam};  // a name of digits stays a name
    // Grid cells are text, so the date column needs this reader to turn each one into a date value
    // for the sheet.
    mvExcel.ReadDate = [](const QString& text) { return ReadMatchLogDate(text); };

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdPrintA, &QToolButton::clicked, this, [this] { cmdPrintAClick(); });
    connect(cmdExcelA, &QToolButton::clicked, this, [this] { cmdExcelAClick(); });
    connect(cmdFilter, &QToolButton::clicked, this, [this] { LoadSingleAverages(cmbFilter->currentIndex(), Grid); });
    connect(strGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { strGridDblClickCell(index.row()); });
}

// The rows go into `grid`, while the count and the column widths belong to this window's own view.
// The two agree because Run passes Grid.
void TfrmAvesingle::LoadSingleAverages(int filterIndex, TKsmGridModel& grid) {
    int rows = 0;
    {
        ksm::WaitCursor busy;
        // AverageFactor is asked on every run, so rows already listed keep the factor they were
        // read with.
        rows = FillSingleAverages(SharedDb(), filterIndex, AverageFactor(), grid);
    }
    if (rows > 0) stCount->SetCount(rows);
    strGrid->SyncColumns();
    // Dates with their time and averages are shown whole, headers included,
    // and the window widens to show every column beside the long names.
    strGrid->WidenColumnsToContents();
    // Comes after the columns are widened, because the width asked for here is the sum they have
    // reached by then.
    ksm::WidenForPart(this, strGrid, strGrid->WidthForColumns());
}

void TfrmAvesingle::strGridDblClickCell(int row) {
    // sacNo holds the match id and not a rank: a row with 57 there opens match 57, wherever
    // sorting has put it. That is why this window, unlike the career list, does not renumber after
    // a sort.
    const int matchId = Grid.Ints(row, sacNo);
    if (matchId > 0) OpenMatchViewer(mdiArea(), 0, QString::number(matchId));
}

void TfrmAvesingle::cmdPrintAClick() {
    // There is no header field in this window, so its title heads the printout.
    PrintListOnReport(windowTitle(), [this](TDartsReport& report) { report.PrintSingleAveragesGrid(Grid); });
}

void TfrmAvesingle::cmdExcelAClick() {
    GuardWorkbookExport([&] { return mvExcel.ExportToExcel(); });
}

// The window deletes itself on closing, so the returned pointer must not be kept beyond that.
TfrmAvesingle* ShowSingleAveragesWindow(QMdiArea* area) { return ShowStatsWindow<TfrmAvesingle>(area); }
