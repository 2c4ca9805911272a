// UploadFile against a small FTP server the test runs on 127.0.0.1.
#include "LocalServers.h"
#include "net/drtUtils_Net.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

class UploadFileTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        root = tempPath(QStringLiteral("served"));
        QDir().mkpath(root + QStringLiteral("/www/live"));
        local = tempPath(QStringLiteral("score.html"));
        WriteFileBytes(local, "<html>page</html>\r\n");
        server = std::make_unique<TestFtpServer>(root, QStringLiteral("ann"), QStringLiteral("s3cret"));
        host = QStringLiteral("127.0.0.1:%1").arg(server->port());
    }
    bool upload(const QString& password, const QString& dir, bool silent) {
        const QString h = host, f = local;
        const bool ok = RunOffThread([=] { return UploadFile(QStringLiteral("ann"), password, h, f, dir, silent); });
        QCoreApplication::processEvents();  // messages of the worker's call
        return ok;
    }
    QString root, local, host;
    std::unique_ptr<TestFtpServer> server;
};

TEST_F(UploadFileTest, TheFileArrivesInTheFolderUnderItsOwnName) {
    ASSERT_TRUE(upload(QStringLiteral("s3cret"), QStringLiteral("www/live"), true));
    EXPECT_EQ(ReadFileBytes(root + QStringLiteral("/www/live/score.html")), QByteArray("<html>page</html>\r\n"));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/score.html")));
    EXPECT_TRUE(server->commands.contains(QStringLiteral("STOR score.html")));
}

TEST_F(UploadFileTest, AnEmptyFolderIsTheLoginFolder) {
    ASSERT_TRUE(upload(QStringLiteral("s3cret"), QString(), true));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/score.html")));
    for (const QString& c : server->commands) EXPECT_FALSE(c.startsWith(QLatin1String("CWD"))) << c.toStdString();
}

TEST_F(UploadFileTest, AnAbsoluteFolderIsEnteredFromTheTop) {
    ASSERT_TRUE(upload(QStringLiteral("s3cret"), QStringLiteral("/www/live/"), true));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/www/live/score.html")));
    EXPECT_TRUE(server->commands.contains(QStringLiteral("CWD /www/live")));
}

TEST_F(UploadFileTest, AWrongPasswordFailsWithoutConfirmation) {
    EXPECT_FALSE(upload(QStringLiteral("wrong"), QStringLiteral("www/live"), false));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/www/live/score.html")));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(UploadFileTest, AMissingFolderFailsAndNothingLandsInTheLoginFolder) {
    EXPECT_FALSE(upload(QStringLiteral("s3cret"), QStringLiteral("nowhere"), false));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/score.html")));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(UploadFileTest, SilentNeverShowsABoxAndLoudConfirmsWithTheHost) {
    ASSERT_TRUE(upload(QStringLiteral("s3cret"), QStringLiteral("www"), true));
    EXPECT_TRUE(prompts().records().isEmpty());
    ASSERT_TRUE(upload(QStringLiteral("s3cret"), QStringLiteral("www"), false));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("File uploaded to ") + host);
}

TEST_F(UploadFileTest, AMissingLocalFileOrABadHostFailsAtOnce) {
    local = tempPath(QStringLiteral("none.html"));
    EXPECT_FALSE(upload(QStringLiteral("s3cret"), QString(), false));
    EXPECT_TRUE(server->commands.isEmpty());
    EXPECT_FALSE(UploadFile(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("x/y"), local,
                            QString(), true));
}
