#include "platform/KsmDurable.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes zeros at the end of the open file `fd` until one write is refused;
// its error number, or 0 when `room` bytes went in.
int FirstRefusal(int fd, qint64 room) {
    if (::lseek(fd, 0, SEEK_END) < 0) return errno;
    static const char block[65536] = {};
    while (room > 0) {
        const size_t size = static_cast<size_t>(std::min<qint64>(room, sizeof block));
        const ssize_t n = ::write(fd, block, size);
        if (n < 0) return errno;
        room -= n;
    }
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

int FirstRefusalAtEnd(const QString& path, qint64 room) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    const int refused = FirstRefusal(fd, room);
    ::close(fd);
    return refused;
}

QString WhyFileTakesNoMore(const QString& path, qint64 room) {
    const int refused = FirstRefusalAtEnd(path, room);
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
        // temporary file, which goes anyway, is asked for more. A write the
        // disk took only part of (a full disk taking part of the last block)
        // leaves Qt with an error but no text: "Unknown error".
        if (m_file->error() != QFileDevice::NoError && m_file->errorString() != QFile().errorString()) {
            m_error = FileErrorText(*m_file);
        } else {
            const int refused = FirstRefusal(m_file->handle(), kTakesNoMoreProbe);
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

namespace {

// While it lives, a write into a pipe whose reader has gone fails with EPIPE
// instead of ending the program.
class NoPipeSignal {
public:
    NoPipeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &m_old);
    }
    ~NoPipeSignal() { ::sigaction(SIGPIPE, &m_old, nullptr); }
    NoPipeSignal(const NoPipeSignal&) = delete;
    NoPipeSignal& operator=(const NoPipeSignal&) = delete;

private:
    struct sigaction m_old {};
};

// Writes every byte into the pipe or device open at `fd` (without waiting
// at its open or its writes); empty when all were taken. While the other
// end takes nothing, `step` has its turn at least every kOutputStepMs.
QString WriteStream(int fd, const QByteArray& bytes, const QString& what, int patienceMs, const OutputStep& step) {
    const NoPipeSignal noSignal;
    QDeadlineTimer patience(patienceMs);
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n > 0) {
            at += n;
            patience.setRemainingTime(patienceMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (step && !step(at, bytes.size()))
                return QStringLiteral("the print was cancelled with %1 of its %2 bytes taken").arg(at).arg(bytes.size());
            if (patience.hasExpired())
                return QStringLiteral("%1 took nothing more for %2 seconds").arg(what).arg(patienceMs / 1000);
            pollfd p{fd, POLLOUT, 0};
            const qint64 wait = step ? qMin<qint64>(patience.remainingTime(), kOutputStepMs) : patience.remainingTime();
            const int ready = ::poll(&p, 1, int(wait));
            if (ready >= 0 || errno == EINTR) continue;
            return WriteErrorText(errno);
        }
        if (n < 0 && errno == EPIPE) return QStringLiteral("the program reading %1 stopped reading").arg(what);
        if (n < 0) return WriteErrorText(errno);
        return QStringLiteral("%1 took no more").arg(what);
    }
    return {};
}

} // namespace

bool IsStreamFile(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

QString WriteOutputFile(const QString& path, const QByteArray& bytes, int patienceMs, const OutputStep& step) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    // What a link names decides; one naming nothing yet makes a plain file.
    if (::stat(p.constData(), &st) != 0 || S_ISREG(st.st_mode)) {
        QString why;
        return WriteWholeFile(path, bytes, &why) ? QString() : why;
    }
    if (S_ISDIR(st.st_mode)) return QStringLiteral("%1 is a folder").arg(path);
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("%1 is a socket, not a file").arg(path);
    // A disk is never a print's file: its data would be written over.
    if (S_ISBLK(st.st_mode)) return QStringLiteral("%1 is a disk, not a file").arg(path);
    const bool pipe = S_ISFIFO(st.st_mode);
    const QString what = pipe ? QStringLiteral("the named pipe") : QStringLiteral("the device");
    // Without waiting: a pipe nobody reads refuses the open at once (a plain
    // open would wait for a reader for ever).
    const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO) return pipe ? QStringLiteral("no program reads from the named pipe %1").arg(path)
                                        : QStringLiteral("the device %1 is not there").arg(path);
        return WriteErrorText(errno);
    }
    QString why = WriteStream(fd, bytes, what, patienceMs, step);
    if (::close(fd) != 0 && why.isEmpty() && errno != EINTR) why = WriteErrorText(errno);
    return why;
}

} // namespace ksm
