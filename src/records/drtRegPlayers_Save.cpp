/*
 * Takes the values of the register's editor, checks them, moves them into a data object on the
 * shared database connection and saves that object. The three save routines share one path:
 * incomplete values are refused with a message box before the database is touched, then the chosen
 * team is loaded, the fields are filled and the stored id is returned. A team entry goes further,
 * with a question before an overwrite and a transaction around its two writes. Nothing is kept
 * between calls.
 */
#include "records/drtRegPlayers_Save.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Registry.h"

#include <algorithm>

namespace {
const QString kCaption = QStringLiteral("Kestrum");
const QString kFieldsMissing = QStringLiteral("Save abortet. One or more fields not completed !");
const QString kTeamIncomplete = QStringLiteral("Save abortet. Team not completed !");

// Blanks around the number are ignored and text that is not a whole int counts as 0: " 12 " gives
// 12, while "12a", an empty text and a number too large for an int give 0.
int EntryNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}
}  // namespace

// The names are trimmed before the check, so a name of blanks counts as missing and the trimmed
// form is what gets stored.
int SaveSinglePlayer(const TSinglePlayerValues& values, ksm::WindowHandle owner) {
    const QString first = values.FirstName.trimmed();
    const QString last = values.LastName.trimmed();
    if (values.TeamId <= 0 || first.isEmpty() || last.isEmpty()) {
        ErrorMessageBox(kFieldsMissing, kCaption, owner);
        return 0;
    }
    TKsmPlayer player;
    player.SetConnection(SharedDb());
    // Load takes no argument, so the team's id has to be in FLoadId before the call.
    player.FTeam.FLoadId = values.TeamId;
    player.FTeam.Load();
    player.FId = values.Id;
    player.FFirstName = first;
    player.FLastName = last;
    player.FBdoId = values.BdoId;
    player.FSoundFile = values.SoundFile;
    player.FSuffix = values.Suffix;
    player.FPaid = values.Paid;
    player.FEntry = EntryNumber(values.EntryText);
    player.FPlayerType = values.PlayerType;
    if (!player.Save(true)) return 0;
    // The id is read from the player after the save; for a new player values.Id is still 0.
    return player.FId;
}

int SavePair(const TPairValues& values, ksm::WindowHandle owner) {
    if (values.Player1 <= 0 || values.Player2 <= 0 || values.DisplayName.isEmpty() || values.TeamId <= 0) {
        ErrorMessageBox(kFieldsMissing, kCaption, owner);
        return 0;
    }
    TKsmPairs pair;
    pair.SetConnection(SharedDb());
    pair.FId = values.Id;
    pair.SetPlayerId(0, values.Player1, true);
    pair.SetPlayerId(1, values.Player2, true);
    pair.FPlayerType = values.PlayerType;
    pair.FTeam.FLoadId = values.TeamId;
    pair.FTeam.Load();
    // Set after Load, so the editor's display name stands at the save whatever the load put into
    // the team.
    pair.FTeam.FDisplayName = values.DisplayName;
    pair.FPaid = values.Paid;
    pair.FEntry = values.Entry;
    if (!pair.Save()) return 0;
    return pair.FId;
}

int SaveTeamEntry(const TTeamEntryValues& values, ksm::WindowHandle owner) {
    // The empty list needs its own test because all_of is true for an empty range. With the ids 5,
    // 0, 9 the team is refused for its second slot.
    const bool playersComplete =
        !values.PlayerIds.isEmpty() && std::all_of(values.PlayerIds.begin(), values.PlayerIds.end(),
                                                   [](int id) { return id > 0; });
    if (!playersComplete || values.DisplayName.isEmpty() || values.TeamId <= 0 ||
        (values.DivisionRequired && values.DivisionIndex <= 0)) {
        ErrorMessageBox(kTeamIncomplete, kCaption, owner);
        return 0;
    }
    const QSqlDatabase db = SharedDb();
    TKsmTeamData entry;
    entry.SetConnection(db);
    if (values.EntryId > 0) entry.Load(values.EntryId, values.TableKind, true);
    // An entry counts as existing only when the load brought back the id asked for. If it did not,
    // no question is asked and the values are saved as a new entry.
    const bool existing = values.EntryId > 0 && entry.FId == values.EntryId;
    if (existing && ConfirmBox(QStringLiteral("Update and overwrite the team ?"), kCaption, owner) != mrOk)
        return 0;

    entry.FId = existing ? values.EntryId : 0;
    entry.FPlayerType = values.PlayerType;
    entry.FTeam.FLoadId = values.TeamId;
    entry.FTeam.Load();
    // The cap keeps the slot numbers of the loop below under MaxPlayers, however long the list
    // handed in is.
    entry.FCount = std::min<int>(values.PlayerIds.size(), TKsmTeamData::MaxPlayers);
    entry.FPaid = values.Paid;
    entry.FEntry = values.Entry;
    for (int i = 0; i < entry.FCount; ++i) entry.SetPlayerId(i, values.PlayerIds[i], false);
    // An existing entry keeps the team type its load brought.
    if (!existing) entry.FTeamType = values.TeamType;

    // Opened after the question has been answered, so no transaction waits on the user. The return
    // for a failed entry comes before the commit, which keeps the team's row from being stored
    // alone.
    KsmTransaction tx(db);
    // The team's row is written back as it stands (its name and short name).
    entry.FTeam.Save(entry.FTeam.FId, entry.FTeam.FName, entry.FTeam.FShortName, true, owner);
    // These values belong to the entry, so they are set only after the team's own row has been
    // written.
    entry.FTeam.FDisplayName = values.DisplayName;
    entry.FMatchNo = values.MatchNo;
    entry.FTeam.FDiv = values.Division;
    const int id = entry.Save(existing ? values.EntryId : 0, values.TableKind);
    if (id <= 0) return 0;
    tx.commit();
    return id;
}
