/*
 * Tests the computer player: the choice of its score, its two timers and the way a throw reaches
 * the grid. Test doubles take the place of time, chance, entry edit and sound, so a tick comes
 * when a test calls OnTimer and a draw comes from a queue. A test fills that queue before the call
 * that draws; a draw too many fails in ScriptedDraws, and one too few shows as a value left over.
 */
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "match/autoplay.h"
#include "platform/KsmPaths.h"
#include "platform/KsmSound.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <deque>

namespace {

// A timer that only records what it is told.
class ManualTimer : public TAutoplayTimer {
public:
    void SetInterval(int ms) override { interval = ms; }
    int Interval() const override { return interval; }
    // The flag is only stored. A test can call OnTimer whether the timer is active or not.
    void SetActive(bool on) override { active = on; }
    bool IsActive() const override { return active; }
    int interval = 0;
    bool active = false;
};

// Random draws taken from a script; the test fails when it runs dry.
struct ScriptedDraws {
    std::deque<int> values;
    QList<std::pair<int, int>> ranges;
    int operator()(int low, int high) {
        // Noted before the check for an empty queue, so the size of ranges counts each draw asked
        // for, even one that fails.
        ranges << std::pair{low, high};
        if (values.empty()) {
            ADD_FAILURE() << "unexpected draw " << low << ".." << high;
            // ADD_FAILURE does not end the function, so a value inside the asked range is returned
            // to let the test run on.
            return low;
        }
        const int v = values.front();
        values.pop_front();
        // A scripted value outside the asked range fails here, so the script checks the model's
        // bounds as well as its results.
        EXPECT_GE(v, low);
        EXPECT_LE(v, high);
        return v;
    }
};

// A grid that records the scores handed to its entry edit.
class RecordingGrid : public TScoreGridRules {
public:
    QList<int> posted;

protected:
    void PostScoreToInput(int score) override { posted << score; }
};

class RecordingSound : public ksm::SoundPlayer {
public:
    // Only a reference is kept, so the list must outlive the player.
    explicit RecordingSound(QStringList& log) : m_log(log) {}
    void play(const QString& f) override { m_log << f; }

private:
    QStringList& m_log;
};

} // namespace

class AutoplayTest : public KsmTestBase {
protected:
    // Shared with the draw function inside the player, so values set after make() still reach it.
    std::shared_ptr<ScriptedDraws> draws = std::make_shared<ScriptedDraws>();
    std::unique_ptr<TAutoplay> make() {
        return std::make_unique<TAutoplay>([] { return std::make_unique<ManualTimer>(); },
                                           [d = draws](int lo, int hi) { return (*d)(lo, hi); });
    }
};

TEST_F(AutoplayTest, FinishingModelTable) {
    struct Case {
        const char* what;
        QVector<int> scores;
        int maxOutshot;
        // left is what remains before the visit and expected is the score thrown: 68 from 100
        // leaves 32, and with a MaxOutshot of 20 it is 80, which leaves 20.
        int left;
        // The order matters: in the last case 0 picks the first 180, 1 goes to the finishing model
        // and 7 to the draw for 170.
        std::vector<int> draws;  // the pick first, then the model's draws
        int expected;
    };
    const QVector<int> list{140, 60, 45};
    const Case cases[] = {
        {"may not try: leaves 32", list, 60, 100, {0}, 68},
        {"may not try, small MaxOutshot: leaves it", list, 20, 100, {0}, 80},
        {"36 left, hit", list, 60, 36, {1, 0}, 36},
        {"36 left, miss leaves 8", list, 60, 36, {1, 1}, 28},
        {"6 left, hit", list, 60, 6, {2, 0}, 6},
        {"6 left, miss leaves 2", list, 60, 6, {2, 1}, 4},
        {"above 40, r=1 hits", list, 60, 50, {1, 1}, 50},
        {"above 40, r=2 misses by table[0]", list, 60, 50, {1, 2, 0}, 34},
        {"above 40, r=9 misses by table[4]", list, 60, 50, {1, 9, 4}, 42},
        {"below the finish: the pick", list, 60, 301, {0}, 140},
        {"170: draw 5 is a 170 checkout", list, 60, 170, {1, 5}, 170},
        {"170: draw 10 is a 170 checkout whatever the pick", list, 60, 170, {0, 10}, 170},
        {"170: any other draw keeps the pick", list, 60, 170, {0, 4}, 140},
        {"170 under MaxOutshot 180: finishing draws first", QVector<int>{180, 180}, 180, 170, {0, 1, 7}, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case, so no pick or list carries over; the queue is shared and
        // refilled below.
        auto ap = make();
        ap->LoadTemplate(c.scores, c.maxOutshot);
        draws->values.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(ap->NextScore(c.left), c.expected);
        EXPECT_TRUE(draws->values.empty());
        // CurrentScore is the value picked from the list, not the score thrown: with 36 left and a
        // pick of 60 the visit scores 36 or 28, yet this stays 60.
        EXPECT_EQ(ap->CurrentScore(), c.scores[c.draws[0]]);
    }
}

TEST_F(AutoplayTest, ListsOfFewValues) {
    // The list of construction scores 0 and draws only its pick.
    auto ap = make();
    EXPECT_EQ(ap->Scores(), QVector<int>(7, 0));
    EXPECT_EQ(ap->MaxOutshot(), 60);
    draws->values = {3};
    EXPECT_EQ(ap->NextScore(501), 0);
    EXPECT_EQ(ap->RandomIndex(), 3);

    // SetScores with one value keeps the list in use.
    ap->SetScores({100, 26});
    // SetScores ignores a list of one value or none, whereas LoadTemplate below does take a single
    // score.
    ap->SetScores({180});
    EXPECT_EQ(ap->Scores(), (QVector<int>{100, 26}));
    ap->SetScores({});
    EXPECT_EQ(ap->Scores(), (QVector<int>{100, 26}));

    // A template of one score throws it every visit without a draw, even
    // after a pick of a higher index from a longer list.
    draws->values = {1};
    // This leaves the pick at index 1, which would lie past the end of the one-score list loaded
    // next.
    EXPECT_EQ(ap->NextScore(501), 26);
    ap->LoadTemplate({45}, 0);
    // The queue is empty now, so a draw in either of these visits would fail the test.
    EXPECT_EQ(ap->NextScore(501), 45);
    EXPECT_EQ(ap->NextScore(301), 45);
    // The two draws are the 3 and the 1 scripted above.
    EXPECT_TRUE(draws->ranges.size() == 2);
    // A template without scores throws 0.
    ap->LoadTemplate({}, 60);
    EXPECT_EQ(ap->Scores(), QVector<int>(7, 0));
}

TEST_F(AutoplayTest, TimersFollowEnabledAndInterval) {
    auto ap = make();
    // The cast holds because the factory in make() builds nothing but ManualTimer.
    auto& throwT = static_cast<ManualTimer&>(ap->ThrowTimer());
    auto& soundT = static_cast<ManualTimer&>(ap->SoundTimer());
    EXPECT_EQ(throwT.interval, 6000);
    EXPECT_EQ(soundT.interval, 2400);
    ap->SetInterval(5000);
    EXPECT_EQ(throwT.interval, 5000);
    // The sound interval is two fifths of the throw interval: 5000 gives 2000, as 6000 gave 2400.
    EXPECT_EQ(soundT.interval, 2000);
    ap->SetInterval(1001);  // 400.4 -> 400
    EXPECT_EQ(soundT.interval, 400);
    ap->SetInterval(0);
    // An interval of 0 does not reach the sound timer as 0; it has its starting 2400 again.
    EXPECT_EQ(soundT.interval, 2400);
    ap->SetEnabled(true);
    EXPECT_TRUE(throwT.active && soundT.active);
    ap->SetEnabled(false);
    EXPECT_FALSE(throwT.active || soundT.active);
}

TEST_F(AutoplayTest, ThrowHandsTheScoreToTheGridAndSoundsMarkTheDarts) {
    RecordingGrid grid;
    // 301 is far above the MaxOutshot of 60 loaded below, so the picked score is thrown unchanged.
    grid.SetGameFormat(301);
    auto ap = make();
    QStringList log;
    int scored = 0, done = 0;
    ap->OnScore = [&](TAutoplay&) { ++scored; };
    ap->OnThrowDone = [&] { ++done; };
    // Without a grid nothing happens.
    ap->Throw();
    EXPECT_EQ(scored, 0);

    ap->ScoreGrid = &grid;
    ap->LoadTemplate({60, 100}, 60);
    QList<bool> activeSeen;
    ap->OnSetActive = [&](bool on) { activeSeen << on; };
    ap->SetActive(true);
    // While the player is active the grid takes no manual edits; switching it off reverses both
    // flags.
    EXPECT_FALSE(grid.AllowEdit);
    EXPECT_TRUE(grid.AutoplayOn);
    draws->values = {1};
    static_cast<ManualTimer&>(ap->ThrowTimer()).OnTimer();  // one tick
    EXPECT_EQ(grid.posted, QList<int>{100});
    EXPECT_EQ(scored, 1);
    EXPECT_EQ(done, 1);
    ap->SetActive(false);
    EXPECT_TRUE(grid.AllowEdit);
    EXPECT_FALSE(grid.AutoplayOn);
    EXPECT_EQ(activeSeen, (QList<bool>{true, false}));

    // The dunk sound: only with the file and with SoundOn.
    auto old = ksm::setSoundPlayer(std::make_unique<RecordingSound>(log));
    static_cast<ManualTimer&>(ap->SoundTimer()).OnTimer();
    EXPECT_TRUE(log.isEmpty());
    // Opening a file for writing does not create its folder. The file may stay empty, as only its
    // presence counts here.
    QDir(ksm::programDir()).mkpath(QStringLiteral("ksmsound"));
    QFile f(ksm::programDir() + QStringLiteral("ksmsound/dunk.wav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    static_cast<ManualTimer&>(ap->SoundTimer()).OnTimer();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("ksmsound/dunk.wav")));
    ap->SoundOn = false;
    // The file still exists, so it is SoundOn alone that keeps the log at one entry.
    ap->PlayDunk();
    EXPECT_EQ(log.size(), 1);
    ksm::setSoundPlayer(std::move(old));
}
