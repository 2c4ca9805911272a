#pragma once
// A connection to one database file. While it is open a lock file
// "<file>.lock" beside the database tells other connections (of this or
// another process) that the file is in use. Order of opening: restore the
// header, take the lock, open; of closing: close, release the lock, mask.

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace ksm {
class LockFile;
}

class KsmConnection {
public:
    explicit KsmConnection(const QString& connectionName);
    ~KsmConnection();
    KsmConnection(const KsmConnection&) = delete;
    KsmConnection& operator=(const KsmConnection&) = delete;

    // Opens `path`. On failure returns false with the reason in `error`
    // and leaves the file as it was: "in use" when another connection holds
    // the file (with a second line that names the holder), "a folder" for a
    // folder, "cannot be read" for a file nobody may read, "read-only" for
    // a file that must not be written. Every commit on the connection is
    // on the disk when it returns (synchronous=EXTRA), the zeroed header of
    // its rollback journal included: the journal is kept between commits
    // (journal_mode=PERSIST) and goes when the connection closes.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    QString path() const { return m_path; }
    QString connectionName() const { return m_name; }
    // The connection text of the open file ("Data Source=<path>;").
    QString connectionString() const;

private:
    QString m_name;
    QString m_path;
    std::unique_ptr<ksm::LockFile> m_lock;
};

// The connection of the main window, shared by the whole program (null
// until the main window connects).
KsmConnection* SharedConnection();
void SetSharedConnection(KsmConnection* c);

// The lock file that marks a database file in use.
QString DatabaseLockPath(const QString& path);
// True when another connection holds the file, or when it cannot be opened
// for reading and writing (also when it does not exist or is read-only).
bool IsFileInUse(const QString& path);
// True when the file may not be written: it cannot be opened for writing, or
// nobody has the right to write it (its write bits are all off, which even
// a program run by the administrator honours).
bool IsReadOnlyFile(const QString& path);
// True when the file may not be read: nobody has the right to read it, or it
// cannot be opened for reading.
bool IsUnreadableFile(const QString& path);

// Why there is no database file at `path` to read, in words: nothing there
// ("does not exist"), or a folder, a named pipe, a device ("is a named pipe,
// not a database file"). Empty for a plain file (also through a link).
QString NoDatabaseFileReason(const QString& path);

// Why a file the database engine opens beside the database (its journal,
// its write-ahead log) is no plain file and must not be used, in words; empty
// when it is a plain file or missing. The engine would wait on a named pipe
// there for a writer (the start frozen with the lock held), and write
// through a link into whatever file it names.
QString UnusableCompanionReason(const QString& path);

// The first 16 bytes of a database file: SQLite's own signature, and the
// fixed text a file carries while it is closed.
extern const char kSqliteSignature[16];
extern const char kMaskedSignature[16];
// Restores (Restore true) or masks the signature of a file that is not in use.
// Restores only a masked file and masks only a plain SQLite file; nothing
// else is ever written, and every error is swallowed.
void MaskDatabaseHeader(const QString& path, bool restore);
// True when the file starts with the masked signature.
bool IsMaskedDatabase(const QString& path);
