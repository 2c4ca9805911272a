#pragma once
// The ranking points that a knock-out result awards into the WDF table
// linked to its tournament. A short-lived object: set the tournament id,
// call one operation. Points are written over a column, never added, so a
// result entered again or corrected leaves the level the side has reached.

#include "tournament/wdf/WdfPoints_Rules.h"

#include <QSqlDatabase>

// The box of a knock-out draw whose result is awarded.
struct TWdfMatchBox {
    int Index = 0;  // the box's index, from 0 (Draw.MatchNum)
    int PlayerId1 = 0, PlayerId2 = 0;
    int Legs1 = 0, Legs2 = 0;  // sets in set play
    int BestOfLegs = 0, BestOfSets = 0;
};

class TKsmTournament {
public:
    explicit TKsmTournament(const QSqlDatabase& db);

    int Id = 0;  // the knock-out tournament

    // The linked table's id; 0 for none.
    int GetWdfTable();
    // The kind of table `wdfId` (TWdfTableKind); -1 without a row.
    int GetWdfPlayerType(int wdfId);
    // Ranking points of a place: with after false the row with the largest
    // Matchnum not above `matchNum`, with after true the smallest above it;
    // `win` picks the final's winner row. 0 without a row.
    int GetPositionPoints(int matchNum, bool after, bool win);
    // Whether the player won his latest earlier match of the draw against a
    // real opponent.
    bool WonPreviousMatch(int matchIndex, int playerId);
    // Writes the points of one result of the main draw. `places` is the
    // draw's size (8 .. 2048), `matchtype` the sheet's match type. Database
    // errors throw DbError; run inside the result's transaction.
    void AwardWdfPoints(int places, int matchtype, const TWdfMatchBox& box);

private:
    // The side's team and column by match type and table kind.
    TWdfAwardSide SideOf(int matchtype, int tableKind, int entryId, int firstPlayerType);
    QSqlDatabase m_db;
};
