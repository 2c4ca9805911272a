#pragma once
// The toss of every match of a draw's player or pair list: who throws first
// in each row, drawn at random or spread over the teams so that each team
// gets the first throw about as often as the others.

#include <QString>

#include <vector>

// One row of the list as the toss sees it. A side takes part when its name
// and its id cell are filled; its key is the entry's id (random toss) or its
// team's id (toss by team). A row still showing "bye" takes part with key 0.
struct TListTossRow {
    bool HasPlayer = false;
    int PlayerKey = 0;
    bool HasOpponent = false;
    int OpponentKey = 0;
};

enum class TTossMode { Random, Team };

// The new toss of each row: "L" (the player throws first), "R" (the
// opponent), or empty where the row keeps its toss (a side missing). Nothing
// is tossed (all empty) unless the list has at least two rows. Draws through
// ksm::randomInt.
std::vector<QString> TossAllRows(const std::vector<TListTossRow>& rows, TTossMode mode);

// ---- assignment cards -------------------------------------------------------------
// The toss code a card shows: 1 for "L", 2 for "R", else 0.
int CardTossCode(const QString& start);
// The pages the "Pages" dialog offers for `rows` list rows: one page a row
// with one card per player (its two cards fill the page), else two rows a
// page; at least 1.
int CardPageCount(int rows, bool oneCardPerPlayer);
// The list rows (1-based, First..Last) that pages from..to print; Last is
// below First when the pages hold no row.
struct TCardRowRange {
    int First = 1;
    int Last = 0;
};
TCardRowRange CardRowsOfPages(int from, int to, int rows, bool oneCardPerPlayer);
