#include "platform/KsmInstance.h"

#include "platform/KsmLockFile.h"
#include "platform/KsmSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ksm {

SingleInstance::SingleInstance(const QString& name) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    m_lock = std::make_unique<LockFile>(m_path);
    if (!m_lock->tryLock()) {
        m_lock.reset();
        return false;
    }
    RemoveStaleHelperLocks(m_path);
    return true;
}

QStringList RemoveStaleHelperLocks(const QString& instanceLock) {
    // The settings files are written under a lock file of their own; a copy
    // killed while writing leaves it behind and the next write would wait
    // for it. "*.rmlock" files are left by a kill while a lock was removed.
    QStringList candidates;
    for (const QString& organisation : {QStringLiteral("Ksm"), QStringLiteral("Deror")}) {
        const QFileInfo ini(SettingsFilePath(organisation));
        const QDir folder = ini.absoluteDir();
        for (const QString& f : folder.entryList({ini.fileName() + QStringLiteral(".lock"),
                                                  ini.fileName() + QStringLiteral(".lock.rmlock")},
                                                 QDir::Files | QDir::Hidden))
            candidates << folder.filePath(f);
    }
    candidates << instanceLock + QStringLiteral(".rmlock");
    QStringList removed;
    for (const QString& path : candidates)
        if (LockFile::removeIfStale(path)) removed << path;
    return removed;
}

bool isSupportedPlatform() {
#if defined(Q_OS_LINUX) || defined(Q_OS_UNIX) || defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

} // namespace ksm
