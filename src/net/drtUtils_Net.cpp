#include "net/drtUtils_Net.h"

#include "data/base/drtUtils_Boxes.h"
#include "net/KsmCurl.h"
#include "net/KsmHostLookup.h"
#include "net/KsmTransfers.h"
#include "platform/KsmWaitCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <curl/curl.h>
#include <algorithm>
#include <memory>
#include <mutex>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace {

std::function<bool()>& OnlineProbe() {
    static std::function<bool()> probe;
    return probe;
}

bool OnMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Messages of a worker's call reach the user from the main thread.
void Tell(const QString& text, bool error) {
    auto show = [text, error] { error ? ShowError(text) : ShowInfo(text); };
    if (OnMainThread() || !QCoreApplication::instance()) show();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), show, Qt::QueuedConnection);
}

// A missing transfer library is said once a run, not at every request of
// the background checks.
void TellOnce(const QString& text) {
    static std::once_flag once;
    std::call_once(once, [&text] { Tell(text, true); });
}

struct CurlDeleter {
    void operator()(CURL* h) const { ksm::curl().easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { ksm::curl().slist_free_all(l); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;

// A response kept in memory up to a limit: past it the transfer is ended.
struct CappedResponse {
    QByteArray bytes;
    qint64 limit = 0;
};

size_t CollectCapped(char* data, size_t size, size_t count, void* target) {
    auto* r = static_cast<CappedResponse*>(target);
    const qint64 n = static_cast<qint64>(size * count);
    if (r->bytes.size() + n > r->limit) return 0;  // curl ends the transfer with a write error
    r->bytes.append(data, static_cast<qsizetype>(n));
    return size * count;
}

// The file an upload reads, and whether the server took the upload far
// enough to ask for its bytes (so a file of that name may now lie there).
struct UploadSource {
    QFile* file = nullptr;
    bool started = false;
};

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* source) {
    auto* s = static_cast<UploadSource*>(source);
    s->started = true;
    const qint64 n = s->file->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

std::mutex& LimitsMutex() {
    static std::mutex m;
    return m;
}

ksm::DownloadLimits& Limits() {
    static ksm::DownloadLimits limits;
    return limits;
}

void CommonOptions(CURL* h) {
    const ksm::DownloadLimits limits = ksm::downloadLimits();
    const ksm::CurlApi& api = ksm::curl();
    api.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
    // A transfer that crawls (a server sending a byte now and then) is
    // given up as one that stalls.
    api.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.LowSpeedBytes);
    api.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.LowSpeedSeconds);
    api.easy_setopt(h, CURLOPT_VERBOSE, 0L);
}

// Folder parts of an FTP path, each percent-encoded; an absolute folder
// starts with an encoded "/".
QByteArray FtpDirPart(const QString& dir) {
    QString d = dir.trimmed();
    const bool absolute = d.startsWith(QLatin1Char('/'));
    while (d.endsWith(QLatin1Char('/'))) d.chop(1);
    while (d.startsWith(QLatin1Char('/'))) d.remove(0, 1);
    if (d.isEmpty()) return absolute ? QByteArray("%2F/") : QByteArray();
    QByteArray out = absolute ? QByteArray("%2F") : QByteArray();
    const QStringList parts = d.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += QUrl::toPercentEncoding(parts[i]);
    }
    return out + '/';
}

bool HasControlChars(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

} // namespace

namespace ksm {

void setOnlineProbe(std::function<bool()> probe) { OnlineProbe() = std::move(probe); }

DownloadLimits downloadLimits() {
    const std::lock_guard lock(LimitsMutex());
    return Limits();
}

void setDownloadLimits(const DownloadLimits& limits) {
    const std::lock_guard lock(LimitsMutex());
    Limits() = limits;
}

// Read by hand: a pattern compiled for it was the dearest step of the
// start's version check after the name lookup itself.
bool IsPlainHost(const QString& host) {
    const auto isAsciiDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto isAsciiAlnum = [&](QChar c) {
        return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    QStringView name(host);
    // An address in brackets ([::1]) or names of letters, digits and inner
    // hyphens between dots; either may end in ":port" of 1 to 5 digits.
    qsizetype portColon = -1;
    if (name.startsWith(QLatin1Char('['))) {
        const qsizetype close = name.indexOf(QLatin1Char(']'));
        if (close < 2) return false;
        for (QChar c : name.mid(1, close - 1))
            if (!isAsciiDigit(c) && !QStringLiteral("abcdefABCDEF:.").contains(c)) return false;
        if (close + 1 < name.size()) {
            if (name[close + 1] != QLatin1Char(':')) return false;
            portColon = close + 1;
        }
    } else {
        portColon = name.indexOf(QLatin1Char(':'));
        const QStringView names = portColon < 0 ? name : name.left(portColon);
        if (names.isEmpty()) return false;
        for (QStringView label : names.split(QLatin1Char('.'))) {
            if (label.isEmpty() || !isAsciiAlnum(label.front()) || !isAsciiAlnum(label.back())) return false;
            for (QChar c : label)
                if (!isAsciiAlnum(c) && c != QLatin1Char('-')) return false;
        }
    }
    if (portColon < 0) return true;
    const QStringView port = name.mid(portColon + 1);
    return !port.isEmpty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), isAsciiDigit);
}

bool IsFtpFileName(const QString& name) {
    return !name.isEmpty() && !HasControlChars(name) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

QString FtpTemporaryName(const QString& name) { return name + QStringLiteral(".part"); }

} // namespace ksm

bool ksm::AnyInterfaceOnline(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        const bool address = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        if (address && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK))
            return true;
    }
    return false;
}

bool IsOnline() {
    if (OnlineProbe()) return OnlineProbe()();
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return true;  // cannot tell
    const bool online = ksm::AnyInterfaceOnline(interfaces);
    freeifaddrs(interfaces);
    return online;
}

std::optional<QByteArray> HttpGet(const QString& Host, const QString& Path, int ConnectTimeoutMs, qint64 MaxBytes,
                                  const ksm::TransferCancel* Cancel) {
    if (!IsOnline()) return std::nullopt;
    QString host = Host.trimmed();
    QByteArray scheme = "http";
    if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        scheme = "https";
        host = host.mid(8);
    } else if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        host = host.mid(7);
    }
    if (!ksm::IsPlainHost(host)) return std::nullopt;
    QString path = Path;
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    if (HasControlChars(path)) return std::nullopt;

    // The name first: a host that cannot be found (as when offline) ends the
    // request before the transfer library is loaded for it.
    QElapsedTimer lookupTime;
    lookupTime.start();
    const std::optional<QByteArray> resolved =
        ksm::LookUpHost(host, scheme == "https" ? 443 : 80, ConnectTimeoutMs, Cancel);
    if (!resolved) return std::nullopt;
    const long connectMs = std::max<long>(1, ConnectTimeoutMs - static_cast<long>(lookupTime.elapsed()));

    QString why;
    const ksm::CurlApi* loaded = ksm::loadCurl(&why);
    if (!loaded) {
        TellOnce(why);
        return std::nullopt;
    }
    const ksm::CurlApi& api = *loaded;
    ksm::TransferWatch watch;
    CurlPtr h(api.easy_init());
    if (!h) return std::nullopt;
    const QByteArray url = scheme + "://" + host.toLatin1() + QUrl::toPercentEncoding(path, "/?&=%:@!$'()*+,;~");
    // The addresses found above, so that curl does not look the name up again.
    std::unique_ptr<curl_slist, ListDeleter> addresses(resolved->isEmpty() ? nullptr
                                                                            : api.slist_append(nullptr, resolved->constData()));
    if (addresses) api.easy_setopt(h.get(), CURLOPT_RESOLVE, addresses.get());
    CappedResponse response;
    response.limit = MaxBytes;
    // Only the Host line: libcurl's Accept line is taken out.
    std::unique_ptr<curl_slist, ListDeleter> headers(api.slist_append(nullptr, "Accept:"));
    api.easy_setopt(h.get(), CURLOPT_URL, url.constData());
    api.easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(h.get(), CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    api.easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
    api.easy_setopt(h.get(), CURLOPT_HEADERFUNCTION, &CollectCapped);
    api.easy_setopt(h.get(), CURLOPT_HEADERDATA, &response);
    api.easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &CollectCapped);
    api.easy_setopt(h.get(), CURLOPT_WRITEDATA, &response);
    // A body announced as larger is not fetched at all.
    api.easy_setopt(h.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBytes));
    CommonOptions(h.get());
    api.easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    api.easy_setopt(h.get(), CURLOPT_TIMEOUT, ksm::downloadLimits().TotalSeconds);
    watch.attach(h.get(), Cancel);
    const CURLcode rc = api.easy_perform(h.get());
    if (rc == CURLE_OK) return response.bytes;
    if (rc == CURLE_SEND_ERROR) Tell(QStringLiteral("No answer from server"), true);
    return std::nullopt;
}

namespace {

// What a failed transfer means to the user, then the library's own words.
QString FtpFailureText(CURLcode rc, const char* detail) {
    QString what;
    switch (rc) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: what = QStringLiteral("the server's certificate was refused"); break;
    case CURLE_SSL_CONNECT_ERROR: what = QStringLiteral("the encrypted connection failed"); break;
    case CURLE_LOGIN_DENIED: what = QStringLiteral("the server refused the login"); break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: what = QStringLiteral("the server could not be reached"); break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_UPLOAD_FAILED: what = QStringLiteral("the server refused the folder or the file"); break;
    case CURLE_PARTIAL_FILE: what = QStringLiteral("the server did not keep the whole file"); break;
    case CURLE_QUOTE_ERROR: what = QStringLiteral("the server refused to put the uploaded file in place"); break;
    case CURLE_ABORTED_BY_CALLBACK: what = QStringLiteral("the upload was abandoned"); break;
    default: what = QStringLiteral("the transfer failed"); break;
    }
    const QString said = detail && *detail ? QString::fromUtf8(detail).trimmed() : QString::fromUtf8(ksm::curl().easy_strerror(rc));
    return what + QStringLiteral(" (") + said + QLatin1Char(')');
}

// Whether a failed transfer is one only the user can mend (or the end of
// the run): sending again would fail the same way.
bool LastingFailure(CURLcode rc) {
    switch (rc) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_FAILED_INIT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// One FTP session's login: the folder URL it works in, the account and
// whether TLS is required (CURLUSESSL_ALL) or not used (CURLUSESSL_NONE).
struct FtpSession {
    QByteArray dirUrl;  // "ftp://host/dir/"
    QByteArray user, password;
    long useSsl = CURLUSESSL_ALL;
};

void SessionOptions(CURL* h, const FtpSession& s) {
    const ksm::CurlApi& api = ksm::curl();
    api.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    api.easy_setopt(h, CURLOPT_USERNAME, s.user.constData());
    api.easy_setopt(h, CURLOPT_PASSWORD, s.password.constData());
    api.easy_setopt(h, CURLOPT_USE_SSL, s.useSsl);
    api.easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    api.easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    api.easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    api.easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    api.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    CommonOptions(h);
}

std::unique_ptr<curl_slist, ListDeleter> CommandList(const QList<QByteArray>& commands) {
    curl_slist* list = nullptr;
    for (const QByteArray& c : commands) list = ksm::curl().slist_append(list, c.constData());
    return std::unique_ptr<curl_slist, ListDeleter>(list);
}

// Stores the open file as `name` in the session's folder. With `renameTo`
// the file goes as `name` and is then renamed to `renameTo` in the same
// session. `started` tells whether the server took the upload far enough
// to ask for its bytes.
CURLcode StoreByFtp(const FtpSession& session, const QByteArray& name, const QByteArray& renameTo, QFile& file,
                    QString& failure, bool& started) {
    const ksm::CurlApi& api = ksm::curl();
    ksm::TransferWatch watch;
    CurlPtr h(api.easy_init());
    if (!h) return CURLE_FAILED_INIT;
    char detail[CURL_ERROR_SIZE] = {};
    api.easy_setopt(h.get(), CURLOPT_ERRORBUFFER, detail);
    file.seek(0);
    const QByteArray url = session.dirUrl + QUrl::toPercentEncoding(QString::fromUtf8(name));
    api.easy_setopt(h.get(), CURLOPT_URL, url.constData());
    SessionOptions(h.get(), session);
    // The names go as they are (IsFtpFileName keeps line breaks out).
    const auto rename = CommandList({"RNFR " + name, "RNTO " + renameTo});
    if (!renameTo.isEmpty()) api.easy_setopt(h.get(), CURLOPT_POSTQUOTE, rename.get());
    UploadSource source{&file, false};
    api.easy_setopt(h.get(), CURLOPT_UPLOAD, 1L);
    api.easy_setopt(h.get(), CURLOPT_READFUNCTION, &ReadFromFile);
    api.easy_setopt(h.get(), CURLOPT_READDATA, &source);
    api.easy_setopt(h.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    watch.attach(h.get());
    const CURLcode rc = api.easy_perform(h.get());
    started = source.started || rc == CURLE_QUOTE_ERROR;
    failure = rc == CURLE_OK ? QString() : FtpFailureText(rc, detail);
    return rc;
}

// Removes `name` from the session's folder, as far as the server lets it:
// what is left of an upload that did not end well. Nothing is reported.
void RemoveByFtp(const FtpSession& session, const QByteArray& name) {
    const ksm::CurlApi& api = ksm::curl();
    ksm::TransferWatch watch;
    CurlPtr h(api.easy_init());
    if (!h) return;
    api.easy_setopt(h.get(), CURLOPT_URL, session.dirUrl.constData());
    SessionOptions(h.get(), session);
    const auto remove = CommandList({"DELE " + name});
    api.easy_setopt(h.get(), CURLOPT_QUOTE, remove.get());
    api.easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
    watch.attach(h.get());
    api.easy_perform(h.get());
}

} // namespace

TFtpUploadResult UploadFileResult(const QString& UserName, const QString& Password, const QString& Host,
                                  const QString& LocalFile, const QString& HostDir, bool Silent, bool AllowPlain,
                                  bool ThroughTemporary) {
    TFtpUploadResult result;
    result.Lasting = true;  // until the transfer itself says otherwise
    const QString host = Host.trimmed();
    if (!ksm::IsPlainHost(host) || HasControlChars(HostDir) || HasControlChars(UserName) ||
        HasControlChars(Password)) {
        result.Failure = QStringLiteral("the host, folder, user or password holds characters a server cannot take");
        return result;
    }
    QFile file(LocalFile);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Failure = QStringLiteral("the file cannot be read (") + file.errorString() + QLatin1Char(')');
        return result;
    }
    const QString name = QFileInfo(LocalFile).fileName();
    if (!ksm::IsFtpFileName(name)) {
        result.Failure = QStringLiteral("the file name holds control characters");
        return result;
    }

    std::unique_ptr<ksm::WaitCursor> busy;
    if (!Silent && OnMainThread()) busy = std::make_unique<ksm::WaitCursor>();
    if (!ksm::loadCurl(&result.Failure)) return result;
    FtpSession session;
    session.dirUrl = "ftp://" + host.toLatin1() + '/' + FtpDirPart(HostDir);
    session.user = UserName.toUtf8();
    session.password = Password.toUtf8();
    const QByteArray finalName = name.toUtf8();
    const QByteArray storedName = ThroughTemporary ? ksm::FtpTemporaryName(name).toUtf8() : finalName;
    const QByteArray renameTo = ThroughTemporary ? finalName : QByteArray();
    bool started = false;
    // TLS first, always: the login goes nowhere in the clear unless the
    // server offers no TLS at all and the user allowed plain FTP. A server
    // whose TLS fails otherwise (a bad certificate) is not tried in the clear.
    CURLcode rc = StoreByFtp(session, storedName, renameTo, file, result.Failure, started);
    if (rc == CURLE_OK) {
        result.Stored = result.Encrypted = true;
    } else if (rc == CURLE_USE_SSL_FAILED && AllowPlain) {
        session.useSsl = CURLUSESSL_NONE;
        rc = StoreByFtp(session, storedName, renameTo, file, result.Failure, started);
        result.Stored = rc == CURLE_OK;
    } else if (rc == CURLE_USE_SSL_FAILED) {
        result.PlainRefused = true;
        result.Failure = QStringLiteral("the server offers no encryption and \"Allow unencrypted FTP\" is off");
    }
    result.Lasting = !result.Stored && LastingFailure(rc);
    // A half-sent file, or a whole one the rename left, is no page to keep.
    if (ThroughTemporary && !result.Stored && started && rc != CURLE_ABORTED_BY_CALLBACK)
        RemoveByFtp(session, storedName);
    busy.reset();
    if (result.Stored && !Silent) Tell(QStringLiteral("File uploaded to ") + host, false);
    return result;
}

bool UploadFile(const QString& UserName, const QString& Password, const QString& Host, const QString& LocalFile,
                const QString& HostDir, bool Silent, bool AllowPlain) {
    return UploadFileResult(UserName, Password, Host, LocalFile, HostDir, Silent, AllowPlain).Stored;
}
