#pragma once
// The steps of SQLite's machine that the statements run on a connection
// take while the count lives: a statement that reads a table whole takes
// some for each of its rows, one that finds its rows through an index a
// few. A statement tells its steps when it ends, with those of its earlier
// runs not told yet (a prepared statement kept for reuse): count from
// before the statements a test compares first run. A test links
// SQLite::SQLite3 to use it.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

class KsmMachineSteps {
public:
    explicit KsmMachineSteps(const QSqlDatabase& db)
        : m_handle(*static_cast<sqlite3* const*>(db.driver()->handle().constData())) {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_PROFILE, &KsmMachineSteps::ended, this);
    }
    ~KsmMachineSteps() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    KsmMachineSteps(const KsmMachineSteps&) = delete;
    KsmMachineSteps& operator=(const KsmMachineSteps&) = delete;
    long steps = 0;

private:
    static int ended(unsigned, void* self, void* statement, void*) {
        static_cast<KsmMachineSteps*>(self)->steps +=
            sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
    sqlite3* m_handle;
};
