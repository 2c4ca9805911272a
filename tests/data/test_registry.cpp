/*
 * Checks the settings store against the settings file under it, then the GMT offset text and the
 * modal results of the message boxes. The store tests write through one object and read through
 * another, either a raw ksm::SettingsFile or a second TKsmRegistry, so they see what was stored
 * and not what one object remembers. The box test scripts the user's answers through prompts() and
 * reads the last record to see which buttons, caption and icon a box was given.
 */
#include "data/objects/drtObjects_Registry.h"
#include "data/db/drtUtils.h"
#include "platform/KsmSettings.h"
#include "support/TestEnv.h"

class RegistryTest : public KsmTestBase {};

TEST_F(RegistryTest, ValuesReadAsTheirStoredText) {
    ksm::SettingsFile raw;
    auto store = OpenSettingsStore(QStringLiteral("Layout"));
    struct Case {
        const char* stored;
        // A nonzero number reads as true, so "-12" gives true over a default of false, and "0"
        // gives false over a default of true. Text that is no number, "abc" or empty, gives back
        // the default for both types.
        int defInt, wantInt;
        bool defBool, wantBool;
    } cases[] = {
        {"7", 0, 7, false, true},   {"abc", 3, 3, false, false}, {"abc", 3, 3, true, true},
        {"", 4, 4, true, true},     {"-12", 0, -12, false, true}, {"0", 1, 0, true, false},
    };
    for (const auto& c : cases) {
        // Every row overwrites the same entry while the store stays open, so a store that kept the
        // first value it read would fail from the second row on.
        raw.writeString(QStringLiteral("Layout"), QStringLiteral("V"), QString::fromLatin1(c.stored));
        raw.sync();
        EXPECT_EQ(store->ReadInteger(QStringLiteral("V"), c.defInt), c.wantInt) << c.stored;
        EXPECT_EQ(store->ReadBool(QStringLiteral("V"), c.defBool), c.wantBool) << c.stored;
    }
    store->WriteBool(QStringLiteral("Flag"), true);
    // A bool is stored as the digit "1", not as a word, which is why ReadBool can share the number
    // rules of the table above.
    EXPECT_EQ(raw.readString(QStringLiteral("Layout"), QStringLiteral("Flag")), QStringLiteral("1"));
    EXPECT_TRUE(store->ReadBool(QStringLiteral("Flag"), false));
    store->WriteInteger(QStringLiteral("Count"), -1);
    EXPECT_EQ(raw.readString(QStringLiteral("Layout"), QStringLiteral("Count")), QStringLiteral("-1"));
    EXPECT_EQ(store->ReadString(QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

TEST_F(RegistryTest, SectionsAndStores) {
    // An empty name falls back to the section "Settings"; a given name is used as it is.
    EXPECT_EQ(OpenSettingsStore(QString())->Section, QStringLiteral("Settings"));
    EXPECT_EQ(OpenSettingsStore(QStringLiteral("Colours"))->Section, QStringLiteral("Colours"));

    // No section: every default, nothing written.
    TKsmRegistry none;
    none.WriteString(QStringLiteral("A"), QStringLiteral("x"));
    none.WriteInteger(QStringLiteral("B"), 5);
    // The default 9 differs from the 5 just written, so a value that had been stored would show
    // here.
    EXPECT_EQ(none.ReadInteger(QStringLiteral("B"), 9), 9);
    EXPECT_EQ(none.ReadString(QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
    // Has to run before the writes below, which create sections. It also shows that opening the
    // two stores above left nothing in the file.
    EXPECT_TRUE(ksm::SettingsFile().sections().isEmpty());

    // Two stores on one key see each other's writes at once; the last one wins.
    TKsmRegistry a, b;
    a.Section = b.Section = QStringLiteral("Settings");
    a.WriteString(QStringLiteral("FTPhost"), QStringLiteral("one"));
    EXPECT_EQ(b.ReadString(QStringLiteral("FTPhost"), QString()), QStringLiteral("one"));
    b.WriteString(QStringLiteral("FTPhost"), QStringLiteral("two"));
    EXPECT_EQ(a.ReadString(QStringLiteral("FTPhost"), QString()), QStringLiteral("two"));

    // Another key path is another settings file.
    TKsmRegistry deror(QStringLiteral("Software\\Deror"));
    deror.Section = QStringLiteral("MRUList");
    deror.WriteString(QStringLiteral("0"), QStringLiteral("f.ksm"));
    // The key path "Software\Deror" ends up in the settings file named "Deror".
    EXPECT_EQ(ksm::SettingsFile(QStringLiteral("Deror")).readString(QStringLiteral("MRUList"), QStringLiteral("0")),
              QStringLiteral("f.ksm"));
    EXPECT_FALSE(ksm::SettingsFile().contains(QStringLiteral("MRUList"), QStringLiteral("0")));
}

// The offset is cut to whole hours before the sign is chosen: -12600 seconds is -3.5 hours and
// gives -3, not -4, while -1800 seconds becomes 0 and so prints "+0".
TEST(GmtOffset, WholeHoursTowardZero) {
    struct Case {
        int seconds;
        const char* want;
    } cases[] = {
        {5 * 3600 + 1800, "GMT +5"}, {0, "GMT +0"}, {-(3 * 3600 + 1800), "GMT -3"}, {3600, "GMT +1"},
        {-5 * 3600, "GMT -5"},       {-1800, "GMT +0"},
    };
    for (const auto& c : cases) EXPECT_EQ(GmtOffsetText(c.seconds), QString::fromLatin1(c.want)) << c.seconds;
    EXPECT_TRUE(GmtOffsetText().startsWith(QStringLiteral("GMT ")));
}

TEST_F(RegistryTest, BoxesAnswerWithTheirModalResults) {
    // ThreeButtonDialog: 6, 7, 2; a closed box is Cancel.
    const int answers[] = {0, 1, 2, ksm::ScriptedPrompter::Closed};
    const int want[] = {mrYes, mrNo, mrCancel, mrCancel};
    for (int i = 0; i < 4; ++i) {
        // Clears the records and answers of the round before, so last() below can only be this
        // round's box.
        prompts().clear();
        if (answers[i] == ksm::ScriptedPrompter::Closed) prompts().answerClosed();
        else prompts().answerButton(answers[i]);
        EXPECT_EQ(ThreeButtonDialog(QStringLiteral("Overwrite"), QStringLiteral("New"), QStringLiteral("Cancel"),
                                    QStringLiteral("Name exists")),
                  want[i]);
        const auto& r = prompts().records().last();
        // The order matters because answers are button indexes: 0 is "Overwrite" and comes back as
        // mrYes, 1 is "New" and comes back as mrNo.
        EXPECT_EQ(r.buttons, (QStringList{QStringLiteral("Overwrite"), QStringLiteral("New"), QStringLiteral("Cancel")}));
        EXPECT_EQ(r.caption, QStringLiteral("Kestrum"));
        EXPECT_EQ(r.icon, ksm::BoxIcon::Question);
    }

    prompts().answerButton(0);
    EXPECT_EQ(ConfirmBox(QStringLiteral("Sure?"), QStringLiteral("Kestrum")), mrOk);
    prompts().answerButton(1);
    EXPECT_EQ(ConfirmBox(QStringLiteral("Sure?"), QStringLiteral("Kestrum")), mrCancel);
    prompts().answerClosed();
    // Closing the box counts as its second button, so only an explicit first button confirms.
    EXPECT_EQ(ConfirmBox(QStringLiteral("Sure?"), QStringLiteral("Kestrum")), mrCancel);
    EXPECT_EQ(ErrorMessageBox(QStringLiteral("Bad"), QStringLiteral("Kestrum")), mrOk);
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);

    // AskYesNo: No as the default and Escape button only when asked; closed is No.
    AskYesNo(QStringLiteral("Delete"), QStringLiteral("Keep"), QStringLiteral("Delete it?"), true);
    // Index 1 is "Keep", the No button. The call's result is ignored here, since only the way the
    // box was set up matters.
    EXPECT_EQ(prompts().records().last().defaultButton, 1);
    EXPECT_EQ(prompts().records().last().escapeButton, 1);
    EXPECT_EQ(prompts().records().last().caption, ProgramTitle);
    prompts().answerClosed();
    EXPECT_EQ(AskYesNo(QStringLiteral("Delete"), QStringLiteral("Keep"), QStringLiteral("Delete it?")), mrNo);
    // Without the last argument the default moves back to index 0, the "Delete" button.
    EXPECT_EQ(prompts().records().last().defaultButton, 0);
}
