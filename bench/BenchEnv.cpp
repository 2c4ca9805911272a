/*
 * Gives a benchmark its surroundings: a temporary folder whose home and settings directories stand
 * in for the user's through two environment variables, and up to two SQLite databases inside it.
 * One is opened through KsmConnection and registered as the program's shared connection, the other
 * is a plain Qt connection. New databases on both sides go through the same steps (page size,
 * tables, read indexes), so their times can be compared. The free functions run bare SQL, run the
 * sqlite3 program and fill in missing name keys.
 */
#include "BenchEnv.h"

#include "data/base/KsmNameKey.h"
#include "data/db/drtDb.h"
#include "data/db/drtDbTables.h"
#include "data/db/drtUpgrade.h"
#include "platform/KsmScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <vector>

bool g_smoke = false;

// Both sides on the page size of a database in use (the schema upgrade
// gives every real database 4096-byte pages and its read indexes).
static void useOrdinaryPages(const QSqlDatabase& db) {
    RawExec(db, QStringLiteral("PRAGMA page_size=4096"));
    RawExec(db, QStringLiteral("VACUUM"));
}

BenchEnv::BenchEnv(const QString& base)
    : m_dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/ksm-bench-XXXXXX")
                           : base + QStringLiteral("/ksm-bench-XXXXXX")) {
    // Read before the variables are overwritten below; the destructor puts these values back.
    m_oldHome = qgetenv("KSM_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(path(QStringLiteral("home")));
    QDir().mkpath(path(QStringLiteral("config")));
    qputenv("KSM_HOME", path(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    ksm::installScriptedPrompter();
}

BenchEnv::~BenchEnv() {
    // Both databases close here because the members go after this body, and m_dir deletes the
    // folder with its files.
    closeShared();
    closeRaw();
    qputenv("KSM_HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QSqlDatabase BenchEnv::openShared(const QString& name) {
    const QString file = path(name);
    // Closed before the removal, as `name` may be the very file the old connection has open.
    closeShared();
    QFile::remove(file);
    CreateEmptyDatabaseFile(file);
    openSharedFile(name);
    useOrdinaryPages(m_shared->database());
    CreateAllCompetitionTables(m_shared->database());
    CreateReadIndexes(m_shared->database());
    return m_shared->database();
}

QSqlDatabase BenchEnv::openSharedFile(const QString& name) {
    closeShared();
    const QString file = path(name);
    m_shared = std::make_unique<KsmConnection>(QStringLiteral("ksm_bench_shared"));
    QString err;
    if (!m_shared->open(file, &err)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(err));
        std::abort();
    }
    SetSharedConnection(m_shared.get());
    return m_shared->database();
}

void BenchEnv::closeShared() {
    if (!m_shared) return;
    // The registration is cleared only while it still points here, so a connection registered
    // since by someone else stays in place.
    if (SharedConnection() == m_shared.get()) SetSharedConnection(nullptr);
    m_shared.reset();
}

QSqlDatabase BenchEnv::openRaw(const QString& name) {
    closeRaw();
    const QString file = path(name);
    QFile::remove(file);
    // The name doubles as the mark that a raw connection exists: closeRaw does nothing while it is
    // empty.
    m_rawName = QStringLiteral("ksm_bench_raw");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_rawName);
    db.setDatabaseName(file);
    if (!db.open()) std::abort();
    useOrdinaryPages(db);
    CreateAllCompetitionTables(db);
    CreateReadIndexes(db);
    return db;
}

void BenchEnv::closeRaw() {
    if (m_rawName.isEmpty()) return;
    // With false Qt does not open the connection anew just to have it closed, and the temporary
    // handle is gone before removeDatabase runs.
    QSqlDatabase::database(m_rawName, false).close();
    QSqlDatabase::removeDatabase(m_rawName);
    m_rawName.clear();
}

void RawExec(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::abort();
    }
}

bool RunSqlite3(const QString& db, const QByteArray& script) {
    const QString said = db + QStringLiteral(".stderr");
    QProcess p;
    p.setStandardErrorFile(said);
    // What a script prints (the rows of a read) is thrown away as it comes.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db});
    p.write(script);
    p.closeWriteChannel();
    // Waits ten minutes at most (600000 ms); with -bail the script stops at its first error and
    // the exit code tells of it.
    const bool done = p.waitForFinished(600000) && p.exitCode() == 0;
    if (!done) {
        QFile f(said);
        f.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "sqlite3: %s\n", f.readAll().right(2000).constData());
    }
    return done;
}

void KeyRegisterNames(const QSqlDatabase& db) {
    for (const char* table : {"Players", "Teams"}) {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT ID, Name FROM %1 WHERE NameKey IS NULL AND Name IS NOT NULL")
                           .arg(QLatin1String(table))))
            std::abort();
        std::vector<std::pair<qint64, QString>> keys;
        while (read.next()) keys.emplace_back(read.value(0).toLongLong(), KsmNameKey(read.value(1).toString()));
        // The keys were gathered first so that the read has ended before the updates change the
        // same table.
        read.finish();
        QSqlQuery write(db);
        write.prepare(QStringLiteral("UPDATE %1 SET NameKey = ? WHERE ID = ?").arg(QLatin1String(table)));
        for (const auto& [id, key] : keys) {
            write.addBindValue(key);
            write.addBindValue(id);
            if (!write.exec()) std::abort();
        }
    }
}
