#pragma once
// A lock file that the system releases with its process. The holder keeps an
// open-file-description lock (fcntl F_OFD_SETLK) on the file for as long as
// it holds it, and writes its process, program and computer into the file
// for the message of whoever is refused. A process that is killed loses its
// lock at once, so a file it leaves behind (empty, half written or naming a
// dead process) never blocks the next start. On a shared folder the lock is
// the file server's: a copy on another computer is honoured while it runs.
// Where the file system has no locks, the file's text decides: a file naming
// a live process (or any process of another computer) is honoured, an empty
// one once it is a few seconds old, one of a dead local process never.
// A lock file is never opened through a symbolic link nor waited for (a
// named pipe under its name answers at once), and only a plain file of the
// user's own with one name is taken: anything else fails tryLock with the
// reason in words (a named pipe, a folder, a device, a socket ...) and is held by nobody. Another user's file that no process holds is stale and is
// made anew where the folder allows its removal.

#include <QString>

namespace ksm {

struct LockOwner {
    qint64 pid = 0;
    QString program;
    QString host;
    bool known() const { return pid > 0; }
    // "process 1234 (kestrum) on computer pc-7", or "another process".
    QString describe() const;
};

class LockFile {
public:
    explicit LockFile(const QString& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // True when this object now holds the lock (also when it already did).
    // A lock whose owner text could not be written (a full disk) is held all
    // the same: textWritten() then says false.
    bool tryLock();
    // Removes the file and releases the lock.
    void unlock();
    bool isLocked() const { return m_fd >= 0 || m_withoutFile; }
    // While held: true when the disk had no room for the file itself (no
    // free file entry), so none could be made by anyone; nothing is held.
    bool withoutFile() const { return m_withoutFile; }
    QString path() const { return m_path; }

    // After a failed tryLock: true when another holder has it (then owner()
    // says who, as far as the file tells), false for a file that cannot be
    // made or opened (then errorString() says why).
    bool heldByOther() const { return m_heldByOther; }
    LockOwner owner() const { return m_owner; }
    QString errorString() const { return m_error; }
    // While held: whether the file names this process.
    bool textWritten() const { return m_textWritten; }

    // True when a holder (of this or another process) has the lock at `path`
    // now; never creates the file. `owner` gets the file's owner text.
    static bool isHeld(const QString& path, LockOwner* owner = nullptr);
    // Removes the file at `path` when nobody holds it. False when it is held
    // (or cannot be removed, or is not a plain file of the user's own).
    static bool removeIfStale(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
    bool m_heldByOther = false;
    bool m_textWritten = false;
    bool m_withoutFile = false;
    LockOwner m_owner;
    QString m_error;
};

// Seconds after which an empty lock file on a file system without locks is
// taken for a holder that died while writing it.
constexpr int kUnreadableLockSeconds = 5;

} // namespace ksm
