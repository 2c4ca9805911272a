// A score file replayed into a configured X01 window.

#include "RecoveryFixture.h"
#include "support/KsmDrive.h"

#include "match/ScGridText.h"

#include <QAction>
#include <QDir>

class ImportTest : public RecoveryTest {
protected:
    // Takes raw bytes so that the line endings reach the file as written; the tests use both CRLF
    // and LF.
    QString file(const QByteArray& bytes) {
        const QString path = tempPath(QStringLiteral("in.sce"));
        WriteFileBytes(path, bytes);
        return path;
    }
};

TEST_F(ImportTest, SampleLegIsStoredAsPlayed) {
    TfrmMain* w = openMatch(3, msLeft);
    // The right side scores 140 + 140 + 100 + 61 + 60 = 501 and wins. Its last visit took 2 darts,
    // so the leg took 4 * 3 + 2 = 14. The left side's five visits add up to 312 and leave 189.
    const QString f = file("<BOLEGS>3</BOLEGS>\r\nL,60,45,100,81,26,\r\nR,140,140,100,61,60,@2 darts\r\n");
    ASSERT_TRUE(w->ImportScores(f)) << prompts().lastText().toStdString();
    EXPECT_EQ(dartsDialogs, 0) << "the file answered the darts question";
    EXPECT_EQ(w->strScore2->LegsWon, 1);
    EXPECT_EQ(w->strScore1->LegsWon, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FDartsUsed FROM SavedLegs WHERE FMatchId=7 AND FScoreside=1")), 14);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Deror FROM DartsOut WHERE MatchId=7 AND PlayerId=2")), 14);
    EXPECT_EQ(GridTextScores(ScalarSql(db, QStringLiteral("SELECT GridText FROM SavedLegs WHERE FMatchId=7 AND "
                                                          "FScoreside=0"))
                                 .toString()),
              (QStringList{"60", "45", "100", "81", "26"}));
    EXPECT_FALSE(w->ImportRunning());
    // -1 is the resting value of ImportDarts; a number left behind could answer the darts question
    // of a later visit.
    EXPECT_EQ(w->Match().ImportDarts, -1);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ImportTest, LevelScoreLastRoundGoesToTheLongerLine) {
    // The window expects the right side to open, but the file's left line
    // is one visit longer: the left side threw the leg's last visit.
    TfrmMain* w = openMatch(3, msRight);
    // The left line adds up to 180 + 180 + 81 + 60 = 501 in 3 * 3 + 2 = 11 darts. The other line
    // scores 300, which leaves the 201 checked below.
    const QString f = file("h\nX;100,100,100,\nL,180,180,81,60,@2 darts\n");
    ASSERT_TRUE(w->ImportScores(f)) << prompts().lastText().toStdString();
    EXPECT_EQ(w->strScore1->LegsWon, 1);
    EXPECT_EQ(w->strScore2->LegsWon, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FPointsLeft FROM SavedLegs WHERE FMatchId=7 AND FScoreside=1")), 201)
        << "a line not beginning \"L,\" is the right side's";
    EXPECT_EQ(scalar(QStringLiteral("SELECT FDartsUsed FROM SavedLegs WHERE FMatchId=7 AND FScoreside=0")), 11);
}

TEST_F(ImportTest, RefusedVisitsStopTheImportAndCloseTheWindow) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"h\nL,60,200,\nR,100,100,@3 darts\n", "leg 1, visit 2 of the left side (200): the visit was refused"},
        {"h\nL,180,151,170,@1 darts\nR,100,\n", "leg 1, visit 3 of the left side (170): that checkout takes more than 1"},
        {"h\nL,60,x,\nR,100,\n", "\"x\" is not a score"},
        {"h\nL,60,\n", "no legs"},
        // Cut short inside the second leg: not even the whole first leg is stored.
        {"h\nL,60,45,100,81,26,\nR,140,140,100,61,60,@2 darts\nL,100,\n",
         "Line 4 of the score file: the file ends inside leg 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Rows and prompts of the previous case are removed, so the row count and the message text
        // below belong to this case alone.
        ExecSql(db, QStringLiteral("DELETE FROM SavedLegs"));
        prompts().clear();
        // A refused import closes its window, so each case needs a new one.
        TfrmMain* w = openMatch(3, msLeft);
        EXPECT_FALSE(w->ImportScores(file(c.text)));
        EXPECT_TRUE(prompts().texts().join(QLatin1Char('|')).contains(QString::fromUtf8(c.says)))
            << prompts().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w->ImportRunning()) << "no import mark is left behind";
        EXPECT_EQ(w->Match().ImportDarts, -1);
        EXPECT_FALSE(w->isVisible()) << "the window is closed";
        // This matters most for the last case, whose first leg is valid: the file must be checked
        // to its end before a leg is stored.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SavedLegs")), 0) << "no leg of a refused file stored";
    }
}

TEST_F(ImportTest, MenuImportReadsTheChosenFileAndReportsErrors) {
    TfrmMain* w = openMatch(3, msLeft);
    ASSERT_TRUE(w->mnuImportScores);
    EXPECT_EQ(w->mnuImportScores->text(), QStringLiteral("Import scores"));
    // The answer is queued before the action is triggered, because the file dialog opens and is
    // answered inside that call.
    prompts().answerFile(file("h\nL,60,200,\nR,100,@3 darts\n"));
    drive::Trigger(w->mnuImportScores);
    ASSERT_FALSE(prompts().records().isEmpty());
    EXPECT_EQ(prompts().records().first().file.caption, QStringLiteral("Import scores from file"));
    EXPECT_TRUE(prompts().records().first().file.directory.endsWith(QStringLiteral("export")));
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("refused")));
    // A direct ImportScores call closes the window on the same kind of refusal; started from the
    // menu, the match the user has open must stay.
    EXPECT_TRUE(w->isVisible()) << "the menu import keeps the window";
    EXPECT_FALSE(w->ImportRunning());
}
