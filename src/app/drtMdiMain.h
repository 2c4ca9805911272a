#pragma once
// The main multiple-document window. It owns the program's one database
// connection for the whole run: it finds or creates the competition database
// at start, connects to it and switches it to another file on request.

#include "data/base/KsmMainLook.h"
#include "platform/KsmMessages.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <functional>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPainter;
class QShortcut;
class QProgressBar;
class QStatusBar;
class KsmClickLabel;
class KsmConnection;
class KsmScoringWindow;
class THistoryList;
class TUmMenu;
class WorkingPopup;

// X01 scoring windows open, as their open and close messages report.
extern int OpenMatchCount;
// The command line asked for a new numbered database ("/newdb").
extern bool NewDatabaseRequested;

class TfrmMDImain : public QMainWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    // Runs FormCreate with the command-line arguments (without the program name).
    explicit TfrmMDImain(const QStringList& arguments, QWidget* parent = nullptr);
    // Runs FormDestroy.
    ~TfrmMDImain() override;

    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // Life cycle (FormShow runs at the first show, once the window system
    // was asked to show the window; FormCloseQuery on close).
    void FormCreate(const QStringList& arguments);
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();

    // Opens the current database file at start; false (reason in
    // lastConnectError()) when it cannot be opened.
    bool ConnectDatabase();
    // Switches the connection to another existing database file. The file is
    // opened on a fresh connection first: on failure the error is shown and
    // the open database stays. The file already open is reconnected.
    bool OpenDatabaseFile(const QString& fileName, bool quiet);
    // Makes the next free "kestrum<n>.ksm" in the database folder and offers it.
    void CreateNumberedDatabase();
    // Asks whether to open the new database and switches to it on Yes.
    void OfferNewDatabase(const QString& fileName);
    // Asks, closes every child window and opens the file.
    void ConfirmOpenDatabase(const QString& fileName);
    // Reads the menu colours and makes the stored window colour the client
    // area's (at creation and on KM_RECOLOR).
    void ApplyColours();
    ksm::MenuColours mnuMain;
    // Writes the captions and hints of the menus to "lang.ini" in the
    // program folder (a double click on the empty client area).
    void ExportMenuTexts();
    // ---- painted background (drtMdiMain_Background.cpp) ----
    // Loads the logo of the background and shows the current database.
    void LoadLogoAndStatus();
    // Logo, bands, lines, title and links over the window colour, in the
    // client area's coordinates.
    void PaintBackground(QPainter& p);
    // The window's client below the menu bar (client area and status bar).
    QSize BackgroundClientSize() const;
    QImage imgLogo;
    // The menu texts' hints, from the item table (at creation).
    void SetMenuHints();
    // The look of every menu below the menu bar, in the colours of mnuMain.
    TUmMenu* MenuStyle() const { return m_menuStyle; }
    // A press on background link 1..4 runs its command.
    void FormMouseDown(const QPoint& at);
    void FormMouseMove(const QPoint& at);
    QColor WindowColour;
    // Closes every child window, the last opened first, but those `keep`
    // names. A window that closed is gone when this returns, with all it
    // held of the database: a switch closes the connection next.
    void CloseChildWindows(const std::function<bool(QMdiSubWindow*)>& keep = {});
    // A click on a recent database: asks, then switches without reordering the list.
    void hstDbClick(const QString& fileName);

    // Runs after every successful connect.
    void adoConnAfterConnect();

    // ---- commands (drtMdiMain_Commands.cpp) ------------------------------------
    // The guard of the commands on the active match: false, after its message,
    // when no scoring window is open or none is the active child.
    bool GuardActiveMatch();
    // New match: with an empty player register a notice, else the wizard.
    void mnuNewMatchClick();
    // The match set-up wizard as a new child window, the tie-break item unchecked.
    void StartNewMatch();
    void mnuUndoClick();
    void mnuTieBreakClick();
    void mnuSetTitleClick();
    // "Current match statistics": the end-of-match board for the active X01 window.
    void mnuShowstatsClick();
    void mnuCreateDbClick();
    // The Databases menu: one item per "*.ksm" file of the database folder,
    // sorted without regard to case; filled again each time it opens.
    void FillDatabasesMenu();
    // Checks the entry of the open database, clears the others.
    void MarkOpenDatabase();
    void menuDatabaseClick(const QString& caption);
    // The status bar's database panel shows the current database file.
    void ShowCurrentDatabase();
    // Asks for a database to import from and checks it; the import window
    // opens on a file that passes (`chosen` skips the dialog when not empty).
    // True when the file passed the checks.
    bool ImportMatch(const QString& chosen = QString());
    void mnuBackupClick();
    void mnuCheckClick();
    // Rebuilds every statistic of the database after the question, with the
    // progress bar above the status bar; refused while a match is scored.
    void mnuRebuildClick();
    void mnuPrintSetupClick();
    // Prints the score sheets of the active scoring window's match after the print dialog.
    void mnuPrtCurrmatchClick();
    void mnuDbInfoClick();
    void mnuRegOnDoubleClick();
    void ApplyDartsOnDoubles(bool value);
    void ReloadTemplateMenus();
    // Child windows with Tag 1 or 2.
    int CountScoringWindows() const;
    void StatusPanelAction(int panelIndex);
    bool RegisterIsEmpty() const;
    // "Add players and teams": an open match set-up wizard is asked to open
    // the register (KM_ADDPLAYERS); otherwise the register opens here.
    void mnuSubAddClick();
    // The register in the client area, with no window to tell of changes,
    // on Singles and player type 0.
    void OpenPlayerRegister();
    // New match on a register without players: the information and the
    // register, and true; false (nothing done) while players exist.
    bool OpenRegisterWhenEmpty();
    // KM_FLOATCOMMAND (LParam = tag) to every X01 scoring window, last first.
    void SendFloatCommand(int tag);
    // The start score the Legs and Outshots items pass to their window.
    int LegsStartScore() const;
    // The backup archive of `databaseFile` made at `when`.
    static QString BackupArchiveName(const QString& databaseFile, const QDateTime& when);

    // ---- web site, upload and mail (drtMdiMain_Web.cpp) ----
    // The version check after start: "lv.ver" is fetched off the window's
    // thread, and only a strictly newer version is asked about.
    void CheckForUpdate();
    // "Upload current database" (Mail false) and "Mail current database to
    // author" (Mail true): the database and "n.txt" archived while the shared
    // connection is closed, then sent off the window's thread.
    void SendDatabase(bool Mail);
    // "Upload any file or database".
    void mnuUploadAnyClick();
    // Mails ZipFile (attached when it exists) from the mail account; `after`
    // runs on this thread once the exchange ended, whatever its outcome.
    void MailDatabase(const QString& ZipFile, const QString& Sender, std::function<void()> after = {});
    // "Download databases": the download window, told how to switch databases.
    class TfrmDownload* ShowDownloads();
    // Network exchanges of this window still running.
    int WebJobsRunning() const { return m_webJobs; }

    // The item of that object name (menus, items and separators).
    QAction* MenuItem(const QString& name) const { return m_items.value(name); }
    // Enables or disables an item, and with it the key the window holds for a
    // hidden one (Qt keeps a hidden action disabled).
    void SetItemEnabled(const QString& name, bool enabled);
    // The window-wide key of a hidden item's shortcut.
    QShortcut* HiddenShortcut(const QString& name) const { return m_hiddenShortcuts.value(name); }

    // True when start-up failed and the program must end.
    bool startFailed() const { return m_startFailed; }
    QString lastConnectError() const { return m_lastConnectError; }
    KsmConnection* connection() const { return m_conn.get(); }
    QMdiArea* mdiArea() const { return m_mdi; }

    QString TitleText;    // "Kestrum v.<version> <notice>"
    QString VersionText;  // the program's version

    QMenu* mnuFile = nullptr;
    // The recently opened databases at the end of the File menu.
    THistoryList* hstDb = nullptr;
    QAction* mnuOpenDb = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuTieBreak = nullptr;
    QAction* mnuShowstats = nullptr;
    QAction* mnuImport = nullptr;
    QMenu* dbMenu = nullptr;
    QMenu* mnuMdiWindows = nullptr;
    QAction* mnuRegOnDouble = nullptr;
    QStatusBar* stBar = nullptr;
    // The progress of a rebuild or of a long upgrade at an open, shown above
    // the status bar while it runs.
    QProgressBar* pBar = nullptr;
    // Panels: 0 web link, 1 database, 2 "FW", 3 and 4 empty.
    std::array<KsmClickLabel*, 5> stPanels{};
    QMenu* popMain = nullptr;
    QMenu* mnuP = nullptr;
    QAction* mnuShave = nullptr;
    QAction* mnuShdarts = nullptr;

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    // A bar that shows follows the window's size.
    void resizeEvent(QResizeEvent* e) override;
    // The client area's mouse: links and the double click.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // ---- menus and status bar (drtMdiMain_Menus.cpp) ----
    void CreateMenus();
    void CreateMenusAfterWindow();
    void CreateStatusBar();
    void CreatePopupMenu();
    void UpdateMatchMenus();
    void HandleMessage(ksm::WindowMessage& m);
    // The active child window and, when it is one, its scoring interface.
    QMdiSubWindow* ActiveChild() const;
    KsmScoringWindow* ActiveScoringWindow(int* tag) const;
    bool BackupDatabase(const QString& file, const QString& archive, QString* error);
    // Sends `archive` to the upload service and deletes it afterwards.
    void UploadArchive(const QString& archive);
    std::shared_ptr<WorkingPopup> m_webPopup;  // "Working....." while an upload runs
    int m_webJobs = 0;

    void mnuOpenDbClick();
    void mnuCloseClick();
    void mnuMdiWindowsPopup();
    void ArrangeMinimizedWindows();
    void PlaceWindow();
    void TerminateStart(const QString& reason);
    // Opens `path` on a fresh connection and makes it the shared one; the
    // file already open is reconnected instead.
    bool ConnectTo(const QString& path, QString* error);
    // Brings the database just opened up to date; an upgrade that takes
    // long (the first open of a large file made elsewhere) shows its bar.
    void UpgradeOpenDatabase();
    // The bar above the status bar, placed and shown at 0 once the window
    // system has placed the window (AwaitPlacement).
    QProgressBar* ShowBottomBar();
    void PlaceBottomBar();
    // Hands the window system's events (not the user's, not the timers')
    // their turn until the window is shown, and maximised when it was asked
    // to be, a moment at most.
    void AwaitPlacement();

    QMdiArea* m_mdi = nullptr;
    TUmMenu* m_menuStyle = nullptr;
    std::unique_ptr<KsmConnection> m_conn;
    int m_connectionCount = 0;
    QString m_openFolder;            // first folder of the open dialog
    QString m_commandLineDatabase;   // the database named on the command line
    QString m_rememberedDatabase;    // the remembered database before that
    bool m_databaseKnown = false;    // a database was remembered or named when the window was made
    QString m_lastConnectError;
    bool m_formShown = false;
    QSize m_sizeAsMade;              // before the first show: a maximised window has another
    bool m_started = false;
    bool m_startFailed = false;
    QHash<QString, QAction*> m_items;
    QHash<QString, QShortcut*> m_hiddenShortcuts;
};
