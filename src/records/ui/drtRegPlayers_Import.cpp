// The register's page "Download -Import": players read from an outside
// federation's ranking page or from another database file into the import
// grid, checked, filtered and saved as players of the register.

#include "data/ui/KsmCommandGuard.h"
#include "records/ui/drtRegPlayers.h"

#include "controls/KsmGridView.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Text.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/ui/KsmUtilUi.h"
#include "data/ui/drtListsUi.h"
#include "match/KmMessages.h"
#include "net/KsmBackground.h"
#include "net/KsmDownloadList.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmWaitCursor.h"
#include "platform/KsmPrompter.h"
#include "records/drtRegImport_Rules.h"
#include "settings/keys/RegisterSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

// These are the grid's column indexes, and they must match the header order in ClearImportGrid and
// the cell lists passed to AppendRow. For rows read from a database file the icCountry column
// holds the team name.
enum ImportColumn { icNo = 0, icImp = 1, icPlayer = 2, icCountry = 3 };
const QColor kOddRowTint{0xFF, 0xE8, 0xA3};

// Runs `action` on a double click of the watched widget.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    // Returning true ends the event here, so the line edit does not also select the word under the
    // mouse.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// The setting is trimmed so that a host of blanks counts as none, both for the menu items and in
// ImportRankingPage.
QString RankingHost() {
    return ksm::setting::RankingHost.read().trimmed();
}

} // namespace

void TfrmRegPl::ConnectImportPage() {
    FImpGrid->OnCellStyle = [](int row, int column) {
        TKsmCellStyle style;
        // The first row and every second one after it are tinted, the check boxes never.
        style.Background = row % 2 == 0 && column != icImp ? kOddRowTint : QColor(Qt::white);
        if (column == icImp) style.Alignment = Qt::AlignCenter;
        return style;
    };
    // Tag is the page index that later selects the entry of RankingPages. An action without the
    // property would give 0 and so ask for the first page.
    for (QAction* a : {mnuDwdf, mnuDbdo, mnuDownW, mnuBdoW})
        connect(a, &QAction::triggered, this, [this, a] { ImportRankingPage(a->property("Tag").toInt()); });
    // Here Tag is the order that ReadPlayersOfFile gets for its list of players.
    for (QAction* a : {mnuImpKsm1, mnuImpKsm2, mnuImpKsm3, mnuImpKsm4})
        connect(a, &QAction::triggered, this, [this, a] { ChoosePlayerDatabase(a->property("Tag").toInt()); });
    // The page items need the federation's host; while a page is on its way
    // nothing else may fill the grid.
    connect(cmdDown->menu(), &QMenu::aboutToShow, this, [this] { SetImportBusy(RankingFetchRunning()); });
    connect(cmdSaveD, &QPushButton::clicked, this, &TfrmRegPl::cmdSaveDClick);
    connect(cmdCheck, &QPushButton::clicked, this, &TfrmRegPl::ToggleImportChecks);
    connect(cmdImpFilter, &QToolButton::clicked, this, [this] { ApplyImportFilter(txtImpfilter->text()); });
    connect(txtImpfilter, &QLineEdit::returnPressed, this, [this] { ApplyImportFilter(txtImpfilter->text()); });
    // The box shows "*" while the filter gets an empty text; ApplyImportFilter takes either one as
    // no filter.
    const auto filterOff = [this] {
        txtImpfilter->setText(QStringLiteral("*"));
        ApplyImportFilter(QString());
    };
    connect(mnuOffImp, &QAction::triggered, this, filterOff);
    // The filter object is a child of the edit, so it lives exactly as long as the widget it
    // watches.
    txtImpfilter->installEventFilter(new DoubleClickFilter(txtImpfilter, filterOff));
    // A checkable action has already toggled when triggered arrives, so isChecked gives the new
    // state. The second item stands for the opposite mode, hence its negation.
    connect(mnuImp1, &QAction::triggered, this, [this] { ImportFilterModeChosen(mnuImp1->isChecked()); });
    connect(mnuImp2, &QAction::triggered, this, [this] { ImportFilterModeChosen(!mnuImp2->isChecked()); });
    SetImportBusy(false);
}

// The ranking pages need both a host and an idle page, while the database menu and Save need only
// the latter. ImportRankingPage sets the busy state and ShowRankingPage ends it.
void TfrmRegPl::SetImportBusy(bool busy) {
    const bool hostSet = !RankingHost().isEmpty();
    for (QAction* a : {mnuDwdf, mnuDbdo, mnuDownW, mnuBdoW})
        a->setEnabled(hostSet && !busy);
    mnuImpKsm->setEnabled(!busy);
    cmdSaveD->setEnabled(!busy);
}

void TfrmRegPl::ClearImportGrid() {
    // The file's players go with the grid, because the rows refer to them by position.
    FImportFile.clear();
    FImpGrid->Reset(4);
    FImpGrid->SetHeaders(
        {QStringLiteral("No."), QStringLiteral("Imp"), QStringLiteral("Player"), QStringLiteral("Country")});
    FImpGrid->SetCheckColumn(icImp);
    // One empty row until something is read.
    FImpGrid->SetRowCount(1);
    // The placeholder row has no number and no check box. The other methods recognise it by its
    // empty icNo cell and leave it out of counting, checking, filtering and saving.
    FImpGrid->RemoveCheckBox(0, icImp);
    // A filter on the former contents may have hidden this row in the view, so it is shown again.
    for (int r = 0; r < FImpGrid->RowCount(); ++r) strImp->setRowHidden(r, false);
    strImp->SyncColumns();
}

void TfrmRegPl::ShowImportCount() {
    int shown = 0;
    for (int r = 0; r < FImpGrid->RowCount(); ++r)
        if (!FImpGrid->Text(r, icNo).isEmpty() && !strImp->isRowHidden(r)) ++shown;
    StatusPanel(stBar2, 0)->setText(QStringLiteral("Players: %1").arg(shown));
}

// ---- ranking pages ------------------------------------------------------------------------

void TfrmRegPl::ImportRankingPage(int page) {
    const QString path = RankingPagePath(page);
    const QString host = RankingHost();
    // All refusals come before the grid is touched, so a refused click keeps the players already
    // listed. The index into RankingPages below is used only after this test.
    if (path.isEmpty() || host.isEmpty() || RankingFetchRunning()) return;
    TKsmUtil::SetControlTag(cmdCheck, 0);
    ClearImportGrid();
    // Ranking rows carry no player type of their own; ImportCheckedRows gives each of them this
    // one.
    FImportType = RankingPages()[page].PlayerType;
    StatusPanel(stBar2, 0)->setText(QStringLiteral("Players: 0"));
    FFetchingPage = page;
    SetImportBusy(true);
    // The work and the callback share this holder: the first fills it, the second reads it. The
    // work captures copies and not the window, so it can outlive the window. An empty optional
    // means that nothing was received.
    auto response = std::make_shared<std::optional<QByteArray>>();
    // The window keeps working meanwhile; a page that arrives after it
    // closed is dropped with the work's own copies.
    ksm::RunInBackground(
        this, [response, host, path] { *response = HttpGet(host, path); },
        [this, response, page] { ShowRankingPage(page, *response); });
}

void TfrmRegPl::ShowRankingPage(int page, const std::optional<QByteArray>& response) {
    // The busy state ends before the result is looked at, so each early return below leaves the
    // menus and Save usable again.
    FFetchingPage = -1;
    SetImportBusy(false);
    if (!response) {
        ShowError(QStringLiteral("The ranking page could not be downloaded from %1.").arg(RankingHost()));
        ShowImportCount();
        return;
    }
    const int status = HttpStatusCode(*response);
    // Status 0 is let through like 200. For other codes the message quotes the first line of the
    // response: "HTTP/1.1 404 Not Found\r\n" gives "Download failed: HTTP/1.1 404 Not Found".
    if (status != 0 && status != 200) {
        ShowError(QStringLiteral("Download failed: %1")
                      .arg(QString::fromLatin1(response->left(response->indexOf('\n')).trimmed())));
        ShowImportCount();
        return;
    }
    const TRankingPage& p = RankingPages()[page];
    const QList<TRankingRow> rows =
        ParseRankingPage(DecodeHtmlEntities(DecodeRankingResponse(*response)), p.NameWidth, p.CountryWidth);
    if (!rows.isEmpty()) {
        // This removes the placeholder, so the first player lands in row 0 with number 1. When
        // nothing was parsed the placeholder stays and the count shows 0.
        FImpGrid->SetRowCount(0);
        for (int j = 0; j < rows.size(); ++j) FImpGrid->AppendRow({j + 1, QVariant(), rows[j].Name, rows[j].Country});
    }
    strImp->SyncColumns();
    strImp->AutoSizeColumns(4);
    ShowImportCount();
}

// ---- another database file ----------------------------------------------------------------

void TfrmRegPl::ChoosePlayerDatabase(int order) {
    TKsmFileDialogSetup dialog;
    dialog.Title = QStringLiteral("Open a Kestrum *.ksm file for import players");
    dialog.Filter = QStringLiteral("KSM database (*.ksm)|*.ksm");
    dialog.DefaultExt = QStringLiteral("*.ksm");
    dialog.InitialDir = QFileInfo(CurrentDatabaseFile()).absolutePath();
    const QString file = ksm::prompter().fileDialog(dialog.Request(ksm::FileDialogKind::Open));
    if (file.isEmpty()) return;
    cmdSaveD->setEnabled(false);
    ReadPlayersFromDatabase(file, order);
    // Save comes back only if no ranking page is being fetched.
    cmdSaveD->setEnabled(!RankingFetchRunning());
    if (!FImpGrid->Text(0, icPlayer).isEmpty()) ShowImportCount();
}

void TfrmRegPl::ReadPlayersFromDatabase(const QString& file, int order) {
    KsmConnection* shared = SharedConnection();
    // The path of the open connection is preferred, since ReadPlayersOfFile compares it with the
    // chosen file to report SameDatabase.
    const QString current = shared && shared->isOpen() ? shared->path() : CurrentDatabaseFile();
    QList<TFilePlayer> players;
    QString error;
    TPlayerFileRead result;
    {
        // The inner block ends the wait cursor before a message box can open.
        ksm::WaitCursor wait;
        result = ReadPlayersOfFile(file, current, order, players, &error);
    }
    switch (result) {
    case TPlayerFileRead::NotKsm:
        // Every result but Read leaves before the grid is cleared, so a failed choice keeps the
        // former list. This one returns without a message.
        return;
    case TPlayerFileRead::SameDatabase:
        ShowError(QStringLiteral("Source and destination database is the same !"));
        return;
    case TPlayerFileRead::Failed:
        ErrorMessageBox(QStringLiteral("Database error !"), QStringLiteral("Kestrum"), handle());
        return;
    case TPlayerFileRead::Read:
        break;
    }
    TKsmUtil::SetControlTag(cmdCheck, 0);
    ClearImportGrid();
    if (!players.isEmpty()) FImpGrid->SetRowCount(0);
    for (int n = 0; n < players.size(); ++n) {
        FImpGrid->AppendRow({n + 1, QVariant(), players[n].Shown, players[n].Player.TeamName});
        // The player cell keeps the 1-based position in the file's list, so that 0 can mean no
        // file entry. The third player has n = 2, stores 3, and is found again as FImportFile[2].
        FImpGrid->SetInts(n, icPlayer, n + 1);
    }
    // This must follow ClearImportGrid, which empties the list.
    FImportFile = players;
    strImp->SyncColumns();
    strImp->AutoSizeColumns(4);
    ShowInfoDialog(QStringLiteral("File read done !"));
}

// ---- saving -------------------------------------------------------------------------------

TImportedCounts TfrmRegPl::ImportCheckedRows() {
    const int rows = FImpGrid->RowCount();
    // If the last row has no number, the grid holds only the placeholder and there is nothing to
    // save.
    if (rows == 0 || FImpGrid->Text(rows - 1, icNo).isEmpty()) return {};
    prgImport->setRange(0, rows);
    prgImport->setValue(0);
    prgImport->show();
    TImportedCounts counts;
    {
        ksm::WaitCursor wait;
        for (int r = 0; r < rows; ++r) {
            // A row hidden by the filter is not saved, even when it is checked.
            if (strImp->isRowHidden(r)) continue;
            const QString text = FImpGrid->Text(r, icPlayer);
            if (text.size() <= kShortestImportName || !FImpGrid->IsChecked(r)) continue;
            TImportedPlayer player;
            const int fileRow = FImpGrid->Ints(r, icPlayer);
            // Rows from a file take the full player record. The others are built from the shown
            // text, with the name split and the short name derived from the country.
            if (fileRow > 0 && fileRow <= FImportFile.size()) {
                player = FImportFile[fileRow - 1].Player;
            } else {
                const TSplitName name = SplitFullName(text);
                player.FirstName = name.FirstName;
                player.LastName = name.LastName;
                player.Name = name.Name;
                player.PlayerType = FImportType;
                player.TeamName = FImpGrid->Text(r, icCountry);
                player.TeamShortName = CountryShortName(player.TeamName);
            }
            try {
                CheckImportedPlayerSizes(player);
                bool added = false;
                SaveImportedPlayer(SharedDb(), player, &added);
                ++(added ? counts.Added : counts.Updated);
                // Saved rows lose their check and failed ones keep it, so a second click on Save
                // tries only what is still open.
                FImpGrid->SetChecked(r, false);
            } catch (const std::exception& e) {
                // The row is named with its error, and the other rows are still saved.
                ShowError(QStringLiteral("ERROR: %1 (%2)\r\n%3")
                              .arg(TextPrefix(text))
                              .arg(r + 1)
                              .arg(CommandErrorText(e)));
            }
            prgImport->setValue(r + 1);
        }
    }
    prgImport->reset();
    prgImport->hide();
    return counts;
}

void TfrmRegPl::cmdSaveDClick() {
    if (RankingFetchRunning()) return;
    const TImportedCounts counts = ImportCheckedRows();
    // If no row was saved, the editor, the team list and the player list stay as they are.
    if (counts.Total() <= 0) return;
    cmdSaveD->setEnabled(false);
    ClearEditor();
    RefillTeamCombo();
    LoadPlayers(FSearchField);
    cmdSaveD->setEnabled(true);
    if (FCallerWnd > 0) {
        // The handle is copied because the message is sent after the commit, when this window may
        // be gone. Waiting for the commit lets the caller read the new players.
        const ksm::WindowHandle caller = FCallerWnd;
        KsmTransaction::afterCommit(SharedDb(),
                                    [caller] { ksm::SendMessage(caller, KM_PLAYERSCHANGED, 0, 0); });
    }
    TKsmUtil::SetControlTag(cmdCheck, 0);
    ShowInfoDialog(ImportedPlayersText(counts));
}

// ---- checks and filter --------------------------------------------------------------------

void TfrmRegPl::ToggleImportChecks() {
    if (FImpGrid->Text(0, icNo).isEmpty()) return;
    // Tag 0 means that the next click checks the visible rows, tag 1 that it clears them. Loading
    // a list and saving both set it back to 0.
    const int tag = TKsmUtil::ControlTag(cmdCheck) == 0 ? 1 : 0;
    TKsmUtil::SetControlTag(cmdCheck, tag);
    for (int r = 0; r < FImpGrid->RowCount(); ++r)
        if (!strImp->isRowHidden(r) && FImpGrid->HasCheckBox(r, icImp)) FImpGrid->SetChecked(r, tag == 1);
}

void TfrmRegPl::ApplyImportFilter(const QString& text) {
    const bool on = !text.isEmpty() && text != QLatin1String("*");
    const int column = mnuImp1->isChecked() ? icCountry : icPlayer;
    for (int r = 0; r < FImpGrid->RowCount(); ++r) {
        // The placeholder row is never hidden. With the filter off the last test is not reached
        // and every row is shown again.
        const bool data = !FImpGrid->Text(r, icNo).isEmpty();
        strImp->setRowHidden(r, on && data && !MatchesImportFilter(FImpGrid->Text(r, column), text));
    }
    ShowImportCount();
}

void TfrmRegPl::ImportFilterModeChosen(bool byTeam) {
    // Both items are set, so exactly one is checked. The grid follows the new mode when the filter
    // is next applied.
    mnuImp1->setChecked(byTeam);
    mnuImp2->setChecked(!byTeam);
    ksm::setting::ImportFilterByTeam.write(byTeam);
}
