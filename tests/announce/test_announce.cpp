// What the scoring window announces (sound names and phrases) and the queue
// that plays them one after another.
#include "match/KsmAnnounceRules.h"
#include "match/ScGridRules.h"
#include "platform/KsmAnnouncer.h"
#include "platform/KsmSound.h"
#include "platform/KsmSpeech.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// Builds the expected list for sound files: the flag false marks a sound name, true (in Phrases) a
// text to be spoken.
QList<TAnnounceItem> Sounds(std::initializer_list<const char*> names) {
    QList<TAnnounceItem> out;
    for (const char* n : names) out << TAnnounceItem{false, QString::fromLatin1(n)};
    return out;
}

QList<TAnnounceItem> Phrases(std::initializer_list<const char*> texts) {
    QList<TAnnounceItem> out;
    for (const char* t : texts) out << TAnnounceItem{true, QString::fromLatin1(t)};
    return out;
}

} // namespace

// Two grids that know each other as opponents, both on 301, with sound switched on. Tests change
// the grids, the state, the set of existing sound names or the variant pick, and then compare what
// announce() returns.
class AnnounceTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        L.SetOpponentGrid(&R);
        R.SetOpponentGrid(&L);
        st.SoundOn = st.SoundFilesFound = true;
        st.LeftSoundName = QStringLiteral("ann");
        st.RightSoundName = QStringLiteral("bob");
        st.LeftCaption = QStringLiteral("Ann Smith");
        st.RightCaption = QStringLiteral("Bob Jones");
        L.PointsLeft = R.PointsLeft = 301;
    }
    void TearDown() override {
        L.SetOpponentGrid(nullptr);
        R.SetOpponentGrid(nullptr);
        KsmTestBase::TearDown();
    }
    // side is the player who throws next (0 left, 1 right) and value the score just thrown or one
    // of the end codes. The lambdas read existing and pick at call time, so a test may change them
    // between calls.
    QList<TAnnounceItem> announce(int side, int value, bool suppress = false) {
        return ScoreAnnouncement(st, L, R, side, value, suppress,
                                 [this](const QString& n) { return existing.contains(n); }, [this] { return pick; });
    }
    TScoreGridRules L, R;
    TAnnounceState st;
    QSet<QString> existing;
    int pick = 2;
};

TEST_F(AnnounceTest, AScoreThenTheNextThrowersNameAndWhatHeRequires) {
    R.PointsLeft = 40;
    EXPECT_EQ(announce(1, 60), Sounds({"an_60", "bob", "yr_40"}));
    // 171 is no checkout: only the score.
    R.PointsLeft = 171;
    EXPECT_EQ(announce(1, 60), Sounds({"an_60"}));
    // 170 is the highest three-dart checkout, so the requirement is announced again; side 0 takes
    // the left player's name and points. A score of 0 has its own sound.
    L.PointsLeft = 170;
    EXPECT_EQ(announce(0, 0), Sounds({"an_0", "ann", "yr_170"}));
}

TEST_F(AnnounceTest, OneEightyPicksAVariantOrFallsBackTo180) {
    existing = {QStringLiteral("an_180v1"), QStringLiteral("an_180v2"), QStringLiteral("an_180v3")};
    for (int k : {1, 2, 3}) {
        pick = k;
        EXPECT_EQ(announce(1, 180), Sounds({k == 1 ? "an_180v1" : k == 2 ? "an_180v2" : "an_180v3"}));
    }
    // Without the variant files the name becomes plain "180", not "an_180" after the pattern of
    // the other scores.
    existing.clear();
    EXPECT_EQ(announce(1, 180), Sounds({"180"}));
}

TEST_F(AnnounceTest, NothingWithoutSoundOnWithoutFilesOrWhenSuppressedAlsoInSpeech) {
    // With 40 left a score would normally bring a requirement too, so an empty list shows that the
    // whole announcement is held back.
    R.PointsLeft = 40;
    for (bool speech : {false, true}) {
        st.UseSpeech = speech;
        EXPECT_TRUE(announce(1, 60, true).isEmpty());
        st.SoundFilesFound = false;
        EXPECT_TRUE(announce(1, 60).isEmpty());
        st.SoundFilesFound = true;
        st.SoundOn = false;
        EXPECT_TRUE(announce(1, 60).isEmpty());
        // Both switches are on again here, so that each condition is tested alone and the speech
        // pass starts like the first.
        st.SoundOn = true;
    }
}

// A leg end takes its number from LegNum, a set end from the sets of both sides: 2 + 1 gives
// gls_3. Leg 36 and set 20 (10 + 10) fall back to the general "gameshot". The end of the match
// gives "gsm", followed by the winner's name only at a set end.
TEST_F(AnnounceTest, LegSetAndMatchEndsWithFiles) {
    struct Case {
        const char* what;
        int value, legNum, leftSets, rightSets;
        bool leftWon, matchOver;
        QList<TAnnounceItem> expected;
    } cases[] = {
        {"fifth leg", kAnnounceLegEnd, 5, 0, 0, true, false, Sounds({"gl_5", "ann"})},
        {"leg 36", kAnnounceLegEnd, 36, 0, 0, false, false, Sounds({"gameshot", "bob"})},
        {"match leg of a leg match", kAnnounceLegEnd, 7, 0, 0, true, true, Sounds({"gsm"})},
        {"set won", kAnnounceSetEnd, 9, 2, 1, false, false, Sounds({"gls_3", "bob"})},
        {"set 20", kAnnounceSetEnd, 60, 10, 10, true, false, Sounds({"gameshot", "ann"})},
        {"match set of a set match", kAnnounceSetEnd, 12, 3, 1, true, true, Sounds({"gsm", "ann"})},
    };
    for (const Case& c : cases) {
        L.LegNum = R.LegNum = c.legNum;
        L.SetsWon = c.leftSets;
        R.SetsWon = c.rightSets;
        // The name follows the grid with GameShot, not the side argument: side stays 1 below, yet
        // "ann" is expected when left has won. Each case sets all these fields anew, so nothing
        // carries over from the one before.
        L.GameShot = c.leftWon;
        R.GameShot = !c.leftWon;
        L.MatchOver = c.matchOver && c.leftWon;
        R.MatchOver = c.matchOver && !c.leftWon;
        EXPECT_EQ(announce(1, c.value), c.expected) << c.what;
    }
}

// Speech uses the first word of the caption as the name and splits numbers above 100, so 120
// becomes "100, and 20". The leg number here follows the legs won by both sides, 2 + 1 for the
// third, as LegNum is not set in this test.
TEST_F(AnnounceTest, SpeechPhrasesForScoresRequirementsAndGameShots) {
    st.UseSpeech = true;
    R.PointsLeft = 120;
    EXPECT_EQ(announce(1, 45), Phrases({"45", "Bob, you require 100, and 20"}));
    R.PointsLeft = 171;
    EXPECT_EQ(announce(1, 0), Phrases({"no score"}));
    EXPECT_EQ(announce(1, 100), Phrases({"one, hundred"}));
    // The third leg: an empty tens part leaves a double blank.
    L.LegsWon = 2;
    R.LegsWon = 1;
    L.GameShot = true;
    EXPECT_EQ(announce(1, kAnnounceLegEnd), Phrases({"game shot, and the  third leg", "Ann"}));
    // 12 + 0 legs: the tens are spoken as a number and the rest as an ordinal, hence "10 second".
    L.LegsWon = 12;
    R.LegsWon = 0;
    EXPECT_EQ(announce(1, kAnnounceLegEnd), Phrases({"game shot, and the 10 second leg", "Ann"}));
    L.SetsWon = 1;
    EXPECT_EQ(announce(1, kAnnounceSetEnd), Phrases({"game shot, and the  first set", "Ann"}));
    // The end of the match replaces the leg number, and no name follows.
    L.MatchOver = true;
    EXPECT_EQ(announce(1, kAnnounceLegEnd), Phrases({"game shot, and the match"}));
    // A caption without a blank is spoken as the side's number.
    st.RightCaption = QStringLiteral("Bob");
    L.MatchOver = L.GameShot = false;
    R.PointsLeft = 32;
    EXPECT_EQ(announce(1, 26), Phrases({"26", "player 2, you require 32"}));
}

// Scores from 0 to 180 have words; one step outside either end gives an empty string. Exactly 100
// has its own wording, while 180 is split into hundred and rest.
TEST_F(AnnounceTest, ScoreWordsAndPlainSoundNames) {
    EXPECT_EQ(ScoreWords(0), QStringLiteral("no score"));
    EXPECT_EQ(ScoreWords(99), QStringLiteral("99"));
    EXPECT_EQ(ScoreWords(100), QStringLiteral("one, hundred"));
    EXPECT_EQ(ScoreWords(180), QStringLiteral("100, and 80"));
    EXPECT_TRUE(ScoreWords(181).isEmpty());
    EXPECT_TRUE(ScoreWords(-1).isEmpty());
    EXPECT_TRUE(IsPlainSoundName(QStringLiteral("an_60")));
    // Refused are the empty name, names with a slash of either kind and names that begin with a
    // dot.
    for (const char* bad : {"", "../x", "a/b", "a\\b", ".x"})
        EXPECT_FALSE(IsPlainSoundName(QString::fromLatin1(bad))) << bad;
}

// ---- the queue ---------------------------------------------------------------------

namespace {

// Kept apart from the recorders because their ownership passes to ksm; the test reads the entries
// here, in the order in which sounds and phrases were started.
struct Log {
    QStringList played;
};

class RecordingSound : public ksm::SoundPlayer {
public:
    explicit RecordingSound(Log& log) : m_log(log) {}
    void play(const QString& f) override { m_log.played << QStringLiteral("sound:") + f; }

private:
    Log& m_log;
};

class RecordingSpeaker : public ksm::Speaker {
public:
    RecordingSpeaker(Log& log, bool works) : m_log(log), m_works(works) {}
    // Reports the result before speak() returns, so the announcer must cope with done being called
    // from inside its own call. The text is logged first, so a failing phrase still leaves an
    // entry.
    void speak(const QString& text, double rate, std::function<void(bool)> done) override {
        m_log.played << QStringLiteral("say:%1@%2").arg(text).arg(rate);
        done(m_works);
    }

private:
    Log& m_log;
    bool m_works;
};

} // namespace

class AnnouncerTest : public KsmTestBase {
protected:
    // The recorders refer to a Log that is local to the test body, so they are removed here before
    // anything else could play through them.
    void TearDown() override {
        ksm::setSoundPlayer(nullptr);
        ksm::setSpeaker(nullptr);
        KsmTestBase::TearDown();
    }
    // Runs the event loop until the queue is empty, but at most 100 rounds: a queue that never
    // ends then fails the later busy() check instead of hanging the test.
    static void drain(ksm::Announcer& a) {
        for (int i = 0; i < 100 && a.busy(); ++i) QCoreApplication::processEvents();
    }
};

TEST_F(AnnouncerTest, PlaysInOrderOneAfterAnotherAndTellsWhenDone) {
    Log log;
    ksm::setSoundPlayer(std::make_unique<RecordingSound>(log));
    ksm::setSpeaker(std::make_unique<RecordingSpeaker>(log, true));
    ksm::Announcer a;
    int finished = 0;
    QObject::connect(&a, &ksm::Announcer::finished, [&] { ++finished; });
    a.enqueue({{ksm::Announcement::Sound, QStringLiteral("a.wav")},
               {ksm::Announcement::Speech, QStringLiteral("Ann")},
               {ksm::Announcement::Sound, QStringLiteral("b.wav")}});
    // The first item starts inside enqueue() itself, yet the queue still counts as busy although
    // play() has already returned.
    EXPECT_TRUE(a.busy());
    EXPECT_EQ(log.played, QStringList{QStringLiteral("sound:a.wav")});  // the next waits for the event loop
    drain(a);
    EXPECT_EQ(log.played, (QStringList{QStringLiteral("sound:a.wav"), QStringLiteral("say:Ann@0.4"),
                                       QStringLiteral("sound:b.wav")}));
    EXPECT_FALSE(a.busy());
    // The signal comes once for the whole queue, not once per item.
    EXPECT_EQ(finished, 1);
}

TEST_F(AnnouncerTest, AFailedPhraseDropsTheWaitingPhrasesOnceButKeepsTheSounds) {
    Log log;
    ksm::setSoundPlayer(std::make_unique<RecordingSound>(log));
    ksm::setSpeaker(std::make_unique<RecordingSpeaker>(log, false));
    ksm::Announcer a;
    int failed = 0;
    QObject::connect(&a, &ksm::Announcer::speechFailed, [&] { ++failed; });
    a.enqueue({{ksm::Announcement::Speech, QStringLiteral("one")},
               {ksm::Announcement::Speech, QStringLiteral("two")},
               {ksm::Announcement::Sound, QStringLiteral("c.wav")}});
    drain(a);
    EXPECT_EQ(failed, 1);
    // "two" never reaches the speaker: the failure of "one" removes it, which is also why
    // speechFailed comes only once. The sound behind it still plays.
    EXPECT_EQ(log.played, (QStringList{QStringLiteral("say:one@0.4"), QStringLiteral("sound:c.wav")}));
    EXPECT_FALSE(a.busy());
}
