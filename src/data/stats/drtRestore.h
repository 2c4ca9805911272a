#pragma once
// The crash snapshots (table Restore): one row per match, the state of both
// score grids of an X01 window, rewritten after every visit, correction and
// undo so that a match survives a crash of the program. This unit is the
// only one that reads or writes the table.
//
// The packed columns (two values in one integer, four bytes in one) are
// written as stored rows have always had them; every packed value is also
// kept whole in a column of its own (ids above 65535, legs of more than 255
// rows), and those are what is read back. Rows written before the whole
// columns existed are read from the packed ones.

#include "match/ScGridTypes.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One snapshot: both grids and what the window adds.
struct TRestorePoint {
    QString Title;          // the match log title, for the picker
    QDateTime MatchDate;    // when it was written
    int PlayerType = 0;     // the window's own player type
    bool LeftThrowsNext = false;
    int ScoresEnteredL = 0;
    int ScoresEnteredR = 0;
    int AutoplayTemplate = 0;  // the template the computer throws the right side with; 0 none
    TBackupRec Left;        // the left grid (its MatchId is the row's key)
    TBackupRec Right;
};

// Writes the row of the match (Left.FMatchId): replaces the one there is,
// else adds one; stored whole or not at all.
void WriteRestorePoint(const QSqlDatabase& db, const TRestorePoint& p);
// The row of the match into p (the grid fields the table has no column for
// keep p's values); false, p untouched, when there is none.
bool ReadRestorePoint(const QSqlDatabase& db, int matchId, TRestorePoint& p);

// One entry of the resume picker.
struct TRestoreListItem {
    int MatchId = 0;
    QString MatchDate;  // as the database holds it
    QString Title;
};
// Every snapshot, newest first, then by title.
QList<TRestoreListItem> RestoreList(const QSqlDatabase& db);
// Removes the match's snapshot.
void DeleteRestorePoint(const QSqlDatabase& db, int matchId);
