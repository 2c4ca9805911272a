/*
 * Gives each test its own folder, environment variables, scripted prompter and, on request, a
 * database that serves as the shared connection. SetUp remembers the environment it replaces;
 * TearDown checks what the test stored, closes the database, and only then puts the environment
 * back and drops the folder. The free functions read and write whole files and turn a thrown
 * exception into its text.
 */
#include "support/TestEnv.h"

#include "support/KsmDrawRules.h"

#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "support/KsmRecordsRules.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

bool CreateEmptySqliteFile(const QString& path) { return CreateEmptyDatabaseFile(path); }

void KsmTestBase::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    m_oldHome = qgetenv("KSM_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(m_dir->path() + QStringLiteral("/home"));
    QDir().mkpath(m_dir->path() + QStringLiteral("/config"));
    qputenv("KSM_HOME", (m_dir->path() + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_dir->path() + QStringLiteral("/config")).toLocal8Bit());
    m_prompter = &ksm::installScriptedPrompter();
}

void KsmTestBase::TearDown() {
    // Whatever road the test walked, the draws it stored keep their rules.
    CheckDrawRulesAtTestEnd(m_dir ? m_dir->path() : QString());
    // And the matches it stored, in whichever file, keep the records' rules.
    ksmtest::CheckRecordsRulesAtTestEnd(m_dir ? m_dir->path() : QString(), m_conn.get());
    // Checks the test's own database once more on its way out, so the skip reason may be cleared
    // only after this call.
    closeSharedDatabase();
    ksmtest::RecordsRulesTestEnded();
    SetCurrentDateTimeForTests(QDateTime());  // a clock a test set stops with it
    m_prompter = nullptr;
    // Installs a fresh prompter, so answers and records of this test do not reach the next one.
    ksm::installScriptedPrompter();
    qputenv("KSM_HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    // Comes last because the checks and the open database above still need the files in the
    // folder.
    m_dir.reset();
}

QString KsmTestBase::tempPath(const QString& name) const {
    return name.isEmpty() ? m_dir->path() : m_dir->path() + QLatin1Char('/') + name;
}

QSqlDatabase KsmTestBase::openSharedDatabase(const QString& fileName) {
    // Lets a test open a second file, or the same one again: the former connection is checked and
    // released before its name is used anew.
    closeSharedDatabase();
    const QString path = tempPath(fileName);
    if (!QFile::exists(path)) CreateEmptySqliteFile(path);
    m_conn = std::make_unique<KsmConnection>(QStringLiteral("ksm_test_shared"));
    QString err;
    if (!m_conn->open(path, &err)) {
        ADD_FAILURE() << err.toStdString();
        return {};
    }
    SetSharedConnection(m_conn.get());
    return m_conn->database();
}

void KsmTestBase::closeSharedDatabase() {
    // The matches the test stored keep the records' rules.
    if (m_conn) ksmtest::CheckRecordsRules(*m_conn);
    // Another connection that a window has made the shared one is left in place.
    if (SharedConnection() == m_conn.get()) SetSharedConnection(nullptr);
    m_conn.reset();
}

QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

// Catches only what derives from std::exception; anything else passes on to the caller.
QString ThrownText(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
