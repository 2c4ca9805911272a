/*
 * Connects to an upload server over a non-blocking TCP socket and sends it one file per
 * connection; two helpers name and build the zip to send. ConnectToServer leaves the open socket
 * in m_socket, SendFileToServer runs the whole exchange on it through WriteAll and ReadLine and
 * then closes it, so each file needs a new connect. Both helpers try the system call first and
 * wait in poll only when it would block. They put the reason of a failure in m_failure, which
 * SendFileToServer works into the m_error text shown to the user.
 */
#include "net/KsmUploadClient.h"

#include "data/objects/drtObjects_Services.h"
#include "net/KsmHostLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One budget for the name lookup and all connection attempts together, not for each of them.
constexpr int kConnectTimeoutMs = 6000;
constexpr int kReadTimeoutMs = 5000;
// A server that takes nothing for this long has stalled.
constexpr int kWriteStallMs = 30000;
constexpr qint64 kChunk = 64 * 1024;
// The server's lines are a few characters: one this long is not one of them.
constexpr qsizetype kLongestLine = 4096;
// A peer that has closed makes send() fail with EPIPE instead of raising
// SIGPIPE, which would end the program.
#ifdef MSG_NOSIGNAL
constexpr int kNoSigPipe = MSG_NOSIGNAL;
#else
// Without the flag, the SO_NOSIGPIPE option set in ConnectToAddress does the same job where the
// system has it.
constexpr int kNoSigPipe = 0;
#endif

using SocketClock = std::chrono::steady_clock;

// The steady clock ignores changes of the wall time, so a clock correction neither shortens nor
// stretches a wait.
SocketClock::time_point After(int ms) { return SocketClock::now() + std::chrono::milliseconds(ms); }

// Waits until `socket` is ready for `events` or `deadline` has passed:
// 1 ready (or failed: the next call on it tells), 0 time-out, -1 error
// (errno).
int WaitForSocket(int socket, short events, SocketClock::time_point deadline) {
    for (;;) {
        // Worked out anew on every pass, so signals that interrupt poll cannot push the deadline
        // back. A deadline already passed gives 0: poll then only looks and does not wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketClock::now()).count();
        pollfd p{socket, events, 0};
        const int rc = poll(&p, 1, static_cast<int>(std::max<long long>(0, left)));
        if (rc >= 0) return rc > 0 ? 1 : 0;
        if (errno != EINTR) return -1;
    }
}

// A non-blocking socket connected to `address` by `deadline`; -1, with
// `why`, when it does not come up.
int ConnectToAddress(const ksm::HostAddress& address, SocketClock::time_point deadline, QString& why) {
    const int socket = ::socket(address.Address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        why = qt_error_string(errno);
        return -1;
    }
#ifdef SO_NOSIGPIPE
    const int one = 1;
    setsockopt(socket, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
    int error = ::connect(socket, reinterpret_cast<const sockaddr*>(&address.Address), address.Length) == 0 ? 0 : errno;
    bool late = false;
    // Interrupted, the connection still comes up in the background.
    if (error == EINPROGRESS || error == EINTR) {
        const int ready = WaitForSocket(socket, POLLOUT, deadline);
        // Ready for writing only means that the attempt has ended. SO_ERROR tells how: it
        // overwrites EINPROGRESS with 0 for a connection that is up, or with the error that
        // stopped it.
        socklen_t length = sizeof error;
        if (ready == 0) late = true;
        else if (ready < 0) error = errno;
        else if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    }
    // After a time-out `error` still holds EINPROGRESS, so `late` alone picks the text below.
    if (error == 0 && !late) return socket;
    ::close(socket);
    why = late ? QStringLiteral("no answer within %1 seconds").arg(kConnectTimeoutMs / 1000) : qt_error_string(error);
    return -1;
}

// A server's line as the user may be shown it: no control characters, and
// no more than a short line's worth of it.
QString ShownServerWords(const QByteArray& line) {
    constexpr qsizetype kShown = 40;
    QString text = QString::fromUtf8(line);
    // Control characters go before the length is measured, so they use up none of the 40
    // characters. A text of 45 becomes its first 40 and three dots.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
}

// Highest byte first whatever the machine's own order: 300 gives the bytes 00 00 01 2C.
QByteArray BigEndian32(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

} // namespace

TKsmUploadClient::TKsmUploadClient() = default;
TKsmUploadClient::~TKsmUploadClient() { Close(); }

// Leaves the object as if never connected, so a repeated call does nothing more. Dropping
// m_received matters: bytes left from one connection would otherwise be read as the next server's
// greeting.
void TKsmUploadClient::Close() {
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    m_received.clear();
}

bool TKsmUploadClient::ConnectToServer(const QString& Host, quint16 Port) {
    Close();
    // Taken before the lookup, so a slow lookup shortens the time left for connecting.
    const SocketClock::time_point deadline = After(kConnectTimeoutMs);
    const ksm::FoundHost found = ksm::FindHost(Host.toUtf8(), kConnectTimeoutMs);
    if (found.Addresses.empty()) {
        m_error = QStringLiteral("The host %1 cannot be found: %2").arg(Host, found.Failure);
        return false;
    }
    QString why;
    const size_t count = found.Addresses.size();
    for (size_t i = 0; i < count; ++i) {
        // Each address left gets its share of the time left, the last all of
        // it: one that does not answer leaves time for the others.
        const SocketClock::time_point now = SocketClock::now();
        // The first address is tried even when the lookup used up the time; later ones are not.
        if (i > 0 && now >= deadline) break;
        // With three addresses and 6 seconds left the first gets 2. If it is refused at once, the
        // second gets about 3, half of what remains.
        const SocketClock::time_point until =
            i + 1 == count ? deadline : now + (deadline - now) / static_cast<long>(count - i);
        m_socket = ConnectToAddress(found.Addresses[i].WithPort(Port), until, why);
        if (m_socket >= 0) return true;
    }
    // `why` holds the reason of the last address tried; earlier ones are overwritten.
    m_error = QStringLiteral("Cannot connect to %1 port %2: %3").arg(Host).arg(Port).arg(why);
    return false;
}

bool TKsmUploadClient::ReadLine(QByteArray& line, int timeoutMs) {
    // One deadline for the whole line: a server that sends it byte by byte gains no extra time.
    const SocketClock::time_point deadline = After(timeoutMs);
    qsizetype end;
    // Looks in the buffer first, since an earlier recv may already have brought this line in.
    while ((end = m_received.indexOf('\n')) < 0) {
        if (m_received.size() > kLongestLine) {
            m_failure = QStringLiteral("the server sent a line of more than %1 characters").arg(kLongestLine);
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_received.append(buffer, n);
            continue;
        }
        if (n == 0) {
            m_failure = QStringLiteral("the server closed the connection");
            return false;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_failure = qt_error_string(errno);
            return false;
        }
        const int ready = WaitForSocket(m_socket, POLLIN, deadline);
        if (ready <= 0) {
            m_failure = ready == 0 ? QStringLiteral("no answer within %1 seconds").arg(timeoutMs / 1000)
                                   : qt_error_string(errno);
            return false;
        }
    }
    // Takes one line and keeps the rest for the next call: from "ksmdb", CR, LF, "ok" it returns
    // "ksmdb" and leaves "ok" waiting for its line end.
    line = m_received.left(end + 1);
    m_received.remove(0, end + 1);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return true;
}

bool TKsmUploadClient::WriteAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // The system may take only part of the bytes; `done` marks where the next send goes on.
        const ssize_t n = ::send(m_socket, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), kNoSigPipe);
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_failure = qt_error_string(errno);
            return false;
        }
        // A new deadline for each wait: a slow server that keeps taking bytes may need as long as
        // it likes, and only a standstill ends the upload.
        const int ready = WaitForSocket(m_socket, POLLOUT, After(kWriteStallMs));
        if (ready <= 0) {
            m_failure = ready == 0 ? QStringLiteral("the server took nothing for %1 seconds").arg(kWriteStallMs / 1000)
                                   : qt_error_string(errno);
            return false;
        }
    }
    return true;
}

TKsmUploadClient::Outcome TKsmUploadClient::SendFileToServer(const QString& FileName,
                                                             const std::function<void()>& onGreeted) {
    // Leaves m_error as it is, so the reason from a failed ConnectToServer can still be read.
    if (m_socket < 0) return Outcome::NotConnected;
    m_failure.clear();
    m_error.clear();
    // Stands for every failure before the right greeting, a broken connection or silence included.
    Outcome outcome = Outcome::WrongGreeting;
    QByteArray greeting;
    if (!WriteAll("senddb\r\n") || !ReadLine(greeting, kReadTimeoutMs)) {
        m_error = QStringLiteral("The server did not accept the upload: %1").arg(m_failure);
    } else if (greeting != "ksmdb") {
        m_error = QStringLiteral("The server did not accept the upload: it answered \"%1\" instead of \"ksmdb\"")
                      .arg(ShownServerWords(greeting));
    } else {
        if (onGreeted) onGreeted();
        outcome = Outcome::Failed;
        QFile file(FileName);
        // Only the name without its folder goes out. Its length field counts UTF-8 bytes, not
        // characters, as the server must know where the file's bytes begin.
        const QByteArray name = QFileInfo(FileName).fileName().toUtf8();
        // The size travels as a signed 32-bit number, so a file above 2147483647 bytes is turned
        // down before any of the header is sent.
        if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<qint32>::max()) {
            m_error = QStringLiteral("Cannot read %1").arg(FileName);
        } else {
            const qint64 size = file.size();
            qint64 sent = 0;
            bool ok = WriteAll(BigEndian32(static_cast<qint32>(size)) + BigEndian32(static_cast<qint32>(name.size())) +
                               name);
            // An empty file skips the loop and goes straight on to wait for the closing line.
            while (ok && sent < size) {
                const QByteArray chunk = file.read(kChunk);
                if (chunk.isEmpty()) {  // the file shrank or could not be read
                    m_failure = QStringLiteral("%1 could not be read to its end").arg(FileName);
                    break;
                }
                ok = WriteAll(chunk);
                // Counts whole chunks only: when one breaks off midway, the text below may name
                // fewer bytes than really left.
                if (ok) sent += chunk.size();
            }
            if (ok && sent == size) {
                // Bytes the system took are not bytes the server kept: only
                // its closing line says that it has the whole file.
                QByteArray closing;
                if (ReadLine(closing, kReadTimeoutMs)) {
                    outcome = Outcome::Done;
                } else {
                    outcome = Outcome::Unconfirmed;
                    m_error = QStringLiteral("The upload was not confirmed: all %1 bytes of %2 went out, but the "
                                             "server did not say it received them (%3). It may have kept only "
                                             "part of the file.")
                                  .arg(size)
                                  .arg(QString::fromUtf8(name), m_failure);
                }
            } else {
                // A failure with `sent` equal to `size` means an empty file whose header did not
                // get through, so there is no byte count to tell.
                m_error = sent == size ? m_failure
                                       : QStringLiteral("The upload broke off after %1 of %2 bytes: %3")
                                             .arg(sent)
                                             .arg(size)
                                             .arg(m_failure);
            }
        }
    }
    Close();
    return outcome;
}

// Sent at 14:05:09, the name ends in 140509.zip; two archives with the same prefix within one
// second share a name.
QString UploadArchiveName(const QString& folder, const QString& prefix, const QDateTime& when) {
    return QDir(folder).filePath(prefix + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".zip"));
}

QString LoginName() {
    // Goes by the effective user. The record belongs to the C library and a later call may
    // overwrite it, so the name is copied at once.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool MakeUploadArchive(const QString& file, const QString& archive, QString* error) {
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("File %1 not found").arg(file);
        return false;
    }
    TKsmZip zip;
    zip.SetArchiveName(archive);
    // Success needs both: the zip took the file, and the archive is really on disk.
    if (!zip.SetFileName(file) || !QFileInfo::exists(archive)) {
        *error = zip.ErrorText().isEmpty() ? QStringLiteral("Cannot write %1").arg(archive) : zip.ErrorText();
        return false;
    }
    QTemporaryDir temp;
    if (temp.isValid()) {
        const QString note = temp.filePath(QStringLiteral("n.txt"));
        QFile f(note);
        if (f.open(QIODevice::WriteOnly) && f.write(LoginName().toUtf8()) >= 0) {
            // Closing writes out QFile's buffer; without it the zip could read an empty note.
            f.close();
            // The result is not looked at, because the note is optional. The temporary folder and
            // the note vanish when `temp` goes out of scope.
            zip.SetFileName(note);
        }
    }
    return true;
}
