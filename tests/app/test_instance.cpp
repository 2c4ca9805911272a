// Starts the program as a user would: on an empty program folder, and a
// second time while the first runs.
#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

class ProgramStartTest : public KsmTestBase {
protected:
    QProcessEnvironment environment() {
        QDir().mkpath(tempPath(QStringLiteral("runtime")));
        QFile::setPermissions(tempPath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_TEMPLATES_DIR"));  // never the user's real Templates folder
        env.insert(QStringLiteral("KSM_HOME"), tempPath(QStringLiteral("program")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tempPath(QStringLiteral("settings")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tempPath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("KSM_NONINTERACTIVE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }
};

TEST_F(ProgramStartTest, FirstStartMakesTheDatabasesAndASecondStartIsRefused) {
    const QString home = tempPath(QStringLiteral("program"));
    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(first.waitForStarted(30000));
    QByteArray out;
    QDeadlineTimer deadline(60000);
    // The template database is made after the competition database.
    const QString autoplay = home + QStringLiteral("/autoplay/autoplay.mdb");
    while (!QFile::exists(autoplay) && !deadline.hasExpired() && first.state() == QProcess::Running) {
        first.waitForReadyRead(200);
        out += first.readAllStandardError();
    }
    EXPECT_TRUE(QFile::exists(autoplay)) << out.toStdString();
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/database/kestrum.ksm")));
    ASSERT_EQ(first.state(), QProcess::Running);  // the window is up and waits for the user
    // Nothing was remembered on this computer: nothing is "not found".
    out += first.readAllStandardError();
    EXPECT_FALSE(out.contains("not found")) << out.toStdString();

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("Instance of this application is already running."));
    EXPECT_EQ(first.state(), QProcess::Running);  // the first keeps running

    first.kill();
    first.waitForFinished(30000);
}

TEST_F(ProgramStartTest, TheSplashShowsBeforeTheMainWindow) {
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QByteArray main = "window shown: TfrmMDImain";
    QByteArray out;
    QDeadlineTimer deadline(60000);
    while (!out.contains(main) && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(500);
        out += program.readAllStandardError();
    }
    program.kill();
    program.waitForFinished(30000);
    const qsizetype splash = out.indexOf("window shown: TfrmA");
    ASSERT_GE(splash, 0) << out.toStdString();
    ASSERT_TRUE(out.contains(main)) << out.toStdString();
    EXPECT_LT(splash, out.indexOf(main));
}
