// A match resumed at the start after a crash is open like any match: the
// crash flag stays set while its window is open, so a program that dies
// again is offered the recovery at its next start, and a normal end clears
// the flag.

#include "MainWindowFixture.h"

#include "data/base/drtUtils_Settings.h"
#include "data/stats/drtRestore.h"
#include "match/ScGridRules.h"
#include "match/ui/drtMain.h"
#include "match/ui/drtRestorePrev.h"
#include "platform/KsmMessages.h"
#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"
#include "support/KsmKilledChild.h"
#include "support/KsmPlayedMatches.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const QString kQuestion = QStringLiteral("The program had an illegal shutdown.\nRestore the match and continue ?");
constexpr int kRestore = 0, kCancel = 1;

} // namespace

class SecondCrashTest : public MainWindowTest {
protected:
    // What a run killed during a match leaves: its database with the
    // match's snapshot after Ann's first visit, and the crash flag.
    void leaveAnInterruptedMatch() {
        {
            auto first = start();
            ASSERT_FALSE(first->startFailed());
            const int ann = ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
            const int bob = ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Ray"));
            ExecSql(SharedDb(), QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES "
                                               "(7, 'Ann Lee v Bob Ray', 0, 0)"));
            TScoreGridRules left, right;
            left.SetOpponentGrid(&right);
            right.SetOpponentGrid(&left);
            left.PlayerId = ann;
            right.PlayerId = bob;
            left.MatchId = right.MatchId = 7;
            left.StartedMatch = true;
            left.EnterScore(60, 3, false, -1);
            TRestorePoint p;
            p.Title = QStringLiteral("Ann Lee v Bob Ray");
            p.MatchDate = QDateTime(QDate(2026, 12, 16), QTime(20, 5));
            TScoreGridRules::SaveToBackup(left, p.Left);
            TScoreGridRules::SaveToBackup(right, p.Right);
            WriteRestorePoint(SharedDb(), p);
        }
        SetRecoveryFlag(true);  // the scoring window was open when it died
    }
    // Answers the recovery question with `answer` and counts how often it is asked.
    void answerRecovery(int answer) {
        prompts().clear();
        prompts().onMessage = [this, answer](const ksm::PromptRecord& r) {
            if (r.text != kQuestion) return ksm::ScriptedPrompter::FallThrough;
            ++asked;
            return answer;
        };
    }
    // Restore, and the match chosen in the picker.
    std::unique_ptr<TfrmMDImain> startAndResume() {
        answerRecovery(kRestore);
        WhenDialogShows<TfrmRestorePrev>([](TfrmRestorePrev& picker) {
            ASSERT_EQ(picker.lstMatches->count(), 1);
            drive::DoubleClickItem(picker.lstMatches, picker.lstMatches->item(0));
        });
        auto w = start();
        EXPECT_EQ(asked, 1);
        return w;
    }
    static int scoringWindows(const TfrmMDImain& w) {
        int n = 0;
        for (QMdiSubWindow* s : w.mdiArea()->subWindowList()) n += qobject_cast<TfrmMain*>(s) ? 1 : 0;
        return n;
    }
    int asked = 0;
};

TEST_F(SecondCrashTest, TheResumedWindowKeepsTheFlagUntilANormalEnd) {
    leaveAnInterruptedMatch();
    auto w = startAndResume();
    ASSERT_EQ(scoringWindows(*w), 1);
    EXPECT_TRUE(GetRecoveryFlag()) << "a scoring window is open";
    w.reset();
    EXPECT_FALSE(GetRecoveryFlag()) << "a normal end clears it";
}

// Not a test of its own: the program ADeathAfterAResume... starts and kills.
TEST_F(SecondCrashTest, ChildResumesUntilItIsKilled) {
    if (ksmtest::KillPoint() != QLatin1String("resumed"))
        GTEST_SKIP() << "started and killed by ADeathAfterAResumeIsOfferedAgainAtTheNextStart";
    leaveAnInterruptedMatch();
    auto w = startAndResume();
    ASSERT_EQ(scoringWindows(*w), 1);
    ksmtest::WaitToBeKilled(tempPath());
}

TEST_F(SecondCrashTest, ADeathAfterAResumeIsOfferedAgainAtTheNextStart) {
    const QString killed = ksmtest::RunChildUntilKilled(QStringLiteral("SecondCrashTest.ChildResumesUntilItIsKilled"),
                                                        QStringLiteral("resumed"), tempPath(QStringLiteral("child")));
    ASSERT_FALSE(killed.isEmpty());
    // The next start, on the killed program's folder and settings.
    qputenv("KSM_HOME", (killed + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (killed + QStringLiteral("/config")).toLocal8Bit());
    answerRecovery(kCancel);
    auto w = start();
    ASSERT_FALSE(w->startFailed());
    EXPECT_EQ(asked, 1) << "the second crash is offered for recovery";
}
