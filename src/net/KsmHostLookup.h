#pragma once
// The name of a web host looked up before a request is made: a host that
// cannot be found (no network, no name server, a name that does not exist)
// ends the request before libcurl and its TLS libraries are loaded for it,
// which is most of what the start's version check costs when offline.

#include <QByteArray>
#include <QString>
#include <optional>

namespace ksm {

class TransferCancel;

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
