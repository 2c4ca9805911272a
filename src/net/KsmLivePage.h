#pragma once
// The live-scoring page: one update's record, the page text, the page file
// in the program folder (replaced whole at each update) and its upload on
// one worker thread, where the latest waiting page replaces any older one.

#include "net/drtObjects_FTP.h"
#include "net/drtUtils_Net.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

// One player's block of the page.
struct TPData {
    QString Name;
    int TotalDarts = 0;
    int TotalPoints = 0;
    int DartsUsed = 0;
    bool SetActive = false;
    int LegsWon = 0;
    int SetsWon = 0;
    int PointsLeft = 0;
    int Tons = 0;
    int TonPlus = 0;
    int Maximums = 0;
    bool ToThrow = false;
    int LastScore = 0;
    int Lwat = 0;
};

// One update of the page.
struct TFTPMsgRecord {
    TPData Player1, Player2;
    TKsmFTP Ftp;
    int AverageFactor = 1;  // 3 for three-dart averages
    bool Upload = true;
    QDateTime Time;
    QString Message;
    QString Header;
    QString DartsText;
};

// The page's lines (CR LF between them when written). Every text from the
// match or the settings is HTML-escaped.
QStringList LivePageLines(const TFTPMsgRecord& r);
// "100.20": TotalPoints / TotalDarts x factor with two decimals.
QString LiveAverageText(const TPData& p, int factor);

// What an upload needs; the worker gets a copy.
struct TLiveUpload {
    QString User, Password, Host, Dir, File;
    bool AllowPlain = false;  // "Allow unencrypted FTP"
};

// The live panel's status text of an ended upload: when it was and whether
// it went encrypted, or why it failed.
QString LiveUploadStatusText(const TFtpUploadResult& r, const QDateTime& when);

// Uploads pages one at a time on a worker thread. A page handed over while
// one is uploading waits; a newer one replaces it. A page the server did
// not take for a passing reason (unreachable, its disk full) is sent again
// after a pause, longer each time, until it gets through or a newer page
// takes its place: after an outage the newest page reaches the server
// without waiting for the next visit. An upload still running when the
// program ends is abandoned (AbandonTransfers): the next page is sent whole
// anyway.
class KsmLiveUploader : public QObject {
    Q_OBJECT
public:
    explicit KsmLiveUploader(QObject* parent = nullptr);
    ~KsmLiveUploader() override;
    // The upload itself; UploadFileResult (silent, through a temporary
    // name) unless replaced (tests).
    std::function<TFtpUploadResult(const TLiveUpload&)> Upload;
    // The pauses before the sends again, the last one repeated.
    QList<int> RetryDelaysMs{5000, 10000, 20000, 30000};
    void submit(const TLiveUpload& job);
    // Drops a page waiting to be sent again (live scoring switched off).
    void stopRetrying();
    bool idle() const { return !m_running && !m_waiting; }
    // A page is waiting to be sent again.
    bool retrying() const { return m_retry.has_value(); }

signals:
    void uploaded(const TFtpUploadResult& result, const QDateTime& when);

private:
    void start(const TLiveUpload& job);
    void finished();
    QFutureWatcher<TFtpUploadResult> m_watcher;
    bool m_running = false;
    TLiveUpload m_current;
    std::optional<TLiveUpload> m_waiting;
    std::optional<TLiveUpload> m_retry;
    int m_failures = 0;
    QTimer* m_retryTimer = nullptr;
};

// Writes the page of `r` into the program folder under the settings' page
// file name (written whole or not at all) and, when `r.Upload` and the FTP
// settings are complete, hands it to `uploader`. False when it could not be
// written.
bool WriteLivePage(const TFTPMsgRecord& r, KsmLiveUploader* uploader);
