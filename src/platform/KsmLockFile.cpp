#include "platform/KsmLockFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ksm {

namespace {

enum class LockResult { Taken, Held, NoLocks, Failed };

QString systemError(int e) {
    // O_NOFOLLOW refuses a link with ELOOP, whose own text says nothing useful.
    if (e == ELOOP) return QStringLiteral("it is a symbolic link, not a lock file");
    if (e == EISDIR) return QStringLiteral("it is a folder, not a lock file");
    return QString::fromLocal8Bit(std::strerror(e));
}

// Lock files are never opened through a link: one planted in a shared folder
// would have a start truncate and write whatever file it points to. Nor does
// an open ever wait: a named pipe planted under the lock's name would hold
// a read-only open until someone writes into it (a plain file opens at
// once either way).
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

bool stillAtPath(int fd, const QByteArray& path);

// Why what is open at `fd` is no file a lock can live in, or empty: only a
// plain file can be. Told by its kind, for the user who has to remove it.
QString notAFile(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return systemError(errno);
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("it is a named pipe, not a lock file");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("it is a folder, not a lock file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("it is a device, not a lock file");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("it is a socket, not a lock file");
    return QStringLiteral("it is not a plain file");
}

// What stands at `path` when it cannot even be opened for its kind (a
// socket, a device without its driver: "No such device or address"), or
// empty when it is none of these. Looked at without opening it.
QString notAFileAt(const QByteArray& path) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) return {};
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("it is a socket, not a lock file");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("it is a named pipe, not a lock file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("it is a device, not a lock file");
    return {};
}

// Why an opened lock file must not be used, or empty: only a plain file of
// the user's own with no other name serves (a hard link planted under the
// lock's name would have the lock text written over the file it names;
// another user's file could be held against every start, or be one the
// user cannot write).
QString refusal(int fd) {
    if (QString kind = notAFile(fd); !kind.isEmpty()) return kind;
    struct stat st;
    if (::fstat(fd, &st) != 0) return systemError(errno);
    if (st.st_nlink != 1) return QStringLiteral("it is a hard link of another file, not a lock file");
    if (st.st_uid != ::geteuid()) return QStringLiteral("it belongs to another user");
    return {};
}

bool ofAnotherUser(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid != ::geteuid();
}

QString userName(uid_t uid) {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[1024];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return QStringLiteral("%1 (user id %2)").arg(QString::fromLocal8Bit(found->pw_name)).arg(uid);
    return QStringLiteral("user id %1").arg(uid);
}

// A lock file no process holds is stale whoever made it. Another user's can
// be removed where the folder lets this user (not a folder with the sticky
// bit, as the shared temp folders are): then it is made anew. Where it
// cannot, the reason says whose it is and which file to remove.
QString staleOfAnotherUser(int fd, const QByteArray& path, bool* removed) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return systemError(errno);
    *removed = stillAtPath(fd, path) ? ::unlink(path.constData()) == 0 : true;
    if (*removed) return {};
    return QStringLiteral("it was left by %1, and no running copy holds it: remove %2")
        .arg(userName(st.st_uid), QFile::decodeName(path));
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
    if (isLocked()) return true;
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
        if (fd < 0 && created && (errno == ENOSPC || errno == EDQUOT)) {
            // A disk without a free file entry: no lock file can be made, by
            // this copy or any other, and none is there to be held. The
            // program still starts to read and print, as on a full disk.
            m_withoutFile = true;
            return true;
        }
        if (fd < 0) {
            const int why = errno;
            if (why == EACCES) {
                // Another user's file this user may only read: honoured while
                // a copy holds it, else taken over where the folder allows.
                const int ro = ::open(p.constData(), O_RDONLY | kOpenFlags);
                if (ro >= 0) {
                    if (QString kind = notAFile(ro); !kind.isEmpty()) {
                        ::close(ro);
                        m_error = kind;
                        return false;
                    }
                    const bool held = heldOn(ro);
                    bool removed = false;
                    if (held) {
                        m_owner = parseOwner(readText(ro));
                        m_heldByOther = true;
                    } else if (ofAnotherUser(ro)) {
                        m_error = staleOfAnotherUser(ro, p, &removed);
                    } else {
                        m_error = systemError(why);
                    }
                    ::close(ro);
                    if (removed) continue;
                    return false;
                }
            }
            m_error = notAFileAt(p);
            if (m_error.isEmpty()) m_error = systemError(why);
            return false;
        }
        if (const QString why = refusal(fd); !why.isEmpty()) {
            // Another user's copy running on a shared database is still "in use".
            bool removed = false;
            if (!notAFile(fd).isEmpty()) {
                m_error = why;  // nobody's lock: nothing can hold what is no file
            } else if (heldOn(fd)) {
                m_owner = parseOwner(readText(fd));
                m_heldByOther = true;
            } else if (ofAnotherUser(fd)) {
                m_error = staleOfAnotherUser(fd, p, &removed);
            } else {
                m_error = why;
            }
            ::close(fd);
            if (removed) continue;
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
    m_withoutFile = false;
    if (m_fd < 0) return;
    // Removed while still held, so nobody can take a file that is going away.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

bool LockFile::isHeld(const QString& path, LockOwner* owner) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | kOpenFlags);
    if (fd < 0) return false;
    // What is no file holds nothing; taking it is refused with its kind.
    const bool held = notAFile(fd).isEmpty() && heldOn(fd);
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
