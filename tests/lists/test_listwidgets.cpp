/*
 * Drives the add-player dialog and the helpers that fill lists, combos and status bars with real
 * widgets, and checks the outcome in the widgets, the database and the recorded prompts. A dialog
 * test calls Setup first, which sets type, team and the window to notify, then fills the name
 * fields and clicks the buttons. RegisterProbe takes the place of that window and records what it
 * is sent, so a save is checked from both sides. The remaining tests call the helpers directly.
 */
#include "ListFixture.h"

#include "data/ui/KsmUtilUi.h"
#include "controls/NumEdit.h"
#include "data/ui/drtListsUi.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "records/ui/drtAddpl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// The register window that opened the add-player dialog.
class RegisterProbe : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmRegPl"); }
    void dispatchMessage(ksm::WindowMessage& m) override {
        got << m.msg;
        m.handled = true;
    }
    QList<int> got;
};

struct AddPlayerTest : ListTest {
    int players() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Players")).toInt(); }
};

// Texts in row order, so one comparison checks content, order and the number of lines.
QStringList itemTexts(const QListWidget& list) {
    QStringList r;
    for (int i = 0; i < list.count(); ++i)
        r << list.item(i)->text();
    return r;
}

}  // namespace

TEST_F(AddPlayerTest, SetupSelectsTeamAndType) {
    TfrmAddpl dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Add players"));
    dlg.Setup(2, kent, 42);
    EXPECT_EQ(dlg.FCallerWnd, 42);
    EXPECT_EQ(dlg.cmbTeams->itemText(0), QStringLiteral("<select team from list>"));
    EXPECT_EQ(dlg.cmbTeams->count(), 7);  // every team
    EXPECT_EQ(dlg.cmbTeams->currentText(), QStringLiteral("Kent"));
    EXPECT_EQ(dlg.cmbPlayerType->count(), 4);
    EXPECT_EQ(dlg.cmbPlayerType->currentText(), QStringLiteral("Boys"));

    // Values outside the lists fall back to row 0: type 7 is past the four types, and teams 0, -3
    // and 9999 give the select line. Type 3, the last valid row, stays selected although its team
    // is unknown, so the two are resolved separately.
    const struct {
        int type, team, typeIndex, teamIndex;
    } cases[] = {{7, 0, 0, 0}, {-1, -3, 0, 0}, {3, 9999, 3, 0}};
    for (const auto& c : cases) {
        dlg.Setup(c.type, c.team, 0);
        EXPECT_EQ(dlg.cmbPlayerType->currentIndex(), c.typeIndex) << c.type;
        EXPECT_EQ(dlg.cmbTeams->currentIndex(), c.teamIndex) << c.team;
    }
}

TEST_F(AddPlayerTest, IncompleteFormSavesNothing) {
    RegisterProbe reg;
    TfrmAddpl dlg;
    dlg.Setup(0, kent, reg.handle());
    const int before = players();
    const struct {
        const char* first;
        const char* last;
        bool selectTeam;
    } cases[] = {{"", "Smith", true}, {"John", "", true}, {"  ", "Smith", true}, {"John", "Smith", false}};
    // Each case lacks one thing: the first name, the last name, a first name that is more than
    // spaces, or the team.
    for (const auto& c : cases) {
        dlg.cmbTeams->setCurrentIndex(c.selectTeam ? 1 : 0);
        dlg.txtFirst->setText(QString::fromUtf8(c.first));
        dlg.txtLast->setText(QString::fromUtf8(c.last));
        dlg.cmdSave->click();
        EXPECT_EQ(players(), before) << c.first << "/" << c.last;
    }
    EXPECT_TRUE(reg.got.isEmpty());
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_TRUE(dlg.stBar->currentMessage().isEmpty());
}

TEST_F(AddPlayerTest, SavedPlayerIsAnnouncedToTheRegister) {
    RegisterProbe reg;
    TfrmAddpl dlg;
    dlg.Setup(1, kent, reg.handle());
    // Without show() the closing check that OK hides the dialog would pass on a dialog that was
    // never visible.
    dlg.show();
    dlg.txtFirst->setFocus();
    QTest::keyClicks(dlg.txtFirst, QStringLiteral("Ann"));
    QTest::keyClick(dlg.txtFirst, Qt::Key_Return);
    EXPECT_EQ(dlg.focusWidget(), dlg.txtLast);
    // An apostrophe ends a string literal in SQL, so this name comes through whole only if the
    // save passes it as a value or escapes it.
    QTest::keyClicks(dlg.txtLast, QStringLiteral("O'Neill"));
    dlg.cmdSave->click();

    EXPECT_EQ(reg.got, QList<int>{KM_PLAYERSCHANGED});
    EXPECT_EQ(dlg.stBar->currentMessage(), QStringLiteral("Last player added: Ann O'Neill"));
    // The names are cleared for the next player while the team stays chosen.
    EXPECT_TRUE(dlg.txtFirst->text().isEmpty());
    EXPECT_TRUE(dlg.txtLast->text().isEmpty());
    EXPECT_EQ(dlg.cmbTeams->currentText(), QStringLiteral("Kent"));
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT * FROM Players WHERE LastName=?"), {QStringLiteral("O'Neill")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("Name")), QStringLiteral("Ann O'Neill"));
    EXPECT_EQ(q.asInt(QStringLiteral("Team")), kent);
    EXPECT_EQ(q.asInt(QStringLiteral("PlayerType")), 1);

    // The same name again: Cancel saves nothing and tells nobody.
    dlg.txtFirst->setText(QStringLiteral("Ann"));
    dlg.txtLast->setText(QStringLiteral("O'Neill"));
    // The answer has to be queued before the click, since the prompt comes up inside it.
    prompts().answerButton(2);
    dlg.cmdSave->click();
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(players(), 1);
    EXPECT_EQ(reg.got.size(), 1);
    // Cancel leaves the typed name in place, and the next save relies on that: nothing is typed
    // again before it.
    EXPECT_EQ(dlg.txtLast->text(), QStringLiteral("O'Neill"));

    // "New" makes a second player of that name.
    prompts().answerButton(1);
    dlg.cmdSave->click();
    EXPECT_EQ(players(), 2);
    EXPECT_EQ(reg.got.size(), 2);

    dlg.txtFirst->setText(QStringLiteral("x"));
    dlg.cmdNew->click();
    EXPECT_TRUE(dlg.txtFirst->text().isEmpty());
    dlg.cmdOk->click();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ListTest, ListBoxesCarryIdsOrSmallPlayerObjects) {
    const int smith = addPlayer(QStringLiteral("Jane"), QStringLiteral("Smith"), 1, kent);
    const int jones = addPlayer(QStringLiteral("Bob"), QStringLiteral("Jones"), 0, england);
    QListWidget list;
    // Type -1 lets both types in. Jones comes before Smith although Smith was added first, so
    // Smith is item 1.
    FillPlayerPool(&list, -1, true, QString());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Smith, Jane (W) - Kent"));
    const QVariant data = list.item(1)->data(Qt::UserRole);
    ASSERT_EQ(data.metaType(), QMetaType::fromType<TKsmPlayerSmall>());
    EXPECT_EQ(data.value<TKsmPlayerSmall>().FPlayerType, 1);
    EXPECT_EQ(ItemObjectId(data), smith);

    // "Eng" occurs in no player's name here, so it is the team that lets Jones through. The refill
    // also drops the two earlier lines.
    FillPlayerPool(&list, -1, false, QStringLiteral("Eng"));
    EXPECT_EQ(itemTexts(list), QStringList{QStringLiteral("Jones, Bob - England")});
    EXPECT_EQ(ItemObjectId(list.item(0)->data(Qt::UserRole)), jones);

    FillPlayersByTeam(&list, kent);
    EXPECT_EQ(itemTexts(list), QStringList{QStringLiteral("Smith, Jane - Kent")});
    FillPlayersOfType(&list, 0, QString());
    EXPECT_EQ(itemTexts(list), QStringList{QStringLiteral("Jones, Bob - England")});
}

TEST_F(ListTest, TeamTypeComboStatusCountsAndLeagues) {
    QComboBox combo;
    QLineEdit search;
    search.setText(QStringLiteral("Ke"));
    // A tag and a search text are set beforehand so that their reset by SelectTeamType can be
    // seen.
    TKsmUtil::SetControlTag(&combo, 17);
    SelectTeamType(&combo, 1, &search);
    EXPECT_EQ(combo.count(), 4);  // the select line and three counties
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemData(3).toInt(), kent);
    EXPECT_EQ(TKsmUtil::ControlTag(&combo), 0);
    EXPECT_TRUE(search.text().isEmpty());
    EXPECT_EQ(ReadRegInt(QStringLiteral("Settings"), QStringLiteral("TeamTypeIndex")), 1);

    QListWidget players;
    FillPlayersByTeam(&players, 0);
    addPlayer(QStringLiteral("A"), QStringLiteral("B"), 0, kent);
    FillPlayersByTeam(&players, 0);
    QStatusBar bar;
    ShowListCounts(&bar, &players, &combo);
    EXPECT_EQ(StatusPanel(&bar, 0)->text(), QStringLiteral("1 player"));
    // The combo's rows are counted as they are, the select line among them: 1 + 3 gives 4.
    EXPECT_EQ(StatusPanel(&bar, 1)->text(), QStringLiteral("4 teams"));
    // Null widgets leave the player panel with the text it had.
    ShowListCounts(&bar, nullptr, nullptr);
    EXPECT_EQ(StatusPanel(&bar, 0)->text(), QStringLiteral("1 player"));

    FillTeamFilterNames(&combo, 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Super League"));
    ExecSql(db, QStringLiteral("INSERT INTO Leagues (Name, dDate) VALUES ('Winter', '2020-01-01 00:00:00')"));
    FillLeagues(&combo, 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Winter"));
    ClearComboBox(&combo);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(ListTest, PentathlonListGoesIntoComboOrListOnly) {
    const int id = AddPentathlon(QStringLiteral("Summer"), QDateTime::currentDateTime());
    QComboBox combo;
    // True puts a select line ahead of the entries, so the one pentathlon is row 1; false lists
    // the names alone.
    FillPentathlonList(&combo, true);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("<select from list>"));
    EXPECT_EQ(combo.itemData(1).toInt(), id);
    QListWidget list;
    FillPentathlonList(&list, false);
    EXPECT_EQ(itemTexts(list), QStringList{QStringLiteral("Summer")});
    QLineEdit other;
    // A widget that is neither combo nor list box is accepted and left untouched.
    FillPentathlonList(&other, true);
    EXPECT_TRUE(other.text().isEmpty());
}

TEST_F(ListTest, AttendanceBetweenFieldsObjectAndTable) {
    QPlainTextEdit memo;
    TNumEdit day1, day2;
    memo.setPlainText(QStringLiteral("keep"));
    day1.setIValue(5);
    // The fourth argument is the direction: 0 reads the table into the fields, 1 stores the
    // fields, 2 reads the table into the object.
    LoadOrSaveAttendance(&memo, &day1, &day2, 0, nullptr);  // an empty table changes nothing
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("keep"));
    EXPECT_EQ(day1.iValue(), 5);

    memo.setPlainText(QStringLiteral("Civic Hall"));
    day1.setIValue(150);
    day2.setIValue(90);
    LoadOrSaveAttendance(&memo, &day1, &day2, 1, nullptr);
    QPlainTextEdit memo2;
    TNumEdit d1, d2;
    LoadOrSaveAttendance(&memo2, &d1, &d2, 0, nullptr);
    EXPECT_EQ(memo2.toPlainText(), QStringLiteral("Civic Hall"));
    EXPECT_EQ(d1.iValue(), 150);
    EXPECT_EQ(d2.iValue(), 90);

    TKsmAttendance a;
    // Filling the object needs no widgets, so all three may be null.
    LoadOrSaveAttendance(nullptr, nullptr, nullptr, 2, &a);
    EXPECT_EQ(a.FDay1, 150);
    EXPECT_EQ(a.FDay2, 90);
    EXPECT_EQ(a.FVenue, QStringLiteral("Civic Hall"));
}

TEST_F(ListTest, TakenPlayerAndCountyTotals) {
    QWidget form;
    QLineEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = new QLineEdit(&form);
        edits[i]->setObjectName(QStringLiteral("txtPlayer%1").arg(i + 1));
    }
    TKsmUtil::SetControlTag(edits[0], 11);
    TKsmUtil::SetControlTag(edits[2], 12);
    EXPECT_FALSE(IsPlayerTaken(edits[2], 12, 3, 0));  // its own tag
    EXPECT_TRUE(prompts().records().isEmpty());
    // Player 11 sits in edits[0], so asking for edits[1] finds him and shows one prompt.
    EXPECT_TRUE(IsPlayerTaken(edits[1], 11, 3, 0));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].text, QStringLiteral("Sorry, this player is already in use !"));
    EXPECT_EQ(prompts().records()[0].caption, QStringLiteral("Kestrum"));
    EXPECT_FALSE(IsPlayerTaken(edits[1], 12, 2, 0));  // beyond the count

    QLabel left, right;
    TKsmTeamData a, b;
    // One missing team is enough to leave the left label blank, though its own data is there.
    ShowCountyTotals(&left, &right, &a, nullptr);
    EXPECT_TRUE(left.text().isEmpty());
    ShowCountyTotals(&left, &right, &a, &b);
    EXPECT_EQ(left.text(), QString::number(a.SumCountySets()));
    EXPECT_EQ(right.text(), QString::number(b.SumCountySets()));
}
