#pragma once
// The pentathlon score sheet: 20 lines of one player each, 24 game columns
// with a running "Tot" after games 5, 10, 14, 18 and 22, the player's
// "Total" and the grand total of the sheet. The scorer types the points of
// each game; the sheet only adds them up. The sheet is a shared grid whose
// rows 0..19 are the lines as they stand (a header sort moves them); the
// hidden columns 32 (player id) and 33 (the row's stored line number) travel
// with their row, so a cell is always stored for the line it belongs to.

#include "data/base/KsmGrid.h"

#include <QString>
#include <QStringList>

#include <array>

namespace pent {

inline constexpr int kLines = 20;
inline constexpr int kColumns = 34;
inline constexpr int kNameColumn = 1;
inline constexpr int kFirstScoreColumn = 2;
inline constexpr int kTotalColumn = 31;
inline constexpr int kPlayerIdColumn = 32;
inline constexpr int kLineColumn = 33;

// The headers of the 34 columns, and their widths.
QStringList Headers();
int ColumnWidth(int column);
// A game column (2..6, 8..12, 14..17, 19..22, 24..27, 29, 30).
bool IsScoreColumn(int column);
// A "Tot" column or "Total".
bool IsTotalColumn(int column);
// A column that is never typed into (line number, name, totals, player id).
bool IsFixedColumn(int column);
// The column Enter moves to from row 20 of `column`: the next, skipping a
// total; 0 from column 30 (nothing to move to).
int NextEnterColumn(int column);

// The integer of a cell: empty and "-" count 0, and so does any text that
// is not a whole number.
int CellInt(const QString& text);

// Column bests of columns 2..31 (index = column; 0 = none).
using Bests = std::array<int, kColumns>;

// InitPentGrid: 20 empty lines, headers and widths, columns 32 and 33
// hidden, column 0 numbered 1..20, column 33 of row r holding r + 1, an
// empty footer row.
void InitGrid(TKsmGridModel& sheet);
// Every cell of the columns and rows given (inclusive) set to 0.
void ZeroCells(TKsmGridModel& sheet, int colFrom, int colTo, int rowFrom, int rowTo);
// The running sums of a row: each "Tot" takes the sum of the games to its
// left, "Total" all of them; empty cells are skipped.
void RowTotals(TKsmGridModel& sheet, int row);
// The sum of column "Total" over the lines.
int GrandTotal(const TKsmGridModel& sheet);
// The highest value of each column 2..31 when above 0, else 0.
Bests ColumnBests(const TKsmGridModel& sheet);
// The first row without a player (name column empty), -1 when all are filled.
int FirstFreeRow(const TKsmGridModel& sheet);
// Whether a row holds the player.
bool PlayerInSheet(const TKsmGridModel& sheet, int playerId);
// The player id of a row, 0 when the row has none.
int RowPlayerId(const TKsmGridModel& sheet, int row);
// The stored line number of a row (column 33).
int RowLine(const TKsmGridModel& sheet, int row);

// How a cell is drawn: odd lines shaded, totals bold red on orange, starred
// games on the tool-tip colour, a column's best bold blue.
TKsmCellStyle CellStyle(const TKsmGridModel& sheet, const Bests& bests, int row, int column);

// The rules text of the "Points" button, lines joined by "\r\n".
QString RulesText();

} // namespace pent
