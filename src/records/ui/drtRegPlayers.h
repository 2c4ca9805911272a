#pragma once
// The player register ("Add players and teams"): the single players and the
// entries built from them (pairs, triples, teams of four, six-nations,
// super-league, county and Celtic Cup teams). One list kind at a time: the
// filtered player list on the left, the editor with up to 13 player slots
// and the saved entries of the kind on the right. After every change it
// tells the window that opened it (its caller) at once.
//
// drtRegPlayers.cpp builds the window and keeps the kinds, lists and team
// commands; drtRegPlayers_Editor.cpp is the editor (placing, loading,
// saving, clearing and deleting players and entries).

#include "data/objects/drtObjects_PlayerImport.h"
#include "records/drtRegImport_Rules.h"
#include "platform/KsmMessages.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class TKsmGridModel;
class TKsmGridView;
class TKsmTeamData;
class TNumEdit;
struct TKsmPlayerSmall;

class TfrmRegPl : public QWidget, public ksm::MessageTarget {
    Q_OBJECT
public:
    static constexpr int kSlotCount = 13;

    explicit TfrmRegPl(QWidget* parent = nullptr);
    ~TfrmRegPl() override;

    QString windowClassName() const override { return QStringLiteral("TfrmRegPl"); }
    QString windowCaption() const override { return windowTitle(); }
    // KM_PLAYERSCHANGED (from the add-player dialog) reloads the player list.
    void dispatchMessage(ksm::WindowMessage& m) override;

    // Prepares a new window before it is shown: the caller to tell of changes
    // (0 none), the player type (a negative one counts as 0), the team size
    // (above 0 it presets the Super League or County size) and the list kind.
    void Setup(ksm::WindowHandle callerWnd, int playerType, int teamSize, int kind);
    ksm::WindowHandle CallerWnd() const { return FCallerWnd; }

    // ---- controls -------------------------------------------------------------------
    QToolBar* tbMain = nullptr;
    QAction* cmdCloseA = nullptr;
    QAction* cmdSaveA = nullptr;
    QAction* cmdClearA = nullptr;  // "New/clear"
    QAction* cmdHelp = nullptr;
    QTabWidget* pgMain = nullptr;  // editor page, "Download -Import", "BICC"
    QWidget* tbEditor = nullptr;
    // The editor's rows, which scroll where the window is too low for them.
    QScrollArea* scrEditor = nullptr;
    // The two other pages get their controls when they are first shown:
    // until then the controls of "Download -Import" and "BICC" below are null.
    QWidget* tbImport = nullptr;
    QWidget* tbBicc = nullptr;
    QStatusBar* stBar = nullptr;
    QProgressBar* prgStatus = nullptr;  // panel 2 of stBar while a long run goes on

    // Player list and its tool bar.
    QToolButton* cmdFilter = nullptr;  // runs the filter; its menu holds the two modes
    QAction* mnuF1 = nullptr;          // "Filter by team"
    QAction* mnuF2 = nullptr;          // "Filter by last name"
    QLineEdit* txtFilter = nullptr;    // "*" lists everyone
    QToolButton* cmdAddpl = nullptr;   // "Add players"
    QToolButton* cmdOptions = nullptr; // opens mnuPop
    QListWidget* lstPlayers = nullptr; // item data: TKsmPlayerSmall; Tag 1 during a blind run

    // Editor.
    QComboBox* cmdType = nullptr;  // the list kind (item index = TRegisterKind)
    QLabel* labPlayerType = nullptr;
    QComboBox* cmbPlayerType = nullptr;
    QSpinBox* spPlayers = nullptr;  // super-league team size
    QSpinBox* spCounty = nullptr;   // county team size
    QComboBox* cmbTType = nullptr;  // "Teams and countries", "Counties - BICC", "All"
    QLabel* txtTeam = nullptr;      // "Team" / "County"; Tag: the entry being edited (0 new)
    QComboBox* cmbTeams = nullptr;  // Tag: the entry's (or single player's) team id
    QCheckBox* chkDefT = nullptr;   // default team (no caption)
    QLabel* labDisplay = nullptr;
    QLineEdit* txtDisplay = nullptr;
    QComboBox* cmbDisplay = nullptr;  // county display names: index - 1 = match number
    QLabel* labDiv = nullptr;
    QComboBox* cmbDiv = nullptr;
    std::array<QLabel*, kSlotCount> plr{};
    std::array<QLineEdit*, kSlotCount> txtPlayer{};  // Tag: the player's id (Singles: first name, edited id)
    QCheckBox* chkPaid = nullptr;
    QLabel* labSuf = nullptr;
    QLineEdit* txtSuf = nullptr;
    QLabel* labBdoId = nullptr;
    QLineEdit* txtBdoId = nullptr;
    QLabel* labSound = nullptr;
    QLineEdit* txtSound = nullptr;
    QLabel* labSoundNote = nullptr;
    QLabel* labEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QListWidget* lstSavedTeams = nullptr;  // item data: entry id

    // Options menu.
    QMenu* mnuPop = nullptr;
    QMenu* mnuTeamNames = nullptr;
    QAction* mnuAddTeam = nullptr;
    QAction* mnuAddTeams = nullptr;
    QAction* mnuEditTeam = nullptr;
    QAction* mnuDeleteTeam = nullptr;
    QAction* mnuLower = nullptr;  // "Capitalize names"
    QAction* mnuUpper = nullptr;
    QAction* mnuCase = nullptr;
    QMenu* mnuPrintPlayers = nullptr;
    QAction* mnuPAlpha = nullptr;
    QAction* mnuPrintAlpha = nullptr;
    QAction* mnuPentry = nullptr;
    QAction* mnuPP = nullptr;
    QMenu* mnuPrintPairs = nullptr;  // "Print pairs"
    QAction* mnuPP1 = nullptr;
    QAction* mnuPP2 = nullptr;
    QAction* mnuPP3 = nullptr;
    QAction* mnuPP4 = nullptr;
    QAction* mnuImpCsv = nullptr;
    QAction* mnuExpCsv = nullptr;
    QAction* mnuPairsSeparator = nullptr;
    QAction* mnuImpPairs = nullptr;
    QAction* mnuExpPairs = nullptr;
    QAction* mnuBlindPairs = nullptr;
    QAction* mnuBlindTrip = nullptr;
    QAction* mnuExcel = nullptr;
    QAction* mnuRenEnt = nullptr;

    // "Download -Import" page.
    QToolButton* cmdDown = nullptr;  // drop-down: the ranking pages and the database reads
    QAction* mnuDwdf = nullptr;      // ranking pages 0 to 3 (Tag = page)
    QAction* mnuDbdo = nullptr;
    QAction* mnuDownW = nullptr;
    QAction* mnuBdoW = nullptr;
    QMenu* mnuImpKsm = nullptr;      // "Import players from Ksm database"
    QAction* mnuImpKsm1 = nullptr;   // orders 0 to 3
    QAction* mnuImpKsm2 = nullptr;
    QAction* mnuImpKsm3 = nullptr;
    QAction* mnuImpKsm4 = nullptr;
    TKsmGridView* strImp = nullptr;
    TKsmGridModel* FImpGrid = nullptr;  // "No.", "Imp" (check box), "Player", "Country"
    QPushButton* cmdSaveD = nullptr;
    QPushButton* cmdCheck = nullptr;  // Tag: 1 after "check all"
    QLineEdit* txtImpfilter = nullptr;
    QToolButton* cmdImpFilter = nullptr;
    QAction* mnuImp1 = nullptr;  // "Filter by team"
    QAction* mnuImp2 = nullptr;  // "Filter by name"
    QAction* mnuOffImp = nullptr;  // "Turn off filter"
    QStatusBar* stBar2 = nullptr;
    QProgressBar* prgImport = nullptr;  // panel 2 of stBar2 while checked rows are saved
    // The players sent by "Open players in Excel"; never shown.
    TKsmGridModel* strExcel = nullptr;

    // "BICC" page.
    TNumEdit* num1 = nullptr;  // Saturday
    TNumEdit* num2 = nullptr;  // Sunday
    TNumEdit* num3 = nullptr;  // total, read-only and hidden
    QPlainTextEdit* memVenue = nullptr;
    QPushButton* cmdSaveAtt = nullptr;

    // ---- the kinds and lists (drtRegPlayers.cpp) ------------------------------------
    int Kind() const;
    int PlayerType() const;
    int FSearchField = 0;  // 0 team name, 1 last name

    void KindChanged();
    void ShowKind(bool selector, int kind, int playerType);
    void LayoutForKind(int kind, int slotCount, int playerType);
    // The window grown (inside its work area) to show the editor's rows.
    void ShowEditorRows();
    void LoadPlayers(int searchField);
    void ReloadCountyTeams();
    // The team chosen in cmbTeams (not the first item) becomes the entry's:
    // its display name and, for a county of men or women, its display names
    // and the list of its players.
    void TakeChosenTeam();
    // The filter text a chosen county wrote goes with the county: back to
    // "*" unless the user typed another since.
    void DropCountyFilter();
    void FillCountyDisplayNames(int playerType);
    void UpdateKindMenus(bool countyReset);
    void RefillSavedEntries(int players, bool fullFirstNames);
    void ShowCounts();

    void cmbPlayerTypeChange();
    void cmbTeamsChange();
    void cmbDisplayChange();
    void cmbTTypeChange();
    void cmbDivChange();
    void SpinChange();
    void FilterModeChosen(bool byTeam);
    void cmdAddplClick();
    void cmdHelpClick();

    void AddNewTeam();
    void AddMultipleTeams();
    void EditSelectedTeam();
    void DeleteSelectedTeamName();
    void NormaliseNames(int mode);

    void LoadAttendance();
    void SaveAttendance();

    // ---- the editor (drtRegPlayers_Editor.cpp) --------------------------------------
    // Target: a slot, or null for the first free one.
    void PlacePlayer(int kind, int teamId, QLineEdit* target, const TKsmPlayerSmall& listObject);
    void InsertPlayer(const TKsmPlayerSmall& listObject, int slotCount, QLineEdit* target, int teamId);
    void LoadPlayerIntoEditor(int playerId);
    void LoadSavedEntry(int entryId, int kind);
    // The saved id, 0 when nothing was saved.
    int SaveEntry(int kind);
    void ClearEditor();
    // The Delete key on the two lists.
    void DeleteListedPlayer();
    void DeleteSavedEntry();
    // A listed player dragged onto a slot; false when the data is no listed player.
    bool DropOnSlot(QLineEdit* slot, const QMimeData* data);

    // ---- the import page (drtRegPlayers_Import.cpp) --------------------------------
    // Fetches ranking page 0..3 from the host of Settings\RankingHost off
    // the window's thread; the rows land in the grid when it arrives.
    void ImportRankingPage(int page);
    // The rows of a fetched page (none when the fetch failed): "Players: %d".
    void ShowRankingPage(int page, const std::optional<QByteArray>& response);
    bool RankingFetchRunning() const { return FFetchingPage >= 0; }
    void ChoosePlayerDatabase(int order);
    void ReadPlayersFromDatabase(const QString& file, int order);
    // Saves the checked rows the grid shows; how many were added and how
    // many register players updated.
    TImportedCounts ImportCheckedRows();
    void cmdSaveDClick();
    void ToggleImportChecks();
    void ApplyImportFilter(const QString& text);
    void ImportFilterModeChosen(bool byTeam);

    // ---- the options menu's bulk commands (drtRegPlayers_Bulk.cpp) -----------------
    // Position < 2 sets the maximum to Count.
    void ShowImportProgress(int position, int count);
    void PrintPlayerList(int tag);
    void PrintPairList(int tag);
    void ImportPlayersDialog();
    // The number exported, -1 when the dialog was cancelled.
    int ExportPlayersDialog();
    void ImportPairsDialog();
    void ExportPairsFile();
    // The players of the type into strExcel; their number.
    int FillExcelGrid(int playerType);
    void OpenPlayersInExcel();
    // The entries stored.
    int BlindPairs();
    int BlindTriples();
    void RenumberPlayerEntries();

    // Team of the editor: the Tag of cmbTeams; the entry edited: the Tag of txtTeam.
    int TeamTag() const;
    void SetTeamTag(int id);
    int EntryTag() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Refused while the player list is read.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateOptionsMenu();
    // The controls of the page, made once, when it is first shown.
    void MakeImportPage();
    void ConnectImportPage();
    void ConnectBulkCommands();
    void ClearImportGrid();
    void SetImportBusy(bool busy);
    void ShowImportCount();
    // A long run: the pager disabled and the progress bar shown.
    void BeginRun();
    void EndRun();
    void SetCommandsEnabled(bool enabled);
    void RunBlind(bool triples);
    void MakeAttendancePage();
    void SetCountyLimits(int playerType);
    // The team combo for the team type (County: the counties of the
    // division), "<select team from list>" first and chosen.
    void RefillTeamCombo();
    void SelectTeam(int teamId);
    void SetPlayerTypeItems(int kind, int playerType);
    void NotifyCaller(int kind);
    void ClearEditorFields(bool afterSave);
    void AfterSave(int kind);
    int SlotsOfKind(int kind) const;
    void FocusChanged(QWidget* old, QWidget* now);
    void PlaceFromList(QListWidgetItem* item, QLineEdit* target);

    ksm::WindowHandle FCallerWnd = 0;
    std::unique_ptr<TKsmTeamData> FTeamData;
    bool m_settingUp = false;
    QString m_countyFilter;  // the filter text the chosen county wrote, empty when none
    int FImportType = 0;                // player type of the ranking rows read (the grid's Tag)
    QList<TFilePlayer> FImportFile;     // the players of a database read (row Ints of "Player" - 1)
    int FFetchingPage = -1;             // the ranking page on its way, -1 none
    bool m_readingPlayers = false;      // LoadPlayers is reading (it lets paints and timers through)
    bool m_listWhenShown = false;       // OpenRegisterWindow reads the list once the window is shown
    std::optional<int> m_readAgain;     // the search field of a LoadPlayers put off until then
    bool m_paintBeforeRead = false;     // the next LoadPlayers paints the window whole at its first step
    QElapsedTimer m_opened;             // since the command that opened the window

    friend TfrmRegPl* OpenRegisterWindow(QMdiArea*, ksm::WindowHandle, int, int, int);
};

// Opens a new register: inside the main window's client area when one is
// given, else as a tool window that stays above the others (the match
// set-up wizard's way). Set up with Setup's arguments and shown.
TfrmRegPl* OpenRegisterWindow(QMdiArea* area, ksm::WindowHandle callerWnd, int playerType, int teamSize,
                              int kind);
// The launcher of the windows that open the register with a list kind: a
// negative program-wide player type is reset to 0, list kind -1 means
// Singles, no team size.
TfrmRegPl* ShowPlayerRegister(QMdiArea* area, ksm::WindowHandle notifyHandle, int playerType, int listKind);
