// The template editor of the score-list opponent on a template database with
// two templates: "Pro" (1) and "Club" (2).

#include "controls/valuespin.h"
#include "support/KsmDrive.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "match/drtConfigAutoplay_Rules.h"
#include "match/ui/drtConfigAutoplay.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a freshly filled template database and an open editor on it. Edits go through the
// widgets, and results are read back both from the widgets and from the database.
class AutoplayEditorTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        ASSERT_EQ(CreateAutoplayDatabase(), 1);
        // The rows must be there before the editor is built, as the tests expect its list to be
        // filled without a further call.
        fill();
        ed = std::make_unique<TfrmConfigAutoplay>();
        ed->show();
    }
    void fill() {
        KsmConnection c(QStringLiteral("setup"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        const QSqlDatabase db = c.database();
        // RecNums repeats the number of a template's rows in AutoplaySc, 3 for Pro and 1 for Club,
        // and HighestOut is the value the checkout spin shows after loading. AutoplaySc points
        // back through AutoplayId.
        ExecSql(db, QStringLiteral("CREATE TABLE Autoplay (ID INTEGER PRIMARY KEY AUTOINCREMENT, Title TEXT, "
                                   "TheDate TEXT, RecNums INTEGER, HighestOut INTEGER)"));
        ExecSql(db, QStringLiteral("CREATE TABLE AutoplaySc (ID INTEGER PRIMARY KEY AUTOINCREMENT, Score INTEGER, "
                                   "AutoplayId INTEGER)"));
        // Inserted first, so Pro gets ID 1 and Club ID 2. The editor lists them the other way
        // round: row 0 is Club and row 1 is Pro, so load(1) opens the template with ID 1.
        ExecSql(db, QStringLiteral("INSERT INTO Autoplay (Title, TheDate, RecNums, HighestOut) VALUES ('Pro', '2026-01-02 10:00:00', 3, 100)"));
        ExecSql(db, QStringLiteral("INSERT INTO Autoplay (Title, TheDate, RecNums, HighestOut) VALUES ('Club', '2026-01-01 09:00:00', 1, 40)"));
        // Stored out of order on purpose of the load test: 26, 60, 100 in the editor can then come
        // neither from the insert order nor from sorting as text, which would put 100 first.
        for (int s : {100, 26, 60}) ExecSql(db, QStringLiteral("INSERT INTO AutoplaySc (Score, AutoplayId) VALUES (?, 1)"), {s});
        ExecSql(db, QStringLiteral("INSERT INTO AutoplaySc (Score, AutoplayId) VALUES (45, 2)"));
    }
    void TearDown() override {
        ed.reset();
        KsmTestBase::TearDown();
    }
    // Reads through a connection of its own, so it sees what was really written and not what the
    // editor holds. It returns a value, which rules out the ASSERT macros; hence EXPECT.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {}) {
        KsmConnection c(QStringLiteral("check"));
        EXPECT_TRUE(c.open(AutoplayDatabasePath()));
        return ScalarSql(c.database(), sql, values);
    }
    QStringList scores() const {
        QStringList l;
        for (int i = 0; i < ed->lstScore->count(); ++i) l << ed->lstScore->item(i)->text();
        return l;
    }
    // `row` is a place in the editor's list, not a template ID.
    void load(int row) {
        drive::DoubleClickItem(ed->lstSavePractice, ed->lstSavePractice->item(row));
    }
    std::unique_ptr<TfrmConfigAutoplay> ed;
};

// Three darts ending on a double can finish 158, 160, 161, 164, 167 and 170 but not 159, 162, 163,
// 165, 166, 168 or 169. So 158 steps up to 160, and 162, itself no finish, goes to 164. At the
// ends, 170 and 20, the value stays.
TEST_F(AutoplayEditorTest, CheckoutSpinStepsToFinishableValues) {
    const struct {
        int from;
        bool up;
        int to;
    } cases[] = {{158, true, 160}, {160, false, 158}, {169, true, 170}, {170, true, 170}, {20, false, 20},
                 {60, true, 61}, {162, true, 164}};
    for (const auto& c : cases) EXPECT_EQ(NextCheckoutStep(c.from, c.up), c.to) << c.from << " " << c.up;

    // The spin box itself must use the same steps, not plain ones of 1.
    ed->rxCheckout->setAsInteger(158);
    ed->rxCheckout->StepUp();
    EXPECT_EQ(ed->rxCheckout->AsInteger(), 160);
    ed->rxCheckout->StepDown();
    EXPECT_EQ(ed->rxCheckout->AsInteger(), 158);
}

TEST_F(AutoplayEditorTest, ListsTemplatesAndLoadsOneForEditing) {
    ASSERT_EQ(ed->lstSavePractice->count(), 2) << prompts().lastText().toStdString();
    EXPECT_EQ(ed->lstSavePractice->item(0)->text(), QStringLiteral("2026-01-01 09:00:00 - Club"));
    // With nothing loaded there is nothing to save or rename; loading a template enables saving.
    EXPECT_FALSE(ed->cmdSave->isEnabled());
    EXPECT_FALSE(ed->txtSettingsName->isEnabled());
    load(1);
    EXPECT_EQ(scores(), (QStringList{"26", "60", "100"}));
    EXPECT_EQ(ed->txtSettingsName->text(), QStringLiteral("Pro"));
    EXPECT_EQ(ed->rxCheckout->AsInteger(), 100);
    EXPECT_TRUE(ed->cmdSave->isEnabled());
    EXPECT_EQ(ed->stPanels[2]->text(), QStringLiteral("Loaded \"Pro\" for editing.."));
    // The second panel counts the loaded scores.
    EXPECT_EQ(ed->stPanels[1]->text(), QStringLiteral("3"));
}

TEST_F(AutoplayEditorTest, SavingALoadedTemplateReplacesItsScores) {
    load(1);
    ed->lstScore->setCurrentRow(1);
    // The answer is set before the key press, because the input prompt comes up while the key is
    // being handled.
    prompts().answerInput(true, QStringLiteral("140"));
    QTest::keyClick(ed->lstScore, Qt::Key_Insert);  // before 60
    // Three darts cannot score 179, so the list stays at 26, 140, 60, 100.
    prompts().answerInput(true, QStringLiteral("179"));
    QTest::keyClick(ed->lstScore, Qt::Key_Insert);  // not a score: refused
    EXPECT_EQ(prompts().lastText(), QStringLiteral("179 is not a legal score !"));
    ed->lstScore->setCurrentRow(0);
    // Answers the question asked before a score is deleted.
    prompts().answerButton(0);
    QTest::keyClick(ed->lstScore, Qt::Key_Delete);  // 26 goes
    EXPECT_EQ(scores(), (QStringList{"140", "60", "100"}));
    ed->txtSettingsName->setText(QStringLiteral("Pro 2"));

    drive::Click(ed->cmdSave);  // saved: the rows below
    // One score added and one removed: the count is 3 again.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RecNums FROM Autoplay WHERE ID = 1")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM Autoplay WHERE ID = 1")).toString(), QStringLiteral("Pro 2"));
    // The scores are stored in the order of the editor's list, unsorted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Score) FROM AutoplaySc WHERE AutoplayId = 1 ORDER BY ID")).toString(),
              QStringLiteral("140,60,100"));
    // Three rows for Pro and one for Club: the old rows of Pro are gone and Club's is untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutoplaySc")).toInt(), 4);
    // After a save the editor is empty again and needs a new load or "New".
    EXPECT_TRUE(ed->lstScore->count() == 0);
    EXPECT_FALSE(ed->cmdSave->isEnabled());
}

TEST_F(AutoplayEditorTest, ANewTemplateGetsTheLargestIdAndInsertNeedsNewFirst) {
    // No template is loaded or begun yet, so Insert gives a message instead of asking for a score.
    QTest::keyClick(ed->lstScore, Qt::Key_Insert);
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("No entries in list. Click the \"New\" button in the toolbar to create a new template"));
    EXPECT_EQ(ed->lstScore->count(), 0);

    prompts().answerButton(0);
    ed->cmdNew->click();
    EXPECT_EQ(ed->stPanels[0]->text(), QStringLiteral("New"));
    EXPECT_EQ(ed->txtSettingsName->text(), QStringLiteral("Enter description..."));
    ed->txtSettingsName->setText(QStringLiteral("Beginner"));
    prompts().answerInput(true, QStringLiteral("26"));
    QTest::keyClick(ed->lstScore, Qt::Key_Insert);
    EXPECT_TRUE(ed->cmdSave->isEnabled());
    // Closing asks to save the new template, and saves it.
    prompts().answerButton(0);
    ed->cmdClose->click();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("The new template is not saved. Save template ?"));
    // IDs 1 and 2 are taken, so the new template gets 3, and its score row must carry that same
    // ID.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(ID) FROM Autoplay")).toInt(),
              scalar(QStringLiteral("SELECT ID FROM Autoplay WHERE Title = 'Beginner'")).toInt());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutoplaySc WHERE AutoplayId = 3 AND Score = 26")).toInt(), 1);
}

TEST_F(AutoplayEditorTest, TheLastTemplateStaysAndArrowKeysSayNothing) {
    // Moving through the list must neither load a template nor ask anything.
    ed->lstSavePractice->setCurrentRow(0);
    QTest::keyClick(ed->lstSavePractice, Qt::Key_Down);
    QTest::keyClick(ed->lstSavePractice, Qt::Key_Up);
    EXPECT_TRUE(prompts().records().isEmpty());

    prompts().answerButton(0);
    QTest::keyClick(ed->lstSavePractice, Qt::Key_Delete);  // Club goes with its score
    EXPECT_EQ(ed->lstSavePractice->count(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutoplaySc WHERE AutoplayId = 2")).toInt(), 0);
    // Only Pro is left now, and the delete is refused with a message.
    ed->lstSavePractice->setCurrentRow(0);
    QTest::keyClick(ed->lstSavePractice, Qt::Key_Delete);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("There must be more than 1 item in the list to delete a template"));
    EXPECT_EQ(ed->lstSavePractice->count(), 1);
}

TEST_F(AutoplayEditorTest, ASaveThatFailsLeavesTheTemplateAsItWas) {
    load(1);
    // Takes out 26, so the editor holds two scores while the database still has three; a save that
    // went through in part would show in the counts below.
    ed->lstScore->takeItem(0);
    {
        KsmConnection c(QStringLiteral("break"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        // A score row that cannot be written makes the whole save fail.
        ExecSql(c.database(), QStringLiteral("CREATE TRIGGER NoScores BEFORE INSERT ON AutoplaySc "
                                             "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    drive::Click(ed->cmdSave);  // refused: the message and the rows below
    EXPECT_FALSE(prompts().records().isEmpty());
    // RAISE(ABORT) undoes only the failing insert itself. That RecNums is still 3 and all three
    // scores are there means that the save's earlier changes were rolled back too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RecNums FROM Autoplay WHERE ID = 1")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutoplaySc WHERE AutoplayId = 1")).toInt(), 3);
    EXPECT_EQ(scores(), (QStringList{"60", "100"}));  // still in the editor
}

} // namespace
