#pragma once
// What every benchmark shares: a temp home and settings folder, the scripted
// prompter (no box blocks), databases with the program's tables, and a
// plain connection for the raw side of a comparison.

#include "data/db/KsmConnection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

// Set by main: the small sizes and single iterations of `--smoke`.
extern bool g_smoke;

class BenchEnv {
public:
    // Files go to a new temporary folder under `base` (the system's
    // temporary folder when empty; /dev/shm keeps them in memory).
    explicit BenchEnv(const QString& base = QString());
    ~BenchEnv();
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A new database `name` with every competition table, open as the
    // shared connection.
    QSqlDatabase openShared(const QString& name);
    // The existing database file `name` as the shared connection, as it is.
    QSqlDatabase openSharedFile(const QString& name);
    void closeShared();

    // A new database `name` with the same tables on a plain connection of
    // its own (the raw side); closed by closeRaw or at the end.
    QSqlDatabase openRaw(const QString& name);
    void closeRaw();

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldConfig;
    std::unique_ptr<KsmConnection> m_shared;
    QString m_rawName;
};

// Gives every register name stored without its key (NameKey) the key the
// program keeps beside it: its writer stores it, its start fills what
// another program left out. The fixtures store their players with bare
// SQL, and a register without keys is one the program never reads.
void KeyRegisterNames(const QSqlDatabase& db);

// Runs `sql` on a plain connection; aborts the benchmark run on an error.
void RawExec(const QSqlDatabase& db, const QString& sql);

// Runs the sqlite3 program with `script` on the database file `db`; false
// when it fails. What it says on stderr goes to a file beside the database
// (the .import of a file warns of every short line), as a user's shell
// would send it away, rather than through a pipe this process reads; what
// it prints on stdout is thrown away.
bool RunSqlite3(const QString& db, const QByteArray& script);

// The seconds since `start`, for a benchmark that times its own side and
// its reference's in pairs.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads every value of every row of an executed query, as a window filling
// its grid would; the number of rows.
inline int ReadEveryValue(QSqlQuery& q) {
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}
