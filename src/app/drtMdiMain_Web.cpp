// The main window's exchanges with the web site, the upload service and the
// mail server. The network work runs off the window's thread; closing and
// reopening the shared connection around the archiving stays on it, with no
// events processed in between, so no window writes while it is closed.

#include "app/drtMdiMain.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "match/KmMessages.h"
#include "net/KsmBackground.h"
#include "net/KsmMail.h"
#include "net/KsmUploadClient.h"
#include "net/KsmVersionCheck.h"
#include "net/KsmWebSettings.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "records/ui/drtMatchLog.h"
#include "records/ui/drtRegPlayers.h"
#include "settings/ui/drtDownload.h"
#include "settings/ui/uDisplay.h"
#include "app/HistoryList.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QUrl>

namespace {

const QString kNoInternet = QStringLiteral("No internet connection available");

// The Tag of a child window: its frame's, or the form's inside it; 0 for
// a window of no Tag.
int WindowTagOf(QMdiSubWindow* child) {
    // The frame is asked first, so a child window that is itself a message target answers before
    // the form inside it. A child with no inner widget is harmless, since dynamic_cast of a null
    // pointer gives null.
    auto* target = dynamic_cast<ksm::MessageTarget*>(child);
    if (!target) target = dynamic_cast<ksm::MessageTarget*>(child->widget());
    return target ? target->windowTag() : 0;
}

} // namespace

// Only the host and the version text go to the worker, both by value. Its answer comes back
// through a string that both callables share, so it outlives this method, which returns at once.
void TfrmMDImain::CheckForUpdate() {
    TKsmWebSettings web;
    web.Load();
    const QString current = VersionText;
    auto latest = std::make_shared<QString>();
    // Raised before the job starts and lowered first thing in its completion, so a message box
    // held open there no longer counts as a running job. The other background jobs below keep the
    // same pairing.
    ++m_webJobs;
    ksm::RunInBackground(
        this, [latest, host = web.WebHost, current] { *latest = GetLatestVersion(host, current); },
        [this, latest, current] {
            --m_webJobs;
            // An empty answer and a version that is not newer both end without a word to the user.
            if (latest->isEmpty() || !IsNewerVersion(current, *latest)) return;
            if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"), UpdateQuestion(*latest)) == mrYes)
                QDesktopServices::openUrl(QUrl(DownloadAddress()));
        });
}

// Takes over the archive: it is deleted here on a bad host name, otherwise in the completion,
// whatever the outcome. The method returns while the sending may still run, so a caller must not
// touch the file afterwards.
void TfrmMDImain::UploadArchive(const QString& archive) {
    TKsmWebSettings web;
    web.Load();
    QString host;
    quint16 port = 0;
    if (!SplitHostPort(web.UploadHost, 9301, host, port)) {
        ShowError(QStringLiteral("The upload host \"%1\" is not a host name").arg(web.UploadHost));
        QFile::remove(archive);
        return;
    }
    // Written by the worker and read by the completion. The outcome keeps its NotConnected default
    // unless a connection was made, because sending is tried only then.
    struct Result {
        bool connected = false;
        TKsmUploadClient::Outcome outcome = TKsmUploadClient::Outcome::NotConnected;
        QString error;
    };
    auto result = std::make_shared<Result>();
    QPointer<TfrmMDImain> self(this);
    ++m_webJobs;
    ksm::RunInBackground(
        this,
        [result, host, port, archive, self] {
            TKsmUploadClient client;
            result->connected = client.ConnectToServer(host, port);
            if (result->connected)
                result->outcome = client.SendFileToServer(archive, [self] {
                    // The greeting came: the pop-up shows while the file goes out.
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self] {
                            // Runs as a queued call on the window's own thread, since widgets may
                            // not be created on the worker's. The window may have gone by the time
                            // the call is delivered, hence the test. Keeping the pop-up in a
                            // member lets the completion take it down.
                            if (self)
                                self->m_webPopup = std::make_shared<WorkingPopup>(self.data(),
                                                                                  QStringLiteral("UPLOADING....."));
                        },
                        Qt::QueuedConnection);
                });
            // The text is copied out here because the client is local to this callable and is gone
            // when it returns.
            result->error = client.ErrorText();
        },
        [this, result, archive] {
            --m_webJobs;
            // The pop-up's reference is dropped and the file deleted before any message is shown,
            // so neither waits for the user to answer.
            m_webPopup.reset();
            QFile::remove(archive);
            // "Upload done !" only for a file the server confirmed; every
            // other end says what happened.
            if (!result->connected) ShowError(result->error);
            else if (result->outcome == TKsmUploadClient::Outcome::Done) ShowInfo(QStringLiteral("Upload done !"));
            else if (result->outcome == TKsmUploadClient::Outcome::Failed)
                ShowError(QStringLiteral("Upload failed: ") + result->error);
            else ShowError(result->error);
        });
}

// Packs the current database and hands the archive to the mail or the upload. Both finish later,
// so deleting the archive passes to them; here it is deleted only when nothing is sent.
void TfrmMDImain::SendDatabase(bool Mail) {
    if (!IsOnline()) {
        ShowError(kNoInternet);
        return;
    }
    // The path is read before the connection closes, as the same file has to be opened again
    // afterwards.
    const QString file = m_conn ? m_conn->path() : CurrentDatabaseFile();
    const QString archive =
        UploadArchiveName(QFileInfo(file).absolutePath(), QStringLiteral("UPLOAD"), CurrentDateTime());
    // Two texts, so that a failed reopening does not overwrite the reason the archive failed.
    QString error, openError;
    bool made = false;
    // Starts as true so that, with no connection to reopen, the test below does not report a
    // failure.
    bool reopened = true;
    {
        ksm::WaitCursor busy;
        // Closed, the file is masked on disk, and so it goes into the archive.
        if (m_conn) m_conn->close();
        made = MakeUploadArchive(file, archive, &error);
        // Reopened in every case, also when the archive could not be made.
        if (m_conn) reopened = m_conn->open(file, &openError);
    }
    // Tested before the archive's own result: if both failed, only the reopening error is shown,
    // and a good archive is dropped as well.
    if (!reopened) {
        QFile::remove(archive);
        ShowError(openError);
        return;
    }
    if (!made) {
        QFile::remove(archive);
        ShowError(QStringLiteral("The archive %1 could not be made: %2").arg(archive, error));
        return;
    }
    // MailDatabase returns before the mail has gone, so the deletion travels with it as a callable
    // holding its own copy of the path.
    if (Mail) MailDatabase(archive, LoginName(), [archive] { QFile::remove(archive); });
    else UploadArchive(archive);
}

// Sends a file of the user's choice by the same route as the database, but leaves the shared
// connection alone.
void TfrmMDImain::mnuUploadAnyClick() {
    if (!IsOnline()) {
        ShowError(kNoInternet);
        return;
    }
    ksm::FileDialogRequest dlgSend;
    dlgSend.caption = ProductWebAddress();
    dlgSend.fileName = QStringLiteral("*");
    dlgSend.filter = QStringLiteral("Any file (*);;Kestrum DB (*.ksm)");
    const QString chosen = ksm::prompter().fileDialog(dlgSend);
    if (chosen.isEmpty()) return;
    const QString archive =
        UploadArchiveName(QFileInfo(chosen).absolutePath(), QStringLiteral("ANYFILE"), CurrentDateTime());
    QString error;
    bool made = false;
    {
        ksm::WaitCursor busy;
        made = MakeUploadArchive(chosen, archive, &error);
    }
    // Without an archive there is nothing to send: no connection is made.
    if (!made) {
        // A failed attempt may have left part of a file; if there is none, remove merely returns
        // false.
        QFile::remove(archive);
        ShowError(QStringLiteral("The archive %1 could not be made: %2").arg(archive, error));
        return;
    }
    UploadArchive(archive);
}

// Calls `after` once on each path: at once when a setting or the password is lacking, otherwise
// when the sending has ended, well or badly. It may be empty.
void TfrmMDImain::MailDatabase(const QString& ZipFile, const QString& Sender, std::function<void()> after) {
    TKsmWebSettings web;
    web.Load();
    auto finish = [after] {
        // Calling an empty std::function throws, hence the test.
        if (after) after();
    };
    if (web.MailServer.isEmpty() || web.MailAccount.isEmpty()) {
        ShowError(QStringLiteral("No mail server or mail account is set: the mail was not sent"));
        finish();
        return;
    }
    TKsmMailJob job;
    job.Server = web.MailServer;
    job.Account = web.MailAccount;
    job.Recipient = web.MailTo;
    job.Subject = QStringLiteral("Kestrum database");
    job.Body = QStringLiteral("Database from ") + Sender;
    job.Attachment = ZipFile;
    // Asked for only after the server and account are known to be set, as it is looked up by both.
    job.Password = MailPassword(web.MailAccount, web.MailServer);
    if (job.Password.isEmpty()) {
        ShowError(QStringLiteral("No mail password was given: the mail was not sent"));
        finish();
        return;
    }
    auto error = std::make_shared<QString>();
    ++m_webJobs;
    ksm::RunInBackground(
        this, [job, error] { *error = SendMail(job); },
        [this, error, finish] {
            --m_webJobs;
            // An empty text means the mail went out; success is not announced.
            if (!error->isEmpty()) ShowError(*error);
            finish();
        });
}

// Gives the download window its access to this window as a set of callables. They hold `this`, so
// they must not be called once the main window is gone.
TfrmDownload* TfrmMDImain::ShowDownloads() {
    TKsmDownloadHost host;
    host.CloseOtherWindows = [this] {
        CloseChildWindows([](QMdiSubWindow* child) { return WindowTagOf(child) == TfrmDownload::kTag; });
    };
    host.OpenDatabase = [this](const QString& fileName) {
        if (!OpenDatabaseFile(fileName, true)) return false;
        // Only a file that did open enters the history.
        hstDb->AddItem(fileName);
        return true;
    };
    host.ShowRegister = [this](int playerType, ksm::WindowHandle caller) {
        ShowPlayerRegister(m_mdi, caller, playerType, 6);
    };
    host.ShowMatchLog = [this] { ShowMatchLog(m_mdi); };
    // fromLocalFile is needed for a path with a drive letter: read as a plain URL, "C:/data" would
    // have the scheme "c".
    host.ShowFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    // Lists the titles afresh at each call, in the order the windows were created.
    host.MatchesInPlay = [this] {
        QStringList matches;
        for (QMdiSubWindow* child : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
            const int tag = WindowTagOf(child);
            if (tag == KM_TAG_X01 || tag == KM_TAG_SCORER) matches << child->windowTitle();
        }
        return matches;
    };
    return ShowDownloadWindow(m_mdi, std::move(host));
}
