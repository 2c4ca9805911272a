#pragma once
// The stored text of a score grid's cells (SavedLegs.GridText, crash
// snapshots, score files): every cell, row 0 first, the score (column 0)
// then the points left (column 1), each followed by ";". A score-file line
// may carry a tail after "@" that is no part of the cells. This is the one
// reader and writer of that text; the readers differ only where a caller
// needs another rule for empty cells.

#include "match/ScGridTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// Every cell, row 0 first, column 0 then column 1, each followed by ";".
QString MakeGridText(const QVector<QString>& cellsRowMajor);

// The pieces between the ";" separators, in cell order (the empty piece after
// the last separator is not one). Reads the text whole, "@" included: a grid
// restored from its snapshot gets back exactly the cells it wrote.
QStringList SplitGridText(const QString& gridText);

// What an empty score cell means to a reader of visit scores.
enum class TGridEmptyCell {
    Skip,    // the cell is left out, the next score is still found
    EndsList // the first empty cell of either column ends the list
};

// The visit scores of a stored text: the text before its first "@" cut at
// ";" (and at "," too with commaSeparates), the cells at even positions
// (from 0).
QStringList GridTextScores(const QString& gridText, TGridEmptyCell empty = TGridEmptyCell::Skip,
                           bool commaSeparates = false);

// The same scores (empty cells skipped) as numbers; a cell that is not a
// number counts 0.
QList<int> GridTextScoreValues(const QString& gridText);

// The visit scores of one stored leg as text, "," separating too
// ("100;401;60;341;;;" -> "100;60;").
QString GridScoresText(const QString& gridText);
// The visit scores of one stored leg, empty cells skipped.
QStringList GridScoresList(const QString& gridText);

// A two-column grid for printing: scores are the 1st, 3rd, ... non-empty
// pieces, points left the 2nd, 4th, ... (empty cells lose their place).
TFakeGrid MakeFakeGrid(const QString& gridText);

// The visits of a stored leg as the score sheets print them: the piece at
// position p (from 0) belongs to row p / 2, a score at an even position, the
// points left after it at an odd one. An empty piece is skipped but keeps
// its position, so its row keeps an empty cell and the rows after it stay
// in place (where MakeFakeGrid would move every later piece up one cell).
// The row count is the number of rows up to the last one with points left;
// a score without points left after it adds no row.
void SplitVisits(TFakeGrid& Grid, const QString& VisitsText);
