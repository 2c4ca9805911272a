/*
 * Drives the scoring window through matches against a computer opponent, one that replays a
 * recorded leg file or one that throws from a stored template. Each test opens a window with
 * openMatch and picks the opponent through the status panel or the autoplay menu. It then
 * alternates typed visits with timer handlers called by hand, so no test waits for real time.
 * Answers to dialogs are queued in prompts() before the action that raises the dialog. The
 * window's state after each step is what gets checked.
 */
#include "X01WindowFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/files/drtLegsFile.h"
#include "match/KmMessages.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "support/KsmDialogScript.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

class X01ReplayTest : public X01WindowTest {
protected:
    // Whenever the window asks for the number of darts, 3 is chosen, so a winning visit does not
    // stop at an open dialog.
    void SetUp() override {
        X01WindowTest::SetUp();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
    }
    TfrmMain* openMatch() {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann"), QStringLiteral("Bob"), 1, 2, 5, msLeft, 7);
        w->SetTurn(msLeft, false);
        // The tests tick the opponent's timers themselves.
        w->apAutoplayBig->SetInterval(3600000);
        return w;
    }
    // Goes the way of a user: the digits are typed into the entry box and Return enters them. The
    // events are then processed, so work the window queued has run before the caller checks
    // anything.
    static void visit(TfrmMain* w, const QString& score) {
        QTest::keyClicks(w->txtInput, score);
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Calls the throw timer's handler directly. The visit is complete when this returns, whatever
    // interval the timer has.
    static void computerThrows(TfrmMain* w) {
        w->apAutoplayBig->ThrowTimer().OnTimer();
        QApplication::processEvents();
    }
    QString legsFile(const TArrLegs& legs) {
        const QString file = tempPath("phil.mpl");
        WriteFileBytes(file, EncodeLegsFile(legs));
        return file;
    }
    // The leg file chosen by a double click on status panel 1.
    void chooseLegsFile(TfrmMain* w, const QString& file) {
        // The answer has to be queued first, because the file question comes up while the double
        // click is handled.
        prompts().answerFile(file);
        QTest::mouseDClick(w->stPanels[1], Qt::LeftButton);
        QApplication::processEvents();
    }
    // Builds a template "Ton" that holds a single score, 100, so the visit thrown from it is known
    // beforehand. A failed ASSERT in here leaves this helper only; the calling test goes on.
    static void makeTemplates() {
        ASSERT_EQ(CreateAutoplayDatabase(), 1);
        KsmConnection c(QStringLiteral("tpl"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        CreateAutoplayTable(c.database());
        CreateAutoplayScTable(c.database());
        ExecSql(c.database(), QStringLiteral("INSERT INTO Autoplay (Title,RecNums,HighestOut) VALUES ('Ton',1,0)"));
        // The database hands out the ID, so it is read back by title to link the score row to its
        // template.
        const int id = ScalarSql(c.database(), QStringLiteral("SELECT ID FROM Autoplay WHERE Title='Ton'")).toInt();
        ExecSql(c.database(), QStringLiteral("INSERT INTO AutoplaySc (Score,AutoplayId) VALUES (100,?)"), {id});
    }
    // Has the window reload its templates and then looks for "Ton" among the menu's actions. The
    // result is null when the template did not arrive, so callers check it before triggering.
    static QAction* tonItem(TfrmMain* w) {
        ksm::SendMessage(w->handle(), KM_RELOADTEMPLATES, 0, 0);
        for (QAction* a : w->mnuAutoplay->actions())
            if (a->text() == QStringLiteral("Ton")) return a;
        return nullptr;
    }
};

TEST_F(X01ReplayTest, ALegFileChosenOnTheStatusBarIsReplayed) {
    TfrmMain* w = openMatch();
    // The three visits add up to 501, a whole leg won with the third. The name carries markup to
    // show further down that no label interprets it.
    chooseLegsFile(w, legsFile({MakeLeg(QStringLiteral("Phil <b>"), {180, 180, 141})}));
    EXPECT_EQ(w->apAutoplayBig->Tag, 1);
    EXPECT_TRUE(w->Match().ComputerActive);
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay ON"));
    EXPECT_EQ(w->AutoplayImage(), 2);
    EXPECT_EQ(w->apAutoplayBig->BackgroundColour, 0x282828);

    for (int v = 0; v < 3; ++v) {
        visit(w, QStringLiteral("20"));
        ASSERT_TRUE(w->apAutoplayBig->Enabled()) << v;
        ASSERT_NE(w->DartWindow(), nullptr);
        EXPECT_FALSE(w->txtInput->isVisible());
        // Keys are ignored while the computer throws.
        w->txtInput->setEnabled(true);
        // The box was enabled by hand just before, so its staying empty means the window refuses
        // the keys, not that a disabled widget drops them.
        QTest::keyClicks(w->txtInput, QStringLiteral("5"));
        EXPECT_TRUE(w->txtInput->text().isEmpty());
        // Two ticks are enough for three darts to be named below.
        w->apAutoplayBig->DartTimer().OnTimer();
        w->apAutoplayBig->DartTimer().OnTimer();
        // The last visit, 141, is split into 60 + 57 + 24.
        if (v == 2) {
            EXPECT_EQ(w->DartWindowText(0), QStringLiteral("TREBLE 20"));
            EXPECT_EQ(w->DartWindowText(1), QStringLiteral("TREBLE 19"));
            EXPECT_EQ(w->DartWindowText(2), QStringLiteral("DOUBLE 12"));
        }
        computerThrows(w);
        // The third throw ends the leg and the computer opens the next one, so the checks for a
        // waiting user below would not hold.
        if (v == 2) break;
        EXPECT_EQ(w->DartWindow(), nullptr);
        EXPECT_TRUE(w->txtInput->isEnabled());
        EXPECT_FALSE(w->apAutoplayBig->Enabled());
    }
    EXPECT_EQ(w->strScore2->LegsWon, 1);
    // The right side opens the next leg: the computer throws again at once,
    // from the first visit of its (only) recorded leg.
    EXPECT_TRUE(w->apAutoplayBig->Enabled());
    EXPECT_NE(w->DartWindow(), nullptr);
    EXPECT_EQ(w->apAutoplayBig->CurrentScore(), 180);
    // The replayed player's name, as plain text.
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Phil <b>"));
    EXPECT_EQ(w->stPanels[1]->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->labPlayerR->Caption().toUpper(), QStringLiteral("PHIL <B>"));
    EXPECT_EQ(w->strScore2->PlayerName(), QStringLiteral("Phil <b>"));
    EXPECT_EQ(w->labPlayerR->Header(), QStringLiteral("COMPUTER"));
    EXPECT_EQ(w->strScore2->PlayerCountry, QStringLiteral("COMPUTER"));
    closeAndFree(w);
}

TEST_F(X01ReplayTest, ABrokenLegFileStartsNothing) {
    TfrmMain* w = openMatch();
    const QString file = tempPath("broken.mpl");
    // The length is given because the bytes contain zeros; without it the array would end after
    // the first byte.
    WriteFileBytes(file, QByteArray("\x05\x00\x00\x00\xFF", 5));
    chooseLegsFile(w, file);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("not a valid leg file")));
    EXPECT_EQ(w->apAutoplayBig->Tag, 0);
    EXPECT_FALSE(w->Match().ComputerActive);
    EXPECT_EQ(w->AutoplayImage(), 0);
    // After the right side's first visit of a leg no file is asked for.
    visit(w, QStringLiteral("20"));
    visit(w, QStringLiteral("20"));
    // Forgets the message about the broken file, so the empty record below speaks for the second
    // double click alone.
    prompts().clear();
    QTest::mouseDClick(w->stPanels[1], Qt::LeftButton);
    EXPECT_TRUE(prompts().records().isEmpty());
    closeAndFree(w);
}

TEST_F(X01ReplayTest, ATemplateChosenAfterAReplayThrowsFromTheTemplate) {
    makeTemplates();
    // The replay is replaced once while still active and once after being stopped. The templates
    // are made once, but each pass opens and frees its own window.
    for (bool stoppedByIcon : {false, true}) {
        TfrmMain* w = openMatch();
        chooseLegsFile(w, legsFile({MakeLeg(QStringLiteral("Phil"), {180, 180, 141})}));
        if (stoppedByIcon) {
            visit(w, QStringLiteral("20"));
            computerThrows(w);
            // Stopped in the user's turn, while the replay opponent waits.
            QTest::mouseDClick(w->AutoplayIcon, Qt::LeftButton);
            EXPECT_FALSE(w->Match().ComputerActive);
            EXPECT_EQ(w->apAutoplayBig->Tag, 0);
        }
        QAction* ton = tonItem(w);
        ASSERT_NE(ton, nullptr);
        drive::Trigger(ton);
        // Taken from the grid because the second pass already has one computer visit stored. The
        // template's 100 must land in exactly this row and move the position on by one.
        const int before = w->strScore2->CurrentPos;
        visit(w, QStringLiteral("20"));
        EXPECT_FALSE(w->apAutoplayBig->Enabled()) << stoppedByIcon;
        EXPECT_EQ(w->DartWindow(), nullptr);
        ASSERT_TRUE(w->apAutoplay->Enabled()) << stoppedByIcon;
        // Throws at once instead of waiting for the template opponent's own timer.
        w->apAutoplay->Throw();
        QApplication::processEvents();
        EXPECT_EQ(w->strScore2->CurrentPos, before + 1) << stoppedByIcon;
        EXPECT_EQ(w->strScore2->Cells(0, before), QStringLiteral("100"));
        closeAndFree(w);
    }
}
