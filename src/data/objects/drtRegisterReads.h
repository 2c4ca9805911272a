#pragma once
// What the register's lists and bulk commands read of a player type: the
// lines of the printed player and pair lists (also the players sent to a
// workbook) and the first number of the blind entries' display names.

#include <QList>
#include <QSqlDatabase>
#include <QString>

struct TRegisterLine {
    int Id = 0;
    int Entry = 0;
    bool Paid = false;
    QString Last1;
    QString First1;
    QString Last2;  // pairs
    QString First2; // pairs
    QString Suffix; // players
    QString Team;
    QString TeamShort; // players
};

// The players of the type with their team, by last name and first name
// (without case, then the id); with byEntry by entry number first.
QList<TRegisterLine> RegisterPlayerLines(const QSqlDatabase& db, int playerType, bool byEntry);
// The pairs of the type with both players' names and their team, sorted by
// entry (only with byEntry), then Last1, First1, Last2, First2 (without
// case, then the id).
QList<TRegisterLine> RegisterPairLines(const QSqlDatabase& db, int playerType, bool byEntry);

// MAX(Id) + 1 of "Pairs" or "Triples"; 1 for an empty table or a value below 1.
int FirstBlindCounter(const QSqlDatabase& db, bool triples);
