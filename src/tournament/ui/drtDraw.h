#pragma once
// "Tournament mode": the child window that holds every competition. Its
// pages: the tournament list with the draw-sheet settings, the knock-out
// draw with its finals sheet, and the pages of the statistics, round robins,
// team cup draws, pentathlons and ranking tables, which their own units
// fill. This unit creates the window and its controls, restores and stores
// its settings, answers the window messages, and keeps the knock-out
// tournaments' records: listing, creating, opening, editing, renaming,
// re-dating and deleting them (drtDraw_Records.cpp).
//
// Several windows may be open at once; each frees itself when closed.

#include "data/objects/drtLists.h"
#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QMdiSubWindow>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QAction;
class QMenu;
class QProgressBar;
class QSlider;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDrawSheet;
class TDrawSheetDbStore;
class TDrawPlayOwner;
class TRoundRobinPage;
class TDrawLabel;
struct TResultChange;
class TfrmTime;
class TKsmTournaments;
class TPentathlonPage;
class TTournamentDbStore;
class TValueSpinEdit;
class TWdfDrawPage;
class TDrawWebSettingsPage;
class TDrawFtpSettingsPage;
class TWdfTablesPage;
class TTournamentStatsPage;

class TfrmDraw : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 876;
    static constexpr int DesignHeight = 600;

    // FormCreate: the controls, then LoadSettings. With an area the window
    // becomes its child; it frees itself when closed.
    explicit TfrmDraw(QMdiArea* area = nullptr);
    // FormDestroy.
    ~TfrmDraw() override;

    QString windowClassName() const override { return QStringLiteral("TfrmDraw"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // ---- the window --------------------------------------------------------------
    void LoadSettings();
    void LoadWindowSettings();
    void SaveWindowSettings();
    void FitSheets();
    void ShowBackgroundPosition();
    // The name formats of the combo boxes onto the main sheet, stored.
    void ApplySinglesFormat();
    void ApplyPairsFormat();
    // "Group 1" .. "Group n" into cmbGroup, the first chosen; the combo
    // enabled when there is a group to go to.
    void FillGroupCombo(int groups);
    void spBoxWidthClick();
    void cmdOpenPicClick();
    void cmdDelbgClick();
    void chkBgPrintMouseUp();
    void prPageHChange();
    void prPageVChange();
    void cmdHelpBgClick();

    // ---- tournament records (drtDraw_Records.cpp) ----------------------------------
    void FillTournamentList();
    void cmdNewClick();
    void lstTournamentsDblClick();
    void cmdEditClick();
    // The Delete key on the list: the selected tournament after confirmation.
    void lstTournamentsKeyDown(int key);
    void drSheetTournamentTitleClick();
    void drSheetDescriptionClick();
    void mnuChangeDateClick();
    // The formats of tournament `tournamentId` into a sheet (the finals
    // sheet takes the main draw's last five rounds).
    void LoadTourFormat(int tournamentId, TDrawSheet& sheet, bool finals);
    // The stored Draw rows into a sheet, without advancing anyone.
    void LoadDraw(TDrawSheet& sheet);
    void LoadSinglesDraw(TDrawSheet& sheet);
    // An entry placed on one side of a box of the main sheet: its Draw row.
    void drSheetDroppedMatch(int index, int matchId, const QString& matchText);
    void drSheetDroppedEntry(bool fromPool, int index, bool side1, int entryId, int extra);
    // The tournament object of the selected list line (null for none).
    TKsmTournaments* SelectedTournament() const;

    // ---- draw exchange files (drtDraw_Exchange.cpp) ---------------------------------
    void ExportDraw(int tournamentId, const QString& fileName);
    void ImportDraw(const QString& fileName);
    void cmdExportDrawClick();
    void mnuEportClick();
    void cmdImportClick();
    // ---- playing the draw (drtDraw_Play.cpp) ------------------------------------------
    void drSheetClickedPlayer(TDrawLabel& sender, int playerId);
    // A new scoring window for match `matchNum`, logged; its id stored in
    // the match's rows and box. Returns the match id.
    int StartMatch(int tournamentId, int matchNum, int playerId1, int playerId2, int bestOfLegs, int bestOfSets,
                   int playertype, int matchtype);
    void drSheetClickedResult(TDrawLabel& sender, int result, int playerId);
    void drFinalsClickedResult(TDrawLabel& sender, int result, int playerId);
    void drSheetClickBoard(TDrawLabel& sender);
    void cmdClearClick();
    void cmdRefreshClick();
    // Opens a new "Set board and time" window for the main sheet.
    TfrmTime* cmdTimeClick();
    // "Assignment cards....": the player or pair list of the whole draw;
    // the box menu's card item: the list of that one match. The window
    // opened, or null (teams of four, triples, no tournament).
    QMdiSubWindow* cmdListClick();
    QMdiSubWindow* OpenMatchCardList(const TDrawLabel& box);
    void NumberGroups(TDrawType drawType, TDrawSheet& sheet);
    void NumberMainDrawGroups();
    void ScrollToGroup(int group);
    void cmbGroupChange();
    void cmdSearchClick();
    // KM_DRAWRESULT, KM_SETBOARD / KM_SETTIME and KM_SETSESSIONS.
    void DrawResultMessage(int matchId, int left, int right);
    void SetBoardsOrTimes(int first, int last, const QString& text, bool times);
    void SetSessionsMessage(int sessions);

    // ---- the finals sheet (drtDraw_Finals.cpp) ----------------------------------------
    void LoadFinals(TDrawSheet& main, TDrawSheet& finals);
    // The box of `sheet` holding the same two entries as `box`; -1 for none.
    static int FindMatchIndex(const TDrawSheet& sheet, const TDrawLabel& box);
    void SetMainMatchId(int playerId1, int playerId2, int matchId);
    void SetFinalsMatchId(int playerId1, int playerId2, int matchId);
    int FindMatchOfPlayers(int playerId1, int playerId2, int tournamentId);
    // Whether an open scoring window plays match `matchId`.
    static bool MatchWindowOpen(int matchId);
    void drFinalsClickBoard(TDrawLabel& sender);
    void drFinalsClickedPlayer(TDrawLabel& sender, int playerId);
    // Opens a stored knock-out tournament in a new window (the match log).
    static TfrmDraw* OpenStoredTournament(QMdiArea* area, int tournamentId);

    // ---- prints, previews and lists (drtDraw_Print.cpp) ---------------------------------
    // "Print drawsheet...": the print dialog, then by page the main sheet by
    // size and groups, the finals sheet or the pentathlon grid.
    void cmdPrintClick();
    // One bracket or a bracket per group of `sheet`, after the "Pages"
    // dialog where the printout has a page range; nothing without a printer.
    void PrintSheet(TDrawSheet& sheet, bool upper, bool overrideFont, int fontSize, int groups, bool multiGroup);
    void PrintGroupSheet(TDrawSheet& sheet, bool upper, bool overrideFont, int fontSize, int groups, bool multiGroup);
    void PrintDrawResults();
    // The two sheets of a four-player team match; false when the print dialog was cancelled.
    bool PrintFourTeamMatchSheets(const QString& title, const QString& boardText, int teamId1, int teamId2);
    void cmdPrintPrviewClick();
    // Previews the main sheet (0) or the finals sheet (1).
    void PreviewDraw(int page);
    void mnuPrintListClick();
    void mnuPrevListClick();
    void mnuPrintAClick();
    void mnuAExcelClick();
    void mnuListViewClick();
    void cmdListViewClick();
    // The print, preview, list and list-view commands on or off by page,
    // open tournament and the reports the program has.
    void UpdatePrintCommands();

    // ---- publishing the draw as a web page (drtDraw_Publish.cpp) -------------------
    // "Save draw to html file" and "FTP - Save and upload draw in html
    // format": the sheet of the active draw page, on the Draw page only.
    void mnuSaveHtmlClick();
    void mnuUpClick();
    // "Upload any file to FTP server": the FTP fields checked, then the
    // open dialog and the upload.
    void mnuUpAnyClick();
    // Writes `sheet` as a web page to the file the save dialog gives (with
    // the look of the "HTML output settings" page); with `upload`, then
    // sends it with the FTP fields as they stand, saved or not.
    void SaveDrawWebPage(TDrawSheet& sheet, bool noGroups, bool upload);
    // An upload started by the window is still running.
    bool UploadRunning() const { return m_uploads > 0; }

    // ---- controls ------------------------------------------------------------------
    QWidget* client = nullptr;
    QWidget* tBar = nullptr;  // the commands, in groups that wrap
    QToolButton *cmdClose = nullptr, *cmdPrint = nullptr, *cmdPrintPrview = nullptr, *cmdNew = nullptr,
                *cmdAdd = nullptr, *cmdRandom = nullptr, *cmdRefresh = nullptr, *cmdExportDraw = nullptr,
                *cmdImport = nullptr, *cmdClear = nullptr, *cmdEdit = nullptr, *cmdSortPrint = nullptr,
                *cmdList = nullptr, *cmdTime = nullptr, *cmdListe = nullptr, *cmdPub = nullptr,
                *cmdSearch = nullptr, *cmdWdf = nullptr;
    QComboBox* cmbGroup = nullptr;
    QProgressBar* pgBarLoad = nullptr;
    QMenu *mnuAlph = nullptr, *mnuList = nullptr;
    QAction *mnuPrintA = nullptr, *mnuAExcel = nullptr, *mnuPrintList = nullptr, *mnuPrevList = nullptr;
    TTournamentStatsPage* statsPage = nullptr;  // the page tbStat

    QTabWidget* pg1 = nullptr;
    QWidget *tbTour = nullptr, *tbDraw = nullptr, *tbStat = nullptr, *tbRR = nullptr, *tbWdf = nullptr,
            *tbPenth = nullptr, *tbTab = nullptr;
    TRoundRobinPage* rrPage = nullptr;  // the page tbRR
    QListWidget* lstTournaments = nullptr;
    QMenu* mnuExpdraw = nullptr;
    QMenu* mnuHtmlUp = nullptr;  // cmdPub's menu
    QAction *mnuSaveHtml = nullptr, *mnuUp = nullptr, *mnuUpAny = nullptr;
    QAction *mnuEport = nullptr, *mnuListView = nullptr, *mnuChangeDate = nullptr;

    QTabWidget* pgS = nullptr;
    QWidget *tbDs = nullptr, *tbFtp = nullptr, *tbHtml = nullptr;
    TDrawWebSettingsPage* htmlPage = nullptr;  // tbHtml
    TDrawFtpSettingsPage* ftpPage = nullptr;   // tbFtp
    QComboBox* cmbSingles = nullptr;
    QComboBox* cmbPairs = nullptr;
    QCheckBox* chkUpper = nullptr;
    QCheckBox* chkFont = nullptr;
    TValueSpinEdit* spFont = nullptr;
    TValueSpinEdit* spBoxWidth = nullptr;
    QCheckBox* chkBgPrint = nullptr;
    QLineEdit* txtBgPic = nullptr;
    QToolButton *cmdOpenPic = nullptr, *cmdDelbg = nullptr, *cmdHelpBg = nullptr;
    QSlider* prPageH = nullptr;
    QSlider* prPageV = nullptr;
    QLabel* labPosH = nullptr;
    QLabel* labPosV = nullptr;

    QTabWidget* pgDraw = nullptr;
    QWidget* tbDrawM = nullptr;
    QWidget* tbFinals = nullptr;
    TDrawSheet* drSheet = nullptr;
    TDrawSheet* drFinals = nullptr;
    QToolButton* cmdListView = nullptr;

    // The pages of the WDF cup draw (tbWdf) and the pentathlons (tbPenth).
    TWdfDrawPage* wdfPage = nullptr;
    TPentathlonPage* pentPage = nullptr;
    // The page of the WDF ranking tables (tbTab).
    TWdfTablesPage* wdfTables = nullptr;

    // Whether the finals tab is shown.
    bool FinalsShown() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void ConnectExchangeCommands();
    void ConnectPrintCommands();
    void ConnectPublishCommands();
    // The publishing commands' work: the Draw page's active sheet.
    void PublishDraw(bool upload);
    // `file` to the FTP fields' server off the window's thread; the outcome told.
    void UploadToFtp(const QString& file);
    // The WDF table commands: cmdWdf and the round-robin groups' "Sort".
    void ConnectWdfTables();
    QWidget* CreateToolBar();
    // The load bar empty and still (not the busy animation of an empty range).
    void ResetLoadProgress();
    QWidget* CreateTournamentPage();
    QWidget* CreateDrawSettingsPage();
    QWidget* CreateDrawPage();
    void ShowFinalsTab(bool show);
    // The commands of an open tournament on or off (those of later parts stay off).
    void EnableTournamentCommands(bool open);
    // The box widths of both sheets by match type and spBoxWidth.
    void ApplyBoxWidths();
    // The wheel over the main sheet scrolls it a line per wheel line.
    bool SheetWheel(QWheelEvent* e);
    // The main sheet's tournament settings from a stored or new tournament.
    void TakeTournament(const TKsmTournaments& t, int startfrom);
    // The finals sheet as the last five rounds of the main draw.
    void PrepareFinals(const QString& name);
    void ResetToNoTournament();
    // Closes the shared player pool when one is open (opening a tournament,
    // destroying the window): the one call site the pool's part fills in.
    void CloseSharedPlayerPool();
    void cmdAddClick();
    // The main sheet again as the stored rows give it.
    void ReloadMainSheet();
    void cmdRandomClick();
    // The title (or description) asked for and stored; shown once stored.
    void RenameTournament(bool title);
    void PlaceRows(TDrawSheet& sheet, bool singles);
    // The writes of a result click in one transaction; a failure is shown
    // and the sheets reloaded.
    bool StoreResultWhole(const std::function<void()>& change);
    // A result typed for main box `index`, stored whole with what it voids
    // (PlanResult): when later matches are cleared the user is asked first.
    // False when that question was cancelled; nothing changed then.
    bool StoreTypedResult(int index, int legs1, int legs2, TResultChange& change);
    int MainIndexOfFinals(int finalsIndex) const;
    // The refusals and the restart question of "Start the match" on a box.
    bool MayStartMatch(const TDrawLabel& box, int mainIndex);
    // "Move player to next match" on main box `index`: on a decided box a
    // correction of its result after one question (later matches may have
    // changed), else the plain move. mdNone: cancelled or refused by the
    // store, and the sheets show what is stored.
    enum TMoveDone { mdNone, mdMoved, mdCorrected };
    TMoveDone MoveOnFromMainBox(int index, int entryId);
    // The main sheet's title, formats and kinds into the tournament row.
    void SaveTournament();

    std::unique_ptr<TTournamentDbStore> m_records;
    std::shared_ptr<TDrawSheetDbStore> m_drawStore;
    // Every write to the main draw's rows while it is played.
    std::unique_ptr<TDrawPlayOwner> m_play;
    KsmTournamentItems m_tournaments;  // the list's lines and their tournaments
    bool m_shown = false;
    // The window's place and size in its normal state, kept while it is
    // maximized or minimized (a window inside the main window has no normal
    // geometry of its own to ask for).
    QRect m_normalGeometry;
    void KeepNormalGeometry();
    QString m_webPageFile;  // the save dialog's last file
    int m_uploads = 0;
};

// Opens a new tournament window in the main window's area (the main
// window's Tournament command) and gives it to the caller.
TfrmDraw* ShowTournamentWindow(QMdiArea* area);
