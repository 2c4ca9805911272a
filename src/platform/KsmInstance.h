#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace ksm {

class LockFile;

// The folder of the instance lock: the first that only the user can write
// of the session's runtime folder (XDG_RUNTIME_DIR, when set), the settings
// folder and the program folder; empty when none is.
QString InstanceLockFolder();

// One running copy of the program per user: a lock file named after the
// program in InstanceLockFolder(), held for the life of the process.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("Kestrum"));
    ~SingleInstance();
    // True when this process now holds the lock; false when another running
    // process holds it (heldByOther()) or the lock cannot be taken
    // (errorText() says why). A lock left by a copy that was killed is taken
    // over. Once held, the helper locks a killed copy may have left
    // (settings file locks, "*.rmlock") are removed.
    bool acquire();
    QString lockPath() const { return m_path; }
    bool heldByOther() const { return m_heldByOther; }
    // "Cannot create the lock file <path>: <reason>".
    QString errorText() const { return m_error; }

private:
    QString m_path;
    std::unique_ptr<LockFile> m_lock;
    bool m_heldByOther = false;
    QString m_error;
};

// Removes the helper lock files of the program that nobody holds: those
// beside its settings files ("Ksm.ini.lock", with "Deror") and the
// "<instance lock>.rmlock". Called by the holder of the instance lock; returns
// the files removed.
QStringList RemoveStaleHelperLocks(const QString& instanceLock);

// True on the platforms this build supports.
bool isSupportedPlatform();

} // namespace ksm
