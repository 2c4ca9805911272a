#include "platform/KsmDurable.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes zeros at the end of the open file `fd` until one write is refused;
// its error number, or 0 when a megabyte went in.
int FirstRefusal(int fd) {
    if (::lseek(fd, 0, SEEK_END) < 0) return errno;
    static const char block[65536] = {};
    for (int i = 0; i < 16; ++i)
        if (::write(fd, block, sizeof block) < 0) return errno;
    return 0;
}

} // namespace

namespace ksm {

bool SyncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString WriteErrorText(int error) {
    if (error == ENOSPC || error == EDQUOT) return QStringLiteral("the disk is full");
    return qt_error_string(error);
}

QString FileErrorText(const QFileDevice& file) {
    // Qt makes its text from the error number with this same function, so
    // the texts compare exactly.
    const QString text = file.errorString();
    for (const int e : {ENOSPC, EDQUOT})
        if (text == qt_error_string(e)) return WriteErrorText(e);
    return text;
}

QString WhyFileTakesNoMore(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    const int refused = FirstRefusal(fd);
    ::close(fd);
    return refused ? WriteErrorText(refused) : QString();
}

WholeFileWriter::WholeFileWriter(const QString& path) : m_path(path) {}

WholeFileWriter::~WholeFileWriter() { cancel(); }

bool WholeFileWriter::open() {
    m_error.clear();
    m_file = std::make_unique<QSaveFile>(m_path);
    if (m_file->open(QIODevice::WriteOnly)) return true;
    m_error = FileErrorText(*m_file);
    m_file.reset();
    return false;
}

QIODevice* WholeFileWriter::device() { return m_file.get(); }

bool WholeFileWriter::write(const QByteArray& bytes) {
    if (!m_file) return false;
    if (m_file->write(bytes) == bytes.size()) return true;
    return fail(0);
}

bool WholeFileWriter::commit() {
    if (!m_file) {
        if (m_error.isEmpty()) m_error = QStringLiteral("the file is not open");
        return false;
    }
    // The last block still waits in Qt's buffer: a disk that refuses it says
    // so only here, and the check of every earlier write is Qt's own error.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) return fail(0);
    // Some disks (network folders, quotas) refuse the data only when it is
    // synced.
    if (::fsync(m_file->handle()) != 0) return fail(errno);
    if (!m_file->commit()) {
        m_error = FileErrorText(*m_file);
        m_file.reset();
        return false;
    }
    m_file.reset();
    // The rename that put the file in place lasts only once its folder is on
    // the disk.
    SyncToDisk(QFileInfo(m_path).absolutePath());
    return true;
}

void WholeFileWriter::cancel() {
    if (!m_file) return;
    m_file->cancelWriting();
    m_file.reset();
}

bool WholeFileWriter::fail(int systemError) {
    if (systemError) {
        m_error = WriteErrorText(systemError);
    } else {
        // Qt keeps the text of the refused write; where it kept none the
        // temporary file, which goes anyway, is asked for more.
        if (m_file->error() != QFileDevice::NoError) {
            m_error = FileErrorText(*m_file);
        } else {
            const int refused = FirstRefusal(m_file->handle());
            m_error = refused ? WriteErrorText(refused) : QStringLiteral("the file could not be written whole");
        }
    }
    cancel();
    return false;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* why) {
    WholeFileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit()) return true;
    if (why) *why = file.error();
    return false;
}

} // namespace ksm
