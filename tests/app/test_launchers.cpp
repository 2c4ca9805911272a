/*
 * Checks the rules applied before a window is launched: the values passed to it, its size,
 * caption, start score and report texts. Each test calls plain functions and compares what they
 * return, so no window is opened. The one piece of shared state touched directly is the
 * program-wide CurrentPlayerType, which the register test writes and the fixture puts back to 0.
 */
#include "data/base/drtUtils_Program.h"
#include "data/ui/drtLaunchers.h"
#include "support/TestEnv.h"

class LauncherRulesTest : public KsmTestBase {
protected:
    void TearDown() override {
        // The variable outlives the fixture object, so a value left by one test would carry over
        // into the next in the same process.
        CurrentPlayerType = 0;
        KsmTestBase::TearDown();
    }
};

TEST_F(LauncherRulesTest, PlayerRegister) {
    struct Case {
        int current, playerType, listKind;
        int wantCurrent, wantType, wantKind;
    } cases[] = {
        {-1, 2, 6, 0, 2, 6},    // a negative program-wide type is reset
        {3, -4, -1, 3, -4, 0},  // the argument goes on as given; kind -1 is 0
        {1, 0, 0, 1, 0, 0},
        {0, 2, -2, 0, 2, -2},   // only -1 is turned into 0
    };
    for (const Case& c : cases) {
        CurrentPlayerType = c.current;
        const TRegisterLaunch r = PrepareRegisterLaunch(c.playerType, c.listKind);
        EXPECT_EQ(CurrentPlayerType, c.wantCurrent) << c.current;
        EXPECT_EQ(r.playerType, c.wantType) << c.playerType;
        EXPECT_EQ(r.listKind, c.wantKind) << c.listKind;
    }
}

TEST_F(LauncherRulesTest, ViewerLoadsOnlyTextsAboveZero) {
    struct Case {
        const char* idText;
        int match;
    } cases[] = {{"", 0},   {"0", 0},     {"00", 0},  {"-5", 0}, {" 7", 0},
                 {"7", 7},  {"12", 12},   {"1x", 0},  {"$10", 0}, {"99999999999", 0}};
    // The whole text must be a number: "1x" gives 0, not 1. "99999999999" is beyond a 32-bit int
    // and also gives 0.
    for (const Case& c : cases) EXPECT_EQ(ViewerMatchToLoad(QString::fromLatin1(c.idText)), c.match) << c.idText;
}

TEST_F(LauncherRulesTest, MatchDetailsSizesAndCaption) {
    EXPECT_EQ(MatchDetailsSize(0), QSize(645, 280));
    EXPECT_EQ(MatchDetailsSize(1), QSize(610, 330));
    EXPECT_EQ(MatchDetailsSize(2), QSize(530, 600));
    EXPECT_EQ(MatchDetailsSize(3), QSize(530, 700));
    // QSize(0, 0) would count as valid in Qt, so an unknown kind has to give a negative side, as a
    // default QSize does.
    EXPECT_FALSE(MatchDetailsSize(4).isValid());
    // Qt takes a single & as a shortcut mark. Each one is doubled by itself, so "&&" becomes four.
    EXPECT_EQ(MatchDetailsCaption(QStringLiteral("Smith & Jones v A&&B")), QStringLiteral("Smith && Jones v A&&&&B"));
}

TEST_F(LauncherRulesTest, LegsWindowStartScoreAndKind) {
    EXPECT_EQ(LegsWindowStartScore(1, true, 301), 301);
    EXPECT_EQ(LegsWindowStartScore(0, true, 301), 501);   // count says no match open
    EXPECT_EQ(LegsWindowStartScore(2, false, 301), 501);  // another child is active
    EXPECT_EQ(LegsWindowKind(0, QStringLiteral("Darts")), 0);
    EXPECT_EQ(LegsWindowKind(1, QStringLiteral("Shot")), 1);
    // Kind 0 needs both the number 0 and the text "Darts"; failing either gives 1.
    EXPECT_EQ(LegsWindowKind(0, QStringLiteral("Shot")), 1);
    EXPECT_EQ(LegsWindowKind(0, QStringLiteral("darts")), 1);  // exact text
}

TEST_F(LauncherRulesTest, ResumeReportTexts) {
    const TResumeReportTexts t = ResumeReportTexts(QStringLiteral("Smith & Co vs Jones/Brown\\B"));
    EXPECT_EQ(t.title, QStringLiteral("Smith & Co vs Jones/Brown\\B"));
    EXPECT_EQ(t.jobTitle, QStringLiteral("SmithCoJonesBrownB"));
    EXPECT_EQ(t.footer, ProgramTitle);
    // " vs " goes whole before the blanks: "a vs b" loses its "vs" too.
    EXPECT_EQ(ResumeReportTexts(QStringLiteral("a vs b")).jobTitle, QStringLiteral("ab"));
    // With no blanks around it, "vs" is part of a word and stays.
    EXPECT_EQ(ResumeReportTexts(QStringLiteral("avsb")).jobTitle, QStringLiteral("avsb"));
}
