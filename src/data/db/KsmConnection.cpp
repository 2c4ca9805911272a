#include "data/db/KsmConnection.h"

#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmQueryCache.h"
#include "platform/KsmLockFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>
#include <sys/stat.h>

const char kSqliteSignature[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// Never change: every database closed by the program carries it.
const char kMaskedSignature[16] = {'K', 'e', 's', 't', 'r', 'u', 'm', ' ', 'D', 'B', ' ', 'f', 'i', 'l', 'e', '\0'};

namespace {
KsmConnection* g_shared = nullptr;

bool startsWith(const QString& path, const char sig[16]) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(16);
    return head.size() == 16 && std::memcmp(head.constData(), sig, 16) == 0;
}

// The first line is the message; the second says who holds the file, so a
// copy on another computer (a database on a shared folder) can be found.
QString inUseText(const QString& lockPath, const ksm::LockOwner& owner) {
    return QStringLiteral("The database file is in use by another process.\nIt is held by %1 (lock file %2).")
        .arg(owner.describe(), lockPath);
}
} // namespace

KsmConnection* SharedConnection() { return g_shared; }
void SetSharedConnection(KsmConnection* c) { g_shared = c; }

QString DatabaseLockPath(const QString& path) { return path + QStringLiteral(".lock"); }

bool IsReadOnlyFile(const QString& path) {
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(QFile::permissions(path) & anyWrite)) return true;
    QFile f(path);
    return !f.open(QIODevice::ReadWrite);
}

bool IsUnreadableFile(const QString& path) {
    constexpr auto anyRead = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!(QFile::permissions(path) & anyRead)) return true;
    QFile f(path);
    return !f.open(QIODevice::ReadOnly);
}

bool IsFileInUse(const QString& path) {
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) return true;
    if (ksm::LockFile::isHeld(DatabaseLockPath(path))) return true;
    return IsReadOnlyFile(path);
}

namespace {
// What stands at a path that is no plain file, in words ("a named pipe").
QString KindOfEntry(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a plain file");
}
} // namespace

QString NoDatabaseFileReason(const QString& path) {
    struct stat st;
    // stat never opens what it looks at: a named pipe does not wait.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("The database file %1 does not exist.").arg(path);
    if (S_ISREG(st.st_mode)) return {};
    return QStringLiteral("%1 is %2, not a database file.").arg(path, KindOfEntry(st.st_mode));
}

QString UnusableCompanionReason(const QString& path) {
    static const struct {
        const char* suffix;
        const char* name;
    } kCompanions[] = {{"-journal", "journal"}, {"-wal", "write-ahead log"}};
    for (const auto& c : kCompanions) {
        const QString companion = path + QLatin1String(c.suffix);
        struct stat st;
        // lstat never opens what it looks at: a named pipe does not wait.
        if (::lstat(QFile::encodeName(companion).constData(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        return QStringLiteral("its %1 %2 is %3, not a file the database can use; remove it")
            .arg(QLatin1String(c.name), companion, KindOfEntry(st.st_mode));
    }
    return {};
}

bool IsMaskedDatabase(const QString& path) { return startsWith(path, kMaskedSignature); }

void MaskDatabaseHeader(const QString& path, bool restore) {
    try {
        if (IsFileInUse(path)) return;
        const char* from = restore ? kMaskedSignature : kSqliteSignature;
        const char* to = restore ? kSqliteSignature : kMaskedSignature;
        if (!startsWith(path, from)) return;
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite)) return;
        f.seek(0);
        f.write(to, 16);
        f.close();
    } catch (...) {
    }
}

KsmConnection::KsmConnection(const QString& connectionName) : m_name(connectionName) {}

KsmConnection::~KsmConnection() {
    close();
    if (QSqlDatabase::contains(m_name)) QSqlDatabase::removeDatabase(m_name);
}

bool KsmConnection::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase KsmConnection::database() const {
    return QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false) : QSqlDatabase();
}

QString KsmConnection::connectionString() const {
    return m_path.isEmpty() ? QString() : QStringLiteral("Data Source=%1;").arg(m_path);
}

bool KsmConnection::open(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    close();
    const QString abs = QFileInfo(path).absoluteFilePath();
    // Each reason a file cannot serve is told as it is: a folder or a file
    // nobody may read is not "read-only".
    if (const QString why = NoDatabaseFileReason(abs); !why.isEmpty()) return fail(why);

    auto lock = std::make_unique<ksm::LockFile>(DatabaseLockPath(abs));
    if (ksm::LockOwner owner; ksm::LockFile::isHeld(lock->path(), &owner)) return fail(inUseText(lock->path(), owner));
    if (const QString why = UnusableCompanionReason(abs); !why.isEmpty())
        return fail(QStringLiteral("Cannot open the database %1: %2").arg(abs, why));
    if (IsUnreadableFile(abs)) return fail(QStringLiteral("The database file %1 cannot be read.").arg(abs));
    if (IsReadOnlyFile(abs)) return fail(QStringLiteral("The database file %1 is read-only.").arg(abs));
    const bool wasMasked = IsMaskedDatabase(abs);
    // Restore before the lock is taken: an open file is never touched.
    if (wasMasked) MaskDatabaseHeader(abs, true);
    if (!lock->tryLock()) {
        if (wasMasked) MaskDatabaseHeader(abs, false);
        if (lock->heldByOther()) return fail(inUseText(lock->path(), lock->owner()));
        return fail(QStringLiteral("Cannot create the lock file %1: %2").arg(lock->path(), lock->errorString()));
    }

    {
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(abs);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        QString why;
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            // SQLite opens lazily: reading the schema proves it is a database.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                why = q.lastError().text();
            } else {
                q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
                // The rollback journal stays (a database on a network folder
                // cannot keep a write-ahead log), kept between commits: a
                // commit ends by zeroing the journal's header and syncing it,
                // which is what makes it outlive a power cut. A journal deleted
                // at each commit would also need its folder flushed (and the
                // file made anew, and its folder flushed, at the next one).
                // EXTRA still flushes the folder should the journal ever be
                // deleted at a commit. Past 1 MB a kept journal is cut back.
                if (!q.exec(QStringLiteral("PRAGMA synchronous=EXTRA"))) why = q.lastError().text();
                else if (!q.exec(QStringLiteral("PRAGMA journal_mode=PERSIST")) || !q.next())
                    why = q.lastError().text();
                else if (q.value(0).toString() != QLatin1String("persist"))
                    why = QStringLiteral("the journal cannot be kept (journal mode %1)").arg(q.value(0).toString());
                else if (!q.exec(QStringLiteral("PRAGMA journal_size_limit=1048576")))
                    why = q.lastError().text();
                // SQLite's own 2 MB of cached pages hold less than the leg
                // index pages of one category of a season's log: every
                // filter of the log read them all from the file again. The
                // cache stays valid between reads while no one writes.
                else if (!q.exec(QStringLiteral("PRAGMA cache_size=-32768")))
                    why = q.lastError().text();
                else if (!RegisterNameCollation(db))
                    why = QStringLiteral("the order of names cannot be set");
            }
        }
        if (!why.isEmpty()) {
            db.close();
            lock->unlock();
            if (wasMasked) MaskDatabaseHeader(abs, false);
            return fail(QStringLiteral("Cannot open the database %1: %2").arg(abs, why));
        }
    }
    m_lock = std::move(lock);
    m_path = abs;
    return true;
}

void KsmConnection::close() {
    ForgetPreparedQueries(m_name);  // their statements die with the connection
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            // Back to a journal deleted at each commit: the kept journal goes
            // with it, and the closed file stands alone in its folder.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            db.close();
        }
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
        if (!m_path.isEmpty()) MaskDatabaseHeader(m_path, false);
    }
    m_path.clear();
}
