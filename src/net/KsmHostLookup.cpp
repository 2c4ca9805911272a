/*
 * Finds the addresses of a host within a time limit and puts them into the form libcurl takes.
 * FindHost first has ResolveName read the name as a numeric address on the calling thread; failing
 * that, a detached thread asks the resolver while the caller waits in short steps. The two threads
 * share one Lookup, whose mutex guards the result. LookUpHost builds on this and keeps three
 * outcomes apart: an entry, an empty entry (go on without one) and no value (give up).
 */
#include "net/KsmHostLookup.h"

#include "net/KsmTransfers.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <thread>

namespace {

// The addresses getaddrinfo gives for `name`; with AI_NUMERICHOST in
// `flags` an address only, no name server asked.
ksm::FoundHost ResolveName(const QByteArray& name, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // With one socket type asked for, getaddrinfo does not repeat an address for each type it
    // knows.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    ksm::FoundHost out;
    const int rc = getaddrinfo(name.constData(), nullptr, &hints, &list);
    if (rc != 0) {
        // EAI_SYSTEM says that the reason is in errno, which has to be read before another call
        // changes it.
        out.Failure = rc == EAI_SYSTEM ? qt_error_string(errno) : QString::fromLocal8Bit(gai_strerror(rc));
        return out;
    }
    std::vector<QByteArray> texts;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        // The length test keeps the memcpy below within the sockaddr_storage it fills.
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        ksm::HostAddress address;
        std::memcpy(&address.Address, a->ai_addr, a->ai_addrlen);
        address.Length = a->ai_addrlen;
        QByteArray text = address.Text();
        if (text.isEmpty() || std::find(texts.begin(), texts.end(), text) != texts.end()) continue;
        texts.push_back(std::move(text));
        out.Addresses.push_back(address);
    }
    freeaddrinfo(list);
    if (out.Addresses.empty()) out.Failure = QStringLiteral("no IPv4 or IPv6 address");
    return out;
}

// A lookup by name runs on a thread of its own; the thread ends when the
// lookup does, whoever still waits for it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    // Set under the mutex together with `found`. The waiting loop tests it, so an answer that
    // comes before the wait starts, or a spurious wake-up, does no harm.
    bool finished = false;
    ksm::FoundHost found;
};

// A proxy of the environment is asked for the host by name: the name need
// not be known here.
bool ProxyInEnvironment() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no proxy. The upper-case HTTP_PROXY is not in
        // the list; libcurl does not read it either.
        if (value && *value) return true;
    }
    return false;
}

} // namespace

namespace ksm {

HostAddress HostAddress::WithPort(quint16 port) const {
    HostAddress out = *this;
    if (out.Address.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&out.Address)->sin6_port = htons(port);
    else if (out.Address.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&out.Address)->sin_port = htons(port);
    return out;
}

QByteArray HostAddress::Text() const {
    char text[INET6_ADDRSTRLEN] = {};
    if (Address.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&Address);
        // The brackets keep the colons of an IPv6 address apart from those that separate the
        // fields of the entry LookUpHost builds.
        return inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text) ? '[' + QByteArray(text) + ']' : QByteArray();
    }
    if (Address.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&Address);
        return inet_ntop(AF_INET, &a->sin_addr, text, sizeof text) ? QByteArray(text) : QByteArray();
    }
    return {};
}

FoundHost FindHost(const QByteArray& name, int timeoutMs, const TransferCancel* cancel) {
    FoundHost numeric = ResolveName(name, AI_NUMERICHOST);
    if (!numeric.Addresses.empty()) {
        numeric.Numeric = true;
        return numeric;
    }

    auto lookup = std::make_shared<Lookup>();
    // The thread holds its own copies of the shared pointer and the name, so it can still store
    // its result after FindHost has given up and returned. The lookup runs before the mutex is
    // taken, so that it does not block the caller.
    std::thread([lookup, name] {
        FoundHost found = ResolveName(name, 0);
        const std::lock_guard lock(lookup->mutex);
        lookup->found = std::move(found);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(lookup->mutex);
    FoundHost none;
    while (!lookup->finished) {
        if (cancel && cancel->cancelled()) {
            none.Failure = QStringLiteral("the request was cancelled");
            return none;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Rounded up to whole seconds: 1500 ms gives 2499 / 1000 = 2.
            none.Failure = QStringLiteral("no answer from the name server within %1 seconds").arg((timeoutMs + 999) / 1000);
            return none;
        }
        // Short waits, so that a cancel is seen soon.
        lookup->done.wait_for(lock, std::chrono::milliseconds(50));
    }
    // A cancel that came together with the answer still wins.
    if (cancel && cancel->cancelled()) {
        none.Failure = QStringLiteral("the request was cancelled");
        return none;
    }
    return lookup->found;
}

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
    if (name.isEmpty()) return QByteArray();
    const FoundHost found = FindHost(name.toLatin1(), timeoutMs, cancel);
    if (found.Numeric) return QByteArray();
    if (found.Addresses.empty()) return std::nullopt;
    QByteArray entry = name.toLatin1() + ':' + QByteArray::number(port) + ':';
    for (size_t i = 0; i < found.Addresses.size(); ++i) entry += (i ? "," : "") + found.Addresses[i].Text();
    return entry;
}

} // namespace ksm
