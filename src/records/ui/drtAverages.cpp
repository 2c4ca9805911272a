/*
 * Shows career figures per player in a sortable grid and passes that grid on to print, file and
 * workbook. Choosing a category or pressing Refresh leads to LoadAverages, which reads the check
 * boxes, lets FillCareerAverages fill Grid from the shared database and then updates the count and
 * the columns. Print, save and export work on Grid as it stands and do not query again. The read
 * keeps the program painting, so m_reading is shared with closeEvent to hold the window open until
 * the read is done.
 */
#include "records/ui/drtAverages.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmGrid_SaveAs.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmWaitCursor.h"
#include "records/Averages_DbStore.h"
#include "records/ui/KsmStatsList.h"
#include "reports/reports.h"
#include "settings/keys/MatchSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One width per column, in column order. A column added to the enum without a width here would get
// 0 and not be seen; a width too many does not compile.
constexpr int kWidths[cacColumnCount] = {34, 201, 35, 50, 35, 35, 40, 40, 35, 35, 35, 38, 24};
constexpr quint32 kOddRow = 10742015;
} // namespace

TfrmAve::TfrmAve(QWidget* parent) : QMdiSubWindow(parent) {
    const TStatsListFrame frame = BeginStatsList(*this, QStringLiteral("frmAve"),
                                                 ProductLine() + QStringLiteral(" - Averages"), QStringLiteral("advBar"));
    QWidget* client = frame.Client;
    advBar = frame.Bar;
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    AdvToolBarButton1 = AddToolButton(advBar, "AdvToolBarButton1", QStringLiteral("Print"), QStringLiteral("Print"), true);
    cmdSaveAs = AddToolButton(advBar, "cmdSaveAs", QStringLiteral("Save as"),
                              QStringLiteral("Save grid contents to a file..."), true);
    // Deleting statistics from here is not offered.
    cmdDelete = AddToolButton(advBar, "cmdDelete", QStringLiteral("Delete"),
                              QStringLiteral("Delete and clear all stats from database..."), false);
    // In a tool bar a widget is shown and hidden through its action, so hiding the button itself
    // would not last. The button still exists and cmdDelete stays a valid pointer.
    for (QAction* a : advBar->actions())
        if (advBar->widgetForAction(a) == cmdDelete) a->setVisible(false);
    cmdRefresh = AddToolButton(advBar, "cmdRefresh", QStringLiteral("Refresh"), QStringLiteral("Run query..."), true);
    advBar->addWidget(new QLabel(QStringLiteral("Header"), advBar));
    txtHeader = new QLineEdit(QStringLiteral("Averages"), advBar);
    txtHeader->setObjectName(QStringLiteral("txtHeader"));
    advBar->addWidget(txtHeader);
    cmdExcel = AddToolButton(advBar, "cmdExcel", QStringLiteral("Excel"), QStringLiteral("Send contents of grid to Excel..."),
                             true);
    cmbPlayerType = new QComboBox(advBar);
    cmbPlayerType->setObjectName(QStringLiteral("cmbPlayerType"));
    cmbPlayerType->addItems({QStringLiteral("<select filter>"), QStringLiteral("Mens"), QStringLiteral("Ladies"),
                             QStringLiteral("Boys"), QStringLiteral("Girls"), QStringLiteral("All")});
    advBar->addWidget(cmbPlayerType);
    chkThree = new QCheckBox(QStringLiteral("3 dart average"), advBar);
    chkThree->setObjectName(QStringLiteral("chkThree"));
    // The stored setting only gives the starting state. LoadAverages asks the box, so a change
    // here counts from the next read of this window.
    chkThree->setChecked(ksm::setting::Average3.read());
    advBar->addWidget(chkThree);

    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(
        QStringLiteral("All columns can be sorted (asc. or desc. order) by clicking on the column headers."), client));
    orderRow->addWidget(new QLabel(QStringLiteral(" Order by:  "), client));
    chkAve = new QCheckBox(QStringLiteral("Average"), client);
    chkAve->setObjectName(QStringLiteral("chkAve"));
    chkAve->setChecked(true);
    chkTeam = new QCheckBox(QStringLiteral("Team"), client);
    chkTeam->setObjectName(QStringLiteral("chkTeam"));
    for (QCheckBox* c : {chkAve, chkTeam}) {
        c->setToolTip(QStringLiteral("Click the filter button to run query"));
        orderRow->addWidget(c);
    }
    orderRow->addStretch(1);
    frame.Layout->addLayout(orderRow);

    // Grid is a member and also a child of the window. That is sound because members are destroyed
    // before the QObject base, and Grid then leaves the child list before the base deletes what
    // remains in it.
    Grid.setParent(this);
    Grid.Reset(cacColumnCount);
    Grid.SetHeaders(CareerHeaders());
    for (int c = 0; c < cacColumnCount; ++c) Grid.SetColumnWidth(c, kWidths[c]);
    Grid.SetColumnHidden(cacId, true);
    Grid.SetBanding(ColorFromTColor(kOddRow));
    strGrid = AddStatsGrid(frame, Grid, QStringLiteral("strGrid"));
    strGrid->SetSortOnHeaderClick(true);
    strGrid->SetRowMoving(true);
    stBar = EndStatsList(*this, frame, &stCount);
    // The bar can be made only now, since EndStatsList returns the status bar it sits in.
    stProgress = new QProgressBar(stBar);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setFixedWidth(150);
    stProgress->setTextVisible(false);
    stProgress->setValue(0);
    stBar->addWidget(stProgress);
    resize(760, 480);

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(AdvToolBarButton1, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdSaveAs, &QToolButton::clicked, this, [this] { cmdSaveAsClick(); });
    connect(cmdExcel, &QToolButton::clicked, this, [this] { cmdExcelClick(); });
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { cmdRefreshClick(); });
    connect(cmbPlayerType, &QComboBox::activated, this, [this](int index) {
        if (index > 0) LoadAverages(index);
    });
    // clicked is not emitted by setChecked, so the changes PairReleased makes do not call it
    // again.
    connect(chkAve, &QCheckBox::clicked, this, [this] { PairReleased(chkAve, chkTeam); });
    connect(chkTeam, &QCheckBox::clicked, this, [this] { PairReleased(chkTeam, chkAve); });
    connect(strGrid, &TKsmGridView::Sorted, this, [this](int column, bool) { RenumberRows(column); });
}

// Runs after the click has already changed `released`. With Average checked, a click on Team
// leaves Team checked and clears Average; a click on the checked Average unchecks it, so Team is
// checked instead. A click on either box therefore always swaps the order.
void TfrmAve::PairReleased(QCheckBox* released, QCheckBox* other) {
    other->setChecked(false);
    if (!released->isChecked()) other->setChecked(true);
}

// The check boxes do not start a read themselves; this is how a new order or the 3 dart choice
// reaches the list.
void TfrmAve::cmdRefreshClick() {
    if (cmbPlayerType->currentIndex() > 0) LoadAverages(cmbPlayerType->currentIndex());
}

void TfrmAve::LoadAverages(int playerTypeIndex) {
    if (playerTypeIndex <= 0) return;
    int rows = 0;
    {
        // A national register's figures take seconds: the bar moves from
        // the start and the program is painted along the read; the grid
        // shows its rows once they are all in.
        ksm::WaitCursor busy;
        // Order matters: the batch is declared last and so ends first, while the read is still
        // marked as running. The block closes before the message below, which would otherwise come
        // up in the middle of the read.
        TKsmListRead reading(stProgress, strGrid, m_reading);
        const TKsmGridModel::TBatch batch(Grid);
        // Asking chkAve alone is enough, as exactly one of the two order boxes is checked: not by
        // average means by team.
        rows = FillCareerAverages(SharedDb(), playerTypeIndex, chkThree->isChecked(), !chkAve->isChecked(), Grid,
                                  reading.Report());
    }
    // An empty statistics table says nothing; a category without players does.
    if (rows == 0) ShowInfo(QStringLiteral("No records !"));
    // A negative result passes the message above without a word and is shown as 0 records.
    stCount->SetCount(std::max(rows, 0));
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns();
}

void TfrmAve::RenumberRows(int column) {
    if (column != cacNo) Grid.NumberColumn(cacNo);
}

void TfrmAve::cmdPrintClick() {
    // A first row without a name counts as an empty list too.
    if (Grid.RowCount() == 0 || Grid.Text(0, cacName).isEmpty()) return;
    PrintListOnReport(txtHeader->text(), [this](TDartsReport& report) { report.PrintAveragesGrid(Grid, true); });
}

void TfrmAve::cmdSaveAsClick() {
    GuardCommand([&] { SaveGridAs(Grid, QStringLiteral("Sav stats to file as ....")); });
}

// The exporter is a local that points at Grid and does not own it. The title is the header text as
// it stands in the tool bar, the same text the printout gets.
void TfrmAve::cmdExcelClick() {
    if (Grid.RowCount() == 0) return;
    TMvExcelGrid excel;
    excel.Grid = &Grid;
    excel.Title = txtHeader->text();
    excel.SentColumns = -1;  // the hidden id column too
    excel.MinusRule = emrOnce;
    excel.WriteBackCleaned = true;
    excel.TextColumns = {cacName, cacTeam};  // a name of digits stays a name
    GuardWorkbookExport([&] { return excel.ExportToExcel(); });
}

TfrmAve* ShowAveragesWindow(QMdiArea* area) { return ShowStatsWindow<TfrmAve>(area); }

void TfrmAve::closeEvent(QCloseEvent* event) {
    // A close let through here would free the window while LoadAverages is still filling its grid.
    // The request is dropped, not kept for later: the user has to close again after the read.
    if (m_reading) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
