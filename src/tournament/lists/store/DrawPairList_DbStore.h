#pragma once
// The pair list of a pairs knock-out draw on a competition database: one
// row per first-round match with both players of each pair (a pair with a
// bye shown with its next match), the pairs' paid flags, and the data of a
// row's pairs assignment card. Draw.PlayerId holds a pair's id here; the
// toss and the Draw paid flags are kept as for singles
// (tournament/lists/store/DrawPlayerList_DbStore.h).

#include "tournament/lists/store/DrawListCards.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

// A pair as the list and its cards show it; Id 0 for an id without a Pairs row.
struct TPairSide {
    int Id = 0;
    QString Player1;  // "LastName, FirstName"
    QString Player2;
    QString Name1;    // the register's Name
    QString Name2;
    QString DisplayName;
    int Entry = 0;
    bool Paid = false;  // Pairs.Paid
    int TeamId = 0;
};
TPairSide LoadPairSide(const QSqlDatabase& db, int pairId);

struct TPairListRow {
    int DrawMatch = 0;  // the first-round match of the row (a bye match too)
    int PairId = 0;     // the Draw row's id, also when no such pair exists
    QString Player1;
    QString Player2;
    bool Paid = false;
    int Entry = 0;
    int OpponentId = 0;  // 0 while no opponent is known
    QString Opponent1;   // empty while no opponent is known
    QString Opponent2;
    bool OpponentPaid = false;
    int OpponentEntry = 0;  // shown only with an opponent
    QString Board;
    QString BTime;
    int ShownMatch = 0;
    QString Format;
    int Group = 0;  // 0: the draw shows no groups
};

// The list of tournament `tournamentId` (a draw of `drawSize` places),
// ordered by board and time. `matchesPerGroup` above 0 numbers the groups.
// Unlike the player list, no row is ever left out.
std::vector<TPairListRow> LoadDrawPairList(const QSqlDatabase& db, int tournamentId, int drawSize,
                                           int matchesPerGroup);

// Every pair's Pairs.Paid onto its Draw rows (a bye or an unknown id gets
// false); all or none.
void CopyPaidFromPairs(const QSqlDatabase& db, int tournamentId);

// What one row's pairs card prints.
struct TPairsCardData {
    QString Pair1Player1;  // "Name, DisplayName"
    QString Pair1Player2;
    QString Pair2Player1;  // "N/A" when that player has no name
    QString Pair2Player2;
    QString Pair1Team;
    QString Pair2Team;     // empty without an opponent, as is its entry
    QString Pair1Entry;
    QString Pair2Entry;
    QString Board;
    QString Time;
    QString Format;
    int Group = 0;
    int Toss = 0;
};
TPairsCardData LoadPairsCardData(const QSqlDatabase& db, const TCardRowInput& row);
