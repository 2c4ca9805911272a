#pragma once
// How the player register stores what its editor holds: a single player, a
// pair, or an entry of a team table (triples, teams of four or five, super
// league, county and Celtic Cup teams). The window hands in the editor's
// values; the blind runs hand in their own. Each routine returns the stored
// row's id, 0 when nothing was stored (after its message).

#include "data/objects/drtObjects_Teams.h"
#include "platform/KsmMessages.h"

#include <QList>
#include <QString>

struct TSinglePlayerValues {
    int Id = 0;      // 0 for a new player
    int TeamId = 0;  // the team chosen; required
    QString FirstName;
    QString LastName;
    QString BdoId;
    QString SoundFile;
    QString Suffix;
    bool Paid = false;
    QString EntryText;  // the entry number as shown; no number counts as 0 (the next free one)
    int PlayerType = 0;
};
// Refused with "Save abortet. One or more fields not completed !" without a
// team or a name. A new player named like a stored one gives the choice
// Overwrite / New / Cancel. A database error throws DbError (for the
// caller's command guard), as in SavePair and SaveTeamEntry.
int SaveSinglePlayer(const TSinglePlayerValues& values, ksm::WindowHandle owner = 0);

struct TPairValues {
    int Id = 0;  // 0 for a new pair
    int Player1 = 0;
    int Player2 = 0;
    int PlayerType = 0;
    int TeamId = 0;
    QString DisplayName;
    bool Paid = false;
    int Entry = 0;  // 0: the next free number of the player type
};
// Refused with "Save abortet. One or more fields not completed !" without
// both players, a display name or a team.
int SavePair(const TPairValues& values, ksm::WindowHandle owner = 0);

struct TTeamEntryValues {
    int EntryId = 0;          // the entry being edited, 0 for a new one
    QList<int> PlayerIds;     // one per slot (0 for an empty slot)
    int PlayerType = 0;
    TTeamTableKind TableKind = ttTriples;
    bool DivisionRequired = false;
    int DivisionIndex = 0;    // the division chosen (0 none)
    bool Paid = false;
    int Division = 0;         // stored with the entry
    int MatchNo = 0;          // 0 the A team, 1 the B team
    int Entry = 0;            // 0: the next free number (triples)
    int TeamType = 0;         // the TeamType of a new row
    int TeamId = 0;
    QString DisplayName;
};
// Refused with "Save abortet. Team not completed !" unless every slot holds
// a player and a display name, a team and (when required) a division are
// given. An existing entry asks "Update and overwrite the team ?" first. The
// team's row and the entry are stored together or not at all.
int SaveTeamEntry(const TTeamEntryValues& values, ksm::WindowHandle owner = 0);
