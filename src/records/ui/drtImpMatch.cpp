#include "records/ui/drtImpMatch.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/stats/MatchImport_Store.h"
#include "data/stats/drtAverages.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmWaitCursor.h"
#include "records/ui/KsmStatsList.h"
#include "reports/ui/KsmGridPrintUi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// The import lists the matches of men, women, boys and girls of every kind.
constexpr int kImportCategory = 9;
constexpr int kImportWidths[malColumnCount] = {29, 27, 271, 36, 69, 116, 64, 60, 34, 37, 23};
} // namespace

TfrmImpMatch::TfrmImpMatch(std::unique_ptr<TMatchImportSource> source, QWidget* parent)
    : QMdiSubWindow(parent), m_source(std::move(source)) {
    const TStatsListFrame frame = BeginStatsList(*this, QStringLiteral("frmImpMatch"),
                                                 QStringLiteral("Import match from external Kestrum database"),
                                                 QStringLiteral("advBar"));
    advBar = frame.Bar;
    cmdCloseA = AddToolButton(advBar, "cmdCloseA", QStringLiteral("Close"), QStringLiteral("Close"), true);
    cmdPrintA = AddToolButton(advBar, "cmdPrintA", QStringLiteral("Print"), QStringLiteral("Print"), true);
    cmdSaveAs = AddToolButton(advBar, "cmdSaveAs", QStringLiteral("Import"),
                              QStringLiteral("Save matches to database"), true);
    chkAll = new QCheckBox(QStringLiteral("Check/uncheck all"), advBar);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    advBar->addWidget(chkAll);

    Grid.setParent(this);
    strGrid = AddStatsGrid(frame, Grid, QStringLiteral("strGrid"));
    stBar = EndStatsList(*this, frame, nullptr);
    stCount = TKsmRecordCountPanel::AddTo(stBar, QStringLiteral("%1 match"), QStringLiteral("%1 matches"), 107);
    stProgress = new QProgressBar(stBar);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setFixedWidth(363);
    stProgress->setTextVisible(false);
    stBar->addWidget(stProgress);
    stText = new QLabel(stBar);
    stBar->addWidget(stText, 1);
    resize(900, 480);

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdPrintA, &QToolButton::clicked, this, [this] { cmdPrintAClick(); });
    connect(cmdSaveAs, &QToolButton::clicked, this, [this] { ImportCheckedMatches(); });
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) { CheckAll(on); });
}

TfrmImpMatch::~TfrmImpMatch() = default;

void TfrmImpMatch::LoadGrid() {
    // The window shows what was read.
    ReadQuietly([&] { FillMatchLogAverageGrid(m_source->Database(), kImportCategory, Grid); });
    Grid.SetHeaders({QStringLiteral("No"), QStringLiteral("Imp"), QStringLiteral("Match title"),
                     QStringLiteral("Result"), QStringLiteral("Averages"), QStringLiteral("Date"),
                     QStringLiteral("MT"), QStringLiteral("GT"), QStringLiteral("Start"), QStringLiteral("PT"),
                     QString()});
    for (int c = 0; c < malColumnCount; ++c)
        Grid.SetColumnWidth(c, kImportWidths[c]);
    Grid.SetBanding(QColor(255, 255, 225));
    // An empty list keeps one empty row.
    if (Grid.RowCount() == 0) Grid.SetRowCount(1);
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns();
    ShowMatchCount();
}

void TfrmImpMatch::ShowMatchCount() { stCount->ShowCount(Grid, malNumber); }

void TfrmImpMatch::CheckAll(bool checked) {
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (Grid.Ints(r, malMatchId) > 0 || !Grid.Text(r, malMatchId).isEmpty()) Grid.SetChecked(r, checked);
}

int TfrmImpMatch::ImportCheckedMatches() {
    if (AskYesNo(QStringLiteral("Save"), QStringLiteral("Cancel"),
                 QStringLiteral("Import selected matches into active database ?")) != mrYes)
        return 0;
    // The grid lists the newest first: the last row goes first.
    QList<int> ids;
    QHash<int, int> rowOf;
    for (int r = Grid.RowCount() - 1; r >= 0; --r) {
        const int id = Grid.Cell(r, malMatchId).toInt();
        if (id > 0 && Grid.IsChecked(r)) {
            ids << id;
            rowOf.insert(id, r);
        }
    }
    m_canClose = false;
    // The run is one unit on the shared connection. The whole program is
    // painted along it; the user's keys and clicks, the timers (a scoring
    // window's computer opponent, a refresh) and the window system's closes
    // wait, so that nothing another window does is stored inside the run
    // and taken back with it; a close so held is answered on the bar.
    TMatchImportRun run;
    {
        TKsmProgressSteps progress(stProgress, std::max<int>(1, static_cast<int>(ids.size())),
                                   TKsmProgressSteps::kPaintHoldingTimers, QStringLiteral("the import"));
        ksm::WaitCursor busy;
        int done = 0;
        run = ImportMatches(m_source->Database(), SharedDb(), ids, [&](int) { progress.Show(++done); });
    }
    // The rows are unchecked once their matches are stored: the run is one
    // unit, committed at its end.
    for (int id : run.ImportedIds) Grid.SetChecked(rowOf.value(id), false);
    stProgress->setValue(0);
    m_canClose = true;
    const auto titleOf = [this, &rowOf](int id) { return Grid.Text(rowOf.value(id), malTitle); };
    // A match kept out of its draw's box is named with why, after the count.
    const QString notLinked = NotLinkedText(run.NotLinked, titleOf);
    const auto withNotLinked = [&notLinked](const QString& text) {
        return notLinked.isEmpty() ? text : text + QStringLiteral("\n\n") + notLinked;
    };
    if (run.Failed())
        ShowError(withNotLinked(ImportFailedText(run.Failures, titleOf, run.Imported)));
    else if (run.Imported > 0)
        ShowInfo(withNotLinked(ImportedMatchesText(run.Imported)));
    return run.Imported;
}

void TfrmImpMatch::cmdPrintAClick() {
    TKsmGridPrintSettings settings;
    settings.Title = QStringLiteral("Import matches - Matchlog");
    PrintGridWithDialog(Grid, settings);
}

void TfrmImpMatch::closeEvent(QCloseEvent* event) {
    if (!m_canClose) {
        event->ignore();
        return;
    }
    m_source.reset();
    QMdiSubWindow::closeEvent(event);
}

TfrmImpMatch* ShowImportMatchWindow(QMdiArea* area, const QString& file) {
    auto source = std::make_unique<TMatchImportSource>();
    QString error;
    if (!source->Open(file, &error)) {
        ShowError(error.isEmpty() ? QStringLiteral("Cannot read %1").arg(file) : error);
        return nullptr;
    }
    auto* w = new TfrmImpMatch(std::move(source));
    if (area) area->addSubWindow(w);
    w->LoadGrid();
    w->show();
    return w;
}
