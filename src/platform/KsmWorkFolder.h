#pragma once
// A hidden working folder "<prefix>XXXXXX" inside another folder, for work
// that must leave nothing half made behind (a download, an archive being
// unpacked): what it holds is moved out only once whole, and the folder goes
// with everything still in it when its owner ends. While it lives it holds
// a lock inside it (KsmLockFile, released by the system with the process),
// so that what a killed owner left is told from work still running:
// removeStaleWorkFolders sweeps the former and leaves the latter.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace ksm {

class LockFile;

class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // Why it could not be made (when not valid).
    QString errorString() const { return m_dir.errorString(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LockFile> m_lock;
};

// The words for a folder of the program's work (`kind`: "working folder",
// "temporary folder") that took no more: "the working folder <folder> is
// full" for a full disk or quota, else "the working folder <folder> refused
// the write: <the system's words>".
QString FullFolderText(const QString& kind, const QString& folder, int systemError);
// The same for a folder of work that could not be made in `folder`, from
// the text of the error (QTemporaryDir::errorString): a full disk is told as
// in FullFolderText.
QString UnmadeFolderText(const QString& kind, const QString& folder, const QString& error);

// Removes from `parent` what killed owners of working folders of these
// prefixes left there: each folder no living owner holds, with all it
// holds, and a plain file of such a name (as older unpacking left them),
// once they are a few seconds old (an owner locks its folder just after
// making it). Links are left alone, and never followed inside a folder.
void removeStaleWorkFolders(const QString& parent, const QStringList& prefixes);

} // namespace ksm
