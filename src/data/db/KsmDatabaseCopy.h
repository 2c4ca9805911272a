#pragma once
// A copy of another database that the program reads or upgrades so that the
// file itself is never written: an import's source, a file judged before it
// is installed, the file a match is played against. Such a copy can be as
// large as a national register, and it holds every name of it, so it is kept
// where the program keeps its own files, not in the system's temporary
// folder: in a working folder of its own (made for the owner alone) inside
// the database folder, the copy itself private to the user (0600). It goes with the object however the run goes on; what
// a killed run left is swept by the next start (RemoveKilledDatabaseCopies).
//
// A copy that cannot be made says so with the working folder named: full,
// or missing and not to be made, never as a fault of the file copied. A
// file whose write-ahead log holds changes is not copied (PendingLogReason).

#include <QString>

#include <memory>

namespace ksm {
class WorkFolder;
}

class TDatabaseCopy {
public:
    TDatabaseCopy();
    ~TDatabaseCopy();
    TDatabaseCopy(TDatabaseCopy&& other) noexcept;
    TDatabaseCopy& operator=(TDatabaseCopy&& other) noexcept;

    // Copies `source` into a new working folder; with `unmask`, a disguised
    // file's signature is put back in the copy. Empty, with why in words in
    // `why`, when no copy could be made (nothing is left behind);
    // `folderFault` then tells whether the working folder failed (full, or
    // not to be made) rather than the read of `source`.
    static TDatabaseCopy Make(const QString& source, bool unmask, QString* why, bool* folderFault = nullptr);

    bool isEmpty() const { return m_path.isEmpty(); }
    QString path() const { return m_path; }
    // The working folder the copy stands in.
    QString folder() const;
    // The copy goes now, with what a connection left beside it; every
    // connection on it must be closed first.
    void reset();

private:
    std::unique_ptr<ksm::WorkFolder> m_folder;
    QString m_path;
};

// Why `source` cannot be copied whole, in words: another program keeps
// changes in a write-ahead log beside it that are not in the file yet, and
// a copy of the file alone would lack them. Empty when there are none.
QString PendingLogReason(const QString& source);

// Where the working folders of copies are made: the database folder.
// Throws DbError when that folder is missing and cannot be made.
QString DatabaseCopyParent();

// Removes from `folder` the working folders of copies that killed runs left.
void RemoveKilledDatabaseCopies(const QString& folder);
