#include "platform/KsmInstance.h"

#include "platform/KsmLockFile.h"
#include "platform/KsmPaths.h"
#include "platform/KsmSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace ksm {

namespace {

// Only the user may write the folder: nobody else can plant a file or a link
// under the lock's name there, nor hold a file of their own against every
// start. The folder itself must not be a link either.
bool isPrivateFolder(const QString& dir) {
    struct stat st;
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

QString InstanceLockFolder() {
    // The runtime folder only when the session names it: without it, the
    // usual stand-in lies in the temp folder every user shares.
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) candidates << runtime;
    candidates << QFileInfo(SettingsFilePath(QStringLiteral("Ksm"))).absolutePath() << programDir();
    for (const QString& dir : candidates) {
        const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
        if (!QFileInfo::exists(clean)) QDir().mkpath(clean);
        if (isPrivateFolder(clean)) return clean;
    }
    return {};
}

SingleInstance::SingleInstance(const QString& name) {
    const QString dir = InstanceLockFolder();
    if (!dir.isEmpty()) m_path = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    m_heldByOther = false;
    m_error.clear();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("Cannot create the lock file: no folder that only this user can write "
                                 "(runtime, settings or program folder).");
        return false;
    }
    m_lock = std::make_unique<LockFile>(m_path);
    if (!m_lock->tryLock()) {
        m_heldByOther = m_lock->heldByOther();
        if (!m_heldByOther)
            m_error = QStringLiteral("Cannot create the lock file %1: %2").arg(m_path, m_lock->errorString());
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
    // The names are known, so each is looked up; a folder listing with name
    // filters would build a pattern matcher for names that hold no wildcard.
    QStringList candidates;
    for (const QString& organisation : {QStringLiteral("Ksm"), QStringLiteral("Deror")}) {
        const QString ini = SettingsFilePath(organisation);
        for (const QString& f : {ini + QStringLiteral(".lock"), ini + QStringLiteral(".lock.rmlock")})
            if (QFileInfo(f).isFile()) candidates << f;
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
