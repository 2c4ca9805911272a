#include "records/ui/drtDetails.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmGrid_SaveAs.h"
#include "data/ui/drtLaunchers.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "records/MatchDetails_Excel.h"
#include "records/MatchDetails_Load.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A cell that holds a number (in the locale's notation) is right-aligned.
bool HoldsNumber(const QString& text) {
    if (text.isEmpty()) return false;
    bool ok = false;
    QLocale().toDouble(text, &ok);
    return ok;
}

} // namespace

TfrmMatchDetails::TfrmMatchDetails(QMdiArea* area) : QMdiSubWindow(nullptr) {
    setObjectName(QStringLiteral("frmMatchDetails"));
    setWindowTitle(QStringLiteral("Match details"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    advBar = new QToolBar(client);
    advBar->setObjectName(QStringLiteral("advBar"));
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    cmdPrint = AddToolButton(advBar, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print"), true);
    cmdExcel = AddToolButton(advBar, "cmdExcel", QStringLiteral("Excel"),
                             QStringLiteral("Send contents of grid to Excel..."), true);
    cmdSave = AddToolButton(advBar, "cmdSave", QStringLiteral("Save"),
                            QStringLiteral("Save grid contents to a file..."), true);
    labCount = new QLabel(advBar);
    labCount->setObjectName(QStringLiteral("labCount"));
    labCount->setTextFormat(Qt::PlainText);
    QFont bold = labCount->font();
    bold.setBold(true);
    labCount->setFont(bold);
    // Up to 427 pixels wide: a narrower window (the team and nations
    // layouts) keeps its commands in the tool bar beside the title.
    labCount->setMaximumWidth(427);
    advBar->addSeparator();
    advBar->addWidget(labCount);
    connect(cmdCloseA, &QToolButton::clicked, this, [this] { cmdCloseAClick(); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdExcel, &QToolButton::clicked, this, [this] { cmdExcelClick(); });
    connect(cmdSave, &QToolButton::clicked, this, [this] { cmdSaveAsClick(); });
    lay->addWidget(advBar);

    strGrid = new TKsmGridView(client);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setModel(&Grid);
    strGrid->setSelectionMode(QAbstractItemView::NoSelection);
    strGrid->setWordWrap(true);
    strGrid->verticalHeader()->hide();
    strGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    strGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    strGrid->setShowGrid(true);
    Grid.OnCellStyle = [this](int row, int column) { return CellStyle(row, column); };
    lay->addWidget(strGrid, 1);

    stBar = new QStatusBar(client);
    pbLoad = new QProgressBar(stBar);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    pbLoad->setFixedWidth(160);
    pbLoad->setTextVisible(false);
    SetProgress(0, 0);
    pbLoad->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: green; }"));
    labStatus = new QLabel(stBar);
    labStatus->setFixedWidth(114);
    stBar->addWidget(pbLoad);
    stBar->addWidget(labStatus);
    lay->addWidget(stBar);
    setWidget(client);
    if (area) area->addSubWindow(this);
}

TfrmMatchDetails::~TfrmMatchDetails() = default;

void TfrmMatchDetails::ShowDetails(int PlayerType) {
    FPlayerType = PlayerType;
    FillDetails();
}

void TfrmMatchDetails::FillDetails() {
    const QFontMetrics metrics(strGrid->font());
    const TDetailsMeasure measure = [metrics](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
    const TMatchDetailsSheet sheet = LoadMatchDetails(
        FLayoutKind, Tag, measure, [this](int position, int count) { ShowLoadProgress(position, count); });
    if (sheet.PrintLayout == dplCounty || sheet.PrintLayout == dplNations) FPrintLayout = sheet.PrintLayout;
    ShowSheet(sheet);
    SetProgress(0, 0);
}

void TfrmMatchDetails::SetProgress(int Maximum, int Position) {
    FProgressMax = Maximum;
    // A bar of range 0..0 would show Qt's busy animation: an empty bar is 0 of 1.
    pbLoad->setRange(0, std::max(Maximum, 1));
    pbLoad->setValue(std::clamp(Position, 0, std::max(Maximum, 1)));
}

void TfrmMatchDetails::ShowLoadProgress(int Position, int Count) {
    SetProgress(FProgressMax == 0 ? Count : FProgressMax, Position);
}

void TfrmMatchDetails::ShowSheet(const TMatchDetailsSheet& Sheet) {
    FSheet = Sheet;
    const TMatchDetailsSheet& s = FSheet;
    Grid.Reset(s.ColumnCount());
    Grid.SetHeaders(s.Headers());
    for (int c = 0; c < s.ColumnCount(); ++c)
        Grid.SetColumnWidth(c, s.ColumnWidth(c));
    Grid.SetRowCount(s.RowCount() - 1);
    for (int row = 1; row < s.RowCount(); ++row) {
        const int r = row - 1; // the model counts its rows below the headings
        for (int c = 0; c < s.ColumnCount(); ++c) {
            const QString text = s.OwnText(row, c);
            if (!text.isEmpty()) Grid.SetCell(r, c, text);
            if (s.IsBand(row, c)) Grid.SetCellColor(r, c, KsmBandColor());
            if (s.IsSection(row, c)) Grid.SetSectionHeader(r, c);
        }
        for (const TDetailsMerge& m : s.Merges(row))
            Grid.MergeCells(r, m.First, m.Count);
        if (s.Lines(row) > 1) Grid.SetRowHeight(r, Grid.DefaultRowHeight() * s.Lines(row));
    }
    strGrid->SyncColumns();
    // A figure wider than the layout's column (a hit rate, a three-digit
    // total) widens it rather than being cut short.
    strGrid->WidenColumnsToContents();
    if (s.ExtraHeight > 0) resize(width(), height() + s.ExtraHeight);
    if (FLayoutKind == dlkPairs) {
        // The client as wide as the grid's columns.
        int sum = 0;
        for (int c = 0; c < s.ColumnCount(); ++c)
            if (!strGrid->isColumnHidden(c)) sum += strGrid->columnWidth(c);
        const int frame = width() - widget()->width();
        resize(strGrid->x() + sum + 3 + frame, height());
    }
    // The window opens at least as wide as its grid: the last columns (TAve,
    // Hit%) widened to their figures are not left behind its edge. Inside
    // the work area it opens in.
    const int missing = strGrid->WidthForColumns() - strGrid->width();
    if (missing > 0 && strGrid->isVisible()) {
        int wanted = width() + missing;
        if (QMdiArea* area = mdiArea()) wanted = std::min(wanted, std::max(width(), area->viewport()->width() - x()));
        resize(wanted, height());
    }
}

TKsmCellStyle TfrmMatchDetails::CellStyle(int row, int column) const {
    // Grid rows of the sheet: the model's rows are counted below the headings.
    const int r = row + 1;
    TKsmCellStyle st;
    const QString text = FSheet.Text(r, column);
    // A merged cell holds a name, a heading or a list: where "," marks the
    // decimals a list of two legs ("18,15", "9,9") reads like a number, and
    // it is text all the same (as the workbook writes it).
    if (FSheet.IsCentred(r, column))
        st.Alignment = Qt::AlignCenter;
    else
        st.Alignment = (HoldsNumber(text) && !FSheet.MergeAt(r, column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    if ((r == 1 || r == 2) && column == FSheet.ResultColumn) {
        st.Background = QColor(Qt::red);
        st.Foreground = QColor(Qt::white);
        QFont f = strGrid->font();
        f.setBold(true);
        st.Font = f;
    }
    return st;
}

int TfrmMatchDetails::PrintLayout() const {
    return FPrintLayout >= 3 && FPrintLayout <= 6 ? FPrintLayout : FLayoutKind;
}

void TfrmMatchDetails::PrintGridOn(KsmReportDevice& device, int orientation) {
    auto report = CreateDartsReport(&device, false);
    report->SetOrientation(device.orientation());
    report->FTitle = labCount->text();
    report->FFooter = ProductLine();
    report->PrintMatchDetailsGrid(PrintLayout(), FSheet, orientation);
}

void TfrmMatchDetails::PrintGrid() {
    if (!ksm::printServices().printerInstalled()) return;
    if (FSheet.RowCount() <= 1 || FSheet.Text(1, 0).isEmpty()) return;
    ksm::PrintRequest request;
    request.landscape = ksm::programPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    PrintAfterDialog(request, [this](KsmReportDevice& printer) { PrintGridOn(printer, printer.orientation()); });
}

void TfrmMatchDetails::cmdSaveAsClick() {
    GuardCommand([&] { SaveGridAs(Grid, QStringLiteral("Sav stats to file as ....")); });
}

bool TfrmMatchDetails::SendToExcel(QString* FileName) {
    TDetailsExcelOptions o;
    // The file and its first cell name the match it holds.
    const QString match = labCount->text().trimmed();
    o.Title = match.isEmpty() ? windowTitle() : QStringLiteral("%1 - %2").arg(windowTitle(), match);
    o.Caption = o.Title;
    if (FileName) FileName->clear();
    return GuardWorkbookExport([&] {
        const TWorkbookOutcome outcome = SendDetailsToExcel(FSheet, o);
        if (FileName) *FileName = outcome.FileName;
        return outcome;
    });
}

TfrmMatchDetails* OpenMatchDetails(QMdiArea* area, int Kind, int MatchId, int PlayerType,
                                   const QString& Title) {
    auto* form = new TfrmMatchDetails(area);
    form->Tag = MatchId;
    form->FLayoutKind = Kind;
    // A plain-text label shows "&" as it is: no doubling needed.
    form->labCount->setText(Title);
    const QSize size = MatchDetailsSize(Kind);
    if (size.isValid()) form->resize(size);
    form->show();
    form->ShowDetails(PlayerType);
    return form;
}
