/*
 * Checks the set-up a match starts from and the choices remembered between matches. The game
 * set-up is tested in memory: it must be clear when built, take values, and be clear again after
 * Clear, its nested match-against part included. The remembered choices go through the settings,
 * where Save and Load must be given the same key and section to meet the same values. Load is also
 * run against missing and unreadable values, which must end in defaults.
 */
#include "support/TestEnv.h"

#include "data/objects/drtObjects_Setup.h"
#include "platform/KsmSettings.h"

namespace {
const QString kKey = QStringLiteral("Software\\Ksm");
const QString kSection = QStringLiteral("MatchWiz");

struct SetupTest : KsmTestBase {
    // The eight values as one text, for comparing whole objects.
    static QString text(const TKsmLastUsed& u) {
        // The argument order fixes how the expected strings below are read: in "0 0 1 0 0 0 0 501"
        // the third number is FPlayers and the last is FStartFrom. A reordering here breaks those
        // strings.
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(u.FPlayAll)
            .arg(u.FMatchType)
            .arg(u.FPlayers)
            .arg(u.FPlayerType)
            .arg(u.FLegs)
            .arg(u.FSets)
            .arg(u.FGameType)
            .arg(u.FStartFrom);
    }
};

void expectCleared(const TKsmSetupGame& g) {
    EXPECT_FALSE(g.FTwelveLegs);
    EXPECT_EQ(g.FAutoplayIndex, 0);  // 0, not -1, until the wizard sets it
    for (int v : {g.FAutoplayTemplateId, g.FMatchType, g.FBestOfLegs, g.FStartMode, g.FGameType, g.FStartScore,
                  g.FBestOfSets, g.FPlayerType, g.FSide1Id, g.FSide2Id})
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(g.FTitle.isEmpty());
    const TKsmMatchAgainst& a = g.FMatchAgainst;
    EXPECT_FALSE(a.FAllMatches);
    EXPECT_EQ(a.FOpponentId + a.FSide + a.FMatchId, 0);
    EXPECT_TRUE(a.FConnectionString.isEmpty());
    EXPECT_TRUE(a.FOpponentName.isEmpty());
}
} // namespace

TEST_F(SetupTest, SetupObjectStartsClearedAndClearsAgain) {
    TKsmSetupGame g;
    expectCleared(g);

    g.SetTwelveLegs(true);
    // -1 differs from the cleared value 0, so Clear has to write this field for the second check
    // to pass.
    g.SetAutoplayIndex(-1);
    g.SetAutoplayTemplateId(4);
    g.SetMatchType(1);
    g.SetBestOfLegs(5);
    g.SetStartMode(TKsmSetupGame::StartPlayAgainst);
    g.SetGameType(8);
    g.SetStartScore(501);
    g.SetBestOfSets(3);
    g.SetPlayerType(2);
    g.SetTitle(QStringLiteral("Final"));
    g.SetSide1Id(11);
    g.SetSide2Id(12);
    g.FMatchAgainst.SetAllMatches(true);
    g.FMatchAgainst.SetOpponentId(9);
    g.FMatchAgainst.SetSide(3);
    g.FMatchAgainst.SetMatchId(77);
    g.FMatchAgainst.SetConnectionString(QStringLiteral("other.ksm"));
    g.FMatchAgainst.SetOpponentName(QStringLiteral("Ann Lee"));
    EXPECT_EQ(g.FStartMode, 5);
    EXPECT_EQ(g.FMatchAgainst.FMatchId, 77);

    g.Clear();
    expectCleared(g);
}

TEST_F(SetupTest, BothReplayedSidesShareTheOpponentId) {
    TKsmMatchAgainst a;
    ASSERT_TRUE(a.SetOpponentIds(7, 12));
    // The first id fills the low 16 bits and the second the high 16 bits: 12 * 65536 + 7 = 786439.
    EXPECT_EQ(a.FOpponentId, 12 * 65536 + 7);
    EXPECT_EQ(a.Side1OpponentId(), 7);
    EXPECT_EQ(a.Side2OpponentId(), 12);

    // A high half of 0x8000 or more survives.
    ASSERT_TRUE(a.SetOpponentIds(65535, 40000));
    // 40000 * 65536 + 65535 is 2621505535, above the signed 32-bit limit. A high half read back as
    // signed would give -25536 instead of 40000.
    EXPECT_EQ(a.Side1OpponentId(), 65535);
    EXPECT_EQ(a.Side2OpponentId(), 40000);

    // Ids that do not fit are refused and change nothing.
    EXPECT_FALSE(a.SetOpponentIds(70000, 1));
    // Neither half can hold a negative id; 65535 is the largest that fits, so 70000 fails as well.
    EXPECT_FALSE(a.SetOpponentIds(1, -1));
    EXPECT_EQ(a.Side2OpponentId(), 40000);
}

TEST_F(SetupTest, LastUsedDefaultsWithoutStoredValues) {
    TKsmLastUsed u;
    // A value set beforehand shows that Load overwrites a field with its default when nothing is
    // stored, rather than leaving it.
    u.SetLegs(9);
    u.Load(kKey, kSection);
    EXPECT_EQ(text(u), QStringLiteral("0 0 1 0 0 0 0 501"));
}

TEST_F(SetupTest, LastUsedRoundTripsThroughTheSettings) {
    TKsmLastUsed u;
    u.SetPlayAll(true);
    u.SetMatchType(2);
    u.SetPlayers(3);
    u.SetPlayerType(1);
    u.SetLegs(7);
    u.SetSets(5);
    u.SetGameType(4);
    u.SetStartFrom(701);
    u.Save(kKey, kSection);

    ksm::SettingsFile file;
    EXPECT_EQ(file.readString(kSection, QStringLiteral("cfPlayAll")), QStringLiteral("1"));
    EXPECT_EQ(file.readString(kSection, QStringLiteral("cfStartFrom")), QStringLiteral("701"));
    // One entry is stored for each of the eight values, so a new remembered field changes this
    // count as well as text().
    EXPECT_EQ(file.idents(kSection).size(), 8);

    TKsmLastUsed back;
    back.Load(kKey, kSection);
    EXPECT_EQ(text(back), QStringLiteral("1 2 3 1 7 5 4 701"));

    // Another section is another set of choices.
    TKsmLastUsed other;
    other.Load(kKey, QStringLiteral("Other"));
    EXPECT_EQ(text(other), QStringLiteral("0 0 1 0 0 0 0 501"));
}

TEST_F(SetupTest, UnreadableLastUsedValuesGiveTheirDefaults) {
    {
        ksm::SettingsFile file;
        file.writeString(kSection, QStringLiteral("cfLegs"), QStringLiteral("abc"));
        file.writeString(kSection, QStringLiteral("cfPlayAll"), QStringLiteral("yes"));
        file.writeString(kSection, QStringLiteral("cfStartFrom"), QString());
        file.writeString(kSection, QStringLiteral("cfsets"), QStringLiteral("3"));  // names without case
        // The values must be written out before Load reads the settings through its own access.
        file.sync();
    }
    TKsmLastUsed u;
    u.Load(kKey, kSection);
    // Only cfsets is readable, and it fills FSets despite its lower-case name. "abc" gives 0 legs,
    // "yes" does not count as true, and the empty start score falls back to 501.
    EXPECT_EQ(text(u), QStringLiteral("0 0 1 0 0 3 0 501"));
}
