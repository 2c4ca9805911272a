#pragma once
// The program's libcurl transfers (HTTP, FTP, mail) tied to its life: at
// the end of the run the ones still waiting on a slow or stuck server are
// abandoned instead of holding the exit for their time-outs. What they were
// sending (a live page, a draw page) is simply sent again next time.

#include <QtGlobal>
#include <curl/curl.h>

namespace ksm {

// Watches one transfer for as long as it lives: made before the handle
// (so it outlives the handle's cleanup, where FTP may still say goodbye)
// and attached to it before curl_easy_perform.
class TransferWatch {
public:
    TransferWatch();
    ~TransferWatch();
    void attach(CURL* handle);
    TransferWatch(const TransferWatch&) = delete;
    TransferWatch& operator=(const TransferWatch&) = delete;

    // True once AbandonTransfers has ended this transfer.
    bool abandoned() const;

private:
    quint64 m_round;
};

// Ends every transfer running now: its sockets are shut, and one still
// connecting or resolving stops at its next progress check. Waits up to
// `graceMs` for them to return; true when none is left running. Transfers
// started afterwards run as usual.
bool AbandonTransfers(int graceMs = 3000);

// The transfers running now.
int RunningTransfers();

} // namespace ksm
