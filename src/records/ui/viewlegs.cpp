/*
 * Shows ranked leg or checkout records in a sortable grid window and carries out the commands on
 * it. The boxes choose format, player type and kind; a user's choice in one of them, like the run
 * button, ends in LoadList, which refills Grid and then puts back what the fill resets. strGrid is
 * the view of that model, and its hidden columns carry the keys that deletion and the match viewer
 * read from a row. Print, save and workbook take a copy of Grid in which dates have become text,
 * so the list itself keeps values it can sort.
 */
#include "records/ui/viewlegs.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmGrid_SaveAs.h"
#include "data/stats/drtCheckouts.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "records/LegLists_DbStore.h"
#include "records/ui/KsmStatsList.h"
#include "records/ui/drtShow.h"
#include "reports/reports.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// In column order; the last three belong to the key columns that ApplyColumnLook hides. A new
// column needs its width at the same position here and its header at the same position in
// SetupGrid.
constexpr int kWidths[rcColumnCount] = {34, 30, 170, 90, 40, 110, 40, 2, 2, 2};
constexpr quint32 kOddRow = 0xA3E8FF;

// Any kind other than llkOutshots counts as legs, here and in listCaption.
QString valueHeader(int kind) { return kind == llkOutshots ? QStringLiteral("Shot") : QStringLiteral("Darts"); }
QString listCaption(int kind) {
    return kind == llkOutshots ? QStringLiteral("Outshot stats") : QStringLiteral("Legs stats");
}

QString shortDate(const QDate& date) { return ShortDateText(date); }

QComboBox* addBox(QToolBar* bar, const char* name) {
    auto* box = new QComboBox(bar);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxVisibleItems(9);
    bar->addWidget(box);
    return box;
}
} // namespace

TfrmLegs::TfrmLegs(QWidget* parent) : QMdiSubWindow(parent) {
    const TStatsListFrame frame =
        BeginStatsList(*this, QStringLiteral("frmLegs"), listCaption(llkLegs), QStringLiteral("advBar"));
    advBar = frame.Bar;
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    cmdPrintA = AddToolButton(advBar, "cmdPrintA", QStringLiteral("Print"), QStringLiteral("Print"), true);
    cmbExcelA = AddToolButton(advBar, "cmbExcelA", QStringLiteral("Excel"),
                              QStringLiteral("Send contents of grid to Excel..."), true);
    cmdSaveA = AddToolButton(advBar, "cmdSaveA", QStringLiteral("Save"), QStringLiteral("Save grid contents to a file..."),
                             true);
    cmdRefresh = AddToolButton(advBar, "cmdRefresh", QStringLiteral("Run"), QStringLiteral("Run query..."), true);
    cmbPlayertype = addBox(advBar, "cmbPlayertype");
    // The item index is handed to the fill as the player type, so the order of the entries
    // matters. Their number is also the limit of 7 in ShowLegsWindow.
    cmbPlayertype->addItems({QStringLiteral("Mens"), QStringLiteral("Women"), QStringLiteral("Boys"),
                             QStringLiteral("Girls"), QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs"),
                             QStringLiteral("Triples")});
    cmbPlayertype->setCurrentIndex(0);
    cmbLegShot = addBox(advBar, "cmbLegShot");
    // The index is the list kind itself: 0 legs, 1 outshots.
    cmbLegShot->addItems({QStringLiteral("Legs"), QStringLiteral("Shots")});
    advBar->addWidget(new QLabel(QStringLiteral("Format"), advBar));
    cmbFormat = addBox(advBar, "cmbFormat");

    frame.Layout->addWidget(new QLabel(QStringLiteral("Doubleclick on player to view match"), frame.Client));
    frame.Layout->addWidget(new QLabel(
        QStringLiteral("All columns can be sorted (asc. or desc. order) by clicking on the column headers"),
        frame.Client));
    // Grid is a member as well as a child. Members are destroyed before the base class deletes its
    // children, so Grid has left the child list by then and is not deleted twice.
    Grid.setParent(this);
    SetupGrid();
    strGrid = AddStatsGrid(frame, Grid, QStringLiteral("strGrid"));
    strGrid->setToolTip(QStringLiteral("To delete a record, click a row and then press the \"Delete\" key"));
    strGrid->SetSortOnHeaderClick(true);
    strGrid->SetFirstSortDescending(true);
    // The filter sees the Delete key before the grid view does; see eventFilter.
    strGrid->installEventFilter(this);
    stBar = EndStatsList(*this, frame, &stCount);
    setMinimumWidth(555);
    resize(600, 480);
    LoadFormats();

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdPrintA, &QToolButton::clicked, this, [this] { cmdPrintAClick(); });
    connect(cmbExcelA, &QToolButton::clicked, this, [this] { SendToExcel(); });
    connect(cmdSaveA, &QToolButton::clicked, this, [this] { cmdSaveAClick(); });
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { Reload(); });
    // QComboBox emits activated for a user's choice, not for setCurrentIndex. LoadFormats,
    // SetListKind and ShowLegsWindow can therefore set the boxes without starting a load of their
    // own.
    connect(cmbLegShot, &QComboBox::activated, this, [this](int index) { SetListKind(index); });
    connect(cmbFormat, &QComboBox::activated, this, [this] { Reload(); });
    connect(cmbPlayertype, &QComboBox::activated, this, [this] { Reload(); });
    connect(strGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { strGridDblClickCell(index.row()); });
}

// Only cells whose variant holds a QDate go through dateText; a text that looks like a date is
// copied as it is. Alignment, sort style and bands are not carried over.
void CopyWithDateTexts(const TKsmGridModel& grid, TKsmGridModel& copy,
                       const std::function<QString(const QDate&)>& dateText) {
    copy.Reset(grid.ColumnCount());
    copy.SetHeaders(grid.Headers());
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        copy.SetColumnWidth(c, grid.ColumnWidth(c));
        copy.SetColumnHidden(c, grid.IsColumnHidden(c));
    }
    for (int r = 0; r < grid.RowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            const QVariant value = grid.Cell(r, c);
            cells << (value.typeId() == QMetaType::QDate ? QVariant(dateText(value.toDate())) : value);
        }
        copy.AppendRow(cells);
    }
}

// Gives the grid its starting state, with the headers of the legs list and one blank row. LoadList
// keeps whatever headers are set, so a change of kind has to replace the value header first.
void TfrmLegs::SetupGrid() {
    Grid.Reset(rcColumnCount);
    Grid.SetHeaders({QStringLiteral("No"), valueHeader(llkLegs), QStringLiteral("Name"), QStringLiteral("Team"),
                     QStringLiteral("Type"), QStringLiteral("Date"), QStringLiteral("Format"), QString(), QString(),
                     QString()});
    for (int c = 0; c < rcColumnCount; ++c) Grid.SetColumnWidth(c, kWidths[c]);
    ApplyColumnLook();
    Grid.SetRowCount(1);
}

void TfrmLegs::ApplyColumnLook() {
    // Hides the whole run from rcDartsOutId to rcLegNum, so a visible column must not be placed
    // between them.
    for (int c = rcDartsOutId; c <= rcLegNum; ++c) Grid.SetColumnHidden(c, true);
    for (int c : {rcRank, rcValue, rcLegFormat}) Grid.SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Grid.SetSortStyle(rcDate, ssDate);
    Grid.SetBanding(ColorFromTColor(kOddRow), QColor());
}

void TfrmLegs::LoadFormats() {
    cmbFormat->clear();
    cmbFormat->addItems(LegListFormats(SharedDb()));
    // Without a "501" entry the first format is selected. With an empty list the box stays without
    // a selection, its text is empty, and CurrentFormat falls back as the header describes.
    const int at = cmbFormat->findText(QStringLiteral("501"));
    cmbFormat->setCurrentIndex(at >= 0 ? at : 0);
}

int TfrmLegs::CurrentFormat() const { return LegListFormatOf(cmbFormat->currentText()); }

void TfrmLegs::LoadList(int legFormat, int playerType, int kind) {
    // The fill resets the model, so the headers are kept aside and set again on both the normal
    // and the failing path.
    const QStringList headers = Grid.Headers();
    try {
        FillDartsOutRanking(legFormat, playerType, kind, Grid);
    } catch (...) {
        // A failed fill still leaves a grid with headers, look and a single row, and a count that
        // matches it, before the error goes on to the caller.
        Grid.SetHeaders(headers);
        ApplyColumnLook();
        Grid.SetRowCount(1);
        ShowRecordCount();
        throw;
    }
    Grid.SetHeaders(headers);
    ApplyColumnLook();
    // Dates as dates: the view shows them in the locale's short form, the
    // header sort and the workbook read the value itself.
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const auto when = TKsmGridModel::ReadDate(Grid.Cell(r, rcDate)))
            Grid.SetCell(r, rcDate, when->date());
    // The filler row has no record id and no match id, so ShowRecordCount leaves it out and the
    // delete and double-click handlers do nothing on it.
    if (Grid.RowCount() == 0)
        Grid.SetRowCount(1);  // one empty row under the header
    else
        strGrid->AutoSizeColumns(0);
    strGrid->SyncColumns();
    ShowRecordCount();
}

void TfrmLegs::Reload() { LoadList(CurrentFormat(), cmbPlayertype->currentIndex(), cmbLegShot->currentIndex()); }

void TfrmLegs::SetListKind(int kind) {
    // The value header must change before LoadList runs, because LoadList carries the present
    // headers across the fill.
    QStringList headers = Grid.Headers();
    headers[rcValue] = valueHeader(kind);
    Grid.SetHeaders(headers);
    setWindowTitle(listCaption(kind));
    if (cmbLegShot->currentIndex() != kind) cmbLegShot->setCurrentIndex(kind);
    LoadList(CurrentFormat(), cmbPlayertype->currentIndex(), kind);
}

// Counts positive record ids instead of rows: a list with only the blank filler row has RowCount 1
// but shows 0.
void TfrmLegs::ShowRecordCount() {
    int records = 0;
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (Grid.Cell(r, rcDartsOutId).toInt() > 0) ++records;
    stCount->SetCount(records);
}

void TfrmLegs::DeleteRecord(int row) {
    // Row -1 arrives here when the grid has no current cell.
    if (row < 0 || row >= Grid.RowCount()) return;
    const int id = Grid.Cell(row, rcDartsOutId).toInt();
    if (id <= 0) return;
    if (AskYesNo(QStringLiteral("Delete"), QStringLiteral("Cancel"), QStringLiteral("Delete this record from stats ?")) !=
        mrYes)
        return;
    // The id alone does not say which list is meant; the kind shown in the box goes with it. The
    // reload then fetches the ranking anew without the record.
    RemoveLegListRecord(SharedDb(), id, cmbLegShot->currentIndex());
    Reload();
}

void TfrmLegs::strGridDblClickCell(int row) {
    if (row < 0 || row >= Grid.RowCount()) return;
    // An empty cell reads as 0, so the filler row opens nothing.
    const int matchId = Grid.Cell(row, rcMatchId).toInt();
    if (matchId > 0) OpenMatchViewer(mdiArea(), Grid.Cell(row, rcLegNum).toInt(), QString::number(matchId));
}

void TfrmLegs::cmdPrintAClick() {
    TKsmGridModel shown;
    CopyWithDateTexts(Grid, shown, shortDate);
    // The lambda refers to the local copy, so it is valid only while this call runs.
    PrintListOnReport(windowTitle(), [&shown](TDartsReport& report) { report.PrintLegStatsGrid(shown, true); });
}

void TfrmLegs::cmdSaveAClick() {
    TKsmGridModel shown;
    CopyWithDateTexts(Grid, shown, shortDate);
    GuardCommand([&] { SaveGridAs(shown, QStringLiteral("Sav stats to file as ....")); });
}

void TfrmLegs::SendToExcel() {
    // The filler row has no rank text in its first cell, so an empty list is not sent.
    if (Grid.RowCount() == 0 || Grid.Text(0, 0).isEmpty()) return;
    // The workbook takes a date from its dotted day form whatever the locale's.
    TKsmGridModel sent;
    CopyWithDateTexts(Grid, sent, [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); });
    TMvExcelGrid excel;
    // A pointer to the local copy: the export has to finish before this method returns, which is
    // why it runs inside the guard call below.
    excel.Grid = &sent;
    excel.ExcelCaption = ProductLine();
    excel.Title = windowTitle();
    excel.FitWidths = true;
    excel.Thousandsep = false;
    excel.TextColumns = {rcName, rcTeam};  // a name of digits stays a name
    GuardWorkbookExport([&] { return excel.ExportToExcel(); });
}

// Returning true uses up the key, so the view does not handle Delete as well. The current row may
// be -1, which DeleteRecord turns away. Other events take the base class's path.
bool TfrmLegs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteRecord(strGrid->currentIndex().row());
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

TfrmLegs* ShowLegsWindow(QMdiArea* area, int kind, int legFormat) {
    auto* w = new TfrmLegs;
    if (area) area->addSubWindow(w);
    // Header, caption and boxes are set before the one LoadList call below, since that call keeps
    // the headers and reads two of the boxes.
    QStringList headers = w->Grid.Headers();
    headers[rcValue] = valueHeader(kind);
    w->Grid.SetHeaders(headers);
    w->setWindowTitle(listCaption(kind));
    const int at = w->cmbFormat->findText(QString::number(legFormat));
    if (at >= 0) w->cmbFormat->setCurrentIndex(at);
    // Valid types are 0 to 6; a value outside them, such as -1 or 7, selects the first entry.
    w->cmbPlayertype->setCurrentIndex(CurrentPlayerType >= 0 && CurrentPlayerType < 7 ? CurrentPlayerType : 0);
    w->cmbLegShot->setCurrentIndex(kind == llkOutshots ? llkOutshots : llkLegs);
    w->LoadList(legFormat, w->cmbPlayertype->currentIndex(), w->cmbLegShot->currentIndex());
    w->show();
    return w;
}
