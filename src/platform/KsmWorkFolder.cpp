#include "platform/KsmWorkFolder.h"

#include "platform/KsmDurable.h"
#include "platform/KsmLockFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace ksm {

namespace {

const QString kLockName = QStringLiteral(".lock");

// "<prefix>" and the six letters or digits a temporary name ends in.
bool isWorkName(const QString& name, const QString& prefix) {
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

} // namespace

WorkFolder::WorkFolder(const QString& parent, const QString& prefix)
    : m_dir(QDir(parent).absolutePath() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX")) {
    if (!m_dir.isValid()) return;
    m_lock = std::make_unique<LockFile>(filePath(kLockName));
    // Without its lock the folder still serves: a sweep then waits for it
    // to be a few seconds old, as for an owner that has not locked it yet.
    m_lock->tryLock();
}

WorkFolder::~WorkFolder() {
    // Let go first: the folder goes next, with everything still in it.
    m_lock.reset();
}

QString FullFolderText(const QString& kind, const QString& folder, int systemError) {
    const QString named = QDir::toNativeSeparators(folder);
    if (systemError == ENOSPC || systemError == EDQUOT) return QStringLiteral("the %1 %2 is full").arg(kind, named);
    return QStringLiteral("the %1 %2 refused the write: %3").arg(kind, named, WriteErrorText(systemError));
}

QString UnmadeFolderText(const QString& kind, const QString& folder, const QString& error) {
    for (const int e : {ENOSPC, EDQUOT})
        if (error == qt_error_string(e)) return FullFolderText(kind, folder, e);
    return QStringLiteral("the %1 %2 cannot be made: %3").arg(kind, QDir::toNativeSeparators(folder), error);
}

void removeStaleWorkFolders(const QString& parent, const QStringList& prefixes) {
    const QDir folder(parent);
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-kUnreadableLockSeconds);
    // The names are compared here: a name filter would build a pattern
    // matcher for what a plain comparison tells, and only the names that
    // match are looked at further (a start runs this on the database folder).
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (std::none_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return isWorkName(name, p); }))
            continue;
        const QString path = folder.absoluteFilePath(name);
        const QFileInfo entry(path);
        if (entry.isSymLink() || entry.lastModified() > settled) continue;
        if (entry.isDir()) {
            const QString lock = path + QLatin1Char('/') + kLockName;
            if (LockFile::isHeld(lock)) continue;  // its owner runs
            const QFileInfo lockInfo(lock);
            if (lockInfo.exists() && lockInfo.lastModified() > settled) continue;
            QDir(path).removeRecursively();
        } else if (entry.isFile()) {
            QFile::remove(path);
        }
    }
}

} // namespace ksm
