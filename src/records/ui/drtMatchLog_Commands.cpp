// The match log's commands on one row and on the whole grid.
#include "records/ui/drtMatchLog.h"

#include "controls/KsmGridView.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmGrid_SaveAs.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/files/drtTaggedExport.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtCheckouts.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"
#include "platform/KsmPrompter.h"
#include "records/MatchLog_Rules.h"
#include "records/ui/drtDetails.h"
#include "records/ui/drtEdit.h"
#include "records/ui/drtShow.h"
#include "reports/KsmReportDevice.h"
#include "reports/drtMatchSheets.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"
#include "reports/ui/drtPreview.h"
#include "data/ui/KsmCommandGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QProgressBar>
#include <stdexcept>

namespace {

// The save dialog: the chosen file, empty when cancelled.
QString AskSaveFile(const QString& caption, const QString& folder, const QString& fileName, const QString& filter,
                    const QString& suffix) {
    // Every save dialog of these commands is built here. The folder and name are proposals; the
    // user may choose another place.
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Save;
    r.caption = caption;
    r.directory = folder;
    r.fileName = fileName;
    r.filter = filter;
    r.defaultSuffix = suffix;
    // The dialog asks before an existing file is chosen, so the callers write to the returned path
    // without a question of their own.
    r.confirmOverwrite = true;
    return ksm::prompter().fileDialog(r);
}

} // namespace

// ---- delete, rename, date ----------------------------------------------------------------------

void TfrmMatchLog::DoDelete(int matchId, int row) {
    // The empty row has id 0 and ends here. The caller passes id and row together; they have to
    // belong to the same match, as the id is deleted in the database and the row in the grid.
    if (matchId <= 0) return;
    if (MatchBeingScored(matchId)) {
        ShowError(QStringLiteral("You are not allowed to delete an ongoing match !"));
        return;
    }
    // A match that decided a draw box takes that result back: the question
    // names the later matches of the draw the delete clears.
    QString clears;
    // Makes the plan for the question and changes nothing yet. If it fails the delete ends here,
    // so the user is not asked with incomplete facts.
    if (!GuardCommand([&] { clears = UnlinkMatchQuestion(PlanUnlinkMatch(SharedDb(), matchId)); })) return;
    const QString question = clears.isEmpty() ? QStringLiteral("Delete match from database ?")
                                              : clears + QStringLiteral("\r\nDelete match from database ?");
    if (AskYesNo(QStringLiteral("Delete"), QStringLiteral("Cancel"), question) != mrYes) return;
    bool deleted = false;
    // The flag stays false when the call throws or reports another outcome, and then the grid
    // keeps its row.
    GuardCommand([&] { deleted = DeleteLoggedMatch(SharedDb(), matchId) == TMatchLogDelete::Deleted; });
    if (!deleted) return;
    Grid.RemoveRow(row);
    // The last match leaves one empty row.
    if (Grid.RowCount() == 0) Grid.SetRowCount(1);
    // Closes the gap in the numbers: after the third of five rows is removed, the rest read 1 to 4
    // again.
    Grid.NumberColumn(colNo, 1);
    ShowMatchCount();
}

// Asks for a new title for the selected row. The empty row is recognised by its blank number.
void TfrmMatchLog::RenameMatch() {
    const int row = SelectedRow();
    if (row < 0 || Grid.Text(row, colNo).isEmpty()) return;
    const QString old = Grid.Text(row, colTitle);
    QString title = old;
    const bool ok = ksm::prompter().inputText(QStringLiteral("Match title"), QStringLiteral("Title"), title, 0, false);
    const int id = MatchIdOfRow(row);
    // A cancelled box, an unchanged title and one shorter than two characters all leave the match
    // as it is.
    if (ok && title != old && title.size() > 1 && id > 0) {
        GuardCommand([&] {
            // The database comes first: if it throws, the guard skips the next line and the grid
            // still shows the stored title.
            SetMatchTitle(id, title);
            Grid.SetCell(row, colTitle, title);
        });
    }
    strGrid->AutoSizeColumns(1);
}

// Asks for a date, reads it, stores it and then updates the row. Leaving at any step before the
// store keeps both the database and the grid unchanged.
void TfrmMatchLog::EditDate(int row) {
    const QString shown = Grid.Text(row, colDate);
    QString text = shown;
    if (!ksm::prompter().inputText(ProductLine(), QStringLiteral("Date and time"), text, 0, false)) return;
    // The shown date may leave out the stored seconds: a date left as it
    // was keeps them, and its place among matches of the same minute.
    if (text.trimmed() == shown.trimmed()) return;
    const int id = MatchIdOfRow(row);
    if (id <= 0) return;
    // Text that cannot be read as a date gives an error box and is not stored.
    const QDateTime when = ReadMatchLogDate(text);
    if (!when.isValid()) {
        ShowError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return;
    }
    bool dated = false;
    GuardCommand([&] { dated = SetLoggedMatchDate(SharedDb(), id, when); });
    if (!dated) return;
    const QString stored = DbDateTimeText(when);
    // Both cells have to change together: this one is shown, the hidden key below is what the Date
    // column sorts by.
    Grid.SetCell(row, colDate, MatchLogDateText(stored));
    Grid.SetCell(row, colDateKey, stored);
}

// ---- the row menu -----------------------------------------------------------------------------------

void TfrmMatchLog::mnuDelmatchClick() {
    // The row was selected by PrepareRowMenu when the menu opened. DoDelete needs it as well as
    // the id, to remove the line from the grid.
    const int row = SelectedRow();
    const int id = MatchIdOfRow(row);
    if (row >= 0 && id > 0) DoDelete(id, row);
}

void TfrmMatchLog::mnuBiccExpClick() {
    const int id = SelectedMatchId();
    if (SelectedRow() < 0 || id <= 0) return;
    QString folder;
    ExportFolder(folder);
    // The proposed name is made from the match title; an empty answer means the dialog was
    // cancelled.
    const QString file =
        AskSaveFile(QStringLiteral("Save county stats to file"), folder, CountyFileProposal(SelectedTitle()),
                    QStringLiteral("Semi colon separated (*.csv)"), QStringLiteral("csv"));
    if (file.isEmpty()) return;
    GuardCommand([&] {
        TKsmCounties counties;
        counties.SetConnection(SharedDb());
        counties.ExportMatchSheet(id, file, true);
    });
}

// Shared by the printing commands that differ in layout and subtitle. The callback refers to the
// local id and title, so it has to run before this method returns.
void TfrmMatchLog::PrintSelected(int layout, const QString& subtitle) {
    const int id = SelectedMatchId();
    const QString title = SelectedTitle();
    PrintAfterDialog(layout == mslBdoStyle,
                     [&](KsmReportDevice& device) { PrintMatchSheets(id, title, subtitle, layout, device); });
}

void TfrmMatchLog::mnuBiccClick() {
    const int row = SelectedRow();
    if (!HasMatches() || row < 0) return;
    // This layout gets the row's result, for example "3-2", as its subtitle; the detailed and the
    // score sheet layouts get none.
    PrintSelected(mslBdoStyle, Grid.Text(row, colResult));
}

void TfrmMatchLog::mnuPreviewClick() {
    const int row = SelectedRow();
    if (!HasMatches() || row < 0) return;
    // A window of its own; it frees itself when closed.
    auto* preview = new TfrmPreview();
    preview->PreviewBdoStyleSheet(MatchIdOfRow(row), Grid.Text(row, colTitle), Grid.Text(row, colResult), 3);
    preview->show();
}

// Works on the whole grid, not on the selected row: it looks among the listed matches for the A
// and B matches that belong together, so the active filter decides what can be found.
void TfrmMatchLog::mnuAmatchesClick() {
    if (!HasMatches()) return;
    QList<TABCandidate> rows;
    for (int r = 0; r < Grid.RowCount(); ++r)
        rows << TABCandidate{MatchIdOfRow(r), Grid.Text(r, colTitle), Grid.Text(r, colMT), Grid.Text(r, colPT)};
    PrintAfterDialog(true, [&](KsmReportDevice& device) {
        TKsmCounties counties;
        counties.SetConnection(SharedDb());
        // FindABMatches calls this for a candidate's match number and player type. Both are read
        // right after LoadTeams, since the one counties object is reused for each id; false means
        // that no first side was loaded.
        const TABMatches found = FindABMatches(rows, [&](int id, int& matchNo, int& playerType) {
            counties.LoadTeams(id);
            if (!counties.FSide1) return false;
            matchNo = counties.FSide1->FMatchNo;
            playerType = counties.FSide1->FPlayerType;
            return true;
        });
        // The report needs four match ids, so with fewer a message is shown and nothing is
        // printed.
        if (!found.Complete()) {
            ShowInfo(QStringLiteral("All four A and B matches mut be compleded in order to use this function !"));
            return;
        }
        auto report = CreateDartsReport(&device, false);
        report->FFooter = ProductLine();
        report->PrintABMatchStats(found.Ids[0], found.Ids[1], CleanABTitle(found.Title), found.Ids[3], found.Ids[2]);
    });
}

void TfrmMatchLog::mnuBDOClick() {
    if (SelectedMatchId() > 0) PrintSelected(mslDetailed, QString());
}

void TfrmMatchLog::mnuExcelClick() {
    const int id = SelectedMatchId();
    if (id <= 0) return;
    GuardWorkbookExport([&] { return SendMatchSheetsToExcel(id, SelectedTitle()); });
}

void TfrmMatchLog::mnuTeamClick() {
    const int id = SelectedMatchId();
    if (id <= 0) return;
    const QString title = SelectedTitle();
    PrintAfterDialog(false, [&](KsmReportDevice& device) { PrintMatchResume(id, title, device); });
}

void TfrmMatchLog::mnuPrintClick() {
    if (SelectedMatchId() > 0) PrintSelected(mslScoreSheets, QString());
}

void TfrmMatchLog::mnuViewMClick() {
    const int id = SelectedMatchId();
    // Opens nothing during a load, when the rows are being replaced.
    if (!m_busy && id > 0) OpenMatchViewer(mdiArea(), 0, QString::number(id));
}

// Loads the match first, because the details layout depends on its game type together with the
// text of the Type column.
void TfrmMatchLog::mnuDetailsClick() {
    const int row = SelectedRow();
    const int id = MatchIdOfRow(row);
    if (row < 0 || id <= 0) return;
    std::unique_ptr<TKsmMatchlog> log;
    if (!GuardCommand([&] {
        log = LoadMatchlog(id);
    }))
        return;
    // The load can succeed without giving a match; no window is opened then.
    if (!log) return;
    const int layout = MatchDetailsLayout(log->FGameType, Grid.Text(row, colType));
    OpenMatchDetails(mdiArea(), layout, id, log->FPlayerType, Grid.Text(row, colTitle));
}

void TfrmMatchLog::mnuMatchEditClick() {
    const int row = SelectedRow();
    const int id = MatchIdOfRow(row);
    if (row >= 0 && id > 0) OpenMatchEditor(mdiArea(), id);
}

// Writes one score file for each match in the grid, so the filter in force decides what is
// exported.
void TfrmMatchLog::mnuExpClick() {
    QString folder;
    if (!ExportFolder(folder)) {
        ShowError(QStringLiteral("Could not create the folder ") + folder);
        return;
    }
    // A match without stored legs has nothing to export and is passed
    // over; a file that cannot be written ends the export with its reason.
    const bool done = GuardCommand([&] {
        // One set serves the whole run and is passed along with each title, so the names given to
        // earlier rows are known when the next one is made.
        QSet<QString> used;
        for (int row = 0; row < Grid.RowCount(); ++row) {
            const int id = MatchIdOfRow(row);
            if (id <= 0) continue;
            const QString name = ExportAllFileName(Grid.Text(row, colTitle), id, used);
            if (name.isEmpty()) continue;
            QString error;
            // Only Failed ends the run, by an exception that leaves the loop and reaches the
            // guard. Files written for earlier rows are not removed here.
            if (WriteMatchScoreFile(SharedDb(), id, QDir(folder).filePath(name), TScoreFileLayout::A, error) ==
                TScoreExportResult::Failed)
                throw std::runtime_error(error.toStdString());
        }
    });
    // The message and the opened folder are for a run that reached the last row.
    if (!done) return;
    ShowInfo(QStringLiteral("Data exported to ") + folder);
    TKsmUtil::ShellOpen(folder, 0);
}

// ---- the whole grid ------------------------------------------------------------------------------

void TfrmMatchLog::DoPrint() {
    if (!HasMatches()) return;
    // The report is given the live grid, so it prints the rows of the current filter.
    PrintAfterDialog(true, [&](KsmReportDevice& device) {
        auto report = CreateDartsReport(&device, false);
        report->FTitle = QStringLiteral("MATCH LOG");
        report->FFooter = ProductLine();
        report->PrintMatchLogGrid(Grid, true);
    });
}

void TfrmMatchLog::cmdSaveAsAClick() {
    GuardCommand([&] { SaveGridAs(Grid, QStringLiteral("Sav stats to file as ....")); });
}

void TfrmMatchLog::cmdExcelAClick() {
    // The first row of an empty log has no number, so there is nothing to send.
    if (Grid.RowCount() == 0 || Grid.Text(0, colNo).isEmpty()) return;
    TMvExcelGrid excel;
    excel.Grid = &Grid;
    excel.Title = windowTitle();
    excel.ExcelCaption = excel.Title;  // the file is named after the list it holds
    // Every shown column, PT included; the hidden sort key stays behind.
    excel.SentColumns = ShownColumns;
    excel.MinusRule = emrNone;
    excel.WriteBackCleaned = true;
    excel.FitWidths = true;
    // The dates go as dates with their time, so the sheet sorts them.
    excel.DateColumns = {colDate};
    excel.TextColumns = {colTitle};  // a title of digits ("2024") is a name
    // The same reader as for the date box, so a date shown in the grid is understood alike in both
    // places.
    excel.ReadDate = [](const QString& text) { return ReadMatchLogDate(text); };
    GuardWorkbookExport([&] { return excel.ExportToExcel(); });
}

// Writes the listed matches into one tagged file, in grid order. The proposed file name is made
// from the current time.
void TfrmMatchLog::cmdExportClick() {
    if (!HasMatches()) return;
    QString folder;
    ExportFolder(folder);
    const QString file = AskSaveFile(QStringLiteral("Export scores to file"), folder,
                                     QDir(folder).filePath(TaggedSinglesFileName(QDateTime::currentDateTime())),
                                     QStringLiteral("Ksm Scores (*.sce)"), QStringLiteral("sce"));
    if (file.isEmpty()) return;
    QList<TTaggedListRow> rows;
    // The id and the text of the Type column are what the writer gets for each match.
    for (int row = 0; row < Grid.RowCount(); ++row)
        rows << TTaggedListRow{MatchIdOfRow(row), Grid.Text(row, colType)};
    GuardCommand([&] {
        QString error;
        // One step per grid row; the writer reports the row it is at and the bar follows.
        TKsmProgressSteps progress(stProgress, Grid.RowCount());
        const TScoreExportResult result =
            WriteTaggedSingles(SharedDb(), rows, file, error, [&progress](int row) { progress.Show(row); });
        // Stands before the check of the result, so the bar is also reset when the writer returns
        // a failure.
        stProgress->setValue(0);
        // Here each result other than Written is an error, unlike the export of separate files,
        // which passes over a match without legs.
        if (result != TScoreExportResult::Written) throw std::runtime_error(error.toStdString());
        ShowInfo(QStringLiteral("Export done !"));
    });
}
