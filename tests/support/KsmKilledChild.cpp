#include "support/KsmKilledChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kKillAtVariable[] = "KSM_TEST_KILL_AT";
// The line a child writes when it is where its parent kills it.
constexpr char kKillMeLine[] = "KILL ME NOW: ";

} // namespace

namespace ksmtest {

QString KillPoint() { return qEnvironmentVariable(kKillAtVariable); }

void WaitToBeKilled(const QString& report) {
    std::printf("\n%s%s\n", kKillMeLine, qPrintable(report));
    std::fflush(stdout);
    (void)std::getchar();  // the parent holds stdin open until it kills
    std::_Exit(3);
}

QString RunChildUntilKilled(const QString& testCase, const QString& killAt, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        ADD_FAILURE() << "cannot make " << folder.toStdString();
        return {};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kKillAtVariable), killAt);
    env.insert(QStringLiteral("TMPDIR"), folder);  // its folders below the parent's
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testCase});
    if (!child.waitForStarted(30000)) {
        ADD_FAILURE() << "the child did not start: " << child.errorString().toStdString();
        return {};
    }
    QByteArray out;
    QDeadlineTimer deadline(180000);
    while (!out.contains(kKillMeLine) && !deadline.hasExpired() && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    out += child.readAllStandardOutput();
    child.kill();
    child.waitForFinished(30000);
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed, not ended";
    out += child.readAllStandardError();
    const qsizetype at = out.indexOf(kKillMeLine);
    if (at < 0) {
        ADD_FAILURE() << "the child never reported:\n" << out.toStdString();
        return {};
    }
    const qsizetype from = at + qsizetype(sizeof(kKillMeLine)) - 1;
    return QString::fromLocal8Bit(out.mid(from, out.indexOf('\n', from) - from));
}

} // namespace ksmtest
