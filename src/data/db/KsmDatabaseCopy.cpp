/*
 * Copies a database file into a working folder of its own, so that the source is only ever read.
 * Make first settles the parent folder, then refuses a source with a filled write-ahead log, and
 * only then creates the folder and copies in chunks. The returned object owns that folder, and its
 * path is set only once the copy is whole, so an empty path means failure. Each failure is put
 * down either to the working folder or to the source, which the caller learns through folderFault.
 */
#include "data/db/KsmDatabaseCopy.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "platform/KsmDurable.h"
#include "platform/KsmWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Make names its folders with this prefix and the sweep of killed runs finds them by it, so both
// must use the same one.
const QString kCopyPrefix = QStringLiteral(".copy-");

// Writes all of `size` bytes of `data` to `fd`; 0, or the error number of
// the write that was refused.
int writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        // The system may take fewer bytes than asked: if 4096 of 10000 are taken, the next round
        // offers the remaining 5904.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Nothing taken and no error would repeat forever, so it counts as a full disk.
        if (n == 0) return ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

// Words for what `source` gave when it was read.
QString readFailure(const QString& source, const QString& why) {
    return QStringLiteral("Cannot read the database file %1: %2").arg(QDir::toNativeSeparators(source), why);
}

} // namespace

TDatabaseCopy::TDatabaseCopy() = default;
TDatabaseCopy::~TDatabaseCopy() { reset(); }
TDatabaseCopy::TDatabaseCopy(TDatabaseCopy&& other) noexcept = default;

TDatabaseCopy& TDatabaseCopy::operator=(TDatabaseCopy&& other) noexcept {
    if (this != &other) {
        reset();
        m_folder = std::move(other.m_folder);
        m_path = std::move(other.m_path);
        // Leaves the emptied object reporting isEmpty(), in step with the folder it no longer
        // owns.
        other.m_path.clear();
    }
    return *this;
}

QString TDatabaseCopy::folder() const { return m_folder ? m_folder->path() : QString(); }

void TDatabaseCopy::reset() {
    // The folder goes with the copy, its journal and its lock file.
    m_folder.reset();
    m_path.clear();
}

QString DatabaseCopyParent() { return DatabaseFolder(); }

TDatabaseCopy TDatabaseCopy::Make(const QString& source, bool unmask, QString* why, bool* folderFault) {
    // Failures count against the working folder unless they pass through failRead, which clears
    // this first.
    bool folder = true;
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        if (folderFault) *folderFault = folder;
        return TDatabaseCopy();
    };
    auto failRead = [&](const QString& reason) {
        folder = false;
        return fail(readFailure(source, reason));
    };
    const QString kind = QStringLiteral("working folder");
    QString parent;
    try {
        parent = DatabaseCopyParent();
    } catch (const DbError& e) {
        return fail(QStringLiteral("the %1 for copies of databases is missing and cannot be made (%2)").arg(kind, e.text()));
    }
    if (const QString pending = PendingLogReason(source); !pending.isEmpty()) return failRead(pending);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return failRead(in.errorString());

    TDatabaseCopy copy;
    copy.m_folder = std::make_unique<ksm::WorkFolder>(parent, kCopyPrefix);
    if (!copy.m_folder->isValid()) {
        // No room for one more folder is a full disk too.
        return fail(ksm::UnmadeFolderText(kind, parent, copy.m_folder->errorString()));
    }
    const QString target = copy.m_folder->filePath(QFileInfo(source).fileName());
    // Made for the user alone from the start: the copy holds the register.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(ksm::FullFolderText(kind, parent, errno));
    constexpr qint64 kChunk = 1024 * 1024;
    QByteArray chunk = in.read(kChunk);
    // Only the first chunk can hold the signature. Both signatures have 16 bytes, so the
    // replacement shifts nothing after it.
    if (unmask && chunk.startsWith(QByteArrayView(kMaskedSignature, sizeof kMaskedSignature)))
        chunk.replace(0, sizeof kSqliteSignature, QByteArrayView(kSqliteSignature, sizeof kSqliteSignature));
    int refused = 0;
    while (!chunk.isEmpty() && refused == 0) {
        refused = writeAll(fd, chunk.constData(), chunk.size());
        if (refused == 0) chunk = in.read(kChunk);
    }
    ::close(fd);
    if (refused == ENOSPC || refused == EDQUOT) {
        // One decimal of a megabyte: 1572864 bytes read as "1.5".
        const QString size = QString::number(double(QFileInfo(source).size()) / (1024.0 * 1024.0), 'f', 1);
        return fail(QStringLiteral("%1: a copy of %2 (%3 MB) does not fit there")
                        .arg(ksm::FullFolderText(kind, parent, refused), QDir::toNativeSeparators(source), size));
    }
    if (refused != 0) return fail(ksm::FullFolderText(kind, parent, refused));
    // An empty chunk ends the loop both at the end of the file and on a failed read; only this
    // check tells a whole copy from a cut one.
    if (in.error() != QFileDevice::NoError) return failRead(in.errorString());
    // A mode the user's file creation mask narrowed further stays narrow.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copy.m_path = target;
    return copy;
}

QString PendingLogReason(const QString& source) {
    const QFileInfo log(source + QStringLiteral("-wal"));
    // A missing or empty log holds no changes back, so it does not prevent the copy.
    if (!log.isFile() || log.size() == 0) return {};
    return QStringLiteral("its write-ahead log %1 holds changes that are not in the file yet; close the program that "
                          "has it open, then try again")
        .arg(QDir::toNativeSeparators(log.filePath()));
}

void RemoveKilledDatabaseCopies(const QString& folder) { ksm::removeStaleWorkFolders(folder, {kCopyPrefix}); }
