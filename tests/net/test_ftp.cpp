// UploadFile against a small FTP server the test runs on 127.0.0.1. The
// server offers no TLS, so uploads to it need "Allow unencrypted FTP".
#include "LocalServers.h"
#include "net/KsmTransfers.h"
#include "net/drtUtils_Net.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>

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
        return uploadResult(password, dir, silent, true).Stored;
    }
    TFtpUploadResult uploadResult(const QString& password, const QString& dir, bool silent, bool allowPlain) {
        const QString h = host, f = local;
        const TFtpUploadResult r = RunOffThread(
            [=] { return UploadFileResult(QStringLiteral("ann"), password, h, f, dir, silent, allowPlain); });
        QCoreApplication::processEvents();  // messages of the worker's call
        return r;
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

TEST_F(UploadFileTest, AServerWithoutTlsGetsNoLoginUnlessPlainFtpIsAllowed) {
    // Refused: not even the user name reaches the server.
    const TFtpUploadResult refused = uploadResult(QStringLiteral("s3cret"), QStringLiteral("www/live"), false, false);
    EXPECT_FALSE(refused.Stored);
    EXPECT_TRUE(refused.PlainRefused);
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/www/live/score.html")));
    EXPECT_TRUE(server->commands.contains(QStringLiteral("AUTH TLS")));
    for (const QString& c : server->commands) {
        EXPECT_FALSE(c.startsWith(QLatin1String("USER"))) << c.toStdString();
        EXPECT_FALSE(c.startsWith(QLatin1String("PASS"))) << c.toStdString();
    }
    EXPECT_TRUE(prompts().records().isEmpty());
    const QString h = host, f = local;
    EXPECT_FALSE(RunOffThread(
        [=] { return UploadFile(QStringLiteral("ann"), QStringLiteral("s3cret"), h, f, QString(), true); }))
        << "plain FTP is off unless asked for";

    // Allowed: TLS is asked for first, then the file goes in the clear and
    // the result says so.
    server->commands.clear();
    const TFtpUploadResult plain = uploadResult(QStringLiteral("s3cret"), QStringLiteral("www/live"), true, true);
    EXPECT_TRUE(plain.Stored);
    EXPECT_FALSE(plain.Encrypted);
    EXPECT_FALSE(plain.PlainRefused);
    EXPECT_EQ(ReadFileBytes(root + QStringLiteral("/www/live/score.html")), QByteArray("<html>page</html>\r\n"));
    ASSERT_FALSE(server->commands.isEmpty());
    EXPECT_EQ(server->commands.first(), QStringLiteral("AUTH TLS"));
    EXPECT_LT(server->commands.indexOf(QStringLiteral("AUTH TLS")),
              server->commands.indexOf(QStringLiteral("USER ann")));
}

TEST_F(UploadFileTest, AnUploadStuckOnAServerIsAbandonedWithinTheGrace) {
    // A server that takes the connection and never says a word: the upload
    // would wait 30 seconds for its greeting.
    QTcpServer stuck;
    ASSERT_TRUE(stuck.listen(QHostAddress::LocalHost));
    const QString h = QStringLiteral("127.0.0.1:%1").arg(stuck.serverPort()), f = local;
    QFuture<TFtpUploadResult> pending = QtConcurrent::run(
        [=] { return UploadFileResult(QStringLiteral("ann"), QStringLiteral("s3cret"), h, f, QString(), true, true); });
    ASSERT_TRUE(stuck.waitForNewConnection(20000));
    std::unique_ptr<QTcpSocket> held(stuck.nextPendingConnection());
    ASSERT_EQ(ksm::RunningTransfers(), 1);

    EXPECT_TRUE(ksm::AbandonTransfers(3000)) << "the upload ended within the grace";
    EXPECT_EQ(ksm::RunningTransfers(), 0);
    pending.waitForFinished();
    EXPECT_FALSE(pending.result().Stored);

    // Later transfers run as usual.
    EXPECT_TRUE(upload(QStringLiteral("s3cret"), QStringLiteral("www/live"), true));
}

TEST_F(UploadFileTest, AMissingLocalFileOrABadHostFailsAtOnce) {
    local = tempPath(QStringLiteral("none.html"));
    EXPECT_FALSE(upload(QStringLiteral("s3cret"), QString(), false));
    EXPECT_TRUE(server->commands.isEmpty());
    EXPECT_FALSE(UploadFile(QStringLiteral("ann"), QStringLiteral("s3cret"), QStringLiteral("x/y"), local,
                            QString(), true));
}
