#pragma once
// The rows of the list view of a knock-out draw: one row per stored match
// with its round name, both entries in the list formats, the result, the
// board and the start time. Read from the Draw rows and the register; it
// writes nothing.

#include <QSqlDatabase>
#include <QString>

#include <vector>

class TDrawSheetDbStore;

struct TListViewRow {
    QString Round;
    QString Left;    // an entry's text; "bye" stands on the right
    QString Right;   // "*" when the match has no second row
    QString Result;  // "%d-%d" of the left and right legs (sets); empty beside a bye
    QString Board;   // empty for "0"
    QString Time;    // empty for "00:00"
    // Which side is the bye (told by its id: an entry may bear any name).
    bool LeftBye = false;  // only when both sides are byes
    bool RightBye = false;
};

// Match type 0 singles (text by `singlesFormat`, "Unknown" for an id not in
// the register), 1 to 3 pairs and 5 triples (by `pairsFormat`), 4 teams of
// four (their display name). `places` names the rounds.
std::vector<TListViewRow> ReadListViewRows(const QSqlDatabase& db, TDrawSheetDbStore& store, int tournamentId,
                                           int matchType, int places, int singlesFormat, int pairsFormat);
