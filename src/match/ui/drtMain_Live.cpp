// Live scoring: after every visit the window writes the match's page into
// the program folder and hands it to the upload thread; the status bar's
// live panel switches it, its menu sets the page's texts and file name.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "data/ui/KsmCommandGuard.h"
#include "net/KsmLivePage.h"
#include "platform/KsmPrompter.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

namespace {

TPData PlayerData(const TScoreGrid& g, const QString& name, bool toThrow) {
    TPData p;
    p.Name = name;
    p.TotalDarts = g.TotalDarts;
    p.TotalPoints = g.TotalPoints;
    p.DartsUsed = g.DartsUsed;
    p.SetActive = g.SetActive;
    p.LegsWon = g.LegsWon;
    p.SetsWon = g.SetsWon;
    p.PointsLeft = g.PointsLeft;
    p.Tons = g.Tons;
    p.TonPlus = g.TonPlus;
    p.Maximums = g.Maximums;
    p.ToThrow = toThrow;
    // No visit thrown in the leg yet: no score to show.
    p.LastScore = g.CurrentPos < 1 || g.PointsLeft == g.StartPoints ? 0 : g.LastScore();
    if (!ReadQuietly([&] { p.Lwat = CountLegsWonAgainstThrow(g.MatchId, g.PlayerId, 0); })) p.Lwat = 0;
    return p;
}

bool AskFtpText(const QString& label, QString& value) {
    return ksm::prompter().inputText(QStringLiteral("Kestrum"), label, value, 0, false);
}

} // namespace

void TfrmMain::CreateLiveCommands() {
    m_ftp = std::make_unique<TKsmFTP>();
    m_ftp->Load();
    m_liveUploader = new KsmLiveUploader(this);
    // Uploads stay quiet: no box. The live panel tells how the last one
    // went (its tool tip: encrypted or not, or why it failed), and while
    // the page is not getting through it says so itself instead of
    // blinking as if the page were live.
    connect(m_liveUploader, &KsmLiveUploader::uploaded, this,
            [this](const TFtpUploadResult& result, const QDateTime& when) {
                m_lastUploadStatus = LiveUploadStatusText(result, when);
                m_liveNotSent = !result.Stored;
                ShowLivePanel();
            });
    m_liveTimer = new QTimer(this);
    m_liveTimer->setInterval(700);
    connect(m_liveTimer, &QTimer::timeout, this, [this] {
        m_liveBlink = !m_liveBlink;
        ShowLivePanel();
    });
    // Each command hands the keyboard back to the entry box after its box.
    connect(this, &TfrmMain::statusPanelClicked, this, [this](int panel) {
        if (panel == 3) LivePanelClick();
        else if (panel == 4) QGuiApplication::clipboard()->setText(stPanels[4]->text());
        FocusEntryBox();
    });
    const auto command = [this](const QString& caption, void (TfrmMain::*run)()) {
        QAction* a = mnuMsg->addAction(caption);
        connect(a, &QAction::triggered, this, [this, run] {
            (this->*run)();
            FocusEntryBox();
        });
        return a;
    };
    mnuMess = command(QStringLiteral("Message..."), &TfrmMain::mnuMessClick);
    mnuHeader = command(QStringLiteral("Header..."), &TfrmMain::mnuHeaderClick);
    mnuFTPfn = command(QStringLiteral("Filename..."), &TfrmMain::mnuFTPfnClick);
    mnuMsg->addSeparator();
    mnuReloadFTP = command(QStringLiteral("Reload FTP settings"), &TfrmMain::mnuReloadFTPClick);
    mnuForce = command(QStringLiteral("Force update"), &TfrmMain::mnuForceClick);
    mnuMsg->addSeparator();
    mnuPlainFtp = mnuMsg->addAction(QStringLiteral("Allow unencrypted FTP"));
    mnuPlainFtp->setObjectName(QStringLiteral("mnuPlainFtp"));
    mnuPlainFtp->setCheckable(true);
    mnuPlainFtp->setChecked(m_ftp->FAllowPlain);
    mnuPlainFtp->setStatusTip(QStringLiteral("Without encryption the FTP password is sent readable"));
    connect(mnuPlainFtp, &QAction::triggered, this, [this](bool checked) { mnuPlainFtpClick(checked); });
    ShowLivePanel();
}

void TfrmMain::ShowLivePanel() {
    KsmClickLabel* panel = stPanels[3];
    const bool live = m_match && m_match->LiveScoring;
    const bool notSent = live && m_liveNotSent;
    panel->setText(notSent ? QStringLiteral("*NOT SENT*") : live ? QStringLiteral("*LIVE*") : QStringLiteral("Live score"));
    QPalette pal = stBar->palette();
    if (notSent) {
        // Steady white on red: nothing about it may look like the live blink.
        pal.setColor(QPalette::Window, QColor(180, 0, 0));
        pal.setColor(QPalette::WindowText, Qt::white);
    } else if (live && m_liveBlink) {
        pal.setColor(QPalette::WindowText, QColor(220, 0, 0));
    }
    panel->setAutoFillBackground(notSent);
    panel->setPalette(pal);
    panel->setToolTip(live ? m_lastUploadStatus : QString());
}

void TfrmMain::LivePanelClick() {
    if (m_match->LiveScoring) {
        m_match->LiveScoring = false;
        // A page waiting for the server to answer again is not sent after all.
        m_liveUploader->stopRetrying();
        m_liveTimer->stop();
        m_liveBlink = false;
        ShowLivePanel();
        ShowInfo(QStringLiteral("Live scoring deactivated."));
        return;
    }
    m_ftp->AskPasswordOnce();
    if (!m_ftp->IsComplete()) {
        ShowError(QStringLiteral("Livescore can no be used.\r\nFTP settings not configured in the \"Tournament\" screen!"));
        return;
    }
    m_match->LiveScoring = true;
    m_lastUploadStatus.clear();
    m_liveNotSent = false;
    m_liveTimer->start();
    ShowLivePanel();
}

void TfrmMain::PostLiveScore() {
    TFTPMsgRecord r;
    const bool leftToThrow = labPlayerL->Marker();
    r.Player1 = PlayerData(*strScore1, labPlayerL->Caption(), leftToThrow);
    r.Player2 = PlayerData(*strScore2, labPlayerR->Caption(), !leftToThrow);
    r.Ftp = *m_ftp;
    r.AverageFactor = strScore1->Show3dartAverage() ? 3 : 1;
    r.Upload = true;
    r.Time = QDateTime::currentDateTime();
    r.Message = m_ftp->FText;
    r.Header = m_ftp->FHeader;
    r.DartsText = stPanels[4]->text();
    if (!WriteLivePage(r, m_liveUploader)) {
        // Nothing to upload: the page file itself could not be written.
        m_lastUploadStatus = QStringLiteral("The live page could not be written to %1 (%2).")
                                 .arg(QDir::toNativeSeparators(ProgramDir() + m_ftp->PageFileName()),
                                      r.Time.toString(QStringLiteral("hh:mm:ss")));
        m_liveNotSent = true;
        ShowLivePanel();
    }
}

void TfrmMain::mnuMessClick() {
    QString value = m_ftp->FText;
    if (!AskFtpText(QStringLiteral("Text:"), value)) return;
    m_ftp->SetText(value);
    m_ftp->Save();
}

void TfrmMain::mnuHeaderClick() {
    QString value = m_ftp->FHeader;
    if (!AskFtpText(QStringLiteral("Header:"), value)) return;
    m_ftp->SetHeader(value);
    m_ftp->Save();
}

void TfrmMain::mnuFTPfnClick() {
    QString value = m_ftp->FFilename;
    if (!AskFtpText(QStringLiteral("Filename:"), value) || value.isEmpty()) return;
    // The page lands in the program folder and on the server under this name.
    if (!TKsmFTP::IsPlainFileName(value)) {
        ShowError(QStringLiteral("\"%1\" is not a file name: give a name without folders.").arg(value));
        return;
    }
    m_ftp->SetFilename(value);
    m_ftp->Save();
}

void TfrmMain::mnuPlainFtpClick(bool checked) {
    if (checked &&
        AskYesNo(QStringLiteral("Allow"), QStringLiteral("Cancel"),
                 QStringLiteral("Without encryption the FTP password and the live page are sent readable to anyone "
                                "on the way to the server.\r\nAllow unencrypted FTP for servers that offer no "
                                "encryption ?"),
                 true) != mrYes) {
        mnuPlainFtp->setChecked(false);
        return;
    }
    m_ftp->SetAllowPlain(checked);
    m_ftp->Save();
}

void TfrmMain::mnuReloadFTPClick() {
    m_ftp->Load();
    mnuPlainFtp->setChecked(m_ftp->FAllowPlain);
    // A running live page keeps its uploads going.
    if (m_match->LiveScoring) m_ftp->LoadPassword();
}

void TfrmMain::mnuForceClick() {
    if (!m_match->LiveScoring) {
        ShowInfo(QStringLiteral("Live score not enabled or configured !"));
        return;
    }
    PostLiveScore();
}
