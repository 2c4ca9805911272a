/*
 * Seeds teams and players into a test database, opens the register window on it and works its
 * widgets through mouse, key and combo events as a user would. SetUp stores the ids of the seeded
 * rows in members, so a test can say smith or kent instead of a number. A test then calls open,
 * which fills w; the helpers that read w need that call first. What the window sends its caller
 * lands in the recorder, in order, and a test can hook a callback into the delivery. TearDown
 * deletes the window before the base fixture is torn down.
 */
#pragma once
// The player register driven offscreen on a small register of its own:
// teams of each county class and division, players of several types, and a
// caller window that records the messages the register sends it.

#include "data/db/KsmSql.h"
#include "support/KsmDrive.h"
#include "data/db/drtDbTables.h"
#include "data/ui/drtListsUi.h"
#include "match/KmMessages.h"
#include "platform/KsmMessages.h"
#include "records/ui/drtRegPlayers.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <functional>

// A window that records what it receives, and what the database held then.
class RecordingCaller : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TRecordingCaller"); }
    QString windowCaption() const override { return m_caption; }
    // The number is recorded before the callback runs, so a callback that reads messages already
    // finds the current one at the end.
    void dispatchMessage(ksm::WindowMessage& m) override {
        messages << m.msg;
        if (onMessage) onMessage(m.msg);
        m.handled = true;
    }
    QList<int> messages;
    std::function<void(int)> onMessage;
    QString m_caption = QStringLiteral("Caller");
};

class RegisterTest : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        // Clears the table first, so the team lists hold just the rows added below.
        ExecSql(db, QStringLiteral("DELETE FROM Teams"));
        noTeam = addTeam(QStringLiteral("No Team"), QString(), 0, 0);
        england = addTeam(QStringLiteral("England"), QStringLiteral("ENG"), 0, 0);
        wales = addTeam(QStringLiteral("Wales"), QStringLiteral("WAL"), 0, 0);
        kent = addTeam(QStringLiteral("Kent"), QStringLiteral("KEN"), 1, 2);
        essex = addTeam(QStringLiteral("Essex"), QStringLiteral("ESS"), 1, 3);
        aberdeen = addTeam(QStringLiteral("Aberdeen"), QStringLiteral("ABE"), 1, 6);
        ayrshire = addTeam(QStringLiteral("Ayrshire"), QStringLiteral("AYR"), 1, 7);
        rovers = addTeam(QStringLiteral("Rovers"), QStringLiteral("ROV"), 2, 0);

        smith = addPlayer("John", "Smith", 0, england);
        kelly = addPlayer("Paul", "Kelly", 0, england);
        keane = addPlayer("Roy", "Keane", 0, wales);
        jones = addPlayer("Ann", "Jones", 1, england);
        hill = addPlayer("Sue", "Hill", 1, england);
        ford = addPlayer("Liz", "Ford", 1, england);
        lane = addPlayer("Meg", "Lane", 1, england);
        evans = addPlayer("Mary", "Evans", 1, wales);
        // Six men, enough to fill a county team of six. Their ids rise in this order, which lets
        // tests compare kentMen with a sorted list of ids.
        for (const char* last : {"Brown", "Green", "Black", "White", "Grey", "Gold"})
            kentMen << addPlayer("Tom", last, 0, kent);
        essexMan = addPlayer("Ed", "Essexman", 0, essex);
        reid = addPlayer("Jim", "Reid", 0, aberdeen);
        muir = addPlayer("Ian", "Muir", 0, ayrshire);
        stone = addPlayer("Rob", "Stone", 0, rovers);
        cole = addPlayer("Dan", "Cole", 0, rovers);
        young = addPlayer("Lee", "Young", 2, england);
        // Starts the test with no recorded prompts, so a check that nothing was asked concerns the
        // test's own actions.
        prompts().clear();
    }

    void TearDown() override {
        // The pointer is null if no window was opened or the test already deleted it, so nothing
        // is deleted twice.
        if (w) delete w.data();
        KsmCompetitionDbTest::TearDown();
    }

    int addTeam(const QString& name, const QString& shortName, int county, int div) {
        return SeedTeam(db, {.Name = name, .Shortname = shortName, .County = county, .iDiv = div});
    }
    int addPlayer(const char* first, const char* last, int type, int team) {
        return addPlayer(QString::fromLatin1(first), QString::fromLatin1(last), type, team);
    }
    int addPlayer(const QString& f, const QString& l, int type, int team) {
        // Seeded players get entry number 1; a test that needs another number updates the row
        // before opening the window.
        return SeedPlayer(db, f, l, {.Team = team, .PlayerType = type, .Entry = 1});
    }
    int count(const QString& table) { return tableCount(table); }

    // A register set up as its callers do and shown.
    TfrmRegPl& open(int kind, int playerType = 0, int teamSize = 0, bool withCaller = true) {
        // An earlier window is not deleted here, so a test that opens a second one deletes the
        // first itself.
        w = new TfrmRegPl;
        w->Setup(withCaller ? caller.handle() : 0, playerType, teamSize, kind);
        w->resize(1000, 900);
        w->show();
        QApplication::setActiveWindow(w);
        return *w;
    }

    // What a user's choice in a drop-down does.
    static void choose(QComboBox* combo, int index) {
        drive::Choose(combo, index);
    }
    static void chooseText(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        // Stops a missing text from choosing index -1. ASSERT leaves just this helper; the calling
        // test runs on, marked as failed.
        ASSERT_GE(index, 0) << text.toStdString();
        choose(combo, index);
    }
    static QListWidgetItem* itemOf(QListWidget* list, int id) {
        for (int i = 0; i < list->count(); ++i)
            if (ItemId(list->item(i)) == id) return list->item(i);
        // Null means not listed, and tests use it as their check that a player or entry is absent.
        return nullptr;
    }
    static int ItemId(const QListWidgetItem* item) { return ItemObjectId(item->data(Qt::UserRole)); }
    static QStringList texts(const QListWidget* list) {
        QStringList r;
        for (int i = 0; i < list->count(); ++i) r << list->item(i)->text();
        return r;
    }
    static QList<int> ids(const QListWidget* list) {
        QList<int> r;
        for (int i = 0; i < list->count(); ++i) r << ItemId(list->item(i));
        return r;
    }
    static QStringList comboTexts(const QComboBox* combo) {
        QStringList r;
        for (int i = 0; i < combo->count(); ++i) r << combo->itemText(i);
        return r;
    }
    static void click(QListWidget* list, QListWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        // The click needs a point inside the viewport, so a row further down is scrolled into view
        // before its rectangle is read.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static void doubleClick(QListWidget* list, QListWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Double-clicks the listed player (the list is filtered as it stands).
    void place(int playerId) {
        QListWidgetItem* item = itemOf(w->lstPlayers, playerId);
        ASSERT_NE(item, nullptr) << "player " << playerId << " is not listed";
        doubleClick(w->lstPlayers, item);
    }
    // Reloads the player list with the filter text, as Enter in the filter does.
    void filter(const QString& text) {
        w->txtFilter->setText(text);
        QTest::keyClick(w->txtFilter, Qt::Key_Return);
    }
    // Slots count from 1 in tests and from 0 in txtPlayer. The tag is the id of the player in the
    // slot, 0 when it is empty.
    int slotTag(int n) const { return w->txtPlayer[n - 1]->property("Tag").toInt(); }
    QString slotText(int n) const { return w->txtPlayer[n - 1]->text(); }

    RecordingCaller caller;
    QPointer<TfrmRegPl> w;
    int noTeam = 0, england = 0, wales = 0, kent = 0, essex = 0, aberdeen = 0, ayrshire = 0, rovers = 0;
    int smith = 0, kelly = 0, keane = 0, jones = 0, hill = 0, ford = 0, lane = 0, evans = 0, essexMan = 0, reid = 0,
        muir = 0, stone = 0, cole = 0, young = 0;
    QList<int> kentMen;
};
