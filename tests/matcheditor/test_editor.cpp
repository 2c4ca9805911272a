// The match editor window driven offscreen: matches of the played-match
// fixture loaded, visits typed into the editor grid's cells, the darts
// dialog answered through the runner hook, files saved and matches stored
// again through a replaying scoring window.
#include "EditorCells.h"
#include "data/db/KsmSql.h"
#include "support/KsmDrive.h"
#include "support/KsmRecordsRules.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Util.h"
#include "match/ui/ScGrid.h"
#include "records/MatchEdit_Grid.h"
#include "records/ui/drtEdit.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmDialogScript.h"
#include "data/stats/drtPlayerDelete.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

QStringList fileLines(const QString& path) {
    QString text = QString::fromUtf8(ReadFileBytes(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

struct EditorTest : KsmReportMatchTest {
    QList<QPointer<TfrmEdit>> windows;
    QList<int> asked;    // the fewest darts of each darts dialog
    int dartsAnswer = 3; // the picture the runner clicks (0: cancel)

    void SetUp() override {
        KsmReportMatchTest::SetUp();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [this](TfrmNumDarts& dlg) {
            asked << dlg.Minimum();
            if (dartsAnswer > 0)
                dlg.Picture(dartsAnswer)->click();
            else
                dlg.reject();
        });
    }
    void TearDown() override {
        for (const QPointer<TfrmEdit>& w : windows)
            delete w.data();
        KsmReportMatchTest::TearDown();
    }
    TfrmEdit* open(int matchId) {
        auto* w = new TfrmEdit(nullptr);
        windows << w;
        w->OpenMatch(matchId);
        return w;
    }
    // Types a value into a cell of the editor grid as a user would.
    void type(TfrmEdit* w, int row, int col, const QString& text) {
        const QModelIndex idx = w->Model()->index(row, col);
        ASSERT_TRUE(idx.flags() & Qt::ItemIsEditable) << "row " << row << " col " << col;
        w->strE->setCurrentIndex(idx);
        w->strE->edit(idx);
        auto* ed = w->strE->findChild<QLineEdit*>(QStringLiteral("strEEditor"));
        ASSERT_TRUE(ed);
        ed->selectAll();
        QTest::keyClicks(ed, text);
        QTest::keyClick(ed, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types each visit into the next empty cell of the row.
    void typeVisits(TfrmEdit* w, int row, const QList<int>& visits) {
        for (int v : visits) {
            const int col = w->Model()->FilledVisits(row) + ecFirstVisit;
            while (w->Model()->Columns() <= col)
                w->AddColumn();
            type(w, row, col, QString::number(v));
        }
    }
    QString cell(TfrmEdit* w, int col, int row) { return w->Model()->Cell(col, row); }
    QAction* gridCommand(TfrmEdit* w, const char* name) {
        return w->mnuGrid->findChild<QAction*>(QString::fromLatin1(name));
    }
    int appendLeg(TfrmEdit* w) {
        drive::Trigger(gridCommand(w, "mnuAppend"));
        return w->Model()->Rows() - 2;
    }
    // A leg inserted before leg 1 (its player cell clicked first): a leg
    // that can still be thrown, where one appended after the match was won
    // cannot. Answers its left side's row.
    int insertFirstLeg(TfrmEdit* w) {
        const QModelIndex idx = w->Model()->index(0, ecPlayer);
        w->strE->scrollTo(idx);
        QTest::mouseClick(w->strE->viewport(), Qt::LeftButton, {}, w->strE->visualRect(idx).center());
        drive::Trigger(gridCommand(w, "mnuInsBefore"));
        return 0;
    }
};

} // namespace

TEST_F(EditorTest, ASinglesMatchLoadsAndSavesTheLegLinesItWasStoredWith) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Match Editor v.0.1"));
    EXPECT_EQ(w->pg1->currentWidget(), w->tbE);
    EXPECT_TRUE(w->cmdSaveTo->isEnabled());
    EXPECT_EQ(w->labTitle->text(), m.Title);
    ASSERT_EQ(w->Model()->Rows(), 6);
    EXPECT_EQ(cell(w, ecPlayer, 0), QStringLiteral("Ann Archer"));
    EXPECT_EQ(cell(w, ecPlayer, 1), QStringLiteral("Bob Baker"));
    EXPECT_EQ(cell(w, ecLeg, 5), QStringLiteral("3"));
    EXPECT_EQ(cell(w, ecDarts, 0), QStringLiteral("14"));
    EXPECT_EQ(cell(w, ecLeft, 0), QStringLiteral("0"));
    EXPECT_FALSE(cell(w, ecShot, 0).isEmpty());
    EXPECT_EQ(w->strP->rowCount(), 1);
    EXPECT_EQ(w->strP->item(0, 2)->text(), QStringLiteral("2-1"));

    const QString stored = tempPath(QStringLiteral("stored.sce"));
    QString error;
    ASSERT_EQ(WriteMatchScoreFile(db, m.MatchId, stored, TScoreFileLayout::B, error),
              TScoreExportResult::Written);
    const QString saved = tempPath(QStringLiteral("saved.sce"));
    prompts().answerFile(saved);
    drive::Trigger(w->mnuSaveToFile);
    ASSERT_TRUE(QFile::exists(saved)) << prompts().lastText().toStdString();
    EXPECT_EQ(prompts().records().first().file.caption, QStringLiteral("Export scores to file"));
    EXPECT_EQ(fileLines(saved).mid(1), fileLines(stored).mid(1));
    EXPECT_TRUE(
        fileLines(saved).first().startsWith(QStringLiteral("<BOLEGS>3</BOLEGS><BOSETS>0</BOSETS><DATE>")));
    // The working file is gone.
    EXPECT_EQ(
        QDir(tempPath(QStringLiteral("export"))).entryList({QStringLiteral("*.sce")}, QDir::Files).size(), 0);
}

TEST_F(EditorTest, APlayerDeletedSinceIsNamedByTheStandInAndKeepsHisLegs) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    const int bob = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE Name='Bob Baker'")).toInt();
    ASSERT_EQ(TKsmUtil::DeletePlayer(bob, db), 1);
    TfrmEdit* w = open(m.MatchId);
    ASSERT_EQ(w->Model()->Rows(), 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(cell(w, ecPlayer, row),
                  row % 2 == 0 ? QStringLiteral("Ann Archer") : QStringLiteral("(deleted player)"))
            << row;
    EXPECT_EQ(cell(w, ecLeft, 3), QStringLiteral("0")) << "his won leg";
    EXPECT_EQ(w->strP->item(0, 2)->text(), QStringLiteral("2-1"));
}

TEST_F(EditorTest, TypedVisitsAreCheckedAsTheyAreEntered) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    // Ann lost leg 2 (row 2): her first visit is retyped.
    for (const char* bad : {"181", "163"}) {
        prompts().clear();
        type(w, 2, ecFirstVisit, QString::fromLatin1(bad));
        EXPECT_EQ(cell(w, ecFirstVisit, 2), QStringLiteral("0")) << bad;
        EXPECT_EQ(prompts().lastText(), QStringLiteral("Illegal score !\r\nPlease enter correct score."));
    }
    prompts().clear();
    type(w, 2, ecFirstVisit, QStringLiteral("180"));
    EXPECT_EQ(cell(w, ecFirstVisit, 2), QStringLiteral("180"));
    EXPECT_TRUE(prompts().texts().isEmpty());
    EXPECT_EQ(w->Model()->Points(2) + cell(w, ecLeft, 2).toInt(), 501);

    // A new leg: too many points, a checkout, then the other side finishing too.
    const int row = insertFirstLeg(w);
    EXPECT_EQ(cell(w, ecPlayer, row), QStringLiteral("Ann Archer"));
    typeVisits(w, row, {180, 180, 180});
    EXPECT_EQ(cell(w, ecFirstVisit + 2, row), QStringLiteral("0"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Sum of points are to high !\r\nPlease correct score."));
    type(w, row, ecFirstVisit + 2, QStringLiteral("141"));
    EXPECT_EQ(asked, QList<int>{3});
    EXPECT_EQ(cell(w, ecDarts, row), QStringLiteral("9"));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Darts in this leg: 9"));
    typeVisits(w, row + 1, {180, 180, 141});
    EXPECT_EQ(cell(w, ecFirstVisit + 2, row + 1), QStringLiteral("0"));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Both players can not win the same leg.\r\nPlease correct score(s)."));
}

TEST_F(EditorTest, OnlyLegalCheckoutsFinishARow) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    struct Case {
        int checkout;
        QList<int> before;
    } cases[] = {{159, {180, 162}}, {162, {180, 159}}, {165, {180, 156}}, {168, {180, 153}}};
    for (const Case& c : cases) {
        const int row = insertFirstLeg(w);
        typeVisits(w, row, c.before);
        prompts().clear();
        typeVisits(w, row, {c.checkout});
        EXPECT_EQ(cell(w, ecFirstVisit + 2, row), QStringLiteral("0")) << c.checkout;
        EXPECT_EQ(prompts().lastText(),
                  QString::number(c.checkout) + QStringLiteral(" is not a legal outshot !"));
    }
    EXPECT_TRUE(asked.isEmpty());
    const int row = insertFirstLeg(w);
    typeVisits(w, row, {180, 151, 170});
    EXPECT_EQ(asked, QList<int>{3});
    EXPECT_EQ(cell(w, ecShot, row), QStringLiteral("170"));
}

TEST_F(EditorTest, TheDartsDialogOffersThePicturesThatCanFinish) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    struct Case {
        int checkout;
        QList<int> pictures;
    } cases[] = {{40, {1, 2, 3}}, {41, {2, 3}}, {101, {2, 3}}, {99, {3}}, {111, {3}}};
    for (const Case& c : cases) {
        QList<int> shown;
        QSize size;
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [&](TfrmNumDarts& dlg) {
            size = dlg.size();
            for (int d = 1; d <= 3; ++d)
                if (!dlg.Picture(d)->isHidden()) shown << d;
            dlg.reject();
        });
        EXPECT_EQ(w->AskCheckoutDarts(c.checkout), -1);
        EXPECT_EQ(shown, c.pictures) << c.checkout;
        EXPECT_EQ(size, QSize(108, 72));
    }
    // Keys: one below the fewest darts does nothing; Escape cancels.
    struct Key {
        int checkout;
        Qt::Key key;
        int darts;
    } keys[] = {{40, Qt::Key_1, 1},  {41, Qt::Key_1, -1}, {41, Qt::Key_2, 2},
                {99, Qt::Key_2, -1}, {99, Qt::Key_3, 3},  {40, Qt::Key_Escape, -1}};
    for (const Key& k : keys) {
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [&](TfrmNumDarts& dlg) {
            QTest::keyClick(&dlg, k.key);
            if (dlg.result() != QDialog::Accepted) dlg.reject();
        });
        EXPECT_EQ(w->AskCheckoutDarts(k.checkout), k.darts) << k.checkout << " " << k.key;
    }
}

TEST_F(EditorTest, CheckoutDartsDecideTheSavedLineEnd) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    // Leg 1: Ann in five visits with two darts at the checkout.
    EXPECT_EQ(cell(w, ecDarts, 0), QStringLiteral("14"));
    const QString first = tempPath(QStringLiteral("a.sce"));
    ASSERT_TRUE(w->SaveMatch(first));
    EXPECT_TRUE(fileLines(first).at(1).endsWith(QStringLiteral(",@2 darts")));
    // A click on "Shot" asks again: three darts give 15.
    dartsAnswer = 3;
    QTest::mouseClick(w->strE->viewport(), Qt::LeftButton, {},
                      w->strE->visualRect(w->Model()->index(0, ecShot)).center());
    EXPECT_EQ(cell(w, ecDarts, 0), QStringLiteral("15"));
    const QString second = tempPath(QStringLiteral("b.sce"));
    ASSERT_TRUE(w->SaveMatch(second));
    EXPECT_TRUE(fileLines(second).at(1).endsWith(QStringLiteral(",@3 darts")));
}

TEST_F(EditorTest, AnIncompleteLegStopsEverySave) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    appendLeg(w);
    const int logRows = count(QStringLiteral("SELECT COUNT(*) FROM Matchlog"));
    const QString file = tempPath(QStringLiteral("x.sce"));
    EXPECT_FALSE(w->SaveMatch(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Save aborted. One or more leg is not completed !"));
    prompts().clear();
    prompts().answerButton(0);
    drive::Trigger(w->mnuSaveToDb);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Save aborted. One or more leg is not completed !"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matchlog")), logRows);
}

TEST_F(EditorTest, RemovingTheLastLegLeavesOneEmptyLeg) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    for (int i = 0; i < 3; ++i) {
        w->strE->setCurrentIndex(w->Model()->index(0, ecFirstVisit));
        drive::Trigger(gridCommand(w, "mnuRemove"));
    }
    ASSERT_EQ(w->Model()->Rows(), 2);
    for (int r : {0, 1}) {
        EXPECT_EQ(cell(w, ecLeg, r), QStringLiteral("1"));
        EXPECT_EQ(cell(w, ecSide, r), r == 0 ? QStringLiteral("L") : QStringLiteral("R"));
        EXPECT_EQ(cell(w, ecPoints, r), QStringLiteral("0"));
        EXPECT_EQ(cell(w, ecLeft, r), QStringLiteral("501"));
        EXPECT_EQ(cell(w, ecDarts, r), QStringLiteral("0"));
    }
    // Inserted legs before the current one are renumbered with the names of the match.
    w->strE->setCurrentIndex(w->Model()->index(1, ecFirstVisit));
    drive::Trigger(gridCommand(w, "mnuInsBefore"));
    ASSERT_EQ(w->Model()->Rows(), 4);
    EXPECT_EQ(cell(w, ecPlayer, 1), QStringLiteral("Bob Baker"));
    EXPECT_EQ(cell(w, ecLeg, 3), QStringLiteral("2"));
}

TEST_F(EditorTest, KeysInTheGrid) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    const int row = insertFirstLeg(w);
    typeVisits(w, row, {180, 180});
    // End puts the rest in the cell when it can be checked out.
    while (w->Model()->Columns() <= ecFirstVisit + 2)
        w->AddColumn();
    w->strE->setCurrentIndex(w->Model()->index(row, ecFirstVisit + 2));
    QTest::keyClick(w->strE, Qt::Key_End);
    EXPECT_EQ(cell(w, ecFirstVisit + 2, row), QStringLiteral("141"));
    // Delete in an information column that holds data only says so.
    prompts().clear();
    w->strE->setCurrentIndex(w->Model()->index(0, ecPoints));
    QTest::keyClick(w->strE, Qt::Key_Delete);
    EXPECT_EQ(
        prompts().lastText(),
        QStringLiteral("The column is not empty.\r\nDelete all data in the column before you delete !"));
    EXPECT_EQ(w->Model()->Columns() >= ecFirstVisit, true);
}

TEST_F(EditorTest, ProposedFileNamesComeFromTheTitleAndStayInTheExportFolder) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    SetMatchTitle(m.MatchId, QStringLiteral("A v B & C."));
    EXPECT_EQ(open(m.MatchId)->txtMatch->text(), QStringLiteral("AvBC.sce"));
    SetMatchTitle(m.MatchId, QStringLiteral("a/../b"));
    TfrmEdit* w = open(m.MatchId);
    EXPECT_FALSE(w->txtMatch->text().contains(QLatin1Char('/')));
    EXPECT_TRUE(w->txtMatch->text().endsWith(QStringLiteral(".sce")));
}

TEST_F(EditorTest, SidesOfDifferentLengthGiveAnEmptyGrid) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ksmtest::SkipRecordsRulesCheck("a stored leg with one side taken away, as a damaged match has");
    ExecSql(db, QStringLiteral("DELETE FROM SavedLegs WHERE FMatchId = ? AND FLegNum = 3 AND FScoreside = 1"),
            {m.MatchId});
    TfrmEdit* w = open(m.MatchId);
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("Aborting. Number of legs does not match !")));
    EXPECT_EQ(w->Model()->Rows(), 0);
    // A match without legs is not found.
    prompts().clear();
    EXPECT_FALSE(w->LoadMatch(m.MatchId + 100));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Match not found !"));
}

TEST_F(EditorTest, TheDecidingLegOfATeamMatchShowsItsRecordedPlayers) {
    const KsmPlayedMatch m = PlayTeamOfFourMatch();
    TfrmEdit* w = open(m.MatchId);
    ASSERT_EQ(w->Model()->Rows(), 34);
    const int p1 = count(QStringLiteral("SELECT Player1 FROM TeamMatchLog ORDER BY ID LIMIT 1"));
    const int p2 = count(QStringLiteral("SELECT Player2 FROM TeamMatchLog ORDER BY ID LIMIT 1"));
    auto name = [&](int id) {
        return ScalarSql(db, QStringLiteral("SELECT FirstName || ' ' || LastName FROM Players WHERE ID = ?"),
                         {id})
            .toString();
    };
    EXPECT_EQ(cell(w, ecPlayer, 32), name(p1));
    EXPECT_EQ(cell(w, ecPlayer, 33), name(p2));
    EXPECT_FALSE(cell(w, ecPlayer, 0).isEmpty());
}

TEST_F(EditorTest, TwoEditorsKeepTheirOwnMatches) {
    const KsmPlayedMatch a = PlaySinglesLegMatch();
    const KsmPlayedMatch b = PlayPairsMatch();
    TfrmEdit* wa = open(a.MatchId);
    TfrmEdit* wb = open(b.MatchId);
    EXPECT_EQ(wa->LoadedMatchId(), a.MatchId);
    EXPECT_EQ(wb->LoadedMatchId(), b.MatchId);
    EXPECT_EQ(cell(wa, ecPlayer, 0), QStringLiteral("Ann Archer"));
    EXPECT_EQ(cell(wb, ecPlayer, 0), QStringLiteral("Ca.Cole/Da.Dunn"));
    EXPECT_EQ(wa->Model()->Rows(), 6);
    EXPECT_EQ(wb->Model()->Rows(), 6);
}

// Leg 1 of the played match: Ann checks out 41 with two darts in her fifth
// visit (115, 115, 115, 115, 41). Her first visit changed and changed back:
// the row stops winning and wins again, and its darts follow each time.
TEST_F(EditorTest, TheDartsOfARowFollowItsCheckoutWhenItWinsAgain) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    ASSERT_EQ(cell(w, ecFirstVisit, 0), QStringLiteral("115"));
    ASSERT_EQ(cell(w, ecDarts, 0), QStringLiteral("14"));
    struct Step {
        const char* first;
        const char* darts;
        const char* shot;
    } steps[] = {{"75", "15", ""}, {"115", "14", "41"}, {"0", "15", ""}, {"115", "14", "41"}};
    for (const Step& s : steps) {
        TypeInEditorCell(w, 0, ecFirstVisit, QString::fromLatin1(s.first));
        EXPECT_EQ(cell(w, ecDarts, 0), QString::fromLatin1(s.darts)) << s.first;
        EXPECT_EQ(cell(w, ecShot, 0), QString::fromLatin1(s.shot)) << s.first;
    }
    EXPECT_TRUE(asked.isEmpty()) << "the checkout's darts were known";
    const QString file = tempPath(QStringLiteral("again.sce"));
    ASSERT_TRUE(w->SaveMatch(file)) << prompts().lastText().toStdString();
    EXPECT_TRUE(fileLines(file).at(1).endsWith(QStringLiteral(",41,@2 darts"))) << fileLines(file).at(1).toStdString();

    // A row that wins again on a checkout its darts cannot throw asks for them.
    TypeInEditorCell(w, 0, ecFirstVisit + 4, QString());  // the checkout cleared
    EXPECT_EQ(cell(w, ecDarts, 0), QStringLiteral("12"));
    TypeInEditorCell(w, 0, ecFirstVisit + 4, QStringLiteral("41"));
    EXPECT_EQ(asked, QList<int>{2}) << "retyped, a checkout's darts are asked";
    EXPECT_EQ(cell(w, ecDarts, 0), QStringLiteral("15"));
}

// Leg 3 of the played match: Ann opens it at 1-1 and wins with her seventh
// visit (76 six times, then 45); Bob has thrown six.
TEST_F(EditorTest, VisitCountsALegCannotHaveBeenThrownInAreRefusedInWords) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    ASSERT_EQ(w->Model()->VisitCount(4), 7);
    ASSERT_EQ(w->Model()->VisitCount(5), 6);
    // Ann's row cut to three visits and refilled to check out with the third.
    for (int col = ecFirstVisit + 6; col >= ecFirstVisit + 3; --col) TypeInEditorCell(w, 4, col, QString());
    ASSERT_EQ(w->Model()->VisitCount(4), 3);
    TypeInEditorCell(w, 4, ecFirstVisit, QStringLiteral("180"));
    TypeInEditorCell(w, 4, ecFirstVisit + 1, QStringLiteral("180"));
    prompts().clear();
    TypeInEditorCell(w, 4, ecFirstVisit + 2, QStringLiteral("141"));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Leg 3 cannot be thrown so: the left side checks out in 3 visits, so the right side "
                             "throws 2 visits at most.\r\nThe score is taken back."));
    EXPECT_EQ(cell(w, ecFirstVisit + 2, 4), QStringLiteral("76")) << "the cell as it was";
    EXPECT_EQ(cell(w, ecLeft, 4), QStringLiteral("65"));
    EXPECT_TRUE(asked.isEmpty());
    // Bob cannot throw a seventh visit in a leg Ann opened and won in seven.
    w = open(m.MatchId);  // the stored match again
    prompts().clear();
    TypeInEditorCell(w, 5, ecFirstVisit + 6, QStringLiteral("20"));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Leg 3 cannot be thrown so: the left side checks out in 7 visits, so the right side "
                             "throws 6 visits at most.\r\nThe score is taken back."));
    EXPECT_TRUE(cell(w, ecFirstVisit + 6, 5).isEmpty());
    EXPECT_EQ(w->Model()->VisitCount(5), 6);
    // One visit less is typed, and refused by every save.
    TypeInEditorCell(w, 5, ecFirstVisit + 5, QString());
    EXPECT_EQ(w->Model()->VisitCount(5), 5);
    EXPECT_EQ(cell(w, ecDarts, 5), QStringLiteral("15"));
    const QString file = tempPath(QStringLiteral("short.sce"));
    EXPECT_FALSE(w->SaveMatch(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Save aborted. Leg 3 cannot be thrown so: the left side checks out in 7 visits, so "
                             "the right side throws 6 visits in it (the left side opens the leg), not 5."));
}

// Ann won the played match 2-1 in leg 3 of a best of 3 legs: a leg appended
// after it cannot have been thrown, and no visit can leave 1, for every leg
// is won on a double. Each is refused in words as it is typed, the cell as
// it was.
// Under the tie-break a best of 5 legs goes on at 3-2 and ends at 5-3: a
// leg after 5-3 cannot have been thrown, the legs before it could.
TEST_F(EditorTest, UnderTheTieBreakOnlyALegAfterTwoClearLegsIsRefused) {
    const KsmPlayedMatch play = PlayTieBreakLegMatch();
    ASSERT_EQ(play.Legs, 8);
    TfrmEdit* w = open(play.MatchId);
    EXPECT_EQ(w->Model()->UnthrowableLeg(), QString());
    const int row = appendLeg(w);
    ASSERT_EQ(row, 16);
    prompts().clear();
    TypeInEditorCell(w, row, ecFirstVisit, QStringLiteral("60"));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Leg 9 cannot be thrown: the match was won in leg 8.\r\nThe score is taken back."));
}

TEST_F(EditorTest, ALegAfterTheMatchWasWonAndAVisitLeavingOneAreRefusedAsTheyAreTyped) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    const int row = appendLeg(w);
    ASSERT_EQ(row, 6);
    for (const int r : {row, row + 1}) {
        prompts().clear();
        TypeInEditorCell(w, r, ecFirstVisit, QStringLiteral("60"));
        EXPECT_EQ(prompts().lastText(),
                  QStringLiteral("Leg 4 cannot be thrown: the match was won in leg 3.\r\nThe score is taken back."))
            << "row " << r;
        EXPECT_TRUE(cell(w, ecFirstVisit, r).isEmpty()) << "row " << r;
        EXPECT_EQ(cell(w, ecPoints, r), QStringLiteral("0")) << "row " << r;
    }

    // A new first leg: 180, 180 and then 140 would leave 1.
    const int first = insertFirstLeg(w);
    typeVisits(w, first, {180, 180});
    prompts().clear();
    TypeInEditorCell(w, first, ecFirstVisit + 2, QStringLiteral("140"));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("A visit cannot leave 1: every leg is won on a double.\r\nThe score is taken back."));
    EXPECT_TRUE(cell(w, ecFirstVisit + 2, first).isEmpty());
    EXPECT_EQ(cell(w, ecLeft, first), QStringLiteral("141"));
    EXPECT_EQ(cell(w, ecDarts, first), QStringLiteral("6"));
    TypeInEditorCell(w, first, ecFirstVisit + 2, QStringLiteral("139"));
    EXPECT_EQ(cell(w, ecLeft, first), QStringLiteral("2"));
}
