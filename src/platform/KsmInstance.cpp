#include "platform/KsmInstance.h"

#include <QDir>
#include <QLockFile>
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
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);  // only a dead owner makes the lock stale
    if (m_lock->tryLock(0)) return true;
    // A lock left behind by a process that died is removed by tryLock itself;
    // anything else means a live copy holds it.
    m_lock.reset();
    return false;
}

bool isSupportedPlatform() {
#if defined(Q_OS_LINUX) || defined(Q_OS_UNIX) || defined(Q_OS_WIN)
    return true;
#else
    return false;
#endif
}

} // namespace ksm
