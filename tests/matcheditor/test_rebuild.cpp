// "Save match to database": the corrected match replayed through a new
// scoring window and stored as a new match, whole or not at all.
#include "EditorCells.h"
#include "data/base/drtUtils_Dates.h"
#include "support/KsmDrive.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Util.h"
#include "match/ui/ScGrid.h"
#include "match/ui/drtMain.h"
#include "match/ui/drtRestorePrev.h"
#include "data/stats/drtRestore.h"
#include "records/MatchEdit_Grid.h"
#include "records/ui/drtEdit.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmDialogScript.h"
#include "data/stats/drtPlayerDelete.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <functional>
#include <QToolButton>

namespace {

const QString kCorrectedCopyStored = QStringLiteral(
    "The corrected match is stored as a new match.\r\n"
    "The original match still counts in the statistics until it is deleted from the match log.");

struct RebuildTest : KsmReportMatchTest {
    QPointer<TfrmEdit> editor;

    void SetUp() override {
        KsmReportMatchTest::SetUp();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& dlg) { dlg.Picture(3)->click(); });
    }
    void TearDown() override {
        delete editor.data();
        QList<QPointer<TfrmMain>> mains;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TfrmMain*>(w)) mains << main;
        for (const QPointer<TfrmMain>& main : mains)
            delete main.data();
        QLocale::setDefault(QLocale::c());
        KsmReportMatchTest::TearDown();
    }
    TfrmEdit* open(int matchId) {
        editor = new TfrmEdit(nullptr);
        editor->OpenMatch(matchId);
        return editor;
    }
    void saveToDatabase() {
        prompts().answerButton(0); // "Save"
        drive::Trigger(editor->mnuSaveToDb);
        QApplication::processEvents();
    }
    int newestMatch() { return count(QStringLiteral("SELECT MAX(ID) FROM Matchlog")); }
    // The rows of a match in a table, as text, in a fixed order.
    QStringList rows(const QString& sql, int matchId) {
        return KsmCompetitionDbTest::rows(sql, {matchId}, QLatin1Char('|'));
    }
    QStringList legs(int id) {
        return rows(
            QStringLiteral("SELECT FLegNum, FScoreside, GridText, FDartsUsed, FPlayerId, FLegsWon, FSetsWon, "
                           "FPointsLeft FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum, FScoreside"),
            id);
    }
    QStringList checkouts(int id) {
        return rows(QStringLiteral("SELECT LegNum, PlayerId, Outshot, Deror FROM DartsOut WHERE MatchId = ? "
                                   "ORDER BY LegNum"),
                    id);
    }
    QStringList stats(int id) {
        return rows(QStringLiteral(
                        "SELECT PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot "
                        "FROM SingleStats WHERE MatchId = ? ORDER BY ID"),
                    id);
    }
    int allRows() {
        int n = 0;
        for (const char* t : {"Matchlog", "SavedLegs", "SingleStats", "DartsOut", "Restore"})
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t)));
        return n;
    }
};

} // namespace

TEST_F(RebuildTest, ASetMatchIsStoredAgainAsPlayedUnderANewTitle) {
    const KsmPlayedMatch m = PlaySinglesSetMatch();
    const QStringList oldLegs = legs(m.MatchId), oldOuts = checkouts(m.MatchId), oldStats = stats(m.MatchId);
    TfrmEdit* w = open(m.MatchId);
    ASSERT_EQ(w->Model()->Rows(), 10);
    prompts().clear();
    saveToDatabase();
    const int id = newestMatch();
    ASSERT_NE(id, m.MatchId) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().records().first().text, QStringLiteral("Save the match to database ?"));
    EXPECT_EQ(GetMatchTitle(id), QStringLiteral("* Ann Archer v Bob Baker"));
    EXPECT_EQ(legs(id), oldLegs);
    EXPECT_EQ(checkouts(id), oldOuts);
    EXPECT_EQ(stats(id), oldStats);
    // The match end is announced after the commit; then the user learns
    // that the stored match goes on counting beside its corrected copy.
    const QStringList texts = prompts().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("GAME SHOT AND THE MATCH...")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.last(), kCorrectedCopyStored) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Information);
    // The loaded match is as it was, and still the editor's.
    EXPECT_EQ(legs(m.MatchId), oldLegs);
    EXPECT_EQ(w->LoadedMatchId(), m.MatchId);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matchlog")), 2);
    // The working file is gone.
    EXPECT_EQ(
        QDir(tempPath(QStringLiteral("export"))).entryList({QStringLiteral("*.sce")}, QDir::Files).size(), 0);
}

// A leg match played under the tie-break: 3-2 after five legs goes on,
// 3-3, 4-3, and 5-3 ends it, two clear legs ahead. It is stored again leg
// for leg, each leg under the tie-break as it was played.
TEST_F(RebuildTest, AMatchPlayedUnderTheTieBreakIsStoredAgainAsPlayed) {
    const KsmPlayedMatch play = PlayTieBreakLegMatch();
    ASSERT_EQ(play.Legs, 8);
    const int matchId = play.MatchId;
    const QStringList oldLegs = legs(matchId);
    open(matchId);
    prompts().clear();
    saveToDatabase();
    const int id = newestMatch();
    ASSERT_NE(id, matchId) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(legs(id), oldLegs);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FTieBreak = 1"), {id}), 16);
    EXPECT_EQ(prompts().texts().last(), kCorrectedCopyStored);
}

TEST_F(RebuildTest, ACorrectedVisitIsStoredCorrected) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    // Bob's first visit of leg 1 becomes 60.
    const QModelIndex idx = w->Model()->index(1, ecFirstVisit);
    w->strE->setCurrentIndex(idx);
    w->strE->edit(idx);
    auto* ed = w->strE->findChild<QLineEdit*>(QStringLiteral("strEEditor"));
    ASSERT_TRUE(ed);
    ed->selectAll();
    QTest::keyClicks(ed, QStringLiteral("60"));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    saveToDatabase();
    const int id = newestMatch();
    ASSERT_NE(id, m.MatchId);
    const QString grid =
        ScalarSql(db,
                  QStringLiteral("SELECT GridText FROM SavedLegs WHERE FMatchId = ? AND FLegNum = 1 "
                                 "AND FScoreside = 1"),
                  {id})
            .toString();
    EXPECT_TRUE(grid.startsWith(QStringLiteral("60"))) << grid.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ?"), {id}), 6);
}

TEST_F(RebuildTest, AFailedReplayStoresNothingAndKeepsOtherWindowsRows) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmEdit* w = open(m.MatchId);
    // Another scoring window stored its match just before.
    const int other = AddMatchLog(QStringLiteral("Other"), 0, 501, CurrentDateTime(), 0, 0);
    ASSERT_GT(other, 0);
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_leg2 BEFORE INSERT ON SavedLegs WHEN NEW.FLegNum = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const int before = allRows();
    prompts().clear();
    // No box may open while the rebuild's transaction is open: its event
    // loop would let another window's write join it.
    int boxesInTransaction = 0;
    prompts().onMessage = [&](const ksm::PromptRecord&) {
        if (KsmTransaction::inTransaction(db)) ++boxesInTransaction;
        return -2;
    };
    saveToDatabase();
    prompts().onMessage = nullptr;
    EXPECT_EQ(boxesInTransaction, 0);
    EXPECT_EQ(allRows(), before) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(GetMatchTitle(other), QStringLiteral("Other"));
    // The store's reason, then the editor's word that nothing was stored.
    EXPECT_EQ(prompts().lastText(), QStringLiteral("The match was not saved to the database: nothing was stored."));
    EXPECT_TRUE(prompts().texts().join(QLatin1Char('|')).contains(QStringLiteral("disk full")))
        << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(prompts().texts().contains(QStringLiteral("GAME SHOT AND THE MATCH...")));
    EXPECT_FALSE(prompts().texts().contains(kCorrectedCopyStored)) << "nothing was stored";
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TfrmMain*>(top)) {
            EXPECT_FALSE(main->isVisible());
        }
    EXPECT_EQ(w->LoadedMatchId(), m.MatchId);
}

TEST_F(RebuildTest, AMatchOfAPlayerDeletedSinceIsRefusedNamingHimAndNothingIsStored) {
    // Bob Baker deleted, his legs still named; Ann Archer deleted after her
    // legs lost their stored name.
    struct Case {
        const char* deleted;
        bool nameKept;
        const char* named;
    };
    for (const Case& c : {Case{"Bob Baker", true, "Bob Baker (deleted player)"},
                          Case{"Ann Archer", false, "deleted player"}}) {
        SCOPED_TRACE(c.deleted);
        const KsmPlayedMatch m = PlaySinglesLegMatch();
        const int id = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE Name=?"),
                                 {QString::fromUtf8(c.deleted)})
                           .toInt();
        ASSERT_EQ(TKsmUtil::DeletePlayer(id, db), 1);
        if (!c.nameKept)
            ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FPlayerName='' WHERE FPlayerId=?"), {id});
        open(m.MatchId);
        const int before = allRows();
        const int matches = count(QStringLiteral("SELECT COUNT(*) FROM Matchlog"));
        prompts().clear();
        saveToDatabase();
        EXPECT_EQ(prompts().lastText(),
                  QStringLiteral("The match cannot be saved to the database: %1 is no longer in the register.")
                      .arg(QString::fromUtf8(c.named)));
        EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
        EXPECT_EQ(prompts().records().size(), 2) << prompts().texts().join(QLatin1Char('|')).toStdString();
        // No nameless match, no second statistics row of the other player.
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matchlog")), matches);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TfrmMain*>(top)) << "no scoring window is left";
        EXPECT_EQ(editor->LoadedMatchId(), m.MatchId);
        delete editor.data();
    }
}

TEST_F(RebuildTest, TheMatchDateKeepsItsYearUnderEveryLocale) {
    for (const QLocale& loc :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(loc.name().toStdString());
        QLocale::setDefault(loc);
        const KsmPlayedMatch m = PlaySinglesLegMatch();
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET TheDate = '2024-03-05 19:30:15' WHERE ID = ?"),
                {m.MatchId});
        open(m.MatchId);
        saveToDatabase();
        const int id = newestMatch();
        ASSERT_NE(id, m.MatchId) << prompts().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT TheDate FROM Matchlog WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("2024-03-05 19:30:15"));
        delete editor.data();
    }
}

// "Save match to database" refused: by the editor's own check of a leg, or
// by the replay of a leg the check lets by (one after the match was won).
// Either way nothing is stored and the message says so, and why, in the
// editor's words.
TEST_F(RebuildTest, ARefusedSaveToTheDatabaseSaysThatNothingWasStoredAndWhy) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    struct Case {
        const char* name;
        std::function<void(TfrmEdit*)> edit;
        QString why;
    } cases[] = {
        {"Bob's last visit of leg 3 cleared",
         [](TfrmEdit* w) { TypeInEditorCell(w, 5, ecFirstVisit + 5, QString()); },
         QStringLiteral("The match was not saved to the database: nothing was stored.\r\nLeg 3 cannot be thrown "
                       "so: the left side checks out in 7 visits, so the right side throws 6 visits in it (the "
                       "left side opens the leg), not 5.")},
        // Its visits are refused as they are typed: the leg stays empty.
        {"a fourth leg after Ann's 2-1",
         [](TfrmEdit* w) {
             drive::Trigger(w->mnuGrid->findChild<QAction*>(QStringLiteral("mnuAppend")));
             TypeInEditorCell(w, 6, ecFirstVisit, QStringLiteral("180"));
             TypeInEditorCell(w, 7, ecFirstVisit, QStringLiteral("0"));
             EXPECT_EQ(w->Model()->VisitCount(6) + w->Model()->VisitCount(7), 0);
         },
         QStringLiteral("Save aborted. One or more leg is not completed !")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete editor.data();
        TfrmEdit* w = open(m.MatchId);
        c.edit(w);
        const int before = allRows();
        prompts().clear();
        saveToDatabase();
        EXPECT_EQ(prompts().lastText(), c.why)
            << prompts().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
        EXPECT_EQ(allRows(), before);
        EXPECT_FALSE(prompts().texts().join(QLatin1Char('|')).contains(QStringLiteral("The import stopped")));
    }
}

// The corrected copy of a finished match is stored whole in one unit: none
// of it is in play, so it is not offered for resuming, after a crash
// either. A copy still undecided keeps its snapshot: the scoring window
// shown with it plays it on, and a crash there is resumed.
TEST_F(RebuildTest, ACorrectedCopyIsOfferedForResumingOnlyWhileItIsUndecided) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    open(m.MatchId);
    saveToDatabase();
    const int finished = newestMatch();
    ASSERT_NE(finished, m.MatchId) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Restore WHERE MatchId = ?"), {finished}), 0);
    prompts().clear();
    EXPECT_EQ(PickInterruptedMatch(), 0);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No matches in the database !"));

    // Best of 5 left at 1-1.
    delete editor.data();
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FMatchType = mtSingles;
    setup.FGameType = gtLegMatch;
    setup.FBestOfLegs = 5;
    setup.FSide1Id = count(QStringLiteral("SELECT ID FROM Players WHERE Name = 'Ann Archer'"));
    setup.FSide2Id = count(QStringLiteral("SELECT ID FROM Players WHERE Name = 'Bob Baker'"));
    int undecided = 0;
    {
        KsmMatchPlay play(setup);
        ASSERT_TRUE(play.PlayWonLeg(true, 5));
        ASSERT_TRUE(play.PlayWonLeg(false, 6));
        ASSERT_FALSE(play.MatchOver());
        undecided = play.MatchId();
    }
    open(undecided);
    saveToDatabase();
    const int copy = newestMatch();
    ASSERT_NE(copy, undecided) << prompts().texts().join(QLatin1Char('|')).toStdString();
    QList<int> offered;
    for (const TRestoreListItem& item : RestoreList(db)) offered << item.MatchId;
    EXPECT_EQ(offered, QList<int>{copy});
}

// A six-nations match decided before the last players of the line-ups had
// their turn, stored again: the players who threw no leg get no row, as in
// the match as played, and every row of the copy is the played one's.
TEST_F(RebuildTest, ASixNationsMatchOverBeforeEveryPlayerThrewIsStoredAgainWithItsRows) {
    const auto lineUp = [](const QString& who) {
        QList<int> players;
        for (int i = 1; i <= 5; ++i) players << ksmtest::AddPlayer(who, QString::number(i));
        return ksmtest::AddTeamEntry(who, players);
    };
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FMatchType = mtTeam;
    setup.FGameType = gtSixNations;
    setup.FPlayerType = ptMen;
    setup.FBestOfLegs = 3;
    setup.FSide1Id = lineUp(QStringLiteral("Scotland"));
    setup.FSide2Id = lineUp(QStringLiteral("Ireland"));
    int played = 0;
    {
        KsmMatchPlay play(setup);
        ASSERT_TRUE(play.PlayWonLeg(true, 4));
        ASSERT_TRUE(play.PlayWonLeg(true, 5));
        ASSERT_TRUE(play.MatchOver());
        played = play.MatchId();
    }
    const auto statsOf = [&](int id) {
        return rows(QStringLiteral("SELECT PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot "
                                   "FROM SingleStats WHERE MatchId = ? ORDER BY PlayerId"),
                    id);
    };
    const QStringList playedStats = statsOf(played);
    ASSERT_EQ(playedStats.size(), 4);
    open(played);
    saveToDatabase();
    const int id = newestMatch();
    ASSERT_NE(id, played) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(statsOf(id), playedStats);
    EXPECT_EQ(checkouts(id), checkouts(played));
    EXPECT_EQ(legs(id), legs(played));
}
