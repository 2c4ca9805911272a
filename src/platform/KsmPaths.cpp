/*
 * Decides which folders the program works in and creates missing ones. The program folder comes
 * first in the asset search, followed by the executable's folder and a shared folder beside it.
 * Folder results of programDir and assetDirs end in a slash, so a relative name can be appended
 * directly. The Templates folder is worked out separately, from the environment or the user's
 * folder settings, and is empty when none is usable.
 */
#include "platform/KsmPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ksm {

static QString withSlash(QString p) {
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

static QString exeDir() {
    if (!QCoreApplication::instance()) return QDir::currentPath();
    return QCoreApplication::applicationDirPath();
}

// The first choice that applies wins: KSM_HOME, then the executable's folder if it is writable,
// then the user's data folder. The first and last are created on the way, so a mere query can make
// a folder.
QString programDir() {
    const QString home = qEnvironmentVariable("KSM_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return withSlash(QDir(home).absolutePath());
    }
    const QString exe = exeDir();
    QFileInfo fi(exe);
    if (fi.isDir() && fi.isWritable()) return withSlash(exe);
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.kestrum");
    QDir().mkpath(data);
    return withSlash(data);
}

namespace {

QString folderError(int e, const QString& folder) {
    const QString above = QFileInfo(folder).path();
    switch (e) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk has no room for another file or folder");
    case EROFS: return QStringLiteral("%1 is on a read-only disk").arg(above);
    case EACCES:
    case EPERM: return QStringLiteral("the folder %1 may not be written to").arg(above);
    case ENOTDIR: return QStringLiteral("%1 is a file, not a folder").arg(above);
    case EEXIST: return QStringLiteral("%1 is a file, not a folder").arg(folder);
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}

} // namespace

bool makeFolder(const QString& path, QString* why) {
    // Made absolute and cleaned first, so that a trailing slash or ".." does not disturb the climb
    // through the parents.
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folders that are missing, from the outermost in.
    QStringList missing;
    // With only /a present, /a/b/c gives the missing list /a/b, /a/b/c, and the climb stops at /a.
    QString at = target;
    QFileInfo here(at);
    while (!here.exists() && !here.isSymLink()) {
        missing.prepend(at);
        const QString up = here.path();
        // The root is its own parent; without this test the loop could not end there.
        if (up == at) break;
        at = up;
        here = QFileInfo(at);
    }
    if (missing.isEmpty() && here.isDir()) return true;
    if (here.exists() && !here.isDir()) {
        if (why) *why = QStringLiteral("%1 is a file, not a folder").arg(at);
        return false;
    }
    for (const QString& folder : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) continue;
        // Saved at once, because the file check below may overwrite errno.
        const int e = errno;
        if (e == EEXIST && QFileInfo(folder).isDir()) continue;  // made meanwhile
        if (why) *why = folderError(e, folder);
        return false;
    }
    return true;
}

QStringList assetDirs() {
    QStringList dirs{programDir()};
    const QString exe = withSlash(exeDir());
    if (!dirs.contains(exe)) dirs << exe;
    // An executable in /usr/bin gives /usr/share/kestrum/.
    dirs << withSlash(QDir(exe + QStringLiteral("../share/kestrum")).absolutePath());
    return dirs;
}

QString findAsset(const QString& relativePath) {
    for (const QString& d : assetDirs()) {
        const QString p = d + relativePath;
        if (QFileInfo::exists(p)) return p;
    }
    return {};
}

QString templatesDir() {
    auto expand = [](QString v) {
        v = v.trimmed();
        // The length test keeps a lone quote mark, which both starts and ends the text, from being
        // cut as a pair.
        if (v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')) && v.size() >= 2) v = v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("${HOME}"), QDir::homePath());
        v.replace(QStringLiteral("$HOME"), QDir::homePath());
        // Anything else left unexpanded would become a folder of the current
        // folder (one literally named "${XDG_DATA_HOME}", say): no Templates
        // folder then.
        return QDir::isAbsolutePath(v) ? v : QString();
    };
    // The user-folders tool marks a folder the user does not want by setting
    // it to the home folder itself: no Templates folder then.
    const auto unlessHome = [](const QString& dir) {
        if (dir.isEmpty() || QDir::cleanPath(dir) == QDir::cleanPath(QDir::homePath())) return QString();
        return dir;
    };
    const QString env = qEnvironmentVariable("XDG_TEMPLATES_DIR");
    // A variable that is set decides alone: even when its value is refused, the settings file is
    // not read.
    if (!env.isEmpty()) return unlessHome(expand(env));
    QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (cfg.isEmpty()) cfg = QDir::homePath() + QStringLiteral("/.config");
    QFile f(cfg + QStringLiteral("/user-dirs.dirs"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // 18 is the length of "XDG_TEMPLATES_DIR=", so the value starts right after the equals
        // sign. The first such line decides.
        if (line.startsWith(QLatin1String("XDG_TEMPLATES_DIR="))) return unlessHome(expand(line.mid(18)));
    }
    return {};
}

} // namespace ksm
