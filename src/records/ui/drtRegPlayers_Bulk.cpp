// The register's commands that work on many players or entries at once:
// printed player and pair lists, CSV files of players and pairs, the
// players in a workbook, blind pairs and triples, and renumbering.

#include "records/ui/drtRegPlayers.h"

#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Text.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/files/KsmExcelGrid.h"
#include "data/objects/drtObjects_List.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Util.h"
#include "data/objects/drtRegisterReads.h"
#include "data/ui/KsmUtilUi.h"
#include "data/ui/drtListsUi.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmPrompter.h"
#include "records/drtRegKinds.h"
#include "records/drtRegPlayers_Save.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"
#include "data/ui/KsmCommandGuard.h"
#include "controls/KsmProgressSteps.h"
#include "controls/KsmTimerHold.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt");
const QString kCsvImportTitle = QStringLiteral("Import players from CSV file...");
// The pairs import reads pairs: its dialog says so.
const QString kCsvPairsImportTitle = QStringLiteral("Import pairs from CSV file...");

// The player-type names of the export file names, by the register's player-type index.
QString ExportTypeName(int playerType) {
    static const QStringList names{QStringLiteral("Mens"),        QStringLiteral("Women"),
                                   QStringLiteral("Boys"),        QStringLiteral("Girls"),
                                   QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs"),
                                   QStringLiteral("Triples")};
    return names.value(playerType);
}

QString ExportFolderPath() {
    QString folder;
    ExportFolder(folder);
    return folder;
}

// The CSV dialogs of the register: first filter chosen, the export folder.
ksm::FileDialogRequest CsvDialog(const QString& title, ksm::FileDialogKind kind) {
    TKsmFileDialogSetup dialog;
    dialog.Title = title;
    dialog.Filter = kCsvFilter;
    dialog.FilterIndex = 1;
    dialog.DefaultExt = QStringLiteral("*.csv");
    dialog.InitialDir = ExportFolderPath();
    return dialog.Request(kind);
}

// The register's say in a file import, asked before anything of it is
// kept, whether lines failed or not: the import is kept only when the user
// says OK to its summary; Cancel takes the whole import back.
bool KeepImport(const TKsmImportSummary& summary, const QString& what, ksm::WindowHandle owner) {
    // Asked while the import's unit is open: other windows' timers wait
    // for the answer.
    const TKsmTimerHold held;
    return ConfirmBox(summary.Text() + QStringLiteral("\r\n\r\nKeep the %1 imported? Cancel takes the whole "
                                                      "import back.")
                                           .arg(what),
                      QStringLiteral("Kestrum"), owner) == mrOk;
}

// The print title without the characters a job name cannot hold.
QString JobName(const QString& title) { return TKsmUtil::RemoveSubstrings(title, QStringLiteral(" ,\\,/,&")); }

// A register list on the program's printer after the print dialog; the
// printer's orientation is given back afterwards, also when the list fails.
void PrintRegisterList(const QString& title, bool withBackground, const std::function<void(TDartsReport&)>& print) {
    if (!ksm::printServices().printerInstalled()) return;
    PrintAfterDialog(false, [&](KsmReportDevice& printer) {
        std::unique_ptr<TDartsReport> report =
            withBackground ? CreateDartsReport(&printer, false) : std::make_unique<TDartsReport>(&printer);
        const int orientation = report->FOrientation;
        const auto restore = qScopeGuard([&] { report->SetOrientation(orientation); });
        report->FTitle = title;
        report->FFooter = ProductLine();
        report->FJobTitle = JobName(title);
        print(*report);
    });
}

// The ids of the lines a list shows (players or pair entries).
QSet<int> ListedIds(const QListWidget* list) {
    QSet<int> ids;
    for (int i = 0; i < list->count(); ++i) ids << ItemObjectId(list->item(i)->data(Qt::UserRole));
    return ids;
}

} // namespace

void TfrmRegPl::ConnectBulkCommands() {
    QAction* const playerPrints[] = {mnuPAlpha, mnuPrintAlpha, mnuPentry, mnuPP};
    QAction* const pairPrints[] = {mnuPP1, mnuPP2, mnuPP3, mnuPP4};
    for (int tag = 0; tag < 4; ++tag) {
        connect(playerPrints[tag], &QAction::triggered, this, [this, tag] { PrintPlayerList(tag); });
        connect(pairPrints[tag], &QAction::triggered, this, [this, tag] { PrintPairList(tag); });
    }
    connect(mnuImpCsv, &QAction::triggered, this, &TfrmRegPl::ImportPlayersDialog);
    connect(mnuExpCsv, &QAction::triggered, this, [this] { ExportPlayersDialog(); });
    connect(mnuImpPairs, &QAction::triggered, this, &TfrmRegPl::ImportPairsDialog);
    connect(mnuExpPairs, &QAction::triggered, this, &TfrmRegPl::ExportPairsFile);
    connect(mnuExcel, &QAction::triggered, this, &TfrmRegPl::OpenPlayersInExcel);
    connect(mnuBlindPairs, &QAction::triggered, this, [this] { RunBlind(false); });
    connect(mnuBlindTrip, &QAction::triggered, this, [this] { RunBlind(true); });
    connect(mnuRenEnt, &QAction::triggered, this, &TfrmRegPl::RenumberPlayerEntries);
}

// ---- progress -----------------------------------------------------------------------------

void TfrmRegPl::ShowImportProgress(int position, int count) {
    if (position < 2) prgStatus->setMaximum(qMax(count, 1));
    prgStatus->setValue(qMin(position, prgStatus->maximum()));
    // The run holds the event loop: the window paints itself here. What the
    // user types or clicks waits for the end of the run, as the commands
    // that could start another are disabled until then.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmRegPl::BeginRun() {
    // Nothing else of the register may start while a run goes on: the
    // pages, the tool bar and the commands wait. The editor's slots stay
    // enabled, as the blind runs place their players there.
    SetCommandsEnabled(false);
    prgStatus->reset();
    prgStatus->show();
}

void TfrmRegPl::EndRun() {
    prgStatus->reset();
    prgStatus->hide();
    SetCommandsEnabled(true);
}

void TfrmRegPl::SetCommandsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(pgMain->tabBar()), static_cast<QWidget*>(tbMain),
                       static_cast<QWidget*>(cmdOptions), static_cast<QWidget*>(cmdAddpl),
                       static_cast<QWidget*>(tbImport)})
        w->setEnabled(enabled);
}

// ---- printed lists ------------------------------------------------------------------------

void TfrmRegPl::PrintPlayerList(int tag) {
    if (lstPlayers->count() == 0) return;
    const int playerType = PlayerType();
    const bool paid = tag == 1 || tag == 3;
    const int order = tag >= 2 ? 1 : 0;
    // The players the list shows after its filter, as the commands say.
    const QSet<int> listed = ListedIds(lstPlayers);
    PrintRegisterList(cmbPlayerType->currentText(), true, [&](TDartsReport& r) {
        r.PrintRegisterPlayers(playerType, order, paid, SharedDb(), &listed);
    });
}

void TfrmRegPl::PrintPairList(int tag) {
    if (Kind() != rkPairs || lstSavedTeams->count() == 0) return;
    const int playerType = PlayerType();
    const bool paid = tag == 1 || tag == 3;
    const int order = tag >= 2 ? 1 : 0;
    const QString title =
        playerType < 4 ? cmbPlayerType->currentText() + QStringLiteral(" Pairs") : cmbPlayerType->currentText();
    const QSet<int> listed = ListedIds(lstSavedTeams);
    PrintRegisterList(title, false,
                      [&](TDartsReport& r) { r.PrintRegisterPairs(playerType, order, paid, SharedDb(), &listed); });
}

// ---- CSV files ----------------------------------------------------------------------------

void TfrmRegPl::ImportPlayersDialog() {
    const QString file = ksm::prompter().fileDialog(CsvDialog(kCsvImportTitle, ksm::FileDialogKind::Open));
    if (file.isEmpty()) return;
    BeginRun();
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    int imported = 0;
    TKsmImportSummary read;
    GuardCommand([&] {
        // The import is one unit on the shared connection until its
        // question is answered: the window is painted along it, but the
        // timers (a scoring window's computer opponent, a refresh) and the
        // window system's closes wait, as the user's keys and clicks do, so
        // that nothing another window does is stored inside the import and
        // taken back with it. The bar stands full when the question comes.
        TKsmRunBar bar(prgStatus, QStringLiteral("the import"));
        imported = player.ImportPlayersCsv(
            file, handle(), [&bar](int position, int count) { bar.Show(position, count); },
            [&](const TKsmImportSummary& summary) {
                read = summary;
                // Without a player stored there is nothing to keep.
                return summary.Imported > 0 && KeepImport(summary, QStringLiteral("players"), handle());
            });
    });
    EndRun();
    // An import that stored nothing has nothing to keep: it is told once
    // it is over.
    if (read.Imported == 0 && !read.Failures.isEmpty()) ShowError(read.Text());
    else if (read.Imported == 0 && read.AlreadyThere > 0) ShowInfoDialog(read.Text());
    if (imported <= 0) return;
    txtFilter->setText(QStringLiteral("*"));
    LoadPlayers(0);
    RefillTeamCombo();
    NotifyCaller(rkSingles);
}

int TfrmRegPl::ExportPlayersDialog() {
    const int playerType = PlayerType();
    ksm::FileDialogRequest request =
        CsvDialog(QStringLiteral("Export players to CSV file..."), ksm::FileDialogKind::Save);
    request.fileName = QStringLiteral("Exp%1%2.csv")
                           .arg(ExportTypeName(playerType), CurrentDateTime().toString(QStringLiteral("ddMMyyyyzzz")));
    SetCommandsEnabled(false);
    const QString file = ksm::prompter().fileDialog(request);
    int written = -1;
    if (!file.isEmpty()) {
        TKsmPlayer player;
        player.SetConnection(SharedDb());
        GuardCommand([&] {
            written = player.ExportPlayersCsv(file, playerType);
            ShowInfoDialog(CountText(written, QStringLiteral("player"), QStringLiteral("players")) + QStringLiteral(" exported !"));
        });
    }
    SetCommandsEnabled(true);
    return written;
}

void TfrmRegPl::ImportPairsDialog() {
    const QString file = ksm::prompter().fileDialog(CsvDialog(kCsvPairsImportTitle, ksm::FileDialogKind::Open));
    if (file.isEmpty()) return;
    BeginRun();
    TKsmPairs pairs;
    pairs.SetConnection(SharedDb());
    int imported = 0;
    GuardCommand([&] {
        // The import is one unit on the shared connection until its
        // question is answered: the window is painted along it, but the
        // timers (a scoring window's computer opponent, a refresh) and the
        // window system's closes wait, as the user's keys and clicks do, so
        // that nothing another window does is stored inside the import and
        // taken back with it. The bar stands full when the question comes.
        TKsmRunBar bar(prgStatus, QStringLiteral("the import"));
        imported = pairs.ImportPairsCsv(
            file, [&bar](int position, int count) { bar.Show(position, count); },
            [this](const TKsmImportSummary& summary) { return KeepImport(summary, QStringLiteral("pairs"), handle()); });
    });
    EndRun();
    if (imported <= 0) return;
    txtFilter->setText(QStringLiteral("*"));
    RefillTeamCombo();
    ShowKind(false, Kind(), 0);
    NotifyCaller(rkPairs);
}

void TfrmRegPl::ExportPairsFile() {
    const int playerType = PlayerType();
    QString typeName = cmbPlayerType->currentText();
    typeName.remove(QLatin1Char(' '));
    const QString name =
        QStringLiteral("ExpPairs%1%2.csv").arg(typeName, CurrentDateTime().toString(QStringLiteral("ddMMyyyy")));
    QList<int> ids;
    for (int i = 0; i < lstSavedTeams->count(); ++i) ids << lstSavedTeams->item(i)->data(Qt::UserRole).toInt();
    BeginRun();
    TKsmPairs pairs;
    pairs.SetConnection(SharedDb());
    GuardCommand([&] {
        pairs.ExportPairsCsv(name, ExportFolderPath(), ids, playerType,
                             [this](int position, int count) { ShowImportProgress(position, count); });
    });
    EndRun();
}

// ---- workbook -----------------------------------------------------------------------------

int TfrmRegPl::FillExcelGrid(int playerType) {
    strExcel->ClearRows();
    const QList<TRegisterLine> lines = RegisterPlayerLines(SharedDb(), playerType, false);
    for (const TRegisterLine& l : lines)
        strExcel->AppendRow({playerType, l.First1, l.Last1, l.Team, l.TeamShort,
                             l.Paid ? QStringLiteral("X") : QString()});
    for (int c = 0; c < strExcel->ColumnCount(); ++c) {
        int width = fontMetrics().horizontalAdvance(strExcel->Header(c));
        for (int r = 0; r < strExcel->RowCount(); ++r)
            width = qMax(width, fontMetrics().horizontalAdvance(strExcel->Text(r, c)));
        strExcel->SetColumnWidth(c, width + 4);
    }
    return static_cast<int>(lines.size());
}

void TfrmRegPl::OpenPlayersInExcel() {
    int players = 0;
    if (!GuardCommand([&] {
        players = FillExcelGrid(PlayerType());
    }))
        return;
    // A single player makes no list worth a workbook.
    if (players < 2) return;
    TMvExcelGrid excel;
    excel.Grid = strExcel;
    excel.TextColumns = {1, 2, 3, 4};  // names, team and short name, whatever they hold
    GuardWorkbookExport([&] { return excel.ExportToExcel(); });
}

// ---- blind pairs and triples --------------------------------------------------------------

void TfrmRegPl::RunBlind(bool triples) {
    if (triples) {
        if (AskYesNo(QStringLiteral("Ok"), QStringLiteral("Cancel"),
                     QStringLiteral("Create blind triples from selected playertype ?")) != mrYes)
            return;
    } else if (ConfirmBox(QStringLiteral("Create blind pairs from selected playertype ?"), QStringLiteral("Kestrum"),
                          handle()) != mrOk) {
        return;
    }
    ClearEditor();
    BeginRun();
    TKsmUtil::SetControlTag(lstPlayers, 1);
    int team = -1;
    for (int i = 0; i < cmbTeams->count() && team < 0; ++i)
        if (cmbTeams->itemText(i).compare(QStringLiteral("No Team"), Qt::CaseInsensitive) == 0) team = i;
    if (team < 0) team = cmbTeams->count() > 1 ? 1 : 0;
    cmbTeams->setCurrentIndex(team);
    SetTeamTag(team > 0 ? cmbTeams->itemData(team).toInt() : 0);
    const bool defaultTeam = chkDefT->isChecked();
    chkDefT->setChecked(true);
    GuardCommand([&] {
        if (triples)
            BlindTriples();
        else
            BlindPairs();
    });
    EndRun();
    chkDefT->setChecked(defaultTeam);
    RefillSavedEntries(0, true);
    ShowCounts();
    TKsmUtil::SetControlTag(lstPlayers, 0);
    NotifyCaller(triples ? rkTriples : rkPairs);
}

namespace {
TKsmPlayerSmall ListedPlayer(const QListWidget* list, int row) {
    return list->item(row)->data(Qt::UserRole).value<TKsmPlayerSmall>();
}
} // namespace

int TfrmRegPl::BlindPairs() {
    const int n = lstPlayers->count();
    if (n == 0) return 0;
    const int playerType = PlayerType();
    const int teamId = TeamTag();
    int counter = FirstBlindCounter(SharedDb(), false);
    TKsmRandomEngine engine;
    engine.NoRepeat = true;
    engine.SetMin(0);
    engine.SetMax(n - 1);
    ShowImportProgress(0, n);
    const int leftOver = n % 2;
    ClearEditor();
    txtDisplay->setText(QStringLiteral("BlindPair 1"));
    int created = 0;
    const auto save = [&] {
        TPairValues v;
        v.Player1 = TKsmUtil::ControlTag(txtPlayer[0]);
        v.Player2 = TKsmUtil::ControlTag(txtPlayer[1]);
        v.PlayerType = playerType;
        v.TeamId = teamId;
        v.DisplayName = txtDisplay->text();
        v.Paid = true;
        // A pair the database refuses is told and left out; the others go on.
        int id = 0;
        GuardCommand([&] { id = SavePair(v, handle()); });
        // Only what was stored counts.
        if (id > 0) {
            ClearEditor();
            ++created;
        }
    };
    for (int i = 0; i < n; ++i) {
        PlacePlayer(rkPairs, 0, nullptr, ListedPlayer(lstPlayers, engine.Next()));
        if (i % 2 == 1) {
            save();
            ++counter;
            txtDisplay->setText(QStringLiteral("BlindPair %1").arg(counter));
        }
        ShowImportProgress(i, n);
    }
    if (TKsmUtil::ControlTag(txtPlayer[1]) > 0) save();
    if (leftOver == 0) ClearEditor();
    prgStatus->reset();
    if (leftOver > 0) ShowInfoDialog(CountText(leftOver, QStringLiteral("player"), QStringLiteral("players")) + QStringLiteral(" left over :)"));
    if (created > 0) ShowInfoDialog(QStringLiteral("Created %1 blind pairs").arg(created));
    return created;
}

int TfrmRegPl::BlindTriples() {
    const int n = lstPlayers->count();
    if (n == 0) return 0;
    const int playerType = PlayerType();
    const int teamId = TeamTag();
    int counter = FirstBlindCounter(SharedDb(), true);
    TKsmRandomEngine engine;
    engine.NoRepeat = true;
    engine.SetMin(0);
    engine.SetMax(n - 1);
    ShowImportProgress(0, n);
    const int leftOver = n % 3;
    ClearEditor();
    txtDisplay->setText(QStringLiteral("BlindTriples %1").arg(counter++));
    int created = 0;
    const auto save = [&] {
        TTeamEntryValues v;
        for (int s = 0; s < 3; ++s) v.PlayerIds << TKsmUtil::ControlTag(txtPlayer[s]);
        v.PlayerType = playerType;
        v.TableKind = ttTriples;
        v.TeamId = teamId;
        v.DisplayName = txtDisplay->text();
        // A triple the database refuses is told and left out; the others go on.
        int id = 0;
        GuardCommand([&] { id = SaveTeamEntry(v, handle()); });
        if (id > 0) ++created;
        return id;
    };
    int slot = 0;
    for (int i = 0; i < n; ++i) {
        if (slot == 3) {
            if (save() > 0) ClearEditor();
            txtDisplay->setText(QStringLiteral("BlindTriples %1").arg(counter++));
            slot = 0;
        }
        ShowImportProgress(i, n);
        PlacePlayer(rkTriples, 0, nullptr, ListedPlayer(lstPlayers, engine.Next()));
        ++slot;
    }
    // The last full triple stays shown in the editor.
    if (TKsmUtil::ControlTag(txtPlayer[2]) > 0) save();
    prgStatus->reset();
    if (leftOver > 0) ShowInfoDialog(CountText(leftOver, QStringLiteral("player"), QStringLiteral("players")) + QStringLiteral(" left over :)"));
    if (created > 0) ShowInfoDialog(QStringLiteral("Created %1 blind triples").arg(created));
    return created;
}

// ---- renumbering --------------------------------------------------------------------------

void TfrmRegPl::RenumberPlayerEntries() {
    if (ConfirmBox(QStringLiteral("Renumber entries for the selected playertype ?"), QStringLiteral("Kestrum"),
                   handle()) != mrOk)
        return;
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    if (!GuardCommand([&] {
        player.RenumberEntries(PlayerType());
    }))
        return;
    ClearEditor();
    NotifyCaller(rkSingles);
}
