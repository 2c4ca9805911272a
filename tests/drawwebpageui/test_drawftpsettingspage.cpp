// The "FTP settings" page: the four fields saved through the shared FTP
// settings, the live-scoring values beside them kept, the password never in
// the settings file.
#include "support/TestEnv.h"

#include "net/drtObjects_FTP.h"
#include "platform/KsmSettings.h"
#include "tournament/publish/ui/DrawFtpSettingsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class DrawFtpSettingsPageTest : public KsmTestBase {};

TEST_F(DrawFtpSettingsPageTest, SaveKeepsTheLivePageValuesAndHidesThePassword) {
    // These values belong to the live page but share one settings object with the fields edited
    // below. A page that saved without loading them first would wipe them.
    TKsmFTP live;
    live.Load();
    live.SetHeader(QStringLiteral("Club live"));
    live.SetText(QStringLiteral("Tonight"));
    live.SetFilename(QStringLiteral("live.html"));
    live.Save();

    TDrawFtpSettingsPage page;
    page.LoadSettings();
    EXPECT_TRUE(page.edtHost->text().isEmpty());
    EXPECT_EQ(page.edtPwd->echoMode(), QLineEdit::Password);
    // The edits are still empty at this point, so the fields cannot count as complete.
    EXPECT_FALSE(page.FieldsComplete());
    page.edtHost->setText(QStringLiteral("127.0.0.1:2121"));
    page.edtUser->setText(QStringLiteral("ann"));
    page.edtPwd->setText(QStringLiteral("pw-draw-77"));
    page.edtPath->setText(QStringLiteral("www/draw"));
    EXPECT_TRUE(page.FieldsComplete());
    page.cmdSaveFtp->click();

    // A fresh object reads the values back, so the checks see what was stored and not what the
    // page still holds.
    TKsmFTP back;
    back.Load();
    EXPECT_EQ(back.FHost, "127.0.0.1:2121");
    EXPECT_EQ(back.FUser, "ann");
    EXPECT_EQ(back.FPath, "www/draw");
    EXPECT_EQ(back.FHeader, "Club live");
    EXPECT_EQ(back.FText, "Tonight");
    EXPECT_EQ(back.FFilename, "live.html");
    ksm::SettingsFile file;
    // The raw bytes of the file are searched, so the password would be found under whatever key it
    // stood.
    EXPECT_FALSE(ReadFileBytes(file.fileName()).contains("pw-draw-77"));

    TDrawFtpSettingsPage next;
    next.LoadSettings();
    EXPECT_EQ(next.edtHost->text(), "127.0.0.1:2121");
    // The password still comes back on a new page, so Save keeps it somewhere other than the
    // settings file.
    EXPECT_EQ(next.edtPwd->text(), "pw-draw-77");
    EXPECT_EQ(next.edtPath->text(), "www/draw");
}

TEST_F(DrawFtpSettingsPageTest, UnencryptedFtpIsOffByDefaultWarnsWhenTickedAndIsSaved) {
    TDrawFtpSettingsPage page;
    page.LoadSettings();
    // A widget reports itself visible only once its window is shown, so the checks on the warning
    // label need this.
    page.show();
    EXPECT_EQ(page.chkPlainFtp->text(), QStringLiteral("Allow unencrypted FTP"));
    EXPECT_FALSE(page.chkPlainFtp->isChecked());
    EXPECT_FALSE(page.AllowPlain());
    EXPECT_FALSE(page.labPlainWarning->isVisible());

    // The click aims at the box near the left edge, because the middle of a wide check box may lie
    // beyond its text, where a click does nothing.
    QTest::mouseClick(page.chkPlainFtp, Qt::LeftButton, {}, QPoint(6, page.chkPlainFtp->height() / 2));
    ASSERT_TRUE(page.chkPlainFtp->isChecked());
    EXPECT_TRUE(page.AllowPlain());
    EXPECT_TRUE(page.labPlainWarning->isVisible());
    EXPECT_TRUE(page.labPlainWarning->text().contains(QStringLiteral("password")));
    EXPECT_TRUE(page.labPlainWarning->text().contains(QStringLiteral("readable")));
    // Loaded while the box is ticked but before Save, to show that ticking alone stores nothing.
    TKsmFTP before;
    before.Load();
    EXPECT_FALSE(before.FAllowPlain) << "kept only by Save";

    QTest::mouseClick(page.cmdSaveFtp, Qt::LeftButton);
    TKsmFTP back;
    back.Load();
    EXPECT_TRUE(back.FAllowPlain);
    TDrawFtpSettingsPage next;
    next.LoadSettings();
    // The new page is shown as well, since a warning that loading had switched on would otherwise
    // still count as invisible.
    next.show();
    EXPECT_TRUE(next.chkPlainFtp->isChecked());
    EXPECT_TRUE(next.labPlainWarning->isVisible());
}

}  // namespace
