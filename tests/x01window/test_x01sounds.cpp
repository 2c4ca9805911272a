// The scoring window's announcements (sound files and speech, with recording
// stand-ins for the audio) and its live-scoring commands.
#include "X01WindowFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"
#include "net/KsmLivePage.h"
#include "platform/KsmPaths.h"
#include "platform/KsmSecrets.h"
#include "platform/KsmSound.h"
#include "platform/KsmSpeech.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

namespace {

// Writes down what would have been heard, as the bare file name: ".../an_60.wav" is logged as
// "an_60". It keeps a reference to the list, so the list must outlive the last play call.
class RecordingSound : public ksm::SoundPlayer {
public:
    explicit RecordingSound(QStringList& log) : m_log(log) {}
    void play(const QString& f) override { m_log << QFileInfo(f).completeBaseName(); }

private:
    QStringList& m_log;
};

class RecordingSpeaker : public ksm::Speaker {
public:
    explicit RecordingSpeaker(QStringList& log) : m_log(log) {}
    // Logs the text and reports success before returning, so an announcement that waits for the
    // end of speech can go on at once. Here too the log is held by reference.
    void speak(const QString& text, double, std::function<void(bool)> done) override {
        m_log << text;
        done(true);
    }

private:
    QStringList& m_log;
};

} // namespace

// Replaces the process-wide sound player and secret store for the length of each test. What the
// window plays collects in `played`, in order, until a test clears it.
class X01SoundsTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
        // The row has ID 7 because that is the match number openMatch passes to configure.
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'A v B', 0, 0)"));
        // The two players of the match stand in the register, as every scored match's do.
        ASSERT_EQ(SeedPlayer(db, QStringLiteral("Ann"), QStringLiteral("Smith")), 1);
        // The ids are asserted since openMatch names the players as 1 and 2; other ids would tie
        // the match to the wrong register rows.
        ASSERT_EQ(SeedPlayer(db, QStringLiteral("Bob"), QStringLiteral("Jones")), 2);
        ksm::setSoundPlayer(std::make_unique<RecordingSound>(played));
        // The store in use until now is kept, because TearDown has to hand it back.
        oldStore = ksm::setSecretStore(std::make_unique<ksm::MemorySecretStore>());
    }
    // The players are taken out here, while `played` still exists, as RecordingSound refers to it.
    // Restoring the secret store keeps the replacement from reaching the tests that follow.
    void TearDown() override {
        X01WindowTest::TearDown();
        ksm::setSoundPlayer(nullptr);
        ksm::setSpeaker(nullptr);
        ksm::setSecretStore(std::move(oldStore));
    }
    // Makes files that merely exist: their content is four letters, which is enough because the
    // recording player never opens them.
    static void addSounds(std::initializer_list<const char*> names) {
        // Tests add their sounds before they open the window, so the folder has to be made here.
        QDir().mkpath(ksm::programDir() + QStringLiteral("ksmsound"));
        for (const char* n : names)
            WriteFileBytes(ksm::programDir() + QStringLiteral("ksmsound/") + QLatin1String(n) + QStringLiteral(".wav"),
                           "RIFF");
    }
    // A best-of-3 match of 101, Ann (left, first) against Bob.
    TfrmMain* openMatch() {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann Smith"), QStringLiteral("Bob Jones"), 1, 2, 3, msLeft, 7);
        // Both grids get the short format, so that 60 and 41, or one visit of 101, finish a leg.
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(101);
        w->SetTurn(msLeft, false);
        return w;
    }
    // Runs the event loop until the announcement is over, for at most 200 rounds. One that never
    // ends then shows up as a failed check instead of a hanging test.
    static void drain(TfrmMain* w) {
        for (int i = 0; i < 200 && w->Announcing(); ++i) QApplication::processEvents();
    }
    // Enters the score directly, without the entry box, and returns after the announcement. A test
    // that wants to see the window in the middle of one calls EnterVisit itself.
    static void visit(TfrmMain* w, int score) {
        w->EnterVisit(score);
        drain(w);
    }
    QStringList played;
    std::unique_ptr<ksm::SecretStore> oldStore;
};

TEST_F(X01SoundsTest, SoundOnWithoutScoreFilesSaysSoAndStaysOff) {
    TfrmMain* w = openMatch();
    prompts().clear();
    drive::Trigger(w->mnuSoundOn);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No compatible sound files found in \"ksmsound\" folder !"));
    EXPECT_FALSE(w->Match().SoundOn);
    // The default is false as well, so this holds whether the setting was stored as off or not
    // written at all.
    EXPECT_FALSE(ReadRegBool(QStringLiteral("Settings"), QStringLiteral("SoundOn"), false));
    // The sound folder is made with the window.
    EXPECT_TRUE(QFileInfo(ksm::programDir() + QStringLiteral("ksmsound")).isDir());
}

TEST_F(X01SoundsTest, AVisitAnnouncesScoreAndRequirementWhileTheEntryWaits) {
    // The list leaves out yr_101 on purpose, to show that a missing file is skipped without
    // stopping the rest. The tests that switch sound on with success all supply an_100; further
    // down, removing it silences the window.
    addSounds({"an_100", "an_60", "Player2", "yr_41", "gl_1", "Player1"});
    TfrmMain* w = openMatch();
    drive::Trigger(w->mnuSoundOn);
    ASSERT_TRUE(w->Match().SoundOn);
    EXPECT_TRUE(ReadRegBool(QStringLiteral("Settings"), QStringLiteral("SoundOn"), false));
    w->EnterVisit(60);  // Bob then has 101 left: a checkout
    // The announcement is still running here. Until it ends both the entry box and editing in the
    // grid are locked, so no further visit can come in between.
    EXPECT_TRUE(w->Announcing());
    EXPECT_FALSE(w->txtInput->isEnabled());
    EXPECT_FALSE(w->strScore1->AllowEdit);
    drain(w);
    EXPECT_FALSE(w->Announcing());
    EXPECT_TRUE(w->txtInput->isEnabled());
    EXPECT_TRUE(w->strScore1->AllowEdit);
    EXPECT_EQ(played, (QStringList{QStringLiteral("an_60"), QStringLiteral("Player2")}));  // yr_101 is missing
    played.clear();
    visit(w, 60);  // Ann has 41 left; an_60, Player1 and yr_41: Player1 plays, yr_41 plays
    EXPECT_EQ(played, (QStringList{QStringLiteral("an_60"), QStringLiteral("Player1"), QStringLiteral("yr_41")}));
    played.clear();
    // The checkout: the leg-end file and the winner, not the checkout's score.
    visit(w, 41);
    EXPECT_EQ(played, (QStringList{QStringLiteral("gl_1"), QStringLiteral("Player1")}));
}

TEST_F(X01SoundsTest, SoundNamesWithFolderPartsAreNotPlayed) {
    addSounds({"an_100", "an_60"});
    // From the sound folder, "../outside" leads to this very file. Because it exists, the silence
    // below comes from the name being refused and not from a file that was not found.
    WriteFileBytes(ksm::programDir() + QStringLiteral("outside.wav"), "RIFF");
    TfrmMain* w = openMatch();
    drive::Trigger(w->mnuSoundOn);
    // The right side's name is the one to set, since it is Bob's turn that is announced after
    // Ann's visit.
    w->Match().RightSoundName = QStringLiteral("../outside");
    visit(w, 60);
    EXPECT_EQ(played, QStringList{QStringLiteral("an_60")});
}

TEST_F(X01SoundsTest, SpeechWithoutAnEngineTurnsItselfOffWithOneMessage) {
    addSounds({"an_100", "an_60"});
    TfrmMain* w = openMatch();
    drive::Trigger(w->mnuSoundOn);
    // No speaker was installed, so the first attempt to speak has to fail.
    w->SetUseSpeech(true);
    prompts().clear();
    visit(w, 60);
    EXPECT_FALSE(w->Match().UseSpeech);
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(w->txtInput->isEnabled());
    // Two visits of 60 leave a single an_60 in the log: the first one went to the failed speech,
    // and the second is played from its file.
    visit(w, 60);
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(played, QStringList{QStringLiteral("an_60")});  // the files serve from then on
}

TEST_F(X01SoundsTest, SpeechSpeaksScoresButNothingWithoutTheScoreFiles) {
    QStringList said;
    ksm::setSpeaker(std::make_unique<RecordingSpeaker>(said));
    // There is no an_60 here, yet "60" is spoken below: speech does not need a file for each
    // score.
    addSounds({"an_100"});
    TfrmMain* w = openMatch();
    drive::Trigger(w->mnuSoundOn);
    w->SetUseSpeech(true);
    visit(w, 60);
    // Bob still has the full 101, which is spoken in two parts, "100, and 1".
    EXPECT_EQ(said, (QStringList{QStringLiteral("60"), QStringLiteral("BOB, you require 100, and 1")}));
    said.clear();
    QFile::remove(ksm::programDir() + QStringLiteral("ksmsound/an_100.wav"));
    // Has the window look at the folder again after the file was removed. From then on neither
    // speech nor sound is heard, although speech was not switched off.
    w->CheckSoundFiles();
    visit(w, 20);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(played.isEmpty());
}

// ---- live scoring ----------------------------------------------------------------------

class X01LiveTest : public X01SoundsTest {
protected:
    // Fills in the settings without which the live panel refuses to start, and replaces the upload
    // with one that notes the file and reports success. Nothing is sent over the network.
    void completeFtp(TfrmMain* w) {
        w->Ftp().SetHost(QStringLiteral("127.0.0.1"));
        w->Ftp().SetUser(QStringLiteral("ann"));
        w->Ftp().SetPassword(QStringLiteral("pw"));
        // The worker holds its own share of the list: it may outlive the test.
        auto list = uploads;
        w->LiveUploader().Upload = [list](const TLiveUpload& j) {
            // Upload runs on the uploader's own thread while tests read the list, so both sides
            // take the mutex.
            QMutexLocker lock(&list->mutex);
            list->files << j.File;
            return true;
        };
    }
    // Keeps processing events while it waits, so that results for the window get through. After
    // 10000 rounds of at least a millisecond it gives up, and the checks that follow decide.
    static void waitForUploads(TfrmMain* w) {
        for (int i = 0; i < 10000 && !w->LiveUploader().idle(); ++i) {
            QApplication::processEvents();
            QThread::msleep(1);
        }
    }
    // Reads the page the window wrote to the program folder, not an uploaded copy.
    QString page() const { return QString::fromUtf8(ReadFileBytes(ksm::programDir() + QStringLiteral("score.html"))); }
    struct Uploads {
        QMutex mutex;
        QStringList files;
    };
    // Shared ownership keeps mutex and list alive until the last upload function that captured
    // them is gone.
    std::shared_ptr<Uploads> uploads = std::make_shared<Uploads>();
};

TEST_F(X01LiveTest, IncompleteSettingsRefuseTheLivePanel) {
    TfrmMain* w = openMatch();
    prompts().clear();
    // completeFtp was not called, so the settings are still incomplete when the panel is clicked.
    drive::Click(w->stPanels[3]);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Livescore can no be used.\r\nFTP settings not configured in the \"Tournament\" screen!"));
    EXPECT_FALSE(w->Match().LiveScoring);
    EXPECT_EQ(w->stPanels[3]->text(), QStringLiteral("Live score"));
    drive::Trigger(w->mnuForce);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Live score not enabled or configured !"));
}

TEST_F(X01LiveTest, LivePageAfterEveryVisitAndSwitchingOff) {
    TfrmMain* w = openMatch();
    completeFtp(w);
    prompts().clear();
    drive::Click(w->stPanels[3]);
    ASSERT_TRUE(w->Match().LiveScoring);
    EXPECT_EQ(w->stPanels[3]->text(), QStringLiteral("*LIVE*"));
    EXPECT_TRUE(prompts().records().isEmpty());

    // Before the first visit both SCORE cells show 0.
    drive::Trigger(w->mnuForce);
    // Two matches, one for each side's row; the 101 still to be scored is counted the same way.
    EXPECT_EQ(page().count(QStringLiteral(" <td class=\"left\">0</td>")), 2);
    EXPECT_EQ(page().count(QStringLiteral(" <td class=\"left\">101</td>")), 2);

    visit(w, 60);
    waitForUploads(w);
    const QString p = page();
    // The score and what remains stand side by side: 101 - 60 = 41.
    EXPECT_TRUE(p.contains(QStringLiteral(" <td class=\"left\">60</td>\r\n <td class=\"left\">41</td>")));
    EXPECT_TRUE(p.contains(QStringLiteral("ANN SMITH *")));
    EXPECT_TRUE(p.contains(QStringLiteral("<caption><h3>Kestrum Live Scoring</h3></caption>")));
    QMutexLocker lock(&uploads->mutex);
    // Asks for at least one upload, as the number is not part of what is tested.
    EXPECT_FALSE(uploads->files.isEmpty());
    // Released before the window is used again, since a worker noting another file would wait for
    // this mutex.
    lock.unlock();

    drive::Click(w->stPanels[3]);
    EXPECT_FALSE(w->Match().LiveScoring);
    EXPECT_EQ(w->stPanels[3]->text(), QStringLiteral("Live score"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Live scoring deactivated."));
}

// The page goes out once the visit is stored, before the end of the match
// shows: while the board is up the page shows the winning checkout.
TEST_F(X01LiveTest, WhileTheEndBoardIsUpThePageShowsTheWinningCheckout) {
    TfrmMain* w = openMatch();
    completeFtp(w);
    drive::Click(w->stPanels[3]);
    ASSERT_TRUE(w->Match().LiveScoring);
    QStringList pagesAtBoard;
    // Takes the board's place and copies the page at the moment the board would appear.
    SetMatchEndBoardShow([&](const TMatchEndBoard&) { pagesAtBoard << page(); });
    // The hook refers to local variables, so it must be gone before they are. The guard sees to
    // that even when an ASSERT leaves the test early.
    const auto noBoard = qScopeGuard([] { SetMatchEndBoardShow({}); });
    // Ann wins 2-0: 101 in the first leg, Bob opens the second with 0, Ann 101.
    for (int score : {101, 0, 101}) visit(w, score);
    ASSERT_TRUE(w->Match().MatchOver());
    waitForUploads(w);
    ASSERT_EQ(pagesAtBoard.size(), 1);
    // Each leg Ann won took one visit of three darts, hence "3,3".
    EXPECT_TRUE(pagesAtBoard.first().contains(QStringLiteral("Darts: 3,3"))) << pagesAtBoard.first().toStdString();
    // Comparing with the page after all uploads shows that nothing was rewritten once the board
    // had come up.
    EXPECT_EQ(pagesAtBoard.first().toStdString(), page().toStdString()) << "the board came before the page of the checkout";
}

TEST_F(X01LiveTest, PageCommandsStoreTheirTextsAndRefuseFileNamesWithFolders) {
    TfrmMain* w = openMatch();
    prompts().answerInput(true, QStringLiteral("Round 2"));
    drive::Trigger(w->mnuMess);
    prompts().answerInput(true, QStringLiteral("Club night"));
    drive::Trigger(w->mnuHeader);
    // A name with a folder part brings the message. The empty answer that follows leads to
    // score.html, and a plain name is then taken as typed.
    prompts().answerInput(true, QStringLiteral("../x.html"));
    drive::Trigger(w->mnuFTPfn);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("not a file name")));
    prompts().answerInput(true, QString());
    drive::Trigger(w->mnuFTPfn);
    EXPECT_EQ(w->Ftp().FFilename, QStringLiteral("score.html"));
    prompts().answerInput(true, QStringLiteral("club.html"));
    drive::Trigger(w->mnuFTPfn);
    // A fresh object is loaded from the stored settings, so the checks below cannot be met by
    // values that live in the window alone.
    TKsmFTP stored;
    stored.Load();
    EXPECT_EQ(stored.FText, QStringLiteral("Round 2"));
    EXPECT_EQ(stored.FHeader, QStringLiteral("Club night"));
    EXPECT_EQ(stored.FFilename, QStringLiteral("club.html"));
}

TEST_F(X01LiveTest, TheDartsPanelGoesToTheClipboard) {
    TfrmMain* w = openMatch();
    w->stPanels[4]->setText(QStringLiteral("15,18,21"));
    drive::Click(w->stPanels[4]);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("15,18,21"));
}

TEST_F(X01LiveTest, AFailedUploadShowsOnlyInTheLivePanelsToolTip) {
    TfrmMain* w = openMatch();
    completeFtp(w);
    // Must come after completeFtp, which installs an upload that succeeds.
    w->LiveUploader().Upload = [](const TLiveUpload&) { return false; };
    drive::Click(w->stPanels[3]);
    // Cleared after the panel was switched on, so that a dialog caused by the failed upload would
    // be the one record left.
    prompts().clear();
    visit(w, 60);
    waitForUploads(w);
    // The uploader can be idle before its result has reached the window; this round of events
    // delivers it to the tool tip.
    QApplication::processEvents();
    EXPECT_TRUE(w->stPanels[3]->toolTip().contains(QStringLiteral("failed")));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_TRUE(w->txtInput->isEnabled());
}
