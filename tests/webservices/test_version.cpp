// The version check: the version numbers, the offered version read from
// "lv.ver", and the question at start against a web site on 127.0.0.1.
#include "../app/MainWindowFixture.h"
#include "../net/LocalServers.h"
#include "LocalServices.h"
#include "data/base/drtUtils_Settings.h"
#include "net/KsmVersionCheck.h"
#include "net/drtUtils_Net.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

// Checks the version comparison at three depths: the parsing and comparing functions called
// directly, the main window's CheckForUpdate run inside the test process, and the built program
// started as a process of its own. The last two ask a TestHttpServer whose port reaches the code
// through the WebHost setting, so the setting has to be written after the server exists and before
// the window or program starts. Both wait with ServeUntil before they judge, as the request is
// made after the start has returned.
TEST(VersionNumbers, VersionToIntKeepsTheShiftedParts) {
    // Each part fills one byte, the first the highest: 2, 7, 0 and 12 give 0x02, 0x07, 0x00 and
    // 0x0C. A missing part or one that is no number counts as 0, and a fifth part is ignored.
    EXPECT_EQ(VersionToInt(QStringLiteral("2.7.0.12")), 0x0207000C);
    EXPECT_EQ(VersionToInt(QStringLiteral("2.7")), VersionToInt(QStringLiteral("2.7.0.0")));
    EXPECT_EQ(VersionToInt(QStringLiteral("2.x.1.1")), VersionToInt(QStringLiteral("2.0.1.1")));
    EXPECT_EQ(VersionToInt(QStringLiteral("1.2.3.4.5")), 0x01020304);
    // A part of 256 or more spills into the next one, as the value always did.
    EXPECT_EQ(VersionToInt(QStringLiteral("2.7.0.300")), 0x0207012C);
    EXPECT_LT(VersionToInt(QStringLiteral("200.0.0.0")), 0);
}

TEST(VersionNumbers, NewerComparesTheFourPartsInOrder) {
    struct Case {
        const char* current;
        const char* offered;
        bool newer;
    } cases[] = {
        {"2.7.0.12", "2.7.0.12", false}, {"2.7.0.12", "2.7.0.13", true}, {"2.7.0.300", "2.7.1.0", true},
        {"2.7.1.0", "2.7.0.300", false}, {"2.7.0.0", "200.0.0.0", true}, {"2.7", "2.7.0.0", false},
        {"2.7.0.0", "2.x.1.1", false},   {"2.7.0.0", "", false},          {"2.7.0.0", "3", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.current), QString::fromLatin1(c.offered)), c.newer)
            << c.current << " -> " << c.offered;
}

TEST(VersionNumbers, TheOfferedVersionIsTheTrimmedTextAfterTheFirstAtSigns) {
    const QString current = QStringLiteral("2.7.0.0");
    // The text after the marker loses its trailing space. Without a marker the current version
    // comes back, which compares as not newer, so a strange answer leads to no offer.
    EXPECT_EQ(LatestVersionFromResponse("HTTP/1.0 200 OK\r\n\r\nlatest@@2.7.1.0 ", current), QStringLiteral("2.7.1.0"));
    EXPECT_EQ(LatestVersionFromResponse("HTTP/1.0 200 OK\r\n\r\nno marker here", current), current);
    EXPECT_EQ(LatestVersionFromResponse("a@@ 3.0.0.0 @@4", current), QStringLiteral("3.0.0.0 @@4"));
    // The site decides how long its text is; 300 nines are cut to 255 characters.
    EXPECT_EQ(LatestVersionFromResponse("@@" + QByteArray(300, '9'), current).size(), 255);
}

class VersionCheckTest : public MainWindowTest {
protected:
    void TearDown() override {
        // The probe is set by a free function and would outlive the test. Resetting it here also
        // covers a test that a failed ASSERT ended early.
        ksm::setOnlineProbe({});
        MainWindowTest::TearDown();
    }
    // The main window's check against a site answering `body`; the texts asked.
    QStringList checkAgainst(const QByteArray& body, const QString& version = QStringLiteral("2.7.0.0")) {
        TestHttpServer site("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("WebHost"),
                       QStringLiteral("127.0.0.1:%1").arg(site.port()));
        auto w = start();
        // The window's own version is replaced, so the outcome does not depend on the version the
        // tests are built with.
        w->VersionText = version;
        // Drops what the start itself may have asked, so the returned texts belong to the check
        // alone.
        prompts().clear();
        prompts().answerButton(1);  // "No": no browser is started
        w->CheckForUpdate();
        // The check runs as a web job after CheckForUpdate returns. Reading the prompts sooner
        // would find none and let the silent cases pass for the wrong reason.
        EXPECT_TRUE(ServeUntil([&] { return w->WebJobsRunning() == 0; }));
        // One request shows that the site was really asked, so an empty list of prompts means a
        // decision and not a failed connection.
        EXPECT_EQ(site.requests.size(), 1);
        EXPECT_TRUE(site.requests.value(0).startsWith("GET /lv.ver HTTP/1.0\r\n"));
        return prompts().texts();
    }
};

TEST_F(VersionCheckTest, ANewerVersionIsOfferedAndTheSameOrAnOlderOneAsksNothing) {
    const QStringList asked = checkAgainst("latest@@2.7.1.0 ");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("A new version of Kestrum (2.7.1.0) is now available for download.\r\n"
                                       "Browse to www.kestrum.example to download the update ?"));
    EXPECT_TRUE(checkAgainst("latest@@2.7.0.0").isEmpty());
    EXPECT_TRUE(checkAgainst("latest@@2.7.0.300", QStringLiteral("2.7.1.0")).isEmpty());
    EXPECT_TRUE(checkAgainst("no version here").isEmpty());
}

TEST_F(VersionCheckTest, TheOfferedVersionIsShownAsTheCharactersItHolds) {
    // The first part decides, 9 against 2, so the odd fourth part does not stop the offer. The
    // markup has to reach the prompt's text unchanged.
    const QStringList asked = checkAgainst("latest@@9.9.0.<b>1</b>");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("(9.9.0.<b>1</b>)"))) << asked[0].toStdString();
}

TEST_F(VersionCheckTest, OfflineOrAnUnreachableSiteStaysSilent) {
    TestHttpServer site("HTTP/1.0 200 OK\r\n\r\nlatest@@9.0.0.0");
    ksm::setOnlineProbe([] { return false; });
    EXPECT_EQ(GetLatestVersion(QStringLiteral("127.0.0.1:%1").arg(site.port()), QStringLiteral("2.7.0.0")),
              QStringLiteral("2.7.0.0"));
    EXPECT_EQ(site.connections, 0);
    // With the first probe still set, the check below would stop at it and never try the closed
    // port.
    ksm::setOnlineProbe({});
    quint16 closed = 0;
    {
        // Listening without a port number lets the system pick a free one; the end of the block
        // closes it again.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed = probe.serverPort();
    }
    WriteRegString(QStringLiteral("Settings"), QStringLiteral("WebHost"), QStringLiteral("127.0.0.1:%1").arg(closed));
    auto w = start();
    prompts().clear();
    w->CheckForUpdate();
    EXPECT_TRUE(ServeUntil([&] { return w->WebJobsRunning() == 0; }));
    EXPECT_TRUE(prompts().texts().isEmpty()) << prompts().texts().join(QLatin1Char('|')).toStdString();
}

// The program started as a user starts it, against a local site.
class VersionAtStartTest : public KsmTestBase {
protected:
    QByteArray runAgainst(const QByteArray& body) {
        TestHttpServer site("HTTP/1.0 200 OK\r\n\r\n" + body);
        const QString settings = tempPath(QStringLiteral("settings"));
        QDir().mkpath(settings + QStringLiteral("/Ksm"));
        WriteFileBytes(settings + QStringLiteral("/Ksm/Ksm.ini"),
                       "[Settings]\nWebHost=127.0.0.1:" + QByteArray::number(site.port()) + "\n");
        QDir().mkpath(tempPath(QStringLiteral("runtime")));
        // The XDG rules want the runtime folder open to its owner alone, and Qt checks this.
        QFile::setPermissions(tempPath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The main window places a file in the Templates folder, which must not be the user's real
        // one.
        env.remove(QStringLiteral("XDG_TEMPLATES_DIR"));
        env.insert(QStringLiteral("KSM_HOME"), tempPath(QStringLiteral("program")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tempPath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("KSM_NONINTERACTIVE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KSM_PROGRAM_PATH), {});
        EXPECT_TRUE(program.waitForStarted(30000));
        QByteArray out;
        // The site is asked once the window is up; a little later any question shows.
        ServeUntil([&] {
            // The question is looked for in the program's error output. A program that ends early
            // stops the wait too.
            out += program.readAllStandardError();
            return !site.requests.isEmpty() || program.state() != QProcess::Running;
        });
        // Silence can only be shown by letting time pass, so a quiet run takes the full 2.5
        // seconds; a question ends the loop at once.
        QDeadlineTimer settle(2500);
        while (!settle.hasExpired() && program.state() == QProcess::Running &&
               !out.contains("A new version of Kestrum")) {
            // waitForReadyRead waits on the program alone, so this process's own events are run in
            // between.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            program.waitForReadyRead(50);
            out += program.readAllStandardError();
        }
        EXPECT_EQ(site.requests.size(), 1) << out.toStdString();
        EXPECT_EQ(program.state(), QProcess::Running) << out.toStdString();
        // The program would run on by itself. Waiting for its end lets the last read take in all
        // that it wrote.
        program.kill();
        program.waitForFinished(30000);
        return out + program.readAllStandardError();
    }
};

TEST_F(VersionAtStartTest, TheRunningVersionAsksNothingAndANewerOneIsOffered) {
    EXPECT_FALSE(runAgainst("latest@@2.7.0.0").contains("A new version of Kestrum"));
    EXPECT_TRUE(runAgainst("latest@@2.7.1.0 ").contains("A new version of Kestrum (2.7.1.0)"));
}
