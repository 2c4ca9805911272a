#include "net/KsmHostLookup.h"

#include "net/KsmTransfers.h"

#include <QHostAddress>
#include <QList>
#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace {

// A lookup runs on a thread of its own, so that a request can give up on a
// name server that does not answer (getaddrinfo has no time-out of its own);
// the thread ends when the lookup does, whoever still waits for it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    QList<QByteArray> addresses;
};

QList<QByteArray> Addresses(const QByteArray& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    QList<QByteArray> out;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0) return out;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = a->ai_family == AF_INET6
                              ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
                              : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || !inet_ntop(a->ai_family, raw, text, sizeof text))
            continue;
        const QByteArray address = a->ai_family == AF_INET6 ? '[' + QByteArray(text) + ']' : QByteArray(text);
        if (!out.contains(address)) out << address;
    }
    freeaddrinfo(found);
    return out;
}

// A proxy of the environment is asked for the host by name: the name need
// not be known here.
bool ProxyInEnvironment() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

} // namespace

namespace ksm {

std::optional<QByteArray> LookUpHost(const QString& host, int defaultPort, int timeoutMs,
                                     const TransferCancel* cancel) {
    if (host.startsWith(QLatin1Char('[')) || ProxyInEnvironment()) return QByteArray();
    QString name = host;
    int port = defaultPort;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        name = host.left(colon);
        port = host.mid(colon + 1).toInt();
    }
    if (name.isEmpty() || !QHostAddress(name).isNull()) return QByteArray();

    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, ascii = name.toLatin1()] {
        QList<QByteArray> found = Addresses(ascii);
        const std::lock_guard lock(lookup->mutex);
        lookup->addresses = std::move(found);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        if ((cancel && cancel->cancelled()) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Short waits, so that a cancel is seen soon.
        lookup->done.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (lookup->addresses.isEmpty() || (cancel && cancel->cancelled())) return std::nullopt;
    QByteArray entry = name.toLatin1() + ':' + QByteArray::number(port) + ':';
    for (qsizetype i = 0; i < lookup->addresses.size(); ++i) entry += (i ? "," : "") + lookup->addresses[i];
    return entry;
}

} // namespace ksm
