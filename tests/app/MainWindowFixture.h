#pragma once
// The main window started offscreen as the program starts it, on a fresh
// program folder and settings.

#include "app/drtMdiMain.h"
#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "data/db/drtDbTables.h"
#include "support/TestEnv.h"
#include "data/db/KsmSql.h"

#include <memory>

class MainWindowTest : public KsmTestBase {
protected:
    // The window places a file in the user's Templates folder: never the real one.
    void SetUp() override {
        KsmTestBase::SetUp();
        m_templates = qgetenv("XDG_TEMPLATES_DIR");
        qunsetenv("XDG_TEMPLATES_DIR");
    }
    void TearDown() override {
        if (m_templates.isNull()) qunsetenv("XDG_TEMPLATES_DIR");
        else qputenv("XDG_TEMPLATES_DIR", m_templates);
        KsmTestBase::TearDown();
    }
    // Creates the main window and shows it, as the program does at start.
    std::unique_ptr<TfrmMDImain> start(const QStringList& args = {}) {
        auto w = std::make_unique<TfrmMDImain>(args);
        w->show();
        return w;
    }
    QString defaultFile() { return DatabaseFolder() + QStringLiteral("/kestrum.ksm"); }
    QString sharedPath() { return SharedConnection() ? SharedConnection()->path() : QString(); }

private:
    QByteArray m_templates;
};

// A masked database file with one table `t` holding `value`.
inline void makeDatabase(const QString& path, int value) {
    ASSERT_TRUE(CreateEmptySqliteFile(path));
    KsmConnection c(QStringLiteral("make"));
    ASSERT_TRUE(c.open(path));
    ExecSql(c.database(), QStringLiteral("CREATE TABLE t (a INTEGER)"));
    ExecSql(c.database(), QStringLiteral("INSERT INTO t VALUES (?)"), {value});
}

// A database of this program with every table, closed (so disguised).
inline void makeKestrumDatabase(const QString& path) {
    ASSERT_TRUE(CreateEmptyDatabaseFile(path));
    KsmConnection c(QStringLiteral("make"));
    ASSERT_TRUE(c.open(path));
    CreateAllCompetitionTables(c.database());
}

inline int valueInSharedDatabase() { return ScalarSql(SharedDb(), QStringLiteral("SELECT a FROM t")).toInt(); }
