#include "net/KsmTransfers.h"

#include "net/KsmCurl.h"

#include <QHash>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each AbandonTransfers call starts a new round; a transfer of an older
// round is over.
std::atomic<quint64> g_round{0};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    // Open sockets of the running transfers, each with its transfer's cancel.
    QHash<curl_socket_t, const ksm::TransferCancel*> sockets;
};

Registry& registry() {
    static Registry r;
    return r;
}

curl_socket_t OpenSocket(void* watch, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t s = ::socket(address->family, address->socktype, address->protocol);
    if (s == CURL_SOCKET_BAD) return s;
    const ksm::TransferCancel* cancel = static_cast<ksm::TransferWatch*>(watch)->cancel();
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.sockets.insert(s, cancel);
    // Cancelled while it connected: shut at once, as cancel() shuts the others.
    if (cancel && cancel->cancelled()) ::shutdown(s, SHUT_RDWR);
    return s;
}

// Under the lock, so a socket is never shut after its number was reused.
int CloseSocket(void*, curl_socket_t s) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.sockets.remove(s);
    return ::close(s);
}

int Progress(void* watch, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<ksm::TransferWatch*>(watch)->abandoned() ? 1 : 0;
}

} // namespace

namespace ksm {

TransferWatch::TransferWatch() : m_round(g_round.load()) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    ++r.running;
}

void TransferCancel::cancel() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    m_cancelled.store(true);
    for (auto it = r.sockets.cbegin(); it != r.sockets.cend(); ++it)
        if (it.value() == this) ::shutdown(it.key(), SHUT_RDWR);
}

void TransferWatch::attach(CURL* handle, const TransferCancel* cancel) {
    m_cancel = cancel;
    const CurlApi& api = curl();
    api.easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    api.easy_setopt(handle, CURLOPT_OPENSOCKETDATA, this);
    api.easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
    api.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    api.easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    api.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

TransferWatch::~TransferWatch() {
    Registry& r = registry();
    {
        const std::lock_guard lock(r.mutex);
        --r.running;
    }
    r.ended.notify_all();
}

bool TransferWatch::abandoned() const {
    return g_round.load() != m_round || (m_cancel && m_cancel->cancelled());
}

bool AbandonTransfers(int graceMs) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    ++g_round;
    // A shut socket wakes the transfer waiting on it at once.
    for (auto it = r.sockets.cbegin(); it != r.sockets.cend(); ++it) ::shutdown(it.key(), SHUT_RDWR);
    return r.ended.wait_for(lock, std::chrono::milliseconds(graceMs), [&r] { return r.running == 0; });
}

int RunningTransfers() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.running;
}

} // namespace ksm
