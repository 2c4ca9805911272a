/*
 * Builds and takes apart connection texts, looks up tables and columns, and settles which folders
 * and files the program's databases use. Both path getters read the "Database" settings section,
 * fall back to a default path when the stored text does not qualify, and write the outcome back,
 * so asking for a path also stores it. Folders are created on demand, and a failure to create one
 * is thrown as DbError.
 */
#include "data/drtDb.h"

#include "data/KsmSql.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

QString BuildConnectionString(const QString& path) { return QStringLiteral("Data Source=%1;").arg(path); }

// Collects characters and starts afresh right after "Source=", then stops at the next ";". "Data
// Source=C:/a.ksm;" gives "C:/a.ksm". The marker is case-sensitive, a path holding ";" is cut
// there, and a text without the marker gives a null string.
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

bool TableExistsInFile(const QString& connectionString, const QString& name) {
    const QString path = DataSourceFromConnectionString(connectionString);
    // A fresh UUID in the name keeps this connection from replacing one that is already
    // registered.
    KsmConnection c(QStringLiteral("ksm_tableexists_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString err;
    if (!c.open(path, &err)) throw DbError(err);
    const bool r = TableExists(c.database(), name);
    c.close();
    return r;
}

// ---- folders and remembered names -------------------------------------------

#include "data/drtUtils.h"

#include <QDir>
#include <QSqlDatabase>

static const QString kDefaultDatabaseName = QStringLiteral("kestrum.ksm");
static const QString kAutoplayName = QStringLiteral("autoplay.mdb");

QString DatabaseFolder() {
    const QString folder = ProgramDir() + QStringLiteral("database");
    if (!QDir(folder).exists() && !QDir().mkdir(folder)) throw DbError(QStringLiteral("Cannot create ") + folder);
    return folder;
}

static bool namesDatabase(const QString& path) {
    return path.contains(QLatin1String(".mdb")) || path.contains(QLatin1String(".ksm"));
}

QString CurrentDatabaseFile() {
    const QString def = DatabaseFolder() + QLatin1Char('/') + kDefaultDatabaseName;
    QString value;
    RegString(true, QStringLiteral("Database"), QStringLiteral("Filename"), value, def);
    // The test is a case-sensitive search anywhere in the text. A value that fails it is
    // overwritten with the default by the next statement.
    const QString result = (!value.isEmpty() && namesDatabase(value)) ? value : def;
    WriteRegString(QStringLiteral("Database"), QStringLiteral("Filename"), result);
    return result;
}

void SetCurrentDatabase(const QString& path) {
    WriteRegString(QStringLiteral("Database"), QStringLiteral("Filename"), path);
}

QString AutoplayFolder() {
    const QString folder = ProgramDir() + QStringLiteral("autoplay");
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) throw DbError(QStringLiteral("Cannot create ") + folder);
    return folder;
}

QString AutoplayDatabasePath() {
    QString path = AutoplayFolder() + QLatin1Char('/') + kAutoplayName;
    QString stored;
    ReadRegString(QStringLiteral("Database"), QStringLiteral("Autoplay"), stored);
    if (stored.contains(QLatin1String(".mdb"))) path = stored;
    WriteRegString(QStringLiteral("Database"), QStringLiteral("Autoplay"), path);
    return path;
}

bool CreateEmptyDatabaseFile(const QString& path) {
    // A valid SQLite file of one small page and no tables: never a 0-byte
    // file, which a masked header would turn into something no engine opens.
    const QString name = QStringLiteral("ksm_create_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The inner block ends the life of the query and the database handle before
        // removeDatabase, which requires that nothing still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // SQLite applies a new page size when VACUUM rebuilds the file, so the order of the
            // two statements matters.
            ok = q.exec(QStringLiteral("PRAGMA page_size=512")) && q.exec(QStringLiteral("VACUUM"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok && QFileInfo(path).size() > 0;
}
