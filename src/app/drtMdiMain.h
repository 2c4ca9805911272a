#pragma once
// The main multiple-document window. It owns the program's one database
// connection for the whole run: it finds or creates the competition database
// at start, connects to it and switches it to another file on request.

#include "platform/KsmMessages.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QStatusBar;
class KsmConnection;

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

    // Life cycle (FormShow runs at the first show, FormCloseQuery on close).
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
    // Closes every child window, the last opened first.
    void CloseChildWindows();

    // Runs after every successful connect.
    void adoConnAfterConnect();

    // True when start-up failed and the program must end.
    bool startFailed() const { return m_startFailed; }
    QString lastConnectError() const { return m_lastConnectError; }
    KsmConnection* connection() const { return m_conn.get(); }
    QMdiArea* mdiArea() const { return m_mdi; }

    QString TitleText;    // "Kestrum v.<version> <notice>"
    QString VersionText;  // the program's version

    QMenu* mnuFile = nullptr;
    QAction* mnuOpenDb = nullptr;
    QAction* mnuClose = nullptr;
    QMenu* mnuMdiWindows = nullptr;
    QAction* mnuRegOnDouble = nullptr;
    QStatusBar* stBar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void mnuOpenDbClick();
    void mnuCloseClick();
    void mnuMdiWindowsPopup();
    void ArrangeMinimizedWindows();
    void PlaceWindow();
    void TerminateStart(const QString& reason);
    // Opens `path` on a fresh connection and makes it the shared one; the
    // file already open is reconnected instead.
    bool ConnectTo(const QString& path, QString* error);

    QMdiArea* m_mdi = nullptr;
    std::unique_ptr<KsmConnection> m_conn;
    int m_connectionCount = 0;
    QString m_openFolder;            // first folder of the open dialog
    QString m_commandLineDatabase;   // the database named on the command line
    QString m_rememberedDatabase;    // the remembered database before that
    QString m_lastConnectError;
    bool m_formShown = false;
    bool m_started = false;
    bool m_startFailed = false;
};
