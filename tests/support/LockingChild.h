#pragma once
// Child processes that hold or leave lock files, for the tests of what a
// killed or running copy of the program leaves behind.

#include <QFile>
#include <QString>
#include <QSysInfo>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ksmtest {

// A child process that takes the lock the way the program does (raw system
// calls only: nothing else is safe after fork) and writes its owner text.
// With `stay` it keeps the lock until `release` is called; else it ends at
// once without removing the file, as a killed copy would.
struct LockingChild {
    pid_t pid = -1;
    int toChild = -1;
    bool staying = false;  // the child waits for word from us before it exits

    bool start(const QString& path, bool stay) {
        const QByteArray p = QFile::encodeName(path);
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return false;
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(p.constData(), O_RDWR | O_CREAT, 0644);
            struct flock fl;
            std::memset(&fl, 0, sizeof fl);
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            char text[256];
            const int n = std::snprintf(text, sizeof text, "%d\nkestrum\n%s\n", static_cast<int>(::getpid()),
                                        host.constData());
            const bool ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 && ::ftruncate(fd, 0) == 0 &&
                            ::write(fd, text, static_cast<size_t>(n)) == n;
            const char r = ok ? 'y' : 'n';
            (void)!::write(ready[1], &r, 1);
            if (stay) {
                char c;
                (void)!::read(hold[0], &c, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        toChild = hold[1];
        staying = stay;
        char r = 'n';
        const bool started = pid > 0 && ::read(ready[0], &r, 1) == 1 && r == 'y';
        ::close(ready[0]);
        if (!stay) release();
        return started;
    }
    void release() {
        if (toChild >= 0) {
            // Only a child that stays reads the pipe: writing to one that may
            // have exited already would raise SIGPIPE here.
            if (staying) (void)!::write(toChild, "x", 1);
            ::close(toChild);
            toChild = -1;
        }
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~LockingChild() { release(); }
};

// A process id that no process has now.
inline qint64 deadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace
