#pragma once
// "Tournament mode": the child window that holds every competition, a
// frame of pages: the tournament list with the draw-sheet settings, and the
// pages of the knock-out draw, the statistics, round robins, team cup
// draws, pentathlons and ranking tables, which their own units build and
// fill. This unit creates the window, its commands and pages, restores and
// stores its settings, hands the window messages to the pages, and keeps
// the knock-out tournaments' records: listing, creating, opening, editing,
// re-dating and deleting them (drtDraw_Records.cpp); the open one is shown
// by the draw page.
//
// Several windows may be open at once; each frees itself when closed.

#include "data/objects/drtLists.h"
#include "platform/KsmMessages.h"
#include "tournament/knockout/DrawChangeNotice.h"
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
class TKnockoutDrawPage;
class TRoundRobinPage;
class TDrawLabel;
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
    void mnuChangeDateClick();
    // The tournament object of the selected list line (null for none).
    TKsmTournaments* SelectedTournament() const;
    // Opens a stored knock-out tournament in a new window (the match log).
    static TfrmDraw* OpenStoredTournament(QMdiArea* area, int tournamentId);

    // ---- draw exchange files (drtDraw_Exchange.cpp) ---------------------------------
    void ExportDraw(int tournamentId, const QString& fileName);
    void ImportDraw(const QString& fileName);
    void cmdExportDrawClick();
    void mnuEportClick();
    void cmdImportClick();

    // ---- assignment cards (drtDraw_Cards.cpp) ------------------------------------------
    // "Assignment cards....": the player or pair list of the whole draw;
    // the box menu's card item: the list of that one match. The window
    // opened, or null (teams of four, triples, no tournament).
    QMdiSubWindow* cmdListClick();
    QMdiSubWindow* OpenMatchCardList(const TDrawLabel& box);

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
    // The page tbDraw: the knock-out draw and its finals.
    TKnockoutDrawPage* drawPage = nullptr;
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

    // The draw page's sheets, which the prints, lists and publishing read.
    TDrawSheet& MainSheet() const;
    TDrawSheet& FinalsSheet() const;

    // The pages of the WDF cup draw (tbWdf) and the pentathlons (tbPenth).
    TWdfDrawPage* wdfPage = nullptr;
    TPentathlonPage* pentPage = nullptr;
    // The page of the WDF ranking tables (tbTab).
    TWdfTablesPage* wdfTables = nullptr;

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
    // The draw page and what it asks of the window.
    void CreateDrawPage();
    // The commands of an open tournament on or off (those of later parts stay off).
    void EnableTournamentCommands(bool open);
    void ResetToNoTournament();
    // A tournament deleted here or in another window: the lists follow, and
    // the draw shown lets go of it.
    void TournamentListed();
    void TournamentDeleted(int id);
    // Closes the shared player pool when one is open (opening a tournament,
    // destroying the window): the one call site the pool's part fills in.
    void CloseSharedPlayerPool();
    void cmdAddClick();
    void cmdRandomClick();
    std::unique_ptr<TTournamentDbStore> m_records;
    KsmTournamentItems m_tournaments;  // the list's lines and their tournaments
    bool m_shown = false;
    // The window's place and size in its normal state, kept while it is
    // maximized or minimized (a window inside the main window has no normal
    // geometry of its own to ask for).
    QRect m_normalGeometry;
    void KeepNormalGeometry();
    QString m_webPageFile;  // the save dialog's last file
    int m_uploads = 0;
    // Every committed change of a draw, wherever it was made: a played
    // match's result goes to the pages as KM_DRAWRESULT and
    // KM_ROUNDROBINRESULT, a changed draw shown here is read again, a
    // deleted tournament leaves the lists.
    TDrawChangeNotice::TSubscription m_drawNotice;
    void DrawChanged(const TDrawChange& change);
};

// Opens a new tournament window in the main window's area (the main
// window's Tournament command) and gives it to the caller.
TfrmDraw* ShowTournamentWindow(QMdiArea* area);
