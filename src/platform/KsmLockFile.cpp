#include "platform/KsmLockFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ksm {

namespace {

enum class LockResult { Taken, Held, NoLocks, Failed };

QString systemError(int e) {
    // O_NOFOLLOW refuses a link with ELOOP, whose own text says nothing useful.
    if (e == ELOOP) return QStringLiteral("it is a symbolic link, not a lock file");
    return QString::fromLocal8Bit(std::strerror(e));
}

// Lock files are never opened through a link: one planted in a shared folder
// would have a start truncate and write whatever file it points to.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW;

// Why an opened lock file must not be used, or empty: only a plain file of
// the user's own serves (another user's file in the folder could be held
// against every start, or be one the user cannot write).
QString refusal(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return systemError(errno);
    if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a plain file");
    if (st.st_uid != ::geteuid()) return QStringLiteral("it belongs to another user");
    return {};
}

QString localHost() { return QSysInfo::machineHostName(); }

QByteArray ownerText() {
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("kestrum");
    return QByteArray::number(static_cast<qint64>(::getpid())) + '\n' + program.toUtf8() + '\n' +
           localHost().toUtf8() + '\n';
}

// Process, program and computer, one a line (the older lock files of the
// program have a fourth line, which is not needed).
LockOwner parseOwner(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    LockOwner o;
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return o;
    o.pid = pid;
    o.program = QString::fromUtf8(lines.value(1).trimmed());
    o.host = QString::fromUtf8(lines.value(2).trimmed());
    return o;
}

QByteArray readText(int fd) {
    QByteArray text;
    char buf[512];
    for (off_t at = 0; text.size() < 4096;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0) break;
        text.append(buf, n);
        at += n;
    }
    return text;
}

bool processAlive(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

LockResult lockWhole(int fd) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return LockResult::Taken;
    switch (errno) {
    case EAGAIN:
    case EACCES: return LockResult::Held;
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL: return LockResult::NoLocks;
    default: return LockResult::Failed;
    }
}

// The holder that released a lock removes its file: a lock taken on a file
// that is no longer (or no longer the same) at the path holds nothing.
bool stillAtPath(int fd, const QByteArray& path) {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Without locks from the file system, what the file says decides.
bool textSaysHeld(int fd) {
    const LockOwner o = parseOwner(readText(fd));
    if (!o.known()) {
        struct stat st;
        if (::fstat(fd, &st) != 0) return true;
        return std::time(nullptr) - st.st_mtime < kUnreadableLockSeconds;
    }
    if (!o.host.isEmpty() && o.host != localHost()) return true;
    return processAlive(o.pid);
}

// Whether a holder has the lock on the file open at `fd`; takes nothing.
bool heldOn(int fd) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &fl) == 0) return fl.l_type != F_UNLCK;
    return textSaysHeld(fd);
}

} // namespace

QString LockOwner::describe() const {
    if (!known()) return QStringLiteral("another process");
    QString s = QStringLiteral("process %1").arg(pid);
    if (!program.isEmpty()) s += QStringLiteral(" (%1)").arg(program);
    if (!host.isEmpty()) s += QStringLiteral(" on computer %1").arg(host);
    return s;
}

LockFile::LockFile(const QString& path) : m_path(path) {}

LockFile::~LockFile() { unlock(); }

bool LockFile::tryLock() {
    if (m_fd >= 0) return true;
    m_heldByOther = false;
    m_textWritten = false;
    m_owner = LockOwner();
    m_error.clear();
    const QByteArray p = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool created = true;
        int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0644);
        if (fd < 0 && errno == EEXIST) {
            created = false;
            fd = ::open(p.constData(), O_RDWR | kOpenFlags);
            if (fd < 0 && errno == ENOENT) continue;  // released just now
        }
        if (fd < 0) {
            const int why = errno;
            if (why == EACCES && isHeld(m_path, &m_owner)) {
                m_heldByOther = true;  // another user's copy, whose file this user may only read
                return false;
            }
            m_error = systemError(why);
            return false;
        }
        if (const QString why = refusal(fd); !why.isEmpty()) {
            // Another user's copy running on a shared database is still "in use".
            if (heldOn(fd)) {
                m_owner = parseOwner(readText(fd));
                m_heldByOther = true;
            } else {
                m_error = why;
            }
            ::close(fd);
            return false;
        }
        const LockResult r = lockWhole(fd);
        const bool held = r == LockResult::Held || (r == LockResult::NoLocks && !created && textSaysHeld(fd));
        if (held) {
            m_owner = parseOwner(readText(fd));
            m_heldByOther = true;
            ::close(fd);
            return false;
        }
        if (r == LockResult::Failed) {
            m_error = systemError(errno);
            ::close(fd);
            return false;
        }
        if (!stillAtPath(fd, p)) {
            ::close(fd);
            continue;
        }
        // The text only names the holder for whoever is refused; the lock is
        // what holds. On a full disk it cannot be written, and the program
        // must still start there: the lock is kept without it.
        const QByteArray text = ownerText();
        m_textWritten = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.constData(), text.size(), 0) == text.size();
        m_fd = fd;
        return true;
    }
    m_error = QStringLiteral("the lock file keeps changing");
    return false;
}

void LockFile::unlock() {
    if (m_fd < 0) return;
    // Removed while still held, so nobody can take a file that is going away.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

bool LockFile::isHeld(const QString& path, LockOwner* owner) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | kOpenFlags);
    if (fd < 0) return false;
    const bool held = heldOn(fd);
    if (held && owner) *owner = parseOwner(readText(fd));
    ::close(fd);
    return held;
}

bool LockFile::removeIfStale(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_RDWR | kOpenFlags);
    if (fd < 0) return errno == ENOENT;
    if (!refusal(fd).isEmpty()) {  // not ours to remove
        ::close(fd);
        return false;
    }
    const LockResult r = lockWhole(fd);
    const bool stale = r == LockResult::Taken || (r == LockResult::NoLocks && !textSaysHeld(fd));
    bool removed = false;
    if (stale) removed = !stillAtPath(fd, p) || ::unlink(p.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace ksm
