#pragma once
// Disks that take no more data, for the tests of what the program does when
// nothing more can be written.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace ksmtest {

// While it lives, no file of this process can grow past `bytes` (a write
// beyond fails with EFBIG, its signal ignored): a write failure injected into
// every file at once, as a full disk gives it. Reads and writes inside the
// first `bytes` of a file still work.
class FileGrowthLimit {
public:
    explicit FileGrowthLimit(rlim_t bytes) {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit lim = m_old;
        lim.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileGrowthLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileGrowthLimit(const FileGrowthLimit&) = delete;
    FileGrowthLimit& operator=(const FileGrowthLimit&) = delete;
    bool active() const { return m_set; }

private:
    struct rlimit m_old {};
    void (*m_oldSignal)(int) = SIG_DFL;
    bool m_set = false;
};

// A small disk of its own at `folder` (a memory file system of `kilobytes`),
// where the system lets the test make one (root, as in CI); the test skips
// its part otherwise. Taken away again at the end.
class SmallDisk {
public:
    // With `fileEntries`, the disk has room for that many files and folders
    // (its own folder counts).
    SmallDisk(const QString& folder, int kilobytes, int fileEntries = 0) : m_folder(folder) {
        QDir().mkpath(folder);
        QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (fileEntries > 0) options += ",nr_inodes=" + QByteArray::number(fileEntries);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }
    // Fills what is left with one file, "filler", to the last byte.
    void fill() const {
        const int fd = ::open(QFile::encodeName(m_folder + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        static const char block[65536] = {};
        for (size_t size = sizeof block; size > 0; size /= 2)
            while (::write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        ::close(fd);
    }

    // Fills the disk but for `bytes` (a multiple of 4 KB, the disk's page):
    // room for a small file, not for a larger one.
    void fillLeaving(qint64 bytes) const {
        fill();
        const QByteArray filler = QFile::encodeName(m_folder + QStringLiteral("/filler"));
        const QFileInfo info(QFile::decodeName(filler));
        if (bytes > 0 && info.size() >= bytes) (void)::truncate(filler.constData(), info.size() - bytes);
    }

    // Takes every free file entry with empty files ("entry1", ...): no file
    // can be made any more, while the disk still has room for data.
    void useAllFileEntries() const {
        for (int i = 1; i < 1000000; ++i) {
            const QByteArray name = QFile::encodeName(m_folder + QStringLiteral("/entry%1").arg(i));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) return;
            ::close(fd);
        }
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace ksmtest
