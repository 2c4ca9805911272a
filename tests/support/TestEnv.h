#pragma once
// Per-test environment: a temp folder as program folder (KSM_HOME) and as
// settings folder (XDG_CONFIG_HOME), a fresh scripted prompter, and helpers
// for a fresh database.

#include "platform/KsmScriptedPrompter.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "data/db/KsmConnection.h"

class KsmTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString tempPath(const QString& name = {}) const;
    // The scripted prompter installed for this test.
    ksm::ScriptedPrompter& prompts() { return *m_prompter; }
    // Opens (creating when missing) an SQLite file as the shared connection.
    QSqlDatabase openSharedDatabase(const QString& fileName = QStringLiteral("test.ksm"));
    void closeSharedDatabase();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ksm::ScriptedPrompter* m_prompter = nullptr;
    std::unique_ptr<KsmConnection> m_conn;
    QByteArray m_oldHome, m_oldConfig;
};

// Creates an empty SQLite database file at `path` (one page, no tables).
bool CreateEmptySqliteFile(const QString& path);
// The whole content of a file (empty when it cannot be read).
QByteArray ReadFileBytes(const QString& path);
// Writes `bytes` as the whole file; a failure fails the test.
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// The text of what `run` throws; empty when it throws nothing.
QString ThrownText(const std::function<void()>& run);
