// The register's editor: placing listed players into it, loading a saved
// entry, saving, clearing, and deleting players and entries.

#include "records/ui/drtRegPlayers.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/ui/KsmUtilUi.h"
#include "data/ui/drtListsUi.h"
#include "platform/KsmDragPayload.h"
#include "records/drtRegKinds.h"
#include "records/drtRegPlayers_Save.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/objects/drtRecordedPlayers.h"
#include "data/stats/drtPlayerDelete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

namespace {
const QString kCaption = QStringLiteral("Kestrum");
const QString kEditorSlotPrefix = QStringLiteral("txtPlayer");

bool IsBlindRun(const QListWidget* list) { return TKsmUtil::ControlTag(list) == 1; }
}  // namespace

// ---- placing ---------------------------------------------------------------------------------

void TfrmRegPl::PlaceFromList(QListWidgetItem* item, QLineEdit* target) {
    if (!item) return;
    const QVariant data = item->data(Qt::UserRole);
    if (!data.canConvert<TKsmPlayerSmall>()) return;
    lstPlayers->setCurrentItem(item);
    PlacePlayer(Kind(), TeamTag(), target, data.value<TKsmPlayerSmall>());
    ShowCounts();
}

bool TfrmRegPl::DropOnSlot(QLineEdit* slot, const QMimeData* data) {
    const auto payload = ksm::ReadDragPayload(data, ksm::DragKind::RegisterPlayer);
    if (!payload || Kind() == rkSingles) return false;
    // The dragged line is the one placed (and taken off the list).
    for (int i = 0; i < lstPlayers->count(); ++i) {
        QListWidgetItem* item = lstPlayers->item(i);
        if (ItemObjectId(item->data(Qt::UserRole)) == payload->Id) {
            PlaceFromList(item, slot);
            return true;
        }
    }
    return false;
}

void TfrmRegPl::PlacePlayer(int kind, int teamId, QLineEdit* target, const TKsmPlayerSmall& listObject) {
    switch (kind) {
    case rkSingles: LoadPlayerIntoEditor(listObject.FId); break;
    case rkPairs:
    case rkTriples:
    case rkTeamOf4:
    case rkSixNations: InsertPlayer(listObject, kind + 1, target, 0); break;
    default: {
        const bool countyDisplayEmpty = cmbDisplay->count() == 0;
        InsertPlayer(listObject, SlotsOfKind(kind), target, teamId);
        if (kind == rkCounty && cmbTeams->currentIndex() > 0 && countyDisplayEmpty &&
            UsesCountyDisplayNames(kind, PlayerType()))
            FillCountyDisplayNames(PlayerType());
        break;
    }
    }
}

void TfrmRegPl::InsertPlayer(const TKsmPlayerSmall& listObject, int slotCount, QLineEdit* target, int teamId) {
    // 1. A line without a player.
    if (listObject.FId < 1) return;
    // 2. The slot.
    QWidget* slot = nullptr;
    if (target)
        slot = target->isEnabled() ? target : nullptr;
    else
        slot = TKsmUtil::FindFreeNumberedControl(kEditorSlotPrefix, this, slotCount);
    if (!slot) {
        ErrorMessageBox(QStringLiteral("Team is full !"), kCaption, handle());
        return;
    }
    // 3. Once per entry; and a Super League player plays for one squad, so
    // one already on another saved card is refused the same way.
    if (IsPlayerTaken(slot, listObject.FId, slotCount, handle(), this)) return;
    if (Kind() == rkSuperLeague) {
        int otherCard = 0;
        if (!GuardCommand([&] { otherCard = SuperLeagueEntryOfPlayer(SharedDb(), listObject.FId, EntryTag()); }))
            return;
        if (otherCard > 0) {
            ShowPlayerInUse(handle());
            return;
        }
    }
    // 4. A member of the entry's team.
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    if (!GuardCommand([&] {
        player.LoadById(listObject.FId, handle(), true);
    }))
        return;
    if (teamId > 0 && player.FTeam.FId != teamId) {
        ErrorMessageBox(QStringLiteral("Sorry, this player is not a memeber of this team !"), kCaption, handle());
        return;
    }
    // 5. The slot shows him.
    QString name = player.FName;
    if (name.isEmpty()) name = player.FFirstName + QLatin1Char(' ') + player.FLastName;
    slot->setProperty("text", name);
    TKsmUtil::SetControlTag(slot, listObject.FId);
    const int kind = Kind();
    if (IsBlindRun(lstPlayers)) return;
    // 6. Off the list; the first player of a team kind narrows it to his team.
    if (QListWidgetItem* item = lstPlayers->currentItem()) {
        if (ItemObjectId(item->data(Qt::UserRole)) == listObject.FId) delete lstPlayers->takeItem(lstPlayers->row(item));
    }
    if (PlacingFiltersByTeam(kind) && TeamTag() == 0 && txtFilter->text() == QLatin1String("*"))
        txtFilter->setText(player.FTeam.FName);
    // 7. The first player fixes the entry's team.
    if (TeamTag() != 0) return;
    const int index = cmbTeams->findData(player.FTeam.FId);
    if (index <= 0) {
        cmbTeams->setCurrentIndex(0);
        return;
    }
    cmbTeams->setCurrentIndex(index);
    const bool displayCombo = cmbDisplay->isVisibleTo(this);
    if (!displayCombo)
        txtDisplay->setText(player.FTeam.FName);
    else
        txtFilter->setText(player.FTeam.FName);
    if (!txtDisplay->text().isEmpty() || displayCombo) {
        SetTeamTag(player.FTeam.FId);
        if (txtFilter->text() != QLatin1String("*")) LoadPlayers(FSearchField);
    } else {
        cmbTeams->setCurrentIndex(0);
    }
}

void TfrmRegPl::LoadPlayerIntoEditor(int playerId) {
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    if (!GuardCommand([&] {
        player.LoadById(playerId, handle(), true);
    }))
        return;
    TKsmUtil::ClearNumberedControls(kEditorSlotPrefix, this, 1, kSlotCount);
    for (QLineEdit* e : {txtSuf, txtBdoId, txtSound}) e->clear();
    TKsmUtil::SetControlTag(txtTeam, 0);
    cmbDisplay->setCurrentIndex(cmbDisplay->count() > 0 ? 0 : -1);

    txtPlayer[0]->setText(player.FFirstName);
    TKsmUtil::SetControlTag(txtPlayer[0], player.FId);
    txtPlayer[1]->setText(player.FLastName);
    chkPaid->setChecked(player.FPaid);
    txtSuf->setText(player.FSuffix);
    txtBdoId->setText(player.FBdoId);
    txtSound->setText(player.FSoundFile);
    txtEntry->setText(QString::number(player.FEntry));
    const int index = cmbTeams->findData(player.FTeam.FId);
    cmbTeams->setCurrentIndex(index > 0 ? index : 0);
    // The player keeps his team even while the chosen team type does not list it.
    SetTeamTag(player.FTeam.FId);
}

// ---- loading a saved entry ----------------------------------------------------------------

void TfrmRegPl::LoadSavedEntry(int entryId, int kind) {
    if (entryId <= 0 || kind == rkSingles) return;
    // 1. The entry with its players.
    FTeamData->Clear();
    if (!GuardCommand([&] {
        FTeamData->Load(entryId, RegisterTableKind(kind), true);
    }))
        return;
    // 2. A county team of another division brings its division.
    if (kind == rkCounty && FTeamData->FTeam.FDiv > 0 && FTeamData->FTeam.FDiv != cmbDiv->currentIndex() &&
        FTeamData->FTeam.FDiv < cmbDiv->count()) {
        cmbDiv->setCurrentIndex(FTeamData->FTeam.FDiv);
        ReloadCountyTeams();
    }
    // 3. The player list follows a narrowed filter.
    if (txtFilter->text() != QLatin1String("*")) {
        txtFilter->setText(FTeamData->FTeam.FName);
        LoadPlayers(0);
    }
    // 4. Entry number, paid flag, team.
    txtEntry->setText(QString::number(FTeamData->FEntry));
    chkPaid->setChecked(FTeamData->FPaid);
    const int index = cmbTeams->findData(FTeamData->FTeam.FId);
    cmbTeams->setCurrentIndex(index > 0 ? index : 0);
    // 5. and 6. The display name.
    if (kind == rkCounty) {
        if (index <= 0) {
            FTeamData->Clear();
            ClearEditor();
            ShowInfo(QStringLiteral("Team not found in \"Teams\" list.\r\nPlease check if correct division !"));
            return;
        }
        FillCountyDisplayNames(FTeamData->FPlayerType);
        const int item = FTeamData->FMatchNo + 1;
        if (item < cmbDisplay->count()) cmbDisplay->setCurrentIndex(item);
        txtDisplay->setText(FTeamData->FTeam.FDisplayName);
    } else if (index > 0) {
        txtDisplay->setText(FTeamData->FTeam.FDisplayName);
    }
    // 7. The entry and its players.
    TKsmUtil::SetControlTag(txtTeam, entryId);
    SetTeamTag(FTeamData->FTeam.FId);
    TKsmUtil::ClearNumberedControls(kEditorSlotPrefix, this, 1, kSlotCount);
    KsmItems players;
    for (int i = 0; i < FTeamData->FCount; ++i) {
        const TKsmPlayer* p = FTeamData->GetPlayer(i);
        players.append({p->FName, p->FId});
    }
    TKsmUtil::ShowTeamPlayers(players, kEditorSlotPrefix, this);
}

// ---- saving ------------------------------------------------------------------------------

int TfrmRegPl::SaveEntry(int kind) {
    int id = 0;
    const int playerType = PlayerType();
    // A database error is shown by the guard; the editor keeps what was typed.
    GuardCommand([&] {
        switch (kind) {
        case rkSingles: {
            TSinglePlayerValues v;
            v.Id = TKsmUtil::ControlTag(txtPlayer[0]);
            v.TeamId = TeamTag();
            v.FirstName = txtPlayer[0]->text();
            v.LastName = txtPlayer[1]->text();
            v.BdoId = txtBdoId->text();
            v.SoundFile = txtSound->text();
            v.Suffix = txtSuf->text();
            v.Paid = chkPaid->isChecked();
            v.EntryText = txtEntry->text();
            v.PlayerType = playerType;
            id = SaveSinglePlayer(v, handle());
            if (id > 0) LoadPlayers(FSearchField);
            break;
        }
        case rkPairs: {
            TPairValues v;
            v.Id = EntryTag();
            v.Player1 = TKsmUtil::ControlTag(txtPlayer[0]);
            v.Player2 = TKsmUtil::ControlTag(txtPlayer[1]);
            v.PlayerType = playerType;
            v.TeamId = TeamTag();
            v.DisplayName = txtDisplay->text();
            v.Paid = chkPaid->isChecked();
            v.Entry = txtEntry->text().trimmed().toInt();
            id = SavePair(v, handle());
            if (id > 0) RefillSavedEntries(0, true);
            break;
        }
        default: {
            const TTeamEntryRule rule = TeamEntryRule(kind, playerType, spPlayers->value(), spCounty->value());
            TTeamEntryValues v;
            v.EntryId = EntryTag();
            for (int i = 1; i <= rule.Slots; ++i)
                v.PlayerIds << TKsmUtil::ControlTag(TKsmUtil::NumberedControl(kEditorSlotPrefix, this, i));
            v.PlayerType = playerType;
            v.TableKind = RegisterTableKind(kind);
            v.DivisionRequired = rule.DivisionRequired;
            v.DivisionIndex = cmbDiv->currentIndex();
            v.Paid = rule.PaidFromEditor && chkPaid->isChecked();
            v.Division = EntryDivision(kind, playerType, cmbDiv->currentIndex());
            v.MatchNo = EntryMatchNumber(kind, cmbDisplay->currentIndex());
            v.Entry = rule.EntryFromEditor ? txtEntry->text().trimmed().toInt() : 0;
            v.TeamType = rule.TeamType;
            v.TeamId = TeamTag();
            v.DisplayName = txtDisplay->text();
            id = SaveTeamEntry(v, handle());
            break;
        }
        }
    });
    if (id > 0) AfterSave(kind);
    return id;
}

void TfrmRegPl::AfterSave(int kind) {
    // 1. The saved entries (pairs refilled their own) and the counts of both lists.
    if (kind >= rkTriples)
        RefillSavedEntries(RegisterKindHasSquadSize(kind) ? SlotsOfKind(kind) : 0, kind == rkCounty);
    ShowCounts();
    // 2. The caller.
    NotifyCaller(kind);
    // 3. A new entry.
    ClearEditorFields(true);
    // 4. The full player list again.
    if (PlacingFiltersByTeam(kind) && txtFilter->text() != QLatin1String("*")) {
        txtFilter->setText(QStringLiteral("*"));
        LoadPlayers(0);
    }
    // 5. County without a team has no display names; Singles goes on with the next name.
    if (kind == rkCounty && cmbTeams->currentIndex() <= 0) cmbDisplay->clear();
    if (kind == rkSingles && pgMain->currentWidget() == tbEditor) txtPlayer[0]->setFocus();
}

// ---- clearing ----------------------------------------------------------------------------

void TfrmRegPl::ClearEditorFields(bool afterSave) {
    const int kind = Kind();
    TKsmUtil::ClearNumberedControls(kEditorSlotPrefix, this, 1, kSlotCount);
    for (QLineEdit* e : {txtSuf, txtBdoId, txtSound}) e->clear();
    txtEntry->setText(QStringLiteral("0"));
    TKsmUtil::SetControlTag(txtTeam, 0);
    cmbDisplay->setCurrentIndex(cmbDisplay->count() > 0 ? 0 : -1);
    if (!KeepsDefaultTeam(kind, chkDefT->isChecked())) {
        txtDisplay->clear();
        cmbTeams->setCurrentIndex(cmbTeams->count() > 0 ? 0 : -1);
        SetTeamTag(0);
    } else if (afterSave && DisplayTakesTeamName(kind, PlayerType())) {
        // The team stays for the next entry, the saved entry's own name does
        // not: the next one starts from the team's name, as a chosen team gives it.
        txtDisplay->setText(cmbTeams->currentIndex() > 0 ? cmbTeams->currentText() : QString());
    }
    if (afterSave) return;
    if (kind == rkSingles || kind == rkPairs || kind == rkTriples) chkPaid->setChecked(true);
    cmbDisplay->clear();
}

void TfrmRegPl::ClearEditor() { ClearEditorFields(false); }

// ---- deleting ----------------------------------------------------------------------------

void TfrmRegPl::DeleteListedPlayer() {
    if (Kind() != rkSingles) return;
    QListWidgetItem* item = lstPlayers->currentItem();
    if (!item) return;
    const int id = ItemObjectId(item->data(Qt::UserRole));
    if (id < 1) return;
    // A player still in an entry is refused before the question that warns
    // of a delete which would not happen.
    if (!GuardCommand([&] { TKsmUtil::RefuseDeletingEntryMember(id, SharedDb()); })) return;
    if (ConfirmBox(QStringLiteral("Delete player from database ?\r\n"
                                  "His statistics and checkouts are deleted with him; his matches stay in the "
                                  "match log.\r\nThis operation can not be undone !"),
                   kCaption, handle()) != mrOk)
        return;
    int deleted = 0;
    if (!GuardCommand([&] {
        deleted = TKsmUtil::DeletePlayer(id, SharedDb());
    }))
        return;
    if (deleted != 1) return;
    delete lstPlayers->takeItem(lstPlayers->row(item));
    ShowCounts();
    NotifyCaller(rkSingles);
    ClearEditor();
}

void TfrmRegPl::DeleteSavedEntry() {
    const int kind = Kind();
    if (kind == rkSingles) return;
    QListWidgetItem* item = lstSavedTeams->currentItem();
    if (!item) return;
    const int id = item->data(Qt::UserRole).toInt();
    if (id <= 0) return;
    if (ConfirmBox(QStringLiteral("Delete team from database ?\r\nThis operation can not be undone !"), kCaption,
                   handle()) != mrOk)
        return;
    // The line goes at once; an entry with recorded legs is refused by the
    // store and comes back with the next reload of the list.
    delete lstSavedTeams->takeItem(lstSavedTeams->row(item));
    GuardCommand([&] {
        FTeamData->Delete(id, RegisterTableKind(kind), handle());
    });
    ClearEditor();
    ShowCounts();
    NotifyCaller(kind);
}
