#include "data/db/drtDb.h"

#include "data/db/KsmSql.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmNativeStatement.h"
#include "data/base/drtUtils_Text.h"
#include "platform/KsmDurable.h"
#include "platform/KsmLockFile.h"
#include "platform/KsmPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

// A connection name no other connection uses.
static QString uniqueConnectionName(const QString& prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString BuildConnectionString(const QString& path) { return QStringLiteral("Data Source=%1;").arg(path); }

QString DataSourceFromConnectionString(const QString& connectionString) {
    QString collected;
    bool seen = false;
    for (QChar c : connectionString) {
        if (seen && c == QLatin1Char(';')) break;
        collected += c;
        if (collected.contains(QLatin1String("Source="))) {
            collected.clear();
            seen = true;
        }
    }
    return seen ? collected : QString();
}

bool TableExists(const QSqlDatabase& db, const QString& name) {
    if (!db.isValid() || !db.isOpen()) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column) {
    if (!db.isValid() || !db.isOpen()) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    q.addBindValue(column);
    return q.exec() && q.next();
}

// The tables of the file, read only. A probe only reads: it takes no lock,
// never unmasks or masks the file it looks at, and makes no copy of it (a
// start that probes its template would write the database folder).
static QStringList tablesInFile(const QString& path) {
    if (const QString why = NoDatabaseFileReason(path); !why.isEmpty()) throw DbError(why);
    bool notDatabase = false;  // SQLITE_NOTADB
    QStringList tables;
    try {
        tables = ReadTableNamesInPlace(path, &notDatabase);
    } catch (const DbError& e) {
        if (notDatabase) throw DbError(QStringLiteral("The file %1 is not a database.").arg(path));
        throw DbError(QStringLiteral("Cannot read the database file %1: %2").arg(path, e.text()));
    }
    tables.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    return tables;
}

bool TablesExistInFile(const QString& connectionString, const QStringList& names) {
    const QStringList tables = tablesInFile(DataSourceFromConnectionString(connectionString));
    // SQLite compares table names without regard to case.
    for (const QString& name : names)
        if (!tables.contains(name, Qt::CaseInsensitive)) return false;
    return true;
}

const QStringList& CoreTableNames() {
    static const QStringList kCore{QStringLiteral("Teams"), QStringLiteral("Players"), QStringLiteral("Matchlog")};
    return kCore;
}

QString MissingCoreTablesReason(const QString& path) {
    QStringList tables;
    try {
        tables = tablesInFile(path);
    } catch (const DbError&) {
        return QStringLiteral("it is not a database");
    }
    QStringList missing;
    for (const QString& name : CoreTableNames())
        if (!tables.contains(name, Qt::CaseInsensitive)) missing << name;
    if (missing.isEmpty()) return {};
    if (tables.isEmpty()) return QStringLiteral("it is not a Kestrum database: it holds no tables");
    return (missing.size() == 1 ? QStringLiteral("it is not a Kestrum database: it lacks the table %1")
                                : QStringLiteral("it is not a Kestrum database: it lacks the tables %1"))
        .arg(missing.join(QStringLiteral(", ")));
}

QString DatabaseHoldingsText(const QString& path) {
    try {
        return CountText(CountRowsInPlace(path, QStringLiteral("Players")), QStringLiteral("player"),
                         QStringLiteral("players")) +
               QStringLiteral(" and ") +
               CountText(CountRowsInPlace(path, QStringLiteral("Matchlog")), QStringLiteral("match"),
                         QStringLiteral("matches"));
    } catch (const DbError&) {
        return {};
    }
}

bool TableExistsInFile(const QString& connectionString, const QString& name) {
    return TablesExistInFile(connectionString, {name});
}

// ---- folders and remembered names -------------------------------------------

#include "data/db/drtDbTables.h"
#include "data/db/drtUtils.h"
#include "platform/KsmPrompter.h"
#include "settings/keys/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <cstring>
#include <filesystem>

static const QString kDefaultDatabaseName = QStringLiteral("kestrum.ksm");
static const QString kAutoplayName = QStringLiteral("autoplay.mdb");

// The folder, made when missing; a folder that cannot be made (no room for
// another file, a program folder below one nobody may write in) is refused
// with what stands in the way.
static QString programSubfolder(const QString& name) {
    const QString folder = ProgramDir() + name;
    if (QDir(folder).exists()) return folder;
    QString why;
    if (!ksm::makeFolder(folder, &why)) throw DbError(QStringLiteral("Cannot create %1: %2").arg(folder, why));
    return folder;
}

QString DatabaseFolder() { return programSubfolder(QStringLiteral("database")); }

static bool namesDatabase(const QString& path) {
    return path.contains(QLatin1String(".mdb")) || path.contains(QLatin1String(".ksm"));
}

QString CurrentDatabaseFile() {
    const QString def = DatabaseFolder() + QLatin1Char('/') + kDefaultDatabaseName;
    const QString value = ksm::setting::DatabaseFile.read();
    const QString result = (!value.isEmpty() && namesDatabase(value)) ? value : def;
    // Only a file that is there is remembered: a first start ended before
    // its database was made must not leave the next one "not found".
    if (result != value && QFileInfo::exists(result)) ksm::setting::DatabaseFile.write(result);
    return result;
}

void SetCurrentDatabase(const QString& path) {
    ksm::setting::DatabaseFile.write(path);
}

QString AutoplayFolder() { return programSubfolder(QStringLiteral("autoplay")); }

QString AutoplayDatabasePath() {
    QString path = AutoplayFolder() + QLatin1Char('/') + kAutoplayName;
    const QString stored = ksm::setting::AutoplayDatabase.read();
    if (stored.contains(QLatin1String(".mdb"))) path = stored;
    ksm::setting::AutoplayDatabase.write(path);
    return path;
}

bool CreateEmptyDatabaseFile(const QString& path) {
    // A valid SQLite file of one small page and no tables: never a 0-byte
    // file, which a masked header would turn into something no engine opens.
    const QString name = uniqueConnectionName(QStringLiteral("ksm_create_"));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA page_size=512")) && q.exec(QStringLiteral("VACUUM"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok && QFileInfo(path).size() > 0;
}

static bool startsLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(16);
    return head.size() == 16 && (std::memcmp(head.constData(), kSqliteSignature, 16) == 0 ||
                                 std::memcmp(head.constData(), kMaskedSignature, 16) == 0);
}

bool IsEmptyDatabaseFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() >= 1024) return false;
    const QByteArray b = f.readAll();
    if (b.size() < 108) return false;
    const bool signature = std::memcmp(b.constData(), kSqliteSignature, 16) == 0 ||
                           std::memcmp(b.constData(), kMaskedSignature, 16) == 0;
    const int pageSize = (static_cast<quint8>(b[16]) << 8) | static_cast<quint8>(b[17]);
    // One page whose schema table is an empty leaf: no tables, indexes or views.
    const bool onePage = pageSize == b.size();
    const bool emptySchema = static_cast<quint8>(b[100]) == 0x0D && b[103] == 0 && b[104] == 0;
    return signature && onePage && emptySchema;
}

namespace {
// Builds a database beside `path` (an empty file, then `build` on it in one
// transaction when given), masks it and renames it over `path`. The file at
// `path` is replaced only by a complete new one.
bool buildDatabaseInPlace(const QString& path, const std::function<void(const QSqlDatabase&)>& build,
                          QString* error) {
    auto fail = [&](const QString& why, const QString& temp) {
        if (!temp.isEmpty()) QFile::remove(temp);
        if (error) *error = why;
        return false;
    };
    const QString temp = path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!CreateEmptyDatabaseFile(temp)) return fail(QStringLiteral("Cannot create the database file %1.").arg(path), temp);
    if (build) {
        KsmConnection c(uniqueConnectionName(QStringLiteral("ksm_build_")));
        QString why;
        if (!c.open(temp, &why)) return fail(why, temp);
        try {
            InTransaction(c.database(), [&] { build(c.database()); });
        } catch (const DbError& e) {
            c.close();
            return fail(e.text(), temp);
        } catch (const std::exception& e) {
            c.close();
            return fail(QString::fromLocal8Bit(e.what()), temp);
        }
        c.close();  // masks the new file
    } else {
        MaskDatabaseHeader(temp, false);
    }
    // On disk before it replaces the old file, and the replacement on disk
    // before anyone relies on it: a crash leaves the old file or the new one.
    if (!ksm::SyncToDisk(temp)) return fail(QStringLiteral("Cannot write the database file %1.").arg(temp), temp);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) return fail(QStringLiteral("Cannot replace %1: %2").arg(path, QString::fromLocal8Bit(ec.message())), temp);
    ksm::SyncToDisk(QFileInfo(path).absolutePath());
    return true;
}
} // namespace

void RemoveStaleRebuildFiles(const QString& path) {
    const QFileInfo fi(path);
    const QDir folder = fi.absoluteDir();
    const QString prefix = fi.fileName() + QStringLiteral(".new-");
    static const QStringList kCompanions{QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                         QStringLiteral("-shm"), QStringLiteral(".lock"),
                                         QStringLiteral(".lock.rmlock")};
    const auto isId = [](const QString& s) {
        return s.size() == 8 && std::all_of(s.begin(), s.end(), [](QChar c) { return isxdigit(c.unicode()) != 0; });
    };
    QStringList temps;
    // The prefix is compared here: a name filter would build a pattern
    // matcher at every open for what a plain comparison tells.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.startsWith(prefix)) continue;
        const QString id = name.mid(prefix.size(), 8);
        if (isId(id) && kCompanions.contains(name.mid(prefix.size() + 8)) && !temps.contains(prefix + id))
            temps << prefix + id;
    }
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-ksm::kUnreadableLockSeconds);
    for (const QString& t : temps) {
        const QString temp = folder.filePath(t);
        if (ksm::LockFile::isHeld(temp + QStringLiteral(".lock"))) continue;  // a rebuild that runs
        // A rebuild that has just made its file has not locked it yet.
        const bool recent = std::any_of(kCompanions.begin(), kCompanions.end(), [&](const QString& s) {
            const QFileInfo f(temp + s);
            return f.exists() && f.lastModified() > settled;
        });
        if (recent) continue;
        for (const QString& s : kCompanions)
            if (s != QStringLiteral(".lock")) QFile::remove(temp + s);
        ksm::LockFile::removeIfStale(temp + QStringLiteral(".lock"));
    }
}

QString NotOurDatabaseText(const QString& path) {
    return QStringLiteral("%1 is not a Kestrum database. The file was left unchanged.").arg(path);
}

QString ForeignDatabaseReason(const QString& path) {
    // A file another connection holds is open, so its header is plain: the
    // connection attempt tells that it is in use (or read-only).
    if (IsFileInUse(path)) return {};
    // A journal that is no file: the connection refuses it in words, and
    // the look at the tables must not wait on it first.
    if (!UnusableCompanionReason(path).isEmpty()) return {};
    {
        // Only a plain SQLite file can be another program's.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray(kSqliteSignature, 16)) return {};
    }
    QStringList ours = CompetitionTableNames();
    ours << QStringLiteral("Autoplay") << QStringLiteral("AutoplaySc");
    const QString name = uniqueConnectionName(QStringLiteral("ksm_foreign_"));
    bool tables = false, anyOurs = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                while (q.next()) {
                    const QString table = q.value(0).toString();
                    if (table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) continue;
                    tables = true;
                    if (ours.contains(table, Qt::CaseInsensitive)) anyOurs = true;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tables && !anyOurs ? NotOurDatabaseText(path) : QString();
}

static const QString kLastUsedNotFound = QStringLiteral("The last used database was not found.\n");

bool EnsureDatabaseFile(bool remembered) {
    if (QFileInfo::exists(CurrentDatabaseFile())) return true;
    const QString path = DatabaseFolder() + QLatin1Char('/') + kDefaultDatabaseName;
    if (QFileInfo::exists(path)) {
        SetCurrentDatabase(path);
        if (remembered) ShowInfo(kLastUsedNotFound + QStringLiteral("The active database is now set to ") + path);
        return true;
    }
    // The tables are added by the schema upgrade when the file is opened.
    if (!CreateEmptyDatabaseFile(path)) return false;
    SetCurrentDatabase(path);
    if (remembered)
        ShowInfo(kLastUsedNotFound + QStringLiteral("A new copy of the default database was created (") + path +
                 QLatin1Char(')'));
    return true;
}

bool RenameMdbDatabase(QString& path) {
    const QFileInfo fi(path);
    if (fi.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) != 0) return false;
    if (!fi.exists() || IsFileInUse(path)) return false;
    const QString target = path.left(path.size() - 4) + QStringLiteral(".ksm");
    if (!QFile::rename(path, target)) return false;  // never over an existing file
    path = target;
    return true;
}

bool RebuildEmptyDatabase(const QString& path) { return RebuildEmptyDatabase(path, CreateAllCompetitionTables); }

bool RebuildEmptyDatabase(const QString& path, const std::function<void(const QSqlDatabase&)>& createTables) {
    RemoveStaleRebuildFiles(path);
    const QFileInfo fi(path);
    if (!fi.exists()) return false;
    if (IsFileInUse(path)) return true;
    if (fi.size() >= 1024) return false;
    // Only an empty file or a database too small to hold its tables is
    // rebuilt: a small file of anything else (a text file named on the
    // command line) is never deleted.
    if (fi.size() > 0 && !startsLikeDatabase(path)) return false;
    return buildDatabaseInPlace(path, createTables, nullptr);
}

bool MakeEmptyTemplateDatabase(const QString& path, QString* error) {
    RemoveStaleRebuildFiles(path);
    const QFileInfo fi(path);
    if (fi.exists()) {
        if (IsFileInUse(path)) return true;
        if (fi.size() >= 1024) return false;
        if (fi.size() > 0 && !IsEmptyDatabaseFile(path)) {
            if (error) *error = NotOurDatabaseText(path);
            return false;
        }
        // Already our empty database, closed (masked): nothing to write.
        if (IsMaskedDatabase(path)) return true;
    }
    return buildDatabaseInPlace(path, nullptr, error);
}

bool CreateDatabaseDialog(QString& path) {
    path.clear();
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Save;
    r.caption = ProgramTitle + QStringLiteral(" -  Create database");
    r.directory = DatabaseFolder();
    r.fileName = QStringLiteral("*.ksm");
    r.filter = QStringLiteral("Kestrum DB (*.ksm);;Microsoft Access (*.mdb)");
    r.defaultSuffix = QStringLiteral("ksm");
    r.confirmOverwrite = true;
    QString chosen = ksm::prompter().fileDialog(r);
    if (chosen.isEmpty()) return false;

    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QLatin1String("mdb")) {
        // An existing ".mdb" file is taken and renamed below; a new one is made as ".ksm".
        if (!QFileInfo::exists(chosen)) chosen = chosen.left(chosen.size() - 4) + QStringLiteral(".ksm");
    } else if (suffix != QLatin1String("ksm")) {
        chosen += QStringLiteral(".ksm");
    }
    path = chosen;
    if (QFileInfo::exists(path)) {
        RenameMdbDatabase(path);
        ShowMessage(QStringLiteral("No database created. Using existing database ") + path);
        return true;
    }
    if (!CreateEmptyDatabaseFile(path)) {
        ShowError(QStringLiteral("Cannot create the database file %1.").arg(path));
        path.clear();
        return false;
    }
    return true;
}

bool ExportFolder(QString& path) {
    path = ProgramDir() + QStringLiteral("export");
    QDir().mkpath(path);
    return QDir(path).exists();
}

int CreateAutoplayDatabase() {
    const QString path = AutoplayDatabasePath();
    if (QFileInfo::exists(path)) return 0;
    // The tables are added by the schema upgrade.
    return CreateEmptyDatabaseFile(path) ? 1 : -1;
}

namespace {
// The template database on a short-lived connection of its own.
std::unique_ptr<KsmConnection> openAutoplayDatabase() {
    auto c = std::make_unique<KsmConnection>(uniqueConnectionName(QStringLiteral("ksm_autoplay_")));
    QString err;
    if (!c->open(AutoplayDatabasePath(), &err)) throw DbError(err);
    return c;
}
} // namespace

QList<AutoplayTemplateItem> OpenAutoplayTemplates() {
    auto c = openAutoplayDatabase();
    KsmQuery q(c->database(), QStringLiteral("SELECT ID, TheDate, Title FROM Autoplay ORDER BY Title"));
    QList<AutoplayTemplateItem> items;
    while (q.next())
        items.append({q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("Title")),
                      q.asString(QStringLiteral("TheDate"))});
    return items;
}

void LoadAutoplayTemplate(int id, int& highestOut, QString& title) {
    title = QStringLiteral("NOT FOUND !");
    highestOut = 0;
    auto c = openAutoplayDatabase();
    KsmQuery q(c->database(), QStringLiteral("SELECT Title, HighestOut FROM Autoplay WHERE ID = ?"), {id});
    if (q.next()) {
        title = q.asString(QStringLiteral("Title"));
        highestOut = q.asInt(QStringLiteral("HighestOut"));
    }
}

int LoadAutoplayScores(int id, QStringList& scores) {
    scores.clear();
    auto c = openAutoplayDatabase();
    KsmQuery q(c->database(),
               QStringLiteral("SELECT Score, AutoplayId FROM AutoplaySc WHERE AutoplayId = ? ORDER BY Score"), {id});
    int first = 0;
    while (q.next()) {
        if (scores.isEmpty()) first = q.asInt(QStringLiteral("AutoplayId"));
        scores << q.asString(QStringLiteral("Score"));
    }
    return first;
}

QStringList ReadStoredAutoplayScores(int id) {
    auto c = openAutoplayDatabase();
    KsmQuery q(c->database(), QStringLiteral("SELECT Score FROM AutoplaySc WHERE AutoplayId = ? ORDER BY ID"), {id});
    QStringList scores;
    while (q.next()) scores << q.asString(QStringLiteral("Score"));
    return scores;
}

void DeleteAutoplayTemplate(int id) {
    auto c = openAutoplayDatabase();
    InTransaction(c->database(), [&] {
        ExecSql(c->database(), QStringLiteral("DELETE FROM Autoplay WHERE ID = ?"), {id});
        ExecSql(c->database(), QStringLiteral("DELETE FROM AutoplaySc WHERE AutoplayId = ?"), {id});
    });
}

int SaveAutoplayTemplate(int id, const QString& title, const QList<int>& scores, int highestOut) {
    auto c = openAutoplayDatabase();
    const QSqlDatabase& db = c->database();
    const QString now = DbDateTimeText(QDateTime::currentDateTime());
    int saved = id;
    InTransaction(db, [&] {
        if (id < 1) {
            KsmQuery q(db);
            q.run(QStringLiteral("INSERT INTO Autoplay (Title, TheDate, RecNums, HighestOut) VALUES (?, ?, ?, ?)"),
                  {title, now, static_cast<int>(scores.size()), highestOut});
            saved = static_cast<int>(q.lastInsertId());
        } else {
            ExecSql(db, QStringLiteral("UPDATE Autoplay SET Title = ?, TheDate = ?, RecNums = ?, HighestOut = ? WHERE ID = ?"),
                    {title, now, static_cast<int>(scores.size()), highestOut, id});
            ExecSql(db, QStringLiteral("DELETE FROM AutoplaySc WHERE AutoplayId = ?"), {id});
        }
        for (int score : scores)
            ExecSql(db, QStringLiteral("INSERT INTO AutoplaySc (Score, AutoplayId) VALUES (?, ?)"), {score, saved});
    });
    return saved;
}
