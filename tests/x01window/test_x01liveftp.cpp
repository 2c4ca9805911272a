// The scoring window's live-scoring FTP commands: "Allow unencrypted FTP"
// in the live menu, and the live panel telling how the last upload went.
#include "X01WindowFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "data/db/KsmSql.h"
#include "net/KsmLivePage.h"
#include "net/drtObjects_FTP.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSettings.h"

#include <QAction>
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

} // namespace
