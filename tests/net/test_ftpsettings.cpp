// The FTP settings (password in the secret store only) and the CSS rules of
// generated pages.
#include "net/drtObjects_FTP.h"
#include "net/drtObjects_Html.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSettings.h"
#include "support/TestEnv.h"

// Runs the FTP settings object against an in-memory secret store, then checks the colour, CSS and
// text helpers of generated pages. Each FTP case swaps the process-wide store in SetUp and gives
// the old one back in TearDown, so a password can be followed from one TKsmFTP object to the next.
// A second object sees only what reached the settings file or the store. The record of having
// asked for a password is shared by the objects of a run, so it is reset before each case. The
// HtmlStyle cases need none of this and use no fixture.
class FtpSettingsTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        // setSecretStore returns the store it replaces. It is held here so that TearDown can put
        // it back.
        oldStore = ksm::setSecretStore(std::make_unique<ksm::MemorySecretStore>());
        // The flag is static, so an earlier case that asked for a password would otherwise keep a
        // later one from asking.
        TKsmFTP::ResetAskedForTests();
    }
    void TearDown() override {
        ksm::setSecretStore(std::move(oldStore));
        KsmTestBase::TearDown();
    }
    std::unique_ptr<ksm::SecretStore> oldStore;
};

TEST_F(FtpSettingsTest, FreshSettingsGiveTheDefaultsAndAreNotComplete) {
    TKsmFTP ftp;
    ftp.Load();
    EXPECT_EQ(ftp.FHeader, QStringLiteral("Kestrum Live Scoring"));
    EXPECT_EQ(ftp.FFilename, QStringLiteral("score.html"));
    EXPECT_TRUE(ftp.FPath.isEmpty());
    // The header and file name have defaults, but host, user and password do not, and all three
    // are needed.
    EXPECT_FALSE(ftp.IsComplete());
    ftp.SetHost(QStringLiteral("ftp.example"));
    ftp.SetUser(QStringLiteral("ann"));
    EXPECT_FALSE(ftp.IsComplete());  // no password
    ftp.SetPassword(QStringLiteral("pw"));
    EXPECT_TRUE(ftp.IsComplete());
}

TEST_F(FtpSettingsTest, ThePasswordGoesToTheSecretStoreNeverToTheSettingsFile) {
    TKsmFTP ftp;
    ftp.SetHost(QStringLiteral("ftp.example"));
    ftp.SetUser(QStringLiteral("ann"));
    ftp.SetPassword(QStringLiteral("pw-123"));
    ftp.SetPath(QStringLiteral("www"));
    ftp.Save();
    // Save and SavePassword are separate steps: the first writes the ordinary values, the second
    // hands over the password.
    ftp.SavePassword();
    ksm::SettingsFile file;
    EXPECT_FALSE(file.contains(QStringLiteral("Settings"), QStringLiteral("FTPpwd")));
    // The raw bytes are searched as well as the key, so a password written under some other key
    // would also be found.
    EXPECT_FALSE(ReadFileBytes(file.fileName()).contains("pw-123"));
    TKsmFTP back;
    back.Load();
    EXPECT_EQ(back.FHost, QStringLiteral("ftp.example"));
    EXPECT_EQ(back.FPath, QStringLiteral("www"));
    EXPECT_TRUE(back.FPassword.isEmpty());  // the keyring is asked only when needed
    EXPECT_TRUE(back.LoadPassword());
    EXPECT_EQ(back.FPassword, QStringLiteral("pw-123"));
    // Saving the other values leaves the stored password alone.
    back.FPassword.clear();
    back.Save();
    // FPassword was emptied before the Save, so a true result means the store still had the
    // password and the empty field did not overwrite it.
    EXPECT_TRUE(back.LoadPassword());
}

namespace {

// A store that keeps its secrets beyond the run, as a running keyring does.
class LastingStore : public ksm::MemorySecretStore {
public:
    // The base class does the keeping and its own answer is dropped. Answering true is what marks
    // the value as one that outlives the run.
    bool write(const QString& key, const QString& value) override {
        ksm::MemorySecretStore::write(key, value);
        return true;
    }
};

// Plants the password in the file directly, without TKsmFTP. The sync writes it out so that
// settings objects opened afterwards find it.
void WriteOldPassword(const QString& value) {
    ksm::SettingsFile file;
    file.writeString(QStringLiteral("Settings"), QStringLiteral("FTPpwd"), value);
    file.sync();
}

// Opens the settings anew on each call, so the answer reflects the file as it is now.
bool FileHoldsPassword() {
    return ksm::SettingsFile().contains(QStringLiteral("Settings"), QStringLiteral("FTPpwd"));
}

} // namespace

TEST_F(FtpSettingsTest, APasswordLeftInTheSettingsFileMovesToTheStore) {
    // Replaces the store SetUp installed. oldStore still holds the original, so TearDown is not
    // affected.
    ksm::setSecretStore(std::make_unique<LastingStore>());
    WriteOldPassword(QStringLiteral("old-pw"));
    TKsmFTP ftp;
    ftp.Load();
    ftp.LoadPassword();
    EXPECT_EQ(ftp.FPassword, QStringLiteral("old-pw"));
    ksm::SettingsFile file;
    EXPECT_FALSE(file.contains(QStringLiteral("Settings"), QStringLiteral("FTPpwd")));
    EXPECT_FALSE(ReadFileBytes(file.fileName()).contains("old-pw"));
    // A move that succeeds is silent: the user gets no message about it.
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(FtpSettingsTest, WithoutAKeyringTheOldPasswordStaysInTheFileAndTheUserIsToldOnce) {
    // The installed store keeps secrets for this run only: no keyring runs.
    WriteOldPassword(QStringLiteral("old-pw"));
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        // Each pass begins with an empty store, so what the pass before put there is gone and the
        // password can only come from the file.
        ksm::setSecretStore(std::make_unique<ksm::MemorySecretStore>());  // a new run
        TKsmFTP ftp;
        ftp.Load();
        EXPECT_TRUE(FileHoldsPassword()) << "the one copy that outlives the run stays";
        EXPECT_TRUE(ftp.LoadPassword());
        EXPECT_EQ(ftp.FPassword, QStringLiteral("old-pw"));
    }
    // Three starts leave a single message, so the warning is not repeated at each start.
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Warning);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("still kept readable in the settings file")));
    EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("old-pw")));

    // Saving the same password keeps the file's copy; a new one replaces it.
    TKsmFTP same;
    same.SetPassword(QStringLiteral("old-pw"));
    same.SavePassword();
    // The store in use forgets at the end of the run, so dropping the file's copy here would lose
    // the password.
    EXPECT_TRUE(FileHoldsPassword());
    TKsmFTP changed;
    changed.SetPassword(QStringLiteral("new-pw"));
    changed.SavePassword();
    // The file's copy is now out of date and would bring the old password back at the next start.
    // It goes, even though the new one is kept only for this run.
    EXPECT_FALSE(FileHoldsPassword());

    // Once a keyring runs, the password moves there and leaves the file.
    WriteOldPassword(QStringLiteral("old-pw"));
    ksm::setSecretStore(std::make_unique<LastingStore>());
    TKsmFTP ftp;
    // Load alone makes the move; LoadPassword is not called here.
    ftp.Load();
    EXPECT_FALSE(FileHoldsPassword());
    // A missing secret becomes an empty string, which fails the comparison.
    EXPECT_EQ(ksm::secretStore().read(QStringLiteral("Kestrum/FTPpwd")).value_or(QString()), QStringLiteral("old-pw"));
    // Still the one warning from the loop above: this move added no message.
    EXPECT_EQ(prompts().records().size(), 1);
}

TEST_F(FtpSettingsTest, PlainFtpIsOffUntilTheUserAllowsIt) {
    TKsmFTP ftp;
    ftp.Load();
    EXPECT_FALSE(ftp.FAllowPlain);
    ftp.SetAllowPlain(true);
    ftp.Save();
    TKsmFTP back;
    back.Load();
    EXPECT_TRUE(back.FAllowPlain);
    // The stored form is checked too: a true flag is written as the text 1.
    EXPECT_EQ(ksm::SettingsFile().readString(QStringLiteral("Settings"), QStringLiteral("FTPAllowPlain")),
              QStringLiteral("1"));
}

TEST_F(FtpSettingsTest, AMissingPasswordIsAskedOnceAndKeptForTheRun) {
    TKsmFTP ftp;
    EXPECT_FALSE(ftp.AskPasswordOnce());  // no host and user: nothing asked
    EXPECT_TRUE(prompts().records().isEmpty());
    ftp.SetHost(QStringLiteral("ftp.example"));
    ftp.SetUser(QStringLiteral("ann"));
    // Sets the answer before the question comes: the input box is accepted with this text.
    prompts().answerInput(true, QStringLiteral("typed"));
    EXPECT_TRUE(ftp.AskPasswordOnce());
    EXPECT_EQ(ftp.FPassword, QStringLiteral("typed"));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_FALSE(prompts().records()[0].text.contains(QStringLiteral("typed")));
    TKsmFTP other;
    other.Load();
    // This object was given no password, so finding one shows that AskPasswordOnce put the typed
    // text in the store.
    other.LoadPassword();
    EXPECT_EQ(other.FPassword, QStringLiteral("typed"));

    // A refusal is not asked again in the same run.
    ksm::secretStore().remove(QStringLiteral("Kestrum/FTPpwd"));
    // Allows one more question. Without it the refusals below would come from the earlier asking
    // and no second box would be recorded.
    TKsmFTP::ResetAskedForTests();
    TKsmFTP third;
    third.SetHost(QStringLiteral("ftp.example"));
    third.SetUser(QStringLiteral("ann"));
    // No answer is prepared for this box, and it counts as a refusal.
    EXPECT_FALSE(third.AskPasswordOnce());
    EXPECT_FALSE(third.AskPasswordOnce());
    // One box for the typed password and one for the first refusal; the second call on the same
    // object added none.
    EXPECT_EQ(prompts().records().size(), 2);
}

TEST_F(FtpSettingsTest, OnlyPlainPageFileNamesAreUsed) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"score.html", true}, {"live score.htm", true}, {"", false},         {"../x.html", false},
                 {"a/b.html", false},  {"a\\b.html", false},     {".hidden", false}, {"x\n.html", false}};
    // A blank inside the name is fine. An empty name, a slash of either kind, a leading dot and a
    // line break are refused.
    for (const Case& c : cases) EXPECT_EQ(TKsmFTP::IsPlainFileName(QString::fromLatin1(c.name)), c.plain) << c.name;
    TKsmFTP ftp;
    ftp.SetFilename(QStringLiteral("../x.html"));
    // A refused name is not an error: the page falls back to the default name.
    EXPECT_EQ(ftp.PageFileName(), QStringLiteral("score.html"));
    ftp.SetFilename(QStringLiteral("club.html"));
    EXPECT_EQ(ftp.PageFileName(), QStringLiteral("club.html"));
}

TEST(HtmlStyle, ColourTextIsRedGreenBlueInUpperCaseHex) {
    // The number holds blue, green, red from the highest byte down. 0x0080FF has red FF, green 80
    // and blue 00, which gives #FF8000.
    EXPECT_EQ(HtmlColorText(0x0080FF), QStringLiteral("#FF8000"));
    EXPECT_EQ(HtmlColorText(0), QStringLiteral("#000000"));
    EXPECT_EQ(HtmlColorText(0xFF0000), QStringLiteral("#0000FF"));
}

TEST(HtmlStyle, BoldPlayerRuleReadsLineByLine) {
    TKsmStyle st(QStringLiteral("player"));
    st.Font.setBold(true);
    st.Font.setPointSize(16);
    st.FontColor = 0xFFFFFF;
    st.SetBackground(0xFF0000);
    st.SetWidth(300);
    st.SetAlignment(0);
    QString text;
    st.BuildCssRule(text);
    // The whole rule is compared, with its line ends and the two blanks before bold. The point
    // size 16 is written as 16px, and alignment 0 as left.
    EXPECT_EQ(text, QStringLiteral("td.player\r\n{\r\nfont:  bold 16px Arial, sans-serif;\r\n"
                                   "background-color: #0000FF;\r\ncolor: #FFFFFF;\r\ntext-align: left;\r\n"
                                   "width: 300;\r\n}"));
}

TEST(HtmlStyle, BoldItalicWritesNoBoldAndWidthZeroNoWidthLine) {
    TKsmStyle st(QStringLiteral("sm"));
    st.Font.setBold(true);
    st.Font.setItalic(true);
    st.Font.setPointSize(12);
    st.SetAlignment(2);
    QString text;
    st.BuildCssRule(text);
    // The line breaks on both sides pin the complete font line, so neither bold nor italic can
    // stand in it.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nfont: 12px Arial, sans-serif;\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("bold")));
    EXPECT_FALSE(text.contains(QStringLiteral("width")));
    EXPECT_TRUE(text.contains(QStringLiteral("text-align: center;")));
}

TEST(HtmlStyle, PageTextIsEscapedAndAscii) {
    EXPECT_EQ(HtmlText(QStringLiteral("<b>Al</b> & \"Jo\"")),
              QStringLiteral("&lt;b&gt;Al&lt;/b&gt; &amp; &quot;Jo&quot;"));
    // U+00E9 is 233 in decimal, so the letter becomes a numeric reference and the page text stays
    // ASCII.
    EXPECT_EQ(HtmlText(QStringLiteral("Jos\u00E9")), QStringLiteral("Jos&#233;"));
}
