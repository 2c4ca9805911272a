/*
 * Shows a group's standings in a window of their own and lets the user print them, save them as a
 * workbook or store points in a WDF table. ShowGroupStandings creates the window, looks up the WDF
 * table, fills Grid once and shows it; the buttons then work from that Grid and do not go back to
 * the group. The entrant ids travel hidden on the name cells, where SaveWdfPoints picks them up.
 * WdfTag and GridTag carry the lookup's answers from the opening to the save.
 */
#include "tournament/roundrobin/ui/drtSortRR.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmGrid_Files.h"
#include "data/ui/drtUtilsUi.h"
#include "data/objects/drtObjects_Util.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmPrompter.h"
#include "tournament/roundrobin/SortRR_Rules.h"
#include "tournament/wdf/store/WdfStandings_DbStore.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "data/ui/KsmCommandGuard.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The order is shared by the headers, the AppendRow call and the width loop in ShowGroupStandings,
// so a new or moved column has to be changed there too. The cell style also relies on the number
// columns starting at colFor.
enum { colPlace, colName, colFor, colAg, colLD, colWon, colDrw, colLost, colPts, colPos, colCount };
}

TfrmSortRR::TfrmSortRR(QMdiArea* area) : QMdiSubWindow(nullptr) {
    setObjectName(QStringLiteral("frmSortRR"));
    // The window frees itself when closed, so a pointer kept from ShowGroupStandings is dangling
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, ColorFromTColor(12958644));
    client->setPalette(pal);
    client->setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    advBar = new QToolBar(client);
    cmdClose = AddToolButton(advBar, "cmdClose", QStringLiteral("Close"), QStringLiteral("Close tournament form"), true);
    cmdPrint = AddToolButton(advBar, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"), true);
    cmdXl = AddToolButton(advBar, "cmdXl", QStringLiteral("Excel"), QStringLiteral("Save to Excel sheet"), true);
    advBar->addSeparator();
    cmdWdf = AddToolButton(advBar, "cmdWdf", QStringLiteral("Save points"), QStringLiteral("Save points"), false);
    connect(cmdClose, &QToolButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdXl, &QToolButton::clicked, this, [this] { cmdXlClick(); });
    // WdfTag is read at the click, not here: it is still 0 while the constructor runs and is set
    // later by ShowGroupStandings.
    connect(cmdWdf, &QToolButton::clicked, this, [this] { SaveWdfPoints(WdfTag); });
    lay->addWidget(advBar);
    strGrid = new TKsmGridView(client);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setModel(&Grid);
    strGrid->verticalHeader()->hide();  // column 0 holds the places
    lay->addWidget(strGrid, 1);
    stBar = new QStatusBar(client);
    lay->addWidget(stBar);
    setWidget(client);
    // Works out the style from the cell's position and text, so nothing about colours is stored in
    // the grid.
    Grid.OnCellStyle = [this](int row, int col) {
        TKsmCellStyle s;
        if (row % 2 == 0) s.Background = ColorFromTColor(0xF4F8E8);
        QFont bold;
        bold.setBold(true);
        if (col >= colFor) {
            s.Alignment = Qt::AlignCenter;
            s.Font = bold;
        }
        switch (col) {
        case colPlace: s.Foreground = QColor(Qt::red); break;
        case colFor: s.Foreground = QColor(Qt::blue); break;
        case colAg: s.Foreground = QColor(Qt::red); break;
        // The cell holds text such as "+5" or "-3", which toInt reads with its sign. A difference
        // of 0 counts as positive and is blue.
        case colLD: s.Foreground = Grid.Cell(row, col).toInt() >= 0 ? QColor(Qt::blue) : QColor(Qt::red); break;
        // Replaces the stripe colour set above, so this column looks the same on even and odd
        // rows.
        case colPos: s.Background = palette().color(QPalette::ToolTipBase); break;
        default: break;
        }
        return s;
    };
    if (area) area->addSubWindow(this);
    resize(520, 360);
}

void TfrmSortRR::cmdPrintClick() {
    ksm::PrintRequest request;
    // The printer is asked about after the dialog has been accepted; a cancelled dialog ends the
    // command without a message.
    if (!ksm::printServices().choosePrinter(request) || !ksm::printServices().printerInstalled()) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::RRStandingsGrid;
    plan.Title = windowTitle();
    plan.JobTitle = TKsmUtil::RemoveSubstrings(windowTitle(), QStringLiteral(" ,',&"));
    plan.Footer = ProductLine();
    plan.Grid = &Grid;
    RunDrawPrintPlan(plan);
}

void TfrmSortRR::cmdXlClick() {
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Save;
    r.caption = QStringLiteral("Save to Excel sheet");
    r.filter = QStringLiteral("Excel file (*.xlsx)");
    r.defaultSuffix = QStringLiteral("xlsx");
    const QString file = ksm::prompter().fileDialog(r);
    // An empty name means that no file was chosen, so nothing is written.
    if (file.isEmpty()) return;
    QString error;
    if (!SaveGridXlsx(Grid, file, windowTitle(), &error, {colName})) ShowError(error);
}

void TfrmSortRR::SaveWdfPoints(int wdfId) {
    if (wdfId <= 0) return;
    std::vector<TWdfStandingsEntry> rows;
    // Pairs the entrant id kept on the name cell with the number in the Won column; the Pts column
    // is not used. The values come from the grid as filled at opening.
    for (int r = 0; r < Grid.RowCount(); ++r) rows.push_back({Grid.Ints(r, colName), Grid.Cell(r, colWon).toInt()});
    TWdfStandingsSave result;
    // When the guarded save does not succeed, result holds nothing to report, so the messages
    // below are skipped.
    if (!GuardCommand([&] {
        result = SaveWdfStandingsPoints(SharedDb(), wdfId, GridTag, rows);
    }))
        return;
    // Has to come before the title is used: without a table there is no title to quote.
    if (!result.TableFound) {
        ShowError(QStringLiteral("WDF table not found !"));
        return;
    }
    const QString quoted = QStringLiteral("\"") + result.Title + QStringLiteral("\"");
    if (result.Saved)
        ShowInfo(QStringLiteral("Points successfully saved to table ") + quoted +
                 QStringLiteral("\nPlease reload the WDF table to view the update (if loaded)."));
    else
        ShowInfo(QStringLiteral("No points saved to table ") + quoted + QStringLiteral("\nCountries not found in table !"));
}

TfrmSortRR* ShowGroupStandings(QMdiArea* area, const TRoundRobinRules& group, const QString& rrTitle) {
    auto* w = new TfrmSortRR(area);
    // The answer of GuardCommand is not needed: if no table id gets set, WdfTag stays 0, "Save
    // points" stays disabled and the standings still open.
    GuardCommand([&] {
        TWdfTablesDbStore store(SharedDb());
        w->WdfTag = store.FindTableOfRoundRobin(group.RoundRobinId);
        w->GridTag = store.RoundRobinWdfType(group.RoundRobinId);
    });
    w->cmdWdf->setEnabled(w->WdfTag > 0);
    const TRRStandings s = GroupStandings(group);
    w->Grid.Reset(colCount);
    // The empty first header belongs to the place column; the headers from GroupStandings follow
    // from colName on.
    QStringList headers{QString()};
    headers << s.Headers;
    w->Grid.SetHeaders(headers);
    // The widths start at the first total, not at column 0: Widths[0] goes to colFor, Widths[1] to
    // colAg.
    for (size_t k = 0; k < s.Widths.size(); ++k) w->Grid.SetColumnWidth(colFor + static_cast<int>(k), s.Widths[k]);
    int place = 0;
    for (const TRRStanding& r : s.Rows) {
        // Places are plain row numbers from 1, so two entrants level on everything still get
        // different places, such as 2 and 3. The same number fills the first and the last column.
        ++place;
        // The leg difference reads as in the group's cross table and its print ("+5").
        w->Grid.AppendRow({place, r.Name, r.For, r.Ag, LegDifferenceText(r.LD), r.Won, r.Drw, r.Lost, r.Pts, place});
        // The row just appended is the last one, hence RowCount() - 1. Without the id here
        // SaveWdfPoints could not tell whose points a row holds.
        w->Grid.SetInts(w->Grid.RowCount() - 1, colName, r.Id);
    }
    w->strGrid->SyncColumns();
    // The totals keep the group grid's widths; the names (and any total too
    // wide for its column) widen theirs to be shown whole.
    w->strGrid->WidenColumnsToContents();
    // This caption is also the title of the printout and is passed to the Excel save: "Spring Cup"
    // and group 2 give "Spring Cup-Group 2".
    w->setWindowTitle(rrTitle + QStringLiteral("-Group ") + QString::number(group.Group));
    w->show();
    return w;
}
