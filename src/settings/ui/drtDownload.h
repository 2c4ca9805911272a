#pragma once
// "Download Kestrum databases": lists the ready-made competition databases of
// the web site by category, downloads the chosen archive into the database
// folder, extracts its database and switches the program to it. The window
// has Tag 499, so it stays open when the downloaded database is opened.
// What it needs of the main window is handed in (TKsmDownloadHost).

#include "net/KsmDownloadList.h"
#include "platform/KsmMessages.h"

#include <QMdiSubWindow>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class TKsmGridView;
class TDownloadGridModel;
class TKsmGridModel;
class WorkingPopup;
namespace ksm {
class TransferCancel;
}

struct TKsmDownloadHost {
    // Closes every child window of the main window but those with Tag 499.
    std::function<void()> CloseOtherWindows;
    // Switches the shared connection to the file and adds it to the recent
    // list; false (the current database kept) when it does not open.
    std::function<bool(const QString& fileName)> OpenDatabase;
    // Opens the player register (list kind 6, telling `caller`) or the match
    // log after a download.
    std::function<void(int playerType, ksm::WindowHandle caller)> ShowRegister;
    std::function<void()> ShowMatchLog;
    // Shows a folder with the desktop's file manager.
    std::function<void(const QString& folder)> ShowFolder;
    // The captions of the scoring windows open now ("Ann v Bob"): the
    // matches a switch of database would close.
    std::function<QStringList()> MatchesInPlay;
};

class TfrmDownload : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    static constexpr int kTag = 499;
    TfrmDownload(QMdiArea* area, TKsmDownloadHost host);
    ~TfrmDownload() override;

    QString windowClassName() const override { return QStringLiteral("TfrmDownload"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage&) override {}

    QLabel* lbl1 = nullptr;  // help text; its "Tag" property is the busy flag
    QComboBox* cmbFilter = nullptr;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;
    QMenu* mnuDown = nullptr;
    QAction* mnuExp = nullptr;
    QAction* cmdClose = nullptr;
    // Shown while a download runs: ends it at once (as closing the window does).
    QAction* cmdCancel = nullptr;

    void cmbFilterChange(int index);
    // Loads the list of `category` off the window's thread.
    void LoadCategoryList(int category);
    void strGridDblClickCell(int row);
    void mnuExpClick();
    void cmdCancelClick();
    // Fetches and installs the archive of grid row `row`.
    void DownloadDatabase(int row, bool openAfter);

    bool Busy() const;
    // Lists and downloads still running (tests wait for none).
    int JobsRunning() const { return m_jobs; }
    // The rows shown, header rows included.
    const QList<TKsmDownloadRow>& Rows() const { return m_rows; }
    TKsmGridModel* Model() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SetBusy(bool busy);
    void ShowRows(int category, const TKsmDownloadList& list);
    void FinishDownload(int category, const TKsmDownloadRecord& record, bool openAfter,
                        const std::optional<QByteArray>& response);
    // Installs the databases of `archive` into `folder`, unpacked in the
    // download's working folder `work`. `target` is the archive's place in
    // the database folder; `fresh`: `archive` was saved by this download
    // (in `work`, where it goes unless it is kept at `target`), else it is
    // the one already at `target`.
    void Install(int category, const QString& folder, const QString& work, const QString& archive,
                 const QString& target, bool fresh, bool openAfter);

    TKsmDownloadHost m_host;
    TDownloadGridModel* m_model = nullptr;
    QList<TKsmDownloadRow> m_rows;
    int m_category = 0;
    int m_loadSerial = 0;
    int m_jobs = 0;
    std::shared_ptr<WorkingPopup> m_popup;
    // The running list load's and download's requests, ended by Cancel or
    // by closing the window.
    std::shared_ptr<ksm::TransferCancel> m_listCancel;
    std::shared_ptr<ksm::TransferCancel> m_downloadCancel;
};

// Opens the window in the main window's client area.
TfrmDownload* ShowDownloadWindow(QMdiArea* area, TKsmDownloadHost host);
