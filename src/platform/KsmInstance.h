#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace ksm {

class LockFile;

// One running copy of the program per user: a lock file named after the
// program in the user's runtime folder, held for the life of the process.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("Kestrum"));
    ~SingleInstance();
    // True when this process now holds the lock; false when another running
    // process holds it (or the file cannot be made). A lock left by a copy
    // that was killed is taken over. Once held, the helper locks a killed
    // copy may have left (settings file locks, "*.rmlock") are removed.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<LockFile> m_lock;
};

// Removes the helper lock files of the program that nobody holds: those
// beside its settings files ("Ksm.ini.lock", with "Deror") and the
// "<instance lock>.rmlock". Called by the holder of the instance lock; returns
// the files removed.
QStringList RemoveStaleHelperLocks(const QString& instanceLock);

// True on the platforms this build supports.
bool isSupportedPlatform();

} // namespace ksm
