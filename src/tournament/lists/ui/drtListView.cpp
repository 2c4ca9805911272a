/*
 * Shows a knock-out draw as a table in a window of its own. ShowListView reads the rows from the
 * database and hands them to Fill, which writes the cells and notes where the byes are. The grid
 * then asks strGridGetCellColor for the look of a cell, and that reads both the cell text and the
 * noted byes, so the two have to be refreshed together. Print and Excel do no output themselves:
 * each wraps the grid in a print plan and passes it to RunDrawPrintPlan.
 */
#include "tournament/lists/ui/drtListView.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/ui/drtUtilsUi.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmWaitCursor.h"
#include "settings/keys/TournamentSettings.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/lists/store/DrawListView_DbStore.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "data/ui/KsmCommandGuard.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The enumerators are the grid's column indexes, and kColumns, coming last, is their count of 7. A
// new column needs its place here, a width in kListWidths and a header in the constructor, all in
// the same order.
enum ListColumn { listColNo, listColRound, listColLeft, listColRight, listColResult, listColBoard, listColTime, kColumns };
constexpr int kListWidths[kColumns] = {31, 54, 173, 175, 42, 43, 39};
// TColor values hold blue, green, red from high to low byte, the reverse of the usual RGB
// notation: 0x0000FF is red, 0x800000 a dark blue, and 0xF4F8E8 has red E8, green F8 and blue F4.
constexpr quint32 kOddRow = 0xF4F8E8;
constexpr quint32 kNavy = 0x800000;
constexpr quint32 kYellow = 0x00FFFF;
constexpr quint32 kRed = 0x0000FF;

} // namespace

TfrmListView::TfrmListView(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmListView"));
    setWindowTitle(QStringLiteral("List View"));
    auto* client = new QWidget(this);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    panTop = new QWidget(client);
    panTop->setObjectName(QStringLiteral("panTop"));
    auto* top = new QVBoxLayout(panTop);
    top->setContentsMargins(0, 0, 0, 0);
    advBar = new QToolBar(panTop);
    advBar->setObjectName(QStringLiteral("advBar"));
    top->addWidget(advBar);
    cmdClose = AddToolButton(advBar, "cmdClose", QStringLiteral("Close"), QStringLiteral("Close tournament form"), true);
    cmdPrint = AddToolButton(advBar, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"),
                             true);
    cmdXl = AddToolButton(advBar, "cmdXl", QStringLiteral("Excel"), QStringLiteral("Export to Excel"),
                          true);
    lay->addWidget(panTop);

    // Grid is a member held by value, yet it may have the window as parent: members are destroyed
    // before the QObject base deletes its children, and by then Grid has taken itself off that
    // list.
    Grid.setParent(this);
    Grid.Reset(kColumns);
    Grid.SetHeaders({QString(), QStringLiteral("Round"), QStringLiteral("Player"), QStringLiteral("Player"),
                     QStringLiteral("Result"), QStringLiteral("Board"), QStringLiteral("Time")});
    for (int c = 0; c < kColumns; ++c) Grid.SetColumnWidth(c, kListWidths[c]);
    for (int c : {listColResult, listColBoard, listColTime}) Grid.SetColumnAlignment(c, Qt::AlignCenter);
    // Capturing this is sound because the callback is stored in Grid, which goes away with the
    // window.
    Grid.OnCellStyle = [this](int row, int column) { return strGridGetCellColor(row, column); };
    strGrid = new TKsmGridView(client);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setModel(&Grid);
    strGrid->verticalHeader()->hide();
    strGrid->verticalHeader()->setDefaultSectionSize(18);
    strGrid->SyncColumns();
    lay->addWidget(strGrid, 1);
    stBar = new QStatusBar(client);
    stBar->setObjectName(QStringLiteral("stBar"));
    lay->addWidget(stBar);
    setWidget(client);
    resize(620, 420);

    connect(cmdClose, &QToolButton::clicked, this, [this] { cmdCloseClick(); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdXl, &QToolButton::clicked, this, [this] { cmdXlClick(); });
}

void TfrmListView::Fill(const std::vector<TListViewRow>& rows, bool teams, const QString& title,
                        const QString& description) {
    if (teams) {
        QStringList headers;
        // SetHeaders takes the full list, so the present headers are read back and only the two
        // entry columns are changed.
        for (int c = 0; c < kColumns; ++c) headers << Grid.Header(c);
        headers[listColLeft] = headers[listColRight] = QStringLiteral("Team");
        Grid.SetHeaders(headers);
    }
    Grid.SetRowCount(int(rows.size()));
    // Byes are remembered by row and column, not by match, so positions from earlier rows would
    // paint the wrong cells red.
    m_byeCells.clear();
    for (int r = 0; r < int(rows.size()); ++r) {
        const TListViewRow& row = rows[size_t(r)];
        Grid.SetCell(r, listColRound, row.Round);
        Grid.SetCell(r, listColLeft, row.Left);
        Grid.SetCell(r, listColRight, row.Right);
        Grid.SetCell(r, listColResult, row.Result);
        Grid.SetCell(r, listColBoard, row.Board);
        Grid.SetCell(r, listColTime, row.Time);
        if (row.LeftBye) m_byeCells.insert({r, listColLeft});
        if (row.RightBye) m_byeCells.insert({r, listColRight});
    }
    Grid.NumberColumn(listColNo);
    setWindowTitle(title + QStringLiteral(" * ") + description);
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns();
}

void TfrmListView::cmdCloseClick() { close(); }

void TfrmListView::cmdPrintClick() {
    ksm::PrintRequest request;
    // A cancelled printer choice ends the command before a plan is built.
    if (!ksm::printServices().choosePrinter(request)) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::ListViewGrid;
    plan.Title = windowTitle();
    plan.Footer = ProductLine();
    plan.Grid = &Grid;
    RunDrawPrintPlan(plan);
}

void TfrmListView::cmdXlClick() {
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::ListViewExcel;
    plan.Title = windowTitle();
    plan.Grid = &Grid;
    // Round and both entries are written as the text they show; number, result, board and time are
    // not listed and so are not forced to text.
    plan.TextColumns = {listColRound, listColLeft, listColRight};
    RunDrawPrintPlan(plan);
}

// Builds the style in layers, later ones overriding earlier ones: row shade, bye, result. A bye is
// recorded only in the two entry columns, so its red never meets the navy of the result column.
TKsmCellStyle TfrmListView::strGridGetCellColor(int row, int column) const {
    TKsmCellStyle style;
    // Covers rows outside the grid, which get the default style before any text is read.
    if (row < 0 || row >= Grid.RowCount()) return style;
    // The first, third .. rows below the header.
    if (row % 2 == 0) style.Background = ColorFromTColor(kOddRow);
    QFont bold;
    bold.setBold(true);
    const QString text = Grid.Text(row, column);
    if (m_byeCells.contains({row, column})) {
        style.Font = bold;
        style.Foreground = ColorFromTColor(kRed);
    }
    if (column == listColResult) {
        style.Font = bold;
        style.Foreground = ColorFromTColor(kNavy);
        // A played result such as "3-1" gets a yellow background in place of the row shade. An
        // empty text or "0-0" keeps the shade.
        if (!text.isEmpty() && text != QLatin1String("0-0")) style.Background = ColorFromTColor(kYellow);
    }
    return style;
}

TfrmListView* ShowListView(QMdiArea* area, int tournamentId, int drawType, const QString& description,
                           const QString& title, int matchType) {
    const int singles = ksm::setting::SinglesDisplay.read();
    const int pairs = ksm::setting::PairsDisplay.read();
    auto* w = new TfrmListView;
    if (area) area->addSubWindow(w);
    std::vector<TListViewRow> rows;
    {
        ksm::WaitCursor busy;
        GuardCommand([&] {
            TDrawSheetDbStore store(SharedDb());
            // Assigned only once the whole read has returned, so a read that fails halfway leaves
            // rows empty, not partly filled.
            rows = ReadListViewRows(SharedDb(), store, tournamentId, matchType, DrawSize(drawType), singles, pairs);
        });
    }
    // Always: an empty list still shows in a window captioned with the title and description.
    w->Fill(rows, matchType == 4, title, description);
    w->show();
    return w;
}
