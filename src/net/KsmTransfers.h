#pragma once
// The program's libcurl transfers (HTTP, FTP, mail) tied to its life: at
// the end of the run the ones still waiting on a slow or stuck server are
// abandoned instead of holding the exit for their time-outs. What they were
// sending (a live page, a draw page) is simply sent again next time.

#include <QtGlobal>
#include <atomic>
#include <curl/curl.h>

namespace ksm {

// Lets a window end one transfer it started (its Cancel, or its closing):
// shared between the window and the worker that runs the transfer.
class TransferCancel {
public:
    // Ends the transfer at once: its sockets are shut, and one still
    // connecting stops at its next progress check.
    void cancel();
    bool cancelled() const { return m_cancelled.load(); }

private:
    std::atomic<bool> m_cancelled{false};
};

// Watches one transfer for as long as it lives: made before the handle
// (so it outlives the handle's cleanup, where FTP may still say goodbye)
// and attached to it before curl_easy_perform.
class TransferWatch {
public:
    TransferWatch();
    ~TransferWatch();
    // `cancel` (may be null) ends this transfer when cancelled; it must
    // outlive the transfer.
    void attach(CURL* handle, const TransferCancel* cancel = nullptr);
    TransferWatch(const TransferWatch&) = delete;
    TransferWatch& operator=(const TransferWatch&) = delete;

    // True once AbandonTransfers or its TransferCancel has ended this transfer.
    bool abandoned() const;
    const TransferCancel* cancel() const { return m_cancel; }

private:
    quint64 m_round;
    const TransferCancel* m_cancel = nullptr;
};

// Ends every transfer running now: its sockets are shut, and one still
// connecting or resolving stops at its next progress check. Waits up to
// `graceMs` for them to return; true when none is left running. Transfers
// started afterwards run as usual.
bool AbandonTransfers(int graceMs = 3000);

// The transfers running now.
int RunningTransfers();

} // namespace ksm
