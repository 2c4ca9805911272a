#pragma once
// The name of a host looked up before a connection is made. For a web
// request: a host that cannot be found (no network, no name server, a name
// that does not exist) ends the request before libcurl and its TLS
// libraries are loaded for it, which is most of what the start's version
// check costs when offline. For the upload service's socket: the addresses
// to try, within the connection's time-out.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include <sys/socket.h>

namespace ksm {

class TransferCancel;

// One address of a host (IPv4 or IPv6), as connect() takes it; its port is
// 0 until WithPort gives it one.
struct HostAddress {
    sockaddr_storage Address{};
    socklen_t Length = 0;
    HostAddress WithPort(quint16 port) const;
    // "1.2.3.4" or "[::1]".
    QByteArray Text() const;
};

// What a lookup found: the addresses in the resolver's order, each once, or
// why there are none.
struct FoundHost {
    std::vector<HostAddress> Addresses;
    // The name was an address itself (found at once, no name server asked).
    bool Numeric = false;
    // Empty when addresses were found: the resolver's words, or that no
    // answer came in time or the request was cancelled.
    QString Failure;
};

// The addresses of `name` (a host name or an address, without port or
// brackets). An address is taken as it stands; a name is looked up on a
// thread of its own, so that the caller can give up on a name server that
// does not answer (getaddrinfo has no time-out of its own): after
// `timeoutMs`, or as soon as `cancel` is cancelled.
FoundHost FindHost(const QByteArray& name, int timeoutMs, const TransferCancel* cancel = nullptr);

// What to tell libcurl of `host` ("name" or "name:port", the port
// `defaultPort` when not given): the entry of CURLOPT_RESOLVE
// ("name:port:address,address"), so that the request goes to the addresses
// found here without a second lookup; an empty entry when there is nothing
// to look up (an address, or a proxy named in the environment, which finds
// the host itself). Nothing when the name cannot be found within
// `timeoutMs`, or the request is cancelled meanwhile.
std::optional<QByteArray> LookUpHost(const QString& host, int defaultPort, int timeoutMs,
                                     const TransferCancel* cancel = nullptr);

} // namespace ksm
