#pragma once
// The program's plain HTTP and FTP traffic: whether the computer is online,
// one HTTP/1.0 GET returning the raw response, and one-file FTP uploads.
// The calls block (with time-outs) and use no widgets: a window runs them
// off its thread (QtConcurrent) and stays responsive. Messages go through
// the prompter on the program's main thread, whatever thread called.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct ifaddrs;

// True when an interface other than loopback is up, running and has an
// IPv4 or IPv6 address; true as well when the interfaces cannot be read.
bool IsOnline();

// GET of Path (a "/" put in front when missing) from Host ("name",
// "name:port", or either behind "http://" / "https://"; https is checked
// against the system's certificates). The request is a well-formed HTTP/1.0
// request with the one Host header; the path is percent-encoded (a blank
// goes as %20) and one with control characters is refused. Returns the whole response as received
// (status line, headers, blank line, body); nothing when offline, when the
// host text is not a host, or on any failure. Only when the request could
// not be sent is "No answer from server" shown. A host that does not take
// the connection within `ConnectTimeoutMs` gives nothing, as does a request
// AbandonTransfers ended. A response of more than `MaxBytes` (status line
// and headers included) is not kept: the transfer ends there and gives
// nothing, as does one whose announced length is larger.
// Every request ends after ksm::downloadLimits().TotalSeconds, and once the
// server sends less than LowSpeedBytes a second for LowSpeedSeconds: a
// server that trickles holds nobody for long. A request whose `Cancel` is
// cancelled ends at once and gives nothing.
constexpr qint64 kHttpMaxBytes = 128LL * 1024 * 1024;
namespace ksm {
class TransferCancel;
}
std::optional<QByteArray> HttpGet(const QString& Host, const QString& Path, int ConnectTimeoutMs = 20000,
                                  qint64 MaxBytes = kHttpMaxBytes, const ksm::TransferCancel* Cancel = nullptr);

// How an FTP upload ended.
struct TFtpUploadResult {
    bool Stored = false;        // the file is on the server
    bool Encrypted = false;     // login and file went over TLS
    // The server offers no TLS and plain FTP was not allowed: nothing was
    // sent to it, the login included.
    bool PlainRefused = false;
    // Why a failed upload failed, in words: what went wrong ("the server's
    // certificate was refused", "the server refused the login", "the server
    // could not be reached" ...) and the transfer library's own report of it
    // in brackets. Empty after a success.
    QString Failure;
    // A failure that only the user can mend (the login, the certificate,
    // the folder, the settings, the local file) or the end of the run:
    // sending again changes nothing. Any other (the server unreachable, its
    // disk full, a transfer cut off) may pass once the server answers again.
    bool Lasting = false;
    TFtpUploadResult() = default;
    // An outcome alone (a stand-in for the upload), its link unknown.
    TFtpUploadResult(bool stored) : Stored(stored) {}
};

// Uploads LocalFile by FTP into HostDir on Host ("name" or "name:port")
// under the file's own name (percent-encoded into the URL, so blanks, "#"
// and "%" arrive as they are; a name that fails IsFtpFileName is refused);
// an empty HostDir is the login folder. TLS is required, with certificate
// checks: only a server that offers no TLS at all is used in the clear, and
// only with AllowPlain (the user's "Allow unencrypted FTP"), in a second
// session. Passive mode always. Unless Silent, the busy cursor shows while
// it works and "File uploaded to " + Host follows a success. A folder that
// cannot be entered fails the upload. The password is never logged or
// shown. AbandonTransfers ends an upload still running.
// With ThroughTemporary the file goes under a temporary name in the same
// folder (FtpTemporaryName) and is then renamed over its own name (RNFR,
// RNTO): a reader of the folder sees the old file whole until the new one
// is whole. A transfer or rename that fails removes the temporary file
// again, as far as the server still lets it (a second session).
TFtpUploadResult UploadFileResult(const QString& UserName, const QString& Password, const QString& Host,
                                  const QString& LocalFile, const QString& HostDir, bool Silent, bool AllowPlain,
                                  bool ThroughTemporary = false);
// The same; true when the file was stored.
bool UploadFile(const QString& UserName, const QString& Password, const QString& Host, const QString& LocalFile,
                const QString& HostDir, bool Silent, bool AllowPlain = false);

namespace ksm {
// How long a transfer may take: at most TotalSeconds for an HTTP request,
// and no transfer (HTTP or FTP) stays below LowSpeedBytes a second for
// LowSpeedSeconds.
struct DownloadLimits {
    long TotalSeconds = 600;
    long LowSpeedBytes = 512;
    long LowSpeedSeconds = 30;
};
DownloadLimits downloadLimits();
// Replaces the limits (tests, to keep a trickling server short).
void setDownloadLimits(const DownloadLimits& limits);
// Replaces the system's online test (tests; an empty function restores it).
void setOnlineProbe(std::function<bool()> probe);
// IsOnline's judgement of the interfaces getifaddrs lists (one entry per
// interface and address).
bool AnyInterfaceOnline(const ifaddrs* interfaces);
// Whether `host` is a plain host name or address with an optional port.
bool IsPlainHost(const QString& host);
// Whether `name` can go to an FTP server as a file name: not empty, no
// folder separator and no control character (a line break would end the
// server command early).
bool IsFtpFileName(const QString& name);
// The name a file `name` is uploaded under before it is renamed over `name`.
QString FtpTemporaryName(const QString& name);
} // namespace ksm
