#pragma once
// The player list of a singles knock-out draw on a competition database:
// one row per first-round match (a player with a bye shown with his next
// match), the paid flags and the toss kept in the Draw rows. The list window
// and the assignment cards read their rows from here.

#include "tournament/ByeEntry.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

// One match read from Draw for one of its players: the other player, his
// paid flag, board, time and the format of that match's round.
struct TPdat {
    QString Btime;
    QString Board;
    int Matchnum = 0;
    bool Paid = false;
    int BestOfLegs = 0;
    int BestOfSets = 0;
    int PlayerId = 0;
};

// One row of the list.
struct TDrawListRow {
    int DrawMatch = 0;  // the first-round match of the row (a bye match too)
    int PlayerId = 0;
    QString Player;     // "LastName, FirstName"
    bool Paid = false;
    int Entry = 0;
    int OpponentId = 0;  // 0 while no opponent is known
    QString Opponent;    // "bye" until a bye player's next opponent is known
    bool OpponentPaid = false;
    int OpponentEntry = 0;
    QString Board;
    QString BTime;
    int ShownMatch = 0;  // the match whose board and time are shown
    QString Format;      // BestOfText of the shown match
    int Group = 0;       // 0: the draw shows no groups
};

// The toss of a match: "N", "L" (upper side throws first) or "R".
struct TDrawToss {
    int MatchNum = 0;
    QString Choice;
};

// One first-round match as stored: both slots (an id may be the bye's),
// their paid flags, board and time. Player and pair lists read the same rows.
struct TFirstRoundMatch {
    int MatchNum = 0;
    int UpperId = 0;
    bool UpperPaid = false;
    int LowerId = 0;
    bool LowerPaid = false;
    QString Board;
    QString BTime;
};
// The matches numbered below drawSize / 2, ordered by board, time and number.
std::vector<TFirstRoundMatch> ReadFirstRound(const QSqlDatabase& db, int tournamentId, int drawSize);

// The list of tournament `tournamentId`, whose draw has `drawSize` places,
// ordered by board and time. `matchesPerGroup` above 0 numbers the groups
// (draws of 32 places and more), else Group stays 0.
std::vector<TDrawListRow> LoadDrawPlayerList(const QSqlDatabase& db, int tournamentId, int drawSize,
                                             int matchesPerGroup);

// The first later match of a player, ordered by match number; an empty
// record when there is none. The format is that of the round whose
// FormatFrom..FormatTo holds that match's number + 1.
TPdat ReadNextMatch(const QSqlDatabase& db, int playerId, int matchNum, int tournamentId);
// The format text (BestOfText) of the round that holds match `matchNum`.
QString RoundFormatText(const QSqlDatabase& db, int tournamentId, int matchNum);
// The player's own Draw row of match `matchNum` (board, time, number, paid).
TPdat ReadMatchOfPlayer(const QSqlDatabase& db, int playerId, int matchNum, int tournamentId);

// Stores a toss into both rows of a match; anything but "L" and "R" clears it.
void WriteToss(const QSqlDatabase& db, int tournamentId, int matchNum, const QString& choice);
// The stored toss of a match: "L", "R" or "N".
QString ReadToss(const QSqlDatabase& db, int tournamentId, int matchNum);
// Stores the toss of several matches as one unit.
void WriteTosses(const QSqlDatabase& db, int tournamentId, const std::vector<TDrawToss>& tosses);

// The register's entry number and team id of a player; 0 when unknown.
int PlayerEntryOf(const QSqlDatabase& db, int playerId);
int PlayerTeamOf(const QSqlDatabase& db, int playerId);

// A paid flag onto every Draw row of that player in the tournament.
void StoreDrawPaid(const QSqlDatabase& db, int tournamentId, int playerId, bool paid);
// Every player's register paid flag onto his Draw rows (a bye or an unknown
// id gets false); all or none.
void CopyPaidFromPlayers(const QSqlDatabase& db, int tournamentId);
