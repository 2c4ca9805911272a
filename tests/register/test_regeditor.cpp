// The register's editor: placing players, saving, loading, clearing and
// deleting players and entries, and the notices to the caller.

#include "RegisterWindowFixture.h"
#include "support/KsmDrive.h"

#include "data/base/drtUtils_Settings.h"
#include "platform/KsmDragPayload.h"
#include "records/drtRegKinds.h"

#include <algorithm>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSpinBox>

namespace {
// The tests compare these texts whole, so they must match the window's letter for letter,
// including spelling and the space before the mark.
const QString kIncomplete = QStringLiteral("Save abortet. One or more fields not completed !");
const QString kTeamIncomplete = QStringLiteral("Save abortet. Team not completed !");
const QString kInUse = QStringLiteral("Sorry, this player is already in use !");
const QString kOverwrite = QStringLiteral("Update and overwrite the team ?");
// What goes with a deleted player, and what stays.
const QString kDeletePlayerQuestion = QStringLiteral(
    "Delete player from database ?\r\nHis statistics and checkouts are deleted with him; his matches stay in the "
    "match log.\r\nThis operation can not be undone !");
constexpr int kOk = 0;      // first button of OK / Cancel
constexpr int kCancel = 1;
}  // namespace

class RegisterEditorTest : public RegisterTest {
protected:
    // Drops the listed player onto a slot as a drag from the player list does.
    bool dropOnSlot(int slot, int playerId) {
        QListWidgetItem* item = itemOf(w->lstPlayers, playerId);
        if (!item) return false;
        // The list's own model builds the payload, so the slot receives what a real drag would
        // carry. The drop events only borrow the data, so this pointer must own it until dropData
        // has returned.
        std::unique_ptr<QMimeData> data(
            w->lstPlayers->model()->mimeData({w->lstPlayers->indexFromItem(item)}));
        return dropData(slot, data.get());
    }
    bool dropData(int slot, const QMimeData* data) {
        QLineEdit* target = w->txtPlayer[slot - 1];
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // Qt delivers a drop only where the drag was accepted on entering, so a refused entry ends
        // the attempt here as false.
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        // True means the payload was of a kind the slot takes, not that the player was placed. A
        // player already in another slot gives true together with a refusal prompt, so tests check
        // slotTag as well.
        return drop.isAccepted();
    }
    // Gives the id of the stored entry, or 0 when the save was refused, cancelled or failed. It
    // calls the window directly; tests of the button trigger cmdSaveA instead.
    int save() { return w->SaveEntry(w->Kind()); }
};

// ---- notices to the caller ------------------------------------------------------------

TEST_F(RegisterEditorTest, SavedPairIsToldToTheCallerAtOnceAndOnce) {
    open(rkPairs);
    int pairsWhenTold = -1;
    // Counts the rows while the message is being delivered. The value stays -1 if nothing is sent,
    // would be 0 if the caller were told before the insert, and must be 1.
    caller.onMessage = [&](int) { pairsWhenTold = count(QStringLiteral("Pairs")); };
    place(smith);
    place(kelly);
    EXPECT_EQ(slotTag(1), smith);
    EXPECT_EQ(slotTag(2), kelly);
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("England"));
    EXPECT_EQ(w->TeamTag(), england);
    drive::Trigger(w->cmdSaveA);
    // Sent, not posted: the caller has it (and sees the stored pair) before the save returns.
    EXPECT_EQ(caller.messages, QList<int>{KM_PAIRSCHANGED});
    EXPECT_EQ(pairsWhenTold, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Player1 FROM Pairs")).toInt(), smith);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Player2 FROM Pairs")).toInt(), kelly);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DisplayName FROM Pairs")).toString(), QStringLiteral("England"));
    EXPECT_EQ(w->lstSavedTeams->count(), 1);
    // Gives queued events a chance to arrive, so a second notice that was posted rather than sent
    // would raise the count to 2.
    QApplication::processEvents();
    EXPECT_EQ(caller.messages.size(), 1);
}

TEST_F(RegisterEditorTest, WithoutACallerNothingIsSent) {
    open(rkPairs, 0, 0, false);
    place(smith);
    place(kelly);
    EXPECT_GT(save(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(caller.messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Pairs")), 1);
}

// ---- placing -------------------------------------------------------------------------------

TEST_F(RegisterEditorTest, APlayerGoesIntoOneSlotOnlyAndADropReplaces) {
    open(rkPairs);
    place(smith);
    EXPECT_EQ(itemOf(w->lstPlayers, smith), nullptr);  // taken off the list
    filter(QStringLiteral("*"));                       // listed again
    // Smith is listed again although he sits in slot 1, so the refusal must come from the slots
    // and not from his absence in the list. Slot 2 stays empty.
    place(smith);
    EXPECT_EQ(prompts().lastText(), kInUse);
    EXPECT_EQ(slotTag(2), 0);
    // A drop onto a filled slot replaces its player.
    place(kelly);
    // Keane is Welsh and Kelly English, so this also shows that a pair may mix teams.
    ASSERT_TRUE(dropOnSlot(1, keane));
    EXPECT_EQ(slotTag(1), keane);
    EXPECT_EQ(slotText(1), QStringLiteral("Roy Keane"));
    EXPECT_EQ(slotTag(2), kelly);
    // Dropping the other slot's player is the same refusal.
    filter(QStringLiteral("*"));
    // The same refusal text was recorded earlier in this test; without clearing, the check below
    // would pass on the old prompt.
    prompts().clear();
    EXPECT_TRUE(dropOnSlot(1, kelly));
    EXPECT_EQ(prompts().lastText(), kInUse);
    EXPECT_EQ(slotTag(1), keane);
    // Only a listed player is taken: text and other kinds of drag are not.
    QMimeData text;
    text.setText(QStringLiteral("Smith"));
    EXPECT_FALSE(dropData(1, &text));
    // This payload names a real, unplaced player but has another drag kind, so the refusal can
    // only rest on the kind.
    std::unique_ptr<QMimeData> other(ksm::MakeDragMimeData({ksm::DragKind::PoolEntry, smith, 0, {}}));
    EXPECT_FALSE(dropData(1, other.get()));
    EXPECT_EQ(slotTag(1), keane);
}

TEST_F(RegisterEditorTest, SixNationsWomenHaveThreeSlots) {
    open(rkSixNations);
    // The player type decides how many slots are open, so it is chosen before placing. Type 1
    // leaves txtPlayer[2] enabled and txtPlayer[3] disabled, that is three slots.
    choose(w->cmbPlayerType, 1);
    EXPECT_TRUE(w->txtPlayer[2]->isEnabled());
    EXPECT_FALSE(w->txtPlayer[3]->isEnabled());
    place(jones);
    // The first player narrows the list to her team and names the entry.
    EXPECT_EQ(w->txtFilter->text(), QStringLiteral("England"));
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("England"));
    // Evans has the right player type but plays for Wales, so her absence shows that the team
    // filter is at work and not just the type.
    EXPECT_EQ(itemOf(w->lstPlayers, evans), nullptr);
    place(hill);
    place(ford);
    prompts().clear();
    place(lane);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Team is full !"));
    EXPECT_EQ(prompts().records().last().caption, QStringLiteral("Kestrum"));
    EXPECT_EQ((QList<int>{slotTag(1), slotTag(2), slotTag(3), slotTag(4)}), (QList<int>{jones, hill, ford, 0}));
    EXPECT_GT(save(), 0);
    EXPECT_EQ(caller.messages, QList<int>{KM_SIXNATIONSCHANGED});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Display FROM FourPersTeam")).toString(), QStringLiteral("England"));
    // A NULL column also reads as 0 here, so the check says that no fourth player is stored, not
    // how the empty place is written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Player4 FROM FourPersTeam")).toInt(), 0);
    // The full list again for the next entry, and no team kept.
    EXPECT_EQ(w->txtFilter->text(), QStringLiteral("*"));
    EXPECT_EQ(w->cmbTeams->currentIndex(), 0);
    EXPECT_TRUE(w->txtDisplay->text().isEmpty());
}

TEST_F(RegisterEditorTest, SuperLeagueEntryTakesPlayersOfItsTeamOnly) {
    open(rkSuperLeague);
    place(stone);
    EXPECT_EQ(w->TeamTag(), rovers);
    EXPECT_EQ(w->cmbTeams->currentText(), QStringLiteral("Rovers"));
    QList<int> listed = ids(w->lstPlayers);
    // The list has its own order, so the ids are sorted before comparing. Stone was seeded before
    // Cole and has the lower id. Stone is in the result although he is placed, because choosing
    // the team reloaded the list.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QList<int>{stone, cole}));  // the list of his team, reloaded
    filter(QStringLiteral("*"));
    place(smith);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Sorry, this player is not a memeber of this team !"));
    EXPECT_EQ(slotTag(2), 0);
    place(cole);
    EXPECT_EQ(slotTag(2), cole);
    // Seven slots, two filled: refused, nothing stored.
    prompts().clear();
    // No team size was passed to open, so the entry keeps its seven slots and two players are too
    // few.
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(prompts().lastText(), kTeamIncomplete);
    EXPECT_EQ(count(QStringLiteral("CountyTeam")), 0);
    EXPECT_TRUE(caller.messages.isEmpty());
    EXPECT_EQ(slotTag(2), cole);  // the editor keeps its contents
}

// A Super League player plays on one card: a second card of the club
// refuses him as one card refuses a player twice, a card still takes its own
// players back, and "New/clear" lists what the discarded card took.
TEST_F(RegisterEditorTest, SuperLeaguePlayerOfAnotherCardIsRefusedAndNewClearListsTheDiscardedAgain) {
    // With Stone and Cole this makes five men of one club: three fill the first card, and two free
    // ones are left for the second.
    const int pike = addPlayer("Al", "Pike", 0, rovers), ward = addPlayer("Bo", "Ward", 0, rovers);
    const int nash = addPlayer("Cy", "Nash", 0, rovers);
    // A size of 3 lets a card be complete with three players, so the first one can really be
    // stored.
    open(rkSuperLeague, 0, 3);
    for (int id : {stone, cole, pike}) place(id);
    drive::Trigger(w->cmdSaveA);
    ASSERT_EQ(count(QStringLiteral("CountyTeam")), 1);
    const int cardA = scalar(QStringLiteral("SELECT ID FROM CountyTeam")).toInt();

    // A second card: each player of the first is refused, the others placed.
    for (int id : {stone, cole, pike}) {
        // Cleared for each player, so the comparison below demands exactly one prompt per attempt
        // and cannot pass on the one before.
        prompts().clear();
        place(id);
        EXPECT_EQ(prompts().texts(), QStringList{kInUse}) << id;
        EXPECT_EQ(slotTag(1), 0) << id;
    }
    place(ward);
    place(nash);
    EXPECT_EQ((QList<int>{slotTag(1), slotTag(2)}), (QList<int>{ward, nash}));
    EXPECT_EQ(itemOf(w->lstPlayers, nash), nullptr);  // placed: off the list

    // Discarded: its players are listed again, the card empty.
    drive::Trigger(w->cmdClearA);
    EXPECT_EQ((QList<int>{slotTag(1), slotTag(2)}), (QList<int>{0, 0}));
    EXPECT_NE(itemOf(w->lstPlayers, nash), nullptr);

    // The first card takes its own player back into his place, and a free
    // player in place of another; stored over itself.
    click(w->lstSavedTeams, w->lstSavedTeams->item(0));
    // The next steps depend on the stored card being loaded. On a new card the drop of Pike would
    // be refused, as he belongs to card A.
    ASSERT_EQ(w->EntryTag(), cardA);
    filter(QStringLiteral("*"));
    prompts().clear();
    // Pike goes back to slot 3, where he already was. No prompt may appear, since the card that
    // holds him is the one being edited.
    ASSERT_TRUE(dropOnSlot(3, pike));
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
    ASSERT_TRUE(dropOnSlot(3, nash));
    EXPECT_EQ(slotTag(3), nash);
    // The answer is set up before the save, because the overwrite question comes up while the save
    // is running.
    prompts().answerButton(kOk);
    drive::Trigger(w->cmdSaveA);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Player3 FROM CountyTeam WHERE ID=?"), {cardA}).toInt(), nash);

    // Off the first card, he may join another.
    filter(QStringLiteral("*"));
    prompts().clear();
    // Nash has taken Pike's place in the stored row, so no card holds Pike any more and the new
    // card takes him without a prompt.
    place(pike);
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
    EXPECT_EQ(slotTag(1), pike);
}

// ---- saving and loading entries -------------------------------------------------------------

TEST_F(RegisterEditorTest, TripleKeepsItsEntryNumberAndPaidFlag) {
    // The row is written straight to the table, so the test knows the number 7, the unpaid flag
    // and a display name that differs from the team name before the window loads them.
    ExecSql(db,
            QStringLiteral("INSERT INTO Triples (Player1, Player2, Player3, PlayerType, TeamName, TeamID, "
                           "DisplayName, Paid, Entry) VALUES (?, ?, ?, 0, 'England', ?, 'Lions', 0, 7)"),
            {smith, kelly, keane, england});
    const int tripleId = scalar(QStringLiteral("SELECT MAX(ID) FROM Triples")).toInt();
    // Stored before the window is opened, so the saved triple is listed whatever group was chosen
    // last.
    RegInt(false, QStringLiteral("Settings"), QStringLiteral("TeamTypeIndex"), tgAll);
    open(rkTriples);
    // With the default team off, England does not stay after the save, and the next triple can
    // take its name from its Kent players.
    w->chkDefT->setChecked(false);
    ASSERT_EQ(w->lstSavedTeams->count(), 1);
    click(w->lstSavedTeams, w->lstSavedTeams->item(0));
    EXPECT_EQ(w->EntryTag(), tripleId);
    EXPECT_EQ(w->txtEntry->text(), QStringLiteral("7"));
    EXPECT_FALSE(w->chkPaid->isChecked());
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("Lions"));
    EXPECT_EQ((QList<int>{slotTag(1), slotTag(2), slotTag(3)}), (QList<int>{smith, kelly, keane}));
    // Cancel writes nothing.
    w->txtDisplay->setText(QStringLiteral("Tigers"));
    prompts().answerButton(kCancel);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(prompts().lastText(), kOverwrite);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DisplayName FROM Triples")).toString(), QStringLiteral("Lions"));
    EXPECT_TRUE(caller.messages.isEmpty());
    // OK writes it, with the number and flag it showed.
    prompts().answerButton(kOk);
    // The id is unchanged and the table still holds one row afterwards, so OK updates the entry
    // instead of adding a copy.
    EXPECT_EQ(save(), tripleId);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DisplayName FROM Triples")).toString(), QStringLiteral("Tigers"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Triples")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Paid FROM Triples")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("Triples")), 1);
    EXPECT_EQ(caller.messages, QList<int>{KM_TRIPLESCHANGED});
    // A new triple gets the next free number of the player type.
    EXPECT_EQ(w->EntryTag(), 0);
    EXPECT_EQ(w->txtEntry->text(), QStringLiteral("0"));
    filter(QStringLiteral("*"));
    place(kentMen[0]);
    place(kentMen[1]);
    place(kentMen[2]);
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("Kent"));
    const int second = save();
    ASSERT_GT(second, 0);
    // The one stored triple of this player type has number 7, so the new one gets 7 + 1 = 8.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Triples WHERE ID=?"), {second}).toInt(), 8);
    EXPECT_EQ(w->lstSavedTeams->count(), 2);
}

TEST_F(RegisterEditorTest, DefaultTeamStaysForTheNextPairOnlyWhenChecked) {
    open(rkPairs);
    // Fixes the starting state whatever the settings held. The click then turns the box on the way
    // a user does; setChecked alone does not emit clicked.
    w->chkDefT->setChecked(false);
    w->chkDefT->click();
    // The last argument is the fallback and is the opposite of what is expected. A setting that
    // was never stored would give false here and true in the later check, so neither can pass by
    // accident.
    EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("DefaultTeam"), false));
    place(smith);
    place(kelly);
    ASSERT_GT(save(), 0);
    EXPECT_EQ(w->cmbTeams->currentText(), QStringLiteral("England"));
    EXPECT_EQ(w->TeamTag(), england);
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("England"));
    EXPECT_EQ(slotTag(1), 0);
    EXPECT_EQ(w->EntryTag(), 0);

    w->chkDefT->click();
    EXPECT_FALSE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("DefaultTeam"), true));
    // Keane and Stone belong to two other teams, and the pair is still taken although England was
    // kept as the default.
    place(keane);
    place(stone);
    ASSERT_GT(save(), 0);
    EXPECT_EQ(w->cmbTeams->currentIndex(), 0);
    EXPECT_EQ(w->TeamTag(), 0);
    EXPECT_TRUE(w->txtDisplay->text().isEmpty());

    // Team of 4 never keeps the team.
    w->chkDefT->click();
    // The box is on again at this point, so the empty team after the save comes from the kind and
    // not from the setting. The kind constants double as indexes into cmdType.
    choose(w->cmdType, rkTeamOf4);
    for (int id : kentMen.mid(0, 4)) place(id);
    ASSERT_GT(save(), 0);
    EXPECT_EQ(w->cmbTeams->currentIndex(), 0);
    EXPECT_TRUE(w->txtDisplay->text().isEmpty());
    EXPECT_EQ(caller.messages, (QList<int>{KM_PAIRSCHANGED, KM_PAIRSCHANGED, KM_TEAMSCHANGED}));
}

TEST_F(RegisterEditorTest, PairsCountFollowsEverySaveAndDeleteAndTheNextPairStartsFromTheTeamsName) {
    open(rkPairs);
    w->chkDefT->setChecked(false);
    w->chkDefT->click();  // "Default team" on: the team stays for the next pair
    // Panel 1 of the status bar shows the number of saved entries. It is looked up anew on each
    // call, so every check reads the current text.
    const auto pairsCount = [&] { return StatusPanel(w->stBar, 1)->text(); };
    const auto typeDisplay = [&](const QString& text) {
        w->txtDisplay->setFocus();
        w->txtDisplay->selectAll();
        // Typed key by key, because setText does not emit textEdited and the window could then not
        // tell a user's own name from one it filled in.
        QTest::keyClicks(w->txtDisplay, text);
    };
    place(smith);
    place(kelly);
    typeDisplay(QStringLiteral("Smith and Kelly"));
    drive::Trigger(w->cmdSaveA);
    EXPECT_EQ(pairsCount(), QStringLiteral("1 team"));
    EXPECT_EQ(w->TeamTag(), england);
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("England")) << "not the saved pair's own name";

    // No name is typed for this pair. It is stored as England, the name left by the default team,
    // although neither player is from there.
    place(keane);
    place(stone);
    drive::Trigger(w->cmdSaveA);
    EXPECT_EQ(pairsCount(), QStringLiteral("2 teams"));
    EXPECT_EQ(texts(w->lstSavedTeams).size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE DisplayName='England'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE DisplayName='Smith and Kelly'")).toInt(), 1);

    // Either pair may be in the first row; the checks that follow look only at the counts.
    w->lstSavedTeams->setCurrentRow(0);
    w->lstSavedTeams->setFocus();
    prompts().answerButton(kOk);
    QTest::keyClick(w->lstSavedTeams, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("Pairs")), 1);
    EXPECT_EQ(pairsCount(), QStringLiteral("1 team"));
}

TEST_F(RegisterEditorTest, EveryTeamKindStoresItsEntry) {
    const int dragons = addTeam(QStringLiteral("Dragons"), QStringLiteral("DRA"), 2, 0);
    QList<int> men, women;
    // Five men serve three cases: the first four, all five, and the first three. The seven women
    // are for the Celtic Cup case.
    for (int i = 0; i < 5; ++i) men << addPlayer(QStringLiteral("Man"), QStringLiteral("Dragon%1").arg(i), 0, dragons);
    for (int i = 0; i < 7; ++i)
        women << addPlayer(QStringLiteral("Woman"), QStringLiteral("Dragon%1").arg(i), 1, dragons);
    // A teamSize of 0 leaves the number of players to the kind. The players given here are exactly
    // as many as each entry needs, so every save must succeed.
    const struct {
        int kind, playerType, teamSize;
        QList<int> players;
        const char* table;
        int teamType;  // -1: the table has none
        int message;
    } cases[] = {
        {rkTeamOf4, 0, 0, men.mid(0, 4), "FourPersTeam", -1, KM_TEAMSCHANGED},
        {rkSixNations, 0, 0, men, "FourPersTeam", -1, KM_SIXNATIONSCHANGED},
        {rkSuperLeague, 0, 3, men.mid(0, 3), "CountyTeam", 5, KM_SUPERLEAGUECHANGED},
        {rkCelticCup, 1, 0, women, "CountyTeam", 6, KM_CELTICCUPCHANGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(RegisterKindName(c.kind).toStdString());
        // Each case gets a window of its own, and open does not remove the previous one. On the
        // first pass w is null, and deleting null does nothing.
        delete w.data();
        caller.messages.clear();
        open(c.kind, c.playerType, c.teamSize);
        for (int id : c.players) place(id);
        EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("Dragons"));
        const int id = save();
        ASSERT_GT(id, 0);
        EXPECT_EQ(caller.messages, QList<int>{c.message});
        // A table name cannot be bound as a parameter, so it is put into the text from the fixed
        // list above, while the id is bound.
        KsmQuery q(db, QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(QLatin1String(c.table)), {id});
        ASSERT_TRUE(q.next());
        for (int i = 0; i < c.players.size(); ++i)
            EXPECT_EQ(q.asInt(QStringLiteral("Player%1").arg(i + 1)), c.players[i]);
        EXPECT_EQ(q.asInt(QStringLiteral("TeamID")), dragons);
        EXPECT_EQ(q.asInt(QStringLiteral("PlayerType")), c.playerType);
        if (c.teamType >= 0) {
            EXPECT_EQ(q.asInt(QStringLiteral("TeamType")), c.teamType);
            EXPECT_EQ(q.asInt(QStringLiteral("Players")), c.players.size());
            // The match and division numbers belong to county entries; the other kinds that share
            // the CountyTeam table store 0 in both.
            EXPECT_EQ(q.asInt(QStringLiteral("iMatch")), 0);
            EXPECT_EQ(q.asInt(QStringLiteral("iDiv")), 0);
        }
        EXPECT_EQ(w->lstSavedTeams->count(), 1);
        EXPECT_EQ(slotTag(1), 0);
        // Loaded back, changed and stored over itself.
        click(w->lstSavedTeams, w->lstSavedTeams->item(0));
        EXPECT_EQ(w->EntryTag(), id);
        // Checks the last slot, which shows that the whole row came back and not just its first
        // players.
        EXPECT_EQ(slotTag(c.players.size()), c.players.last());
        w->txtDisplay->setText(QStringLiteral("Red Dragons"));
        prompts().answerButton(kOk);
        EXPECT_EQ(save(), id);
        KsmQuery again(db, QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(QLatin1String(c.table)), {id});
        ASSERT_TRUE(again.next());
        // The two tables name the same thing differently: Display in FourPersTeam, DisplayName in
        // CountyTeam.
        EXPECT_EQ(again.asString(QLatin1String(c.table) == QLatin1String("FourPersTeam") ? QStringLiteral("Display")
                                                                                          : QStringLiteral("DisplayName")),
                  QStringLiteral("Red Dragons"));
        if (c.teamType >= 0) {
            EXPECT_EQ(again.asInt(QStringLiteral("TeamType")), c.teamType);
        }
    }
    // Four cases, two for each table. The second save of each case wrote over its own row, so
    // there are 2 rows and not 4.
    EXPECT_EQ(count(QStringLiteral("FourPersTeam")), 2);
    EXPECT_EQ(count(QStringLiteral("CountyTeam")), 2);
}

TEST_F(RegisterEditorTest, IncompletePairIsRefusedAndNothingStored) {
    open(rkPairs);
    place(smith);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(prompts().lastText(), kIncomplete);
    place(kelly);
    // Both players are in place now, so the empty display name alone causes the second refusal.
    w->txtDisplay->clear();
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(prompts().lastText(), kIncomplete);
    EXPECT_EQ(count(QStringLiteral("Pairs")), 0);
    EXPECT_TRUE(caller.messages.isEmpty());
    EXPECT_EQ(slotTag(1), smith);
}

// Adds a ready-made county team to the editor tests. The window must be open for county teams of
// six men before fillKentB is called, and the helper stops short of saving so that each test can
// go its own way.
class CountyEditorTest : public RegisterEditorTest {
protected:
    // A men's county team of six Kent players, shown as Kent's B team.
    void fillKentB() {
        // The division comes first because changing it can clear the editor. Placing the Kent men
        // then selects their team and fills the display names.
        chooseText(w->cmbDiv, QStringLiteral("Division 1"));
        for (int id : kentMen) place(id);
        ASSERT_EQ(w->TeamTag(), kent);
        ASSERT_EQ(comboTexts(w->cmbDisplay), (QStringList{"<select team>", "Kent MA", "Kent MB"}));
        // Index 0 is the prompt line, so index 2 is the second team, Kent MB.
        choose(w->cmbDisplay, 2);
    }
};

TEST_F(CountyEditorTest, CountyTeamOfTheBDisplayIsMatchTwo) {
    open(rkCounty, 0, 6);
    fillKentB();
    const int id = save();
    ASSERT_GT(id, 0);
    EXPECT_EQ(caller.messages, QList<int>{KM_COUNTYTEAMSCHANGED});
    KsmQuery q(db, QStringLiteral("SELECT * FROM CountyTeam WHERE ID=?"), {id});
    ASSERT_TRUE(q.next());
    // Matches count from 0, so the second team, Kent MB, is stored as 1.
    EXPECT_EQ(q.asInt(QStringLiteral("iMatch")), 1);
    // The entry named Division 1 is stored as 2, the number Kent was seeded with. The digit in the
    // label is not the stored value.
    EXPECT_EQ(q.asInt(QStringLiteral("iDiv")), 2);
    EXPECT_EQ(q.asInt(QStringLiteral("TeamType")), 3);
    EXPECT_EQ(q.asInt(QStringLiteral("Players")), 6);
    EXPECT_EQ(q.asInt(QStringLiteral("TeamID")), kent);
    EXPECT_EQ(q.asString(QStringLiteral("DisplayName")), QStringLiteral("Kent MB"));
    EXPECT_EQ(q.asInt(QStringLiteral("Player6")), kentMen[5]);
    EXPECT_EQ(w->lstSavedTeams->count(), 1);
    EXPECT_TRUE(w->lstSavedTeams->item(0)->text().startsWith(QStringLiteral("Kent MB(6)")));
}

// A county chosen on the County page filters that page's player list; it
// stays through a division it belongs to, goes with one it does not belong
// to, and leaves nothing in the filter of the Singles page, where a player
// saved next is listed.
TEST_F(CountyEditorTest, ChosenCountyFiltersItsOwnPageOnly) {
    open(rkCounty, 0, 6);
    chooseText(w->cmbDiv, QStringLiteral("<select division>"));
    chooseText(w->cmbTeams, QStringLiteral("Kent"));
    EXPECT_EQ(w->txtFilter->text(), QStringLiteral("Kent"));
    QList<int> listed = ids(w->lstPlayers);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, kentMen);
    struct Case {
        const char* division;
        int team;
        const char* filter;
    };
    // The cases build on each other. Kent is carried from Division 1 into Division 2 without being
    // chosen again, and the third division drops it, which leaves team 0 and the full list. The
    // labels must match the combo exactly, including the two spaces in the Scottish one.
    for (const Case c : {Case{"Division 1", kent, "Kent"}, Case{"Division 2", kent, "Kent"},
                         Case{"Scotland  North", 0, "*"}}) {
        SCOPED_TRACE(c.division);
        chooseText(w->cmbDiv, QString::fromLatin1(c.division));
        EXPECT_EQ(w->TeamTag(), c.team);
        // Row 0 is the prompt line, so no selection is read as team 0 and compared in the same way
        // as a chosen team.
        EXPECT_EQ(w->cmbTeams->currentIndex() > 0 ? w->cmbTeams->currentData().toInt() : 0, c.team);
        EXPECT_EQ(w->txtFilter->text(), QString::fromLatin1(c.filter));
    }
    // Kent again, its display names offered as after choosing it.
    chooseText(w->cmbDiv, QStringLiteral("Division 1"));
    chooseText(w->cmbTeams, QStringLiteral("Kent"));
    // Choosing the division again while Kent is selected must not empty the display names, which
    // the next check reads.
    chooseText(w->cmbDiv, QStringLiteral("Division 1"));
    EXPECT_EQ(comboTexts(w->cmbDisplay), (QStringList{"<select team>", "Kent MA", "Kent MB"}));
    for (int id : kentMen) place(id);
    EXPECT_EQ(slotTag(6), kentMen[5]);

    choose(w->cmdType, rkSingles);
    EXPECT_EQ(w->txtFilter->text(), QStringLiteral("*"));
    // Smith plays for England, so he would be missing if the Kent filter had followed the user to
    // this page.
    EXPECT_NE(itemOf(w->lstPlayers, smith), nullptr);
    chooseText(w->cmbTeams, QStringLiteral("Wales"));
    // On the Singles page the first two slots are the first and last name of one player, not two
    // players.
    QTest::keyClicks(w->txtPlayer[0], QStringLiteral("Nia"));
    QTest::keyClicks(w->txtPlayer[1], QStringLiteral("Rees"));
    drive::Trigger(w->cmdSaveA);
    // The Name column holds first and last name joined by a space, so the row is found by the two
    // typed parts together.
    const int rees = scalar(QStringLiteral("SELECT ID FROM Players WHERE Name='Nia Rees'")).toInt();
    ASSERT_GT(rees, 0);
    EXPECT_NE(itemOf(w->lstPlayers, rees), nullptr);
}

TEST_F(CountyEditorTest, CountyOfMenNeedsADivision) {
    open(rkCounty, 0, 6);
    fillKentB();
    chooseText(w->cmbDiv, QStringLiteral("<select division>"));  // clears the editor
    EXPECT_EQ(slotTag(1), 0);
    for (int id : kentMen) place(id);
    // Players, team and display name are all there again, so the missing division is the one
    // reason left for the refusal.
    choose(w->cmbDisplay, 1);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(prompts().lastText(), kTeamIncomplete);
    EXPECT_EQ(count(QStringLiteral("CountyTeam")), 0);
}

TEST_F(CountyEditorTest, FailedEntryWriteLeavesNoRowAndTellsNobody) {
    // The trigger aborts every insert into this table, which lets the save pass its own checks and
    // then fail in the database.
    ExecSql(db, QStringLiteral("CREATE TRIGGER NoCountyTeams BEFORE INSERT ON CountyTeam "
                               "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    // Taken before the save and compared after it, to show that the failed save left no change in
    // Kent's own team row.
    const QVariant teamBefore = scalar(QStringLiteral("SELECT Name || ShortName || iDiv FROM Teams WHERE ID=?"), {kent});
    open(rkCounty, 0, 6);
    fillKentB();
    prompts().clear();
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(count(QStringLiteral("CountyTeam")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || ShortName || iDiv FROM Teams WHERE ID=?"), {kent}), teamBefore);
    EXPECT_TRUE(caller.messages.isEmpty());
    // Checked first with ASSERT, so the test ends here if nothing was reported and does not go on
    // to read a last prompt.
    ASSERT_FALSE(prompts().records().isEmpty());
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("forced failure")));
    // The editor keeps the team for another try.
    EXPECT_EQ(slotTag(6), kentMen[5]);
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("Kent MB"));
}

TEST_F(CountyEditorTest, SavedCountyTeamBringsItsDivisionOrIsNotFound) {
    const auto addCountyTeam = [&](int div, const QString& name) {
        // The values follow the placeholders: team id, team name, display name and division, then
        // the six players. Match number 1, type 3 and size 6 are the same for both rows.
        QVariantList v{kent, name, name, div};
        for (int id : kentMen) v << id;
        ExecSql(db,
                QStringLiteral("INSERT INTO CountyTeam (TeamID, TeamName, DisplayName, iDiv, TeamType, Players, "
                               "iMatch, PlayerType, Player1, Player2, Player3, Player4, Player5, Player6) "
                               "VALUES (?, ?, ?, ?, 3, 6, 1, 0, ?, ?, ?, ?, ?, ?)"),
                v);
        return scalar(QStringLiteral("SELECT MAX(ID) FROM CountyTeam")).toInt();
    };
    const int noDivision = addCountyTeam(0, QStringLiteral("Kent MB"));
    const int third = addCountyTeam(3, QStringLiteral("Kent MA"));
    open(rkCounty, 0, 6);
    ASSERT_EQ(w->lstSavedTeams->count(), 2);
    // Puts the page on a division that does not offer Kent, so loading can work only if the saved
    // entry brings a division of its own.
    chooseText(w->cmbDiv, QStringLiteral("Scotland  North"));
    // This row has division 0, so the page stays on index 6, where Kent is not found. The editor
    // must then stay empty and not be left half loaded.
    click(w->lstSavedTeams, itemOf(w->lstSavedTeams, noDivision));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Team not found in \"Teams\" list.\r\nPlease check if correct division !"));
    EXPECT_EQ(slotTag(1), 0);
    EXPECT_EQ(w->EntryTag(), 0);
    EXPECT_EQ(w->cmbDiv->currentIndex(), 6);

    // This row carries division 3. The page moves there by itself, Kent is among its teams, and
    // the load goes through.
    click(w->lstSavedTeams, itemOf(w->lstSavedTeams, third));
    EXPECT_EQ(w->cmbDiv->currentIndex(), 3);
    EXPECT_EQ(w->cmbTeams->currentText(), QStringLiteral("Kent"));
    EXPECT_EQ(w->EntryTag(), third);
    EXPECT_EQ(w->TeamTag(), kent);
    EXPECT_EQ(w->cmbDisplay->currentText(), QStringLiteral("Kent MB"));  // match number 1
    // The row was given match number 1 together with the name Kent MA. The drop-down follows the
    // number and shows Kent MB, while the text keeps the stored name, so the two are seen to come
    // from separate columns.
    EXPECT_EQ(w->txtDisplay->text(), QStringLiteral("Kent MA"));
    EXPECT_EQ(slotTag(6), kentMen[5]);
    EXPECT_EQ(slotText(1), QStringLiteral("Tom Brown"));
}

// ---- single players -----------------------------------------------------------------------------

TEST_F(RegisterEditorTest, NewPlayerNamedLikeAnotherAsksOverwriteOrNew) {
    open(rkSingles);
    const auto enter = [&](const QString& first, const QString& last, const QString& suffix) {
        // Clearing first makes the typed name a new player. Without it the save could update a
        // player still loaded in the editor and no question would be asked.
        drive::Trigger(w->cmdClearA);
        chooseText(w->cmbTeams, QStringLiteral("Wales"));
        QTest::keyClicks(w->txtPlayer[0], first);
        QTest::keyClicks(w->txtPlayer[1], last);
        w->txtSuf->setText(suffix);
    };
    enter(QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("Jr"));
    prompts().answerButton(1);  // New
    const int second = save();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, smith);
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("Player John Smith exist.")));
    // The order matters, since tests answer by position: 0 overwrites, 1 stores a new player, 2
    // cancels.
    EXPECT_EQ(prompts().records().last().buttons, (QStringList{"Overwrite", "New", "Cancel"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name='John Smith'")).toInt(), 2);
    EXPECT_EQ(caller.messages, QList<int>{KM_PLAYERSCHANGED});
    EXPECT_EQ(w->txtPlayer[0]->text(), QString());
    EXPECT_EQ(w->cmbTeams->currentText(), QStringLiteral("Wales"));  // default team

    enter(QStringLiteral("Paul"), QStringLiteral("Kelly"), QStringLiteral("Sr"));
    prompts().answerButton(0);  // Overwrite
    EXPECT_EQ(save(), kelly);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name='Paul Kelly'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Suf FROM Players WHERE ID=?"), {kelly}).toString(), QStringLiteral("Sr"));
    // Kelly was seeded for England and is now with Wales: overwriting replaces his whole record
    // under the same id, not just the suffix.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Team FROM Players WHERE ID=?"), {kelly}).toInt(), wales);

    enter(QStringLiteral("Roy"), QStringLiteral("Keane"), QString());
    prompts().answerButton(2);  // Cancel
    EXPECT_EQ(save(), 0);
    // One message for the new player and one for the overwritten one; the cancelled save adds
    // none.
    EXPECT_EQ(caller.messages.size(), 2);
}

TEST_F(RegisterEditorTest, ClickedPlayerIsEditedInPlace) {
    // The values differ from those of a freshly seeded player, so a field that was not loaded
    // would show up in the checks below.
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf='Sr', Player='ab12', Soundfile='john.wav', Paid=1, Entry=4 "
                               "WHERE ID=?"),
            {smith});
    open(rkSingles);
    click(w->lstPlayers, itemOf(w->lstPlayers, smith));
    EXPECT_EQ(slotText(1), QStringLiteral("John"));
    // The first name's slot also carries the player's id, which is how the save knows that it
    // edits Smith and does not add someone.
    EXPECT_EQ(slotTag(1), smith);
    EXPECT_EQ(slotText(2), QStringLiteral("Smith"));
    EXPECT_EQ(w->txtSuf->text(), QStringLiteral("Sr"));
    EXPECT_EQ(w->txtBdoId->text(), QStringLiteral("ab12"));
    EXPECT_EQ(w->txtEntry->text(), QStringLiteral("4"));
    EXPECT_TRUE(w->chkPaid->isChecked());
    EXPECT_EQ(w->cmbTeams->currentText(), QStringLiteral("England"));
    w->txtPlayer[1]->setText(QStringLiteral("Smyth"));
    EXPECT_EQ(save(), smith);
    // The same-name question is for new players; saving a loaded one under a changed name asks
    // nothing.
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Players WHERE ID=?"), {smith}).toString(),
              QStringLiteral("John Smyth"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Players WHERE ID=?"), {smith}).toInt(), 4);
    EXPECT_TRUE(texts(w->lstPlayers).contains(QStringLiteral("Smyth, John - England Sr")));
    // Without a name or a team nothing is stored.
    drive::Trigger(w->cmdClearA);
    // The default team is switched off and the editor cleared again, so no team stays selected.
    // Both names are then typed, and the team alone is missing.
    w->chkDefT->setChecked(false);
    drive::Trigger(w->cmdClearA);
    QTest::keyClicks(w->txtPlayer[0], QStringLiteral("New"));
    QTest::keyClicks(w->txtPlayer[1], QStringLiteral("Man"));
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(prompts().lastText(), kIncomplete);
    // Enter moves on from name to name in Singles.
    w->txtPlayer[0]->setFocus();
    QTest::keyClick(w->txtPlayer[0], Qt::Key_Return);
    EXPECT_EQ(w->txtPlayer[0]->text(), QStringLiteral("New"));
}

// ---- deleting --------------------------------------------------------------------------------------

TEST_F(RegisterEditorTest, DeletingAPlayerInAPairIsRefusedAFreeOneGoes) {
    // Puts Smith and Kelly in a pair, which is what protects Smith from deletion. Keane stays in
    // no entry and can go.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, DisplayName) "
                               "VALUES (?, ?, 0, ?, 'P')"),
            {smith, kelly, england});
    open(rkSingles);
    const auto pressDelete = [&](int id) {
        QListWidgetItem* item = itemOf(w->lstPlayers, id);
        ASSERT_NE(item, nullptr);
        w->lstPlayers->setCurrentItem(item);
        w->lstPlayers->setFocus();
        // OK is set up in advance, so if a question did come up for Smith it would be confirmed,
        // and the checks on his row would show it.
        prompts().answerButton(kOk);
        QTest::keyClick(w->lstPlayers, Qt::Key_Delete);
    };
    const int listed = w->lstPlayers->count();
    // Loads Keane into the editor, so that the test can see the refused delete of Smith leave him
    // there and his own delete clear him out.
    click(w->lstPlayers, itemOf(w->lstPlayers, keane));
    prompts().clear();
    pressDelete(smith);
    // Refused at once: no question about a delete that would not happen.
    ASSERT_EQ(prompts().texts().size(), 1) << prompts().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts().lastText().startsWith(
        QStringLiteral("This player is still a member of a pair, triple or team and cannot be deleted !")));
    EXPECT_NE(itemOf(w->lstPlayers, smith), nullptr);
    EXPECT_EQ(w->lstPlayers->count(), listed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Players WHERE ID=?"), {smith}).toInt(), 1);
    EXPECT_TRUE(caller.messages.isEmpty());
    EXPECT_EQ(slotTag(1), keane);  // the editor as it was

    // Cancel keeps him.
    QListWidgetItem* item = itemOf(w->lstPlayers, keane);
    w->lstPlayers->setCurrentItem(item);
    prompts().answerButton(kCancel);
    QTest::keyClick(w->lstPlayers, Qt::Key_Delete);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Players WHERE ID=?"), {keane}).toInt(), 1);

    EXPECT_EQ(prompts().lastText(), kDeletePlayerQuestion);
    pressDelete(keane);
    EXPECT_EQ(itemOf(w->lstPlayers, keane), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Players WHERE ID=?"), {keane}).toInt(), 0);
    EXPECT_EQ(caller.messages, QList<int>{KM_PLAYERSCHANGED});
    // The deleted player was the one being edited, so his slot is emptied; a later save could
    // otherwise refer to a row that is gone.
    EXPECT_EQ(slotTag(1), 0);
    // Counted from the size of the list before any delete, so it shows that one player went and
    // the refused and cancelled attempts took none.
    EXPECT_EQ(StatusPanel(w->stBar, 0)->text(), QStringLiteral("%1 players").arg(listed - 1));
}

TEST_F(RegisterEditorTest, DeletingAnEntryWithLegsIsRefusedAndTheEntryStays) {
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                               "TeamID, Display) VALUES (?, ?, ?, ?, 0, 'Kent', ?, 'Kent A')"),
            {kentMen[0], kentMen[1], kentMen[2], kentMen[3], kent});
    const int played = scalar(QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    ExecSql(db, QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                               "TeamID, Display) VALUES (?, ?, ?, ?, 0, 'Kent', ?, 'Kent B')"),
            {kentMen[2], kentMen[3], kentMen[4], kentMen[5], kent});
    const int unplayed = scalar(QStringLiteral("SELECT MAX(ID) FROM FourPersTeam")).toInt();
    // A saved leg that refers to the first entry is the data that blocks its deletion. The second
    // entry has no legs, though it shares two of its players with the first.
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FTeamId, FPlayerName) VALUES (1, ?, 'Kent A')"),
            {played});
    open(rkTeamOf4);
    ASSERT_EQ(w->lstSavedTeams->count(), 2);
    // The answer is a parameter because the same entry is first cancelled and then confirmed.
    const auto pressDelete = [&](int id, int answer) {
        w->lstSavedTeams->setCurrentItem(itemOf(w->lstSavedTeams, id));
        prompts().answerButton(answer);
        QTest::keyClick(w->lstSavedTeams, Qt::Key_Delete);
    };
    pressDelete(played, kCancel);
    EXPECT_EQ(w->lstSavedTeams->count(), 2);
    EXPECT_TRUE(caller.messages.isEmpty());

    pressDelete(played, kOk);
    EXPECT_TRUE(prompts().lastText().startsWith(
        QStringLiteral("ERROR: This team could not be deleted because it has data assigned.")));
    EXPECT_EQ(itemOf(w->lstSavedTeams, played), nullptr);  // gone from the list until it is reloaded
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FourPersTeam WHERE ID=?"), {played}).toInt(), 1);

    pressDelete(unplayed, kOk);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FourPersTeam WHERE ID=?"), {unplayed}).toInt(), 0);
    // The caller is told after each confirmed delete, including the one the database refused,
    // which also took the entry off the list. The cancelled attempt sent nothing, so there are two
    // messages and not three.
    EXPECT_EQ(caller.messages, (QList<int>{KM_TEAMSCHANGED, KM_TEAMSCHANGED}));
    // Choosing the kind that is already shown reloads the list. The refused entry is back, because
    // its row never left the table.
    choose(w->cmdType, rkTeamOf4);
    EXPECT_EQ(ids(w->lstSavedTeams), QList<int>{played});
}
