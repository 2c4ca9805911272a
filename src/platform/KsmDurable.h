#pragma once
// Making written files survive a crash of the system, and replacing a file
// whole or not at all.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFileDevice;
class QIODevice;
class QSaveFile;

namespace ksm {

// What WhyFileTakesNoMore asks of a file's disk unless told otherwise.
inline constexpr qint64 kTakesNoMoreProbe = 1024 * 1024;

// Flushes a file, or a folder's entries (after a rename in it), to the disk.
// False when it could not be opened or flushed.
bool SyncToDisk(const QString& path);

// Words for the system's error number of a refused write: "the disk is full"
// when no room or quota is left, else the system's own text.
QString WriteErrorText(int error);
// The same for a file Qt refused to open or write, from its error text.
QString FileErrorText(const QFileDevice& file);

// Why the file at `path`, which the program is writing and will drop, takes
// no more data: up to `room` bytes more are written at its end and the first
// refusal is given in words. Empty when it still takes them: ask for the
// room the file needs, as a disk with less than that is full for it.
QString WhyFileTakesNoMore(const QString& path, qint64 room = kTakesNoMoreProbe);
// The same as the system's error number (0 when the room was taken).
int FirstRefusalAtEnd(const QString& path, qint64 room = kTakesNoMoreProbe);

// A file the program makes or replaces, written whole or not at all. What is
// written goes to a temporary file beside it; commit() flushes it, checks
// that every byte reached the disk (a full disk refuses the last block only
// when it is flushed, and Qt's own commit does not see that), syncs it, and
// only then puts it in place. On any failure the old file stays as it was,
// nothing new is left, and error() says why in words. Not committed, the
// temporary file goes.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    bool open();
    // Where a writer that streams (the PDF engine) puts its bytes; valid
    // between open() and commit() or cancel().
    QIODevice* device();
    bool write(const QByteArray& bytes);
    bool commit();
    void cancel();
    // Why the file could not be written ("the disk is full"); empty while
    // nothing failed.
    QString error() const { return m_error; }

private:
    bool fail(int systemError);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
};

// `bytes` as the whole of the file at `path`, through a WholeFileWriter.
// False (and `why` in words) when it cannot be written whole; the file at
// `path` then stays as it was.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// How the caller of a write into a pipe or device keeps its program alive
// while the other end reads slowly: called whenever the write has to wait
// for the other end, at least every kOutputStepMs, with the bytes taken so
// far. False ends the write there (the user cancelled it).
using OutputStep = std::function<bool(qint64 written, qint64 total)>;
inline constexpr int kOutputStepMs = 50;

// `bytes` (a print) into the file the user named for them, whatever stands
// there: a plain file, none yet, or a link to one is replaced whole through
// WriteWholeFile (where the link points); a named pipe or a character device
// (a printer port) is written straight into, every write checked, and never
// waited on: a pipe nobody reads, or one that takes nothing for
// `patienceMs`, is refused, and while it is slow `step` is called between
// the waits. A folder, a socket or a disk device is refused as such. Empty
// when every byte was taken, else why not in words.
QString WriteOutputFile(const QString& path, const QByteArray& bytes, int patienceMs = 10000,
                        const OutputStep& step = {});

// Whether the file at `path` is a named pipe or a character device (where
// a link points): opening one can wait for a reader or a line, so it is
// judged from its kind alone, never opened. False for anything else or
// nothing there.
bool IsStreamFile(const QString& path);

} // namespace ksm
