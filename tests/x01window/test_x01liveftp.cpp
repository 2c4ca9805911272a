// The scoring window's live-scoring FTP commands: "Allow unencrypted FTP"
// in the live menu, and the live panel telling how the last upload went,
// against an FTP server the test runs on 127.0.0.1.
#include "X01WindowFixture.h"
#include "net/LocalServers.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "data/db/KsmSql.h"
#include "net/KsmLivePage.h"
#include "net/drtObjects_FTP.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSettings.h"

#include <QAction>
#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <QThread>

namespace {

class X01LiveFtpTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        oldStore = ksm::setSecretStore(std::make_unique<ksm::MemorySecretStore>());
    }
    void TearDown() override {
        X01WindowTest::TearDown();
        ksm::setSecretStore(std::move(oldStore));
    }
    TfrmMain* openMatch() {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann Smith"), QStringLiteral("Bob Jones"), 1, 2, 3, msLeft, 7);
        return w;
    }
    static bool storedAllowPlain() {
        TKsmFTP ftp;
        ftp.Load();
        return ftp.FAllowPlain;
    }
    std::unique_ptr<ksm::SecretStore> oldStore;
};

TEST_F(X01LiveFtpTest, UnencryptedFtpIsAllowedOnlyPastTheWarningAndIsKept) {
    TfrmMain* w = openMatch();
    QAction* plain = w->mnuPlainFtp;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text(), QStringLiteral("Allow unencrypted FTP"));
    EXPECT_TRUE(plain->isCheckable());
    EXPECT_FALSE(plain->isChecked());
    ASSERT_TRUE(plain->isEnabled());

    // Cancelled at the warning: nothing changes.
    prompts().answerButton(1);
    drive::Trigger(plain);
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("password")));
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("readable")));
    EXPECT_EQ(prompts().records()[0].buttons, (QStringList{QStringLiteral("Allow"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(plain->isChecked());
    EXPECT_FALSE(w->Ftp().FAllowPlain);
    EXPECT_FALSE(storedAllowPlain());

    prompts().answerButton(0);
    drive::Trigger(plain);
    EXPECT_TRUE(plain->isChecked());
    EXPECT_TRUE(w->Ftp().FAllowPlain);
    EXPECT_TRUE(storedAllowPlain());

    // Turned off again without a question; a reload shows what is stored.
    prompts().clear();
    drive::Trigger(plain);
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_FALSE(storedAllowPlain());
    TKsmFTP other;
    other.Load();
    other.SetAllowPlain(true);
    other.Save();
    ASSERT_TRUE(w->mnuReloadFTP->isEnabled());
    drive::Trigger(w->mnuReloadFTP);
    EXPECT_TRUE(plain->isChecked());
}

TEST_F(X01LiveFtpTest, TheLivePanelTellsWhetherTheLastUploadWentEncrypted) {
    TfrmMain* w = openMatch();
    w->Ftp().SetHost(QStringLiteral("127.0.0.1"));
    w->Ftp().SetUser(QStringLiteral("ann"));
    w->Ftp().SetPassword(QStringLiteral("pw"));
    const struct {
        bool stored, encrypted, refused;
        const char* says;
    } cases[] = {
        {true, true, false, "encrypted (TLS)."},
        {true, false, false, "unencrypted FTP: the password went readable."},
        {false, false, true, "the server offers no encryption"},
    };
    KsmClickLabel* panel = w->stPanels[3];
    QTest::mouseClick(panel, Qt::LeftButton);
    ASSERT_EQ(panel->text(), QStringLiteral("*LIVE*"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        w->LiveUploader().Upload = [c](const TLiveUpload&) {
            TFtpUploadResult r;
            r.Stored = c.stored;
            r.Encrypted = c.encrypted;
            r.PlainRefused = c.refused;
            return r;
        };
        ASSERT_TRUE(w->mnuForce->isEnabled());
        drive::Trigger(w->mnuForce);
        for (int i = 0; i < 10000 && !w->LiveUploader().idle(); ++i) {
            QApplication::processEvents();
            QThread::msleep(1);
        }
        QApplication::processEvents();
        EXPECT_TRUE(panel->toolTip().contains(QString::fromLatin1(c.says))) << panel->toolTip().toStdString();
    }
}

// A page that does not reach the server (one offering no encryption while
// "Allow unencrypted FTP" is off, or no server at all) stops the panel
// looking live: it says "*NOT SENT*" in steady white on red, the reason in
// its tool tip, no box, until an upload gets through.
TEST_F(X01LiveFtpTest, APageThatDoesNotGetThroughSaysSoInThePanelUntilOneDoes) {
    const QString served = tempPath(QStringLiteral("served"));
    QDir().mkpath(served);
    TestFtpServer server(served, QStringLiteral("ann"), QStringLiteral("pw-live-7"));
    quint16 deadPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        deadPort = gone.serverPort();
    }
    // The settings as the tournament screen stores them.
    const auto storeHost = [](const QString& host) {
        TKsmFTP ftp;
        ftp.Load();
        ftp.SetHost(host);
        ftp.SetUser(QStringLiteral("ann"));
        ftp.SetPassword(QStringLiteral("pw-live-7"));
        ftp.Save();
        ftp.SavePassword();
    };
    const QString plainServer = QStringLiteral("127.0.0.1:%1").arg(server.port());
    storeHost(plainServer);
    TfrmMain* w = openMatch();
    KsmClickLabel* panel = w->stPanels[3];
    drive::Click(panel);
    ASSERT_EQ(panel->text(), QStringLiteral("*LIVE*"));
    const auto forceUpdate = [&] {
        prompts().clear();
        ASSERT_TRUE(w->mnuForce->isEnabled());
        drive::Trigger(w->mnuForce);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->LiveUploader().idle(); }, 60000));
        QApplication::processEvents();
    };
    const struct {
        QString host;
        const char* says;
    } failing[] = {
        {plainServer, "the server offers no encryption"},
        {QStringLiteral("127.0.0.1:%1").arg(deadPort), "The last upload failed"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.says);
        storeHost(c.host);
        drive::Trigger(w->mnuReloadFTP);
        forceUpdate();
        EXPECT_EQ(panel->text(), QStringLiteral("*NOT SENT*"));
        EXPECT_TRUE(panel->toolTip().contains(QString::fromLatin1(c.says))) << panel->toolTip().toStdString();
        EXPECT_TRUE(panel->autoFillBackground());
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(180, 0, 0));
        EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
        // The match goes on: a visit is still taken.
        EXPECT_TRUE(w->txtInput->isEnabled());
    }
    EXPECT_FALSE(QFile::exists(served + QStringLiteral("/score.html")));

    // Unencrypted FTP allowed: the next page gets through and the panel is live again.
    storeHost(plainServer);
    drive::Trigger(w->mnuReloadFTP);
    prompts().answerButton(0);
    drive::Trigger(w->mnuPlainFtp);
    ASSERT_TRUE(w->Ftp().FAllowPlain);
    forceUpdate();
    EXPECT_EQ(panel->text(), QStringLiteral("*LIVE*"));
    EXPECT_FALSE(panel->autoFillBackground());
    EXPECT_TRUE(panel->toolTip().contains(QStringLiteral("unencrypted FTP"))) << panel->toolTip().toStdString();
    EXPECT_FALSE(ReadFileBytes(served + QStringLiteral("/score.html")).isEmpty());

    // Switched off and on: it starts live, whatever went before.
    storeHost(QStringLiteral("127.0.0.1:%1").arg(deadPort));
    drive::Trigger(w->mnuReloadFTP);
    forceUpdate();
    ASSERT_EQ(panel->text(), QStringLiteral("*NOT SENT*"));
    drive::Click(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("Live score"));
    EXPECT_FALSE(panel->autoFillBackground());
    drive::Click(panel);
    EXPECT_EQ(panel->text(), QStringLiteral("*LIVE*"));
}

} // namespace
