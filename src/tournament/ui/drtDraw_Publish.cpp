// The tournament window's publishing commands (the menu of cmdPub): the
// draw on screen, main or finals sheet, saved as a self-refreshing web page
// and, on request, sent to the server of the "FTP settings" page; and any
// file sent to that server. The page is written on the UI thread (a draw of
// 2048 is a few hundred kilobytes); the upload runs on a worker with the
// busy cursor, and the window tells how it ended.
#include "tournament/ui/drtDraw.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Services.h"
#include "net/KsmBackground.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/publish/DrawWebPage_Rules.h"
#include "tournament/publish/store/DrawWebPage_File.h"
#include "tournament/publish/ui/DrawFtpSettingsPage.h"
#include "tournament/publish/ui/DrawWebSettingsPage.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

const QString kPageFilter = QStringLiteral("HTML file [*.html]|*.html|Any file [*.*]|*.*");
const QString kAnyFileFilter =
    QStringLiteral("Html files (*.html;*.htm)|*.html;*.htm|Zip files (*.zip)|*.zip|Any file (*.*)|*.*");

} // namespace

void TfrmDraw::ConnectPublishCommands() {
    mnuHtmlUp = new QMenu(this);
    mnuHtmlUp->setObjectName(QStringLiteral("mnuHtmlUp"));
    mnuSaveHtml = mnuHtmlUp->addAction(QStringLiteral("Save draw to html file"));
    mnuSaveHtml->setObjectName(QStringLiteral("mnuSaveHtml"));
    mnuSaveHtml->setStatusTip(QStringLiteral("Save draw to disk"));
    mnuHtmlUp->addSeparator()->setObjectName(QStringLiteral("N3"));
    mnuUp = mnuHtmlUp->addAction(QStringLiteral("FTP - Save and upload draw in html format"));
    mnuUp->setObjectName(QStringLiteral("mnuUp"));
    mnuUp->setStatusTip(QStringLiteral("Upload using current FTP settings"));
    mnuUpAny = mnuHtmlUp->addAction(QStringLiteral("Upload any file to FTP server"));
    mnuUpAny->setObjectName(QStringLiteral("mnuUpAny"));
    // The draw's items wait for a tournament; any file can go at any time.
    mnuSaveHtml->setEnabled(false);
    mnuUp->setEnabled(false);
    cmdPub->setMenu(mnuHtmlUp);
    cmdPub->setPopupMode(QToolButton::InstantPopup);
    cmdPub->setEnabled(true);
    connect(mnuSaveHtml, &QAction::triggered, this, [this] { mnuSaveHtmlClick(); });
    connect(mnuUp, &QAction::triggered, this, [this] { mnuUpClick(); });
    connect(mnuUpAny, &QAction::triggered, this, [this] { mnuUpAnyClick(); });
}

void TfrmDraw::mnuSaveHtmlClick() { PublishDraw(false); }

void TfrmDraw::mnuUpClick() { PublishDraw(true); }

void TfrmDraw::PublishDraw(bool upload) {
    if (pg1->currentWidget() != tbDraw) return;
    QWidget* inner = drawPage->pgDraw->currentWidget();
    if (inner == drawPage->tbDrawM)
        SaveDrawWebPage(MainSheet(), htmlPage->NoGroups(), upload);
    else if (inner == drawPage->tbFinals)
        SaveDrawWebPage(FinalsSheet(), htmlPage->NoGroups(), upload);
}

void TfrmDraw::SaveDrawWebPage(TDrawSheet& sheet, bool noGroups, bool upload) {
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Save;
    r.caption = QStringLiteral("Export draw to HTML");
    r.filter = KsmDialogFilter(kPageFilter);
    r.defaultSuffix = QStringLiteral("html");
    // The dialog keeps the window's last file; the first time it proposes
    // one made from the sheet's title.
    if (m_webPageFile.isEmpty()) {
        ExportFolder(r.directory);
        r.fileName = DrawWebPageFileName(sheet.GetTitle());
    } else {
        r.directory = QFileInfo(m_webPageFile).absolutePath();
        r.fileName = QFileInfo(m_webPageFile).fileName();
    }
    const QString file = ksm::prompter().fileDialog(r);
    if (file.isEmpty()) return;
    m_webPageFile = file;

    TDrawWebOptions options = htmlPage->Options(QDateTime::currentDateTime());
    options.NoGroups = noGroups;
    QString error;
    if (!WriteDrawWebPage(file, DrawWebPageHtml(DrawWebDrawOf(sheet), options), &error)) {
        ShowError(QStringLiteral("The draw could not be saved to %1: %2").arg(file, error));
        return;
    }
    if (!upload) return;
    if (!ftpPage->ReadyToLogIn()) {
        ShowError(QStringLiteral("Upload aborted. FTP settings not configured properly !"));
        return;
    }
    UploadToFtp(file);
}

void TfrmDraw::mnuUpAnyClick() {
    if (!ftpPage->ReadyToLogIn()) {
        ShowError(QStringLiteral("ERROR: One or more FTP fields missing !"));
        return;
    }
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Open;
    r.caption = QStringLiteral("Upload file to FTP server");
    r.filter = KsmDialogFilter(kAnyFileFilter);
    const QString file = ksm::prompter().fileDialog(r);
    if (!file.isEmpty()) UploadToFtp(file);
}

void TfrmDraw::UploadToFtp(const QString& file) {
    // The server gets the file under its own name; a control character in it
    // would end the server command early, so such a name never leaves.
    if (!ksm::IsFtpFileName(QFileInfo(file).fileName())) {
        ShowError(QStringLiteral("ERROR: The file name holds control characters and cannot be uploaded !"));
        return;
    }
    const QString host = ftpPage->edtHost->text().trimmed();
    const QString user = ftpPage->edtUser->text();
    const QString password = ftpPage->edtPwd->text();
    const QString dir = ftpPage->edtPath->text();
    const bool allowPlain = ftpPage->AllowPlain();
    auto busy = std::make_shared<ksm::WaitCursor>();
    auto result = std::make_shared<TFtpUploadResult>();
    // One upload at a time: the menu waits until this one has ended.
    ++m_uploads;
    cmdPub->setEnabled(false);
    ksm::RunInBackground(
        this,
        [result, user, password, host, file, dir, allowPlain] {
            *result = UploadFileResult(user, password, host, file, dir, true, allowPlain);
        },
        [this, result, busy, host]() mutable {
            busy.reset();
            --m_uploads;
            cmdPub->setEnabled(true);
            // The transfer reports nothing itself: a failure must not pass
            // for a page that went out, and the user learns whether it went
            // encrypted.
            if (result->Stored && result->Encrypted)
                ShowInfo(QStringLiteral("File uploaded to %1 (encrypted, TLS)").arg(host));
            else if (result->Stored)
                ShowInfo(QStringLiteral("File uploaded to %1 (unencrypted FTP: the password went readable)").arg(host));
            else if (result->PlainRefused)
                ShowError(QStringLiteral("ERROR: The file could not be uploaded to %1 ! The server offers no "
                                         "encryption; \"Allow unencrypted FTP\" in the FTP settings sends the "
                                         "password readable.")
                              .arg(host));
            else if (!result->Failure.isEmpty())
                ShowError(QStringLiteral("ERROR: The file could not be uploaded to %1 ! Reason: %2.")
                              .arg(host, result->Failure));
            else
                ShowError(QStringLiteral("ERROR: The file could not be uploaded to %1 !").arg(host));
        });
}
