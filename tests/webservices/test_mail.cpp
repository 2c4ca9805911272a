// Mail of the current database against an SMTP server on 127.0.0.1 that
// offers no STARTTLS: nothing may be sent in the clear. (A server that does
// offer STARTTLS needs a certificate this machine cannot vouch for, so the
// encrypted path is not exercised here.)
#include "../app/MainWindowFixture.h"
#include "LocalServices.h"
#include "data/base/drtUtils_Settings.h"
#include "net/KsmMail.h"
#include "net/KsmWebSettings.h"
#include "platform/KsmSecrets.h"
#include "../net/LocalServers.h"

#include <QDir>

// The stored password lives outside the window under test, so it is removed both before and after
// each test. Otherwise one test's password would answer for the next, and the password question
// would not come up.
class MailTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ResetMailPasswordAskedForTests();
        ksm::secretStore().remove(QStringLiteral("Kestrum/MailPwd"));
    }
    void TearDown() override {
        ksm::secretStore().remove(QStringLiteral("Kestrum/MailPwd"));
        MainWindowTest::TearDown();
    }
    // Points the mail settings at the local server as host:port. They are read when a mail is
    // sent, so calling this after start() still takes effect.
    void settings(quint16 port) {
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("MailServer"), QStringLiteral("127.0.0.1:%1").arg(port));
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("MailAccount"), QStringLiteral("club@kestrum.example"));
    }
};

TEST_F(MailTest, AServerWithoutStartTlsGetsNoLoginAndTheMailIsRefused) {
    TestSmtpServer server;
    settings(server.port());
    // Stored beforehand so that no password question comes up and the run gets as far as the
    // server.
    ksm::secretStore().write(QStringLiteral("Kestrum/MailPwd"), QStringLiteral("s3cret"));
    auto w = start();
    const QString folder = QFileInfo(sharedPath()).absolutePath();
    prompts().clear();
    // true mails the database; false would send it to the upload service.
    w->SendDatabase(true);
    // The job runs on after SendDatabase returns, so the server must be served until no job is
    // left before anything is checked.
    ASSERT_TRUE(ServeUntil([&] { return w->WebJobsRunning() == 0; }));
    ASSERT_EQ(prompts().texts().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("offers no encrypted connection")))
        << prompts().lastText().toStdString();
    EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("s3cret")));
    // One connection shows that the refusal came from talking to the server, and that no second
    // attempt followed.
    EXPECT_EQ(server.connections, 1);
    // Neither a login nor a sender may reach the server. SMTP verbs ignore case, hence the
    // comparison without it.
    for (const QString& c : server.commands) {
        EXPECT_FALSE(c.startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive)) << c.toStdString();
        EXPECT_FALSE(c.startsWith(QStringLiteral("MAIL"), Qt::CaseInsensitive)) << c.toStdString();
        EXPECT_FALSE(c.contains(QStringLiteral("s3cret"))) << c.toStdString();
    }
    // The archive is gone and the database connected again.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("UPLOAD*.zip")}, QDir::Files).isEmpty());
    EXPECT_TRUE(w->connection()->isOpen());
}

TEST_F(MailTest, WithoutSettingsOrPasswordNothingIsSent) {
    TestSmtpServer server;
    auto w = start();
    prompts().clear();
    w->MailDatabase(QString(), QStringLiteral("me"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No mail server or mail account is set: the mail was not sent"));
    settings(server.port());
    prompts().clear();
    // Queued before the call, since the question is asked inside MailDatabase.
    prompts().answerInput(false, QString());  // the password question is cancelled
    w->MailDatabase(QString(), QStringLiteral("me"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No mail password was given: the mail was not sent"));
    // Covers both calls: the server was listening, yet a missing setting or password stopped the
    // mail before a connection.
    EXPECT_EQ(server.connections, 0);
}

TEST(MailAddresses, OnlyPlainAddressesPass) {
    for (const char* good : {"a@b.example", "first.last+x@kestrum.example"})
        EXPECT_TRUE(IsPlainMailAddress(QString::fromLatin1(good))) << good;
    // A line break would start a further SMTP command, and angle brackets would upset the address
    // syntax around it. Two @ signs, blanks, quoted names and a missing @ are refused as well.
    for (const char* bad : {"", "a", "a b@c", "a@b\r\nRCPT TO:<x@y>", "<a@b>", "a@b@c", "\"a\"@b"})
        EXPECT_FALSE(IsPlainMailAddress(QString::fromLatin1(bad))) << bad;
}
